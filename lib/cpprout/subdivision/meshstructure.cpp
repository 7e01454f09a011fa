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
// failed: index of the first polygon that yielded nothing. Result: elements written.
int32_t meshpolygons(FeArrays& fe, int32_t elemcap, int32_t nodecap, int32_t& failed,
                     int32_t cornerflag, int32_t minangle, int32_t midside) {
  failed = 0;
  StructureContainer& m = macrostruct;
  FreeformMesh job{.coords = m.coords.data(), .rows = m.rowblock.data(), .rowwidth = m.rowwidth,
                   .select = m.elemselect.data(), .count = m.elemcount,
                   .records = m.subdivrecords.data(), .fewidth = fe.rowwidth, .elemcap = elemcap,
                   .nodecap = nodecap, .cornerflag = cornerflag,
                   .minangle = static_cast<float>(minangle), .midside = midside};
  const int32_t n = meshfreeform(job, fe.rows, fe.coords);
  failed = job.failed;
  fe.nodecount = n > 0 ? job.fenodecount : 0;
  fe.elemcount = std::max(n, 0);
  return fe.elemcount;
}

// Merges the coincident nodes of the polygon meshes: the working arrays stand in the FE
// container for the compression only, and the previous FE structure goes back at once.
float mergepolygonnodes(FeArrays& fe, float eps) {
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
  work.rowblock.assign(fe.rows.begin(),
                       fe.rows.begin() + static_cast<std::ptrdiff_t>(fe.elemcount + 1) * fe.rowwidth);
  work.coords.assign(fe.coords.begin(), fe.coords.begin() + 3 * static_cast<std::ptrdiff_t>(fe.nodecount + 1));
  work.elemselect.assign(static_cast<std::size_t>(fe.elemcount) + 1, 1);
  work.elemcolor.assign(static_cast<std::size_t>(fe.elemcount) + 1, 0);
  work.elemlayer.assign(static_cast<std::size_t>(fe.elemcount) + 1, 0);
  work.nodeselect.assign(static_cast<std::size_t>(fe.nodecount) + 1, 0);
  work.nodeids.resize(static_cast<std::size_t>(fe.nodecount) + 1);
  for (int32_t k = 0; k <= fe.nodecount; ++k) work.nodeids[k] = k;
  for (int32_t e = 1; e <= fe.elemcount; ++e) work.editrow(e)[0] = e;
  std::swap(festruct, work);
  compressnodes(2, tol, kCompressSubdivision, nullptr, 0);
  std::swap(festruct, work);
  // The rows keep the macro index in words 2 and 3; their IDs were only for the compression.
  fe.elemcount = work.elemcount;
  fe.nodecount = work.nodecount;
  fe.rows = std::move(work.rowblock);
  fe.coords = std::move(work.coords);
  return tol;
}

// The selection flags of the macro elements a run left out, put back when it ends.
struct LeftOutFlags {
  std::vector<std::pair<int32_t, int32_t>> flags;  // element index, its flag
  LeftOutFlags() = default;
  LeftOutFlags(const LeftOutFlags&) = delete;
  LeftOutFlags& operator=(const LeftOutFlags&) = delete;
  ~LeftOutFlags() {
    std::vector<int32_t>& select = macrostruct.elemselect;
    for (const auto& [i, flag] : flags)
      if (static_cast<size_t>(i) < select.size()) select[static_cast<size_t>(i)] = flag;
  }
};

int32_t fail(int32_t rewritten) {
  if (rewritten > 0)
    restorefreefaces(macrostruct.rowblock.edit().data(), macrostruct.rowwidth, macrostruct.elemcount,
                     macrostruct.elemselect.data());
  freeedgetable();
  waitcursor(0);
  return -1;
}

}  // namespace

void facetopolygonrow(const int32_t* source, int32_t* target, int32_t rowwidth) {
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
      loop.push_back(row[4 + k]);
      if (4 + n + k < rowwidth && row[4 + n + k] != 0) loop.push_back(-std::abs(row[4 + n + k]));
    }
  } else if (type == 35 || type == 45) {
    EdgeTable edges{};
    const int32_t count = elementedges(row.data(), 4, rowwidth, edges, type, 1);
    for (int32_t k = 0; k < count; ++k) {
      const int32_t m = edges[k][0];
      loop.push_back(edges[k][1]);
      for (int32_t q = 2; q < m; ++q) loop.push_back(-edges[k][q]);
    }
  } else {
    return;
  }
  loop.push_back(row[4]);
  for (std::size_t k = 0; k < loop.size() && 4 + static_cast<int32_t>(k) < rowwidth; ++k)
    target[4 + k] = loop[k];
}

