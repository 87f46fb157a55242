#pragma once

#include <cstdint>

#include "plot/color.h"
#include "plot/raster.h"

// Strokes the segment from (ax, ay) to (bx, by) with a pen of the given width (below 1
// counts as 1): a pixel takes the colour when its centre, the integer point (x, y), lies
// within width/2 of the segment, both end points included. Only pixels on the raster are
// visited, so the cost follows what is drawn, not the segment's length.
void StrokeSegment(TRaster& raster, std::int64_t ax, std::int64_t ay, std::int64_t bx,
                   std::int64_t by, std::int32_t width, TColor color);
