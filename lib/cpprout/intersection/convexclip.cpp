#include "cpprout/intersection/convexclip.h"

#include <algorithm>
#include <cmath>

namespace {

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

void addpiece(std::vector<ConvexPiece>& pieces, int32_t face, const GroupPoint* const* p,
              const int32_t* codes, int32_t n, const GroupPoint& pa, const GroupPoint& pb,
              const GroupPoint& pc) {
  ConvexPiece q;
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
  if (polyarea(q.poly) < kClipMinArea) return;
  polybox(q.poly, q.box);
  pieces.push_back(q);
}

void addcorner(ConvexPoly& p, double x, double y, int32_t code) {
  if (p.n > 0 && p.x[p.n - 1] == x && p.y[p.n - 1] == y) {
    p.code[p.n - 1] = code;
    return;
  }
  if (p.n >= kClipMaxCorners) return;
  p.x[p.n] = x;
  p.y[p.n] = y;
  p.code[p.n] = code;
  ++p.n;
}

void closepoly(ConvexPoly& p) {
  while (p.n > 1 && p.x[p.n - 1] == p.x[0] && p.y[p.n - 1] == p.y[0]) --p.n;
  if (p.n < 3 || polyarea(p) < kClipMinArea) p.n = 0;
}

// True when the corners of p lie clearly on both sides of the plane depth = A x + B y + C
// (farther than kClipPlaneTie from it; v is p's depth less that plane's, sign flipped by s).
bool straddles(const ConvexPiece& p, double dA, double dB, double dC, double s, double A, double B) {
  const double tol = kClipPlaneTie * std::sqrt(1 + A * A + B * B);
  bool above = false, below = false;
  for (int32_t i = 0; i < p.poly.n; ++i) {
    const double v = s * (dA * p.poly.x[i] + dB * p.poly.y[i] + dC);
    above = above || v > tol;
    below = below || v < -tol;
  }
  return above && below;
}

}  // namespace

double polyarea(const ConvexPoly& p) {
  double s = 0;
  for (int32_t i = 0; i < p.n; ++i) {
    const int32_t j = (i + 1) % p.n;
    s += p.x[i] * p.y[j] - p.x[j] * p.y[i];
  }
  return s / 2;
}

// Divides p by the line a -> b into the part on its left and the part on its right; both
// share the same crossing points.
void splitpoly(const ConvexPoly& p, double ax, double ay, double bx, double by, ConvexPoly& left,
                 ConvexPoly& right) {
  left.n = right.n = 0;
  const double dx = bx - ax, dy = by - ay;
  const double len = std::sqrt(dx * dx + dy * dy);
  if (len <= 0 || p.n + 2 > kClipMaxCorners) {
    left = p;
    return;
  }
  double d[kClipMaxCorners];
  for (int32_t i = 0; i < p.n; ++i) d[i] = (dx * (p.y[i] - ay) - dy * (p.x[i] - ax)) / len;
  for (int32_t i = 0; i < p.n; ++i) {
    const int32_t j = (i + 1) % p.n;
    const double da = d[i], db = d[j];
    const bool ain = da >= -kClipOnLine, bin = db >= -kClipOnLine;    // left side, line included
    const bool aout = da <= kClipOnLine, bout = db <= kClipOnLine;   // right side, line included
    double ix = 0, iy = 0;
    const bool crosses = (da > kClipOnLine && db < -kClipOnLine) || (da < -kClipOnLine && db > kClipOnLine);
    if (crosses) {
      const double t = da / (da - db);
      ix = p.x[i] + t * (p.x[j] - p.x[i]);
      iy = p.y[i] + t * (p.y[j] - p.y[i]);
    }
    // Left part.
    if (ain) {
      if (bin)
        addcorner(left, p.x[i], p.y[i], p.code[i]);
      else if (da <= kClipOnLine)
        addcorner(left, p.x[i], p.y[i], kClipCutCode);
      else {
        addcorner(left, p.x[i], p.y[i], p.code[i]);
        addcorner(left, ix, iy, kClipCutCode);
      }
    } else if (crosses) {
      addcorner(left, ix, iy, p.code[i]);
    }
    // Right part.
    if (aout) {
      if (bout)
        addcorner(right, p.x[i], p.y[i], p.code[i]);
      else if (da >= -kClipOnLine)
        addcorner(right, p.x[i], p.y[i], kClipCutCode);
      else {
        addcorner(right, p.x[i], p.y[i], p.code[i]);
        addcorner(right, ix, iy, kClipCutCode);
      }
    } else if (crosses) {
      addcorner(right, ix, iy, p.code[i]);
    }
  }
  closepoly(left);
  closepoly(right);
}

