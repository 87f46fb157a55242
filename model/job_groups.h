#pragma once

#include <array>
#include <cstddef>

#include "model/job_table.h"

// The jobs a run traces apart where it has more than one core (threads natively, Web
// Workers in the page): the jobs FirstJob up to, not including, EndJob, each group as if
// alone. Models 1 to 3 together, so that the limited and harvest models share their work
// where the harvest is 0; prey-predator, the longest, alone.
struct TJobGroup {
  std::size_t FirstJob, EndJob;
};
inline constexpr std::array<TJobGroup, 2> kJobGroups = {{{0, kJobs - 1}, {kJobs - 1, kJobs}}};

constexpr std::size_t FirstCurveOfGroup(std::size_t group) {
  return FirstCurveOfJob(kJobGroups[group].FirstJob);
}
constexpr std::size_t EndCurveOfGroup(std::size_t group) {
  return EndCurveOfJob(kJobGroups[group].EndJob - 1);
}

static_assert(kJobGroups.front().FirstJob == 0 && kJobGroups.back().EndJob == kJobs,
              "the groups cover every job");
