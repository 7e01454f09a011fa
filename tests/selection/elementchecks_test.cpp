// The numeric element checks on tiny elements whose angles, warping, edge ratios and
// volume signs are known by construction, and the duplicate search.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cpprout/selection/elementchecks.h"

namespace {

constexpr float kPi = 3.14159265f;

// A row block of width 12 and a node table built by hand; everything selected.
struct Mesh {
  std::vector<int32_t> rows = std::vector<int32_t>(12, 0);
  std::vector<float> coords = {0, 0, 0};
  std::vector<int32_t> flags = {0};
  int32_t count = 0;

  int32_t node(float x, float y, float z = 0) {
    coords.insert(coords.end(), {x, y, z});
    return static_cast<int32_t>(coords.size() / 3) - 1;
  }
  int32_t element(int32_t type, std::initializer_list<int32_t> nodes) {
    ++count;
    std::vector<int32_t> row(12, 0);
    row[0] = count;
    row[1] = type;
    int32_t w = 4;
    for (int32_t n : nodes) row[w++] = n;
    rows.insert(rows.end(), row.begin(), row.end());
    flags.push_back(1);
    return count;
  }
  ElementArrays view() const {
    ElementArrays a;
    a.rows = rows.data();
    a.rowwidth = 12;
    a.count = count;
    a.coords = coords.data();
    a.nodecount = static_cast<int32_t>(coords.size() / 3) - 1;
    a.selected = flags.data();
    return a;
  }
  std::vector<int32_t> out() const { return std::vector<int32_t>(count + 1, -7); }
};

// A quadrilateral with corners (0,0), (1,0), then the third and fourth as given.
Mesh quad(float x3, float y3, float z3, float x4, float y4, float z4) {
  Mesh m;
  const int32_t a = m.node(0, 0), b = m.node(1, 0), c = m.node(x3, y3, z3), d = m.node(x4, y4, z4);
  m.element(40, {a, b, c, d});
  return m;
}

// A triangle with the corner angle alpha (degrees) at node 1.
Mesh trianglewithcorner(float alpha) {
  Mesh m;
  const float r = alpha * kPi / 180.0f;
  m.element(30, {m.node(0, 0), m.node(1, 0), m.node(std::cos(r), std::sin(r))});
  return m;
}

// The unit cube as a hexahedron (bottom counter-clockwise from above, then the top).
Mesh cube(bool swapped) {
  Mesh m;
  std::vector<int32_t> bottom, top;
  const float xy[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (auto& p : xy) bottom.push_back(m.node(p[0], p[1], 0));
  for (auto& p : xy) top.push_back(m.node(p[0], p[1], 1));
  if (swapped) std::swap(bottom, top);
  m.element(80, {bottom[0], bottom[1], bottom[2], bottom[3], top[0], top[1], top[2], top[3]});
  return m;
}

struct AngleCase {
  std::string name;
  Mesh mesh;
  float wmin, wmax;
  int32_t found;
  float smallest, largest;  // expected extremes (-1: not checked)
};

TEST(CornerAngles, TableOfElements) {
  std::vector<AngleCase> cases;
  cases.push_back({"square inside 45..135", quad(1, 1, 0, 0, 1, 0), 45, 135, 0, 90, 90});
  cases.push_back({"square, limits just above 90", quad(1, 1, 0, 0, 1, 0), 90.5f, 135, 1, 90, 90});
  cases.push_back({"square, limits just below 90", quad(1, 1, 0, 0, 1, 0), 45, 89.5f, 1, 90, 90});
  cases.push_back({"coincident corners, any limits", quad(1, 0, 0, 0, 1, 0), -1000, 1000, 1, -1, -1});
  // Corners within about 8 degrees of 0 read as 0 (the ones of 180 are the neighbours).
  cases.push_back({"corner of 5 degrees reads 0", trianglewithcorner(5), -1, 1000, 0, 0, -1});
  cases.push_back({"corner of 60 degrees", trianglewithcorner(60), 59.5f, 60.5f, 0, 60, 60});
  cases.push_back({"corner of 20 degrees below 30", trianglewithcorner(20), 30, 150, 1, 20, -1});
  // A rhombus skewed to 60/120 degrees.
  cases.push_back({"skewed quad 60/120 in 45..135", quad(1.5f, 0.8660254f, 0, 0.5f, 0.8660254f, 0), 45,
                   135, 0, 60, 120});
  cases.push_back({"skewed quad 60/120 in 70..135", quad(1.5f, 0.8660254f, 0, 0.5f, 0.8660254f, 0), 70,
                   135, 1, 60, -1});
  // An inverted (bow-tie) quadrilateral: its corners still measure within 0..180, so the
  // angle check alone sees acute corners.
  cases.push_back({"bow tie", quad(0, 1, 0, 1, 1, 0), 50, 135, 1, -1, -1});
  for (AngleCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int32_t> found = c.mesh.out();
    float smallest = 0, largest = 0;
    check_corner_angles(c.mesh.view(), found.data(), c.wmin, c.wmax, smallest, largest);
    EXPECT_EQ(found[1], c.found);
    if (c.smallest >= 0) {
      EXPECT_NEAR(smallest, c.smallest, 0.01);
    }
    if (c.largest >= 0) {
      EXPECT_NEAR(largest, c.largest, 0.01);
    }
  }
}

TEST(CornerAngles, NearlyStraightCornerReads180AndSolidsUseAllFaces) {
  // A triangle with corners of 176, 2 and 2 degrees: measured as 180 and 0.
  Mesh m = trianglewithcorner(176);
  std::vector<int32_t> found = m.out();
  float smallest = 0, largest = 0;
  check_corner_angles(m.view(), found.data(), -1, 1000, smallest, largest);
  EXPECT_EQ(found[1], 0);
  EXPECT_FLOAT_EQ(largest, 180.0f);
  EXPECT_FLOAT_EQ(smallest, 0.0f);
  // The cube's faces are squares; an unselected element and an element of another family
  // (a beam) are left alone (0), the untested set stays 0 whatever came before.
  Mesh c = cube(false);
  c.element(20, {1, 2});
  c.element(40, {1, 2, 6, 5});
  c.flags[3] = 0;
  std::vector<int32_t> f = c.out();
  check_corner_angles(c.view(), f.data(), 89, 91, smallest, largest);
  EXPECT_EQ(f, (std::vector<int32_t>{-7, 0, 0, 0}));
  EXPECT_FLOAT_EQ(smallest, 90.0f);
  EXPECT_FLOAT_EQ(largest, 90.0f);
  // A node index beyond the table is a degenerate corner, never a read past the table.
  c.rows[12 * 1 + 4 + 7] = 999;
  check_corner_angles(c.view(), f.data(), 0, 180, smallest, largest);
  EXPECT_EQ(f[1], 1);
}

TEST(Torsion, FoldAlongTheDiagonalAndUntestedTypes) {
  struct Case {
    std::string name;
    Mesh mesh;
    float wmax;
    int32_t found;
    float angle;
  };
  // Folding the unit square along the diagonal 2-4 by 30 degrees: corner 3 leaves the plane.
  const float t = 30.0f * kPi / 180.0f;
  // Corner 3 = (1,1,0) rotated about the axis through (1,0) and (0,1).
  const float h = 0.5f;  // distance of (1,1) from the diagonal is sqrt(0.5)
  const float d = std::sqrt(h);
  const float u = d * std::cos(t), w = d * std::sin(t);
  const float x3 = 0.5f + u / std::sqrt(2.0f), y3 = x3;
  std::vector<Case> cases;
  cases.push_back({"planar square", quad(1, 1, 0, 0, 1, 0), 0.001f, 0, 0});
  cases.push_back({"fold of 30, wmax 29", quad(x3, y3, w, 0, 1, 0), 29, 1, 30});
  cases.push_back({"fold of 30, wmax 31", quad(x3, y3, w, 0, 1, 0), 31, 0, 30});
  cases.push_back({"triangle 30 never tested", trianglewithcorner(60), -1, 0, 0});
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int32_t> found = c.mesh.out();
    std::vector<float> angles(found.size(), -1.0f);
    float largest = -5;
    checktorsion(c.mesh.view(), found.data(), c.wmax, angles.data(), largest);
    EXPECT_EQ(found[1], c.found);
    EXPECT_NEAR(angles[1], c.angle, 0.01);
    EXPECT_NEAR(largest, c.angle, 0.01);
  }
}

TEST(EdgeLengths, RatioAgainstTheFactor) {
  struct Case {
    std::string name;
    Mesh mesh;
    float factor;
    int32_t found;
  };
  std::vector<Case> cases;
  cases.push_back({"square, factor 1 is not exceeded", quad(1, 1, 0, 0, 1, 0), 1.0f, 0});
  cases.push_back({"square, factor 0.99", quad(1, 1, 0, 0, 1, 0), 0.99f, 1});
  cases.push_back({"4 x 1 rectangle, factor 3.9", quad(1, 4, 0, 0, 4, 0), 3.9f, 1});
  cases.push_back({"4 x 1 rectangle, factor 4.1", quad(1, 4, 0, 0, 4, 0), 4.1f, 0});
  // Shortest edge 0, longest 1: ratio 1000.
  cases.push_back({"zero edge, factor 999", quad(1, 0, 0, 0, 1, 0), 999.0f, 1});
  cases.push_back({"zero edge, factor 1001", quad(1, 0, 0, 0, 1, 0), 1001.0f, 0});
  Mesh point;
  const int32_t p = point.node(1, 1);
  point.element(30, {p, p, p});
  cases.push_back({"all corners one point", point, 1e9f, 1});
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int32_t> found = c.mesh.out();
    check_edge_lengths(c.mesh.view(), found.data(), c.factor);
    EXPECT_EQ(found[1], c.found);
  }
}

