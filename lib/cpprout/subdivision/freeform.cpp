// Polygon macro elements meshed into the FE work arrays.
#include "cpprout/subdivision/freeform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <unordered_map>

#include "cpprout/model/coorsys.h"
#include "cpprout/model/geometry.h"
#include "cpprout/model/outlinecross.h"
#include "cpprout/model/elemtypes.h"
#include "cpprout/model/structure.h"
#include "cpprout/model/subdivrecord.h"
#include "cpprout/subdivision/extrudemesh.h"
#include "cpprout/subdivision/polygonmesh.h"
#include "cpprout/subdivision/polygonsubdiv.h"
#include "cpprout/subdivision/quadsplit.h"

namespace {

// Temporary coordinate system of the polygon plane.
constexpr int32_t kPlaneSystem = -99;
// Words of the polygon rows the local copy reads.
constexpr int32_t kPolygonRowWords = 45;
// Row width of the work rows of one polygon (room for hexahedra with mid-side nodes).
constexpr int32_t kWorkWidth = 32;

float* at(float* c, int32_t n) { return c + 3 * static_cast<size_t>(n); }
const float* at(const float* c, int32_t n) { return c + 3 * static_cast<size_t>(n); }

// Whether the closed loop of local points (x, y) has two edges that cross each other, each
// passing through the inside of the other, decided exactly (model/outlinecross.h). Edges that
// meet at a point of the loop, or run along each other (the two banks of a slit), do not
// cross: the mesher opens a slit and closes it again.
bool loopcrossesitself(const float* points, const std::vector<int32_t>& loop) {
  std::vector<PlanePoint> q;
  for (const int32_t k : loop) q.push_back({at(points, k)[0], at(points, k)[1]});
  return outlinemeet(q) == Meet::cross;
}

}  // namespace

