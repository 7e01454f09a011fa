// Meshing of one closed loop: the front is built from the loop and freemesh2d runs over
// every pending front, with the arrays grown whenever the mesher asks for room.
#include <algorithm>
#include <cmath>
#include <vector>

#include "cpprout/freemesh/dnetz.h"
#include "cpprout/freemesh/services.h"

namespace {

// Bounds of one loop's mesh: boundary points along the loop, triangles in the region.
constexpr double kMaxLoopPoints = 1.0e7;
constexpr double kMaxLoopTriangles = 2.0e8;

int32_t meshonce(const std::vector<double>& loop, float S, std::vector<float>& coords,
                 int32_t& nodecount, std::vector<int32_t>& tris, int32_t& tricount, double& area,
                 int32_t& fixednodes) {
  nodecount = tricount = 0;
  int32_t n = (int32_t)(loop.size() / 2);
  if (n >= 2 && loop[0] == loop[2 * (size_t)(n - 1)] && loop[1] == loop[2 * (size_t)(n - 1) + 1])
    --n;
  if (n < 3 || !(S > 0) || !std::isfinite(S)) return 1;
  // Coordinates that are not finite numbers, or a loop that would need more boundary points
  // or triangles than any mesh can hold at this size, are unusable as well.
  double perimeter = 0;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t j = (i + 1) % n;
    const double x = loop[2 * (size_t)i], y = loop[2 * (size_t)i + 1];
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1e30 || std::fabs(y) > 1e30) return 1;
    perimeter += std::hypot(loop[2 * (size_t)j] - x, loop[2 * (size_t)j + 1] - y);
  }
  if (perimeter / (double)S > kMaxLoopPoints) return 1;
  coords.assign(3 * ((size_t)n + 1), 0.0f);
  double area2 = 0;
  for (int32_t i = 0; i < n; ++i) {
    coords[3 * (size_t)(i + 1)] = (float)loop[2 * (size_t)i];
    coords[3 * (size_t)(i + 1) + 1] = (float)loop[2 * (size_t)i + 1];
    int32_t j = (i + 1) % n;
    area2 += loop[2 * (size_t)i] * loop[2 * (size_t)j + 1] - loop[2 * (size_t)j] * loop[2 * (size_t)i + 1];
  }
  // The front runs counter-clockwise whichever way the loop was drawn. Edges much longer
  // than the target size get evenly spaced points (nodes after the loop's own), since
  // the rules step along the front by about one size.
  std::vector<int32_t> nodes;
  int32_t next = n;
  for (int32_t k = 0; k < n; ++k) {
    int32_t i = area2 >= 0 ? k : n - 1 - k;
    int32_t j = area2 >= 0 ? (i + 1) % n : (i + n - 1) % n;
    nodes.push_back(i + 1);
    double ax = loop[2 * (size_t)i], ay = loop[2 * (size_t)i + 1];
    double bx = loop[2 * (size_t)j], by = loop[2 * (size_t)j + 1];
    double len = std::hypot(bx - ax, by - ay);
    if (len > 1.5 * (double)S) {
      int32_t m = (int32_t)std::lround(len / (double)S);
      for (int32_t q = 1; q < m; ++q) {
        coords.insert(coords.end(), {(float)(ax + (bx - ax) * q / m), (float)(ay + (by - ay) * q / m), 0.0f});
        nodes.push_back(++next);
      }
    }
  }
  n = (int32_t)nodes.size();
  FrontNode* front = buildfront(coords, nodes.data(), n);
  if (!front) return 1;
  nodecount = fixednodes = next;
  double expected = std::fabs(area2) / 2.0 / (0.433 * (double)S * S);
  if (!(expected < kMaxLoopTriangles)) {
    deletefront(front);
    return 1;
  }
  double tricap = 1.3 * expected + 2.0 * n + 100;
  double nodecap = 0.7 * expected + 2.0 * n + 100;
  // A mesher that keeps adding triangles far beyond what the region holds has run away.
  const double runaway = 10.0 * expected + 10.0 * n + 1000;
  std::vector<FrontNode*> pending{front};
  while (!pending.empty()) {
    FrontNode* f = pending.back();
    pending.pop_back();
    FrontMeshStep step{.arrays = {.coords = &coords, .nodecount = nodecount,
                                  .nodecap = (int32_t)nodecap, .tris = &tris,
                                  .tricount = tricount, .tricap = (int32_t)tricap},
                       .front = f, .size = S};
    int32_t r = freemesh2d(step);
    nodecount = step.arrays.nodecount;
    tricount = step.arrays.tricount;
    FrontNode *first = step.first, *second = step.second;
    if (r == kMeshCapacity) {
      pending.push_back(step.frontout);
      tricap = std::min(tricap * 1.5, runaway + 100);
      nodecap = std::min(nodecap * 1.5, runaway + 100);
    } else if (r == kMeshSplit) {
      if (second) pending.push_back(second);
      if (first) pending.push_back(first);
    }
    if (tricount > runaway) {
      for (FrontNode* p : pending) deletefront(p);
      return 2;
    }
  }
  coords.resize(3 * ((size_t)nodecount + 1));
  tris.resize(3 * (size_t)tricount);
  area = std::fabs(area2) / 2.0;
  return 0;
}

// The triangles tile the region: every one counter-clockwise and their areas add up to
// the loop's area (a front that got tangled leaves folded or overlapping triangles).
bool tiles(const std::vector<float>& c, const std::vector<int32_t>& t, int32_t nt, double area) {
  double sum = 0;
  for (int32_t k = 0; k < nt; ++k) {
    size_t a = 3 * (size_t)t[3 * (size_t)k], b = 3 * (size_t)t[3 * (size_t)k + 1],
           d = 3 * (size_t)t[3 * (size_t)k + 2];
    double ar = ((double)c[b] - c[a]) * ((double)c[d + 1] - c[a + 1]) -
                ((double)c[b + 1] - c[a + 1]) * ((double)c[d] - c[a]);
    if (!(ar > 0)) return false;
    sum += ar / 2;
  }
  return std::fabs(sum - area) <= 1e-5 * area;
}

}  // namespace

int32_t meshloop(const std::vector<double>& loop, float S, std::vector<float>& coords,
                 int32_t& nodecount, std::vector<int32_t>& tris, int32_t& tricount) {
  // The rules decide locally; on a rare loop their decisions tangle the front. A slightly
  // smaller size changes every decision, so a few deterministic retries mend it.
  int32_t r = 1;
  float s = S;
  for (int32_t attempt = 0; attempt < 6; ++attempt, s *= 0.87f) {
    double area = 0;
    int32_t fixednodes = 0;
    r = meshonce(loop, s, coords, nodecount, tris, tricount, area, fixednodes);
    if (r == 1) return r;
    if (r == 0 && tiles(coords, tris, tricount, area)) {
      improveseams(coords, nodecount, tris, tricount, fixednodes);
      return 0;
    }
    r = 2;
  }
  return r;
}
