#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/lesson_inputs.h"
#include "model/series_fault.h"

// The precision lesson: a one-variable model run three ways over steps 1 to n, n the
// smaller of N and kPrecisionSteps. The exact run is the window's (extended precision,
// each update stored into a double and checked, its faults by the window's rules); the
// binary64 run rounds every operation to a double, from the fields' doubles, as a program
// in plain doubles computes it; the binary32 run rounds every operation to a float, from
// the fields' doubles rounded to floats. A plain run has no faults: it goes on through
// infinities and NaNs, which its row shows as empty fields from the first on.
inline constexpr std::int32_t kPrecisionSteps = 100000;

struct TPrecisionSeries {
  TRecurrence Model = TRecurrence::LimitedGrowth;
  std::int32_t Steps = 0;
  std::vector<double> Exact;     // up to the exact run's fault
  std::vector<double> Binary64;  // up to its first value that is not finite
  std::vector<float> Binary32;   // the same
  TSeriesFault Fault;            // the exact run's
  // The first step whose value v lies farther from the exact value e than |e| / 100 (a
  // value that is not finite always does), 0 where none does while the exact run lasts.
  std::int64_t Binary64Parts = 0, Binary32Parts = 0;
};

TPrecisionSeries PrecisionSeries(const TLessonInputs& in, TRecurrence model);

// Whether v parts from the exact value e: |v - e| > |e| / 100, decided exactly.
bool Parts(double v, double e);

// "step,exact,binary64,binary32": one row a step, empty fields where a run has no value,
// then the line naming the exact run's fault, and one for each plain run that left the
// finite values.
std::string PrecisionCsv(const TPrecisionSeries& series);
