/*
 * Runs one model three times from the same inputs, in checked extended-precision steps, in plain
 * doubles and in plain floats, and finds where each plain run first strays from the checked one.
 * PrecisionSeries fills three value lists, each ending early at its own fault or non-finite value,
 * so a list's length tells where its run stopped. FirstParting and PrecisionCsv rely on that, with
 * index i holding step i + 1.
 */
#include "model/precision_series.h"

#include <algorithm>
#include <cmath>

#include "model/series_text.h"
#include "numeric/extended/extended.h"
#include "numeric/fp_environment.h"

namespace {

// One update of the model with every operation rounded to T, in the window's order of
// operations. (The project compiles without contraction into fused multiply-adds.)
template <class T>
T PlainUpdate(TRecurrence model, const TCoefficientsOf<T>& k, T x) {
  switch (model) {
    case TRecurrence::UnboundedGrowth:
      return k.A * x;
    case TRecurrence::LimitedGrowth:
      return (k.A - x * k.B) * x;
    case TRecurrence::LimitedGrowthWithHarvest:
      return (k.A - x * k.B) * x - k.C;
    case TRecurrence::PreyPredator:
      break;
  }
  return x;
}

template <class T>
std::vector<T> PlainRun(TRecurrence model, const TCoefficientsOf<T>& k, T x, std::int32_t n) {
  std::vector<T> values;
  // x is tested before it is kept, so the list holds finite values only; when it is shorter than
  // n, its size plus 1 is the first step that is not finite.
  for (std::int32_t I = 1; I <= n && std::isfinite(x); ++I) {
    values.push_back(x);
    x = PlainUpdate(model, k, x);
  }
  return values;
}

template <class T>
std::int64_t FirstParting(const std::vector<T>& values, const std::vector<double>& exact) {
  for (std::size_t i = 0; i < exact.size(); ++i) {
    // A plain run that ended before the exact one parts at its first missing step: 7 values
    // against 10 exact ones, none parted earlier, give i = 7 and step 8.
    if (i >= values.size() || Parts(static_cast<double>(values[i]), exact[i])) {
      return static_cast<std::int64_t>(i) + 1;
    }
  }
  return 0;
}

std::string Line(std::size_t step, const std::string& what) {
  return "fault," + std::to_string(step) + "," + what + "\r\n";
}

}  // namespace

bool Parts(double v, double e) {
  if (!std::isfinite(v)) return true;
  // Where v and e lie within a factor of 2 of each other, v - e is exact (Sterbenz) and so
  // is 100 times it in 64 bits; elsewhere |v - e| >= |e| / 2 and rounding cannot bring it
  // to |e| / 100.
  const Extended difference = Extended{v} - Extended{e};
  const Extended distance = difference < Extended{0} ? -difference : difference;
  const Extended size = e < 0 ? Extended{-e} : Extended{e};
  // With e = 2, v = 2.5 gives 50 > 2 and parts; with e = 0 every nonzero v parts, but v = 0 does
  // not.
  return distance * Extended{100} > size;
}

TPrecisionSeries PrecisionSeries(const TLessonInputs& in, TRecurrence model) {
  SetFloatingPointEnvironment();
  TPrecisionSeries s;
  s.Model = model;
  s.Steps = std::clamp(in.N, 0, kPrecisionSteps);
  TPopulation p = in.Start;
  for (std::int64_t I = 1; I <= s.Steps; ++I) {
    if (ValueFaults(p.X, I, in.N, s.Fault)) break;
    s.Exact.push_back(p.X);
    // The last step is not updated: the result would belong to no step, yet its fault would be
    // reported.
    if (I < s.Steps && !CheckedUpdate(model, in.K, p, I, s.Fault)) break;
  }
  s.Binary64 = PlainRun(model, in.K, in.Start.X, s.Steps);
  const auto single = [](double v) { return static_cast<float>(v); };
  const TCoefficientsOf<float> k32{single(in.K.A), single(in.K.B), single(in.K.C),
                                   single(in.K.D), single(in.K.F), single(in.K.G)};
  s.Binary32 = PlainRun(model, k32, single(in.Start.X), s.Steps);
  s.Binary64Parts = FirstParting(s.Binary64, s.Exact);
  s.Binary32Parts = FirstParting(s.Binary32, s.Exact);
  return s;
}

std::string PrecisionCsv(const TPrecisionSeries& s) {
  std::string csv = "step,exact,binary64,binary32\r\n";
  for (std::size_t i = 0; i < static_cast<std::size_t>(s.Steps); ++i) {
    const bool exact = i < s.Exact.size(), b64 = i < s.Binary64.size(), b32 = i < s.Binary32.size();
    // Rows go on while at least one run has a value, so a plain run can outlast the exact one.
    if (!exact && !b64 && !b32) break;
    csv += std::to_string(i + 1) + "," + (exact ? ShortestText(s.Exact[i]) : "") + "," +
           (b64 ? ShortestText(s.Binary64[i]) : "") + "," +
           (b32 ? ShortestText(s.Binary32[i]) : "") + "\r\n";
  }
  if (s.Fault) csv += FaultLine(std::to_string(s.Fault.Step), s.Fault);
  const auto steps = static_cast<std::size_t>(s.Steps);
  if (s.Binary64.size() < steps) csv += Line(s.Binary64.size() + 1, "binary64,not finite");
  if (s.Binary32.size() < steps) csv += Line(s.Binary32.size() + 1, "binary32,not finite");
  return csv;
}
