/*
 * Merges coincident nodes, drops nodes no element uses, and keeps element rows, node IDs, loads
 * and selections consistent with the new numbering. The routines share one pattern: mark nodes in
 * an array indexed by old number, turn the marks into new consecutive numbers while coordinates
 * slide down, then rewrite the rows through that array. compressnodes finds partners by tolerance,
 * moves loads, renumbers and finally has removecollapsed delete degenerate elements. Hand-picked
 * pairs go through mergeindividualnodes, which changes only row entries at first and leaves the
 * renumbering to the clean-up steps. Nodes and elements count from 1, and a row's node entries
 * start at word 4.
 */
#include "cpprout/editing/compressnodes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "cpprout/editing/nodeids.h"
#include "cpprout/editing/state.h"
#include "cpprout/framework/messages.h"
#include "cpprout/graphics/services.h"
#include "cpprout/loads/services.h"
#include "cpprout/model/appendstruct.h"
#include "cpprout/model/elemtypes.h"
#include "cpprout/model/maintenance.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"

namespace {

void waitcursor(int32_t on) {
  editinghooks.waitcursor(on);
}
void deletelist(const char* name) {
  editinghooks.deletelist(name);
}

// The node selection as a cleared array of node capacity + 1 entries.
void clearnodeselection(StructureContainer& s) {
  // Entry 0 stays unused because nodes count from 1, hence the extra entry. Taking the larger of
  // capacity and count covers a container whose capacity lags behind its count.
  const size_t n = static_cast<size_t>(std::max(s.nodecapacity, s.nodecount)) + 1;
  if (s.nodeselect.size() < n) s.nodeselect.assign(n, 0);
  else std::fill(s.nodeselect.begin(), s.nodeselect.end(), 0);
}

// Node selection := the nodes of the selected elements, or every node when every element
// is selected. Returns the number of nodes selected.
int32_t markselectednodes(StructureContainer& s) {
  clearnodeselection(s);
  bool all = true;
  // The loop stops at the first unselected element. With no elements at all it would report
  // everything selected, so compressnodes checks the element count before it calls here.
  for (int32_t e = 1; e <= s.elemcount && all; ++e) all = s.elemselect[e] > 0;
  if (all) {
    for (int32_t v = 1; v <= s.nodecount; ++v) s.nodeselect[v] = 1;
    return s.nodecount;
  }
  int32_t count = 0;
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    if (s.elemselect[e] <= 0) continue;
    const int32_t* r = s.row(e);
    const int32_t k = rownodeentries(r[1], s.rowwidth);
    for (int32_t w = 4; w < 4 + k; ++w) {
      const int32_t v = std::abs(r[w]);
      // Neighbouring elements share nodes; testing the flag first counts a shared node once. The
      // sign of an entry is not part of the node number, so the absolute value is used.
      if (v >= 1 && v <= s.nodecount && s.nodeselect[v] == 0) {
        s.nodeselect[v] = 1;
        ++count;
      }
    }
  }
  return count;
}

// Renumbers the node entries of every row of a known type through newnum (signs kept).
void renumberrows(StructureContainer& s, const std::vector<int32_t>& newnum, int32_t oldcount) {
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    int32_t* r = s.editrow(e);
    // Rows of an unknown type keep their words unchanged, since it is not known which of them are
    // node entries.
    if (!elemtyperecord(r[1])) continue;
    const int32_t k = rownodeentries(r[1], s.rowwidth);
    for (int32_t w = 4; w < 4 + k; ++w) {
      const int32_t v = std::abs(r[w]);
      // Entries of 0 name no node and stay 0. The bound is the old count because the rows still
      // hold old numbers while s.nodecount may already be lower.
      if (v < 1 || v > oldcount) continue;
      r[w] = r[w] < 0 ? -newnum[v] : newnum[v];
    }
  }
}

