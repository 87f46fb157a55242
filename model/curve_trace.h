#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "model/curve_table.h"
#include "model/model_variables.h"
#include "model/plot_mapping.h"

// What one curve does to the window, worked out apart from it: the LineTo targets that can
// touch the plot, where the pen ends (its last good point), and the result text or the
// fault that ends the curve.
struct TCurveTrace {
  std::vector<TPoint> Points;
  TPoint PenEnd = kPenStart;
  std::string Result;
  std::exception_ptr Fault;
};

struct TTraceLimits {
  std::int32_t N = 0;
  std::int32_t DrawnSteps = 0;                   // steps whose points are recorded
  const std::atomic<bool>* Cancelled = nullptr;  // set once the traces are not wanted
};

// Steps the recurrence N times from the start and traces one curve for each plotted
// value, every step checked as the run would check it. The first curve governs: stepping
// ends with its fault; a later one stops at its own. Once the state repeats bit for bit
// beyond the drawn steps, the rest is skipped: the remaining points plot states already
// checked, and the final state is where the cycle stands after the remaining steps.
template <std::size_t M>
std::array<TCurveTrace, M> TraceRecurrence(TRecurrence recurrence,
                                           const std::array<TPlotted, M>& plotted,
                                           const TCoefficients& k, TPopulation start,
                                           const TTraceLimits& limits);
