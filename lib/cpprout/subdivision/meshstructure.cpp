/*
 * Turns the macro structure into a new FE structure, working in fresh arrays so that a run that
 * stops early leaves the previous FE structure in place. Unsound elements are deselected, flat
 * free-mesh faces are rewritten as polygon rows, room is estimated, and shared edges are checked
 * for agreeing counts. Polygons are meshed first from element 1, then the ordinary elements are
 * appended behind them, and the result takes over the FE container. During the run the selection
 * array of the macro structure doubles as storage: a value from 30 to 49 is the former type of a
 * rewritten face. Exits after the rewriting therefore have to put the faces back first.
 */
#include "cpprout/subdivision/meshstructure.h"
#include "cpprout/model/edgetable.h"
#include "cpprout/model/subdivrecord.h"
#include "cpprout/subdivision/state.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

#include "cpprout/editing/services.h"
#include "cpprout/framework/largepages.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/framework/waitcursor.h"
#include "cpprout/graphics/services.h"
#include "cpprout/model/elemtypes.h"
#include "cpprout/model/geometry.h"
#include "cpprout/model/maintenance.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/renumber.h"
#include "cpprout/subdivision/edgecounts.h"
#include "cpprout/subdivision/estimate.h"
#include "cpprout/subdivision/freeform.h"
#include "cpprout/model/macrocheck.h"
#include "cpprout/subdivision/meshmacros.h"

namespace {

// Polygon macro elements through the polygon mesher into fe (from element and node 1).
// Every polygon that yielded nothing goes to the findings with its reason. Result: elements
// written.
int32_t meshpolygons(FeArrays& fe, int32_t elemcap, int32_t nodecap, MeshFindings& found,
                     int32_t cornerflag, int32_t minangle, int32_t midside) {
  StructureContainer& m = macrostruct;
  FreeformMesh job{.coords = m.coords.data(), .rows = m.rowblock.data(), .rowwidth = m.rowwidth,
                   .select = m.elemselect.data(), .count = m.elemcount,
                   .records = m.subdivrecords.data(), .fewidth = fe.rowwidth, .elemcap = elemcap,
                   .nodecap = nodecap, .cornerflag = cornerflag,
                   .minangle = static_cast<float>(minangle), .midside = midside};
  // The mesher fills the vectors of fe directly. Row word 3 of its elements has to hold the macro
  // index, because attributes() looks up the source element there.
  const int32_t n = meshfreeform(job, fe.rows, fe.coords);
  for (const auto& [i, why] : job.faults)
    if (i >= 1 && i <= m.elemcount) found.undivided.push_back({m.row(i)[0], why});
  // A result of zero or less leaves both counts at 0, so the ordinary elements can still be
  // appended to an empty fe.
  fe.nodecount = n > 0 ? job.fenodecount : 0;
  fe.elemcount = std::max(n, 0);
  return fe.elemcount;
}

// Merges the coincident nodes of the polygon meshes: the working arrays stand in the FE
// container for the compression only, and the previous FE structure goes back at once.
float mergepolygonnodes(FeArrays& fe, float eps) {
  // Written as a negated comparison so that NaN also counts as not given. The tolerance is then a
  // fifth of the shortest edge: a shortest edge of 0.5 gives 0.1, which keeps the two ends of that
  // edge apart.
  float tol = eps;
  if (!(tol > 0)) {
    EdgeLengthScan scan{.block = fe.rows.data(), .rowwidth = fe.rowwidth, .count = fe.elemcount,
                        .coords = fe.coords.data(), .nodecount = fe.nodecount};
    scanedgelengths(scan);
    tol = scan.minlen / 5;
  }
  StructureContainer work;
  work.rowwidth = fe.rowwidth;
  work.elemcount = work.elemcapacity = fe.elemcount;
  work.nodecount = work.nodecapacity = fe.nodecount;
  // Row 0 and node 0 are unused places of the 1-based arrays, hence the + 1 in the lengths here
  // and below. The arrays are cut to the counts, without the spare room of fe.
  work.rowblock.assign(fe.rows.begin(),
                       fe.rows.begin() + static_cast<std::ptrdiff_t>(fe.elemcount + 1) * fe.rowwidth);
  work.coords.assign(fe.coords.begin(), fe.coords.begin() + 3 * static_cast<std::ptrdiff_t>(fe.nodecount + 1));
  work.elemselect.assign(static_cast<std::size_t>(fe.elemcount) + 1, 1);
  work.elemcolor.assign(static_cast<std::size_t>(fe.elemcount) + 1, 0);
  work.elemlayer.assign(static_cast<std::size_t>(fe.elemcount) + 1, 0);
  work.nodeselect.assign(static_cast<std::size_t>(fe.nodecount) + 1, 0);
  work.nodeids.resize(static_cast<std::size_t>(fe.nodecount) + 1);
  // Node IDs equal to their indices, and element IDs equal to theirs in the next loop, give the
  // compression a consistent structure to work on.
  for (int32_t k = 0; k <= fe.nodecount; ++k) work.nodeids[k] = k;
  for (int32_t e = 1; e <= fe.elemcount; ++e) work.editrow(e)[0] = e;
  // compressnodes works on festruct, so the working arrays take its place for this one call while
  // work holds the previous FE structure. The second swap has to come before anything else touches
  // festruct.
  std::swap(festruct, work);
  compressnodes(2, tol, kCompressSubdivision, nullptr, 0);
  std::swap(festruct, work);
  // The rows keep the macro index in words 2 and 3; their IDs were only for the compression.
  fe.elemcount = work.elemcount;
  // Both counts are read back because merging lowers the node count and may drop elements. The
  // vectors return to fe by move, so work is not usable afterwards.
  fe.nodecount = work.nodecount;
  fe.rows = std::move(work.rowblock);
  fe.coords = std::move(work.coords);
  return tol;
}

// The selection flags of the macro elements a run left out, put back when it ends.
struct LeftOutFlags {
  std::vector<std::pair<int32_t, int32_t>> flags;  // element index, its flag
  LeftOutFlags() = default;
  // Not copyable, since a copy would write the flags back a second time when it is destroyed.
  LeftOutFlags(const LeftOutFlags&) = delete;
  LeftOutFlags& operator=(const LeftOutFlags&) = delete;
  // Runs on whichever return ends meshstructure, after the faces have been restored. The size test
  // covers a selection array that has become shorter in the meantime.
  ~LeftOutFlags() {
    std::vector<int32_t>& select = macrostruct.elemselect;
    for (const auto& [i, flag] : flags)
      if (static_cast<size_t>(i) < select.size()) select[static_cast<size_t>(i)] = flag;
  }
};

// Common exit for runs that stop after the faces were rewritten. It undoes the rewriting, frees
// the edge table and resets the cursor; the result -1 is passed on by meshstructure.
int32_t fail(int32_t rewritten) {
  if (rewritten > 0)
    restorefreefaces(macrostruct.rowblock.edit().data(), macrostruct.rowwidth, macrostruct.elemcount,
                     macrostruct.elemselect.data());
  freeedgetable();
  waitcursor(0);
  return -1;
}

}  // namespace

