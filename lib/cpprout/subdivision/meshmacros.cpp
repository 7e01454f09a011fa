#include "cpprout/subdivision/meshmacros.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "cpprout/framework/defaultinit.h"
#include "cpprout/framework/largepages.h"
#include "cpprout/model/elemtypes.h"
#include "cpprout/model/geometry.h"
#include "cpprout/model/maintenance.h"
#include "cpprout/model/nodegrid.h"
#include "cpprout/model/nodegridmerge.h"
#include "cpprout/model/refpoints.h"
#include "cpprout/model/structure.h"
#include "cpprout/model/subdivrecord.h"
#include "cpprout/subdivision/divparams.h"
#include "cpprout/subdivision/estimate.h"
#include "cpprout/subdivision/familydrivers.h"
#include "cpprout/subdivision/mapsubdiv2d.h"
#include "cpprout/subdivision/mapsubdiv3d.h"
#include "cpprout/subdivision/placement.h"
#include "cpprout/subdivision/quadsplit.h"
#include "cpprout/subdivision/refpointops.h"

namespace {

// Local rows of the subdividers: the type word and at most a twenty-node solid; rows of
// linear elements (no mid-side nodes asked for, no quadratic target) take the narrow form,
// so that the scratch rows of large elements stay small.
constexpr int32_t kWideRows = 28;
constexpr int32_t kNarrowRows = 12;

// The linear mapped grids of quadrilaterals and hexahedra (split into triangles or wedges
// at most) need the type word and the corners only: their rows are as wide as that, which
// keeps the scratch rows of a large element at three quarters of the narrow form or less.
int32_t linearrowwidth(int32_t family) {
  return family == 4 ? 5 : family == 8 ? 9 : kNarrowRows;
}

void setrowwidth(MappedMesh& out, int32_t width) {
  if (out.rowwidth == width) return;
  out.rowwidth = width;
  out.rows.clear();
}
// Words of the macro row copy that the local form is built from (x5 forms included).
constexpr int32_t kRowCopyWords = 4 + kLocalSlots;

// Room without filling: the arrays are written row by row as they grow.
template <class T>
void reservevector(std::vector<T>& v, std::size_t n) {
  if (v.capacity() >= n) return;
  v.reserve(std::max(n, v.capacity() + v.capacity() / 2));
}

// The post-steps of both subdividers on the nodecount parameter points of out.
void poststeps(const float* localpoints, const int32_t* nodelist, int32_t slotcount,
               MappedMesh& out) {
  DivParams& d = divparams;
  if (d.midside) {
    if (d.cornerflag) {
      // Judge the corners on the placed points, split the parameter rows.
      MappedMesh placed = out;
      placesubdivisionpoints(localpoints, nodelist, slotcount, placed);
      std::swap(placed.points, out.points);
      int32_t angle = d.minangle;
      splitlocalquads(out, d.elemcounter, angle);
      std::swap(placed.points, out.points);
    }
    addmidsidenodes(out, d.elemcounter, d.nodecounter, d);
  }
  placesubdivisionpoints(localpoints, nodelist, slotcount, out);
  if (d.cornerflag && !d.midside) {
    int32_t angle = d.minangle;
    splitlocalquads(out, d.elemcounter, angle);
  }
}

// Corner nodes of the base type of a macro row copied as one element (all counts 0).
int32_t copybaseelement(const int32_t* row, int32_t rowwidth, const float* coords,
                        int32_t nodecount, MappedMesh& out) {
  const int32_t base = row[1] - row[1] % 10;
  const ElementTypeRecord* t = elemtyperecord(base);
  if (!t) return 0;
  const int32_t n = std::min(t->nodeslots, rowwidth - 4);
  out.clearto(n, 1);
  int32_t* r = out.row(1);
  r[0] = base;
  for (int32_t j = 1; j <= n; ++j) {
    const int32_t v = std::abs(row[3 + j]);
    if (v < 1 || v > nodecount) return 0;
    std::copy(coords + 3 * static_cast<std::size_t>(v), coords + 3 * static_cast<std::size_t>(v) + 3,
              out.point(j));
    r[j] = j;
  }
  divparams.nodecounter = n;
  divparams.elemcounter = 1;
  return 1;
}

}  // namespace

