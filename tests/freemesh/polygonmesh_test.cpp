// Polygon macro meshing (free and mapped), boundary points of polygon rows, extrusion.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "cpprout/framework/messages.h"
#include "cpprout/model/structure.h"
#include "cpprout/model/subdivrecord.h"
#include "cpprout/subdivision/extrudemesh.h"
#include "cpprout/subdivision/polygonedgepoints.h"
#include "cpprout/subdivision/polygonmesh.h"
#include "cpprout/subdivision/polygonsubdiv.h"
#include "support/elementcheck.h"

namespace {

using elementcheck::checkplane;

struct Polygon {
  std::vector<float> coords{0, 0, 0};  // 1-based
  std::vector<int32_t> row = std::vector<int32_t>(50, 0);
  int32_t rec[kSubdivRecordWords] = {};
  std::vector<std::pair<double, double>> corners;

  int32_t node(float x, float y, float z = 0) {
    coords.insert(coords.end(), {x, y, z});
    return static_cast<int32_t>(coords.size() / 3) - 1;
  }
};

// A polygon of corners (x, y) with the counts per edge, closed by the first node.
Polygon makepolygon(int32_t type, const std::vector<std::pair<double, double>>& pts,
                    const std::vector<int32_t>& counts, bool closebyzero = false) {
  Polygon p;
  p.row[0] = 7;
  p.row[1] = type;
  for (size_t i = 0; i < pts.size(); ++i)
    p.row[4 + i] = p.node(static_cast<float>(pts[i].first), static_cast<float>(pts[i].second));
  p.row[4 + pts.size()] = closebyzero ? 0 : 1;
  p.corners = pts;
  if (type == 400) {
    int32_t c[41] = {};
    for (size_t i = 0; i < counts.size(); ++i) c[i + 1] = counts[i];
    packedgecounts(p.rec, c);
  } else {
    for (size_t i = 0; i < counts.size(); ++i) p.rec[1 + i] = counts[i];
  }
  p.rec[0] = 7;
  p.rec[kRecPattern] = kPatternFreeMesh;
  return p;
}

struct Result {
  std::vector<int32_t> rows;
  std::vector<float> coords;
  int32_t elems = 0, nodes = 0;
  PolygonFaultInfo fault;
};

// The polygon's row is the mesher's to read only; it works on a copy of p.
Result freemesh(Polygon p, int32_t elemcap = 1 << 20, int32_t nodecap = 1 << 20) {
  Result r;
  LocalPolygonMesh polygon{.points = p.coords.data(), .row = p.row.data(), .rowlength = 50,
                           .record = p.rec, .rowwidth = 8, .elemroom = elemcap,
                           .noderoom = nodecap};
  r.elems = freemeshpolygon(polygon, r.rows, r.coords);
  r.nodes = polygon.nodecount;
  r.fault = polygon.fault;
  return r;
}

// Every boundary node of the mesh lies on one of the expected points (within tol) and every
// expected point is a boundary node.
void expectboundary(const Result& r, const elementcheck::PlaneMesh& m,
                    const std::vector<std::pair<double, double>>& expected, double tol) {
  EXPECT_EQ(m.boundarynodes.size(), expected.size());
  std::set<size_t> hit;
  for (int32_t n : m.boundarynodes) {
    const float* c = elementcheck::at(r.coords, n);
    bool found = false;
    for (size_t k = 0; k < expected.size(); ++k) {
      if (std::fabs(c[0] - expected[k].first) <= tol && std::fabs(c[1] - expected[k].second) <= tol) {
        hit.insert(k);
        found = true;
      }
    }
    EXPECT_TRUE(found) << "boundary node " << n << " at " << c[0] << ", " << c[1];
  }
  EXPECT_EQ(hit.size(), expected.size());
}

// Points of the straight edges of a corner loop with count points inside each edge.
std::vector<std::pair<double, double>> edgepointsof(const std::vector<std::pair<double, double>>& c,
                                                    const std::vector<int32_t>& counts) {
  std::vector<std::pair<double, double>> out;
  for (size_t i = 0; i < c.size(); ++i) {
    const auto& a = c[i];
    const auto& b = c[(i + 1) % c.size()];
    for (int32_t k = 0; k <= counts[i]; ++k) {
      const double t = double(k) / (counts[i] + 1);
      out.push_back({a.first + t * (b.first - a.first), a.second + t * (b.second - a.second)});
    }
  }
  return out;
}

}  // namespace

