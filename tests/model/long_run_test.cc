// The longest run, N = 2^31 - 1, on a set whose states never repeat: curves 2 to 5 decay
// like 1/n and never settle, so every step is taken. The labels it shows are held against
// each curve stepped on values of its own in a bare loop, counted in 64 bits. aarch64 under
// qemu and WebAssembly under node run it with a smaller N (TALOVIR_LONG_RUN_N).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <future>
#include <string>

#include "model/curve_table.h"
#include "model/population_run.h"
#include "numeric/extended/extended.h"
#include "numeric/fp_environment.h"
#include "numeric/round.h"
#include "numeric/text/format_settings.h"
#include "tests/support/fake_window.h"
#include "tests/support/field_row.h"
#include "tests/support/reference_run.h"
#include "tests/support/run_outcome.h"

namespace {

#ifndef TALOVIR_LONG_RUN_N
#define TALOVIR_LONG_RUN_N INT32_MAX
#endif
constexpr std::int32_t kLongest = TALOVIR_LONG_RUN_N;

// WebAssembly here has no threads: the bare curves are stepped after the run there.
#ifdef __EMSCRIPTEN__
constexpr std::launch kLaunch = std::launch::deferred;
#else
constexpr std::launch kLaunch = std::launch::async;
#endif

struct TBareCurve {
  std::string Result;
  double LastPlotted = 0;  // the value after N - 1 updates, where the pen ends
};

// Curves 1 to 5 stepped N times, each on values of its own, in one loop: curves 1, 2 and 3
// and the prey-predator pair (curves 4 and 5) are four chains of updates that the processor
// overlaps, where a loop for each would wait on every update. No value of this set leaves
// the plot's range.
std::array<TBareCurve, kCurveCount> StepCurves(std::int32_t N) {
  static_assert(kCurveCount == 5, "four models, the last with two curves");
  SetFloatingPointEnvironment();
  const TReferenceStart k{
      .A = 1, .B = 0.5, .C = 0, .D = 0.9, .F = 0.05, .G = 0.05, .X = 0.5, .Y = 0.5, .N = N};
  double X1 = k.X, X2 = k.X, X3 = k.X, X4 = k.X, Y4 = k.Y, unused = k.Y;
  const auto step = [&] {
    ReferenceStep(1, k, X1, unused);
    ReferenceStep(2, k, X2, unused);
    ReferenceStep(3, k, X3, unused);
    ReferenceStep(4, k, X4, Y4);
  };
  for (std::int64_t I = 1; I < N; ++I) step();
  const double plotted[] = {X1, X2, X3, X4, Y4};
  step();
  const double result[] = {X1, X2, X3, X4, Y4};
  std::array<TBareCurve, kCurveCount> curves;
  for (std::size_t c = 0; c < kCurveCount; ++c) {
    curves[c] = {ReferenceResult(result[c]), plotted[c]};
  }
  return curves;
}

TEST(LongRun, ANeverRepeatingSetEndsWithTheStepByStepLabels) {
  DefaultFormatSettings = {U'.', U','};
  std::future<std::array<TBareCurve, kCurveCount>> stepped =
      std::async(kLaunch, StepCurves, kLongest);

  TFakeWindow window;
  window.Fields = TFieldRow{.A = "1",
                            .B = "0.5",
                            .C = "0",
                            .D = "0.9",
                            .F = "0.05",
                            .G = "0.05",
                            .X1 = "0.5",
                            .Y1 = "0.5",
                            .N = std::to_string(kLongest)};
  const TRunOutcome outcome = RunAndCapture(window, [](TRunWindow& w) { PopulationRun(w); });

  EXPECT_EQ(outcome.Fault, "");
  const std::array<TBareCurve, kCurveCount> expected = stepped.get();
  for (std::size_t c = 0; c < kCurveCount; ++c) {
    const TBareCurve& curve = expected[c];
    EXPECT_EQ(outcome.Captions[c], curve.Result) << "curve " << c + 1;
    if (c + 1 == kCurveCount) {
      // The last curve leaves the pen at step N's point, 25 N - 25, or the largest x beyond the
      // 32-bit range.
      EXPECT_EQ(outcome.PenPos.X,
                std::min<std::int64_t>(std::int64_t{25} * (kLongest - 1), INT32_MAX));
      EXPECT_EQ(outcome.PenPos.Y, 275 - Round(Extended{curve.LastPlotted} * 25));
    }
  }
}

}  // namespace
