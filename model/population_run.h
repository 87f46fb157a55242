#pragma once

#include "model/run_window.h"

// The run of one press of the start button: reads the nine fields, clears the plot, draws
// the five curves and writes their results. A field that does not convert or an arithmetic
// fault ends it where it arises, with an exception; what was drawn and written stays.
// model/run_steps.h gives the same run in three calls.
void PopulationRun(TRunWindow& window);
