/*
 * Replays a run with its job groups traced separately and merged in a given order, and lists the
 * orders to try.
 */
#include "tests/support/grouped_run.h"

#include <algorithm>
#include <numeric>

#include "model/run_steps.h"
#include "model/trace_assembly.h"
#include "model/trace_record.h"
#include "tests/support/fake_window.h"

void RunInGroupsApart(TRunWindow& window, const std::vector<std::size_t>& arrival) {
  StartPopulationRun(window);
  TTraceAssembly run;
  for (const std::size_t group : arrival) {
    TFakeWindow own;
    for (std::size_t f = 0; f < own.Fields.size(); ++f) {
      own.Fields[f] = window.FieldText(static_cast<TField>(f));
    }
    run.Take(group, DecodeTraces(EncodeTraces(TraceJobGroup(own, group))));
    // Tracing happens inside this loop, so groups listed after completion are not even traced.
    if (run.Complete()) break;
  }
  FinishPopulationRun(window, run.Traces());
}

std::vector<std::vector<std::size_t>> GroupArrivals() {
  std::vector<std::size_t> order(kJobGroups.size());
  // next_permutation returns false on wrapping to ascending order, so the list must start sorted
  // to yield all n! orders: three groups would give 6.
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::vector<std::vector<std::size_t>> orders;
  do {
    orders.push_back(order);
  } while (std::next_permutation(order.begin(), order.end()));
  return orders;
}
