// The program's run timed with the steady clock, the median of several runs per step of
// N, on one of two cases: the worst (no curve ever repeats a state; the predators settle
// on the smallest subnormal, the harvest is 0) or a dense one (every value normal, a
// harvest of 0.05, the predators alive, nothing repeating either). Google Benchmark is not at hand
// in WebAssembly, so scripts/bench runs this program both natively and under node, the two
// figures side by side.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "model/population_run.h"
#include "model/run_traces.h"
#include "numeric/extended/extended.h"
#include "numeric/fp_environment.h"
#include "numeric/text/format_settings.h"
#include "tests/support/fake_window.h"
#include "tests/support/field_row.h"

namespace {

#if defined(__EMSCRIPTEN__)
constexpr const char* kMachine = "WebAssembly";
#elif defined(__aarch64__)
constexpr const char* kMachine = "aarch64";
#else
constexpr const char* kMachine = "x86-64";
#endif
constexpr const char* kArithmetic = TALOVIR_EXTENDED_IS_SOFT ? "software" : "x87";

struct TCase {
  const char* Name;
  TFieldRow Fields;  // N from the command line
};
const TCase kCases[] = {
    {"worst",
     {.A = "0.99999999",
      .B = "1",
      .C = "0",
      .D = "0.5",
      .F = "0.1",
      .G = "0.2",
      .X1 = "0.3",
      .Y1 = "0.5",
      .N = ""}},
    {"dense",
     {.A = "0.99999999",
      .B = "-1e-15",
      .C = "0.05",
      .D = "0.9999993",
      .F = "1e-20",
      .G = "1e-13",
      .X1 = "7e6",
      .Y1 = "0.5",
      .N = ""}},
};

double SecondsOfOneRun(const TCase& c, const std::string& n) {
  TFakeWindow window;
  TFieldRow fields = c.Fields;
  fields.N = n;
  window.Fields = fields;
  const auto start = std::chrono::steady_clock::now();
  PopulationRun(window);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  return took.count();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string name = argc == 4 ? argv[3] : "worst";
  const TCase* c = std::find_if(std::begin(kCases), std::end(kCases),
                                [&name](const TCase& k) { return name == k.Name; });
  if (argc < 2 || argc > 4 || c == std::end(kCases)) {
    std::fprintf(stderr, "usage: %s N [RUNS [worst|dense]]\n", argv[0]);
    return 2;
  }
  const std::string n = argv[1];
  const int runs = argc >= 3 ? std::stoi(argv[2]) : 7;
  SetFloatingPointEnvironment();
  DefaultFormatSettings = {U'.', U','};
  std::vector<double> seconds;
  for (int r = 0; r < runs; ++r) seconds.push_back(SecondsOfOneRun(*c, n));
  std::sort(seconds.begin(), seconds.end());
  const double steps = std::stod(n);
  std::printf(
      "%s case, N = %s, %s (%s extended, %u thread%s): %.1f ns per step, median of %d runs "
      "(fastest %.1f, slowest %.1f)\n",
      c->Name, n.c_str(), kMachine, kArithmetic, RunThreads(), RunThreads() == 1 ? "" : "s",
      seconds[seconds.size() / 2] / steps * 1e9, runs, seconds.front() / steps * 1e9,
      seconds.back() / steps * 1e9);
}
