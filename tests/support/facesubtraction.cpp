#include "support/facesubtraction.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace {

constexpr double kOnLine = 1e-4;   // units: a corner this near a cutting line lies on it
constexpr double kMinArea = 1e-2;  // square units: smaller pieces are dropped
constexpr double kDepthTie = 0.5;  // units: planes this close are one plane
constexpr double kPlaneTie = 8;   // units: a quadrilateral this near a plane is plane
constexpr int32_t kCutCode = -1;

// Corners of one convex piece: a cut adds at most one corner to each part, so pieces grow
// slowly; a piece that would outgrow the room is left uncut (shown whole) rather than lost.
constexpr int32_t kMaxCorners = 64;

struct Poly {
  int32_t n = 0;
  double x[kMaxCorners], y[kMaxCorners];
  int32_t code[kMaxCorners];  // side from corner i to corner i + 1
};

struct Piece {
  int32_t face = 0;
  Poly poly;
  double A = 0, B = 0, C = 0;  // depth = A x + B y + C
  double box[4] = {0, 0, 0, 0};
  double dmin = 0, dmax = 0;
};

double area(const Poly& p) {
  double s = 0;
  for (int32_t i = 0; i < p.n; ++i) {
    const int32_t j = (i + 1) % p.n;
    s += p.x[i] * p.y[j] - p.x[j] * p.y[i];
  }
  return s / 2;
}

void addcorner(Poly& p, double x, double y, int32_t code) {
  if (p.n > 0 && p.x[p.n - 1] == x && p.y[p.n - 1] == y) {
    p.code[p.n - 1] = code;
    return;
  }
  if (p.n >= kMaxCorners) return;
  p.x[p.n] = x;
  p.y[p.n] = y;
  p.code[p.n] = code;
  ++p.n;
}

void closepoly(Poly& p) {
  while (p.n > 1 && p.x[p.n - 1] == p.x[0] && p.y[p.n - 1] == p.y[0]) --p.n;
  if (p.n < 3 || area(p) < kMinArea) p.n = 0;
}

// Divides p by the line a -> b into the part on its left and the part on its right; both
// share the same crossing points.
void splitbyline(const Poly& p, double ax, double ay, double bx, double by, Poly& left,
                 Poly& right) {
  left.n = right.n = 0;
  const double dx = bx - ax, dy = by - ay;
  const double len = std::sqrt(dx * dx + dy * dy);
  if (len <= 0 || p.n + 2 > kMaxCorners) {
    left = p;
    return;
  }
  double d[kMaxCorners];
  for (int32_t i = 0; i < p.n; ++i) d[i] = (dx * (p.y[i] - ay) - dy * (p.x[i] - ax)) / len;
  for (int32_t i = 0; i < p.n; ++i) {
    const int32_t j = (i + 1) % p.n;
    const double da = d[i], db = d[j];
    const bool ain = da >= -kOnLine, bin = db >= -kOnLine;    // left side, line included
    const bool aout = da <= kOnLine, bout = db <= kOnLine;   // right side, line included
    double ix = 0, iy = 0;
    const bool crosses = (da > kOnLine && db < -kOnLine) || (da < -kOnLine && db > kOnLine);
    if (crosses) {
      const double t = da / (da - db);
      ix = p.x[i] + t * (p.x[j] - p.x[i]);
      iy = p.y[i] + t * (p.y[j] - p.y[i]);
    }
    // Left part.
    if (ain) {
      if (bin)
        addcorner(left, p.x[i], p.y[i], p.code[i]);
      else if (da <= kOnLine)
        addcorner(left, p.x[i], p.y[i], kCutCode);
      else {
        addcorner(left, p.x[i], p.y[i], p.code[i]);
        addcorner(left, ix, iy, kCutCode);
      }
    } else if (crosses) {
      addcorner(left, ix, iy, p.code[i]);
    }
    // Right part.
    if (aout) {
      if (bout)
        addcorner(right, p.x[i], p.y[i], p.code[i]);
      else if (da >= -kOnLine)
        addcorner(right, p.x[i], p.y[i], kCutCode);
      else {
        addcorner(right, p.x[i], p.y[i], p.code[i]);
        addcorner(right, ix, iy, kCutCode);
      }
    } else if (crosses) {
      addcorner(right, ix, iy, p.code[i]);
    }
  }
  closepoly(left);
  closepoly(right);
}

