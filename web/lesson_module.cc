// The lesson series for the page's run worker, beside the run's exports (run_module.cc):
// the worker sets the window's field texts here, asks for one series, and reads back its
// CSV, the values to draw (doubles, laid out as each export says) and any fault's text.
// Everything is computed by the core (model/*_series.h); the page only draws.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/cobweb_series.h"
#include "model/lesson_inputs.h"
#include "model/orbit_series.h"
#include "model/phase_series.h"
#include "model/precision_series.h"
#include "model/series_text.h"
#include "numeric/store_double.h"
#include "numeric/text/str_to_int.h"
#include "numeric/text/text_to_float.h"
#include "shell/control_roles.h"
#include "shell/error_text.h"
#include "web/web_window.h"

namespace {
TWebWindow& LessonWindow() {
  static TWebWindow window;
  return window;
}
std::string csv, orbit_faults, fault_text;
std::vector<double> drawn;
// The last series computed, whose CSV LessonCsv writes when it is asked for: writing every
// value's shortest text takes longer than computing the series.
std::function<void()> write_csv = [] { csv.clear(); };

TRecurrence ModelOf(int number) {
  return kOneVariableModels[number >= 1 && number <= 3 ? number - 1 : 1];
}

void Push(const TSeriesFault& fault) {
  fault_text = fault ? FaultText(fault.Fault) : "";
}

// Reads the window's inputs and computes; 1 where a field does not convert (its message
// in LessonFault). The series' CSV is written when LessonCsv asks for it.
template <class TCompute>
int WithInputs(TCompute compute) {
  try {
    compute(ReadLessonInputs(LessonWindow()));
    return 0;
  } catch (...) {
    fault_text = ExceptionMessage(std::current_exception());
    write_csv = [] { csv.clear(); };
    drawn.clear();
    return 1;
  }
}

bool ReadCount(const char* text, std::int32_t low, std::int32_t high, std::int32_t& to) {
  try {
    to = StrToInt(text);
    return to >= low && to <= high;
  } catch (...) {
    return false;
  }
}

bool ReadBound(const char* text, double& to) {
  try {
    to = StoreDouble(StrToFloat(text));
    return true;
  } catch (...) {
    return false;
  }
}
}  // namespace

EM_JS(void, PostLessonProgress, (int done, int total),
      { Module["onLessonProgress"](done, total); });