// Writes a triangle or quadrilateral as a closed polygon loop: corners positive, the nodes between
// them negative, the first corner repeated at the end. Type 32 with corners 1 2 3 and mid-side
// nodes 4 5 6 becomes 1 -4 2 -5 3 -6 1. restorefreefaces depends on these signs to find the
// corners again.
void facetopolygonrow(const int32_t* source, int32_t* target, int32_t rowwidth) {
  // The copy lets source and target be the same row, which is how freefacestopolygons calls this.
  std::vector<int32_t> row(source, source + rowwidth);
  std::fill(target, target + rowwidth, 0);
  std::copy(row.begin(), row.begin() + std::min(rowwidth, 8), target);
  const int32_t type = row[1];
  target[1] = 105;
  std::vector<int32_t> loop;
  const int32_t n = type / 10 == 3 ? 3 : 4;
  if (type == 30 || type == 40) {
    for (int32_t k = 0; k < n; ++k) loop.push_back(row[4 + k]);
  } else if (type == 32 || type == 42) {
    for (int32_t k = 0; k < n; ++k) {
      // A mid-side slot of 0 adds nothing, so that edge is a straight step from corner to corner.
      loop.push_back(row[4 + k]);
      if (4 + n + k < rowwidth && row[4 + n + k] != 0) loop.push_back(-std::abs(row[4 + n + k]));
    }
  } else if (type == 35 || type == 45) {
    EdgeTable edges{};
    const int32_t count = elementedges(row.data(), 4, rowwidth, edges, type, 1);
    for (int32_t k = 0; k < count; ++k) {
      // Entry 0 is the number of nodes on the edge. The last node is left out because the next
      // edge starts with it: for m = 4 one corner and two inner nodes are added.
      const int32_t m = edges[k][0];
      loop.push_back(edges[k][1]);
      for (int32_t q = 2; q < m; ++q) loop.push_back(-edges[k][q]);
    }
  } else {
    return;
  }
  loop.push_back(row[4]);
  // A loop longer than the row is cut off at the row's end.
  for (std::size_t k = 0; k < loop.size() && 4 + static_cast<int32_t>(k) < rowwidth; ++k)
    target[4 + k] = loop[k];
}

