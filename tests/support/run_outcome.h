#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/fake_window.h"

// Everything a run leaves behind that the user can see or the next run depends on.
struct TRunOutcome {
  std::vector<std::uint8_t> Pixels;  // empty while the window has no picture
  std::array<std::string, kResultLabelCount> Captions;
  std::string Fault;  // "<class>: <message>", empty for a run that ended normally
  TColor PenColor;
  std::int32_t PenWidth = 0;
  TPoint PenPos;

  friend bool operator==(const TRunOutcome&, const TRunOutcome&) = default;
};

// Runs `run` on the window and records the outcome.
TRunOutcome RunAndCapture(TFakeWindow& window, const std::function<void(TRunWindow&)>& run);

// Names the first difference, for a readable failure.
std::string FirstDifference(const TRunOutcome& a, const TRunOutcome& b);
