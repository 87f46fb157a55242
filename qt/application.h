#pragma once

#include <QtGlobal>
#include <functional>
#include <memory>
#include <string>

#include "shell/application_base.h"

class QApplication;
class QWidget;

// The application shell on Qt: starts the toolkit, creates the main window and runs the
// message loop; the error report is the shared one, its dialog ours.
class TApplication : public TApplicationBase {
 public:
  // Library initialisation: the floating-point environment and the locale's number
  // formats are set here, before the toolkit starts.
  TApplication(int& argc, char** argv);
  ~TApplication() override;

  // Starts the toolkit. Without a display to open, says so in one line on standard error
  // and ends the process with exit code 217, as any start-up failure before this point.
  void Initialize();
  // Creates the window; the first one becomes the main window. If its construction
  // raises, form stays empty and the exception goes on outward.
  template <class TForm>
  void CreateForm(TForm*& form);
  void Run();

  std::string GetTitle() const override;
  QWidget* MainForm() const { return main_form_; }

 protected:
  void QuitLoop() override;
  std::string_view LineBreak() const override { return "\n"; }
  int ShowMessageBox(const std::string& text, const std::string& caption, unsigned flags) override;

 private:
  void StartToolkit();
  void AdoptForm(QWidget* form);

  int& argc_;
  char** argv_;
  std::unique_ptr<QApplication> toolkit_;
  QWidget* main_form_ = nullptr;
};

// The one application object, created by the program's entry.
extern TApplication* Application;

template <class TForm>
void TApplication::CreateForm(TForm*& form) {
  form = nullptr;
  form = new TForm([this](const std::function<void()>& handler) { Guard(handler); });
  AdoptForm(form);
}
