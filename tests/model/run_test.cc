/*
 * Runs the whole simulation in fake windows and compares what it leaves behind: result labels,
 * fault text, raster bytes and pen state. A test gives the field texts to the fixture, which fills
 * its window, calls PopulationRun and hands back the captured outcome; expected pictures are drawn
 * separately on a canvas from hand-computed points. The window outlives a run, so a test can start
 * afresh or run again on the canvas, labels and pen that the previous run left. The cases go from
 * ordinary growth through rounding and clipping to overflow, unreadable fields and locale
 * separators.
 */
#include "model/population_run.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "model/curve_table.h"
#include "numeric/exceptions.h"
#include "numeric/text/format_settings.h"
#include "tests/support/fake_window.h"
#include "tests/support/field_row.h"
#include "tests/support/reference_run.h"
#include "tests/support/run_outcome.h"

namespace {

using TFields = TFieldRow;
using TPolyline = std::vector<TPoint>;

// In drawing order, which matters wherever curves overlap: the later colour covers the earlier
// one, so yellow ends on top. The same order holds for the captions.
const std::array<TColor, kCurveCount> kCurveColors =
    std::to_array({clGray, clRed, clBlue, clGreen, clYellow});

// The picture of a first run drawn from explicit points: the frame with the default pen,
// then each curve from the pen start.
std::vector<std::uint8_t> ExpectedPicture(const std::array<TPolyline, kCurveCount>& curves) {
  TCanvas canvas(500, 300);
  // The frame has to come before the pen is widened: at this point the pen is still one pixel wide
  // and black, as in the first run of a window. A later run in the same window has a different
  // frame, so this picture does not fit it.
  canvas.Rectangle(0, 0, 500, 300);
  canvas.Pen.Width = 3;
  for (std::size_t c = 0; c < kCurveCount; ++c) {
    // Each curve starts again from here, so its first LineTo joins (0, 250) to its own point in
    // column 0. A start value of 1 makes that segment empty; 0.5 gives a short vertical stroke
    // down to y = 263.
    canvas.MoveTo(0, 250);
    canvas.Pen.Color = kCurveColors[c];
    for (const TPoint& p : curves[c]) canvas.LineTo(p.X, p.Y);
  }
  const TRaster& r = canvas.Raster();
  // Copies the pixels out, because the canvas and its raster end with this function.
  return {r.Bytes(), r.Bytes() + r.BytesPerLine() * r.Height()};
}

// The points of a curve that keeps one value for n steps, 25 pixels apart from column 0:
// Constant(263, 3) is (0, 263), (25, 263), (50, 263).
TPolyline Constant(std::int32_t y, int n) {
  TPolyline line;
  for (int i = 0; i < n; ++i) line.push_back({25 * i, y});
  return line;
}

// Holds one window for the test, so that At and the run helpers all look at the same canvas. A
// test that uses Run twice can inspect only the second picture through At; the first survives only
// in its returned outcome.
class RunTest : public ::testing::Test {
 protected:
  // The separators are a global that CommaLocaleReadsAndWritesCommas changes, so they are set
  // again before every test here.
  void SetUp() override { DefaultFormatSettings = {U'.', U','}; }

  // A run in a newly opened window.
  TRunOutcome Run(const TFields& fields) {
    window = TFakeWindow();
    return RunAgain(fields);
  }
  // A further run in the same window.
  TRunOutcome RunAgain(const TFields& fields) {
    // Only the field texts are replaced. Labels, picture, pen colour and pen width stay as the
    // last run left them, which is what the tests of the next frame depend on.
    window.Fields = fields;
    return RunAndCapture(window, [](TRunWindow& w) { PopulationRun(w); });
  }

  static std::array<std::string, kResultLabelCount> Labels(const std::string& all) {
    std::array<std::string, kResultLabelCount> labels;
    labels.fill(all);
    return labels;
  }

  TColor At(int x, int y) const { return window.Plot->Raster().Pixel(x, y); }

