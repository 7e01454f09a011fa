#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "cpprout/model/coons.h"
#include "cpprout/model/edgepoints.h"
#include "cpprout/model/spacing.h"
#include "cpprout/subdivision/mapsubdiv2d.h"
#include "cpprout/model/splines.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
const double kR = std::sqrt(0.5);

std::vector<float> plist(std::initializer_list<std::array<double, 3>> pts) {
  std::vector<float> l{0, 0, 0};
  for (const auto& p : pts)
    for (double c : p) l.push_back(static_cast<float>(c));
  return l;
}

// Entries with the parameters in their x slots.
std::vector<float> params(std::initializer_list<double> t) {
  std::vector<float> e{0, 0, 0};
  for (double v : t) e.insert(e.end(), {static_cast<float>(v), 0.0f, 0.0f});
  return e;
}

std::array<double, 3> P(const std::vector<float>& l, int k) {
  return {l[3 * k], l[3 * k + 1], l[3 * k + 2]};
}

// Signed area of the grid cells of an nu x nv grid (u fastest), in the xy plane.
double gridarea(const std::vector<float>& g, int nu, int nv) {
  double a = 0;
  for (int i = 1; i < nv; ++i)
    for (int j = 1; j < nu; ++j) {
      const int c[4] = {(i - 1) * nu + j, (i - 1) * nu + j + 1, i * nu + j + 1, i * nu + j};
      for (int k = 0; k < 4; ++k) {
        const auto p = P(g, c[k]), q = P(g, c[(k + 1) % 4]);
        a += 0.5 * (p[0] * q[1] - p[1] * q[0]);
      }
    }
  return a;
}

// Area of a polygon with n equal chords on each of two concentric arcs of a quarter
// annulus between radii r1 and r2.
double annuluspolygon(int n, double r1, double r2) {
  return 0.5 * n * std::sin(0.5 * kPi / n) * (r2 * r2 - r1 * r1);
}

TEST(EdgePoints, HalfCircleStraightAndEqualAngles) {
  const auto p = plist({{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 0, 0}});
  auto e = params({0.5});
  const int32_t arc[3] = {1, 2, 3};
  edgepoints(p.data(), arc, 1, e.data());
  EXPECT_NEAR(e[3], 0.0, 1e-6);
  EXPECT_NEAR(e[4], 1.0, 1e-6);
  // A third node on the line: the straight line.
  const int32_t line[3] = {1, 2, 4};
  e = params({0.25, 0.5});
  edgepoints(p.data(), line, 2, e.data());
  EXPECT_NEAR(e[3], 0.5, 1e-7);
  EXPECT_NEAR(e[6], 0.0, 1e-7);
  EXPECT_EQ(e[4], 0.0f);
  // Parameters proportional to the angle; the ends exactly.
  e = params({0, 0.1, 0.3, 0.7, 1});
  edgepoints(p.data(), arc, 5, e.data());
  const double t[] = {0, 0.1, 0.3, 0.7, 1};
  for (int k = 1; k <= 5; ++k) {
    EXPECT_NEAR(std::hypot(e[3 * k], e[3 * k + 1]), 1.0, 1e-6);
    EXPECT_NEAR(std::atan2(e[3 * k + 1], e[3 * k]), kPi * t[k - 1], 2e-6);
  }
  EXPECT_EQ(std::memcmp(&e[3], &p[3], 12), 0);
  EXPECT_EQ(std::memcmp(&e[15], &p[6], 12), 0);
}

TEST(EdgePoints, SharedEdgesAreBitwiseTheSameFromBothEnds) {
  // An arc, a straight edge and a spline chain run both ways at mirrored parameters.
  const auto p = plist({{0.3, -1, 0.2}, {2.1, 1.7, -0.4}, {1.9, 0.1, 0.3}, {1, 1, 1}, {0.4, 0.9, 0}});
  const std::vector<double> t = {0.0625, 0.25, 0.375, 0.5, 0.8125};
  auto forward = params({}), backward = params({});
  for (double v : t) {
    forward.insert(forward.end(), {static_cast<float>(v), 0, 0});
    backward.insert(backward.end(), {static_cast<float>(1 - v), 0, 0});
  }
  const int n = static_cast<int>(t.size());
  for (int32_t third : {3, 0}) {
    auto a = forward, b = backward;
    const int32_t ab[3] = {1, 2, third}, ba[3] = {2, 1, third};
    edgepoints(p.data(), ab, n, a.data());
    edgepoints(p.data(), ba, n, b.data());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * 4), 0) << third;
  }
  auto a = forward, b = backward;
  const int32_t chain[] = {1, 3, 4, 5, 2}, back[] = {2, 5, 4, 3, 1};
  curveedgepoints({.points = p.data(), .nodes = chain, .nodecount = 5, .given = 1, .count = n,
                   .out = a.data()});
  curveedgepoints({.points = p.data(), .nodes = back, .nodecount = 5, .given = 1, .count = n,
                   .out = b.data()});
  EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * 4), 0);
}

