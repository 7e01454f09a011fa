#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "cpprout/subdivision/facepattern.h"
#include "cpprout/subdivision/quadpatterns.h"
#include "cpprout/subdivision/tripatterns.h"
#include "cpprout/subdivision/mapsubdiv2d.h"
#include "patterncheck.h"

namespace {

#ifndef SAMPLES
#define SAMPLES 60
#endif
#ifndef SEED
#define SEED 12345u
#endif

using patterncheck::check;
using patterncheck::frompattern;
using patterncheck::Sides;

// Square sides in check order: bottom, right, top, left.
Sides square(int32_t b, int32_t l, int32_t r, int32_t t) {
  Sides s;
  s.c[0] = b;
  s.c[1] = r;
  s.c[2] = t;
  s.c[3] = l;
  return s;
}
// Triangle sides in check order: edge 1, edge 2, edge 3.
Sides triangle(int32_t e1, int32_t e3, int32_t e2) {
  Sides s;
  s.c[0] = e1;
  s.c[1] = e2;
  s.c[2] = e3;
  return s;
}

TEST(FacePatternSweep, EveryQuadrilateralCountCombinationUpToTwelve) {
  int32_t failures = 0;
  for (int32_t b = 0; b <= 12; ++b)
    for (int32_t l = 0; l <= 12; ++l)
      for (int32_t r = 0; r <= 12; ++r)
        for (int32_t t = 0; t <= 12; ++t) {
          FacePattern p;
          int32_t code = 41;
          facepattern(40, b, l, r, t, p, code);
          const std::string e = check(frompattern(p, false), false, square(b, l, r, t));
          if (!e.empty() && ++failures <= 20)
            ADD_FAILURE() << "counts b" << b << " l" << l << " r" << r << " t" << t << ": " << e;
        }
  EXPECT_EQ(failures, 0);
}

// Both quadrilateral generators stand for any counts (the bands and the triangle bodies
// call them outside the count gaps that facepattern gives them).
void sweepgenerator(int32_t banded) {
  int32_t failures = 0;
  for (int32_t b = 0; b <= 12; ++b)
    for (int32_t l = 0; l <= 12; ++l)
      for (int32_t r = 0; r <= 12; ++r)
        for (int32_t t = 0; t <= 12; ++t) {
            FacePattern p;
            if (banded)
              quadbandpattern(b, l, r, t, p);
            else
              quadpattern(b, l, r, t, p);
            const std::string e = check(frompattern(p, false), false, square(b, l, r, t));
            if (!e.empty() && ++failures <= 20)
              ADD_FAILURE() << (banded ? "banded" : "plain") << " b" << b << " l" << l << " r" << r
                            << " t" << t << ": " << e;
          }
  EXPECT_EQ(failures, 0);
}
TEST(FacePatternSweep, StripPatternForEveryCountUpToTwelve) { sweepgenerator(0); }
TEST(FacePatternSweep, BandedPatternForEveryCountUpToTwelve) { sweepgenerator(1); }

TEST(FacePatternSweep, EveryTriangleCountCombinationUpToTwelve) {
  int32_t failures = 0;
  for (int32_t e1 = 0; e1 <= 12; ++e1)
    for (int32_t e2 = 0; e2 <= 12; ++e2)
      for (int32_t e3 = 0; e3 <= 12; ++e3) {
        FacePattern p;
        int32_t code = 42;
        facepattern(30, e1, e3, e2, 0, p, code);
        const std::string e = check(frompattern(p, true), true, triangle(e1, e3, e2));
        if (!e.empty() && ++failures <= 20)
          ADD_FAILURE() << "counts e1 " << e1 << " e3 " << e3 << " e2 " << e2 << ": " << e;
      }
  EXPECT_EQ(failures, 0);
}

// Larger counts, up to the 120 an edge may carry: a fixed pseudo-random sample. The face
// pattern mesher delivers a valid cover for every one of them; with very uneven counts the
// elements near the short edges get small, so shape is not asked here.
TEST(FacePatternSweep, SampleOfLargeCounts) {
  uint32_t seed = SEED;
  auto next = [&seed](int32_t n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int32_t>((seed >> 8) % static_cast<uint32_t>(n + 1));
  };
  int32_t failures = 0;
  for (int32_t k = 0; k < SAMPLES; ++k) {
    const int32_t top = k % 3 == 0 ? 120 : 40;
    const int32_t b = next(top), l = next(top), r = next(top), t = next(top);
    FacePattern p;
    int32_t code = 42;
    facepattern(40, b, l, r, t, p, code);
    std::string e = check(frompattern(p, false), false, square(b, l, r, t), false);
    if (!e.empty() && ++failures <= 10)
      ADD_FAILURE() << "square b" << b << " l" << l << " r" << r << " t" << t << ": " << e;
    // Triangles with one edge many times finer than another crush their elements at the
    // apex below float resolution; those are left out here.
    if (std::max({b, l, r}) > 4 * (std::min({b, l, r}) + 1)) continue;
    facepattern(30, b, l, r, 0, p, code);
    e = check(frompattern(p, true), true, triangle(b, l, r), false);
    if (!e.empty() && ++failures <= 10)
      ADD_FAILURE() << "triangle e1 " << b << " e3 " << l << " e2 " << r << ": " << e;
  }
  EXPECT_EQ(failures, 0);
}

// Named triangle patterns over the counts they accept.
TEST(FacePatternSweep, NamedTrianglePatternsOverTheirCounts) {
  for (int32_t e1 = 1; e1 <= 23; e1 += 2) {
    FacePattern p;
    int32_t code = 134;
    tripattern(e1, e1, e1, p, code);
    const int32_t g = (e1 + 1) / 2;
    EXPECT_EQ(code, 134);
    EXPECT_EQ(p.nodecount(), 3 * g * g + 3 * g + 1);
    EXPECT_EQ(p.elemcount(), 3 * g * g);
    EXPECT_EQ(check(frompattern(p, true), true, triangle(e1, e1, e1)), "") << "34: " << e1;
  }
  for (int32_t g = 1; g <= 5; ++g) {
    FacePattern p;
    int32_t code = 36;
    tripattern(4 * g - 1, 2 * g - 1, 2 * g - 1, p, code);
    EXPECT_EQ(code, 36);
    EXPECT_EQ(p.nodecount(), 6 * g * g + 4 * g + 1);
    EXPECT_EQ(p.elemcount(), 6 * g * g);
    EXPECT_EQ(check(frompattern(p, true), true, triangle(4 * g - 1, 2 * g - 1, 2 * g - 1)), "")
        << "36: " << g;
  }
  for (int32_t e1 = 0; e1 <= 15; ++e1)
    for (int32_t e3 = 1; e3 <= 15; ++e3) {
      FacePattern p;
      int32_t code = 35;
      tripattern(e1, e3, e3, p, code);
      EXPECT_EQ(check(frompattern(p, true), true, triangle(e1, e3, e3)), "") << "35: " << e1 << "," << e3;
    }
}

TEST(FacePattern, QuadrilateralExamples) {
  FacePattern p;
  int32_t code = 41;
  facepattern(40, 0, 0, 0, 0, p, code);
  EXPECT_EQ(p.uv, (std::vector<float>{0, 0, 0, 0, 1, 0, 1, 1, 0, 1}));
  ASSERT_EQ(p.elemcount(), 1);
  EXPECT_EQ(p.elems[1], (std::array<int32_t, 4>{1, 2, 3, 4}));

  // The count gap chooses the generator.
  FacePattern band, plain;
  facepattern(40, 2, 5, 5, 6, p, code);
  quadbandpattern(2, 5, 5, 6, band);
  EXPECT_EQ(p.elems, band.elems);
  facepattern(40, 4, 5, 5, 6, p, code);
  quadpattern(4, 5, 5, 6, plain);
  EXPECT_EQ(p.elems, plain.elems);
  quadpattern(4, 5, 5, 6, band);
  EXPECT_EQ(largecountgap(2, 5, 5, 6, 40), 1);
  EXPECT_EQ(largecountgap(4, 5, 5, 6, 40), 0);
  // No left nodes: the banded pattern is the plain one, every top node used.
  facepattern(40, 0, 0, 1, 3, p, code);
  EXPECT_EQ(check(frompattern(p, false), false, square(0, 0, 1, 3)), "");

  // Bottom and top midpoints: the centre is dropped.
  quadpattern(1, 0, 0, 1, p);
  EXPECT_EQ(p.nodecount(), 6);
  EXPECT_EQ(p.u(5), 0.5f);
  EXPECT_EQ(p.v(5), 0.0f);
  EXPECT_EQ(p.u(6), 0.5f);
  EXPECT_EQ(p.v(6), 1.0f);
  EXPECT_EQ(p.elems[1], (std::array<int32_t, 4>{1, 5, 6, 4}));
  EXPECT_EQ(p.elems[2], (std::array<int32_t, 4>{5, 2, 3, 6}));

  // Two plain rows and a last row with one triangle.
  quadpattern(0, 2, 2, 1, p);
  ASSERT_EQ(p.elemcount(), 4);
  EXPECT_EQ(p.nodecount(), 9);
  EXPECT_EQ(p.elems[1], (std::array<int32_t, 4>{1, 5, 6, 2}));
  EXPECT_EQ(p.elems[2], (std::array<int32_t, 4>{2, 6, 7, 3}));
  EXPECT_EQ(p.elems[3], (std::array<int32_t, 4>{3, 9, 4, 0}));
  EXPECT_EQ(p.elems[4], (std::array<int32_t, 4>{3, 7, 8, 9}));
  EXPECT_EQ(p.u(9), 0.5f);
  EXPECT_EQ(p.v(9), 1.0f);

  // Equal counts of 2: three rows of three quadrilaterals.
  quadpattern(2, 2, 2, 2, p);
  EXPECT_EQ(p.elemcount(), 9);
  EXPECT_EQ(patterncheck::triangles(frompattern(p, false)), 0);
  // Corner steps, then the top closed by growing rows: every top node used.
  quadpattern(0, 0, 1, 4, p);
  EXPECT_EQ(check(frompattern(p, false), false, square(0, 0, 1, 4)), "");
}

TEST(FacePattern, FrameNormalisationAndRestoration) {
  int32_t b = 1, l = 5, r = 2, t = 3;
  PatternFrame f = normalizeedgecounts(b, l, r, t);
  // Quarter turn (left edge to the bottom), then the left-right mirror.
  EXPECT_EQ(f.rotation, 1);
  EXPECT_EQ(f.leftright, 1);
  EXPECT_EQ(f.topbottom, 0);
  EXPECT_EQ((std::vector<int32_t>{b, l, r, t}), (std::vector<int32_t>{5, 1, 3, 2}));
  // Restoring a unit element: one mirror reverses it, rotation and two mirrors do not.
  for (int32_t mask = 0; mask < 8; ++mask) {
    FacePattern p;
    quadpatternsmall(0, 0, 0, 0, p);
    PatternFrame g;
    g.rotation = mask & 1;
    g.leftright = (mask >> 1) & 1;
    g.topbottom = (mask >> 2) & 1;
    restoreframe(p, g);
    EXPECT_EQ(check(frompattern(p, false), false, square(0, 0, 0, 0)), "") << mask;
  }
}

TEST(FacePattern, BandLayouts) {
  BandLayout y = bandlayout(9, 3, 3, 2);
  EXPECT_EQ(y.bands, 2);
  EXPECT_EQ(y.a[1], 1);
  EXPECT_EQ(y.a[2], 1);
  EXPECT_EQ(y.m[1], 5);
  y = bandlayout(9, 2, 2, 2);
  EXPECT_EQ(y.a[1], 0);
  EXPECT_EQ(y.a[2], 1);
  y = bandlayout(12, 8, 8, 2);
  EXPECT_EQ(y.bands, 3);
  EXPECT_EQ((std::vector<int32_t>{y.a[1], y.a[2], y.a[3]}), (std::vector<int32_t>{2, 2, 2}));
  EXPECT_EQ(y.m[1], 10);
  EXPECT_EQ(y.m[2], 8);
  EXPECT_EQ(bandlayout(20, 11, 11, 16).bands, 3);   // D = 4
  EXPECT_EQ(bandlayout(20, 11, 11, 15).bands, 4);   // D = 5 and s = 11
  EXPECT_EQ(bandlayout(20, 10, 11, 15).bands, 3);   // s = 10
  EXPECT_EQ(bandlayout(30, 14, 14, 20).bands, 5);
  // Every band but the last has an even number of boundary segments.
  for (int32_t b = 3; b <= 30; ++b)
    for (int32_t l = 1; l <= 20; ++l)
      for (int32_t r = l; r <= 20; ++r)
        for (int32_t t = 0; b - t >= r - l && t <= b; ++t) {
          y = bandlayout(b, l, r, t);
          for (int32_t k = 1; k < y.bands; ++k)
            EXPECT_EQ((y.m[k - 1] + y.a[k] + y.ar[k] + y.m[k]) % 2, 0) << b << l << r << t;
        }
  // The dividing line of (9, 3, 3, 2) runs at height 2/4 on both sides.
  FacePattern p;
  quadbandpattern(9, 3, 3, 2, p);
  int32_t online = 0;
  for (int32_t k = 1; k <= p.nodecount(); ++k) online += std::fabs(p.v(k) - 0.5f) < 1e-6f;
  EXPECT_GE(online, 2);
  EXPECT_EQ(check(frompattern(p, false), false, square(9, 3, 3, 2)), "");
  // Large counts: five bands, seams shared.
  quadbandpattern(40, 16, 18, 10, p);
  EXPECT_EQ(check(frompattern(p, false), false, square(40, 16, 18, 10)), "");
}

TEST(FacePattern, TriangleExamples) {
  FacePattern p;
  tripattern34(1, p);
  EXPECT_EQ(p.nodecount(), 7);
  EXPECT_EQ(p.elemcount(), 3);
  bool centre = false, hypmid = false;
  for (int32_t k = 1; k <= 7; ++k) {
    centre |= std::fabs(p.u(k) - 0.5f) < 1e-4f && std::fabs(p.v(k) - 0.33333f) < 1e-4f;
    hypmid |= std::fabs(p.u(k) - 1) < 1e-6f && std::fabs(p.v(k) - 0.5f) < 1e-6f;
  }
  EXPECT_TRUE(centre);
  EXPECT_TRUE(hypmid);
  tripattern36(3, p);
  EXPECT_EQ(p.nodecount(), 11);
  EXPECT_EQ(p.elemcount(), 6);
  tripattern35(0, 2, p);
  EXPECT_EQ(p.nodecount(), 7);
  ASSERT_EQ(p.elemcount(), 3);
  EXPECT_EQ(p.elems[3][3], 0);
  EXPECT_EQ(p.elems[3][2], 7);   // the apex
  tripattern35(1, 1, p);
  ASSERT_EQ(p.elemcount(), 2);
  EXPECT_EQ(p.elems[1], (std::array<int32_t, 4>{1, 6, 5, 3}));
  EXPECT_EQ(p.elems[2], (std::array<int32_t, 4>{6, 2, 4, 5}));
  EXPECT_EQ(p.v(5), 1.0f);

  // Failing count conditions turn 34 and 36 into 35.
  int32_t code = 34;
  tripattern(4, 4, 4, p, code);
  EXPECT_EQ(code, 35);
  code = 136;
  tripattern(5, 2, 2, p, code);
  EXPECT_EQ(code, 135);
  EXPECT_EQ(check(frompattern(p, true), true, triangle(5, 2, 2)), "");

  // Only the hypotenuse has nodes: a fan of triangles from corner 1.
  code = 42;
  tripattern(0, 0, 3, p, code);
  EXPECT_EQ(p.nodecount(), 6);
  ASSERT_EQ(p.elemcount(), 4);
  for (int32_t e = 1; e <= 4; ++e) {
    EXPECT_EQ(p.elems[e][3], 0);
    EXPECT_EQ(p.u(p.elems[e][0]) + p.v(p.elems[e][0]), 0.0f);
  }

  // Equal counts on edges 1 and 2: pattern 35 with its bottom on edge 3.
  FacePattern ref;
  tripattern(2, 3, 2, p, code);
  tripattern35(3, 2, ref);
  EXPECT_EQ(p.nodecount(), ref.nodecount());
  EXPECT_EQ(p.elems, ref.elems);
  EXPECT_EQ(check(frompattern(p, true), true, triangle(2, 3, 2)), "");

  // Split: body bottom 5 on edge 3, left 8, right 4, one triangle at corner 2.
  tripattern(5, 5, 9, p, code);
  FacePattern body;
  EXPECT_EQ(largecountgap(5, 8, 4, 0, 30), 1);
  quadbandpattern(5, 8, 4, 0, body);
  EXPECT_EQ(p.elemcount(), body.elemcount() + 1);
  EXPECT_EQ(p.nodecount(), body.nodecount() + 1);
  EXPECT_EQ(p.elems[p.elemcount()][3], 0);
  EXPECT_EQ(check(frompattern(p, true), true, triangle(5, 5, 9)), "");

  // Strip construction: body (0, 1, 2, 1) and five quadrilaterals along the hypotenuse.
  tripattern(1, 2, 4, p, code);
  quadpattern(0, 1, 2, 1, body);
  EXPECT_EQ(p.elemcount(), body.elemcount() + 5);
  EXPECT_EQ(patterncheck::triangles(frompattern(p, true)), patterncheck::triangles(frompattern(body, false)));
}

TEST(FacePattern, BoundaryLoopRunsCounterClockwise) {
  FacePattern p;
  quadpattern(2, 1, 1, 2, p);
  const std::vector<int32_t> loop = boundaryloop(p);
  ASSERT_EQ(loop.size(), 1u + 10 + 1);  // slot 0, ten boundary nodes, the start again
  EXPECT_EQ(loop[1], loop.back());
  double area = 0;
  for (size_t k = 1; k + 1 < loop.size(); ++k)
    area += p.u(loop[k]) * p.v(loop[k + 1]) - p.v(loop[k]) * p.u(loop[k + 1]);
  EXPECT_NEAR(area / 2, 1.0, 1e-6);
}

TEST(FacePattern, FoldedPatternIsPlacedAnew) {
  FacePattern p;
  quadpattern(3, 3, 3, 3, p);
  const FacePattern sound = p;
  EXPECT_FALSE(untanglepattern(p, false));
  EXPECT_EQ(p.uv, sound.uv);
  // Throw the inner nodes into one corner: elements fold and nodes coincide.
  const std::string folded = [&] {
    for (int32_t k = 1; k <= p.nodecount(); ++k)
      if (p.u(k) > 0 && p.u(k) < 1 && p.v(k) > 0 && p.v(k) < 1) p.u(k) = p.v(k) = 0.95f;
    return check(frompattern(p, false), false, square(3, 3, 3, 3));
  }();
  EXPECT_NE(folded, "");
  EXPECT_TRUE(untanglepattern(p, false));
  EXPECT_EQ(p.elems, sound.elems);
  EXPECT_EQ(check(frompattern(p, false), false, square(3, 3, 3, 3)), "");
  // The same in a triangle (collapsed coordinates).
  int32_t code = 42;
  tripattern(4, 5, 6, p, code);
  for (int32_t k = 1; k <= p.nodecount(); ++k)
    if (p.u(k) > 0.01f && p.u(k) < 0.99f && p.v(k) > 0.01f && p.v(k) < 0.99f) p.u(k) = 0.01f;
  EXPECT_TRUE(untanglepattern(p, true));
  EXPECT_EQ(check(frompattern(p, true), true, triangle(4, 5, 6)), "");
}

TEST(FacePattern, PatternToRows) {
  FacePattern p;
  p.addnode(0.25f, 0.5f);
  p.addelem(5, 6, 9, 0);
  p.addelem(5, 6, 9, 8);
  MappedMesh m;
  m.rowwidth = 8;
  patterntorows(p, m);
  EXPECT_EQ(std::vector<int32_t>(m.row(1), m.row(1) + 8), (std::vector<int32_t>{30, 5, 6, 9, 0, 0, 0, 0}));
  EXPECT_EQ(std::vector<int32_t>(m.row(2), m.row(2) + 8), (std::vector<int32_t>{40, 5, 6, 9, 8, 0, 0, 0}));
  EXPECT_EQ(std::vector<float>(m.point(1), m.point(1) + 3), (std::vector<float>{0.25f, 0.5f, 0.0f}));
}

}  // namespace
