// The load file (".lqd"): little-endian words, a header of 30 words whose word 10 names the
// kind (3) and word 11 the version (1), then the blocks of the load tables without gaps.
// One layout table says, block by block, which header words give its count and width and
// which table must be present; the reader and the writer both walk it.
//
// Mode 0 or 1 writes the file anew, 2 reads the whole file, 3 the header only. Results: ok;
// cannotopen; damaged (the file is short or its counts do not fit); cannotwrite;
// wrongversion or wrongkind (the command warns). A read clears the header and fills it from
// the file; a whole read (mode 2) only proceeds when the file's header equals the header the
// caller passes in (its header read by readloadheader, by whose room it sized the arrays).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "cpprout/framework/fileresult.h"
#include "cpprout/framework/sizerule.h"

inline constexpr int32_t kLoadHeaderWords = 30;

// Arrays of a load file, sizes from the header words (see the layout table).
struct LoadBlocks {
  int32_t* nodeloads = nullptr;     // w0 x w2
  int32_t* nodelists = nullptr;     // w1
  float* nodevalues = nullptr;      // w0 x w3
  int32_t* elemloads = nullptr;     // w4 x w6
  int32_t* elemlists = nullptr;     // w5
  float* elemvalues = nullptr;      // w4 x w7
  float* elemitems = nullptr;       // 4 x w18
  int32_t* restrictions = nullptr;  // w8 x w12
  int32_t* restrictlists = nullptr; // w9
  double* materials = nullptr;      // 110 x w13
  int32_t* sections = nullptr;      // w14 x w16
  int32_t* sectionlists = nullptr;  // w15
  float* sectionvalues = nullptr;   // w17
};

// The blocks in file order.
enum class LoadBlock {
  nodeloads, nodelists, nodevalues, elemloads, elemlists, elemvalues, elemitems,
  restrictions, restrictlists, materials, sections, sectionlists, sectionvalues
};
inline constexpr size_t kLoadBlockCount = 13;
// The values (words, floats or doubles) of every block as the header of a file sizes them,
// judged by the size rule against the bytes behind the header (0 when a table is absent):
// the only sizes the arrays of a reading take. Made empty; only readloadheader fills one.
class LoadBlockRoom {
 public:
  ReservableCount of(LoadBlock block) const { return room_[static_cast<size_t>(block)]; }
  // The records of a block of records (of a width each), as judged with its values.
  ReservableCount records(LoadBlock block) const { return records_[static_cast<size_t>(block)]; }

 private:
  std::array<ReservableCount, kLoadBlockCount> room_ = noroom(std::make_index_sequence<kLoadBlockCount>());
  std::array<ReservableCount, kLoadBlockCount> records_ = noroom(std::make_index_sequence<kLoadBlockCount>());
  template <size_t... I>
  static constexpr std::array<ReservableCount, sizeof...(I)> noroom(std::index_sequence<I...>) {
    return {((void)I, ReservableCount::none())...};
  }
  friend FileResult readloadheader(const char* name, int32_t* header, LoadBlockRoom& room);
};
// The header only, as mode 3 of loadblockio reads and checks it, and the room of every block
// (untouched unless ok).
FileResult readloadheader(const char* name, int32_t* header, LoadBlockRoom& room);
// Whether the header's record widths are this system's (any other layout is not read).
bool loadlayoutknown(const int32_t* header);

FileResult loadblockio(int32_t mode, const char* name, int32_t* header, const LoadBlocks& b);
