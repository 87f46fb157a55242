#pragma once

#include "model/model_variables.h"
#include "numeric/extended/extended.h"
#include "numeric/store_double.h"

// The four models' updates: each evaluated in extended precision in the order its
// parentheses show, the result stored through StoreDouble (which raises EOverflow).
enum class TRecurrence { UnboundedGrowth, LimitedGrowth, LimitedGrowthWithHarvest, PreyPredator };

// X <- A X
inline void StepUnboundedGrowth(const TCoefficients& k, TPopulation& p) {
  p.X = StoreDouble(Extended{k.A} * p.X);
}

// X <- (A - X B) X
inline void StepLimitedGrowth(const TCoefficients& k, TPopulation& p) {
  p.X = StoreDouble((Extended{k.A} - Extended{p.X} * k.B) * p.X);
}

// X <- (A - X B) X - C
inline void StepLimitedGrowthWithHarvest(const TCoefficients& k, TPopulation& p) {
  p.X = StoreDouble((Extended{k.A} - Extended{p.X} * k.B) * p.X - k.C);
}

// X' <- ((A - X B) X - C) - (X F) Y, then Y <- (X' G) Y + Y D. An overflowing prey value
// stops the step before the predator update.
inline void StepPreyPredator(const TCoefficients& k, TPopulation& p) {
  p.X = StoreDouble(((Extended{k.A} - Extended{p.X} * k.B) * p.X - k.C) -
                    (Extended{p.X} * k.F) * p.Y);
  p.Y = StoreDouble((Extended{p.X} * k.G) * p.Y + Extended{p.Y} * k.D);
}

inline void Step(TRecurrence recurrence, const TCoefficients& k, TPopulation& p) {
  switch (recurrence) {
    case TRecurrence::UnboundedGrowth:
      return StepUnboundedGrowth(k, p);
    case TRecurrence::LimitedGrowth:
      return StepLimitedGrowth(k, p);
    case TRecurrence::LimitedGrowthWithHarvest:
      return StepLimitedGrowthWithHarvest(k, p);
    case TRecurrence::PreyPredator:
      return StepPreyPredator(k, p);
  }
}
