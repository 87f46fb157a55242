#include "model/curve_trace.h"

#include <algorithm>
#include <cfenv>
#include <iterator>

#include "model/recurrence.h"
#include "model/step_kernel.h"
#include "model/value_limits.h"
#include "numeric/exceptions.h"
#include "numeric/extended/double_bits.h"

namespace {
double ValueOf(const TPopulation& p, TPlotted plotted) {
  return plotted == TPlotted::X ? p.X : p.Y;
}

class TJobsTracer {
 public:
  TJobsTracer(std::size_t first_job, std::size_t end_job, const TCoefficients& k,
              const std::array<TPopulation, kJobs>& starts, const TTraceRequest& request)
      : first_job_(first_job), end_job_(end_job), k_(k), request_(request) {
    s_.State = starts;
    for (std::size_t j = first_job; j < end_job; ++j) stepping_[j] = true;
    for (std::size_t c = FirstCurveOfJob(first_job); c < EndCurveOfJob(end_job - 1); ++c) {
      live_[c] = true;
    }
  }

  std::vector<TCurveTrace> Run() {
    // Counted in 64 bits: with N = INT32_MAX a 32-bit I <= N would never end.
    const std::int64_t N = request_.N;
    for (std::int64_t I = 1; I <= N;) {
      const unsigned mask = SteppingMask();
      if (mask == 0 || (request_.Moot && request_.Moot->load(std::memory_order_relaxed))) break;
      if (finding_cycles_ && I > request_.DrawnSteps && I < N) {
        SetLimits();
        // In pieces: the kernel resumes from the state and schedule it left, so where a
        // call ends changes nothing but when progress is told.
        const std::int64_t steps = std::min(N - I, kProgressSteps);
        const std::int64_t done = RunKernelFor(mask, k_, s_, steps);
        I += done;
        if (done == steps) {
          if (request_.Progress) request_.Progress(I - 1);
          continue;
        }
        // The step left over may have overflowed in the hot loop, which stores first and
        // checks after: clear what that left in the status flags.
        std::feclearexcept(FE_ALL_EXCEPT);
      }
      CarefulStep(I);
      ++I;
    }
    return Finish();
  }

 private:
  unsigned SteppingMask() const {
    unsigned mask = 0;
    for (std::size_t j = first_job_; j < end_job_; ++j) mask |= stepping_[j] ? 1u << j : 0;
    return mask;
  }

  void SetLimits() {
    for (std::size_t j = first_job_; j < end_job_; ++j) {
      s_.Limit[j] = {kDoubleInfinityBits - 1, kDoubleInfinityBits - 1};
      for (std::size_t c = FirstCurveOfJob(j); c < EndCurveOfJob(j); ++c) {
        if (live_[c]) s_.Limit[j][kCurves[c].Plotted == TPlotted::X ? 0 : 1] = kPlottableBits;
      }
    }
  }

  void Fail(std::size_t c, std::exception_ptr fault, TFaultPlace place, std::int64_t step = 0) {
    traces_[c].Fault = std::move(fault);
    traces_[c].FaultPlace = place;
    traces_[c].FaultStep = static_cast<std::int32_t>(step);
    live_[c] = false;
    if (request_.Faulted) request_.Faulted->store(true, std::memory_order_relaxed);
    // The run ends at curve c: no later curve is shown.
    for (std::size_t j = first_job_; j < end_job_; ++j) {
      if (FirstCurveOfJob(j) > c) stepping_[j] = false;
    }
  }

  void RecordLast(std::size_t j, std::int64_t I) {
    for (std::size_t c = FirstCurveOfJob(j); c < EndCurveOfJob(j); ++c) {
      if (!live_[c]) continue;
      last_value_[c] = ValueOf(s_.State[j], kCurves[c].Plotted);
      last_step_[c] = static_cast<std::int32_t>(I);
    }
  }

