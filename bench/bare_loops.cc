#include "bench/bare_loops.h"

#include "model/recurrence.h"
#include "model/step_kernel.h"
#include "model/store_and_reload.h"
#include "numeric/exceptions.h"
#include "numeric/extended/extended.h"
#include "numeric/store_double.h"

namespace {
// Round(25 v) is defined: 25 v below 2^63 - 1/2 and not below -2^63.
constexpr Extended kTwo63 = Extended{0x1p63};
constexpr Extended kTwo63LessAHalf = ExtendedFromBits({kExtendedBias + 62, ~std::uint64_t{0}});
void CheckPlottable(double v) {
  const Extended t = Extended{v} * 25;
  if (!(t < kTwo63LessAHalf && t >= -kTwo63)) throw EInvalidOp();
}
}  // namespace

std::array<TPopulation, 4> BareLoop(const TCoefficients& k, const TPopulation& start,
                                    std::int32_t N) {
  std::array<TPopulation, 4> p{start, start, start, start};
  for (std::int64_t I = 1; I <= N; ++I) {
    CheckPlottable(p[0].X);
    CheckPlottable(p[1].X);
    CheckPlottable(p[2].X);
    CheckPlottable(p[3].X);
    CheckPlottable(p[3].Y);
    StepChecked<TRecurrence::UnboundedGrowth>(k, p[0]);
    StepChecked<TRecurrence::LimitedGrowth>(k, p[1]);
    StepChecked<TRecurrence::LimitedGrowthWithHarvest>(k, p[2]);
    StepChecked<TRecurrence::PreyPredator>(k, p[3]);
  }
  return p;
}

namespace {
// The hot loop's arithmetic with every stored value kept on the x87 stack as well as in
// its slot: the state never travels through memory within the loop.
struct TReloadArithmetic : step_kernel::TSlotArithmetic {
  using TSlotArithmetic::TSlotArithmetic;
  [[gnu::always_inline]] static Extended Store(Extended value, double& slot) {
    return StoreAndReload(value, slot);
  }
};

void CheckBits(double stored) {
  if (StoreOverflowed(stored)) throw EOverflow();
  if (MagnitudeBits(stored) > kPlottableBits) throw EInvalidOp();
}
}  // namespace

std::array<TPopulation, 4> BareLoopTuned(const TCoefficients& k, const TPopulation& start,
                                         std::int32_t N) {
  TReloadArithmetic m(k);
  std::array<TPopulation, 4> p{start, start, start, start};
  Extended x1 = start.X, x2 = start.X, x3 = start.X, x = start.X, y = start.Y, unused = 0;
  for (std::int64_t I = 1; I <= N; ++I) {
    Update<TRecurrence::UnboundedGrowth>(m, x1, unused, p[0]);
    Update<TRecurrence::LimitedGrowth>(m, x2, unused, p[1]);
    Update<TRecurrence::LimitedGrowthWithHarvest>(m, x3, unused, p[2]);
    Update<TRecurrence::PreyPredator>(m, x, y, p[3]);
    // The overflow check of each store and the range check of the next step's points, in
    // one: a value that leaves the plot's range ends this loop either way.
    CheckBits(p[0].X);
    CheckBits(p[1].X);
    CheckBits(p[2].X);
    CheckBits(p[3].X);
    CheckBits(p[3].Y);
  }
  return p;
}

TPopulation PreyPredatorAlone(const TCoefficients& k, const TPopulation& start, std::int32_t N) {
  TPopulation p = start;
  for (std::int64_t I = 1; I <= N; ++I) {
    CheckPlottable(p.X);
    CheckPlottable(p.Y);
    StepChecked<TRecurrence::PreyPredator>(k, p);
  }
  return p;
}

TPopulation PreyPredatorChain(const TCoefficients& k, const TPopulation& start, std::int32_t N) {
  TReloadArithmetic m(k);
  TPopulation p = start;
  Extended x = start.X, y = start.Y;
  for (std::int64_t I = 1; I <= N; ++I) {
    if ((MagnitudeBits(p.X) > kPlottableBits) | (MagnitudeBits(p.Y) > kPlottableBits)) {
      throw EInvalidOp();
    }
    Update<TRecurrence::PreyPredator>(m, x, y, p);
    if (StoreOverflowed(p.X) | StoreOverflowed(p.Y)) throw EOverflow();
  }
  return p;
}
