#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cpprout/post/nodenormals.h"
#include "post/postfixture.h"
#include "support/facemesh.h"

namespace {

using namespace facetest;
using NodeNormalsTest = PostTest;

struct Normals {
  std::vector<float> n;
  std::vector<int32_t> marks;
  const float* at(int32_t k) const { return n.data() + 3 * k; }
};

Normals compute(const StructureContainer& s, const int32_t* nodeflags = nullptr,
                const int32_t* elemflags = nullptr) {
  Normals r;
  r.n.assign(3 * (s.nodecount + 1), -9);
  r.marks.assign(s.nodecount + 1, -9);
  surfacenodenormals({.coords = s.coords.data(), .nodecount = s.nodecount,
                      .rows = s.rowblock.data(), .rowwidth = s.rowwidth, .elemcount = s.elemcount,
                      .elemflags = elemflags, .useelemflags = elemflags ? 1 : 0,
                      .nodeflags = nodeflags, .usenodeflags = nodeflags ? 1 : 0,
                      .normals = r.n.data(), .marks = r.marks.data()});
  return r;
}

void expectvector(const float* v, double x, double y, double z, double tol = 1e-5) {
  EXPECT_NEAR(v[0], x, tol);
  EXPECT_NEAR(v[1], y, tol);
  EXPECT_NEAR(v[2], z, tol);
}

TEST_F(NodeNormalsTest, FlatMeshAndAFold) {
  StructureContainer& s = makestruct(2, 8, 24, 40);
  for (int32_t j = 0; j < 3; ++j)
    for (int32_t i = 0; i < 3; ++i) node(s, float(i), float(j), 0);
  for (int32_t j = 0; j < 2; ++j)
    for (int32_t i = 0; i < 2; ++i) {
      const int32_t a = 1 + i + 3 * j;
      elem(s, 40, {a, a + 1, a + 4, a + 3});
    }
  Normals r = compute(s);
  for (int32_t k = 1; k <= 9; ++k) {
    EXPECT_EQ(r.marks[k], k);
    expectvector(r.at(k), 0, 0, 1);
  }
  // Two triangles folded at a right angle along the x axis.
  StructureContainer& f = makestruct(2, 2, 12, 8);
  node(f, 0, 0, 0);
  node(f, 1, 0, 0);
  node(f, 0, 1, 0);
  node(f, 0, 0, 1);
  elem(f, 30, {1, 2, 3});
  elem(f, 30, {2, 1, 4});
  r = compute(f);
  const double h = std::sqrt(0.5);
  expectvector(r.at(1), 0, h, h);
  expectvector(r.at(2), 0, h, h);
  expectvector(r.at(3), 0, 0, 1);
  expectvector(r.at(4), 0, 1, 0);
}

TEST_F(NodeNormalsTest, EightNodeQuadrilaterals) {
  // Straight edges: corners as for type 40, middle nodes the mean of their corners.
  StructureContainer& s = makestruct(2, 2, 24, 20);
  const float p[8][3] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 1}, {0, 2, 0},
                         {1, 0, 0}, {2, 1, 0.5f}, {1, 2, 0.5f}, {0, 1, 0}};
  for (const auto& q : p) node(s, q[0], q[1], q[2]);
  elem(s, 42, {1, 2, 3, 4, 5, 6, 7, 8});
  float table[120];
  elementnodenormals(s.coords.data(), s.row(1), s.rowwidth, table);
  s.editrow(1)[1] = 40;
  float flat[120];
  elementnodenormals(s.coords.data(), s.row(1), s.rowwidth, flat);
  for (int32_t k = 0; k < 12; ++k) EXPECT_NEAR(table[k], flat[k], 1e-5);
  for (int32_t e = 0; e < 4; ++e)
    for (int32_t c = 0; c < 3; ++c)
      EXPECT_NEAR(table[3 * (4 + e) + c], (flat[3 * e + c] + flat[3 * ((e + 1) % 4) + c]) / 2, 1e-5);
  // On a cylinder of radius 2 about the y axis, curved edges across the axis: the middle
  // nodes of the curved edges get the radial direction, outward like the corners.
  StructureContainer& c = makestruct(2, 2, 24, 20);
  const double a0 = 0.3, a1 = 0.9;
  auto on = [&](double angle, float y) {
    return node(c, float(2 * std::sin(angle)), y, float(2 * std::cos(angle)));
  };
  const int32_t n1 = on(a0, 0), n2 = on(a1, 0), n3 = on(a1, 1), n4 = on(a0, 1);
  const int32_t m1 = on((a0 + a1) / 2, 0), m2 = on(a1, 0.5f), m3 = on((a0 + a1) / 2, 1), m4 = on(a0, 0.5f);
  // Counter-clockwise seen from outside (+radial).
  elem(c, 42, {n1, n2, n3, n4, m1, m2, m3, m4});
  Normals r = compute(c);
  const double mid = (a0 + a1) / 2;
  expectvector(r.at(m1), std::sin(mid), 0, std::cos(mid), 1e-4);
  expectvector(r.at(m3), std::sin(mid), 0, std::cos(mid), 1e-4);
  expectvector(r.at(n1), std::sin(a0), 0, std::cos(a0), 1e-4);
  expectvector(r.at(m2), std::sin(a1), 0, std::cos(a1), 1e-4);
}