// Starts from a tenth of the shortest edge, then adjusts. With extent 1000, shortest edge 0.05 and
// longest 50, the limit 0.1 exceeds 0.05, so message 63479 appears and 50 / 100 = 0.5 replaces the
// shortest edge. That gives 0.05, or 0.01 when an element type ends in 5.
float derivetolerance(StructureContainer& s) {
  const std::vector<int32_t*> rows = rowpointers(s);
  EdgeLengthScan scan{.rows = rows.data(), .rowwidth = s.rowwidth, .count = s.elemcount,
                      .coords = s.coords.data(), .nodecount = s.nodecount};
  scanedgelengths(scan);
  float emin = scan.minlen, emax = scan.maxlen;
  const float extent = scan.extent;
  if (extent / 10000 > emin) {
    msgid(63479);
    emin = emax / 100;
  }
  float tol = emin / 10;
  // One element whose type number ends in 5 is enough; the break keeps the division by five from
  // being repeated for further ones.
  for (int32_t e = 1; e <= s.elemcount; ++e)
    if (s.row(e)[1] % 10 == 5) {
      tol /= 5;
      break;
    }
  // The tolerance is capped at a ten-thousandth of the extent, so a model with only long edges
  // does not get a coarse one.
  if (extent / 10000 < tol) tol = extent / 10000;
  return tol;
}

}  // namespace

void removeunusednodes(int32_t type, int32_t shrink) {
  if (type < 1 || type > 3) return;
  StructureContainer& s = structbytype(type);
  if (s.nodecount <= 0) return;
  // Serves twice: first as a used mark, then as the new number. A node left at 0 is dropped.
  std::vector<int32_t> newnum(static_cast<size_t>(s.nodecount) + 1, 0);
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    const int32_t* r = s.row(e);
    if (!elemtyperecord(r[1])) continue;
    const int32_t k = rownodeentries(r[1], s.rowwidth);
    for (int32_t w = 4; w < 4 + k; ++w) {
      const int32_t v = std::abs(r[w]);
      if (v >= 1 && v <= s.nodecount) newnum[v] = 1;
    }
  }
  int32_t n = 0;
  const int32_t oldcount = s.nodecount;
  for (int32_t v = 1; v <= oldcount; ++v) {
    if (!newnum[v]) continue;
    // The new number never exceeds the old one, so copying downwards overwrites only entries
    // already handled. If nodes 1, 3 and 4 of four are used, 3 becomes 2 and 4 becomes 3, and
    // their IDs move along.
    newnum[v] = ++n;
    if (n != v) {
      std::copy(s.coord(v), s.coord(v) + 3, s.editcoord(n));
      s.nodeids[n] = s.nodeids[v];
    }
  }
  // With nothing dropped the numbering is unchanged, so the rows need no rewrite; the capacity is
  // not cut in this case either.
  if (n == oldcount) return;
  s.nodecount = n;
  // Node arrays get capacity + 1 entries because entry 0 is unused: 50 remaining nodes give
  // capacity 150 and 151 entries, with three coordinates each.
  if (shrink && s.nodecapacity > n + 200) {
    const size_t size = static_cast<size_t>(n) + 101;
    s.coords.resize(3 * size);
    s.coords.shrink_to_fit();
    s.nodeids.resize(size);
    s.nodeids.shrink_to_fit();
    s.nodecapacity = n + 100;
    s.nodeselect.assign(size, 0);
  }
  renumberrows(s, newnum, oldcount);
}