void polybox(const ConvexPoly& p, double* box) {
  box[0] = box[2] = 1e300;
  box[1] = box[3] = -1e300;
  for (int32_t i = 0; i < p.n; ++i) {
    box[0] = std::min(box[0], p.x[i]);
    box[1] = std::max(box[1], p.x[i]);
    box[2] = std::min(box[2], p.y[i]);
    box[3] = std::max(box[3], p.y[i]);
  }
}

bool polyboxesoverlap(const double* a, const double* b) {
  return a[0] < b[1] - kClipOnLine && b[0] < a[1] - kClipOnLine && a[2] < b[3] - kClipOnLine &&
         b[2] < a[3] - kClipOnLine;
}

// p clipped to the inside (left) of every side of the convex polygon c. The parts are made
// in two buffers taken in turn: a polygon is over a kilobyte, and a clip may take many.
void clippoly(const ConvexPoly& p, const ConvexPoly& c, ConvexPoly& out) {
  ConvexPoly buffer[2], right;
  const ConvexPoly* cur = &p;
  for (int32_t i = 0; i < c.n && cur->n > 0; ++i) {
    const int32_t j = (i + 1) % c.n;
    ConvexPoly& left = buffer[i % 2];
    splitpoly(*cur, c.x[i], c.y[i], c.x[j], c.y[j], left, right);
    cur = &left;
  }
  if (cur != &out) out = *cur;
}

// Cuts the convex region h out of the pieces, each replaced in its place by its parts
// outside h. The list is written anew only from the first piece h reaches on: most regions
// cut out of a face's remaining pieces reach none of them.
void subtractconvex(std::vector<ConvexPoly>& pieces, const ConvexPoly& h) {
  double hb[4];
  polybox(h, hb);
  ConvexPoly buffer[2], right;
  std::vector<ConvexPoly> next, outside;
  bool changed = false;
  for (size_t k = 0; k < pieces.size(); ++k) {
    const ConvexPoly& p = pieces[k];
    double pb[4];
    polybox(p, pb);
    bool reached = polyboxesoverlap(pb, hb);
    const ConvexPoly* cur = &p;
    outside.clear();
    for (int32_t i = 0; reached && i < h.n && cur->n > 0; ++i) {
      const int32_t j = (i + 1) % h.n;
      ConvexPoly& left = buffer[i % 2];
      splitpoly(*cur, h.x[i], h.y[i], h.x[j], h.y[j], left, right);
      if (right.n > 0) outside.push_back(right);
      cur = &left;
    }
    // Nothing of the piece lay inside h: it stays.
    reached = reached && cur->n > 0;
    if (reached && !changed) {
      changed = true;
      next.reserve(pieces.size() + outside.size());
      next.assign(pieces.begin(), pieces.begin() + static_cast<std::ptrdiff_t>(k));
    }
    if (!changed) continue;
    if (reached)
      next.insert(next.end(), outside.begin(), outside.end());
    else
      next.push_back(p);
  }
  if (changed) pieces.swap(next);
}

void keepsidecodes(ConvexPoly& q, const ConvexPoly& face, double tol) {
  for (int32_t i = 0; i < q.n; ++i) {
    if (q.code[i] != kClipCutCode) continue;
    const int32_t j = (i + 1) % q.n;
    for (int32_t k = 0; k < face.n; ++k) {
      if (face.code[k] < 0) continue;
      const int32_t l = (k + 1) % face.n;
      const double dx = face.x[l] - face.x[k], dy = face.y[l] - face.y[k], len = std::hypot(dx, dy);
      if (len <= 0) continue;
      auto along = [&](double x, double y) {
        const double off = (dx * (y - face.y[k]) - dy * (x - face.x[k])) / len;
        const double at = (dx * (x - face.x[k]) + dy * (y - face.y[k])) / len;
        return std::fabs(off) <= tol && at >= -tol && at <= len + tol;
      };
      if (!along(q.x[i], q.y[i]) || !along(q.x[j], q.y[j])) continue;
      q.code[i] = face.code[k];
      break;
    }
  }
}

