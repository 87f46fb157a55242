// The run as the program computes it (points that cannot touch the plot skipped, curves 4
// and 5 stepped once, steady states skipped, the four models stepped together in a hot loop
// that hands every step needing a closer look to the step-by-step path) against the run
// transcribed step by step: the same picture, captions, pen and fault, bit for bit.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "model/curve_trace.h"
#include "model/population_run.h"
#include "numeric/exceptions.h"
#include "numeric/text/format_settings.h"
#include "tests/support/fake_window.h"
#include "tests/support/field_row.h"
#include "tests/support/reference_run.h"
#include "tests/support/run_outcome.h"

namespace {

using TFields = TFieldRow;

// Each call builds its own window, so no caption, pixel or pen state carries over from one run to
// the next.
TRunOutcome Outcome(const TFields& fields, const std::function<void(TRunWindow&)>& run) {
  TFakeWindow window;
  window.Fields = fields;
  return RunAndCapture(window, run);
}

// The fields come by value because each step count is written into N as text; both runs then start
// from the same fields. The details streamed after the comparison are worked out only when it
// fails.
void ExpectSameAsReference(TFields fields, const std::vector<std::int32_t>& steps) {
  for (const std::int32_t n : steps) {
    fields.N = std::to_string(n);
    const auto expected = Outcome(fields, [](TRunWindow& w) { ReferenceRun(w); });
    const auto actual = Outcome(fields, [](TRunWindow& w) { PopulationRun(w); });
    EXPECT_TRUE(actual == expected) << "N = " << n << ": " << FirstDifference(actual, expected)
                                    << "; fault '" << expected.Fault << "'";
  }
}

// Both ends are included: Range(1, 80) gives 80 counts, and a start above the end gives none. The
// end must stay below the largest int32, because the counter steps past it before the loop stops.
std::vector<std::int32_t> Range(std::int32_t from, std::int32_t to) {
  std::vector<std::int32_t> steps;
  for (std::int32_t n = from; n <= to; ++n) steps.push_back(n);
  return steps;
}

class EquivalenceTest : public ::testing::Test {
 protected:
  // The rows below write their fractions with a full stop, so the settings are assigned before
  // each test instead of being left as they were.
  void SetUp() override { DefaultFormatSettings = {U'.', U','}; }
};

TEST_F(EquivalenceTest, WholeRuns) {
  struct TRow {
    const char* What;
    TFields Fields;  // N taken from Steps
    std::vector<std::int32_t> Steps;
  };
  // In the periodic row A = -1 and B = 0 flip X at each step: curve 2 goes 0.3, -0.3, 0.3, and
  // curve 3, with C = 0.1, goes 0.3, -0.4, 0.3. Its consecutive step counts end the run on both
  // phases, so a skip of the steady state that is off by one step shows up as a different result.
  const TRow rows[] = {
      {"worked example",
       {.A = "2",
        .B = "0.5",
        .C = "0.1",
        .D = "0.8",
        .F = "0.2",
        .G = "0.3",
        .X1 = "1",
        .Y1 = "1",
        .N = ""},
       {0, 1, 4, 21, 22, 23}},
      {"convergent",
       {.A = "0.5",
        .B = "0.1",
        .C = "0",
        .D = "0.5",
        .F = "0.1",
        .G = "0.2",
        .X1 = "1",
        .Y1 = "1",
        .N = ""},
       {1, 1500, 2500, 100000}},
      {"periodic",
       {.A = "-1",
        .B = "0",
        .C = "0.1",
        .D = "1",
        .F = "0",
        .G = "0",
        .X1 = "0.3",
        .Y1 = "0.5",
        .N = ""},
       Range(1, 80)},
      {"quick settling",
       {.A = "0.01",
        .B = "0.1",
        .C = "0",
        .D = "0.01",
        .F = "0.1",
        .G = "0.2",
        .X1 = "1",
        .Y1 = "1",
        .N = ""},
       Range(150, 400)},
      {"never repeating",
       {.A = "0.99999999",
        .B = "1",
        .C = "0",
        .D = "0.5",
        .F = "0.1",
        .G = "0.2",
        .X1 = "0.3",
        .Y1 = "0.5",
        .N = ""},
       {300000}},
      {"curve 1 overflows the plot late",
       {.A = "1.5",
        .B = "0",
        .C = "0",
        .D = "1",
        .F = "0",
        .G = "0",
        .X1 = "1e-300",
        .Y1 = "1",
        .N = ""},
       {1805, 1806, 1807, 5000}},
      {"predators fail the plot, prey go on",
       {.A = "0.5",
        .B = "0",
        .C = "0",
        .D = "1.5",
        .F = "0",
        .G = "0",
        .X1 = "1",
        .Y1 = "1",
        .N = ""},
       {90, 110, 500}},
      {"predators overflow",
       {.A = "0.5",
        .B = "0",
        .C = "0",
        .D = "1.5",
        .F = "0",
        .G = "0",
        .X1 = "1",
        .Y1 = "1",
        .N = ""},
       {2000}},
      {"prey result out of range",
       {.A = "1",
        .B = "0",
        .C = "-1e15",
        .D = "1",
        .F = "0",
        .G = "0",
        .X1 = "0",
        .Y1 = "1",
        .N = ""},
       {1000, 100000}},
      {"steep rise at the right edge",
       {.A = "1e9",
        .B = "0",
        .C = "0",
        .D = "1",
        .F = "0",
        .G = "0",
        .X1 = "1e-180",
        .Y1 = "1",
        .N = ""},
       {21, 22, 23}},
      {"underflow to zero",
       {.A = "1e-200",
        .B = "0",
        .C = "0",
        .D = "1e-200",
        .F = "0",
        .G = "0",
        .X1 = "1",
        .Y1 = "1",
        .N = ""},
       {2, 3, 50}},
  };
  for (const auto& row : rows) {
    // The comparison's own message gives N and the fault but not the row, so the trace names it.
    SCOPED_TRACE(row.What);
    ExpectSameAsReference(row.Fields, row.Steps);
  }
}

// With A = 1 and B = -0.001 a step adds 0.001 X squared to X, so 1/X falls by about 0.001 a step.
// From 1000, at X = 0.001, that takes about a million steps to reach zero, where X runs away; N =
// 2000000 leaves room beyond it. What the other models have finished by then must stay hidden, as
// it would if the curves were drawn in turn.
TEST_F(EquivalenceTest, FaultInCurveTwoHidesLaterCurvesThatFinishFirst) {
  // Curve 2 grows slowly, then fails about a million steps in; curves 1, 3, 4 and 5 settle
  // within a few thousand steps, long before it, in the same loop.
  const TFields fields = {.A = "1",
                          .B = "-0.001",
                          .C = "0.1",
                          .D = "0.5",
                          .F = "0",
                          .G = "0",
                          .X1 = "0.001",
                          .Y1 = "1",
                          .N = "2000000"};
  const auto outcome = Outcome(fields, [](TRunWindow& w) { PopulationRun(w); });
  EXPECT_NE(outcome.Fault, "");
  // Curve 1 has its result, while the other four labels still show their start captions from the
  // layout table.
  EXPECT_EQ(outcome.Captions,
            std::to_array<std::string>({"0", "Label10", "Label23", "Label17", "Label18"}));
  EXPECT_EQ(outcome.PenColor, clRed);
  // A pixel takes three bytes, so i / 3 in the message is the pixel's index. Any other colour
  // would mean that a later curve had been drawn; the assertion stops at the first such pixel
  // instead of reporting each one.
  for (std::size_t i = 0; i < outcome.Pixels.size(); i += 3) {
    const TColor c{outcome.Pixels[i], outcome.Pixels[i + 1], outcome.Pixels[i + 2]};
    ASSERT_TRUE(c == clWhite || c == clBlack || c == clGray || c == clRed) << i / 3;
  }
  // The checks above pin the expected outcome itself, so this comparison cannot pass merely
  // because both runs are wrong in the same way.
  EXPECT_TRUE(outcome == Outcome(fields, [](TRunWindow& w) { ReferenceRun(w); }));
}

// One curve at a time, for cases that a whole run cannot reach (curve 1 would end it).
struct TCurveCase {
  const char* What;
  int Curve;  // 1 to 5
  TReferenceStart Start;
  // Each count replaces Start.N.
  std::vector<std::int32_t> Steps;
};

// The reference draws straight onto its canvas, while the trace only returns points, a pen
// position, a result and perhaps a fault. This function replays the trace on a second canvas, so
// that the two can be compared as pictures.
void ExpectCurveSameAsReference(const TCurveCase& c) {
  const TCoefficients k{.A = c.Start.A,
                        .B = c.Start.B,
                        .C = c.Start.C,
                        .D = c.Start.D,
                        .F = c.Start.F,
                        .G = c.Start.G};
  for (const std::int32_t n : c.Steps) {
    TReferenceStart start = c.Start;
    start.N = n;
    TCanvas expected(500, 300), actual(500, 300);
    // The width of 3 and the canvas width of 500 are repeated in the DrawnSteps call below; change
    // them together, or the trace is made for another plot than the one drawn here.
    expected.Pen.Width = actual.Pen.Width = 3;
    std::string expected_result;
    try {
      expected_result = ReferenceCurve(expected, c.Curve, start);
    } catch (const Exception& e) {
      // The prefix turns a fault into a string that is compared like a result, and keeps a fault's
      // message from passing for a result with the same text. An exception of another type is not
      // caught here and fails the test.
      expected_result = "fault: " + e.Message;
    }

    // Curves are numbered from 1, the tables from 0.
    const auto index = static_cast<std::size_t>(c.Curve - 1);
    const TCurve& curve = kCurves[index];
    const TTraceRequest request{n, DrawnSteps(500, 3), {}};
    const std::size_t job = kJobOfCurve[index];
    std::array<TPopulation, kJobs> starts{};
    starts[job] = {c.Start.X, c.Start.Y};
    // Only this curve's job is traced, so the zero starts of the other jobs do not matter. The
    // traces returned begin at the job's first curve, hence the subtraction: curve 5 has index 4,
    // and in a job that begins with curve 4, at index 3, it is element 1.
    const TCurveTrace trace =
        TraceJobs(job, job + 1, k, starts, request)[index - FirstCurveOfJob(job)];
    // The trace's points are line ends only, so the pen has to be put at the start of the curve
    // first; otherwise the first segment would begin wherever the pen stood.
    actual.MoveTo(0, 250);
    actual.Pen.Color = curve.Color;
    for (const TPoint& p : trace.Points) actual.LineTo(p.X, p.Y);
    // Points that cannot touch the plot are left out of the trace, so the last line may end short
    // of where the full run leaves its pen. This move draws nothing and makes the pen positions
    // comparable.
    actual.MoveTo(trace.PenEnd.X, trace.PenEnd.Y);
    std::string actual_result = trace.Result;
    // The trace hands its fault back as a stored exception instead of throwing it, so it is
    // rethrown here to read the message, which then replaces the result.
    if (trace.Fault) {
      try {
        std::rethrow_exception(trace.Fault);
      } catch (const Exception& e) {
        actual_result = "fault: " + e.Message;
      }
    }

    EXPECT_EQ(actual_result, expected_result) << c.What << ", N = " << n;
    EXPECT_EQ(actual.PenPos, expected.PenPos) << c.What << ", N = " << n;
    const TRaster &a = actual.Raster(), &e = expected.Raster();
    // Reads as many bytes from the second raster as the first one has, which relies on both
    // canvases having the same size.
    EXPECT_TRUE(std::equal(a.Bytes(), a.Bytes() + a.BytesPerLine() * a.Height(), e.Bytes()))
        << c.What << ", N = " << n;
  }
}

TEST_F(EquivalenceTest, SingleCurves) {
  // The fixed point at one follows from (A - X B) X with A = 2 and B = 1: 0.5 gives 0.75, then
  // 0.9375, and 1 gives 1 again. At the other extreme, 1.0000000000000002 is the double just above
  // 1: multiplying by it keeps changing X, yet leaves it within a billionth of 1 after 3000000
  // steps.
  const TCurveCase cases[] = {
      {"settling on zero", 2, {.A = 0.01, .B = 0.1}, Range(150, 400)},
      {"fixed point at one",
       2,
       {.A = 2, .B = 1, .C = 0, .D = 0, .F = 0, .G = 0, .X = 0.5},
       Range(1, 120)},
      {"period 2", 3, {.A = -1, .B = 0, .C = 0.1, .D = 0, .F = 0, .G = 0, .X = 0.3}, Range(1, 100)},
      {"period 4",
       2,
       {.A = 3.5, .B = 3.5, .C = 0, .D = 0, .F = 0, .G = 0, .X = 0.3},
       Range(1, 700)},
      {"period 480",
       2,
       {.A = 3.57163, .B = 3.57163, .C = 0, .D = 0, .F = 0, .G = 0, .X = 0.3},
       {8000, 8670, 8671, 8672, 9000, 12345, 40000}},
      {"period 15642",
       2,
       {.A = 3.85107, .B = 3.85107, .C = 0, .D = 0, .F = 0, .G = 0, .X = 0.3},
       {48000, 48409, 60000, 123457}},
      {"chaotic",
       2,
       {.A = 3.9, .B = 3.9, .C = 0, .D = 0, .F = 0, .G = 0, .X = 0.3},
       {1000, 1000000}},
      {"chaotic with harvest",
       3,
       {.A = 3.99, .B = 3.99, .C = 0.001, .D = 0, .F = 0, .G = 0, .X = 0.3},
       {5000, 500000}},
      {"overflowing late",
       2,
       {.A = 1, .B = -0.001, .C = 0, .D = 0, .F = 0, .G = 0, .X = 0.001},
       {2000000}},
      {"never repeating just above one",
       1,
       {.A = 1.0000000000000002, .B = 0, .C = 0, .D = 0, .F = 0, .G = 0, .X = 1},
       {3000000}},
      {"predators fail the plot alone",
       5,
       {.A = 0.5, .B = 0, .C = 0, .D = 1.5, .F = 0, .G = 0, .X = 1, .Y = 1},
       {95, 96, 97, 98, 99, 100, 200}},
      {"prey after a predator fault",
       4,
       {.A = 0.5, .B = 0, .C = 0, .D = 1.5, .F = 0, .G = 0, .X = 1, .Y = 1},
       {200, 1500}},
      {"predator cycle",
       5,
       {.A = -1, .B = 0, .C = 0.1, .D = 1, .F = 0.01, .G = 0.02, .X = 0.3, .Y = 0.5},
       Range(1, 300)},
  };
  for (const auto& c : cases) ExpectCurveSameAsReference(c);
}

}  // namespace
