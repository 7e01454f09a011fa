// Integer predicates of the hidden-surface library: tolerance tables and exactness at the
// extremes of the group coordinate range against 128-bit oracles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "cpprout/intersection/cornerclass.h"
#include "cpprout/intersection/crosssegments.h"
#include "cpprout/intersection/cutpredicates.h"

namespace {

using I128 = __int128;

// Points 1..n from the list.
std::vector<GroupPoint> pts(std::initializer_list<GroupPoint> list) {
  std::vector<GroupPoint> v{GroupPoint{}};
  v.insert(v.end(), list.begin(), list.end());
  return v;
}

// Segments 1-2 and 3-4 of p.
SegmentCrossing firstfour(const std::vector<GroupPoint>& p) {
  return {.pts = p.data(), .e = 1, .f = 2, .g = 3, .h = 4};
}

struct SideCase {
  const char* name;
  GroupPoint a, b, c;
  int32_t s, p, plains, plainp;
};

TEST(SideTest, ToleranceTable) {
  const SideCase cases[] = {
      {"2 off over 100 is collinear", {0, 0, 0}, {100, 0, 0}, {50, 2, 0}, 0, 0, 0, 0},
      {"3 off over 100 is left", {0, 0, 0}, {100, 0, 0}, {50, 3, 0}, 1, 0, 1, 0},
      {"3 off over 100 is right", {0, 0, 0}, {100, 0, 0}, {50, -3, 0}, -1, 0, -1, 0},
      {"behind a", {0, 0, 0}, {100, 0, 0}, {-40, 1, 0}, 0, -1, 0, -1},
      {"beyond b on a long side", {0, 0, 0}, {100, 0, 0}, {140, 1, 0}, 0, 1, 0, 1},
      {"just beyond b on a short side is re-based", {0, 0, 0}, {10, 0, 0}, {12, 0, 0}, 0, -1, 0, 1},
      {"between on a short side", {0, 0, 0}, {10, 0, 0}, {4, 0, 0}, 0, 0, 0, 0},
  };
  for (const SideCase& c : cases) {
    const auto p = pts({c.a, c.b, c.c});
    int32_t s = 9, q = 9;
    sidetest(p.data(), 1, 2, 3, s, q);
    EXPECT_EQ(s, c.s) << c.name;
    EXPECT_EQ(q, c.p) << c.name;
    sidetestplain(p.data(), 1, 2, 3, s, q);
    EXPECT_EQ(s, c.plains) << c.name;
    EXPECT_EQ(q, c.plainp) << c.name;
  }
  // Equal point numbers give 0, 0; equal coordinates under other numbers do not count.
  const auto p = pts({{0, 0, 0}, {100, 0, 0}, {0, 0, 0}});
  int32_t s = 9, q = 9;
  sidetest(p.data(), 1, 1, 2, s, q);
  EXPECT_EQ(s, 0);
  EXPECT_EQ(q, 0);
  sidetest(p.data(), 1, 2, 3, s, q);
  EXPECT_EQ(s, 0);
  EXPECT_EQ(q, 0);  // at a's place: collinear, not behind a
}

TEST(AlongTest, ToleranceThree) {
  const auto p = pts({{0, 0, 0}, {100, 0, 0}, {103, 0, 0}, {104, 0, 0}, {50, 0, 0}, {-5, 0, 0},
                      {96, 0, 0}});
  EXPECT_EQ(alongtest(p.data(), 1, 2, 2), 2);
  EXPECT_EQ(alongtest(p.data(), 1, 2, 3), 2);  // n_ab + 3
  EXPECT_EQ(alongtest(p.data(), 1, 2, 4), 1);  // n_ab + 4
  EXPECT_EQ(alongtest(p.data(), 1, 2, 5), 3);
  EXPECT_EQ(alongtest(p.data(), 1, 2, 6), -1);
  EXPECT_EQ(alongtest(p.data(), 1, 2, 7), 3);  // 4 short of b
  EXPECT_EQ(alongtest(p.data(), 1, 2, 1), -1);
}

TEST(PointPool, DuplicateSearchAndPenetrationList) {
  CutPointPool pool;
  const int32_t a = pool.addpoint(100, 100, 50);
  EXPECT_EQ(pool.findoraddpoint(104, 96, 56), a);
  EXPECT_EQ(pool.findoraddpoint(104, 96, 57), a + 1);  // 7 in depth: a new point
  pool.outlinestart = a + 2;  // the search starts at the outline start mark
  EXPECT_EQ(pool.findoraddpoint(100, 100, 50), a + 2);
  for (int32_t k = 1; k <= 499; ++k) pool.addpenpoint(k);
  EXPECT_EQ(pool.pencapacity, 500);
  pool.addpenpoint(500);
  EXPECT_EQ(pool.pencapacity, 700);
  EXPECT_EQ(pool.pencount, 500);
  for (int32_t k = 1; k <= 500; ++k) ASSERT_EQ(pool.penpoints[k], k);
  pool.clearpenetrationlist();
  EXPECT_EQ(pool.pencount, 0);
  EXPECT_EQ(pool.pencapacity, 0);
}

// The duplicate search against a plain scan from the outline start mark, on clustered
// points (many within the 4/4/6 tolerance of each other, on both sides of zero), with points
// given up front, points appended without the search and the mark moved forwards and back.
TEST(PointPool, DuplicateSearchAgreesWithAScanFromTheMark) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int32_t> centre(-60, 60), jitter(-6, 6), op(0, 99);
  CutPointPool pool;
  std::vector<GroupPoint> ref{GroupPoint{}};
  for (int32_t k = 0; k < 40; ++k) ref.push_back({centre(rng), centre(rng), jitter(rng)});
  pool.points = ref;
  pool.count = 40;
  int32_t mark = 0;
  for (int32_t step = 0; step < 20000; ++step) {
    const int32_t o = op(rng);
    if (o < 2) {
      mark = o == 0 ? static_cast<int32_t>(ref.size()) - 1 : std::uniform_int_distribution<int32_t>(0, mark)(rng);
      pool.outlinestart = mark;
      continue;
    }
    const int32_t x = 8 * (centre(rng) / 8) + jitter(rng), y = 8 * (centre(rng) / 8) + jitter(rng), z = jitter(rng);
    if (o < 10) {
      ref.push_back({x, y, z});
      ASSERT_EQ(pool.addpoint(x, y, z), static_cast<int32_t>(ref.size()) - 1);
      continue;
    }
    int32_t want = 0;
    for (int32_t k = std::max(mark, 1); k < static_cast<int32_t>(ref.size()) && want == 0; ++k)
      if (std::abs(x - ref[k].x) <= 4 && std::abs(y - ref[k].y) <= 4 && std::abs(z - ref[k].depth) <= 6) want = k;
    if (want == 0) {
      ref.push_back({x, y, z});
      want = static_cast<int32_t>(ref.size()) - 1;
    }
    ASSERT_EQ(pool.findoraddpoint(x, y, z), want) << "step " << step << " at " << x << " " << y << " " << z;
    ASSERT_EQ(pool.count, static_cast<int32_t>(ref.size()) - 1);
  }
}

