#include "shell/form_layout.h"

#include <gtest/gtest.h>

#include <string_view>

#include "shell/form_groups.h"

namespace {

// How far a control may reach below the client area, where the window cuts it off: Panel1's
// lower 6 pixels (385 + 50 against 429), no other control's.
int CutOffBelow(std::string_view name) {
  return name == "Panel1" ? 6 : 0;
}

void ExpectInsideTheWindow(std::string_view name, const TControlBounds& b, int cut_off) {
  EXPECT_GE(b.Left, 0) << name;
  EXPECT_GE(b.Top, 0) << name;
  EXPECT_GT(b.Width, 0) << name;
  EXPECT_GT(b.Height, 0) << name;
  EXPECT_LE(b.Left + b.Width, kForm1Bounds.Width)
      << name << " reaches past the window's right edge: grow kForm1Bounds with it";
  EXPECT_LE(b.Top + b.Height - kForm1Bounds.Height, cut_off)
      << name << " reaches below the window's client area: grow kForm1Bounds with it";
}

// The window shows every control whole (Panel1 as the window cuts it), the plot included: a
// plot that grows needs a window that grows with it.
TEST(FormLayout, EveryControlLiesInsideTheWindow) {
  for (const TControlRow& row : kForm1Controls) {
    ExpectInsideTheWindow(row.Name, row.Bounds, CutOffBelow(row.Name));
  }
  ExpectInsideTheWindow("the plot", kImage1Bounds, 0);
}

// So does every group a narrow screen stacks, Panel's as the window cuts it.
TEST(FormLayout, EveryGroupLiesInsideTheWindow) {
  for (const TControlGroup& group : kForm1Groups) {
    const bool panel = std::string_view(group.Name) == "Panel";
    ExpectInsideTheWindow(group.Name, group.Bounds, panel ? CutOffBelow("Panel1") : 0);
  }
}

}  // namespace
