#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cpprout/model/spacing.h"
#include "cpprout/subdivision/mapsubdiv2d.h"
#include "cpprout/subdivision/rowpatterns.h"
#include "cpprout/subdivision/transitionpatterns.h"
#include "patterncheck.h"

namespace {

using patterncheck::check;
using patterncheck::frommapped;
using patterncheck::mesh;
using patterncheck::Sides;
using patterncheck::sides;



int64_t ipow(int64_t b, int32_t e) {
  int64_t r = 1;
  while (e-- > 0) r *= b;
  return r;
}

// Edge counts that a sub-pattern promises for its counts (-1: refused).
Sides promised(int32_t s, const RowCounts& c) {
  if (s <= 3) return sides(c.n1, c.n2, c.n1 + c.n2 + 1, c.n2);
  if (s <= 6) return sides(c.n1, c.n2, c.n3, c.n2);
  if (s == 7) return sides(c.n1, c.n2, c.n1 - c.n2 - 1, c.n2);
  if (s <= 13) return sides(c.n1, c.n2, static_cast<int32_t>((c.n1 + 1) * ipow(2, c.n2 + 1) - 1), c.n2);
  if (s <= 21) return sides(c.n1, c.n2, static_cast<int32_t>((c.n1 + 1) * ipow(3, c.n2 + 1) - 1), c.n2);
  if (s == 22) return sides(0, c.n1, c.n1, 0);
  if (s == 23) {
    // The odd first doubling band adds a node at its mid-height on edge 2.
    Sides d = sides(c.n1, c.n1 % 2 == 0 ? c.n2 + 1 : c.n2, c.n3, c.n2);
    d.spaced[1] = c.n1 % 2 != 0;
    return d;
  }
  if (s == 24) return sides(c.n1, c.n2, c.n1, c.n2);
  if (s == 25) {
    const int32_t P = 2 * c.n2 + 1, Q = 2 * c.n1 + 1;
    return sides(P, (Q - 1) / 2, (P - 1) / 2, Q);
  }
  const int32_t p = c.n2, q = c.n1;
  return sides(p, 2 * q + 1, 2 * p + 1, q);
}

bool accepted(int32_t s, const RowCounts& c) {
  if (s >= 4 && s <= 6) return std::abs(c.n3 - c.n1) <= c.n2 + 1;
  if (s == 7) return c.n2 < c.n1;
  if (s == 23) {
    int64_t x = c.n1 + 2;
    int32_t i = 0;
    while (x < c.n3 + 2) x = 2 * x - 1, ++i;
    return x == c.n3 + 2 && i >= 1 && i <= c.n2 + 1;
  }
  if (s == 24) return c.n1 > 3 && c.n2 > 3;
  return true;
}

// Every quadrilateral sub-pattern over a table of counts: accepted counts give an exact,
// conforming, counter-clockwise cover with the promised edge counts; refused counts give
// nothing.
TEST(RowPatternSweep, EverySubPatternOverCountTable) {
  int32_t failures = 0, built = 0, refused = 0;
  for (int32_t s = 0; s <= 26; ++s) {
    const bool steep = (s >= 8 && s <= 21);
    const int32_t maxn2 = steep ? 2 : 8;
    for (int32_t n1 = 0; n1 <= 8; ++n1)
      for (int32_t n2 = 0; n2 <= maxn2; ++n2)
        for (int32_t n3 = 0; n3 <= (s >= 4 && s <= 6 ? 8 : s == 23 ? 40 : 0); ++n3) {
          RowCounts c;
          c.n1 = n1, c.n2 = n2, c.n3 = n3;
          MappedMesh m = mesh();
          int32_t nodes = -1, elems = -1;
          quadrowpattern(s, c, m, nodes, elems);
          if (!accepted(s, c)) {
            ++refused;
            if (nodes != 0 || elems != 0) {
              ++failures;
              ADD_FAILURE() << "sub-pattern " << s << " (" << n1 << "," << n2 << "," << n3
                            << ") refused but gave " << nodes << "/" << elems;
            }
            continue;
          }
          ++built;
          const std::string e = check(frommapped(m, nodes, elems, false), false, promised(s, c));
          if (!e.empty() && ++failures <= 20)
            ADD_FAILURE() << "sub-pattern " << s << " (" << n1 << "," << n2 << "," << n3 << "): " << e;
        }
  }
  EXPECT_EQ(failures, 0);
  EXPECT_GT(built, 2000);
  EXPECT_GT(refused, 500);
}

TEST(RowPatternSweep, TriangleGridCoversTheTriangle) {
  for (int32_t n1 = 0; n1 <= 10; ++n1)
    for (int32_t n2 = 0; n2 <= 10; ++n2) {
      RowCounts c;
      c.n1 = n1, c.n2 = n2;
      MappedMesh m = mesh();
      int32_t nodes = 0, elems = 0;
      trianglegridelements(c, m, elems);
      trianglegridnodes(c, m, nodes);
      EXPECT_EQ(nodes, (n2 + 1) * (n1 + 2) + 1);
      EXPECT_EQ(elems, (n1 + 1) * (n2 + 1));
      Sides s;
      s.c[0] = n1, s.c[1] = n2, s.c[2] = n2;
      EXPECT_EQ(check(frommapped(m, nodes, elems, true), true, s), "") << n1 << "," << n2;
    }
}

std::vector<int32_t> words(const MappedMesh& m, int32_t e, int32_t n = 5) {
  return std::vector<int32_t>(m.row(e), m.row(e) + n);
}

TEST(RowPatterns, NamedExamples) {
  MappedMesh m = mesh();
  int32_t nodes = 0, elems = 0;
  RowCounts c;
  // Triangle grid without inner nodes: the three corners and one triangle.
  trianglegridelements(c, m, elems);
  trianglegridnodes(c, m, nodes);
  EXPECT_EQ(nodes, 3);
  EXPECT_EQ(words(m, 1, 4), (std::vector<int32_t>{30, 1, 2, 3}));
  EXPECT_FLOAT_EQ(m.point(3)[1], 1.0f);

  // Growing rows 3, 4, 5 nodes: seven elements, a triangle first (type 40) or last (-40)
  // in each band.
  c.n1 = 1, c.n2 = 1;
  for (int32_t type : {40, -40}) {
    growingrownodes(c, m, nodes);
    growingrowelements(c, type, m, elems);
    EXPECT_EQ(nodes, 12);
    ASSERT_EQ(elems, 7);
    const std::vector<int32_t> tri = type > 0 ? std::vector<int32_t>{1, 4} : std::vector<int32_t>{3, 7};
    for (int32_t e = 1; e <= 7; ++e)
      EXPECT_EQ(m.row(e)[0], (e == tri[0] || e == tri[1]) ? 30 : 40) << type << " " << e;
  }
  // Sub-pattern 3: triangles only, 2i - 1 per band with i lower nodes.
  growingrowelements(c, 30, m, elems);
  EXPECT_EQ(elems, 5 + 7);
  for (int32_t e = 1; e <= elems; ++e) EXPECT_EQ(m.row(e)[0], 30);

  // Tapered rows 4, 3, 2, 1, 1 inner nodes; type 40 puts the triangles at the right end.
  c = RowCounts{};
  c.n1 = 4, c.n2 = 3, c.n3 = 1;
  taperedrownodes(c, m, nodes);
  taperedrowelements(c, 40, m, elems);
  EXPECT_EQ(nodes, 6 + 5 + 4 + 3 + 3);
  std::vector<int32_t> tris;
  for (int32_t e = 1; e <= elems; ++e)
    if (m.row(e)[0] == 30) tris.push_back(e);
  EXPECT_EQ(tris, (std::vector<int32_t>{5, 9, 12}));
  // Equal counts: every row graded with r3.
  c = RowCounts{};
  c.n1 = c.n3 = 3, c.n2 = 2, c.r1 = 1, c.r3 = 2;
  taperedrownodes(c, m, nodes);
  const std::vector<float> want = gradedvalues(3, 2.0f, 0);
  for (int32_t row = 0; row < 4; ++row)
    for (int32_t k = 0; k < 5; ++k) EXPECT_FLOAT_EQ(m.point(row * 5 + k + 1)[0], want[k]);

  // Shrinking rows: n2 = n1 refused; n2 = n1 - 1 leaves the top without inner nodes.
  c = RowCounts{};
  c.n1 = c.n2 = 3;
  shrinkingrowmesh(c, 40, m, nodes, elems);
  EXPECT_EQ(nodes + elems, 0);
  c.n2 = 2;
  shrinkingrowmesh(c, 40, m, nodes, elems);
  EXPECT_EQ(nodes, 5 + 4 + 3 + 2);

  // Doubling rows 3, 5, 9 nodes; type 30 gives three triangles per lower interval.
  c = RowCounts{};
  c.n1 = c.n2 = 1;
  doublingrownodes(c, m, nodes);
  doublingrowelements(c, 30, m, elems);
  EXPECT_EQ(nodes, 17);
  EXPECT_EQ(elems, 3 * (2 + 4));
  // Tripling from no inner nodes: 2 + 2 + 4 nodes, four quadrilaterals.
  c = RowCounts{};
  triplingrownodes(c, m, nodes);
  triplingrowelements(c, 40, m, elems);
  EXPECT_EQ(nodes, 8);
  EXPECT_EQ(elems, 4);
  c.n1 = 2, c.n2 = 1;
  triplingrowelements(c, 40, m, elems);
  EXPECT_EQ(elems, 2 * 3 * (9 - 1));
  // Corner band without inner nodes: the four corners and one quadrilateral.
  c = RowCounts{};
  cornerbandnodes(c, m, nodes);
  cornerbandelements(c, 40, m, elems);
  EXPECT_EQ(nodes, 4);
  EXPECT_EQ(words(m, 1), (std::vector<int32_t>{40, 1, 2, 4, 3}));
  c.n1 = 5;
  cornerbandnodes(c, m, nodes);
  cornerbandelements(c, 40, m, elems);
  EXPECT_EQ(nodes, 3 * 5 + 4);
  EXPECT_EQ(elems, 2 * 5 + 1);
}

TEST(RowPatterns, ExtrusionIntoLayers) {
  MappedMesh m = mesh(12);
  int32_t nodes = 0, elems = 0;
  RowCounts c;
  // A single quadrilateral face.
  MappedMesh q = mesh(12);
  cornerbandnodes(c, q, nodes);
  cornerbandelements(c, 40, q, elems);
  extrudelayers(q, elems, nodes, 1.0f, 2);
  EXPECT_EQ(nodes, 16);
  ASSERT_EQ(elems, 3);
  for (int32_t lev = 0; lev < 4; ++lev)
    for (int32_t k = 1; k <= 4; ++k)
      EXPECT_NEAR(q.point(lev * 4 + k)[2], lev / 3.0, 1e-6);
  EXPECT_EQ(words(q, 2, 9), (std::vector<int32_t>{80, 5, 6, 8, 7, 9, 10, 12, 11}));
  // Triangles become wedges; a ratio not above 0 is 1.
  RowCounts t;
  t.n1 = 1;
  trianglegridelements(t, m, elems);
  trianglegridnodes(t, m, nodes);
  const int32_t faceelems = elems, facenodes = nodes;
  extrudelayers(m, elems, nodes, -3.0f, 0);
  EXPECT_EQ(nodes, 2 * facenodes);
  EXPECT_EQ(elems, faceelems);
  EXPECT_EQ(words(m, 1, 7), (std::vector<int32_t>{60, 1, 2, 4, 1 + facenodes, 2 + facenodes, 4 + facenodes}));
}

struct TransitionCase {
  int32_t sub, n1, n2, n3;
  int32_t nodes, quads, triangles;
};

TEST(TransitionPatterns, NamedCountsOfNodesAndElements) {
  const TransitionCase cases[] = {
      {23, 1, 1, 3, 14, 8, 0},   {23, 1, 1, 5, 0, 0, 0},     {23, 1, 2, 15, 55, 42, 0},
      {26, 2, 2, 0, 41, 31, 0},  {26, 1, 1, 0, 21, 13, 2},   {25, 2, 2, 0, 29, 19, 0},
      {25, 1, 1, 0, 16, 8, 2},   {24, 4, 4, 0, 28, 17, 0},   {24, 5, 4, 0, 32, 19, 2},
      {24, 3, 4, 0, 0, 0, 0},
  };
  for (const auto& tc : cases) {
    RowCounts c;
    c.n1 = tc.n1, c.n2 = tc.n2, c.n3 = tc.n3;
    MappedMesh m = mesh();
    int32_t nodes = 0, elems = 0;
    quadrowpattern(tc.sub, c, m, nodes, elems);
    int32_t tris = 0;
    for (int32_t e = 1; e <= elems; ++e) tris += m.row(e)[0] == 30;
    EXPECT_EQ(nodes, tc.nodes) << tc.sub << " " << tc.n1 << " " << tc.n2;
    EXPECT_EQ(elems - tris, tc.quads) << tc.sub << " " << tc.n1 << " " << tc.n2;
    EXPECT_EQ(tris, tc.triangles) << tc.sub << " " << tc.n1 << " " << tc.n2;
  }
}

TEST(TransitionPatterns, DoublingBandsPutEdgeTwoNodesWhereTheBandsAre) {
  MappedMesh m = mesh();
  int32_t nodes = 0, elems = 0;
  // Three coarse intervals: the second node on edge 2 at mid-height of the doubling band.
  doublingbandpattern(2, 1, 5, 1.0f, m, nodes, elems);
  std::vector<float> right;
  for (int32_t k = 1; k <= nodes; ++k)
    if (std::fabs(m.point(k)[0] - 1) < 1e-6f) right.push_back(m.point(k)[1]);
  std::sort(right.begin(), right.end());
  EXPECT_EQ(right, (std::vector<float>{0.0f, 0.5f, 0.75f, 1.0f}));
  // Graded band heights: the last band r2 times the first.
  doublingbandpattern(1, 2, 3, 2.0f, m, nodes, elems);
  std::vector<float> left;
  for (int32_t k = 1; k <= nodes; ++k)
    if (std::fabs(m.point(k)[0]) < 1e-6f) left.push_back(m.point(k)[1]);
  std::sort(left.begin(), left.end());
  ASSERT_EQ(left.size(), 4u);
  EXPECT_NEAR((left[3] - left[2]) / (left[1] - left[0]), 2.0, 1e-5);
}

}  // namespace
