#pragma once

#include <array>

#include "model/model_table.h"
#include "model/run_window.h"
#include "plot/color.h"

// Which value of the state a curve plots and reports.
enum class TPlotted { X, Y };

struct TCurve {
  TColor Color;
  TRecurrence Recurrence;
  TPlotted Plotted;
  TResultLabel Label;
};

// The five curves in the order they are drawn; later ones are drawn over earlier ones.
// Curves 4 and 5 step the same prey-predator recurrence from the same start.
inline constexpr std::array<TCurve, 5> kCurves = {{
    {clGray, TRecurrence::UnboundedGrowth, TPlotted::X, TResultLabel::Label7},
    {clRed, TRecurrence::LimitedGrowth, TPlotted::X, TResultLabel::Label10},
    {clBlue, TRecurrence::LimitedGrowthWithHarvest, TPlotted::X, TResultLabel::Label23},
    {clGreen, TRecurrence::PreyPredator, TPlotted::X, TResultLabel::Label17},
    {clYellow, TRecurrence::PreyPredator, TPlotted::Y, TResultLabel::Label18},
}};
inline constexpr std::size_t kCurveCount = kCurves.size();
