/*
 * Checks triangle meshes of closed loops and generates the loops to mesh. Loops are flat x, y
 * lists counted from 0, while mesh coordinates hold three floats per node counted from 1, so loop
 * point i must be node i + 1. One route meshes through meshloop; the other builds the front
 * itself, links twins and drives freemesh2d over a stack of pending fronts. Both hand the result
 * to the same checker, which returns the first fault as text, or an empty string. The random
 * regions depend on their seed alone, so a failing one can be built again from its label.
 */
#include "meshcheck.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

#include "cpprout/freemesh/dnetz.h"
#include "cpprout/freemesh/services.h"

namespace {
// Twice the signed area of the triangle a, b, d, positive when it runs counter-clockwise: (0, 0),
// (1, 0), (0, 1) gives 1. The coordinates are widened to double before they are subtracted.
double cross(const std::vector<float>& c, int32_t a, int32_t b, int32_t d) {
  double ax = c[3 * a], ay = c[3 * a + 1];
  return ((double)c[3 * b] - ax) * ((double)c[3 * d + 1] - ay) -
         ((double)c[3 * b + 1] - ay) * ((double)c[3 * d] - ax);
}
// The angle at a between the rays to b and d, in degrees from 0 to 180. The absolute cross product
// makes it independent of orientation, and atan2 needs no normalised rays: (1, 0) and (0, 1) give
// atan2(1, 0), or 90.
double angleat(const std::vector<float>& c, int32_t a, int32_t b, int32_t d) {
  double ux = c[3 * b] - c[3 * a], uy = c[3 * b + 1] - c[3 * a + 1];
  double vx = c[3 * d] - c[3 * a], vy = c[3 * d + 1] - c[3 * a + 1];
  return std::atan2(std::fabs(ux * vy - uy * vx), ux * vx + uy * vy) * 180.0 / M_PI;
}
}  // namespace

// Even-odd test in double, independent of the library's polygon tests; a point within
// eps of a loop segment counts as inside.
bool insideloop(const std::vector<double>& loop, double x, double y, double eps) {
  // For an empty loop n - 1 wraps round, but the body then never runs and the answer is false.
  const size_t n = loop.size() / 2;
  bool in = false;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    double xi = loop[2 * i], yi = loop[2 * i + 1], xj = loop[2 * j], yj = loop[2 * j + 1];
    double dx = xj - xi, dy = yj - yi, l2 = dx * dx + dy * dy;
    // Parameter of the segment's nearest point, clamped to its ends. A segment of no length uses
    // its single point instead of dividing by zero.
    double t = l2 > 0 ? std::clamp(((x - xi) * dx + (y - yi) * dy) / l2, 0.0, 1.0) : 0.0;
    if (std::hypot(x - (xi + t * dx), y - (yi + t * dy)) <= eps) return true;
    // An edge counts only when exactly one end lies above y. A corner at height y is therefore not
    // counted twice, and a horizontal edge never reaches the division. In the unit square, (0.5,
    // 0.5) has only the right edge beyond it, so the flag flips once.
    if ((yi > y) != (yj > y) && x < xi + (y - yi) * dx / (yj - yi)) in = !in;
  }
  return in;
}