bool countswithinlimit(const int32_t* record) {
  return std::max({record[1], record[2], record[3], record[4], record[kRecLayers]}) <= kMaxEdgeCount;
}

void FeArrays::reserve(int32_t elems, int32_t nodes) {
  reservevector(rows, static_cast<std::size_t>(std::max(elems, 0) + 1) * rowwidth);
  reservevector(coords, 3 * static_cast<std::size_t>(std::max(nodes, 0) + 1));
}
void FeArrays::appendfrom(int32_t elems, int32_t nodes) {
  const std::size_t rowwords = static_cast<std::size_t>(std::max(elemcount, 0) + 1) * rowwidth;
  const std::size_t nodewords = 3 * static_cast<std::size_t>(std::max(nodecount, 0) + 1);
  reservevector(rows, rowwords + static_cast<std::size_t>(std::max(elems, 0)) * rowwidth);
  reservevector(coords, nodewords + 3 * static_cast<std::size_t>(std::max(nodes, 0)));
  rows.resize(rowwords, 0);
  coords.resize(nodewords, 0.0f);
}
int32_t FeArrays::elemcapacity() const {
  return rowwidth > 0 ? static_cast<int32_t>(rows.capacity() / rowwidth) - 1 : 0;
}
int32_t FeArrays::nodecapacity() const { return static_cast<int32_t>(coords.capacity() / 3) - 1; }

int32_t subdivision_setup(const int32_t* record, int32_t macrotype, int32_t& route,
                          int32_t midside, int32_t cornerflag, int32_t minangle) {
  int32_t code = record[kRecPattern];
  if (code < 1) {
    code = macrotype / 10 * 1000;
    if (code == 3000 || code == 6000) code = kPatternTriangleDefault;
  }
  int32_t target = code / 100;
  route = 0;
  int32_t sub = 0;
  if (target >= 100) {
    route = 1;
    sub = target % 100;
  }
  if (route == 1 && (sub == 42 || (sub >= 4 && sub <= 6))) {
    if (macrotype / 10 == 4 && record[3] == record[1] && record[4] == record[2]) {
      target = 40;
      route = 0;
    } else if (macrotype / 10 == 3 && record[1] == record[2] && record[2] == record[3]) {
      target = 134;
      route = 1;
    }
  }
  filldivparams(record, macrotype, target, midside, cornerflag, minangle);
  return 0;
}

int32_t subdividemapped(const float* localpoints, int32_t* nodelist, int32_t slotcount,
                        MappedMesh& out, int32_t& elemcount, int32_t& nodecount) {
  DivParams& d = divparams;
  if (d.macrotype > 50) {
    if (d.target == 30) d.target = 60;
    if (d.target == 40) d.target = 80;
  }
  d.nodecounter = d.elemcounter = 0;
  switch (d.macrotype / 10) {
    case 1:
    case 5: break;
    case 3: subdividetriangle(localpoints, nodelist, out); break;
    case 4: subdividequad(localpoints, nodelist, out); break;
    case 6: subdividewedge(localpoints, nodelist, slotcount, out); break;
    case 7: subdividetet(localpoints, nodelist, slotcount, out); break;
    case 8: subdividehexa(localpoints, nodelist, slotcount, out); break;
    default: subdivideline(localpoints, nodelist, out); break;
  }
  if (d.nodecounter > 0) poststeps(localpoints, nodelist, slotcount, out);
  elemcount = d.elemcounter;
  nodecount = d.nodecounter;
  return 0;
}

