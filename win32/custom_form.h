#pragma once

#include <functional>

#include "win32/window.h"

// A top-level window of the program: the application shows it, gives it the keyboard
// messages of its controls before they are dispatched, and learns when it is gone.
class TCustomForm : public TWindow {
 public:
  // Called when the window has been destroyed (closed by the user, for instance).
  std::function<void()> OnDestroy;

  // Shows the window and gives the focus to its first control.
  virtual void Show();
  // Takes a message for the window or one of its controls before it is dispatched;
  // true when the form has handled it.
  virtual bool PreTranslateMessage(const MSG& message);

 protected:
  using TWindow::TWindow;
  void Destroyed() override;
};
