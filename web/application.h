#pragma once

#include <string>
#include <string_view>

#include "shell/application_base.h"

// The application shell of the page: the shared error report, its dialog the page's own
// (a modal alertdialog inside the page, awaited while it is open). The message loop is the
// browser's, so there is none to end; Halt ends the program, and the page says so.
class TApplication : public TApplicationBase {
 public:
  TApplication();
  ~TApplication() override;

  // Sets initialised: from now on errors are reported with the dialog.
  void Initialize();

  // The program's name: a page has no executable file to take it from.
  std::string GetTitle() const override;

 protected:
  void QuitLoop() override {}
  std::string_view LineBreak() const override { return "\n"; }
  int ShowMessageBox(const std::string& text, const std::string& caption, unsigned flags) override;
};

// The one application object, created by the page's start-up.
extern TApplication* Application;
