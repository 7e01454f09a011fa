// Distributed loads on generated plates: the node forces of "Plane p = f(x,y)" and "Plane
// p = const" are the consistent loads computed here (platemodels.h), scaled to the total the
// load takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <sstream>
#include <tuple>
#include <utility>
#include <string>
#include <vector>

#include "cpprout/loads/surfaceloads.h"
#include "loadsfixture.h"
#include "support/platemodels.h"
#include "support/property.h"

namespace {

using plates::Plate;
using plates::Pressure;

enum class Mesh { regular, graded, distorted };

// One generated case.
struct Case {
  int32_t nx = 1, ny = 1;
  double W = 1, H = 1, angle = 90;
  Mesh mesh = Mesh::regular;
  double jitter = 0;
  uint32_t seed = 1;  // of the graded and distorted node places
  bool hole = false;
  double hx = 0.5, hy = 0.5, hr = 0.2;  // the hole's centre and radius as fractions
  double triangles = 0;                 // the part of the cells cut into two triangles
  int32_t surfacekind = 0;              // 0 plane p = f(x,y), 3 plane p = const
  int32_t distribution = 0;
  int32_t limitkind = 1;
  std::array<double, 4> limits{0, 1, 0, 1};  // as typed
  std::array<double, 8> p{};                 // as typed (1, 4 or 8 of them)
  std::array<double, 3> direction{0, 0, 1};
  double total = 0;
  double tilt = 0, turn = 0;  // the plate's place
};

void showValue(const Case& c, std::ostream& os) {
  os.precision(17);  // so that a case shown can be kept as it is
  os << "plate " << c.W << " x " << c.H << " angle " << c.angle << ", " << c.nx << " x " << c.ny << " "
     << (c.mesh == Mesh::regular ? "regular" : c.mesh == Mesh::graded ? "graded" : "distorted") << " jitter " << c.jitter
     << " seed " << c.seed;
  if (c.hole) os << ", hole at " << c.hx << " " << c.hy << " r " << c.hr;
  if (c.triangles > 0) os << ", triangles " << c.triangles;
  os << "; surface kind " << c.surfacekind << " distribution " << c.distribution << " limit kind " << c.limitkind
     << " limits " << c.limits[0] << " " << c.limits[1] << " " << c.limits[2] << " " << c.limits[3] << " p";
  for (double v : c.p) os << " " << v;
  os << " direction " << c.direction[0] << " " << c.direction[1] << " " << c.direction[2] << " total " << c.total
     << " tilt " << c.tilt << " turn " << c.turn;
}

// A small generator of its own for the node places, so that a case is its numbers.
struct Draw {
  uint32_t s;
  double next() {
    s = s * 1664525u + 1013904223u;
    return (s >> 8) / 16777216.0;
  }
};

Plate makeplate(const Case& c) {
  Plate plate;
  plate.W = c.W;
  plate.H = c.H;
  plate.angle = c.angle * 3.14159265358979323846 / 180;
  Draw draw{c.seed};
  std::vector<double> xs(static_cast<size_t>(c.nx) + 1), ys(static_cast<size_t>(c.ny) + 1);
  for (int32_t i = 0; i <= c.nx; ++i) xs[static_cast<size_t>(i)] = c.W * i / c.nx;
  for (int32_t j = 0; j <= c.ny; ++j) ys[static_cast<size_t>(j)] = c.H * j / c.ny;
  if (c.mesh == Mesh::graded) {
    for (int32_t i = 1; i < c.nx; ++i) xs[static_cast<size_t>(i)] += (draw.next() - 0.5) * 0.8 * c.W / c.nx;
    for (int32_t j = 1; j < c.ny; ++j) ys[static_cast<size_t>(j)] += (draw.next() - 0.5) * 0.8 * c.H / c.ny;
  }
  std::vector<int32_t> index(static_cast<size_t>((c.nx + 1) * (c.ny + 1)), -1);
  // Cells of the hole are left out.
  auto inhole = [&](int32_t i, int32_t j) {
    if (!c.hole) return false;
    const double cx = (xs[static_cast<size_t>(i)] + xs[static_cast<size_t>(i) + 1]) / 2 - c.hx * c.W;
    const double cy = (ys[static_cast<size_t>(j)] + ys[static_cast<size_t>(j) + 1]) / 2 - c.hy * c.H;
    return cx * cx + cy * cy < c.hr * c.hr * std::min(c.W, c.H) * std::min(c.W, c.H);
  };
  auto node = [&](int32_t i, int32_t j) {
    int32_t& k = index[static_cast<size_t>(i + (c.nx + 1) * j)];
    if (k < 0) {
      double s = xs[static_cast<size_t>(i)], t = ys[static_cast<size_t>(j)];
      if (c.mesh == Mesh::distorted) {
        Draw d{c.seed ^ static_cast<uint32_t>(i * 7919 + j * 104729)};
        const double ds = (d.next() - 0.5) * c.jitter * c.W / c.nx, dt = (d.next() - 0.5) * c.jitter * c.H / c.ny;
        if (i > 0 && i < c.nx) s += ds;
        if (j > 0 && j < c.ny) t += dt;
      }
      k = static_cast<int32_t>(plate.nodes.size());
      plate.nodes.push_back({s, t});
    }
    return k;
  };
  // A triangle is held as the quadrilateral of its corners with the last one twice, whose
  // functions are the triangle's. A cell is cut along the diagonal that leaves both triangles
  // turning the plate's way: a cell distorted beyond convex (jitter above a half) cut along
  // its other diagonal would fold a triangle over its neighbour, which is no mesh.
  const auto turnsleft = [&plate](int32_t p, int32_t q, int32_t r) {
    const auto& a = plate.nodes[static_cast<size_t>(p)];
    const auto& b = plate.nodes[static_cast<size_t>(q)];
    const auto& d = plate.nodes[static_cast<size_t>(r)];
    return (b[0] - a[0]) * (d[1] - a[1]) - (b[1] - a[1]) * (d[0] - a[0]) > 0;
  };
  Draw cut{c.seed + 17};
  for (int32_t j = 0; j < c.ny; ++j)
    for (int32_t i = 0; i < c.nx; ++i) {
      if (inhole(i, j)) continue;
      const int32_t a = node(i, j), b = node(i + 1, j), d = node(i + 1, j + 1), e = node(i, j + 1);
      if (cut.next() < c.triangles) {
        if (turnsleft(a, b, d) && turnsleft(a, d, e)) {
          plate.elements.push_back({a, b, d, d});
          plate.elements.push_back({a, d, e, e});
        } else {
          plate.elements.push_back({a, b, e, e});
          plate.elements.push_back({b, d, e, e});
        }
      } else {
        plate.elements.push_back({a, b, d, e});
      }
    }
  plate.a = node(0, 0);
  plate.b = node(c.nx, 0);
  plate.c = node(0, c.ny);
  const double tilt = c.tilt * 3.14159265358979323846 / 180, turn = c.turn * 3.14159265358979323846 / 180;
  plate.e1 = {std::cos(turn), std::sin(turn), 0};
  plate.e2 = {-std::sin(turn) * std::cos(tilt), std::cos(turn) * std::cos(tilt), std::sin(tilt)};
  plate.origin = {0.5 * c.W, -1.0 * c.W, 0.25 * c.W};
  return plate;
}

// The plate as the FE structure: node k has ID 1000 + k, element e ID 5000 + e.
void buildstructure(const Plate& plate) {
  const int32_t n = static_cast<int32_t>(plate.nodes.size()), m = static_cast<int32_t>(plate.elements.size());
  createstruct(m + 2, 8, n + 2, 2);
  currentstruct = &festruct;
  currentstructtype = kFeStruct;
  StructureContainer& s = festruct;
  for (int32_t k = 0; k < n; ++k) {
    const auto x = plate.place(plate.nodes[static_cast<size_t>(k)][0], plate.nodes[static_cast<size_t>(k)][1]);
    const int32_t v = ++s.nodecount;
    s.nodeids[v] = 1000 + k;
    for (int d = 0; d < 3; ++d) s.editcoord(v)[d] = static_cast<float>(x[static_cast<size_t>(d)]);
  }
  for (int32_t e = 0; e < m; ++e) {
    const int32_t i = ++s.elemcount;
    int32_t* row = s.editrow(i);
    const auto& corners = plate.elements[static_cast<size_t>(e)];
    const bool triangle = corners[2] == corners[3];
    row[0] = 5000 + e;
    row[1] = triangle ? 30 : 40;
    row[2] = 1;
    row[3] = 1;
    for (int k = 0; k < (triangle ? 3 : 4); ++k) row[4 + k] = corners[static_cast<size_t>(k)] + 1;
    s.elemselect[i] = 1;
  }
}

std::string numbers(const double* v, int n) {
  std::string out;
  char text[40];
  for (int k = 0; k < n; ++k) {
    std::snprintf(text, sizeof text, "%s%.9g", k ? "," : "", v[k]);
    out += text;
  }
  return out;
}

// The pressure of a case over its load rectangle, in plate coordinates, values completed.
Pressure pressureof(const Case& c) {
  Pressure q;
  if (c.limitkind == 1) {
    q.sl = c.limits[0] * c.W;
    q.sr = c.limits[1] * c.W;
    q.tl = c.limits[2] * c.H;
    q.tr = c.limits[3] * c.H;
  } else {
    q.sl = c.limits[0];
    q.sr = c.limits[1];
    q.tl = c.limits[2];
    q.tr = c.limits[3];
  }
  const int given = c.distribution == 0 ? 1 : c.distribution == 1 ? 4 : 8;
  std::array<double, 8> p{};
  for (int k = 0; k < given; ++k) p[static_cast<size_t>(k)] = static_cast<float>(c.p[static_cast<size_t>(k)]);
  double rest = 0, mids = 0;
  for (int k = 1; k < 8; ++k) rest += p[static_cast<size_t>(k)];
  for (int k = 4; k < 8; ++k) mids += p[static_cast<size_t>(k)];
  if (rest == 0) std::fill(p.begin() + 1, p.end(), p[0]);
  else if (mids == 0)
    for (int k = 0; k < 4; ++k) p[static_cast<size_t>(4 + k)] = (p[static_cast<size_t>(k)] + p[static_cast<size_t>((k + 1) % 4)]) / 2;
  q.p = p;
  return q;
}

// The allowance for the 32-bit coordinates, in grains (plates::grain): runs by hand of
// thousands of cases found the program within 4.8 of them beyond the 1e-5 (a distorted
// plate of 0.01 whose shortest edge is an eight-hundredth of it, developed from a
// parallelogram standing upright; FoundCasesAreTheConsistentLoads).
constexpr double kGrains = 6;
// The allowance for the seven-point rule of triangles and of faces off the axes: its table
// has six or seven digits (a weight 0.12594 for 0.1259391805...), which puts a steep
// quadratic load's forces up to 1.04e-5 of the largest off on a triangle.
constexpr double kRuleTable = 2e-6;

struct Outcome {
  std::string fault;  // empty when the forces are right
  size_t forces = 0;
};

// The plate as the structure holds it: every node where its 32-bit coordinates put it, in
// plate coordinates.
Plate asstored(const Plate& given) {
  Plate plate = given;
  const StructureContainer& s = festruct;
  const double sine = std::sin(plate.angle), cosine = std::cos(plate.angle);
  for (size_t k = 0; k < plate.nodes.size(); ++k) {
    const float* x = s.coord(static_cast<int32_t>(k) + 1);
    double u = 0, v = 0;
    for (int d = 0; d < 3; ++d) {
      const double r = static_cast<double>(x[d]) - plate.origin[static_cast<size_t>(d)];
      u += r * plate.e1[static_cast<size_t>(d)];
      v += r * plate.e2[static_cast<size_t>(d)];
    }
    const double t = v / sine;
    plate.nodes[k] = {u - t * cosine, t};
  }
  return plate;
}

// The largest size of a coordinate of the structure.
double extent() {
  const StructureContainer& s = festruct;
  double e = 0;
  for (int32_t v = 1; v <= s.nodecount; ++v)
    for (int d = 0; d < 3; ++d) e = std::max(e, std::fabs(static_cast<double>(s.coord(v)[d])));
  return e;
}

Outcome judge(const Case& c) {
  const Plate given = makeplate(c);
  buildstructure(given);
  const Plate plate = asstored(given);
  SurfaceLoadDef d;
  d.surfacekind = c.surfacekind;
  d.limitkind = c.limitkind;
  d.distribution = c.distribution;
  d.loadset = 1;
  d.nodes = std::to_string(1000 + plate.a) + " " + std::to_string(1000 + plate.b) + " " + std::to_string(1000 + plate.c);
  d.limits = numbers(c.limits.data(), 4);
  d.values = numbers(c.p.data(), c.distribution == 0 ? 1 : c.distribution == 1 ? 4 : 8);
  d.direction = numbers(c.direction.data(), 3);
  d.total = static_cast<float>(c.total);
  float total = 0;
  int32_t hint = 0;
  const std::vector<NodeForce> forces = surfaceloadforces(d, total, hint);
  Outcome o;
  o.forces = forces.size();
  const Pressure q = pressureof(c);
  const std::vector<double> C = plates::consistentloads(plate, q);
  double sum = 0, largest = 0;
  for (double v : C) {
    sum += v;
    largest = std::max(largest, std::fabs(v));
  }
  // The total the load takes: as typed, or over the rectangle as the kind defines it.
  const double sine = std::sin(plate.angle);
  double T = c.total;
  if (T == 0) {
    const double A = q.area() * sine;
    if (c.surfacekind == 3) T = A * static_cast<float>(c.p[0]);
    else {
      const auto& p = q.p;
      const double corners = p[0] + p[1] + p[2] + p[3], mids = p[4] + p[5] + p[6] + p[7];
      T = c.distribution == 0 ? A * p[0] : c.distribution == 1 ? corners * A / 4 : A * (corners + 4 * mids + 16 * (mids / 2 - corners / 4)) / 36;
    }
  }
  // A typed total: the forces add up to its size along the direction, whatever the signs
  // of the pressures. None typed: the total over the rectangle gives their size, and the
  // pressures their sign. Both plane kinds alike.
  const double scale = c.total != 0 ? std::fabs(T) / sum : std::fabs(T) / std::fabs(sum);
  // The direction in space.
  const auto n = plate.normal();
  double D[3];
  for (int k = 0; k < 3; ++k)
    D[k] = c.direction[0] * plate.e1[static_cast<size_t>(k)] + c.direction[1] * plate.e2[static_cast<size_t>(k)] +
           c.direction[2] * n[static_cast<size_t>(k)];
  std::vector<std::array<double, 3>> got(plate.nodes.size(), {0, 0, 0});
  std::vector<int> seen(plate.nodes.size(), 0);
  const StructureContainer& s = festruct;
  for (const NodeForce& f : forces) {
    const int32_t v = static_cast<int32_t>(f.nodeid);
    if (v < 1 || v > s.nodecount) {
      o.fault = "a force at node index " + std::to_string(v);
      return o;
    }
    ++seen[static_cast<size_t>(v - 1)];
    for (int k = 0; k < 3; ++k) got[static_cast<size_t>(v - 1)][static_cast<size_t>(k)] += f.force[k];
  }
  const double dl = std::sqrt(D[0] * D[0] + D[1] * D[1] + D[2] * D[2]);
  const double grain = plates::grain(plate, extent());
  const bool sevenpoint = c.triangles > 0 || c.mesh == Mesh::distorted || c.surfacekind == 3;
  const double allowance = 1e-5 + (sevenpoint ? kRuleTable : 0) + kGrains * grain;
  const double tol = allowance * largest * std::fabs(scale) * dl;
  std::ostringstream why;
  int bad = 0;
  double worst = 0;
  for (size_t i = 0; i < plate.nodes.size(); ++i) {
    const double expected = C[i] * scale;
    double err = 0;
    for (int k = 0; k < 3; ++k) err = std::max(err, std::fabs(got[i][static_cast<size_t>(k)] - expected * D[k]));
    const bool loaded = std::fabs(C[i]) > 1e-6 * largest;
    if (err > tol || (loaded && seen[i] != 1) || seen[i] > 1) {
      if (bad < 5)
        why << " node " << i << " (" << plate.nodes[i][0] << ", " << plate.nodes[i][1] << ") expected " << expected
            << " got " << got[i][0] << " " << got[i][1] << " " << got[i][2] << " entries " << seen[i] << ";";
      ++bad;
      worst = std::max(worst, err / (largest * std::fabs(scale) * dl));
    }
  }
  // Without a hole the loaded area is the load rectangle: the forces add up to the total
  // the load takes, and their moments put it at the centroid of p over the rectangle.
  if (bad == 0 && !c.hole) {
    const std::array<double, 3> m = plates::loadmoments(plate, q);
    const double E = c.total == 0 ? m[0] : std::fabs(c.total);
    double F[3] = {0, 0, 0};
    for (size_t i = 0; i < plate.nodes.size(); ++i) {
      const double f = (got[i][0] * D[0] + got[i][1] * D[1] + got[i][2] * D[2]) / (dl * dl);
      F[0] += f;
      F[1] += f * plate.nodes[i][0];
      F[2] += f * plate.nodes[i][1];
    }
    // The sums hang on the load rectangle's place, which the program takes from 32-bit
    // coordinates: grains of the rectangle's shorter side as well.
    const double rectgrain = std::ldexp(extent(), -24) / std::min(q.sr - q.sl, q.tr - q.tl);
    const double within = (allowance + kGrains * rectgrain) * std::fabs(E);
    const double expected[3] = {E, E * m[1] / m[0], E * m[2] / m[0]};
    const double size[3] = {1, c.W + c.H, c.W + c.H};
    for (int k = 0; k < 3; ++k)
      if (std::fabs(F[k] - expected[k]) > within * size[k]) {
        why << (k == 0 ? " total " : k == 1 ? " moment along s " : " moment along t ") << F[k] << " against "
            << expected[k] << ";";
        ++bad;
        worst = std::max(worst, std::fabs(F[k] - expected[k]) / (std::fabs(E) * size[k]));
      }
  }
  if (bad > 0) {
    std::ostringstream text;
    text << bad << " faults over " << plate.nodes.size() << " nodes (worst " << worst << " of the largest, grain " << grain << "), " << forces.size()
         << " forces, total " << total << " against " << T << ":" << why.str();
    o.fault = text.str();
  }
  return o;
}

// Sizes of the plate: mostly up to 400 elements, sometimes up to 4,000, rarely 20,000 to
// 40,000 (the time of a case grows with them); single elements and strips of one row often.
rc::Gen<std::pair<int32_t, int32_t>> cellcounts() {
  using property::between;
  auto cells = [](rc::Gen<int32_t> nx, std::function<rc::Gen<int32_t>(int32_t)> ny) {
    return rc::gen::mapcat(nx, [ny](int32_t x) { return rc::gen::map(ny(x), [x](int32_t y) { return std::make_pair(x, y); }); });
  };
  return rc::gen::weightedOneOf<std::pair<int32_t, int32_t>>(
      {{3, cells(between(1, 2), [](int32_t) { return between(1, 3); })},
       {14, cells(between(1, 20), [](int32_t) { return between(1, 20); })},
       {3, cells(between(20, 63), [](int32_t) { return between(20, 63); })},
       {1, cells(between(100, 200), [](int32_t nx) { return between(20000 / nx, 40000 / nx); })}});
}

// A number of lo..hi in thousandths of the range.
rc::Gen<double> rounded(double lo, double hi) {
  return rc::gen::map(property::between(0, 1000), [lo, hi](int32_t k) { return lo + (hi - lo) * k / 1000.0; });
}

// The cases: plates of 1 to 40,000 elements (quadrilaterals, some or all cut into
// triangles), regular, graded along the axes, or distorted; with or without a hole; a
// parallelogram ("Plane p = f(x,y)" only); from 0.01 to 3,000 long, turned and tilted in
// space. Loads of both plane kinds ("Plane p = const" constant only), constant, bilinear or
// quadratic, over relative or absolute limits: the whole plate or a rectangle cutting it
// (at least 0.03 of the plate across: thinner relative limits the preparation widens to
// 0.02, and limits closer than the plate frame's square rule are taken as a line); a typed
// total of either sign or none, over a positive or a negative load, a pressure of a
// millionth, a direction along or across the plate.
property::Generator<Case> cases() {
  using property::between;
  const rc::Gen<Case> gen = rc::gen::exec([] {
    Case c;
    std::tie(c.nx, c.ny) = *cellcounts();
    c.W = *rc::gen::element(1.0, 7.5, 200.0, 0.01, 3000.0);
    c.H = c.W * *rounded(0.2, 5.0);
    c.surfacekind = *rc::gen::element(0, 3);
    c.mesh = *rc::gen::element(Mesh::regular, Mesh::graded, Mesh::distorted);
    c.jitter = c.mesh == Mesh::distorted ? *rounded(0.05, 0.6) : 0.0;
    c.seed = *between<uint32_t>(1, 1000000);
    c.angle = c.surfacekind == 0 && *rc::gen::element(false, false, true) ? *rounded(40, 140) : 90.0;
    if (std::fabs(c.angle - 90) < 1) c.angle = 90;  // the frame takes such a plate as square
    c.hole = *rc::gen::element(false, false, true);
    c.triangles = *rc::gen::element(0.0, 0.0, 0.0, 0.3, 1.0);
    if (c.hole) {
      c.hx = *rounded(0.35, 0.65);
      c.hy = *rounded(0.35, 0.65);
      c.hr = *rounded(0.05, 0.3);
    }
    c.distribution = c.surfacekind == 0 ? *between(0, 2) : 0;
    const double sign = *rc::gen::element(1.0, 1.0, -1.0), size = *rc::gen::element(1.0, 1.0, 1.0, 1e-7);
    for (auto& v : c.p) v = size * sign * *rounded(0.1, 10.0);
    c.limitkind = *rc::gen::element(0, 1, 1);
    std::array<double, 4> rel{0, 1, 0, 1};
    if (*rc::gen::element(false, true)) {
      rel[0] = *rounded(0, 0.95);
      rel[1] = rel[0] + 0.03 + (0.97 - rel[0]) * *rounded(0, 1.0);
      rel[2] = *rounded(0, 0.95);
      rel[3] = rel[2] + 0.03 + (0.97 - rel[2]) * *rounded(0, 1.0);
    }
    if (c.limitkind == 1) c.limits = rel;
    else c.limits = {rel[0] * c.W, rel[1] * c.W, rel[2] * c.H, rel[3] * c.H};
    if (*rc::gen::element(false, false, false, true))
      c.direction = {double(*between(-2, 2)), double(*between(-2, 2)), double(*between(1, 2))};
    if (*rc::gen::element(false, false, true)) c.total = *rc::gen::element(1.0, 1.0, -1.0) * *rounded(1, 1000);
    c.tilt = *rc::gen::element(0.0, 0.0, 30.0, 90.0, 137.0);
    c.turn = *rc::gen::element(0.0, 0.0, 45.0, 200.0);
    return c;
  });
  const auto whole = [](const Case& c) { return c.limits[0] == 0 && c.limits[2] == 0 && (c.limitkind == 1 ? c.limits[1] == 1 && c.limits[3] == 1 : c.limits[1] == c.W && c.limits[3] == c.H); };
  return property::edged(
      gen, {{"a plate of one element", [](const Case& c) { return c.nx * c.ny == 1 && c.triangles == 0; }},
            {"a plate of more than 20,000 elements", [](const Case& c) { return c.nx * c.ny > 20000; }},
            {"a strip of one row", [](const Case& c) { return c.ny == 1 && c.nx > 10; }},
            {"a regular mesh", [](const Case& c) { return c.mesh == Mesh::regular; }},
            {"a graded mesh", [](const Case& c) { return c.mesh == Mesh::graded && c.nx > 2 && c.ny > 2; }},
            {"a distorted mesh", [](const Case& c) { return c.mesh == Mesh::distorted && c.nx > 2 && c.ny > 2; }},
            {"a distorted mesh under a load varying over it", [](const Case& c) { return c.mesh == Mesh::distorted && c.surfacekind == 0 && c.distribution > 0; }},
            {"a plate with a hole", [](const Case& c) { return c.hole && c.nx >= 8 && c.ny >= 8; }},
            {"every cell cut into triangles", [](const Case& c) { return c.triangles == 1; }},
            {"triangles among quadrilaterals", [](const Case& c) { return c.triangles > 0 && c.triangles < 1; }},
            {"a parallelogram", [](const Case& c) { return c.angle != 90; }},
            {"a plate of 0.01", [](const Case& c) { return c.W == 0.01; }},
            {"a plate of 3,000", [](const Case& c) { return c.W == 3000; }},
            {"a plate tilted out of the xy plane", [](const Case& c) { return c.tilt != 0 && c.turn != 0; }},
            {"Plane p = const", [](const Case& c) { return c.surfacekind == 3; }},
            {"a constant Plane p = f(x,y)", [](const Case& c) { return c.surfacekind == 0 && c.distribution == 0; }},
            {"a bilinear load", [](const Case& c) { return c.distribution == 1; }},
            {"a quadratic load", [](const Case& c) { return c.distribution == 2; }},
            {"relative limits 0 to 1", [whole](const Case& c) { return c.limitkind == 1 && whole(c); }},
            {"relative limits cutting the plate", [whole](const Case& c) { return c.limitkind == 1 && !whole(c); }},
            {"absolute limits on the plate's edges", [whole](const Case& c) { return c.limitkind == 0 && whole(c); }},
            {"absolute limits cutting the plate", [whole](const Case& c) { return c.limitkind == 0 && !whole(c); }},
            {"a typed total", [](const Case& c) { return c.total != 0; }},
            {"a negative total typed", [](const Case& c) { return c.total < 0; }},
            {"a negative load", [](const Case& c) { return c.p[0] < 0; }},
            {"a typed total over a negative load, Plane p = f(x,y)", [](const Case& c) { return c.total != 0 && c.p[0] < 0 && c.surfacekind == 0; }},
            {"a typed total over a negative load, Plane p = const", [](const Case& c) { return c.total != 0 && c.p[0] < 0 && c.surfacekind == 3; }},
            {"a pressure below 1e-5", [](const Case& c) { return std::fabs(c.p[0]) < 1e-5 && c.total == 0; }},
            {"a direction across the plate", [](const Case& c) { return c.direction[0] != 0 || c.direction[1] != 0; }}});
}

class DistributedLoads : public LoadsTest {};

TEST_F(DistributedLoads, ForcesAreTheConsistentLoads) {
  property::check(
      cases(),
      [](const Case& c) {
        RC_TAG(c.surfacekind, c.mesh == Mesh::distorted, c.hole);
        const Outcome o = judge(c);
        if (!o.fault.empty()) {
          std::ostringstream text;
          showValue(c, text);
          RC_FAIL(text.str() + ": " + o.fault);
        }
      },
      60);
}

// Cases that runs of the property with fresh seeds found beyond its allowance, kept as they
// were drawn (at(lo, hi, k) is the generator's k-th thousandth of lo..hi).
TEST_F(DistributedLoads, FoundCasesAreTheConsistentLoads) {
  const auto at = [](double lo, double hi, int32_t k) { return lo + (hi - lo) * k / 1000.0; };
  std::vector<std::pair<const char*, Case>> found;
  {
    // A tiny parallelogram, distorted, with a hole; the right limit passes a node at 8e-5 of
    // the plate's width.
    Case c;
    c.nx = 34, c.ny = 46, c.W = 0.01, c.H = 0.01 * at(0.2, 5.0, 0), c.angle = at(40, 140, 0);
    c.mesh = Mesh::distorted, c.jitter = at(0.05, 0.6, 978), c.seed = 176717;
    c.hole = true, c.hx = at(0.35, 0.65, 0), c.hy = at(0.35, 0.65, 0), c.hr = at(0.05, 0.3, 0);
    c.surfacekind = 0, c.distribution = 0, c.limitkind = 1;
    c.limits[0] = at(0, 0.95, 568);
    c.limits[1] = c.limits[0] + 0.03 + (0.97 - c.limits[0]) * at(0, 1.0, 810);
    c.limits[2] = at(0, 0.95, 173);
    c.limits[3] = c.limits[2] + 0.03 + (0.97 - c.limits[2]) * at(0, 1.0, 126);
    c.p.fill(1e-7 * at(0.1, 10.0, 0));
    c.direction = {-2, -2, 1}, c.tilt = 90, c.turn = 0;
    found.push_back({"a tiny distorted parallelogram cut next to a node", c});
  }
  {
    // One parallelogram cut into two triangles under a steep quadratic load.
    Case c;
    c.W = 200, c.H = 200 * at(0.2, 5.0, 0), c.angle = at(40, 140, 0), c.triangles = 1;
    c.surfacekind = 0, c.distribution = 2, c.limitkind = 1;
    const int32_t k[8] = {0, 103, 581, 795, 67, 60, 117, 35};
    for (int i = 0; i < 8; ++i) c.p[static_cast<size_t>(i)] = at(0.1, 10.0, k[i]);
    c.direction = {-2, 1, 1}, c.total = at(1, 1000, 0), c.tilt = 137, c.turn = 200;
    found.push_back({"two triangles under a quadratic load, a total typed", c});
  }
  {
    // Two triangles with a hole that takes no cell, a quadratic load 80 times larger at one
    // corner, absolute limits on the plate's edges.
    Case c;
    c.W = 7.5, c.H = 8.8079999999999998, c.mesh = Mesh::distorted, c.jitter = 0.050000000000000003;
    c.hole = true, c.hx = 0.34999999999999998, c.hy = 0.34999999999999998, c.hr = 0.050000000000000003, c.triangles = 1;
    c.surfacekind = 0, c.distribution = 2, c.limitkind = 0, c.limits = {0, 7.5, 0, 8.8079999999999998};
    c.p = {1e-08, 2.2384000000000002e-07, 7.8516999999999993e-07, 5.317299999999999e-07,
           1e-08, 4.7619999999999992e-08, 1.3959999999999999e-08, 2.4165999999999996e-07};
    c.tilt = 90;
    found.push_back({"two triangles under a load 80 times larger at a corner", c});
  }
  {
    // A corner of 0.03 x 0.03 of a plate of 3,000 (its place in 32-bit coordinates to
    // 1e-5 of its side) under a quadratic load whose total is negative.
    Case c;
    c.W = 3000, c.H = 3000 * at(0.2, 5.0, 0), c.mesh = Mesh::distorted, c.jitter = at(0.05, 0.6, 0);
    c.surfacekind = 0, c.distribution = 2, c.limitkind = 1;
    c.limits = {0, 0.03 + 0.97 * at(0, 1.0, 0), 0, 0.03 + 0.97 * at(0, 1.0, 0)};
    const int32_t k[8] = {95, 100, 742, 693, 172, 18, 95, 90};
    for (int i = 0; i < 8; ++i) c.p[static_cast<size_t>(i)] = at(0.1, 10.0, k[i]);
    c.direction = {-2, -2, 1}, c.turn = 200;
    found.push_back({"a small corner of a large plate", c});
  }
  // Cells distorted beyond convex (jitter above a half), which the plate's generator cut
  // along the diagonal that folded a triangle over its neighbour: cut along the other one.
  {
    // A distorted plate of thin triangles (jitter 0.58) under a tiny constant pressure, its
    // load rectangle's top edge passing close to nodes.
    Case c;
    c.W = 7.5, c.H = 1.5, c.nx = 127, c.ny = 157, c.mesh = Mesh::distorted, c.jitter = 0.58460000000000001;
    c.seed = 110470, c.triangles = 1;
    c.surfacekind = 3, c.distribution = 0, c.limitkind = 0, c.limits = {0, 3.1931999999999992, 0, 0.53242499999999993};
    c.p.fill(1e-08);
    found.push_back({"thin triangles under a tiny pressure, a limit close to nodes", c});
  }
  {
    // A distorted plate of thin triangles tilted 30 degrees, the whole plate loaded.
    Case c;
    c.W = 200, c.H = 40, c.nx = 100, c.ny = 200, c.mesh = Mesh::distorted, c.jitter = 0.56315000000000004;
    c.seed = 888546, c.triangles = 1;
    c.surfacekind = 0, c.distribution = 0, c.limitkind = 1, c.limits = {0, 1, 0, 1};
    c.p.fill(0.1);
    c.total = 1, c.tilt = 30;
    found.push_back({"thin triangles of a tilted plate", c});
  }
  for (const auto& [name, c] : found) {
    resetloadstate();
    const Outcome o = judge(c);
    EXPECT_EQ(o.fault, "") << name;
    EXPECT_GT(o.forces, 0u) << name;
  }
}

}  // namespace
