#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/run_window.h"
#include "plot/canvas.h"

// The run transcribed step by step: every point rounded and drawn, curves 4 and 5 stepped
// separately, nothing skipped. Only the numeric primitives are shared with the program.
// Points beyond the 32-bit range saturate (x at its largest, y at either end).
void ReferenceRun(TRunWindow& window);

// What the reference run plotted, curve by curve as far as it got: how many points each
// curve drew and the values of its first `Kept` points, in step order.
struct TReferenceValues {
  std::size_t Kept = 0;
  int Reached = 0;  // curves begun
  std::array<std::int64_t, 5> Plotted{};
  std::array<std::vector<double>, 5> Values;
};

// ReferenceRun, recording into `values` what it plots.
void ReferenceRunWithValues(TRunWindow& window, TReferenceValues& values);

struct TReferenceStart {
  double A = 0, B = 0, C = 0, D = 0, F = 0, G = 0, X = 0, Y = 0;
  std::int32_t N = 0;
};

// Curve 1 to 5 of the run on its own: moves the pen to (0, 250), sets its colour, draws its
// N points and returns its result text; a fault raises as in the run.
std::string ReferenceCurve(TCanvas& canvas, int curve, const TReferenceStart& start);

// One update of curve 1 to 5, transcribed from the model's formulas: X, and for the
// prey-predator curves Y too, stored through StoreDouble.
void ReferenceStep(int curve, const TReferenceStart& k, double& X, double& Y);

// The result label's text of a final value, FloatToStr(Round(100 v) / 100).
std::string ReferenceResult(double v);
