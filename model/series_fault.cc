/*
 * Turns a failing point, result or update of a series into a TSeriesFault naming its place and
 * step, and tells the caller by a bool.
 */
#include "model/series_fault.h"

#include "model/model_table.h"
#include "model/plot_mapping.h"
#include "numeric/exceptions.h"

bool ValueFaults(double v, std::int64_t I, std::int64_t N, TSeriesFault& fault) {
  if (I <= N) {
    if (!PointYFails(v)) return false;
    fault = {TFaultPlace::Point, I, std::make_exception_ptr(EInvalidOp())};
    return true;
  }
  try {
    ResultText(v);
    return false;
  } catch (...) {
    // The result has no step of its own: with N = 10 it is checked at I = 11 and reported at step
    // 10.
    fault = {TFaultPlace::Result, I - 1, std::current_exception()};
    return true;
  }
}

bool CheckedUpdate(TRecurrence r, const TCoefficients& k, TPopulation& p, std::int64_t I,
                   TSeriesFault& fault) {
  try {
    Step(r, k, p);
    return true;
  } catch (...) {
    fault = {TFaultPlace::Update, I, std::current_exception()};
    return false;
  }
}
