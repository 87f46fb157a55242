#include "win32/form1.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "model/population_run.h"
#include "shell/control_roles.h"
#include "shell/form_layout.h"
#include "shell/tab_order.h"
#include "win32/utf16.h"

TForm1* Form1 = nullptr;

namespace {
// Control identifiers start above IDOK (1) and IDCANCEL (2): nothing here is a dialog's
// default or cancel button.
constexpr int kFirstControlId = 100;

RECT BoundsRect(const TControlBounds& bounds) {
  return {bounds.Left, bounds.Top, bounds.Left + bounds.Width, bounds.Top + bounds.Height};
}

// Creates a child of one of the system's standard classes.
HWND CreateStandardControl(const wchar_t* class_name, DWORD ex_style, DWORD style,
                           const std::wstring& text, RECT bounds, HWND parent, int id) {
  return CreateWindowExW(
      ex_style, class_name, text.c_str(), WS_CHILD | WS_VISIBLE | style, bounds.left, bounds.top,
      bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
}

// The window's text through WM_GETTEXT, as a screen reader would read it.
std::wstring WindowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(window, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(std::max(copied, 0)));
  return text;
}

RECT RectInParent(HWND control) {
  RECT rect{};
  GetWindowRect(control, &rect);
  MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}
}  // namespace

TForm1::TForm1(TEventGuard guard) : TCustomForm(std::move(guard)) {
  constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW;
  RECT frame{0, 0, kForm1Bounds.Width, kForm1Bounds.Height};
  AdjustWindowRectEx(&frame, kStyle, FALSE, 0);
  const RECT bounds{kForm1Bounds.Left, kForm1Bounds.Top,
                    kForm1Bounds.Left + frame.right - frame.left,
                    kForm1Bounds.Top + frame.bottom - frame.top};
  // The face colour, which every dialog and form of the system has (the window colour is
  // that of the fields' insides). No WS_CLIPCHILDREN: the labels have no background of
  // their own, so the window paints under them.
  // The class carries the program's icon too, so that the window has it from its first
  // moment on (a desktop may look before the application sets it).
  CreateHandle(L"TForm1", GetSysColorBrush(COLOR_BTNFACE), 0, kStyle,
               Utf8ToUtf16(kForm1Caption).c_str(), bounds, nullptr, 0, L"MAINICON");
  CreateControls();
}