  TFakeWindow window;
};

TEST_F(RunTest, WorkedExample) {
  const auto outcome = Run({.A = "2",
                            .B = "0.5",
                            .C = "0.1",
                            .D = "0.8",
                            .F = "0.2",
                            .G = "0.3",
                            .X1 = "1",
                            .Y1 = "1",
                            .N = "4"});
  EXPECT_EQ(outcome.Fault, "");
  EXPECT_EQ(outcome.Captions, std::to_array<std::string>({"16", "2", "1.89", "1.23", "1.92"}));
  // Four steps draw four points, each the value before its step: curve 1 shows 1, 2, 4, 8 and ends
  // at y = 275 - 200 = 75. The label shows 16, the value after the fourth step, which is never
  // plotted.
  const auto expected = ExpectedPicture({{
      {{0, 250}, {25, 225}, {50, 175}, {75, 75}},
      {{0, 250}, {25, 237}, {50, 228}, {75, 225}},
      {{0, 250}, {25, 240}, {50, 232}, {75, 228}},
      {{0, 250}, {25, 245}, {50, 242}, {75, 243}},
      {{0, 250}, {25, 246}, {50, 240}, {75, 234}},
  }});
  EXPECT_TRUE(outcome.Pixels == expected);
  EXPECT_EQ(At(75, 75), clGray);
  EXPECT_EQ(At(75, 234), clYellow);
  EXPECT_EQ(At(0, 250), clYellow);  // yellow on top
  EXPECT_EQ(outcome.PenPos, (TPoint{75, 234}));
  EXPECT_EQ(outcome.PenColor, clYellow);
  EXPECT_EQ(outcome.PenWidth, 3);
}

TEST_F(RunTest, NoStepsDrawOnlyTheFrameAndShowTheStartValues) {
  // Zero and negative counts are valid input and mean no steps. The last text is the lowest 32-bit
  // integer, from which even N - 1 would leave the range.
  for (const char* n : {"0", "-5", "-2147483648"}) {
    const auto outcome = Run({.A = "2",
                              .B = "0.5",
                              .C = "0.1",
                              .D = "0.8",
                              .F = "0.2",
                              .G = "0.3",
                              .X1 = "1.5",
                              .Y1 = "2.25",
                              .N = n});
    EXPECT_EQ(outcome.Fault, "");
    EXPECT_EQ(outcome.Captions, std::to_array<std::string>({"1.5", "1.5", "1.5", "1.5", "2.25"}));
    // Empty curves still move the pen to (0, 250) and set its colour, but leave no pixel.
    EXPECT_TRUE(outcome.Pixels == ExpectedPicture({}));
    EXPECT_EQ(outcome.PenPos, (TPoint{0, 250}));
  }
}

TEST_F(RunTest, HalfRoundsToEvenOnThePlotAndInTheResult) {
  // Every curve constant at 0.5: 25 * 0.5 = 12.5 rounds to 12, so y = 263.
  const auto outcome = Run({.A = "1",
                            .B = "0",
                            .C = "0",
                            .D = "1",
                            .F = "0",
                            .G = "0",
                            .X1 = "0.5",
                            .Y1 = "0.5",
                            .N = "3"});
  EXPECT_TRUE(outcome.Pixels ==
              ExpectedPicture({Constant(263, 3), Constant(263, 3), Constant(263, 3),
                               Constant(263, 3), Constant(263, 3)}));
  EXPECT_EQ(outcome.Captions, Labels("0.5"));
  // The same tie in the labels: 0.125 * 100 = 12.5 rounds to 12, giving 0.12, where rounding half
  // up would give 0.13. With N = 0 the start values reach the labels without any arithmetic on the
  // way.
  EXPECT_EQ(Run({.A = "1",
                 .B = "0",
                 .C = "0",
                 .D = "1",
                 .F = "0",
                 .G = "0",
                 .X1 = "0.125",
                 .Y1 = "0.125",
                 .N = "0"})
                .Captions,
            Labels("0.12"));
}

TEST_F(RunTest, UnitGrowthIsAHorizontalLine) {
  // Curve 1 stays at 1 (y = 250); curves 2 to 4 fall to 0 (y = 275); the predators stay at 2.
  const auto outcome = Run(
      {.A = "1", .B = "1", .C = "0", .D = "1", .F = "0", .G = "0", .X1 = "1", .Y1 = "2", .N = "5"});
  // The first step takes (1 - 1 * 1) * 1 = 0, and 0 then stays 0. Column 0 still shows the start
  // value 1.
  const TPolyline falling = {{0, 250}, {25, 275}, {50, 275}, {75, 275}, {100, 275}};
  EXPECT_TRUE(outcome.Pixels ==
              ExpectedPicture({Constant(250, 5), falling, falling, falling, Constant(225, 5)}));
  EXPECT_EQ(outcome.Captions, std::to_array<std::string>({"1", "0", "0", "0", "2"}));
}

TEST_F(RunTest, StepsPastThePlotAreClippedButCounted) {
  // The plot's columns are 0 to 499 and the last point lies at 25 N - 25, so N = 21 is the first
  // count whose last point, x = 500, falls outside.
  for (const char* n : {"21", "22", "23", "30"}) {
    const auto outcome = Run(
        {.A = "1", .B = "0", .C = "0", .D = "1", .F = "0", .G = "0", .X1 = "1", .Y1 = "2", .N = n});
    const int drawn = std::stoi(n);
    EXPECT_TRUE(outcome.Pixels ==
                ExpectedPicture({Constant(250, drawn), Constant(250, drawn), Constant(250, drawn),
                                 Constant(250, drawn), Constant(225, drawn)}))
        << n;
    // Clipping affects pixels only: the pen position still follows the points beyond the right
    // edge.
    EXPECT_EQ(outcome.PenPos, (TPoint{25 * drawn - 25, 225}));
  }
  // 2^30 * 10^-6 after thirty doublings, all of them counted.
  EXPECT_EQ(Run({.A = "2",
                 .B = "0",
                 .C = "0",
                 .D = "1",
                 .F = "0",
                 .G = "0",
                 .X1 = "0.000001",
                 .Y1 = "1",
                 .N = "30"})
                .Captions[0],
            "1073.74");
}

// With F = 0 the predators drop out of the prey's step, which leaves the harvest curve's
// recurrence. Both curves then have the same points and pen width, so the green one, drawn later,
// must cover every blue pixel.
TEST_F(RunTest, WithoutPredationThePreyFollowsTheHarvestCurve) {
  const auto outcome = Run({.A = "1.5",
                            .B = "0.2",
                            .C = "0.1",
                            .D = "0.5",
                            .F = "0",
                            .G = "0",
                            .X1 = "1",
                            .Y1 = "1",
                            .N = "6"});
  EXPECT_EQ(outcome.Captions[3], outcome.Captions[2]);
  EXPECT_EQ(outcome.Captions[4], "0.02");  // 0.5^6 = 0.015625
  for (int y = 0; y < 300; ++y) {
    for (int x = 0; x < 500; ++x) ASSERT_NE(At(x, y), clBlue) << x << "," << y;  // all under green
  }
}

TEST_F(RunTest, SecondRunDiffersOnlyInItsFrame) {
  const TFields fields = {.A = "2",
                          .B = "0.5",
                          .C = "0.1",
                          .D = "0.8",
                          .F = "0.2",
                          .G = "0.3",
                          .X1 = "1",
                          .Y1 = "1",
                          .N = "4"};
  const auto first = Run(fields);
  const auto second = RunAgain(fields);
  EXPECT_EQ(first.Captions, second.Captions);
  for (int y = 0; y < 300; ++y) {
    for (int x = 0; x < 500; ++x) {
      // Rows are packed without padding, three bytes to a pixel: pixel (2, 1) starts at byte (500
      // + 2) * 3 = 1506.
      const std::size_t i = (y * 500 + x) * 3;
      const TColor a{first.Pixels[i], first.Pixels[i + 1], first.Pixels[i + 2]};
      const TColor b{second.Pixels[i], second.Pixels[i + 1], second.Pixels[i + 2]};
      // Where no curve covers it, the frame was black and one pixel wide, now yellow and
      // two pixels wide on the raster.
      const bool outer = x == 0 || y == 0 || x == 499 || y == 299;
      const bool inner = !outer && (x == 1 || y == 1 || x == 498 || y == 298);
      // No curve is black or white, so black on the edge means bare frame and white just inside it
      // means bare background. Only those pixels may change; a curve pixel has to keep its colour,
      // since curves are drawn over the frame.
      const bool frame_shows = (outer && a == clBlack) || (inner && a == clWhite);
      ASSERT_EQ(b, frame_shows ? clYellow : a) << x << "," << y;
    }
  }
}

TEST_F(RunTest, FaultInCurveThreeLeavesItsPenForTheNextFrame) {
  // From X1 = 0 curves 1 and 2 stay at 0; the harvest curve goes to -c = 1e17, then
  // a * 1e17 = 1e309 overflows at its second update.
  const auto failed = Run({.A = "1e292",
                           .B = "0",
                           .C = "-1e17",
                           .D = "1",
                           .F = "0",
                           .G = "0",
                           .X1 = "0",
                           .Y1 = "1",
                           .N = "4"});
  EXPECT_EQ(failed.Fault, "EOverflow: Floating point overflow");
  EXPECT_EQ(failed.Captions,
            std::to_array<std::string>({"0", "0", "Label23", "Label17", "Label18"}));
  EXPECT_EQ(failed.PenColor, clBlue);
  EXPECT_EQ(failed.PenWidth, 3);
  // 25 * 1e17 = 2.5e18 still fits in 64 bits, so the point is drawn, and its y is held at the
  // lowest 32-bit value instead of wrapping.
  EXPECT_EQ(failed.PenPos, (TPoint{25, INT32_MIN}));  // the last good point, 1e17 far up
  EXPECT_EQ(At(1, 100), clBlue);                      // its segment up from (0, 275)
  EXPECT_EQ(At(0, 275), clBlue);
  EXPECT_EQ(At(50, 275), clRed);  // no third point

  const auto next = RunAgain(
      {.A = "1", .B = "0", .C = "0", .D = "1", .F = "0", .G = "0", .X1 = "1", .Y1 = "1", .N = "4"});
  EXPECT_EQ(next.Fault, "");
  // The new frame is drawn with the pen the fault left, blue and three pixels wide. Centred on
  // column 0, it covers columns 0 and 1 of the raster and leaves column 2 white.
  EXPECT_EQ(At(0, 0), clBlue);
  EXPECT_EQ(At(1, 150), clBlue);
  EXPECT_EQ(At(2, 150), clWhite);
}

TEST_F(RunTest, BadFieldsFailInReadingOrderBeforeAnythingIsDrawn) {
  struct TRow {
    TFields Fields;
    std::string Message;
  };
  // Where two fields are bad, the message shows which is read first: in the second row it names
  // G's text, so G is read before F. The last two rows set apart a number too large for a float,
  // which overflows, and the same text as a step count, which is not an integer at all.
  const TRow rows[] = {
      {{.A = "", .B = "", .C = "", .D = "", .F = "", .G = "", .X1 = "", .Y1 = "", .N = ""},
       "\"\" is an invalid float"},
      {{.A = "1",
        .B = "1",
        .C = "1",
        .D = "1",
        .F = "bad f",
        .G = "bad g",
        .X1 = "1",
        .Y1 = "1",
        .N = "1"},
       "\"bad g\" is an invalid float"},
      {{.A = "1",
        .B = "1",
        .C = "1",
        .D = "1",
        .F = "1",
        .G = "1",
        .X1 = "1",
        .Y1 = " 1 x",
        .N = "1"},
       "\" 1 x\" is an invalid float"},
      {{.A = "1",
        .B = "1",
        .C = "1",
        .D = "1",
        .F = "1",
        .G = "1",
        .X1 = "1",
        .Y1 = "1",
        .N = "1.0"},
       "\"1.0\" is an invalid integer"},
      {{.A = "1",
        .B = "1",
        .C = "1",
        .D = "1",
        .F = "1",
        .G = "1",
        .X1 = "1e400",
        .Y1 = "1",
        .N = "1"},
       "Floating point overflow"},
      {{.A = "1",
        .B = "1",
        .C = "1",
        .D = "1",
        .F = "1",
        .G = "1",
        .X1 = "1",
        .Y1 = "1",
        .N = "1e400"},
       "\"1e400\" is an invalid integer"},
  };
  for (const auto& row : rows) {
    TFakeWindow fresh;
    fresh.Fields = row.Fields;
    const auto outcome = RunAndCapture(fresh, [](TRunWindow& w) { PopulationRun(w); });
    // The colon and space come before the message in the fault text, so this pins where the
    // message begins while leaving the exception's class name open.
    EXPECT_NE(outcome.Fault.find(": " + row.Message), std::string::npos) << outcome.Fault;
    EXPECT_TRUE(outcome.Pixels.empty());  // the plot still has no picture
    EXPECT_EQ(outcome.Captions, fresh.Captions);
    EXPECT_EQ(fresh.Captions[0], "Label7");
  }
}

// Every field is read: a text that does not convert, in any one of them, ends the run with
// its message, in the program and in the step-by-step reference alike (a field that neither
// reads would pass every other test).
TEST_F(RunTest, EveryFieldIsRead) {
  const TFields worked = {.A = "2",
                          .B = "0.5",
                          .C = "0.1",
                          .D = "0.8",
                          .F = "0.2",
                          .G = "0.3",
                          .X1 = "1",
                          .Y1 = "1",
                          .N = "4"};
  const std::pair<const char*, void (*)(TRunWindow&)> runs[] = {{"the program", PopulationRun},
                                                                {"the reference", ReferenceRun}};
  for (std::size_t f = 0; f < kFieldCount; ++f) {
    TFields fields = worked;
    // One bad field at a time, so the reading order cannot hide it. The text "x" is neither a
    // float nor an integer, which makes it suit N as well as the coefficients.
    fields[static_cast<TField>(f)] = "x";
    for (const auto& [who, run] : runs) {
      TFakeWindow fresh;
      fresh.Fields = fields;
      const auto outcome = RunAndCapture(fresh, run);
      EXPECT_TRUE(outcome.Fault.find(": \"x\" is an invalid") != std::string::npos)
          << who << " does not read field " << f << " (" << kFieldRowMembers[f].Name << "): '"
          << outcome.Fault << "'";
    }
  }
}

TEST_F(RunTest, ResultBeyondSixtyFourBitsFailsAfterItsCurveIsDrawn) {
  // 10^16 still plots; 10^17 * 100 is outside the 64-bit range of Round.
  const auto outcome = Run({.A = "10",
                            .B = "0",
                            .C = "0",
                            .D = "1",
                            .F = "0",
                            .G = "0",
                            .X1 = "1",
                            .Y1 = "1",
                            .N = "17"});
  EXPECT_EQ(outcome.Fault, "EInvalidOp: Invalid floating point operation");
  EXPECT_EQ(outcome.Captions[0], "Label7");
  EXPECT_EQ(outcome.PenColor, clGray);
  // The seventeenth and last point is 10^16 in column 25 * 16 = 400, and 25 * 10^16 fits in 64
  // bits. Only the result, 10^17 * 100 = 10^19, passes the limit of about 9.22 * 10^18, so the
  // curve is complete when the fault comes.
  EXPECT_EQ(outcome.PenPos, (TPoint{400, INT32_MIN}));
  EXPECT_EQ(At(25, 0), clGray);  // the segment up from 10 to 100
}

TEST_F(RunTest, PointBeyondSixtyFourBitsFailsBeforeItIsDrawn) {
  const auto outcome = Run({.A = "1e9",
                            .B = "0",
                            .C = "0",
                            .D = "1",
                            .F = "0",
                            .G = "0",
                            .X1 = "1",
                            .Y1 = "1",
                            .N = "5"});  // 1e18 at step 3
  EXPECT_NE(outcome.Fault.find("Invalid floating point operation"), std::string::npos);
  // The pen rests on the second point, 1e9. The third would need 25 * 1e18 = 2.5e19, beyond 64
  // bits, and the fault comes before the pen moves there.
  EXPECT_EQ(outcome.PenPos, (TPoint{25, INT32_MIN}));
}

// The second step gives 1e-400, below the smallest double, so the value becomes 0 and the run goes
// on. Overflow, by contrast, ends a run.
TEST_F(RunTest, UnderflowIsSilent) {
  const auto outcome = Run({.A = "1e-200",
                            .B = "0",
                            .C = "0",
                            .D = "1",
                            .F = "0",
                            .G = "0",
                            .X1 = "1",
                            .Y1 = "1",
                            .N = "2"});
  EXPECT_EQ(outcome.Fault, "");
  EXPECT_EQ(outcome.Captions[0], "0");
}

TEST_F(RunTest, HugeValuesLeaveThePlotAtTheTopNotWrappedBelowIt) {
  // Curve 1 jumps to 1e8, whose y (275 - 2.5e9) lies outside 32 bits. Curves 2 to 5 fall to
  // 0, so column 1 above row 249 belongs to curve 1 alone (column 0 is the frame's).
  const auto outcome = Run({.A = "1e8",
                            .B = "1e8",
                            .C = "0",
                            .D = "0",
                            .F = "0",
                            .G = "0",
                            .X1 = "1",
                            .Y1 = "1",
                            .N = "2"});
  EXPECT_EQ(outcome.Fault, "");
  EXPECT_EQ(At(1, 100), clGray);
  EXPECT_EQ(At(1, 1), clGray);
  // 275 - 2.5e9 = -2499999725, whose low 32 bits read as a signed number are +1794967571, far
  // below the bottom edge.
  EXPECT_EQ(At(1, 290), clWhite);  // the low 32 bits would have sent the line down here
}

TEST_F(RunTest, StepsBeyondThirtyTwoBitsOfXStayOffThePlot) {
  // Every curve settles at once; from N of about 86 million 25 I - 25 leaves 32 bits, and
  // wrapped x values would come back across the plot from about N = 172 million.
  const TFields settled = {
      .A = "0", .B = "0", .C = "0", .D = "0", .F = "0", .G = "0", .X1 = "1", .Y1 = "1", .N = "30"};
  // Thirty steps end at x = 725, past the right edge, so this short run already shows everything
  // that a longer one can put on the plot.
  const auto short_run = Run(settled);
  TFields longest = settled;
  longest.N = "2147483647";
  const auto long_run = Run(longest);
  EXPECT_EQ(long_run.Fault, "");
  EXPECT_TRUE(long_run.Pixels == short_run.Pixels);
  EXPECT_EQ(long_run.Captions, short_run.Captions);
  // The last x would be 25 * 2147483647 - 25 = 53687091150; it is held at the highest 32-bit
  // value.
  EXPECT_EQ(long_run.PenPos, (TPoint{INT32_MAX, 275}));
}

TEST_F(RunTest, CommaLocaleReadsAndWritesCommas) {
  DefaultFormatSettings = {U',', 0xA0};
  const auto outcome = Run({.A = "2",
                            .B = "0,5",
                            .C = "0,1",
                            .D = "0,8",
                            .F = "0,2",
                            .G = "0,3",
                            .X1 = "1",
                            .Y1 = "1",
                            .N = "4"});
  EXPECT_EQ(outcome.Captions, std::to_array<std::string>({"16", "2", "1,89", "1,23", "1,92"}));
  // With a comma as the decimal separator, a point is no longer accepted: B is the one field
  // written with it, and the fault quotes its text.
  EXPECT_NE(Run({.A = "2",
                 .B = "0.5",
                 .C = "0,1",
                 .D = "0,8",
                 .F = "0,2",
                 .G = "0,3",
                 .X1 = "1",
                 .Y1 = "1",
                 .N = "4"})
                .Fault.find("\"0.5\""),
            std::string::npos);
}

}  // namespace
