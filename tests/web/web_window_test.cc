/*
 * Checks the window behind the page's worker and the conversion of a raster to RGBA bytes. The
 * first tests use a fresh window alone; the long one feeds the same field rows to the real run
 * here and to the reference run on the fake window, then compares fault, captions and raster bytes
 * after every row. Both windows live through the whole list, so a difference in carried-over state
 * can surface in a later row.
 */
#include "web/web_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "model/population_run.h"
#include "numeric/exceptions.h"
#include "numeric/fp_environment.h"
#include "numeric/text/format_settings.h"
#include "tests/support/fake_window.h"
#include "tests/support/field_row.h"
#include "tests/support/reference_run.h"
#include "web/rgba_picture.h"

namespace {

// Indexed by the value of TResultLabel, so the order matters. to_array takes its size from the
// list, so a list whose length differs from kResultLabelCount does not compile.
const std::array<const char*, kResultLabelCount> kLabelNames =
    std::to_array({"Label7", "Label10", "Label23", "Label17", "Label18"});

TEST(WebWindow, StartsWithEmptyFieldsTheLabelsNamesAndNoPicture) {
  const TWebWindow window;
  for (std::size_t f = 0; f < kFieldCount; ++f)
    EXPECT_EQ(window.FieldText(static_cast<TField>(f)), "");
  for (std::size_t i = 0; i < kResultLabelCount; ++i)
    EXPECT_EQ(window.Caption(static_cast<TResultLabel>(i)), kLabelNames[i]);
  // Nothing has asked for the canvas yet; once Canvas has been called, Picture points at it.
  EXPECT_EQ(window.Picture(), nullptr);
}

TEST(WebWindow, TheCanvasIsThePlotsAndStays) {
  TWebWindow window;
  TCanvas& canvas = window.Canvas();
  EXPECT_EQ(canvas.Raster().Width(), 500);
  EXPECT_EQ(canvas.Raster().Height(), 300);
  // Addresses are compared, not contents: a reference kept from an earlier call must still be the
  // picture that is shown.
  EXPECT_EQ(&window.Canvas(), &canvas);
  EXPECT_EQ(window.Picture(), &canvas);
}

TEST(WebWindow, KeepsFieldsAndCaptionsAndPassesProgressOn) {
  TWebWindow window;
  window.SetFieldText(TField::EditF, "0,25");
  window.SetCaption(TResultLabel::Label23, "1.5");
  EXPECT_EQ(window.FieldText(TField::EditF), "0,25");
  EXPECT_EQ(window.FieldText(TField::EditG), "");
  EXPECT_EQ(window.Caption(TResultLabel::Label23), "1.5");
  std::vector<std::pair<std::int64_t, std::int64_t>> told;
  window.ShowProgress(1, 2);  // nobody listens yet
  window.OnProgress = [&told](std::int64_t done, std::int64_t total) {
    told.push_back({done, total});
  };
  window.ShowProgress(3, 4);
  // The pair 1, 2, told before a listener was set, must be dropped and not delivered late.
  EXPECT_EQ(told, (std::vector<std::pair<std::int64_t, std::int64_t>>{{3, 4}}));
}

// Gives the message of the Exception that run throws, or an empty text if it ends normally, so
// comparing two results also catches a fault on one side alone. Exceptions of other types pass
// through and fail the test.
std::string FaultOf(const std::function<void()>& run) {
  try {
    run();
    return "";
  } catch (const Exception& e) {
    return e.Message;
  }
}

// The window of the page's worker under the real run, runs in a row (each starting from
// the pen the last one left, one of them ending in a fault), against the transcribed run on the
// tests' window.
TEST(WebWindow, RunsAsTheReferenceWindowDoes) {
  SetFloatingPointEnvironment();
  // The rows below write their decimals with a point, so the separator must be set before the
  // first run.
  DefaultFormatSettings = {U'.', U','};
  TWebWindow window;
  TFakeWindow reference;
  const std::vector<TFieldRow> runs = {{.A = "2",
                                        .B = "0.5",
                                        .C = "0.1",
                                        .D = "0.8",
                                        .F = "0.2",
                                        .G = "0.3",
                                        .X1 = "1",
                                        .Y1 = "1",
                                        .N = "4"},
                                       {.A = "3.7",
                                        .B = "3.7",
                                        .C = "0.01",
                                        .D = "0.9",
                                        .F = "0.2",
                                        .G = "0.5",
                                        .X1 = "0.2",
                                        .Y1 = "0.6",
                                        .N = "40"},  // leaves the plot
                                       {.A = "0.5",
                                        .B = "0.1",
                                        .C = "0",
                                        .D = "0.5",
                                        .F = "0.1",
                                        .G = "0.2",
                                        .X1 = "1",
                                        .Y1 = "1",
                                        .N = "30"}};
  for (const auto& fields : runs) {
    for (std::size_t f = 0; f < kFieldCount; ++f)
      window.SetFieldText(static_cast<TField>(f), fields[static_cast<TField>(f)]);
    reference.Fields = fields;
    EXPECT_EQ(FaultOf([&] { PopulationRun(window); }), FaultOf([&] { ReferenceRun(reference); }));
    for (std::size_t i = 0; i < kResultLabelCount; ++i)
      EXPECT_EQ(window.Caption(static_cast<TResultLabel>(i)), reference.Captions[i]);
    const TRaster &a = window.Picture()->Raster(), &e = reference.Plot->Raster();
    // The length comes from the worker window's raster and serves for both, which relies on the
    // two rasters having the same size.
    EXPECT_TRUE(std::equal(a.Bytes(), a.Bytes() + a.BytesPerLine() * a.Height(), e.Bytes()));
  }
}

TEST(RgbaPicture, EveryPixelInOrderOpaque) {
  TRaster raster(3, 2);
  const TColor colors[] = {{1, 2, 3},    {4, 5, 6},    {7, 8, 9},
                           {10, 11, 12}, {13, 14, 15}, {250, 128, 0}};
  // Fills row by row: i = 4 lands at x = 1, y = 1 with colour {13, 14, 15} and must come out as
  // bytes 16 to 18, with the alpha in byte 19.
  for (int i = 0; i < 6; ++i) raster.SetPixel(i % 3, i / 3, colors[i]);
  const std::vector<std::uint8_t> rgba = RgbaPicture(raster);
  ASSERT_EQ(rgba.size(), 24u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(rgba[4 * i], colors[i].R);
    EXPECT_EQ(rgba[4 * i + 1], colors[i].G);
    EXPECT_EQ(rgba[4 * i + 2], colors[i].B);
    EXPECT_EQ(rgba[4 * i + 3], 255);
  }
}

}  // namespace