int32_t subdivide_by_family(const float* localpoints, const int32_t* nodelist,
                            int32_t slotcount, MappedMesh& out, int32_t& elemcount,
                            int32_t& nodecount) {
  DivParams& d = divparams;
  d.nodecounter = d.elemcounter = 0;
  int32_t list[kFamilySlots + 1] = {};
  std::copy(nodelist + 1, nodelist + 1 + std::min(slotcount, kLocalSlots), list + 1);
  const int32_t type = d.macrotype;
  if ((type >= 30 && type <= 39) || (type >= 60 && type <= 69))
    subdivide_tri_wedge(localpoints, list, out);
  else if ((type >= 40 && type <= 49) || (type >= 80 && type <= 89))
    subdivide_quad_hex(localpoints, list, out);
  if (d.elemcounter > 0) {
    for (int32_t e = 1; e <= d.elemcounter; ++e) {
      int32_t* r = out.row(e);
      const int32_t slots = std::max(elemtypenodes(r[0]), 0);
      std::fill(r + std::min(1 + slots, out.rowwidth), r + out.rowwidth, 0);
    }
    poststeps(localpoints, list, kFamilySlots, out);
  }
  elemcount = d.elemcounter;
  nodecount = d.nodecounter;
  return 0;
}

void fillmidsidenodes(LocalElement& element, int32_t type) {
  const ElementTypeRecord* t = elemtyperecord(type);
  if (!t) return;
  for (int32_t k = 0; k < t->edges; ++k) {
    const EdgeDefinition& edge = elemedges[t->firstedge + k];
    if (edge.mid1 < 1 || edge.mid1 > kLocalSlots || element.nodelist[edge.mid1] != 0) continue;
    const int32_t a = std::abs(element.nodelist[edge.a]);
    const int32_t b = std::abs(element.nodelist[edge.b]);
    if (a < 1 || b < 1) continue;
    const float* p = element.points.data() + 3 * static_cast<std::size_t>(a);
    const float* q = element.points.data() + 3 * static_cast<std::size_t>(b);
    const float mid[3] = {(p[0] + q[0]) / 2, (p[1] + q[1]) / 2, (p[2] + q[2]) / 2};
    element.points.insert(element.points.end(), mid, mid + 3);
    element.nodelist[edge.mid1] = ++element.pointcount;
  }
}

namespace {

// The subdivision of the selected ordinary macro elements of one source structure into the
// FE arrays: room ahead from their estimates, each element subdivided and its rows and raw
// nodes appended, the merge tolerance following the shortest generated edges, and at the
// end one merge of the raw nodes with the FE nodes and each other, in their order.
class MacroMesher {
 public:
  struct Settings {
    int32_t tolgiven, sourcetype, midside, cornerflag, minangle;
  };
  MacroMesher(FeArrays& fe, StructureContainer& src, float& tolerance, const Settings& set)
      : fe_(fe), src_(src), tolerance_(tolerance), set_(set), w_(src.rowwidth), coords_(src.coords.data()),
        oldnodes_(fe.nodecount), oldelems_(fe.elemcount) {
    out_.rowwidth = kNarrowRows;
  }

  // Estimates of every selected ordinary element, summed from the back, so that the arrays
  // grow once for all remaining elements when one does not fit.
  void estimate() {
    const size_t n = static_cast<std::size_t>(src_.elemcount);
    restelems_.assign(n + 2, 0);
    restnodes_.assign(n + 2, 0);
    estelems_.assign(n + 1, 0);
    estnodes_.assign(n + 1, 0);
    const bool records = !src_.subdivrecords.empty();
    for (int32_t i = src_.elemcount; i >= 1; --i) {
      restelems_[i] = restelems_[i + 1];
      restnodes_[i] = restnodes_[i + 1];
      const int32_t* row = src_.row(i);
      if (src_.elemselect[i] < 1 || row[1] > 100 || !records) continue;
      if (!countswithinlimit(src_.subdivrecord(i))) continue;
      int32_t nodes = 0, volume = 0;
      estelems_[i] = estimatesubdivision(row, w_, src_.subdivrecord(i), nodes, volume);
      estnodes_[i] = nodes;
      restelems_[i] += estelems_[i];
      restnodes_[i] += nodes;
    }
  }

