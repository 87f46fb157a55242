/*
 * Takes the application object through initialization, creation of the main form and the event
 * loop, and checks the exit code, the main form and the messages that result. RunStartup wraps the
 * whole sequence and turns its outcome into the exit code. Input that must arrive while a window
 * or dialog is open is put on a timer beforehand, because the call that opens the loop does not
 * return until it ends. Cases that depend on the real dialog or on the locale at startup run in a
 * child process and report through its exit code.
 */
#include "qt/application.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>

#include "numeric/exceptions.h"
#include "numeric/fp_environment.h"
#include "qt/form1.h"
#include "shell/message_box.h"
#include "tests/qt/shell_fixture.h"
#include "tests/support/field_row.h"
#include "tests/support/fp_environment_testing.h"

namespace {

const std::string kTail =
    "\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program.";

// A main window whose handlers the test calls through the application's guard.
class TPlainForm : public QWidget {
 public:
  explicit TPlainForm(TEventGuard guard) : Guard(std::move(guard)) {}
  TEventGuard Guard;
};

// A main window whose construction fails.
class TFailingForm : public QWidget {
 public:
  // Throws while CreateForm is still constructing the form, so no finished object ever exists and
  // the guard goes unused.
  explicit TFailingForm(const TEventGuard&) { throw EConvertError("\"x\" is an invalid float"); }
};

TEST_F(ShellTest, StartupFailureAfterInitializeIsReportedThenExitCode217) {
  // A non-null start value that is never dereferenced: the check for nullptr below then proves
  // that CreateForm cleared the variable, not that it was left alone.
  TFailingForm* form = reinterpret_cast<TFailingForm*>(1);
  const int exit_code = application->RunStartup([&] {
    application->Initialize();
    application->CreateForm(form);
    // Reached only if CreateForm swallowed the error; it has to leave by exception so that the
    // rest of the startup is skipped.
    ADD_FAILURE() << "CreateForm returned";
  });
  EXPECT_EQ(exit_code, 217);
  EXPECT_EQ(form, nullptr);
  EXPECT_EQ(application->MainForm(), nullptr);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].Text, "\"x\" is an invalid float." + kTail);
}

// The real dialog answered each way the user can: a program that failed to start ends with
// 217 whatever the answer.
TEST_F(ShellTest, AStartupFailureEndsWithExitCode217WhicheverWayTheRealDialogIsAnswered) {
  struct TAnswer {
    const char* How;
    std::function<void(QDialog&)> Do;
  };
  const auto button = [](QDialog& dialog, const char* name) {
    return dialog.findChild<QPushButton*>(QString::fromLatin1(name));
  };
  const TAnswer answers[] = {
      {"OK clicked", [&](QDialog& d) { button(d, "OkButton")->click(); }},
      {"O", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_O); }},
      {"Cancel clicked", [&](QDialog& d) { button(d, "CancelButton")->click(); }},
      {"Escape", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
      {"close button", [](QDialog& d) { d.close(); }},
  };
  // Without a replacement function the failure goes to the real dialog, which the child processes
  // below then answer.
  application->SetMessageBox(nullptr);
  for (const TAnswer& answer : answers) {
    // One child process per answer: the exit code checked is that of a whole process, and no
    // answer leaves state behind for the next.
    EXPECT_EXIT(
        {
          TFailingForm* form = nullptr;
          std::fflush(nullptr);
          std::_Exit(application->RunStartup([&] {
            application->Initialize();
            auto* poll = new QTimer(QCoreApplication::instance());
            // The pointer is captured by value, so the slot does not depend on the frame of the
            // startup lambda, which the failing CreateForm leaves by exception.
            QObject::connect(poll, &QTimer::timeout, [poll, &answer] {
              auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
              if (dialog == nullptr || !dialog->isVisible()) return;  // not open yet
              // Stopped before the wait below, which processes events: a further timeout there
              // would enter this slot again and answer the dialog twice.
              poll->stop();
              if (!QTest::qWaitForWindowActive(dialog)) std::_Exit(3);  // keys reach it only so
              answer.Do(*dialog);
            });
            // Must run before CreateForm: the test gets no control between the failure and the
            // dialog, and only the dialog's own event loop can fire the timer.
            poll->start(10);
            application->CreateForm(form);
          }));
        },
        ::testing::ExitedWithCode(217), "")
        << answer.How;
  }
}

TEST_F(ShellTest, ClosingTheMainWindowEndsTheLoopWithExitCodeZero) {
  TPlainForm* form = nullptr;
  const int exit_code = application->RunStartup([&] {
    application->Initialize();
    application->CreateForm(form);
    // Queued before Run and delivered once the loop turns. Nothing else in this test ends the
    // loop, so Run returns only if closing the window stops it.
    QTimer::singleShot(0, [&] {
      EXPECT_TRUE(form->isVisible());
      form->close();
    });
    application->Run();
  });
  EXPECT_EQ(exit_code, 0);
  EXPECT_TRUE(application->Terminated());
  EXPECT_EQ(application->MainForm(), form);
}

