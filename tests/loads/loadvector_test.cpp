// Load vectors turned between coordinate systems through global components at the point
// where they act: the Cartesian axes, the cylinder, sphere and latitude bases, missing
// systems, and the cut of tiny components after the turn of a node load.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "cpprout/loads/loadvector.h"
#include "cpprout/loads/nodeloadglobal.h"
#include "cpprout/model/coorsys.h"
#include "cpprout/model/state.h"
#include "model/modelfixture.h"

namespace {

class LoadVector : public ModelTest {
 protected:
  // Puts system number of kind with its origin and axes into the next free slot.
  static void define(int32_t number, int32_t kind, std::initializer_list<float> e1,
                     std::initializer_list<float> e2, std::initializer_list<float> e3,
                     std::initializer_list<float> origin = {0, 0, 0}) {
    CoordSystem& cs = coorsystab.sys[coorsysslot(0)];
    cs = CoordSystem();
    cs.number = number;
    cs.kind = kind;
    std::copy(origin.begin(), origin.end(), cs.p1);
    std::copy(e1.begin(), e1.end(), cs.e1);
    std::copy(e2.begin(), e2.end(), cs.e2);
    std::copy(e3.begin(), e3.end(), cs.e3);
  }
  static void expectvector(const float* v, float x, float y, float z) {
    EXPECT_NEAR(v[0], x, 1e-5f);
    EXPECT_NEAR(v[1], y, 1e-5f);
    EXPECT_NEAR(v[2], z, 1e-5f);
  }
};

// The reference turns: each local vector at its point and the global vector it gives; the
// way back returns the local vector.
TEST_F(LoadVector, LocalBasesTurnIntoGlobalComponentsAndBack) {
  define(1, 1, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1});
  define(2, 2, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
  define(3, 3, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
  define(4, 4, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
  define(5, 2, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {10, 0, 0});  // origin moved: the angle follows
  const float c = std::cos(0.5f), s = std::sin(0.5f);
  struct Case {
    const char* name;
    int32_t system;
    float point[3];
    float local[3];
    float global[3];
  };
  const Case cases[] = {
      {"Cartesian turned axes", 1, {5, 6, 7}, {1, 0, 0}, {0, 1, 0}},
      {"Cartesian second axis", 1, {5, 6, 7}, {0, 2, 3}, {-2, 0, 3}},
      {"cylinder at 90 degrees, radial", 2, {0, 3, 1}, {1, 0, 0}, {0, 1, 0}},
      {"cylinder at 90 degrees, tangential", 2, {0, 3, 1}, {0, 1, 0}, {-1, 0, 0}},
      {"cylinder, axial", 2, {2, 2, 5}, {0, 0, 4}, {0, 0, 4}},
      {"cylinder about a moved origin", 5, {10, -2, 0}, {1, 0, 0}, {0, -1, 0}},
      {"sphere on its axis, radial", 3, {0, 0, 2}, {1, 0, 0}, {0, 0, 1}},
      {"sphere on the equator at 90 degrees", 3, {0, 2, 0}, {1, 2, 3}, {-3, 1, -2}},
      {"latitude zero, radial", 4, {2 * c, 2 * s, 0}, {1, 0, 0}, {c, s, 0}},
      {"latitude zero, latitudinal", 4, {2 * c, 2 * s, 0}, {0, 0, 1}, {0, 0, 1}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    float v[3] = {k.local[0], k.local[1], k.local[2]};
    int32_t error = -1;
    transformloadvector(k.point, v, k.system, 0, error);
    EXPECT_EQ(error, 0);
    expectvector(v, k.global[0], k.global[1], k.global[2]);
    transformloadvector(k.point, v, 0, k.system, error);
    EXPECT_EQ(error, 0);
    expectvector(v, k.local[0], k.local[1], k.local[2]);
  }
  // Between two local systems the vector passes through its global components.
  float v[3] = {1, 0, 0};
  const float p[3] = {0, 3, 1};
  int32_t error = -1;
  transformloadvector(p, v, 2, 1, error);
  EXPECT_EQ(error, 0);
  expectvector(v, 1, 0, 0);  // radial (0, 1, 0) is the first axis of system 1
}

TEST_F(LoadVector, SameOrMissingSystems) {
  define(5, 2, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
  const float p[3] = {1, 1, 0};
  float v[3] = {1, 2, 3};
  int32_t error = -1;
  transformloadvector(p, v, 5, 5, error);
  EXPECT_EQ(error, 0);
  expectvector(v, 1, 2, 3);
  transformloadvector(p, v, 7, 0, error);
  EXPECT_EQ(error, 1);
  expectvector(v, 1, 2, 3);
  transformloadvector(p, v, 0, 7, error);
  EXPECT_EQ(error, 2);
  expectvector(v, 1, 2, 3);
  // From a defined system to a missing one: the vector is left global.
  const float q[3] = {0, 2, 0};
  float w[3] = {1, 0, 0};
  transformloadvector(q, w, 5, 7, error);
  EXPECT_EQ(error, 2);
  expectvector(w, 0, 1, 0);
}

TEST_F(LoadVector, PointToSystemRecordsTheTarget) {
  define(2, 2, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
  float points[6] = {0, 0, 0, 0, 3, 1};
  int32_t systems[2] = {0, 0};
  EXPECT_EQ(pointtosystem(points, systems, 2, 1), 0);
  EXPECT_EQ(systems[1], 2);
  EXPECT_NEAR(points[3], 3, 1e-5f);   // radius
  EXPECT_NEAR(points[4], 90, 1e-3f);  // angle
  EXPECT_NEAR(points[5], 1, 1e-5f);
  EXPECT_EQ(pointtosystem(points, systems, 0, 1), 0);
  EXPECT_EQ(systems[1], 0);
  EXPECT_NEAR(points[4], 3, 1e-4f);
  EXPECT_EQ(pointtosystem(points, systems, 9, 1), 1);
}

// Components below a ten-thousandth of the largest given one are cut after the turn,
// whatever their sign; a missing system leaves the load as it was.
TEST_F(LoadVector, NodeLoadToGlobalCutsTinyComponents) {
  define(1, 1, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
  define(2, 1, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1});
  const float p[3] = {3, 4, 5};
  struct Case {
    int32_t system;
    float in[3];
    float out[3];
  };
  const Case cases[] = {
      {1, {100, 0.001f, 0}, {100, 0, 0}},
      {1, {-100, 0.001f, 0}, {-100, 0, 0}},
      {1, {100, 0.02f, -3}, {100, 0.02f, -3}},
      {2, {100, 0.001f, 0}, {0, 100, 0}},
      {0, {5, 0.0001f, 1}, {5, 0, 1}},
  };
  for (const Case& k : cases) {
    float v[3] = {k.in[0], k.in[1], k.in[2]};
    EXPECT_EQ(nodeloadtoglobal(k.system, p, v), 1);
    for (int d = 0; d < 3; ++d) EXPECT_FLOAT_EQ(v[d], k.out[d]) << k.system << " " << d;
  }
  float v[3] = {1, 2, 3};
  EXPECT_EQ(nodeloadtoglobal(9, p, v), 0);
  expectvector(v, 1, 2, 3);
}

}  // namespace
