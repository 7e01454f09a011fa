/*
 * Writes and reads the file of load blocks: a header of counts and widths, followed by the arrays
 * it describes. One table, kLayout, drives size calculation, checking, writing and reading, so all
 * of them agree on block order and size. A reader can call readloadheader first to learn how much
 * room each block needs, then loadblockio in mode 2 to fill the arrays. Both go through
 * checkedheader, which compares the announced sizes with the bytes that remain in the file.
 */
#include "cpprout/loads/loadblockio.h"

#include <algorithm>
#include <optional>
#include <variant>

#include "cpprout/loads/state.h"
#include "cpprout/framework/blockio.h"
#include "cpprout/framework/sizerule.h"

namespace {

using i128 = __int128;

// One block: present when header word `table` is above 0; count header word `count`
// times either header word `widthword` or the fixed width.
struct BlockLayout {
  LoadBlock block;
  int32_t table;
  int32_t count;
  int32_t widthword;  // -1: the fixed width
  int32_t width;
  std::variant<int32_t* LoadBlocks::*, float* LoadBlocks::*, double* LoadBlocks::*> array;
};

// The row order is the order of the blocks in the file, so moving a row changes the format. The
// elemitems row reads: present if h[4] is above 0, h[18] records of 4 integers each. With h[4] = 2
// and h[18] = 10 that makes 40 integers.
constexpr BlockLayout kLayout[] = {
    {LoadBlock::nodeloads, 0, 0, 2, 0, &LoadBlocks::nodeloads},
    {LoadBlock::nodelists, 0, 1, -1, 1, &LoadBlocks::nodelists},
    {LoadBlock::nodevalues, 0, 0, 3, 0, &LoadBlocks::nodevalues},
    {LoadBlock::elemloads, 4, 4, 6, 0, &LoadBlocks::elemloads},
    {LoadBlock::elemlists, 4, 5, -1, 1, &LoadBlocks::elemlists},
    {LoadBlock::elemvalues, 4, 4, 7, 0, &LoadBlocks::elemvalues},
    {LoadBlock::elemitems, 4, 18, -1, 4, &LoadBlocks::elemitems},
    {LoadBlock::restrictions, 8, 8, 12, 0, &LoadBlocks::restrictions},
    {LoadBlock::restrictlists, 8, 9, -1, 1, &LoadBlocks::restrictlists},
    {LoadBlock::materials, 13, 13, -1, kMaterialDoubles, &LoadBlocks::materials},
    {LoadBlock::sections, 14, 14, 16, 0, &LoadBlocks::sections},
    {LoadBlock::sectionlists, 14, 15, -1, 1, &LoadBlocks::sectionlists},
    {LoadBlock::sectionvalues, 14, 17, -1, 1, &LoadBlocks::sectionvalues},
};
static_assert(std::size(kLayout) == kLoadBlockCount);

// Count words and width words must not be negative; widths far beyond the known ones
// cannot come from any version of the writer.
bool loadheaderfits(const int32_t* h) {
  // Words 10 and 11 are left out because they hold kind and version, which checkedheader compares
  // with exact values.
  for (int k = 0; k <= 18; ++k)
    if (k != 10 && k != 11 && h[k] < 0) return false;
  for (const BlockLayout& l : kLayout)
    if (l.widthword >= 0 && h[l.widthword] > 4096) return false;
  return true;
}

// The product is formed in 128 bits because a 32-bit count times a width can exceed 32 bits. An
// absent table gives 0 whatever its count says.
i128 valuesof(const int32_t* h, const BlockLayout& l) {
  if (h[l.table] <= 0) return 0;
  return static_cast<i128>(h[l.count]) * (l.widthword >= 0 ? h[l.widthword] : l.width);
}

// Index 2 is the double alternative of the variant, so the order of its types must not change.
size_t bytesper(const BlockLayout& l) { return l.array.index() == 2 ? 8 : 4; }

i128 loadbodybytes(const int32_t* h) {
  i128 t = 0;
  for (const BlockLayout& l : kLayout) t += valuesof(h, l) * static_cast<i128>(bytesper(l));
  return t;
}

bool sameheader(const int32_t* a, const int32_t* b) {
  return std::equal(a, a + kLoadHeaderWords, b);
}

// The header of the file opened in r, checked against the bytes behind it.
FileResult checkedheader(WordFileReader& r, const char* name, int32_t* h, int32_t* expected) {
  if (const FileResult opened = r.openheader(name, h, expected, kLoadHeaderWords); opened != FileResult::ok)
    return opened;
  if (h[11] != 1) return FileResult::wrongversion;
  if (h[10] != 3) return FileResult::wrongkind;
  // The sign check has to come first: a negative count would lower the sum and could hide a block
  // that is too large.
  if (!loadheaderfits(h) || loadbodybytes(h) > r.remaining()) return FileResult::damaged;
  // Every count must fit the file on its own, whether or not its table is present.
  for (const BlockLayout& l : kLayout)
    if (!countfits(h[l.count], 4, r.remaining())) return FileResult::damaged;
  return FileResult::ok;
}

}  // namespace

