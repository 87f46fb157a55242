/*
 * Follows a one-variable model from its start, samples its update as a map over the range visited,
 * and writes the values as CSV. CobwebSeries fills Values until the steps run out or a fault stops
 * them; SampleMap then takes its range from those values. CobwebCsv leaves the map out.
 */
#include "model/cobweb_series.h"

#include <algorithm>
#include <cmath>

#include "model/model_table.h"
#include "model/series_text.h"
#include "numeric/fp_environment.h"

namespace {
void SampleMap(const TLessonInputs& in, TCobwebSeries& s) {
  if (s.Values.empty()) return;
  const auto [low, high] = std::minmax_element(s.Values.begin(), s.Values.end());
  const double span = *high - *low;
  // Values from 2 to 4 give a range of 1.9 to 4.1; equal values have no span, so their size sets
  // the margin, at least 0.5.
  const double margin = span > 0 ? span / 20 : std::max(std::fabs(*low) / 10, 0.5);
  s.From = *low - margin;
  s.To = *high + margin;
  if (!std::isfinite(s.From) || !std::isfinite(s.To)) {
    s.From = *low;
    s.To = *high;
  }
  s.Map.resize(kMapSamples);
  for (int i = 0; i < kMapSamples; ++i) {
    TMapSample& sample = s.Map[static_cast<std::size_t>(i)];
    const double t = static_cast<double>(i) / (kMapSamples - 1);
    sample.X = i == kMapSamples - 1 ? s.To : s.From + (s.To - s.From) * t;
    // To - From can overflow with both ends finite; weighting each end separately avoids that
    // difference.
    if (!std::isfinite(sample.X)) sample.X = s.From * (1 - t) + s.To * t;
    TPopulation p{sample.X, in.Start.Y};
    TSeriesFault ignored;
    sample.Good = CheckedUpdate(s.Model, in.K, p, 1, ignored);
    sample.Y = sample.Good ? p.X : 0;
  }
}
}  // namespace

TCobwebSeries CobwebSeries(const TLessonInputs& in, TRecurrence model) {
  SetFloatingPointEnvironment();
  TCobwebSeries s;
  s.Model = model;
  s.Steps = std::clamp(in.N, 0, kCobwebSteps);
  TPopulation p = in.Start;
  // One pass more than the steps: the last only checks and stores the final value.
  for (std::int64_t I = 1; I <= std::int64_t{s.Steps} + 1; ++I) {
    if (ValueFaults(p.X, I, in.N, s.Fault)) break;
    s.Values.push_back(p.X);
    if (I <= s.Steps && !CheckedUpdate(model, in.K, p, I, s.Fault)) break;
  }
  if (s.Steps > 0) SampleMap(in, s);
  return s;
}

std::string CobwebCsv(const TCobwebSeries& series) {
  const std::string model = std::to_string(ModelNumber(series.Model));
  std::string csv = "model,step,X\r\n";
  for (std::size_t i = 0; i < series.Values.size(); ++i) {
    csv += model + "," + std::to_string(i + 1) + "," + ShortestText(series.Values[i]) + "\r\n";
  }
  if (!series.Fault) return csv;
  // A faulted point was never stored, so its own row is empty; otherwise Step 3 leaves row 4
  // empty.
  const std::int64_t row =
      series.Fault.Place == TFaultPlace::Point ? series.Fault.Step : series.Fault.Step + 1;
  csv += model + "," + std::to_string(row) + ",\r\n";
  return csv + FaultLine(model + "," + std::to_string(series.Fault.Step), series.Fault);
}
