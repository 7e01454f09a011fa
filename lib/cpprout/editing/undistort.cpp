#include "cpprout/editing/undistort.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <vector>


namespace {

constexpr int32_t kPasses = 15;

// Corners of a taking-part element: 3 for a triangle, 4 for a quadrilateral, 0 when the
// row is of another type or names a node outside 1..nodecount.
int32_t elementcorners(const int32_t* row, int32_t nodecount) {
  const int32_t n = row[1] == 30 ? 3 : row[1] == 40 ? 4 : 0;
  for (int32_t k = 0; k < n; ++k) {
    const int32_t v = std::abs(row[4 + k]);
    if (v < 1 || v > nodecount) return 0;
  }
  return n;
}

struct EdgeUse {
  int32_t lo, hi, uses, next;
};

// Sine of the corner at x from u to v in the x-y plane; 0 for a zero-length side.
double cornersinexy(const float* x, const float* u, const float* v) {
  const double ux = u[0] - x[0], uy = u[1] - x[1], vx = v[0] - x[0], vy = v[1] - x[1];
  const double l = std::sqrt((ux * ux + uy * uy) * (vx * vx + vy * vy));
  if (!(l > 0)) return 0;
  return (ux * vy - uy * vx) / l;
}

double lengthxy(const float* a, const float* b) {
  const double dx = double(b[0]) - a[0], dy = double(b[1]) - a[1];
  return std::sqrt(dx * dx + dy * dy);
}

// Corner record of one ring element: |PA|, |AD|, |DB|, |BP|, minimum length, sines at P,
// A and B. Kept in double so that "no worse than before" compares the values themselves.
struct Corner {
  double pa, ad, db, bp, minlen, sp, sa, sb;
};

// The smoothing run over one mesh; coordinates are the (possibly plane-local) work copy.
class Smoother {
 public:
  Smoother(int32_t* rows, int32_t rowwidth, const int32_t* mask, int32_t elemcount, float* xyz,
           int32_t nodecount, const int32_t* marks, double sinelimit, double factor)
      : rows_(rows), width_(rowwidth), mask_(mask), elemcount_(elemcount), xyz_(xyz),
        nodecount_(nodecount), marks_(marks), sinelimit_(sinelimit), factor_(factor) {}

  void run() {
    // Ring capacity: the busiest node's element count.
    std::vector<int32_t> uses(static_cast<size_t>(nodecount_) + 1, 0);
    for (int32_t e = 1; e <= elemcount_; ++e) {
      if (mask_[e] <= 0) continue;
      const int32_t* r = row(e);
      const int32_t n = elementcorners(r, nodecount_);
      for (int32_t k = 0; k < n; ++k) ++uses[std::abs(r[4 + k])];
    }
    m_ = 0;
    for (int32_t v : uses) m_ = std::max(m_, v);
    if (m_ == 0) return;
    ring_.assign((static_cast<size_t>(nodecount_) + 1) * m_ * 4, 0);
    ringcount_.assign(static_cast<size_t>(nodecount_) + 1, 0);
    corners_.assign((static_cast<size_t>(nodecount_) + 1) * m_, Corner{});
    active_.assign(static_cast<size_t>(nodecount_) + 1, 0);
    // Elements at each node in element order, to gather the rings without a scan.
    std::vector<int32_t> first(static_cast<size_t>(nodecount_) + 2, 0);
    for (int32_t v = 1; v <= nodecount_; ++v) first[v + 1] = first[v] + uses[v];
    incidence_.assign(static_cast<size_t>(first[nodecount_ + 1]), 0);
    incfirst_ = first;
    std::vector<int32_t> fill(first.begin(), first.end());
    for (int32_t e = 1; e <= elemcount_; ++e) {
      if (mask_[e] <= 0) continue;
      const int32_t* r = row(e);
      const int32_t n = elementcorners(r, nodecount_);
      for (int32_t k = 0; k < n; ++k) incidence_[fill[std::abs(r[4 + k])]++] = e;
    }

    double lmax = 0;
    for (int32_t pass = 0; pass < kPasses; ++pass) {
      if (pass == 0 || pass == 1 || pass == 5) std::fill(active_.begin(), active_.end(), 1);
      if (pass == 0 || pass == 1) lmax = buildorder();
      const double big = lmax / 10;
      double largest = 0;
      for (int32_t p : order_) {
        if (!active_[p]) continue;
        if (pass == 0) gatherring(p);
        if (ringcount_[p] < 3) continue;
        if (pass == 0) computecorners(p);
        double dx = 0, dy = 0;
        move(p, dx, dy);
        const double d = std::fabs(dx) + std::fabs(dy);
        if (d > big) {
          const int32_t* rg = ringof(p);
          for (int32_t k = 0; k < ringcount_[p]; ++k) {
            active_[rg[4 * k + 1]] = 1;
            active_[rg[4 * k + 2]] = 1;
          }
        }
        active_[p] = 0;
        largest = std::max({largest, std::fabs(dx), std::fabs(dy)});
        if (pass <= 13 && d > big) computecorners(p);
      }
      if (!(largest > lmax / 50)) break;
    }
  }