int32_t localizepolygon(LocalizedPolygon& polygon) {
  const int32_t* row = polygon.row;
  const int32_t rowwidth = polygon.rowwidth;
  const float* coords = polygon.coords;
  int32_t* localrow = polygon.localrow;
  float* localpoints = polygon.localpoints;
  int32_t &csys = polygon.csys, &firstnode = polygon.firstnode, &extrusion = polygon.extrusion;
  csys = 0;
  firstnode = 0;
  extrusion = 0;
  std::fill(localrow, localrow + kLocalPolygonWords, 0);
  const int32_t words = std::min(rowwidth, kPolygonRowWords);
  if (words < 6 || row[4] <= 0) return 0;
  std::copy(row, row + 4, localrow);
  std::vector<int32_t> nodes;  // local k is nodes[k - 1]
  auto localof = [&](int32_t node) {
    for (size_t k = 0; k < nodes.size(); ++k)
      if (nodes[k] == node) return static_cast<int32_t>(k) + 1;
    return 0;
  };
  const int32_t first = row[4];
  int32_t closing = -1;
  for (int32_t w = 4; w < words; ++w) {
    const int32_t v = row[w];
    if (w > 4 && (v == 0 || std::abs(v) == first)) {
      localrow[w] = 1;
      closing = w;
      break;
    }
    int32_t k = localof(std::abs(v));
    if (k == 0) {
      if (static_cast<int32_t>(nodes.size()) >= kLocalPolygonPoints) return 0;
      nodes.push_back(std::abs(v));
      k = static_cast<int32_t>(nodes.size());
    }
    localrow[w] = v < 0 ? -k : k;
  }
  // A row filled with its loop to its very end is closed by its end (a face of four corners
  // rewritten as a polygon in a row of eight words has no room for the closing entry).
  if (closing < 0 && words == rowwidth && nodes.size() >= 3) {
    closing = words;
    localrow[closing] = 1;
  }
  if (closing < 0 || nodes.size() < 3) return 0;
  const int32_t loopcount = static_cast<int32_t>(nodes.size());
  if (closing + 1 < words && row[closing + 1] > 0 &&
      static_cast<int32_t>(nodes.size()) < kLocalPolygonPoints) {
    extrusion = row[closing + 1];
    nodes.push_back(extrusion);
    localrow[closing + 1] = static_cast<int32_t>(nodes.size());
  }
  for (int32_t w = closing + 2; w <= closing + 4 && w < words; ++w) {
    const int32_t v = row[w];
    const int32_t k = v > 0 ? localof(v) : 0;
    localrow[w] = k > 0 && k <= loopcount ? k : v;
  }
  const int32_t count = static_cast<int32_t>(nodes.size());
  for (int32_t k = 1; k <= count; ++k)
    std::copy(at(coords, nodes[k - 1]), at(coords, nodes[k - 1]) + 3, at(localpoints, k));
  firstnode = first;

  // The plane of the loop: Newell's normal of the loop in row order.
  double n[3] = {0, 0, 0};
  float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
  std::vector<int32_t> loop;
  for (int32_t w = 4; w < closing; ++w) loop.push_back(std::abs(localrow[w]));
  for (size_t i = 0; i < loop.size(); ++i) {
    const float* p = at(localpoints, loop[i]);
    const float* q = at(localpoints, loop[(i + 1) % loop.size()]);
    n[0] += (double(p[1]) - q[1]) * (double(p[2]) + q[2]);
    n[1] += (double(p[2]) - q[2]) * (double(p[0]) + q[0]);
    n[2] += (double(p[0]) - q[0]) * (double(p[1]) + q[1]);
    for (int32_t d = 0; d < 3; ++d) {
      lo[d] = std::min(lo[d], p[d]);
      hi[d] = std::max(hi[d], p[d]);
    }
  }
  const float extent = std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]});
  const double nl = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  if (!(extent > 0) || !(nl > 1e-6 * double(extent) * extent)) return 0;
  const float tol = extent / 1000.0f;
  bool inplane = n[2] > 0;
  for (int32_t k : loop) inplane = inplane && std::fabs(at(localpoints, k)[2]) <= tol;
  if (inplane) {
    for (int32_t k : loop) at(localpoints, k)[2] = 0.0f;
    return loopcrossesitself(localpoints, loop) ? 0 : count;
  }
  // A plane system with its z axis along the normal: the loop runs counter-clockwise.
  const float* p1 = at(localpoints, 1);
  int32_t far = 0;
  double fard = 0;
  for (int32_t k : loop) {
    const float* p = at(localpoints, k);
    const double d = std::hypot(std::hypot(p[0] - p1[0], p[1] - p1[1]), p[2] - p1[2]);
    if (d > fard) {
      fard = d;
      far = k;
    }
  }
  if (far == 0) return 0;
  double u[3], zn[3] = {n[0] / nl, n[1] / nl, n[2] / nl};
  for (int32_t d = 0; d < 3; ++d) u[d] = at(localpoints, far)[d] - p1[d];
  const double dot = u[0] * zn[0] + u[1] * zn[1] + u[2] * zn[2];
  for (int32_t d = 0; d < 3; ++d) u[d] -= dot * zn[d];
  const double ul = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
  if (!(ul > 0)) return 0;
  for (double& x : u) x /= ul;
  const double v[3] = {zn[1] * u[2] - zn[2] * u[1], zn[2] * u[0] - zn[0] * u[2],
                       zn[0] * u[1] - zn[1] * u[0]};
  float defpoints[12] = {};
  for (int32_t d = 0; d < 3; ++d) {
    defpoints[3 + d] = p1[d];
    defpoints[6 + d] = static_cast<float>(p1[d] + fard * u[d]);
    defpoints[9 + d] = static_cast<float>(p1[d] + fard * v[d]);
  }
  std::vector<int32_t> numbers(static_cast<size_t>(count) + 1, 0);
  int32_t fail = 1;
  float normal[3];
  const int32_t savederr = numerr;
  maptoplanesystem(defpoints, localpoints, count, kPlaneSystem, numbers.data(), fail, normal);
  numerr = savederr;
  if (fail) return 0;
  for (int32_t k : loop) at(localpoints, k)[2] = 0.0f;
  if (loopcrossesitself(localpoints, loop)) return 0;
  csys = kPlaneSystem;
  return count;
}

void fixextrudedorientation(int32_t* ferows, int32_t last, int32_t rowwidth, int32_t count,
                            const float* coords) {
  if (count <= 0) return;
  const int32_t* r = ferows + static_cast<size_t>(last + 1) * rowwidth;
  const int32_t type = r[1] / 10 * 10;
  float det = 0;
  if (type == 60) det = tetdeterminant(r[4], r[5], r[6], r[7], coords);
  else if (type == 80) det = tetdeterminant(r[4], r[5], r[7], r[9], coords);
  else return;
  if (det > 0) return;
  for (int32_t e = last + 1; e <= last + count; ++e) {
    int32_t* x = ferows + static_cast<size_t>(e) * rowwidth;
    const int32_t k = x[1] / 10 * 10 == 60 ? 3 : x[1] / 10 * 10 == 80 ? 4 : 0;
    for (int32_t q = 0; q < k; ++q) std::swap(x[4 + q], x[4 + k + q]);
  }
}

