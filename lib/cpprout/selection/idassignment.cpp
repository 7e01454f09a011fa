/*
 * Changes group, mechanical type, colour and layer of the selected elements in one pass and
 * proposes unused attribute numbers. Modes that derive colours or layers first rank the distinct
 * IDs of the selection, so the ranks are complete before the first element is written. set()
 * reports real changes, and assignattributes() counts an element once however many of its
 * attributes change.
 */
#include "cpprout/selection/idassignment.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "cpprout/model/idmap.h"
#include "cpprout/model/structure.h"

namespace {

// The per-element array grown to the element count (new entries 0).
std::vector<int32_t>& perelement(std::vector<int32_t>& a, int32_t count) {
  // Elements are 1-based, so count elements need count + 1 entries. An array that is already
  // longer is not cut.
  if (static_cast<int32_t>(a.size()) < count + 1) a.resize(static_cast<size_t>(count) + 1, 0);
  return a;
}

bool selected(const StructureContainer& s, int32_t e) {
  return e < static_cast<int32_t>(s.elemselect.size()) && s.elemselect[e] > 0;
}

// Rank (1 for the smallest) of each selected element's group (word 3) or mechanical
// type (word 2) among the distinct values of the selected elements; 0 for the others.
std::vector<int32_t> ranks(const StructureContainer& s, int32_t word) {
  // Sorting must come first because unique removes only neighbouring equals. Groups 7, 3, 7, 20
  // reduce to 3, 7, 20 and give ranks 2, 1, 2, 3.
  std::vector<int32_t> values;
  for (int32_t e = 1; e <= s.elemcount; ++e)
    if (selected(s, e)) values.push_back(s.row(e)[word]);
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  std::vector<int32_t> r(static_cast<size_t>(s.elemcount) + 1, 0);
  for (int32_t e = 1; e <= s.elemcount; ++e)
    if (selected(s, e))
      r[e] = static_cast<int32_t>(std::lower_bound(values.begin(), values.end(), s.row(e)[word]) - values.begin()) + 1;
  return r;
}

bool set(int32_t& target, int32_t value) {
  if (target == value) return false;
  target = value;
  return true;
}

}  // namespace

bool layeridfits(int32_t type, int32_t layerid) {
  return type == 2 ? layerid >= 100 && layerid <= 199 : layerid >= 0 && layerid <= 99;
}

int32_t assignattributes(StructureContainer& s, int32_t type, const IdAssignment& a) {
  // Tested before anything is written, so a refusal leaves the structure as it was; the test
  // applies in every mode.
  if (a.layeron && !layeridfits(type, a.layerid)) return -1;
  if (!s.hasrows() || s.elemcount <= 0) return 0;
  std::vector<int32_t>& colours = perelement(s.elemcolor, s.elemcount);
  std::vector<int32_t>& layers = perelement(s.elemlayer, s.elemcount);
  std::vector<int32_t> rank;
  if (a.mode >= 2 && a.mode <= 5) rank = ranks(s, a.mode == 2 || a.mode == 4 ? 3 : 2);
  const int32_t first = a.ix1 >= 1 && a.ix1 <= 250 ? a.ix1 : 2;
  int32_t changed = 0;
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    if (!selected(s, e)) continue;
    int32_t* row = s.editrow(e);
    bool c = false;
    switch (a.mode) {
      case 1:
        // The |= operator does not short-circuit, so each later attribute is still set after an
        // earlier one changed.
        if (a.groupon) c |= set(row[3], a.groupid);
        if (a.mechon) c |= set(row[2], a.mechid);
        if (a.colouron && a.colour >= 0) c |= set(colours[e], a.colour);
        if (a.layeron) c |= set(layers[e], a.layerid);
        break;
      case 2:
      // Rank 1 gets the first colour itself: with ix1 = 10, rank 3 becomes colour 12.
      case 3: c = set(colours[e], first + rank[e] - 1); break;
      case 4:
      case 5: c = set(layers[e], (type == 2 ? 100 : 0) + rank[e]); break;
      case 6: c = set(row[3], row[2]); break;
      case 7: c = set(row[2], row[3]); break;
      default: break;
    }
    changed += c ? 1 : 0;
  }
  return changed;
}

int32_t nextattributeid(const StructureContainer& s, int32_t which) {
  std::vector<int32_t> values;
  for (int32_t e = 1; e <= s.elemcount && s.hasrows(); ++e) {
    int32_t v = 0;
    switch (which) {
      case 1: v = s.row(e)[3]; break;
      case 2: v = s.row(e)[2]; break;
      // An element beyond the end of a short colour or layer array counts as 0.
      case 3: v = e < static_cast<int32_t>(s.elemcolor.size()) ? s.elemcolor[e] : 0; break;
      case 4: v = e < static_cast<int32_t>(s.elemlayer.size()) ? s.elemlayer[e] : 0; break;
      default: break;
    }
    values.push_back(v);
  }
  // The floor of 0 makes the proposal 1 for an empty structure or one with only negative values.
  const int32_t largest = values.empty() ? 0 : std::max(0, *std::max_element(values.begin(), values.end()));
  // No value is left above the largest: the smallest positive one that no element holds.
  return largest < std::numeric_limits<int32_t>::max() ? largest + 1 : smallestfreeid(std::move(values), 1);
}
