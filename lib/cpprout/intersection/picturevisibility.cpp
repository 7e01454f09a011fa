#include "cpprout/intersection/picturevisibility.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_map>

namespace picturecut {

namespace {

// A convex polygon while it is cut: its corners.
using Polygon = std::vector<Corner>;

// Polygons kept with their room: a list cleared and filled again reuses the polygons it held.
class PolygonList {
 public:
  size_t size() const { return n_; }
  bool empty() const { return n_ == 0; }
  Polygon& operator[](size_t i) { return items_[i]; }
  Polygon* begin() { return items_.data(); }
  Polygon* end() { return items_.data() + n_; }
  const Polygon* begin() const { return items_.data(); }
  const Polygon* end() const { return items_.data() + n_; }
  void clear() { n_ = 0; }
  // A new empty polygon at the end.
  Polygon& add() {
    if (n_ == items_.size()) items_.emplace_back();
    Polygon& p = items_[n_++];
    p.clear();
    return p;
  }
  void push_back(const Polygon& p) { add() = p; }
  // p at the end (p is left with the room of the polygon it replaced).
  void take(Polygon& p) { add().swap(p); }
  void shrink(size_t n) { n_ = n; }
  void swap(PolygonList& o) {
    items_.swap(o.items_);
    std::swap(n_, o.n_);
  }

 private:
  std::vector<Polygon> items_;
  size_t n_ = 0;
};

// A box of the picture plane (grid units), taken a little wide.
struct Box {
  double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
  Box() = default;
  Box(double x0, double x1, double y0, double y1) : lo{x0, y0}, hi{x1, y1} {}
  bool meets(const Box& o) const { return lo[0] <= o.hi[0] && o.lo[0] <= hi[0] && lo[1] <= o.hi[1] && o.lo[1] <= hi[1]; }
};

// The primitives over cells of the picture, for the ones whose boxes may overlap a box.
class BoxGrid {
 public:
  BoxGrid(const std::vector<Primitive>& prims, const std::vector<int32_t>& which) {
    int64_t lo[2] = {INT64_MAX, INT64_MAX}, hi[2] = {INT64_MIN, INT64_MIN};
    double sum = 0;
    for (int32_t i : which) {
      const Primitive& p = prims[static_cast<size_t>(i)];
      lo[0] = std::min(lo[0], p.box[0]);
      hi[0] = std::max(hi[0], p.box[1]);
      lo[1] = std::min(lo[1], p.box[2]);
      hi[1] = std::max(hi[1], p.box[3]);
      sum += static_cast<double>(p.box[1] - p.box[0]) + static_cast<double>(p.box[3] - p.box[2]);
    }
    if (which.empty()) return;
    x0_ = lo[0];
    y0_ = lo[1];
    // Cells about as large as the primitives, at most about four per primitive in all.
    const double extent = static_cast<double>(std::max(hi[0] - lo[0], hi[1] - lo[1])) + 1;
    double cell = std::max(sum / (2.0 * static_cast<double>(which.size())), 1.0);
    cell = std::max(cell, extent / std::sqrt(4.0 * static_cast<double>(which.size())));
    cell_ = static_cast<int64_t>(cell) + 1;
    nx_ = static_cast<int32_t>((hi[0] - lo[0]) / cell_) + 1;
    ny_ = static_cast<int32_t>((hi[1] - lo[1]) / cell_) + 1;
    start_.assign(static_cast<size_t>(nx_) * ny_ + 1, 0);
    for (int pass = 0; pass < 2; ++pass) {
      std::vector<int32_t> next;
      if (pass == 1) {
        for (size_t c = 1; c < start_.size(); ++c) start_[c] += start_[c - 1];
        items_.resize(static_cast<size_t>(start_.back()));
        next.assign(start_.begin(), start_.end() - 1);
      }
      for (int32_t i : which) {
        const Primitive& p = prims[static_cast<size_t>(i)];
        for (int32_t y = celly(p.box[2]); y <= celly(p.box[3]); ++y)
          for (int32_t x = cellx(p.box[0]); x <= cellx(p.box[1]); ++x) {
            const size_t c = static_cast<size_t>(y) * nx_ + x;
            if (pass == 0)
              ++start_[c + 1];
            else
              items_[static_cast<size_t>(next[c]++)] = i;
          }
      }
    }
  }
  // f(i) for each primitive listed in a cell the box reaches (a primitive may come more than once).
  template <class F>
  void each(const int64_t* box, F&& f) const {
    if (start_.empty()) return;
    for (int32_t y = celly(box[2]); y <= celly(box[3]); ++y)
      for (int32_t x = cellx(box[0]); x <= cellx(box[1]); ++x) {
        const size_t c = static_cast<size_t>(y) * nx_ + x;
        for (int32_t k = start_[c]; k < start_[c + 1]; ++k) f(items_[static_cast<size_t>(k)]);
      }
  }

