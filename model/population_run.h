#pragma once

#include <cstdint>

#include "model/run_window.h"

struct TRunOptions {
  // From this N on the curves are computed on worker threads; below it the threads would
  // cost more than they save.
  std::int32_t ParallelFrom = 1 << 16;
};

// The run of one press of the start button: reads the nine fields, clears the plot, draws
// the five curves and writes their results. A field that does not convert or an arithmetic
// fault ends it where it arises, with an exception; what was drawn and written stays.
void PopulationRun(TRunWindow& window, const TRunOptions& options = {});
