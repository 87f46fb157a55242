/*
 * Reads a window's state for the tests and feeds it keys. GrabClient copies screen pixels through
 * a bitmap in memory, TextOf and BoundsInParent query the window, and PressKey posts messages and
 * pumps them through the global Application, which must therefore exist.
 */
#include "tests/win32/shell_fixture.h"

#include "win32/utf16.h"

std::vector<std::uint8_t> GrabClient(HWND window, RECT part) {
  const int width = part.right - part.left;
  const int height = part.bottom - part.top;
  const HDC window_dc = GetDC(window);
  const HDC memory_dc = CreateCompatibleDC(window_dc);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A negative height puts the top row first in memory.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const HBITMAP bitmap = CreateDIBSection(memory_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HGDIOBJ old_bitmap = SelectObject(memory_dc, bitmap);
  BitBlt(memory_dc, 0, 0, width, height, window_dc, part.left, part.top, SRCCOPY);
  // GDI may batch drawing calls, so the copy must be completed before the bits are read directly.
  GdiFlush();
  std::vector<std::uint8_t> rgb;
  rgb.reserve(static_cast<std::size_t>(width) * height * 3);
  const auto* bgrx = static_cast<const std::uint8_t*>(bits);
  // Pixels are stored as blue, green, red and an unused byte; at 4 bytes each, rows need no
  // padding.
  for (int i = 0; i < width * height; ++i, bgrx += 4) {
    rgb.push_back(bgrx[2]);
    rgb.push_back(bgrx[1]);
    rgb.push_back(bgrx[0]);
  }
  SelectObject(memory_dc, old_bitmap);
  DeleteObject(bitmap);
  DeleteDC(memory_dc);
  ReleaseDC(window, window_dc);
  return rgb;
}

std::string TextOf(HWND window) {
  const auto length = static_cast<int>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const auto copied = static_cast<int>(SendMessageW(
      window, WM_GETTEXT, static_cast<WPARAM>(length + 1), reinterpret_cast<LPARAM>(text.data())));
  text.resize(static_cast<std::size_t>(copied));
  return Utf16ToUtf8(text);
}

RECT BoundsInParent(HWND child) {
  RECT rect{};
  GetWindowRect(child, &rect);
  // The rectangle is converted as two points.
  MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

void PressKey(HWND target, WPARAM key, bool shift) {
  BYTE state[256]{};
  GetKeyboardState(state);
  state[VK_SHIFT] = shift ? 0x80 : 0;
  SetKeyboardState(state);
  PostMessageW(target, WM_KEYDOWN, key, 1);
  // Bits 30 and 31 mark a key that was down and is being released.
  PostMessageW(target, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
  Application->ProcessMessages();
  state[VK_SHIFT] = 0;
  SetKeyboardState(state);
}
