#include "cpprout/framework/largepages.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "cpprout/framework/parallel.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

void preferlargepages(const void* data, size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr uintptr_t kLarge = uintptr_t{2} << 20;
  const auto begin = reinterpret_cast<uintptr_t>(data);
  // Below a few large pages the hint saves little and splits the heap's mapping for it.
  if (data == nullptr || bytes < 4 * kLarge || begin > UINTPTR_MAX - bytes) return;
  const uintptr_t from = (begin + kLarge - 1) & ~(kLarge - 1);
  const uintptr_t to = (begin + bytes) & ~(kLarge - 1);
  if (to <= from) return;
  // A refusal (no large pages on this system) leaves the memory as it is.
  (void)madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
  (void)data;
  (void)bytes;
#endif
}

void makepages(const void* data, size_t bytes) {
  constexpr uintptr_t kLarge = uintptr_t{2} << 20, kSmall = 4096;
  const auto begin = reinterpret_cast<uintptr_t>(data);
  if (data == nullptr || bytes < kLarge || begin > UINTPTR_MAX - bytes) return;
  // The small pages wholly inside the range, so that no byte of other data is reached.
  const uintptr_t from = (begin + kSmall - 1) & ~(kSmall - 1);
  const uintptr_t to = (begin + bytes) & ~(kSmall - 1);
  if (to <= from) return;
  // Pieces of at most one large page each, taken in turn by the caller and three workers:
  // more threads than four made the pages no faster. A page is made by a write to it that
  // adds nothing (atomic, so that it changes no value that another thread may write).
  const uintptr_t base = from & ~(kLarge - 1);
  const size_t pieces = static_cast<size_t>((to - base + kLarge - 1) / kLarge);
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t k; (k = next.fetch_add(1)) < pieces;) {
      const uintptr_t a = std::max(from, base + k * kLarge);
      const uintptr_t b = std::min(to, base + (k + 1) * kLarge);
      for (uintptr_t p = a; p < b; p += kSmall)
        std::atomic_ref<unsigned char>(*reinterpret_cast<unsigned char*>(p)).fetch_add(0, std::memory_order_relaxed);
    }
  };
  WorkerRun run(std::min<size_t>(3, pieces - 1), work);
  work();
  run.wait();
}
