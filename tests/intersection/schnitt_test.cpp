// The surface routines of the intersection command: the worked examples, the rejected
// inputs, and seeded families of surfaces in random positions checked against an
// independent line search on each surface's distance function.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "cpprout/intersection/schnitt.h"

namespace {

using P3 = std::array<float, 3>;
using D3 = std::array<double, 3>;

struct Surface {
  int32_t kind = 0;  // as intersectsurface takes it
  std::array<float, 9> points{};
  float r1 = 0, r2 = 0;
};
struct Lines {
  int32_t status = 1;
  std::vector<P3> out;
  std::vector<int32_t> keep;
};

// intersectsurface on the nodes; in the plane's normal mode the direction is its unit
// normal, as the command gives it.
Lines run(const Surface& s, int32_t normal, P3 direction, const std::vector<P3>& nodes) {
  const auto m = static_cast<int32_t>(nodes.size());
  std::vector<float> in(3 * (nodes.size() + 1)), out(in.size());
  std::vector<int32_t> keep(nodes.size() + 1, -1), work(nodes.size() + 3);
  for (int32_t i = 1; i <= m; ++i)
    for (int k = 0; k < 3; ++k) in[3 * i + k] = nodes[i - 1][k];
  NodeLines l;
  for (int k = 0; k < 9; ++k) l.points[k] = s.points[k];
  l.r1 = s.r1;
  l.r2 = s.r2;
  if (s.kind == 1 && normal) {
    const float* p = s.points.data();
    const float u[3] = {p[3] - p[0], p[4] - p[1], p[5] - p[2]}, v[3] = {p[6] - p[0], p[7] - p[1], p[8] - p[2]};
    direction = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
  }
  for (int k = 0; k < 3; ++k) l.direction[k] = direction[k];
  l.nodes = in.data();
  l.count = m;
  l.out = out.data();
  l.keep = keep.data();
  l.work = work.data();
  Lines r;
  r.status = intersectsurface(s.kind, normal, l);
  for (int32_t i = 1; i <= m; ++i) {
    r.out.push_back({out[3 * i], out[3 * i + 1], out[3 * i + 2]});
    r.keep.push_back(keep[i]);
  }
  return r;
}

// One node's line and its point, or none (keep 0).
struct PointCase {
  const char* what;
  Surface surface;
  int32_t normal;
  P3 direction, node;
  int32_t keep;
  P3 expected;
};
void expectpoint(const PointCase& c) {
  SCOPED_TRACE(c.what);
  const Lines r = run(c.surface, c.normal, c.direction, {c.node});
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(r.keep[0], c.keep);
  if (c.keep == 0) return;
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(r.out[0][k], c.expected[k], 2e-5f) << k;
}

Surface plane() { return {1, {0, 0, 0, 1, 0, 0, 0, 1, 0}}; }
Surface zcylinder(float r) { return {2, {0, 0, 0, 0, 0, 10, 0, 0, 0}, r}; }
Surface sphere(float r) { return {4, {0, 0, 0, 0, 0, 0, 0, 0, 0}, r}; }
Surface zcone(float r1, float r2) { return {5, {0, 0, 0, 0, 0, 10, 0, 0, 0}, r1, r2}; }
Surface torus(float r1, float r2) { return {6, {0, 0, 0, 1, 0, 0, 0, 1, 0}, r1, r2}; }

// The examples of the routines: one node each, its point or none (keep 0).
TEST(SurfaceLines, WorkedExamples) {
  using Case = PointCase;
  const Case cases[] = {
      {"plane along z", plane(), 0, {0, 0, 1}, {2, 3, 5}, 1, {2, 3, 0}},
      {"plane slanted", plane(), 0, {1, 0, 1}, {2, 3, 5}, 1, {-3, 3, 0}},
      {"plane normal", plane(), 1, {}, {2, 3, 5}, 1, {2, 3, 0}},
      {"cylinder normal", zcylinder(1), 1, {}, {3, 4, 2}, 1, {0.6f, 0.8f, 2}},
      {"cylinder nearer point", zcylinder(1), 0, {1, 0, 0}, {5, 0, 2}, 1, {1, 0, 2}},
      {"cylinder snap band", zcylinder(1), 0, {1, 0, 0}, {5, 0.995f, 2}, 1, {0, 0.995f, 2}},
      {"cylinder missed", zcylinder(1), 0, {1, 0, 0}, {5, 1.01f, 2}, 0, {}},
      {"sphere normal", sphere(2), 1, {}, {0, 0, 4}, 1, {0, 0, 2}},
      {"sphere centre", sphere(2), 1, {}, {0, 0, 0}, 1, {0, 0, 2}},
      {"sphere positive side", sphere(2), 0, {1, 0, 0}, {5, 0, 0}, 1, {2, 0, 0}},
      {"sphere negative side", sphere(2), 0, {1, 0, 0}, {-5, 0, 0}, 1, {-2, 0, 0}},
      {"sphere missed", sphere(2), 0, {1, 0, 0}, {0, 3, 0}, 0, {}},
      {"cone normal", zcone(0, 5), 1, {}, {4, 0, 2}, 1, {1.6f, 0, 3.2f}},
      {"cone normal on the axis", zcone(0, 5), 1, {}, {0, 0, 5}, 0, {}},
      {"cone along the axis", zcone(0, 5), 0, {0, 0, 1}, {3, 0, 1}, 1, {3, 0, 6}},
      {"cone across", zcone(0, 5), 0, {1, 0, 0}, {9, 0, 4}, 1, {2, 0, 4}},
      {"torus outer circle", torus(10, 2), 0, {1, 0, 0}, {20, 0, 0}, 1, {12, 0, 0}},
      {"torus missed", torus(10, 2), 0, {1, 0, 0}, {20, 11.8f, 1.5f}, 0, {}},
      {"torus touched", torus(10, 2), 0, {1, 0, 0}, {20, 12, 0}, 1, {0, 12, 0}},
      {"torus inner circle", torus(10, 2), 0, {1, 0, 0}, {1, 0, 0}, 1, {8, 0, 0}},
  };
  for (const Case& c : cases) expectpoint(c);
  // On the axis the cylinder's normal mode goes out along its frame's x axis.
  const Lines axis = run(zcylinder(1), 1, {}, {{0, 0, 5}});
  EXPECT_NEAR(std::hypot(axis.out[0][0], axis.out[0][1]), 1.0f, 1e-6f);
  EXPECT_NEAR(axis.out[0][2], 5.0f, 1e-6f);
}

// The cone from two axis points and radii: apex, far point and the radius there.
TEST(SurfaceLines, ConeFromTwoCircles) {
  struct Case {
    float r1, r2;
    int32_t status;
    P3 apex, far;
    float rho;
  };
  const Case cases[] = {
      {0, 5, 0, {0, 0, 0}, {0, 0, 10}, 5},
      {5, 0, 0, {0, 0, 10}, {0, 0, 0}, 5},
      {2, 4, 0, {0, 0, -10}, {0, 0, 10}, 4},
      {-4, 6, 0, {0, 0, 4}, {0, 0, 10}, 6},  // a negative radius: the apex between the points
      {5, 5, 1, {}, {}, 0},                 // equal radii: a cylinder
      {5, 5.009f, 1, {}, {}, 0},            // radii within a thousandth of the length
      {0, 100, 1, {}, {}, 0},               // half-angle above 81.9 degrees
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.r1) + " " + std::to_string(c.r2));
    float points[9] = {0, 0, 0, 0, 0, 10, 0, 0, 0};
    float rho = 0;
    ASSERT_EQ(conefrom2points(points, c.r1, c.r2, rho), c.status);
    if (c.status != 0) continue;
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(points[k], c.apex[k], 1e-4f);
      EXPECT_NEAR(points[3 + k], c.far[k], 1e-4f);
    }
    EXPECT_NEAR(rho, c.rho, 1e-4f);
  }
}