namespace {

// removecollapsedelements; nodemap (optional) receives for every node before the call its
// number afterwards (0 when the deletion dropped it).
int32_t removecollapsed(int32_t type, std::vector<int32_t>* nodemap) {
  StructureContainer& s = structbytype(type);
  if (nodemap) {
    nodemap->assign(static_cast<size_t>(std::max(s.nodecount, 0)) + 1, 0);
    // The identity map is the answer for the early returns below and for a deletion that drops no
    // node.
    for (int32_t v = 1; v <= s.nodecount; ++v) (*nodemap)[v] = v;
  }
  if (!s.hasrows() || s.elemcount <= 0) return 0;
  // A second pass catches the triangle that a quadrilateral with two coincident corner
  // pairs leaves behind.
  cleancollapsed(s.rowblock.edit().data(), s.rowwidth, s.elemcount);
  cleancollapsed(s.rowblock.edit().data(), s.rowwidth, s.elemcount);
  // Of several one-node elements (type 1) on the same node only the first survives. If rows 3 and
  // 8 both point at node 12, row 8 is marked for removal through a negative word 0. Rows already
  // marked are skipped, so they cannot displace a live one.
  std::vector<char> pointed(static_cast<size_t>(s.nodecount) + 1, 0);
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    int32_t* r = s.editrow(e);
    if (r[1] != 1 || r[0] < 0) continue;
    const int32_t v = std::abs(r[4]);
    if (v < 1 || v > s.nodecount) continue;
    if (pointed[v]) r[0] = -1;
    pointed[v] = 1;
  }
  // The element selection is about to be used as the deletion mark, so the flags of the survivors
  // are saved here in row order.
  std::vector<int32_t> keepsel;
  int32_t removed = 0;
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    if (s.row(e)[0] < 0) ++removed;
    else keepsel.push_back(s.elemselect[e]);
  }
  if (removed == 0) return 0;
  // The deletion drops the nodes that no surviving row names and keeps the order of the
  // others: that gives the node map.
  const int32_t before = s.nodecount;
  std::vector<int32_t> rank(static_cast<size_t>(before) + 1, 0);
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    const int32_t* r = s.row(e);
    if (r[0] <= 0) continue;
    // Scans the full row width rather than the entries of the element type, so a number in any
    // word from 4 on keeps its node.
    for (int32_t w = 4; w < s.rowwidth; ++w) {
      const int32_t v = std::abs(r[w]);
      if (v >= 1 && v <= before) rank[v] = 1;
    }
  }
  int32_t kept = 0;
  // Turns marks into numbers: with five nodes and node 2 unnamed, the ranks are 1, 0, 2, 3, 4.
  for (int32_t v = 1; v <= before; ++v) rank[v] = rank[v] ? ++kept : 0;
  // deletemarked works on the selection, so exactly the collapsed elements are selected for it.
  for (int32_t e = 1; e <= s.elemcount; ++e) s.elemselect[e] = s.row(e)[0] < 0 ? 1 : 0;
  if (deletemarked(type, 0)) reselectandplot(type, 1);
  for (int32_t e = 1; e <= s.elemcount && e <= static_cast<int32_t>(keepsel.size()); ++e)
    s.elemselect[e] = keepsel[e - 1];
  // When the node count did not fall, the nodes kept their numbers and the identity map from above
  // stays valid.
  if (nodemap && s.nodecount < before) *nodemap = rank;
  return removed;
}

// Loads on a node that a merge drops go where the node's references go, to the kept
// node; otherwise the renumbering would leave them on no node at all. pairs holds
// (kept, dropped) node indices.
void moveloadsofmergednodes(const StructureContainer& s, const int32_t* pairs, int32_t paircount) {
  // Limits the positions to those that have both a node and a stored ID; entry 0 of the ID array
  // is not counted.
  const int32_t ids = std::min<int32_t>(s.nodecount, static_cast<int32_t>(s.nodeids.size()) - 1);
  NodeIdChanges idmap;  // IDs may be large: only the changes are held
  idmap.unlisted = -1;
  for (int32_t v = 1; v <= ids; ++v) idmap.largest = std::max(idmap.largest, s.nodeids[v]);
  bool moved = false;
  for (int32_t k = 0; k < paircount; ++k) {
    const int32_t keep = pairs[2 * k], drop = pairs[2 * k + 1];
    if (keep == drop || keep < 1 || drop < 1 || keep > ids || drop > ids) continue;
    // Loads refer to node IDs, not positions, so a pair matters only when both nodes carry an ID
    // of at least 1.
    if (s.nodeids[drop] >= 1 && s.nodeids[keep] >= 1) {
      idmap.changes[s.nodeids[drop]] = s.nodeids[keep];
      moved = true;
    }
  }
  if (moved) remaploadnodeids(idmap);
}

}  // namespace

int32_t removecollapsedelements(int32_t type) { return removecollapsed(type, nullptr); }