  // Node grid over the selected elements; the FE nodes already there take part. Its cells
  // follow the expected node count (a few nodes a cell, down to extent / 1000), so that a
  // lookup visits a bounded number of nodes at any size; small meshes keep the 12 cells per
  // axis of the fixed limit.
  void grid() {
    selectionbbox(coords_, src_.nodecount, src_.rowblock.data(), w_, src_.elemselect.data(), src_.elemcount, box_);
    const float extent = std::max({box_[1] - box_[0], box_[3] - box_[2], box_[5] - box_[4], 0.0f});
    gridtol_ = extent / 1000;
    if (set_.tolgiven && 3 * tolerance_ > gridtol_) gridtol_ = 3 * tolerance_;
    expected_ = std::min<int64_t>(restnodes_[1] + fe_.nodecount, 1 << 30);
  }

  // Every selected ordinary element, in order.
  void meshall() {
    for (int32_t i = 1; i <= src_.elemcount; ++i) {
      const int32_t type = src_.row(i)[1];
      if (src_.elemselect[i] < 1 || type > 100 || type < 1) continue;
      // Records read from a file may carry counts no editor lets through: such an element
      // is left out rather than meshed into an unbounded number of nodes.
      if (!countswithinlimit(src_.subdivrecord(i))) continue;
      if (set_.sourcetype == 1 && refpoints.count > 0) applyedgedivis(type < 50 ? i : 0);
      else applyedgedivis(0);
      meshone(i);
    }
  }

  // Merges the raw nodes with the FE nodes and each other, in order.
  void mergeall() {
    const int32_t newcount = fe_.nodecount - oldnodes_;
    if (newcount <= 0) return;
    // The map takes over the memory of the scratch rows, which are done with: after one
    // large element it needs no fresh pages (unless those rows became the FE rows).
    std::vector<int32_t> map = std::move(out_.rows);
    map.resize(static_cast<std::size_t>(newcount) + 1);
    MergeInOrder merge{.gridtol = gridtol_, .celllimit = 12,
                       .expectednodes = static_cast<int32_t>(expected_), .coords = fe_.coords.data(),
                       .oldcount = oldnodes_, .newcount = newcount, .runends = runends_.data(),
                       .runtols = runtols_.data(), .runs = static_cast<int32_t>(runends_.size()),
                       .map = map.data()};
    std::copy(box_, box_ + 6, merge.box);
    fe_.nodecount = mergenodesinorder(merge);
    // When no node merged, every new node kept its number (each takes the next free one in
    // order) and the rows stand as they are.
    const bool renumbered = fe_.nodecount != oldnodes_ + newcount;
    // The width in a local: the row words written below could otherwise alias it.
    const int32_t width = fe_.rowwidth;
    for (int32_t e = oldelems_ + 1; renumbered && e <= fe_.elemcount; ++e) {
      int32_t* f = fe_.row(e);
      for (int32_t wd = 4; wd < width; ++wd) {
        const int32_t v = f[wd];
        if (v > oldnodes_ && v <= oldnodes_ + newcount) f[wd] = map[v - oldnodes_];
      }
    }
  }

 private:
  // Room for element i's estimate (when short, for every remaining element at once), and
  // whether it is the only element meshed into an empty FE structure: its subdivision then
  // becomes the FE arrays themselves instead of being copied into fresh ones. Otherwise the
  // rows and nodes of every remaining element are appended: the pages of their estimates are
  // made once, ahead, a few cores at once.
  bool makeroom(int32_t i) {
    if (fe_.nodecapacity() < estnodes_[i] + fe_.nodecount + 100 ||
        fe_.elemcapacity() < estelems_[i] + fe_.elemcount + 20) {
      const int64_t n = std::min<int64_t>(restnodes_[i] + fe_.nodecount + 100, 1 << 30);
      const int64_t e = std::min<int64_t>(restelems_[i] + fe_.elemcount + 20, 1 << 30);
      fe_.reserve(static_cast<int32_t>(e), static_cast<int32_t>(n));
    }
    const bool lone = fe_.elemcount == 0 && fe_.nodecount == 0 && restelems_[i + 1] == 0 && restnodes_[i + 1] == 0;
    if (!lone && !madeahead_) {
      madeahead_ = true;
      const auto room = [](const auto& v, int64_t words) {
        return std::min(static_cast<size_t>(std::max<int64_t>(words, 0)), v.capacity() - v.size()) * sizeof(v[0]);
      };
      makepages(fe_.rows.data() + fe_.rows.size(), room(fe_.rows, restelems_[i] * fe_.rowwidth));
      makepages(fe_.coords.data() + fe_.coords.size(), room(fe_.coords, 3 * restnodes_[i]));
    }
    return lone;
  }

