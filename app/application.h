#pragma once

#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <memory>

class QApplication;
class QWidget;

// MessageBox flags and answers.
enum : unsigned { MB_OKCANCEL = 0x01, MB_ICONERROR = 0x10 };
enum : int { IDOK = 1, IDCANCEL = 2 };

// The application shell: starts the toolkit, creates the main window, runs the message
// loop, and reports every exception that escapes an event handler in a modal dialog in
// which OK goes on and Cancel ends the program.
class TApplication {
 public:
  using TMessageBox =
      std::function<int(const QString& text, const QString& caption, unsigned flags)>;

  // Library initialisation: the floating-point environment and the locale's number
  // formats are set here, before the toolkit starts.
  TApplication(int& argc, char** argv);
  ~TApplication();

  void Initialize();
  // Creates the window; the first one becomes the main window. If its construction
  // raises, form stays empty and the exception goes on outward.
  template <class TForm>
  void CreateForm(TForm*& form);
  void Run();
  void Terminate();

  // Runs an event handler inside the guard: whatever it raises goes to HandleException.
  void Guard(const std::function<void()>& handler);
  // Reports the exception being handled; a second one during a report ends the process.
  void HandleException(std::exception_ptr error);
  void ShowException(std::exception_ptr error);
  QString GetTitle() const;
  int MessageBox(const QString& text, const QString& caption, unsigned flags);
  // Replaces the dialog that MessageBox shows (tests answer it themselves).
  void SetMessageBox(TMessageBox message_box) { message_box_ = std::move(message_box); }

  // The start-up sequence under the process-wide handler: an exception escaping it is
  // reported and ends the process with exit code 217. Returns the exit code.
  int RunStartup(const std::function<void()>& startup);

  bool Terminated() const { return terminated_; }
  QWidget* MainForm() const { return main_form_; }

 private:
  void AdoptForm(QWidget* form);
  [[noreturn]] static void Halt(int exit_code);

  int& argc_;
  char** argv_;
  std::unique_ptr<QApplication> toolkit_;
  QWidget* main_form_ = nullptr;
  TMessageBox message_box_;
  bool terminated_ = false;
  bool initialized_ = false;
  bool report_in_progress_ = false;
  bool reports_closed_ = false;
  bool startup_failing_ = false;
};

// The one application object, created by the program's entry.
extern TApplication* Application;

template <class TForm>
void TApplication::CreateForm(TForm*& form) {
  form = nullptr;
  form = new TForm([this](const std::function<void()>& handler) { Guard(handler); });
  AdoptForm(form);
}
