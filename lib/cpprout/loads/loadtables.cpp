/*
 * Creates, grows and frees the global load tables, and checks the node and element IDs in them
 * against the current structure. A check gathers the ID lists of a table as stretches of one work
 * array, turns the IDs into positions through a sorted cache and, on request, drops the unknown
 * ones from the lists and corrects the count words. The parallel arrays of a table are resized
 * together, so an index up to the capacity is valid in each of them. Other functions select the
 * nodes of a record, collect load set IDs and convert the restriction type.
 */
#include "cpprout/loads/loadtables.h"

#include <algorithm>

#include "cpprout/loads/state.h"
#include "cpprout/model/state.h"

namespace {

// Resizes every per-record array of a table to capacity + 1 entries; records keep their
// positions, new entries are zero.
template <typename Table, typename... Arrays>
void resizearrays(Table& t, int32_t capacity, Arrays&... arrays) {
  t.capacity = capacity;
  // One entry more than the capacity because records are 1-based; entry 0 is not used as a record.
  // The resize can move the arrays, so references to records do not outlive it.
  const size_t n = static_cast<size_t>(capacity) + 1;
  t.records.resize(n);
  (arrays.resize(n), ...);
}

int32_t atleast10(int32_t capacity) { return std::max(capacity, 10); }

}  // namespace

// --- Create, grow, free -----------------------------------------------------------------

void freenodeloads() {
  // Capacity 0 stands for a table that does not exist; the stores test for it and create the table
  // again.
  if (nodeloadtab.capacity == 0) return;
  nodeloadtab = NodeLoadTable();
}
void freerestrictions() {
  if (restrictiontab.capacity == 0) return;
  restrictiontab = RestrictionTable();
}
void freeelemloads() {
  if (elemloadtab.capacity == 0) return;
  elemloadtab = ElementLoadTable();
}
void freesectionvalues() {
  if (crosssectiontab.capacity == 0) return;
  crosssectiontab = CrossSectionTable();
}
// Empties the slots one by one; materialtab itself keeps its number of slots.
void freematerials() {
  for (auto& m : materialtab) m.reset();
}

// Frees first because a resize alone would keep the old records and the old count. A capacity
// below 10 becomes 10.
void createnodeloads(int32_t capacity) {
  freenodeloads();
  NodeLoadTable& t = nodeloadtab;
  resizearrays(t, atleast10(capacity), t.values, t.nodelists);
}
void createrestrictions(int32_t capacity) {
  freerestrictions();
  RestrictionTable& t = restrictiontab;
  resizearrays(t, atleast10(capacity), t.nodelists);
}
void createelemloads(int32_t capacity) {
  freeelemloads();
  ElementLoadTable& t = elemloadtab;
  resizearrays(t, atleast10(capacity), t.values, t.idlists, t.forcelists);
}
void createsectionvalues(int32_t capacity) {
  freesectionvalues();
  CrossSectionTable& t = crosssectiontab;
  resizearrays(t, atleast10(capacity), t.valuelists, t.elemlists);
}

// A negative n counts as 0, so growing cannot cut records off. The count stays as it is.
void grownodeloads(int32_t n) {
  NodeLoadTable& t = nodeloadtab;
  resizearrays(t, t.capacity + std::max(n, 0), t.values, t.nodelists);
}
void growrestrictions(int32_t n) {
  RestrictionTable& t = restrictiontab;
  resizearrays(t, t.capacity + std::max(n, 0), t.nodelists);
}
void growelemloads(int32_t n) {
  ElementLoadTable& t = elemloadtab;
  resizearrays(t, t.capacity + std::max(n, 0), t.values, t.idlists, t.forcelists);
}
void growsectionvalues(int32_t n) {
  CrossSectionTable& t = crosssectiontab;
  resizearrays(t, t.capacity + std::max(n, 0), t.valuelists, t.elemlists);
  // Unlike the other grow functions, this one also takes the next record into the count: count 10
  // and capacity 10 grown by 10 give capacity 20 and count 11.
  if (t.count < t.capacity) ++t.count;
}

