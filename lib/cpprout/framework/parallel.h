// Work shared out over the machine's cores. Each piece of work writes only its
// own output, so what comes out is the same whatever the number of threads; the
// calling thread keeps every call that must stay on it (GL above all).
#pragma once
#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <vector>

#include "cpprout/framework/defaultinit.h"

// Threads to start beside the calling one: one less than the cores, at most 7;
// 0 on one core.
size_t workerthreads();

// work() run on `count` threads of the program's workers (started at the first use and kept,
// so that their stacks and heaps are not made afresh for each call) while the caller goes
// on; wait() (or the end of the object) returns when every one has returned. When the
// workers are busy with another run (a run started from inside a run), none are given:
// started() says how many were.
class WorkerRun {
 public:
  WorkerRun(size_t count, std::function<void()> work);
  ~WorkerRun();
  WorkerRun(const WorkerRun&) = delete;
  WorkerRun& operator=(const WorkerRun&) = delete;
  size_t started() const { return started_; }
  void wait();

 private:
  size_t started_ = 0;
  bool waited_ = false;
};

// f(begin, end) over [0, count) in ranges of about grain items, on the calling
// thread and the workers; returns when every range is done.
void parallelranges(size_t count, size_t grain, const std::function<void(size_t, size_t)>& f);

// Sets the count values from data to value on the cores, in ranges of 2 MiB. Written for
// the first time, a large array's pages are made and cleared by the system as they are
// touched: that work is shared out too.
template <typename T>
void parallelfill(T* data, size_t count, const T& value) {
  constexpr size_t kGrain = std::max<size_t>((size_t{2} << 20) / sizeof(T), 1);
  parallelranges(count, kGrain, [&](size_t from, size_t to) { std::fill(data + from, data + to, value); });
}

// v as count copies of value, as v.assign(count, value) makes it, written on the cores.
template <typename T>
void parallelassign(UninitVector<T>& v, size_t count, const T& value) {
  v.clear();
  v.resize(count);
  parallelfill(v.data(), count, value);
}

// make(i, out) fills out for chunk i = 0 .. count - 1 on worker threads, a few
// chunks ahead; use(i, out) takes them on the calling thread in the order of i.
// Out (a T) belongs to one of a few slots and is kept from chunk to chunk, so
// buffers in it are reused. Without workers both run here.
template <typename T, typename Make, typename Use>
void orderedchunks(size_t count, Make&& make, Use&& use) {
  const size_t workers = std::min(workerthreads(), count > 1 ? count - 1 : size_t{0});
  auto here = [&] {
    T out;
    for (size_t i = 0; i < count; ++i) {
      make(i, out);
      use(i, static_cast<const T&>(out));
    }
  };
  if (workers == 0) return here();
  // Slot i % slots holds chunk i from its making until its use.
  const size_t slots = workers + 2;
  struct Slot {
    T out;
    size_t ready = SIZE_MAX;  // the chunk it holds, made
  };
  std::vector<Slot> slot(slots);
  std::mutex m;
  std::condition_variable room, made;  // a slot came free; the awaited chunk was made
  size_t next = 0;                     // the next chunk to hand out
  size_t used = 0;                     // chunks taken by use
  std::exception_ptr failed;           // the first exception of a make: no chunk is used after it
  auto work = [&] {
    std::unique_lock lock(m);
    for (;;) {
      // A chunk is handed out only when its slot's previous chunk has been used.
      room.wait(lock, [&] { return next >= count || next < used + slots; });
      if (next >= count) return;
      const size_t i = next++;
      Slot& s = slot[i % slots];
      lock.unlock();
      std::exception_ptr error;
      try {
        make(i, s.out);
      } catch (...) {
        error = std::current_exception();
      }
      lock.lock();
      if (error && !failed) failed = error;
      if (error) next = count;
      s.ready = i;
      if (error || i == used) made.notify_one();
    }
  };
  WorkerRun run(workers, work);
  if (run.started() == 0) return here();
  auto finish = [&] {
    {
      std::lock_guard lock(m);
      next = count;
      room.notify_all();
    }
    run.wait();
  };
  try {
    for (size_t i = 0; i < count; ++i) {
      Slot& s = slot[i % slots];
      {
        std::unique_lock lock(m);
        made.wait(lock, [&] { return s.ready == i || failed; });
        if (failed) break;
      }
      use(i, static_cast<const T&>(s.out));
      std::lock_guard lock(m);
      ++used;
      room.notify_one();
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
  if (failed) std::rethrow_exception(failed);
}
