// The first polygon macro element meshed in place: its mesh tiles the polygon in the
// polygon's plane and takes its attributes; neighbours stay connected at its corners and
// free nodes stay; another first element or a polygon the mesher refuses leaves the macro
// structure as it was with a refusal; a session recorded through the frame's ids replays
// to the same file, and the example demo meshes its polygon.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "cpprout/commands/dispatcher.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/messages.h"
#include "cpprout/model/refpoints.h"
#include "cpprout/model/subdivrecord.h"
#include "cpprout/subdivision/meshmacro.h"
#include "editing/editfixture.h"
#include "mfcrout/mainfrm.h"
#include "support/testpaths.h"

namespace {

using Vec = std::array<double, 3>;

Vec sub(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec cross(const Vec& a, const Vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec at(const StructureContainer& s, int32_t node) {
  const float* c = s.coord(std::abs(node));
  return {c[0], c[1], c[2]};
}

// A plane in space: points (x, y) of it are origin + x u + y v (u, v orthonormal).
struct Plane {
  Vec origin, u, v;
  Vec point(double x, double y) const {
    return {origin[0] + x * u[0] + y * v[0], origin[1] + x * u[1] + y * v[1], origin[2] + x * u[2] + y * v[2]};
  }
};
const Plane kFlat{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
const Plane kTilted{{1, 2, 3}, {0.6, 0, 0.8}, {0, 1, 0}};

// Area of a plane loop (x, y pairs), counter-clockwise positive.
double looparea(const std::vector<std::array<double, 2>>& loop) {
  double a = 0;
  for (size_t k = 0; k < loop.size(); ++k) {
    const auto& p = loop[k];
    const auto& q = loop[(k + 1) % loop.size()];
    a += p[0] * q[1] - q[0] * p[1];
  }
  return a / 2;
}

const std::vector<std::array<double, 2>> kLShape = {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}};

std::vector<std::array<double, 2>> ring(int32_t n, double r) {
  std::vector<std::array<double, 2>> out;
  for (int32_t k = 0; k < n; ++k) out.push_back({r * std::cos(2 * M_PI * k / n), r * std::sin(2 * M_PI * k / n)});
  return out;
}

class MeshMacro : public EditFixture {
 public:
  // A fresh macro structure, current and shown.
  void start() {
    createstruct(20, 48, 60, 1);
    currentstructtype = kMacroStruct;
    currentstruct = &macrostruct;
  }
  // A node of the macro structure at p with the ID 100 + its number.
  int32_t node(const Vec& p) {
    StructureContainer& s = macrostruct;
    const int32_t v = ++s.nodecount;
    s.nodeids[v] = 100 + v;
    for (int32_t d = 0; d < 3; ++d) s.editcoord(v)[d] = static_cast<float>(p[d]);
    return v;
  }
  // An element row (ID, type, mechanical type 3, group 4, the entries), colour 5, layer 6,
  // selected, with its record: word 0 the ID, the counts (type 105: one word per edge, 400:
  // packed) and the free-mesh pattern for polygons, the default record otherwise.
  int32_t element(int32_t id, int32_t type, const std::vector<int32_t>& entries,
                  const std::vector<int32_t>& counts = {}) {
    StructureContainer& s = macrostruct;
    const int32_t e = ++s.elemcount;
    int32_t* r = s.editrow(e);
    r[0] = id;
    r[1] = type;
    r[2] = 3;
    r[3] = 4;
    std::copy(entries.begin(), entries.end(), r + 4);
    s.elemcolor[e] = 5;
    s.elemlayer[e] = 6;
    s.elemselect[e] = 1;
    int32_t* rec = s.subdivrecord(e);
    defaultsubdivrecord(rec, r);
    if (type == 400) {
      int32_t c[41] = {};
      std::copy(counts.begin(), counts.end(), c + 1);
      packedgecounts(rec, c);
    } else {
      std::copy(counts.begin(), counts.end(), rec + 1);
    }
    return e;
  }
  // The corners of the loop as nodes in the plane and the polygon over them as element 1
  // (ID 7), closed by its first node; returns the corner nodes.
  std::vector<int32_t> polygon(int32_t type, const Plane& plane, const std::vector<std::array<double, 2>>& loop,
                               const std::vector<int32_t>& counts) {
    std::vector<int32_t> corners;
    for (const auto& p : loop) corners.push_back(node(plane.point(p[0], p[1])));
    std::vector<int32_t> entries = corners;
    entries.push_back(corners.front());
    element(7, type, entries, counts);
    return corners;
  }

 protected:
  // Area of every element (types 30 and 40, split into triangles along the 1-3 diagonal)
  // added up; each element's normal must point along n.
  static double meshedarea(const StructureContainer& s, int32_t from, int32_t to, const Vec& n) {
    double area = 0;
    for (int32_t e = from; e <= to; ++e) {
      const int32_t* r = s.row(e);
      const int32_t k = r[1] == 30 ? 3 : 4;
      for (int32_t t = 1; t + 1 < k; ++t) {
        const Vec c = cross(sub(at(s, r[4 + t]), at(s, r[4])), sub(at(s, r[5 + t]), at(s, r[4])));
        EXPECT_GT(dot(c, n), 0) << "element " << e;
        area += std::sqrt(dot(c, c)) / 2;
      }
    }
    return area;
  }
  // Number of the node at p (within tol), 0 when none.
  static int32_t nodeat(const StructureContainer& s, const Vec& p, double tol = 1e-5) {
    for (int32_t v = 1; v <= s.nodecount; ++v) {
      const Vec d = sub(at(s, v), p);
      if (std::max({std::fabs(d[0]), std::fabs(d[1]), std::fabs(d[2])}) <= tol) return v;
    }
    return 0;
  }
  // Whether some element names the node.
  static std::vector<int32_t> usecount(const StructureContainer& s) {
    std::vector<int32_t> used(static_cast<size_t>(s.nodecount) + 1, 0);
    for (int32_t e = 1; e <= s.elemcount; ++e) {
      const int32_t* r = s.row(e);
      const int32_t k = r[1] == 30 ? 3 : 4;
      for (int32_t w = 4; w < 4 + k; ++w) ++used[std::abs(r[w])];
    }
    return used;
  }
};

// One polygon alone: the macro structure becomes its mesh, which tiles the polygon in its
// plane (area, normals, every node on the plane and used), keeps the corner nodes with their
// IDs and takes the polygon's attributes, and the frame's id runs it.
TEST_F(MeshMacro, PolygonBecomesItsMeshInItsPlane) {
  struct Case {
    const char* what;
    int32_t type;
    const Plane* plane;
    std::vector<std::array<double, 2>> loop;
    std::vector<int32_t> counts;
    bool quadsonly;
  };
  const Case cases[] = {
      {"L shape, odd counts", 105, &kFlat, kLShape, {3, 1, 1, 1, 1, 3}, true},
      {"L shape, tilted plane", 105, &kTilted, kLShape, {4, 2, 2, 2, 2, 4}, false},
      {"twelve-gon of type 400", 400, &kFlat, ring(12, 5), std::vector<int32_t>(12, 3), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start();
    const std::vector<int32_t> corners = polygon(c.type, *c.plane, c.loop, c.counts);
    std::vector<Vec> cornerpoints;
    for (int32_t v : corners) cornerpoints.push_back(at(macrostruct, v));
    messages.clear();
    mfc::menuselect(32907);
    EXPECT_EQ(countmessages("Polygon element 7 replaced by its mesh of"), 1);
    const StructureContainer& m = macrostruct;
    ASSERT_GT(m.elemcount, 4);
    const Vec normal = cross(c.plane->u, c.plane->v);
    EXPECT_NEAR(meshedarea(m, 1, m.elemcount, normal), looparea(c.loop), 1e-4 * looparea(c.loop));
    int32_t triangles = 0;
    for (int32_t e = 1; e <= m.elemcount; ++e) {
      const int32_t* r = m.row(e);
      ASSERT_TRUE(r[1] == 30 || r[1] == 40) << r[1];
      triangles += r[1] == 30;
      EXPECT_EQ(std::vector<int32_t>(r, r + 4), (std::vector<int32_t>{e, r[1], 3, 4}));
      EXPECT_EQ(m.elemcolor[e], 5);
      EXPECT_EQ(m.elemlayer[e], 6);
      EXPECT_EQ(m.elemselect[e], 1);
      int32_t record[kSubdivRecordWords];
      defaultsubdivrecord(record, r);
      EXPECT_EQ(std::vector<int32_t>(m.subdivrecords.begin() + e * kSubdivRecordWords,
                                     m.subdivrecords.begin() + (e + 1) * kSubdivRecordWords),
                std::vector<int32_t>(record, record + kSubdivRecordWords));
    }
    if (c.quadsonly) {
      EXPECT_EQ(triangles, 0);
    }
    const std::vector<int32_t> used = usecount(m);
    for (int32_t v = 1; v <= m.nodecount; ++v) {
      EXPECT_GT(used[v], 0) << v;
      EXPECT_NEAR(dot(sub(at(m, v), c.plane->origin), normal), 0.0, 1e-4) << v;
    }
    // The corners are their own nodes still, at their places, with their IDs.
    for (size_t k = 0; k < corners.size(); ++k) {
      const int32_t v = nodeat(m, cornerpoints[k], 0);
      ASSERT_GT(v, 0) << k;
      EXPECT_EQ(m.nodeids[v], 101 + static_cast<int32_t>(k));
    }
    std::set<int32_t> ids(m.nodeids.begin() + 1, m.nodeids.begin() + m.nodecount + 1);
    EXPECT_EQ(ids.size(), static_cast<size_t>(m.nodecount));
  }
}

// A polygon among other macro elements: the quadrilateral that shares its edge from (4, 0)
// to (4, 2) stays as it was (record and reference point) and shares those corners with the
// mesh, the free node stays,
// and the intermediate node of the polygon's curved top edge goes. The mesh's IDs follow
// the largest ID of the others.
TEST_F(MeshMacro, NeighboursAndFreeNodesStay) {
  start();
  std::vector<int32_t> c;
  for (const auto& p : std::vector<std::array<double, 2>>{{0, 0}, {4, 0}, {4, 2}, {0, 2}})
    c.push_back(node(kFlat.point(p[0], p[1])));
  const int32_t arc = node({2, 2.6, 0});  // the top edge bulges through it
  element(7, 105, {c[0], c[1], c[2], -arc, c[3], c[0]}, {3, 1, 2, 1});
  const int32_t far1 = node({6, 0, 0}), far2 = node({6, 2, 0});
  element(20, 40, {c[1], far1, far2, c[2]});
  const int32_t loose = node({9, 9, 9});
  const int32_t nodesbefore = macrostruct.nodecount;
  std::vector<int32_t> quadrecord(macrostruct.subdivrecord(2), macrostruct.subdivrecord(2) + kSubdivRecordWords);
  quadrecord[1] = 7;  // a count of its own
  macrostruct.subdivrecord(2)[1] = 7;
  // A reference point halfway along the quadrilateral's first edge.
  int32_t refwords[kRefPointWords] = {20, 2, 1, 1, 3, 1, 1};
  refwords[10] = std::bit_cast<int32_t>(0.5f);
  setrefpointsfromwords(refwords, 1);

  runcommand(77, 0, nullptr);
  const StructureContainer& m = macrostruct;
  ASSERT_GT(m.elemcount, 2);
  const int32_t ne = m.elemcount - 1;
  for (int32_t e = 1; e <= ne; ++e) EXPECT_EQ(m.row(e)[0], 20 + e);
  // The quadrilateral: the last row, its corners where they were, its record kept.
  const int32_t* q = m.row(m.elemcount);
  EXPECT_EQ(q[0], 20);
  const Vec expected[4] = {{4, 0, 0}, {6, 0, 0}, {6, 2, 0}, {4, 2, 0}};
  for (int32_t k = 0; k < 4; ++k) EXPECT_EQ(at(m, q[4 + k]), expected[k]) << k;
  EXPECT_EQ(std::vector<int32_t>(m.subdivrecords.begin() + m.elemcount * kSubdivRecordWords,
                                 m.subdivrecords.begin() + (m.elemcount + 1) * kSubdivRecordWords),
            quadrecord);
  // Its reference point went with it.
  ASSERT_EQ(refpointcount(), 1);
  refpointstowords(refwords);
  EXPECT_EQ(refwords[0], 20);
  EXPECT_EQ(refwords[1], m.elemcount);
  // Its corners on the polygon's edge are mesh nodes too; its other two are its own.
  const std::vector<int32_t> used = usecount(m);
  EXPECT_GE(used[std::abs(q[4])], 2);
  EXPECT_GE(used[std::abs(q[7])], 2);
  EXPECT_EQ(used[std::abs(q[5])], 1);
  EXPECT_EQ(used[std::abs(q[6])], 1);
  // The free node stays, unused as before; the arc's node is gone.
  const int32_t kept = nodeat(m, {9, 9, 9});
  ASSERT_GT(kept, 0);
  EXPECT_EQ(m.nodeids[kept], 100 + loose);
  EXPECT_EQ(used[kept], 0);
  EXPECT_EQ(nodeat(m, {2, 2.6, 0}), 0);
  // Every node but the free one is used, and the mesh's area is that of the rectangle with
  // the three chords of its top edge, which the two points at equal angles cut from the
  // circle through (4, 2), (2, 2.6) and (0, 2).
  for (int32_t v = 1; v <= m.nodecount; ++v) EXPECT_TRUE(used[v] > 0 || v == kept) << v;
  const double r = (4.0 + 0.36) / (2 * 0.6), angle = 2 * std::asin(2.0 / r);
  auto segment = [r](double a) { return r * r * (a - std::sin(a)) / 2; };
  EXPECT_NEAR(meshedarea(m, 1, ne, {0, 0, 1}), 8 + segment(angle) - 3 * segment(angle / 3), 1e-3);
  EXPECT_GT(m.nodecount, nodesbefore);
}

// Nothing to mesh: an empty macro structure, a first element of another type and a polygon
// the mesher gives nothing for (counts all 0; boundary segments 1 and 3.5 long) leave the
// macro structure as it was, refused with their message.
TEST_F(MeshMacro, RefusalsChangeNothing) {
  struct Case {
    const char* what;
    void (*make)(MeshMacro&);
    const char* message;
  };
  const Case cases[] = {
      {"no element", [](MeshMacro&) {}, "The macro structure holds no element"},
      {"quadrilateral first",
       [](MeshMacro& t) {
         std::vector<int32_t> n;
         for (const auto& p : std::vector<std::array<double, 2>>{{0, 0}, {1, 0}, {1, 1}, {0, 1}})
           n.push_back(t.node(kFlat.point(p[0], p[1])));
         t.element(9, 40, n);
         t.polygon(105, kFlat, kLShape, {3, 1, 1, 1, 1, 3});
       },
       "The first macro element (ID 9) is of type 40, no polygon (105 or 400): the macro structure is unchanged"},
      {"counts all 0", [](MeshMacro& t) { t.polygon(105, kFlat, kLShape, {0, 0, 0, 0, 0, 0}); },
       "Polygon element 7 can not be meshed: the macro structure is unchanged"},
      {"segments 1 and 3.5",
       [](MeshMacro& t) { t.polygon(400, kFlat, {{0, 0}, {4, 0}, {4, 3.5}, {0, 3.5}, {-1, 2}}, {3, 0, 3, 0, 0}); },
       "Polygon element 7 can not be meshed: the macro structure is unchanged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start();
    c.make(*this);
    const Contents before = contents(macrostruct);
    const int32_t failures = runfailures();
    messages.clear();
    play(writedemo("refused.dem", "#demovers 60\n#meshmacro \n"));
    EXPECT_EQ(countmessages(c.message), 1);
    EXPECT_EQ(runfailures(), failures + 1);
    EXPECT_EQ(contents(macrostruct), before);
  }
}

// A session recorded through the frame's ids: the first id meshes and journals, the second
// finds a quadrilateral first and journals nothing; the journal played on the saved start
// (macro and subdivision file) gives the same macro and subdivision files.
TEST_F(MeshMacro, RecordedSessionReplaysToTheSameFiles) {
  start();
  polygon(105, kTilted, kLShape, {3, 1, 1, 1, 1, 3});
  save(1, "start");
  ASSERT_EQ(writestructfile(3, path("start").c_str(), 0, true), FileResult::ok);
  startrecording();
  mfc::menuselect(32910);
  mfc::menuselect(32907);
  EXPECT_EQ(stoprecording(), "#demovers 60\n#meshmacro \n");
  auto subdivisionfile = [this](const std::string& name) {
    EXPECT_EQ(writestructfile(3, path(name).c_str(), 0, true), FileResult::ok);
    return readfile(path(name) + ".mut");
  };
  const std::string macro = save(1, "session"), records = subdivisionfile("session");
  load(1, "start");
  ASSERT_EQ(readstructfile(3, path("start").c_str(), 0, 0, 0, 0), FileResult::ok);
  const int32_t failures = runfailures();
  play(path("rec.dem"));
  EXPECT_EQ(runfailures(), failures);
  EXPECT_EQ(save(1, "replayed"), macro);
  EXPECT_EQ(subdivisionfile("replayed"), records);
}

// The example defines its polygon from nothing, gives it counts on the subdivision sheet,
// meshes it and saves the macro structure: quadrilaterals only, covering the L shape.
TEST_F(MeshMacro, ExampleMeshesItsPolygon) {
  const std::string demo = scratch + "/meshmacro.dem";
  std::filesystem::copy_file(std::string(VORNIKA_SOURCE_DIR) + "/examples/meshmacro.dem", demo);
  play(demo);
  EXPECT_EQ(runfailures(), 0);
  load(1, "meshmacro");
  if (HasFatalFailure()) return;
  const StructureContainer& m = macrostruct;
  ASSERT_GT(m.elemcount, 4);
  for (int32_t e = 1; e <= m.elemcount; ++e) EXPECT_EQ(m.row(e)[1], 40) << e;
  EXPECT_NEAR(meshedarea(m, 1, m.elemcount, {0, 0, 1}), 12.0, 1e-3);
}

}  // namespace
