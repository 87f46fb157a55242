#pragma once

#include <bit>
#include <cstdint>
#include <string>

#include "model/plot_geometry.h"

// Where the model's values land on the plot (model/plot_geometry.h), and the curves' pen.
inline constexpr std::int32_t kCurvePenWidth = 3;

// x of step I's point, 25 I - 25. Beyond the 32-bit range it stays at the largest x, off
// the plot to the right, instead of wrapping round onto it.
std::int32_t PointX(std::int32_t I);

// y of a plotted value, 275 - Round(25 v): raises EInvalidOp outside the 64-bit range of
// Round; beyond the 32-bit range it is clamped, so the line leaves the plot where the true
// line would.
std::int32_t PointY(double v);

// Whether PointY(v) would raise, without forming it.
bool PointYFails(double v);

// The magnitude bits (MagnitudeBits of model/value_limits.h) of the largest value that
// PointY takes: kPixelsPerUnit |v| must stay below 2^63. The doubles up there are whole
// numbers, so it is the largest whole q with kPixelsPerUnit q below 2^63, cut to a
// double's 53 bits. Its product is then whole, so it never meets 2^63 - 1/2 or -2^63; the
// next double's is past 2^63 (2^63 is no multiple of the scale).
inline constexpr std::uint64_t kPlottableBits = [] {
  constexpr std::uint64_t kTwo63 = std::uint64_t{1} << 63;
  static_assert(kTwo63 % kPixelsPerUnit != 0, "no value lands on -2^63 exactly");
  constexpr std::uint64_t q = (kTwo63 - 1) / kPixelsPerUnit;
  constexpr int cut = std::bit_width(q) - 53;
  static_assert(cut >= 0, "the doubles near the limit are whole numbers");
  return __builtin_bit_cast(std::uint64_t, static_cast<double>(q >> cut << cut));
}();

// The result label's text, FloatToStr(Round(100 v) / 100): raises EInvalidOp outside the
// 64-bit range.
std::string ResultText(double v);

// How many leading steps draw a segment that can touch a raster of the given width with a
// pen of the given width; the segments of all later steps lie wholly to its right.
std::int32_t DrawnSteps(int raster_width, std::int32_t pen_width);
