#include <gtest/gtest.h>

#include <cmath>

#include "cpprout/freemesh/dnetz.h"
#include "meshcheck.h"

TEST(MeshLoop, Smoke) {
  for (int32_t k : {1, 2, 4, 10, 30}) {
    MeshCheck r = meshandcheck(rectangleloop(1, 1, k, k), 1.0f / k);
    EXPECT_EQ(r.fault, "") << k;
    printf("square %d: %d tris min %.2f\n", k, r.triangles, r.minangle);
    MeshCheck l = meshandcheck(lshapeloop(k), 1.0f / k);
    EXPECT_EQ(l.fault, "") << k;
    printf("L %d: %d tris min %.2f\n", k, l.triangles, l.minangle);
  }
}