  // Subdivides element i into out_ (parameter form, then placed): its element and node
  // counts, 0 when it makes nothing.
  void subdivide(int32_t i, bool lone, int32_t& ne, int32_t& nn) {
    const int32_t* macrorow = src_.row(i);
    const int32_t type = macrorow[1];
    int32_t* record = src_.subdivrecord(i);
    DivParams& d = divparams;
    d.nodecounter = d.elemcounter = 0;
    ne = nn = 0;
    const bool zerocounts = record[1] == 0 && record[2] == 0 && record[3] == 0 && record[4] == 0;
    if (type == 1 || zerocounts) setrowwidth(out_, kNarrowRows);
    if (type == 1) {
      const int32_t v = macrorow[4];
      if (v < 1 || v > src_.nodecount) return;
      out_.clearto(1, 1);
      std::copy(coords_ + 3 * static_cast<std::size_t>(v), coords_ + 3 * static_cast<std::size_t>(v) + 3,
                out_.point(1));
      out_.row(1)[0] = 1;
      out_.row(1)[1] = 1;
      ne = nn = 1;
      return;
    }
    if (zerocounts) {
      if (copybaseelement(macrorow, w_, coords_, src_.nodecount, out_) == 0) return;
      ne = d.elemcounter;
      nn = d.nodecounter;
      return;
    }
    int32_t rowcopy[kRowCopyWords] = {};
    std::copy(macrorow, macrorow + std::min(w_, kRowCopyWords), rowcopy);
    int32_t localtype = type;
    if (localtype == 46) {
      localtype = 42;
      rowcopy[1] = 42;
      std::fill(rowcopy + 12, rowcopy + kRowCopyWords, 0);
    }
    if (localtype % 10 == 3 || localtype % 10 == 7) {
      toedgenodeform(rowcopy, kRowCopyWords);
      localtype = rowcopy[1];
    }
    makelocalelement(rowcopy, kRowCopyWords, coords_, src_.nodecount, local_);
    if (localtype % 10 == 2) fillmidsidenodes(local_, localtype);
    int32_t route = 0;
    subdivision_setup(record, localtype, route, set_.midside, set_.cornerflag, set_.minangle);
    const bool quadratic = route == 0 && d.target % 10 != 0;
    setrowwidth(out_, set_.midside || quadratic ? kWideRows
                      : route == 0              ? linearrowwidth(localtype / 10)
                                                : kNarrowRows);
    if (lone) {
      // Room, reserved only, for the FE rows (which may be wider than the local ones) and for
      // what the FE structure adds behind them: adopted, the arrays then never move.
      const size_t elems = static_cast<size_t>(estelems_[i]) * (set_.cornerflag ? 2 : 1) + 2;
      const size_t nodes = static_cast<size_t>(estnodes_[i]) * (set_.midside ? 3 : 1) + 103;
      out_.rows.reserve(elems * static_cast<size_t>(std::max(out_.rowwidth, fe_.rowwidth)));
      out_.points.reserve(3 * nodes);
      // The estimate's pages are made ahead of the first writes, a few cores at once.
      makepages(out_.rows.data(), (static_cast<size_t>(estelems_[i]) + 2) * static_cast<size_t>(fe_.rowwidth) * sizeof(int32_t));
      makepages(out_.points.data(), 3 * (static_cast<size_t>(estnodes_[i]) + 1) * sizeof(float));
    }
    const float* lp = local_.points.data();
    if (route == 1) subdivide_by_family(lp, local_.nodelist, kLocalSlots, out_, ne, nn);
    else subdividemapped(lp, local_.nodelist, kLocalSlots, out_, ne, nn);
  }