 private:
  int32_t cellx(int64_t v) const { return static_cast<int32_t>(std::clamp<int64_t>((v - x0_) / cell_, 0, nx_ - 1)); }
  int32_t celly(int64_t v) const { return static_cast<int32_t>(std::clamp<int64_t>((v - y0_) / cell_, 0, ny_ - 1)); }
  int64_t x0_ = 0, y0_ = 0, cell_ = 1;
  int32_t nx_ = 0, ny_ = 0;
  std::vector<int32_t> start_, items_;
};

bool boxesoverlap(const int64_t* a, const int64_t* b) {
  return a[0] < b[1] && b[0] < a[1] && a[2] < b[3] && b[2] < a[3];
}

class Cutter {
 public:
  Cutter(PictureGeometry& g, const std::vector<Primitive>& prims, const CutLimits& limits)
      : g_(g), prims_(prims), limits_(limits) {}

  CutStop run(VisiblePieces& out);

 private:
  PictureGeometry& g_;
  const std::vector<Primitive>& prims_;
  const CutLimits& limits_;
  int64_t work_ = 0;
  CutStop stop_ = CutStop::none;
  // Scratch of the cuts.
  std::vector<int8_t> sides_;
  Polygon pos_, neg_, cur_;
  std::vector<LineRef> cutlines_;
  Polygon joined_;
  PolygonList pieces_, next_, frozen_;
  std::unordered_map<int64_t, bool> tiecache_;  // per pair (lower number x count + higher): in one plane
  std::vector<std::pair<uint64_t, int32_t>> sidekeys_;  // merge: sides turned round, by piece
  std::vector<char> gone_;
  std::vector<std::pair<int32_t, int32_t>> order_;