 private:
  int32_t* row(int32_t e) const { return rows_ + static_cast<size_t>(e) * width_; }
  float* pt(int32_t v) const { return xyz_ + 3 * static_cast<size_t>(v); }
  int32_t* ringof(int32_t p) { return ring_.data() + static_cast<size_t>(p) * m_ * 4; }
  Corner* cornersof(int32_t p) { return corners_.data() + static_cast<size_t>(p) * m_; }

  // Orients the elements counter-clockwise, orders the inner nodes worst first and
  // returns the longest element edge.
  double buildorder() {
    std::vector<double> smallest(static_cast<size_t>(nodecount_) + 1, 1.0);
    double lmax = 0;
    for (int32_t e = 1; e <= elemcount_; ++e) {
      if (mask_[e] <= 0) continue;
      int32_t* r = row(e);
      const int32_t n = elementcorners(r, nodecount_);
      // The sense of turning is the sign of the element's area: a counter-clockwise
      // element whose first corner is reflex has a negative sine there all the same.
      double area2 = 0;
      for (int32_t j = 0; j < n; ++j) {
        const float* a = pt(std::abs(r[4 + j]));
        const float* b = pt(std::abs(r[4 + (j + 1) % n]));
        area2 += double(a[0]) * b[1] - double(b[0]) * a[1];
      }
      if (n >= 3 && area2 < 0) std::swap(r[5], r[4 + n - 1]);
      for (int32_t j = 0; j < n; ++j) {
        const int32_t c = std::abs(r[4 + j]);
        const int32_t nx = std::abs(r[4 + (j + 1) % n]);
        const int32_t pv = std::abs(r[4 + (j + n - 1) % n]);
        const double ln = lengthxy(pt(c), pt(nx));
        lmax = std::max(lmax, ln);
        if (ln < 1e-8 || lengthxy(pt(c), pt(pv)) < 1e-8) continue;
        const double s = cornersinexy(pt(c), pt(nx), pt(pv));
        smallest[c] = std::min(smallest[c], s);
      }
    }
    std::vector<std::pair<int32_t, int32_t>> keyed;
    for (int32_t v = 1; v <= nodecount_; ++v)
      if (marks_[v] == 2) keyed.push_back({static_cast<int32_t>(1000 * smallest[v]), v});
    // Stable, so that equal keys keep node order and every run is the same.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    order_.clear();
    for (const auto& k : keyed) order_.push_back(k.second);
    return lmax;
  }

