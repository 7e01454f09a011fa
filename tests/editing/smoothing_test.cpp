#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cpprout/editing/undistort.h"
#include "meshfixture.h"
#include "support/noboxes.h"

namespace {

// The smoothing of every row of s with the usual limits.
Undistort meshof(StructureContainer& s, std::vector<int32_t>& marks) {
  return {.rows = s.rowblock.edit().data(), .rowwidth = s.rowwidth, .elemcount = s.elemcount,
          .coords = s.coords.edit().data(), .nodecount = s.nodecount, .anglelimit = 30,
          .lengthfactor = 0.2f, .nodemarks = marks.data()};
}

class Smoothing : public EditingTest {};

double sinedeg(double d) { return std::sin(d * 3.14159 / 180); }

// A perturbed grid: boundary nodes bit-identical, no corner worse than min(before, limit),
// total area kept, and the worst corner improves.
TEST_F(Smoothing, PerturbedGridsKeepInvariants) {
  for (bool tri : {false, true}) {
    SCOPED_TRACE(tri ? "triangles" : "quadrilaterals");
    // The first strongly perturbed grid without a folded element: the smoothing turns
    // clockwise elements round in their rows, which changes the total area, so the
    // invariants hold for grids that start with every element counter-clockwise.
    uint32_t seed = 11;
    while (seed < 100 && minsine(loadmesh(gridmesh(10, 8, 0.4, tri, seed), 3)) <= 0) ++seed;
    ASSERT_LT(seed, 100u);
    StructureContainer& s = loadmesh(gridmesh(10, 8, 0.4, tri, seed), 3);
    const std::vector<float> before = s.coords;
    const double area = totalarea(s), worst = minsine(s);
    std::vector<int32_t> marks(s.nodecount + 1);
    undistort(meshof(s, marks));
    int32_t moved = 0;
    for (int32_t v = 1; v <= s.nodecount; ++v) {
      const bool same = s.coords[3 * v] == before[3 * v] &&
                        s.coords[3 * v + 1] == before[3 * v + 1] &&
                        s.coords[3 * v + 2] == before[3 * v + 2];
      // The border of the grid, found from the coordinates rather than from the marks.
      const bool border = before[3 * v] == 0.0f || before[3 * v] == 10.0f ||
                          before[3 * v + 1] == 0.0f || before[3 * v + 1] == 8.0f;
      EXPECT_EQ(marks[v] == 1, border) << v;
      if (border) {
        EXPECT_TRUE(same) << "boundary node " << v;
      }
      EXPECT_EQ(s.coords[3 * v + 2], 0.0f);
      moved += !same;
    }
    EXPECT_GT(moved, 0);
    EXPECT_GE(minsine(s), std::min(worst, sinedeg(30)) - 1e-6);
    EXPECT_GT(minsine(s), worst);
    EXPECT_NEAR(totalarea(s), area, 1e-3);
  }
}

// Node marks: boundary 1, inner 2, unused 0; a node with fewer than three elements keeps
// its place even when it is inner (it cannot be here) and type 42 drops out of the mask.
TEST_F(Smoothing, MarksAndMask) {
  Mesh m = gridmesh(2, 2, 0, false);
  m.addnode(5, 5);  // used by no element
  StructureContainer& s = loadmesh(m, 3);
  s.editrow(1)[1] = 42;  // not a plane corner element any more
  std::vector<int32_t> flags(s.elemcount + 1, 1), marks(s.nodecount + 1, -1);
  Undistort flagged = meshof(s, marks);
  flagged.elemflags = flags.data();
  flagged.useflags = 1;
  undistort(flagged);
  EXPECT_EQ(flags[1], 0);
  EXPECT_EQ(marks[10], 0);
  EXPECT_EQ(marks[5], 1);  // the centre lies on the border of the three remaining quads
  EXPECT_EQ(marks[1], 0);
}

// A clockwise element is reversed in its row: second and last node change places.
TEST_F(Smoothing, ClockwiseElementIsReversed) {
  Mesh m = gridmesh(2, 2, 0, false);
  std::swap(m.elems[3][1], m.elems[3][3]);
  StructureContainer& s = loadmesh(m, 3);
  const int32_t second = s.row(4)[5], last = s.row(4)[7];
  std::vector<int32_t> marks(s.nodecount + 1);
  undistort(meshof(s, marks));
  EXPECT_EQ(s.row(4)[5], last);
  EXPECT_EQ(s.row(4)[7], second);
}

// A perturbed grid in a tilted plane is smoothed in its plane without a question: the
// nodes stay in the plane and the boundary does not move.
TEST_F(Smoothing, TiltedPlaneStaysInPlane) {
  journalstate = JournalState::idle;  // a question would open a box: there must be none
  Mesh m = gridmesh(6, 6, 0.35, false, 5);
  for (size_t v = 1; v < m.coords.size() / 3; ++v) m.coords[3 * v + 2] = 0.5f * m.coords[3 * v];
  StructureContainer& s = loadmesh(m, 3);
  const std::vector<float> before = s.coords;
  std::vector<int32_t> marks(s.nodecount + 1);
  EXPECT_TRUE(undistort(meshof(s, marks)));
  int32_t moved = 0;
  for (int32_t v = 1; v <= s.nodecount; ++v) {
    EXPECT_NEAR(s.coords[3 * v + 2], 0.5f * s.coords[3 * v], 1e-5);
    if (marks[v] == 1) {
      EXPECT_EQ(s.coords[3 * v], before[3 * v]);
    }
    moved += s.coords[3 * v + 1] != before[3 * v + 1];
  }
  EXPECT_GT(moved, 0);
  journalstate = JournalState::continuous;
}

// Layouts 0 and 4 smooth and flag inner nodes; layout 2 leaves everything untouched.
TEST_F(Smoothing, ArrayEntry) {
  const Mesh m = gridmesh(3, 3, 0.3, false, 3);
  std::vector<int32_t> plain;
  for (const auto& e : m.elems) plain.insert(plain.end(), e.begin(), e.end());
  std::vector<float> xyz(m.coords.begin() + 3, m.coords.end());
  const int32_t width = 4, count = static_cast<int32_t>(m.elems.size()), nodes = m.nodecount();
  std::vector<int32_t> inner(nodes, -5);
  UndistortArrays a{.elements = plain.data(), .layout = 2, .width = width, .count = count,
                    .coords = xyz.data(), .nodecount = nodes, .innerflags = inner.data()};
  undistortarrays(a);  // no such layout: nothing changes
  EXPECT_EQ(inner[0], -5);
  EXPECT_EQ(std::vector<float>(m.coords.begin() + 3, m.coords.end()), xyz);
  a.layout = 0;
  undistortarrays(a);
  int32_t flagged = 0;
  for (int32_t f : inner) flagged += f;
  EXPECT_EQ(flagged, 4);
  EXPECT_NE(std::vector<float>(m.coords.begin() + 3, m.coords.end()), xyz);
}

}  // namespace