// Rewrites the selected flat faces whose record asks for the free mesh pattern, and returns how
// many. The former type is kept in select, so restorefreefaces needs that array unchanged. Faces
// that fail a test here stay ordinary elements.
int32_t freefacestopolygons(int32_t* rows, int32_t rowwidth, int32_t count, int32_t* select,
                            const int32_t* records, const float* coords) {
  int32_t rewritten = 0;
  for (int32_t i = 1; i <= count; ++i) {
    // Larger flags are reduced to 1 first, since a leftover value such as 35 would later be taken
    // for the former type of a rewritten face.
    if (select[i] > 1) select[i] = 1;
    int32_t* row = rows + static_cast<std::size_t>(i) * rowwidth;
    const int32_t type = row[1];
    if (select[i] < 1 || type < 30 || type > 49) continue;
    if (records[static_cast<std::size_t>(i) * kSubdivRecordWords + kRecPattern] != kPatternFreeMesh)
      continue;
    const int32_t k = std::min(elemtypenodes(type), rowwidth - 4);
    // The leading zero point makes the list 1-based. Empty slots are skipped, and the absolute
    // value is needed because node entries can carry a minus sign.
    std::vector<float> pts(3, 0.0f);
    for (int32_t j = 0; j < k; ++j) {
      const int32_t v = std::abs(row[4 + j]);
      if (v == 0) continue;
      pts.insert(pts.end(), coords + 3 * static_cast<std::size_t>(v), coords + 3 * static_cast<std::size_t>(v) + 3);
    }
    // Three points are needed for a plane, and pts[9] below is the first coordinate of point 3.
    const int32_t n = static_cast<int32_t>(pts.size() / 3) - 1;
    if (n < 3) continue;
    const float* p1 = &pts[3];
    const float* p3 = &pts[9];
    // The flatness tolerance grows with the face: a distance of 200 between points 1 and 3 allows
    // a deviation of 0.2.
    const float tol = std::sqrt((p1[0] - p3[0]) * (p1[0] - p3[0]) + (p1[1] - p3[1]) * (p1[1] - p3[1]) +
                                (p1[2] - p3[2]) * (p1[2] - p3[2])) / 1000;
    auto flat = [&] {
      for (int32_t q = 1; q <= n; ++q)
        if (std::fabs(pts[3 * static_cast<std::size_t>(q) + 2]) > tol) return false;
      return true;
    };
    // Points already near z = 0 pass at once. Others are first turned into the plane through
    // points 1, 2 and 3 and tested again, so a flat face anywhere in space qualifies, while a
    // warped one is skipped.
    if (!flat()) {
      float normal[3];
      if (pointstoplane(pts.data(), n, 1, 2, 3, normal) != 0 || !flat()) continue;
    }
    // The type has to be saved before the row is rewritten, as word 1 becomes 105. Being above
    // zero, it also keeps the element selected.
    select[i] = type;
    facetopolygonrow(row, row, rowwidth);
    ++rewritten;
  }
  return rewritten;
}