void polybox(const Poly& p, double* box) {
  box[0] = box[2] = 1e300;
  box[1] = box[3] = -1e300;
  for (int32_t i = 0; i < p.n; ++i) {
    box[0] = std::min(box[0], p.x[i]);
    box[1] = std::max(box[1], p.x[i]);
    box[2] = std::min(box[2], p.y[i]);
    box[3] = std::max(box[3], p.y[i]);
  }
}

bool boxesoverlap(const double* a, const double* b) {
  return a[0] < b[1] - kOnLine && b[0] < a[1] - kOnLine && a[2] < b[3] - kOnLine &&
         b[2] < a[3] - kOnLine;
}

// p clipped to the inside (left) of every side of the convex polygon c.
void clipto(const Poly& p, const Poly& c, Poly& out) {
  Poly cur = p, left, right;
  for (int32_t i = 0; i < c.n && cur.n > 0; ++i) {
    const int32_t j = (i + 1) % c.n;
    splitbyline(cur, c.x[i], c.y[i], c.x[j], c.y[j], left, right);
    cur = left;
  }
  out = cur;
}

// Cuts the convex region h out of the pieces.
void subtract(std::vector<Poly>& pieces, const Poly& h) {
  double hb[4];
  polybox(h, hb);
  std::vector<Poly> next;
  next.reserve(pieces.size() + 4);
  Poly left, right;
  for (const Poly& p : pieces) {
    double pb[4];
    polybox(p, pb);
    if (!boxesoverlap(pb, hb)) {
      next.push_back(p);
      continue;
    }
    Poly cur = p;
    std::vector<Poly> outside;
    for (int32_t i = 0; i < h.n && cur.n > 0; ++i) {
      const int32_t j = (i + 1) % h.n;
      splitbyline(cur, h.x[i], h.y[i], h.x[j], h.y[j], left, right);
      if (right.n > 0) outside.push_back(right);
      cur = left;
    }
    if (cur.n == 0) {
      // Nothing of p lay inside h.
      next.push_back(p);
      continue;
    }
    for (Poly& q : outside) next.push_back(q);
  }
  pieces.swap(next);
}

bool plane(const GroupPoint& a, const GroupPoint& b, const GroupPoint& c, double& A, double& B,
           double& C) {
  const double x1 = double(b.x) - a.x, y1 = double(b.y) - a.y, d1 = double(b.depth) - a.depth;
  const double x2 = double(c.x) - a.x, y2 = double(c.y) - a.y, d2 = double(c.depth) - a.depth;
  const double det = x1 * y2 - x2 * y1;
  if (std::fabs(det) < 1e-9) return false;
  A = (d1 * y2 - d2 * y1) / det;
  B = (x1 * d2 - x2 * d1) / det;
  C = a.depth - A * a.x - B * a.y;
  return true;
}

