// The reference-point table: points on edges of triangular and quadrilateral macro
// elements that the subdivision must hit with a node, with the segment counts between
// them. Saved after the subdivision records in the subdivision file.
#pragma once
#include <cstdint>
#include <vector>

#include "cpprout/subdivision/services.h"

// One reference-point record, 14 words in the file.
struct RefPointRecord {
  int32_t elemid = 0;       // element ID of the macro element
  int32_t elemindex = 0;    // element index (re-bound after element changes)
  int32_t edge = 0;         // local edge, 1-based in the element's corner loop
  int32_t count = 0;        // c: points on the edge, 1..4
  int32_t total = 0;        // c + the sum of the segment counts
  int32_t segments[5] = {}; // n0 .. nc
  float positions[4] = {};  // t1 < ... < tc, fractions of the edge from its start
  bool operator==(const RefPointRecord&) const = default;
};

// {count, capacity, records}; records are 0-based, records.size() == capacity.
struct RefPointTable {
  int32_t count = 0;
  int32_t capacity = 0;
  std::vector<RefPointRecord> records;
  bool operator==(const RefPointTable&) const = default;
};

// Room for at least n (at least 10) more records; held records are kept.
void growrefpoints(int32_t n);
// Word images of a record for the file layer (floats as their bit patterns).
void refpointtowords(const RefPointRecord& r, int32_t* words);
void refpointfromwords(const int32_t* words, RefPointRecord& r);
// Fills the mesher's reference-point block (refpointblock) for macro element index: the
// block is cleared, then every record of that element gives its edge's count, positions
// and segment counts. An index of 0 or below leaves the block cleared.
void applyedgedivis(int32_t index);

// refpoints is a member of the subdivision state.
#include "cpprout/subdivision/state.h"  // IWYU pragma: export
