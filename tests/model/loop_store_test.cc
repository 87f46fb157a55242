// The hot loop's store (TLoopArithmetic's) and checks against the run's own: StoreDouble
// (itself held against the exact model) and PointYFails, bit for bit and fault for fault.
#include "model/value_limits.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <vector>

#include "model/plot_mapping.h"
#include "numeric/exceptions.h"
#include "numeric/extended/extended.h"
#include "numeric/fp_environment.h"
#include "numeric/store_double.h"
#include "tests/support/double_encoding.h"
#include "tests/support/extended_testing.h"

namespace {

// Between Extended and the loop arithmetic's types.
TLoopArithmetic::TResult LoopValue(Extended v) {
#if TALOVIR_EXTENDED_IS_SOFT
  if (v == 0) return {0, soft::kZeroExponent, soft::SignOf(v)};
  return soft::Unpack(v);
#else
  return v;
#endif
}
Extended ExtendedOf(TLoopArithmetic::TValue v) {
#if TALOVIR_EXTENDED_IS_SOFT
  return soft::Pack(v);
#else
  return static_cast<Extended>(v);
#endif
}

// m * 2^exponent, exact in the extended format.
Extended Scaled(std::uint64_t m, int exponent) {
  return Ldexp(static_cast<Extended>(m), exponent);
}

// Values whose store rounds at an edge: the overflow threshold and its neighbours in the
// extended format, ties between doubles, the subnormal range and its ties.
std::vector<Extended> StoreEdges() {
  const Extended threshold = kStoreOverflowThreshold;
  std::vector<Extended> values = {
      threshold,
      NextAfter(threshold, 0),
      NextAfter(threshold, INFINITY),
      Extended{DBL_MAX},
      Extended{DBL_MAX} * 2,
      Scaled(1, 1024),
      Scaled((1ull << 53) + 1, -53),                 // a tie, to even: 1
      Scaled((1ull << 53) + 3, -53),                 // a tie, to even: up
      Scaled((1ull << 63) + (1ull << 10) + 1, -63),  // just above a tie
      Scaled((1ull << 60) - 1, -1082),               // just below the normal range
      Scaled(1, -1074),
      Scaled(1, -1075),  // a tie between 0 and the least subnormal, to even: 0
      Scaled(3, -1075),  // a tie, to even: 2^-1073
      Scaled(1, -1080),
      0.0,
      Extended{1} / 3,
  };
  const std::size_t count = values.size();
  for (std::size_t i = 0; i < count; ++i) values.push_back(-values[i]);
  return values;
}

TEST(LoopStore, RoundsAndOverflowsAsStoreDoubleDoes) {
  SetFloatingPointEnvironment();
  for (const Extended value : StoreEdges()) {
    TLoopArithmetic m;
    m.StartStep();
    double slot = 0;
    const Extended reloaded = ExtendedOf(m.Store(LoopValue(value), slot));
    bool raises = false;
    double stored = 0;
    try {
      stored = StoreDouble(value);
    } catch (const EOverflow&) {
      raises = true;
    }
    if (!m.Good()) {  // left to the general path: only from 2^1023 up
      EXPECT_TRUE(Fabs(value) >= Extended{0x1p1023}) << ExtendedText(value);
      continue;
    }
    EXPECT_EQ(StoreOverflowed(slot), raises) << ExtendedText(value);
    if (raises) continue;
    EXPECT_EQ(DoubleBits(slot), DoubleBits(stored)) << ExtendedText(value);
    EXPECT_EQ(ExtendedBits(reloaded), ExtendedBits(Extended{stored})) << ExtendedText(value);
  }
}

TEST(LoopStore, PlottableBitsAreWherePointYStopsFailing) {
  // The doubles near 2^63 / 25 are 64 apart; 5764607523034234 * 64 is the last one below it.
  EXPECT_EQ(kPlottableBits, __builtin_bit_cast(std::uint64_t, 5764607523034234.0 * 64));
  const double limit = std::ldexp(1.0, 63) / 25;
  std::vector<double> values = {0.0, -0.0, 0x1p-1074, 1, 1e17, 3e17, 4e17, DBL_MAX};
  for (const double base : {limit, -limit}) {
    double v = base;
    for (int i = 0; i < 8; ++i) v = std::nextafter(v, 0.0);
    for (int i = 0; i < 16; ++i, v = std::nextafter(v, base * 2)) values.push_back(v);
  }
  for (const double v : std::vector<double>(values)) values.push_back(-v);
  for (const double v : values) {
    EXPECT_EQ(MagnitudeBits(v) > kPlottableBits, PointYFails(v)) << v;
  }
}

}  // namespace
