#include "cpprout/model/workmem.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <new>
#include <stdexcept>

#include "cpprout/framework/messages.h"
#include "cpprout/model/state.h"

namespace {

const char* const kMsgNoSlot = "***cfalloc: no more memory available !!";
const char* const kMsgAllocFailed = "***cfalloc: error in memory allocation";
const char* const kMsgOverwritten = "***allocated memory has been overwritten";

// The arena never grows past what a 32-bit word index can address.
constexpr int64_t kMaxArenaWords = std::numeric_limits<int32_t>::max() - 1;

bool slotused(int32_t slot) { return workmemory.length[slot] > 0; }

// Guards as the block itself holds them. The length comes from the slot table, not from
// the block: a stray write over the stored length must not send the check elsewhere.
bool guardsintact(int32_t slot) {
  const int32_t s = workmemory.start[slot];
  const int32_t n = workmemory.length[slot];
  const int32_t* b = workmemory.words.data() + s;
  if (b[0] != kWorkHeadGuard || b[1] != kWorkHeadGuard || b[2] != n) return false;
  for (int32_t k = n - 6; k < n; ++k) {
    if (b[k] != kWorkTailGuard) return false;
  }
  return true;
}

void writeframe(int32_t s, int32_t n) {
  int32_t* b = workmemory.words.data() + s;
  b[0] = kWorkHeadGuard;
  b[1] = kWorkHeadGuard;
  b[2] = n;
  for (int32_t k = n - 6; k < n; ++k) b[k] = kWorkTailGuard;
}

void releaseslot(int32_t slot) {
  workmemory.currenttotal -= workmemory.length[slot];
  workmemory.start[slot] = 0;
  workmemory.length[slot] = 0;
}

// First gap of at least n words between the blocks (ignoring slot skip), or the end of
// the used part of the arena. Returns -1 when the arena cannot hold it.
int64_t findroom(int32_t n, int32_t skip) {
  std::vector<std::pair<int32_t, int32_t>> used;
  used.reserve(kWorkSlots);
  for (int32_t k = 1; k <= kWorkSlots; ++k) {
    if (k != skip && slotused(k)) used.emplace_back(workmemory.start[k], workmemory.length[k]);
  }
  std::sort(used.begin(), used.end());
  int64_t at = 0;
  for (const auto& [s, len] : used) {
    if (s - at >= n) return at;
    at = std::max<int64_t>(at, static_cast<int64_t>(s) + len);
  }
  if (at + n > kMaxArenaWords) return -1;
  return at;
}

// Places a block of n words; grows the arena when needed. -1 when memory runs out.
int32_t placeblock(int32_t n, int32_t skip) {
  int64_t at = findroom(n, skip);
  if (at < 0) return -1;
  const int64_t need = at + n;
  if (need > static_cast<int64_t>(workmemory.words.size())) {
    try {
      int64_t grown = std::max<int64_t>(need, static_cast<int64_t>(workmemory.words.size()) * 3 / 2);
      grown = std::min<int64_t>(grown, kMaxArenaWords);
      workmemory.words.resize(static_cast<std::size_t>(grown), 0);
    } catch (const std::bad_alloc&) {
      return -1;
    } catch (const std::length_error&) {
      return -1;
    }
  }
  return static_cast<int32_t>(at);
}

int32_t failed(int32_t& index, int32_t& slot) {
  index = 0;
  slot = 0;
  return 0;
}

}  // namespace

int32_t allocworkblock(int32_t& index, int32_t size, int32_t mode, int32_t& slot) {
  if (mode == kWorkReport) {
    char text[120];
    std::snprintf(text, sizeof text, "current memory: %lld\n  max memory: %lld",
                  static_cast<long long>(workmemory.currenttotal),
                  static_cast<long long>(workmemory.largesttotal));
    msgtext(text);
    return index;
  }
  if (size < 0 || static_cast<int64_t>(size) + kWorkOverhead > kMaxArenaWords) {
    msgtext(kMsgAllocFailed);
    return failed(index, slot);
  }
  const int32_t n = size + kWorkOverhead;

  if (mode == kWorkResize) {
    if (slot < 1 || slot > kWorkSlots || !slotused(slot)) return failed(index, slot);
    if (!guardsintact(slot)) {
      msgtext(kMsgOverwritten);
      releaseslot(slot);
      return failed(index, slot);
    }
    const int32_t oldstart = workmemory.start[slot];
    const int32_t oldn = workmemory.length[slot];
    int32_t s = oldstart;
    if (n > oldn) {
      // The search treats the block's own words as free, so a block followed by a gap
      // grows in place and otherwise lands at or before its old start: copying forward
      // is then safe even when the two places overlap.
      int32_t at = placeblock(n, slot);
      if (at < 0) {
        msgtext(kMsgAllocFailed);
        return failed(index, slot);
      }
      s = at;
      if (s != oldstart) {
        std::copy(workmemory.words.begin() + oldstart, workmemory.words.begin() + oldstart + oldn,
                  workmemory.words.begin() + s);
      }
    }
    writeframe(s, n);
    workmemory.start[slot] = s;
    workmemory.length[slot] = n;
    workmemory.currenttotal += n - oldn;
  } else {
    int32_t free = 0;
    for (int32_t k = 1; k <= kWorkSlots; ++k) {
      if (!slotused(k)) {
        free = k;
        break;
      }
    }
    if (free == 0) {
      msgtext(kMsgNoSlot);
      return failed(index, slot);
    }
    int32_t s = placeblock(n, 0);
    if (s < 0) {
      msgtext(kMsgAllocFailed);
      return failed(index, slot);
    }
    std::fill_n(workmemory.words.begin() + s, n, 0);
    writeframe(s, n);
    workmemory.start[free] = s;
    workmemory.length[free] = n;
    workmemory.currenttotal += n;
    slot = free;
  }
  workmemory.largesttotal = std::max(workmemory.largesttotal, workmemory.currenttotal);
  index = workmemory.start[slot] + 3 + 1;
  return index;
}

void freeworkblock(int32_t& slot) {
  if (slot < 0) {
    for (int32_t k = 1; k <= kWorkSlots; ++k) {
      workmemory.start[k] = 0;
      workmemory.length[k] = 0;
    }
    workmemory.currenttotal = 0;
    std::vector<int32_t>().swap(workmemory.words);
    return;
  }
  if (slot < 1 || slot > kWorkSlots || !slotused(slot)) {
    slot = 0;
    return;
  }
  const bool intact = guardsintact(slot);
  if (!intact) msgtext(kMsgOverwritten);
  releaseslot(slot);
  slot = intact ? 0 : -1;
}

int32_t* workdata(int32_t index) {
  if (index < 1 || static_cast<std::size_t>(index) > workmemory.words.size()) return nullptr;
  return workmemory.words.data() + (index - 1);
}

bool workblockintact(int32_t slot) {
  return slot >= 1 && slot <= kWorkSlots && slotused(slot) && guardsintact(slot);
}

void resetworkmemory() { workmemory = WorkMemory(); }
