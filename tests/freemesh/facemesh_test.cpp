// Free meshing of single faces into face parameters.
#include <gtest/gtest.h>

#include <cmath>

#include "cpprout/subdivision/facemesh.h"
#include "support/elementcheck.h"

namespace {

// Meshes one face at a time and checks the result in the face's parameters (u, v) rather than in
// space. Face gathers points and edge divisions, meshface runs freemeshface on them, and
// paramcheck recasts the rows for the plane checker, which gives a fault text, an area and the
// boundary nodes. Nodes and elements count from 1 throughout, so entry 0 of each array is filler.
// A refused face shows as zero elements.
struct Face {
  std::vector<float> coords{0, 0, 0};
  std::vector<int32_t> nodes;
  // Entry k is the number of nodes inside edge k, counted from 1: 3 splits the edge into 4
  // intervals, 0 leaves it whole.
  int32_t rec[15] = {};
  void add(double x, double y, double z = 0) {
    coords.insert(coords.end(), {float(x), float(y), float(z)});
    // The leading filler triple makes the first point number 6 / 3 - 1 = 1.
    nodes.push_back(static_cast<int32_t>(coords.size() / 3) - 1);
  }
};

struct Out {
  std::vector<int32_t> rows;  // stride 5: type, four nodes
  std::vector<float> uv;
  int32_t elems = 0, nodes = 0;
};

Out meshface(const Face& f, int32_t type) {
  Out o;
  // The descriptor borrows f's arrays, and the counts come back in it, so they are read only after
  // the call.
  FaceFreeMesh face{.coords = f.coords.data(), .nodelist = f.nodes.data(), .type = type,
                    .record = f.rec, .stride = 5};
  freemeshface(face, o.rows, o.uv);
  o.elems = face.elemcount;
  o.nodes = face.nodecount;
  return o;
}

// The mesh in (u, v): rows rewritten into checker form (type in word 1, nodes from 4).
elementcheck::PlaneMesh paramcheck(const Out& o) {
  // One row more than the elements, for the unused row 0: element 1 has its type in word 9 and its
  // nodes in words 12 to 15.
  std::vector<int32_t> rows(static_cast<size_t>(o.elems + 1) * 8, 0);
  for (int32_t e = 1; e <= o.elems; ++e) {
    rows[e * 8 + 1] = o.rows[e * 5];
    for (int32_t k = 0; k < 4; ++k) rows[e * 8 + 4 + k] = o.rows[e * 5 + 1 + k];
  }
  return elementcheck::checkplane(rows, 8, o.elems, o.uv, o.nodes);
}

}  // namespace

TEST(FreeMeshFace, UnitSquareParametersAreThePositions) {
  Face f;
  for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}}) f.add(x, y);
  f.rec[1] = f.rec[2] = f.rec[3] = f.rec[4] = 3;
  Out o = meshface(f, 40);
  ASSERT_GT(o.elems, 0);
  auto m = paramcheck(o);
  ASSERT_EQ(m.fault, "");
  EXPECT_NEAR(m.area, 1.0, 1e-5);
  // Four edges of 4 intervals give 16 nodes, each corner counted once; all lie at multiples of
  // 1/4.
  EXPECT_EQ(m.boundarynodes.size(), 16u);
  for (int32_t n : m.boundarynodes) {
    const float* p = elementcheck::at(o.uv, n);
    EXPECT_NEAR(p[0] * 4, std::round(p[0] * 4), 1e-5);
    EXPECT_NEAR(p[1] * 4, std::round(p[1] * 4), 1e-5);
  }
}

