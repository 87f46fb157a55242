#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <future>
#include <optional>
#include <vector>

#include "model/curve_table.h"
#include "model/curve_trace.h"

// Curves that step the same recurrence from the same start share one computation: the
// job of each curve, in curve order (curves 4 and 5 share the last).
inline constexpr auto kJobOfCurve = [] {
  std::array<std::size_t, kCurves.size()> jobs{};
  for (std::size_t c = 1; c < kCurves.size(); ++c) {
    jobs[c] = jobs[c - 1] + (kCurves[c].Recurrence != kCurves[c - 1].Recurrence ? 1 : 0);
  }
  return jobs;
}();
inline constexpr std::size_t kJobs = kJobOfCurve.back() + 1;

constexpr TRecurrence RecurrenceOfJob(std::size_t job) {
  std::size_t c = 0;
  while (kJobOfCurve[c] != job) ++c;
  return kCurves[c].Recurrence;
}

// The traces of the five curves, computed on worker threads at the same time or, when not
// parallel, one by one on the caller's thread as they are asked for. Asked for in curve
// order; Cancel() tells the unfinished ones that nothing more is wanted.
class TCurveJobs {
 public:
  TCurveJobs(const TCoefficients& k, const std::array<TPopulation, kJobs>& starts, std::int32_t N,
             std::int32_t drawn_steps, bool parallel);
  ~TCurveJobs();
  TCurveJobs(const TCurveJobs&) = delete;
  TCurveJobs& operator=(const TCurveJobs&) = delete;

  const TCurveTrace& Trace(std::size_t curve);
  void Cancel() { cancelled_.store(true, std::memory_order_relaxed); }

 private:
  std::atomic<bool> cancelled_{false};
  TTraceLimits limits_;
  std::array<std::future<std::vector<TCurveTrace>>, kJobs> futures_;
  std::array<std::optional<std::vector<TCurveTrace>>, kJobs> results_;
};
