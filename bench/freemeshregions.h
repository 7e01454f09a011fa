// Regions for the free-mesher benchmarks (boundary loops, holes joined to the rim by
// slits whose banks are linked), meshing a region with freemesh2d (and mending its seams
// as meshloop does), and the angle figures.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "cpprout/freemesh/dnetz.h"

namespace freemeshregions {

// Points are stored as x, y pairs. The twins hold point numbers counted from 1, which are also the
// node numbers meshregion assigns.
struct Region {
  std::string name;
  std::vector<double> loop;                      // counter-clockwise, slits opened
  std::vector<std::pair<int32_t, int32_t>> twins;  // bank nodes across the slits
  std::vector<std::vector<double>> outline;      // outer loop, then holes (for the dump)
  double S = 0;
};

// Divides each side of a closed polygon into round(length / h) equal parts, at least one. The end
// corner of a side is left to the next side, so no point is repeated: with h = 0.3 a side of
// length 1 gets 3 parts of 0.333.
inline std::vector<double> polyline(const std::vector<double>& corners, double h) {
  std::vector<double> p;
  const size_t n = corners.size() / 2;
  for (size_t i = 0; i < n; ++i) {
    const size_t j = (i + 1) % n;
    const double ax = corners[2 * i], ay = corners[2 * i + 1], bx = corners[2 * j], by = corners[2 * j + 1];
    const int32_t m = std::max(1, (int32_t)std::lround(std::hypot(bx - ax, by - ay) / h));
    for (int32_t k = 0; k < m; ++k) p.insert(p.end(), {ax + (bx - ax) * k / m, ay + (by - ay) * k / m});
  }
  return p;
}

// Areas of the regions below, for the size that gives a number of triangles.
inline constexpr double kSquareArea = 1.0, kLShapeArea = 3.0;
// The holes take 16 * 0.0064 = 0.1024 of the disk; the narrow slits are not subtracted.
inline constexpr double kHoles16Area = M_PI * (1 - 16 * 0.08 * 0.08);
// Size of equilateral triangles (area sqrt(3)/4 h^2) of which target fill the area.
inline double sizefor(double area, double target) { return std::sqrt(area / (target * 0.4330127)); }

inline Region square(double h) {
  Region r{"square", polyline({0, 0, 1, 0, 1, 1, 0, 1}, h), {}, {}, h};
  r.outline = {r.loop};
  return r;
}

inline Region lshape(double h) {
  Region r{"lshape", polyline({0, 0, 2, 0, 2, 1, 1, 1, 1, 2, 0, 2}, h), {}, {}, h};
  r.outline = {r.loop};
  return r;
}

inline Region circle200() {
  Region r;
  r.name = "circle200";
  for (int32_t i = 0; i < 200; ++i)
    r.loop.insert(r.loop.end(), {std::cos(2 * M_PI * i / 200), std::sin(2 * M_PI * i / 200)});
  // Chord between neighbouring points of the unit circle, about 0.0314, so the element size equals
  // the boundary spacing.
  r.S = 2 * std::sin(M_PI / 200);
  r.outline = {r.loop};
  return r;
}

// Disk of radius 1 with 16 holes of radius 0.08 at radius 0.6; each hole is joined to the
// rim by a radial slit opened by a tenth of the spacing.
inline Region holes16(double h) {
  Region r;
  r.name = "holes16";
  r.S = h;
  // Rounded down to a multiple of 16 so that the slits are evenly spread: h = 0.02 gives 314, then
  // 304 rim points, 19 to a slit.
  const int32_t k = 16, rim = std::max(64, (int32_t)(2 * M_PI / h) / k * k);
  const double rho = 0.6, rad = 0.08, d = h / 10;
  std::vector<double> outer;
  // Returns the number of the point just added, counted from 1, as the twins need it.
  auto add = [&](double x, double y) {
    r.loop.insert(r.loop.end(), {x, y});
    return (int32_t)(r.loop.size() / 2);
  };
  const int32_t per = rim / k;
  for (int32_t i = 0; i < rim; ++i) {
    const double a = 2 * M_PI * i / rim;
    add(std::cos(a), std::sin(a));
    outer.insert(outer.end(), {std::cos(a), std::sin(a)});
    // One slit in each group of per rim points; it leaves the rim halfway between points i and i +
    // 1.
    if (i % per != per / 2) continue;
    const double th = 2 * M_PI * (i + 0.5) / rim, ux = std::cos(th), uy = std::sin(th), nx = -uy, ny = ux;
    const double inner = rho + rad;
    const int32_t m = std::max(1, (int32_t)std::lround((1 - inner) / h));
    std::vector<int32_t> in, out;
    for (int32_t j = 0; j <= m; ++j) {
      const double s = 1 - (1 - inner) * j / m;
      // The rim runs counter-clockwise, so the bank on its near side (minus n) comes first, going
      // inwards from radius 1 to 0.68.
      in.push_back(add(s * ux - d * nx, s * uy - d * ny));
    }
    const int32_t hm = std::max(8, (int32_t)std::lround(2 * M_PI * rad / h));
    std::vector<double> hole;
    // The hole is walked clockwise to keep the region on the left. Its point facing the slit (j =
    // 0) is left out, since the inner ends of the two banks take its place; the outline below
    // keeps it.
    for (int32_t j = 1; j < hm; ++j) {
      const double phi = th - 2 * M_PI * j / hm;
      add(rho * ux + rad * std::cos(phi), rho * uy + rad * std::sin(phi));
    }
    for (int32_t j = 0; j < hm; ++j) {
      const double phi = th - 2 * M_PI * j / hm;
      hole.insert(hole.end(), {rho * ux + rad * std::cos(phi), rho * uy + rad * std::sin(phi)});
    }
    for (int32_t j = m; j >= 0; --j) {
      const double s = 1 - (1 - inner) * j / m;
      out.push_back(add(s * ux + d * nx, s * uy + d * ny));
    }
    // The second bank was added from the hole outwards, so its order is reversed: in[0] and out[m]
    // are the two points at the rim.
    for (int32_t j = 0; j <= m; ++j) r.twins.push_back({in[j], out[m - j]});
    r.outline.push_back(hole);
  }
  // The outer loop must come first, because the position in outline is what tells it from the
  // holes.
  r.outline.insert(r.outline.begin(), outer);
  return r;
}

struct Result {
  std::vector<float> coords;
  std::vector<int32_t> tris;
  int32_t nodes = 0, ntri = 0;
};

// Meshes the region into r, reusing its arrays' memory.
inline void meshregion(const Region& g, Result& r) {
  const int32_t n = (int32_t)(g.loop.size() / 2);
  // Placeholder for node 0, so that node i has its coordinates at 3 * i.
  r.coords.assign(3, 0.0f);
  r.tris.clear();
  r.ntri = 0;
  std::vector<int32_t> ids;
  for (int32_t i = 0; i < n; ++i) {
    r.coords.insert(r.coords.end(), {(float)g.loop[2 * i], (float)g.loop[2 * i + 1], 0.0f});
    ids.push_back(i + 1);
  }
  FrontNode* front = buildfront(r.coords, ids.data(), n);
  // The links are set before any meshing, while the front still consists of exactly the numbered
  // boundary nodes.
  for (auto [a, b] : g.twins) linktwins(findfrontnode(front, a), findfrontnode(front, b));
  r.nodes = n;
  int32_t cap = 4 * n + 1000;
  // Stack of fronts still to be meshed; a step may finish its front, split it or stop for lack of
  // room.
  std::vector<FrontNode*> pending{front};
  while (!pending.empty()) {
    FrontNode* f = pending.back();
    pending.pop_back();
    FrontMeshStep step{.arrays = {.coords = &r.coords, .nodecount = r.nodes, .nodecap = cap,
                                  .tris = &r.tris, .tricount = r.ntri, .tricap = 2 * cap},
                       .front = f, .size = (float)g.S};
    const int32_t res = freemesh2d(step);
    // The counts go back into r so that the next step continues the numbering instead of
    // overwriting earlier nodes and triangles.
    r.nodes = step.arrays.nodecount;
    r.ntri = step.arrays.tricount;
    FrontNode *first = step.first, *second = step.second;
    // The rest of the front is taken up again with twice the room, keeping what has been meshed so
    // far.
    if (res == kMeshCapacity) {
      pending.push_back(step.frontout);
      cap *= 2;
    } else if (res == kMeshSplit) {
      if (second) pending.push_back(second);
      // Pushed last, so the first part is meshed before the second.
      if (first) pending.push_back(first);
    }
  }
  improveseams(r.coords, r.nodes, r.tris, r.ntri, n);
}

inline Result meshregion(const Region& g) {
  Result r;
  meshregion(g, r);
  return r;
}

struct Angles {
  // The below values are percentages of the triangles. With no triangles min stays 180 and the
  // shares are 0.
  double min = 180, below20 = 0, below25 = 0, below30 = 0;
};
inline Angles angles(const std::vector<float>& c, const std::vector<int32_t>& t, int32_t nt) {
  Angles a;
  int32_t b20 = 0, b25 = 0, b30 = 0;
  for (int32_t k = 0; k < nt; ++k) {
    double tmin = 180;
    for (int32_t j = 0; j < 3; ++j) {
      const int32_t p = t[3 * k + j], q = t[3 * k + (j + 1) % 3], s = t[3 * k + (j + 2) % 3];
      const double ux = c[3 * q] - c[3 * p], uy = c[3 * q + 1] - c[3 * p + 1];
      const double vx = c[3 * s] - c[3 * p], vy = c[3 * s + 1] - c[3 * p + 1];
      // The absolute cross product makes the angle independent of the triangle's orientation,
      // between 0 and 180; corners (0,0), (1,0), (0,1) give 90, 45 and 45, so tmin is 45.
      tmin = std::min(tmin, std::atan2(std::fabs(ux * vy - uy * vx), ux * vx + uy * vy) * 180 / M_PI);
    }
    a.min = std::min(a.min, tmin);
    // The classes are nested: a smallest angle of 22 counts below 25 and below 30, but not below
    // 20.
    b20 += tmin < 20;
    b25 += tmin < 25;
    b30 += tmin < 30;
  }
  a.below20 = nt ? 100.0 * b20 / nt : 0;
  a.below25 = nt ? 100.0 * b25 / nt : 0;
  a.below30 = nt ? 100.0 * b30 / nt : 0;
  return a;
}

}  // namespace freemeshregions
