#include "cpprout/framework/largepages.h"

#include <cstdint>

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
