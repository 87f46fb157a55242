#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "shell/application_base.h"
#include "win32/custom_form.h"

// The application shell on Windows: starts the toolkit (the common controls and the
// program's icon), creates the main window, runs the message loop, and shows the error
// report's dialog. What to report and what follows the answer is TApplicationBase's.
class TApplication : public TApplicationBase {
 public:
  // Library initialisation: the floating-point environment and the locale's number
  // formats are set here, before the toolkit starts.
  TApplication();
  ~TApplication() override;

  void Initialize();
  // Creates the window; the first one becomes the main window. If its construction
  // raises, form stays empty and the exception goes on outward.
  template <class TForm>
  void CreateForm(TForm*& form);
  // Shows the main window and runs the message loop until terminated.
  void Run();
  // Handles every message waiting in the queue, each inside the guard, then returns.
  void ProcessMessages();

  std::string GetTitle() const override;
  TCustomForm* MainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }
  HICON Icon() const { return icon_; }
  HICON SmallIcon() const { return small_icon_; }

 protected:
  void QuitLoop() override;
  std::string_view LineBreak() const override { return "\r\n"; }
  int ShowMessageBox(const std::string& text, const std::string& caption, unsigned flags) override;

 private:
  void AdoptForm(std::unique_ptr<TCustomForm> form);
  // Gives the main window its keyboard messages first, then dispatches.
  void Dispatch(MSG& message);

  std::vector<std::unique_ptr<TCustomForm>> forms_;  // the first is the main window
  HICON icon_ = nullptr;
  HICON small_icon_ = nullptr;
};

// The one application object, created by the program's entry.
extern TApplication* Application;

template <class TForm>
void TApplication::CreateForm(TForm*& form) {
  form = nullptr;
  auto created =
      std::make_unique<TForm>([this](const std::function<void()>& handler) { Guard(handler); });
  form = created.get();
  AdoptForm(std::move(created));
}
