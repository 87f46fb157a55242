/*
 * Colours the pixels whose centres a wide, round-ended segment covers. StrokeSegment clips the
 * segment's bounding box to the raster, then narrows each row to the columns near the line in
 * floating point. TSegmentTest decides each remaining pixel in integers, so the floating-point
 * step only picks candidates.
 */
#include "plot/stroke.h"

#include <algorithm>
#include <cmath>

namespace {
__extension__ typedef __int128 TWide;
__extension__ typedef unsigned __int128 TUWide;

// The exact coverage test, in integers wide enough for any 32-bit coordinates.
class TSegmentTest {
 public:
  TSegmentTest(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by,
               std::int64_t width)
      : ax_(ax),
        ay_(ay),
        bx_(bx),
        by_(by),
        dx_(bx - ax),
        dy_(by - ay),
        length2_(TWide{dx_} * dx_ + TWide{dy_} * dy_),
        width2_(TWide{width} * width) {}

  // 4 * distance^2 <= width^2, without a square root.
  bool Covers(std::int64_t px, std::int64_t py) const {
    const std::int64_t ux = px - ax_, uy = py - ay_;
    // The projection onto the segment, scaled by its length: at or below 0 the start is the
    // nearest point, at or above length2_ the end is. A zero-length segment is tested as a point,
    // which draws a dot.
    const TWide along = TWide{ux} * dx_ + TWide{uy} * dy_;
    if (length2_ == 0 || along <= 0) return NearPoint(ux, uy);
    if (along >= length2_) return NearPoint(px - bx_, py - by_);
    // |cross| is the distance to the line times the length, so the test compares 2 * |cross| with
    // width * length, both squared. For (0, 0) to (10, 0) at width 3, pixel (5, 1) gives 400 <=
    // 900 and is covered; (5, 2) gives 1600 and is not.
    const TWide cross = TWide{ux} * dy_ - TWide{uy} * dx_;
    const TUWide twice = static_cast<TUWide>(cross < 0 ? -cross : cross) * 2;
    // width^2 * length^2 < 2^127, so a twice of 2^64 or more is already too far.
    if (twice >> 64) return false;
    return twice * twice <= static_cast<TUWide>(width2_) * static_cast<TUWide>(length2_);
  }

 private:
  bool NearPoint(std::int64_t vx, std::int64_t vy) const {
    return 4 * (TWide{vx} * vx + TWide{vy} * vy) <= width2_;
  }

  std::int64_t ax_, ay_, bx_, by_, dx_, dy_;
  TWide length2_, width2_;
};
}  // namespace

void StrokeSegment(TRaster& raster, std::int64_t ax, std::int64_t ay, std::int64_t bx,
                   std::int64_t by, std::int32_t pen_width, TColor color) {
  const std::int64_t width = std::max<std::int32_t>(pen_width, 1);
  // Half the width rounded up: width 3 reaches 2 pixels.
  const std::int64_t reach = (width + 1) / 2;  // no covered pixel lies further out than this
  const std::int64_t left = std::max<std::int64_t>(std::min(ax, bx) - reach, 0);
  const std::int64_t right = std::min<std::int64_t>(std::max(ax, bx) + reach, raster.Width() - 1);
  const std::int64_t top = std::max<std::int64_t>(std::min(ay, by) - reach, 0);
  const std::int64_t bottom = std::min<std::int64_t>(std::max(ay, by) + reach, raster.Height() - 1);
  if (left > right || top > bottom) return;

  const TSegmentTest test(ax, ay, bx, by, width);
  const double dx = static_cast<double>(bx - ax), dy = static_cast<double>(by - ay);
  // Horizontal half-width of the band around the line, with a margin for rounding.
  const double band =
      dy == 0 ? 0 : 0.5 * static_cast<double>(width) * std::hypot(dx, dy) / std::fabs(dy) + 2;
  for (std::int64_t y = top; y <= bottom; ++y) {
    std::int64_t from = left, to = right;
    // A horizontal segment has no single crossing point in a row, so it keeps the whole clipped
    // range.
    if (dy != 0) {
      // Where the endless line crosses this row. Rows beyond an end point extend the line, so the
      // round caps get their columns too.
      const double centre = static_cast<double>(ax) + static_cast<double>(y - ay) * dx / dy;
      // Clamped before the conversion to an integer, because a nearly horizontal line can cross a
      // row far outside the raster.
      const double lo = std::clamp(centre - band, -1.0, static_cast<double>(raster.Width()));
      const double hi = std::clamp(centre + band, -1.0, static_cast<double>(raster.Width()));
      from = std::max(from, static_cast<std::int64_t>(std::floor(lo)));
      to = std::min(to, static_cast<std::int64_t>(std::ceil(hi)));
    }
    for (std::int64_t x = from; x <= to; ++x) {
      if (test.Covers(x, y)) raster.SetPixel(static_cast<int>(x), static_cast<int>(y), color);
    }
  }
}