// Inputs a surface cannot take fail; a line that misses is no failure.
TEST(SurfaceLines, RejectedInputs) {
  struct Case {
    const char* what;
    Surface surface;
    int32_t normal;
    P3 direction;
  };
  const Case cases[] = {
      {"plane, direction in the plane", plane(), 0, {1, 0, 0}},
      {"plane, direction within a thousandth", plane(), 0, {-1, -1, -0.0001f}},
      {"plane, no direction", plane(), 0, {0, 0, 0}},
      {"plane, collinear points", {1, {0, 0, 0, 1, 0, 0, 2, 0, 0}}, 1, {0, 0, 1}},
      {"cylinder, direction along the axis", zcylinder(1), 0, {0, 0, 2}},
      {"cylinder, no radius", zcylinder(0), 1, {}},
      {"cylinder, one axis point", {2, {1, 1, 1, 1, 1, 1, 0, 0, 0}, 1}, 1, {}},
      {"sphere, no direction", sphere(2), 0, {0, 0, 0}},
      {"sphere, negative radius", sphere(-2), 1, {}},
      {"cone, equal radii", zcone(3, 3), 0, {1, 0, 0}},
      {"cone, no positive radius", zcone(-1, 0), 1, {}},
      {"torus, out of its plane", torus(10, 2), 0, {0.1f, 0, 1}},
      {"torus, no tube", torus(10, 0), 0, {1, 0, 0}},
      {"torus, collinear points", {6, {0, 0, 0, 1, 1, 1, 2, 2, 2}, 10, 2}, 0, {1, 0, 0}},
      {"unknown kind", {7, {0, 0, 0, 1, 0, 0, 0, 1, 0}, 1, 1}, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(run(c.surface, c.normal, c.direction, {{3, 4, 5}}).status, 1);
  }
}

// The cases the routines leave to the implementer or that a literal reading gets wrong:
// the torus along its axis and in normal mode, and the cone beyond its apex, where the
// nearest point lies on the nappe on the node's side.
TEST(SurfaceLines, NearestPointBeyondTheApexAndOnTheTorus) {
  using Case = PointCase;
  const Case cases[] = {
      {"torus along the axis, above", torus(10, 2), 0, {0, 0, 3}, {11, 0, 5}, 1, {11, 0, std::sqrt(3.0f)}},
      {"torus along the axis, below", torus(10, 2), 0, {0, 0, -1}, {0, 11, -1}, 1, {0, 11, -std::sqrt(3.0f)}},
      {"torus along the axis, missed", torus(10, 2), 0, {0, 0, 1}, {13, 0, 0}, 0, {}},
      {"torus normal", torus(10, 2), 1, {}, {0, 14, 3}, 1, {0, 11.6f, 1.2f}},
      {"torus normal, centre circle", torus(10, 2), 1, {}, {0, -10, 0}, 1, {0, -12, 0}},
      {"hourglass normal", zcone(-4, 6), 1, {}, {6, 0, 9}, 1, {5.5f, 0, 9.5f}},
      {"hourglass normal, other half", zcone(-4, 6), 1, {}, {6, 0, 1}, 1, {4.5f, 0, -0.5f}},
      {"hourglass along the axis", zcone(-4, 6), 0, {0, 0, 1}, {2, 0, 1}, 1, {2, 0, 2}},
      {"cone beyond the apex", zcone(0, 5), 1, {}, {1, 0, -4}, 1, {1.8f, 0, -3.6f}},
  };
  for (const Case& c : cases) expectpoint(c);
}

// --- Families of random cases against an independent line search --------------------------

// A rigid motion: rotation (rows of a matrix) and translation.
struct Motion {
  double r[3][3];
  D3 t;
  D3 apply(const D3& p) const {
    D3 q{};
    for (int i = 0; i < 3; ++i) q[i] = r[i][0] * p[0] + r[i][1] * p[1] + r[i][2] * p[2] + t[i];
    return q;
  }
  D3 turn(const D3& v) const {
    D3 q{};
    for (int i = 0; i < 3; ++i) q[i] = r[i][0] * v[0] + r[i][1] * v[1] + r[i][2] * v[2];
    return q;
  }
  D3 back(const D3& p) const {
    const D3 d{p[0] - t[0], p[1] - t[1], p[2] - t[2]};
    D3 q{};
    for (int i = 0; i < 3; ++i) q[i] = r[0][i] * d[0] + r[1][i] * d[1] + r[2][i] * d[2];
    return q;
  }
};
Motion randommotion(std::mt19937& g) {
  std::normal_distribution<double> n;
  double q[4] = {n(g), n(g), n(g), n(g)};
  const double l = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
  for (double& v : q) v /= l;
  const double w = q[0], x = q[1], y = q[2], z = q[3];
  std::uniform_real_distribution<double> u(-50, 50);
  return {{{1 - 2 * (y * y + z * z), 2 * (x * y - w * z), 2 * (x * z + w * y)},
           {2 * (x * y + w * z), 1 - 2 * (x * x + z * z), 2 * (y * z - w * x)},
           {2 * (x * z - w * y), 2 * (y * z + w * x), 1 - 2 * (x * x + y * y)}},
          {u(g), u(g), u(g)}};
}

double norm(const D3& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// One random case in local coordinates: the surface in its simple position, its signed
// distance function, nodes around it and a direction.
struct LocalCase {
  int32_t kind = 0;
  D3 points[3]{};
  double r1 = 0, r2 = 0;
  double scale = 1;
  std::function<double(const D3&)> distance;
  // Distance of p from where a normal or a line search has no unique answer (axis, centre).
  std::function<double(const D3&)> singular;
  std::vector<D3> nodes;
  D3 direction{};
};

LocalCase randomcase(int32_t kind, std::mt19937& g) {
  std::uniform_real_distribution<double> u(-1, 1);
  std::uniform_real_distribution<double> size(1, 20);
  LocalCase c;
  c.kind = kind;
  const double s = size(g);
  c.scale = s;
  const auto rho = [](const D3& p) { return std::hypot(p[0], p[1]); };
  const auto inplane = [&] { return D3{s * u(g), s * u(g), 0.0}; };
  // P2 and P3 in the plane z = 0, spanning it well from P1 at the origin.
  const auto spanplane = [&] {
    do {
      c.points[1] = inplane();
      c.points[2] = inplane();
    } while (std::fabs(c.points[1][0] * c.points[2][1] - c.points[1][1] * c.points[2][0]) < 0.2 * s * s);
  };
  double zlow = -s, zhigh = s;
  switch (kind) {
    case 1: {
      spanplane();
      c.distance = [](const D3& p) { return p[2]; };
      c.singular = [](const D3&) { return 1e30; };
      break;
    }
    case 2:
    case 3: {
      c.r1 = s * (0.3 + 0.7 * std::fabs(u(g)));
      const double z0 = s * u(g);
      c.points[0] = {0, 0, z0};
      if (kind == 2) {
        c.points[1] = {0, 0, z0 + (u(g) < 0 ? -1 : 1) * s * (0.5 + std::fabs(u(g)))};
      } else {
        for (int k = 1; k <= 2; ++k) c.points[k] = {s * u(g), s * u(g), z0};
        const D3 a = c.points[1], b = c.points[2];
        // The order of P2 and P3 decides the axis sense only.
        if (std::fabs(a[0] * b[1] - a[1] * b[0]) < 0.2 * s * s) c.points[2] = {-a[1], a[0], z0};
      }
      const double r = c.r1;
      c.distance = [rho, r](const D3& p) { return rho(p) - r; };
      c.singular = rho;
      break;
    }
    case 4: {
      c.r1 = s;
      c.distance = [s](const D3& p) { return norm(p) - s; };
      c.singular = norm;
      break;
    }
    case 5: {
      const double z1 = s * u(g), z2 = z1 + (u(g) < 0 ? -1 : 1) * s * (0.5 + std::fabs(u(g)));
      double r1 = 0, r2 = 0, slope = 0;
      do {
        r1 = s * u(g);
        r2 = s * std::fabs(u(g));
        slope = std::fabs(r2 - r1) / std::fabs(z2 - z1);
      } while (slope < 0.2 || slope > 3 || (r1 <= 0 && r2 <= 0));
      c.points[0] = {0, 0, z1};
      c.points[1] = {0, 0, z2};
      c.r1 = r1;
      c.r2 = r2;
      const double apex = z1 - r1 * (z2 - z1) / (r2 - r1);
      c.distance = [rho, slope, apex](const D3& p) {
        return (rho(p) - slope * std::fabs(p[2] - apex)) / std::sqrt(1 + slope * slope);
      };
      c.singular = rho;
      zlow = std::min(z1, z2) - s;
      zhigh = std::max(z1, z2) + s;
      break;
    }
    case 6: {
      c.r1 = s;
      c.r2 = s * (0.1 + 0.6 * std::fabs(u(g)));
      c.scale = c.r1 + c.r2;
      spanplane();
      if (c.points[1][0] * c.points[2][1] - c.points[1][1] * c.points[2][0] < 0) std::swap(c.points[1], c.points[2]);
      const double r1 = c.r1, r2 = c.r2;
      c.distance = [rho, r1, r2](const D3& p) { return std::hypot(rho(p) - r1, p[2]) - r2; };
      c.singular = [rho, r1](const D3& p) { return std::min(rho(p), std::hypot(rho(p) - r1, p[2])); };
      zlow = -c.r2 * 1.5;
      zhigh = c.r2 * 1.5;
      break;
    }
    default:
      break;
  }
  const double reach = 2 * c.scale;
  std::uniform_real_distribution<double> z(zlow, zhigh);
  for (int i = 0; i < 20; ++i) c.nodes.push_back({reach * u(g), reach * u(g), z(g)});
  // Not within the rejection tolerances: lines well across the plane and the cylinder axis.
  D3 d{};
  do d = {u(g), u(g), kind == 6 ? 0.0 : u(g)};
  while (norm(d) < 0.1 || (kind == 1 && std::fabs(d[2]) < 0.3 * norm(d)) ||
         ((kind == 2 || kind == 3) && std::fabs(d[2]) > 0.95 * norm(d)));
  const double l = norm(d);
  const double length = 0.5 + 2.5 * std::fabs(u(g));  // the direction's length does not matter
  for (double& v : d) v *= length / l;
  c.direction = d;
  return c;
}

// The roots of the distance along p + t d (d a unit vector) within |t| < reach, and whether
// the search is unambiguous: every root a clean crossing (the line at least 15 degrees off
// the surface) and no near miss. Found by sampling and bisection.
struct Roots {
  std::vector<double> t;
  bool clean = true;
};
Roots lineroots(const std::function<double(const D3&)>& f, const D3& p, const D3& d, double reach, double scale) {
  const auto at = [&](double t) { return f({p[0] + t * d[0], p[1] + t * d[1], p[2] + t * d[2]}); };
  Roots r;
  const int n = 6000;
  const double step = 2 * reach / n;
  std::vector<double> v(n + 1);
  for (int i = 0; i <= n; ++i) v[i] = at(-reach + i * step);
  for (int i = 0; i < n; ++i) {
    const double a = -reach + i * step;
    if ((v[i] < 0) != (v[i + 1] < 0)) {
      double lo = a, hi = a + step;
      for (int k = 0; k < 60; ++k) {
        const double mid = 0.5 * (lo + hi);
        ((at(mid) < 0) == (v[i] < 0) ? lo : hi) = mid;
      }
      const double t = 0.5 * (lo + hi), h = 1e-5 * scale;
      if (std::fabs(at(t + h) - at(t - h)) / (2 * h) < 0.26) r.clean = false;
      r.t.push_back(t);
    } else if (i > 0 && (v[i - 1] < 0) == (v[i] < 0) && std::fabs(v[i]) < 0.03 * scale &&
               std::fabs(v[i]) <= std::fabs(v[i - 1]) && std::fabs(v[i]) <= std::fabs(v[i + 1])) {
      r.clean = false;  // a near miss or a touch
    }
  }
  return r;
}

// Each surface in each mode in random positions: in direction mode a node's point is the
// nearest root of the line search (and a node without one keeps none); in normal mode the
// point lies on the surface at the node's distance from it. Each case runs in two random
// positions whose results, moved back, also agree with each other.
TEST(SurfaceLines, RandomFamiliesAgreeWithALineSearch) {
  std::mt19937 g(20240611);
  int checked[2] = {};
  for (int32_t kind = 1; kind <= 6; ++kind) {
    for (int32_t normal = 0; normal <= 1; ++normal) {
      for (int round = 0; round < 25; ++round) {
        const LocalCase c = randomcase(kind, g);
        const Motion motions[2] = {randommotion(g), randommotion(g)};
        Lines results[2];
        for (int m = 0; m < 2; ++m) {
          Surface s;
          s.kind = kind;
          for (int k = 0; k < 3; ++k) {
            const D3 q = motions[m].apply(c.points[k]);
            for (int j = 0; j < 3; ++j) s.points[3 * k + j] = static_cast<float>(q[j]);
          }
          s.r1 = static_cast<float>(c.r1);
          s.r2 = static_cast<float>(c.r2);
          std::vector<P3> nodes;
          for (const D3& p : c.nodes) {
            const D3 q = motions[m].apply(p);
            nodes.push_back({static_cast<float>(q[0]), static_cast<float>(q[1]), static_cast<float>(q[2])});
          }
          const D3 d = motions[m].turn(c.direction);
          results[m] = run(s, normal, {static_cast<float>(d[0]), static_cast<float>(d[1]), static_cast<float>(d[2])},
                           nodes);
        }
        const double tol = 3e-5 * (100 + c.scale);
        for (size_t i = 0; i < c.nodes.size(); ++i) {
          SCOPED_TRACE("kind " + std::to_string(kind) + " normal " + std::to_string(normal) + " round " +
                       std::to_string(round) + " node " + std::to_string(i));
          const D3& p = c.nodes[i];
          std::vector<D3> got;
          for (int m = 0; m < 2; ++m) {
            ASSERT_EQ(results[m].status, 0);
            const P3& o = results[m].out[i];
            got.push_back(motions[m].back({o[0], o[1], o[2]}));
          }
          if (normal) {
            if (c.singular(p) < 0.05 * c.scale) continue;
            const double distance = std::fabs(c.distance(p));
            for (int m = 0; m < 2; ++m) {
              ASSERT_EQ(results[m].keep[i], 1);
              EXPECT_NEAR(c.distance(got[m]), 0.0, tol);
              EXPECT_NEAR(norm({got[m][0] - p[0], got[m][1] - p[1], got[m][2] - p[2]}), distance, tol);
            }
            ++checked[1];
            continue;
          }
          const D3 d = {c.direction[0] / norm(c.direction), c.direction[1] / norm(c.direction),
                        c.direction[2] / norm(c.direction)};
          const double reach = norm(p) + 30 * c.scale;
          const Roots roots = lineroots(c.distance, p, d, reach, c.scale);
          if (!roots.clean) continue;
          // A cone line nearly along a generator meets it beyond the search.
          if (results[0].keep[i] == 1 &&
              norm({got[0][0] - p[0], got[0][1] - p[1], got[0][2] - p[2]}) > 0.9 * reach)
            continue;
          double nearest = 1e30, second = 1e30;
          for (const double t : roots.t) {
            if (std::fabs(t) < std::fabs(nearest)) {
              second = nearest;
              nearest = t;
            } else if (std::fabs(t) < std::fabs(second)) {
              second = t;
            }
          }
          if (roots.t.size() > 1 && std::fabs(std::fabs(second) - std::fabs(nearest)) < 0.02 * c.scale) continue;
          for (int m = 0; m < 2; ++m) {
            ASSERT_EQ(results[m].keep[i], roots.t.empty() ? 0 : 1);
            if (roots.t.empty()) continue;
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[m][k], p[k] + nearest * d[k], tol) << k;
          }
          ++checked[0];
        }
      }
    }
  }
  // Most cases are unambiguous: the families do test something.
  EXPECT_GT(checked[0], 1200);
  EXPECT_GT(checked[1], 1200);
}

}  // namespace
