#include "model/population_run.h"

#include <array>
#include <cstdint>
#include <vector>

#include "model/job_groups.h"
#include "model/lesson_inputs.h"
#include "model/run_steps.h"
#include "model/run_traces.h"
#include "numeric/fp_environment.h"
#include "numeric/store_double.h"
#include "numeric/text/text_to_float.h"

namespace {
inline constexpr TPoint kFrameEnd{kPlotWidth, kPlotHeight};

// Curve c writes result label c: TResultLabel holds one label for each curve, in curve
// order, so that the captions are indexed by either.
constexpr bool EachCurveWritesItsOwnLabel() {
  for (std::size_t c = 0; c < kCurveCount; ++c) {
    if (kCurves[c].Label != static_cast<TResultLabel>(c)) return false;
  }
  return true;
}
static_assert(kResultLabelCount == kCurveCount,
              "a result label for each curve: kResultLabelCount (model/run_window.h) counts "
              "TResultLabel up to the value it names, its last");
static_assert(EachCurveWritesItsOwnLabel(), "TResultLabel is the curves' labels in curve order");

struct TRunInputs {
  TCoefficients K;
  std::array<TPopulation, kJobs> Starts{};
  std::int32_t N = 0;
};

double ReadFloat(const TRunWindow& window, TField field) {
  return StoreDouble(StrToFloat(window.FieldText(field)));
}

TRunInputs ReadInputs(const TRunWindow& window) {
  // Each value is stored as soon as it is converted, g before f (ReadLessonInputs).
  const TLessonInputs read = ReadLessonInputs(window);
  TRunInputs in;
  in.K = read.K;
  in.N = read.N;
  const auto [X, Y] = read.Start;
  // The first curve starts from the values read above; every later one reads X1 from its
  // field again, and the prey-predator curves Y1 too. The texts are those that converted
  // above, so they convert to the same values and raise nothing.
  in.Starts[0] = {X, Y};
  for (std::size_t job = 1; job < kJobs; ++job) {
    in.Starts[job].X = ReadFloat(window, TField::EditX);
    in.Starts[job].Y = ModelOfJob(job).UsesY ? ReadFloat(window, TField::EditY) : Y;
  }
  return in;
}

// The frame takes the pen as the canvas holds it: the last run's, or the default.
void DrawFrame(TCanvas& canvas) {
  canvas.Brush.Color = clWhite;
  canvas.Rectangle(0, 0, kFrameEnd.X, kFrameEnd.Y);
  canvas.Pen.Width = kCurvePenWidth;
}

TTraceRequest Request(TRunWindow& window, std::int32_t N) {
  return {N, DrawnSteps(window.Canvas().Raster().Width(), kCurvePenWidth),
          [&window, N](std::int64_t done) { window.ShowProgress(done, N); }};
}
}  // namespace

void PopulationRun(TRunWindow& window) {
  // A library loaded into the process (a hook, a driver) may have changed the environment
  // since start-up: every run computes in the one it was written for.
  SetFloatingPointEnvironment();
  const TRunInputs in = ReadInputs(window);
  DrawFrame(window.Canvas());
  // The x87 unit steps all four models together in one loop on this thread: their chains
  // overlap in the core's pipeline, so the run costs about what the longest one costs
  // alone. The software type's run, bound by the instructions a core retires, takes a
  // second core where there is one (TraceRun).
  FinishPopulationRun(window, TraceRun(in.K, in.Starts, Request(window, in.N)));
}

void StartPopulationRun(TRunWindow& window) {
  SetFloatingPointEnvironment();
  ReadInputs(window);
  DrawFrame(window.Canvas());
}

std::vector<TCurveTrace> TraceJobGroup(TRunWindow& window, std::size_t group) {
  SetFloatingPointEnvironment();
  const TRunInputs in = ReadInputs(window);
  const TJobGroup& jobs = kJobGroups.at(group);
  return TraceJobs(jobs.FirstJob, jobs.EndJob, in.K, in.Starts, Request(window, in.N));
}

void FinishPopulationRun(TRunWindow& window, const std::vector<TCurveTrace>& traces) {
  TCanvas& canvas = window.Canvas();
  for (std::size_t c = 0; c < kCurveCount; ++c) {
    canvas.MoveTo(kPenStart.X, kPenStart.Y);
    canvas.Pen.Color = kCurves[c].Color;
    const TCurveTrace& trace = traces.at(c);
    window.ShowCurve(c, trace);
    for (const TPoint& point : trace.Points) canvas.LineTo(point.X, point.Y);
    canvas.MoveTo(trace.PenEnd.X, trace.PenEnd.Y);
    if (trace.Fault) std::rethrow_exception(trace.Fault);
    window.SetCaption(kCurves[c].Label, trace.Result);
  }
}
