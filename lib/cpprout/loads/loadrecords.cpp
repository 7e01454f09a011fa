/*
 * Checks entries for the node-load and restriction tables and stores them, and deletes, lists and
 * formats stored records. A store tests the entry first, then settles the index, clears or grows
 * the table and writes the record last, so a refused entry leaves the records as they were. Word 0
 * at 0 marks a free record: the clears set it, and the search for a free index and the index lists
 * read it. Templates carry the steps that are the same for both global tables.
 */
#include "cpprout/loads/loadrecords.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "cpprout/framework/numberscan.h"
#include "cpprout/framework/numlist.h"
#include "cpprout/loads/loadtables.h"
#include "cpprout/loads/state.h"
#include "cpprout/model/coorsys.h"

namespace {

// The systems a record needs: the number itself, or node ID + increment for every node.
// true when all are defined (countundefcoorsys reports the others).
bool systemsdefined(int32_t system, int32_t increment, const std::vector<int32_t>& nodeids) {
  std::vector<int32_t> numbers;
  if (system > 0) {
    numbers.push_back(system);
  } else {
    numbers.reserve(nodeids.size());
    for (int32_t id : nodeids) numbers.push_back(id + increment);
  }
  return countundefcoorsys(numbers.data(), static_cast<int32_t>(numbers.size())) == 0;
}

// The clear of records first..last shared by both tables; clear(r) empties record r.
template <typename Table, typename Clear>
int32_t deleterange(Table& t, int32_t first, int32_t last, Clear clear) {
  const int32_t count = std::min(t.count, t.capacity);
  if (first > count) return 0;
  if (last == 0) last = first;
  last = std::min(last, count);
  first = std::max(first, 1);
  int32_t cleared = 0;
  // Runs from the top down so that the count can follow: with 5 records, deleting 4 to 5 clears 5,
  // then 4, and leaves count 3. Upwards, record 4 would not be the last when cleared, and the
  // count would stop at 4. Deleting 2 to 3 of 5 leaves count 5 and two free records.
  for (int32_t r = std::max(first, last); r >= first; --r) {
    clear(r);
    if (r == t.count) --t.count;
    ++cleared;
  }
  return cleared;
}

template <typename Table>
int32_t firstfree(const Table& t) {
  const int32_t count = std::min(t.count, t.capacity);
  for (int32_t r = 1; r <= count; ++r)
    if (t.records[r][0] == 0) return r;
  return t.count + 1;
}

template <typename Table>
std::vector<int32_t> used(const Table& t) {
  std::vector<int32_t> out;
  for (int32_t r = 1; r <= std::min(t.count, t.capacity); ++r)
    if (t.records[r][0] != 0) out.push_back(r);
  return out;
}

// The index rules of a store: an index beyond count + 1 is count + 1, one below 1 the first
// free record.
template <typename Table>
int32_t storeindex(const Table& t, int32_t index) {
  // With count 3, index 9 becomes 4, so a store extends the table by one record at most.
  if (index > t.count + 1) return t.count + 1;
  return index < 1 ? firstfree(t) : index;
}

// Leaves the count alone: deleterange lowers it, while a replacing store keeps it and refills the
// record.
void clearnodeload(int32_t r) {
  nodeloadtab.nodelists[r].clear();
  nodeloadtab.records[r] = {};
  nodeloadtab.values[r] = {};
}
void clearrestriction(int32_t r) {
  restrictiontab.nodelists[r].clear();
  restrictiontab.records[r] = {};
}

}  // namespace

// A return of occupied leaves the chosen index in e, so a second call with replace set meets the
// same record.
NodeLoadStatus storenodeload(NodeLoadEntry& e, const std::vector<int32_t>& nodeids, bool replace) {
  if (e.loadset <= 0) return NodeLoadStatus::noloadset;
  if (e.valuecount <= 0) return NodeLoadStatus::novector;
  if (nodeids.empty()) return NodeLoadStatus::nonodes;
  if (e.system > 0 || e.increment > 0) {
    if (e.system > 0) e.increment = 0;
    if (!systemsdefined(e.system, e.increment, nodeids)) return NodeLoadStatus::undefinedsystems;
  }
  NodeLoadTable& t = nodeloadtab;
  if (t.capacity == 0) createnodeloads(10);
  e.index = storeindex(t, e.index);
  // Word 1 is the node count, so a cleared record within the count is taken without replace;
  // storerestriction tests only the index.
  if (e.index <= t.count && t.records[e.index][1] > 0) {
    if (!replace) return NodeLoadStatus::occupied;
    clearnodeload(e.index);
  }
  // Growing resizes the arrays and can move them, so it must come before rec is bound to its
  // record.
  if (e.index > t.capacity) grownodeloads(10);
  if (e.index > t.count) t.count = e.index;
  NodeLoad& rec = t.records[e.index];
  rec = {};
  rec[0] = e.loadset;
  rec[1] = static_cast<int32_t>(nodeids.size());
  rec[2] = e.system;
  rec[3] = e.increment;
  rec[5] = e.type;
  std::copy(e.values, e.values + kNodeLoadValues, t.values[e.index].begin());
  // Must follow the copy: value word 3 holds the scale, so a fourth number in e.values is
  // overwritten.
  t.values[e.index][3] = e.scale;
  t.nodelists[e.index] = nodeids;
  return NodeLoadStatus::stored;
}