  // Step I of every stepping job as the run takes it: points checked and drawn, the update
  // stored and checked; then Brent's method.
  void CarefulStep(std::int64_t I) {
    for (std::size_t j = first_job_; j < end_job_; ++j) {
      if (!stepping_[j]) continue;
      for (std::size_t c = FirstCurveOfJob(j); c < EndCurveOfJob(j); ++c) {
        if (!live_[c]) continue;
        const double v = ValueOf(s_.State[j], kCurves[c].Plotted);
        if (PointYFails(v)) {
          Fail(c, std::make_exception_ptr(EInvalidOp()), TFaultPlace::Point, I);
        } else if (I <= request_.DrawnSteps) {
          traces_[c].Points.push_back({PointX(static_cast<std::int32_t>(I)), PointY(v)});
          traces_[c].Values.push_back(v);
        }
      }
      RecordLast(j, I);
      if (!live_[FirstCurveOfJob(j)]) {
        stepping_[j] = false;
        continue;
      }
      try {
        Step(RecurrenceOfJob(j), k_, s_.State[j]);
      } catch (...) {
        const std::exception_ptr fault = std::current_exception();
        stepping_[j] = false;
        for (std::size_t c = FirstCurveOfJob(j); c < EndCurveOfJob(j); ++c) {
          if (live_[c]) Fail(c, fault, TFaultPlace::Update, I);
        }
      }
    }
    if (I >= request_.DrawnSteps) FindCycles(I);
  }

  void FindCycles(std::int64_t I) {
    if (!finding_cycles_) {
      s_.Saved = s_.State;
      finding_cycles_ = true;
      return;
    }
    const std::uint64_t period = s_.Period();
    for (std::size_t j = first_job_; j < end_job_; ++j) {
      if (stepping_[j] && SameBits(s_.State[j], s_.Saved[j])) SkipCycle(j, I, period);
    }
    s_.ScheduleStep([&] { s_.Saved = s_.State; });
  }

  // Job j's state after I updates repeats the one `period` updates earlier: forward it to
  // the state of its last point (after N - 1 updates), then one more.
  void SkipCycle(std::size_t j, std::int64_t I, std::uint64_t period) {
    stepping_[j] = false;
    const std::int64_t N = request_.N;
    if (I == N) return;
    const std::uint64_t to_last = static_cast<std::uint64_t>(N - 1 - I) % period;
    for (std::uint64_t s = 0; s < to_last; ++s) Step(RecurrenceOfJob(j), k_, s_.State[j]);
    RecordLast(j, N);
    Step(RecurrenceOfJob(j), k_, s_.State[j]);
  }

  std::vector<TCurveTrace> Finish() {
    const std::size_t first = FirstCurveOfJob(first_job_), end = EndCurveOfJob(end_job_ - 1);
    for (std::size_t c = first; c < end; ++c) {
      if (last_step_[c] > 0) traces_[c].PenEnd = {PointX(last_step_[c]), PointY(last_value_[c])};
      if (!live_[c]) continue;
      try {
        traces_[c].Result = ResultText(ValueOf(s_.State[kJobOfCurve[c]], kCurves[c].Plotted));
      } catch (...) {
        Fail(c, std::current_exception(), TFaultPlace::Result);
      }
    }
    return {std::make_move_iterator(traces_.begin() + first),
            std::make_move_iterator(traces_.begin() + end)};
  }

  const std::size_t first_job_, end_job_;
  const TCoefficients k_;
  const TTraceRequest request_;
  TKernelState s_;
  bool finding_cycles_ = false;  // by Brent's method, from the last drawn step on
  std::array<bool, kJobs> stepping_{};
  std::array<bool, kCurveCount> live_{};
  std::array<double, kCurveCount> last_value_{};       // each curve's last good point
  std::array<std::int32_t, kCurveCount> last_step_{};  // and its step, 0 for none
  std::array<TCurveTrace, kCurveCount> traces_;
};
}  // namespace

std::vector<TCurveTrace> TraceJobs(std::size_t first_job, std::size_t end_job,
                                   const TCoefficients& k,
                                   const std::array<TPopulation, kJobs>& starts,
                                   const TTraceRequest& request) {
  return TJobsTracer(first_job, end_job, k, starts, request).Run();
}
