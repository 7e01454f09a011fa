#include "cpprout/framework/largepages.h"

#include <sys/mman.h>

#include <cstdint>

void adviselargepages(const void* p, size_t bytes) {
  constexpr uintptr_t kLarge = uintptr_t{2} << 20;
  // Below a few large pages the hint saves little and splits the heap's mapping for it.
  if (p == nullptr || bytes < 4 * kLarge) return;
  const uintptr_t begin = reinterpret_cast<uintptr_t>(p);
  const uintptr_t first = (begin + kLarge - 1) & ~(kLarge - 1);
  const uintptr_t last = (begin + bytes) & ~(kLarge - 1);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}
