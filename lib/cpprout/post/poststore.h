// The result store of the postprocessing: every result data set read for the FE structure,
// bound to that structure as it was when the store was made (copies of its node and element
// IDs; entries by 1-based node or element index).
//
// Result data sets are numbered 0-based in store order. Entry e of a set (1-based FE node
// or element index) holds its valuecount values at e * valuecount .. e * valuecount +
// valuecount - 1; the first valuecount positions stay empty. Vector values lie component
// after component: vector v of entry e is at e * valuecount + 3v + 0, 1, 2.
//
// The store exists while its capacity is above 0. It is made only by createpoststore (which
// releases every earlier postprocessing data and sorts the FE structure by IDs), grows ten
// slots at a time (the memory behind them geometrically) and never follows later edits of
// the FE structure.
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
  float range[2] = {0, 0};   // smallest and largest value as the reader stored them
  std::vector<int32_t> present;  // per entry (1-based): nonzero where a value was given
  std::vector<float> values;     // (entries + 1) x valuecount
  std::string name;          // the title as read, its line end included (as a file keeps it)

  // The title without its line end, as a legend or a text field shows it.
  std::string title() const;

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
  int32_t capacity = 0;   // slots of the per-set arrays; 0: there is no store
  int32_t nodecount = 0;  // FE node and element counts when the store was made
  int32_t elemcount = 0;
  std::vector<int32_t> nodeids;  // copy of the FE node IDs, element 0 included
  std::vector<int32_t> elemids;  // copy of the FE element IDs of the rows, element 0 included
  std::vector<ResultSet> sets;
  int32_t setcount() const { return static_cast<int32_t>(sets.size()); }
  bool exists() const { return capacity > 0; }
  bool operator==(const PostStore&) const = default;
};
// The one store, poststore, lives in the post state (state.h).

// One record of the kinds table.
struct PostKind {
  int32_t kind;
  int32_t elementbased;
  int32_t vectorflag;
  int32_t valuecount;  // required values per entry (after x 3 for vectors), 0 any
};
// The record of a kind; null for a kind the table lacks.
const PostKind* postkind(int32_t kind);

// A kind the store holds: known, and not one of the file-only kinds 8, 9, 11, 12 and 14,
// which the readers split.
bool storedkind(int32_t kind);
// Entries of a set: the store's element count for element-based sets, else its node count.
int32_t resultentries(const ResultSet& set);

// Makes a new store for the FE structure when it has elements: sorts its elements and
// nodes by ID, releases all earlier postprocessing data and resets the scalar field. The
// new store is empty, of capacity 10, with copies of the sorted IDs (index 0 included).
// Without FE elements there stays no store.
void createpoststore();
// Ten more slots (the memory behind them at least doubles when it runs out).
void growpoststore();
// Appends a data set (making the store when there is none): the kind's flags from the
// table, zeroed flags and values for the entries. Returns its index, -1 for an unknown kind
// or when no store can be made. The load-case ID is not checked here.
int32_t post_add_case(int32_t kind, int32_t valuecount, int32_t caseid, const std::string& title,
                      int32_t points);
// 1-based node (elementbased 0) or element index of an ID in the store's own copy; -1 when
// the copy lacks it.
int32_t postidtoindex(int32_t elementbased, int32_t id);
// Index of the first data set of the load-case ID, -1 when none has it.
int32_t findcaseid(int32_t caseid);
// 0 when no data set has the load-case ID. Otherwise, with overwrite the first such set is
// deleted and the answer is 0; without, nothing changes and the answer is 1 (the command
// asks 63445 "Overwrite load case ?" and calls again).
int32_t checkcaseid(int32_t caseid, bool overwrite);
// Removes one data set; the sets behind it move one index down.
void deleteresultset(int32_t index);
// Smallest and largest value over the entries with values (scalar sets: all values; kind 7:
// the first two values; other vectors: the length of the first vector); 1e10 and -1e10
// without any, 0 and 0 for an index beyond the sets.
void resultminmax(int32_t index, float& smallest, float& largest);
// Largest load-case ID of the store, 0 when it holds no data set.
int32_t largestcaseid();
// The load-case ID above the largest stored (1 for an empty store); 0 when no ID is left
// above it (a data set holds the int32 limit 2147483647).
int32_t nextcaseid();
