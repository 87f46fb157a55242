#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "tests/support/reference_run.h"

// The lesson series' CSV files transcribed step by step from the reference run's update
// (ReferenceStep), every value checked as the reference run plots it, nothing skipped; the
// plain binary64 and binary32 runs and the orbit's parameters from the exact model, each
// operation rounded to its format. The values stand as placeholders for their bits:
// "#" and 16 hex digits for a double, "$" and 8 for a float (CompareLessonCsv reads them).
// Curves are the reference run's: 1 to 3 the one-variable models, 4 prey-predator.

std::string ReferencePhaseCsv(const TReferenceStart& s);
std::string ReferenceCobwebCsv(const TReferenceStart& s, int curve);
std::string ReferencePrecisionCsv(const TReferenceStart& s, int curve);
// The first step at which the binary64 and the binary32 run part from the exact values
// (|v - e| > |e| / 100 in exact rationals, a value beyond the format always), 0 for none.
std::pair<std::int64_t, std::int64_t> ReferencePartingSteps(const TReferenceStart& s, int curve);

struct TReferenceOrbit {
  int Curve = 2;
  char Parameter = 'a';  // a, b or c
  double From = 0, To = 0;
  std::int32_t M = 0, T = 0, K = 0;
};
std::string ReferenceOrbitCsv(const TReferenceStart& s, const TReferenceOrbit& orbit);

// The first difference between a program's CSV and the reference's, empty where there is
// none: every placeholder must be the fewest digits that read back as those bits (in the
// program's form: "." as the mark, "E" and the power from 10^15 on and below 10^-6), every
// other field the same text.
std::string CompareLessonCsv(const std::string& program, const std::string& reference);