TEST(CurveEdgePoints, EdgeFormChainsAndShortLists) {
  const auto p = plist({{0, 0, 0}, {4, 0, 0}, {1, 1, 0}, {3, 1.2, 0}, {0, 0, 0}, {0, 0, 0},
                        {1, 0.8, 0}, {0, 0, 0}, {3, 0.7, 0}});
  // Edge form {start, end, 7, -9}: the chain 1, 7, 9, 2; graded inner points in 2..4.
  const int32_t edgeform[] = {1, 2, 7, -9, 0, 0};
  std::vector<float> got(3 * 6, 0.0f), want(3 * 4, 0.0f);
  curveedgepoints({.points = p.data(), .nodes = edgeform, .nodecount = 6, .listform = 0, .count = 3,
                   .out = got.data()});
  const auto chain = plist({{0, 0, 0}, {1, 0.8, 0}, {3, 0.7, 0}, {4, 0, 0}});
  ASSERT_EQ(pointsonspline(chain.data(), 4, want.data(), 3, 0, 1.0f, 1), 0);
  EXPECT_EQ(std::memcmp(&got[6], &want[3], 36), 0);
  EXPECT_EQ(std::memcmp(&got[3], &p[3], 12), 0);
  EXPECT_EQ(std::memcmp(&got[15], &p[6], 12), 0);
  // Three nodes, in order or in edge form: the arc through the middle node.
  const int32_t inorder[] = {1, 3, 2, 0}, asedge[] = {1, 2, -3, 0};
  auto a = params({0.5}), b = params({0.5}), c = params({0.5});
  curveedgepoints({.points = p.data(), .nodes = inorder, .nodecount = 4, .given = 1, .count = 1,
                   .out = a.data()});
  curveedgepoints({.points = p.data(), .nodes = asedge, .nodecount = 4, .listform = 0, .given = 1,
                   .count = 1, .out = b.data()});
  const int32_t triple[3] = {1, 2, 3};
  edgepoints(p.data(), triple, 1, c.data());
  EXPECT_EQ(a, c);
  EXPECT_EQ(b, c);
  EXPECT_NEAR(a[3], 2.0, 1e-5);  // the arc's middle lies above the chord's middle
  EXPECT_GT(a[4], 1.0f);
}

TEST(QuadFaceGrid, StraightEdgesGiveTheBilinearGrid) {
  const auto p = plist({{0, 0, 0}, {4, 0.5, 0}, {5, 3, 1}, {-1, 2.5, 0}});
  const int32_t quad[8] = {1, 2, 3, 4, 0, 0, 0, 0};
  const int32_t counts[2] = {3, 2}, flags[2] = {0, 1};
  const float ratios[2] = {2.0f, 1.5f};
  std::vector<float> grid(3 * 21, 0.0f);
  quadfacegrid(p.data(), quad, counts, ratios, flags, grid.data());
  // Arithmetic u series, last step twice the first: 1/6, 2/9, 5/18, 1/3.
  const double uu[] = {0, 1.0 / 6, 7.0 / 18, 2.0 / 3, 1};
  // Geometric v series with ratio 1.5: steps s, 1.5 s, 2.25 s with s = 1 / 4.75.
  const double s = 1 / 4.75, v[] = {0, s, 2.5 * s, 1};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 5; ++j) {
      const auto g = P(grid, i * 5 + j + 1);
      for (int q = 0; q < 3; ++q) {
        const double want = (1 - uu[j]) * (1 - v[i]) * p[3 + q] + uu[j] * (1 - v[i]) * p[6 + q] +
                            uu[j] * v[i] * p[9 + q] + (1 - uu[j]) * v[i] * p[12 + q];
        EXPECT_NEAR(g[q], want, 1e-5) << i << " " << j;
      }
    }
}

