#pragma once

#include <cstdint>

#include "plot/canvas.h"

// The plot's geometry, named once: its size in pixels (the window's Image1 takes it from
// here) and where a model's values land on it. Each step moves 25 pixels to the right and
// each unit of value 25 pixels up; a value of 0 lies one unit above the bottom edge.
inline constexpr int kPlotWidth = 500;
inline constexpr int kPlotHeight = 300;
inline constexpr int kPixelsPerStep = 25;
inline constexpr int kPixelsPerUnit = 25;
inline constexpr std::int32_t kZeroY = kPlotHeight - kPixelsPerUnit;  // 275
// Every curve starts its pen at the left edge, where a value of 1 would lie.
inline constexpr TPoint kPenStart{0, kZeroY - kPixelsPerUnit};  // (0, 250)
