// Crossing points of the hidden-surface computation: two boxes of quadrilaterals, one
// passing through a side of the other. With "Plot intersection points" on, the result
// holds point faces exactly where the two surfaces meet (checked against the square loop
// the beam cuts out of the box's side); with it off, none, and the visible pieces are the
// same either way.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "cpprout/framework/messages.h"
#include "cpprout/intersection/kvl000.h"
#include "cpprout/intersection/runkvl.h"
#include "cpprout/intersection/state.h"
#include "cpprout/model/structure.h"
#include "model/modelfixture.h"

namespace {

struct Mesh {
  std::vector<float> coords;
  std::vector<int32_t> faces;
  int32_t node(float x, float y, float z) {
    coords.insert(coords.end(), {x, y, z});
    return static_cast<int32_t>(coords.size() / 3);
  }
  // The six sides of the box lo..hi, each in n x n quadrilaterals facing outwards.
  void box(const float* lo, const float* hi, int32_t n) {
    for (int32_t axis = 0; axis < 3; ++axis)
      for (int32_t side = 0; side < 2; ++side) {
        const int32_t u = (axis + 1) % 3, v = (axis + 2) % 3;
        std::vector<int32_t> grid;
        for (int32_t j = 0; j <= n; ++j)
          for (int32_t i = 0; i <= n; ++i) {
            float p[3];
            p[axis] = side ? hi[axis] : lo[axis];
            p[u] = lo[u] + (hi[u] - lo[u]) * static_cast<float>(i) / static_cast<float>(n);
            p[v] = lo[v] + (hi[v] - lo[v]) * static_cast<float>(j) / static_cast<float>(n);
            grid.push_back(node(p[0], p[1], p[2]));
          }
        for (int32_t j = 0; j < n; ++j)
          for (int32_t i = 0; i < n; ++i) {
            const int32_t a = grid[j * (n + 1) + i], b = grid[j * (n + 1) + i + 1];
            const int32_t c = grid[(j + 1) * (n + 1) + i + 1], d = grid[(j + 1) * (n + 1) + i];
            if (side)
              faces.insert(faces.end(), {a, b, c, d});
            else
              faces.insert(faces.end(), {a, d, c, b});
          }
      }
  }
};

// Box 0..2 with 2 x 2 quadrilaterals a side; the beam 1.2..3.1 x 0.5..1.5 x 0.5..1.5 passes
// through the box's side x = 2 and ends inside the box.
Mesh twoboxes() {
  Mesh m;
  const float lo[3] = {0, 0, 0}, hi[3] = {2, 2, 2};
  m.box(lo, hi, 2);
  const float blo[3] = {1.2f, 0.5f, 0.5f}, bhi[3] = {3.1f, 1.5f, 1.5f};
  m.box(blo, bhi, 1);
  return m;
}

HiddenSurfaceOutput run(const Mesh& m, int32_t penetration) {
  kvlpenetrationpoints = penetration;
  HiddenSurfaceInput in;
  in.eye[0] = 7000;
  in.eye[1] = 3000;
  in.eye[2] = 5000;
  in.nodecount = static_cast<int32_t>(m.coords.size() / 3);
  in.facecount = static_cast<int32_t>(m.faces.size() / 4);
  in.coords = m.coords.data();
  in.faces = m.faces.data();
  in.keepview = 0;  // back to model coordinates
  HiddenSurfaceOutput out;
  kvl000(in, out);
  kvlpenetrationpoints = 0;
  return out;
}

double area(const HiddenSurfaceOutput& o) {
  double total = 0;
  for (int32_t i = 0; i < o.facecount; ++i) {
    const int32_t* f = o.faces.data() + 4 * i;
    if (f[1] == 0) continue;
    const int32_t n = f[3] > 0 ? 4 : 3;
    double s[3] = {0, 0, 0};
    for (int32_t k = 1; k + 1 < n; ++k) {
      const float* a = o.coords.data() + 3 * (f[0] - 1);
      const float* b = o.coords.data() + 3 * (f[k] - 1);
      const float* c = o.coords.data() + 3 * (f[k + 1] - 1);
      const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
      s[0] += u[1] * v[2] - u[2] * v[1];
      s[1] += u[2] * v[0] - u[0] * v[2];
      s[2] += u[0] * v[1] - u[1] * v[0];
    }
    total += std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]) / 2;
  }
  return total;
}

