// Validity of the triangles an operation of the advancing front is about to create. An
// operation writes its triangles (and new nodes) first, asks whether they are sound, and
// either links the front anew or takes them back and declines, so that the cascade goes
// on with the next rule. Sound means: every triangle runs counter-clockwise with an area
// that is not negligible, the new triangles do not overlap each other, no front edge
// crosses or touches a new triangle except at shared nodes, no front node lies in or on a
// new triangle except at its corners, and no new triangle lies on the outer side of a
// front edge it shares.
#include <algorithm>
#include <cmath>

#include "cpprout/freemesh/frontspace.h"

namespace {

struct Pt {
  double x, y;
};

inline Pt at(const std::vector<float>& c, int32_t n) { return {px(c, n), py(c, n)}; }

inline double orient(Pt a, Pt b, Pt p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// Closed segments a-b (length lab) and p-q meet (touching counts): distances below eps
// count as zero.
bool segmentsmeet(Pt a, Pt b, double lab, Pt p, Pt q, double eps) {
  const double d1 = orient(a, b, p), d2 = orient(a, b, q);
  const double lpq = std::sqrt((q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y));
  const double e1 = eps * lab, e2 = eps * lpq;
  // Both ends of p-q clearly on one side of a-b: they cannot meet.
  if ((d1 > e1 && d2 > e1) || (d1 < -e1 && d2 < -e1)) return false;
  const double d3 = orient(p, q, a), d4 = orient(p, q, b);
  // Strictly on both sides of each other: a proper crossing.
  if (((d1 > e1 && d2 < -e1) || (d1 < -e1 && d2 > e1)) &&
      ((d3 > e2 && d4 < -e2) || (d3 < -e2 && d4 > e2)))
    return true;
  // An end point on the other segment.
  auto onseg = [&](Pt s, Pt t, double l, Pt r, double d, double e) {
    if (std::fabs(d) > e) return false;
    const double dx = t.x - s.x, dy = t.y - s.y;
    const double u = (r.x - s.x) * dx + (r.y - s.y) * dy;
    return u >= -eps * l && u <= l * l + eps * l;
  };
  return onseg(a, b, lab, p, d1, e1) || onseg(a, b, lab, q, d2, e1) ||
         onseg(p, q, lpq, a, d3, e2) || onseg(p, q, lpq, b, d4, e2);
}

// Point r lies inside or on the counter-clockwise triangle p (sides of lengths l, side i
// from p[i] to p[i + 1]), within eps.
bool intriangle(const Pt* p, const double* l, Pt r, double eps) {
  return orient(p[0], p[1], r) >= -eps * l[0] && orient(p[1], p[2], r) >= -eps * l[1] &&
         orient(p[2], p[0], r) >= -eps * l[2];
}

}  // namespace

bool trianglesclear(const MeshArrays& m, int32_t first, const std::vector<int32_t>& edges) {
  const std::vector<float>& c = cref(m);
  const std::vector<int32_t>& t = *m.tris;
  const int32_t last = m.tricount;
  for (int32_t k = first; k < last; ++k) {
    const int32_t v[3] = {t[3 * (size_t)k], t[3 * (size_t)k + 1], t[3 * (size_t)k + 2]};
    if (v[0] == v[1] || v[1] == v[2] || v[2] == v[0]) return false;
    const Pt p[3] = {at(c, v[0]), at(c, v[1]), at(c, v[2])};
    double l[3], longest = 0;
    for (int32_t i = 0; i < 3; ++i) {
      const double dx = p[(i + 1) % 3].x - p[i].x, dy = p[(i + 1) % 3].y - p[i].y;
      l[i] = std::sqrt(dx * dx + dy * dy);
      longest = std::max(longest, l[i]);
    }
    if (!(longest > 0)) return false;
    // Area against the square of the longest side: a height below a millionth of it is a
    // collapsed triangle.
    if (!(orient(p[0], p[1], p[2]) > 1e-6 * longest * longest)) return false;
    const double eps = 1e-9 * longest;
    const double bx0 = std::min({p[0].x, p[1].x, p[2].x}) - eps, bx1 = std::max({p[0].x, p[1].x, p[2].x}) + eps;
    const double by0 = std::min({p[0].y, p[1].y, p[2].y}) - eps, by1 = std::max({p[0].y, p[1].y, p[2].y}) + eps;
    auto corner = [&](int32_t n) { return n == v[0] || n == v[1] || n == v[2]; };
    auto checkedge = [&](int32_t a, int32_t b, bool frontedge) {
      const bool ca = corner(a), cb = corner(b);
      if (!ca && !cb) {
        // An edge clear of the triangle's box cannot meet it.
        const double ax = px(c, a), ay = py(c, a), ex = px(c, b), ey = py(c, b);
        if (std::max(ax, ex) < bx0 || std::min(ax, ex) > bx1 || std::max(ay, ey) < by0 ||
            std::min(ay, ey) > by1)
          return true;
      }
      if (ca && cb) {
        // A shared front edge must run the triangle's way round; an edge of another new
        // triangle the other way round (each edge is used once in each direction).
        for (int32_t i = 0; i < 3; ++i) {
          const int32_t s = v[i], e = v[(i + 1) % 3];
          if (frontedge && s == b && e == a) return false;
          if (!frontedge && s == a && e == b) return false;
        }
        return true;
      }
      const Pt pa = at(c, a), pb = at(c, b);
      if (!ca && intriangle(p, l, pa, eps)) return false;
      if (!cb && intriangle(p, l, pb, eps)) return false;
      for (int32_t i = 0; i < 3; ++i) {
        const int32_t s = v[i], e = v[(i + 1) % 3];
        if (s == a || s == b || e == a || e == b) continue;  // meets it at the shared node
        if (segmentsmeet(p[i], p[(i + 1) % 3], l[i], pa, pb, eps)) return false;
      }
      return true;
    };
    for (size_t i = 0; i + 1 < edges.size(); i += 2)
      if (!checkedge(edges[i], edges[i + 1], true)) return false;
    // The other new triangles: no overlap.
    for (int32_t j = first; j < last; ++j) {
      if (j == k) continue;
      const int32_t w[3] = {t[3 * (size_t)j], t[3 * (size_t)j + 1], t[3 * (size_t)j + 2]};
      for (int32_t i = 0; i < 3; ++i)
        if (!checkedge(w[i], w[(i + 1) % 3], false)) return false;
    }
  }
  return true;
}

bool newtrianglesvalid(MeshArrays& m, FrontNode* near, int32_t first) {
  if (first >= m.tricount) return true;
  const std::vector<float>& c = cref(m);
  const std::vector<int32_t>& t = *m.tris;
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  for (int32_t k = 3 * first; k < 3 * m.tricount; ++k) {
    x0 = std::min(x0, px(c, t[k]));
    x1 = std::max(x1, px(c, t[k]));
    y0 = std::min(y0, py(c, t[k]));
    y1 = std::max(y1, py(c, t[k]));
  }
  FrontSpace* s = near->space;
  // Every front edge that meets the box has both ends within its length of the box.
  const double reach = s->maxedge;
  std::vector<FrontNode*>& found = s->checkset;
  if (s->grid.ready) {
    const double h = 0.5 * std::max(x1 - x0, y1 - y0) + reach;
    gridquery(s, 0.5 * (x0 + x1), 0.5 * (y0 + y1), h, found);
    // Records whose edge to next could reach the box.
    size_t keep = 0;
    for (FrontNode* r : found) {
      const double rx = px(c, r->node), ry = py(c, r->node);
      if (rx < x0 - reach || rx > x1 + reach || ry < y0 - reach || ry > y1 + reach) continue;
      found[keep++] = r;
    }
    found.resize(keep);
  } else {
    // No grid (single operations run on a small front): the whole ring.
    found.clear();
    FrontNode* p = near;
    do {
      found.push_back(p);
      p = p->next;
    } while (p && p != near);
  }
  std::vector<int32_t>& edges = s->checkedges;
  edges.clear();
  for (FrontNode* r : found)
    if (r->alive && r->next) edges.insert(edges.end(), {r->node, r->next->node});
  return trianglesclear(m, first, edges);
}