void TForm1::CreateControls() {
  const HFONT font = MessageFont();
  for (std::size_t i = 0; i < kForm1Controls.size(); ++i) {
    const TControlRow& row = kForm1Controls[i];
    const int id = kFirstControlId + static_cast<int>(i);
    const std::wstring text = Utf8ToUtf16(row.Text);
    const RECT bounds = BoundsRect(row.Bounds);
    HWND control = nullptr;
    switch (row.Kind) {
      case TControlKind::Label:
        control = CreateStandardControl(L"STATIC", 0, WS_CLIPSIBLINGS | SS_LEFT | SS_NOPREFIX, text,
                                        bounds, Handle(), id);
        if (const auto label = ResultLabelOfControl(row.Name)) {
          results_[static_cast<std::size_t>(*label)] = control;
        }
        break;
      case TControlKind::Edit:
        control = CreateStandardControl(L"EDIT", WS_EX_CLIENTEDGE,
                                        WS_CLIPSIBLINGS | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL,
                                        text, bounds, Handle(), id);
        SendMessageW(control, EM_SETLIMITTEXT, 0, 0);  // no limit
        edits_[static_cast<std::size_t>(*FieldOfControl(row.Name))] = control;
        break;
      case TControlKind::Button:
        control = Button1 = CreateStandardControl(
            L"BUTTON", 0, WS_CLIPSIBLINGS | WS_TABSTOP | BS_PUSHBUTTON, text, bounds, Handle(), id);
        break;
      case TControlKind::Image:
        image_ = std::make_unique<TImage>(guard_, Handle(), bounds, id);
        Image1 = image_.get();
        control = Image1->Handle();
        break;
      case TControlKind::Panel:
        panel_ = std::make_unique<TPanel>(guard_, Handle(), bounds, text.c_str(), id);
        control = panel_->Handle();
        break;
    }
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // Later controls lie over earlier ones.
    SetWindowPos(control, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (row.Kind == TControlKind::Label) SizeLabelToText(control);
    controls_.push_back(control);
  }
  for (const std::size_t stop : kTabStops) tab_stops_.push_back(controls_[stop]);
}

HWND TForm1::Control(std::string_view name) const {
  for (std::size_t i = 0; i < kForm1Controls.size(); ++i) {
    if (name == kForm1Controls[i].Name) return controls_[i];
  }
  return nullptr;
}

bool TForm1::IsLabel(HWND control) const {
  for (std::size_t i = 0; i < kForm1Controls.size(); ++i) {
    if (controls_[i] == control) return kForm1Controls[i].Kind == TControlKind::Label;
  }
  return false;
}

// A label is as large as its text in its font; its left and top edges stay.
void TForm1::SizeLabelToText(HWND label) {
  const std::wstring text = WindowText(label);
  const HDC dc = GetDC(label);
  const HGDIOBJ old_font =
      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old_font);
  ReleaseDC(label, dc);

  RECT old_bounds = RectInParent(label);
  SetWindowPos(label, nullptr, 0, 0, size.cx, size.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
  const RECT new_bounds = RectInParent(label);
  // The window repaints what the old text covered, then whatever lies there draws itself.
  RECT both{};
  UnionRect(&both, &old_bounds, &new_bounds);
  RedrawWindow(Handle(), &both, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void TForm1::Button1Click(HWND /*Sender*/) {
  PopulationRun(*this);
}

std::string TForm1::FieldText(TField field) const {
  return Utf16ToUtf8(WindowText(Edit(field)));
}

TCanvas& TForm1::Canvas() {
  return Image1->Canvas();
}

void TForm1::SetCaption(TResultLabel label, const std::string& caption) {
  const HWND target = ResultLabel(label);
  // Shown at the next repaint, not while the run goes on.
  SendMessageW(target, WM_SETREDRAW, FALSE, 0);
  SetWindowTextW(target, Utf8ToUtf16(caption).c_str());
  SendMessageW(target, WM_SETREDRAW, TRUE, 0);
  SizeLabelToText(target);
}

void TForm1::Show() {
  TCustomForm::Show();
  const HWND focus = GetFocus();
  if (focus == nullptr || !IsChild(Handle(), focus)) SetFocus(tab_stops_.front());
}

void TForm1::MoveFocus(bool forward) {
  const auto focused = std::find(tab_stops_.begin(), tab_stops_.end(), GetFocus());
  std::optional<std::size_t> current;
  if (focused != tab_stops_.end()) current = static_cast<std::size_t>(focused - tab_stops_.begin());
  const std::size_t next = NextTabStop(current, forward);
  SetFocus(tab_stops_[next]);
  // A field reached from the keyboard has all its text selected, ready to be typed over.
  if (std::find(edits_.begin(), edits_.end(), tab_stops_[next]) != edits_.end()) {
    SendMessageW(tab_stops_[next], EM_SETSEL, 0, -1);
  }
}

bool TForm1::PreTranslateMessage(const MSG& message) {
  if (message.hwnd != Handle() && !IsChild(Handle(), message.hwnd)) return false;
  const bool plain = GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0;
  if (message.message == WM_KEYDOWN && message.wParam == VK_TAB && plain) {
    MoveFocus(GetKeyState(VK_SHIFT) >= 0);
    return true;
  }
  // A single-line field has no use for Tab, Enter or Escape; it would only beep.
  if (message.message == WM_CHAR && (message.wParam == L'\t' || message.wParam == L'\r' ||
                                     message.wParam == L'\n' || message.wParam == 0x1B)) {
    return std::find(edits_.begin(), edits_.end(), message.hwnd) != edits_.end();
  }
  return false;
}

LRESULT TForm1::WindowProc(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      // The button's click. IDOK and IDCANCEL, which the system may send for Enter and
      // Escape, belong to no control here and start nothing.
      if (reinterpret_cast<HWND>(lparam) == Button1 && HIWORD(wparam) == BN_CLICKED) {
        Button1Click(Button1);
      }
      return 0;
    case WM_CTLCOLORSTATIC:
      if (IsLabel(reinterpret_cast<HWND>(lparam))) {
        const HDC dc = reinterpret_cast<HDC>(wparam);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
      }
      break;
    case WM_ACTIVATE:
      if (LOWORD(wparam) == WA_INACTIVE) {
        const HWND focus = GetFocus();
        if (focus != nullptr && IsChild(Handle(), focus)) focused_ = focus;
      } else {
        SetFocus(focused_ != nullptr ? focused_ : tab_stops_.front());
      }
      return 0;
    case WM_SETFOCUS:
      SetFocus(focused_ != nullptr ? focused_ : tab_stops_.front());
      return 0;
    default:
      break;
  }
  return TCustomForm::WindowProc(message, wparam, lparam);
}