TEST(PolygonEdgePoints, CountsPointsAndRefusals) {
  Polygon p = makepolygon(105, {{0, 0}, {4, 0}, {4, 2}, {0, 2}}, {3, 1, 3, 1});
  std::vector<float> pts(3 * 40, 0.0f);
  int32_t pairs[80] = {};
  // 4 corners + 8 points, plus 1.
  PolygonEdgePoints polygon{.row = p.row.data(), .rowlength = 50, .coords = p.coords.data(),
                            .record = p.rec, .lmax = 1.0f, .points = pts.data(), .capacity = 40,
                            .edges = pairs};
  EXPECT_EQ(polygonedgepoints(polygon), 13);
  EXPECT_EQ(polygon.edgecount, 4);
  EXPECT_EQ(pairs[2], 4);  // edge 2 starts after the first corner and its three points
  EXPECT_EQ(pairs[3], 1);
  EXPECT_FLOAT_EQ(pts[3 * 2], 2.0f);  // second point of edge 1 at x = 2
  EXPECT_FLOAT_EQ(pts[3 * 5 + 1], 1.0f);  // the point of edge 2 at y = 1
  // Too small a buffer: nothing.
  polygon.capacity = 14;
  EXPECT_EQ(polygonedgepoints(polygon), 0);
  // Counts from a target length into the record (odd counts).
  int32_t rec[15] = {};
  PolygonEdgePoints target{.row = p.row.data(), .rowlength = 50, .coords = p.coords.data(),
                           .record = rec, .mode = 3, .lmax = 1.0f, .odd = 1};
  EXPECT_EQ(polygonedgepoints(target), 1 + 4 + 3 + 1 + 3 + 1);
  EXPECT_EQ(rec[1], 3);
  EXPECT_EQ(rec[2], 1);
  // Eleven edges do not fit a type-105 record; a type-400 row holds them.
  std::vector<std::pair<double, double>> ring;
  for (int32_t k = 0; k < 11; ++k)
    ring.push_back({std::cos(k * 2 * M_PI / 11), std::sin(k * 2 * M_PI / 11)});
  auto total = [](Polygon& q) {
    PolygonEdgePoints counts{.row = q.row.data(), .rowlength = 50, .coords = q.coords.data(),
                             .record = q.rec, .lmax = 1.0f};
    return polygonedgepoints(counts);
  };
  Polygon many = makepolygon(105, ring, std::vector<int32_t>(11, 1));
  EXPECT_EQ(total(many), 0);
  Polygon packed = makepolygon(400, ring, std::vector<int32_t>(11, 1));
  EXPECT_EQ(total(packed), 23);
}

