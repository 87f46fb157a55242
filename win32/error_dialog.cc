#include "win32/error_dialog.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "shell/error_dialog_metrics.h"
#include "win32/window.h"

namespace {
constexpr int kMargin = 11;
constexpr int kGap = 7;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;

struct TDialogData {
  const std::wstring* Text;
  HWND Owner;
};

// An empty dialog template: the controls are made when it opens, measured in pixels.
std::vector<std::uint16_t> EmptyTemplate(const std::wstring& caption) {
  DLGTEMPLATE header{};
  header.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  std::vector<std::uint16_t> words(sizeof header / sizeof(std::uint16_t));
  std::copy_n(reinterpret_cast<const std::uint16_t*>(&header), words.size(), words.begin());
  words.push_back(0);  // no menu
  words.push_back(0);  // the standard dialog class
  for (const wchar_t c : caption) words.push_back(static_cast<std::uint16_t>(c));
  words.push_back(0);
  return words;
}

// The text is read-only: a letter typed on it goes to the dialog as a letter typed on a
// button does, so that O answers OK wherever the focus is. Control characters (Ctrl+C's copy)
// stay the text's own.
LRESULT CALLBACK TextProc(HWND text, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                          DWORD_PTR) {
  if (message == WM_NCDESTROY) RemoveWindowSubclass(text, &TextProc, 0);
  LRESULT result = DefSubclassProc(text, message, wparam, lparam);
  const auto* typed = reinterpret_cast<const MSG*>(lparam);
  if (message == WM_GETDLGCODE && typed != nullptr && typed->message == WM_CHAR &&
      typed->wParam >= L' ') {
    result &= ~(DLGC_WANTCHARS | DLGC_WANTALLKEYS | DLGC_WANTMESSAGE);
  }
  return result;
}

HWND CreateChild(HWND dialog, const wchar_t* class_name, DWORD style, const wchar_t* text, int id,
                 RECT bounds) {
  const HWND child = CreateWindowExW(
      0, class_name, text, WS_CHILD | WS_VISIBLE | style, bounds.left, bounds.top,
      bounds.right - bounds.left, bounds.bottom - bounds.top, dialog,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
  SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(MessageFont()), FALSE);
  // In creation order from the top of the Z-order, which is the dialog's tab order.
  SetWindowPos(child, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return child;
}

// The height the text needs at the given width, wrapped as the edit control wraps it, or
// not wrapped at all.
int TextHeight(const std::wstring& text, int width, bool wrapped) {
  const HDC dc = GetDC(nullptr);
  const HGDIOBJ old_font = SelectObject(dc, MessageFont());
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  int height = metrics.tmHeight;
  if (wrapped) {
    RECT rect{0, 0, width, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect,
              DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS);
    height = std::max<int>(rect.bottom, height);
  } else {
    height *= 1 + static_cast<int>(std::count(text.begin(), text.end(), L'\n'));
  }
  SelectObject(dc, old_font);
  ReleaseDC(nullptr, dc);
  return height;
}

RECT WorkArea(HWND near_window) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(near_window, MONITOR_DEFAULTTOPRIMARY), &monitor);
  return monitor.rcWork;
}

void Layout(HWND dialog, const TDialogData& data) {
  const RECT work = WorkArea(data.Owner != nullptr ? data.Owner : dialog);
  const int icon_size = GetSystemMetrics(SM_CXICON);
  const int scroll_bar = GetSystemMetrics(SM_CXVSCROLL);
  const int most = static_cast<int>((work.bottom - work.top) * kErrorTextMostOfScreenHeight);
  // The text, the edit control's own margins and a line of slack.
  const bool long_text = data.Text->size() > kErrorTextLong;
  const int scroll_bar_height = long_text ? GetSystemMetrics(SM_CYHSCROLL) : 0;
  const int needed = TextHeight(*data.Text, kErrorTextWidth, !long_text) + 8 + scroll_bar_height;
  const bool scrolls = needed > most;
  const int text_height = std::min(needed, most);
  const int text_left = kMargin + icon_size + kMargin;
  const int text_width = kErrorTextWidth + scroll_bar;

  CreateChild(dialog, L"STATIC", SS_ICON, nullptr, kErrorIconId,
              {kMargin, kMargin, kMargin + icon_size, kMargin + icon_size});
  SendDlgItemMessageW(dialog, kErrorIconId, STM_SETICON,
                      reinterpret_cast<WPARAM>(LoadIconW(nullptr, IDI_ERROR)), 0);
  const HWND text = CreateChild(
      dialog, L"EDIT",
      ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_TABSTOP | (scrolls ? WS_VSCROLL : 0u) |
          (long_text ? ES_AUTOHSCROLL | WS_HSCROLL : 0u),
      nullptr, kErrorTextId, {text_left, kMargin, text_left + text_width, kMargin + text_height});
  SendMessageW(text, EM_SETLIMITTEXT, 0, 0);
  SetWindowSubclass(text, &TextProc, 0, 0);
  SetWindowTextW(text, data.Text->c_str());

  const int client_width = text_left + text_width + kMargin;
  const int buttons_top = kMargin + std::max(icon_size, text_height) + kMargin;
  const int cancel_left = client_width - kMargin - kButtonWidth;
  const int ok_left = cancel_left - kGap - kButtonWidth;
  const HWND ok =
      CreateChild(dialog, L"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, L"&OK", IDOK,
                  {ok_left, buttons_top, ok_left + kButtonWidth, buttons_top + kButtonHeight});
  CreateChild(dialog, L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, L"Cancel", IDCANCEL,
              {cancel_left, buttons_top, cancel_left + kButtonWidth, buttons_top + kButtonHeight});
  SendMessageW(dialog, DM_SETDEFID, IDOK, 0);

  RECT frame{0, 0, client_width, buttons_top + kButtonHeight + kMargin};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_EXSTYLE)));
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  // Centred over the owner, or the screen, and kept on the screen.
  RECT around = work;
  if (data.Owner != nullptr && IsWindowVisible(data.Owner)) GetWindowRect(data.Owner, &around);
  const int left = std::clamp<int>((around.left + around.right - width) / 2, work.left,
                                   std::max<int>(work.left, work.right - width));
  const int top = std::clamp<int>((around.top + around.bottom - height) / 2, work.top,
                                  std::max<int>(work.top, work.bottom - height));
  SetWindowPos(dialog, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  SetFocus(ok);
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  // Nothing may be thrown through the system; a failure here closes the dialog as Cancel
  // would, as a second error during a report ends the program.
  try {
    switch (message) {
      case WM_INITDIALOG:
        Layout(dialog, *reinterpret_cast<const TDialogData*>(lparam));
        return FALSE;  // the focus is set
      case WM_COMMAND:
        if (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL) {
          EndDialog(dialog, LOWORD(wparam));
          return TRUE;
        }
        return FALSE;
      case WM_CLOSE:
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      default:
        return FALSE;
    }
  } catch (...) {
    EndDialog(dialog, IDCANCEL);
    return TRUE;
  }
}
}  // namespace

int ShowErrorDialog(HWND owner, const std::wstring& text, const std::wstring& caption) {
  const std::vector<std::uint16_t> dialog_template = EmptyTemplate(caption);
  TDialogData data{&text, owner};
  const INT_PTR answer = DialogBoxIndirectParamW(
      GetModuleHandleW(nullptr), reinterpret_cast<const DLGTEMPLATE*>(dialog_template.data()),
      owner, &DialogProc, reinterpret_cast<LPARAM>(&data));
  return answer == IDOK ? IDOK : IDCANCEL;
}
