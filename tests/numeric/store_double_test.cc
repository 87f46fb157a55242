/*
 * Checks how Extended values narrow to double: which magnitudes throw EOverflow, which way ties
 * round, and that results too small for a double become a zero without an exception.
 */
#include "numeric/store_double.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "numeric/exceptions.h"
#include "tests/support/extended_testing.h"

namespace {

Extended PowerOfTwo(int exponent) {
  return Ldexp(Extended{1}, exponent);
}

TEST(StoreDouble, OverflowsFromHalfwayPastTheLargestDouble) {
  const Extended largest = std::numeric_limits<double>::max();
  // The largest double is 2^1024 - 2^971, so this is the midpoint between it and 2^1024; the tie
  // rounds up and overflows.
  const Extended threshold = PowerOfTwo(1024) - PowerOfTwo(970);
  EXPECT_EQ(StoreDouble(largest), std::numeric_limits<double>::max());
  EXPECT_EQ(StoreDouble(NextAfter(threshold, 0)), std::numeric_limits<double>::max());
  EXPECT_THROW(StoreDouble(threshold), EOverflow);
  EXPECT_THROW(StoreDouble(-threshold), EOverflow);
  EXPECT_THROW(StoreDouble(Extended{1e308} * 2), EOverflow);
  EXPECT_THROW(StoreDouble(HUGE_VAL), EOverflow);
}

TEST(StoreDouble, RoundsToNearestEvenAndUnderflowsQuietly) {
  // 1 + 2^-53 is a tie between 1 and the next double: it goes to the even 1.
  EXPECT_EQ(StoreDouble(1 + PowerOfTwo(-53)), 1.0);
  // A tie between 1 + 2^-52 and 1 + 2^-51; the second has the even significand.
  EXPECT_EQ(StoreDouble(1 + 3 * PowerOfTwo(-53)), 1.0 + std::ldexp(1.0, -51));
  EXPECT_EQ(StoreDouble(PowerOfTwo(-1074)), std::ldexp(1.0, -1074));
  EXPECT_EQ(StoreDouble(PowerOfTwo(-1076)), 0.0);
  // Compared as bits, because -0.0 == 0.0 would hide a lost sign.
  EXPECT_EQ(__builtin_bit_cast(std::uint64_t, StoreDouble(-PowerOfTwo(-1080))),
            0x8000000000000000u);
  EXPECT_EQ(StoreDouble(Extended{1e-200} * 1e-200), 0.0);
}

}  // namespace