  void gatherring(int32_t p) {
    int32_t* rg = ringof(p);
    int32_t count = 0;
    for (int32_t i = incfirst_[p]; i < incfirst_[p + 1] && count < m_; ++i) {
      const int32_t* r = row(incidence_[i]);
      const int32_t n = elementcorners(r, nodecount_);
      if (n == 0) continue;
      int32_t k = 0;
      while (k < n && std::abs(r[4 + k]) != p) ++k;
      if (k == n) continue;
      int32_t* q = rg + 4 * count;
      q[0] = p;
      q[1] = std::abs(r[4 + (k + 1) % n]);
      q[2] = std::abs(r[4 + (k + 2) % n]);
      q[3] = std::abs(r[4 + (k + n - 1) % n]);
      ++count;
    }
    ringcount_[p] = count;
  }

  // The corner at B of a triangle is the one between P and A (D coincides with B there),
  // so that every corner that a move of P changes is guarded.
  Corner measure(const int32_t* q) const {
    const float* P = pt(q[0]);
    const float* A = pt(q[1]);
    const float* D = pt(q[2]);
    const float* B = pt(q[3]);
    const bool triangle = q[2] == q[3];
    Corner c;
    c.pa = lengthxy(P, A);
    c.ad = lengthxy(A, D);
    c.db = triangle ? c.ad : lengthxy(D, B);
    c.bp = lengthxy(B, P);
    c.minlen = factor_ * std::max({c.pa, c.ad, c.db, c.bp});
    c.sp = cornersinexy(P, A, B);
    c.sa = cornersinexy(A, D, P);
    c.sb = cornersinexy(B, P, triangle ? A : D);
    return c;
  }

  void computecorners(int32_t p) {
    const int32_t* rg = ringof(p);
    Corner* cs = cornersof(p);
    for (int32_t k = 0; k < ringcount_[p]; ++k) cs[k] = measure(rg + 4 * k);
  }

  // Accepts the current position of p when no guarded value gets worse than both its limit
  // and its stored value; an accepted check stores the new values.
  bool check(int32_t p) {
    const int32_t* rg = ringof(p);
    Corner* cs = cornersof(p);
    const int32_t n = ringcount_[p];
    saved_.assign(cs, cs + n);
    for (int32_t k = 0; k < n; ++k) {
      const Corner now = measure(rg + 4 * k);
      Corner& st = cs[k];
      auto guard = [](double value, double limit, double& stored) {
        if (value < limit && value < stored) return false;
        stored = value;
        return true;
      };
      const bool ok = guard(now.pa, st.minlen, st.pa) && guard(now.bp, st.minlen, st.bp) &&
                      guard(now.sp, sinelimit_, st.sp) && guard(now.sa, sinelimit_, st.sa) &&
                      guard(now.sb, sinelimit_, st.sb);
      if (!ok) {
        std::copy(saved_.begin(), saved_.end(), cs);
        return false;
      }
    }
    return true;
  }

  void move(int32_t p, double& dx, double& dy) {
    const int32_t* rg = ringof(p);
    const int32_t n = ringcount_[p];
    double tx = 0, ty = 0;
    for (int32_t k = 0; k < n; ++k) {
      tx += pt(rg[4 * k + 1])[0];
      ty += pt(rg[4 * k + 1])[1];
    }
    tx /= n;
    ty /= n;
    float* P = pt(p);
    const float ox = P[0], oy = P[1];
    const double cand[5][2] = {{tx, ty},
                               {ox + 0.5 * (tx - ox), oy + 0.5 * (ty - oy)},
                               {ox + 0.25 * (tx - ox), oy + 0.25 * (ty - oy)},
                               {tx, oy},
                               {ox, ty}};
    for (const auto& c : cand) {
      P[0] = static_cast<float>(c[0]);
      P[1] = static_cast<float>(c[1]);
      if (P[0] == ox && P[1] == oy) break;  // no move at all: nothing to check
      if (check(p)) {
        dx = double(P[0]) - ox;
        dy = double(P[1]) - oy;
        return;
      }
    }
    P[0] = ox;
    P[1] = oy;
    dx = dy = 0;
  }