TEST(FreeMeshFace, QuadrilateralRulesTileTheParameterSquare) {
  struct Case {
    const char* what;
    std::vector<std::array<double, 3>> corners;
  } cases[] = {
      {"trapezoid (linear rule)", {{{0, 0, 0}, {4, 0, 0}, {3, 2, 0}, {1, 2, 0}}}},
      {"parallelogram (slanted sides)", {{{0, 0, 0}, {3, 0, 0}, {4, 2, 0}, {1, 2, 0}}}},
      {"general quadrilateral (quadratic rule)", {{{0, 0, 0}, {4, 0, 0}, {3.5, 3, 0}, {0.5, 2, 0}}}},
      {"in space", {{{0, 0, 1}, {0, 4, 1}, {0, 4, 4}, {0, 0, 4}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Face f;
    for (const auto& p : c.corners) f.add(p[0], p[1], p[2]);
    f.rec[1] = f.rec[3] = 5;
    f.rec[2] = f.rec[4] = 3;
    Out o = meshface(f, 40);
    ASSERT_GT(o.elems, 0);
    auto m = paramcheck(o);
    ASSERT_EQ(m.fault, "");
    EXPECT_NEAR(m.area, 1.0, 2e-3);
    // The area alone would not show which nodes stray, so each node is also held to the unit
    // square.
    for (int32_t n = 1; n <= o.nodes; ++n) {
      EXPECT_GE(o.uv[3 * n], -1e-4);
      EXPECT_LE(o.uv[3 * n], 1 + 1e-4);
      EXPECT_GE(o.uv[3 * n + 1], -1e-4);
      EXPECT_LE(o.uv[3 * n + 1], 1 + 1e-4);
    }
  }
}

TEST(FreeMeshFace, MiddleNodesOnTheChordsMeshAsStraight) {
  Face a, b;
  for (auto [x, y] : {std::pair{0.0, 0.0}, {2.0, 0.0}, {2.0, 2.0}, {0.0, 2.0}}) a.add(x, y), b.add(x, y);
  // Type 42 lists the four middle nodes after the corners; placed exactly halfway, they leave the
  // edges straight, so even the parameters must match without tolerance.
  for (auto [x, y] : {std::pair{1.0, 0.0}, {2.0, 1.0}, {1.0, 2.0}, {0.0, 1.0}}) b.add(x, y);
  for (Face* f : {&a, &b}) f->rec[1] = f->rec[2] = f->rec[3] = f->rec[4] = 3;
  Out oa = meshface(a, 40), ob = meshface(b, 42);
  ASSERT_GT(oa.elems, 0);
  EXPECT_EQ(oa.elems, ob.elems);
  EXPECT_EQ(oa.uv, ob.uv);
}

TEST(FreeMeshFace, CurvedFacesPutBoundaryNodesOnTheDivisionParameters) {
  // A quadratic triangle and a quadratic quadrilateral whose first edge bulges.
  Face t;
  for (auto [x, y] : {std::pair{0.0, 0.0}, {4.0, 0.0}, {0.0, 4.0}, {2.0, -0.8}, {2.0, 2.0}, {0.0, 2.0}}) t.add(x, y);
  t.rec[1] = t.rec[2] = t.rec[3] = 5;
  Face q;
  for (auto [x, y] : {std::pair{0.0, 0.0}, {4.0, 0.0}, {4.0, 4.0}, {0.0, 4.0}, {2.0, -0.8}, {4.0, 2.0},
                      {2.0, 4.0}, {0.0, 2.0}})
    q.add(x, y);
  q.rec[1] = q.rec[2] = q.rec[3] = q.rec[4] = 5;
  for (auto [face, type] : {std::pair{&t, 32}, {&q, 42}}) {
    SCOPED_TRACE(type);
    Out o = meshface(*face, type);
    ASSERT_GT(o.elems, 0);
    auto m = paramcheck(o);
    for (int32_t n : m.boundarynodes) {
      // The triangle's sides are v = 0, u = 0 and u = 1; only the quadrilateral has a side at v =
      // 1.
      const float* p = elementcheck::at(o.uv, n);
      const bool onedge = p[1] == 0 || p[0] == 0 || (type == 42 && (p[0] == 1 || p[1] == 1)) ||
                          (type == 32 && p[0] == 1);
      EXPECT_TRUE(onedge) << p[0] << ", " << p[1];
      // Takes the parameter that runs along the side: u where v is fixed, otherwise v. Five inner
      // nodes make steps of 1/6, so (1, 0.5) gives 3, a whole number.
      const float t6 = (p[1] == 0 || (type == 42 && p[1] == 1) ? p[0] : p[1]) * 6;
      EXPECT_NEAR(t6, std::round(t6), 1e-4) << p[0] << ", " << p[1];
    }
  }
}

TEST(FreeMeshFace, RefusedFaces) {
  Face f;
  for (auto [x, y] : {std::pair{0, 0}, {6, 0}, {6, 1}, {0, 1}}) f.add(x, y);
  f.rec[1] = f.rec[3] = 0;  // spacing 6 against 1
  f.rec[2] = f.rec[4] = 0;
  EXPECT_EQ(meshface(f, 40).elems, 0);
  // Five nodes on the long edges bring the spacing to 6 / 6 = 1, equal to the short edges, and the
  // same face is meshed.
  f.rec[1] = f.rec[3] = 5;
  EXPECT_GT(meshface(f, 40).elems, 0);
  // The face still meshes as type 40, so these two refusals come from the type alone.
  EXPECT_EQ(meshface(f, 20).elems, 0);
  EXPECT_EQ(meshface(f, 70).elems, 0);
}