int32_t freefacestopolygons(int32_t* rows, int32_t rowwidth, int32_t count, int32_t* select,
                            const int32_t* records, const float* coords) {
  int32_t rewritten = 0;
  for (int32_t i = 1; i <= count; ++i) {
    if (select[i] > 1) select[i] = 1;
    int32_t* row = rows + static_cast<std::size_t>(i) * rowwidth;
    const int32_t type = row[1];
    if (select[i] < 1 || type < 30 || type > 49) continue;
    if (records[static_cast<std::size_t>(i) * kSubdivRecordWords + kRecPattern] != kPatternFreeMesh)
      continue;
    const int32_t k = std::min(elemtypenodes(type), rowwidth - 4);
    std::vector<float> pts(3, 0.0f);
    for (int32_t j = 0; j < k; ++j) {
      const int32_t v = std::abs(row[4 + j]);
      if (v == 0) continue;
      pts.insert(pts.end(), coords + 3 * static_cast<std::size_t>(v), coords + 3 * static_cast<std::size_t>(v) + 3);
    }
    const int32_t n = static_cast<int32_t>(pts.size() / 3) - 1;
    if (n < 3) continue;
    const float* p1 = &pts[3];
    const float* p3 = &pts[9];
    const float tol = std::sqrt((p1[0] - p3[0]) * (p1[0] - p3[0]) + (p1[1] - p3[1]) * (p1[1] - p3[1]) +
                                (p1[2] - p3[2]) * (p1[2] - p3[2])) / 1000;
    auto flat = [&] {
      for (int32_t q = 1; q <= n; ++q)
        if (std::fabs(pts[3 * static_cast<std::size_t>(q) + 2]) > tol) return false;
      return true;
    };
    if (!flat()) {
      float normal[3];
      if (pointstoplane(pts.data(), n, 1, 2, 3, normal) != 0 || !flat()) continue;
    }
    select[i] = type;
    facetopolygonrow(row, row, rowwidth);
    ++rewritten;
  }
  return rewritten;
}

