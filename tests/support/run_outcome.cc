/*
 * Turns a run on a fake window into a value that can be compared, and describes in words where two
 * such values differ. RunAndCapture reads the window after the run whether or not it faulted, so
 * partial drawings and captions are recorded too. FirstDifference checks the fault first, then
 * captions, pixels and pen, and returns "none" when all agree.
 */
#include "tests/support/run_outcome.h"

#include "numeric/exceptions.h"
#include "tests/support/fault_text.h"

TRunOutcome RunAndCapture(TFakeWindow& window, const std::function<void(TRunWindow&)>& run) {
  TRunOutcome outcome;
  try {
    run(window);
  } catch (const Exception& e) {
    outcome.Fault = FaultText(e);
  }
  outcome.Captions = window.Captions;
  if (window.Plot) {
    const TRaster& raster = window.Plot->Raster();
    outcome.Pixels.assign(raster.Bytes(), raster.Bytes() + raster.BytesPerLine() * raster.Height());
    outcome.PenColor = window.Plot->Pen.Color;
    outcome.PenWidth = window.Plot->Pen.Width;
    outcome.PenPos = window.Plot->PenPos;
  }
  return outcome;
}

std::string FirstDifference(const TRunOutcome& a, const TRunOutcome& b) {
  if (a.Fault != b.Fault) return "fault '" + a.Fault + "' against '" + b.Fault + "'";
  for (std::size_t i = 0; i < a.Captions.size(); ++i) {
    if (a.Captions[i] != b.Captions[i]) {
      return "caption " + std::to_string(i) + " '" + a.Captions[i] + "' against '" + b.Captions[i] +
             "'";
    }
  }
  if (a.Pixels.size() != b.Pixels.size()) return "one has no picture";
  for (std::size_t i = 0; i < a.Pixels.size(); ++i) {
    if (a.Pixels[i] != b.Pixels[i]) {
      // Three bytes make a pixel and kPlotWidth pixels a row, so byte 7 belongs to pixel 2,
      // reported as 2,0.
      const std::size_t pixel = i / 3;
      return "pixel " + std::to_string(pixel % kPlotWidth) + "," +
             std::to_string(pixel / kPlotWidth);
    }
  }
  if (!(a.PenColor == b.PenColor) || a.PenWidth != b.PenWidth) return "pen";
  if (!(a.PenPos == b.PenPos)) {
    return "pen position " + std::to_string(a.PenPos.X) + "," + std::to_string(a.PenPos.Y) +
           " against " + std::to_string(b.PenPos.X) + "," + std::to_string(b.PenPos.Y);
  }
  return "none";
}
