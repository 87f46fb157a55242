#include "win32/image_view.h"

#include <vector>

TImage::TImage(TEventGuard guard, HWND parent, RECT bounds, int id) : TWindow(std::move(guard)) {
  // No background of its own: without a picture the window shows through. Siblings above
  // it are not clipped away, so that they can be drawn over the picture (see Paint's caller).
  CreateHandle(L"TImage", nullptr, 0, WS_CHILD | WS_VISIBLE, L"", bounds, parent, id);
}

TCanvas& TImage::Canvas() {
  if (!canvas_) {
    RECT client{};
    GetClientRect(Handle(), &client);
    canvas_ = std::make_unique<TCanvas>(client.right, client.bottom);
    canvas_->OnChange = [this] { MarkChanged(); };
  }
  return *canvas_;
}

void TImage::MarkChanged() {
  if (repaint_pending_) return;
  repaint_pending_ = true;
  InvalidateRect(Handle(), nullptr, FALSE);
}

void TImage::Paint(HDC dc) const {
  const TRaster& raster = canvas_->Raster();
  // A device-independent bitmap is BGR, its rows padded to whole 32-bit words.
  const int stride = (raster.BytesPerLine() + 3) & ~3;
  std::vector<std::uint8_t> bgr(static_cast<std::size_t>(stride) * raster.Height());
  for (int y = 0; y < raster.Height(); ++y) {
    const std::uint8_t* from =
        raster.Bytes() + static_cast<std::ptrdiff_t>(y) * raster.BytesPerLine();
    std::uint8_t* to = bgr.data() + static_cast<std::ptrdiff_t>(y) * stride;
    for (int x = 0; x < raster.Width(); ++x, from += 3, to += 3) {
      to[0] = from[2];
      to[1] = from[1];
      to[2] = from[0];
    }
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = raster.Width();
  info.bmiHeader.biHeight = -raster.Height();  // rows top to bottom
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(raster.Width()),
                    static_cast<DWORD>(raster.Height()), 0, 0, 0,
                    static_cast<UINT>(raster.Height()), bgr.data(), &info, DIB_RGB_COLORS);
}

LRESULT TImage::WindowProc(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // nothing of its own: the window's background stays where there is no picture
    case WM_PAINT: {
      repaint_pending_ = false;
      ++paint_count_;
      PAINTSTRUCT paint;
      const HDC dc = BeginPaint(Handle(), &paint);
      if (canvas_) Paint(dc);
      EndPaint(Handle(), &paint);
      // Controls created after the plot lie over it: draw them again on the new picture.
      for (HWND above = GetWindow(Handle(), GW_HWNDPREV); above != nullptr;
           above = GetWindow(above, GW_HWNDPREV)) {
        RECT mine{}, theirs{}, common{};
        GetWindowRect(Handle(), &mine);
        GetWindowRect(above, &theirs);
        if (IntersectRect(&common, &mine, &theirs)) {
          RedrawWindow(above, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        }
      }
      return 0;
    }
    default:
      return TWindow::WindowProc(message, wparam, lparam);
  }
}