TEST_F(NodeNormalsTest, ArcsInAFlatMeshKeepThePlaneNormal) {
  // An annulus sector of 8-node quadrilaterals in the x-y plane: the curved edges lie in
  // the plane, their middle nodes must still get (0, 0, 1).
  StructureContainer& s = makestruct(2, 2, 24, 20);
  auto at = [&](double r, double a) { return node(s, float(r * std::cos(a)), float(r * std::sin(a)), 0); };
  const int32_t c1 = at(1, 0), c2 = at(2, 0), c3 = at(2, 1), c4 = at(1, 1);
  const int32_t m1 = at(1.5, 0), m2 = at(2, 0.5), m3 = at(1.5, 1), m4 = at(1, 0.5);
  elem(s, 42, {c1, c2, c3, c4, m1, m2, m3, m4});
  Normals r = compute(s);
  for (int32_t k = 1; k <= 8; ++k) expectvector(r.at(k), 0, 0, 1, 1e-4);
}

TEST_F(NodeNormalsTest, SphereAgainstAnalyticNormals) {
  // Latitude bands of 8-node quadrilaterals between -60 and 60 degrees.
  const int32_t nlon = 12, nlat = 4;
  const double R = 3;
  StructureContainer& s = makestruct(2, nlon * nlat, 24, 400);
  auto P = [&](double lat, double lon) {
    return node(s, float(R * std::cos(lat) * std::cos(lon)), float(R * std::cos(lat) * std::sin(lon)),
                float(R * std::sin(lat)));
  };
  const double dlat = (2 * M_PI / 3) / nlat, dlon = 2 * M_PI / nlon;
  std::vector<int32_t> corner((nlat + 1) * nlon), hmid((nlat + 1) * nlon), vmid(nlat * nlon);
  for (int32_t j = 0; j <= nlat; ++j)
    for (int32_t i = 0; i < nlon; ++i) {
      const double lat = -M_PI / 3 + j * dlat, lon = i * dlon;
      corner[j * nlon + i] = P(lat, lon);
      hmid[j * nlon + i] = P(lat, lon + dlon / 2);
      if (j < nlat) vmid[j * nlon + i] = P(lat + dlat / 2, lon);
    }
  for (int32_t j = 0; j < nlat; ++j)
    for (int32_t i = 0; i < nlon; ++i) {
      const int32_t i1 = (i + 1) % nlon;
      elem(s, 42, {corner[j * nlon + i], corner[j * nlon + i1], corner[(j + 1) * nlon + i1],
                   corner[(j + 1) * nlon + i], hmid[j * nlon + i], vmid[j * nlon + i1],
                   hmid[(j + 1) * nlon + i], vmid[j * nlon + i]});
    }
  Normals r = compute(s);
  double worst = 0;
  for (int32_t k = 1; k <= s.nodecount; ++k) {
    const float* p = s.coord(k);
    double dot = 0;
    for (int32_t c = 0; c < 3; ++c) dot += r.at(k)[c] * p[c] / R;
    worst = std::max(worst, std::acos(std::min(1.0, dot)));
  }
  EXPECT_LT(worst * 180 / M_PI, 2.0);
}

TEST_F(NodeNormalsTest, MasksMarksAndRows) {
  StructureContainer& s = makestruct(2, 4, 24, 20);
  for (int32_t j = 0; j < 2; ++j)
    for (int32_t i = 0; i < 3; ++i) node(s, float(i), float(j), 0);
  elem(s, 40, {1, 2, 5, 4});
  elem(s, 40, {2, 3, 6, 5});
  // Node mask: only node 3 marked; element 2 contributes to all its nodes, element 1
  // contributes nothing, only node 3 is normalised.
  std::vector<int32_t> nodeflags(7, 0);
  nodeflags[3] = 1;
  Normals r = compute(s, nodeflags.data());
  EXPECT_EQ(r.marks[3], 3);
  EXPECT_EQ(r.marks[2], 0);
  expectvector(r.at(3), 0, 0, 1);
  expectvector(r.at(2), 0, 0, 1);  // one contribution, unnormalised but unit anyway
  expectvector(r.at(1), 0, 0, 0);
  // Element mask: element 2 left out.
  std::vector<int32_t> elemflags = {0, 1, 0};
  r = compute(s, nullptr, elemflags.data());
  EXPECT_EQ(r.marks[3], 0);
  expectvector(r.at(3), 0, 0, 0);
  expectvector(r.at(2), 0, 0, 1);
  // Opposite elements on the same nodes cancel: a near-zero sum is kept.
  elem(s, 40, {1, 4, 5, 2});
  r = compute(s);
  expectvector(r.at(1), 0, 0, 0);
  // A six-node triangle marks and reaches all six nodes; a type-33 row stays as it was.
  StructureContainer& t = makestruct(2, 2, 24, 20);
  const float six[6][2] = {{0, 0}, {2, 0}, {0, 2}, {1, 0}, {1, 1}, {0, 1}};
  for (const auto& q : six) node(t, q[0], q[1], 0);
  elem(t, 32, {1, 2, 3, 4, 5, 6});
  r = compute(t);
  for (int32_t k = 1; k <= 6; ++k) {
    EXPECT_EQ(r.marks[k], k);
    expectvector(r.at(k), 0, 0, 1);
  }
  t.nodecount = 0;
  const float nine[9][2] = {{0, 0}, {3, 0}, {0, 3}, {1, 0}, {2, 0}, {2, 1}, {1, 2}, {0, 2}, {0, 1}};
  for (const auto& q : nine) node(t, q[0], q[1], 0);
  t.editrow(1)[1] = 33;
  for (int32_t k = 0; k < 9; ++k) t.editrow(1)[4 + k] = 1 + k;
  const std::vector<int32_t> before(t.row(1), t.row(1) + t.rowwidth);
  r = compute(t);
  EXPECT_EQ(std::vector<int32_t>(t.row(1), t.row(1) + t.rowwidth), before);
  for (int32_t k = 1; k <= 9; ++k) {
    EXPECT_EQ(r.marks[k], k);
    expectvector(r.at(k), 0, 0, 1);
  }
}

}  // namespace
