#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

// The part of the application shell that is the same on every toolkit: the guard around
// event handlers, the error report (a dialog in which OK goes on and Cancel ends the
// program), and the process-wide handler of the start-up sequence. Each front end derives
// its TApplication from it and supplies the message loop and the dialog.
class TApplicationBase {
 public:
  using TMessageBox =
      std::function<int(const std::string& text, const std::string& caption, unsigned flags)>;

  virtual ~TApplicationBase() = default;

  void Terminate();
  bool Terminated() const { return terminated_; }
  bool Initialized() const { return initialized_; }

  // Runs an event handler inside the guard: whatever it raises goes to HandleException.
  void Guard(const std::function<void()>& handler);
  // Reports the exception being handled; a second one during a report ends the process.
  void HandleException(std::exception_ptr error);
  void ShowException(std::exception_ptr error);
  // The start-up sequence under the process-wide handler: an exception escaping it is
  // reported (with a dialog once the toolkit is up) and gives exit code 217, whichever way
  // the dialog is answered. Returns the exit code.
  int RunStartup(const std::function<void()>& startup);

  int MessageBox(const std::string& text, const std::string& caption, unsigned flags);
  // Replaces the dialog that MessageBox shows (tests answer it themselves).
  void SetMessageBox(TMessageBox message_box) { message_box_ = std::move(message_box); }

  virtual std::string GetTitle() const = 0;

 protected:
  void MarkInitialized() { initialized_ = true; }
  void ClearTerminated() { terminated_ = false; }

  // Ends the toolkit's message loop after the current pass.
  virtual void QuitLoop() = 0;
  // The line break of the toolkit's dialog text.
  virtual std::string_view LineBreak() const = 0;
  // Shows the modal error dialog; returns kAnswerOk or kAnswerCancel.
  virtual int ShowMessageBox(const std::string& text, const std::string& caption,
                             unsigned flags) = 0;

  // Ends the process at once: the interrupted handler is not resumed.
  [[noreturn]] static void Halt(int exit_code);

 private:
  TMessageBox message_box_;
  bool terminated_ = false;
  bool initialized_ = false;
  bool report_in_progress_ = false;
  bool reports_closed_ = false;
  bool startup_failing_ = false;
};