TEST(BoxProducts, StatesOfSolidsAndTheOverallResult) {
  struct Case {
    std::string name;
    Mesh mesh;
    int32_t state, result;
  };
  std::vector<Case> cases;
  cases.push_back({"cube", cube(false), 1, 1});
  cases.push_back({"cube with top and bottom swapped", cube(true), -1, -1});
  Mesh through = cube(false);
  through.coords[3 * 5 + 2] = -0.5f;  // corner 5 moved through the bottom face
  through.coords[3 * 5 + 0] = 0.5f;
  through.coords[3 * 5 + 1] = 0.5f;
  cases.push_back({"corner moved through the opposite face", through, -2, -2});
  Mesh flat = cube(false);
  for (int32_t n = 5; n <= 8; ++n) flat.coords[3 * n + 2] = 0.0f;
  cases.push_back({"flat hexahedron", flat, -2, -2});
  Mesh tet;
  tet.element(70, {tet.node(0, 0, 0), tet.node(1, 0, 0), tet.node(0, 1, 0), tet.node(0, 0, 1)});
  cases.push_back({"tetrahedron", tet, 1, 1});
  Mesh wedge;
  wedge.element(60, {wedge.node(0, 0, 0), wedge.node(1, 0, 0), wedge.node(0, 1, 0),
                     wedge.node(0, 0, 1), wedge.node(1, 0, 1), wedge.node(0, 1, 1)});
  cases.push_back({"wedge", wedge, 1, 1});
  cases.push_back({"plane elements are not tested", quad(1, 1, 0, 0, 1, 0), 0, 0});
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int32_t> state = c.mesh.out();
    EXPECT_EQ(check_box_products(c.mesh.view(), state.data()), c.result);
    EXPECT_EQ(state[1], c.state);
  }
}

