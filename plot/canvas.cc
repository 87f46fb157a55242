/*
 * Draws rectangles and connected lines into the raster with the pen, brush and pen position left
 * by earlier calls, and ends each drawing with Changed().
 */
#include "plot/canvas.h"

#include <algorithm>

#include "plot/stroke.h"

void TCanvas::Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  // Widened before the subtraction, so a maximum of -2^31 cannot overflow. With x1 = 10 and x2 =
  // 4, left is 4 and right is 9; equal values leave right below left, and nothing is drawn.
  const std::int64_t left = std::min(x1, x2), right = std::int64_t{std::max(x1, x2)} - 1;
  const std::int64_t top = std::min(y1, y2), bottom = std::int64_t{std::max(y1, y2)} - 1;
  if (left <= right && top <= bottom) {
    const auto from = static_cast<int>(std::max<std::int64_t>(left, 0));
    const auto to = static_cast<int>(std::min<std::int64_t>(right + 1, raster_.Width()));
    for (std::int64_t y = std::max<std::int64_t>(top, 0);
         y <= std::min<std::int64_t>(bottom, raster_.Height() - 1); ++y) {
      raster_.FillRow(static_cast<int>(y), from, to, Brush.Color);
    }
    const std::int64_t corners[5][2] = {
        {left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
    // Outlined after the fill, so the pen covers the brush along the edge.
    for (int k = 0; k < 4; ++k) {
      StrokeSegment(raster_, corners[k][0], corners[k][1], corners[k + 1][0], corners[k + 1][1],
                    Pen.Width, Pen.Color);
    }
  }
  Changed();
}

void TCanvas::LineTo(std::int32_t x, std::int32_t y) {
  StrokeSegment(raster_, PenPos.X, PenPos.Y, x, y, Pen.Width, Pen.Color);
  PenPos = {x, y};
  Changed();
}