TEST(QuadFaceGrid, ArcEdgesBoundTheGridAndAreasSum) {
  // Quarter annulus between radii 1 and 2: edges 2 and 4 are arcs.
  const auto p = plist({{1, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 1, 0}, {2 * kR, 2 * kR, 0}, {kR, kR, 0}});
  const int32_t quad[8] = {1, 2, 3, 4, 0, 5, 0, 6};
  const int32_t n1 = 5, n2 = 14;
  const int32_t counts[2] = {n1, n2}, flags[2] = {0, 0};
  const float ratios[2] = {1.0f, 1.0f};
  const int nu = n1 + 2, nv = n2 + 2;
  std::vector<float> grid(3 * (nu * nv + 1), 0.0f);
  quadfacegrid(p.data(), quad, counts, ratios, flags, grid.data());
  // The boundary rows are the edge points exactly.
  auto side = params({});
  for (int i = 0; i < nv; ++i) side.insert(side.end(), {float(i) / (nv - 1), 0, 0});
  auto outer = side, inner = side;
  const int32_t t2[3] = {2, 3, 5}, t4[3] = {1, 4, 6};
  edgepoints(p.data(), t2, nv, outer.data());
  edgepoints(p.data(), t4, nv, inner.data());
  for (int i = 1; i <= nv; ++i) {
    EXPECT_EQ(std::memcmp(&grid[3 * ((i - 1) * nu + nu)], &outer[3 * i], 12), 0) << i;
    EXPECT_EQ(std::memcmp(&grid[3 * ((i - 1) * nu + 1)], &inner[3 * i], 12), 0) << i;
    EXPECT_NEAR(std::hypot(outer[3 * i], outer[3 * i + 1]), 2.0, 1e-6);
  }
  const double want = annuluspolygon(nv - 1, 1, 2);
  EXPECT_NEAR(gridarea(grid, nu, nv), want, 1e-5 * want);
  EXPECT_NEAR(want, 0.75 * kPi, 5e-3);
}

TEST(QuadFaceGrid, NeighboursRunningASharedArcBothWaysAgreeBitwise) {
  // Quad A and quad B share the arc from (1,0) to (1,1) through (1.2, 0.5); B runs it
  // from (1,1) down to (1,0) as its edge 2.
  const auto p = plist({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 1, 0}, {2, 0, 0},
                        {1.2, 0.5, 0}});
  const int32_t a[8] = {1, 2, 3, 4, 0, 7, 0, 0}, b[8] = {5, 3, 2, 6, 0, 7, 0, 0};
  const int32_t counts[2] = {2, 3}, flags[2] = {0, 0};
  const float ratios[2] = {1.0f, 1.0f};
  std::vector<float> ga(3 * 21), gb(3 * 21);
  quadfacegrid(p.data(), a, counts, ratios, flags, ga.data());
  quadfacegrid(p.data(), b, counts, ratios, flags, gb.data());
  for (int i = 1; i <= 5; ++i)
    EXPECT_EQ(std::memcmp(&ga[3 * ((i - 1) * 4 + 4)], &gb[3 * ((5 - i) * 4 + 4)], 12), 0) << i;
}

TEST(CurvedQuadGrid, StraightEdgesWithInnerNodesGiveAnEvenGrid) {
  // A flat square whose edges carry two inner nodes each, unevenly along the edges.
  const auto p = plist({{0, 0, 0}, {3, 0, 0}, {3, 3, 0}, {0, 3, 0},
                        {0.2, 0, 0}, {2.5, 0, 0}, {3, 1.7, 0}, {3, 2.9, 0},
                        {2.6, 3, 0}, {1.2, 3, 0}, {0, 0.4, 0}, {0, 2.2, 0}});
  // Edge 3 is stored from corner 3 to 4, edge 4 from corner 4 to 1.
  const int32_t nodes[20] = {1, 2, 3, 4, 5, -6, 7, -8, 9, -10, 12, -11};
  const int32_t counts[2] = {2, 2}, flags[2] = {0, 0};
  const float ratios[2] = {1.0f, 1.0f};
  std::vector<float> grid(3 * 17, 0.0f);
  curvedquadgrid(p.data(), nodes, counts, ratios, flags, grid.data());
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      EXPECT_NEAR(grid[3 * (i * 4 + j + 1)], j, 1e-5) << i << j;
      EXPECT_NEAR(grid[3 * (i * 4 + j + 1) + 1], i, 1e-5) << i << j;
    }
}