TEST(BoxProducts, DegenerateSolidDoesNotTakeThePreviousState) {
  // A negative hexahedron, then a flat one: the flat one is degenerate (-2) in its own
  // right and a positive one after it differs from the first.
  Mesh m = cube(true);
  const int32_t base = 8;
  for (int32_t k = 0; k < 8; ++k) m.node(static_cast<float>(k % 2) + 3, static_cast<float>(k / 2 % 2), 0);
  m.element(80, {base + 1, base + 2, base + 4, base + 3, base + 5, base + 6, base + 8, base + 7});
  Mesh pos = cube(false);
  const int32_t off = static_cast<int32_t>(m.coords.size() / 3) - 1;
  for (int32_t n = 1; n <= 8; ++n) m.node(pos.coords[3 * n] + 6, pos.coords[3 * n + 1], pos.coords[3 * n + 2]);
  m.element(80, {off + 1, off + 2, off + 3, off + 4, off + 5, off + 6, off + 7, off + 8});
  std::vector<int32_t> state = m.out();
  const int32_t r = check_box_products(m.view(), state.data());
  EXPECT_EQ(state[1], -1);
  EXPECT_EQ(state[2], -2);
  EXPECT_EQ(state[3], 1);
  EXPECT_EQ(r, 2);  // the last event: a state that differs from the first
}

