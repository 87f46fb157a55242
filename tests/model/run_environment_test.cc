// A run computes in the floating-point environment it was written for, whatever a library
// loaded into the process (a hook, a driver) left behind since the last one: x87 precision
// and rounding, SSE rounding and flushing, the C library's rounding direction.
#include <gtest/gtest.h>

#include <array>
#include <cfenv>
#include <string>

#include "model/population_run.h"
#include "numeric/fp_environment.h"
#include "numeric/text/format_settings.h"
#include "tests/support/fake_window.h"
#include "tests/support/field_row.h"
#include "tests/support/fp_environment_testing.h"
#include "tests/support/run_outcome.h"

namespace {

using TFields = TFieldRow;

struct TEnvironmentCase {
  const char* Name;
  TFields Fields;
};

// Inputs whose outcome depends on every bit: coefficients that no double holds exactly, and
// chaotic limited growth over 200 steps, where a difference in the last bit of one step
// reaches the results' hundredths; and results that are ties at the hundredths.
const TEnvironmentCase kCases[] = {
    {"the worked example",
     {.A = "2",
      .B = "0.5",
      .C = "0.1",
      .D = "0.8",
      .F = "0.2",
      .G = "0.3",
      .X1 = "1",
      .Y1 = "1",
      .N = "4"}},
    {"200 chaotic steps",
     {.A = "3.7",
      .B = "3.7",
      .C = "0.01",
      .D = "0.3",
      .F = "0.1",
      .G = "0.2",
      .X1 = "0.3",
      .Y1 = "0.4",
      .N = "200"}},
    {"ties at the hundredths",
     {.A = "1",
      .B = "0",
      .C = "0",
      .D = "1",
      .F = "0",
      .G = "0",
      .X1 = "0.125",
      .Y1 = "0.125",
      .N = "3"}},
};

class RunEnvironmentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DefaultFormatSettings = {U'.', U','};
    SetFloatingPointEnvironment();
  }
  void TearDown() override {
    SetFloatingPointEnvironment();
    DefaultFormatSettings = {};
  }

  static TRunOutcome Run(TFakeWindow& window) {
    return RunAndCapture(window, [](TRunWindow& w) { PopulationRun(w); });
  }
};

TEST_F(RunEnvironmentTest, ARunAfterTheEnvironmentWasChangedGivesTheSameOutcome) {
  // WebAssembly's C library accepts a rounding direction and keeps to nearest.
  std::fesetround(FE_UPWARD);
  const bool changeable = std::fegetround() == FE_UPWARD;
  SetFloatingPointEnvironment();
  if (!changeable) GTEST_SKIP() << "this machine has no floating-point environment to change";
  for (const TEnvironmentCase& c : kCases) {
    // Two runs in one window, undisturbed: the second one's outcome is the reference.
    TFakeWindow undisturbed;
    undisturbed.Fields = c.Fields;
    Run(undisturbed);
    const TRunOutcome expected = Run(undisturbed);

    TFakeWindow disturbed;
    disturbed.Fields = c.Fields;
    Run(disturbed);
    // Where nothing can change the environment (WebAssembly), no library can either: the
    // run is compared all the same.
    if (DisturbFloatingPointEnvironment()) {
      ASSERT_NE(FloatingPointEnvironmentText(), RunEnvironmentText());
    }
    const TRunOutcome actual = Run(disturbed);
    const std::string environment_after = FloatingPointEnvironmentText();
    SetFloatingPointEnvironment();  // before anything else computes

    EXPECT_TRUE(actual == expected) << c.Name << ": " << FirstDifference(actual, expected);
    EXPECT_EQ(environment_after, RunEnvironmentText()) << c.Name;
  }
}

}  // namespace
