// The element and node selection sets of a structure: kept, recalled and shown. The set
// files are read and written in selectionsets.cpp.
#include "cpprout/selection/selectionsets.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "cpprout/framework/blockio.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/numberscan.h"
#include "cpprout/framework/sizerule.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/plottednodes.h"
#include "cpprout/graphics/primitives.h"
#include "cpprout/graphics/state.h"
#include "cpprout/model/idmap.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/services.h"

namespace {

constexpr int32_t kHighlightColour = 3;

// The stored entries of a set up to its first zero, never more than limit of them.
int32_t setlength(const std::vector<int32_t>& set, int32_t limit) {
  // A zero ends a set, so entries behind it are ignored. A negative limit counts as 0. The
  // functions storing sets allocate one slot more than they can fill, so a closing zero is
  // present.
  const int32_t size = std::min(static_cast<int32_t>(set.size()), std::max(limit, 0));
  int32_t n = 0;
  while (n < size && set[n] != 0) ++n;
  return n;
}

void marksinlist(const float* points, const int32_t* flags, int32_t count) {
  // Earlier marks are dropped first, so a new highlight replaces the previous one instead of
  // adding to it.
  deletelists("m_temp", 1, 0);
  plotnodesinlist("m_temp", 1, points, flags, count, kHighlightColour);
  plotnodesinlist("m_temp", -1, points, flags, count, kHighlightColour);
}

}  // namespace

void saveselectionset(StructureContainer& s, int32_t nodes, int32_t n) {
  if (n < 1 || n > 3) return;
  const int32_t count = nodes ? s.nodecount : s.elemcount;
  const int32_t capacity = std::max(nodes ? s.nodecapacity : s.elemcapacity, count);
  const std::vector<int32_t>& flags = nodes ? s.nodeselect : s.elemselect;
  std::vector<int32_t>& set = nodes ? s.nodesets[n - 1] : s.elemsets[n - 1];
  set.assign(static_cast<size_t>(std::max(capacity, 0)) + 1, 0);
  // The flags may be shorter than the entity count; entities without a flag count as unselected.
  const int32_t last = std::min(count, static_cast<int32_t>(flags.size()) - 1);
  int32_t stored = 0;
  for (int32_t i = 1; i <= last; ++i) {
    if (flags[i] < 1) continue;
    // Nodes are stored by index but elements by ID, so an element set still finds its elements
    // after the rows have been reordered. Flagged elements with IDs 10 and 40 give 10, 40, 0 and
    // so on.
    const int32_t entry = nodes ? i : s.row(i)[0];
    // An entry of 0 would end the set early when it is read back, so such IDs are left out.
    if (entry > 0) set[stored++] = entry;
  }
  msgidf(nodes ? 63370 : 63368, stored, n);
}

void storeelementset(StructureContainer& s, int32_t n, const std::vector<int32_t>& ids) {
  if (n < 1 || n > 3) return;
  // Sized by the largest of capacity, element count and list length, plus one, so that the copy
  // fits and a zero follows it.
  const size_t size = static_cast<size_t>(std::max({s.elemcapacity, s.elemcount, static_cast<int32_t>(ids.size())})) + 1;
  std::vector<int32_t>& set = s.elemsets[n - 1];
  set.assign(size, 0);
  std::copy(ids.begin(), ids.end(), set.begin());
}

void recallselectionset(StructureContainer& s, int32_t nodes, int32_t n, int32_t* flags) {
  if (n < 1 || n > 3 || flags == nullptr) return;
  const int32_t count = std::max(nodes ? s.nodecount : s.elemcount, 0);
  // The caller's array must hold count + 1 entries. It is cleared first, so an empty set recalls
  // an empty selection.
  std::fill(flags, flags + count + 1, 0);
  if (nodes) {
    const std::vector<int32_t>& set = s.nodesets[n - 1];
    const int32_t length = setlength(set, count);
    for (int32_t k = 0; k < length; ++k)
      if (set[k] >= 1 && set[k] <= count) flags[set[k]] = 1;
    return;
  }
  const std::vector<int32_t>& set = s.elemsets[n - 1];
  const int32_t length = setlength(set, count);
  if (length == 0) return;
  std::vector<int32_t> indices(set.begin(), set.begin() + length);
  std::vector<int32_t> ids(static_cast<size_t>(count) + 1, 0);
  for (int32_t i = 1; i <= count; ++i) ids[i] = s.row(i)[0];
  // Turns the stored IDs into element indices in place, against the current IDs of the rows.
  // Results outside 1 to count are dropped below.
  idtoindex(indices.data(), length, ids.data(), count);
  for (int32_t e : indices)
    if (e >= 1 && e <= count) flags[e] = 1;
}

bool showselection(int32_t type) {
  // False is kept for a structure that is not the plotted one. Having nothing to draw still
  // returns true.
  if (type != plotparams.structtype) return false;
  StructureContainer& s = selectioncontainer(type);
  if (s.elemcount <= 0 || !s.hasrows()) return true;
  const float* centres = elementcenters(s, type == 2 ? 2 : 1);
  if (centres == nullptr) return true;
  marksinlist(centres, elementflags(s), s.elemcount);
  return true;
}

bool shownodeselection(int32_t type) {
  if (type != plotparams.structtype) return false;
  StructureContainer& s = selectioncontainer(type);
  if (s.nodecount <= 0 || s.coords.empty()) return true;
  marksinlist(s.coords.data(), nodeflags(s), s.nodecount);
  return true;
}

int32_t selectnodesofelements(StructureContainer& s) {
  if (s.elemcount <= 0 || !s.hasrows()) return 0;
  const int32_t nodes = std::max(s.nodecount, 0);
  int32_t* nflags = nodeflags(s);
  const int32_t* eflags = elementflags(s);
  // With every element selected all nodes are marked, including those no element uses, and the row
  // scan is skipped.
  if (std::all_of(eflags + 1, eflags + s.elemcount + 1, [](int32_t f) { return f > 0; })) {
    std::fill(nflags + 1, nflags + nodes + 1, 1);
    return nodes;
  }
  std::fill(nflags, nflags + nodes + 1, 0);
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    if (eflags[e] <= 0) continue;
    const int32_t* r = s.row(e);
    for (int32_t w = 4; w < s.rowwidth; ++w) {
      // Node words count by absolute value, so -12 marks node 12; zero words mark nothing.
      const int32_t n = std::abs(r[w]);
      if (n >= 1 && n <= nodes) nflags[n] = 1;
    }
  }
  return countselectednodes(s);
}

int32_t selectelementsofnodes(StructureContainer& s) {
  if (s.elemcount <= 0 || !s.hasrows()) return 0;
  const int32_t nodes = std::max(s.nodecount, 0);
  const int32_t* nflags = nodeflags(s);
  int32_t* eflags = elementflags(s);
  std::fill(eflags, eflags + s.elemcount + 1, 0);
  int32_t count = 0;
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    const int32_t* r = s.row(e);
    for (int32_t w = 4; w < s.rowwidth; ++w) {
      const int32_t n = std::abs(r[w]);
      // One selected node is enough to select the element. Leaving the loop at once keeps an
      // element with several selected nodes from being counted more than once.
      if (n >= 1 && n <= nodes && nflags[n] > 0) {
        eflags[e] = 1;
        ++count;
        break;
      }
    }
  }
  return count;
}
