// The hot loop's fast software step, for soft_extended_fuzzer to hold against the x87 unit.
#include "fuzz/extended_sides.h"
#include "model/fast_arithmetic.h"
#include "model/recurrence.h"

// The fuzzer's models are the program's recurrences, in the same order.
static_assert(static_cast<int>(TGenericModel::UnboundedGrowth) ==
                  static_cast<int>(TRecurrence::UnboundedGrowth) &&
              static_cast<int>(TGenericModel::LimitedGrowth) ==
                  static_cast<int>(TRecurrence::LimitedGrowth) &&
              static_cast<int>(TGenericModel::LimitedGrowthWithHarvest) ==
                  static_cast<int>(TRecurrence::LimitedGrowthWithHarvest) &&
              static_cast<int>(TGenericModel::PreyPredator) ==
                  static_cast<int>(TRecurrence::PreyPredator));

bool FastStep(TGenericModel model, const TCoefficients& k, TPopulation& p) {
  TFastArithmetic m(k);
  soft_fast::TFast x = m.Load(p.X), y = m.Load(p.Y);
  Update(static_cast<TRecurrence>(model), m, x, y, p);
  return m.Good();
}
