/*
 * Copies each packed three-byte pixel into four bytes: pixel 2 is read from bytes 6 to 8 and
 * written to bytes 8 to 11.
 */
#include "web/rgba_picture.h"

#include <cstddef>

std::vector<std::uint8_t> RgbaPicture(const TRaster& raster) {
  const auto pixels = static_cast<std::size_t>(raster.Width()) * raster.Height();
  std::vector<std::uint8_t> rgba(4 * pixels);
  const std::uint8_t* rgb = raster.Bytes();
  for (std::size_t i = 0; i < pixels; ++i) {
    rgba[4 * i] = rgb[3 * i];
    rgba[4 * i + 1] = rgb[3 * i + 1];
    rgba[4 * i + 2] = rgb[3 * i + 2];
    rgba[4 * i + 3] = 0xFF;
  }
  return rgba;
}
