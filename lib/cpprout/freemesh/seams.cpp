// Where two fronts meet, the rules close the gap with whatever triangles fit, and those
// are the thin ones of a mesh. Only the neighbourhood of such triangles is worked on:
// their nodes are marked, every triangle with a marked node joins the patch, and within
// the patch the diagonals are turned (an edge flips when that raises the smaller angle of
// its two triangles) and the mesher's own nodes are moved toward the middle of their
// neighbours (a move counts only when the worst triangle around the node gets better).
// Boundary nodes, and edges with one triangle, stay as they are.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "cpprout/freemesh/dnetz.h"

namespace {

// Triangles whose smallest angle is below 25 degrees (sine squared 0.1786) start a patch;
// the smoothing the callers run afterwards raises the rest toward 30.
constexpr double kPoorSine2 = 0.1786;
// A flip or a move must gain at least this share of the sine squared.
constexpr double kGain = 1e-6;
constexpr int32_t kSweeps = 3;

struct Patch {
  std::vector<float>& c;
  std::vector<int32_t>& t;
  std::vector<int32_t> tri;   // triangle numbers of the patch
  std::vector<int32_t> nbr;   // per edge (3 per patch triangle): edge across, or -1

  double x(int32_t v) const { return c[3 * static_cast<size_t>(v)]; }
  double y(int32_t v) const { return c[3 * static_cast<size_t>(v) + 1]; }
  int32_t node(int32_t e) const { return t[3 * static_cast<size_t>(tri[e / 3]) + e % 3]; }
  int32_t& slot(int32_t e) { return t[3 * static_cast<size_t>(tri[e / 3]) + e % 3]; }
};

// Squared sine of the smallest angle of the triangle (a, b, c) at the given positions;
// 0 when it has no area, -1 when it runs clockwise (or is not a number).
double quality(double ax, double ay, double bx, double by, double cx, double cy) {
  const double cr = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
  if (cr == 0) return 0;
  if (!(cr > 0)) return -1;
  const double l0 = (bx - ax) * (bx - ax) + (by - ay) * (by - ay);
  const double l1 = (cx - bx) * (cx - bx) + (cy - by) * (cy - by);
  const double l2 = (ax - cx) * (ax - cx) + (ay - cy) * (ay - cy);
  // The smallest angle lies opposite the shortest side, between the two longer ones.
  return cr * cr * std::min({l0, l1, l2}) / (l0 * l1 * l2);
}

double quality(const Patch& p, int32_t a, int32_t b, int32_t c) {
  return quality(p.x(a), p.y(a), p.x(b), p.y(b), p.x(c), p.y(c));
}

double trianglequality(const std::vector<float>& c, const int32_t* v) {
  const float* a = &c[3 * static_cast<size_t>(v[0])];
  const float* b = &c[3 * static_cast<size_t>(v[1])];
  const float* d = &c[3 * static_cast<size_t>(v[2])];
  return quality(a[0], a[1], b[0], b[1], d[0], d[1]);
}

int32_t nextedge(int32_t e) { return e - e % 3 + (e + 1) % 3; }
int32_t prevedge(int32_t e) { return e - e % 3 + (e + 2) % 3; }

// Links the patch's edges with their partners: an edge used once each way by two patch
// triangles.
void linkedges(Patch& p) {
  struct Key {
    uint64_t key;
    int32_t edge;
  };
  std::vector<Key> keys;
  keys.reserve(3 * p.tri.size());
  for (int32_t e = 0; e < 3 * static_cast<int32_t>(p.tri.size()); ++e) {
    const uint32_t a = static_cast<uint32_t>(p.node(e)), b = static_cast<uint32_t>(p.node(nextedge(e)));
    keys.push_back({(static_cast<uint64_t>(std::min(a, b)) << 32) | std::max(a, b), e});
  }
  std::sort(keys.begin(), keys.end(), [](const Key& l, const Key& r) {
    return l.key < r.key || (l.key == r.key && l.edge < r.edge);
  });
  p.nbr.assign(keys.size(), -1);
  for (size_t i = 0; i < keys.size();) {
    size_t j = i;
    while (j < keys.size() && keys[j].key == keys[i].key) ++j;
    if (j - i == 2) {
      const int32_t e = keys[i].edge, f = keys[i + 1].edge;
      // A folded pair (the same direction twice) is no pair.
      if (p.node(e) != p.node(f)) {
        p.nbr[e] = f;
        p.nbr[f] = e;
      }
    }
    i = j;
  }
}

// Turns the diagonal of edge e when that raises the smaller of the two triangles' worst
// angles; the four outer edges then go on the stack.
void flipedges(Patch& p, std::vector<int32_t>& stack) {
  int64_t budget = 8 * static_cast<int64_t>(p.tri.size()) + 64;
  while (!stack.empty() && budget-- > 0) {
    const int32_t e = stack.back();
    stack.pop_back();
    const int32_t f = p.nbr[e];
    if (f < 0) continue;
    // e runs a -> b in (a, b, c); f runs b -> a in (b, a, d).
    const int32_t a = p.node(e), b = p.node(nextedge(e)), c = p.node(prevedge(e));
    const int32_t d = p.node(prevedge(f));
    if (c == d) continue;
    const double before = std::min(quality(p, a, b, c), quality(p, b, a, d));
    // A folded pair is no quadrilateral to turn.
    if (before < 0) continue;
    const double q1 = quality(p, c, a, d), q2 = quality(p, d, b, c);
    if (q1 <= 0 || q2 <= 0 || std::min(q1, q2) <= before * (1 + kGain)) continue;
    // The outer edges: b -> c and c -> a of the first, a -> d and d -> b of the second.
    const int32_t bc = p.nbr[nextedge(e)], ca = p.nbr[prevedge(e)];
    const int32_t ad = p.nbr[nextedge(f)], db = p.nbr[prevedge(f)];
    // The first becomes (c, a, d) on e's slots, the second (d, b, c) on f's.
    const int32_t e0 = e - e % 3, f0 = f - f % 3;
    p.slot(e0) = c, p.slot(e0 + 1) = a, p.slot(e0 + 2) = d;
    p.slot(f0) = d, p.slot(f0 + 1) = b, p.slot(f0 + 2) = c;
    auto link = [&](int32_t x, int32_t y) {
      p.nbr[x] = y;
      if (y >= 0) p.nbr[y] = x;
    };
    link(e0, ca);      // c -> a
    link(e0 + 1, ad);  // a -> d
    link(e0 + 2, f0 + 2);  // d -> c across c -> d
    link(f0, db);      // d -> b
    link(f0 + 1, bc);  // b -> c
    for (int32_t g : {e0, e0 + 1, f0, f0 + 1}) stack.push_back(g);
  }
  stack.clear();
}

// The triangles around a node close around it: every next neighbour is the previous
// neighbour of another triangle of the fan (a node on an outline, or one whose fan is
// folded, is not moved).
bool closedfan(const Patch& p, const int32_t* fan, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    const int32_t b = p.node(nextedge(fan[i]));
    int32_t found = 0;
    for (int32_t j = 0; j < n; ++j) found += p.node(prevedge(fan[j])) == b;
    if (found != 1) return false;
  }
  return true;
}

