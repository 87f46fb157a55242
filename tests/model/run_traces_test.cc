// A run whose jobs are traced on threads shows what one loop shows: a fault hides every
// later curve, however early the later jobs finished.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "model/population_run.h"
#include "numeric/fp_environment.h"
#include "numeric/text/format_settings.h"
#include "tests/support/fake_window.h"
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
  std::array<std::string, 9> Fields;
};

// Model 1 repeats at once (a = 1). Model 2, X <- (1 + 2^-14 X) X, leaves the plot after
// about 16000 steps, in the hot loop, and model 3 with it. Model 4 is done long before:
// its predators leave the plot at the first step, or the prey and predators die out.
const TLateFault kLateFaults[] = {
    {"the predators fault at once",
     {"1", "-6.103515625e-05", "0", "0.5", "0.1", "0.2", "1", "1e300", "100000"}},
    {"the predators repeat at once",
     {"1", "-6.103515625e-05", "0", "0", "0", "0", "1", "0", "100000"}},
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
  }
}

}  // namespace