// 128-bit oracle of the side test without re-basing.
int32_t oracleside(const GroupPoint& a, const GroupPoint& b, const GroupPoint& c) {
  const I128 cr = I128(int64_t(b.x) - a.x) * (int64_t(c.y) - a.y) -
                  I128(int64_t(b.y) - a.y) * (int64_t(c.x) - a.x);
  const I128 l1 = I128(std::llabs(int64_t(b.x) - a.x)) + std::llabs(int64_t(b.y) - a.y);
  const I128 l2 = I128(std::llabs(int64_t(c.x) - a.x)) + std::llabs(int64_t(c.y) - a.y);
  const I128 m = l1 > l2 ? l1 : l2;
  const I128 acr = cr < 0 ? -cr : cr;
  if (acr > 2 * m) return cr > 0 ? 1 : -1;
  return 0;
}

int32_t oracleorient(const GroupPoint& a, const GroupPoint& b, const GroupPoint& c) {
  const I128 cr = I128(int64_t(b.x) - a.x) * (int64_t(c.y) - a.y) -
                  I128(int64_t(b.y) - a.y) * (int64_t(c.x) - a.x);
  const I128 lb = I128(std::llabs(int64_t(b.x) - a.x)) + std::llabs(int64_t(b.y) - a.y);
  const I128 lc = I128(std::llabs(int64_t(c.x) - a.x)) + std::llabs(int64_t(c.y) - a.y);
  const I128 acr = cr < 0 ? -cr : cr;
  if (acr >= 3 * (lb > lc ? lb : lc)) return cr >= 0 ? 1 : -1;
  const I128 dot = I128(int64_t(b.x) - a.x) * (int64_t(c.x) - a.x) +
                   I128(int64_t(b.y) - a.y) * (int64_t(c.y) - a.y);
  if (dot > 0) return lc >= lb ? 3 : 2;
  return 0;
}

