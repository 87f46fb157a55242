// The one Tab walk of every front end, against the window's order of fields and button.
#include "shell/tab_order.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

const std::vector<std::string> kWalk = {"EditA", "EditB", "EditC", "EditD", "EditF",
                                        "EditG", "EditX", "EditY", "EditN", "Button1"};

// The names that `presses` of Tab (or Shift+Tab) reach, starting outside the window's stops.
std::vector<std::string> Walk(bool forward, std::size_t presses) {
  std::vector<std::string> names;
  std::optional<std::size_t> at;
  for (std::size_t i = 0; i < presses; ++i) {
    at = NextTabStop(at, forward);
    names.push_back(kForm1Controls[kTabStops[*at]].Name);
  }
  return names;
}

TEST(TabOrder, TabGoesThroughTheFieldsAndTheButtonAndRoundAgain) {
  std::vector<std::string> twice = kWalk;
  twice.insert(twice.end(), kWalk.begin(), kWalk.end());
  EXPECT_EQ(Walk(true, twice.size()), twice);
}

TEST(TabOrder, ShiftTabGoesTheOtherWayFromTheButton) {
  const std::vector<std::string> back(kWalk.rbegin(), kWalk.rend());
  EXPECT_EQ(Walk(false, back.size()), back);
}

}  // namespace
