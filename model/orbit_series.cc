#include "model/orbit_series.h"

#include <algorithm>

#include "model/job_table.h"
#include "model/loop_arithmetic.h"
#include "model/model_table.h"
#include "model/model_variables.h"
#include "model/series_text.h"
#include "model/step_kernel.h"
#include "model/value_limits.h"
#include "numeric/fp_environment.h"

namespace {

constexpr std::size_t JobOf(TRecurrence model) {
  std::size_t j = 0;
  while (j + 1 < kJobs && RecurrenceOfJob(j) != model) ++j;
  return j;
}

// One parameter's orbit. The transient runs in the window's hot loop (RunKernelFor), which
// vouches for every step it takes against the point's limit and the store's, and stops
// before any other; that step, and every drawn one, is taken on the checked path. Once the
// state repeats (Brent's method, the hot loop's schedule), the rest is the cycle again.
class TOrbitTracer {
 public:
  TOrbitTracer(const TLessonInputs& in, TRecurrence model, const TCoefficients& k, std::int64_t T,
               std::int64_t K)
      : model_(model), job_(JobOf(model)), k_(k), T_(T), K_(K) {
    s_.State.fill(in.Start);
    s_.Saved = s_.State;
    for (auto& limit : s_.Limit) limit = {kPlottableBits, kPlottableBits};
  }

  void Run(TOrbit& orbit) {
    const std::int64_t last = T_ + K_;  // the last value's step
    orbit.Values.reserve(static_cast<std::size_t>(K_));
    // The transient in the hot loop, in one piece; any step it leaves on the checked path.
    for (std::int64_t I = 1; I <= T_;) {
      const std::int64_t done = RunKernelFor(1u << job_, k_, s_, T_ + 1 - I);
      I += done;
      if (done > 0) continue;
      if (!CheckedStep(orbit, I, last)) return;
      ++I;
    }
    switch (model_) {
      case TRecurrence::UnboundedGrowth:
        return Draw<TRecurrence::UnboundedGrowth>(orbit, last);
      case TRecurrence::LimitedGrowth:
        return Draw<TRecurrence::LimitedGrowth>(orbit, last);
      case TRecurrence::LimitedGrowthWithHarvest:
        return Draw<TRecurrence::LimitedGrowthWithHarvest>(orbit, last);
      case TRecurrence::PreyPredator:
        break;
    }
  }

 private:
  // Step I of the state on the checked path: its point, its update, then Brent's
  // schedule. False where it faulted or the state repeated (the cycle then gives the rest).
  bool CheckedStep(TOrbit& orbit, std::int64_t I, std::int64_t last) {
    TPopulation& p = s_.State[job_];
    if (ValueFaults(p.X, I, last, orbit.Fault)) return false;
    if (!CheckedUpdate(model_, k_, p, I, orbit.Fault)) return false;
    return !Repeated(orbit, I + 1);
  }

  // After the update into step I: whether the state repeats the saved one, in which case
  // the drawn values follow the cycle; otherwise the schedule advances as the hot loop's.
  bool Repeated(TOrbit& orbit, std::int64_t I) {
    if (SameBits(s_.State[job_], s_.Saved[job_])) {
      FollowCycle(orbit, I, s_.Period());
      return true;
    }
    s_.ScheduleStep([&] { s_.Saved = s_.State; });
    return false;
  }

