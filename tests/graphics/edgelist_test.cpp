// Shared sides of the wireframe plots: the node pairs of linear elements and their
// reduction to one line per side, in the direction of its first walk.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numeric>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "cpprout/graphics/edgelist.h"
#include "model/modelfixture.h"
#include "support/facemesh.h"

namespace {

using Side = std::pair<int32_t, int32_t>;

Side undirected(int32_t a, int32_t b) { return {std::min(a, b), std::max(a, b)}; }

TEST(EdgeListTest, LinearElementsGiveThePolylinesOfTheEdgePlot) {
  struct Case {
    int32_t type;
    size_t pairs;
  } cases[] = {{20, 1}, {30, 3}, {40, 4}, {60, 9}, {70, 6}, {80, 12}};
  for (const Case& c : cases) {
    int32_t row[12] = {1, c.type, 0, 0, 11, 12, 13, 14, 15, 16, 17, 18};
    std::vector<int32_t> pairs;
    ASSERT_TRUE(linearelementsides(row, pairs)) << c.type;
    EXPECT_EQ(pairs.size(), 2 * c.pairs) << c.type;
    std::set<Side> sides;
    for (size_t k = 0; k < pairs.size(); k += 2) sides.insert(undirected(pairs[k], pairs[k + 1]));
    EXPECT_EQ(sides.size(), c.pairs) << c.type << ": every side once";
  }
  // The hexahedron as the plot draws it: bottom, up, top, then the three other posts.
  int32_t hexa[12] = {1, 80, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
  std::vector<int32_t> pairs;
  linearelementsides(hexa, pairs);
  const std::vector<int32_t> expected = {1, 2, 2, 3, 3, 4, 4, 1, 1, 5, 5, 6,
                                         6, 7, 7, 8, 8, 5, 2, 6, 3, 7, 4, 8};
  EXPECT_EQ(pairs, expected);
  // A negative node number (a marked corner) is drawn as its node.
  int32_t marked[12] = {1, 40, 0, 0, -7, 8, -9, 10};
  pairs.clear();
  linearelementsides(marked, pairs);
  EXPECT_EQ(pairs, (std::vector<int32_t>{7, 8, 8, 9, 9, 10, 10, 7}));
  for (int32_t type : {1, 22, 42, 45, 81, 105, 400}) {
    int32_t row[12] = {1, type, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<int32_t> none;
    EXPECT_FALSE(linearelementsides(row, none)) << type;
    EXPECT_TRUE(none.empty());
  }
}

// Every side once, in the order and direction of its first place.
void checkreduction(const std::vector<int32_t>& pairs, int32_t nodes) {
  const std::vector<int32_t> lines = uniquesides(pairs, nodes);
  std::vector<int32_t> expected;
  std::set<Side> seen;
  for (size_t k = 0; k < pairs.size(); k += 2)
    if (seen.insert(undirected(pairs[k], pairs[k + 1])).second) {
      expected.push_back(pairs[k]);
      expected.push_back(pairs[k + 1]);
    }
  EXPECT_EQ(lines, expected);
}

TEST(EdgeListTest, SharedSidesAreDrawnOnce) {
  // Two squares sharing the side 2-3, walked in opposite directions: drawn once, as the
  // first square walks it.
  EXPECT_EQ(uniquesides({1, 2, 2, 3, 3, 4, 4, 1, 3, 2, 2, 5, 5, 6, 6, 3}, 6),
            (std::vector<int32_t>{1, 2, 2, 3, 3, 4, 4, 1, 2, 5, 5, 6, 6, 3}));
  // Two cubes' bottoms walked the same way on a shared side: it is drawn once.
  EXPECT_EQ(uniquesides({1, 2, 2, 3, 1, 2, 5, 1}, 5), (std::vector<int32_t>{1, 2, 2, 3, 5, 1}));
  checkreduction({3, 2, 2, 3}, 3);
  checkreduction({4, 4, 1, 2, 2, 1, 1, 2}, 4);  // a degenerate pair and repeats
  checkreduction({}, 0);
  std::mt19937 random(7);
  for (int round = 0; round < 20; ++round) {
    const int32_t nodes = 1 + static_cast<int32_t>(random() % 40);
    std::vector<int32_t> pairs;
    const int count = static_cast<int>(random() % 200);
    for (int k = 0; k < 2 * count; ++k) pairs.push_back(static_cast<int32_t>(random() % (nodes + 1)));
    checkreduction(pairs, nodes);
  }
}

// The sides straight from the structure: the same lines as the reduction of the pairs their
// rows give, for a block of hexahedra with a wedge, a tetrahedron, a quadrilateral, a
// triangle and a beam on it and the elements in any order.
using EdgeListStructTest = ModelTest;

// The mixed structure: a block of four hexahedra (elements 1-4) with these on it.
struct MixedElements {
  int32_t wedge, tetra, quad, tria, beam;
};
MixedElements mixedstructure(StructureContainer& s) {
  using namespace facetest;
  hexablock(s, 2, 2, 1);
  const int32_t top = node(s, 0.5f, 0.5f, 2.0f);
  MixedElements e{};
  e.wedge = elem(s, 60, {5, 6, top, 8, 9, top});
  e.tetra = elem(s, 70, {9, 8, 6, top});
  e.quad = elem(s, 40, {1, 2, 5, 4});
  e.tria = elem(s, 30, {6, 9, top});
  e.beam = elem(s, 20, {top, 1});
  return e;
}

TEST_F(EdgeListStructTest, SidesFromTheRowsEqualTheReductionOfTheirPairs) {
  using namespace facetest;
  StructureContainer& s = makestruct(2, 12, 12, 40);
  const auto [wedge, tetra, quad, tria, beam] = mixedstructure(s);
  for (const std::vector<int32_t>& elements :
       {std::vector<int32_t>{1, 2, 3, 4, wedge, tetra, quad, tria, beam},
        std::vector<int32_t>{tetra, beam, 3, quad, wedge, 1, tria}, std::vector<int32_t>{2},
        std::vector<int32_t>{}}) {
    std::vector<int32_t> pairs;
    for (int32_t e : elements) ASSERT_TRUE(linearelementsides(s.row(e), pairs));
    EXPECT_EQ(uniquelinearsides(s, elements), uniquesides(pairs, s.nodecount)) << elements.size();
  }
  // Four hexahedra side by side walk 48 sides, 33 of them different.
  const std::vector<int32_t> lines = uniquelinearsides(s, {1, 2, 3, 4});
  std::set<Side> sides;
  for (size_t k = 0; k < lines.size(); k += 2) sides.insert(undirected(lines[k], lines[k + 1]));
  EXPECT_EQ(sides.size(), 33u);
  EXPECT_EQ(lines.size(), 2 * sides.size());  // each once
}

// The straight lines of the plot against the sides they stand for, checked without the
// chains of the implementation: every side lies on exactly one line, between its ends, and
// the sides on a line add up to its length (no gap, nothing twice); every node of those
// sides lies within 2^-21 of the line's length of it; a line that is one side is that side
// as uniquelinearsides gives it, direction and all, and so is every side of no length.
// Returns the number of lines.
size_t checkstraightlines(const StructureContainer& s, const std::vector<int32_t>& elements) {
  const std::vector<int32_t> sides = uniquelinearsides(s, elements);
  const std::vector<int32_t> lines = straightlinearsides(s, elements);
  EXPECT_EQ(lines.size() % 2, 0u);
  auto at = [&s](int32_t v) {
    const float* p = s.coord(v);
    return std::array<double, 3>{p[0], p[1], p[2]};
  };
  auto length = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return std::hypot(b[0] - a[0], b[1] - a[1], b[2] - a[2]);
  };
  std::vector<int> claimed(sides.size() / 2, 0);
  std::set<Side> single;
  for (size_t k = 0; k + 1 < sides.size(); k += 2) single.insert({sides[k], sides[k + 1]});
  for (size_t l = 0; l + 1 < lines.size(); l += 2) {
    const auto a = at(lines[l]), b = at(lines[l + 1]);
    const double len = length(a, b);
    const bool oneside = single.count({lines[l], lines[l + 1]}) + single.count({lines[l + 1], lines[l]}) > 0;
    if (oneside) {
      EXPECT_EQ(single.count({lines[l], lines[l + 1]}), 1u) << "a lone side keeps its direction";
    }
    if (len == 0) {
      EXPECT_TRUE(oneside) << "a line of no length is a side of no length";
      continue;
    }
    // Where p lies along the line (0 at a, len at b) and how far from it.
    auto on = [&](int32_t v) {
      const auto p = at(v);
      double t = 0;
      for (int i = 0; i < 3; ++i) t += (p[i] - a[i]) * (b[i] - a[i]) / len;
      const double off2 = std::max(0.0, std::pow(length(a, p), 2) - t * t);
      const double slack = 1e-9 * len;
      return t >= -slack && t <= len + slack && std::sqrt(off2) <= 0x1p-21 * len + slack;
    };
    double covered = 0;
    for (size_t k = 0; k + 1 < sides.size(); k += 2) {
      const double part = length(at(sides[k]), at(sides[k + 1]));
      if (part == 0 || !on(sides[k]) || !on(sides[k + 1])) continue;
      ++claimed[k / 2];
      covered += part;
    }
    EXPECT_NEAR(covered, len, 1e-9 * len) << "line " << lines[l] << "-" << lines[l + 1];
  }
  std::multiset<Side> drawn;
  for (size_t l = 0; l + 1 < lines.size(); l += 2) drawn.insert({lines[l], lines[l + 1]});
  for (size_t k = 0; k + 1 < sides.size(); k += 2)
    if (length(at(sides[k]), at(sides[k + 1])) == 0) claimed[k / 2] += static_cast<int>(drawn.count({sides[k], sides[k + 1]}));
  for (size_t k = 0; k < claimed.size(); ++k) EXPECT_EQ(claimed[k], 1) << "side " << sides[2 * k] << "-" << sides[2 * k + 1];
  return lines.size() / 2;
}

// A block of nx x ny x nz hexahedra with its grid point (i, j, k) at place(i, j, k) and the
// grid points numbered in the order of `order` (a permutation of i + (nx + 1) (j + (ny + 1) k)).
std::vector<int32_t> placedblock(StructureContainer& s, int32_t nx, int32_t ny, int32_t nz,
                                 const std::function<std::array<float, 3>(int32_t, int32_t, int32_t)>& place,
                                 const std::vector<int32_t>& order) {
  using namespace facetest;
  const int32_t px = nx + 1, py = ny + 1;
  std::vector<int32_t> number(order.size());
  for (const int32_t g : order) {
    const auto p = place(g % px, g / px % py, g / (px * py));
    number[static_cast<size_t>(g)] = node(s, p[0], p[1], p[2]);
  }
  auto n = [&](int32_t i, int32_t j, int32_t k) { return number[static_cast<size_t>(i + px * (j + py * k))]; };
  std::vector<int32_t> elements;
  for (int32_t k = 0; k < nz; ++k)
    for (int32_t j = 0; j < ny; ++j)
      for (int32_t i = 0; i < nx; ++i)
        elements.push_back(elem(s, 80, {n(i, j, k), n(i + 1, j, k), n(i + 1, j + 1, k), n(i, j + 1, k),
                                        n(i, j, k + 1), n(i + 1, j, k + 1), n(i + 1, j + 1, k + 1),
                                        n(i, j + 1, k + 1)}));
  return elements;
}

TEST_F(EdgeListStructTest, StraightRunsOfSidesBecomeOneLineEach) {
  const int32_t nx = 4, ny = 3, nz = 2, points = (nx + 1) * (ny + 1) * (nz + 1);
  // Lines along x, y and z through the grid points of the faces they cross.
  const size_t runs = (ny + 1) * (nz + 1) + (nx + 1) * (nz + 1) + (nx + 1) * (ny + 1);
  std::vector<int32_t> inorder(static_cast<size_t>(points)), reversed, shuffled;
  std::iota(inorder.begin(), inorder.end(), 0);
  reversed.assign(inorder.rbegin(), inorder.rend());
  shuffled = inorder;
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(3));
  auto grid = [](int32_t i, int32_t j, int32_t k) {
    return std::array<float, 3>{0.25f * static_cast<float>(i) - 3, 0.5f * static_cast<float>(j), static_cast<float>(k)};
  };
  // Turned about two axes: the rounded coordinates may or may not keep a run straight.
  auto turned = [](int32_t i, int32_t j, int32_t k) {
    const double c = std::cos(0.3), sn = std::sin(0.3), c2 = std::cos(1.1), s2 = std::sin(1.1);
    const double x = i, y = 0.7 * j, z = 1.3 * k;
    const double x1 = c * x - sn * y, y1 = sn * x + c * y;
    return std::array<float, 3>{static_cast<float>(c2 * x1 + s2 * z), static_cast<float>(y1),
                                static_cast<float>(-s2 * x1 + c2 * z)};
  };
  // One grid point moved a hundredth of a side off its lines, one onto its neighbour (a
  // side of no length).
  auto dented = [&grid](int32_t i, int32_t j, int32_t k) {
    auto p = grid(i, j, k);
    if (i == 2 && j == 1 && k == 1) p[1] += 0.005f;
    if (i == 1 && j == 2 && k == 0) p = grid(2, 2, 0);
    return p;
  };
  struct Case {
    const char* name;
    std::function<std::array<float, 3>(int32_t, int32_t, int32_t)> place;
    const std::vector<int32_t>& order;
    size_t lines;  // 0: only checked
    bool broken;   // some runs are cut
  } cases[] = {{"grid", grid, inorder, runs, false},
               {"grid numbered backwards", grid, reversed, runs, false},
               {"grid numbered at random", grid, shuffled, 0, false},
               {"turned", turned, inorder, 0, false},
               {"dented", dented, inorder, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StructureContainer& s = facetest::makestruct(2, nx * ny * nz, 12, points);
    const std::vector<int32_t> elements = placedblock(s, nx, ny, nz, c.place, c.order);
    const size_t lines = checkstraightlines(s, elements);
    if (c.lines > 0) {
      EXPECT_EQ(lines, c.lines);
    }
    // Shared out over the cores in ranges of any size, the lines are those of one range.
    const std::vector<int32_t> whole = straightlinearsides(s, elements, SIZE_MAX);
    for (size_t grain : {1, 5, 64}) EXPECT_EQ(straightlinearsides(s, elements, grain), whole) << grain;
    if (c.broken) EXPECT_GT(lines, runs);
    else EXPECT_GE(lines, runs);
    EXPECT_LE(lines, uniquelinearsides(s, elements).size() / 2);
  }
}

// A run that bends by less than the bound at every node but by more along its length is
// cut where it has bent by the bound from its first side: y = i^2 / 2^25 turns by 2^-24
// from side to side.
TEST_F(EdgeListStructTest, AGentleBendEndsTheLineWhereItHasTurnedTooFar) {
  using namespace facetest;
  StructureContainer& s = makestruct(2, 40, 12, 41);
  for (int32_t i = 0; i <= 40; ++i) node(s, static_cast<float>(i), static_cast<float>(i * i) * 0x1p-25f, 0);
  std::vector<int32_t> elements;
  for (int32_t i = 1; i <= 40; ++i) elements.push_back(elem(s, 20, {i, i + 1}));
  const size_t lines = checkstraightlines(s, elements);
  EXPECT_GT(lines, 1u);
  EXPECT_LT(lines, 40u);
  // The mixed structure of the test above: tetrahedra, a wedge, a triangle and a beam
  // beside a block, in any order.
  StructureContainer& m = makestruct(2, 12, 12, 40);
  const auto [wedge, tetra, quad, tria, beam] = mixedstructure(m);
  checkstraightlines(m, {1, 2, 3, 4, wedge, tetra, quad, tria, beam});
  checkstraightlines(m, {tetra, beam, 3, quad, wedge, 1, tria});
  EXPECT_EQ(straightlinearsides(m, {tetra}), uniquelinearsides(m, {tetra})) << "nothing straight";
  EXPECT_TRUE(straightlinearsides(m, {}).empty());
  // Two sides on top of each other end where a third goes on: only one of them runs on
  // into it (the first), the other stays as it is.
  StructureContainer& o = makestruct(2, 3, 12, 4);
  for (int32_t i = 0; i < 4; ++i) node(o, static_cast<float>(i), 0, 0);
  const std::vector<int32_t> beams = {elem(o, 20, {1, 3}), elem(o, 20, {2, 3}), elem(o, 20, {3, 4})};
  EXPECT_EQ(straightlinearsides(o, beams), (std::vector<int32_t>{1, 4, 2, 3}));
  // The second side finds the third taken only when the first has taken it, whichever
  // ranges the three fall into.
  for (size_t grain : {1, 2}) EXPECT_EQ(straightlinearsides(o, beams, grain), (std::vector<int32_t>{1, 4, 2, 3})) << grain;
}

}  // namespace
