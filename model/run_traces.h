#pragma once

#include <array>
#include <vector>

#include "model/curve_trace.h"

// The traces of all curves of a run, in curve order, as TraceJobs(0, kJobs, ...) gives
// them. Where the software type computes and there is more than one core, the job groups
// (kJobGroups) are traced on threads of their own, each as if alone; a fault ends its own
// group at once and the later groups as soon as they see it, and the groups' traces are
// put together as one loop gives them (TTraceAssembly). Progress is told from the calling
// thread only.
std::vector<TCurveTrace> TraceRun(const TCoefficients& k,
                                  const std::array<TPopulation, kJobs>& starts,
                                  const TTraceRequest& request);

// How many threads TraceRun takes here: 2, or 1 for the x87 unit, in WebAssembly (the
// page traces the groups in workers of their own instead) or on one core.
unsigned RunThreads();