TEST(CurvedFaceGrid, MatchesTheGridAndFollowsCurvedEdges) {
  // A type-45 quadrilateral with a bulging edge 2 (two inner nodes on a circle of radius
  // 2 about the origin) placed from parameter points equals curvedquadgrid.
  const auto p = plist({{1, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 1, 0},
                        {2 * std::cos(0.5), 2 * std::sin(0.5), 0},
                        {2 * std::cos(1.1), 2 * std::sin(1.1), 0}, {kR, kR, 0}});
  const int32_t nodes[20] = {1, 2, 3, 4, 0, 5, -6, 0, -7};
  const int32_t counts[2] = {3, 4}, flags[2] = {0, 0};
  const float ratios[2] = {1.0f, 1.3f};
  const int nu = 5, nv = 6;
  std::vector<float> grid(3 * (nu * nv + 1)), prm(3 * (nu * nv + 1)), work(3 * 14);
  curvedquadgrid(p.data(), nodes, counts, ratios, flags, grid.data());
  FaceParamGrid params{.n1 = 3, .n2 = 4, .r2 = 1.3f, .points = prm.data(), .work = work.data()};
  paramgrid(params);
  const int32_t count = params.count;
  ASSERT_EQ(count, nu * nv);
  int32_t slots[21] = {};
  for (int j = 0; j < 20; ++j) slots[j + 1] = nodes[j];
  curvedfacegrid(p.data(), prm.data(), count, slots, 20, 45);
  for (int k = 1; k <= count; ++k)
    for (int q = 0; q < 3; ++q) EXPECT_NEAR(prm[3 * k + q], grid[3 * k + q], 1e-6) << k;
  // Its side u = 1 is the spline through corner 2, the inner nodes and corner 3 at the v
  // values, exactly.
  std::vector<float> side{0, 0, 0};
  for (int i = 1; i <= nv; ++i) side.insert(side.end(), {work[3 * (nu + i)], 0, 0});
  const int32_t chain[] = {2, 5, 6, 3};
  curveedgepoints({.points = p.data(), .nodes = chain, .nodecount = 4, .given = 1, .count = nv,
                   .out = side.data()});
  for (int i = 1; i <= nv; ++i)
    EXPECT_EQ(std::memcmp(&grid[3 * (i * nu)], &side[3 * i], 12), 0) << i;
}

TEST(CurvedFaceGrid, StraightTriangleWithInnerNodesIsTheLinearMap) {
  const auto p = plist({{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {1, 0, 0}, {4 - 2.5, 2.5, 0},
                        {0, 3, 0}, {0, 1, 0}});
  // Type 35: edge 1 one inner node, edge 2 one, edge 3 (stored 3 -> 1) two.
  const int32_t slots[21] = {0, 1, 2, 3, -4, -5, 6, -7};
  std::vector<float> prm(3 * 22), want;
  int32_t count = 0;
  triangleparamgrid(4, prm.data(), count);
  want = prm;
  const int32_t corners[4] = {0, 1, 2, 3};
  triangleparampoints(p.data(), corners, count, want.data());
  curvedfacegrid(p.data(), prm.data(), count, slots, 20, 35);
  for (int k = 1; k <= count; ++k)
    for (int q = 0; q < 3; ++q) EXPECT_NEAR(prm[3 * k + q], want[3 * k + q], 2e-5) << k;
}

TEST(ArcGrids, TrianglesAndQuadsOnCircularFaces) {
  // Six-node triangle with straight sides and exact mid nodes: the linear map.
  const auto tri = plist({{0, 0, 0}, {2, 0, 1}, {0, 3, 0}, {1, 0, 0.5}, {1, 1.5, 0.5}, {0, 1.5, 0}});
  const int32_t six[7] = {0, 1, 2, 3, 4, 5, 6};
  std::vector<float> prm(3 * 30), want;
  int32_t count = 0;
  triangleparamgrid(5, prm.data(), count);
  want = prm;
  triangleparampoints(tri.data(), six, count, want.data());
  arctrianglegrid(tri.data(), prm.data(), count, six);
  for (int k = 1; k <= count; ++k)
    for (int q = 0; q < 3; ++q) EXPECT_NEAR(prm[3 * k + q], want[3 * k + q], 1e-5) << k;

  // Quarter disc: side 2-3 an arc of the unit circle. The boundary points on the arc lie
  // on the circle, and the triangle areas sum to the polygon of equal chords.
  const auto disc = plist({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.5, 0, 0}, {kR, kR, 0}, {0, 0.5, 0}});
  const int n = 7;
  MappedMesh m;
  m.rowwidth = 4;
  m.clearto((n + 2) * (n + 3) / 2, (n + 1) * (n + 1));
  triangleparamgrid(n, m.points.data(), count);
  int32_t rows = 0;
  trianglestripelements(n, 30, m, 1, rows);
  arctrianglegrid(disc.data(), m.points.data(), count, six);
  double area = 0;
  for (int e = 1; e <= rows; ++e) {
    const float* a = m.point(m.row(e)[1]);
    const float* b = m.point(m.row(e)[2]);
    const float* c = m.point(m.row(e)[3]);
    area += 0.5 * ((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]));
  }
  const double want2 = 0.5 * (n + 1) * std::sin(0.5 * kPi / (n + 1));
  EXPECT_NEAR(area, want2, 1e-5 * want2);

  // Eight-node quadrilateral on the quarter annulus (mid nodes 6 and 8 on the arcs).
  const auto ann = plist({{1, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 1, 0}, {1.5, 0, 0},
                          {2 * kR, 2 * kR, 0}, {0, 1.5, 0}, {kR, kR, 0}});
  const int32_t eight[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
  const int n1 = 4, n2 = 9, nu = n1 + 2, nv = n2 + 2;
  std::vector<float> grid(3 * (nu * nv + 1)), work(3 * 20);
  FaceParamGrid params{.n1 = n1, .n2 = n2, .points = grid.data(), .work = work.data()};
  paramgrid(params);
  count = params.count;
  arcquadgrid(ann.data(), grid.data(), count, eight);
  const double want3 = annuluspolygon(nv - 1, 1, 2);
  EXPECT_NEAR(gridarea(grid, nu, nv), want3, 1e-5 * want3);
}

