#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/lesson_inputs.h"
#include "model/series_fault.h"

// The phase plane of the prey-predator model: the points (X, Y) of steps 1 to n, n the
// smaller of N and kPhaseSteps, each checked and stepped as the window's run checks and
// steps curves 4 and 5. A fault ends the series: Points holds the steps before it; where
// only the predators' point of a step failed, the prey's value of that step is FaultX.
inline constexpr std::int32_t kPhaseSteps = 100000;

struct TPhaseSeries {
  std::int32_t Steps = 0;  // n
  std::vector<TPopulation> Points;
  TSeriesFault Fault;
  bool OnlyYFailed = false;
  double FaultX = 0;
};

TPhaseSeries PhaseSeries(const TLessonInputs& in);

// "step,X,Y", one row a step up to the fault, the fault's row with empty fields for the
// values it lacks, and the line naming the fault.
std::string PhaseCsv(const TPhaseSeries& series);