  int32_t* rows_;
  int32_t width_;
  const int32_t* mask_;
  int32_t elemcount_;
  float* xyz_;
  int32_t nodecount_;
  const int32_t* marks_;
  double sinelimit_, factor_;
  int32_t m_ = 0;
  std::vector<int32_t> ring_, ringcount_, active_, order_, incidence_, incfirst_;
  std::vector<Corner> corners_, saved_;
};

// Plane frame through S (origin), F (x axis) and T: rows of rot are the unit axes.
bool planeframe(const float* s, const float* f, const float* t, double rot[3][3]) {
  double ex[3], e2[3], ez[3];
  for (int a = 0; a < 3; ++a) {
    ex[a] = double(f[a]) - s[a];
    e2[a] = double(t[a]) - s[a];
  }
  ez[0] = ex[1] * e2[2] - ex[2] * e2[1];
  ez[1] = ex[2] * e2[0] - ex[0] * e2[2];
  ez[2] = ex[0] * e2[1] - ex[1] * e2[0];
  const double lx = std::sqrt(ex[0] * ex[0] + ex[1] * ex[1] + ex[2] * ex[2]);
  const double lz = std::sqrt(ez[0] * ez[0] + ez[1] * ez[1] + ez[2] * ez[2]);
  if (!(lx > 1e-10) || !(lz > 1e-20)) return false;
  for (int a = 0; a < 3; ++a) {
    rot[0][a] = ex[a] / lx;
    rot[2][a] = ez[a] / lz;
  }
  rot[1][0] = rot[2][1] * rot[0][2] - rot[2][2] * rot[0][1];
  rot[1][1] = rot[2][2] * rot[0][0] - rot[2][0] * rot[0][2];
  rot[1][2] = rot[2][0] * rot[0][1] - rot[2][1] * rot[0][0];
  return true;
}

}  // namespace

void markboundarynodes(const int32_t* rows, int32_t rowwidth, int32_t* mask, int32_t elemcount,
                       int32_t* marks, int32_t nodecount) {
  std::fill(marks, marks + nodecount + 1, 0);
  std::vector<int32_t> heads(2 * static_cast<size_t>(nodecount) + 2, 0);
  std::vector<EdgeUse> recs(1);
  for (int32_t e = 1; e <= elemcount; ++e) {
    if (mask[e] <= 0) continue;
    const int32_t* r = rows + static_cast<size_t>(e) * rowwidth;
    const int32_t n = elementcorners(r, nodecount);
    if (n == 0) {
      mask[e] = 0;
      continue;
    }
    for (int32_t j = 0; j < n; ++j) {
      const int32_t a = std::abs(r[4 + j]), b = std::abs(r[4 + (j + 1) % n]);
      marks[a] = 2;
      const int32_t lo = std::min(a, b), hi = std::max(a, b);
      // The chain is walked by index: appending may move recs, so no pointer into it
      // may be held across the push_back.
      int32_t prev = 0;  // record whose next takes a new one, 0 for the chain head
      bool found = false;
      for (int32_t k = heads[lo + hi]; k != 0; prev = k, k = recs[k].next) {
        if (recs[k].lo == lo && recs[k].hi == hi) {
          ++recs[k].uses;
          found = true;
          break;
        }
      }
      if (!found) {
        recs.push_back({lo, hi, 1, 0});
        const int32_t added = static_cast<int32_t>(recs.size()) - 1;
        (prev != 0 ? recs[prev].next : heads[lo + hi]) = added;
      }
    }
  }
  for (size_t k = 1; k < recs.size(); ++k)
    if (recs[k].uses == 1) marks[recs[k].lo] = marks[recs[k].hi] = 1;
}

