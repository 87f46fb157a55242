/*
 * Computes the five curves one step at a time and draws them, producing the picture, captions and
 * faults of a whole run. Run reads the fields, prepares the canvas, then for each curve has
 * TracedCurve alternate LineToPoint and ReferenceStep and puts the returned text in that curve's
 * label. Exceptions are not caught here, so points drawn and captions set before one remain.
 */
#include "tests/support/reference_run.h"

#include <algorithm>

#include "model/plot_geometry.h"
#include "numeric/extended/extended.h"
#include "numeric/round.h"
#include "numeric/store_double.h"
#include "numeric/text/float_to_str.h"
#include "numeric/text/str_to_int.h"
#include "numeric/text/text_to_float.h"

namespace {
double Read(const TRunWindow& w, TField f) {
  return StoreDouble(StrToFloat(w.FieldText(f)));
}

std::int32_t Saturate(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

void LineToPoint(TCanvas& canvas, std::int64_t I, double v) {
  const std::int64_t r = Round(Extended{v} * kPixelsPerUnit);
  // kZeroY - r would overflow
  const std::int64_t y = r < INT64_MIN + kZeroY + 1 ? INT64_MAX : kZeroY - r;
  // Point 1 lands on x = 0 and each later one kPixelsPerStep further right. The arithmetic stays
  // in 64 bits until Saturate narrows it.
  canvas.LineTo(Saturate(kPixelsPerStep * I - kPixelsPerStep), Saturate(y));
}

const TColor kColors[] = {{128, 128, 128}, {255, 0, 0}, {0, 0, 255}, {0, 128, 0}, {255, 255, 0}};

// Curve `curve` of the run, telling plotted(v) each value once its point is drawn. (A
// template, not a std::function: a call through one each step took the loop several times
// as long.)
template <class TPlotted>
std::string TracedCurve(TCanvas& canvas, int curve, const TReferenceStart& s, TPlotted plotted) {
  double X = s.X, Y = s.Y;
  canvas.MoveTo(kPenStart.X, kPenStart.Y);
  canvas.Pen.Color = kColors[curve - 1];
  for (std::int64_t I = 1; I <= s.N; ++I) {  // 64 bits: I <= INT32_MAX always holds
    // The value is drawn before it is stepped: N = 4 plots the values after 0 to 3 updates, while
    // the returned text shows the value after the 4th. With N at 0 or below, no point is drawn and
    // the text shows the start value.
    LineToPoint(canvas, I, curve == 5 ? Y : X);
    plotted(curve == 5 ? Y : X);
    ReferenceStep(curve, s, X, Y);
  }
  return ReferenceResult(curve == 5 ? Y : X);
}
}  // namespace

std::string ReferenceCurve(TCanvas& canvas, int curve, const TReferenceStart& s) {
  return TracedCurve(canvas, curve, s, [](double) {});
}

void ReferenceStep(int curve, const TReferenceStart& k, double& X, double& Y) {
  const double A = k.A, B = k.B, C = k.C, D = k.D, F = k.F, G = k.G;
  switch (curve) {
    case 1:
      X = StoreDouble(A * Extended{X});
      break;
    case 2:
      X = StoreDouble((A - Extended{X} * B) * X);
      break;
    case 3:
      X = StoreDouble((A - Extended{X} * B) * X - C);
      break;
    default:
      // Y's update below must see the new X. With A = 2, B = 0.5, C = 0.1, D = 0.8, F = 0.2, G =
      // 0.3 and X = Y = 1, X becomes 1.2 and Y then 0.36 + 0.8 = 1.16; the old X would give 1.1.
      X = StoreDouble(((A - Extended{X} * B) * X - C) - (Extended{X} * F) * Y);
      Y = StoreDouble((Extended{X} * G) * Y + Extended{Y} * D);
      break;
  }
}

std::string ReferenceResult(double v) {
  return FloatToStr(static_cast<Extended>(Round(Extended{v} * 100)) / 100);
}

namespace {
// The run, recording what it plots into `values` where there are any.
void Run(TRunWindow& w, TReferenceValues* values) {
  TReferenceStart s;
  s.A = Read(w, TField::EditA);
  s.B = Read(w, TField::EditB);
  s.C = Read(w, TField::EditC);
  s.D = Read(w, TField::EditD);
  // G is read before F, which decides whose fault is raised when neither converts.
  s.G = Read(w, TField::EditG);
  s.F = Read(w, TField::EditF);
  s.X = Read(w, TField::EditX);
  s.Y = Read(w, TField::EditY);
  s.N = StrToInt(w.FieldText(TField::EditN));

  TCanvas& canvas = w.Canvas();
  canvas.Brush.Color = {255, 255, 255};
  canvas.Rectangle(0, 0, kPlotWidth, kPlotHeight);
  canvas.Pen.Width = 3;

  const TResultLabel labels[] = {TResultLabel::Label7, TResultLabel::Label10, TResultLabel::Label23,
                                 TResultLabel::Label17, TResultLabel::Label18};
  for (int curve = 1; curve <= 5; ++curve) {
    if (curve > 1) s.X = Read(w, TField::EditX);
    if (curve > 3) s.Y = Read(w, TField::EditY);
    if (values == nullptr) {
      w.SetCaption(labels[curve - 1], ReferenceCurve(canvas, curve, s));
      continue;
    }
    // Set before the curve is traced, so a curve that faults partway still counts as begun.
    values->Reached = curve;
    auto& kept = values->Values[static_cast<std::size_t>(curve - 1)];
    auto& count = values->Plotted[static_cast<std::size_t>(curve - 1)];
    w.SetCaption(labels[curve - 1], TracedCurve(canvas, curve, s, [&](double v) {
                   // Kept limits only the stored values; with Kept = 2 and N = 4, two are stored
                   // and the count grows by 4.
                   if (kept.size() < values->Kept) kept.push_back(v);
                   ++count;
                 }));
  }
}
}  // namespace

void ReferenceRun(TRunWindow& w) {
  Run(w, nullptr);
}

void ReferenceRunWithValues(TRunWindow& w, TReferenceValues& values) {
  Run(w, &values);
}
