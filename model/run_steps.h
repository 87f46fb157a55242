#pragma once

#include <cstddef>
#include <vector>

#include "model/curve_trace.h"
#include "model/run_window.h"

// The run of PopulationRun in three calls, for a window whose job groups are traced
// elsewhere (the page's workers, each with an instance of the core of its own, on windows
// with the same field texts): StartPopulationRun, then TraceJobGroup for each group, then
// FinishPopulationRun with their traces put together (TTraceAssembly).

// Reads the fields, raising where one does not convert, and clears the plot.
void StartPopulationRun(TRunWindow& window);

// The traces of the group's jobs (kJobGroups) for the run that the window's fields give,
// as the run traces them, its progress told to the window.
std::vector<TCurveTrace> TraceJobGroup(TRunWindow& window, std::size_t group);

// Draws the traces of all curves in curve order and writes their results; the first
// fault ends it there.
void FinishPopulationRun(TRunWindow& window, const std::vector<TCurveTrace>& traces);
