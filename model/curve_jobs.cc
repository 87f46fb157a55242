/*
 * Computes the curves' traces in jobs, one recurrence run serving the one or two curves that share
 * it. The constructor launches or defers each job, and Trace collects a job's result when first
 * asked. Jobs read limits_ and cancelled_ inside the object, so it must stay in place while they
 * run.
 */
#include "model/curve_jobs.h"

#include <system_error>

#include "numeric/fp_environment.h"

namespace {
// The curves of one job and which value each plots.
std::vector<TPlotted> PlottedOfJob(std::size_t job) {
  // Trace relies on this ascending curve order to find a curve's place in the result.
  std::vector<TPlotted> plotted;
  for (std::size_t c = 0; c < kCurves.size(); ++c) {
    if (kJobOfCurve[c] == job) plotted.push_back(kCurves[c].Plotted);
  }
  return plotted;
}

std::vector<TCurveTrace> RunJob(std::size_t job, const TCoefficients& k, TPopulation start,
                                const TTraceLimits& limits) {
  // The setting is per thread, and a job may run on a new one or on Trace's caller.
  SetFloatingPointEnvironment();
  const std::vector<TPlotted> plotted = PlottedOfJob(job);
  const TRecurrence recurrence = RecurrenceOfJob(job);
  if (plotted.size() == 2) {
    const auto traces = TraceRecurrence<2>(recurrence, {plotted[0], plotted[1]}, k, start, limits);
    return {traces.begin(), traces.end()};
  }
  const auto traces = TraceRecurrence<1>(recurrence, {plotted[0]}, k, start, limits);
  return {traces.begin(), traces.end()};
}
}  // namespace

TCurveJobs::TCurveJobs(const TCoefficients& k, const std::array<TPopulation, kJobs>& starts,
                       std::int32_t N, std::int32_t drawn_steps, bool parallel)
    : limits_{N, drawn_steps, &cancelled_} {
  for (std::size_t job = 0; job < kJobs; ++job) {
    const auto work = [this, job, k, start = starts[job]] {
      return RunJob(job, k, start, limits_);
    };
    try {
      futures_[job] = std::async(parallel ? std::launch::async : std::launch::deferred, work);
    } catch (const std::system_error&) {  // no thread to be had: compute it when asked
      futures_[job] = std::async(std::launch::deferred, work);
    }
  }
}

// The futures of running jobs wait for them as they are destroyed; deferred ones never run.
TCurveJobs::~TCurveJobs() {
  Cancel();
}

const TCurveTrace& TCurveJobs::Trace(std::size_t curve) {
  const std::size_t job = kJobOfCurve[curve];
  // A future gives its result only once, so it is kept for later calls.
  if (!results_[job]) results_[job] = futures_[job].get();
  std::size_t index = 0;
  // If curves 1 and 2 share a job, curve 2 counts one before it and takes index 1.
  for (std::size_t c = 0; c < curve; ++c) index += kJobOfCurve[c] == job ? 1 : 0;
  return (*results_[job])[index];
}
