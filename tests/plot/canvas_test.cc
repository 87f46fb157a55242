/*
 * Draws lines and rectangles on a 500 x 300 canvas and compares pixels read back from its raster
 * with the colours expected there. The fixture gives each test a new canvas and counts its change
 * notifications, so a test can also tell which calls mark the picture as changed. Pen, brush and
 * pen position carry over from call to call within a test, so the order of the calls matters.
 */
#include "plot/canvas.h"

#include <gtest/gtest.h>

#include "plot/canvas_error.h"

namespace {

class CanvasTest : public ::testing::Test {
 protected:
  TCanvas canvas{500, 300};
  int changes = 0;
  void SetUp() override {
    canvas.OnChange = [this] { ++changes; };
  }
  TColor At(int x, int y) const { return canvas.Raster().Pixel(x, y); }
};

TEST_F(CanvasTest, StartsWithTheDefaultPenAndBrush) {
  EXPECT_EQ(canvas.Pen.Color, clBlack);
  EXPECT_EQ(canvas.Pen.Width, 1);
  EXPECT_EQ(canvas.Brush.Color, clWhite);
  EXPECT_EQ(canvas.PenPos, (TPoint{0, 0}));
}

TEST_F(CanvasTest, OnePixelFrameOnTheOutermostPixels) {
  canvas.Brush.Color = clBlue;
  canvas.Rectangle(0, 0, 500, 300);
  for (int y = 0; y < 300; ++y) {
    for (int x = 0; x < 500; ++x) {
      const bool border = x == 0 || y == 0 || x == 499 || y == 299;
      ASSERT_EQ(At(x, y), border ? clBlack : clBlue) << x << "," << y;
    }
  }
  EXPECT_EQ(changes, 1);
}

TEST_F(CanvasTest, ThreePixelFrameShowsItsInnerPart) {
  canvas.Pen.Color = clRed;
  canvas.Pen.Width = 9;
  canvas.LineTo(499, 299);  // something under the frame to cover
  canvas.Pen.Color = clYellow;
  canvas.Pen.Width = 3;
  canvas.Rectangle(0, 0, 500, 300);
  for (int y = 0; y < 300; ++y) {
    for (int x = 0; x < 500; ++x) {
      // A 3-pixel line reaches one pixel to each side of its centre. The left edge is centred on
      // column 0 and covers -1..1, the right one on 499 and covers 498..500; clipping leaves two
      // columns of each.
      const bool frame = x <= 1 || y <= 1 || x >= 498 || y >= 298;
      ASSERT_EQ(At(x, y), frame ? clYellow : clWhite) << x << "," << y;
    }
  }
}

TEST_F(CanvasTest, RectangleEdgesRightAndBottomExclusiveInAnyCornerOrder) {
  canvas.Brush.Color = clGreen;
  canvas.Rectangle(30, 20, 10, 5);  // columns 10..29, rows 5..19
  EXPECT_EQ(At(10, 5), clBlack);
  EXPECT_EQ(At(29, 19), clBlack);
  EXPECT_EQ(At(11, 6), clGreen);
  EXPECT_EQ(At(30, 12), clWhite);
  EXPECT_EQ(At(15, 20), clWhite);
  canvas.Rectangle(40, 40, 40, 60);  // empty: nothing drawn
  EXPECT_EQ(At(40, 50), clWhite);
  EXPECT_EQ(canvas.PenPos, (TPoint{0, 0}));
}

TEST_F(CanvasTest, ClippedLineLeavesThePenAtItsTrueEnd) {
  canvas.Pen.Width = 3;
  canvas.Pen.Color = clRed;
  canvas.MoveTo(480, 150);
  canvas.LineTo(600, 150);
  EXPECT_EQ(canvas.PenPos, (TPoint{600, 150}));
  EXPECT_EQ(At(499, 150), clRed);
  canvas.Pen.Color = clBlue;
  // At column 499 the line has crossed 101 of its 120 columns, so it is 30 * 101 / 120 = 25.25
  // rows below row 150.
  canvas.LineTo(480, 180);  // from (600, 150): crosses column 499 at row 175.25
  EXPECT_EQ(At(499, 175), clBlue);
  EXPECT_EQ(At(499, 160), clWhite);  // a line from the edge (499, 150) would cover it
  EXPECT_EQ(At(480, 180), clBlue);
  EXPECT_EQ(changes, 2);
}

TEST_F(CanvasTest, StateCarriesOverBetweenUses) {
  canvas.Pen.Color = clGreen;
  canvas.Pen.Width = 3;
  canvas.MoveTo(10, 10);
  canvas.LineTo(20, 10);
  canvas.LineTo(20, 20);  // same pen, from where the last line ended
  EXPECT_EQ(At(20, 15), clGreen);
  EXPECT_EQ(At(21, 15), clGreen);
  canvas.Rectangle(100, 100, 110, 110);  // outlined with the 3-pixel green pen
  EXPECT_EQ(At(99, 105), clGreen);
  EXPECT_EQ(canvas.PenPos, (TPoint{20, 20}));
  EXPECT_EQ(changes, 3);  // MoveTo and pen changes mark nothing
}

TEST(CanvasCreation, FailsWithTheCanvasMessage) {
  // Zero and negative sides are refused, and so is 2^30 by 2^30, where each side fits an int but
  // the pixel count, 2^60, does not.
  for (const auto& size : {std::pair{0, 300}, std::pair{500, -1}, std::pair{1 << 30, 1 << 30}}) {
    try {
      TCanvas canvas(size.first, size.second);
      ADD_FAILURE();
    } catch (const ECanvasError& e) {
      EXPECT_EQ(e.Message, "Canvas does not allow drawing");
    }
  }
}

}  // namespace
