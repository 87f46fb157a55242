#pragma once

#include <cstdint>
#include <vector>

#include "plot/raster.h"

// The raster as the page's <canvas> takes it (ImageData): rows top to bottom, four bytes a
// pixel, every pixel opaque.
std::vector<std::uint8_t> RgbaPicture(const TRaster& raster);
