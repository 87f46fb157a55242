#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "shell/form_layout.h"

// The order in which Tab and Shift+Tab walk the window's controls, from the layout table's
// TabOrder: one walk for every front end, whichever toolkit moves the focus.

constexpr std::size_t CountTabStops() {
  std::size_t count = 0;
  for (const TControlRow& row : kForm1Controls) count += row.TabOrder >= 0 ? 1 : 0;
  return count;
}
inline constexpr std::size_t kTabStopCount = CountTabStops();

// The controls that take the focus, as indexes into kForm1Controls, in their TabOrder.
constexpr std::array<std::size_t, kTabStopCount> TabStopsInOrder() {
  std::array<std::size_t, kTabStopCount> stops{};
  std::size_t count = 0;
  for (std::size_t i = 0; i < kForm1Controls.size(); ++i) {
    if (kForm1Controls[i].TabOrder < 0) continue;
    std::size_t at = count++;
    for (; at > 0 && kForm1Controls[stops[at - 1]].TabOrder > kForm1Controls[i].TabOrder; --at) {
      stops[at] = stops[at - 1];
    }
    stops[at] = i;
  }
  return stops;
}
inline constexpr std::array<std::size_t, kTabStopCount> kTabStops = TabStopsInOrder();

constexpr bool TabOrdersCountFromZero() {
  for (std::size_t k = 0; k < kTabStopCount; ++k) {
    if (kForm1Controls[kTabStops[k]].TabOrder != static_cast<int>(k)) return false;
  }
  return kTabStopCount > 0;
}
static_assert(TabOrdersCountFromZero(), "the tab orders are 0, 1, 2... without gaps or twins");

// The position in kTabStops that Tab (forward) or Shift+Tab moves the focus to from the
// stop at `current`, round in both directions; from no stop, to the first or the last.
constexpr std::size_t NextTabStop(std::optional<std::size_t> current, bool forward) {
  if (!current) return forward ? 0 : kTabStopCount - 1;
  return forward ? (*current + 1) % kTabStopCount : (*current + kTabStopCount - 1) % kTabStopCount;
}