// --- ID mapping -------------------------------------------------------------------------

namespace {

// The checks of assignments follow the current structure type; mapfenodeids and mapfeelemids use
// festruct whatever the type.
const StructureContainer& loadstruct() {
  return currentstructtype == kMacroStruct ? macrostruct : festruct;
}

void buildcache(IdLookupCache& cache, int32_t kind, const StructureContainer& s) {
  // The cache is known by kind and structure address, not by content, so a cache kept by a caller
  // holds only while the IDs of that structure stay unchanged.
  if (cache.kind == kind && cache.source == &s) return;
  cache.kind = kind;
  cache.source = &s;
  cache.ids.clear();
  cache.indices.clear();
  const int32_t n = kind == 1 ? s.nodecount : s.elemcount;
  // With too few node IDs stored, the cache stays empty and mapids reports each non-zero ID as
  // missing.
  if (kind == 1 && s.nodeids.size() < static_cast<size_t>(n) + 1) return;
  std::vector<std::pair<int32_t, int32_t>> pairs;
  pairs.reserve(static_cast<size_t>(std::max(n, 0)));
  for (int32_t i = 1; i <= n; ++i) pairs.emplace_back(kind == 1 ? s.nodeids[i] : s.row(i)[0], i);
  // The first position of an ID wins, as a search from the front would find it.
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  // Nodes 7, 3, 7 at positions 1 to 3 sort to 3, 7, 7 and leave ids 3, 7 with indices 2, 1. The
  // ids end up ascending and unique, as the binary search in mapids needs.
  for (const auto& p : pairs) {
    if (!cache.ids.empty() && cache.ids.back() == p.first) continue;
    cache.ids.push_back(p.first);
    cache.indices.push_back(p.second);
  }
}

// Overwrites the IDs in place with 1-based positions: an unknown ID becomes -1 and is counted, a 0
// stays 0 and is not. With nodes 7 and 3 at positions 1 and 2, the IDs 7, 0, 5 become 1, 0, -1 and
// the result is 1.
int32_t mapids(int32_t* ids, int32_t count, IdLookupCache& cache, int32_t kind,
               const StructureContainer& s) {
  buildcache(cache, kind, s);
  int32_t missing = 0;
  for (int32_t k = 0; k < count; ++k) {
    if (ids[k] == 0) continue;
    const auto it = std::lower_bound(cache.ids.begin(), cache.ids.end(), ids[k]);
    if (it == cache.ids.end() || *it != ids[k]) {
      ids[k] = -1;
      ++missing;
    } else {
      ids[k] = cache.indices[static_cast<size_t>(it - cache.ids.begin())];
    }
  }
  return missing;
}

// One record's stretch of IDs to check, and where its count word lives.
struct Stretch {
  std::vector<int32_t>* list;  // the record's list (compacted in place)
  int32_t* countword;          // null: the entries are checked but never removed
  int32_t start;               // first entry in the work array
  int32_t length;
};

// Collects the stretches, maps them and compacts. kind 1 nodes, 2 elements.
int32_t checkstretches(std::vector<Stretch>& stretches, const std::vector<int32_t>& work0,
                       int32_t kind, bool drop) {
  // The mapping overwrites this copy with positions, while the records' lists keep their IDs; the
  // two are compared entry by entry when compacting.
  std::vector<int32_t> work = work0;
  // One cache serves all stretches, so the structure's IDs are sorted once per check.
  IdLookupCache cache;
  int32_t missing = 0;
  for (const Stretch& st : stretches)
    missing += mapids(work.data() + st.start, st.length, cache, kind, loadstruct());
  if (missing > 0 && drop) {
    for (Stretch& st : stretches) {
      if (!st.countword || !st.list) continue;
      std::vector<int32_t>& list = *st.list;
      // Shifts the known entries forward; kept never passes k, so no entry is overwritten before
      // it is read. If 8 is unknown in the list 5, 8, 9, the list becomes 5, 9 and the count word
      // 2.
      int32_t kept = 0;
      for (int32_t k = 0; k < st.length; ++k)
        if (work[static_cast<size_t>(st.start + k)] >= 1)
          list[static_cast<size_t>(kept++)] = list[static_cast<size_t>(k)];
      // Removes only the rest of the checked stretch; entries beyond the old count word were not
      // mapped and stay.
      list.erase(list.begin() + kept, list.begin() + st.length);
      *st.countword = kept;
    }
  }
  return missing;
}

// Adds the first n entries of a list (bounded by its size) as one stretch.
void addstretch(std::vector<Stretch>& stretches, std::vector<int32_t>& work,
                std::vector<int32_t>* list, int32_t* countword, int32_t n) {
  // The count word may be negative or larger than the list; the clamp keeps the copy below inside
  // the list, and a null list gives an empty stretch.
  n = std::clamp<int32_t>(n, 0, list ? static_cast<int32_t>(list->size()) : 0);
  // The start is the size of work before the insertion, so this must come before the entries are
  // appended.
  stretches.push_back({list, countword, static_cast<int32_t>(work.size()), n});
  if (list) work.insert(work.end(), list->begin(), list->begin() + n);
}

}  // namespace

