// How long a press of the start button takes, per step of N: the program's run beside two
// baselines, the arithmetic alone (bare_loops.h) and the run transcribed step by step (the
// reference of the tests). Cores are the process's: scripts/bench runs it under taskset.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>

#include "bench/bare_loops.h"
#include "model/population_run.h"
#include "numeric/fp_environment.h"
#include "numeric/store_double.h"
#include "numeric/text/format_settings.h"
#include "numeric/text/str_to_int.h"
#include "numeric/text/text_to_float.h"
#include "tests/support/fake_window.h"
#include "tests/support/field_row.h"
#include "tests/support/reference_run.h"

namespace {

using TFields = TFieldRow;

// Every curve goes through all N steps without repeating a state: the worst case.
TFields Worst(const std::string& n) {
  return {.A = "0.99999999",
          .B = "1",
          .C = "0",
          .D = "0.5",
          .F = "0.1",
          .G = "0.2",
          .X1 = "0.3",
          .Y1 = "0.5",
          .N = n};
}
// Curve 1 is constant at once; curves 2 to 5 decay like 1/n and never settle.
TFields NeverRepeating(const std::string& n) {
  return {.A = "1",
          .B = "0.5",
          .C = "0",
          .D = "0.9",
          .F = "0.05",
          .G = "0.05",
          .X1 = "0.5",
          .Y1 = "0.5",
          .N = n};
}
// Every curve settles on 0 within about 2 000 steps.
TFields Convergent(const std::string& n) {
  return {.A = "0.5",
          .B = "0.1",
          .C = "0",
          .D = "0.5",
          .F = "0.1",
          .G = "0.2",
          .X1 = "1",
          .Y1 = "1",
          .N = n};
}
// Every curve falls into a 2-cycle at once.
TFields Periodic(const std::string& n) {
  return {.A = "-1",
          .B = "0",
          .C = "0.1",
          .D = "1",
          .F = "0",
          .G = "0",
          .X1 = "0.3",
          .Y1 = "0.5",
          .N = n};
}

void CountSteps(benchmark::State& state, const std::string& n) {
  state.counters["ns_per_step"] =
      benchmark::Counter(std::stod(n) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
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
  CountSteps(state, fields.N);
}

void Program(TRunWindow& window) {
  PopulationRun(window);
}
void Transcription(TRunWindow& window) {
  ReferenceRun(window);
}

// The baselines on the coefficients and start of the fields.
enum class TBaseline { BareLoop, BareLoopTuned, PreyPredatorAlone, PreyPredatorChain };

void BaselineCase(benchmark::State& state, TBaseline baseline, const TFields& f) {
  SetFloatingPointEnvironment();
  DefaultFormatSettings = {U'.', U','};
  const auto read = [](const std::string& text) { return StoreDouble(StrToFloat(text)); };
  const TCoefficients k{.A = read(f.A),
                        .B = read(f.B),
                        .C = read(f.C),
                        .D = read(f.D),
                        .F = read(f.F),
                        .G = read(f.G)};
  const TPopulation start{.X = read(f.X1), .Y = read(f.Y1)};
  const std::int32_t N = StrToInt(f.N);
  for (auto _ : state) {
    switch (baseline) {
      case TBaseline::BareLoop:
        benchmark::DoNotOptimize(BareLoop(k, start, N));
        break;
      case TBaseline::BareLoopTuned:
        benchmark::DoNotOptimize(BareLoopTuned(k, start, N));
        break;
      case TBaseline::PreyPredatorAlone:
        benchmark::DoNotOptimize(PreyPredatorAlone(k, start, N));
        break;
      case TBaseline::PreyPredatorChain:
        benchmark::DoNotOptimize(PreyPredatorChain(k, start, N));
        break;
    }
  }
  CountSteps(state, f.N);
}

}  // namespace

// The worst case, where nothing can be skipped: the program against both baselines. The
// transcription takes about ten times longer; at 10^7 it gives its time per step.
BENCHMARK_CAPTURE(RunCase, worst_1e8_program, Program, Worst("100000000"))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BaselineCase, worst_1e8_bare_loop, TBaseline::BareLoop, Worst("100000000"))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BaselineCase, worst_1e8_bare_loop_tuned, TBaseline::BareLoopTuned,
                  Worst("100000000"))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BaselineCase, worst_1e8_prey_predator_alone, TBaseline::PreyPredatorAlone,
                  Worst("100000000"))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BaselineCase, worst_1e8_prey_predator_chain, TBaseline::PreyPredatorChain,
                  Worst("100000000"))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
// The length the page's benchmark runs in the browser (scripts/bench-web).
BENCHMARK_CAPTURE(RunCase, worst_1e7_program, Program, Worst("10000000"))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunCase, worst_1e7_transcription, Transcription, Worst("10000000"))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
// Short runs, where the press and the worker thread's start weigh.
BENCHMARK_CAPTURE(RunCase, worst_1e6_program, Program, Worst("1000000"))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
// The largest N on a set that never repeats: every step taken, about a minute each.
BENCHMARK_CAPTURE(RunCase, never_repeating_max_program, Program, NeverRepeating("2147483647"))
    ->UseRealTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BaselineCase, never_repeating_max_bare_loop_tuned, TBaseline::BareLoopTuned,
                  NeverRepeating("2147483647"))
    ->UseRealTime()
    ->Iterations(1)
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
