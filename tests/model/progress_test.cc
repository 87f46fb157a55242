#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "model/curve_trace.h"
#include "model/population_run.h"
#include "numeric/exceptions.h"
#include "numeric/fp_environment.h"
#include "numeric/text/format_settings.h"
#include "tests/support/fake_window.h"
#include "tests/support/field_row.h"
#include "tests/support/reference_run.h"
#include "tests/support/run_outcome.h"

namespace {

// A window that keeps what the run tells it of its progress.
class TProgressWindow : public TFakeWindow {
 public:
  std::vector<std::pair<std::int64_t, std::int64_t>> Told;
  void ShowProgress(std::int64_t done, std::int64_t total) override {
    Told.push_back({done, total});
  }
};

class ProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFloatingPointEnvironment();
    DefaultFormatSettings = {U'.', U','};
  }
};

// Every curve steps all N without repeating: the hot loop runs N in pieces of
// kProgressSteps after the drawn steps, and the end of each piece is told, in steps done,
// of N.
TEST_F(ProgressTest, ALongRunTellsTheEndOfEachPieceOfTheHotLoop) {
  const std::int32_t n = 3 * kProgressSteps + 12345;
  TProgressWindow window;
  window.Fields = TFieldRow{.A = "0.99999999",
                            .B = "1",
                            .C = "0",
                            .D = "0.5",
                            .F = "0.1",
                            .G = "0.2",
                            .X1 = "0.3",
                            .Y1 = "0.5",
                            .N = std::to_string(n)};
  PopulationRun(window);
  ASSERT_EQ(window.Told.size(), 4u);
  for (std::size_t i = 0; i < window.Told.size(); ++i) {
    EXPECT_EQ(window.Told[i].second, n);
    if (i > 0 && i < 3) {
      EXPECT_EQ(window.Told[i].first - window.Told[i - 1].first, kProgressSteps);
    }
  }
  EXPECT_LT(window.Told[0].first, kProgressSteps + 100);  // after the drawn steps
  EXPECT_EQ(window.Told.back().first, n - 1);             // the last step is taken step by step
}

// The predators overflow in the first step, so that prey-predator, the last job group, ends
// at once; models 1 to 3 run on, on a thread of their own where the run takes two, and
// each of their pieces is told all the same, from the calling thread, as it waits for
// them: however late it wakes, none is merged into a later one.
TEST_F(ProgressTest, ALongGroupIsToldWhileTheLastHasEnded) {
  const std::int32_t n = 3 * kProgressSteps + 12345;
  TProgressWindow window;
  window.Fields = TFieldRow{.A = "0.99999999",
                            .B = "1",
                            .C = "0",
                            .D = "10",
                            .F = "0.1",
                            .G = "0.2",
                            .X1 = "0.3",
                            .Y1 = "1e308",
                            .N = std::to_string(n)};
  EXPECT_THROW(PopulationRun(window), EOverflow);
  ASSERT_EQ(window.Told.size(), 4u);
  for (std::size_t i = 0; i < window.Told.size(); ++i) {
    EXPECT_EQ(window.Told[i].second, n);
    if (i > 0 && i < 3) {
      EXPECT_EQ(window.Told[i].first - window.Told[i - 1].first, kProgressSteps) << i;
    }
  }
  EXPECT_LT(window.Told[0].first, kProgressSteps + 100);
  EXPECT_EQ(window.Told.back().first, n - 1);
}

TEST_F(ProgressTest, ARunWithinTheDrawnStepsTellsNothing) {
  TProgressWindow window;
  window.Fields = TFieldRow{.A = "0.99999999",
                            .B = "1",
                            .C = "0",
                            .D = "0.5",
                            .F = "0.1",
                            .G = "0.2",
                            .X1 = "0.3",
                            .Y1 = "0.5",
                            .N = "15"};
  PopulationRun(window);
  EXPECT_TRUE(window.Told.empty());
}

// Where the pieces end changes nothing a window shows: a run of two pieces and a step
// against the run transcribed step by step.
TEST_F(ProgressTest, ThePiecesChangeNothingOfTheOutcome) {
  TProgressWindow shown;
  TFakeWindow transcribed;
  shown.Fields = transcribed.Fields = TFieldRow{.A = "0.99999999",
                                                .B = "1",
                                                .C = "0",
                                                .D = "0.5",
                                                .F = "0.1",
                                                .G = "0.2",
                                                .X1 = "0.3",
                                                .Y1 = "0.5",
                                                .N = std::to_string(2 * kProgressSteps + 1)};
  const TRunOutcome run = RunAndCapture(shown, [](TRunWindow& w) { PopulationRun(w); });
  const TRunOutcome reference = RunAndCapture(transcribed, ReferenceRun);
  EXPECT_EQ(run, reference) << FirstDifference(run, reference);
  EXPECT_EQ(shown.Told.size(), 2u);
}

}  // namespace