bool undistort(const Undistort& u) {
  int32_t* const rows = u.rows;
  const int32_t rowwidth = u.rowwidth, useflags = u.useflags, elemcount = u.elemcount;
  int32_t* const elemflags = u.elemflags;
  float* const coords = u.coords;
  const int32_t nodecount = u.nodecount;
  float anglelimit = u.anglelimit, lengthfactor = u.lengthfactor;
  int32_t* const nodemarks = u.nodemarks;
  const bool evenifnotplane = u.evenifnotplane;
  if (elemcount <= 0 || nodecount <= 0 || rowwidth < 8) return true;
  if (anglelimit < 5 || anglelimit > 175) anglelimit = 30;
  const double sinelimit = std::sin(anglelimit * 3.14159 / 180);
  if (lengthfactor < 0.05f) lengthfactor = 0.2f;

  std::vector<int32_t> ownmask;
  int32_t* mask = elemflags;
  if (!(useflags && elemflags)) {
    ownmask.assign(static_cast<size_t>(elemcount) + 1, 1);
    mask = ownmask.data();
  }
  for (int32_t e = 1; e <= elemcount; ++e) {
    const int32_t t = rows[static_cast<size_t>(e) * rowwidth + 1];
    if (t != 30 && t != 40) mask[e] = 0;
  }
  markboundarynodes(rows, rowwidth, mask, elemcount, nodemarks, nodecount);

  double lo[3] = {1e30, 1e30, 1e30}, hi[3] = {-1e30, -1e30, -1e30};
  int32_t s = 0;
  for (int32_t v = 1; v <= nodecount; ++v) {
    if (nodemarks[v] == 0) continue;
    if (s == 0) s = v;
    for (int a = 0; a < 3; ++a) {
      lo[a] = std::min(lo[a], double(coords[3 * v + a]));
      hi[a] = std::max(hi[a], double(coords[3 * v + a]));
    }
  }
  if (s == 0) return true;
  const double extent = std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]});

  // A mesh whose z extent is noticeable is smoothed in the frame of its own plane. Only the
  // nodes that move are turned back, so every other coordinate stays bit-identical.
  std::vector<float> local;
  double rot[3][3] = {};
  const float* origin = coords + 3 * static_cast<size_t>(s);
  float so[3] = {origin[0], origin[1], origin[2]};
  bool inplane = false;
  if (hi[2] - lo[2] > extent / 100) {
    const float* S = coords + 3 * static_cast<size_t>(s);
    int32_t f = 0, t = 0;
    double best = -1;
    for (int32_t v = s + 1; v <= nodecount; ++v) {
      if (nodemarks[v] == 0) continue;
      const float* q = coords + 3 * static_cast<size_t>(v);
      const double d = std::fabs(q[0] - S[0]) + std::fabs(q[1] - S[1]) + std::fabs(q[2] - S[2]);
      if (d > best) best = d, f = v;
    }
    best = -1;
    double nz = 0;
    if (f != 0) {
      const float* F = coords + 3 * static_cast<size_t>(f);
      const double u[3] = {double(F[0]) - S[0], double(F[1]) - S[1], double(F[2]) - S[2]};
      for (int32_t v = s + 1; v <= nodecount; ++v) {
        if (nodemarks[v] == 0 || v == f) continue;
        const float* q = coords + 3 * static_cast<size_t>(v);
        const double w[3] = {double(q[0]) - S[0], double(q[1]) - S[1], double(q[2]) - S[2]};
        const double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2],
                             u[0] * w[1] - u[1] * w[0]};
        const double d = std::fabs(n[0]) + std::fabs(n[1]) + std::fabs(n[2]);
        if (d > best) best = d, t = v, nz = n[2];
      }
    }
    if (t != 0) {
      if (nz < 0) std::swap(f, t);
      if (planeframe(S, coords + 3 * static_cast<size_t>(f), coords + 3 * static_cast<size_t>(t),
                     rot)) {
        local.assign(coords, coords + 3 * (static_cast<size_t>(nodecount) + 1));
        for (int32_t v = 1; v <= nodecount; ++v) {
          const double d[3] = {double(coords[3 * v]) - so[0], double(coords[3 * v + 1]) - so[1],
                               double(coords[3 * v + 2]) - so[2]};
          for (int a = 0; a < 3; ++a)
            local[3 * v + a] =
                static_cast<float>(rot[a][0] * d[0] + rot[a][1] * d[1] + rot[a][2] * d[2]);
        }
        inplane = true;
        for (int32_t v = s; v <= nodecount; ++v) {
          if (nodemarks[v] == 0) continue;
          if (std::fabs(local[3 * v + 2] - local[3 * s + 2]) > extent / 100) {
            if (!evenifnotplane) return false;
            break;
          }
        }
      }
    }
  }

  float* xyz = inplane ? local.data() : coords;
  Smoother(rows, rowwidth, mask, elemcount, xyz, nodecount, nodemarks, sinelimit, lengthfactor)
      .run();

  if (inplane) {
    for (int32_t v = 1; v <= nodecount; ++v) {
      // Nodes that did not move keep their exact global coordinates.
      bool moved = false;
      const double d[3] = {double(coords[3 * v]) - so[0], double(coords[3 * v + 1]) - so[1],
                           double(coords[3 * v + 2]) - so[2]};
      for (int a = 0; a < 2; ++a) {
        const float orig =
            static_cast<float>(rot[a][0] * d[0] + rot[a][1] * d[1] + rot[a][2] * d[2]);
        if (orig != local[3 * v + a]) moved = true;
      }
      if (!moved) continue;
      for (int a = 0; a < 3; ++a)
        coords[3 * v + a] =
            static_cast<float>(so[a] + rot[0][a] * local[3 * v] + rot[1][a] * local[3 * v + 1] +
                               rot[2][a] * local[3 * v + 2]);
    }
  }
  return true;
}

