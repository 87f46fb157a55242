#include "model/step_kernel.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "model/job_table.h"
#include "model/loop_arithmetic.h"
#include "model/model_variables.h"
#include "model/recurrence.h"
#include "model/value_limits.h"

namespace {

// One step of the jobs in Mask on values kept in the arithmetic's own form from step to
// step: x and y hold each job's state before the step and after it.
template <unsigned Mask, class TArithmetic, class TValue, std::size_t... J>
[[gnu::always_inline]] inline void StepAllKept(TArithmetic& m, std::array<TValue, kJobs>& x,
                                               std::array<TValue, kJobs>& y,
                                               std::array<TPopulation, kJobs>& out,
                                               std::index_sequence<J...>) {
  ((Mask & (1u << J) ? Update<RecurrenceOfJob(J)>(m, x[J], y[J], out[J]) : void()), ...);
}

// One step of the jobs in Mask, from the values stored in `in`.
template <unsigned Mask, class TArithmetic, std::size_t... J>
[[gnu::always_inline]] inline void StepAll(TArithmetic& k, const std::array<TPopulation, kJobs>& in,
                                           std::array<TPopulation, kJobs>& out,
                                           std::index_sequence<J...>) {
  ((Mask & (1u << J) ? StepSlots<RecurrenceOfJob(J)>(k, in[J], out[J]) : void()), ...);
}

// The general path's step, out of the hot loop, where the loop arithmetic did not vouch for a step:
// kept out of line, the loop stays small enough for a WebAssembly engine to keep its values in
// registers.
template <unsigned Mask>
[[gnu::noinline]] void StepGeneral(TGeneralArithmetic& k, const std::array<TPopulation, kJobs>& in,
                                   std::array<TPopulation, kJobs>& out) {
  StepAll<Mask>(k, in, out, std::make_index_sequence<kJobs>());
}

// 1 where a value of job J's state exceeds its limit.
template <std::size_t J>
inline unsigned Exceeds(const TKernelState& s, const TPopulation& p) {
  unsigned exceeds = MagnitudeBits(p.X) > s.Limit[J][0] ? 1 : 0;
  if constexpr (ModelOfJob(J).UsesY) {
    exceeds |= MagnitudeBits(p.Y) > s.Limit[J][1] ? 1 : 0;
  }
  return exceeds;
}

// 1 where job J's state equals its saved one.
template <std::size_t J>
inline unsigned Repeats(const TKernelState& s, const TPopulation& p) {
  unsigned repeats = SameBits(p.X, s.Saved[J].X) ? 1 : 0;
  if constexpr (ModelOfJob(J).UsesY) {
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

// The hot loop: steps the jobs in Mask (bit j for job j) together, so that their
// independent chains overlap in one core's pipeline, for at most `steps` steps, and
// returns how many it took. Every step it takes is one that the step-by-step path would
// take without drawing, failing or finding a cycle: it stops before a step whose start
// state exceeds a limit, whose result exceeds one, or that ends on a saved state, and
// leaves that step to the step-by-step path. Brent's schedule advances as there.
// PlusZeroHarvest: the harvest is exactly +0, and subtracting it no work.
//
// The loop arithmetic keeps the state in its own form from step to step; it is loaded
// again only where the general path took a step. Its load is inlined: a call would keep
// the state in memory, which WebAssembly loads and stores every step.
template <unsigned Mask, bool PlusZeroHarvest>
std::int64_t RunKernel(const TCoefficients& coefficients, TKernelState& s, std::int64_t steps) {
  TGeneralArithmetic general(coefficients);
  constexpr auto jobs = std::make_index_sequence<kJobs>();
  std::array<TPopulation, kJobs> even = s.State, odd = s.State;
  if (ExceedsLimits<Mask>(s, even, jobs)) return 0;
  TLoopStep<TLoopArithmetic, PlusZeroHarvest> loop(coefficients);
  std::array<TLoopArithmetic::TValue, kJobs> x{}, y{};
  const auto load = [&]<std::size_t... J>(const std::array<TPopulation, kJobs>& state,
                                          std::index_sequence<J...>)
      __attribute__((always_inline)) {
    ((x[J] = loop.Load(state[J].X), y[J] = loop.Load(state[J].Y)), ...);
  };
  load(even, jobs);

  std::int64_t done = 0;
  // One step from `from` into `to`, undone (by not being taken) when it needs a look.
  const auto advance = [&](const std::array<TPopulation, kJobs>& from,
                           std::array<TPopulation, kJobs>& to) __attribute__((always_inline)) {
    // The loop's step first; a step it cannot vouch for again on the general path.
    loop.StartStep();
    StepAllKept<Mask>(loop, x, y, to, jobs);
    if (!loop.Good()) [[unlikely]] {
      StepGeneral<Mask>(general, from, to);
      load(to, jobs);
    }
    if (NeedsALook<Mask>(s, to, jobs)) return false;
    ++done;
    s.ScheduleStep([&] {
      for (std::size_t j = 0; j < kJobs; ++j) {
        if (Mask & (1u << j)) s.Saved[j] = to[j];
      }
    });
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

// Whether a job of the mask subtracts the harvest.
constexpr bool SubtractsHarvest(std::size_t mask) {
  bool any = false;
  for (std::size_t j = 0; j < kJobs; ++j) {
    any |= (mask & (1u << j)) != 0 && ModelOfJob(j).SubtractsHarvest;
  }
  return any;
}

// The loop for a mask: taking a harvest of +0 as no work where a job subtracts it.
template <std::size_t Mask, bool PlusZeroHarvest>
inline constexpr TKernel kKernelOf =
    &RunKernel<static_cast<unsigned>(Mask), PlusZeroHarvest && SubtractsHarvest(Mask)>;

// The hot loop for every set of jobs, indexed by its mask, for any harvest and for a
// harvest of +0.
template <bool PlusZeroHarvest>
inline constexpr auto kKernels = []<std::size_t... M>(std::index_sequence<M...>) {
  return std::array<TKernel, sizeof...(M)>{kKernelOf<M, PlusZeroHarvest>...};
}
(std::make_index_sequence<1u << kJobs>());

// The jobs whose work a harvest of +0 shares: the harvest model steps as the limited
// model there (kModels' WithPlusZeroHarvest).
struct TSharedJobs {
  std::size_t Own, Other;  // Own's work serves Other too
};
constexpr TSharedJobs SharedWithPlusZeroHarvest() {
  for (std::size_t other = 0; other < kJobs; ++other) {
    for (std::size_t own = 0; own < kJobs; ++own) {
      if (own != other && ModelOfJob(other).WithPlusZeroHarvest != RecurrenceOfJob(other) &&
          ModelOfJob(other).WithPlusZeroHarvest == RecurrenceOfJob(own)) {
        return {own, other};
      }
    }
  }
  return {kJobs, kJobs};
}
}  // namespace

std::int64_t RunKernelFor(unsigned mask, const TCoefficients& k, TKernelState& s,
                          std::int64_t steps) {
  constexpr TSharedJobs pair = SharedWithPlusZeroHarvest();
  static_assert(pair.Own < kJobs, "the limited and harvest models share their work");
  constexpr std::size_t limited = pair.Own, harvest = pair.Other;
  constexpr unsigned both = 1u << limited | 1u << harvest;
  const bool plus_zero = SameBits(k.C, 0.0);
  const auto& kernels = plus_zero ? kKernels<true> : kKernels<false>;
  const bool shared =
      (mask & both) == both && plus_zero && SameBits(s.State[limited], s.State[harvest]) &&
      SameBits(s.Saved[limited], s.Saved[harvest]) && s.Limit[limited] == s.Limit[harvest];
  if (!shared) return kernels[mask](k, s, steps);
  const std::int64_t done = kernels[mask & ~(1u << harvest)](k, s, steps);
  s.State[harvest] = s.State[limited];
  s.Saved[harvest] = s.Saved[limited];
  return done;
}
