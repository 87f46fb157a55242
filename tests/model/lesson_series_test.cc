/*
 * Holds the lesson series against reference runs: a start passes through Inputs into a series
 * function, the result is written as CSV, and CompareLessonCsv sets that text against the
 * reference's, an empty answer meaning agreement. Starts come from a fixed table followed by
 * random ones with a fixed seed, so a failure comes back on the next run. Smaller tests pin what a
 * comparison of whole runs would not explain: number text, field reading order, step caps, fault
 * lines, the one percent rule, and joining or cancelling partial orbit work. Some of them pick
 * table rows by index, so the order of the tables matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "model/cobweb_series.h"
#include "model/orbit_series.h"
#include "model/phase_series.h"
#include "model/precision_series.h"
#include "model/series_text.h"
#include "numeric/exceptions.h"
#include "numeric/text/format_settings.h"
#include "tests/support/exact_float.h"
#include "tests/support/fake_window.h"
#include "tests/support/lesson_reference.h"

namespace {

// Name serves only the failure messages; the numbers in Start decide what is tested.
struct TCase {
  const char* Name;
  TReferenceStart Start;  // a, b, c, d, f, g, X1, Y1, N
};

// Regroups the flat reference start into six coefficients, the starting pair and N, so that both
// sides of a comparison begin from the same doubles.
TLessonInputs Inputs(const TReferenceStart& s) {
  return {{s.A, s.B, s.C, s.D, s.F, s.G}, {s.X, s.Y}, s.N};
}

// Indexed by curve - 1, because the reference counts its curves from 1: curve 2 is LimitedGrowth.
// The prey-predator model has no entry, so loops over this table stop at 3.
constexpr TRecurrence kModelOfCurve[] = {TRecurrence::UnboundedGrowth, TRecurrence::LimitedGrowth,
                                         TRecurrence::LimitedGrowthWithHarvest};

// Tests below take rows 1, 2 and 4 by index, so a new row belongs at the end. The two harvest rows
// differ only in the sign of zero, which an ordinary == would not tell apart.
const TCase kCases[] = {
    {"WorkedExample", {2, 0.5, 0.1, 0.8, 0.2, 0.3, 1, 1, 4}},
    {"ChaoticLogistic", {3.9, 1, 0, 0.5, 0.01, 0.02, 0.2, 0.1, 300}},
    {"LogisticAtFour", {4, 1, 0.01, 0.9, 0.1, 0.2, 0.1, 0.3, 120}},
    {"PointFaultAtStep19", {10, 0, 0, 1, 0, 0, 1, 1, 30}},
    {"OverflowAtTheFirstUpdate", {1e300, -1e300, 0, 1, 1e300, 1, 1e10, 1e10, 50}},
    {"ResultFaultAfterFiveSteps", {1e4, -1e-8, 0, 1, 0, 0, 1, 1, 5}},
    {"PredatorsFailAlone", {1, 0, 0, 10, 0, 0, 0.5, 1, 40}},
    {"PlusZeroHarvest", {2.5, 1, 0, 0.5, 0.1, 0.1, 0.3, 0.2, 60}},
    {"MinusZeroHarvest", {2.5, 1, -0.0, 0.5, 0.1, 0.1, 0.3, 0.2, 60}},
    {"DownToSubnormals", {0.5, 1e-300, 0, 0.5, 0, 0, 1e-300, 1e-300, 1200}},
    {"NoSteps", {2, 0.5, 0.1, 0.8, 0.2, 0.3, 1, 1, 0}},
    {"NegativeN", {2, 0.5, 0.1, 0.8, 0.2, 0.3, 1, 1, -3}},
};

// Random starts of every kind: mostly tame, some growing past the plot or the doubles.
std::vector<TCase> RandomCases(int count, std::int32_t max_n) {
  // The seed is fixed and max_n scales only N, so a shorter list holds the same starts as the
  // beginning of a longer one, apart from N.
  std::mt19937_64 random(20261226);
  std::uniform_real_distribution<double> unit(0, 1);
  std::vector<TCase> cases;
  for (int i = 0; i < count; ++i) {
    TReferenceStart s;
    const bool wild = unit(random) < 0.2;
    // About one start in five is wild: A then stays below 2^119 and X below 2^59, against at most
    // 4 and 1 for the tame ones.
    s.A = wild ? std::ldexp(unit(random), static_cast<int>(unit(random) * 120)) : 4 * unit(random);
    s.B = unit(random) < 0.1 ? -unit(random) : 0.5 + unit(random);
    // About three in ten have a harvest of exactly 0; the others lie between -0.05 and 0.25, so
    // negative harvests occur too.
    s.C = unit(random) < 0.3 ? 0 : 0.3 * unit(random) - 0.05;
    s.D = 1.5 * unit(random);
    s.F = 0.5 * unit(random);
    s.G = 0.5 * unit(random);
    s.X = wild ? std::ldexp(unit(random), static_cast<int>(unit(random) * 60)) : unit(random);
    s.Y = unit(random);
    // The cast truncates, so N runs from 0 to max_n - 1 and a run without steps can turn up.
    s.N = static_cast<std::int32_t>(unit(random) * max_n);
    cases.push_back({"random", s});
  }
  return cases;
}

// Random cases share one name, so this text is what identifies a failing one. The shortest digits
// still tell neighbouring doubles apart, so the start can be typed back in exactly.
std::string Describe(const TReferenceStart& s) {
  return "a=" + ShortestText(s.A) + " b=" + ShortestText(s.B) + " c=" + ShortestText(s.C) +
         " d=" + ShortestText(s.D) + " f=" + ShortestText(s.F) + " g=" + ShortestText(s.G) +
         " X1=" + ShortestText(s.X) + " Y1=" + ShortestText(s.Y) + " N=" + std::to_string(s.N);
}

std::vector<TCase> AllCases(int random, std::int32_t max_n) {
  std::vector<TCase> all(std::begin(kCases), std::end(kCases));
  for (const TCase& c : RandomCases(random, max_n)) all.push_back(c);
  return all;
}

TEST(ShortestText, WritesTheFewestDigitsInTheTablesForm) {
  struct TRow {
    double Value;
    const char* Text;
  };
  // The rows straddle both changes of form: 1e14 is written out while 1e15 takes an exponent, and
  // 0.000001 is written out while 1.25e-7 takes one. The least subnormal needs just one digit,
  // 5E-324, since no other double is nearer to that text.
  const TRow rows[] = {
      {0.0, "0"},
      {-0.0, "-0"},
      {1, "1"},
      {-2.5, "-2.5"},
      {0.1, "0.1"},
      {0.30000000000000004, "0.30000000000000004"},
      {123456789012345, "123456789012345"},
      {1e15, "1E15"},
      {1.5e300, "1.5E300"},
      {0.000001, "0.000001"},
      {1.25e-7, "1.25E-7"},
      {4.9406564584124654e-324, "5E-324"},
      {1.7976931348623157e308, "1.7976931348623157E308"},
      {100, "100"},
      {1e14, "100000000000000"},
  };
  for (const TRow& row : rows) EXPECT_EQ(ShortestText(row.Value), row.Text) << row.Text;
  // Floats need the fewest digits among floats: widened to double first, 0.1f would read
  // 0.10000000149011612.
  EXPECT_EQ(ShortestText(0.1f), "0.1");
  // 2^24 + 1 has no float of its own; the literal is a tie that goes to the even neighbour,
  // 16777216.
  EXPECT_EQ(ShortestText(16777217.0f), "16777216");
  EXPECT_EQ(ShortestText(3.4028235e38f), "3.4028235E38");
  EXPECT_EQ(ShortestText(1e-45f), "1E-45");
}

TEST(CsvField, QuotesWhatWouldSplitTheRow) {
  EXPECT_EQ(CsvField("plain"), "plain");
  EXPECT_EQ(CsvField("a,b"), "\"a,b\"");
  // Inner quotes are doubled and the field is wrapped in a further pair, so say "x" ends in three
  // quotes.
  EXPECT_EQ(CsvField("say \"x\""), "\"say \"\"x\"\"\"");
}

TEST(LessonInputs, ReadAsTheRunReadsThem) {
  // The decimal separator comes first. These settings are shared by the whole program, hence the
  // reset at the end of the test.
  DefaultFormatSettings = {U',', U' '};
  TFakeWindow window;
  window.Fields = {"2,5", "0,5", "0,1", "0,8", "0,2", "0,3", "1", "1,5", "7"};
  const TLessonInputs in = ReadLessonInputs(window);
  EXPECT_EQ(in.K.A, 2.5);
  EXPECT_EQ(in.K.F, 0.2);
  EXPECT_EQ(in.Start.Y, 1.5);
  EXPECT_EQ(in.N, 7);
  // g is read before f, as the run reads it.
  window.Fields[4] = "x";
  // With both fields unreadable, the text quoted in the message shows which one was read first.
  window.Fields[5] = "y";
  try {
    ReadLessonInputs(window);
    FAIL() << "no fault";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message, "\"y\" is an invalid float");
  }
  DefaultFormatSettings = {U'.', U','};
}

TEST(PhaseSeries, IsTheReferenceRunsPreyPredatorCurves) {
  for (const TCase& c : AllCases(60, 1000)) {
    const std::string csv = PhaseCsv(PhaseSeries(Inputs(c.Start)));
    EXPECT_EQ(CompareLessonCsv(csv, ReferencePhaseCsv(c.Start)), "")
        << c.Name << ": " << Describe(c.Start);
  }
}

TEST(PhaseSeries, KeepsAtMostItsSteps) {
  // N is far above the cap, so Steps must come out as kPhaseSteps instead of N. The run has no
  // fault, so the number of points equals the cap as well.
  TReferenceStart s{1, 0, 0, 1, 0, 0, 0.5, 0.25, 2000000};
  const TPhaseSeries series = PhaseSeries(Inputs(s));
  EXPECT_EQ(series.Steps, kPhaseSteps);
  EXPECT_EQ(series.Points.size(), static_cast<std::size_t>(kPhaseSteps));
  EXPECT_FALSE(series.Fault);
}

TEST(PhaseSeries, NamesTheFaultInItsLastLine) {
  // The row that overflows in the update from step 1. Step 2 therefore keeps its line with empty
  // values, and the fault line names step 1, the phase and the exception's text.
  const TCase& c = kCases[4];
  const std::string csv = PhaseCsv(PhaseSeries(Inputs(c.Start)));
  EXPECT_EQ(csv,
            "step,X,Y\r\n1,10000000000,10000000000\r\n2,,\r\n"
            "fault,1,update,EOverflow: Floating point overflow\r\n");
}

TEST(CobwebSeries, IsTheReferenceRunsCurve) {
  for (const TCase& c : AllCases(60, 400)) {
    for (int curve = 1; curve <= 3; ++curve) {
      const TCobwebSeries series = CobwebSeries(Inputs(c.Start), kModelOfCurve[curve - 1]);
      EXPECT_EQ(CompareLessonCsv(CobwebCsv(series), ReferenceCobwebCsv(c.Start, curve)), "")
          << c.Name << ", model " << curve << ": " << Describe(c.Start);
    }
  }
}

TEST(CobwebSeries, SamplesTheMapOverTheVisitedRange) {
  const TReferenceStart s = kCases[1].Start;
  const TCobwebSeries series = CobwebSeries(Inputs(s), TRecurrence::LimitedGrowth);
  ASSERT_EQ(series.Map.size(), static_cast<std::size_t>(kMapSamples));
  // The sampled range must reach strictly beyond the visited values on both sides, hence the
  // strict comparisons below.
  const auto [low, high] = std::minmax_element(series.Values.begin(), series.Values.end());
  EXPECT_LT(series.From, *low);
  EXPECT_GT(series.To, *high);
  for (const TMapSample& sample : series.Map) {
    // ReferenceStep works in place, so X goes in as the sample's position and comes out as the
    // expected height; the copies keep the start intact for the next sample.
    double X = sample.X, Y = s.Y;
    ReferenceStep(2, s, X, Y);
    ASSERT_TRUE(sample.Good);
    // Compared as bits, so that a last-place difference or a zero of the wrong sign fails.
    EXPECT_EQ(__builtin_bit_cast(std::uint64_t, sample.Y), __builtin_bit_cast(std::uint64_t, X));
  }
  // The end samples must equal the bounds exactly, with no rounding left over from the spacing.
  EXPECT_EQ(series.Map.front().X, series.From);
  EXPECT_EQ(series.Map.back().X, series.To);
}

TEST(CobwebSeries, MarksTheSamplesWhoseUpdateOverflows) {
  // 1e300 times 1e9 is 1e309, past the largest double of about 1.8e308. The run records the fault,
  // yet the map is still sampled and its failing sample is marked instead of throwing.
  const TReferenceStart s{1e300, 1, 0, 0, 0, 0, 1e9, 0, 3};
  const TCobwebSeries series = CobwebSeries(Inputs(s), TRecurrence::UnboundedGrowth);
  EXPECT_TRUE(series.Fault);
  ASSERT_FALSE(series.Map.empty());
  EXPECT_FALSE(series.Map.back().Good);
}

TEST(PrecisionSeries, IsTheReferenceRunAndTheExactModelsPlainRuns) {
  for (const TCase& c : AllCases(40, 300)) {
    for (int curve = 1; curve <= 3; ++curve) {
      const TPrecisionSeries series = PrecisionSeries(Inputs(c.Start), kModelOfCurve[curve - 1]);
      EXPECT_EQ(CompareLessonCsv(PrecisionCsv(series), ReferencePrecisionCsv(c.Start, curve)), "")
          << c.Name << ", model " << curve << ": " << Describe(c.Start);
      // The parting steps are checked apart from the CSV; the pair holds the binary64 step first.
      const auto [b64, b32] = ReferencePartingSteps(c.Start, curve);
      EXPECT_EQ(series.Binary64Parts, b64) << c.Name << ", model " << curve;
      EXPECT_EQ(series.Binary32Parts, b32) << c.Name << ", model " << curve;
    }
  }
}

TEST(PrecisionSeries, SinglePrecisionPartsFirstInChaos) {
  // In the logistic map at a = 4 an error about doubles with a step, so the 29 significand bits
  // that single precision lacks cost it roughly 29 steps. Only the order is asserted.
  const TPrecisionSeries s = PrecisionSeries(Inputs(kCases[2].Start), TRecurrence::LimitedGrowth);
  EXPECT_GT(s.Binary32Parts, 5);
  EXPECT_GT(s.Binary64Parts, s.Binary32Parts);
}

// Parts(v, e) is checked against |v - e| * 100 > |e| worked out in rationals, where neither the
// difference nor the product rounds.
TEST(Parts, DecidesTheOnePercentExactly) {
  std::mt19937_64 random(36);
  std::uniform_real_distribution<double> unit(-1, 1);
  const auto exact = [](double v) { return FromDouble(v).Value(); };
  for (int i = 0; i < 20000; ++i) {
    // The exponent lies between -999 and 999, so the rule is tried across most of the double
    // range, with both signs.
    const double e = std::ldexp(unit(random), static_cast<int>(unit(random) * 1000));
    // Near the border: e (1 +- 1/100) moved a few units in the last place.
    double v = e * (i % 2 ? 1.01 : 0.99);
    // k starts between -3 and 3 and counts towards 0, moving v by one double a turn, up for a
    // positive k and down for a negative one.
    for (int k = static_cast<int>(unit(random) * 4); k != 0; k += k > 0 ? -1 : 1) {
      v = std::nextafter(v, k > 0 ? INFINITY : -INFINITY);
    }
    // Now and then the signs are opposed: the distance is then about twice |e|, which must count
    // as parted.
    if (i % 7 == 0) v = -v;
    const TExactRational d = abs(TExactRational(exact(v) - exact(e)));
    const bool parts = d * 100 > abs(exact(e));
    ASSERT_EQ(Parts(v, e), parts) << ShortestText(v) << " against " << ShortestText(e);
  }
  // Against 0 the allowance is itself 0: an equal value stays together, while even the least
  // subnormal parts. Infinity and NaN part from a finite value.
  EXPECT_FALSE(Parts(0, 0));
  EXPECT_TRUE(Parts(5e-324, 0));
  EXPECT_TRUE(Parts(INFINITY, 1));
  EXPECT_TRUE(Parts(NAN, 1));
}

struct TOrbitCase {
  const char* Name;
  TReferenceStart Start;
  TReferenceOrbit Orbit;
};

// Translates the reference's orbit description into the model's request, so that one table row
// drives both sides. A letter other than 'a' or 'b' selects C.
TOrbitRequest Request(const TReferenceOrbit& o) {
  TOrbitRequest r;
  r.Model = kModelOfCurve[o.Curve - 1];
  r.Parameter = o.Parameter == 'a'   ? TOrbitParameter::A
                : o.Parameter == 'b' ? TOrbitParameter::B
                                     : TOrbitParameter::C;
  r.From = o.From;
  r.To = o.To;
  r.M = o.M;
  r.T = o.T;
  r.K = o.K;
  return r;
}

// Rows 0 and 6 are taken by index below, so new rows belong at the end.
const TOrbitCase kOrbitCases[] = {
    {"LogisticOverA", {0, 1, 0, 0, 0, 0, 0.2, 0, 10}, {2, 'a', 2.5, 4, 31, 500, 64}},
    {"CyclesFoundInTheTransient",
     {3.2, 1, 0, 0, 0, 0, 0.3, 0, 10},
     {2, 'a', 3.2, 3.5, 4, 3000, 40}},
    {"OverB", {3.7, 1, 0, 0, 0, 0, 0.2, 0, 10}, {2, 'b', 0.5, 2, 9, 100, 30}},
    {"HarvestOverC", {3.5, 1, 0, 0, 0, 0, 0.4, 0, 10}, {3, 'c', 0, 0.5, 11, 300, 50}},
    {"PlusZeroHarvestOverA", {3, 1, 0, 0, 0, 0, 0.4, 0, 10}, {3, 'a', 2.8, 3.6, 7, 400, 50}},
    {"MinusZeroHarvestOverA", {3, 1, -0.0, 0, 0, 0, 0.4, 0, 10}, {3, 'a', 2.8, 3.6, 7, 400, 50}},
    {"UnboundedFaultsAtItsPoints", {1, 0, 0, 0, 0, 0, 1, 0, 10}, {1, 'a', 0.5, 12, 12, 10, 20}},
    {"UnboundedOverflowsInAnUpdate",
     {1, 0, 0, 0, 0, 0, 1e10, 0, 10},
     {1, 'a', 1e290, 1e300, 3, 0, 5}},
    {"NoTransient", {2, 1, 0, 0, 0, 0, 0.1, 0, 10}, {2, 'a', 1, 3, 5, 0, 10}},
    {"OneValue", {2, 1, 0, 0, 0, 0, 0.1, 0, 10}, {2, 'a', 3.3, 3.3, 1, 50, 8}},
    {"FallingRange", {2, 1, 0, 0, 0, 0, 0.1, 0, 10}, {2, 'a', 4, 3, 6, 200, 12}},
};

TEST(OrbitSeries, IsTheReferenceRunsCurveForEachParameter) {
  for (const TOrbitCase& c : kOrbitCases) {
    const TOrbitRequest r = Request(c.Orbit);
    // The bounds 0 and r.M ask for the whole diagram in one part.
    const std::string csv = OrbitCsv(OrbitSeries(Inputs(c.Start), r, 0, r.M), r);
    EXPECT_EQ(CompareLessonCsv(csv, ReferenceOrbitCsv(c.Start, c.Orbit)), "") << c.Name;
  }
}

TEST(OrbitSeries, RandomDiagramsAreTheReferenceRunsCurves) {
  // A generator separate from the one in RandomCases, so changing the draws here leaves the starts
  // as they were.
  std::mt19937_64 random(3600);
  std::uniform_real_distribution<double> unit(0, 1);
  for (const TCase& c : RandomCases(30, 10)) {
    TReferenceOrbit o;
    o.Curve = 1 + static_cast<int>(unit(random) * 3);
    o.Parameter = "abc"[static_cast<int>(unit(random) * 3)];
    // Over c the range begins between -2 and 2, otherwise between 0 and 4. To is never below From
    // here; a falling range is covered by the fixed table.
    o.From = 4 * unit(random) - (o.Parameter == 'c' ? 2 : 0);
    o.To = o.From + unit(random);
    // Adding 1 keeps M and K from being 0, whereas T may be 0.
    o.M = 1 + static_cast<std::int32_t>(unit(random) * 8);
    o.T = static_cast<std::int32_t>(unit(random) * 2000);
    o.K = 1 + static_cast<std::int32_t>(unit(random) * 100);
    const TOrbitRequest r = Request(o);
    const std::string csv = OrbitCsv(OrbitSeries(Inputs(c.Start), r, 0, r.M), r);
    EXPECT_EQ(CompareLessonCsv(csv, ReferenceOrbitCsv(c.Start, o)), "")
        << Describe(c.Start) << " model " << o.Curve << " over " << o.Parameter << " from "
        << ShortestText(o.From) << " to " << ShortestText(o.To) << ", M " << o.M << " T " << o.T
        << " K " << o.K;
  }
}

TEST(OrbitSeries, PartsComputedApartJoinAsTheWhole) {
  // A row with faults is needed here, since their lines come after the rows of both parts: two
  // finished CSVs put end to end would not equal the whole.
  const TOrbitCase& c = kOrbitCases[6];
  const TOrbitRequest r = Request(c.Orbit);
  const TLessonInputs in = Inputs(c.Start);
  const auto whole = OrbitSeries(in, r, 0, r.M);
  // The first part's end is the second part's beginning, so 5 is computed once, by the second.
  const auto first = OrbitSeries(in, r, 0, 5), second = OrbitSeries(in, r, 5, r.M);
  EXPECT_EQ(kOrbitCsvHeader + OrbitCsvRows(first, r) + OrbitCsvRows(second, r) +
                OrbitCsvFaults(first) + OrbitCsvFaults(second),
            OrbitCsv(whole, r));
}

TEST(OrbitSeries, TellsProgressAndStopsWhenCancelled) {
  const TOrbitCase& c = kOrbitCases[0];
  const TOrbitRequest r = Request(c.Orbit);
  std::atomic<bool> cancel = false;
  std::vector<std::int32_t> told;
  // Ten values are asked for, from index 3. The callback hears how many are done within this part,
  // counted from 1, and not their index in the diagram.
  const auto orbits = OrbitSeries(Inputs(c.Start), r, 3, 13,
                                  {[&](std::int32_t done) {
                                     told.push_back(done);
                                     // Set from inside the fourth report, so the series must stop
                                     // before a fifth value and still return the four it finished.
                                     if (done == 4) cancel = true;
                                   },
                                   &cancel});
  EXPECT_EQ(orbits.size(), 4u);
  EXPECT_EQ(told, (std::vector<std::int32_t>{1, 2, 3, 4}));
  // The parameter follows from the index in the whole request, so a part beginning at 3 must not
  // start again from r.From.
  EXPECT_EQ(orbits[0].Parameter, OrbitParameter(r, 3));
}

}  // namespace
