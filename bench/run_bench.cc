// How long a press of the start button takes, per step of N, for the program's run and for
// the run transcribed step by step (the reference of the tests), measured side by side.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>

#include "model/population_run.h"
#include "numeric/format_settings.h"
#include "numeric/fp_environment.h"
#include "tests/support/fake_window.h"
#include "tests/support/reference_run.h"

namespace {

using TFields = std::array<std::string, 9>;  // a, b, c, d, f, g, X1, Y1, N

// Every curve goes through all N steps without repeating a state.
TFields Worst(const std::string& n) {
  return {"0.99999999", "1", "0", "0.5", "0.1", "0.2", "0.3", "0.5", n};
}
// Every curve settles on 0 within about 2 000 steps.
TFields Convergent(const std::string& n) {
  return {"0.5", "0.1", "0", "0.5", "0.1", "0.2", "1", "1", n};
}
// Every curve falls into a 2-cycle at once.
TFields Periodic(const std::string& n) {
  return {"-1", "0", "0.1", "1", "0", "0", "0.3", "0.5", n};
}

void RunCase(benchmark::State& state, void (*Run)(TRunWindow&), const TFields& fields) {
  SetFloatingPointEnvironment();
  DefaultFormatSettings = {U'.', U','};
  TFakeWindow window;
  window.Fields = fields;
  for (auto _ : state) {
    Run(window);
    benchmark::DoNotOptimize(window.Captions);
  }
  const double steps = std::stod(fields[8]);
  state.counters["ns_per_step"] =
      benchmark::Counter(steps * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void Program(TRunWindow& window) {
  PopulationRun(window);
}
void ProgramOnOneCore(TRunWindow& window) {
  PopulationRun(window, {.ParallelFrom = INT32_MAX});
}
void Transcription(TRunWindow& window) {
  ReferenceRun(window);
}

}  // namespace

// The worst case, where nothing can be skipped.
BENCHMARK_CAPTURE(RunCase, worst_1e6_program, Program, Worst("1000000"))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunCase, worst_1e6_program_one_core, ProgramOnOneCore, Worst("1000000"))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunCase, worst_1e6_transcription, Transcription, Worst("1000000"))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunCase, worst_1e7_program, Program, Worst("10000000"))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunCase, worst_1e7_program_one_core, ProgramOnOneCore, Worst("10000000"))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunCase, worst_1e7_transcription, Transcription, Worst("10000000"))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
// The largest N, where the steady state is reached early. The transcription would take
// minutes there; at 10^7 it gives its time per step.
BENCHMARK_CAPTURE(RunCase, convergent_max_program, Program, Convergent("2147483647"))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunCase, periodic_max_program, Program, Periodic("2147483647"))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunCase, convergent_1e7_transcription, Transcription, Convergent("10000000"))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunCase, periodic_1e7_transcription, Transcription, Periodic("10000000"))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