TEST(DoubleElements, CyclicOrderAndOrientation) {
  struct Case {
    std::string name;
    std::vector<std::vector<int32_t>> elems;  // type, nodes...
    int32_t mode;
    std::vector<std::pair<int32_t, int32_t>> pairs;
  };
  const std::vector<Case> cases = {
      {"same cycle, mode 0", {{30, 1, 2, 3}, {30, 2, 3, 1}}, 0, {{1, 2}}},
      {"same cycle, mode -1", {{30, 1, 2, 3}, {30, 2, 3, 1}}, -1, {}},
      {"reversed cycle, mode -1", {{30, 1, 2, 3}, {30, 3, 2, 1}}, -1, {{1, 2}}},
      {"reversed cycle, mode 0", {{30, 1, 2, 3}, {30, 3, 2, 1}}, 0, {}},
      {"triangle and quad sharing three nodes", {{30, 1, 2, 3}, {40, 1, 2, 3, 4}}, 0, {}},
      {"same node sum, other nodes", {{30, 1, 2, 6}, {30, 2, 3, 4}}, 0, {}},
      {"quads, one of three twice", {{40, 1, 2, 3, 4}, {40, 3, 4, 1, 2}, {40, 1, 2, 3, 5}}, 0, {{1, 2}}},
      {"three copies: the first with both", {{40, 1, 2, 3, 4}, {40, 2, 3, 4, 1}, {40, 4, 1, 2, 3}}, 0,
       {{1, 2}, {1, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mesh m;
    for (int32_t n = 0; n < 6; ++n) m.node(static_cast<float>(n), static_cast<float>(n * n));
    for (const auto& e : c.elems) {
      m.element(e[0], {});
      for (size_t k = 1; k < e.size(); ++k) m.rows[12 * m.count + 3 + k] = e[k];
    }
    std::vector<int32_t> found = m.out();
    std::vector<std::pair<int32_t, int32_t>> pairs;
    DuplicateIndex index;
    EXPECT_EQ(find_double_elements(m.view(), c.mode, found.data(), pairs, index),
              static_cast<int32_t>(c.pairs.size()));
    EXPECT_EQ(pairs, c.pairs);
    std::set<int32_t> members;
    for (auto& p : c.pairs) members.insert({p.first, p.second});
    for (int32_t e = 1; e <= m.count; ++e) EXPECT_EQ(found[e], members.count(e) ? 1 : 0) << e;
  }
}

TEST(DoubleElements, ManyElementsOnOneKeyUseTheBucketChain) {
  // Twelve copies of one triangle: more than two buckets of five; unselected copies and the
  // query itself are never listed.
  Mesh m;
  for (int32_t n = 0; n < 3; ++n) m.node(static_cast<float>(n), static_cast<float>(n * n));
  for (int32_t k = 0; k < 12; ++k) m.element(30, {1 + k % 3, 1 + (k + 1) % 3, 1 + (k + 2) % 3});
  m.flags[12] = 0;
  DuplicateIndex index;
  buildduplicateindex(m.view(), index);
  EXPECT_GE(index.bucketcount, 3);
  std::vector<int32_t> out;
  EXPECT_EQ(findduplicateelem(index, m.view(), m.rows.data() + 12 * 5, 5, 0, 3, out), 10);
  EXPECT_EQ(std::set<int32_t>(out.begin(), out.end()), (std::set<int32_t>{1, 2, 3, 4, 6, 7, 8, 9, 10, 11}));
  // Codes above 100 have no duplicates.
  std::vector<int32_t> poly = {0, 105, 0, 0, 1, 2, 3, 0, 0, 0, 0, 0};
  EXPECT_EQ(findduplicateelem(index, m.view(), poly.data(), 0, 0, 3, out), 0);
}

}  // namespace
