#pragma once

#include <array>
#include <vector>

#include "model/curve_trace.h"

// The traces of all curves of a run, in curve order, as TraceJobs(0, kJobs, ...) gives
// them. Where the software type computes and there is more than one core, the jobs are
// traced in groups on threads of their own, each group as if alone; a fault ends its own
// group at once and the later groups as soon as they see it; their traces are the
// caller's to ignore, as it shows no curve after a fault, exactly as with one loop. Progress is
// told from the calling thread only.
std::vector<TCurveTrace> TraceRun(const TCoefficients& k,
                                  const std::array<TPopulation, kJobs>& starts,
                                  const TTraceLimits& limits);

// How many threads TraceRun takes here: 2, or 1 for the x87 unit, the page, or one core.
unsigned RunThreads();