// Only arrays that are too short end the check early, leaving the optional outputs unwritten.
// After any other fault the remaining tests still run, so the smallest angle and the area are
// reported for a faulty mesh too.
std::string checkmesh(const std::vector<double>& loop, const std::vector<float>& coords,
                      int32_t nodes, const std::vector<int32_t>& tris, int32_t triangles,
                      double* minangle, double* areasum) {
  std::string fault;
  // Later faults are often consequences of the first, so only the first message is kept.
  auto fail = [&](const std::string& s) {
    if (fault.empty()) fault = s;
  };
  const int32_t n = (int32_t)(loop.size() / 2);
  double a2 = 0, perimeter = 0;
  for (int32_t i = 0; i < n; ++i) {
    int32_t j = (i + 1) % n;
    // Shoelace sum, twice the signed area. Its absolute value is used below, so a clockwise loop
    // is accepted as well.
    a2 += loop[2 * i] * loop[2 * j + 1] - loop[2 * j] * loop[2 * i + 1];
    perimeter += std::hypot(loop[2 * j] - loop[2 * i], loop[2 * j + 1] - loop[2 * i + 1]);
  }
  const double looparea = std::fabs(a2) / 2;
  if (nodes < 0 || coords.size() < 3 * ((size_t)nodes + 1) || tris.size() < 3 * (size_t)std::max(triangles, 0))
    return "arrays shorter than the counts";
  // The comparison is exact: a mesher that stores the loop points as floats and leaves them alone
  // reproduces these casts bit for bit.
  for (int32_t i = 0; i < n && i < nodes; ++i)
    if (coords[3 * (i + 1)] != (float)loop[2 * i] || coords[3 * (i + 1) + 1] != (float)loop[2 * i + 1])
      fail("boundary point moved");
  // Keyed by direction. Counter-clockwise neighbours run along their shared edge in opposite
  // directions, so a second use in the same direction means an overlap or a flipped triangle.
  std::map<std::pair<int32_t, int32_t>, int32_t> edges;
  std::vector<int32_t> used((size_t)std::max(nodes, 0) + 1, 0);
  double area = 0, smallest = 180;
  for (int32_t k = 0; k < triangles; ++k) {
    int32_t a = tris[3 * k], b = tris[3 * k + 1], d = tris[3 * k + 2];
    if (a < 1 || b < 1 || d < 1 || a > nodes || b > nodes || d > nodes) {
      fail("node out of range in triangle " + std::to_string(k));
      // Such numbers cannot index the arrays below, so the triangle is left out of the area and
      // edge sums.
      continue;
    }
    used[a] = used[b] = used[d] = 1;
    double ar = cross(coords, a, b, d) / 2;
    // Written as a negated comparison so that an area that is not a number fails too.
    if (!(ar > 0)) fail("triangle " + std::to_string(k) + " not counter-clockwise");
    double longest = 0;
    for (auto [u, w] : {std::make_pair(a, b), std::make_pair(b, d), std::make_pair(d, a)})
      longest = std::max(longest, std::hypot((double)coords[3 * w] - coords[3 * u],
                                             (double)coords[3 * w + 1] - coords[3 * u + 1]));
    // Twice the area over the longest edge is the height, so this rejects a height of a millionth
    // of that edge or less, whatever the scale. An edge of 1 with a height of 1e-7 fails.
    if (ar > 0 && !(2 * ar > 1e-6 * longest * longest))
      fail("triangle " + std::to_string(k) + " has no area");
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
    // An edge without its reverse is boundary and counts once here. An inner edge appears in the
    // map in both directions and is counted only from its lower-numbered node.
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
  // A square fanned from its centre has 5 nodes, 8 edges and 4 triangles, and 5 - 8 + 4 = 1. A
  // ring-shaped mesh would give 0.
  if (vertices - undirected + triangles != 1) fail("Euler's relation broken");
  // No two nodes on one point.
  {
    std::vector<std::pair<std::pair<float, float>, int32_t>> pts;
    for (int32_t v = 1; v <= nodes; ++v) pts.push_back({{coords[3 * v], coords[3 * v + 1]}, v});
    // Sorting by coordinates puts equal points side by side, so comparing neighbours finds every
    // exact coincidence.
    std::sort(pts.begin(), pts.end());
    for (size_t i = 1; i < pts.size(); ++i)
      if (pts[i].first == pts[i - 1].first)
        fail("nodes " + std::to_string(pts[i - 1].second) + " and " +
             std::to_string(pts[i].second) + " on one point");
  }
  // The tolerance grows with the loop, because a node placed on a slanting edge is rounded to
  // float and may land slightly outside. The first n nodes were already compared with the loop
  // points.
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
  // A refused loop leaves no mesh to judge, so the result code becomes the fault and the checker
  // is not called.
  if (r.result != 0) {
    r.fault = "meshloop result " + std::to_string(r.result);
    return r;
  }
  r.fault = checkmesh(loop, r.coords, r.nodes, r.tris, r.triangles, &r.minangle, &r.area);
  return r;
}

// Counter-clockwise from (0, 0). Each side emits its start but not its end, so no corner repeats:
// nx = ny = 3 gives 12 points.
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
  // Side lengths of the six edges. Multiplied by k they give an even spacing of 1 / k and 8k
  // points in all, so k = 10 makes 80 points 0.1 apart.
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

MeshCheck rawmeshandcheck(const std::vector<double>& loop, float S,
                          const std::vector<std::pair<int32_t, int32_t>>& twins, bool mend) {
  MeshCheck r;
  const int32_t n = (int32_t)(loop.size() / 2);
  r.coords.assign(3, 0.0f);
  std::vector<int32_t> ids;
  double a2 = 0;
  for (int32_t i = 0; i < n; ++i) {
    r.coords.insert(r.coords.end(), {(float)loop[2 * i], (float)loop[2 * i + 1], 0.0f});
    ids.push_back(i + 1);
    const int32_t j = (i + 1) % n;
    a2 += loop[2 * i] * loop[2 * j + 1] - loop[2 * j] * loop[2 * i + 1];
  }
  r.looparea = std::fabs(a2) / 2;
  FrontNode* front = buildfront(r.coords, ids.data(), n);
  if (!front) {
    r.fault = "no front";
    return r;
  }
  // Pairs hold node numbers counted from 1. A pair with a node that is not in the front is
  // skipped.
  for (auto [a, b] : twins) {
    FrontNode* fa = findfrontnode(front, a);
    FrontNode* fb = findfrontnode(front, b);
    if (fa && fb) linktwins(fa, fb);
  }
  // An equilateral triangle of side S covers about 0.433 S squared, so this estimates the triangle
  // count plus two per loop point. A unit square with S = 0.1 and 40 points gives about 311, hence
  // room for 510 nodes and 821 triangles.
  const double expected = r.looparea / (0.433 * (double)S * S) + 2.0 * n;
  int32_t nodecap = (int32_t)(expected + 200), tricap = (int32_t)(2 * expected + 200);
  r.nodes = n;
  std::vector<FrontNode*> pending{front};
  while (!pending.empty()) {
    FrontNode* f = pending.back();
    pending.pop_back();
    FrontMeshStep step{.arrays = {.coords = &r.coords, .nodecount = r.nodes, .nodecap = nodecap,
                                  .tris = &r.tris, .tricount = r.triangles, .tricap = tricap},
                       .front = f, .size = S};
    const int32_t res = freemesh2d(step);
    // The step holds its own copies of the counts. Without copying them back, the next front would
    // start from stale numbers.
    r.nodes = step.arrays.nodecount;
    r.triangles = step.arrays.tricount;
    FrontNode *first = step.first, *second = step.second;
    if (res == kMeshCapacity) {
      // The unfinished front goes back on the stack and both limits grow by half, 510 to 765 for
      // instance; with unchanged limits the resumed step would run out of room again.
      pending.push_back(step.frontout);
      nodecap += nodecap / 2;
      tricap += tricap / 2;
    } else if (res == kMeshSplit) {
      // Pushed in reverse, so the first part is taken from the stack next.
      if (second) pending.push_back(second);
      if (first) pending.push_back(first);
    }
    // Bounds a mesher that keeps producing triangles without closing its fronts. The fronts still
    // pending are released before leaving.
    if (r.triangles > 20 * expected + 1000) {
      for (FrontNode* p : pending) deletefront(p);
      r.fault = "runaway";
      return r;
    }
  }
  r.result = 0;
  // Mending comes before the check so that the verdict applies to the final mesh.
  if (mend) improveseams(r.coords, r.nodes, r.tris, r.triangles, n);
  r.fault = checkmesh(loop, r.coords, r.nodes, r.tris, r.triangles, &r.minangle, &r.area);
  return r;
}

namespace {

// Points of the closed polyline through the corners, every edge cut into pieces of about
// h (at least one), the corners kept.
std::vector<double> refine(const std::vector<double>& corners, double h) {
  std::vector<double> p;
  const size_t n = corners.size() / 2;
  for (size_t i = 0; i < n; ++i) {
    const size_t j = (i + 1) % n;
    const double ax = corners[2 * i], ay = corners[2 * i + 1];
    const double bx = corners[2 * j], by = corners[2 * j + 1];
    // Rounded to the nearest count: an edge of 1 with h = 0.3 gets 3 pieces. An edge of 0.1 would
    // round to 0, and the lower limit of one keeps its starting corner in the loop.
    const int32_t m = std::max(1, (int32_t)std::lround(std::hypot(bx - ax, by - ay) / h));
    for (int32_t k = 0; k < m; ++k)
      p.insert(p.end(), {ax + (bx - ax) * k / m, ay + (by - ay) * k / m});
  }
  return p;
}

double meanspacing(const std::vector<double>& p) {
  const size_t n = p.size() / 2;
  double per = 0;
  for (size_t i = 0; i < n; ++i) {
    const size_t j = (i + 1) % n;
    per += std::hypot(p[2 * j] - p[2 * i], p[2 * j + 1] - p[2 * i + 1]);
  }
  return per / (double)n;
}

// Corners sit at evenly rising angles with radii from 0.3 to 1. With the five or more corners the
// callers ask for, each step turns by at most 72 degrees, so the outline cannot cross itself.
std::vector<double> starcorners(std::mt19937& rng, int32_t k) {
  std::uniform_real_distribution<double> u(0.3, 1.0);
  std::vector<double> c;
  for (int32_t i = 0; i < k; ++i) {
    const double r = u(rng), a = 2 * M_PI * i / k;
    c.insert(c.end(), {r * std::cos(a), r * std::sin(a)});
  }
  return c;
}

}  // namespace

// The order of draws from the generator is part of the result: an added or moved draw changes the
// region of every seed.
RandomRegion randomstar(uint32_t seed) {
  std::mt19937 rng(seed);
  RandomRegion g;
  g.what = "star " + std::to_string(seed);
  const int32_t k = 5 + (int32_t)(rng() % 30);
  const double h = std::uniform_real_distribution<double>(0.04, 0.15)(rng);
  g.loop = refine(starcorners(rng, k), h);
  g.S = (float)meanspacing(g.loop);
  return g;
}

RandomRegion randomlongedgestar(uint32_t seed) {
  std::mt19937 rng(seed);
  RandomRegion g;
  g.what = "long-edge star " + std::to_string(seed);
  const int32_t k = 5 + (int32_t)(rng() % 20);
  g.loop = starcorners(rng, k);
  // The edges stay uncut and the size is 2 to 5 times smaller than their mean length, so the
  // boundary is much coarser than the mesh asked for.
  g.S = (float)(meanspacing(g.loop) / std::uniform_real_distribution<double>(2.0, 5.0)(rng));
  return g;
}

RandomRegion randomholes(uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(0, 1);
  RandomRegion g;
  g.what = "holes " + std::to_string(seed);
  const int32_t k = 1 + (int32_t)(rng() % 4);
  const double h = 0.04 + 0.05 * u(rng), d = h / 10;
  struct Hole {
    double theta, rho, r;
  };
  std::vector<Hole> holes;
  // Each hole keeps to the middle fifth of its own sector, so the angles rise with i, as the
  // single pass along the rim needs. Centre distance plus radius stays below 0.75, which leaves a
  // slit of at least 0.25 to the rim.
  for (int32_t i = 0; i < k; ++i)
    holes.push_back({2 * M_PI * (i + 0.4 + 0.2 * u(rng)) / k, 0.3 + 0.3 * u(rng), 0.06 + 0.09 * u(rng)});
  // Outer rim counter-clockwise; at each hole's angle a slit runs in, the hole is walked
  // clockwise and the slit runs out again, the two banks d to either side of the ray.
  const int32_t rim = std::max(24, (int32_t)(2 * M_PI / h));
  // Each slit leaves the rim midway between two rim points.
  for (Hole& o : holes) o.theta = 2 * M_PI * (std::floor(o.theta / (2 * M_PI) * rim) + 0.5) / rim;
  std::vector<double>& p = g.loop;
  // Returns the count after adding, which is the new point's node number counted from 1, as the
  // twin pairs need it.
  auto add = [&](double x, double y) {
    p.insert(p.end(), {x, y});
    return (int32_t)(p.size() / 2);
  };
  size_t next = 0;
  for (int32_t i = 0; i < rim; ++i) {
    const double a = 2 * M_PI * i / rim;
    add(std::cos(a), std::sin(a));
    const double b = 2 * M_PI * (i + 1) / rim;
    while (next < holes.size() && holes[next].theta > a && holes[next].theta <= b) {
      const Hole& o = holes[next++];
      // u points outward along the slit and n is u turned a quarter to the left. Going
      // counter-clockwise, the bank at -d comes first.
      const double ux = std::cos(o.theta), uy = std::sin(o.theta), nx = -uy, ny = ux;
      const double inner = o.rho + o.r;
      const int32_t m = std::max(1, (int32_t)std::lround((1 - inner) / h));
      std::vector<int32_t> in;
      for (int32_t j = 0; j <= m; ++j) {
        const double s = 1 - (1 - inner) * j / m;
        in.push_back(add(s * ux - d * nx, s * uy - d * ny));
      }
      const double cx = o.rho * ux, cy = o.rho * uy;
      const int32_t hm = std::max(8, (int32_t)(2 * M_PI * o.r / h));
      // Starts at 1 and stops before hm because the angle of the slit itself belongs to the two
      // bank ends. The falling angle walks the hole clockwise, which keeps the region on the left.
      for (int32_t j = 1; j < hm; ++j) {
        const double phi = o.theta - 2 * M_PI * j / hm;
        add(cx + o.r * std::cos(phi), cy + o.r * std::sin(phi));
      }
      std::vector<int32_t> out;
      for (int32_t j = m; j >= 0; --j) {
        const double s = 1 - (1 - inner) * j / m;
        out.push_back(add(s * ux + d * nx, s * uy + d * ny));
      }
      // The way out was recorded from the hole to the rim, so its index runs backwards: with m =
      // 3, in[0] and out[3] are the two rim ends at the same distance from the centre.
      for (int32_t j = 0; j <= m; ++j) g.twins.push_back({in[j], out[m - j]});
    }
  }
  g.S = (float)h;
  return g;
}

RandomRegion randomjittered(uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(-1, 1);
  RandomRegion g;
  const bool disk = rng() % 2;
  g.what = std::string(disk ? "jittered disk " : "jittered square ") + std::to_string(seed);
  const double h = 0.04 + 0.08 * (u(rng) + 1) / 2;
  if (disk) {
    const int32_t n = (int32_t)(2 * M_PI / h);
    for (int32_t i = 0; i < n; ++i) {
      const double a = 2 * M_PI * i / n, r = 1 + 0.3 * h * u(rng);
      g.loop.insert(g.loop.end(), {r * std::cos(a), r * std::sin(a)});
    }
  } else {
    g.loop = refine({0, 0, 1, 0, 1, 1, 0, 1}, h);
    const size_t n = g.loop.size() / 2;
    for (size_t i = 0; i < n; ++i) {
      const double x = g.loop[2 * i], y = g.loop[2 * i + 1];
      // Exact comparison works because refine adds a zero multiple along a constant coordinate,
      // leaving 0 and 1 untouched. Corners stay fixed, and other points move only across their
      // side, by at most 0.3 h, so their order along it is kept.
      const bool corner = (x == 0 || x == 1) && (y == 0 || y == 1);
      if (corner) continue;
      const double j = 0.3 * h * u(rng);
      if (y == 0) g.loop[2 * i + 1] += j;
      else if (y == 1) g.loop[2 * i + 1] += j;
      else g.loop[2 * i] += j;
    }
  }
  g.S = (float)meanspacing(g.loop);
  return g;
}

RandomRegion randomslot(uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(0, 1);
  RandomRegion g;
  g.what = "slot " + std::to_string(seed);
  const double h = 0.05 + 0.05 * u(rng);
  // The slot is 0.3 to 2 times h wide, so at most 0.2, and its middle lies between 0.3 and 0.7.
  // Both walls therefore stay inside the square, and a depth of at most 0.9 leaves material below.
  const double w = (0.3 + 1.7 * u(rng)) * h, depth = 0.3 + 0.6 * u(rng), x = 0.3 + 0.4 * u(rng);
  // Rectangle 1 x 1 with a slot from the top edge down to 1 - depth.
  g.loop = refine({0, 0, 1, 0, 1, 1, x + w / 2, 1, x + w / 2, 1 - depth, x - w / 2, 1 - depth,
                   x - w / 2, 1, 0, 1},
                  h);
  g.S = (float)h;
  return g;
}
