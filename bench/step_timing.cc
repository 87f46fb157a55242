// The program's run on the worst case (no curve ever repeats a state), timed with the
// steady clock: the median of several runs, per step of N. Google Benchmark is not at hand
// in WebAssembly, so scripts/bench runs this program both natively and under node, the two
// figures side by side.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "model/population_run.h"
#include "numeric/extended/extended.h"
#include "numeric/text/format_settings.h"
#include "numeric/fp_environment.h"
#include "tests/support/fake_window.h"

namespace {

#if defined(__EMSCRIPTEN__)
constexpr const char* kMachine = "WebAssembly";
#elif defined(__aarch64__)
constexpr const char* kMachine = "aarch64";
#else
constexpr const char* kMachine = "x86-64";
#endif
constexpr const char* kArithmetic = TALOVIR_EXTENDED_IS_SOFT ? "software" : "x87";

double SecondsOfOneRun(const std::string& n) {
  TFakeWindow window;
  window.Fields = {"0.99999999", "1", "0", "0.5", "0.1", "0.2", "0.3", "0.5", n};
  const auto start = std::chrono::steady_clock::now();
  PopulationRun(window);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  return took.count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s N [RUNS]\n", argv[0]);
    return 2;
  }
  const std::string n = argv[1];
  const int runs = argc == 3 ? std::stoi(argv[2]) : 7;
  SetFloatingPointEnvironment();
  DefaultFormatSettings = {U'.', U','};
  std::vector<double> seconds;
  for (int r = 0; r < runs; ++r) seconds.push_back(SecondsOfOneRun(n));
  std::sort(seconds.begin(), seconds.end());
  const double steps = std::stod(n);
  std::printf(
      "worst case, N = %s, %s (%s extended): %.1f ns per step, median of %d runs "
      "(fastest %.1f, slowest %.1f)\n",
      n.c_str(), kMachine, kArithmetic, seconds[seconds.size() / 2] / steps * 1e9, runs,
      seconds.front() / steps * 1e9, seconds.back() / steps * 1e9);
}
