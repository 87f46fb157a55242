#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/lesson_inputs.h"
#include "model/series_fault.h"

// The cobweb of a one-variable model: the values X1 to X(m + 1) of its first m steps, m the
// smaller of N and kCobwebSteps, each checked as the window's run checks it (the last one,
// where m = N, as the result); and the map y = f(x) sampled at kMapSamples evenly spaced x
// over the range the values visit, widened a little, each f(x) one update on the window's
// checked path. A fault ends the values; a sample whose update faults has none.
inline constexpr std::int32_t kCobwebSteps = 200;
inline constexpr int kMapSamples = 256;

struct TMapSample {
  double X = 0, Y = 0;
  bool Good = false;
};

struct TCobwebSeries {
  TRecurrence Model = TRecurrence::LimitedGrowth;
  std::int32_t Steps = 0;  // m
  std::vector<double> Values;
  TSeriesFault Fault;
  double From = 0, To = 0;  // the map's range, empty without values
  std::vector<TMapSample> Map;
};

TCobwebSeries CobwebSeries(const TLessonInputs& in, TRecurrence model);

// "model,step,X", the model by the window's number: one row a value, the faulted one's
// with an empty field, and the line naming the fault.
std::string CobwebCsv(const TCobwebSeries& series);