  // The ne rows and nn points of element i's subdivision become FE rows and raw nodes:
  // the base of their node numbers (the raw nodes numbered from base + 1).
  int32_t append(int32_t i, bool lone, int32_t ne, int32_t nn, int32_t orient) {
    const bool withorient = orient != 0;
    int32_t lasttype = -1, lastslots = 0;  // the rows of an element are mostly of one type
    // The FE row of local row r (a copy: f may overlap where it stood), element e of this
    // macro element, its nodes numbered from base + 1.
    auto ferow = [&](const int32_t* r, int32_t e, int32_t base, int32_t* f) {
      std::fill(f, f + fe_.rowwidth, 0);
      f[0] = fe_.elemcount + e;
      f[1] = r[0];
      f[2] = f[3] = i;
      if (r[0] != lasttype) {
        lasttype = r[0];
        lastslots = std::min({elemtypenodes(lasttype), fe_.rowwidth - 4, out_.rowwidth - 1});
      }
      for (int32_t j = 0; j < lastslots; ++j) {
        const int32_t v = r[1 + j];
        f[4 + j] = (v >= 1 && v <= nn) ? base + v : 0;
      }
      if (withorient && fe_.rowwidth > 6) f[6] = base + nn + 1;
    };
    int32_t row[kWideRows];  // an FE row is at most 24 words wide, a local one 28
    if (lone && out_.rowwidth <= kWideRows) {
      // The points are the FE nodes as they stand; the rows become FE rows where they are,
      // from the last when the FE rows are wider (each lands on rows already done), else
      // from the first.
      fe_.coords = std::move(out_.points);
      fe_.coords.resize(3 * (static_cast<std::size_t>(nn) + 1));
      std::fill_n(fe_.coords.data(), 3, 0.0f);
      if (withorient)
        fe_.coords.insert(fe_.coords.end(), coords_ + 3 * static_cast<std::size_t>(orient),
                          coords_ + 3 * static_cast<std::size_t>(orient) + 3);
      const std::size_t from = static_cast<std::size_t>(out_.rowwidth), to = static_cast<std::size_t>(fe_.rowwidth);
      std::vector<int32_t>& rows = out_.rows;
      rows.resize((static_cast<std::size_t>(ne) + 1) * std::max(from, to));
      auto convert = [&](int32_t e) {
        std::copy_n(rows.data() + e * from, from, row);
        ferow(row, e, 0, rows.data() + e * to);
      };
      if (to > from)
        for (int32_t e = ne; e >= 1; --e) convert(e);
      else
        for (int32_t e = 1; e <= ne; ++e) convert(e);
      std::fill_n(rows.data(), to, 0);
      rows.resize((static_cast<std::size_t>(ne) + 1) * to);
      fe_.rows = std::move(rows);
      return 0;
    }
    // Appended into room reserved ahead: the fresh memory is written once, by these copies.
    const int32_t base = fe_.nodecount;
    fe_.appendfrom(ne, nn + (withorient ? 1 : 0));
    fe_.coords.insert(fe_.coords.end(), out_.point(1), out_.point(nn) + 3);
    if (withorient)
      fe_.coords.insert(fe_.coords.end(), coords_ + 3 * static_cast<std::size_t>(orient),
                        coords_ + 3 * static_cast<std::size_t>(orient) + 3);
    for (int32_t e = 1; e <= ne; ++e) {
      ferow(out_.row(e), e, base, row);
      fe_.rows.insert(fe_.rows.end(), row, row + fe_.rowwidth);
    }
    return base;
  }