// Reverses freefacestopolygons from the row itself and the type kept in select, then sets the flag
// back to 1. Elements with other flags are untouched, so a second call changes nothing.
void restorefreefaces(int32_t* rows, int32_t rowwidth, int32_t count, int32_t* select) {
  for (int32_t i = 1; i <= count; ++i) {
    const int32_t type = select[i];
    if (type < 30 || type > 49) continue;
    select[i] = 1;
    int32_t* row = rows + static_cast<std::size_t>(i) * rowwidth;
    std::vector<int32_t> loop;
    // The loop ends at the first zero or at the end of the row, and is copied out before the node
    // words are cleared.
    for (int32_t w = 4; w < rowwidth && row[w] != 0; ++w) loop.push_back(row[w]);
    std::fill(row + 4, row + rowwidth, 0);
    row[1] = type;
    const int32_t n = type / 10 == 3 ? 3 : 4;
    // The corners and, per edge, its entries between this corner and the next.
    std::vector<int32_t> corners;
    std::vector<std::vector<int32_t>> inner;
    for (std::size_t k = 0; k < loop.size(); ++k) {
      if (loop[k] > 0) {
        // A further positive entry after n corners is the repeated first corner that closes the
        // loop, so reading stops there.
        if (static_cast<int32_t>(corners.size()) == n) break;
        corners.push_back(loop[k]);
        inner.emplace_back();
      } else if (!inner.empty()) {
        inner.back().push_back(-loop[k]);
      }
    }
    for (std::size_t k = 0; k < corners.size() && 4 + static_cast<int32_t>(k) < rowwidth; ++k)
      row[4 + k] = corners[k];
    // Mid-side nodes go to fixed slots behind the corners. For type 32 the loop 1 -4 2 3 -6 1
    // gives corners 1 2 3 and mid-side entries 4 0 6.
    if (type % 10 == 2) {
      for (std::size_t k = 0; k < inner.size(); ++k)
        if (4 + n + static_cast<int32_t>(k) < rowwidth)
          row[4 + n + k] = inner[k].empty() ? 0 : inner[k].front();
    } else if (type % 10 == 5) {
      // Here the inner nodes follow one another without fixed slots, and a minus sign marks the
      // last node of an edge. Inner nodes 12 and 13 are written as 12 -13, and an edge without any
      // takes a single 0, so the edges stay countable.
      int32_t w = 4 + n;
      for (std::size_t k = 0; k < inner.size(); ++k) {
        if (inner[k].empty()) {
          if (w < rowwidth) row[w++] = 0;
          continue;
        }
        for (std::size_t q = 0; q < inner[k].size() && w < rowwidth; ++q)
          row[w++] = q + 1 == inner[k].size() ? -inner[k][q] : inner[k][q];
      }
    }
  }
}

