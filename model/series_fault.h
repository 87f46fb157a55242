#pragma once

#include <cstdint>
#include <exception>

#include "model/curve_trace.h"
#include "model/model_variables.h"
#include "model/recurrence.h"

// The fault that ends a lesson series, by the window's rules: where it arose (a step's
// point, its update, or the result after the last step), at which step (1 to N), and the
// fault itself.
struct TSeriesFault {
  TFaultPlace Place = TFaultPlace::None;
  std::int64_t Step = 0;
  std::exception_ptr Fault;

  explicit operator bool() const { return Place != TFaultPlace::None; }
};

// Whether v fails as the value at step I of a run of N steps, as the window's run checks
// it: as the point of a step (I up to N) or as the result (I = N + 1). Sets `fault` where
// it does.
bool ValueFaults(double v, std::int64_t I, std::int64_t N, TSeriesFault& fault);

// The update of step I on the window's checked path; false, with `fault` set, where it
// raised (the state is then what the store left).
bool CheckedUpdate(TRecurrence r, const TCoefficients& k, TPopulation& p, std::int64_t I,
                   TSeriesFault& fault);
