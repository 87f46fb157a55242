// The hot loop's software arithmetic, for soft_extended_fuzzer to hold against the x87 unit.
#include "fuzz/extended_sides.h"
#include "model/loop_arithmetic.h"
#include "model/model_table.h"
#include "numeric/extended/soft_loop.h"

// The fuzzer's models are the program's recurrences, in the same order.
static_assert(static_cast<int>(TGenericModel::UnboundedGrowth) ==
                  static_cast<int>(TRecurrence::UnboundedGrowth) &&
              static_cast<int>(TGenericModel::LimitedGrowth) ==
                  static_cast<int>(TRecurrence::LimitedGrowth) &&
              static_cast<int>(TGenericModel::LimitedGrowthWithHarvest) ==
                  static_cast<int>(TRecurrence::LimitedGrowthWithHarvest) &&
              static_cast<int>(TGenericModel::PreyPredator) ==
                  static_cast<int>(TRecurrence::PreyPredator));
static_assert(kGenericModelCount == static_cast<int>(kModels.size()),
              "the fuzzer steps every model of kModels: add it to TGenericModel and GenericStep");

namespace {
template <bool PlusZeroHarvest>
bool StepWith(TGenericModel model, const TCoefficients& k, TPopulation& p) {
  TLoopStep<TSoftLoopArithmetic, PlusZeroHarvest> m(k);
  soft::TUnpacked x = m.Load(p.X), y = m.Load(p.Y);
  Update(static_cast<TRecurrence>(model), m, x, y, p);
  return m.Good();
}
}  // namespace

// As the hot loop chooses: a harvest of +0 as no work.
bool FastStep(TGenericModel model, const TCoefficients& k, TPopulation& p) {
  return __builtin_bit_cast(std::uint64_t, k.C) == 0 ? StepWith<true>(model, k, p)
                                                     : StepWith<false>(model, k, p);
}