// Moves each movable node of the patch toward the mean of its neighbours, by the whole
// way or half of it, when the worst triangle around it gets better.
void smoothnodes(Patch& p, const std::vector<int32_t>& movable) {
  // Triangles around each movable node (by its position in movable).
  std::vector<int32_t> where(movable.empty() ? 0 : static_cast<size_t>(movable.back()) + 1, -1);
  for (size_t i = 0; i < movable.size(); ++i) where[movable[i]] = static_cast<int32_t>(i);
  std::vector<int32_t> start(movable.size() + 1, 0), star;
  for (int32_t e = 0; e < 3 * static_cast<int32_t>(p.tri.size()); ++e) {
    const int32_t v = p.node(e);
    if (v < static_cast<int32_t>(where.size()) && where[v] >= 0) ++start[where[v] + 1];
  }
  for (size_t i = 0; i < movable.size(); ++i) start[i + 1] += start[i];
  star.resize(start.back());
  std::vector<int32_t> fill(start.begin(), start.end() - 1);
  for (int32_t e = 0; e < 3 * static_cast<int32_t>(p.tri.size()); ++e) {
    const int32_t v = p.node(e);
    if (v < static_cast<int32_t>(where.size()) && where[v] >= 0) star[fill[where[v]]++] = e;
  }
  // A node is looked at again only when a neighbour has moved since.
  std::vector<uint8_t> active(movable.size()), next(movable.size());
  for (size_t i = 0; i < movable.size(); ++i) {
    const int32_t n = start[i + 1] - start[i];
    active[i] = n >= 3 && closedfan(p, star.data() + start[i], n);
  }
  const std::vector<uint8_t> closed = active;
  auto wake = [&](int32_t u) {
    if (u < static_cast<int32_t>(where.size()) && where[u] >= 0) next[where[u]] = closed[where[u]];
  };
  for (int32_t sweep = 0; sweep < kSweeps; ++sweep) {
    std::fill(next.begin(), next.end(), 0);
    for (size_t i = 0; i < movable.size(); ++i) {
      if (!active[i]) continue;
      const int32_t v = movable[i], n = start[i + 1] - start[i];
      double sx = 0, sy = 0, worst = 1;
      for (int32_t s = start[i]; s < start[i + 1]; ++s) {
        const int32_t e = star[s], b = p.node(nextedge(e)), d = p.node(prevedge(e));
        sx += p.x(b) + p.x(d);
        sy += p.y(b) + p.y(d);
        worst = std::min(worst, quality(p, v, b, d));
      }
      // Nodes whose triangles are all fine, or folded, are left where they are.
      if (worst < 0 || worst >= kPoorSine2) continue;
      const double ox = p.x(v), oy = p.y(v), mx = sx / (2 * n), my = sy / (2 * n);
      for (double w : {1.0, 0.5}) {
        const double nx = ox + w * (mx - ox), ny = oy + w * (my - oy);
        double after = 1;
        for (int32_t s = start[i]; s < start[i + 1] && after > worst; ++s) {
          const int32_t e = star[s], b = p.node(nextedge(e)), d = p.node(prevedge(e));
          after = std::min(after, quality(nx, ny, p.x(b), p.y(b), p.x(d), p.y(d)));
        }
        if (after > worst * (1 + kGain)) {
          p.c[3 * static_cast<size_t>(v)] = static_cast<float>(nx);
          p.c[3 * static_cast<size_t>(v) + 1] = static_cast<float>(ny);
          for (int32_t s = start[i]; s < start[i + 1]; ++s) wake(p.node(nextedge(star[s])));
          break;
        }
      }
    }
    active.swap(next);
  }
}

}  // namespace