void undistortarrays(const UndistortArrays& a) {
  const int32_t* const elements = a.elements;
  float* const coords = a.coords;
  int32_t* const innerflags = a.innerflags;
  if (!elements || !coords) return;
  const int32_t lay = a.layout, w = a.width, n = a.count, nn = a.nodecount;
  if (lay != 0 && lay != 1 && lay != 4) return;
  if (w < 1 || n <= 0 || nn <= 0) return;
  constexpr int32_t kWidth = 8;
  std::vector<int32_t> rows((static_cast<size_t>(n) + 1) * kWidth, 0);
  for (int32_t e = 1; e <= n; ++e) {
    const int32_t* in = elements + static_cast<size_t>(e - 1) * w;
    int32_t* r = rows.data() + static_cast<size_t>(e) * kWidth;
    if (lay == 4) {
      for (int32_t k = 0; k < std::min(w, kWidth); ++k) r[k] = in[k];
    } else if (lay == 0) {
      for (int32_t k = 0; k < std::min(w, 4); ++k) r[4 + k] = in[k];
      r[1] = r[7] == 0 ? 30 : 40;
    } else {
      r[1] = in[0];
      for (int32_t k = 1; k < std::min(w, 5); ++k) r[3 + k] = in[k];
    }
  }
  std::vector<float> xyz(3 * (static_cast<size_t>(nn) + 1), 0.0f);
  std::copy(coords, coords + 3 * static_cast<size_t>(nn), xyz.begin() + 3);
  std::vector<int32_t> marks(static_cast<size_t>(nn) + 1, 0);
  undistort({.rows = rows.data(), .rowwidth = kWidth, .elemcount = n, .coords = xyz.data(), .nodecount = nn,
             .anglelimit = 30.0f, .lengthfactor = 0.2f, .nodemarks = marks.data(), .evenifnotplane = true});
  std::copy(xyz.begin() + 3, xyz.end(), coords);
  if (innerflags)
    for (int32_t v = 1; v <= nn; ++v) innerflags[v - 1] = marks[v] == 2 ? 1 : 0;
}
