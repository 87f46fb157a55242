#include "plot/stroke.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/support/exact_float.h"

namespace {

// The rule read literally: the nearest point of the segment, a + t (b - a) with t the
// projection num / len2 held to [0, 1], and its distance compared with half the width. All
// in exact integers: the interior case is scaled by len2 and the comparison by 4, so no
// rational is formed.
bool ReferenceCovers(int px, int py, int ax, int ay, int bx, int by, int width) {
  using Z = TExactInteger;
  const Z dx = Z(bx) - ax, dy = Z(by) - ay, len2 = dx * dx + dy * dy;
  const Z num = (Z(px) - ax) * dx + (Z(py) - ay) * dy;
  const Z w = width < 1 ? 1 : width;
  const auto within = [&](const Z& ex, const Z& ey, const Z& scale) {
    return 4 * (ex * ex + ey * ey) <= w * w * scale * scale;
  };
  if (len2 == 0 || num <= 0) return within(Z(ax) - px, Z(ay) - py, 1);  // t = 0
  if (num >= len2) return within(Z(bx) - px, Z(by) - py, 1);            // t = 1
  return within((Z(ax) - px) * len2 + num * dx, (Z(ay) - py) * len2 + num * dy, len2);
}

void ExpectMatchesReference(int ax, int ay, int bx, int by, int width) {
  TRaster raster(60, 40);
  StrokeSegment(raster, ax, ay, bx, by, width, clRed);
  for (int y = 0; y < raster.Height(); ++y) {
    for (int x = 0; x < raster.Width(); ++x) {
      const bool covered = ReferenceCovers(x, y, ax, ay, bx, by, width);
      ASSERT_EQ(raster.Pixel(x, y) == clRed, covered)
          << "pixel " << x << "," << y << " of " << ax << "," << ay << " - " << bx << "," << by
          << " width " << width;
    }
  }
}

TEST(StrokeSegment, CoversExactlyThePixelsWithinHalfTheWidth) {
  ExpectMatchesReference(10, 10, 20, 10, 3);  // horizontal
  ExpectMatchesReference(10, 5, 10, 30, 3);   // vertical
  ExpectMatchesReference(10, 10, 20, 20, 3);  // diagonal
  ExpectMatchesReference(5, 30, 50, 7, 3);
  ExpectMatchesReference(30, 20, 30, 20, 3);  // a point: its 3 x 3 square
  ExpectMatchesReference(3, 3, 40, 17, 1);
  ExpectMatchesReference(3, 3, 40, 17, 0);  // below 1 counts as 1
  ExpectMatchesReference(3, 3, 40, 17, 8);
  ExpectMatchesReference(-20, -5, 70, 50, 3);  // leaves the raster on both sides
  std::mt19937 random(5);
  std::uniform_int_distribution<int> coordinate(-30, 90), width(-1, 9);
  for (int i = 0; i < 150; ++i) {
    ExpectMatchesReference(coordinate(random), coordinate(random), coordinate(random),
                           coordinate(random), width(random));
  }
}

TEST(StrokeSegment, ThreePixelHorizontalLineHasSquareEnds) {
  TRaster raster(40, 20);
  StrokeSegment(raster, 10, 10, 20, 10, 3, clBlue);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 40; ++x) {
      EXPECT_EQ(raster.Pixel(x, y) == clBlue, x >= 9 && x <= 21 && y >= 9 && y <= 11)
          << x << "," << y;
    }
  }
}

TEST(StrokeSegment, HugeCoordinatesTouchOnlyTheRaster) {
  TRaster raster(500, 300);
  // Almost vertical from (0, 250) up: columns 0 and 1 down to row 251, nothing else.
  StrokeSegment(raster, 0, 250, 25, -2000000000, 3, clGreen);
  for (int y = 0; y < 300; ++y) {
    for (int x = 0; x < 500; ++x) {
      EXPECT_EQ(raster.Pixel(x, y) == clGreen, x <= 1 && y <= 251) << x << "," << y;
    }
  }
  TRaster wide(500, 300);
  StrokeSegment(wide, 0, 250, 2000000000, 250, 3, clGreen);
  for (int y = 0; y < 300; ++y) {
    EXPECT_EQ(wide.Pixel(499, y) == clGreen, y >= 249 && y <= 251) << y;
  }
  TRaster far(500, 300);
  StrokeSegment(far, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 3, clRed);  // through (0, 0)
  EXPECT_EQ(far.Pixel(0, 0), clRed);
  EXPECT_EQ(far.Pixel(299, 299), clRed);
  EXPECT_EQ(far.Pixel(3, 0), clWhite);
  TRaster thick(500, 300);
  StrokeSegment(thick, -1000000000, 0, -1000000000, 300, INT32_MAX, clRed);  // reaches it all
  EXPECT_EQ(thick.Pixel(499, 150), clRed);
}

}  // namespace
