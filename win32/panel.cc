/*
 * Draws the whole panel in WM_PAINT from two pieces of state: the window text, which the default
 * handling stores, and the font received with WM_SETFONT. New text invalidates the window at once,
 * a new font only when its sender asks for it.
 */
#include "win32/panel.h"

#include <string>

TPanel::TPanel(TEventGuard guard, HWND parent, RECT bounds, const wchar_t* caption, int id)
    : TWindow(std::move(guard)) {
  CreateHandle(L"TPanel", nullptr, 0, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, caption, bounds,
               parent, id);
}

LRESULT TPanel::WindowProc(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SETFONT:
      // The handle is borrowed: the panel never deletes it, so the font must outlive its use here.
      font_ = reinterpret_cast<HFONT>(wparam);
      if (LOWORD(lparam)) InvalidateRect(Handle(), nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    case WM_SETTEXT: {
      // The default handling stores the text first; the repaint then reads it back with
      // GetWindowTextW.
      const LRESULT result = TWindow::WindowProc(message, wparam, lparam);
      InvalidateRect(Handle(), nullptr, TRUE);
      return result;
    }
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT covers every pixel
    case WM_PAINT: {
      PAINTSTRUCT paint;
      const HDC dc = BeginPaint(Handle(), &paint);
      RECT client{};
      GetClientRect(Handle(), &client);
      FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
      DrawEdge(dc, &client, BDR_RAISEDOUTER, BF_RECT);
      const int length = GetWindowTextLengthW(Handle());
      // One character more than the text, for the null that GetWindowTextW writes.
      std::wstring caption(static_cast<std::size_t>(length) + 1, L'\0');
      GetWindowTextW(Handle(), caption.data(), length + 1);
      const HGDIOBJ old_font = font_ != nullptr ? SelectObject(dc, font_) : nullptr;
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
      DrawTextW(dc, caption.c_str(), length, &client,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      if (old_font != nullptr) SelectObject(dc, old_font);
      EndPaint(Handle(), &paint);
      return 0;
    }
    default:
      return TWindow::WindowProc(message, wparam, lparam);
  }
}