TEST(FreeMeshPolygon, SquareWithOddCountsIsAllQuadrilateralsOnTheEdgePoints) {
  Polygon p = makepolygon(105, {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {3, 3, 3, 3});
  Result r = freemesh(p);
  ASSERT_GT(r.elems, 0);
  auto m = checkplane(r.rows, 8, r.elems, r.coords, r.nodes);
  ASSERT_EQ(m.fault, "");
  EXPECT_EQ(m.triangles, 0);
  EXPECT_NEAR(m.area, 16.0, 1e-4);
  expectboundary(r, m, edgepointsof(p.corners, {3, 3, 3, 3}), 1e-5);
  // Rows as the caller's arrays take them: IDs 1.., mechanical type and group 10.
  EXPECT_EQ(r.rows[8], 1);
  EXPECT_EQ(r.rows[10], 10);
  EXPECT_EQ(r.rows[11], 10);
  EXPECT_FALSE(scratchstruct.hasrows());  // released after copying
}

TEST(FreeMeshPolygon, ShapesTileTheirArea) {
  struct Case {
    const char* what;
    int32_t type;
    std::vector<std::pair<double, double>> pts;
    std::vector<int32_t> counts;
  } cases[] = {
      {"square with even counts", 105, {{0, 0}, {3, 0}, {3, 3}, {0, 3}}, {2, 2, 2, 2}},
      {"L shape", 105, {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}}, {3, 1, 1, 1, 1, 3}},
      {"L shape, mixed counts", 105, {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}}, {4, 2, 2, 2, 2, 4}},
      {"trapezoid", 105, {{0, 0}, {6, 0}, {4, 3}, {1, 3}}, {5, 3, 3, 3}},
      {"type 400 twelve-gon", 400, {}, std::vector<int32_t>(12, 3)},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.pts.empty())
      for (int32_t k = 0; k < 12; ++k)
        c.pts.push_back({5 * std::cos(k * 2 * M_PI / 12), 5 * std::sin(k * 2 * M_PI / 12)});
    Polygon p = makepolygon(c.type, c.pts, c.counts);
    Result r = freemesh(p);
    ASSERT_GT(r.elems, 0);
    auto m = checkplane(r.rows, 8, r.elems, r.coords, r.nodes);
    ASSERT_EQ(m.fault, "");
    EXPECT_NEAR(m.area, elementcheck::polygonarea(c.pts), 1e-4 * elementcheck::polygonarea(c.pts));
    expectboundary(r, m, edgepointsof(c.pts, c.counts), 1e-4);
  }
}

