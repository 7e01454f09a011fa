#include "cpprout/framework/parallel.h"

#include <atomic>

size_t workerthreads() {
  static const size_t workers = [] {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores <= 1 ? size_t{0} : std::min<size_t>(cores - 1, 7);
  }();
  return workers;
}

void parallelranges(size_t count, size_t grain, const std::function<void(size_t, size_t)>& f) {
  if (count == 0) return;
  grain = std::max<size_t>(grain, 1);
  const size_t ranges = (count + grain - 1) / grain;
  const size_t workers = std::min(workerthreads(), ranges - 1);
  if (workers == 0) {
    f(0, count);
    return;
  }
  std::atomic<size_t> next{0};
  std::mutex m;
  std::exception_ptr failed;
  auto work = [&] {
    for (size_t r; (r = next.fetch_add(1)) < ranges;) {
      try {
        f(r * grain, std::min(count, (r + 1) * grain));
      } catch (...) {
        std::lock_guard lock(m);
        if (!failed) failed = std::current_exception();
        next = ranges;
      }
    }
  };
  std::vector<std::thread> threads;
  threads.reserve(workers);
  for (size_t w = 0; w < workers; ++w) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();
  if (failed) std::rethrow_exception(failed);
}