  // The merge tolerance follows the shortest generated edges of the ne rows from first on
  // (their nodes up to nodecount); degenerate quadrilaterals and triangles collapse.
  void followedges(int32_t first, int32_t ne, int32_t nodecount) {
    // The element's rows lie side by side; the flags are asked for only when the scan finds
    // a degenerate edge, so that a sound element needs no array of its size.
    EdgeLengthScan scan{.block = fe_.row(first - 1), .rowwidth = fe_.rowwidth, .count = ne,
                        .coords = fe_.coords.data(), .nodecount = nodecount};
    int32_t flagged = scanedgelengths(scan);
    if (flagged > 0) {
      flags_.resize(static_cast<std::size_t>(ne) + 1);
      scan.flags = flags_.data();
      flagged = scanedgelengths(scan);
    }
    if (flagged > 0)
      for (int32_t e = 1; e <= ne; ++e) {
        if (!flags_[e]) continue;
        int32_t* f = fe_.row(first - 1 + e);
        if (f[1] == 40) collapsequad(f, fe_.coords.data(), tolerance_);
        else if (f[1] == 30) collapsetriangle(f, fe_.coords.data(), tolerance_);
      }
    const float candidate = std::max(scan.minlen, scan.maxlen / 1000) / 5;
    if (candidate > 0) tolerance_ = std::min(tolerance_, candidate);
  }

  void meshone(int32_t i) {
    const bool lone = makeroom(i);
    int32_t ne = 0, nn = 0;
    subdivide(i, lone, ne, nn);
    if (ne <= 0 || nn <= 0) return;
    const int32_t* macrorow = src_.row(i);
    int32_t orient = (macrorow[1] == 20 && w_ > 6) ? std::abs(macrorow[6]) : 0;
    if (orient < 1 || orient > src_.nodecount) orient = 0;
    const int32_t newnodes = nn + (orient != 0 ? 1 : 0);
    const int32_t first = fe_.elemcount + 1;
    const int32_t base = append(i, lone, ne, nn, orient);
    if (!set_.tolgiven) followedges(first, ne, base + newnodes);
    // The new nodes merge with the tolerance as it stands after this element.
    runends_.push_back(base - oldnodes_ + newnodes);
    runtols_.push_back(tolerance_);
    fe_.nodecount = base + newnodes;
    fe_.elemcount += ne;
  }

  FeArrays& fe_;
  StructureContainer& src_;
  float& tolerance_;
  const Settings set_;
  const int32_t w_;
  const float* coords_;
  const int32_t oldnodes_, oldelems_;
  std::vector<int64_t> restelems_, restnodes_;
  std::vector<int32_t> estelems_, estnodes_;
  float box_[6] = {};
  float gridtol_ = 0;
  int64_t expected_ = 0;
  std::vector<int32_t> runends_;  // per meshed element: its last raw node and its tolerance
  std::vector<float> runtols_;
  MappedMesh out_;
  LocalElement local_;
  UninitVector<int32_t> flags_;  // scanedgelengths clears what it uses
  bool madeahead_ = false;
};

}  // namespace

int32_t meshmacros(FeArrays& fe, float& tolerance, int32_t tolgiven, int32_t sourcetype,
                   int32_t midside, int32_t cornerflag, int32_t minangle) {
  StructureContainer& src = sourcetype == 1 ? macrostruct : scratchstruct;
  if (!src.hasrows() || src.elemcount < 1 || src.elemselect.empty()) return fe.elemcount;
  if (fe.rowwidth < 8 || fe.rowwidth > kWideRows) return fe.elemcount;  // no FE row is so wide
  if (midside > 1) midside = 1;
  MacroMesher mesher(fe, src, tolerance, {tolgiven, sourcetype, midside, cornerflag, minangle});
  mesher.estimate();
  if (src.subdivrecords.empty()) return fe.elemcount;
  mesher.grid();
  applyedgedivis(0);
  mesher.meshall();
  applyedgedivis(0);
  mesher.mergeall();
  nodegridfree();
  return fe.elemcount;
}