int32_t checkrestrictionflags(int32_t flags) {
  if (flags == 0) return 1;
  char digits[16];
  std::snprintf(digits, sizeof digits, "%d", flags);
  // A minus sign fails the first test and a repeated digit the second, which searches the rest of
  // the text: 1223 gives 2 at its first 2, while 531 passes because the order is free.
  for (const char* c = digits; *c != '\0'; ++c)
    if (std::strchr("123456", *c) == nullptr || std::strchr(c + 1, *c) != nullptr) return 2;
  return 0;
}

// Unlike storenodeload, tests the systems before the node list, so an undefined system number is
// reported first when the nodes are missing too.
RestrictionStatus storerestriction(RestrictionEntry& e, const std::vector<int32_t>& nodeids, bool replace) {
  if (e.system > 0 || e.increment > 0) {
    if (e.system > 0) e.increment = 0;
    if (!systemsdefined(e.system, e.increment, nodeids)) return RestrictionStatus::undefinedsystems;
  }
  if (nodeids.empty()) return RestrictionStatus::nonodes;
  switch (checkrestrictionflags(e.flags)) {
    case 1: return RestrictionStatus::noflags;
    case 2: return RestrictionStatus::badflags;
    default: break;
  }
  RestrictionTable& t = restrictiontab;
  if (t.capacity == 0) createrestrictions(10);
  e.index = storeindex(t, e.index);
  if (e.index <= t.count) {
    if (!replace) return RestrictionStatus::occupied;
    clearrestriction(e.index);
  }
  if (e.index > t.capacity) growrestrictions(10);
  if (e.index > t.count) t.count = e.index;
  Restriction& rec = t.records[e.index];
  rec = {};
  rec[0] = e.freedoms;
  rec[1] = restrictiontypeword(e.nodetype);
  rec[2] = e.nodeclass;
  rec[3] = e.flags;
  rec[4] = e.system;
  rec[5] = e.increment;
  // Has to match the list: checkassignednodes and selectloadnodes read no more entries than this
  // word says.
  rec[6] = static_cast<int32_t>(nodeids.size());
  t.nodelists[e.index] = nodeids;
  return RestrictionStatus::stored;
}

int32_t deletenodeloads(int32_t first, int32_t last) { return deleterange(nodeloadtab, first, last, clearnodeload); }
int32_t deleterestrictions(int32_t first, int32_t last) {
  return deleterange(restrictiontab, first, last, clearrestriction);
}
int32_t firstfreenodeload() { return firstfree(nodeloadtab); }
int32_t firstfreerestriction() { return firstfree(restrictiontab); }
std::vector<int32_t> usednodeloads() { return used(nodeloadtab); }
std::vector<int32_t> usedrestrictions() { return used(restrictiontab); }

// The scale goes into the length: components 3, 4, 0 with scale 2 give 10, and a vectorlength of 5
// then gives the factor 0.5. Returning 0 for tiny loads avoids dividing by almost nothing.
float nodeloadrangefactor(int32_t first, int32_t last, float vectorlength) {
  const NodeLoadTable& t = nodeloadtab;
  float largest = 0.0f;
  for (int32_t r = std::max(first, 1); r <= std::min({last, t.count, t.capacity}); ++r) {
    if (t.records[r][1] <= 0) continue;
    const auto& v = t.values[r];
    const float s = v[3];
    largest = std::max(largest, std::sqrt(v[0] * s * v[0] * s + v[1] * s * v[1] * s + v[2] * s * v[2] * s));
  }
  return largest < 1e-10f ? 0.0f : vectorlength / largest;
}

// Only the number of decimals comes from the narrowed value; fieldtext gets the full double.
std::string shownvalue(double value, int32_t extra) {
  return " " + fieldtext(value, decimalsforvalue(static_cast<float>(value)) + extra);
}

std::string shownvalue(float value, int32_t extra) { return " " + fieldtext(value, decimalsforvalue(value) + extra); }

std::string nodeloadforcetext(int32_t record) {
  const NodeLoadTable& t = nodeloadtab;
  if (record < 1 || record > std::min(t.count, t.capacity)) return "";
  const auto& v = t.values[record];
  int32_t k = 0;
  // Zeros before the last non-zero component stay, since the position tells the axis: 0, 0, 7
  // shows three values, but 5, 0, 0 only one.
  for (int32_t j = 0; j < 3; ++j)
    if (v[j] != 0.0f) k = j;
  std::string text;
  for (int32_t j = 0; j <= k; ++j) text += shownvalue(v[j], 0);
  return text;
}
