#include "model/phase_series.h"

#include <algorithm>

#include "model/series_text.h"
#include "numeric/fp_environment.h"

TPhaseSeries PhaseSeries(const TLessonInputs& in) {
  SetFloatingPointEnvironment();
  TPhaseSeries s;
  s.Steps = std::clamp(in.N, 0, kPhaseSteps);
  s.Points.reserve(static_cast<std::size_t>(s.Steps));
  TPopulation p = in.Start;
  for (std::int64_t I = 1; I <= s.Steps; ++I) {
    // The prey's curve governs the job: its point first, then the predators'.
    if (ValueFaults(p.X, I, in.N, s.Fault)) break;
    if (ValueFaults(p.Y, I, in.N, s.Fault)) {
      s.OnlyYFailed = true;
      s.FaultX = p.X;
      break;
    }
    s.Points.push_back(p);
    if (I < s.Steps && !CheckedUpdate(TRecurrence::PreyPredator, in.K, p, I, s.Fault)) break;
  }
  return s;
}

std::string PhaseCsv(const TPhaseSeries& series) {
  std::string csv = "step,X,Y\r\n";
  for (std::size_t i = 0; i < series.Points.size(); ++i) {
    csv += std::to_string(i + 1) + "," + ShortestText(series.Points[i].X) + "," +
           ShortestText(series.Points[i].Y) + "\r\n";
  }
  if (!series.Fault) return csv;
  // The step whose values the fault leaves out: its own for a point, the next for an update.
  const std::int64_t row =
      series.Fault.Place == TFaultPlace::Update ? series.Fault.Step + 1 : series.Fault.Step;
  if (row <= series.Steps) {
    csv += std::to_string(row) + "," + (series.OnlyYFailed ? ShortestText(series.FaultX) : "") +
           ",\r\n";
  }
  return csv + FaultLine(std::to_string(series.Fault.Step), series.Fault);
}