TEST(FreeMeshPolygon, CurvedEdgeFollowsTheArc) {
  // Square whose top edge bulges through (2, 5): a negative entry between two corners.
  Polygon p = makepolygon(105, {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {3, 3, 3, 3});
  const int32_t mid = p.node(2, 5);
  p.row = {7, 105, 0, 0, 1, 2, 3, -mid, 4, 1};
  p.row.resize(50, 0);
  Result r = freemesh(p);
  ASSERT_GT(r.elems, 0);
  auto m = checkplane(r.rows, 8, r.elems, r.coords, r.nodes);
  ASSERT_EQ(m.fault, "");
  // Circle through (4, 4), (2, 5), (0, 4): centre (2, 2.5), radius 2.5.
  int32_t onarc = 0;
  for (int32_t n : m.boundarynodes) {
    const float* c = elementcheck::at(r.coords, n);
    if (c[1] > 4.001f) {
      EXPECT_NEAR(std::hypot(c[0] - 2.0, c[1] - 2.5), 2.5, 1e-4);
      ++onarc;
    }
  }
  EXPECT_EQ(onarc, 3);
  // The elements tile the region bounded by the boundary nodes.
  std::vector<std::pair<double, double>> loop;
  std::map<int32_t, int32_t> next;
  for (auto [a, b] : m.boundary) next[a] = b;
  int32_t start = m.boundary.front().first, v = start;
  do {
    loop.push_back({elementcheck::at(r.coords, v)[0], elementcheck::at(r.coords, v)[1]});
    v = next[v];
  } while (v != start && loop.size() <= m.boundary.size());
  EXPECT_EQ(loop.size(), m.boundary.size());
  EXPECT_NEAR(m.area, elementcheck::polygonarea(loop), 1e-4);
}

// Nothing meshed, and the reason the mesher gives (it says nothing itself: the command
// names the polygon and the reason).
TEST(FreeMeshPolygon, NothingMeshedAndRefusals) {
  resetmessages();
  const auto nothing = [](const Result& r, PolygonFault why) {
    EXPECT_EQ(r.elems, 0);
    EXPECT_EQ(r.fault.fault, why);
  };
  // Counts all 0.
  nothing(freemesh(makepolygon(105, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {0, 0, 0, 0})), PolygonFault::nocounts);
  // Segment lengths 1 and 3.5: refused for the ratio; 1 and 2.9 meshed.
  const Result ratio = freemesh(makepolygon(105, {{0, 0}, {4, 0}, {4, 3.5}, {0, 3.5}}, {3, 0, 3, 0}));
  nothing(ratio, PolygonFault::ratio);
  EXPECT_NEAR(ratio.fault.ratio, 3.5, 1e-4);
  const Result fits = freemesh(makepolygon(105, {{0, 0}, {4, 0}, {4, 2.9}, {0, 2.9}}, {3, 0, 3, 0}));
  EXPECT_GT(fits.elems, 0);
  EXPECT_EQ(fits.fault.fault, PolygonFault::none);
  // A type-105 polygon of eleven edges does not fit its record: nothing.
  std::vector<std::pair<double, double>> ring;
  for (int32_t k = 0; k < 11; ++k) ring.push_back({4 * std::cos(k * 2 * M_PI / 11), 4 * std::sin(k * 2 * M_PI / 11)});
  nothing(freemesh(makepolygon(105, ring, std::vector<int32_t>(11, 1))), PolygonFault::edges);
  EXPECT_GT(freemesh(makepolygon(400, ring, std::vector<int32_t>(11, 1))).elems, 0);
  // Other row types give nothing.
  Polygon quad = makepolygon(105, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {1, 1, 1, 1});
  quad.row[1] = 40;
  nothing(freemesh(quad), PolygonFault::nomesh);
  EXPECT_EQ(messagewindowtext(), "");
}

TEST(FreeMeshPolygon, ClosingByZeroAndTooLittleRoom) {
  Polygon a = makepolygon(105, {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {3, 3, 3, 3});
  Polygon b = makepolygon(105, {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {3, 3, 3, 3}, true);
  Result ra = freemesh(a), rb = freemesh(b);
  ASSERT_GT(ra.elems, 0);
  EXPECT_EQ(ra.elems, rb.elems);
  EXPECT_EQ(ra.rows, rb.rows);
  EXPECT_EQ(ra.coords, rb.coords);
  Result tight = freemesh(a, ra.elems - 1);
  EXPECT_EQ(tight.elems, 0);
  EXPECT_EQ(tight.nodes, 0);
  EXPECT_TRUE(tight.rows.empty());
  EXPECT_EQ(freemesh(a, ra.elems, ra.nodes).elems, ra.elems);
}

TEST(MeshPolygon, PlaneAtHeightKeepsItsZ) {
  Polygon p = makepolygon(105, {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {3, 3, 3, 3});
  for (size_t k = 1; k < p.coords.size() / 3; ++k) p.coords[3 * k + 2] = 5.0f;
  meshpolygon(p.coords.data(), p.row.data(), 50, p.rec, kCountsFromRecord);
  ASSERT_GT(scratchstruct.elemcount, 0);
  for (int32_t n = 1; n <= scratchstruct.nodecount; ++n) EXPECT_FLOAT_EQ(scratchstruct.coord(n)[2], 5.0f);
  // Counts from the geometry: meshed, no ratio check.
  meshpolygon(p.coords.data(), p.row.data(), 50, p.rec, kCountsFromGeometry);
  EXPECT_GT(scratchstruct.elemcount, 0);
  freestruct(3);
}

TEST(SubdividePolygon, FourSidedPatches) {
  struct Case {
    const char* what;
    std::vector<std::pair<double, double>> pts;
    std::vector<int32_t> counts;
    int32_t elems, nodes;
  } cases[] = {
      {"square 3 5 3 5", {{0, 0}, {4, 0}, {4, 6}, {0, 6}}, {3, 5, 3, 5}, 24, 35},
      {"square 3 5 5 3", {{0, 0}, {4, 0}, {4, 6}, {0, 6}}, {3, 5, 5, 3}, 0, 0},
      // Octagon-like: corners at the four extremes plus straight mid corners (180 degrees).
      {"sides of two edges", {{0, 0}, {2, 0}, {4, 0}, {4, 2}, {4, 4}, {2, 4}, {0, 4}, {0, 2}},
       {1, 1, 1, 1, 1, 1, 1, 1}, 16, 25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Polygon p = makepolygon(105, c.pts, c.counts);
    std::vector<int32_t> rows;
    std::vector<float> coords;
    LocalPolygonMesh polygon{.points = p.coords.data(), .row = p.row.data(), .record = p.rec,
                             .rowwidth = 8, .elemcount = -5, .nodecount = -5};
    subdividepolygon(polygon, rows, coords);
    const int32_t ne = polygon.elemcount, nn = polygon.nodecount;
    EXPECT_EQ(ne, c.elems);
    EXPECT_EQ(nn, c.nodes);
    if (ne <= 0) continue;
    auto m = checkplane(rows, 8, ne, coords, nn);
    ASSERT_EQ(m.fault, "");
    EXPECT_EQ(m.triangles, 0);
    EXPECT_NEAR(m.area, elementcheck::polygonarea(c.pts), 1e-4);
    expectboundary(Result{rows, coords, ne, nn, {}}, m, edgepointsof(c.pts, c.counts), 1e-5);
  }
}

TEST(SubdividePolygon, CornersBySmallestAngle) {
  // A pentagon whose 180-degree corner (4, 2) is not chosen.
  Polygon p = makepolygon(105, {{0, 0}, {4, 0}, {4, 2}, {4, 4}, {0, 4}}, {3, 1, 1, 3, 3});
  const int32_t closing = polygonclosing(p.row.data(), 50);
  ASSERT_EQ(closing, 9);
  EXPECT_EQ(cornersbyangle(p.row.data(), closing, p.coords.data()), 0);
  EXPECT_EQ(p.row[closing + 2], 2);
  EXPECT_EQ(p.row[closing + 3], 4);
  EXPECT_EQ(p.row[closing + 4], 5);
  // Side 2 runs over two polygon edges: (1 + 1) + (1 + 1) - 1 points.
  PatchSide sides[4];
  ASSERT_EQ(patchsides(p.row.data(), closing, p.rec, sides), 0);
  EXPECT_EQ(sides[1].count, 3);
  EXPECT_EQ(sides[0].count, 3);
}

TEST(SubdividePolygon, SideWithMoreThanTenEntriesIsRefused) {
  // Side 1 from (0, 0) to (11, 0) through ten corners: eleven entries on one side.
  std::vector<std::pair<double, double>> pts;
  for (int32_t k = 0; k <= 10; ++k) pts.push_back({k, 0});
  pts.push_back({11, 0});
  pts.push_back({11, 2});
  pts.push_back({0, 2});
  Polygon p = makepolygon(105, pts, std::vector<int32_t>(10, 0));
  const int32_t closing = polygonclosing(p.row.data(), 50);
  p.row[closing + 2] = 12;
  p.row[closing + 3] = 13;
  p.row[closing + 4] = 14;
  std::vector<int32_t> rows;
  std::vector<float> coords;
  LocalPolygonMesh polygon{.points = p.coords.data(), .row = p.row.data(), .record = p.rec,
                           .rowwidth = 8};
  subdividepolygon(polygon, rows, coords);
  EXPECT_EQ(polygon.elemcount, -1);
  EXPECT_EQ(polygon.nodecount, 0);
}

TEST(ExtrudeMesh, LayersAndGrading) {
  // Two triangles and one quadrilateral on 6 nodes.
  std::vector<float> base{0, 0, 0, 0, 0, 0, 1, 0, 0, 2, 0, 0, 0, 1, 0, 1, 1, 0, 2, 1, 0};
  std::vector<int32_t> plane(4 * 12, 0);
  auto set = [&](int32_t e, int32_t type, std::vector<int32_t> n) {
    plane[e * 12 + 1] = type;
    for (size_t k = 0; k < n.size(); ++k) plane[e * 12 + 4 + k] = n[k];
  };
  set(1, 30, {1, 2, 4});
  set(2, 30, {2, 5, 4});
  set(3, 40, {2, 3, 6, 5});
  const float up[3] = {0, 0, 1};
  struct Case {
    int32_t levels;
    float ratio;
    std::vector<float> heights;  // of the node levels
    int32_t levelsafter;
  } cases[] = {{0, 1.0f, {0, 1}, 0},
               {1, 2.0f, {0, 1.0f / 3, 1}, 1},
               {3, 1.0f, {0, 0.25f, 0.5f, 0.75f, 1}, 3},
               {-2, 0.0f, {0, 1}, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.levels);
    std::vector<int32_t> rows = plane;
    std::vector<float> coords = base;
    MeshExtrusion sweep{.rowwidth = 12, .elemcount = 3, .nodecount = 6, .ratio = c.ratio,
                        .levels = c.levels, .vector = up};
    extrudemesh(sweep, rows, coords);
    const int32_t ne = sweep.elemcount, nn = sweep.nodecount;
    EXPECT_EQ(sweep.levels, c.levelsafter);
    EXPECT_EQ(sweep.ratio, c.ratio > 0 ? c.ratio : 1.0f);
    const int32_t L = static_cast<int32_t>(c.heights.size());
    EXPECT_EQ(nn, 6 * L);
    EXPECT_EQ(ne, 3 * (L - 1));
    for (int32_t i = 0; i < L; ++i)
      for (int32_t m = 1; m <= 6; ++m) EXPECT_NEAR(coords[3 * (i * 6 + m) + 2], c.heights[i], 1e-6);
    double volume = 0;
    for (int32_t e = 1; e <= ne; ++e) {
      const double v = elementcheck::volume(coords, rows.data() + e * 12);
      EXPECT_GT(v, 0);
      volume += v;
    }
    EXPECT_NEAR(volume, 2.0, 1e-5);
    EXPECT_EQ(rows[12 + 1], 60);
    EXPECT_EQ(std::vector<int32_t>(rows.begin() + 16, rows.begin() + 22),
              (std::vector<int32_t>{1, 2, 4, 7, 8, 10}));
    EXPECT_EQ(rows[3 * 12 + 1], 80);
  }
}

TEST(FreeMeshPolygon, SlitSidesShareTheirNodes) {
  // A square with a slit from (2, 0) up to (2, 2): the loop runs 1 2 3 2 4 5 6, the return
  // edge from node 3 to node 2.
  for (bool coarse : {true, false}) {
    SCOPED_TRACE(coarse);
    Polygon p;
    p.row[0] = 7;
    p.row[1] = 105;
    const int32_t n1 = p.node(0, 0), n2 = p.node(2, 0), n3 = p.node(2, 2), n4 = p.node(4, 0),
                  n5 = p.node(4, 4), n6 = p.node(0, 4);
    const std::vector<int32_t> loop{n1, n2, n3, n2, n4, n5, n6, n1};
    std::copy(loop.begin(), loop.end(), p.row.begin() + 4);
    const std::vector<int32_t> counts = coarse ? std::vector<int32_t>{1, 1, 1, 1, 3, 3, 3}
                                               : std::vector<int32_t>{2, 2, 2, 2, 4, 4, 4};
    for (size_t k = 0; k < counts.size(); ++k) p.rec[1 + k] = counts[k];
    Result r = freemesh(p);
    ASSERT_GT(r.elems, 0);
    auto m = checkplane(r.rows, 8, r.elems, r.coords, r.nodes);
    ASSERT_EQ(m.fault, "");
    EXPECT_NEAR(m.area, 16.0, 1e-3);
    // The boundary is the outer square only: the slit's banks are used once each way.
    for (int32_t n : m.boundarynodes) {
      const float* c = elementcheck::at(r.coords, n);
      EXPECT_TRUE(c[0] == 0 || c[0] == 4 || c[1] == 0 || c[1] == 4) << c[0] << ", " << c[1];
    }
    // The banks are merged back: no node is left on or beside the opened bank, which lay
    // min(h / 10, S / 100) = 0.04 off the slit line (the closed slit is an inner line;
    // pairing may join the triangles on both of its sides).
    for (int32_t n = 1; n <= r.nodes; ++n) {
      const float* c = elementcheck::at(r.coords, n);
      EXPECT_FALSE(c[1] < 2 + 1e-4 && c[0] > 2 + 1e-4 && c[0] < 2.05f) << c[0] << ", " << c[1];
    }
  }
}