bool polysliver(const ConvexPoly& p, int32_t ratio) {
  const double a2 = 2 * std::fabs(polyarea(p));
  double longest = 0;
  for (int32_t i = 0; i < p.n; ++i) {
    const int32_t j = (i + 1) % p.n;
    longest = std::max(longest, std::fabs(p.x[j] - p.x[i]) + std::fabs(p.y[j] - p.y[i]));
  }
  return a2 < 1000 || a2 < ratio * longest;
}

void facepieces(const GroupPoint* pts, const int32_t* face, const int32_t* code, int32_t f,
                std::vector<ConvexPiece>& pieces) {
  const int32_t n = face[3] > 0 ? 4 : 3;
  const GroupPoint* p[4];
  for (int32_t k = 0; k < n; ++k) p[k] = &pts[face[k]];
  if (n == 3) {
    addpiece(pieces, f, p, code, 3, *p[0], *p[1], *p[2]);
    return;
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
      if (std::fabs(A * p[k]->x + B * p[k]->y + C - p[k]->depth) > kClipPlaneTie * norm) planar = false;
  }
  if (planar) {
    if (first)
      addpiece(pieces, f, p, code, 4, *p[0], *p[1], *p[2]);
    else
      addpiece(pieces, f, p, code, 4, *p[0], *p[2], *p[3]);
    return;
  }
  // Two triangles on the diagonal that lies inside the face.
  const bool d13 = crossof(*p[0], *p[1], *p[2]) > 0 && crossof(*p[0], *p[2], *p[3]) > 0;
  if (d13) {
    const GroupPoint* t1[3] = {p[0], p[1], p[2]};
    const GroupPoint* t2[3] = {p[0], p[2], p[3]};
    const int32_t c1[3] = {code[0], code[1], kClipCutCode}, c2[3] = {kClipCutCode, code[2], code[3]};
    addpiece(pieces, f, t1, c1, 3, *p[0], *p[1], *p[2]);
    addpiece(pieces, f, t2, c2, 3, *p[0], *p[2], *p[3]);
  } else {
    const GroupPoint* t1[3] = {p[0], p[1], p[3]};
    const GroupPoint* t2[3] = {p[1], p[2], p[3]};
    const int32_t c1[3] = {code[0], kClipCutCode, code[3]}, c2[3] = {code[1], code[2], kClipCutCode};
    addpiece(pieces, f, t1, c1, 3, *p[0], *p[1], *p[3]);
    addpiece(pieces, f, t2, c2, 3, *p[1], *p[2], *p[3]);
  }
}

// How far apart the planes of f and g may lie at a point of both pictures and still be one
// plane: what cutting their corners to whole units can move each plane by there (a unit of
// depth, and a unit across times the slope), for both.
namespace {
double planetie(const ConvexPiece& f, const ConvexPiece& g) {
  return kClipOnePlaneTie * (1 + std::max(std::fabs(f.A) + std::fabs(f.B), std::fabs(g.A) + std::fabs(g.B)));
}
}  // namespace

bool oneplane(const ConvexPiece& f, const ConvexPiece& g, const ConvexPoly& where) {
  const double dA = g.A - f.A, dB = g.B - f.B, dC = g.C - f.C;
  const double tol = planetie(f, g);
  for (int32_t i = 0; i < where.n; ++i)
    if (std::fabs(dA * where.x[i] + dB * where.y[i] + dC) > tol) return false;
  return where.n > 0;
}

// The region of f hidden by g, or an empty polygon.
void hiddenpart(const ConvexPoly& fp, const ConvexPiece& f, const ConvexPiece& g, ConvexPoly& h) {
  clippoly(fp, g.poly, h);
  if (h.n == 0) return;
  // Faces in one plane hide nothing of each other: the eye sees both, and each one's sides.
  if (oneplane(f, g, h)) {
    h.n = 0;
    return;
  }
  const double dA = g.A - f.A, dB = g.B - f.B, dC = g.C - f.C;
  bool anyfront = false, anyback = false;
  for (int32_t i = 0; i < h.n; ++i) {
    const double v = dA * h.x[i] + dB * h.y[i] + dC;
    if (v > kClipDepthTie) anyfront = true;
    if (v < -kClipDepthTie) anyback = true;
  }
  if (!anyback && anyfront) return;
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
  ConvexPoly left, right;
  splitpoly(h, px, py, px + tx, py + ty, left, right);
  h = left;
}

