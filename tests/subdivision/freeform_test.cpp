// Polygon macro elements meshed into the FE work arrays: routes, plane transformation,
// pattern splits, corner-angle split, mid-side nodes, extrusion, failure reporting.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>

#include "cpprout/framework/messages.h"
#include "cpprout/model/structure.h"
#include "cpprout/model/subdivrecord.h"
#include "cpprout/subdivision/freeform.h"
#include "support/elementcheck.h"

namespace {

// Macro::polygon() writes corners, closing entry and extras from word 4 on without a bounds check,
// so together they must fit into the remaining 41 words.
constexpr int32_t kWidth = 45;

// A macro structure of polygon rows: coordinates, rows, selection flags and records.
struct Macro {
  // Entry 0 of each array is a dummy, so node n starts at coords[3 * n] and polygon i at rows[i *
  // kWidth], both counted from 1.
  std::vector<float> coords{0, 0, 0};
  std::vector<int32_t> rows = std::vector<int32_t>(kWidth, 0);
  std::vector<int32_t> select{0};
  std::vector<int32_t> records = std::vector<int32_t>(kSubdivRecordWords, 0);
  int32_t count = 0;

  // The number comes from the size after the insertion: the first call leaves 6 floats, and 6 / 3
  // - 1 = 1.
  int32_t node(double x, double y, double z = 0) {
    coords.insert(coords.end(), {float(x), float(y), float(z)});
    return static_cast<int32_t>(coords.size() / 3) - 1;
  }
  // A polygon through new nodes at the corners, closed by its first node; extra entries
  // (extrusion point, designated corners) after the closing entry.
  int32_t polygon(int32_t type, const std::vector<std::array<double, 3>>& pts,
                  const std::vector<int32_t>& counts, int32_t pattern,
                  const std::vector<int32_t>& after = {}) {
    // Rows and records grow to i + 1 blocks because block 0 stays unused; the new words are zero,
    // so edges without a given count have 0 inner points.
    const int32_t i = ++count;
    rows.resize(static_cast<size_t>(i + 1) * kWidth, 0);
    records.resize(static_cast<size_t>(i + 1) * kSubdivRecordWords, 0);
    select.push_back(1);
    // Taken after the resize, which may move the array. The calls of node() below grow only
    // coords, so the pointer stays valid.
    int32_t* r = rows.data() + static_cast<size_t>(i) * kWidth;
    // The element number differs from the index i on purpose: polygon 1 is number 101, so a test
    // can tell which of the two the mesher wrote.
    r[0] = 100 + i;
    r[1] = type;
    int32_t w = 4;
    for (const auto& p : pts) r[w++] = node(p[0], p[1], p[2]);
    r[w++] = r[4];
    // Position matters here: the extrusion node comes first, then the designated corners. A caller
    // that only designates corners passes 0 in the first place.
    for (int32_t v : after) r[w++] = v;
    int32_t* rec = records.data() + static_cast<size_t>(i) * kSubdivRecordWords;
    rec[0] = r[0];
    // Type 400 takes its counts packed, from a 1-based array with room for 40 edges; other types
    // get one word per edge from word 1 on.
    if (type == 400) {
      int32_t c[41] = {};
      for (size_t k = 0; k < counts.size(); ++k) c[k + 1] = counts[k];
      packedgecounts(rec, c);
    } else {
      for (size_t k = 0; k < counts.size(); ++k) rec[1 + k] = counts[k];
    }
    // Stored after the counts, so a long count list cannot overwrite it.
    rec[kRecPattern] = pattern;
    return i;
  }
  // The pointer is good only until the next polygon() call, whose resize may move the records.
  int32_t* record(int32_t i) { return records.data() + static_cast<size_t>(i) * kSubdivRecordWords; }
};

struct Mesh {
  std::vector<int32_t> rows;
  std::vector<float> coords;
  int32_t elems = 0, nodes = 0, failed = -1;
  std::vector<std::pair<int32_t, PolygonFaultInfo>> faults;
};

// The default width of 12 is four leading words plus eight nodes, just enough for a hexahedron or
// a quadrilateral with mid-side nodes.
Mesh mesh(const Macro& m, int32_t width = 12, int32_t elemcap = 100000, int32_t nodecap = 100000,
          int32_t corner = 0, float minangle = 30, int32_t midside = 0) {
  Mesh r;
  FreeformMesh job{.coords = m.coords.data(), .rows = m.rows.data(), .rowwidth = kWidth,
                   .select = m.select.data(), .count = m.count, .records = m.records.data(),
                   .fewidth = width, .elemcap = elemcap, .nodecap = nodecap,
                   .cornerflag = corner, .minangle = minangle, .midside = midside};
  // The mesher returns the element count and fills the two arrays; the node count, the first
  // failed polygon (0 if none) and the fault list come back in the job and are copied out
  // afterwards.
  r.elems = meshfreeform(job, r.rows, r.coords);
  r.nodes = job.fenodecount;
  r.failed = job.failed;
  r.faults = job.faults;
  return r;
}

std::vector<std::array<double, 3>> flat(const std::vector<std::pair<double, double>>& p) {
  std::vector<std::array<double, 3>> out;
  for (auto [x, y] : p) out.push_back({x, y, 0});
  return out;
}

std::vector<std::pair<double, double>> xy(const std::vector<std::array<double, 3>>& p) {
  std::vector<std::pair<double, double>> out;
  for (const auto& q : p) out.push_back({q[0], q[1]});
  return out;
}

// The width must be the one given to mesh(), since element e starts at word e * width.
elementcheck::PlaneMesh check(const Mesh& r, int32_t width = 12) {
  return elementcheck::checkplane(r.rows, width, r.elems, r.coords, r.nodes);
}

}  // namespace

