// The hot loop's fast software step, for soft_extended_fuzzer to hold against the x87 unit.
#include "fuzz/extended_sides.h"
#include "model/fast_arithmetic.h"
#include "model/recurrence.h"

namespace {
template <TRecurrence R>
bool Fast(const TCoefficients& k, TPopulation& p) {
  TFastArithmetic m(k);
  soft_fast::TFast x = m.Load(p.X), y = m.Load(p.Y);
  Update<R>(m, x, y, p);
  return m.Good();
}
}  // namespace

bool FastStep(TGenericModel model, const TCoefficients& k, TPopulation& p) {
  switch (model) {
    case TGenericModel::UnboundedGrowth:
      return Fast<TRecurrence::UnboundedGrowth>(k, p);
    case TGenericModel::LimitedGrowth:
      return Fast<TRecurrence::LimitedGrowth>(k, p);
    case TGenericModel::LimitedGrowthWithHarvest:
      return Fast<TRecurrence::LimitedGrowthWithHarvest>(k, p);
    case TGenericModel::PreyPredator:
      return Fast<TRecurrence::PreyPredator>(k, p);
  }
  return false;
}