TEST(SideTest, ExactAtTheCoordinateLimits) {
  const int32_t L = kGroupCoordLimit;
  std::mt19937 rng(7);
  std::uniform_int_distribution<int32_t> any(-L, L), pick(0, 4);
  const int32_t extremes[5] = {-L, L, -L + 1, L - 1, 0};
  int32_t collinear = 0;
  for (int iter = 0; iter < 20000; ++iter) {
    auto coord = [&]() { return iter % 3 == 0 ? extremes[pick(rng)] : any(rng); };
    GroupPoint a{coord(), coord(), 0}, b{coord(), coord(), 0}, c{coord(), coord(), 0};
    if (iter % 4 == 1) {
      // Exactly collinear or touching: c on the line through a and b.
      const int32_t t = pick(rng);
      c = t == 0 ? a : (t == 1 ? b : GroupPoint{int32_t((int64_t(a.x) + b.x) / 2), int32_t((int64_t(a.y) + b.y) / 2), 0});
      if (t >= 2 && ((int64_t(a.x) + b.x) % 2 != 0 || (int64_t(a.y) + b.y) % 2 != 0)) c = a;
    }
    const auto p = pts({a, b, c});
    int32_t s, q;
    sidetestplain(p.data(), 1, 2, 3, s, q);
    ASSERT_EQ(s, oracleside(a, b, c)) << a.x << ' ' << a.y << ' ' << b.x << ' ' << b.y << ' ' << c.x << ' ' << c.y;
    ASSERT_EQ(orient3(a, b, c), oracleorient(a, b, c));
    collinear += s == 0;
  }
  EXPECT_GT(collinear, 1000);
}

