#pragma once

#include <array>
#include <cstdint>

#include "model/job_table.h"
#include "model/model_variables.h"

// What the hot loop and the step-by-step path of a trace share: each job's state, the
// state Brent's method last saved for it, its schedule (common to all jobs, which all
// start it at the same step), and the largest magnitude each value may reach (as
// MagnitudeBits) before a step needs a closer look: the plot's limit for a plotted value,
// the overflow limit for one that is only stepped.
struct TKernelState {
  std::array<TPopulation, kJobs> State;
  std::array<TPopulation, kJobs> Saved;
  std::array<std::array<std::uint64_t, 2>, kJobs> Limit;  // for X and Y
  std::uint64_t Power = 1;
  std::uint64_t Distance = 0;

  // Brent's schedule: the state is saved a power of two steps after its last save, and the
  // next power is twice as far. A state that repeats the saved one at the coming step has
  // this period:
  std::uint64_t Period() const { return Distance + 1; }
  // The coming step taken: where the state after it is to be saved, save() saves it, and
  // then the schedule moves on (in this order the soft type's hot loop keeps its registers).
  template <class TSave>
  [[gnu::always_inline]] void ScheduleStep(TSave save) {
    if (++Distance == Power) {
      save();
      Power *= 2;
      Distance = 0;
    }
  }
};

// The hot loop for the jobs in mask. The harvest model with a harvest of exactly +0 steps
// as the limited model does: v - (+0) is v for every v, -0 included (a harvest of -0 is
// not: -0 - (-0) is +0). While the two jobs' states, saved states and limits are the same
// bits, the limited model's work serves both.
// Each set of jobs has a loop of its own, its arithmetic inlined: they are compiled once,
// in step_kernel.cc, for every caller.
std::int64_t RunKernelFor(unsigned mask, const TCoefficients& k, TKernelState& s,
                          std::int64_t steps);
