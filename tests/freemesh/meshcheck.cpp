#include "meshcheck.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "cpprout/freemesh/dnetz.h"

namespace {
double cross(const std::vector<float>& c, int32_t a, int32_t b, int32_t d) {
  double ax = c[3 * a], ay = c[3 * a + 1];
  return ((double)c[3 * b] - ax) * ((double)c[3 * d + 1] - ay) -
         ((double)c[3 * b + 1] - ay) * ((double)c[3 * d] - ax);
}
double angleat(const std::vector<float>& c, int32_t a, int32_t b, int32_t d) {
  double ux = c[3 * b] - c[3 * a], uy = c[3 * b + 1] - c[3 * a + 1];
  double vx = c[3 * d] - c[3 * a], vy = c[3 * d + 1] - c[3 * a + 1];
  return std::atan2(std::fabs(ux * vy - uy * vx), ux * vx + uy * vy) * 180.0 / M_PI;
}
}  // namespace

MeshCheck meshandcheck(const std::vector<double>& loop, float S) {
  MeshCheck r;
  int32_t n = (int32_t)(loop.size() / 2);
  double a2 = 0;
  for (int32_t i = 0; i < n; ++i) {
    int32_t j = (i + 1) % n;
    a2 += loop[2 * i] * loop[2 * j + 1] - loop[2 * j] * loop[2 * i + 1];
  }
  r.looparea = std::fabs(a2) / 2;
  r.result = meshloop(loop, S, r.coords, r.nodes, r.tris, r.triangles);
  if (r.result != 0) {
    r.fault = "meshloop result " + std::to_string(r.result);
    return r;
  }
  auto fail = [&](const std::string& s) {
    if (r.fault.empty()) r.fault = s;
  };
  for (int32_t i = 0; i < n; ++i)
    if (r.coords[3 * (i + 1)] != (float)loop[2 * i] || r.coords[3 * (i + 1) + 1] != (float)loop[2 * i + 1])
      fail("boundary point moved");
  std::map<std::pair<int32_t, int32_t>, int32_t> edges;
  r.minangle = 180;
  for (int32_t k = 0; k < r.triangles; ++k) {
    int32_t a = r.tris[3 * k], b = r.tris[3 * k + 1], d = r.tris[3 * k + 2];
    if (a < 1 || b < 1 || d < 1 || a > r.nodes || b > r.nodes || d > r.nodes) {
      fail("node out of range in triangle " + std::to_string(k));
      continue;
    }
    double ar = cross(r.coords, a, b, d) / 2;
    if (!(ar > 0)) fail("triangle " + std::to_string(k) + " not counter-clockwise");
    r.area += ar;
    r.minangle = std::min({r.minangle, angleat(r.coords, a, b, d), angleat(r.coords, b, d, a),
                           angleat(r.coords, d, a, b)});
    for (auto e : {std::make_pair(a, b), std::make_pair(b, d), std::make_pair(d, a)})
      if (++edges[e] > 1) fail("edge used twice in one direction");
  }
  // Edges without a neighbour make up the boundary: exactly the loop's perimeter (long
  // loop edges may carry extra points), every loop point on it.
  double perimeter = 0, boundary = 0;
  for (int32_t i = 0; i < n; ++i) {
    int32_t j = (i + 1) % n;
    perimeter += std::hypot(loop[2 * j] - loop[2 * i], loop[2 * j + 1] - loop[2 * i + 1]);
  }
  std::vector<int32_t> onboundary(r.nodes + 1, 0);
  for (auto& [e, cnt] : edges)
    if (!edges.count({e.second, e.first})) {
      boundary += std::hypot((double)r.coords[3 * e.second] - r.coords[3 * e.first],
                             (double)r.coords[3 * e.second + 1] - r.coords[3 * e.first + 1]);
      onboundary[e.first] = 1;
    }
  if (std::fabs(boundary - perimeter) > 1e-5 * perimeter) fail("boundary differs from the loop");
  for (int32_t i = 1; i <= n && i <= r.nodes; ++i)
    if (!onboundary[i]) fail("loop point not on the boundary");
  if (std::fabs(r.area - r.looparea) > 1e-4 * r.looparea) fail("area differs");
  return r;
}

std::vector<double> rectangleloop(double w, double h, int32_t nx, int32_t ny) {
  std::vector<double> p;
  for (int32_t i = 0; i < nx; ++i) p.insert(p.end(), {w * i / nx, 0.0});
  for (int32_t i = 0; i < ny; ++i) p.insert(p.end(), {w, h * i / ny});
  for (int32_t i = 0; i < nx; ++i) p.insert(p.end(), {w - w * i / nx, h});
  for (int32_t i = 0; i < ny; ++i) p.insert(p.end(), {0.0, h - h * i / ny});
  return p;
}

std::vector<double> lshapeloop(int32_t k) {
  // (0,0) (2,0) (2,1) (1,1) (1,2) (0,2)
  const double c[6][2] = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  const int32_t seg[6] = {2, 1, 1, 1, 1, 2};
  std::vector<double> p;
  for (int32_t s = 0; s < 6; ++s) {
    int32_t m = seg[s] * k;
    for (int32_t i = 0; i < m; ++i) {
      double t = (double)i / m;
      p.push_back(c[s][0] + t * (c[(s + 1) % 6][0] - c[s][0]));
      p.push_back(c[s][1] + t * (c[(s + 1) % 6][1] - c[s][1]));
    }
  }
  return p;
}
