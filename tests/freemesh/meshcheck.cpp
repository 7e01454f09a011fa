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

// Even-odd test in double, independent of the library's polygon tests; a point within
// eps of a loop segment counts as inside.
bool insideloop(const std::vector<double>& loop, double x, double y, double eps) {
  const size_t n = loop.size() / 2;
  bool in = false;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    double xi = loop[2 * i], yi = loop[2 * i + 1], xj = loop[2 * j], yj = loop[2 * j + 1];
    double dx = xj - xi, dy = yj - yi, l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? std::clamp(((x - xi) * dx + (y - yi) * dy) / l2, 0.0, 1.0) : 0.0;
    if (std::hypot(x - (xi + t * dx), y - (yi + t * dy)) <= eps) return true;
    if ((yi > y) != (yj > y) && x < xi + (y - yi) * dx / (yj - yi)) in = !in;
  }
  return in;
}

std::string checkmesh(const std::vector<double>& loop, const std::vector<float>& coords,
                      int32_t nodes, const std::vector<int32_t>& tris, int32_t triangles,
                      double* minangle, double* areasum) {
  std::string fault;
  auto fail = [&](const std::string& s) {
    if (fault.empty()) fault = s;
  };
  const int32_t n = (int32_t)(loop.size() / 2);
  double a2 = 0, perimeter = 0;
  for (int32_t i = 0; i < n; ++i) {
    int32_t j = (i + 1) % n;
    a2 += loop[2 * i] * loop[2 * j + 1] - loop[2 * j] * loop[2 * i + 1];
    perimeter += std::hypot(loop[2 * j] - loop[2 * i], loop[2 * j + 1] - loop[2 * i + 1]);
  }
  const double looparea = std::fabs(a2) / 2;
  if (nodes < 0 || coords.size() < 3 * ((size_t)nodes + 1) || tris.size() < 3 * (size_t)std::max(triangles, 0))
    return "arrays shorter than the counts";
  for (int32_t i = 0; i < n && i < nodes; ++i)
    if (coords[3 * (i + 1)] != (float)loop[2 * i] || coords[3 * (i + 1) + 1] != (float)loop[2 * i + 1])
      fail("boundary point moved");
  std::map<std::pair<int32_t, int32_t>, int32_t> edges;
  std::vector<int32_t> used((size_t)std::max(nodes, 0) + 1, 0);
  double area = 0, smallest = 180;
  for (int32_t k = 0; k < triangles; ++k) {
    int32_t a = tris[3 * k], b = tris[3 * k + 1], d = tris[3 * k + 2];
    if (a < 1 || b < 1 || d < 1 || a > nodes || b > nodes || d > nodes) {
      fail("node out of range in triangle " + std::to_string(k));
      continue;
    }
    used[a] = used[b] = used[d] = 1;
    double ar = cross(coords, a, b, d) / 2;
    if (!(ar > 0)) fail("triangle " + std::to_string(k) + " not counter-clockwise");
    area += ar;
    smallest = std::min({smallest, angleat(coords, a, b, d), angleat(coords, b, d, a),
                         angleat(coords, d, a, b)});
    for (auto e : {std::make_pair(a, b), std::make_pair(b, d), std::make_pair(d, a)})
      if (++edges[e] > 1) fail("edge used twice in one direction");
  }
  // Edges without a neighbour make up the boundary: exactly the loop's perimeter (long
  // loop edges may carry extra points), every loop point on it. Every other edge is
  // used once each way.
  double boundary = 0;
  int32_t undirected = 0;
  std::vector<int32_t> onboundary((size_t)std::max(nodes, 0) + 1, 0);
  for (auto& [e, cnt] : edges) {
    if (!edges.count({e.second, e.first})) {
      boundary += std::hypot((double)coords[3 * e.second] - coords[3 * e.first],
                             (double)coords[3 * e.second + 1] - coords[3 * e.first + 1]);
      onboundary[e.first] = 1;
      ++undirected;
    } else if (e.first < e.second) {
      ++undirected;
    }
  }
  if (std::fabs(boundary - perimeter) > 1e-5 * perimeter) fail("boundary differs from the loop");
  for (int32_t i = 1; i <= n && i <= nodes; ++i)
    if (!onboundary[i]) fail("loop point not on the boundary");
  if (std::fabs(area - looparea) > 1e-5 * looparea) fail("area differs");
  // A triangulated disk: V - E + F = 1.
  int32_t vertices = 0;
  for (int32_t v = 1; v <= nodes; ++v) vertices += used[v];
  if (vertices != nodes) fail("node used by no triangle");
  if (vertices - undirected + triangles != 1) fail("Euler's relation broken");
  const double eps = 1e-6 * perimeter;
  for (int32_t v = n + 1; v <= nodes; ++v)
    if (!insideloop(loop, coords[3 * v], coords[3 * v + 1], eps))
      fail("node " + std::to_string(v) + " outside the loop");
  if (minangle) *minangle = smallest;
  if (areasum) *areasum = area;
  return fault;
}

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
  r.fault = checkmesh(loop, r.coords, r.nodes, r.tris, r.triangles, &r.minangle, &r.area);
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
