#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cpprout/subdivision/facepattern.h"
#include "cpprout/subdivision/quadpatterns.h"
#include "cpprout/subdivision/tripatterns.h"
#include "patterncheck.h"

namespace {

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

}  // namespace
