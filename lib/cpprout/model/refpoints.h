// The reference-point table: points on edges of triangular and quadrilateral macro
// elements that the subdivision must hit with a node, with the segment counts between
// them. Saved after the subdivision records in the subdivision file.
#pragma once
#include <cstdint>
#include <vector>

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

// Re-binds every reference-point record to its element by element ID; records of vanished
// elements are dropped.
void relinkrefpoints();
// Whether the table holds any record.
bool hasrefpoints();
// Releases the table.
void freerefpoints();
// The reference points as the subdivision file keeps them: kRefPointWords words a record
// (floats as their bit patterns). refpointcount: the records held; refpointstowords writes
// them all to words; setrefpointsfromwords replaces the table by count records of words.
inline constexpr int32_t kRefPointWords = 14;
int32_t refpointcount();
void refpointstowords(int32_t* words);
void setrefpointsfromwords(const int32_t* words, int32_t count);

// refpoints is a member of the model state.
#include "cpprout/model/state.h"  // IWYU pragma: export
