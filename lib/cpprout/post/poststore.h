// The result store of the postprocessing and the releases of data derived from the
// structures that the structure model calls.
//
// Result data sets are numbered 0-based in store order. Entry e of a set (1-based FE node
// or element index) holds its valuecount values at e * valuecount .. e * valuecount +
// valuecount - 1; the first valuecount positions stay empty.
#pragma once
#include "cpprout/post/services.h"
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ResultSet {
  int32_t kind = 0;          // postprocessing kind (kinds table)
  int32_t vectorflag = 0;    // nonzero for vector kinds
  int32_t elementbased = 0;  // nonzero when entries are elements
  int32_t valuecount = 0;    // values per entry (vector kinds: 3 per component)
  int32_t loadcase = 0;      // load-case ID
  int32_t points = 0;        // integration points per direction (kinds 20-22), else 0
  std::vector<int32_t> present;  // per entry (1-based): nonzero where a value was given
  std::vector<float> values;     // (entries + 1) x valuecount
  std::string name;

  // Value i of entry e; 0 for a position the set does not hold.
  float value(int32_t e, int32_t i) const {
    const int64_t p = static_cast<int64_t>(e) * valuecount + i;
    return p >= 0 && static_cast<size_t>(p) < values.size() ? values[static_cast<size_t>(p)] : 0.0f;
  }
  bool given(int32_t e) const {
    return e >= 0 && static_cast<size_t>(e) < present.size() && present[static_cast<size_t>(e)] != 0;
  }
  bool operator==(const ResultSet&) const = default;
};

struct PostStore {
  int32_t nodecount = 0;  // FE node and element counts when the store was made
  int32_t elemcount = 0;
  std::vector<ResultSet> sets;
  int32_t setcount() const { return static_cast<int32_t>(sets.size()); }
  bool operator==(const PostStore&) const = default;
};
// The one store, poststore, lives in the post state (state.h).

// One record of the kinds table.
struct PostKind {
  int32_t kind;
  int32_t elementbased;
  int32_t vectorflag;
  int32_t valuecount;  // required values per entry, 0 any
};
// The record of a kind; null for a kind the table lacks.
const PostKind* postkind(int32_t kind);

