/*
 * Keeps each job group's traces in a slot of its own and copies them into curve order once the run
 * is decided. Take fills or replaces a slot, and Complete tells when Traces may be called.
 */
#include "model/trace_assembly.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

bool HoldsFault(const std::vector<TCurveTrace>& traces) {
  return std::any_of(traces.begin(), traces.end(),
                     [](const TCurveTrace& t) { return t.Fault != nullptr; });
}

void TTraceAssembly::Take(std::size_t group, std::vector<TCurveTrace> traces) {
  if (group >= groups_.size() ||
      traces.size() != EndCurveOfGroup(group) - FirstCurveOfGroup(group)) {
    throw std::logic_error("the traces do not match the job group's curves");
  }
  groups_[group] = std::move(traces);
}

bool TTraceAssembly::Faulted(std::size_t group) const {
  return groups_[group] && HoldsFault(*groups_[group]);
}

bool TTraceAssembly::Complete() const {
  for (std::size_t group = 0; group < groups_.size(); ++group) {
    // The missing slot is tested first: with group 0 absent and group 1 faulted, the run is still
    // undecided.
    if (!groups_[group]) return false;
    if (Faulted(group)) return true;
  }
  return true;
}

std::vector<TCurveTrace> TTraceAssembly::Traces() const {
  if (!Complete()) throw std::logic_error("a job group's traces are missing");
  std::vector<TCurveTrace> traces(kCurveCount);
  for (std::size_t group = 0; group < groups_.size(); ++group) {
    std::copy(groups_[group]->begin(), groups_[group]->end(),
              traces.begin() + static_cast<std::ptrdiff_t>(FirstCurveOfGroup(group)));
    // Slots after a faulted group may be empty, so the loop must end before it dereferences one.
    if (Faulted(group)) break;
  }
  return traces;
}
