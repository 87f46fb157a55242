#include "model/curve_trace.h"

#include <optional>

#include "model/cycle_detector.h"
#include "numeric/exceptions.h"

namespace {
constexpr std::int32_t kCancelCheckInterval = 1 << 16;

double ValueOf(const TPopulation& p, TPlotted plotted) {
  return plotted == TPlotted::X ? p.X : p.Y;
}
}  // namespace

template <std::size_t M>
std::array<TCurveTrace, M> TraceRecurrence(TRecurrence recurrence,
                                           const std::array<TPlotted, M>& plotted,
                                           const TCoefficients& k, TPopulation p,
                                           const TTraceLimits& limits) {
  std::array<TCurveTrace, M> traces;
  std::array<bool, M> live;
  live.fill(true);
  std::array<double, M> last_value{};       // each curve's last good point: its value
  std::array<std::int32_t, M> last_step{};  // and its step, 0 for none
  const auto fail = [&](std::size_t j, std::exception_ptr fault) {
    traces[j].Fault = std::move(fault);
    live[j] = false;
  };
  const auto record_last = [&](std::int64_t I) {
    for (std::size_t j = 0; j < M; ++j) {
      if (!live[j]) continue;
      last_value[j] = ValueOf(p, plotted[j]);
      last_step[j] = static_cast<std::int32_t>(I);
    }
  };

  const std::int32_t N = limits.N;
  std::optional<TCycleDetector> cycle;
  // Counted in 64 bits: with N = INT32_MAX a 32-bit I <= N would never end.
  for (std::int64_t I = 1; I <= N; ++I) {
    for (std::size_t j = 0; j < M; ++j) {
      if (!live[j]) continue;
      const double v = ValueOf(p, plotted[j]);
      if (PointYFails(v)) {
        fail(j, std::make_exception_ptr(EInvalidOp()));
      } else if (I <= limits.DrawnSteps) {
        traces[j].Points.push_back({PointX(static_cast<std::int32_t>(I)), PointY(v)});
      }
    }
    record_last(I);
    if (!live[0]) break;
    try {
      Step(recurrence, k, p);
    } catch (...) {
      const std::exception_ptr fault = std::current_exception();
      for (std::size_t j = 0; j < M; ++j) {
        if (live[j]) fail(j, fault);
      }
      break;
    }

    if (I < limits.DrawnSteps) continue;
    if (!cycle) {
      cycle.emplace(p);
    } else if (cycle->Repeats(p)) {
      if (I < N) {
        // Forward to the state of the last point (after N - 1 updates), then one more.
        const std::uint64_t to_last = static_cast<std::uint64_t>(N - 1 - I) % cycle->Period();
        for (std::uint64_t s = 0; s < to_last; ++s) Step(recurrence, k, p);
        record_last(N);
        Step(recurrence, k, p);
      }
      break;
    } else if (I % kCancelCheckInterval == 0 && limits.Cancelled &&
               limits.Cancelled->load(std::memory_order_relaxed)) {
      return traces;
    }
  }

  for (std::size_t j = 0; j < M; ++j) {
    if (last_step[j] > 0) traces[j].PenEnd = {PointX(last_step[j]), PointY(last_value[j])};
    if (!live[j]) continue;
    try {
      traces[j].Result = ResultText(ValueOf(p, plotted[j]));
    } catch (...) {
      fail(j, std::current_exception());
    }
  }
  return traces;
}

template std::array<TCurveTrace, 1> TraceRecurrence<1>(TRecurrence, const std::array<TPlotted, 1>&,
                                                       const TCoefficients&, TPopulation,
                                                       const TTraceLimits&);
template std::array<TCurveTrace, 2> TraceRecurrence<2>(TRecurrence, const std::array<TPlotted, 2>&,
                                                       const TCoefficients&, TPopulation,
                                                       const TTraceLimits&);