extern "C" {

EMSCRIPTEN_KEEPALIVE int LessonSetField(const char* name, const char* text) {
  const auto field = FieldOfControl(name);
  if (!field) return 0;
  LessonWindow().SetFieldText(*field, text);
  return 1;
}

// The phase plane; drawn: X and Y of each step in turn.
EMSCRIPTEN_KEEPALIVE int LessonPhase() {
  return WithInputs([](const TLessonInputs& in) {
    auto s = std::make_shared<TPhaseSeries>(PhaseSeries(in));
    drawn.clear();
    for (const TPopulation& p : s->Points) drawn.insert(drawn.end(), {p.X, p.Y});
    Push(s->Fault);
    write_csv = [s] { csv = PhaseCsv(*s); };
  });
}

// The cobweb of model 1 to 3; drawn: the number of values, the values, then the map's
// samples as x, y (NaN where the update faults).
EMSCRIPTEN_KEEPALIVE int LessonCobweb(int model) {
  return WithInputs([model](const TLessonInputs& in) {
    const TCobwebSeries s = CobwebSeries(in, ModelOf(model));
    write_csv = [s] { csv = CobwebCsv(s); };
    drawn.assign(1, static_cast<double>(s.Values.size()));
    drawn.insert(drawn.end(), s.Values.begin(), s.Values.end());
    for (const TMapSample& m : s.Map) drawn.insert(drawn.end(), {m.X, m.Good ? m.Y : NAN});
    Push(s.Fault);
  });
}

// The precision lesson for model 1 to 3; drawn: the steps n, the first parting step of
// binary64 and of binary32 (0 for none), then n values of each run in turn (NaN where it
// has none).
EMSCRIPTEN_KEEPALIVE int LessonPrecision(int model) {
  return WithInputs([model](const TLessonInputs& in) {
    auto shared = std::make_shared<TPrecisionSeries>(PrecisionSeries(in, ModelOf(model)));
    const TPrecisionSeries& s = *shared;
    write_csv = [shared] { csv = PrecisionCsv(*shared); };
    const auto n = static_cast<std::size_t>(s.Steps);
    drawn.assign({static_cast<double>(n), static_cast<double>(s.Binary64Parts),
                  static_cast<double>(s.Binary32Parts)});
    for (std::size_t i = 0; i < n; ++i) drawn.push_back(i < s.Exact.size() ? s.Exact[i] : NAN);
    for (std::size_t i = 0; i < n; ++i)
      drawn.push_back(i < s.Binary64.size() ? s.Binary64[i] : NAN);
    for (std::size_t i = 0; i < n; ++i)
      drawn.push_back(i < s.Binary32.size() ? static_cast<double>(s.Binary32[i]) : NAN);
    Push(s.Fault);
  });
}

// Part `part` of `parts` of the orbit diagram of model 1 to 3 over a, b or c (0 to 2), the
// range and counts as typed: the parameter values M part / parts up to M (part + 1) /
// parts. Returns 0, 1 where a window field does not convert, or 10 + the first figure
// field refused (0 from, 1 to, 2 M, 3 T, 4 K; 5 an empty range). drawn: for each orbit its
// parameter, how many values it drew, those values, and 1 where a fault ended it.
EMSCRIPTEN_KEEPALIVE int LessonOrbit(int model, int parameter, const char* from, const char* to,
                                     const char* m, const char* t, const char* k, int part,
                                     int parts) {
  TOrbitRequest r;
  r.Model = ModelOf(model);
  r.Parameter = static_cast<TOrbitParameter>(parameter >= 0 && parameter <= 2 ? parameter : 0);
  if (!ReadBound(from, r.From)) return 10;
  if (!ReadBound(to, r.To)) return 11;
  if (!ReadCount(m, 1, kOrbitValuesMax, r.M)) return 12;
  if (!ReadCount(t, 0, kOrbitTransientMax, r.T)) return 13;
  if (!ReadCount(k, 1, kOrbitDrawnMax, r.K)) return 14;
  if (!std::isfinite(r.To - r.From) || (r.M > 1 && r.From == r.To)) return 15;
  return WithInputs([&](const TLessonInputs& in) {
    parts = std::max(parts, 1);
    const auto bound = [&](int p) {
      return static_cast<std::int32_t>(std::int64_t{r.M} * std::clamp(p, 0, parts) / parts);
    };
    const std::int32_t first = bound(part), end = bound(part + 1), total = end - first;
    auto orbits = std::make_shared<std::vector<TOrbit>>(OrbitSeries(
        in, r, first, end, {[total](std::int32_t done) { PostLessonProgress(done, total); }}));
    write_csv = [orbits, r] {
      csv = OrbitCsvRows(*orbits, r);
      orbit_faults = OrbitCsvFaults(*orbits);
    };
    drawn.clear();
    for (const TOrbit& o : *orbits) {
      drawn.insert(drawn.end(), {o.Parameter, static_cast<double>(o.Values.size())});
      drawn.insert(drawn.end(), o.Values.begin(), o.Values.end());
      drawn.push_back(o.Fault ? 1 : 0);
    }
    fault_text.clear();
  });
}

// The last series' CSV (for the orbit diagram its rows; LessonCsvFaults then gives the lines
// naming its faults).
EMSCRIPTEN_KEEPALIVE const char* LessonCsv() {
  write_csv();
  return csv.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* LessonCsvFaults() {
  return orbit_faults.c_str();
}
EMSCRIPTEN_KEEPALIVE const double* LessonDrawn() {
  return drawn.data();
}
EMSCRIPTEN_KEEPALIVE int LessonDrawnCount() {
  return static_cast<int>(drawn.size());
}
// The fault that ended the series ("EOverflow: Floating point overflow"), or the message
// of a field that did not convert; empty for none.
EMSCRIPTEN_KEEPALIVE const char* LessonFault() {
  return fault_text.c_str();
}

}  // extern "C"
