#include "numeric/store_double.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "numeric/exceptions.h"

namespace {

TEST(StoreDouble, OverflowsFromHalfwayPastTheLargestDouble) {
  const Extended largest = std::numeric_limits<double>::max();
  const Extended threshold = std::ldexp(1.0L, 1024) - std::ldexp(1.0L, 970);
  EXPECT_EQ(StoreDouble(largest), std::numeric_limits<double>::max());
  EXPECT_EQ(StoreDouble(std::nextafter(threshold, 0.0L)), std::numeric_limits<double>::max());
  EXPECT_THROW(StoreDouble(threshold), EOverflow);
  EXPECT_THROW(StoreDouble(-threshold), EOverflow);
  EXPECT_THROW(StoreDouble(2e308L), EOverflow);
  EXPECT_THROW(StoreDouble(HUGE_VALL), EOverflow);
}

TEST(StoreDouble, RoundsToNearestEvenAndUnderflowsQuietly) {
  // 1 + 2^-53 is a tie between 1 and the next double: it goes to the even 1.
  EXPECT_EQ(StoreDouble(1.0L + std::ldexp(1.0L, -53)), 1.0);
  EXPECT_EQ(StoreDouble(1.0L + 3 * std::ldexp(1.0L, -53)), 1.0 + std::ldexp(1.0, -51));
  EXPECT_EQ(StoreDouble(std::ldexp(1.0L, -1074)), std::ldexp(1.0, -1074));
  EXPECT_EQ(StoreDouble(std::ldexp(1.0L, -1076)), 0.0);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(StoreDouble(-std::ldexp(1.0L, -1080))),
            0x8000000000000000u);
  EXPECT_EQ(StoreDouble(1e-200L * 1e-200L), 0.0);
}

}  // namespace
