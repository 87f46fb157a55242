#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "model/job_table.h"
#include "model/model_variables.h"
#include "model/plot_mapping.h"

// Where in a curve its fault arose: the point of a step, the update after it, or the result.
enum class TFaultPlace { None, Point, Update, Result };

// What one curve does to the window, worked out apart from it: the LineTo targets that can
// touch the plot and the value each plots, where the pen ends (its last good point), and the
// result text or the fault that ends the curve, with where it arose (the step, 1 to N, of a
// point or an update).
struct TCurveTrace {
  std::vector<TPoint> Points;
  std::vector<double> Values;  // one for each of Points
  TPoint PenEnd = kPenStart;
  std::string Result;
  std::exception_ptr Fault;
  TFaultPlace FaultPlace = TFaultPlace::None;
  std::int32_t FaultStep = 0;
};

// The hot loop runs at most this many steps a call, so that a long run can say how far it
// is between calls (how often that is: docs/performance.md).
inline constexpr std::int64_t kProgressSteps = std::int64_t{1} << 20;

// What TraceJobs is asked to do and whom it tells: the steps, the steps to record, the
// progress callback, and the flags it shares with jobs traced on another thread.
struct TTraceRequest {
  std::int32_t N = 0;
  std::int32_t DrawnSteps = 0;  // steps whose points are recorded
  // Told the steps done after each call of the hot loop that took all it was given.
  std::function<void(std::int64_t done)> Progress;
  // For jobs traced apart from the earlier ones: set as a curve faults, and, once set
  // elsewhere, the sign that an earlier curve faulted, which makes these traces moot.
  std::atomic<bool>* Faulted = nullptr;
  const std::atomic<bool>* Moot = nullptr;
};

// Steps the jobs first_job up to, not including, end_job together, N times each from its
// start, and traces their curves (in curve order), every step checked as the run would
// check it. Within a job the first curve governs: stepping ends with its fault, a later one
// stops at its own. A fault in a curve makes every later curve's trace moot, so their jobs
// stop. Once a job's state repeats bit for bit beyond the drawn steps, the rest is
// skipped: the remaining points plot states already checked, and the final state is where
// the cycle stands after the remaining steps.
std::vector<TCurveTrace> TraceJobs(std::size_t first_job, std::size_t end_job,
                                   const TCoefficients& k,
                                   const std::array<TPopulation, kJobs>& starts,
                                   const TTraceRequest& request);
