/*
 * Routes exceptions from event handlers and from start-up into one report. Guard and RunStartup
 * catch them, HandleException blocks nested reports, and ShowException asks the user whether to go
 * on. Flags carry the state between these steps, and Halt ends the process where going on is ruled
 * out.
 */
#include "shell/application_base.h"

#include <cstdio>
#include <cstdlib>

#include "shell/error_text.h"
#include "shell/exit_codes.h"
#include "shell/message_box.h"

void TApplicationBase::Terminate() {
  // The flag outlasts the quit request, so code that has yet to start a loop can still test it.
  terminated_ = true;
  QuitLoop();
}

void TApplicationBase::Guard(const std::function<void()>& handler) {
  try {
    handler();
  } catch (...) {
    HandleException(std::current_exception());
  }
}

void TApplicationBase::HandleException(std::exception_ptr error) {
  // The modal dialog runs its own event loop, so another handler can fail while a report is open.
  if (report_in_progress_) Halt(kExitNormal);
  report_in_progress_ = true;
  ShowException(error);
  report_in_progress_ = false;
}

void TApplicationBase::ShowException(std::exception_ptr error) {
  if (reports_closed_) return;
  const std::string message = ExceptionMessage(error);
  // Before the toolkit is up or after termination no dialog appears; a start-up failure then shows
  // only in RunStartup's exit code.
  if (terminated_ || !initialized_) return;
  const int answer =
      MessageBox(ErrorDialogText(message, LineBreak()), GetTitle(), kMbOkCancel | kMbIconError);
  if (answer == kAnswerOk) return;
  reports_closed_ = true;
  // A program that failed to start says so to its caller, whatever the answer.
  Halt(startup_failing_ ? kExitStartupFailed : kExitNormal);
}

int TApplicationBase::MessageBox(const std::string& text, const std::string& caption,
                                 unsigned flags) {
  if (message_box_) return message_box_(text, caption, flags);
  return ShowMessageBox(text, caption, flags);
}

int TApplicationBase::RunStartup(const std::function<void()>& startup) {
  try {
    startup();
    return kExitNormal;
  } catch (...) {
    if (startup_failing_ || report_in_progress_) Halt(kExitNormal);
    // Set before the report, because ShowException reads it to choose the exit code on Cancel.
    startup_failing_ = true;
    HandleException(std::current_exception());
    return kExitStartupFailed;
  }
}

void TApplicationBase::Halt(int exit_code) {
  // _Exit runs no destructors or exit handlers and need not write out buffered streams, so they
  // are flushed here.
  std::fflush(nullptr);
  std::_Exit(exit_code);
}
