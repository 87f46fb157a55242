#include "numeric/round.h"

#include <gtest/gtest.h>

#include <cmath>

#include "numeric/exceptions.h"
#include "tests/support/extended_testing.h"

namespace {

struct TRoundRow {
  Extended Argument;
  std::int64_t Expected;
};

TEST(Round, GoesToTheNearestIntegerTiesToEven) {
  const Extended two62 = Ldexp(Extended{1}, 62), two63 = Ldexp(Extended{1}, 63);
  const TRoundRow rows[] = {
      {12.5, 12},
      {37.5, 38},
      {-12.5, -12},
      {0.5, 0},
      {-0.5, 0},
      {1.5, 2},
      {-1.5, -2},
      {2.4999, 2},
      {2.5001, 3},
      {-0.0, 0},
      {-0.4, 0},
      {0.7, 1},
      {-0.7, -1},
      {two62 + 0.5, (std::int64_t{1} << 62)},
      {two62 + 1.5, (std::int64_t{1} << 62) + 2},
      {two63 - 1, INT64_MAX},
      {-two63, INT64_MIN},
  };
  for (const auto& row : rows)
    EXPECT_EQ(Round(row.Argument), row.Expected) << ExtendedText(row.Argument);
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
  const Extended two63 = Ldexp(Extended{1}, 63);
  const Extended refused[] = {
      two63,                       // one past INT64_MAX
      two63 - 0.5,                 // a tie, to the even 2^63
      -two63 - 1,                  // one below INT64_MIN
      Extended{1e17} * 100,        // a large result
      1e300,                       // a large double
      -Ldexp(Extended{1}, 13288),  // about -1e4000, beyond any double
      HUGE_VAL,                    // infinity
      NAN,                         // unordered
  };
  for (const Extended t : refused) EXPECT_THROW(Round(t), EInvalidOp) << ExtendedText(t);
}

}  // namespace