  // The drawn steps T + 1 to last, each value kept: the window's loop arithmetic steps the
  // state, and a step it does not vouch for, or whose value leaves the plot's limit, is
  // taken again on the checked path, where it faults if it faults.
  template <TRecurrence R>
  void Draw(TOrbit& orbit, std::int64_t last) {
    TPopulation& p = s_.State[job_];
    TLoopStep<TLoopArithmetic> loop(k_);
    auto x = loop.Load(p.X), y = loop.Load(p.Y);
    for (std::int64_t I = T_ + 1;; ++I) {
      if (MagnitudeBits(p.X) > kPlottableBits && ValueFaults(p.X, I, last, orbit.Fault)) return;
      orbit.Values.push_back(p.X);
      if (I == last) return;
      const TPopulation before = p;
      loop.StartStep();
      Update<R>(loop, x, y, p);
      if (!loop.Good() || MagnitudeBits(p.X) > kPlottableBits) {
        p = before;
        if (!CheckedUpdate(model_, k_, p, I, orbit.Fault)) return;
        x = loop.Load(p.X);
        y = loop.Load(p.Y);
      }
      if (Repeated(orbit, I + 1)) return;
    }
  }
  // The state of step I repeats that of step I - period: every later value is one already
  // checked, and the drawn ones follow the cycle.
  void FollowCycle(TOrbit& orbit, std::int64_t I, std::uint64_t period) {
    std::vector<double> cycle;
    TPopulation p = s_.State[job_];
    for (std::uint64_t i = 0; i < period; ++i) {
      cycle.push_back(p.X);
      Step(model_, k_, p);
    }
    for (std::int64_t J = std::max(I, T_ + 1); J <= T_ + K_; ++J) {
      orbit.Values.push_back(
          cycle[static_cast<std::size_t>(static_cast<std::uint64_t>(J - I) % period)]);
    }
  }

  const TRecurrence model_;
  const std::size_t job_;
  const TCoefficients k_;
  const std::int64_t T_, K_;
  TKernelState s_;
};

std::string Row(const std::string& parameter, std::int64_t step, const std::string& value) {
  return parameter + "," + std::to_string(step) + "," + value + "\r\n";
}

}  // namespace

double OrbitParameter(const TOrbitRequest& r, std::int32_t i) {
  if (r.M <= 1 || i <= 0) return r.From;
  if (i >= r.M - 1) return r.To;
  const double t = static_cast<double>(i) / static_cast<double>(r.M - 1);
  return r.From + (r.To - r.From) * t;
}

std::vector<TOrbit> OrbitSeries(const TLessonInputs& in, const TOrbitRequest& request,
                                std::int32_t first, std::int32_t end,
                                const TOrbitProgress& progress) {
  SetFloatingPointEnvironment();
  std::vector<TOrbit> orbits;
  first = std::max(first, 0);
  end = std::min(end, request.M);
  for (std::int32_t i = first; i < end; ++i) {
    if (progress.Cancel && progress.Cancel->load(std::memory_order_relaxed)) break;
    TOrbit& orbit = orbits.emplace_back();
    orbit.Parameter = OrbitParameter(request, i);
    TCoefficients k = in.K;
    (request.Parameter == TOrbitParameter::A   ? k.A
     : request.Parameter == TOrbitParameter::B ? k.B
                                               : k.C) = orbit.Parameter;
    TOrbitTracer(in, request.Model, k, request.T, request.K).Run(orbit);
    if (progress.Done) progress.Done(i - first + 1);
  }
  return orbits;
}

std::string OrbitCsvRows(const std::vector<TOrbit>& orbits, const TOrbitRequest& request) {
  std::string csv;
  for (const TOrbit& orbit : orbits) {
    const std::string parameter = ShortestText(orbit.Parameter);
    for (std::size_t i = 0; i < orbit.Values.size(); ++i) {
      csv += Row(parameter, request.T + 1 + static_cast<std::int64_t>(i),
                 ShortestText(orbit.Values[i]));
    }
    if (!orbit.Fault) continue;
    const std::int64_t step =
        orbit.Fault.Place == TFaultPlace::Point ? orbit.Fault.Step : orbit.Fault.Step + 1;
    csv += Row(parameter, step, "");
  }
  return csv;
}

std::string OrbitCsvFaults(const std::vector<TOrbit>& orbits) {
  std::string csv;
  for (const TOrbit& orbit : orbits) {
    if (!orbit.Fault) continue;
    csv += FaultLine(ShortestText(orbit.Parameter) + "," + std::to_string(orbit.Fault.Step),
                     orbit.Fault);
  }
  return csv;
}

std::string OrbitCsv(const std::vector<TOrbit>& orbits, const TOrbitRequest& request) {
  return kOrbitCsvHeader + OrbitCsvRows(orbits, request) + OrbitCsvFaults(orbits);
}