TEST(CrossSegments, CodeTable) {
  struct Case {
    const char* name;
    GroupPoint e, f, g, h;
    int32_t code;
  };
  const Case cases[] = {
      {"x-ranges 3 apart", {0, 0, 0}, {100, 100, 0}, {103, 0, 0}, {200, 100, 0}, -1},
      {"proper crossing", {0, 0, 0}, {100, 100, 0}, {0, 100, 0}, {100, 0, 0}, 0},
      {"E near G", {0, 0, 0}, {100, 100, 0}, {2, 1, 0}, {100, 0, 0}, 1},
      {"F near H", {0, 0, 0}, {100, 100, 0}, {0, 100, 0}, {101, 101, 0}, 4},
      {"EF of L1 length 10", {50, 45, 0}, {55, 50, 0}, {0, 100, 0}, {100, 0, 0}, -1},
      {"both nearly vertical", {0, 0, 0}, {2, 100, 0}, {1, 10, 0}, {3, 110, 0}, -1},
      {"nearly parallel", {0, 0, 0}, {1000, 1000, 0}, {0, 5, 0}, {1000, 1005, 0}, -1},
      {"crossing at G", {0, 0, 0}, {100, 0, 0}, {50, 1, 0}, {50, 100, 0}, 5},
      {"crossing at E", {50, 1, 0}, {50, 100, 0}, {0, 0, 0}, {100, 0, 0}, 7},
      {"vertical with horizontal", {50, -50, 0}, {50, 50, 0}, {0, 0, 0}, {100, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    const auto p = pts({c.e, c.f, c.g, c.h});
    SegmentCrossing s = firstfour(p);
    EXPECT_EQ(crosssegments(s), c.code) << c.name;
  }
  // Shared point numbers come first, before any geometry.
  const auto p = pts({{0, 0, 0}, {100, 100, 0}, {100, 0, 0}});
  SegmentCrossing shared{.pts = p.data(), .e = 1, .f = 2, .g = 1, .h = 3};
  EXPECT_EQ(crosssegments(shared), 1);
  SegmentCrossing ends{.pts = p.data(), .e = 1, .f = 2, .g = 3, .h = 2};
  EXPECT_EQ(crosssegments(ends), 4);
  // The renumbered codes and the order seen from GH.
  const auto q = pts({{50, 1, 10}, {50, 100, 10}, {0, 0, 0}, {100, 0, 0}});
  SegmentCrossing atE = firstfour(q);
  crosssegmentsf(atE);
  EXPECT_EQ(atE.code, 1);   // at E
  EXPECT_EQ(atE.order, -1);  // EF in front
  crosssegmentsf(shared);
  EXPECT_EQ(shared.code, 6);  // E = G
}

TEST(CrossSegments, DepthsAndOrderAtTheCrossing) {
  // EF rises in depth from 0 to 1000, GH lies at depth 200.
  const auto p = pts({{-500, -500, 0}, {500, 500, 1000}, {-500, 500, 200}, {500, -500, 200}});
  SegmentCrossing s = firstfour(p);
  ASSERT_EQ(crosssegments(s), 0);
  EXPECT_EQ(s.x, 0);
  EXPECT_EQ(s.y, 0);
  EXPECT_EQ(s.depthef, 500);
  EXPECT_EQ(s.depthgh, 200);
  EXPECT_EQ(s.order, 1);
}

TEST(CrossSegments, LongFlatSegmentsWithoutOverflow) {
  // (R.y - P.y) c a = 8 x 30000 x 30000 exceeds 32 bits within the group range.
  const auto p = pts({{-15000, 0, 0}, {15000, 8, 0}, {-15000, 8, 100}, {15000, 0, 100}});
  SegmentCrossing s = firstfour(p);
  ASSERT_EQ(crosssegments(s), 0);
  EXPECT_LE(std::abs(s.x), 1);
  EXPECT_EQ(s.y, 4);
  EXPECT_EQ(s.depthgh, 100);
  EXPECT_EQ(s.order, -1);
}

TEST(CrossSegments, RandomCrossingsAgreeWithExactIntersection) {
  std::mt19937 rng(11);
  const int32_t L = 16000;
  std::uniform_int_distribution<int32_t> any(-L, L);
  int32_t checked = 0;
  for (int iter = 0; iter < 20000; ++iter) {
    GroupPoint e{any(rng), any(rng), any(rng)}, f{any(rng), any(rng), any(rng)};
    GroupPoint g{any(rng), any(rng), any(rng)}, h{any(rng), any(rng), any(rng)};
    const long double ux = f.x - e.x, uy = f.y - e.y, vx = h.x - g.x, vy = h.y - g.y;
    const long double den = ux * vy - uy * vx;
    const long double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
    if (std::fabs(den) < 0.3L * lu * lv || lu < 200 || lv < 200) continue;  // well-conditioned
    const long double t = ((g.x - e.x) * vy - (g.y - e.y) * vx) / den;
    const long double s = ((g.x - e.x) * uy - (g.y - e.y) * ux) / den;
    const auto p = pts({e, f, g, h});
    SegmentCrossing crossing = firstfour(p);
    const int32_t code = crosssegments(crossing);
    const int32_t x = crossing.x, y = crossing.y;
    const int32_t de = crossing.depthef, dg = crossing.depthgh;
    const long double margin = 20.0L / std::min(lu, lv);
    const bool inside = t > margin && t < 1 - margin && s > margin && s < 1 - margin;
    const bool outside = t < -margin || t > 1 + margin || s < -margin || s > 1 + margin;
    if (inside) {
      ASSERT_EQ(code, 0);
      const long double xe = e.x + t * ux, ye = e.y + t * uy;
      EXPECT_LE(std::fabs(x - xe) + std::fabs(y - ye), 4.0L);
      const long double dee = e.depth + t * (f.depth - e.depth);
      const long double dge = g.depth + s * (h.depth - g.depth);
      EXPECT_LE(std::fabs(de - dee), 8.0L + 4.0L * std::fabs(f.depth - e.depth) / lu);
      EXPECT_LE(std::fabs(dg - dge), 8.0L + 5.0L * std::fabs(h.depth - g.depth) / lv);
      ++checked;
    } else if (outside) {
      ASSERT_EQ(code, -1);
    }
  }
  EXPECT_GT(checked, 500);
}

// Face depth: four corners of one face with a steep depth gradient; the integer branch must
// not overflow 32 bits (depth difference x area term above 2^31).
TEST(CornerClass, FaceDepthAtWithoutOverflow) {
  const auto p = pts({{0, 0, -16000}, {700, 0, 16000}, {0, 700, 0}});
  const int32_t face[4] = {1, 2, 3, 0};
  const int32_t box[4] = {0, 700, 0, 700};
  const GroupFaces g{p.data(), face, box};
  for (int32_t x = 0; x <= 700; x += 50)
    for (int32_t y = 0; x + y <= 700; y += 50) {
      const long double exact = -16000.0L + x * (32000.0L / 700) + y * (16000.0L / 700);
      EXPECT_LE(std::fabs(facedepthat(g, 0, x, y) - exact), 1.0L) << x << ' ' << y;
    }
  // A degenerate apex triangle gives the apex depth.
  const auto q = pts({{0, 0, 77}, {100, 0, 5}, {200, 0, 9}});
  const GroupFaces flat{q.data(), face, box};
  EXPECT_EQ(facedepthat(flat, 0, 1, 1), 77);
}

TEST(CornerClass, FindFaceAtReportsTheSide) {
  const auto p = pts({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}, {200, 0, 0}});
  const int32_t faces[8] = {1, 2, 3, 4, 2, 5, 3, 0};
  const int32_t boxes[8] = {0, 100, 0, 100, 100, 200, 0, 100};
  const GroupFaces g{p.data(), faces, boxes};
  const int32_t list[2] = {0, 1};
  const FaceList l{list, 2};
  int32_t marker = -1;
  EXPECT_EQ(findfaceat(g, l, 50, 50, marker), 0);
  EXPECT_EQ(marker, 0);
  EXPECT_EQ(findfaceat(g, l, 50, 0, marker), 0);
  EXPECT_EQ(marker, 10);
  EXPECT_EQ(findfaceat(g, l, 150, 20, marker), 1);
  EXPECT_EQ(findfaceat(g, l, 250, 20, marker), -1);
}

// Corner relations of two outlines meeting at a shared corner point. A is the unit square's
// corner at the origin with its sides along +x and +y (interior in the first quadrant); B's
// corner is given by its previous and next points.
TEST(CornerClass, RelationTable) {
  // Points: 1 origin (shared corner), 2 (100,0), 3 (0,100), 4 (-100,0), 5 (0,-100),
  // 6 (100,100), 7 (50,100), 8 (100,50), 9 (-100, 100), 10 (100, -100).
  auto p = pts({{0, 0, 0}, {100, 0, 0}, {0, 100, 0}, {-100, 0, 0}, {0, -100, 0},
                {100, 100, 0}, {50, 100, 0}, {100, 50, 0}, {-100, 100, 0}, {100, -100, 0}});
  const int32_t faces[8] = {1, 2, 6, 3, 0, 0, 0, 0};
  const int32_t boxes[8] = {0, 100, 0, 100, 0, 0, 0, 0};
  const GroupFaces g{p.data(), faces, boxes};
  const int32_t list[1] = {0};
  const FaceList af{list, 1}, bf{list, 1};
  struct Case {
    const char* name;
    int32_t pb, nb;
    int32_t t;
  };
  // A's corner: previous point 3 (on +y), corner 1, next point 2 (on +x): counter-clockwise
  // interior is the first quadrant.
  const Case cases[] = {
      {"identical sides in the same directions", 3, 2, 4},
      {"sides along each other in opposite directions", 2, 3, 0},
      {"touching from outside (third quadrant)", 5, 4, 0},
      {"B's narrow corner inside A's", 7, 8, 2},
      {"corners overlapping by half (crossing)", 9, 6, 3},
  };
  for (const Case& c : cases) {
    CornerMeeting at{.pa = 3, .sa = 1, .na = 2, .afaces = af, .pb = c.pb, .sb = 1, .nb = c.nb,
                     .bfaces = bf, .t = -9, .o = -9};
    classifycorner(g, at);
    EXPECT_EQ(at.t, c.t) << c.name;
  }
}

TEST(CornerClass, CornerPositionByGeometryAndIdentity) {
  const auto p = pts({{0, 0, 0}, {100, 0, 0}, {0, 100, 0}, {150, 0, 0}, {50, 0, 10}, {50, 50, 0},
                      {-50, -50, 0}});
  const int32_t faces[4] = {1, 2, 3, 0};
  const int32_t boxes[4] = {0, 100, 0, 100};
  const GroupFaces g{p.data(), faces, boxes};
  const int32_t list[1] = {0};
  const FaceList l{list, 1};
  // Corner 3 -> 1 -> 2 (previous on +y, next on +x).
  int32_t d = 0;
  EXPECT_EQ(cornerposition(g, 3, 1, 2, l, 2, d), 2);   // the next point itself
  EXPECT_EQ(cornerposition(g, 3, 1, 2, l, 3, d), 1);   // the previous point itself
  EXPECT_EQ(cornerposition(g, 3, 1, 2, l, 4, d), 2);   // on the next side beyond the next point
  d = 1;
  EXPECT_EQ(cornerposition(g, 3, 1, 2, l, 5, d), 2);   // between: depth re-evaluated
  EXPECT_EQ(d, 1);                                     // 10 above the side's depth 0
  d = 0;
  EXPECT_EQ(cornerposition(g, 3, 1, 2, l, 6, d), 0);   // inside
  EXPECT_EQ(cornerposition(g, 3, 1, 2, l, 7, d), -1);  // outside
}

}  // namespace