int32_t compressnodes(int32_t type, float tolerance, int32_t mode, int32_t* oldtonew,
                      int32_t onlyselected, bool merge) {
  if (type < 1 || type > 3) return 0;
  StructureContainer& s = structbytype(type);
  deletelist("m_temp");
  if (!s.hasrows() || s.elemcount <= 0 || s.nodecount <= 0) return 0;
  // Ends early, before the wait cursor is set, when the selected elements name no node. The
  // selection is built again further down because removeunusednodes may renumber the nodes in
  // between.
  if (onlyselected && markselectednodes(s) == 0) return 0;
  waitcursor(1);
  if (mode == kCompressTranslate || mode == kCompressMirror) {
    removeunusednodes(type, 0);
    s.loaded = 1;
  }
  // Taken after unused nodes went: the arrays below, oldtonew included, are indexed by the node
  // numbers valid at this point.
  const int32_t oldcount = s.nodecount;
  if (oldtonew) std::fill(oldtonew, oldtonew + oldcount + 1, 0);
  if (tolerance <= 0) tolerance = derivetolerance(s);

  // Candidate nodes in the node selection.
  int32_t onlyflagged = 0;
  if (onlyselected) {
    if (markselectednodes(s) == 0) {
      waitcursor(0);
      return 0;
    }
    onlyflagged = 1;
  } else {
    // Without a restriction to selected elements, every node named by a row is flagged. The flags
    // restrict the search only in the modes listed below; mirror and subdivision compare all
    // nodes.
    clearnodeselection(s);
    for (int32_t e = 1; e <= s.elemcount; ++e) {
      const int32_t* r = s.row(e);
      for (int32_t w = 4; w < s.rowwidth; ++w) {
        const int32_t v = std::abs(r[w]);
        if (v >= 1 && v <= oldcount) s.nodeselect[v] = 1;
      }
    }
    onlyflagged = mode == kCompressTranslate || mode == kCompressApply || mode == kCompressShow;
  }

  // Holds for each node the one it merges into, or 0 when it stays.
  std::vector<int32_t> partner(static_cast<size_t>(oldcount) + 1, 0);
  const int32_t found = findcoincidentnodes(s.coords.data(), partner.data(), oldcount, tolerance,
                                            s.nodeselect.data(), onlyflagged);
  if (found == 0) {
    if (mode == kCompressApply || mode == kCompressShow) msgid(63321);
    waitcursor(0);
    return 0;
  }

  if (mode == kCompressShow) {
    // Show mode changes neither nodes nor rows. The marks stay behind in the node selection, where
    // the command's individual picking uses them to offer just the paired nodes.
    std::vector<int32_t> marks(static_cast<size_t>(oldcount) + 1, 0);
    std::vector<int32_t> pairs;
    for (int32_t v = 1; v <= oldcount; ++v)
      if (partner[v] > 0) {
        marks[v] = marks[partner[v]] = 1;
        pairs.push_back(partner[v]);
        pairs.push_back(v);
      }
    std::copy(marks.begin(), marks.end(), s.nodeselect.begin());
    editinghooks.plotflaggednodes(s.coords.data(), marks.data(), oldcount, "m_temp");
    editinghooks.plotnodepairs(s.coords.data(), pairs.data(), static_cast<int32_t>(pairs.size() / 2), "m_temp2");
    msgidf(63267, static_cast<int>(pairs.size()));
    if (oldtonew) std::copy(marks.begin(), marks.end(), oldtonew);
    waitcursor(0);
    return 0;
  }

  // The caller gets the number to ask its question with while the structure is still untouched; a
  // second call with merge set repeats the search and goes on from here.
  if (mode == kCompressApply && !merge) {
    waitcursor(0);
    return found;
  }

  std::vector<int32_t> merged;
  for (int32_t v = 1; v <= oldcount; ++v)
    if (partner[v] > 0) {
      // Loads must land on a node that survives, not on one that merges further. With partner[7] =
      // 4 and partner[4] = 2, node 7 is paired with 2.
      int32_t keep = partner[v];
      while (partner[keep] > 0) keep = partner[keep];  // a chain ends at the node that stays
      merged.push_back(keep);
      merged.push_back(v);
    }
  // Has to run before the loop below, which moves the IDs down to new positions and so loses those
  // of the dropped nodes.
  moveloadsofmergednodes(s, merged.data(), static_cast<int32_t>(merged.size() / 2));

  std::vector<int32_t> newnum(static_cast<size_t>(oldcount) + 1, 0);
  int32_t n = 0;
  for (int32_t v = 1; v <= oldcount; ++v) {
    if (partner[v] > 0) {
      // Relies on the partner having a lower number, so that its new number is already known here.
      // If 3 merges into 1, nodes 1 to 4 become 1, 2, 1, 3.
      newnum[v] = newnum[partner[v]];
      continue;
    }
    newnum[v] = ++n;
    if (n != v) {
      std::copy(s.coord(v), s.coord(v) + 3, s.editcoord(n));
      s.nodeids[n] = s.nodeids[v];
    }
  }
  if ((mode == kCompressMirror || mode == kCompressApply) && n < oldcount)
    msgidf(63394, static_cast<int>(oldcount - n));
  s.nodecount = n;
  renumberrows(s, newnum, oldcount);
  if (oldtonew) std::copy(newnum.begin(), newnum.end(), oldtonew);

  // Deleting collapsed elements can drop more nodes and shift the numbers again, so the two maps
  // are chained: a node that became 6 and then 5 is reported as 5, and one dropped by the deletion
  // as 0.
  std::vector<int32_t> after;
  removecollapsed(type, oldtonew ? &after : nullptr);
  if (oldtonew)
    for (int32_t v = 1; v <= oldcount; ++v)
      if (oldtonew[v] >= 1 && oldtonew[v] < static_cast<int32_t>(after.size()))
        oldtonew[v] = after[oldtonew[v]];
  waitcursor(0);
  return 0;
}

