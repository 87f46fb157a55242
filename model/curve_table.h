#pragma once

#include <array>

#include "model/recurrence.h"
#include "model/run_window.h"
#include "plot/color.h"

// Which value of the state a curve plots and reports.
enum class TPlotted { X, Y };

struct TCurve {
  const char* Heading;  // the model's heading in the window
  TColor Color;
  TRecurrence Recurrence;
  TPlotted Plotted;
  TResultLabel Label;
};

// The five curves in the order they are drawn; later ones are drawn over earlier ones.
// Curves 4 and 5 step the same prey-predator recurrence from the same start.
inline constexpr std::array<TCurve, 5> kCurves = {{
    {"Неграниченный рост", clGray, TRecurrence::UnboundedGrowth, TPlotted::X, TResultLabel::Label7},
    {"Ограниченный рост", clRed, TRecurrence::LimitedGrowth, TPlotted::X, TResultLabel::Label10},
    {"Ограниченный рост с отловом", clBlue, TRecurrence::LimitedGrowthWithHarvest, TPlotted::X,
     TResultLabel::Label23},
    {"Жертва-хищники", clGreen, TRecurrence::PreyPredator, TPlotted::X, TResultLabel::Label17},
    {"Жертва-хищники", clYellow, TRecurrence::PreyPredator, TPlotted::Y, TResultLabel::Label18},
}};
