/*
 * Links a C++ object and a native window both ways: the object holds the handle, and the window's
 * GWLP_USERDATA holds the object. CreateHandle hands the object to CreateWindowExW, Dispatch makes
 * the link at WM_NCCREATE and from then on routes messages through the guard to the virtual
 * WindowProc. WM_NCDESTROY or the destructor cuts the link, whichever comes first.
 */
#include "win32/window.h"

#include <set>
#include <string>

TWindow::~TWindow() {
  if (handle_ != nullptr) {
    // Derived parts are already gone here, so the messages DestroyWindow sends must bypass
    // WindowProc; without the link, Dispatch gives them to DefWindowProcW. Destroyed is not called
    // on this path.
    SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
    DestroyWindow(handle_);
  }
}

void TWindow::CreateHandle(const wchar_t* class_name, HBRUSH background, DWORD ex_style,
                           DWORD style, const wchar_t* text, RECT bounds, HWND parent, int id,
                           const wchar_t* icon) {
  static std::set<std::wstring> registered;
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  // Only the first call for a class name registers it, so later calls' background and icon have no
  // effect.
  if (registered.insert(class_name).second) {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = &TWindow::Dispatch;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.hbrBackground = background;
    window_class.lpszClassName = class_name;
    if (icon != nullptr) {
      window_class.hIcon =
          static_cast<HICON>(LoadImageW(instance, icon, IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                        GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR | LR_SHARED));
      window_class.hIconSm = static_cast<HICON>(
          LoadImageW(instance, icon, IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                     GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR | LR_SHARED));
    }
    RegisterClassExW(&window_class);
  }
  // For a child window this argument is the control identifier; without a parent, id is ignored.
  const HMENU menu =
      parent != nullptr ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)) : nullptr;
  // The result is not kept, because Dispatch sets handle_ during this call, in time for WindowProc
  // to use it on creation messages.
  CreateWindowExW(ex_style, class_name, text, style, bounds.left, bounds.top,
                  bounds.right - bounds.left, bounds.bottom - bounds.top, parent, menu, instance,
                  this);
}

LRESULT TWindow::WindowProc(UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcW(handle_, message, wparam, lparam);
}

LRESULT CALLBACK TWindow::Dispatch(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<TWindow*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    self->handle_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<TWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Some messages, such as WM_GETMINMAXINFO, can arrive before WM_NCCREATE has made the link.
  if (self == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  LRESULT result = 0;
  bool handled = false;
  self->guard_([&] {
    result = self->WindowProc(message, wparam, lparam);
    handled = true;
  });
  // Runs after the handler, which still needs handle_, and even when the handler failed. Nothing
  // below touches self once Destroyed returns.
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    self->handle_ = nullptr;
    self->Destroyed();
  }
  // A handler that failed counts as handled, except where the system needs an answer.
  if (!handled && message == WM_NCCREATE) return TRUE;
  return result;
}

HFONT MessageFont() {
  // Callers share this one handle, so none of them may delete it.
  static const HFONT font = [] {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    return CreateFontIndirectW(&metrics.lfMessageFont);
  }();
  return font;
}
