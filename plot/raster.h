#pragma once

#include <cstdint>
#include <vector>

#include "plot/color.h"

// A retained RGB picture, rows top to bottom, three bytes a pixel.
class TRaster {
 public:
  // Raises ECanvasError where the pixels cannot be had.
  TRaster(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Contains(std::int64_t x, std::int64_t y) const {
    return x >= 0 && y >= 0 && x < width_ && y < height_;
  }
  TColor Pixel(int x, int y) const;
  void SetPixel(int x, int y, TColor color);
  void FillRow(int y, int x_begin, int x_end, TColor color);

  const std::uint8_t* Bytes() const { return bytes_.data(); }
  int BytesPerLine() const { return 3 * width_; }

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> bytes_;
};