int32_t addpolygonmidsidenodes(std::vector<float>& coords, int32_t nodecount, int32_t* rows,
                               int32_t rowwidth, int32_t elemcount) {
  std::unordered_map<uint64_t, int32_t> mid;
  int32_t n = nodecount;
  auto key = [](int32_t a, int32_t b) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(std::min(a, b))) << 32) |
           static_cast<uint32_t>(std::max(a, b));
  };
  for (int32_t e = 1; e <= elemcount; ++e) {
    int32_t* r = rows + static_cast<size_t>(e) * rowwidth;
    const int32_t corners = r[1] / 10 == 3 ? 3 : 4;
    if (4 + 2 * corners > rowwidth || r[1] % 10 != 0) continue;
    for (int32_t k = 0; k < corners; ++k) {
      const int32_t a = std::abs(r[4 + k]), b = std::abs(r[4 + (k + 1) % corners]);
      auto [it, added] = mid.try_emplace(key(a, b), n + 1);
      if (added) {
        ++n;
        if (coords.size() < 3 * (static_cast<size_t>(n) + 1)) coords.resize(3 * (static_cast<size_t>(n) + 1) * 2, 0.0f);
        for (int32_t d = 0; d < 3; ++d)
          coords[3 * static_cast<size_t>(n) + d] = 0.5f * (coords[3 * size_t(a) + d] + coords[3 * size_t(b) + d]);
      }
      r[4 + corners + k] = it->second;
    }
    r[1] += 2;
  }
  return n;
}

