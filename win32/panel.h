#pragma once

#include "win32/window.h"

// A panel: a raised one-pixel bevel around the window's background, its caption (the
// window text) centred.
class TPanel : public TWindow {
 public:
  TPanel(TEventGuard guard, HWND parent, RECT bounds, const wchar_t* caption, int id);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  HFONT font_ = nullptr;
};