namespace {

// Jittered quadrilateral grids whose cells may be non-convex, some with the reflex corner
// first in the row: no element may turn over, the area stays and the mesh conforms.
TEST_F(Smoothing, JitteredGridsKeepEveryElementCounterClockwise) {
  int32_t reflexfirst = 0;  // elements whose first corner is reflex, over all seeds
  for (uint32_t seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    const Mesh m = gridmesh(80, 60, 0.35, false, seed);
    StructureContainer& s = loadmesh(m, 3);
    const double area = totalarea(s);
    for (int32_t e = 1; e <= s.elemcount; ++e) {
      const auto c = corners(s.row(e));
      ASSERT_GT(signedarea(s.coords.data(), c.data(), 4), 0);
      const float *p = s.coord(c[0]), *a = s.coord(c[1]), *b = s.coord(c[3]);
      reflexfirst += (a[0] - p[0]) * (b[1] - p[1]) - (a[1] - p[1]) * (b[0] - p[0]) < 0;
    }
    std::vector<int32_t> marks(s.nodecount + 1);
    undistort(meshof(s, marks));
    int32_t inverted = 0;
    for (int32_t e = 1; e <= s.elemcount; ++e) {
      const auto c = corners(s.row(e));
      inverted += signedarea(s.coords.data(), c.data(), 4) <= 0;
    }
    EXPECT_EQ(inverted, 0);
    EXPECT_NEAR(totalarea(s), area, 1e-2);
    EXPECT_EQ(unmatchededges(s), 2 * (80 + 60));
  }
  EXPECT_GT(reflexfirst, 0);
}

// A mesh that is not plane is smoothed only when the caller says so; the smoothing never
// asks itself.
TEST_F(Smoothing, NotPlaneIsSmoothedOnlyWhenTold) {
  journalstate = JournalState::idle;  // a question would open a box
  Mesh m = gridmesh(6, 6, 0.35, false, 5);
  for (size_t v = 1; v < m.coords.size() / 3; ++v)
    m.coords[3 * v + 2] = 0.3f * static_cast<float>((v * 7) % 5);
  StructureContainer& s = loadmesh(m, 3);
  const std::vector<float> before = s.coords;
  std::vector<int32_t> marks(s.nodecount + 1);
  const std::string boxes = printedby([&] {
    EXPECT_FALSE(undistort(meshof(s, marks)));
    EXPECT_EQ(s.coords, before);
    Undistort anyway = meshof(s, marks);
    anyway.evenifnotplane = true;
    EXPECT_TRUE(undistort(anyway));
  });
  EXPECT_EQ(boxes, "");
  EXPECT_NE(s.coords, before);
}

// A counter-clockwise dart whose first corner is the reflex one stays as it is drawn.
TEST_F(Smoothing, NonConvexQuadrilateralIsNotReversed) {
  Mesh m;
  const int32_t a = m.addnode(1, 1), b = m.addnode(2, 0), c = m.addnode(1, 3), d = m.addnode(0, 0);
  m.elems.push_back({a, d, b, c});
  ASSERT_GT(signedarea(m.coords.data(), m.elems[0].data(), 4), 0);
  StructureContainer& s = loadmesh(m, 3);
  std::vector<int32_t> marks(s.nodecount + 1);
  undistort(meshof(s, marks));
  EXPECT_EQ(corners(s.row(1)), (std::vector<int32_t>{a, d, b, c}));
}

}  // namespace
