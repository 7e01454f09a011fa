// FE nodes moved onto SURFs of several patches whose break intervals have any widths (a
// ten-thousandth of the parameter range, thousands wide), judged against the surface's
// formula in global parameters: the patches are made here by expanding that formula over
// each interval, and a node's surface point is found again here from its x and y.
#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "cpprout/model/coorsys.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"
#include "cpprout/vdafs/vdaeval.h"
#include "cpprout/vdafs/vdaproject.h"
#include "support/demohelpers.h"
#include "support/property.h"
#include "vdafixture.h"

namespace {

constexpr int kOrder = 4;  // cubic patches

// The surface over the normalised parameters a = (u - U0) / (Um - U0), b likewise in v:
//   x = lx (a + e a^2) + h ly b,  y = ly (b + g b^2),  z = sum z[k][l] a^k b^l (k, l <= 3),
// x increasing in a and y in b (|e|, |g| < 0.5), so that x and y find a and b again.
struct Shape {
  double lx = 1, ly = 1, e = 0, g = 0, h = 0;
  double z[kOrder][kOrder] = {};
};

struct PlacementCase {
  std::vector<double> ubreaks, vbreaks;
  Shape shape;
  std::vector<std::array<float, 2>> points;  // global (u, v) of the nodes' surface points
};

void showValue(const PlacementCase& c, std::ostream& os) {
  os << "u breaks";
  for (double b : c.ubreaks) os << " " << b;
  os << "\nv breaks";
  for (double b : c.vbreaks) os << " " << b;
  const Shape& s = c.shape;
  os << "\nlx " << s.lx << " ly " << s.ly << " e " << s.e << " g " << s.g << " h " << s.h << "\nz";
  for (const auto& row : s.z)
    for (double v : row) os << " " << v;
  os << "\npoints";
  for (const auto& p : c.points) os << " (" << p[0] << ", " << p[1] << ")";
}

double rangeof(const std::vector<double>& b) { return b.back() - b.front(); }

// The break interval widths that are least, as a share of the whole range, and largest.
double narrowest(const std::vector<double>& b) {
  double w = 1e300;
  for (size_t i = 1; i < b.size(); ++i) w = std::min(w, b[i] - b[i - 1]);
  return w;
}
double widest(const std::vector<double>& b) {
  double w = 0;
  for (size_t i = 1; i < b.size(); ++i) w = std::max(w, b[i] - b[i - 1]);
  return w;
}

// Breaks: a range of 10^-3 .. 10^4 starting anywhere within two ranges of 0, cut into 1..4
// intervals, some of them a ten-thousandth of the range.
rc::Gen<std::vector<double>> breaks() {
  return rc::gen::exec([] {
    const double range = std::pow(10.0, *property::between(-3, 4)) * (1 + *property::between(0, 8) / 4.0);
    const double start = range * (*property::between(-8, 8) / 4.0);
    const int n = *property::between(1, 4);
    std::vector<double> weights;
    for (int i = 0; i < n; ++i) weights.push_back(*property::between(0, 4) == 0 ? 1e-4 : *property::between(1, 20) / 20.0);
    double sum = 0;
    for (double w : weights) sum += w;
    std::vector<double> b{start};
    for (int i = 0; i < n; ++i) b.push_back(i + 1 == n ? start + range : b.back() + range * weights[i] / sum);
    return b;
  });
}

rc::Gen<PlacementCase> cases() {
  return rc::gen::exec([] {
    PlacementCase c;
    c.ubreaks = *breaks();
    c.vbreaks = *breaks();
    Shape& s = c.shape;
    s.lx = std::pow(10.0, *property::between(0, 3)) * (1 + *property::between(0, 4) / 4.0);
    s.ly = s.lx * std::pow(2.0, *property::between(-2, 2));
    s.e = *property::between(-4, 4) / 10.0;
    s.g = *property::between(-4, 4) / 10.0;
    s.h = *property::between(-5, 5) / 10.0;
    const double amplitude = std::max(s.lx, s.ly) / 3;
    for (auto& row : s.z)
      for (double& v : row) v = amplitude * *property::between(-10, 10) / 10.0 / 3;
    // Points anywhere, on an inner break, within a thousandth of an interval of one, and
    // at the ends of the ranges.
    const auto pick = [](const std::vector<double>& b) -> float {
      const int kind = *property::between(0, 5);
      const int inner = static_cast<int>(b.size()) - 2;
      if (kind <= 1 || (kind <= 3 && inner == 0)) {
        const double f = *property::between(0, 1000) / 1000.0;
        return static_cast<float>(b.front() + f * (b.back() - b.front()));
      }
      if (kind <= 3) {
        const size_t i = static_cast<size_t>(*property::between(1, inner));
        if (kind == 2) return static_cast<float>(b[i]);
        const double side = *property::between(0, 1) == 0 ? b[i] - b[i - 1] : b[i + 1] - b[i];
        return static_cast<float>(std::clamp(b[i] + side * *property::between(-1000, 1000) / 1e6, b.front(), b.back()));
      }
      return static_cast<float>(kind == 4 ? b.front() : b.back());
    };
    const int n = *property::between(6, 24);
    for (int k = 0; k < n; ++k) c.points.push_back({pick(c.ubreaks), pick(c.vbreaks)});
    return c;
  });
}

bool nearinnerbreak(const PlacementCase& c) {
  for (const auto& p : c.points)
    for (int d = 0; d < 2; ++d) {
      const std::vector<double>& b = d == 0 ? c.ubreaks : c.vbreaks;
      for (size_t i = 1; i + 1 < b.size(); ++i) {
        const double off = std::fabs(p[d] - b[i]);
        if (off > 0 && off < 1e-3 * std::min(b[i] - b[i - 1], b[i + 1] - b[i])) return true;
      }
    }
  return false;
}

property::Generator<PlacementCase> placementcases() {
  return property::edged(
      cases(),
      {{"an interval a ten-thousandth of its range",
        [](const PlacementCase& c) { return narrowest(c.ubreaks) < 2e-4 * rangeof(c.ubreaks); }},
       {"intervals narrower than 1e-3",
        [](const PlacementCase& c) { return narrowest(c.ubreaks) < 1e-3 && narrowest(c.vbreaks) < 1e-3; }},
       {"an interval wider than 1000",
        [](const PlacementCase& c) { return widest(c.ubreaks) > 1000 || widest(c.vbreaks) > 1000; }},
       {"four patches in u and in v",
        [](const PlacementCase& c) { return c.ubreaks.size() == 5 && c.vbreaks.size() == 5; }},
       {"one patch in u", [](const PlacementCase& c) { return c.ubreaks.size() == 2; }},
       {"a point within a thousandth of an interval of an inner break", nearinnerbreak},
       {"a point on an inner break",
        [](const PlacementCase& c) {
          for (const auto& p : c.points)
            for (size_t i = 1; i + 1 < c.ubreaks.size(); ++i)
              if (p[0] == static_cast<float>(c.ubreaks[i])) return true;
          return false;
        }},
       {"a range starting below 0", [](const PlacementCase& c) { return c.ubreaks.front() < 0; }},
       {"a surface over 1000 across (a tolerance of 1 or more)",
        [](const PlacementCase& c) { return std::max(c.shape.lx, c.shape.ly) > 1000; }}});
}

// The formula's power coefficients over a break interval: c[i][j] of s^i t^j where
// a = A + W s, b = B + V t.
using Grid = std::array<std::array<double, kOrder>, kOrder>;
Grid overinterval(const Grid& p, double A, double W, double B, double V) {
  const auto binom = [](int n, int k) {
    double r = 1;
    for (int i = 1; i <= k; ++i) r = r * (n - k + i) / i;
    return r;
  };
  Grid c{};
  for (int k = 0; k < kOrder; ++k)
    for (int l = 0; l < kOrder; ++l)
      for (int i = 0; i <= k; ++i)
        for (int j = 0; j <= l; ++j)
          c[i][j] += p[k][l] * binom(k, i) * std::pow(A, k - i) * std::pow(W, i) * binom(l, j) * std::pow(B, l - j) *
                     std::pow(V, j);
  return c;
}

VdaSurf surfaceof(const PlacementCase& c) {
  const Shape& s = c.shape;
  Grid x{}, y{}, z{};
  x[1][0] = s.lx;
  x[2][0] = s.lx * s.e;
  x[0][1] = s.h * s.ly;
  y[0][1] = s.ly;
  y[0][2] = s.ly * s.g;
  for (int k = 0; k < kOrder; ++k)
    for (int l = 0; l < kOrder; ++l) z[k][l] = s.z[k][l];
  VdaSurf surf;
  surf.m = static_cast<int32_t>(c.ubreaks.size()) - 1;
  surf.k = static_cast<int32_t>(c.vbreaks.size()) - 1;
  surf.ubreaks = c.ubreaks;
  surf.vbreaks = c.vbreaks;
  const double ur = rangeof(c.ubreaks), vr = rangeof(c.vbreaks);
  for (int32_t j = 0; j < surf.k; ++j)
    for (int32_t i = 0; i < surf.m; ++i) {
      const double A = (c.ubreaks[i] - c.ubreaks[0]) / ur, W = (c.ubreaks[i + 1] - c.ubreaks[i]) / ur;
      const double B = (c.vbreaks[j] - c.vbreaks[0]) / vr, V = (c.vbreaks[j + 1] - c.vbreaks[j]) / vr;
      std::vector<double> block[3];
      const Grid* g[3] = {&x, &y, &z};
      for (int d = 0; d < 3; ++d) {
        const Grid local = overinterval(*g[d], A, W, B, V);
        for (int t = 0; t < kOrder; ++t)
          for (int sp = 0; sp < kOrder; ++sp) block[d].push_back(local[sp][t]);  // rows by power of t
      }
      surf.patches.push_back(makepatch(kOrder, kOrder, block[0], block[1], block[2]));
    }
  return surf;
}

double zof(const Shape& s, double a, double b) {
  double v = 0;
  for (int k = 0; k < kOrder; ++k)
    for (int l = 0; l < kOrder; ++l) v += s.z[k][l] * std::pow(a, k) * std::pow(b, l);
  return v;
}
double xof(const Shape& s, double a, double b) { return s.lx * (a + s.e * a * a) + s.h * s.ly * b; }
double yof(const Shape& s, double b) { return s.ly * (b + s.g * b * b); }

// The root in lo..hi of an increasing f (bisection).
template <typename F>
double increasingroot(F f, double lo, double hi) {
  for (int i = 0; i < 200; ++i) {
    const double mid = 0.5 * (lo + hi);
    (f(mid) < 0 ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

// What is wrong with the nodes smoothed onto the case's surface ("" when nothing): every
// node over the surface is placed, it moved along z only (by less than the tolerance
// sideways) and lies on the surface (the z of the formula at the parameters its x and y
// give, found again here).
std::string placementfault(const PlacementCase& c) {
  resetvdafsstate();
  for (int32_t t : {1, 2, 3}) freestruct(t);
  clearcoorsystab();
  const Shape& s = c.shape;
  const int32_t surface = appendvdaentity(makeentity("S", kVdaSurf, surfaceof(c)));
  updatevdaboxes();
  const double ur = rangeof(c.ubreaks), vr = rangeof(c.vbreaks);

  // One flat macro quadrilateral in z = 0 over the parameter corners; the FE nodes on it
  // under the points, three to a triangle.
  createstruct(5, 8, 10, 1);
  for (const auto& ab : {std::array<double, 2>{0, 0}, {1, 0}, {1, 1}, {0, 1}})
    demonode(macrostruct, static_cast<float>(xof(s, ab[0], ab[1])), static_cast<float>(yof(s, ab[1])));
  demoelement(macrostruct, 40, 1, {1, 2, 3, 4});
  const int32_t n = static_cast<int32_t>(c.points.size());
  createstruct(n / 3 + 5, 8, n + 5, 2);
  std::vector<std::array<double, 2>> start;
  for (const auto& p : c.points) {
    const double a = (p[0] - c.ubreaks[0]) / ur, b = (p[1] - c.vbreaks[0]) / vr;
    start.push_back({static_cast<float>(xof(s, a, b)), static_cast<float>(yof(s, b))});
    demonode(festruct, static_cast<float>(start.back()[0]), static_cast<float>(start.back()[1]));
  }
  for (int32_t k = 1; k <= n; k += 3) demoelement(festruct, 30, 1, {k, std::min(k + 1, n), std::min(k + 2, n)});
  const std::vector<SurfAssignment> table = {{}, {surface, 1, festruct.elemcount}};
  std::vector<int8_t> placement(static_cast<size_t>(n) + 1, kNodeUntried);
  smoothfeonsurf(surface, table, &placement);

  // The tolerance the placement works to, from the surface's extent (at least the box the
  // program takes).
  double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
  for (int i = 0; i <= 40; ++i)
    for (int j = 0; j <= 40; ++j) {
      const double a = i / 40.0, b = j / 40.0, p[3] = {xof(s, a, b), yof(s, b), zof(s, a, b)};
      for (int d = 0; d < 3; ++d) lo[d] = std::min(lo[d], p[d]), hi[d] = std::max(hi[d], p[d]);
    }
  const double extent = std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]});
  const double tol = extent / 1000 * 1.05;
  std::ostringstream why;
  for (int32_t k = 1; k <= n && why.str().empty(); ++k) {
    const float* q = festruct.coord(k);
    const double sideways = std::hypot(q[0] - start[k - 1][0], q[1] - start[k - 1][1]);
    // The parameters of the node's x and y, then the formula's z there.
    const double b = increasingroot([&](double t) { return yof(s, t) - q[1]; }, -0.1, 1.1);
    const double a = increasingroot([&](double t) { return xof(s, t, b) - q[0]; }, -0.1, 1.1);
    const double off = std::fabs(q[2] - zof(s, a, b));
    if (placement[static_cast<size_t>(k)] != kNodePlaced)
      why << "node " << k << " is not placed (" << static_cast<int>(placement[static_cast<size_t>(k)]) << ")";
    else if (sideways > tol)
      why << "node " << k << " moved " << sideways << " sideways, more than " << tol;
    else if (off > 2e-5 * extent)
      why << "node " << k << " at (" << q[0] << ", " << q[1] << ", " << q[2] << ") is " << off
          << " off the surface (z there " << zof(s, a, b) << ")";
  }
  resetvdafsstate();
  for (int32_t t : {1, 2, 3}) freestruct(t);
  clearcoorsystab();
  return why.str();
}

}  // namespace

