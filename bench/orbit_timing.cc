// The orbit diagram timed by the process's CPU time (which another process on the same
// core does not inflate) against the window's own hot loop for the same model: 4000 values
// of b for limited growth at a = 4 (chaotic for every b, so no orbit repeats a state),
// T = 10000 and K = 1000, against the window's trace of that one model at a = 4, b = 1 over
// the same number of steps. The median of several runs of each, in ns a step, and their
// ratio. Built natively and for WebAssembly (under node).
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "model/curve_trace.h"
#include "model/orbit_series.h"
#include "numeric/extended/extended.h"
#include "numeric/fp_environment.h"

namespace {

template <class TRun>
double MedianSeconds(int runs, TRun run) {
  std::vector<double> seconds;
  for (int r = 0; r < runs; ++r) {
    const std::clock_t start = std::clock();
    run();
    seconds.push_back(static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC);
  }
  std::sort(seconds.begin(), seconds.end());
  return seconds[seconds.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  // talovir_orbit_timing [M [RUNS [T [K]]]]
  const std::int32_t M = argc >= 2 ? std::stoi(argv[1]) : 4000;
  const int runs = argc >= 3 ? std::stoi(argv[2]) : 3;
  SetFloatingPointEnvironment();
  const TLessonInputs in{{4, 1, 0, 0.5, 0.1, 0.2}, {0.1, 0.5}, 10};
  TOrbitRequest request;
  request.Model = TRecurrence::LimitedGrowth;
  request.Parameter = TOrbitParameter::B;
  request.From = 1;
  request.To = 2;
  request.M = M;
  request.T = argc >= 4 ? std::stoi(argv[3]) : 10000;
  request.K = argc >= 5 ? std::stoi(argv[4]) : 1000;
  const double steps = static_cast<double>(M) * (request.T + request.K);
  std::size_t drawn = 0;
  const double orbit = MedianSeconds(runs, [&] {
    const auto orbits = OrbitSeries(in, request, 0, M);
    for (const TOrbit& o : orbits) drawn += o.Values.size();
  });
  // The window's trace of model 2 alone (job 1), as its run traces it.
  const auto N = static_cast<std::int32_t>(steps);
  std::array<TPopulation, kJobs> starts;
  starts.fill(in.Start);
  TTraceRequest trace{N, 22, {}, nullptr, nullptr};
  const double window = MedianSeconds(runs, [&] { TraceJobs(1, 2, in.K, starts, trace); });
  std::printf(
      "orbit diagram, %d values x (%d + %d) steps, %s extended: %.2f ns a step; the "
      "window's loop for the same model: %.2f ns a step; ratio %.2f (median of %d runs, %zu "
      "values drawn)\n",
      M, request.T, request.K, TALOVIR_EXTENDED_IS_SOFT ? "software" : "x87", orbit / steps * 1e9,
      window / steps * 1e9, orbit / window, runs, drawn / static_cast<std::size_t>(runs));
}