TEST_F(ShellTest, FloatingPointEnvironmentSurvivesTheToolkitStart) {
  // Checked before the start as well, so that a mismatch after Initialize can be put down to the
  // toolkit start alone.
  EXPECT_EQ(FloatingPointEnvironmentText(), RunEnvironmentText());
  application->Initialize();
  EXPECT_EQ(FloatingPointEnvironmentText(), RunEnvironmentText());
  EXPECT_FALSE(QApplication::windowIcon().isNull());
  EXPECT_EQ(QApplication::windowIcon().availableSizes().size(), 6);
}

// The program's own window, driven as a user would: a press with empty fields, OK, then a
// complete run.
TEST_F(ShellTest, FailedRunIsReportedAndTheNextRunWorks) {
  const int exit_code = application->RunStartup([&] {
    application->Initialize();
    application->CreateForm(Form1);
    QTimer::singleShot(0, [&] {
      Form1->Button1->click();
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0].Text, "\"\" is an invalid float." + kTail);
      // The label still has its initial text: the run failed while reading the fields, before any
      // result was written.
      EXPECT_EQ(Form1->ResultLabel(TResultLabel::Label7)->text(), "Label7");

      const TFieldRow fields = {.A = "2",
                                .B = "0.5",
                                .C = "0.1",
                                .D = "0.8",
                                .F = "0.2",
                                .G = "0.3",
                                .X1 = "1",
                                .Y1 = "1",
                                .N = "4"};
      for (std::size_t i = 0; i < kFieldCount; ++i)
        Form1->Edit(static_cast<TField>(i))
            ->setText(QString::fromStdString(fields[static_cast<TField>(i)]));
      Form1->Button1->click();
      // Still the one message of the first press, so the second run reported nothing.
      EXPECT_EQ(shown.size(), 1u);
      EXPECT_EQ(Form1->ResultLabel(TResultLabel::Label7)->text(), "16");
      EXPECT_EQ(Form1->ResultLabel(TResultLabel::Label18)->text(), "1.92");
      Form1->close();
    });
    application->Run();
  });
  EXPECT_EQ(exit_code, 0);
  EXPECT_EQ(shown.size(), 1u);
  Form1 = nullptr;  // destroyed with the application
}

// Starts the program's window under a locale with a decimal comma, runs the worked example
// typed with commas, and exits 0 if the labels show commas.
[[noreturn]] void RunWorkedExampleWithDecimalComma() {
  // Has to come before the application object is constructed, as that is when the locale is read.
  setenv("LC_ALL", "ru_RU.UTF-8", 1);
  int argc = 1;
  char name[] = "talovir_app_tests";
  char* argv[] = {name, nullptr};
  TApplication application(argc, argv);
  // Any error message ends the process with 1 instead of waiting for an answer that nobody would
  // give. Exit code 2 below means that the run went through but the labels were wrong.
  application.SetMessageBox([](const std::string& text, const std::string&, unsigned) -> int {
    std::fprintf(stderr, "dialog: %s\n", text.c_str());
    std::_Exit(1);
  });
  application.Initialize();
  application.CreateForm(Form1);
  const TFieldRow fields = {.A = "2",
                            .B = "0,5",
                            .C = "0,1",
                            .D = "0,8",
                            .F = "0,2",
                            .G = "0,3",
                            .X1 = "1",
                            .Y1 = "1",
                            .N = "4"};
  for (std::size_t i = 0; i < kFieldCount; ++i)
    Form1->Edit(static_cast<TField>(i))
        ->setText(QString::fromStdString(fields[static_cast<TField>(i)]));
  // The click runs the handler before it returns, so the labels can be read without an event loop.
  Form1->Button1->click();
  // "16" reads the same under either decimal sign; the comma is proved by the other two labels.
  const bool shown_with_comma = Form1->ResultLabel(TResultLabel::Label23)->text() == "1,89" &&
                                Form1->ResultLabel(TResultLabel::Label17)->text() == "1,23" &&
                                Form1->ResultLabel(TResultLabel::Label7)->text() == "16";
  std::_Exit(shown_with_comma ? 0 : 2);
}

// The locale is read when the application object is made: a process of its own.
TEST(ShellLocaleTest, ARunReadsAndShowsNumbersWithTheLocalesDecimalComma) {
  // In this style the child starts the test program afresh instead of continuing from a fork, so
  // it inherits no toolkit state from earlier tests, and the changed LC_ALL stays in the child.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RunWorkedExampleWithDecimalComma(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