int32_t mapfenodeids(int32_t* ids, int32_t count, IdLookupCache& cache) {
  return mapids(ids, count, cache, 1, festruct);
}
int32_t mapfeelemids(int32_t* ids, int32_t count, IdLookupCache& cache) {
  return mapids(ids, count, cache, 2, festruct);
}

// Returns the number of missing entries, counting an ID again each time it is listed, and also
// when drop has just removed them. An unknown table number gives 0.
int32_t checkassignednodes(int32_t table, bool drop) {
  std::vector<Stretch> stretches;
  std::vector<int32_t> work;
  work.reserve(1000);
  // Area nodes of surface loads are checked in a list of their own that is never compacted.
  std::vector<std::vector<int32_t>> areanodes;
  if (table == 1) {
    NodeLoadTable& t = nodeloadtab;
    for (int32_t r = 1; r <= t.count && r <= t.capacity; ++r)
      addstretch(stretches, work, &t.nodelists[r], &t.records[r][1], t.records[r][1]);
  } else if (table == 2) {
    RestrictionTable& t = restrictiontab;
    for (int32_t r = 1; r <= t.count && r <= t.capacity; ++r)
      addstretch(stretches, work, &t.nodelists[r], &t.records[r][6], t.records[r][6]);
  } else if (table == 3) {
    ElementLoadTable& t = elemloadtab;
    // Room for one entry per record: the stretches hold pointers to these vectors, which a
    // reallocation would leave dangling.
    areanodes.reserve(static_cast<size_t>(std::max(t.count, 0)));
    for (int32_t r = 1; r <= t.count && r <= t.capacity; ++r) {
      ElementLoad& rec = t.records[r];
      const int32_t kind = rec[11];
      // Word 16 of 1 or more means that the list holds node IDs; lists with 0 there belong to
      // checkassignedelems. Kind 2 passes no count word, so its missing nodes are counted but its
      // list stays whole.
      if ((kind == 0 || kind == 2) && rec[16] >= 1) {
        addstretch(stretches, work, &t.idlists[r], kind == 0 ? &rec[10] : nullptr, rec[10]);
      } else if (kind == 1) {
        // Words 2 to 4 are copied because they are single words of the record, while a stretch
        // needs a list.
        areanodes.push_back({rec[2], rec[3], rec[4]});
        addstretch(stretches, work, &areanodes.back(), nullptr, 3);
      }
    }
  } else {
    return 0;
  }
  return checkstretches(stretches, work, 1, drop);
}