namespace {

// The macro elements of the run: all of them without a selection, the selected ones else.
void selectmacros(StructureContainer& m, int32_t selmode) {
  // A selection array that is too short cannot be trusted to describe the elements, so it is
  // rebuilt and the run takes the whole structure, whatever selmode said.
  if (m.elemselect.size() < static_cast<std::size_t>(m.elemcount) + 1) {
    m.elemselect.assign(static_cast<std::size_t>(m.elemcapacity) + 1, 0);
    selmode = 0;
  }
  if (selmode == 0)
    for (int32_t i = 1; i <= m.elemcount; ++i) m.elemselect[i] = 1;
}

// Macro elements that no sound mesh can come from stay out of this run (their selection comes
// back when it ends, whatever the outcome); inverted solids are turned round.
void setasideunsound(StructureContainer& m, MeshFindings& found, LeftOutFlags& leftout) {
  for (int32_t i = 1; i <= m.elemcount; ++i) {
    int32_t* row = m.editrow(i);
    if (m.elemselect[i] < 1 || row[1] > 100) continue;
    // Polygon rows were passed over above. An inverted solid is turned in the macro structure
    // itself and stays turned after the run; it is then tested again, because another fault may
    // remain.
    MacroFault fault = macroelementfault(row, m.rowwidth, m.coords.data());
    if (fault == MacroFault::inverted && orientable(row[1])) {
      orientsolid(row, m.coords.data());
      found.oriented.push_back(row[0]);
      fault = macroelementfault(row, m.rowwidth, m.coords.data());
    }
    if (fault == MacroFault::none) continue;
    found.leftout.push_back({row[0], fault});
    // The flag has to be saved before it is cleared, or LeftOutFlags would restore a 0.
    leftout.flags.emplace_back(i, m.elemselect[i]);
    m.elemselect[i] = 0;
  }
}

// What the selected macro elements will make, estimated.
struct MeshEstimate {
  int32_t polygons = 0, ordinary = 0, volume = 0;
  int64_t elemsum = 0, nodesum = 0;
};
// Has to run after the faces are rewritten, since they count as polygons from then on. The sums
// are 64-bit because many large elements together can exceed 32 bits.
MeshEstimate estimatemesh(StructureContainer& m) {
  MeshEstimate est;
  bool toomany = false;
  for (int32_t i = 1; i <= m.elemcount; ++i) {
    if (m.elemselect[i] < 1) continue;
    const int32_t* row = m.row(i);
    int32_t* record = m.subdivrecord(i);
    // The same test makes meshmacros skip the element, so it adds nothing to the sums here. The
    // message is given once, however many elements are concerned.
    if (row[1] <= 100 && !countswithinlimit(record)) {
      if (!toomany) refusetoomanynodes(kMaxEdgeCount);
      toomany = true;
      continue;
    }
    (row[1] > 100 ? est.polygons : est.ordinary) += 1;
    int32_t nodes = 0, vol = 0;
    est.elemsum += estimatesubdivision(row, m.rowwidth, record, nodes, vol);
    est.nodesum += nodes;
    est.volume = est.volume || vol;
  }
  return est;
}

// Neighbours must agree on the counts of their shared edges: the number of disagreeing
// edges, each named in the findings with its elements.
int32_t disagreeingedges(StructureContainer& m, MeshFindings& found) {
  std::vector<std::pair<int32_t, int32_t>> mismatches;
  std::vector<int32_t> affected;
  // The edge table covers the selected elements and has to stay until the loop below ends, because
  // findedgeelements looks up the sides of each edge in it.
  buildedgetable(m.rowblock.data(), m.rowwidth, m.elemcount, m.nodecount, 1, m.elemselect.data(), 0);
  const int32_t disagreeing = reconcileedgecounts(m, mismatches, 100, affected, 0);
  std::vector<EdgeSide> sides;
  for (const auto& [a, b] : mismatches) {
    MeshFindings::Mismatch x{m.nodeids[static_cast<size_t>(a)], m.nodeids[static_cast<size_t>(b)], {}};
    findedgeelements(a, b, sides);
    for (const EdgeSide& side : sides) {
      // An element can appear on more than one side of the edge, so its ID is added only when it
      // is not yet listed.
      const int32_t id = m.row(side.first)[0];
      if (std::find(x.elements.begin(), x.elements.end(), id) == x.elements.end()) x.elements.push_back(id);
    }
    found.mismatches.push_back(std::move(x));
  }
  freeedgetable();
  return disagreeing;
}

// The polygons, then the other macro elements, meshed into fe; false when nothing was
// meshed. A polygon that yields nothing goes to the findings; the others are meshed.
bool meshselected(FeArrays& fe, const MeshEstimate& est, const MeshOptions& options, MeshFindings& found,
                  float eps, int32_t midside, int32_t elemcap, int32_t nodecap) {
  StructureContainer& m = macrostruct;
  float tolerance = eps;
  bool polygonsmeshed = false;
  if (est.polygons > 0) {
    const int32_t n = meshpolygons(fe, elemcap, nodecap, found, options.cornerflag, options.minangle, midside);
    // With nothing from the polygons the run goes on as long as ordinary elements remain.
    if (n <= 0 && est.ordinary == 0) return false;
    if (n > 0) {
      // The polygon nodes are merged before the ordinary elements arrive, and the tolerance found
      // here becomes the upper limit for theirs when eps was not given.
      tolerance = mergepolygonnodes(fe, eps);
      polygonsmeshed = true;
    }
  }
  if (est.ordinary > 0) {
    if (est.volume)
      for (int32_t i = 1; i <= m.elemcount; ++i) {
        const int32_t type = m.row(i)[1];
        int32_t* rec = m.subdivrecord(i);
        if (type >= 60 && type <= 100 && rec[7] < 6000) rec[7] = rec[1] / 1000 * 1000;
      }
    // meshmacros only lowers a tolerance that was not given, so it starts from a large value. With
    // a shortest edge of 2 and a longest of 500 it drops to max(2, 0.5) / 5 = 0.4.
    if (!(eps > 0)) tolerance = polygonsmeshed ? tolerance : 100000.0f;
    meshmacros(fe, tolerance, eps > 0 ? 1 : 0, 1, midside, options.cornerflag, options.minangle);
  }
  return true;
}

// The FE elements' IDs, mechanical types and groups from their macro elements; their
// colours and layers (every word written once), and per element its macro element when the
// ranges are asked for.
struct FeAttributes {
  std::vector<int32_t> colours, layers, macroof;
};
FeAttributes attributes(FeArrays& fe, const MeshOptions& options, int32_t firstid) {
  const StructureContainer& m = macrostruct;
  const int32_t ne = fe.elemcount;
  FeAttributes a;
  a.macroof.assign(static_cast<std::size_t>(ne) + 1, 0);
  reservetofill(a.colours, static_cast<std::size_t>(ne) + 2);
  reservetofill(a.layers, static_cast<std::size_t>(ne) + 2);
  a.colours.push_back(0);
  a.layers.push_back(0);
  for (int32_t e = 1; e <= ne; ++e) {
    int32_t* r = fe.row(e);
    // Word 3 still holds the macro index and is overwritten a few lines below, so it has to be
    // read first. The clamp keeps the lookups within the macro arrays.
    const int32_t i = std::clamp(r[3], 1, m.elemcount);
    if (!a.macroof.empty()) a.macroof[static_cast<std::size_t>(e)] = i;
    const int32_t* macro = m.row(i);
    // IDs run on from firstid: with 101 the first element gets 101 and the second 102.
    r[0] = firstid - 1 + e;
    r[2] = options.mechmode >= 1 ? options.mechid : macro[2];
    // Group mode 0 takes over the macro element's group, 1 uses the macro element's ID as the
    // group, and other values set the given group.
    r[3] = options.groupmode == 0 ? macro[3] : options.groupmode == 1 ? macro[0] : options.groupid;
    a.colours.push_back(m.elemcolor.size() > static_cast<std::size_t>(i) ? m.elemcolor[i] : 0);
    // FE layers lie 100 above the macro layer; without a stored layer the result is 100.
    a.layers.push_back((m.elemlayer.size() > static_cast<std::size_t>(i) ? m.elemlayer[i] : 0) + 100);
  }
  // With the entry for index 0 and this one behind the last element, the arrays hold ne + 2
  // entries, like the selection and the rows in installfe.
  a.colours.push_back(0);
  a.layers.push_back(0);
  return a;
}

// The meshed arrays become the FE structure: the previous one goes only now.
void installfe(FeArrays& fe, FeAttributes& a) {
  const int32_t ne = fe.elemcount, nn = fe.nodecount;
  makefelayers();
  freestruct(2);
  StructureContainer& f = festruct;
  f.rowwidth = fe.rowwidth;
  f.elemcapacity = ne + 1;
  f.elemcount = ne;
  // One zero row is kept behind the last element, matching the capacity of ne + 1.
  fe.rows.resize(static_cast<std::size_t>(ne + 2) * fe.rowwidth, 0);
  f.rowblock = std::move(fe.rows);
  assignlarge(f.elemselect, static_cast<std::size_t>(ne) + 2, 1);
  f.elemselect[0] = 0;
  f.elemcolor = std::move(a.colours);
  f.elemlayer = std::move(a.layers);
  f.nodecapacity = nn + 1;
  f.nodecount = nn;
  // Zero coordinates for 100 more nodes follow the last one.
  fe.coords.resize(3 * static_cast<std::size_t>(nn + 100 + 1), 0.0f);
  f.coords = std::move(fe.coords);
  f.nodeids.clear();
  reservetofill(f.nodeids, static_cast<std::size_t>(nn) + 2);
  for (int32_t k = 0; k <= nn + 1; ++k) f.nodeids.push_back(k);
  assignlarge(f.nodeselect, static_cast<std::size_t>(nn) + 2, 0);
}

}  // namespace

