// The error report and the start-up handler that the three front ends share, on an
// application whose toolkit is a fake: the dialog records what it was asked to show and gives the
// answer the test chose.
#include "shell/application_base.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "numeric/exceptions.h"
#include "shell/exit_codes.h"
#include "shell/message_box.h"

namespace {

// A line break unlike either toolkit's, to show that the toolkit's own is used.
constexpr std::string_view kBreak = "<br>";
const std::string kMarkupTail =
    "<br><br>Press OK to ignore and risk data corruption.<br>Press Cancel to kill the program.";

struct TShownDialog {
  std::string Text, Caption;
  unsigned Flags;
};

class TFakeApplication : public TApplicationBase {
 public:
  void Initialize() {
    ClearTerminated();
    MarkInitialized();
  }
  std::string GetTitle() const override { return "fake title"; }

  std::vector<TShownDialog> Shown;
  int Answer = kAnswerOk;
  std::function<void()> OnDialog;  // runs while the dialog is open
  int LoopsQuit = 0;

 protected:
  void QuitLoop() override { ++LoopsQuit; }
  std::string_view LineBreak() const override { return kBreak; }
  int ShowMessageBox(const std::string& text, const std::string& caption, unsigned flags) override {
    Shown.push_back({text, caption, flags});
    if (OnDialog) OnDialog();
    return Answer;
  }
};

// The cases that end the process watch it from a child: forked as it is ("fast", this
// process has no other thread), which works under an emulator too (qemu-user), where a
// child that starts the test program afresh ("threadsafe") could not execute it. Where
// there are no child processes (WebAssembly) those cases are skipped.
#if GTEST_HAS_DEATH_TEST
#define EXPECT_EXIT_CODE(statement, code) \
  EXPECT_EXIT(statement, ::testing::ExitedWithCode(code), "")
#else
#define EXPECT_EXIT_CODE(statement, code) GTEST_SKIP() << "no child processes here"
#endif

class ApplicationBaseTest : public ::testing::Test {
 protected:
  ApplicationBaseTest() { GTEST_FLAG_SET(death_test_style, "fast"); }
  TFakeApplication application;
};

std::exception_ptr Overflow() {
  return std::make_exception_ptr(EOverflow());
}

TEST_F(ApplicationBaseTest, ReportShowsTheMessageTitledWithTheProgramAndGoesOnAfterOk) {
  application.Initialize();
  application.HandleException(Overflow());
  ASSERT_EQ(application.Shown.size(), 1u);
  EXPECT_EQ(application.Shown[0].Text, "Floating point overflow." + kMarkupTail);
  EXPECT_EQ(application.Shown[0].Caption, "fake title");
  EXPECT_EQ(application.Shown[0].Flags, kMbOkCancel | kMbIconError);
  application.HandleException(Overflow());  // OK left reporting open
  EXPECT_EQ(application.Shown.size(), 2u);
}

TEST_F(ApplicationBaseTest, NoDialogBeforeInitializeOrAfterTerminate) {
  application.HandleException(Overflow());
  EXPECT_TRUE(application.Shown.empty());
  application.Initialize();
  application.Terminate();
  EXPECT_TRUE(application.Terminated());
  EXPECT_EQ(application.LoopsQuit, 1);
  application.HandleException(Overflow());
  EXPECT_TRUE(application.Shown.empty());
}

TEST_F(ApplicationBaseTest, GuardHandsWhateverAHandlerRaisesToTheReport) {
  application.Initialize();
  application.Guard([] { throw EInvalidOp(); });
  application.Guard([] { throw std::runtime_error("lost"); });
  application.Guard([] { throw 42; });
  application.Guard([] {});
  ASSERT_EQ(application.Shown.size(), 3u);
  EXPECT_EQ(application.Shown[0].Text, "Invalid floating point operation." + kMarkupTail);
  EXPECT_EQ(application.Shown[1].Text, "lost." + kMarkupTail);
  EXPECT_EQ(application.Shown[2].Text, "Unknown exception." + kMarkupTail);
}

TEST_F(ApplicationBaseTest, AMessageBoxSetByATestTakesTheDialogsPlace) {
  application.Initialize();
  std::string seen;
  application.SetMessageBox([&](const std::string& text, const std::string&, unsigned) {
    seen = text;
    return kAnswerOk;
  });
  application.HandleException(Overflow());
  EXPECT_EQ(seen, "Floating point overflow." + kMarkupTail);
  EXPECT_TRUE(application.Shown.empty());
}

TEST_F(ApplicationBaseTest, EveryAnswerButOkEndsTheProcessWithExitCodeZero) {
  application.Initialize();
  for (const int answer : {kAnswerCancel, 0, 7}) {  // Cancel, Escape or close, anything else
    application.Answer = answer;
    EXPECT_EXIT_CODE(application.HandleException(Overflow()), kExitNormal) << answer;
  }
}

TEST_F(ApplicationBaseTest, ASecondErrorDuringAReportEndsTheProcessWithoutADialog) {
  application.Initialize();
  application.OnDialog = [this] {
    if (application.Shown.size() > 1) std::_Exit(3);  // a second dialog would be a fault
    application.HandleException(Overflow());
  };
  EXPECT_EXIT_CODE(application.HandleException(Overflow()), kExitNormal);
}

TEST_F(ApplicationBaseTest, StartupFailureAfterInitializeIsReportedThenExitCode217) {
  const int exit_code = application.RunStartup([&] {
    application.Initialize();
    throw EConvertError("\"x\" is an invalid float");
  });
  EXPECT_EQ(exit_code, kExitStartupFailed);
  ASSERT_EQ(application.Shown.size(), 1u);
  EXPECT_EQ(application.Shown[0].Text, "\"x\" is an invalid float." + kMarkupTail);
}

TEST_F(ApplicationBaseTest, StartupFailureBeforeInitializeGivesExitCode217WithoutADialog) {
  EXPECT_EQ(application.RunStartup([] { throw std::runtime_error("early"); }), kExitStartupFailed);
  EXPECT_TRUE(application.Shown.empty());
  EXPECT_EQ(application.RunStartup([] {}), kExitNormal);
}

// OK returns from the report and the start-up ends with 217 (above); every other answer ends
// the process at once, with 217 too.
TEST_F(ApplicationBaseTest, EveryOtherAnswerOnAStartupFailureGivesExitCode217) {
  for (const int answer : {kAnswerCancel, 0, 7}) {  // Cancel, Escape or close, anything else
    application.Answer = answer;
    EXPECT_EXIT_CODE(application.RunStartup([&] {
      application.Initialize();
      throw EOverflow();
    }),
                     kExitStartupFailed)
        << answer;
  }
}

// Only the start-up's own failure gives 217: a report after a start-up that went well ends
// with 0 on Cancel.
TEST_F(ApplicationBaseTest, CancelAfterAStartupThatWentWellGivesExitCodeZero) {
  EXPECT_EQ(application.RunStartup([&] { application.Initialize(); }), kExitNormal);
  application.Answer = kAnswerCancel;
  EXPECT_EXIT_CODE(application.HandleException(Overflow()), kExitNormal);
}

}  // namespace