void restorefreefaces(int32_t* rows, int32_t rowwidth, int32_t count, int32_t* select) {
  for (int32_t i = 1; i <= count; ++i) {
    const int32_t type = select[i];
    if (type < 30 || type > 49) continue;
    select[i] = 1;
    int32_t* row = rows + static_cast<std::size_t>(i) * rowwidth;
    std::vector<int32_t> loop;
    for (int32_t w = 4; w < rowwidth && row[w] != 0; ++w) loop.push_back(row[w]);
    std::fill(row + 4, row + rowwidth, 0);
    row[1] = type;
    const int32_t n = type / 10 == 3 ? 3 : 4;
    // The corners and, per edge, its entries between this corner and the next.
    std::vector<int32_t> corners;
    std::vector<std::vector<int32_t>> inner;
    for (std::size_t k = 0; k < loop.size(); ++k) {
      if (loop[k] > 0) {
        if (static_cast<int32_t>(corners.size()) == n) break;
        corners.push_back(loop[k]);
        inner.emplace_back();
      } else if (!inner.empty()) {
        inner.back().push_back(-loop[k]);
      }
    }
    for (std::size_t k = 0; k < corners.size() && 4 + static_cast<int32_t>(k) < rowwidth; ++k)
      row[4 + k] = corners[k];
    if (type % 10 == 2) {
      for (std::size_t k = 0; k < inner.size(); ++k)
        if (4 + n + static_cast<int32_t>(k) < rowwidth)
          row[4 + n + k] = inner[k].empty() ? 0 : inner[k].front();
    } else if (type % 10 == 5) {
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

int32_t meshstructure(const MeshOptions& options) {
  int32_t selmode = options.selmode, firstid = options.firstid, midside = options.midside;
  float eps = options.eps;
  const int32_t groupmode = options.groupmode, groupid = options.groupid;
  const int32_t mechmode = options.mechmode, mechid = options.mechid;
  const int32_t cornerflag = options.cornerflag, minangle = options.minangle;
  StructureContainer& m = macrostruct;
  if (!(eps > 0)) eps = 0;
  if (firstid < 1) firstid = 1;
  if (!m.hasrows() || m.elemcount < 1 || m.subdivrecords.empty()) return -1;
  if (midside > 1) midside = 1;
  waitcursor(1);
  freeedgetable();
  if (m.elemselect.size() < static_cast<std::size_t>(m.elemcount) + 1) {
    m.elemselect.assign(static_cast<std::size_t>(m.elemcapacity) + 1, 0);
    selmode = 0;
  }
  if (selmode == 0)
    for (int32_t i = 1; i <= m.elemcount; ++i) m.elemselect[i] = 1;

  // Macro elements that no sound mesh can come from stay out of this run (their selection
  // comes back when it ends, whatever the outcome); inverted solids are turned round.
  MeshFindings ignored;
  MeshFindings& found = options.findings ? *options.findings : ignored;
  found = MeshFindings{};
  LeftOutFlags leftout;
  for (int32_t i = 1; i <= m.elemcount; ++i) {
    int32_t* row = m.editrow(i);
    if (m.elemselect[i] < 1 || row[1] > 100) continue;
    MacroFault fault = macroelementfault(row, m.rowwidth, m.coords.data());
    if (fault == MacroFault::inverted && orientable(row[1])) {
      orientsolid(row, m.coords.data());
      m.saved = 0;
      found.oriented.push_back(row[0]);
      fault = macroelementfault(row, m.rowwidth, m.coords.data());
    }
    if (fault == MacroFault::none) continue;
    found.leftout.push_back({row[0], fault});
    leftout.flags.emplace_back(i, m.elemselect[i]);
    m.elemselect[i] = 0;
  }

  const int32_t rewritten = freefacestopolygons(m.rowblock.edit().data(), m.rowwidth, m.elemcount,
                                                m.elemselect.data(), m.subdivrecords.data(),
                                                m.coords.data());

  int32_t polygons = 0, ordinary = 0, volume = 0;
  bool toomany = false;
  int64_t elemsum = 0, nodesum = 0;
  for (int32_t i = 1; i <= m.elemcount; ++i) {
    if (m.elemselect[i] < 1) continue;
    const int32_t* row = m.row(i);
    if (row[1] <= 100 && !countswithinlimit(m.subdivrecord(i))) {
      if (!toomany) refusetoomanynodes(kMaxEdgeCount);
      toomany = true;
      continue;
    }
    (row[1] > 100 ? polygons : ordinary) += 1;
    int32_t nodes = 0, vol = 0;
    elemsum += estimatesubdivision(row, m.rowwidth, m.subdivrecord(i), nodes, vol);
    nodesum += nodes;
    volume = volume || vol;
  }
  if (elemsum < 1 || nodesum < 1) {
    if (rewritten > 0)
      restorefreefaces(m.rowblock.edit().data(), m.rowwidth, m.elemcount, m.elemselect.data());
    waitcursor(0);
    return 0;
  }
  if (midside) nodesum *= 3;
  const int64_t elemcap64 = static_cast<int64_t>(1.5 * static_cast<double>(elemsum + 1000));
  const int64_t nodecap64 = static_cast<int64_t>(1.5 * static_cast<double>(nodesum + 2000));
  const int32_t elemcap = static_cast<int32_t>(std::min<int64_t>(elemcap64, 1 << 28));
  const int32_t nodecap = static_cast<int32_t>(std::min<int64_t>(nodecap64, 1 << 28));
  FeArrays fe;
  fe.rowwidth = midside ? (volume ? 24 : 12) : (volume ? 12 : 8);
  try {
    fe.reserve(elemcap, nodecap);
  } catch (const std::bad_alloc&) {
    msgid(63344);
    return fail(rewritten);
  }

  // Neighbours must agree on the counts of their shared edges.
  std::vector<std::pair<int32_t, int32_t>> mismatches;
  std::vector<int32_t> affected;
  buildedgetable(m.rowblock.data(), m.rowwidth, m.elemcount, m.nodecount, 1, m.elemselect.data(), 0);
  const int32_t disagreeing = reconcileedgecounts(m, mismatches, 100, affected, 0);
  std::vector<EdgeSide> sides;
  for (const auto& [a, b] : mismatches) {
    MeshFindings::Mismatch x{m.nodeids[static_cast<size_t>(a)], m.nodeids[static_cast<size_t>(b)], {}};
    findedgeelements(a, b, sides);
    for (const EdgeSide& side : sides) {
      const int32_t id = m.row(side.first)[0];
      if (std::find(x.elements.begin(), x.elements.end(), id) == x.elements.end()) x.elements.push_back(id);
    }
    found.mismatches.push_back(std::move(x));
  }
  freeedgetable();
  if (disagreeing > 0 && !(options.meshdisagreeing && options.meshdisagreeing())) return fail(rewritten);

  float tolerance = eps;
  bool polygonsmeshed = false;
  try {
    if (polygons > 0) {
      int32_t failed = 0;
      const int32_t n = meshpolygons(fe, elemcap, nodecap, failed, cornerflag, minangle, midside);
      // A polygon that yields nothing is reported also when others were meshed.
      if (n <= 0 || failed > 0)
        msgidf(63657, failed >= 1 && failed <= m.elemcount ? m.row(failed)[0] : 0);
      if (n <= 0) return fail(rewritten);
      tolerance = mergepolygonnodes(fe, eps);
      polygonsmeshed = true;
    }
    if (ordinary > 0) {
      if (volume)
        for (int32_t i = 1; i <= m.elemcount; ++i) {
          const int32_t type = m.row(i)[1];
          int32_t* rec = m.subdivrecord(i);
          if (type >= 60 && type <= 100 && rec[7] < 6000) rec[7] = rec[1] / 1000 * 1000;
        }
      if (!(eps > 0)) tolerance = polygonsmeshed ? tolerance : 100000.0f;
      meshmacros(fe, tolerance, eps > 0 ? 1 : 0, 1, midside, cornerflag, minangle);
    }
  } catch (const std::bad_alloc&) {
    msgid(63344);
    return fail(rewritten);
  }
  if (rewritten > 0)
    restorefreefaces(m.rowblock.edit().data(), m.rowwidth, m.elemcount, m.elemselect.data());
  freeedgetable();
  if (fe.elemcount <= 0) {
    waitcursor(0);
    return -1;
  }

  // Final pass: IDs, mechanical types, groups, colours and layers from the macro elements.
  const int32_t ne = fe.elemcount, nn = fe.nodecount;
  std::vector<int32_t> macroof;
  if (subdivisionhooks.meshranges) macroof.assign(static_cast<std::size_t>(ne) + 1, 0);
  // Colours and layers are appended as they are found: every word written once.
  std::vector<int32_t> colours, layers;
  reservetofill(colours, static_cast<std::size_t>(ne) + 2);
  reservetofill(layers, static_cast<std::size_t>(ne) + 2);
  colours.push_back(0);
  layers.push_back(0);
  for (int32_t e = 1; e <= ne; ++e) {
    int32_t* r = fe.row(e);
    const int32_t i = std::clamp(r[3], 1, m.elemcount);
    if (!macroof.empty()) macroof[static_cast<std::size_t>(e)] = i;
    const int32_t* macro = m.row(i);
    r[0] = firstid - 1 + e;
    r[2] = mechmode >= 1 ? mechid : macro[2];
    r[3] = groupmode == 0 ? macro[3] : groupmode == 1 ? macro[0] : groupid;
    colours.push_back(m.elemcolor.size() > static_cast<std::size_t>(i) ? m.elemcolor[i] : 0);
    layers.push_back((m.elemlayer.size() > static_cast<std::size_t>(i) ? m.elemlayer[i] : 0) + 100);
  }
  colours.push_back(0);
  layers.push_back(0);

  // Install: the previous FE structure goes only now.
  makefelayers();
  freestruct(2);
  StructureContainer& f = festruct;
  f.rowwidth = fe.rowwidth;
  f.elemcapacity = ne + 1;
  f.elemcount = ne;
  fe.rows.resize(static_cast<std::size_t>(ne + 2) * fe.rowwidth, 0);
  f.rowblock = std::move(fe.rows);
  assignlarge(f.elemselect, static_cast<std::size_t>(ne) + 2, 1);
  f.elemselect[0] = 0;
  f.elemcolor = std::move(colours);
  f.elemlayer = std::move(layers);
  f.nodecapacity = nn + 1;
  f.nodecount = nn;
  fe.coords.resize(3 * static_cast<std::size_t>(nn + 100 + 1), 0.0f);
  f.coords = std::move(fe.coords);
  f.nodeids.clear();
  reservetofill(f.nodeids, static_cast<std::size_t>(nn) + 2);
  for (int32_t k = 0; k <= nn + 1; ++k) f.nodeids.push_back(k);
  assignlarge(f.nodeselect, static_cast<std::size_t>(nn) + 2, 0);
  f.saved = 0;

  if (options.renumber > 0 || (options.renumber < 0 && !playing())) renumber(2, 1, 1, 1, "xyz", 0);
  if (!macroof.empty()) subdivisionhooks.meshranges(macroof.data(), ne);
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

void meshpreview(const MeshOptions& options) {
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
