#pragma once

#include <windows.h>

#include "shell/event_guard.h"

// A window of one of the program's own classes. Every message it receives is handled
// inside the guard, so an exception never crosses a window procedure.
class TWindow {
 public:
  virtual ~TWindow();
  TWindow(const TWindow&) = delete;
  TWindow& operator=(const TWindow&) = delete;

  HWND Handle() const { return handle_; }

 protected:
  explicit TWindow(TEventGuard guard) : guard_(std::move(guard)) {}

  // Registers the class on first use and creates the window.
  void CreateHandle(const wchar_t* class_name, HBRUSH background, DWORD ex_style, DWORD style,
                    const wchar_t* text, RECT bounds, HWND parent, int id,
                    const wchar_t* icon = nullptr);
  // Default handling of what a class does not handle itself.
  virtual LRESULT WindowProc(UINT message, WPARAM wparam, LPARAM lparam);
  // Called once the window is destroyed, before the object is.
  virtual void Destroyed() {}

  TEventGuard guard_;

 private:
  static LRESULT CALLBACK Dispatch(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

  HWND handle_ = nullptr;
};

// The message font of the system (what dialogs and message boxes use), made once.
HFONT MessageFont();
