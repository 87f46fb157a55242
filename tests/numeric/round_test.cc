#include "numeric/round.h"

#include <gtest/gtest.h>

#include <cmath>

#include "numeric/exceptions.h"

namespace {

struct TRoundRow {
  Extended Argument;
  std::int64_t Expected;
};

TEST(Round, GoesToTheNearestIntegerTiesToEven) {
  const TRoundRow rows[] = {
      {12.5L, 12},
      {37.5L, 38},
      {-12.5L, -12},
      {0.5L, 0},
      {-0.5L, 0},
      {1.5L, 2},
      {-1.5L, -2},
      {2.4999L, 2},
      {2.5001L, 3},
      {-0.0L, 0},
      {-0.4L, 0},
      {0.7L, 1},
      {-0.7L, -1},
      {std::ldexp(1.0L, 62) + 0.5L, (std::int64_t{1} << 62)},
      {std::ldexp(1.0L, 62) + 1.5L, (std::int64_t{1} << 62) + 2},
      {std::ldexp(1.0L, 63) - 1, INT64_MAX},
      {-std::ldexp(1.0L, 63), INT64_MIN},
  };
  for (const auto& row : rows) EXPECT_EQ(Round(row.Argument), row.Expected) << row.Argument;
}

TEST(Round, ProductsOfPlotAndResultScale) {
  // The double nearest 0.02 lies above it, so 25 times it is above one half.
  EXPECT_EQ(Round(Extended{0.02} * 25), 1);
  EXPECT_EQ(Round(Extended{0.5} * 25), 12);
  EXPECT_EQ(Round(Extended{1.5} * 25), 38);
  EXPECT_EQ(Round(Extended{-0.5} * 25), -12);
  EXPECT_EQ(Round(Extended{2.675} * 100), 267);
  EXPECT_EQ(Round(Extended{0.015} * 100), 1);
  EXPECT_EQ(Round(Extended{-0.005} * 100), -1);
}

TEST(Round, RefusesValuesOutsideSixtyFourBits) {
  const Extended refused[] = {std::ldexp(1.0L, 63),
                              std::ldexp(1.0L, 63) - 0.5L,
                              -std::ldexp(1.0L, 63) - 1,
                              Extended{1e17} * 100,
                              1e300L,
                              -1e4000L,
                              HUGE_VALL,
                              NAN};
  for (const Extended t : refused) EXPECT_THROW(Round(t), EInvalidOp) << t;
}

}  // namespace
