#pragma once

#include <array>
#include <cstddef>

#include "model/job_table.h"

// The jobs a run traces apart where it has more than one core (threads natively, Web
// Workers in the page): the jobs FirstJob up to, not including, EndJob, each group as if
// alone. The models before prey-predator together (1 to 3), so that the limited and harvest
// models share their work where the harvest is 0; prey-predator, the longest, alone.
struct TJobGroup {
  std::size_t FirstJob, EndJob;
};
inline constexpr std::size_t kPreyPredatorJob = [] {
  std::size_t c = 0;
  while (c < kCurves.size() && kCurves[c].Recurrence != TRecurrence::PreyPredator) ++c;
  return kJobOfCurve.at(c);
}();
inline constexpr std::array<TJobGroup, 2> kJobGroups = {
    {{0, kPreyPredatorJob}, {kPreyPredatorJob, kPreyPredatorJob + 1}}};

constexpr std::size_t FirstCurveOfGroup(std::size_t group) {
  return FirstCurveOfJob(kJobGroups[group].FirstJob);
}
constexpr std::size_t EndCurveOfGroup(std::size_t group) {
  return EndCurveOfJob(kJobGroups[group].EndJob - 1);
}

constexpr bool GroupsCoverEveryJob() {
  std::size_t next = 0;
  for (const TJobGroup& group : kJobGroups) {
    if (group.FirstJob != next || group.EndJob <= group.FirstJob) return false;
    next = group.EndJob;
  }
  return next == kJobs;
}
static_assert(GroupsCoverEveryJob(),
              "the groups cover every job, each group the jobs after the one before: give a new "
              "model's job its group in kJobGroups");