VORNIKA_PROPERTY(PlacementProperty, NodesLandOnSurfacesOfAnyBreaks, 60, placementcases(), (const PlacementCase& c)) {
  const std::string fault = placementfault(c);
  if (!fault.empty()) RC_FAIL(fault);
}

// Cases the property found, shrunk: the nearest grid sample in a narrow interval whose own
// steps never reach the surface point in the wide one beside it (alone, and in a run of
// narrow intervals); the last sample of a range far from 0 summed past its end; a Jacobian
// made small by a wide u interval and a narrow v one, taken for singular.
TEST(PlacementProperty, ShrunkCases) {
  const auto shape = [](double ly, double e, double g, double h) {
    Shape s;
    s.lx = 1, s.ly = ly, s.e = e, s.g = g, s.h = h;
    for (auto& row : s.z)
      for (double& v : row) v = -1.0 / 9;
    return s;
  };
  // Breaks as the generator cuts a range, the values it draws given.
  const auto cut = [](double start, double range, std::vector<double> weights) {
    double sum = 0;
    for (double w : weights) sum += w;
    std::vector<double> b{start};
    for (size_t i = 0; i < weights.size(); ++i)
      b.push_back(i + 1 == weights.size() ? start + range : b.back() + range * weights[i] / sum);
    return b;
  };
  const std::vector<double> farv = cut(-17500, 17500, {3 / 20.0, 19 / 20.0, 9 / 20.0});
  const std::vector<double> wideu = cut(-2000, 1000, {1e-4, 4 / 20.0}), narrowv = cut(-35, 17.5, {16 / 20.0, 17 / 20.0, 1e-4});
  const struct {
    const char* what;
    PlacementCase c;
  } cases[] = {
      {"beside a narrow interval",
       {{-0.002, -0.001998, -0.001}, {-0.002, -0.001}, shape(0.5, -0.4, -0.4, -0.5), {{-0.001997f, -0.001829f}}}},
      {"beside a run of narrow intervals",
       {{-0.002, -0.001}, {-0.002, -0.00161541, -0.00107699, -0.00100008, -0.001}, shape(0.25, -0.1, -0.4, 0.2),
        {{-0.001183f, -0.001082f}}}},
      {"the end of a range far from 0",
       {{-0.002, -0.001}, farv, shape(0.25, -0.4, -0.4, -0.5), {{static_cast<float>(-0.002 + 0.152 * 0.001), 0.0f}}}},
      {"a wide and a narrow interval",
       {wideu, narrowv, shape(0.25, -0.4, -0.4, 0.3),
        {{static_cast<float>(-2000 + 0.15 * 1000), static_cast<float>(narrowv[3])}}}},
  };
  for (const auto& k : cases) EXPECT_EQ(placementfault(k.c), "") << k.what;
}
