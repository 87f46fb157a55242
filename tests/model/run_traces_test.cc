// A run whose job groups are traced apart, on threads or in the page's workers, shows what
// one loop shows: a fault hides every later curve, however early the later groups finished.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "model/population_run.h"
#include "numeric/fp_environment.h"
#include "numeric/text/format_settings.h"
#include "tests/support/fake_window.h"
#include "tests/support/field_row.h"
#include "tests/support/grouped_run.h"
#include "tests/support/reference_run.h"
#include "tests/support/run_outcome.h"

namespace {

class RunTracesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFloatingPointEnvironment();
    DefaultFormatSettings = {U'.', U','};
  }
};

struct TLateFault {
  const char* Name;
  TFieldRow Fields;
};

// Model 1 repeats at once (a = 1). Model 2, X <- (1 + 2^-14 X) X, leaves the plot after
// about 16000 steps, in the hot loop, and model 3 with it. Model 4 is done long before:
// its predators leave the plot at the first step, or the prey and predators die out.
const TLateFault kLateFaults[] = {
    {"the predators fault at once",
     {.A = "1",
      .B = "-6.103515625e-05",
      .C = "0",
      .D = "0.5",
      .F = "0.1",
      .G = "0.2",
      .X1 = "1",
      .Y1 = "1e300",
      .N = "100000"}},
    {"the predators repeat at once",
     {.A = "1",
      .B = "-6.103515625e-05",
      .C = "0",
      .D = "0",
      .F = "0",
      .G = "0",
      .X1 = "1",
      .Y1 = "0",
      .N = "100000"}},
};

TEST_F(RunTracesTest, AFaultInModelTwoHidesModelsThreeAndFourThatFinishedFirst) {
  for (const TLateFault& c : kLateFaults) {
    SCOPED_TRACE(c.Name);
    TFakeWindow run, transcribed;
    run.Fields = transcribed.Fields = c.Fields;
    const TRunOutcome outcome = RunAndCapture(run, [](TRunWindow& w) { PopulationRun(w); });
    const TRunOutcome reference = RunAndCapture(transcribed, ReferenceRun);
    EXPECT_EQ(outcome, reference) << FirstDifference(outcome, reference);
    // The fault is model 2's: model 1's result shows, no later one.
    EXPECT_NE(reference.Fault.find("EInvalidOp"), std::string::npos) << reference.Fault;
    EXPECT_EQ(reference.Captions[0], "1");
    EXPECT_EQ(reference.Captions[1], "Label10");
    // Traced apart, the prey-predator group's traces come first, then the others'.
    for (const std::vector<std::size_t>& arrival : GroupArrivals()) {
      SCOPED_TRACE("group " + std::to_string(arrival.front()) + " first");
      TFakeWindow apart;
      apart.Fields = c.Fields;
      const TRunOutcome grouped =
          RunAndCapture(apart, [&arrival](TRunWindow& w) { RunInGroupsApart(w, arrival); });
      EXPECT_EQ(grouped, reference) << FirstDifference(grouped, reference);
    }
  }
}

// Model 2 faults within ten steps (X <- (1 + X) X); the prey-predator group alone would
// take all N steps (its prey shrinks by 10^-8 a step, never repeating). Its traces are
// moot: the run ends without them, as the page ends without waiting for their worker.
TEST_F(RunTracesTest, AnEarlyFaultInModelTwoNeedsNoLaterGroup) {
  TFakeWindow apart, transcribed;
  apart.Fields = transcribed.Fields = TFieldRow{.A = "1",
                                                .B = "-1",
                                                .C = "0",
                                                .D = "1",
                                                .F = "1.99999999",
                                                .G = "0",
                                                .X1 = "1",
                                                .Y1 = "1",
                                                .N = "1000000000"};
  transcribed.Fields[FieldIndex(TField::EditN)] =
      "100";  // the same picture and fault: the run ends at step 8
  const TRunOutcome reference = RunAndCapture(transcribed, ReferenceRun);
  ASSERT_EQ(reference.Captions[1], "Label10") << reference.Fault;
  const TRunOutcome grouped = RunAndCapture(apart, [](TRunWindow& w) { RunInGroupsApart(w, {0}); });
  EXPECT_EQ(grouped, reference) << FirstDifference(grouped, reference);
}

}  // namespace
