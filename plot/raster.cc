/*
 * Keeps the pixels in one block of bytes, row after row, allocated once by the constructor and
 * written through SetPixel.
 */
#include "plot/raster.h"

#include <cstddef>
#include <new>

#include "plot/canvas_error.h"

namespace {
// Far above any plot; keeps an absurd size from reaching the allocator.
constexpr std::int64_t kMaxPixels = std::int64_t{1} << 28;
}  // namespace

TRaster::TRaster(int width, int height) : width_(width), height_(height) {
  // Multiplied in 64 bits: 65536 by 65536 would overflow an int before the limit could reject it.
  const std::int64_t pixels = std::int64_t{width} * height;
  if (width <= 0 || height <= 0 || pixels > kMaxPixels) throw ECanvasError();
  try {
    // Every byte 255 makes the new picture white.
    bytes_.assign(static_cast<std::size_t>(pixels) * 3, 255);
  } catch (const std::bad_alloc&) {
    throw ECanvasError();
  }
}

TColor TRaster::Pixel(int x, int y) const {
  // The caller keeps x and y on the raster. At width 10, pixel (3, 2) starts at byte (2 * 10 + 3)
  // * 3 = 69.
  const std::uint8_t* p = &bytes_[(static_cast<std::size_t>(y) * width_ + x) * 3];
  return {p[0], p[1], p[2]};
}

void TRaster::SetPixel(int x, int y, TColor color) {
  std::uint8_t* p = &bytes_[(static_cast<std::size_t>(y) * width_ + x) * 3];
  p[0] = color.R;
  p[1] = color.G;
  p[2] = color.B;
}

void TRaster::FillRow(int y, int x_begin, int x_end, TColor color) {
  for (int x = x_begin; x < x_end; ++x) SetPixel(x, y, color);
}
