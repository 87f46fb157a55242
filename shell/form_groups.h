#pragma once

#include <array>

#include "shell/form_layout.h"

// The window's groups: what a screen narrower than the window stacks in one column, each
// group keeping its controls where they stand in it. A control belongs to the first group
// that holds it whole; the groups take the tab stops in tab order.
struct TControlGroup {
  const char* Name;
  TControlBounds Bounds;  // client pixels of the window
  const char* Heading;    // the label that names the group's model, or "" for none
};

// The models and the start values stand in the column left of the plot.
inline constexpr int kLeftColumnWidth = kImage1Bounds.Left;

// clang-format off
inline constexpr auto kForm1Groups = std::to_array<TControlGroup>({
    {"UnboundedGrowth",        {0, 8, kLeftColumnWidth, 64},    "Label1"},
    {"LimitedGrowth",          {0, 72, kLeftColumnWidth, 56},   "Label2"},
    {"LimitedGrowthHarvested", {0, 128, kLeftColumnWidth, 64},  "Label3"},
    {"PreyPredator",           {0, 192, kLeftColumnWidth, 96},  "Label4"},
    {"StartValues",            {0, 288, kLeftColumnWidth, 108}, ""},
    {"Plot",                   kImage1Bounds,                   ""},
    {"Panel",                  kPanel1Bounds,                   ""},
});
// clang-format on

// The group that holds the control whole, or nullptr where none does.
const TControlGroup* GroupOfControl(const TControlRow& row);
