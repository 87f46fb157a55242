#pragma once

#include <cstdint>
#include <functional>

#include "plot/color.h"
#include "plot/raster.h"

struct TPoint {
  std::int32_t X = 0, Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TPen {
  TColor Color = clBlack;
  std::int32_t Width = 1;
};

struct TBrush {
  TColor Color = clWhite;
};

// The drawing canvas of a retained raster. Its pen, brush and pen position persist
// between uses; no coordinate is an error, and what falls outside the raster is clipped.
class TCanvas {
 public:
  // Raises ECanvasError where the raster cannot be had.
  TCanvas(int width, int height) : raster_(width, height) {}

  TPen Pen;
  TBrush Brush;
  TPoint PenPos;
  // Called after every drawing call, so the picture's owner can mark it for repainting.
  std::function<void()> OnChange;

  // Fills columns min(x1, x2) to max - 1 and the rows likewise with the brush, then
  // outlines that area with the pen centred on its outermost pixels.
  void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
  void MoveTo(std::int32_t x, std::int32_t y) { PenPos = {x, y}; }
  // Strokes from PenPos to (x, y) with the pen, then moves PenPos there.
  void LineTo(std::int32_t x, std::int32_t y);

  const TRaster& Raster() const { return raster_; }

 private:
  void Changed() {
    if (OnChange) OnChange();
  }

  TRaster raster_;
};
