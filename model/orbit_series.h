#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/lesson_inputs.h"
#include "model/series_fault.h"

// The orbit diagram of a one-variable model over one coefficient: for each of M values of
// the parameter, evenly spaced from From to To, the model run from X1 with the window's
// other inputs, T steps of transient and then the K values X(T + 1) to X(T + K), every step
// checked as the window's run checks it (each value as a step's point, each update's
// store). A fault ends that parameter's orbit and is kept with it.
enum class TOrbitParameter { A, B, C };

inline constexpr std::int32_t kOrbitValuesDefault = 600, kOrbitValuesMax = 4000;
inline constexpr std::int32_t kOrbitTransientDefault = 500, kOrbitTransientMax = 1000000;
inline constexpr std::int32_t kOrbitDrawnDefault = 200, kOrbitDrawnMax = 1000;

struct TOrbitRequest {
  TRecurrence Model = TRecurrence::LimitedGrowth;
  TOrbitParameter Parameter = TOrbitParameter::A;
  double From = 0, To = 0;
  std::int32_t M = kOrbitValuesDefault;
  std::int32_t T = kOrbitTransientDefault;
  std::int32_t K = kOrbitDrawnDefault;
};

// The parameter's value i (0 to M - 1): From + (To - From) i / (M - 1) in doubles, To
// itself for the last, From alone where M is 1.
double OrbitParameter(const TOrbitRequest& request, std::int32_t i);

struct TOrbit {
  double Parameter = 0;
  std::vector<double> Values;  // the drawn values up to a fault
  TSeriesFault Fault;
};

// The orbits of the parameter's values first up to, not including, end, so that parts of
// a diagram can be computed apart (the page's two workers). Progress is told the orbits
// done after each; once `cancel` is set, the orbits not yet begun are left out.
struct TOrbitProgress {
  std::function<void(std::int32_t done)> Done;
  const std::atomic<bool>* Cancel = nullptr;
};
std::vector<TOrbit> OrbitSeries(const TLessonInputs& in, const TOrbitRequest& request,
                                std::int32_t first, std::int32_t end,
                                const TOrbitProgress& progress = {});

// The CSV of a diagram in two parts, so that parts computed apart join as one file: the
// rows ("parameter,step,value", each orbit's values, the faulted step's with an empty
// field) and the lines naming the faults, which follow all rows.
inline constexpr const char* kOrbitCsvHeader = "parameter,step,value\r\n";
std::string OrbitCsvRows(const std::vector<TOrbit>& orbits, const TOrbitRequest& request);
std::string OrbitCsvFaults(const std::vector<TOrbit>& orbits);
std::string OrbitCsv(const std::vector<TOrbit>& orbits, const TOrbitRequest& request);