void improveseams(std::vector<float>& coords, int32_t nodecount, std::vector<int32_t>& tris,
                  int32_t tricount, int32_t fixednodes) {
  if (tricount < 2 || nodecount < 3 || coords.size() < 3 * (static_cast<size_t>(nodecount) + 1) ||
      tris.size() < 3 * static_cast<size_t>(tricount))
    return;
  std::vector<uint8_t> marked(static_cast<size_t>(nodecount) + 1, 0);
  bool any = false;
  for (int32_t k = 0; k < tricount; ++k) {
    const int32_t* v = &tris[3 * static_cast<size_t>(k)];
    if (v[0] < 1 || v[1] < 1 || v[2] < 1 || v[0] > nodecount || v[1] > nodecount || v[2] > nodecount)
      return;  // not a mesh of these nodes: left alone
    if (trianglequality(coords, v) < kPoorSine2) marked[v[0]] = marked[v[1]] = marked[v[2]] = 1, any = true;
  }
  if (!any) return;
  Patch p{coords, tris, {}, {}};
  for (int32_t k = 0; k < tricount; ++k) {
    const int32_t* v = &tris[3 * static_cast<size_t>(k)];
    if (marked[v[0]] | marked[v[1]] | marked[v[2]]) p.tri.push_back(k);
  }
  linkedges(p);
  std::vector<int32_t> stack, movable;
  auto poor = [&] {
    for (int32_t i = 0; i < static_cast<int32_t>(p.tri.size()); ++i)
      if (trianglequality(coords, &tris[3 * static_cast<size_t>(p.tri[i])]) < kPoorSine2)
        for (int32_t j = 0; j < 3; ++j) stack.push_back(3 * i + j);
  };
  poor();
  flipedges(p, stack);
  for (int32_t v = fixednodes + 1; v <= nodecount; ++v)
    if (marked[v]) movable.push_back(v);
  smoothnodes(p, movable);
  poor();
  flipedges(p, stack);
}
