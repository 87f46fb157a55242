#include "model/plot_mapping.h"

#include <algorithm>
#include <cmath>

#include "numeric/extended/extended.h"
#include "numeric/round.h"
#include "numeric/text/float_to_str.h"

std::int32_t PointX(std::int32_t I) {
  const std::int64_t x = std::int64_t{kPixelsPerStep} * I - kPixelsPerStep;
  return static_cast<std::int32_t>(std::min<std::int64_t>(x, INT32_MAX));
}

std::int32_t PointY(double v) {
  const std::int64_t r = Round(Extended{v} * 25);
  // 275 - r, clamped, without overflowing 64 bits.
  if (r > 275 - std::int64_t{INT32_MIN}) return INT32_MIN;
  if (r < 275 - std::int64_t{INT32_MAX}) return INT32_MAX;
  return static_cast<std::int32_t>(275 - r);
}

bool PointYFails(double v) {
  // Round refuses 25 v from 2^63 - 1/2 (a tie that goes up to 2^63) and below -2^63.
  constexpr Extended kTwo63 = Extended{0x1p63};
  const Extended t = Extended{v} * 25;
  return !(t < kTwo63 - Extended{0.5} && t >= -kTwo63);
}

std::string ResultText(double v) {
  return FloatToStr(static_cast<Extended>(Round(Extended{v} * 100)) / 100);
}

std::int32_t DrawnSteps(int raster_width, std::int32_t pen_width) {
  // Step I's segment starts at the previous point, x = 25 (I - 2) (the pen start for I = 1),
  // and covers pixel centres at most w / 2 left of it.
  const std::int64_t reach = std::int64_t{std::max(pen_width, 1)} / 2;
  return static_cast<std::int32_t>((raster_width - 1 + reach) / kPixelsPerStep + 2);
}
