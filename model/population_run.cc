#include "model/population_run.h"

#include "model/curve_trace.h"
#include "model/run_traces.h"
#include "numeric/fp_environment.h"
#include "numeric/store_double.h"
#include "numeric/text/str_to_int.h"
#include "numeric/text/text_to_float.h"

namespace {
inline constexpr TPoint kFrameEnd{kPlotWidth, kPlotHeight};

double ReadFloat(const TRunWindow& window, TField field) {
  return StoreDouble(StrToFloat(window.FieldText(field)));
}
}  // namespace

void PopulationRun(TRunWindow& window) {
  // A library loaded into the process (a hook, a driver) may have changed the environment
  // since start-up: every run computes in the one it was written for.
  SetFloatingPointEnvironment();

  // Each value is stored as soon as it is converted, g before f.
  TCoefficients k;
  k.A = ReadFloat(window, TField::EditA);
  k.B = ReadFloat(window, TField::EditB);
  k.C = ReadFloat(window, TField::EditC);
  k.D = ReadFloat(window, TField::EditD);
  k.G = ReadFloat(window, TField::EditG);
  k.F = ReadFloat(window, TField::EditF);
  const double X = ReadFloat(window, TField::EditX);
  const double Y = ReadFloat(window, TField::EditY);
  const std::int32_t N = StrToInt(window.FieldText(TField::EditN));

  // The frame takes the pen as the canvas holds it: the last run's, or the default.
  TCanvas& canvas = window.Canvas();
  canvas.Brush.Color = clWhite;
  canvas.Rectangle(0, 0, kFrameEnd.X, kFrameEnd.Y);
  canvas.Pen.Width = kCurvePenWidth;

  // The first curve starts from the values read above; every later one reads X1 from its
  // field again, and the prey-predator curves Y1 too.
  std::array<TPopulation, kJobs> starts{};
  starts[0] = {X, Y};
  for (std::size_t job = 1; job < kJobs; ++job) {
    starts[job].X = ReadFloat(window, TField::EditX);
    starts[job].Y =
        RecurrenceOfJob(job) == TRecurrence::PreyPredator ? ReadFloat(window, TField::EditY) : Y;
  }
  // The x87 unit steps all four models together in one loop on this thread: their chains
  // overlap in the core's pipeline, so the run costs about what the longest one costs
  // alone. The software type's run, bound by the instructions a core retires, takes a
  // second core where there is one (TraceRun).
  const TTraceLimits limits{N, DrawnSteps(canvas.Raster().Width(), canvas.Pen.Width),
                            [&window, N](std::int64_t done) { window.ShowProgress(done, N); }};
  const std::vector<TCurveTrace> traces = TraceRun(k, starts, limits);

  for (std::size_t c = 0; c < kCurves.size(); ++c) {
    canvas.MoveTo(kPenStart.X, kPenStart.Y);
    canvas.Pen.Color = kCurves[c].Color;
    const TCurveTrace& trace = traces[c];
    for (const TPoint& point : trace.Points) canvas.LineTo(point.X, point.Y);
    canvas.MoveTo(trace.PenEnd.X, trace.PenEnd.Y);
    if (trace.Fault) std::rethrow_exception(trace.Fault);
    window.SetCaption(kCurves[c].Label, trace.Result);
  }
}
