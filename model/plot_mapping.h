#pragma once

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

// The result label's text, FloatToStr(Round(100 v) / 100): raises EInvalidOp outside the
// 64-bit range.
std::string ResultText(double v);

// How many leading steps draw a segment that can touch a raster of the given width with a
// pen of the given width; the segments of all later steps lie wholly to its right.
std::int32_t DrawnSteps(int raster_width, std::int32_t pen_width);