void mergenodepair(int32_t type, int32_t keep, int32_t drop) {
  StructureContainer& s = structbytype(type);
  if (!s.hasrows() || keep == drop || keep < 1 || drop < 1 || keep > s.nodecount ||
      drop > s.nodecount)
    return;
  // Only row entries change. The dropped node keeps its place and coordinates, so the positions in
  // later pairs of a list stay valid; removesinglenodes takes it away afterwards.
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    int32_t* r = s.editrow(e);
    for (int32_t w = 4; w < s.rowwidth; ++w)
      if (std::abs(r[w]) == drop) r[w] = r[w] < 0 ? -keep : keep;
  }
}

int32_t removesinglenodes(int32_t type) {
  StructureContainer& s = structbytype(type);
  const int32_t oldcount = s.nodecount;
  int32_t dropped = 0;
  if (oldcount > 0) {
    std::vector<int32_t> newnum(static_cast<size_t>(oldcount) + 1, 0);
    for (int32_t e = 1; e <= s.elemcount; ++e) {
      const int32_t* r = s.row(e);
      // Every word from 4 on counts, whatever the element type, whereas removeunusednodes looks
      // only at rows of known types.
      for (int32_t w = 4; w < s.rowwidth; ++w) {
        const int32_t v = std::abs(r[w]);
        if (v >= 1 && v <= oldcount) newnum[v] = 1;
      }
    }
    // The reverse of newnum, new position to old position, which resetnodeids needs to tell which
    // old ID each kept node had.
    std::vector<int32_t> from(static_cast<size_t>(oldcount) + 1, 0);
    int32_t n = 0;
    for (int32_t v = 1; v <= oldcount; ++v) {
      if (!newnum[v]) continue;
      newnum[v] = ++n;
      from[n] = v;
      if (n != v) std::copy(s.coord(v), s.coord(v) + 3, s.editcoord(n));
    }
    dropped = oldcount - n;
    if (dropped > 0) {
      // The old IDs are copied before the count is lowered and the IDs are reset, since both old
      // and new ones are needed to carry references over.
      const std::vector<int32_t> oldids = copynodeids(s);
      s.nodecount = n;
      resetnodeids(s, oldids, oldcount, from.data());
      for (int32_t e = 1; e <= s.elemcount; ++e) {
        int32_t* r = s.editrow(e);
        for (int32_t w = 4; w < s.rowwidth; ++w) {
          const int32_t v = std::abs(r[w]);
          if (v >= 1 && v <= oldcount) r[w] = r[w] < 0 ? -newnum[v] : newnum[v];
        }
      }
    }
  }
  msgidf(63659, static_cast<int>(dropped));
  return dropped;
}

int32_t mergeindividualnodes(int32_t type, const int32_t* pairs, int32_t paircount) {
  // The order matters: loads are moved while the picked positions still match the stored IDs, and
  // all pairs are merged before the clean-up, which may renumber nodes and make the remaining
  // positions meaningless.
  moveloadsofmergednodes(structbytype(type), pairs, paircount);
  for (int32_t k = 0; k < paircount; ++k) mergenodepair(type, pairs[2 * k], pairs[2 * k + 1]);
  // Merging two nodes of one element leaves it degenerate: clean up as compression does.
  removecollapsedelements(type);
  return removesinglenodes(type);
}
