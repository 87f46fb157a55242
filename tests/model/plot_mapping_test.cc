#include "model/plot_mapping.h"

#include <gtest/gtest.h>

#include <cmath>

#include "numeric/exceptions.h"
#include "numeric/round.h"

namespace {

TEST(PlotMapping, PointYFailsExactlyWhereRoundDoes) {
  const double limit = std::ldexp(1.0, 63) / 25;
  for (const double base : {limit, -limit}) {
    double v = base;
    for (int i = 0; i < 8; ++i) v = std::nextafter(v, 0.0);
    for (int i = 0; i < 16; ++i, v = std::nextafter(v, base * 2)) {
      bool round_fails = false;
      try {
        Round(Extended{v} * 25);
      } catch (const EInvalidOp&) {
        round_fails = true;
      }
      EXPECT_EQ(PointYFails(v), round_fails) << v;
    }
  }
}

TEST(PlotMapping, PointsSaturateInsteadOfWrapping) {
  EXPECT_EQ(PointX(1), 0);
  EXPECT_EQ(PointX(21), 500);
  EXPECT_EQ(PointX(85899346), 2147483625);
  EXPECT_EQ(PointX(85899347), INT32_MAX);  // 25 I - 25 would wrap to a negative x
  EXPECT_EQ(PointX(INT32_MAX), INT32_MAX);
  EXPECT_EQ(PointY(0.5), 263);
  EXPECT_EQ(PointY(11), 0);
  EXPECT_EQ(PointY(1e8), INT32_MIN);  // its low 32 bits would put it below the plot
  EXPECT_EQ(PointY(-1e8), INT32_MAX);
  EXPECT_EQ(PointY(3e17), INT32_MIN);
  EXPECT_EQ(PointY(-3e17), INT32_MAX);
  EXPECT_THROW(PointY(4e17), EInvalidOp);
}

TEST(PlotMapping, DrawnStepsReachJustPastTheRightEdge) {
  // With a 3-pixel pen, step 22's segment starts at x = 500 and still reaches column 499.
  EXPECT_EQ(DrawnSteps(500, 3), 22);
  EXPECT_EQ(DrawnSteps(500, 1), 21);
  EXPECT_EQ(DrawnSteps(500, 60), 23);
}

}  // namespace
