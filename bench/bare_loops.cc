#include "bench/bare_loops.h"

#include "model/loop_arithmetic.h"
#include "model/recurrence.h"
#include "model/value_limits.h"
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
// The hot loop's arithmetic, the state kept in its form from step to step: the x87 unit
// keeps it on its stack, each store rounded through its slot and reloaded from it. A step
// the software arithmetic does not vouch for is taken again with StepChecked.
using TTuned = TLoopStep<TLoopArithmetic>;
using TValue = TLoopArithmetic::TValue;

void CheckBits(double stored) {
  if (StoreOverflowed(stored)) throw EOverflow();
  if (MagnitudeBits(stored) > kPlottableBits) throw EInvalidOp();
}
}  // namespace

std::array<TPopulation, 4> BareLoopTuned(const TCoefficients& k, const TPopulation& start,
                                         std::int32_t N) {
  TTuned m(k);
  std::array<TPopulation, 4> p{start, start, start, start};
  const auto load = [&m](const double& slot) { return m.Load(slot); };
  TValue x1 = load(p[0].X), x2 = load(p[1].X), x3 = load(p[2].X), x = load(p[3].X);
  TValue y = load(p[3].Y), unused = y;
  for (std::int64_t I = 1; I <= N; ++I) {
    const std::array<TPopulation, 4> before = p;
    m.StartStep();
    Update<TRecurrence::UnboundedGrowth>(m, x1, unused, p[0]);
    Update<TRecurrence::LimitedGrowth>(m, x2, unused, p[1]);
    Update<TRecurrence::LimitedGrowthWithHarvest>(m, x3, unused, p[2]);
    Update<TRecurrence::PreyPredator>(m, x, y, p[3]);
    if (!m.Good()) [[unlikely]] {
      p = before;
      StepChecked<TRecurrence::UnboundedGrowth>(k, p[0]);
      StepChecked<TRecurrence::LimitedGrowth>(k, p[1]);
      StepChecked<TRecurrence::LimitedGrowthWithHarvest>(k, p[2]);
      StepChecked<TRecurrence::PreyPredator>(k, p[3]);
      x1 = load(p[0].X), x2 = load(p[1].X), x3 = load(p[2].X), x = load(p[3].X);
      y = load(p[3].Y);
    }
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
  TTuned m(k);
  TPopulation p = start;
  TValue x = m.Load(p.X), y = m.Load(p.Y);
  for (std::int64_t I = 1; I <= N; ++I) {
    if ((MagnitudeBits(p.X) > kPlottableBits) | (MagnitudeBits(p.Y) > kPlottableBits)) {
      throw EInvalidOp();
    }
    const TPopulation before = p;
    m.StartStep();
    Update<TRecurrence::PreyPredator>(m, x, y, p);
    if (!m.Good()) [[unlikely]] {
      p = before;
      StepChecked<TRecurrence::PreyPredator>(k, p);
      x = m.Load(p.X), y = m.Load(p.Y);
    }
    if (StoreOverflowed(p.X) | StoreOverflowed(p.Y)) throw EOverflow();
  }
  return p;
}