double crossof(const GroupPoint& a, const GroupPoint& b, const GroupPoint& c) {
  return (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
}

void addpiece(std::vector<Piece>& pieces, int32_t face, const GroupPoint* const* p,
              const int32_t* codes, int32_t n, const GroupPoint& pa, const GroupPoint& pb,
              const GroupPoint& pc) {
  Piece q;
  q.face = face;
  if (!plane(pa, pb, pc, q.A, q.B, q.C)) return;
  q.poly.n = n;
  q.dmin = 1e300;
  q.dmax = -1e300;
  for (int32_t k = 0; k < n; ++k) {
    q.poly.x[k] = p[k]->x;
    q.poly.y[k] = p[k]->y;
    q.poly.code[k] = codes[k];
    q.dmin = std::min(q.dmin, double(p[k]->depth));
    q.dmax = std::max(q.dmax, double(p[k]->depth));
  }
  if (area(q.poly) < kMinArea) return;
  polybox(q.poly, q.box);
  pieces.push_back(q);
}

// The planar convex pieces of the group's faces.
void makepieces(const GroupData& d, std::vector<Piece>& pieces) {
  for (int32_t f = 0; f < d.facecount; ++f) {
    const int32_t* face = d.faces.data() + 4 * static_cast<size_t>(f);
    const int32_t* code = d.codes.data() + 4 * static_cast<size_t>(f);
    const int32_t n = face[3] > 0 ? 4 : 3;
    const GroupPoint* p[4];
    for (int32_t k = 0; k < n; ++k) p[k] = &d.points[face[k]];
    if (n == 3) {
      addpiece(pieces, f, p, code, 3, *p[0], *p[1], *p[2]);
      continue;
    }
    bool convex = true;
    for (int32_t k = 0; k < 4; ++k)
      if (crossof(*p[k], *p[(k + 1) % 4], *p[(k + 2) % 4]) <= 0) convex = false;
    bool planar = false;
    double A, B, C;
    const bool first = std::fabs(crossof(*p[0], *p[1], *p[2])) >= std::fabs(crossof(*p[0], *p[2], *p[3]));
    if (convex && (first ? plane(*p[0], *p[1], *p[2], A, B, C) : plane(*p[0], *p[2], *p[3], A, B, C))) {
      planar = true;
      // Distance from the plane: corners rounded to whole units may lie a few units off a
      // plane face (more for steep ones in depth); a warped face lies farther off.
      const double norm = std::sqrt(1 + A * A + B * B);
      for (int32_t k = 0; k < 4; ++k)
        if (std::fabs(A * p[k]->x + B * p[k]->y + C - p[k]->depth) > kPlaneTie * norm) planar = false;
    }
    if (planar) {
      if (first)
        addpiece(pieces, f, p, code, 4, *p[0], *p[1], *p[2]);
      else
        addpiece(pieces, f, p, code, 4, *p[0], *p[2], *p[3]);
      continue;
    }
    // Two triangles on the diagonal that lies inside the face.
    const bool d13 = crossof(*p[0], *p[1], *p[2]) > 0 && crossof(*p[0], *p[2], *p[3]) > 0;
    if (d13) {
      const GroupPoint* t1[3] = {p[0], p[1], p[2]};
      const GroupPoint* t2[3] = {p[0], p[2], p[3]};
      const int32_t c1[3] = {code[0], code[1], kCutCode}, c2[3] = {kCutCode, code[2], code[3]};
      addpiece(pieces, f, t1, c1, 3, *p[0], *p[1], *p[2]);
      addpiece(pieces, f, t2, c2, 3, *p[0], *p[2], *p[3]);
    } else {
      const GroupPoint* t1[3] = {p[0], p[1], p[3]};
      const GroupPoint* t2[3] = {p[1], p[2], p[3]};
      const int32_t c1[3] = {code[0], kCutCode, code[3]}, c2[3] = {code[1], code[2], kCutCode};
      addpiece(pieces, f, t1, c1, 3, *p[0], *p[1], *p[3]);
      addpiece(pieces, f, t2, c2, 3, *p[1], *p[2], *p[3]);
    }
  }
}

// True when g's plane lies behind f's over the whole overlap of their boxes (the depth
// difference is linear, so its largest value is at a corner of that box).
bool behindoverbox(const Piece& f, int32_t fi, const Piece& g, int32_t gi) {
  const double x0 = std::max(f.box[0], g.box[0]), x1 = std::min(f.box[1], g.box[1]);
  const double y0 = std::max(f.box[2], g.box[2]), y1 = std::min(f.box[3], g.box[3]);
  const double dA = g.A - f.A, dB = g.B - f.B, dC = g.C - f.C;
  double hi = -1e300;
  for (double x : {x0, x1})
    for (double y : {y0, y1}) hi = std::max(hi, dA * x + dB * y + dC);
  // Within the tie the earlier face stays in front, so only a later g can be passed over.
  return gi > fi ? hi <= kDepthTie : hi < -kDepthTie;
}

// The region of f hidden by g, or an empty polygon.
void hiddenpart(const Piece& f, int32_t fi, const Piece& g, int32_t gi, Poly& h) {
  clipto(f.poly, g.poly, h);
  if (h.n == 0) return;
  const double dA = g.A - f.A, dB = g.B - f.B, dC = g.C - f.C;
  bool anyfront = false, anyback = false;
  for (int32_t i = 0; i < h.n; ++i) {
    const double v = dA * h.x[i] + dB * h.y[i] + dC;
    if (v > kDepthTie) anyfront = true;
    if (v < -kDepthTie) anyback = true;
  }
  if (!anyfront && !anyback) {
    if (gi > fi) h.n = 0;  // one plane: the earlier face stays in front
    return;
  }
  if (!anyback) return;
  if (!anyfront) {
    h.n = 0;
    return;
  }
  // g in front on part of the overlap only: keep where dA x + dB y + dC > 0. The line is
  // given by two of its points with that side on its left.
  const double n2 = dA * dA + dB * dB;
  const double px = -dA * dC / n2, py = -dB * dC / n2;  // foot of the line
  // Direction with the positive side on the left: left of (tx, ty) is (-ty, tx) = (dA, dB).
  const double tx = dB, ty = -dA;
  Poly left, right;
  splitbyline(h, px, py, px + tx, py + ty, left, right);
  h = left;
}

bool issliver(const Poly& p, int32_t ratio) {
  const double a2 = 2 * std::fabs(area(p));
  double longest = 0;
  for (int32_t i = 0; i < p.n; ++i) {
    const int32_t j = (i + 1) % p.n;
    longest = std::max(longest, std::fabs(p.x[j] - p.x[i]) + std::fabs(p.y[j] - p.y[i]));
  }
  return a2 < 1000 || a2 < ratio * longest;
}

// A fan face without area (collinear corners).
bool degenerate(const std::vector<double>& pts, const int32_t* face) {
  double a = 0;
  const int32_t n = face[3] >= 0 ? 4 : 3;
  for (int32_t k = 0; k < n; ++k) {
    const double* p = pts.data() + 3 * static_cast<size_t>(face[k]);
    const double* q = pts.data() + 3 * static_cast<size_t>(face[(k + 1) % n]);
    a += p[0] * q[1] - q[0] * p[1];
  }
  return std::fabs(a) / 2 < kMinArea;
}

struct Grid {
  double x0 = 0, y0 = 0, cw = 1, ch = 1;
  int32_t nx = 1, ny = 1;
  std::vector<int32_t> start, items;
  void cells(const double* b, int32_t& i0, int32_t& i1, int32_t& j0, int32_t& j1) const {
    i0 = std::clamp(static_cast<int32_t>((b[0] - x0) / cw), 0, nx - 1);
    i1 = std::clamp(static_cast<int32_t>((b[1] - x0) / cw), 0, nx - 1);
    j0 = std::clamp(static_cast<int32_t>((b[2] - y0) / ch), 0, ny - 1);
    j1 = std::clamp(static_cast<int32_t>((b[3] - y0) / ch), 0, ny - 1);
  }
  void build(const std::vector<Piece>& pieces) {
    double b[4] = {1e300, -1e300, 1e300, -1e300};
    for (const Piece& p : pieces) {
      b[0] = std::min(b[0], p.box[0]);
      b[1] = std::max(b[1], p.box[1]);
      b[2] = std::min(b[2], p.box[2]);
      b[3] = std::max(b[3], p.box[3]);
    }
    const int32_t side = std::max(1, static_cast<int32_t>(std::sqrt(double(pieces.size()) / 2)));
    nx = ny = side;
    x0 = b[0];
    y0 = b[2];
    cw = std::max((b[1] - b[0]) / nx, 1e-9);
    ch = std::max((b[3] - b[2]) / ny, 1e-9);
    start.assign(static_cast<size_t>(nx) * ny + 1, 0);
    int32_t i0, i1, j0, j1;
    for (const Piece& p : pieces) {
      cells(p.box, i0, i1, j0, j1);
      for (int32_t j = j0; j <= j1; ++j)
        for (int32_t i = i0; i <= i1; ++i) ++start[static_cast<size_t>(j) * nx + i + 1];
    }
    for (size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
    items.assign(static_cast<size_t>(start.back()), 0);
    std::vector<int32_t> fill(start.begin(), start.end() - 1);
    for (int32_t q = 0; q < static_cast<int32_t>(pieces.size()); ++q) {
      cells(pieces[q].box, i0, i1, j0, j1);
      for (int32_t j = j0; j <= j1; ++j)
        for (int32_t i = i0; i <= i1; ++i) items[fill[static_cast<size_t>(j) * nx + i]++] = q;
    }
  }
};

struct PointKey {
  double x, y, d;
  bool operator==(const PointKey& o) const { return x == o.x && y == o.y && d == o.d; }
};
struct PointHash {
  size_t operator()(const PointKey& k) const {
    uint64_t a, b, c;
    std::memcpy(&a, &k.x, 8);
    std::memcpy(&b, &k.y, 8);
    std::memcpy(&c, &k.d, 8);
    return static_cast<size_t>(a * 0x9E3779B97F4A7C15ull ^ (b + 0x7F4A7C15ull) * 0xBF58476D1CE4E5B9ull ^ c);
  }
};

// True when faces f and g of the group have a corner point in common: neighbours of one
// mesh meet along their shared side, which is no crossing of the surfaces.
bool sharecorner(const GroupData& d, int32_t f, int32_t g) {
  const int32_t* a = d.faces.data() + 4 * static_cast<size_t>(f);
  const int32_t* b = d.faces.data() + 4 * static_cast<size_t>(g);
  for (int32_t i = 0; i < 4; ++i)
    for (int32_t j = 0; j < 4 && a[i] > 0; ++j)
      if (a[i] == b[j]) return true;
  return false;
}

// True when the corners of p lie clearly on both sides of the plane depth = A x + B y + C
// (farther than kPlaneTie from it; v is p's depth less that plane's, sign flipped by s).
bool straddles(const Piece& p, double dA, double dB, double dC, double s, double A, double B) {
  const double tol = kPlaneTie * std::sqrt(1 + A * A + B * B);
  bool above = false, below = false;
  for (int32_t i = 0; i < p.poly.n; ++i) {
    const double v = s * (dA * p.poly.x[i] + dB * p.poly.y[i] + dC);
    above = above || v > tol;
    below = below || v < -tol;
  }
  return above && below;
}

// Ends of the segment where the planes of f and g meet inside h, the overlap of their
// pictures: false unless each piece lies clearly on both sides of the other's plane (faces
// that only touch along a line or at a corner do not cross) and g lies in front of f on
// one part of h and behind it on another. Each end lies on a side of one piece inside the
// other: a point of both surfaces.
bool meetingsegment(const Piece& f, const Piece& g, const Poly& h, double* x, double* y) {
  const double dA = g.A - f.A, dB = g.B - f.B, dC = g.C - f.C;
  if (!straddles(g, dA, dB, dC, 1, f.A, f.B) || !straddles(f, dA, dB, dC, -1, g.A, g.B)) return false;
  double v[kMaxCorners];
  bool front = false, back = false;
  for (int32_t i = 0; i < h.n; ++i) {
    v[i] = dA * h.x[i] + dB * h.y[i] + dC;
    front = front || v[i] > kDepthTie;
    back = back || v[i] < -kDepthTie;
  }
  if (!front || !back) return false;
  int32_t found = 0;
  for (int32_t i = 0; i < h.n && found < 2; ++i) {
    const int32_t j = (i + 1) % h.n;
    if ((v[i] > 0) == (v[j] > 0)) continue;
    const double t = v[i] / (v[i] - v[j]);
    x[found] = h.x[i] + t * (h.x[j] - h.x[i]);
    y[found] = h.y[i] + t * (h.y[j] - h.y[i]);
    ++found;
  }
  return found == 2;
}

}  // namespace

void subtractgroup(const GroupData& d, GroupResult& res) {
  std::vector<Piece> pieces;
  pieces.reserve(static_cast<size_t>(d.facecount) + 16);
  makepieces(d, pieces);
  if (pieces.empty()) return;
  Grid grid;
  grid.build(pieces);
  const int32_t np = static_cast<int32_t>(pieces.size());
  std::vector<int32_t> stamp(np, -1);
  std::unordered_map<PointKey, int32_t, PointHash> points;
  auto pointof = [&](double x, double y, double depth) {
    // Corners of neighbouring faces meet with depths that differ only by rounding.
    const PointKey k{x, y, std::round(depth * 4)};
    auto it = points.find(k);
    if (it != points.end()) return it->second;
    const int32_t n = static_cast<int32_t>(res.points.size() / 3);
    res.points.push_back(x);
    res.points.push_back(y);
    res.points.push_back(depth);
    points.emplace(k, n);
    return n;
  };
  std::vector<Poly> visible;
  Poly h;
  for (int32_t f = 0; f < np; ++f) {
    const Piece& pf = pieces[f];
    visible.assign(1, pf.poly);
    int32_t i0, i1, j0, j1;
    grid.cells(pf.box, i0, i1, j0, j1);
    for (int32_t j = j0; j <= j1 && !visible.empty(); ++j)
      for (int32_t i = i0; i <= i1 && !visible.empty(); ++i) {
        const size_t cell = static_cast<size_t>(j) * grid.nx + i;
        for (int32_t q = grid.start[cell]; q < grid.start[cell + 1] && !visible.empty(); ++q) {
          const int32_t g = grid.items[q];
          if (g == f || stamp[g] == f) continue;
          stamp[g] = f;
          const Piece& pg = pieces[g];
          if (pg.dmax < pf.dmin - kDepthTie - 2) continue;  // wholly behind f
          if (!boxesoverlap(pf.box, pg.box)) continue;
          if (behindoverbox(pf, f, pg, g)) continue;
          hiddenpart(pf, f, pg, g, h);
          // A sliver of overlap comes from rounded corners on shared sides: it hides nothing.
          if (h.n > 0 && !issliver(h, d.sliverratio)) {
            subtract(visible, h);
            res.fragments += static_cast<int64_t>(visible.size());
          }
        }
      }
    // Pieces of a cut face that are slivers in whole units (rounded corners meeting along
    // shared sides leave them) are dropped: twice the area below 1000 or below the sliver
    // ratio times the longest side.
    const bool whole = visible.size() == 1 && visible[0].n == pf.poly.n &&
                       std::fabs(area(visible[0]) - area(pf.poly)) < kMinArea;
    // The visible pieces as triangles and quadrilaterals (fans from the first corner).
    for (const Poly& p : visible) {
      if (!whole && issliver(p, d.sliverratio)) continue;
      int32_t ids[kMaxCorners];
      for (int32_t k = 0; k < p.n; ++k)
        ids[k] = pointof(p.x[k], p.y[k], pf.A * p.x[k] + pf.B * p.y[k] + pf.C);
      int32_t j = 1;
      while (j < p.n - 1) {
        const int32_t last = std::min(j + 2, p.n - 1);
        int32_t face[4] = {ids[0], -1, -1, -1}, code[4] = {-1, -1, -1, -1};
        int32_t m = 1;
        code[0] = j == 1 ? p.code[0] : kCutCode;
        for (int32_t k = j; k <= last; ++k) {
          face[m] = ids[k];
          code[m] = k < last ? p.code[k] : (last == p.n - 1 ? p.code[p.n - 1] : kCutCode);
          ++m;
        }
        j = last;
        if (degenerate(res.points, face)) continue;
        for (int32_t k = 0; k < 4; ++k) {
          res.faces.push_back(face[k]);
          res.codes.push_back(code[k]);
        }
        res.sources.push_back(d.sources[pf.face]);
      }
    }
  }
  if (!d.penetration) return;
  // Crossing points: every pair of pieces once, in the order of the first piece.
  std::fill(stamp.begin(), stamp.end(), -1);
  std::vector<char> listed;
  for (int32_t f = 0; f < np; ++f) {
    const Piece& pf = pieces[f];
    int32_t i0, i1, j0, j1;
    grid.cells(pf.box, i0, i1, j0, j1);
    for (int32_t j = j0; j <= j1; ++j)
      for (int32_t i = i0; i <= i1; ++i) {
        const size_t cell = static_cast<size_t>(j) * grid.nx + i;
        for (int32_t q = grid.start[cell]; q < grid.start[cell + 1]; ++q) {
          const int32_t g = grid.items[q];
          if (g <= f || stamp[g] == f) continue;
          stamp[g] = f;
          const Piece& pg = pieces[g];
          if (pg.face == pf.face || !boxesoverlap(pf.box, pg.box) || sharecorner(d, pf.face, pg.face)) continue;
          if (pg.dmax < pf.dmin - kDepthTie || pf.dmax < pg.dmin - kDepthTie) continue;
          clipto(pf.poly, pg.poly, h);
          double x[2], y[2];
          if (h.n == 0 || !meetingsegment(pf, pg, h, x, y)) continue;
          for (int32_t k = 0; k < 2; ++k) {
            const double depth = (pf.A * x[k] + pf.B * y[k] + pf.C + pg.A * x[k] + pg.B * y[k] + pg.C) / 2;
            const int32_t p = pointof(x[k], y[k], depth);
            if (static_cast<size_t>(p) >= listed.size()) listed.resize(static_cast<size_t>(p) + 1, 0);
            if (!listed[p]) res.penetration.push_back(p);
            listed[p] = 1;
          }
        }
      }
  }
}