// Counterpart of checkassignednodes for lists of element IDs: table 1 takes the element loads with
// word 16 at 0, table 2 the cross sections.
int32_t checkassignedelems(int32_t table, bool drop) {
  std::vector<Stretch> stretches;
  std::vector<int32_t> work;
  work.reserve(1000);
  if (table == 1) {
    ElementLoadTable& t = elemloadtab;
    for (int32_t r = 1; r <= t.count && r <= t.capacity; ++r)
      if (t.records[r][16] == 0)
        addstretch(stretches, work, &t.idlists[r], &t.records[r][10], t.records[r][10]);
  } else if (table == 2) {
    CrossSectionTable& t = crosssectiontab;
    for (int32_t r = 1; r <= t.count && r <= t.capacity; ++r)
      addstretch(stretches, work, &t.elemlists[r], &t.records[r][6], t.records[r][6]);
  } else {
    return 0;
  }
  return checkstretches(stretches, work, 2, drop);
}

// --- Services of the load commands --------------------------------------------------------

int32_t selectloadnodes(int32_t record, int32_t table) {
  // The old selection goes before the record is looked at, so an invalid or empty record leaves no
  // node selected.
  StructureContainer& s = festruct;
  for (int32_t i = 1; i <= s.nodecount && i < static_cast<int32_t>(s.nodeselect.size()); ++i)
    s.nodeselect[i] = 0;
  std::vector<int32_t> ids;
  if (table == 1 && record >= 1 && record <= nodeloadtab.capacity) {
    ids = nodeloadtab.nodelists[record];
    // Cuts the copy to the count word; the minimum keeps resize from padding a shorter list with
    // zeros.
    ids.resize(std::min<size_t>(ids.size(), static_cast<size_t>(std::max(nodeloadtab.records[record][1], 0))));
  } else if (table == 2 && record >= 1 && record <= restrictiontab.capacity) {
    ids = restrictiontab.nodelists[record];
    ids.resize(std::min<size_t>(ids.size(), static_cast<size_t>(std::max(restrictiontab.records[record][6], 0))));
  } else if (table == 3 && record >= 1 && record <= elemloadtab.capacity) {
    ids = elemloadtab.idlists[record];
    ids.resize(std::min<size_t>(ids.size(), static_cast<size_t>(std::max(elemloadtab.records[record][10], 0))));
  }
  if (ids.empty() || s.nodecount <= 0) return 0;
  IdLookupCache cache;
  mapfenodeids(ids.data(), static_cast<int32_t>(ids.size()), cache);
  int32_t selected = 0;
  for (int32_t v : ids)
    if (v >= 1 && v <= s.nodecount && v < static_cast<int32_t>(s.nodeselect.size())) {
      // Counts a node only when its flag changes, so one listed twice adds 1. IDs that
      // mapfenodeids did not find are -1 and fail the range test.
      if (s.nodeselect[v] != 1) ++selected;
      s.nodeselect[v] = 1;
    }
  return selected;
}

// Keeps the order of first appearance, node loads before element loads, and skips the 0 of empty
// records: sets 2, 1, 2 followed by 3, 1 give 2, 1, 3.
std::vector<int32_t> loadsetids() {
  std::vector<int32_t> out;
  auto take = [&out](int32_t id) {
    if (id != 0 && std::find(out.begin(), out.end(), id) == out.end()) out.push_back(id);
  };
  for (int32_t r = 1; r <= nodeloadtab.count && r <= nodeloadtab.capacity; ++r) take(nodeloadtab.records[r][0]);
  for (int32_t r = 1; r <= elemloadtab.count && r <= elemloadtab.capacity; ++r) take(elemloadtab.records[r][0]);
  return out;
}

// Going through unsigned char keeps codes above 127 positive where char is signed; restrictiontype
// reads the character back from the low byte.
int32_t restrictiontypeword(char type) { return static_cast<unsigned char>(type); }
char restrictiontype(int32_t word) { return static_cast<char>(word & 0xff); }
