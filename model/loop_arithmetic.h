#pragma once

#include <type_traits>

#include "model/model_variables.h"
#include "numeric/extended/loop_concept.h"
#include "numeric/extended/plus_zero.h"

// A loop arithmetic (LoopArithmetic: TLoopArithmetic of numeric/extended/extended.h, or
// TSoftLoopArithmetic beside either Extended, as the tests that hold it against the x87
// unit take it) with the coefficients in its form, for the recurrences: m.A to m.G.
//
// PlusZeroHarvest: the harvest c is exactly +0 (its bits), so that subtracting it is no
// work at all; the caller chooses it where it holds (the software arithmetic vouches for
// no step where it does not).
template <LoopArithmetic TLoop, bool PlusZeroHarvest = false>
using TLoopCoefficients =
    TCoefficientsOf<typename TLoop::TCoefficient,
                    std::conditional_t<PlusZeroHarvest, TPlusZero, typename TLoop::TCoefficient>>;

template <LoopArithmetic TLoop, bool PlusZeroHarvest = false>
struct TLoopStep : TLoop, TLoopCoefficients<TLoop, PlusZeroHarvest> {
  [[gnu::always_inline]] explicit TLoopStep(const TCoefficients& k)
      : TLoop(),
        TLoopCoefficients<TLoop, PlusZeroHarvest>(
            ConvertCoefficients<TLoopCoefficients<TLoop, PlusZeroHarvest>>(
                k, [this](auto& to, double v) { this->LoadCoefficient(to, v); })) {}
};