  bool spend(int64_t units) {
    work_ += units;
    if (work_ > limits_.work && stop_ == CutStop::none) stop_ = CutStop::work;
    return stop_ == CutStop::none;
  }
  // The sides of the polygon's corners against line l (sides_); returns (any positive, any negative).
  std::pair<bool, bool> sidesof(const Polygon& p, LineRef l) {
    sides_.resize(p.size());
    bool positive = false, negative = false;
    for (size_t k = 0; k < p.size(); ++k) {
      const int s = g_.sideof(p[k].vertex, l);
      sides_[k] = static_cast<int8_t>(s);
      positive = positive || s > 0;
      negative = negative || s < 0;
    }
    return {positive, negative};
  }
  // The box of a polygon, wide by its corners' errors.
  Box boxof(const Polygon& p) const {
    Box b;
    for (const Corner& c : p) {
      const Vertex& v = g_.vertices[static_cast<size_t>(c.vertex)];
      b.lo[0] = std::min(b.lo[0], v.x - v.err - 1);
      b.hi[0] = std::max(b.hi[0], v.x + v.err + 1);
      b.lo[1] = std::min(b.lo[1], v.y - v.err - 1);
      b.hi[1] = std::max(b.hi[1], v.y + v.err + 1);
    }
    return b;
  }
  // True when a corner of p lies strictly on l's positive side.
  bool anyinside(const Polygon& p, LineRef l) const {
    for (const Corner& c : p)
      if (g_.sideof(c.vertex, l) > 0) return true;
    return false;
  }
  // Divides p by l: the part on l's positive side into pos, on its negative into neg (either
  // empty where p has no corner strictly on that side: no part with an area).
  void split(const Polygon& p, LineRef l, Polygon* pos, Polygon* neg);
  // True when a side of b has every corner of a on its outer hand (or on it).
  bool apart(const Primitive& a, const Primitive& b) const;
  // True when g lies nearer the eye than f at every corner of both, by more than their ties
  // (so over all of the two).
  bool clearlynearer(const Primitive& f, const Primitive& g) const;
  // The lines whose positive sides together hold the part of primitive f that primitive g
  // hides, within g's picture (cutlines_: the division where their planes meet first, then
  // g's sides); false when g hides nothing of f.
  bool hidinglines(const Primitive& f, const Primitive& g);
  // The line dividing the overlap of f and g, positive where g lies nearer the eye: where
  // their planes meet, or, where a side of one lies in the other's plane (a face standing on
  // another, a beam along a face), that side's line: the eye sees the side where the two
  // meet. -1 when the planes are parallel.
  LineRef division(const Primitive& f, const Primitive& g);
  // True when f and g lie in one plane, at their corners and over the overlap of their pictures.
  bool oneplane(const Primitive& f, const Primitive& g);
  // True when the part of a piece is a sliver of it: thinner than the limits' sliver and
  // less than a quarter of it.
  bool sliverof(const Polygon& part, const Polygon& whole) const;
  // Joins pieces of primitive f that meet along a whole side where their union is convex (the
  // cuts of faces that took nothing of a piece but divided it).
  void merge(const Primitive& f);
  // Cuts what g hides (cutlines_) out of the pieces (convex polygons) of pieces_.
  void subtract(const Primitive& g);
  // Cuts what g hides (cutlines_) out of the stretches of a line (pieces_, two corners each).
  void subtractfromline(LineRef line);
  // Drops the corners and lines made since the marks that the pieces do not use (nor their
  // corners), and numbers the rest anew.
  void keep(size_t vmark, size_t lmark);
  // Moves the pieces that lie inside one pixel to frozen_.
  void freeze();
  // True when some piece of pieces_ overlaps g's picture.
  bool meetsany(const Primitive& g) const;
  // How many corners of f lie inside g's picture with g's plane nearer there.
  int32_t cornershidden(const Primitive& f, const Primitive& g) const;
  // The primitives whose boxes overlap each primitive's, those that hide most first.
  bool candidates(std::vector<int32_t>& start, std::vector<int32_t>& list);
};

void Cutter::split(const Polygon& p, LineRef l, Polygon* pos, Polygon* neg) {
  if (pos) pos->clear();
  if (neg) neg->clear();
  const auto [positive, negative] = sidesof(p, l);
  if (!negative) {
    if (positive && pos) *pos = p;
    return;
  }
  if (!positive) {
    if (neg) *neg = p;
    return;
  }
  const size_t n = p.size();
  for (size_t i = 0; i < n; ++i) {
    const size_t j = (i + 1) % n;
    const int si = sides_[i], sj = sides_[j];
    int32_t cross = -1;
    if ((si > 0 && sj < 0) || (si < 0 && sj > 0)) cross = g_.crossing(p[i].edge, l);
    if (pos) {
      if (si >= 0) pos->push_back({p[i].vertex, si == 0 && sj < 0 ? l : p[i].edge});
      if (si > 0 && sj < 0) pos->push_back({cross, l});
      if (si < 0 && sj > 0) pos->push_back({cross, p[i].edge});
    }
    if (neg) {
      if (si <= 0) neg->push_back({p[i].vertex, si == 0 && sj > 0 ? turned(l) : p[i].edge});
      if (si < 0 && sj > 0) neg->push_back({cross, turned(l)});
      if (si > 0 && sj < 0) neg->push_back({cross, p[i].edge});
    }
  }
}

bool Cutter::oneplane(const Primitive& f, const Primitive& g) {
  // Their planes' depths apart, as a distance along the normal of the less steep one: faces
  // seen at a slant have planes whose depth the rounding of their corners moves far, not
  // their place. Two faces lie in one plane when they do so at every corner of both, and
  // over the overlap of their pictures.
  const double tie = f.tie + g.tie, upright = std::max(f.upright, g.upright);
  for (const Primitive* p : {&f, &g})
    for (int32_t c = 0; c < p->n; ++c) {
      const GridPoint& q = g_.points[static_cast<size_t>(p->point[c])];
      const double x = static_cast<double>(q.x), y = static_cast<double>(q.y);
      if (std::fabs(f.plane.depth(x, y) - g.plane.depth(x, y)) * upright > tie) return false;
    }
  // Decided once for the pair, the same way whichever of the two is cut: on the overlap as
  // the primitive of the lower number cuts the other's picture.
  const int64_t fi = &f - prims_.data(), gi = &g - prims_.data();
  const int64_t lo = std::min(fi, gi), hi = std::max(fi, gi), key = lo * static_cast<int64_t>(prims_.size()) + hi;
  if (const auto known = tiecache_.find(key); known != tiecache_.end()) return known->second;
  const Primitive &a = prims_[static_cast<size_t>(lo)], &b = prims_[static_cast<size_t>(hi)];
  Polygon o, t;
  for (int32_t k = 0; k < b.n; ++k) o.push_back({g_.gridpointvertex(b.point[k]), b.edge[k]});
  for (int32_t k = 0; k < a.n && !o.empty(); ++k) {
    split(o, a.edge[k], &t, nullptr);
    o.swap(t);
  }
  bool one = !o.empty();
  for (const Corner& c : o) {
    const Vertex& v = g_.vertices[static_cast<size_t>(c.vertex)];
    one = one && std::fabs(a.plane.depth(v.x, v.y) - b.plane.depth(v.x, v.y)) * upright <= tie;
  }
  tiecache_.emplace(key, one);
  return one;
}

LineRef Cutter::division(const Primitive& f, const Primitive& g) {
  const LineRef m = g_.meeting(f.plane, g.plane);
  if (m < 0) return m;
  // Decided on the pair, the same way whichever of the two is cut: the sides of the one of
  // the lower number first.
  const bool flo = &f < &g;
  const Primitive &a = flo ? f : g, &b = flo ? g : f;
  for (const Primitive* s : {&a, &b}) {
    const Primitive& o = s == &a ? b : a;
    const int32_t sides = s->n >= 3 ? s->n : 1;
    // A corner in o's plane: within o's own tie and the corner's rounding, along o's normal.
    const double reach = (o.tie + s->tie) * o.length;
    for (int32_t k = 0; k < sides; ++k) {
      bool inplane = true;
      for (int32_t e = 0; e < 2 && inplane; ++e) {
        const GridPoint& p = g_.points[static_cast<size_t>(s->point[(k + e) % s->n])];
        const __int128 off = static_cast<__int128>(o.plane.nx) * p.x + static_cast<__int128>(o.plane.ny) * p.y +
                             static_cast<__int128>(o.plane.nz) * p.z - o.plane.d;
        inplane = std::fabs(static_cast<double>(off)) <= reach;
      }
      if (!inplane) continue;
      // The side's line, taken so that it is positive where the planes' meeting line is at
      // the corner farthest from it (of the one with an area).
      const LineRef l = s->edge[k];
      const Line& line = g_.lines[static_cast<size_t>(lineof(l))];
      const Primitive& far = s->n >= 3 ? *s : o;
      int32_t best = -1;
      double most = -1;
      for (int32_t c = 0; c < far.n; ++c) {
        const GridPoint& p = g_.points[static_cast<size_t>(far.point[c])];
        const double d = std::fabs(line.ad * static_cast<double>(p.x) + line.bd * static_cast<double>(p.y) + line.cd);
        if (d > most) {
          most = d;
          best = far.point[c];
        }
      }
      const GridPoint& p = g_.points[static_cast<size_t>(best)];
      const Line& ml = g_.lines[static_cast<size_t>(lineof(m))];
      const int sm = PictureGeometry::sideofgrid(ml, p.x, p.y), sl = PictureGeometry::sideofgrid(line, p.x, p.y) * ((l & 1) ? -1 : 1);
      if (sm == 0 || sl == 0) continue;
      return sm == sl ? l : turned(l);
    }
  }
  return m;
}

bool Cutter::apart(const Primitive& a, const Primitive& b) const {
  for (int32_t k = 0; k < b.n; ++k) {
    bool inside = false;
    for (int32_t c = 0; c < a.n && !inside; ++c) inside = g_.sideof(g_.madevertex(a.point[c]), b.edge[k]) > 0;
    if (!inside) return true;
  }
  return false;
}

bool Cutter::clearlynearer(const Primitive& f, const Primitive& g) const {
  const Line m = PictureGeometry::meetingline(f.plane, g.plane);
  const double tie = 2 * (f.tie + g.tie), upright = std::max(f.upright, g.upright);
  for (const Primitive* p : {&f, &g})
    for (int32_t c = 0; c < p->n; ++c) {
      const GridPoint& q = g_.points[static_cast<size_t>(p->point[c])];
      if (PictureGeometry::sideofgrid(m, q.x, q.y) <= 0) return false;
      const double x = static_cast<double>(q.x), y = static_cast<double>(q.y);
      if ((f.plane.depth(x, y) - g.plane.depth(x, y)) * upright <= tie) return false;
    }
  return true;
}

bool Cutter::hidinglines(const Primitive& f, const Primitive& g) {
  cutlines_.clear();
  // Apart: a side of either has the other's corners all on its outer hand.
  if (f.n >= 3 && (apart(g, f) || apart(f, g))) return false;
  // Clearly nearer over both (no plane of the two meets the other where they lie), g hides
  // what of f lies in its picture; else where it lies nearer, on one side of their division.
  if (f.n < 3 || !clearlynearer(f, g)) {
    const LineRef m = division(f, g);
    if (m < 0) {
      if (PictureGeometry::nearer(f.plane, g.plane) <= 0) return false;
    } else {
      cutlines_.push_back(m);
    }
    if (f.n >= 3 && oneplane(f, g)) return false;
  }
  for (int32_t k = 0; k < g.n; ++k) cutlines_.push_back(g.edge[k]);
  return true;
}

void Cutter::subtract(const Primitive& g) {
  next_.clear();
  const Box gb{static_cast<double>(g.box[0]), static_cast<double>(g.box[1]), static_cast<double>(g.box[2]),
               static_cast<double>(g.box[3])};
  for (Polygon& p : pieces_) {
    // Apart when their boxes are, or a cut line has the piece wholly on its outer side.
    bool apart = !boxof(p).meets(gb);
    for (size_t k = 0; k < cutlines_.size() && !apart; ++k) apart = !anyinside(p, cutlines_[k]);
    if (apart) {
      next_.take(p);
      continue;
    }
    cur_ = p;
    const size_t first = next_.size();
    for (size_t k = 0; k < cutlines_.size() && !cur_.empty(); ++k) {
      split(cur_, cutlines_[k], &pos_, &neg_);
      if (!neg_.empty()) next_.push_back(neg_);
      cur_.swap(pos_);
    }
    spend(static_cast<int64_t>(cutlines_.size()));
    if (cur_.empty()) {
      // Nothing of it hidden after all: it stays as it was.
      next_.shrink(first);
      next_.take(p);
      continue;
    }
    // A piece that would lose no more than a sliver stays whole: it reaches under the
    // nearer face by less than the sliver, which is painted over it, and is not cut into
    // fragments by every such face (where many faces pass one another along a line).
    if (next_.size() > first && !cur_.empty() && sliverof(cur_, p)) {
      next_.shrink(first);
      next_.take(p);
    }
  }
  pieces_.swap(next_);
}

void Cutter::merge(const Primitive& f) {
  // Each side of every piece by its two corners, for the piece on its other hand: sorted,
  // a side joined away is found again and passed over.
  // A corner is named by its grid point or by the two lines it lies on (one place may be
  // made more than once).
  auto name = [&](int32_t vi) {
    const Vertex& v = g_.vertices[static_cast<size_t>(vi)];
    if (v.point >= 0) return (uint64_t{1} << 62) | static_cast<uint64_t>(v.point);
    return (static_cast<uint64_t>(std::min(v.l1, v.l2)) << 31) | static_cast<uint64_t>(std::max(v.l1, v.l2));
  };
  auto key = [&](int32_t u, int32_t v) { return name(u) * 0x9E3779B97F4A7C15ull ^ name(v); };
  auto same = [&](int32_t u, int32_t v) { return u == v || name(u) == name(v); };
  sidekeys_.clear();
  gone_.assign(pieces_.size(), 0);
  for (size_t a = 0; a < pieces_.size(); ++a)
    for (size_t i = 0; i < pieces_[a].size(); ++i)
      sidekeys_.push_back({key(pieces_[a][(i + 1) % pieces_[a].size()].vertex, pieces_[a][i].vertex), static_cast<int32_t>(a)});
  std::sort(sidekeys_.begin(), sidekeys_.end());
  std::vector<char>& gone = gone_;
  auto own = [&](LineRef l) {
    for (int32_t k = 0; k < f.n; ++k)
      if (lineof(f.edge[k]) == lineof(l)) return true;
    return false;
  };
  for (size_t a = 0; a < pieces_.size(); ++a) {
    if (gone[a]) continue;
    for (size_t i = 0; i < pieces_[a].size(); ++i) {
      Polygon& pa = pieces_[a];
      const size_t na = pa.size();
      const int32_t u = pa[i].vertex, v = pa[(i + 1) % na].vertex;
      // A piece whose side runs from v to u (listed by that side turned round: u to v).
      auto it = std::lower_bound(sidekeys_.begin(), sidekeys_.end(), std::pair<uint64_t, int32_t>{key(u, v), -1});
      size_t b = pieces_.size(), j = 0;
      for (; it != sidekeys_.end() && it->first == key(u, v) && b == pieces_.size(); ++it) {
        const size_t c = static_cast<size_t>(it->second);
        if (c == a || gone[c]) continue;
        for (size_t k = 0; k < pieces_[c].size(); ++k)
          if (same(pieces_[c][k].vertex, v) && same(pieces_[c][(k + 1) % pieces_[c].size()].vertex, u)) {
            b = c;
            j = k;
          }
      }
      if (b == pieces_.size()) continue;
      Polygon& pb = pieces_[b];
      const size_t nb = pb.size();
      // Convex where they join: at u the side into it (a's) and the side out of it (b's), at
      // v b's side into it and a's out of it, turn left or run straight on.
      const LineRef inu = pa[(i + na - 1) % na].edge, outu = pb[(j + 1) % nb].edge;
      const LineRef inv = pb[(j + nb - 1) % nb].edge, outv = pa[(i + 1) % na].edge;
      const int su = g_.sideof(pb[(j + 2) % nb].vertex, inu), sv = g_.sideof(pa[(i + 2) % na].vertex, inv);
      if (su < 0 || sv < 0) continue;
      // The joined piece: a from v round to u, then b's corners between u and v.
      Polygon& joined = joined_;
      joined.clear();
      for (size_t k = 1; k <= na; ++k) joined.push_back(pa[(i + k) % na]);
      joined.back().edge = outu;
      for (size_t k = 2; k < nb; ++k) joined.push_back(pb[(j + k) % nb]);
      (void)outv;
      // Corners where the outline runs straight on go, with the side that is the face's own.
      for (size_t k = 0; k < joined.size() && joined.size() > 3;) {
        const size_t h = (k + joined.size() - 1) % joined.size(), n = (k + 1) % joined.size();
        if (g_.sideof(joined[n].vertex, joined[h].edge) == 0 && g_.sideof(joined[h].vertex, joined[k].edge) == 0) {
          if (own(joined[k].edge) && !own(joined[h].edge)) joined[h].edge = joined[k].edge;
          joined.erase(joined.begin() + static_cast<std::ptrdiff_t>(k));
        } else {
          ++k;
        }
      }
      gone[b] = 1;
      pa.swap(joined);
      // b's sides are a's now.
      for (auto& e : sidekeys_)
        if (e.second == static_cast<int32_t>(b)) e.second = static_cast<int32_t>(a);
      i = static_cast<size_t>(-1);  // the joined piece's sides from its first on
    }
  }
  size_t kept = 0;
  for (size_t a = 0; a < pieces_.size(); ++a)
    if (!gone[a]) {
      if (kept != a) pieces_[kept].swap(pieces_[a]);
      ++kept;
    }
  pieces_.shrink(kept);
}

bool Cutter::sliverof(const Polygon& part, const Polygon& whole) const {
  if (limits_.sliver <= 0) return false;
  auto area = [&](const Polygon& p) {
    double twice = 0;
    for (size_t k = 0; k < p.size(); ++k) {
      const Vertex &a = g_.vertices[static_cast<size_t>(p[k].vertex)], &b = g_.vertices[static_cast<size_t>(p[(k + 1) % p.size()].vertex)];
      twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2;
  };
  const double a = area(part);
  if (a * 4 > area(whole)) return false;
  // Its width: the least over its sides of its reach from the side's line.
  double width = 1e300;
  for (size_t k = 0; k < part.size(); ++k) {
    const Vertex &a0 = g_.vertices[static_cast<size_t>(part[k].vertex)], &a1 = g_.vertices[static_cast<size_t>(part[(k + 1) % part.size()].vertex)];
    const double dx = a1.x - a0.x, dy = a1.y - a0.y, len = std::hypot(dx, dy);
    if (len <= 0) continue;
    double reach = 0;
    for (const Corner& c : part) {
      const Vertex& v = g_.vertices[static_cast<size_t>(c.vertex)];
      reach = std::max(reach, std::fabs(dx * (v.y - a0.y) - dy * (v.x - a0.x)) / len);
    }
    width = std::min(width, reach);
  }
  return width < limits_.sliver;
}

void Cutter::subtractfromline(LineRef line) {
  next_.clear();
  for (Polygon& s : pieces_) {
    // The stretch's part strictly inside every side of the hidden part.
    int32_t a = s[0].vertex, b = s[1].vertex;
    bool hidden = true;
    for (size_t k = 0; k < cutlines_.size() && hidden; ++k) {
      const LineRef l = cutlines_[k];
      const int sa = g_.sideof(a, l), sb = g_.sideof(b, l);
      if (sa <= 0 && sb <= 0) hidden = false;
      else if (sa <= 0) a = sa == 0 ? a : g_.crossing(line, l);
      else if (sb <= 0) b = sb == 0 ? b : g_.crossing(line, l);
    }
    if (!hidden) {
      next_.take(s);
      continue;
    }
    if (a != s[0].vertex) {
      Polygon& q = next_.add();
      q.push_back({s[0].vertex, line});
      q.push_back({a, line});
    }
    if (b != s[1].vertex) {
      Polygon& q = next_.add();
      q.push_back({b, line});
      q.push_back({s[1].vertex, line});
    }
    spend(1);
  }
  pieces_.swap(next_);
}

bool Cutter::meetsany(const Primitive& g) const {
  const Box gb{static_cast<double>(g.box[0]), static_cast<double>(g.box[1]), static_cast<double>(g.box[2]),
               static_cast<double>(g.box[3])};
  for (const Polygon& p : pieces_)
    if (boxof(p).meets(gb)) return true;
  return false;
}

void Cutter::freeze() {
  if (limits_.pixel <= 0) return;
  size_t kept = 0;
  for (size_t i = 0; i < pieces_.size(); ++i) {
    Polygon& p = pieces_[i];
    double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
    for (const Corner& c : p) {
      const Vertex& v = g_.vertices[static_cast<size_t>(c.vertex)];
      lo[0] = std::min(lo[0], v.x - v.err);
      hi[0] = std::max(hi[0], v.x + v.err);
      lo[1] = std::min(lo[1], v.y - v.err);
      hi[1] = std::max(hi[1], v.y + v.err);
    }
    const bool one = std::floor(lo[0] / limits_.pixel) == std::floor(hi[0] / limits_.pixel) &&
                     std::floor(lo[1] / limits_.pixel) == std::floor(hi[1] / limits_.pixel);
    if (one)
      frozen_.take(p);
    else {
      if (kept != i) pieces_[kept].swap(p);
      ++kept;
    }
  }
  pieces_.shrink(kept);
}

int32_t Cutter::cornershidden(const Primitive& f, const Primitive& g) const {
  if (f.n < 3) return 0;
  int32_t held = 0;
  for (int32_t c = 0; c < f.n; ++c) {
    const GridPoint& p = g_.points[static_cast<size_t>(f.point[c])];
    bool inside = true;
    for (int32_t k = 0; k < g.n && inside; ++k) {
      const LineRef e = g.edge[k];
      inside = PictureGeometry::sideofgrid(g_.lines[static_cast<size_t>(lineof(e))], p.x, p.y) * ((e & 1) ? -1 : 1) > 0;
    }
    const double x = static_cast<double>(p.x), y = static_cast<double>(p.y);
    held += inside && g.plane.depth(x, y) < f.plane.depth(x, y);
  }
  return held;
}

bool Cutter::candidates(std::vector<int32_t>& start, std::vector<int32_t>& list) {
  std::vector<int32_t> areal;
  for (size_t i = 0; i < prims_.size(); ++i)
    if (prims_[i].n >= 3) areal.push_back(static_cast<int32_t>(i));
  const BoxGrid grid(prims_, areal);
  std::vector<int32_t> seen(prims_.size(), -1);
  start.assign(prims_.size() + 1, 0);
  int64_t pairs = 0;
  for (size_t i = 0; i < prims_.size(); ++i) {
    const Primitive& f = prims_[i];
    const size_t first = list.size();
    grid.each(f.box, [&](int32_t j) {
      if (seen[static_cast<size_t>(j)] == static_cast<int32_t>(i)) return;
      seen[static_cast<size_t>(j)] = static_cast<int32_t>(i);
      const Primitive& g = prims_[static_cast<size_t>(j)];
      if (g.face == f.face || !boxesoverlap(f.box, g.box)) return;
      // Every two faces whose boxes overlap are a pair, whichever lies nearer.
      if (j > static_cast<int32_t>(i) || f.n < 3) ++pairs;
      if (g.zlo < f.zhi) list.push_back(j);
    });
    if (pairs > limits_.pairs) {
      stop_ = CutStop::pairs;
      return false;
    }
    // Those that hide most first: how many of f's corners each holds in front of f, then the
    // nearest. What they leave of f is small, and the rest mostly miss it.
    order_.clear();
    for (size_t k = first; k < list.size(); ++k) order_.push_back({-cornershidden(f, prims_[static_cast<size_t>(list[k])]), list[k]});
    std::sort(order_.begin(), order_.end(), [&](const std::pair<int32_t, int32_t>& a, const std::pair<int32_t, int32_t>& b) {
      if (a.first != b.first) return a.first < b.first;
      return prims_[static_cast<size_t>(a.second)].zlo < prims_[static_cast<size_t>(b.second)].zlo;
    });
    for (size_t k = first; k < list.size(); ++k) list[k] = order_[k - first].second;
    start[i + 1] = static_cast<int32_t>(list.size());
  }
  return true;
}

void Cutter::keep(size_t vmark, size_t lmark) {
  std::vector<Vertex>& vs = g_.vertices;
  std::vector<Line>& ls = g_.lines;
  std::vector<int32_t> vmap(vs.size() - vmark, -1), lmap(ls.size() - lmark, -1);
  auto useline = [&](int32_t l) {
    if (l >= static_cast<int32_t>(lmark)) lmap[static_cast<size_t>(l) - lmark] = 0;
  };
  for (const Polygon& p : pieces_)
    for (const Corner& c : p) {
      if (c.vertex >= static_cast<int32_t>(vmark)) vmap[static_cast<size_t>(c.vertex) - vmark] = 0;
      useline(lineof(c.edge));
    }
  for (size_t k = 0; k < vmap.size(); ++k)
    if (vmap[k] == 0) {
      useline(vs[vmark + k].l1);
      useline(vs[vmark + k].l2);
    }
  int32_t next = static_cast<int32_t>(lmark);
  for (size_t k = 0; k < lmap.size(); ++k)
    if (lmap[k] == 0) {
      lmap[k] = next;
      ls[static_cast<size_t>(next++)] = ls[lmark + k];
    }
  ls.resize(static_cast<size_t>(next));
  auto line = [&](int32_t l) { return l >= static_cast<int32_t>(lmark) ? lmap[static_cast<size_t>(l) - lmark] : l; };
  next = static_cast<int32_t>(vmark);
  for (size_t k = 0; k < vmap.size(); ++k)
    if (vmap[k] == 0) {
      Vertex v = vs[vmark + k];
      if (v.l1 >= 0) v.l1 = line(v.l1);
      if (v.l2 >= 0) v.l2 = line(v.l2);
      vmap[k] = next;
      vs[static_cast<size_t>(next++)] = v;
    }
  vs.resize(static_cast<size_t>(next));
  for (Polygon& p : pieces_)
    for (Corner& c : p) {
      if (c.vertex >= static_cast<int32_t>(vmark)) c.vertex = vmap[static_cast<size_t>(c.vertex) - vmark];
      c.edge = 2 * line(lineof(c.edge)) + (c.edge & 1);
    }
}

CutStop Cutter::run(VisiblePieces& out) {
  std::vector<int32_t> start, list;
  if (!candidates(start, list)) return stop_;
  // Every grid point's corner first: what the cut of a face makes and leaves unused goes
  // again after it (keep).
  for (const Primitive& f : prims_)
    for (int32_t k = 0; k < f.n; ++k) g_.gridpointvertex(f.point[k]);
  int64_t held = 0;
  for (size_t i = 0; i < prims_.size() && stop_ == CutStop::none; ++i) {
    const Primitive& f = prims_[i];
    const size_t vmark = g_.vertices.size(), lmark = g_.lines.size();
    pieces_.clear();
    Polygon& whole = pieces_.add();
    if (f.n >= 3) {
      for (int32_t k = 0; k < f.n; ++k) whole.push_back({g_.madevertex(f.point[k]), f.edge[k]});
    } else {
      whole.push_back({g_.madevertex(f.point[0]), f.edge[0]});
      whole.push_back({g_.madevertex(f.point[1]), f.edge[0]});
    }
    for (int32_t k = start[i]; k < start[i + 1] && !pieces_.empty(); ++k) {
      const Primitive& g = prims_[static_cast<size_t>(list[static_cast<size_t>(k)])];
      if (!spend(1)) break;
      // What is left of f may lie clear of g's picture (and so of what g hides of it).
      if (f.n >= 3 && !meetsany(g)) continue;
      if (!hidinglines(f, g)) continue;
      if (f.n >= 3) {
        subtract(g);
        freeze();
        if (pieces_.size() > 8) merge(f);
      }
      else
        subtractfromline(f.edge[0]);
      if (static_cast<int64_t>(pieces_.size()) + held > limits_.pieces) {
        stop_ = CutStop::pieces;
        break;
      }
    }
    for (Polygon& p : frozen_) pieces_.take(p);
    frozen_.clear();
    if (f.n >= 3 && pieces_.size() > 1) merge(f);
    keep(vmark, lmark);
    for (const Polygon& p : pieces_) {
      out.corners.insert(out.corners.end(), p.begin(), p.end());
      out.start.push_back(static_cast<int32_t>(out.corners.size()));
      out.owner.push_back(static_cast<int32_t>(i));
    }
    held += static_cast<int64_t>(pieces_.size());
  }
  return stop_;
}

}  // namespace

CutStop visiblepieces(PictureGeometry& g, const std::vector<Primitive>& prims, const CutLimits& limits,
                      VisiblePieces& out) {
  Cutter c(g, prims, limits);
  return c.run(out);
}

}  // namespace picturecut