TEST(MeshFreeform, SquareFreeMeshedOntoItsEdgePoints) {
  Macro m;
  const auto sq = flat({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
  // Three inner points divide a side of length 4 into unit steps, so the boundary has 4 * (3 + 1)
  // = 16 points, all at whole coordinates.
  m.polygon(105, sq, {3, 3, 3, 3}, kPatternFreeMesh);
  Mesh r = mesh(m);
  ASSERT_GT(r.elems, 0);
  EXPECT_EQ(r.failed, 0);
  auto c = check(r);
  ASSERT_EQ(c.fault, "");
  EXPECT_EQ(c.triangles, 0);
  EXPECT_NEAR(c.area, 16.0, 1e-4);
  // Boundary nodes exactly the 16 edge points (integer positions).
  EXPECT_EQ(c.boundarynodes.size(), 16u);
  for (int32_t n : c.boundarynodes) {
    const float* p = elementcheck::at(r.coords, n);
    EXPECT_FLOAT_EQ(p[0], std::round(p[0]));
    EXPECT_FLOAT_EQ(p[1], std::round(p[1]));
    EXPECT_TRUE(p[0] == 0 || p[0] == 4 || p[1] == 0 || p[1] == 4);
  }
  for (int32_t e = 1; e <= r.elems; ++e) {
    // The index 1 is expected here, not the element number 101 from word 0 of the macro row.
    EXPECT_EQ(r.rows[e * 12 + 2], 1);  // macro element index
    EXPECT_EQ(r.rows[e * 12 + 3], 1);
  }
}

TEST(MeshFreeform, RoutesAndShapes) {
  // Counts are inner points per edge, so a side with count k has k + 1 segments: the mapped case
  // gives (3 + 1) * (5 + 1) = 24 quadrilaterals. In the second case opposite sides differ (3
  // against 5), which rules out the mapped grid.
  struct Case {
    const char* what;
    int32_t type;
    std::vector<std::pair<double, double>> pts;
    std::vector<int32_t> counts;
    int32_t pattern;
    int32_t elems;  // expected element count, -1 any
    bool quadsonly;
  } cases[] = {
      {"mapped square 3 5 3 5", 105, {{0, 0}, {4, 0}, {4, 6}, {0, 6}}, {3, 5, 3, 5}, 4000, 24, true},
      {"unequal sides fall back to free meshing", 105, {{0, 0}, {4, 0}, {4, 6}, {0, 6}}, {3, 5, 5, 3},
       4000, -1, false},
      {"L shape", 105, {{0, 0}, {6, 0}, {6, 2}, {2, 2}, {2, 6}, {0, 6}}, {5, 1, 3, 3, 1, 5}, kPatternFreeMesh,
       -1, true},
      {"type 400 with packed counts", 400, {}, std::vector<int32_t>(14, 1), kPatternFreeMesh, -1, true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // An empty point list marks the type 400 case. Its 14 corners lie on a circle of radius 3 in
    // steps of pi / 7, counter-clockwise; the loop variable is a non-const reference so that they
    // can be stored in the case.
    if (c.pts.empty())
      for (int32_t k = 0; k < 14; ++k) c.pts.push_back({3 * std::cos(k * M_PI / 7), 3 * std::sin(k * M_PI / 7)});
    Macro m;
    m.polygon(c.type, flat(c.pts), c.counts, c.pattern);
    Mesh r = mesh(m);
    ASSERT_GT(r.elems, 0);
    if (c.elems >= 0) {
      EXPECT_EQ(r.elems, c.elems);
    }
    auto ch = check(r);
    ASSERT_EQ(ch.fault, "");
    if (c.quadsonly) {
      EXPECT_EQ(ch.triangles, 0);
    }
    EXPECT_NEAR(ch.area, elementcheck::polygonarea(c.pts), 1e-4 * elementcheck::polygonarea(c.pts));
    // Each edge adds its inner points and one corner, so shared corners count once: 3, 5, 3, 5
    // gives 4 + 6 + 4 + 6 = 20. More boundary nodes would mean a gap or an added edge point.
    int32_t points = 0;
    for (int32_t k : c.counts) points += k + 1;
    EXPECT_EQ(static_cast<int32_t>(ch.boundarynodes.size()), points);
  }
}

TEST(MeshFreeform, PolygonsOutOfTheXyPlaneComeBackInTheirPlane) {
  // A square tilted about the x axis (plane y = z), and a clockwise square at z = 3.
  Macro m;
  m.polygon(105, {{0, 0, 0}, {4, 0, 0}, {4, 3, 3}, {0, 3, 3}}, {3, 3, 3, 3}, kPatternFreeMesh);
  m.polygon(105, {{0, 0, 3}, {0, 4, 3}, {4, 4, 3}, {4, 0, 3}}, {3, 3, 3, 3}, kPatternFreeMesh);
  Mesh r = mesh(m);
  ASSERT_GT(r.elems, 0);
  EXPECT_EQ(r.failed, 0);
  double area[3] = {0, 0, 0};
  for (int32_t e = 1; e <= r.elems; ++e) {
    const int32_t* row = r.rows.data() + e * 12;
    const int32_t i = row[2];
    // The area formula below reads exactly four corners, so a triangle must stop the test here.
    ASSERT_EQ(row[1], 40);
    // Area vector of the quadrilateral (half the cross product of its diagonals).
    const float *a = elementcheck::at(r.coords, row[4]), *b = elementcheck::at(r.coords, row[5]),
                *c = elementcheck::at(r.coords, row[6]), *d = elementcheck::at(r.coords, row[7]);
    const double p[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const double q[3] = {d[0] - b[0], d[1] - b[1], d[2] - b[2]};
    const double n[3] = {(p[1] * q[2] - p[2] * q[1]) / 2, (p[2] * q[0] - p[0] * q[2]) / 2,
                         (p[0] * q[1] - p[1] * q[0]) / 2};
    for (int32_t k = 4; k < 8; ++k) {
      const float* x = elementcheck::at(r.coords, row[k]);
      if (i == 1) {
        EXPECT_NEAR(x[1], x[2], 1e-4);
      } else {
        EXPECT_NEAR(x[2], 3.0, 1e-4);
      }
    }
    if (i == 1) {
      // Counter-clockwise about the polygon's normal (0, -3, 3) direction.
      EXPECT_GT(-n[1] + n[2], 0);
      // The lengths of the area vectors are summed. The tilted square measures 4 by sqrt(3 * 3 + 3
      // * 3), hence the expected 4 * sqrt(18).
      area[1] += std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    } else {
      EXPECT_LT(n[2], 0);  // the clockwise loop keeps its turning sense
      area[2] += -n[2];
    }
  }
  EXPECT_NEAR(area[1], 4 * std::sqrt(18.0), 1e-3);
  EXPECT_NEAR(area[2], 16.0, 1e-3);
}

TEST(MeshFreeform, ExtrudedPolygonHasPositiveVolumes) {
  // Two inner levels: elements of the plane mesh x 3, positive volumes whichever way the
  // loop turns and the extrusion points.
  const auto ccw = flat({{0, 0}, {6, 0}, {5, 3}, {0, 3}});
  const auto cw = flat({{0, 0}, {0, 3}, {5, 3}, {6, 0}});
  struct Case {
    const char* what;
    std::vector<std::array<double, 3>> pts;
    double height;
  } cases[] = {{"up", ccw, 2.0}, {"down", ccw, -2.0}, {"clockwise loop", cw, 2.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Macro m;
    // The extrusion point lies straight above or below the loop's first corner (0, 0). It is
    // created before the polygon because its number goes into the polygon's row.
    const int32_t top = m.node(0, 0, c.height);
    const int32_t i = m.polygon(105, c.pts, {5, 3, 5, 3}, kPatternFreeMesh, {top});
    m.record(i)[kRecLayers] = 2;
    // The same polygon without an extrusion point gives the plane mesh against which the solid one
    // is counted.
    Macro flatm;
    flatm.polygon(105, c.pts, {5, 3, 5, 3}, kPatternFreeMesh);
    Mesh plane = mesh(flatm);
    Mesh r = mesh(m);
    ASSERT_GT(plane.elems, 0);
    // Two inner levels make three layers of elements between four planes of nodes.
    EXPECT_EQ(r.elems, 3 * plane.elems);
    EXPECT_EQ(r.nodes, 4 * plane.nodes);
    double volume = 0;
    for (int32_t e = 1; e <= r.elems; ++e) {
      const int32_t* row = r.rows.data() + e * 12;
      EXPECT_TRUE(row[1] == 60 || row[1] == 80);
      const double v = elementcheck::volume(r.coords, row);
      EXPECT_GT(v, 0);
      volume += v;
    }
    // The trapezoid has the area (6 + 5) / 2 * 3 = 16.5, so the volume is 33 in each case; fabs
    // makes the expected value independent of the loop's turning sense.
    EXPECT_NEAR(volume, std::fabs(elementcheck::polygonarea(xy(c.pts))) * 2.0, 1e-3);
  }
}

TEST(MeshFreeform, ExtrusionNeedsRoomInTheRows) {
  Macro m;
  const int32_t top = m.node(0, 0, 1);
  m.polygon(105, flat({{0, 0}, {2, 0}, {2, 2}, {0, 2}}), {1, 1, 1, 1}, kPatternFreeMesh, {top});
  // A plane quadrilateral would still fit into 4 + 4 words, so it is the extrusion point alone
  // that makes the row too short. The record's layer count is left at 0.
  Mesh r = mesh(m, 8);  // hexahedra need 12 words
  EXPECT_EQ(r.elems, 0);
  EXPECT_EQ(r.failed, 1);
}

TEST(MeshFreeform, PentagonAndHexagonPatterns) {
  // The leading digit of the pattern code is the edge where the pattern starts. 35100 with counts
  // 5, 3, 3, 3, 3 read from edge 3 gives 3, 3, 5, 3, 3, the same sequence as the first case with
  // 15100.
  struct Case {
    const char* what;
    std::vector<std::pair<double, double>> pts;
    std::vector<int32_t> counts;
    int32_t pattern;
  } cases[] = {
      {"pentagon 51", {{0, 0}, {4, 0}, {5, 3}, {2, 5}, {-1, 3}}, {3, 3, 5, 3, 3}, 15100},
      {"pentagon 52", {{0, 0}, {4, 0}, {5, 3}, {2, 5}, {-1, 3}}, {3, 2, 7, 2, 3}, 15200},
      {"pentagon 51 from edge 3", {{0, 0}, {4, 0}, {5, 3}, {2, 5}, {-1, 3}}, {5, 3, 3, 3, 3}, 35100},
      {"hexagon 61", {{0, 0}, {4, 0}, {6, 3}, {4, 6}, {0, 6}, {-2, 3}}, {3, 3, 3, 7, 3, 3}, 16100},
      {"hexagon 62", {{0, 0}, {4, 0}, {6, 3}, {4, 6}, {0, 6}, {-2, 3}}, {2, 2, 3, 8, 3, 2}, 16200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Macro m;
    m.polygon(105, flat(c.pts), c.counts, c.pattern);
    Mesh r = mesh(m);
    ASSERT_GT(r.elems, 0);
    EXPECT_EQ(r.failed, 0);
    auto ch = check(r);
    ASSERT_EQ(ch.fault, "");
    EXPECT_NEAR(ch.area, elementcheck::polygonarea(c.pts), 1e-3);
    // A mesh of quadrilaterals only needs an even number of boundary segments, and the counts are
    // chosen for that: pentagon 51 has 4 + 4 + 6 + 4 + 4 = 22.
    EXPECT_EQ(ch.triangles, 0);  // the new edges' counts keep every quadrilateral's sum even
    int32_t points = 0;
    for (int32_t k : c.counts) points += k + 1;
    EXPECT_EQ(static_cast<int32_t>(ch.boundarynodes.size()), points);
  }
}

TEST(MeshFreeform, PatternWithWrongCornerCountReportsTheElement) {
  resetmessages();
  Macro m;
  m.polygon(105, flat({{0, 0}, {4, 0}, {5, 2}, {4, 4}, {2, 5}, {0, 4}, {-1, 2}}),
            {1, 1, 1, 1, 1, 1, 1}, 16100);
  m.polygon(105, flat({{10, 0}, {12, 0}, {12, 2}, {10, 2}}), {1, 1, 1, 1}, kPatternFreeMesh);
  Mesh r = mesh(m);
  // The pattern needs six corners and the loop has seven. Such a fault skips only its own polygon
  // and the loop goes on, unlike running out of room.
  EXPECT_EQ(r.failed, 1);
  EXPECT_GT(r.elems, 0);  // the second polygon is meshed
  for (int32_t e = 1; e <= r.elems; ++e) EXPECT_EQ(r.rows[e * 12 + 2], 2);
  ASSERT_EQ(r.faults.size(), 1u);
  EXPECT_EQ(r.faults[0].first, 1);
  EXPECT_EQ(r.faults[0].second.fault, PolygonFault::pattern);
}

TEST(MeshFreeform, PolygonsBeyondTheSideListsAreReported) {
  // Eleven edges on a type-105 polygon (free meshing), and a patch side of eleven entries
  // (mapped): nothing for either, the first is reported; the square between them is meshed.
  Macro m;
  std::vector<std::pair<double, double>> ring;
  for (int32_t k = 0; k < 11; ++k) ring.push_back({4 * std::cos(k * 2 * M_PI / 11), 4 * std::sin(k * 2 * M_PI / 11)});
  m.polygon(105, flat(ring), std::vector<int32_t>(11, 1), kPatternFreeMesh);
  m.polygon(105, flat({{10, 0}, {12, 0}, {12, 2}, {10, 2}}), {1, 1, 1, 1}, kPatternFreeMesh);
  std::vector<std::pair<double, double>> comb;
  for (int32_t k = 0; k <= 9; ++k) comb.push_back({20 + k, 0});
  comb.push_back({30, 2});
  comb.push_back({20, 2});
  // Nodes of the comb are the next twelve; designate corners 10 (20+9,0), 11, 12.
  const int32_t base = static_cast<int32_t>(m.coords.size() / 3) - 1;
  // The ring and the square took nodes 1 to 15, so base is 15 and the designated corners are nodes
  // 25, 26 and 27. From corner 12 the loop runs through 1, 2 and so on to corner 10, which makes
  // the side of eleven entries.
  m.polygon(105, flat(comb), std::vector<int32_t>(10, 0), 4000, {0, base + 10, base + 11, base + 12});
  Mesh r = mesh(m);
  // Only the first failing polygon is kept in this field; the comb shows up in the fault list.
  EXPECT_EQ(r.failed, 1);
  ASSERT_GT(r.elems, 0);
  for (int32_t e = 1; e <= r.elems; ++e) EXPECT_EQ(r.rows[e * 12 + 2], 2);
  // Each polygon that gave nothing is named with its reason, not only the first.
  ASSERT_EQ(r.faults.size(), 2u);
  EXPECT_EQ(r.faults[0].first, 1);
  EXPECT_EQ(r.faults[0].second.fault, PolygonFault::edges);
  EXPECT_EQ(r.faults[1].first, 3);
  EXPECT_EQ(r.faults[1].second.fault, PolygonFault::sides);
  // Alone, the comb is reported too.
  Macro only;
  // With no polygon before it the comb's nodes are 1 to 12, so the corner numbers need no offset.
  // This run shows that a mapped failure sets the field as well, which the ring's failure hides
  // above.
  only.polygon(105, flat(comb), std::vector<int32_t>(10, 0), 4000, {0, 10, 11, 12});
  Mesh s = mesh(only);
  EXPECT_EQ(s.elems, 0);
  EXPECT_EQ(s.failed, 1);
}

TEST(MeshFreeform, RunningOutOfRoomEndsTheLoop) {
  Macro m;
  m.polygon(105, flat({{0, 0}, {2, 0}, {2, 2}, {0, 2}}), {1, 1, 1, 1}, 4000);   // 4 quads, 9 nodes
  m.polygon(105, flat({{5, 0}, {7, 0}, {7, 2}, {5, 2}}), {1, 1, 1, 1}, 4000);
  m.polygon(105, flat({{9, 0}, {11, 0}, {11, 2}, {9, 2}}), {1, 1, 1, 1}, 4000);
  Mesh full = mesh(m);
  EXPECT_EQ(full.elems, 12);
  EXPECT_EQ(full.nodes, 27);
  EXPECT_EQ(full.failed, 0);
  // Two polygons use 18 of the 20 nodes and the third would need 27. The polygon that does not fit
  // leaves nothing behind, and its index is reported.
  Mesh r = mesh(m, 12, 100, 20);  // room for two polygons' nodes only
  EXPECT_EQ(r.elems, 8);
  EXPECT_EQ(r.nodes, 18);
  EXPECT_EQ(r.failed, 3);
  // Here the elements run out: the second polygon would need 8 of 5, so the mesh ends with the 4
  // elements of the first.
  Mesh s = mesh(m, 12, 5, 100);
  EXPECT_EQ(s.elems, 4);
  EXPECT_EQ(s.failed, 2);
}

TEST(MeshFreeform, CornerSplitAndMidsideNodes) {
  // A parallelogram with 60-degree corners, mapped 2 x 2: split by a 70-degree limit.
  Macro m;
  const double h = std::sqrt(3.0);
  m.polygon(105, flat({{0, 0}, {2, 0}, {3, h}, {1, h}}), {1, 1, 1, 1}, 4000);
  Mesh plain = mesh(m);
  ASSERT_EQ(plain.elems, 4);
  // The four grid cells are similar to the parallelogram, so each has 60-degree corners, falls
  // below the limit of 70 and becomes two triangles.
  Mesh split = mesh(m, 12, 1000, 1000, 1, 70.0f);
  EXPECT_EQ(split.elems, 8);
  auto c = check(split);
  ASSERT_EQ(c.fault, "");
  EXPECT_EQ(c.quads, 0);
  EXPECT_NEAR(c.area, 2 * h, 1e-4);
  // Mid-side nodes: 12 distinct edges of the 2 x 2 grid, each at its edge's midpoint.
  Mesh mid = mesh(m, 12, 1000, 1000, 0, 30.0f, 1);
  ASSERT_EQ(mid.elems, 4);
  EXPECT_EQ(mid.nodes, 9 + 12);
  std::set<int32_t> mids;
  for (int32_t e = 1; e <= 4; ++e) {
    const int32_t* row = mid.rows.data() + e * 12;
    // Type 40 becomes 42 once mid-side nodes are added. They follow the four corners, so word 8 +
    // k belongs to the edge from corner k to the next one.
    EXPECT_EQ(row[1], 42);
    for (int32_t k = 0; k < 4; ++k) {
      const float* a = elementcheck::at(mid.coords, row[4 + k]);
      const float* b = elementcheck::at(mid.coords, row[4 + (k + 1) % 4]);
      const float* x = elementcheck::at(mid.coords, row[8 + k]);
      for (int32_t d = 0; d < 3; ++d) EXPECT_NEAR(x[d], (a[d] + b[d]) / 2, 1e-5);
      // The four elements name 16 mid-side nodes; the four inner edges are named twice, which
      // leaves 12 distinct ones if neighbours share them.
      mids.insert(row[8 + k]);
    }
  }
  EXPECT_EQ(mids.size(), 12u);
}

TEST(AddPolygonMidsideNodes, SharedEdgesGetOneNode) {
  // A triangle and a quadrilateral sharing the edge 2-3.
  std::vector<float> c{0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 1, 0, 2, 0, 0, 2, 1, 0};
  std::vector<int32_t> rows(3 * 12, 0);
  rows[12 + 1] = 30;
  rows[16] = 1, rows[17] = 2, rows[18] = 3;
  rows[24 + 1] = 40;
  rows[28] = 2, rows[29] = 4, rows[30] = 5, rows[31] = 3;
  // Three edges and four edges with one in common give 6 new nodes after the 5 existing ones.
  EXPECT_EQ(addpolygonmidsidenodes(c, 5, rows.data(), 12, 2), 5 + 6);
  EXPECT_EQ(rows[13], 32);
  EXPECT_EQ(rows[25], 42);
  // Mid-side nodes start right after the element's own corners: at word 7 of the triangle's row,
  // where 2-3 is the second edge, and at word 8 of the quadrilateral's, where 3-2 is the fourth.
  EXPECT_EQ(rows[12 + 4 + 3 + 1], rows[24 + 4 + 4 + 3]);  // edge 2-3 of both
  EXPECT_FLOAT_EQ(c[3 * rows[12 + 8] + 1], 0.5f);
}

TEST(LocalizePolygon, LocalNumbersAndExtras) {
  // Nodes 5, 6, 7 with an intermediate node 9 on the edge 6-7, extrusion node 8, designated
  // corners 6, 7 and a node not in the loop (30).
  std::vector<float> coords(3 * 40, 0.0f);
  auto put = [&](int32_t n, float x, float y, float z) {
    coords[3 * n] = x, coords[3 * n + 1] = y, coords[3 * n + 2] = z;
  };
  put(5, 0, 0, 0), put(6, 2, 0, 0), put(7, 1, 2, 0), put(9, 2, 1.5f, 0), put(8, 0, 0, 3);
  // After four leading words come the loop with its closing entry, the extrusion node and the
  // designated corners. The minus sign marks node 9 as an intermediate node on its edge.
  int32_t row[45] = {11, 105, 0, 0, 5, 6, -9, 7, 5, 8, 6, 7, 30};
  int32_t lrow[kLocalPolygonWords];
  float lp[3 * (kLocalPolygonPoints + 1)];
  LocalizedPolygon local{.row = row, .rowwidth = 45, .coords = coords.data(), .localrow = lrow,
                         .localpoints = lp, .csys = -1};
  // The five local points are the four loop nodes in loop order and then the extrusion node.
  EXPECT_EQ(localizepolygon(local), 5);
  // Node 9 becomes -3, so the mark survives the renumbering, and corners 6 and 7 take their loop
  // numbers 2 and 4. Node 30 has no local number and stays as it is.
  EXPECT_EQ(std::vector<int32_t>(lrow, lrow + 13),
            (std::vector<int32_t>{11, 105, 0, 0, 1, 2, -3, 4, 1, 5, 2, 4, 30}));
  // The field was preset to -1, so the 0 must have been written by the call.
  EXPECT_EQ(local.csys, 0);
  EXPECT_EQ(local.firstnode, 5);
  EXPECT_EQ(local.extrusion, 8);
  EXPECT_FLOAT_EQ(lp[3 * 3 + 1], 1.5f);
  // A degenerate loop (all points on a line) cannot be laid into a plane.
  put(7, 4, 0, 0), put(9, 3, 0, 0);
  // All four loop nodes now lie on the x axis, at 0, 2, 3 and 4, and so define no normal. The
  // result 0 signals this.
  EXPECT_EQ(localizepolygon(local), 0);
}