int32_t meshfreeform(FreeformMesh& mesh, std::vector<int32_t>& ferows,
                     std::vector<float>& fecoords) {
  const float* coords = mesh.coords;
  const int32_t *rows = mesh.rows, *select = mesh.select, *records = mesh.records;
  const int32_t rowwidth = mesh.rowwidth, count = mesh.count, fewidth = mesh.fewidth;
  const int32_t elemcap = mesh.elemcap, nodecap = mesh.nodecap;
  const int32_t cornerflag = mesh.cornerflag, midside = mesh.midside;
  const float minangle = mesh.minangle;
  int32_t &fenodecount = mesh.fenodecount, &failed = mesh.failed;
  fenodecount = 0;
  failed = 0;
  mesh.faults.clear();
  auto fault = [&](int32_t i, PolygonFaultInfo why) {
    if (failed == 0) failed = i;
    mesh.faults.emplace_back(i, why);
  };
  const size_t rowwords = static_cast<size_t>(std::max(elemcap, 0) + 1) * static_cast<size_t>(fewidth);
  if (ferows.size() < rowwords) ferows.resize(rowwords, 0);
  const size_t coordwords = 3 * static_cast<size_t>(std::max(nodecap, 0) + 1);
  if (fecoords.size() < coordwords) fecoords.resize(coordwords, 0.0f);
  int32_t e = 0, n = 0;
  std::vector<int32_t> wr;
  std::vector<float> wc;
  for (int32_t i = 1; i <= count; ++i) {
    if (select[i] <= 0) continue;
    const int32_t* row = rows + static_cast<size_t>(i) * rowwidth;
    const int32_t type = row[1];
    if (type != 105 && type != 400) continue;
    int32_t lrow[kLocalPolygonWords];
    float lp[3 * (kLocalPolygonPoints + 1)] = {};
    LocalizedPolygon local{.row = row, .rowwidth = rowwidth, .coords = coords, .localrow = lrow,
                           .localpoints = lp};
    const int32_t points = localizepolygon(local);
    if (points == 0) {
      // Not laid into a plane, or its outline crosses itself: it yields nothing.
      fault(i, {PolygonFault::notplanar});
      continue;
    }
    const int32_t csys = local.csys, firstnode = local.firstnode, extrusion = local.extrusion;
    const int32_t* rec = records + static_cast<size_t>(i) * kSubdivRecordWords;
    const int32_t target = patterntarget(rec[kRecPattern]);
    const int32_t sub = target % 100;

    wr.assign(static_cast<size_t>(kWorkWidth), 0);
    wc.assign(3, 0.0f);
    int32_t ne = 0, nn = 0;
    PolygonFaultInfo why{PolygonFault::pattern};
    LocalPolygonMesh polygon{.points = lp, .pointcount = points, .row = lrow,
                             .rowlength = kLocalPolygonWords, .record = rec,
                             .rowwidth = kWorkWidth, .elemroom = std::max(elemcap - e, 0),
                             .noderoom = std::max(nodecap - n, 0)};
    auto freemesh = [&]() {
      ne = freemeshpolygon(polygon, wr, wc);
      nn = polygon.nodecount;
      why = polygon.fault;
    };
    if (type == 400 || target == 150) {
      freemesh();
    } else if (target < 150) {
      subdividepolygon(polygon, wr, wc);
      ne = polygon.elemcount;
      nn = polygon.nodecount;
      if (ne < 0) {
        ne = nn = 0;  // does not fit the side lists: no other route either
        why = {PolygonFault::sides};
      } else if (ne == 0) {
        freemesh();
      }
    } else if (sub == 51 || sub == 52 || sub == 61 || sub == 62) {
      int32_t corners = 0;
      for (int32_t w = 4; w < kLocalPolygonWords; ++w) {
        const int32_t v = lrow[w] == 0 ? 1 : lrow[w];
        if (w > 4 && v == 1) break;
        if (v > 0) ++corners;
      }
      wr.assign(static_cast<size_t>(kWorkWidth), 0);
      wc.assign(3, 0.0f);
      polygon.kind = corners == 5 ? 5 : 6;
      ne = polygonpatternmesh(polygon, wr, wc);
      nn = polygon.nodecount;
    }
    if (ne > 0) {
      // Room for the element words of the later steps.
      if (cornerflag) ne = splitquads(wc.data(), wr, kWorkWidth, ne, minangle);
      if (midside && !(extrusion > 0)) nn = addpolygonmidsidenodes(wc, nn, wr.data(), kWorkWidth, ne);
    }
    if (ne <= 0) {
      fault(i, why.fault == PolygonFault::none ? PolygonFaultInfo{PolygonFault::nomesh} : why);
      continue;
    }
    for (int32_t k = 1; k <= nn; ++k) wc[3 * static_cast<size_t>(k) + 2] = 0.0f;
    if (csys != 0) convertcoords(csys, 1, wc.data(), nn);
    if (extrusion > 0) {
      float dir[3];
      for (int32_t d = 0; d < 3; ++d) dir[d] = at(coords, extrusion)[d] - at(coords, firstnode)[d];
      int32_t levels = std::max(rec[kRecLayers], 0);
      float ratio = static_cast<float>(rec[kRecLayerRatio]) / 1000.0f;
      if (ratio < 0.01f || ratio > 1000.0f) ratio = 1.0f;
      MeshExtrusion sweep{.rowwidth = kWorkWidth, .elemcount = ne, .nodecount = nn,
                          .ratio = ratio, .levels = levels, .vector = dir};
      extrudemesh(sweep, wr, wc);
      ne = sweep.elemcount;
      nn = sweep.nodecount;
      fixextrudedorientation(wr.data(), 0, kWorkWidth, ne, wc.data());
    }
    // The FE rows must hold the elements' node words.
    int32_t words = 0;
    for (int32_t k = 1; k <= ne; ++k) {
      const int32_t t = wr[static_cast<size_t>(k) * kWorkWidth + 1];
      words = std::max(words, 4 + elemtypenodes(t));
    }
    if (words > fewidth) {
      fault(i, {PolygonFault::rowwords});
      continue;
    }
    // Room in the FE arrays for the polygon's final mesh.
    if (n + nn > nodecap || e + ne > elemcap) {
      failed = i;
      mesh.faults.emplace_back(i, PolygonFaultInfo{PolygonFault::capacity});
      break;
    }
    for (int32_t k = 1; k <= ne; ++k) {
      const int32_t* src = wr.data() + static_cast<size_t>(k) * kWorkWidth;
      int32_t* dst = ferows.data() + static_cast<size_t>(e + k) * fewidth;
      std::fill(dst, dst + fewidth, 0);
      const int32_t words = std::min(fewidth, kWorkWidth);
      std::copy(src, src + words, dst);
      for (int32_t w = 4; w < words; ++w)
        if (dst[w] != 0) dst[w] += dst[w] > 0 ? n : -n;
      dst[2] = i;
      dst[3] = i;
    }
    std::copy(wc.begin() + 3, wc.begin() + 3 * (static_cast<size_t>(nn) + 1),
              fecoords.begin() + 3 * (static_cast<size_t>(n) + 1));
    e += ne;
    n += nn;
  }
  fenodecount = n;
  return e;
}
