#pragma once

#include <array>
#include <cstddef>

#include "model/curve_table.h"

// Curves that step the same recurrence from the same start share one computation, a job:
// the job of each curve, in curve order (curves 4 and 5 share the last).
inline constexpr auto kJobOfCurve = [] {
  std::array<std::size_t, kCurves.size()> jobs{};
  for (std::size_t c = 1; c < kCurves.size(); ++c) {
    jobs[c] = jobs[c - 1] + (kCurves[c].Recurrence != kCurves[c - 1].Recurrence ? 1 : 0);
  }
  return jobs;
}();
inline constexpr std::size_t kJobs = kJobOfCurve.back() + 1;

// The job's curves are FirstCurveOfJob(job) up to, not including, EndCurveOfJob(job).
constexpr std::size_t FirstCurveOfJob(std::size_t job) {
  std::size_t c = 0;
  while (kJobOfCurve[c] != job) ++c;
  return c;
}
constexpr std::size_t EndCurveOfJob(std::size_t job) {
  return job + 1 < kJobs ? FirstCurveOfJob(job + 1) : kCurves.size();
}

constexpr TRecurrence RecurrenceOfJob(std::size_t job) {
  return kCurves[FirstCurveOfJob(job)].Recurrence;
}

// The traits of a job's model (model_table.h).
constexpr const TModel& ModelOfJob(std::size_t job) {
  return ModelOf(RecurrenceOfJob(job));
}

constexpr bool EveryJobHasItsModel() {
  for (std::size_t j = 0; j < kJobs; ++j) {
    if (static_cast<std::size_t>(RecurrenceOfJob(j)) >= kModels.size()) return false;
  }
  return true;
}
static_assert(EveryJobHasItsModel(), "a curve's recurrence has no row in kModels");
