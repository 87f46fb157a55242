#include "bench/bare_loops.h"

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
  const double A = k.A, B = k.B, C = k.C, D = k.D, F = k.F, G = k.G;
  double X1 = start.X, X2 = start.X, X3 = start.X, X = start.X, Y = start.Y;
  for (std::int64_t I = 1; I <= N; ++I) {
    CheckPlottable(X1);
    CheckPlottable(X2);
    CheckPlottable(X3);
    CheckPlottable(X);
    CheckPlottable(Y);
    X1 = StoreDouble(A * Extended{X1});
    X2 = StoreDouble((A - Extended{X2} * B) * X2);
    X3 = StoreDouble((A - Extended{X3} * B) * X3 - C);
    X = StoreDouble(((A - Extended{X} * B) * X - C) - (Extended{X} * F) * Y);
    Y = StoreDouble((Extended{X} * G) * Y + Extended{Y} * D);
  }
  return {{{X1, start.Y}, {X2, start.Y}, {X3, start.Y}, {X, Y}}};
}

namespace {
void CheckBits(double stored) {
  if (StoreOverflowed(stored)) throw EOverflow();
  if (MagnitudeBits(stored) > kPlottableBits) throw EInvalidOp();
}
}  // namespace

std::array<TPopulation, 4> BareLoopTuned(const TCoefficients& k, const TPopulation& start,
                                         std::int32_t N) {
  const double A = k.A, B = k.B, C = k.C, D = k.D, F = k.F, G = k.G;
  double X1 = start.X, X2 = start.X, X3 = start.X, X = start.X, Y = start.Y;
  Extended x1 = X1, x2 = X2, x3 = X3, x = X, y = Y;
  for (std::int64_t I = 1; I <= N; ++I) {
    x1 = StoreAndReload(A * x1, X1);
    x2 = StoreAndReload((A - x2 * B) * x2, X2);
    x3 = StoreAndReload((A - x3 * B) * x3 - C, X3);
    const Extended next = StoreAndReload(((A - x * B) * x - C) - (x * F) * y, X);
    y = StoreAndReload((next * G) * y + y * D, Y);
    x = next;
    // The overflow check of each store and the range check of the next step's points, in
    // one: a value that leaves the plot's range ends this loop either way.
    CheckBits(X1);
    CheckBits(X2);
    CheckBits(X3);
    CheckBits(X);
    CheckBits(Y);
  }
  return {{{X1, start.Y}, {X2, start.Y}, {X3, start.Y}, {X, Y}}};
}

TPopulation PreyPredatorAlone(const TCoefficients& k, const TPopulation& start, std::int32_t N) {
  const double A = k.A, B = k.B, C = k.C, D = k.D, F = k.F, G = k.G;
  double X = start.X, Y = start.Y;
  for (std::int64_t I = 1; I <= N; ++I) {
    CheckPlottable(X);
    CheckPlottable(Y);
    X = StoreDouble(((A - Extended{X} * B) * X - C) - (Extended{X} * F) * Y);
    Y = StoreDouble((Extended{X} * G) * Y + Extended{Y} * D);
  }
  return {X, Y};
}

TPopulation PreyPredatorChain(const TCoefficients& k, const TPopulation& start, std::int32_t N) {
  const double A = k.A, B = k.B, C = k.C, D = k.D, F = k.F, G = k.G;
  double X = start.X, Y = start.Y;
  Extended x = X, y = Y;
  for (std::int64_t I = 1; I <= N; ++I) {
    if ((MagnitudeBits(X) > kPlottableBits) | (MagnitudeBits(Y) > kPlottableBits)) {
      throw EInvalidOp();
    }
    const Extended next = StoreAndReload(((A - x * B) * x - C) - (x * F) * y, X);
    if (StoreOverflowed(X)) throw EOverflow();
    y = StoreAndReload((next * G) * y + y * D, Y);
    if (StoreOverflowed(Y)) throw EOverflow();
    x = next;
  }
  return {X, Y};
}