// Ends of the segment where the planes of f and g meet inside h, the overlap of their
// pictures: false unless each piece lies clearly on both sides of the other's plane (faces
// that only touch along a line or at a corner do not cross) and g lies in front of f on
// one part of h and behind it on another. Each end lies on a side of one piece inside the
// other: a point of both surfaces.
bool meetingsegment(const ConvexPiece& f, const ConvexPiece& g, const ConvexPoly& h, double* x, double* y) {
  const double dA = g.A - f.A, dB = g.B - f.B, dC = g.C - f.C;
  if (!straddles(g, dA, dB, dC, 1, f.A, f.B) || !straddles(f, dA, dB, dC, -1, g.A, g.B)) return false;
  double v[kClipMaxCorners];
  bool front = false, back = false;
  for (int32_t i = 0; i < h.n; ++i) {
    v[i] = dA * h.x[i] + dB * h.y[i] + dC;
    front = front || v[i] > kClipDepthTie;
    back = back || v[i] < -kClipDepthTie;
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


bool piecespass(const ConvexPiece& f, const ConvexPiece& g, double* x, double* y) {
  if (!polyboxesoverlap(f.box, g.box)) return false;
  if (g.dmax < f.dmin - kClipDepthTie || f.dmax < g.dmin - kClipDepthTie) return false;
  // Pieces that do not lie on both sides of each other's plane do not pass through each
  // other, whatever their overlap (meetingsegment asks the same first).
  const double dA = g.A - f.A, dB = g.B - f.B, dC = g.C - f.C;
  if (!straddles(g, dA, dB, dC, 1, f.A, f.B) || !straddles(f, dA, dB, dC, -1, g.A, g.B)) return false;
  ConvexPoly h;
  clippoly(f.poly, g.poly, h);
  return h.n > 0 && meetingsegment(f, g, h, x, y);
}

bool piecesmeet(const ConvexPiece& f, const ConvexPiece& g) {
  if (!polyboxesoverlap(f.box, g.box)) return false;
  if (g.dmax < f.dmin - kClipPlaneTie || f.dmax < g.dmin - kClipPlaneTie) return false;
  const double dA = g.A - f.A, dB = g.B - f.B, dC = g.C - f.C;
  if (!straddles(g, dA, dB, dC, 1, f.A, f.B) && !straddles(f, dA, dB, dC, -1, g.A, g.B)) return false;
  ConvexPoly h;
  clippoly(f.poly, g.poly, h);
  // The planes' depths apart somewhere in the overlap, and within the tie of a plane
  // somewhere else: the meeting line reaches the overlap.
  const double tie = kClipPlaneTie * std::sqrt(1 + f.A * f.A + f.B * f.B);
  bool apart = false, level = false;
  for (int32_t i = 0; i < h.n; ++i) {
    const double v = std::fabs(dA * h.x[i] + dB * h.y[i] + dC);
    apart = apart || v > tie;
    level = level || v <= tie;
  }
  return apart && level;
}

bool piecesshareplane(const ConvexPiece& f, const ConvexPiece& g) {
  if (!polyboxesoverlap(f.box, g.box)) return false;
  // Planes apart over the whole overlap of the boxes (the depth difference is linear: its
  // extremes there are at the corners) are not one plane over the pictures' overlap.
  const double x0 = std::max(f.box[0], g.box[0]), x1 = std::min(f.box[1], g.box[1]);
  const double y0 = std::max(f.box[2], g.box[2]), y1 = std::min(f.box[3], g.box[3]);
  const double dA = g.A - f.A, dB = g.B - f.B, dC = g.C - f.C;
  const double tol = planetie(f, g);
  double lo = 1e300, hi = -1e300;
  for (double x : {x0, x1})
    for (double y : {y0, y1}) {
      lo = std::min(lo, dA * x + dB * y + dC);
      hi = std::max(hi, dA * x + dB * y + dC);
    }
  if (lo > tol || hi < -tol) return false;
  ConvexPoly h;
  clippoly(f.poly, g.poly, h);
  return oneplane(f, g, h) && !polysliver(h, kClipSliverRatio);
}

bool sharecorner(const int32_t* a, const int32_t* b) {
  for (int32_t i = 0; i < 4; ++i)
    for (int32_t j = 0; j < 4 && a[i] > 0; ++j)
      if (a[i] == b[j]) return true;
  return false;
}
