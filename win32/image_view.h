#pragma once

#include <memory>

#include "plot/canvas.h"
#include "win32/window.h"

// Image1: shows the plot surface's raster unscaled at its top-left corner. There is no
// picture until the first access of Canvas(); every drawing call marks the picture, and
// however many calls a run makes, it is repainted once, from the retained raster.
class TImage : public TWindow {
 public:
  TImage(TEventGuard guard, HWND parent, RECT bounds, int id);

  // Creates the raster, at the control's size, on the first access.
  TCanvas& Canvas();
  bool HasPicture() const { return canvas_ != nullptr; }
  int PaintCount() const { return paint_count_; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  void MarkChanged();
  void Paint(HDC dc) const;

  std::unique_ptr<TCanvas> canvas_;
  bool repaint_pending_ = false;
  int paint_count_ = 0;
};