TEST(DistributeEdgePoints, CountsFromTheTargetLength) {
  const auto p = plist({{0, 0, 0}, {10, 0, 0}, {5, 5, 0}, {2, 1, 0}, {5, 1.5, 0}, {8, 1, 0}});
  struct Case {
    float lambda;
    int32_t odd, b;
  } cases[] = {{3.0f, 0, 2}, {3.0f, 1, 3}, {20.0f, 0, 0}, {1.0f, 0, 9}};
  for (const Case& c : cases) {
    const int32_t row[8] = {1, 20, 0, 0, 1, 2, 0, 0};
    std::vector<float> out(3 * 14, 0.0f);
    EdgePointList edge{.points = p.data(), .nodes = row, .nodecount = 8, .lambda = c.lambda,
                       .odd = c.odd, .count = -1, .out = out.data()};
    distributeedgepoints(edge);
    const int32_t b = edge.count;
    ASSERT_EQ(b, c.b) << c.lambda;
    ASSERT_EQ(edge.written, b + 2);
    for (int k = 1; k <= edge.written; ++k)
      EXPECT_NEAR(out[3 * k], 10.0 * (k - 1) / (b + 1), 1e-5);
  }
  // A mid-side node and a target longer than the edge: one point, at half the arc's angle.
  const int32_t arc[8] = {1, 22, 0, 0, 1, 2, 3, 0};
  std::vector<float> out(3 * 6, 0.0f);
  EdgePointList edge{.points = p.data(), .nodes = arc, .nodecount = 8, .lambda = 100.0f,
                     .out = out.data()};
  distributeedgepoints(edge);
  ASSERT_EQ(edge.count, 1);
  ASSERT_EQ(edge.written, 3);
  EXPECT_NEAR(out[6], 5.0, 1e-5);
  EXPECT_NEAR(out[7], 5.0, 1e-5);
  EXPECT_EQ(std::memcmp(&out[9], &p[6], 12), 0);
  // A type-25 line with three inner nodes, count given: the spline through all five.
  const int32_t curve[10] = {1, 25, 0, 0, 1, 2, 4, 5, -6, 0};
  std::vector<float> got(3 * 6, 0.0f);
  edge = {.points = p.data(), .nodes = curve, .nodecount = 10, .lambda = 1.0f, .countgiven = 1,
          .count = 3, .out = got.data()};
  distributeedgepoints(edge);
  ASSERT_EQ(edge.written, 5);
  const auto chain = plist({{0, 0, 0}, {2, 1, 0}, {5, 1.5, 0}, {8, 1, 0}, {10, 0, 0}});
  auto want = params({0.25, 0.5, 0.75});
  ASSERT_EQ(pointsonspline(chain.data(), 5, want.data(), 3, kGivenParameters, 1.0f, 1), 0);
  EXPECT_EQ(std::memcmp(&got[3], &p[3], 12), 0);
  EXPECT_EQ(std::memcmp(&got[6], &want[3], 36), 0);
  EXPECT_EQ(std::memcmp(&got[15], &p[6], 12), 0);
}

}  // namespace
