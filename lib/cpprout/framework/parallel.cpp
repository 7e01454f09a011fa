#include "cpprout/framework/parallel.h"

#include <atomic>
#include <thread>

namespace {

// The program's workers: each waits for a new run and takes part in it when its number is
// below the run's count.
struct Workers {
  std::mutex m;
  std::condition_variable wake, done;
  std::vector<std::thread> threads;
  bool busy = false;           // a run is on
  uint64_t generation = 0;     // raised by each run
  size_t count = 0;            // workers taking part in the run
  size_t running = 0;          // of them, those not yet returned
  std::function<void()> work;

  void loop(size_t number) {
    uint64_t seen = 0;
    std::unique_lock lock(m);
    for (;;) {
      wake.wait(lock, [&] { return generation != seen; });
      seen = generation;
      if (number >= count) continue;
      lock.unlock();
      work();
      lock.lock();
      if (--running == 0) done.notify_all();
    }
  }
};

// Started at the first use, never ended: the threads wait on it until the process ends.
Workers& workers() {
  static Workers* w = new Workers;
  return *w;
}

}  // namespace

size_t workerthreads() {
  static const size_t workers = [] {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores <= 1 ? size_t{0} : std::min<size_t>(cores - 1, 7);
  }();
  return workers;
}

WorkerRun::WorkerRun(size_t count, std::function<void()> work) {
  count = std::min(count, workerthreads());
  if (count == 0) return;
  Workers& w = workers();
  std::lock_guard lock(w.m);
  if (w.busy) return;
  while (w.threads.size() < count) {
    const size_t number = w.threads.size();
    w.threads.emplace_back([&w, number] { w.loop(number); });
  }
  w.busy = true;
  w.work = std::move(work);
  w.count = count;
  w.running = count;
  ++w.generation;
  started_ = count;
  w.wake.notify_all();
}

WorkerRun::~WorkerRun() { wait(); }

void WorkerRun::wait() {
  if (started_ == 0 || waited_) return;
  waited_ = true;
  Workers& w = workers();
  std::unique_lock lock(w.m);
  w.done.wait(lock, [&] { return w.running == 0; });
  w.work = nullptr;
  w.busy = false;
}

void parallelranges(size_t count, size_t grain, const std::function<void(size_t, size_t)>& f) {
  if (count == 0) return;
  grain = std::max<size_t>(grain, 1);
  // Without overflow for any grain: a grain of SIZE_MAX is one range.
  const size_t ranges = (count - 1) / grain + 1;
  std::atomic<size_t> next{0};
  std::mutex m;
  std::exception_ptr failed;
  auto work = [&] {
    for (size_t r; (r = next.fetch_add(1)) < ranges;) {
      try {
        f(r * grain, r * grain + std::min(grain, count - r * grain));
      } catch (...) {
        std::lock_guard lock(m);
        if (!failed) failed = std::current_exception();
        next = ranges;
      }
    }
  };
  WorkerRun run(ranges - 1, work);
  work();
  run.wait();
  if (failed) std::rethrow_exception(failed);
}