int32_t meshstructure(const MeshOptions& options) {
  int32_t firstid = options.firstid, midside = options.midside;
  float eps = options.eps;
  StructureContainer& m = macrostruct;
  // Negative values and NaN become 0, which stands for a tolerance derived from the generated
  // edges.
  if (!(eps > 0)) eps = 0;
  if (firstid < 1) firstid = 1;
  // Returns before the wait cursor is switched on, so there is nothing to undo yet.
  if (!m.hasrows() || m.elemcount < 1 || m.subdivrecords.empty()) return -1;
  if (midside > 1) midside = 1;
  waitcursor(1);
  freeedgetable();
  selectmacros(m, options.selmode);

  MeshFindings ignored;
  MeshFindings& found = options.findings ? *options.findings : ignored;
  found = MeshFindings{};
  // Declared before the faces are rewritten, so its destructor runs after restorefreefaces on the
  // returns below.
  LeftOutFlags leftout;
  setasideunsound(m, found, leftout);

  // Comes after the unsound elements are deselected, so that they are tested with their own types
  // and are not rewritten.
  const int32_t rewritten = freefacestopolygons(m.rowblock.edit().data(), m.rowwidth, m.elemcount,
                                                m.elemselect.data(), m.subdivrecords.data(),
                                                m.coords.data());
  const MeshEstimate est = estimatemesh(m);
  if (est.elemsum < 1 || est.nodesum < 1) {
    if (rewritten > 0)
      restorefreefaces(m.rowblock.edit().data(), m.rowwidth, m.elemcount, m.elemselect.data());
    waitcursor(0);
    return 0;
  }
  // Mid-side nodes are allowed for with three times the estimated nodes.
  const int64_t nodesum = midside ? est.nodesum * 3 : est.nodesum;
  // Half as much again plus a fixed reserve: 9000 estimated elements give 1.5 * 10000 = 15000. The
  // limit of 1 << 28 is applied in 64 bits, before the value is narrowed.
  const int64_t elemcap64 = static_cast<int64_t>(1.5 * static_cast<double>(est.elemsum + 1000));
  const int64_t nodecap64 = static_cast<int64_t>(1.5 * static_cast<double>(nodesum + 2000));
  const int32_t elemcap = static_cast<int32_t>(std::min<int64_t>(elemcap64, 1 << 28));
  const int32_t nodecap = static_cast<int32_t>(std::min<int64_t>(nodecap64, 1 << 28));
  FeArrays fe;
  // Four leading words plus the nodes: 8 holds four nodes, 12 holds eight and 24 holds twenty. One
  // width serves the whole structure, so a single volume element widens the rows of the faces too.
  fe.rowwidth = midside ? (est.volume ? 24 : 12) : (est.volume ? 12 : 8);
  try {
    fe.reserve(elemcap, nodecap);
  } catch (const std::bad_alloc&) {
    msgid(63344);
    return fail(rewritten);
  }

  // Without a callback, disagreeing edges end the run; with one, its answer decides. The findings
  // are already filled in when it is asked.
  if (disagreeingedges(m, found) > 0 && !(options.meshdisagreeing && options.meshdisagreeing()))
    return fail(rewritten);
  try {
    if (!meshselected(fe, est, options, found, eps, midside, elemcap, nodecap)) return fail(rewritten);
  } catch (const std::bad_alloc&) {
    msgid(63344);
    return fail(rewritten);
  }
  if (rewritten > 0)
    restorefreefaces(m.rowblock.edit().data(), m.rowwidth, m.elemcount, m.elemselect.data());
  freeedgetable();
  // The faces are already restored here, so this return does not go through fail().
  if (fe.elemcount <= 0) {
    waitcursor(0);
    return -1;
  }

  // The attributes need the macro index in the rows and the arrays still in fe, so they come
  // before installfe. That call moves out the colours and layers but leaves macroof for the hook
  // below.
  FeAttributes a = attributes(fe, options, firstid);
  const int32_t ne = fe.elemcount;
  installfe(fe, a);
  // A positive value renumbers in either case, a negative one only while playing() is false, and 0
  // leaves the numbering alone.
  if (options.renumber > 0 || (options.renumber < 0 && !playing())) renumber(2, 1, 1, 1, "xyz", 0);
  subdivisionhooks.meshranges(a.macroof.data(), ne);
  waitcursor(0);
  return ne;
}

void plotpreview() {
  msgidf(63395, festruct.elemcount, festruct.nodecount);
  StructureContainer& f = festruct;
  for (int32_t e = 1; e <= f.elemcount && static_cast<std::size_t>(e) < f.elemselect.size(); ++e)
    f.elemselect[e] = 1;
  plotfepreview("eltemp", 3);
}

// The preview is a real run that replaces the FE structure, limited to the selected macro elements
// and numbered from 1.
void meshpreview(const MeshOptions& options) {
  // The old preview list goes first, so an empty selection also clears the picture.
  deletelistname("eltemp", 1);
  const StructureContainer& m = macrostruct;
  int32_t selected = 0;
  for (int32_t i = 1; i <= m.elemcount && static_cast<std::size_t>(i) < m.elemselect.size(); ++i)
    selected += m.elemselect[i] > 0;
  if (selected == 0) return;
  MeshOptions preview = options;
  preview.selmode = 1;
  preview.firstid = 1;
  if (meshstructure(preview) > 0) plotpreview();
}
