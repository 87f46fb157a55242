#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <utility>

#include "model/job_table.h"
#include "model/model_variables.h"
#include "model/store_and_reload.h"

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
};

namespace step_kernel {

inline bool SameBits(double a, double b) {
  return __builtin_bit_cast(std::uint64_t, a) == __builtin_bit_cast(std::uint64_t, b);
}

// The coefficients as the hot loop's arithmetic takes them. The x87 unit loads a double as
// fast as an extended value; the software type converts each coefficient once per call of
// the loop instead of once per use.
#if TALOVIR_EXTENDED_IS_SOFT
using TCoefficient = Extended;
#else
using TCoefficient = double;
#endif
struct TLoopCoefficients {
  TCoefficient A, B, C, D, F, G;
};

// The recurrences of recurrence.h, term for term, on slots: in is the state before the
// step, out after it.
template <TRecurrence R>
[[gnu::always_inline]] inline void StepSlots(const TLoopCoefficients& k, const TPopulation& in,
                                             TPopulation& out) {
  if constexpr (R == TRecurrence::UnboundedGrowth) {
    StoreToSlot(Extended{k.A} * in.X, out.X);
  } else if constexpr (R == TRecurrence::LimitedGrowth) {
    StoreToSlot((Extended{k.A} - Extended{in.X} * k.B) * in.X, out.X);
  } else if constexpr (R == TRecurrence::LimitedGrowthWithHarvest) {
    StoreToSlot((Extended{k.A} - Extended{in.X} * k.B) * in.X - k.C, out.X);
  } else {
    const Extended x = StoreAndReload(
        ((Extended{k.A} - Extended{in.X} * k.B) * in.X - k.C) - (Extended{in.X} * k.F) * in.Y,
        out.X);
    StoreToSlot((x * k.G) * in.Y + Extended{in.Y} * k.D, out.Y);
  }
}

template <unsigned Mask, std::size_t... J>
[[gnu::always_inline]] inline void StepAll(const TLoopCoefficients& k,
                                           const std::array<TPopulation, kJobs>& in,
                                           std::array<TPopulation, kJobs>& out,
                                           std::index_sequence<J...>) {
  ((Mask & (1u << J) ? StepSlots<RecurrenceOfJob(J)>(k, in[J], out[J]) : void()), ...);
}

// 1 where a value of job J's state exceeds its limit.
template <std::size_t J>
inline unsigned Exceeds(const TKernelState& s, const TPopulation& p) {
  unsigned exceeds = MagnitudeBits(p.X) > s.Limit[J][0] ? 1 : 0;
  if constexpr (RecurrenceOfJob(J) == TRecurrence::PreyPredator) {
    exceeds |= MagnitudeBits(p.Y) > s.Limit[J][1] ? 1 : 0;
  }
  return exceeds;
}

// 1 where job J's state equals its saved one.
template <std::size_t J>
inline unsigned Repeats(const TKernelState& s, const TPopulation& p) {
  unsigned repeats = SameBits(p.X, s.Saved[J].X) ? 1 : 0;
  if constexpr (RecurrenceOfJob(J) == TRecurrence::PreyPredator) {
    repeats &= SameBits(p.Y, s.Saved[J].Y) ? 1 : 0;
  }
  return repeats;
}

// Whether a value of the jobs' state exceeds its limit or a job's state equals its saved
// one: combined without a branch per job, as the answer is almost always no.
template <unsigned Mask, std::size_t... J>
inline bool NeedsALook(const TKernelState& s, const std::array<TPopulation, kJobs>& state,
                       std::index_sequence<J...>) {
  return ((Mask & (1u << J) ? Exceeds<J>(s, state[J]) | Repeats<J>(s, state[J]) : 0u) | ...) != 0;
}

template <unsigned Mask, std::size_t... J>
inline bool ExceedsLimits(const TKernelState& s, const std::array<TPopulation, kJobs>& state,
                          std::index_sequence<J...>) {
  return ((Mask & (1u << J) ? Exceeds<J>(s, state[J]) : 0u) | ...) != 0;
}

}  // namespace step_kernel

// The hot loop: steps the jobs in Mask (bit j for job j) together, so that their
// independent chains overlap in one core's pipeline, for at most `steps` steps, and
// returns how many it took. Every step it takes is one that the step-by-step path would
// take without drawing, failing or finding a cycle: it stops before a step whose start
// state exceeds a limit, whose result exceeds one, or that ends on a saved state, and
// leaves that step to the step-by-step path. Brent's schedule advances as there.
template <unsigned Mask>
std::int64_t RunKernel(const TCoefficients& coefficients, TKernelState& s, std::int64_t steps) {
  using namespace step_kernel;
  const TLoopCoefficients k{coefficients.A, coefficients.B, coefficients.C,
                            coefficients.D, coefficients.F, coefficients.G};
  constexpr auto jobs = std::make_index_sequence<kJobs>();
  std::array<TPopulation, kJobs> even = s.State, odd = s.State;
  if (ExceedsLimits<Mask>(s, even, jobs)) return 0;

  std::int64_t done = 0;
  // One step from `from` into `to`, undone (by not being taken) when it needs a look.
  const auto advance = [&](const std::array<TPopulation, kJobs>& from,
                           std::array<TPopulation, kJobs>& to) __attribute__((always_inline)) {
    StepAll<Mask>(k, from, to, jobs);
    if (NeedsALook<Mask>(s, to, jobs)) return false;
    ++done;
    if (++s.Distance == s.Power) {
      for (std::size_t j = 0; j < kJobs; ++j) {
        if (Mask & (1u << j)) s.Saved[j] = to[j];
      }
      s.Power *= 2;
      s.Distance = 0;
    }
    return true;
  };
  const std::array<TPopulation, kJobs>* now = &even;
  while (done < steps) {
    if (!advance(even, odd)) break;
    now = &odd;
    if (done == steps) break;
    if (!advance(odd, even)) break;
    now = &even;
  }
  for (std::size_t j = 0; j < kJobs; ++j) {
    if (Mask & (1u << j)) s.State[j] = (*now)[j];
  }
  return done;
}

using TKernel = std::int64_t (*)(const TCoefficients&, TKernelState&, std::int64_t);

// The hot loop for every set of jobs, indexed by its mask.
inline constexpr auto kKernels = []<std::size_t... M>(std::index_sequence<M...>) {
  return std::array<TKernel, sizeof...(M)>{&RunKernel<static_cast<unsigned>(M)>...};
}
(std::make_index_sequence<1u << kJobs>());
