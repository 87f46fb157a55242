#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "model/curve_trace.h"
#include "model/job_groups.h"

// Whether a fault ends one of the traces.
bool HoldsFault(const std::vector<TCurveTrace>& traces);

// The traces of a run whose job groups were traced apart, put together in curve order
// whatever order the groups come in, so that the run shows what one loop over all jobs
// shows: a fault in a curve hides every later curve, however early their group finished.
class TTraceAssembly {
 public:
  // The traces of the group's curves, in curve order, as TraceJobs gives them for its jobs.
  void Take(std::size_t group, std::vector<TCurveTrace> traces);

  // Whether the group's traces hold a fault; the traces of every later group are then moot.
  bool Faulted(std::size_t group) const;

  // Whether the traces that decide the run are in: every group's up to the first that
  // faulted, or all of them.
  bool Complete() const;

  // The traces of all curves in curve order; the curves of moot groups have empty traces,
  // since the run ends before them. Raises std::logic_error unless Complete().
  std::vector<TCurveTrace> Traces() const;

 private:
  std::array<std::optional<std::vector<TCurveTrace>>, kJobGroups.size()> groups_;
};
