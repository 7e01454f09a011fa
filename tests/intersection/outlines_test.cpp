// Outline building and the visibility of a group on hand-made groups of integer points:
// which faces merge into one outline, the cases that keep them apart, the dissolution of
// ragged outlines and the thinning along the group border; then what the group's
// processing makes of uncovered, buried and partly hidden faces, and the sliver clean-up
// of the cutting.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "cpprout/intersection/outlinecut.h"

namespace {

struct Group {
  std::vector<GroupPoint> pts{GroupPoint{}};
  std::vector<int32_t> faces;
  int32_t point(int32_t x, int32_t y, int32_t depth = 0) {
    pts.push_back({x, y, depth});
    return static_cast<int32_t>(pts.size()) - 1;
  }
  void face(int32_t a, int32_t b, int32_t c, int32_t d = 0) { faces.insert(faces.end(), {a, b, c, d}); }
  int32_t facecount() const { return static_cast<int32_t>(faces.size() / 4); }
  GroupOutlines outlines(int32_t maxfaces = 1000) const {
    std::vector<int32_t> boxes;
    const int32_t box[4] = {-16000, 16000, -16000, 16000};
    GroupOutlines o;
    buildoutlines(pts.data(), static_cast<int32_t>(pts.size()) - 1, faces.data(), facecount(), boxes, box,
                  maxfaces, o);
    return o;
  }
  // Grid of nx x ny squares of side s from (x0, y0).
  void grid(int32_t nx, int32_t ny, int32_t s, int32_t x0 = 0, int32_t y0 = 0) {
    std::vector<int32_t> p;
    for (int32_t j = 0; j <= ny; ++j)
      for (int32_t i = 0; i <= nx; ++i) p.push_back(point(x0 + i * s, y0 + j * s));
    for (int32_t j = 0; j < ny; ++j)
      for (int32_t i = 0; i < nx; ++i) {
        const int32_t a = p[static_cast<size_t>(j * (nx + 1) + i)];
        face(a, a + 1, a + nx + 2, a + nx + 1);
      }
  }
};

double signedarea(const std::vector<GroupPoint>& pts, const std::vector<int32_t>& closed) {
  double a = 0;
  for (size_t k = 0; k + 1 < closed.size(); ++k) {
    const GroupPoint &p = pts[static_cast<size_t>(closed[k])], &q = pts[static_cast<size_t>(closed[k + 1])];
    a += double(p.x) * q.y - double(q.x) * p.y;
  }
  return a / 2;
}

TEST(Outlines, WhichFacesMerge) {
  struct Case {
    const char* name;
    Group g;
    std::vector<size_t> nodes;  // node count (closed) of each outline
  };
  std::vector<Case> cases;
  {
    Group g;
    const int32_t a = g.point(0, 0), b = g.point(1000, 0), c = g.point(0, 1000);
    const int32_t d = g.point(3000, 0), e = g.point(4000, 0), f = g.point(3000, 1000);
    g.face(a, b, c);
    g.face(d, e, f);
    cases.push_back({"faces sharing no side", g, {4, 4}});
  }
  {
    Group g;
    const int32_t a = g.point(0, 0), b = g.point(1000, 0), c = g.point(1000, 1000), d = g.point(0, 1000);
    g.face(a, b, c);
    g.face(a, c, d);
    cases.push_back({"two triangles sharing a side", g, {5}});
  }
  {
    Group g;
    g.grid(2, 2, 1000);
    cases.push_back({"2 x 2 squares", g, {9}});
  }
  {
    Group g;  // three triangles on the side a-b
    const int32_t a = g.point(0, 0), b = g.point(1000, 0), c = g.point(500, 1000), d = g.point(500, -1000),
                  e = g.point(400, 2000);
    g.face(a, b, c);
    g.face(b, a, d);
    g.face(a, b, e);
    cases.push_back({"a side of three faces connects none", g, {4, 4, 4}});
  }
  {
    Group g;  // the second triangle runs the shared side the same way (it overlaps the first)
    const int32_t a = g.point(0, 0), b = g.point(1000, 0), c = g.point(500, 1000), d = g.point(200, 600);
    g.face(a, b, c);
    g.face(a, b, d);
    cases.push_back({"a flipped neighbour is not merged", g, {4, 4}});
  }
  {
    Group g;  // a ring of four squares around a hole: the last would close the ring
    g.grid(3, 3, 1000);
    g.faces.erase(g.faces.begin() + 4 * 4, g.faces.begin() + 4 * 5);  // the middle square
    cases.push_back({"a ring does not close on itself", g, {}});
  }
  {
    Group g;
    g.grid(20, 1, 1000);
    cases.push_back({"a strip of 20 squares stays one outline", g, {43}});
  }
  {
    Group g;
    g.grid(21, 1, 1000);
    cases.push_back({"a strip of 21 squares is too ragged", g, std::vector<size_t>(21, 5)});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const GroupOutlines o = c.g.outlines();
    std::vector<int32_t> seen(static_cast<size_t>(c.g.facecount()), 0);
    for (size_t i = 0; i < o.outlines.size(); ++i) {
      const Outline& l = o.outlines[i];
      ASSERT_GE(l.nodes.size(), 4u);
      EXPECT_EQ(l.nodes.front(), l.nodes.back());
      EXPECT_GT(signedarea(c.g.pts, l.nodes), 0);  // counter-clockwise
      for (int32_t f : l.faces) {
        ++seen[static_cast<size_t>(f)];
        EXPECT_EQ(o.faceoutline[static_cast<size_t>(f)], static_cast<int32_t>(i));
      }
      // The outline is simple: no point twice.
      std::vector<int32_t> points(l.nodes.begin(), l.nodes.end() - 1);
      std::sort(points.begin(), points.end());
      EXPECT_EQ(std::adjacent_find(points.begin(), points.end()), points.end());
    }
    for (int32_t n : seen) EXPECT_EQ(n, 1);  // every face in exactly one outline
    if (!c.nodes.empty()) {
      ASSERT_EQ(o.outlines.size(), c.nodes.size());
      for (size_t i = 0; i < c.nodes.size(); ++i) EXPECT_EQ(o.outlines[i].nodes.size(), c.nodes[i]);
    } else {
      EXPECT_GE(o.outlines.size(), 2u);
    }
  }
}

TEST(Outlines, OneFacePerOutlineWhenAsked) {
  Group g;
  g.grid(2, 2, 1000);
  const GroupOutlines o = g.outlines(1);
  ASSERT_EQ(o.outlines.size(), 4u);
  for (const Outline& l : o.outlines) EXPECT_EQ(l.nodes.size(), 5u);
}

TEST(Outlines, RunsAlongTheGroupBorderCollapseToTheirEnds) {
  Group g;
  g.grid(4, 1, 1000, 0, -16000);  // the bottom side lies on the group's border
  const GroupOutlines o = g.outlines();
  ASSERT_EQ(o.outlines.size(), 1u);
  int32_t onborder = 0;
  for (int32_t p : o.outlines[0].nodes) onborder += g.pts[static_cast<size_t>(p)].y == -16000;
  // Of the five points along the border its two ends remain (the first point also closes
  // the list when it lies there).
  EXPECT_LE(onborder, 3);
  EXPECT_LT(o.outlines[0].nodes.size(), 11u);
}

TEST(Orientation, RelativeTolerance) {
  const GroupPoint a{0, 0, 0}, b{1000, 0, 0};
  EXPECT_EQ(orientrel(a, b, {500, 200, 0}), 1);
  EXPECT_EQ(orientrel(a, b, {500, -200, 0}), -1);
  // Within 10 units per length of the longer vector: collinear, beyond b or behind a.
  EXPECT_EQ(orientrel(a, b, {2000, 5, 0}), 3);
  EXPECT_EQ(orientrel(a, b, {-500, 5, 0}), 0);
  EXPECT_EQ(orientrel(a, b, {2000, 30, 0}), 1);
}

// The group's processing on points, faces and depths in whole units.
struct Picture {
  Group g;
  std::vector<int32_t> codes;
  GroupResult run() const {
    GroupData d;
    d.points = g.pts;
    d.pointcount = static_cast<int32_t>(g.pts.size()) - 1;
    d.faces = g.faces;
    d.facecount = g.facecount();
    d.codes = codes.empty() ? std::vector<int32_t>(g.faces.size(), 0) : codes;
    for (int32_t f = 1; f <= d.facecount; ++f) d.sources.push_back(f);
    d.rect[0] = d.rect[2] = -16000;
    d.rect[1] = d.rect[3] = 16000;
    GroupResult r;
    processgroup(d, r);
    return r;
  }
};

double area(const GroupResult& r, int32_t source) {
  double total = 0;
  for (size_t i = 0; i < r.sources.size(); ++i) {
    if (r.sources[i] != source) continue;
    std::vector<std::array<double, 2>> p;
    for (int k = 0; k < 4; ++k)
      if (r.faces[4 * i + k] >= 0) p.push_back({r.points[3 * r.faces[4 * i + k]], r.points[3 * r.faces[4 * i + k] + 1]});
    double a = 0;
    for (size_t k = 0; k < p.size(); ++k) a += p[k][0] * p[(k + 1) % p.size()][1] - p[(k + 1) % p.size()][0] * p[k][1];
    total += a / 2;
  }
  return total;
}

TEST(GroupVisibility, UncoveredFacesComeBackWholeWithTheirCodes) {
  Picture p;
  const int32_t a = p.g.point(0, 0), b = p.g.point(4000, 0), c = p.g.point(4000, 4000), d = p.g.point(0, 4000);
  const int32_t e = p.g.point(6000, 0, 500), f = p.g.point(9000, 0, 500), h = p.g.point(6000, 3000, 500);
  p.g.face(a, b, c, d);
  p.g.face(e, f, h);
  p.codes = {11, 12, 13, 14, 21, 22, 23, 0};
  const GroupResult r = p.run();
  ASSERT_EQ(r.sources.size(), 2u);
  EXPECT_EQ(r.codes, p.codes);
  EXPECT_DOUBLE_EQ(area(r, 1), 16e6);
  EXPECT_DOUBLE_EQ(area(r, 2), 4.5e6);
}

TEST(GroupVisibility, AFaceInsideANearerOneIsBuried) {
  Picture p;
  p.g.grid(1, 1, 8000);                                                         // depth 0
  const int32_t a = p.g.point(2000, 2000, -300), b = p.g.point(4000, 2000, -300), c = p.g.point(2000, 4000, -300);
  p.g.face(a, b, c);
  const GroupResult r = p.run();
  ASSERT_EQ(r.sources.size(), 1u);
  EXPECT_EQ(r.sources[0], 1);
}

// The nearer triangle lies wholly inside the farther square: the cut starts with a fan
// around the triangle's first node, and the square's pieces leave a triangular hole.
TEST(GroupVisibility, AHoleCutByAnOccluderInsideTheFace) {
  Picture p;
  p.g.grid(1, 1, 8000);  // depth 0
  const int32_t a = p.g.point(2000, 2000, 300), b = p.g.point(5000, 2500, 300), c = p.g.point(3000, 5000, 300);
  p.g.face(a, b, c);
  p.codes = {1, 2, 3, 4, 5, 6, 7, 0};
  const GroupResult r = p.run();
  const double hole = 0.5 * (3000.0 * 3000 - 500.0 * 1000);
  EXPECT_NEAR(area(r, 2), hole, 1);
  EXPECT_NEAR(area(r, 1), 64e6 - hole, 64e6 * 1e-4);
  // The square keeps its own edges' codes; the edges made by the cut are -1.
  for (size_t i = 0; i < r.sources.size(); ++i)
    for (int k = 0; k < 4; ++k)
      if (r.sources[i] == 1 && r.faces[4 * i + k] >= 0) {
        const int32_t code = r.codes[4 * i + k];
        EXPECT_TRUE(code == -1 || (code >= 1 && code <= 4)) << code;
      }
}

// Slivers of a cut: dropped, or kept as the line of an edge that is a real edge.
TEST(CutSlivers, DroppedOrKeptAsALine) {
  struct Case {
    const char* name;
    std::vector<GroupPoint> pts;  // corners a, b, c
    int32_t codes[3];
    FragmentSide side;            // after the clean-up
    int32_t line[2];              // corners 1 and 2 of a line remnant
  };
  using enum FragmentSide;
  const Case cases[] = {
      {"a proper triangle stays", {{0, 0, 0}, {1000, 0, 0}, {0, 1000, 0}}, {-1, -1, -1}, Undecided, {0, 0}},
      {"thin, no real edge: dropped", {{0, 0, 0}, {5000, 0, 0}, {2500, 4, 0}}, {-1, -1, -1}, Inside, {0, 0}},
      {"thin with a real long edge: kept as its line", {{0, 0, 0}, {5000, 0, 0}, {2500, 4, 0}}, {7, -1, -1}, Sliver, {2, 3}},
      {"clockwise: a sliver whatever its size", {{0, 0, 0}, {0, 3000, 0}, {3000, 0, 0}}, {-1, -1, -1}, Inside, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CutWork w;
    for (const GroupPoint& q : c.pts) w.pool.addpoint(q.x, q.y, q.depth);
    CutFragment f;
    f.corner[0] = 1;
    f.corner[1] = 2;
    f.corner[2] = 3;
    for (int k = 0; k < 3; ++k) f.code[k] = c.codes[k];
    f.side = Undecided;
    f.walk = -1;
    w.addfragment(f);
    cleanslivers(w, 1);
    EXPECT_EQ(w.frag(1).side, c.side);
    if (c.side == Sliver) {
      EXPECT_EQ(w.frag(1).corner[0], c.line[0]);
      EXPECT_EQ(w.frag(1).corner[1], c.line[1]);
      EXPECT_EQ(w.frag(1).code[0], 7);
    }
  }
}

}  // namespace
