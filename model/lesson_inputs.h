#pragma once

#include <cstdint>

#include "model/model_variables.h"
#include "model/recurrence.h"
#include "model/run_window.h"

// The window's inputs as a run reads them (the run's own reading starts here, and the
// lesson series take them so): the coefficients, the start (X1, Y1) and N, in the run's
// order, each value stored as it is converted; the first field that does not convert
// raises its EConvertError.
struct TLessonInputs {
  TCoefficients K;
  TPopulation Start;
  std::int32_t N = 0;
};
TLessonInputs ReadLessonInputs(const TRunWindow& window);

// The one-variable models a cobweb, an orbit diagram and the precision lesson take, by
// the window's number (1 to 3); 0 for any other.
inline constexpr TRecurrence kOneVariableModels[] = {TRecurrence::UnboundedGrowth,
                                                     TRecurrence::LimitedGrowth,
                                                     TRecurrence::LimitedGrowthWithHarvest};
int ModelNumber(TRecurrence r);
