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

// clang-format off
inline constexpr std::array<TControlGroup, 7> kForm1Groups = {{
    {"UnboundedGrowth",        {0, 8, 280, 64},     "Label1"},
    {"LimitedGrowth",          {0, 72, 280, 56},    "Label2"},
    {"LimitedGrowthHarvested", {0, 128, 280, 64},   "Label3"},
    {"PreyPredator",           {0, 192, 280, 96},   "Label4"},
    {"StartValues",            {0, 288, 280, 108},  ""},
    {"Plot",                   {280, 8, 500, 300},  ""},
    {"Panel",                  {192, 385, 498, 50}, ""},
}};
// clang-format on

// The group that holds the control whole, or nullptr where none does.
const TControlGroup* GroupOfControl(const TControlRow& row);
