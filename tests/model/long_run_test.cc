// The longest run, N = 2^31 - 1, on a set whose states never repeat: curves 2 to 5 decay
// like 1/n and never settle, so every step is taken. The labels it shows are held against
// each curve stepped on its own in a bare loop, counted in 64 bits.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <future>
#include <string>

#include "model/population_run.h"
#include "numeric/extended.h"
#include "numeric/format_settings.h"
#include "numeric/fp_environment.h"
#include "numeric/round.h"
#include "tests/support/fake_window.h"
#include "tests/support/reference_run.h"
#include "tests/support/run_outcome.h"

namespace {

constexpr std::int32_t kLongest = INT32_MAX;

struct TBareCurve {
  std::string Result;
  double LastPlotted = 0;  // the value after N - 1 updates, where the pen ends
};

// Curve 1 to 5 stepped N times on its own; no value of this set leaves the plot's range.
TBareCurve StepCurve(int curve, std::int32_t N) {
  SetFloatingPointEnvironment();
  const TReferenceStart k{1, 0.5, 0, 0.9, 0.05, 0.05, 0.5, 0.5, N};
  double X = k.X, Y = k.Y, plotted = 0;
  for (std::int64_t I = 1; I <= N; ++I) {
    plotted = curve == 5 ? Y : X;
    ReferenceStep(curve, k, X, Y);
  }
  return {ReferenceResult(curve == 5 ? Y : X), plotted};
}

TEST(LongRun, LargestNOnANeverRepeatingSetEndsWithTheStepByStepLabels) {
  DefaultFormatSettings = {U'.', U','};
  std::array<std::future<TBareCurve>, 5> expected;
  for (int curve = 1; curve <= 5; ++curve) {
    expected[curve - 1] = std::async(std::launch::async, StepCurve, curve, kLongest);
  }

  TFakeWindow window;
  window.Fields = {"1", "0.5", "0", "0.9", "0.05", "0.05", "0.5", "0.5", std::to_string(kLongest)};
  const TRunOutcome outcome = RunAndCapture(window, [](TRunWindow& w) { PopulationRun(w); });

  EXPECT_EQ(outcome.Fault, "");
  for (std::size_t c = 0; c < 5; ++c) {
    const TBareCurve curve = expected[c].get();
    EXPECT_EQ(outcome.Captions[c], curve.Result) << "curve " << c + 1;
    if (c == 4) {
      EXPECT_EQ(outcome.PenPos.X, INT32_MAX);
      EXPECT_EQ(outcome.PenPos.Y, 275 - Round(Extended{curve.LastPlotted} * 25));
    }
  }
}

}  // namespace