TEST(CrossingPoints, TwoPenetratingBoxesGivePointsOnTheirMeetingLoopOnlyWhenAsked) {
  const Mesh m = twoboxes();
  const HiddenSurfaceOutput off = run(m, 0);
  const HiddenSurfaceOutput on = run(m, 1);
  ASSERT_GT(off.facecount, 0);
  for (int32_t i = 0; i < off.facecount; ++i) {
    EXPECT_NE(off.faces[4 * i + 1], 0) << i;
    EXPECT_GT(off.sourcefaces[i], 0) << i;
  }
  // The loop where the beam's four sides meet the box's side x = 2, cut where the box's
  // mesh line y = 1 or z = 1 crosses it: eight distinct points.
  const std::set<std::pair<int, int>> expected = {{500, 500}, {1000, 500}, {1500, 500}, {1500, 1000},
                                                  {1500, 1500}, {1000, 1500}, {500, 1500}, {500, 1000}};
  std::set<std::pair<int, int>> found;
  int32_t points = 0;
  for (int32_t i = 0; i < on.facecount; ++i) {
    const int32_t* f = on.faces.data() + 4 * i;
    if (f[1] != 0) continue;
    ++points;
    EXPECT_EQ(on.sourcefaces[i], 0);
    EXPECT_EQ(f[2], 0);
    EXPECT_EQ(f[3], 0);
    const float* p = on.coords.data() + 3 * (f[0] - 1);
    EXPECT_NEAR(p[0], 2.0, 2e-3) << i;
    // On the square 0.5..1.5 of y and z: on one of its sides.
    const double dy = std::min(std::fabs(p[1] - 0.5), std::fabs(p[1] - 1.5));
    const double dz = std::min(std::fabs(p[2] - 0.5), std::fabs(p[2] - 1.5));
    EXPECT_LT(std::min(dy, dz), 2e-3) << p[1] << " " << p[2];
    EXPECT_GT(p[1], 0.5 - 2e-3);
    EXPECT_LT(p[1], 1.5 + 2e-3);
    EXPECT_GT(p[2], 0.5 - 2e-3);
    EXPECT_LT(p[2], 1.5 + 2e-3);
    found.insert({static_cast<int>(std::lround(p[1] * 1000 / 5)) * 5, static_cast<int>(std::lround(p[2] * 1000 / 5)) * 5});
  }
  EXPECT_GE(points, 8);
  EXPECT_EQ(found, expected);
  // The pieces themselves do not change.
  EXPECT_EQ(on.facecount - points, off.facecount);
  EXPECT_NEAR(area(on), area(off), 1e-6 * area(off));
}

// A tilted square through a flat one: the two ends of their meeting line.
TEST(CrossingPoints, TiltedSquareThroughAFlatOne) {
  Mesh m;
  m.faces = {m.node(0, 0, 0), m.node(10, 0, 0), m.node(10, 10, 0), m.node(0, 10, 0),
             m.node(2, 2, -4), m.node(12, 2, 4), m.node(12, 8, 4), m.node(2, 8, -4)};
  const HiddenSurfaceOutput on = run(m, 1);
  std::set<std::pair<long, long>> found;
  for (int32_t i = 0; i < on.facecount; ++i) {
    const int32_t* f = on.faces.data() + 4 * i;
    if (f[1] != 0) continue;
    const float* p = on.coords.data() + 3 * (f[0] - 1);
    EXPECT_NEAR(p[2], 0.0, 2e-3);
    found.insert({std::lround(p[0] * 100), std::lround(p[1] * 100)});
  }
  EXPECT_EQ(found, (std::set<std::pair<long, long>>{{700, 200}, {700, 800}}));
}

// Sides of one mesh meet along shared corners, and the sides of each box (made apart from
// each other) only touch along the box's edges: nothing crosses.
TEST(CrossingPoints, FacesThatOnlyTouchGiveNone) {
  Mesh m;
  const float lo[3] = {0, 0, 0}, hi[3] = {2, 2, 2};
  m.box(lo, hi, 3);
  const float blo[3] = {3, 0.5f, 0.5f}, bhi[3] = {4, 1.5f, 1.5f};
  m.box(blo, bhi, 1);
  const HiddenSurfaceOutput on = run(m, 1);
  ASSERT_GT(on.facecount, 0);
  for (int32_t i = 0; i < on.facecount; ++i) EXPECT_NE(on.faces[4 * i + 1], 0) << i;
}

class CrossingPointElements : public ModelTest {};

// As the testKVL command stores them: point elements of type 1 in colour 3 without a face,
// and the faces after them still point at their own face rows.
TEST_F(CrossingPointElements, BecomePointElementsOfTheMacroStructure) {
  const Mesh m = twoboxes();
  const int32_t nodes = static_cast<int32_t>(m.coords.size() / 3), faces = static_cast<int32_t>(m.faces.size() / 4);
  createstruct(faces + 1, 8, nodes + 1, 2);
  for (int32_t v = 1; v <= nodes; ++v) addnode(festruct, v, m.coords[3 * (v - 1)], m.coords[3 * v - 2], m.coords[3 * v - 1]);
  for (int32_t f = 0; f < faces; ++f) {
    const int32_t i = addrow(festruct, f + 1, 40, {m.faces[4 * f], m.faces[4 * f + 1], m.faces[4 * f + 2], m.faces[4 * f + 3]});
    festruct.editrow(i)[2] = 7;
    festruct.editrow(i)[3] = 9;
  }
  kvlpenetrationpoints = 1;
  float eye[3] = {7000, 3000, 5000};
  const int32_t count = runkvl(0, festruct, eye, 0, 0, 0, 1);
  kvlpenetrationpoints = 0;
  resetmessages();
  const StructureContainer& s = macrostruct;
  ASSERT_EQ(count, s.elemcount);
  int32_t points = 0, face = 0;
  for (int32_t i = 1; i <= s.elemcount; ++i) {
    const int32_t* row = s.row(i);
    if (row[1] == 1) {
      ++points;
      EXPECT_EQ(row[2], 0);
      EXPECT_EQ(row[3], 0);
      EXPECT_EQ(s.elemcolor[i], 3);
      EXPECT_EQ(s.elemfacecount[i], 0);
      continue;
    }
    EXPECT_EQ(row[2], 7);
    EXPECT_EQ(row[3], 9);
    EXPECT_EQ(s.elemfirstface[i], face);
    EXPECT_EQ(s.faceelem[face], i);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(s.facepointnums[4 * face + k], row[4 + k]);
    ++face;
  }
  EXPECT_GE(points, 8);
  EXPECT_EQ(s.facecount, face);
}

}  // namespace
