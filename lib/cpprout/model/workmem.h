// Work memory of the numeric kernels: temporary blocks addressed by 1-based word indices
// into one base array, so that a kernel can keep indices while the memory moves.
//
// All blocks live inside one arena (workmemory.words). A block of requested size s takes
// n = s + 10 words: words 0 and 1 hold -777 (head guard), word 2 holds n, words
// 3..s + 2 are the data, word s + 3 is spare and words s + 4..s + 9 hold -888 (tail
// guard). The index handed out is the 1-based position of the first data word, so the
// data starts at workdata(index). The arena may move whenever a block is allocated or
// resized: keep indices, and take pointers again after each allocation.
#pragma once
#include <cstdint>
#include <vector>

inline constexpr int32_t kWorkSlots = 400;    // blocks that may exist at once
inline constexpr int32_t kWorkHeadGuard = -777;
inline constexpr int32_t kWorkTailGuard = -888;
inline constexpr int32_t kWorkOverhead = 10;  // guard, length and spare words per block

struct WorkMemory {
  std::vector<int32_t> words;                 // the base array (index i is words[i - 1])
  int32_t start[kWorkSlots + 1] = {};         // per slot 1..400: 0-based first word
  int32_t length[kWorkSlots + 1] = {};        // per slot: block length n in words, 0 empty slot
  int64_t currenttotal = 0;                   // words in blocks now
  int64_t largesttotal = 0;                   // largest total reached
  bool operator==(const WorkMemory&) const = default;
};

// Modes of allocworkblock.
inline constexpr int32_t kWorkReport = -1;
inline constexpr int32_t kWorkResize = 1;
inline constexpr int32_t kWorkNew = 0;

// mode -1: shows the current and the largest total in the message window.
// mode 1: resizes the block of slot to size data words, keeping min(old, new) words.
// other: allocates a new zeroed block of size data words and returns its slot in slot.
// Result (also written to index): the 1-based index of the data, 0 on failure (slot 0).
int32_t allocworkblock(int32_t& index, int32_t size, int32_t mode, int32_t& slot);
// slot < 0 releases every block; slot 1..400 releases that block and sets slot to 0,
// or to -1 when its guards were overwritten (reported, released all the same).
void freeworkblock(int32_t& slot);

// The data word at a 1-based index (valid until the next allocation or resize).
int32_t* workdata(int32_t index);
// True when the guards of the block in slot are intact (false for an empty slot).
bool workblockintact(int32_t slot);
// Releases everything and puts the work memory back to its start state.
void resetworkmemory();
