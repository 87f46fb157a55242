#include "model/run_traces.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "model/job_groups.h"
#include "model/trace_assembly.h"
#include "numeric/extended/extended.h"
#include "numeric/fp_environment.h"

#if defined(__linux__)
#include <sched.h>
#endif

namespace {

// Threads pay where the arithmetic is the software type's: its run is bound by the
// instructions one core retires, and the jobs are independent. The x87 run is bound by
// its longest chain, which one core already overlaps with the others. The page has no
// threads (a static page cannot count on shared memory): it traces the groups in Web
// Workers, each with a core of its own (model/population_run.h).
#if defined(__EMSCRIPTEN__)
constexpr bool kThreadsPay = false;
#else
constexpr bool kThreadsPay = TLoopArithmetic::kBoundByInstructions;
#endif

// The first group on a thread, the last (prey-predator, the longest) on the caller's.
static_assert(kJobGroups.size() == 2);
constexpr TJobGroup kThreadJobs = kJobGroups.front(), kOwnJobs = kJobGroups.back();

// The cores this process may run on: taskset and cgroups limit them below the machine's.
unsigned UsableCores() {
#if defined(__linux__)
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(CPU_COUNT(&set));
#endif
  return std::thread::hardware_concurrency();
}

// What the other thread has done, for the caller to tell once its own jobs are done. Every
// report is kept until it is told, so that the caller tells each piece the worker ends
// beyond its own, however late it wakes, never only the latest of those that came meanwhile.
class TWorkerProgress {
 public:
  void Tell(std::int64_t done) {
    {
      const std::lock_guard lock(mutex_);
      reports_.push_back(done);
    }
    changed_.notify_one();
  }
  void Finish() {
    {
      const std::lock_guard lock(mutex_);
      finished_ = true;
    }
    changed_.notify_one();
  }
  // Waits for the worker, telling the request's Progress each report beyond `told`, in the
  // order they came, those made before its end included.
  void Wait(const TTraceRequest& request, std::int64_t told) {
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [&] { return finished_ || !reports_.empty(); });
      std::vector<std::int64_t> reports;
      reports.swap(reports_);
      const bool finished = finished_;
      lock.unlock();
      for (const std::int64_t done : reports) {
        if (done <= told) continue;
        told = done;
        if (request.Progress) request.Progress(told);
      }
      if (finished) return;
      lock.lock();
    }
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::int64_t> reports_;
  bool finished_ = false;
};

}  // namespace

unsigned RunThreads() {
  return kThreadsPay && UsableCores() >= 2 ? 2 : 1;
}

std::vector<TCurveTrace> TraceRun(const TCoefficients& k,
                                  const std::array<TPopulation, kJobs>& starts,
                                  const TTraceRequest& request) {
  if (RunThreads() == 1) {
    return TraceJobs(0, kJobs, k, starts, request);
  }
  TWorkerProgress worker_progress;
  std::atomic<bool> earlier_fault = false;
  TTraceRequest worker_request = request;
  worker_request.Faulted = &earlier_fault;
  worker_request.Progress = [&worker_progress](std::int64_t done) { worker_progress.Tell(done); };
  std::vector<TCurveTrace> first;
  std::exception_ptr failure;  // a fault of the machinery itself (memory), not of a curve
  std::thread worker([&] {
    try {
      SetFloatingPointEnvironment();
      first = TraceJobs(kThreadJobs.FirstJob, kThreadJobs.EndJob, k, starts, worker_request);
    } catch (...) {
      failure = std::current_exception();
    }
    worker_progress.Finish();
  });
  std::int64_t told = 0;
  TTraceRequest own_request = request;
  own_request.Moot = &earlier_fault;
  own_request.Progress = [&request, &told](std::int64_t done) {
    told = done;
    if (request.Progress) request.Progress(done);
  };
  std::vector<TCurveTrace> last;
  try {
    last = TraceJobs(kOwnJobs.FirstJob, kOwnJobs.EndJob, k, starts, own_request);
  } catch (...) {
    worker.join();
    throw;
  }
  worker_progress.Wait(request, told);
  worker.join();
  if (failure) std::rethrow_exception(failure);
  TTraceAssembly run;
  run.Take(0, std::move(first));
  run.Take(1, std::move(last));
  return run.Traces();
}