FileResult readloadheader(const char* name, int32_t* h, LoadBlockRoom& room) {
  if (!name || !h) return FileResult::cannotopen;
  int32_t expected[kLoadHeaderWords];
  WordFileReader r;
  if (const FileResult head = checkedheader(r, name, h, expected); head != FileResult::ok) return head;
  // Collected in a local object, so the caller's room stays unchanged unless all blocks pass.
  LoadBlockRoom judged;
  for (const BlockLayout& l : kLayout) {
    const std::optional<ReservableCount> values =
        reservablecount(AnnouncedCount(static_cast<int64_t>(valuesof(h, l))), static_cast<int64_t>(bytesper(l)), r.remaining());
    // The records: at least a value each where the table is there (the record count of a
    // list block counts its values).
    const std::optional<ReservableCount> records =
        h[l.table] > 0 ? reservablecount(AnnouncedCount(h[l.count]), static_cast<int64_t>(bytesper(l)), r.remaining())
                       : ReservableCount::none();
    if (!values || !records) return FileResult::damaged;
    judged.room_[static_cast<size_t>(l.block)] = *values;
    judged.records_[static_cast<size_t>(l.block)] = *records;
  }
  room = judged;
  return FileResult::ok;
}

// Tells whether the record widths are the ones this program works with. A width matters only where
// its table is present, whereas the material count is limited in any case.
bool loadlayoutknown(const int32_t* h) {
  return (h[0] == 0 || (h[2] == kNodeLoadWords && h[3] == kNodeLoadValues)) &&
         (h[4] == 0 || (h[6] == kElemLoadWords && h[7] == kElemLoadValues)) &&
         (h[8] == 0 || h[12] == kRestrictionWords) && (h[14] == 0 || h[16] == kSectionWords) &&
         h[13] <= kMaterialSlots;
}

// Modes 0 and 1 write, 2 reads the arrays, 3 stops after checking the header, and other values are
// refused.
FileResult loadblockio(int32_t mode, const char* name, int32_t* h, const LoadBlocks& b) {
  if (!name || !h) return FileResult::cannotopen;
  if (mode == 0 || mode == 1) {
    // Kind and version are set in the caller's own header, so h is changed by writing too.
    h[10] = 3;
    h[11] = 1;
    if (!loadheaderfits(h)) return FileResult::damaged;
    WordFileWriter w;
    if (!w.open(name)) return FileResult::cannotopen;
    w.ints(h, kLoadHeaderWords);
    for (const BlockLayout& l : kLayout) {
      const size_t n = static_cast<size_t>(valuesof(h, l));
      if (n == 0) continue;
      std::visit(
          [&](auto member) {
            const auto* p = b.*member;
            // A missing array is written as zeros, which keeps the later blocks in their places.
            // The count is in 4-byte words: 5 doubles need 10.
            if (!p) w.zeros(n * bytesper(l) / 4);
            else if constexpr (std::is_same_v<decltype(member), int32_t* LoadBlocks::*>) w.ints(p, n);
            else if constexpr (std::is_same_v<decltype(member), float* LoadBlocks::*>) w.floats(p, n);
            else w.doubles(p, n);
          },
          l.array);
    }
    return w.commit() ? FileResult::ok : FileResult::cannotwrite;
  }
  if (mode != 2 && mode != 3) return FileResult::refused;
  int32_t expected[kLoadHeaderWords];
  WordFileReader r;
  if (const FileResult head = checkedheader(r, name, h, expected); head != FileResult::ok) return head;
  if (mode == 3) return FileResult::ok;
  // Before any array is filled, the two headers that openheader handled must agree word for word,
  // since the block sizes below are taken from h.
  if (!sameheader(h, expected)) return FileResult::damaged;
  for (const BlockLayout& l : kLayout) {
    const size_t n = static_cast<size_t>(valuesof(h, l));
    if (n == 0) continue;
    const bool ok = std::visit(
        [&](auto member) {
          auto* p = b.*member;
          if constexpr (std::is_same_v<decltype(member), int32_t* LoadBlocks::*>) return r.ints(p, n);
          else if constexpr (std::is_same_v<decltype(member), float* LoadBlocks::*>) return r.floats(p, n);
          else return r.doubles(p, n);
        },
        l.array);
    // Blocks read before the failure stay in the caller's arrays, so their contents are to be
    // discarded on this result.
    if (!ok) return FileResult::damaged;
  }
  return FileResult::ok;
}
