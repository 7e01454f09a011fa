#include "cpprout/intersection/picturerounding.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <unordered_map>

namespace picturecut {

namespace {

struct Pixel {
  int64_t x = 0, y = 0;
  bool operator==(const Pixel&) const = default;
};

// A corner of a rounded outline and the code of its side to the next corner.
struct Step {
  Pixel p;
  int32_t code = -1;
};

int64_t cross(const Pixel& a, const Pixel& b, const Pixel& c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

class Rounder {
 public:
  Rounder(const PictureGeometry& g, const std::vector<Primitive>& prims, const GridFrame& frame, RoundedPicture& out)
      : g_(g), prims_(prims), frame_(frame), out_(out), unit_(int64_t{1} << frame.shift) {}

  void run(const VisiblePieces& pieces);

 private:
  const PictureGeometry& g_;
  const std::vector<Primitive>& prims_;
  const GridFrame& frame_;
  RoundedPicture& out_;
  const int64_t unit_;  // grid units per pixel
  std::vector<Pixel> pixelof_;
  std::vector<char> pixeldone_;
  std::vector<uint64_t> hot_;  // the hot pixels, sorted (row, then column)
  std::vector<int32_t> rowstart_;  // per row the first of its hot pixels
  std::unordered_map<uint64_t, int32_t> points_;  // (caller's face, pixel): its point
  int32_t prim_ = 0;           // the primitive whose piece is emitted
  double depth_ = 0;           // and its depth for the drawing order

  static uint64_t key(const Pixel& p) { return (static_cast<uint64_t>(p.y) << 32) | static_cast<uint64_t>(p.x); }
  Pixel pixel(int32_t v);
  // The hot pixels the side from corner u to corner v (on line l) passes through, in order
  // from u's to v's, both included.
  void sidepath(int32_t u, int32_t v, LineRef l, std::vector<Pixel>& path) const;
  bool meets(int32_t u, int32_t v, LineRef l, const Pixel& q) const;
  int32_t point(const Pixel& p);
  void emit(int32_t n, const Pixel* corners, const int32_t* codes, bool line = false);
  void emitline(const Pixel& a, const Pixel& b, int32_t code);
  void emitcycle(std::vector<Step> c);
  void emitsimple(std::vector<Step>& c);
  // Drops corner i, where the outline runs straight on: its two sides become one, coded as
  // they were when they agree, else -1 (a coded one of them is kept as a line piece).
  void straighten(std::vector<Step>& c, size_t i);
  int32_t codeof(const Primitive& f, LineRef l) const {
    for (int32_t k = 0; k < f.n; ++k)
      if (lineof(f.edge[k]) == lineof(l)) return f.code[k];
    return -1;
  }
};

Pixel Rounder::pixel(int32_t v) {
  if (pixeldone_.size() <= static_cast<size_t>(v)) {
    pixeldone_.resize(g_.vertices.size(), 0);
    pixelof_.resize(g_.vertices.size());
  }
  if (pixeldone_[static_cast<size_t>(v)]) return pixelof_[static_cast<size_t>(v)];
  const Vertex& x = g_.vertices[static_cast<size_t>(v)];
  Pixel p;
  for (int axis = 0; axis < 2; ++axis) {
    int64_t i = static_cast<int64_t>(std::floor((axis == 0 ? x.x : x.y) / static_cast<double>(unit_)));
    while (g_.comparecoord(v, axis, i * unit_) < 0) --i;
    while (g_.comparecoord(v, axis, (i + 1) * unit_) >= 0) ++i;
    (axis == 0 ? p.x : p.y) = i;
  }
  pixeldone_[static_cast<size_t>(v)] = 1;
  pixelof_[static_cast<size_t>(v)] = p;
  return p;
}

bool Rounder::meets(int32_t u, int32_t v, LineRef r, const Pixel& q) const {
  const Line& l = g_.lines[static_cast<size_t>(lineof(r))];
  const int64_t x0 = q.x * unit_, x1 = x0 + unit_, y0 = q.y * unit_, y1 = y0 + unit_;
  // The pixel is [x0, x1) x [y0, y1): taken as closed and shrunk by an infinitely small
  // amount at its right and top, the side meets it when their ranges in x and in y overlap
  // and its line passes between the pixel's corners (the separating axes of the two).
  for (int axis = 0; axis < 2; ++axis) {
    const int a = g_.comparecoord(u, axis, axis == 0 ? x1 : y1), b = g_.comparecoord(v, axis, axis == 0 ? x1 : y1);
    if (a >= 0 && b >= 0) return false;
    const int c = g_.comparecoord(u, axis, axis == 0 ? x0 : y0), d = g_.comparecoord(v, axis, axis == 0 ? x0 : y0);
    if (c < 0 && d < 0) return false;
  }
  auto sign = [](__int128 v) { return v > 0 ? 1 : v < 0 ? -1 : 0; };
  const int s00 = PictureGeometry::sideofgrid(l, x0, y0);
  int s10 = PictureGeometry::sideofgrid(l, x1, y0), s01 = PictureGeometry::sideofgrid(l, x0, y1),
      s11 = PictureGeometry::sideofgrid(l, x1, y1);
  if (s10 == 0) s10 = sign(-l.a);
  if (s01 == 0) s01 = sign(-l.b);
  if (s11 == 0) s11 = sign(-(l.a + l.b));
  return !(s00 > 0 && s10 > 0 && s01 > 0 && s11 > 0) && !(s00 < 0 && s10 < 0 && s01 < 0 && s11 < 0);
}

void Rounder::sidepath(int32_t u, int32_t v, LineRef r, std::vector<Pixel>& path) const {
  const Pixel pu = pixelof_[static_cast<size_t>(u)], pv = pixelof_[static_cast<size_t>(v)];
  path.clear();
  path.push_back(pu);
  const Line& l = g_.lines[static_cast<size_t>(lineof(r))];
  const int flip = (r & 1) ? -1 : 1;
  // The side's direction (b, -a) of its line as taken: the pixels it meets follow one another
  // with their columns and rows moving the same ways.
  const int sx = (l.b > 0 ? 1 : l.b < 0 ? -1 : 0) * flip, sy = (l.a < 0 ? 1 : l.a > 0 ? -1 : 0) * flip;
  const Vertex &a = g_.vertices[static_cast<size_t>(u)], &b = g_.vertices[static_cast<size_t>(v)];
  const double unit = static_cast<double>(unit_);
  const size_t first = path.size();
  for (int64_t row = std::min(pu.y, pv.y); row <= std::max(pu.y, pv.y); ++row) {
    // The columns the side reaches within the row, and one more on each hand.
    double t0 = 0, t1 = 1;
    if (b.y != a.y) {
      t0 = std::clamp((row * unit - a.y) / (b.y - a.y), 0.0, 1.0);
      t1 = std::clamp(((row + 1) * unit - a.y) / (b.y - a.y), 0.0, 1.0);
    }
    const double xa = a.x + t0 * (b.x - a.x), xb = a.x + t1 * (b.x - a.x);
    const int64_t c0 = static_cast<int64_t>(std::floor(std::min(xa, xb) / unit)) - 1;
    const int64_t c1 = static_cast<int64_t>(std::floor(std::max(xa, xb) / unit)) + 1;
    if (row < 0 || row + 1 >= static_cast<int64_t>(rowstart_.size())) continue;
    const auto rowend = hot_.begin() + rowstart_[static_cast<size_t>(row) + 1];
    auto it = std::lower_bound(hot_.begin() + rowstart_[static_cast<size_t>(row)], rowend, key({std::max<int64_t>(c0, 0), row}));
    for (; it != rowend && *it <= key({std::max<int64_t>(c1, 0), row}); ++it) {
      const Pixel q{static_cast<int64_t>(*it & 0xffffffffu), static_cast<int64_t>(*it >> 32)};
      if (q == pu || q == pv) continue;
      if (meets(u, v, r, q)) path.push_back(q);
    }
  }
  std::sort(path.begin() + static_cast<std::ptrdiff_t>(first), path.end(),
            [&](const Pixel& p, const Pixel& q) { return sx * p.x + sy * p.y < sx * q.x + sy * q.y; });
  if (!(pv == pu)) path.push_back(pv);
}

int32_t Rounder::point(const Pixel& p) {
  const Primitive& f = prims_[static_cast<size_t>(prim_)];
  const uint64_t k = (static_cast<uint64_t>(f.face) << 42) ^ (static_cast<uint64_t>(p.y) << 21) ^ static_cast<uint64_t>(p.x);
  auto [it, added] = points_.try_emplace(k, static_cast<int32_t>(out_.points.size()));
  if (added) {
    const double z = f.plane.nz != 0 ? f.plane.depth(static_cast<double>(p.x * unit_), static_cast<double>(p.y * unit_)) : 0;
    out_.points.push_back({static_cast<int32_t>(frame_.x0 + p.x), static_cast<int32_t>(frame_.y0 + p.y),
                           static_cast<int32_t>(std::lround(frame_.z0 + z / frame_.zscale))});
  }
  return it->second;
}

void Rounder::emit(int32_t n, const Pixel* corners, const int32_t* codes, bool line) {
  RoundedFace r;
  r.corners = n;
  for (int32_t k = 0; k < n; ++k) {
    r.point[k] = point(corners[k]);
    r.code[k] = codes[k];
  }
  r.face = prims_[static_cast<size_t>(prim_)].face;
  r.depth = depth_;
  r.line = line;
  out_.faces.push_back(r);
}

void Rounder::emitline(const Pixel& a, const Pixel& b, int32_t code) {
  if (code < 0 || a == b) return;
  const Pixel c[2] = {a, b};
  const int32_t codes[2] = {code, -1};
  emit(2, c, codes);
}

void Rounder::straighten(std::vector<Step>& c, size_t i) {
  const size_t n = c.size(), h = (i + n - 1) % n, j = (i + 1) % n;
  if (c[h].code != c[i].code) {
    emitline(c[h].p, c[i].p, c[h].code);
    emitline(c[i].p, c[j].p, c[i].code);
    c[h].code = -1;
  }
  c.erase(c.begin() + static_cast<std::ptrdiff_t>(i));
}

void Rounder::emitcycle(std::vector<Step> c) {
  // Sides of no length go, and so do spikes (an outline that runs out and back along
  // itself: a stretch of the piece thinner than a pixel), their coded sides as line pieces.
  for (bool changed = true; changed && c.size() >= 2;) {
    changed = false;
    const size_t n = c.size();
    for (size_t i = 0; i < n && !changed; ++i) {
      const size_t j = (i + 1) % n;
      if (c[i].p == c[j].p) {
        c[i].code = c[j].code;
        c.erase(c.begin() + static_cast<std::ptrdiff_t>(j));
        changed = true;
      }
    }
    for (size_t i = 0; i < c.size() && !changed && c.size() >= 3; ++i) {
      const size_t m = c.size(), h = (i + m - 1) % m, j = (i + 1) % m;
      if (!(c[h].p == c[j].p)) continue;
      emitline(c[h].p, c[i].p, c[h].code >= 0 ? c[h].code : c[i].code);
      c[h].code = c[j].code;
      // j before i when it lies after it, so that i still names its corner.
      if (j > i) {
        c.erase(c.begin() + static_cast<std::ptrdiff_t>(j));
        c.erase(c.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        c.erase(c.begin() + static_cast<std::ptrdiff_t>(i));
        c.erase(c.begin() + static_cast<std::ptrdiff_t>(j));
      }
      changed = true;
    }
  }
  if (c.size() == 2) emitline(c[0].p, c[1].p, c[0].code >= 0 ? c[0].code : c[1].code);
  if (c.size() < 3) return;
  // An outline that passes one pixel twice (pinched where the piece is thinner than a
  // pixel) is two outlines.
  for (size_t i = 0; i < c.size(); ++i)
    for (size_t j = i + 1; j < c.size(); ++j)
      if (c[i].p == c[j].p) {
        std::vector<Step> a(c.begin() + static_cast<std::ptrdiff_t>(i), c.begin() + static_cast<std::ptrdiff_t>(j));
        std::vector<Step> b(c.begin() + static_cast<std::ptrdiff_t>(j), c.end());
        b.insert(b.end(), c.begin(), c.begin() + static_cast<std::ptrdiff_t>(i));
        emitcycle(std::move(a));
        emitcycle(std::move(b));
        return;
      }
  emitsimple(c);
}

void Rounder::emitsimple(std::vector<Step>& c) {
  int64_t twice = 0;
  for (size_t i = 0; i < c.size(); ++i) {
    const Pixel &p = c[i].p, &q = c[(i + 1) % c.size()].p;
    twice += p.x * q.y - q.x * p.y;
  }
  if (twice <= 0) {
    // No area left: the sides it carries are lines.
    for (size_t i = 0; i < c.size(); ++i) emitline(c[i].p, c[(i + 1) % c.size()].p, c[i].code);
    return;
  }
  auto turn = [&](size_t i) {
    const size_t n = c.size();
    return cross(c[(i + n - 1) % n].p, c[i].p, c[(i + 1) % n].p);
  };
  bool convex = true;
  for (size_t i = 0; i < c.size() && convex; ++i) convex = turn(i) >= 0;
  if (convex) {
    for (size_t i = 0; i < c.size() && c.size() > 3;)
      if (turn(i) == 0)
        straighten(c, i);
      else
        ++i;
    // A fan of quadrilaterals and triangles from the first corner.
    const size_t n = c.size();
    for (size_t j = 1; j + 1 < n;) {
      const size_t last = std::min(j + 2, n - 1);
      Pixel corners[4] = {c[0].p};
      int32_t codes[4] = {j == 1 ? c[0].code : -1};
      int32_t m = 1;
      for (size_t k = j; k <= last; ++k, ++m) {
        corners[m] = c[k].p;
        codes[m] = k < last ? c[k].code : (last == n - 1 ? c[n - 1].code : -1);
      }
      emit(m, corners, codes);
      j = last;
    }
    return;
  }
  // Ears: a corner that turns left and whose triangle holds no other corner.
  while (c.size() > 3) {
    const size_t n = c.size();
    bool found = false;
    for (size_t i = 0; i < n && !found; ++i) {
      const size_t h = (i + n - 1) % n, j = (i + 1) % n;
      const int64_t t = turn(i);
      if (t == 0) {
        straighten(c, i);
        found = true;
        break;
      }
      if (t < 0) continue;
      bool empty = true;
      for (size_t k = 0; k < n && empty; ++k) {
        if (k == h || k == i || k == j) continue;
        const Pixel& x = c[k].p;
        empty = !(cross(c[h].p, c[i].p, x) >= 0 && cross(c[i].p, c[j].p, x) >= 0 && cross(c[j].p, c[h].p, x) >= 0);
      }
      if (!empty) continue;
      const Pixel corners[3] = {c[h].p, c[i].p, c[j].p};
      const int32_t codes[3] = {c[h].code, c[i].code, -1};
      emit(3, corners, codes);
      c[h].code = -1;
      c.erase(c.begin() + static_cast<std::ptrdiff_t>(i));
      found = true;
    }
    if (!found) {
      // No ear: not a simple outline (it cannot be one); its sides are kept as lines.
      for (size_t i = 0; i < c.size(); ++i) emitline(c[i].p, c[(i + 1) % c.size()].p, c[i].code);
      return;
    }
  }
  if (cross(c[0].p, c[1].p, c[2].p) > 0) {
    const Pixel corners[3] = {c[0].p, c[1].p, c[2].p};
    const int32_t codes[3] = {c[0].code, c[1].code, c[2].code};
    emit(3, corners, codes);
  } else {
    for (size_t i = 0; i < 3; ++i) emitline(c[i].p, c[(i + 1) % 3].p, c[i].code);
  }
}

void Rounder::run(const VisiblePieces& pieces) {
  // The hot pixels: those of the corners of the pieces with an area.
  for (int32_t k = 0; k < pieces.count(); ++k) {
    if (prims_[static_cast<size_t>(pieces.owner[static_cast<size_t>(k)])].n < 3) continue;
    for (int32_t c = pieces.start[static_cast<size_t>(k)]; c < pieces.start[static_cast<size_t>(k) + 1]; ++c)
      hot_.push_back(key(pixel(pieces.corners[static_cast<size_t>(c)].vertex)));
  }
  std::sort(hot_.begin(), hot_.end());
  hot_.erase(std::unique(hot_.begin(), hot_.end()), hot_.end());
  const size_t rows = hot_.empty() ? 0 : static_cast<size_t>(hot_.back() >> 32) + 1;
  rowstart_.assign(rows + 1, 0);
  for (const uint64_t h : hot_) ++rowstart_[static_cast<size_t>(h >> 32) + 1];
  for (size_t r = 1; r <= rows; ++r) rowstart_[r] += rowstart_[r - 1];
  std::vector<Pixel> path;
  std::vector<Step> outline;
  for (int32_t k = 0; k < pieces.count(); ++k) {
    prim_ = pieces.owner[static_cast<size_t>(k)];
    const Primitive& f = prims_[static_cast<size_t>(prim_)];
    const Corner* c = pieces.corners.data() + pieces.start[static_cast<size_t>(k)];
    const int32_t n = pieces.start[static_cast<size_t>(k) + 1] - pieces.start[static_cast<size_t>(k)];
    double cx = 0, cy = 0;
    for (int32_t i = 0; i < n; ++i) {
      cx += g_.vertices[static_cast<size_t>(c[i].vertex)].x / n;
      cy += g_.vertices[static_cast<size_t>(c[i].vertex)].y / n;
    }
    depth_ = f.plane.nz != 0 ? f.plane.depth(cx, cy) : 0;
    if (f.n < 3) {
      // A stretch of a line: its ends' pixels.
      const Pixel a = pixel(c[0].vertex), b = pixel(c[1].vertex);
      if (a == b) continue;
      const Pixel ends[2] = {a, b};
      const int32_t codes[2] = {f.code[0], -1};
      emit(2, ends, codes, true);
      continue;
    }
    outline.clear();
    for (int32_t i = 0; i < n; ++i) {
      sidepath(c[i].vertex, c[(i + 1) % n].vertex, c[i].edge, path);
      const int32_t code = codeof(f, c[i].edge);
      for (size_t s = 0; s + 1 < path.size() || (path.size() == 1 && s == 0); ++s) outline.push_back({path[s], code});
    }
    emitcycle(outline);
  }
  // Farthest first; the lines after every face.
  std::stable_sort(out_.faces.begin(), out_.faces.end(), [](const RoundedFace& a, const RoundedFace& b) {
    if (a.line != b.line) return b.line;
    return a.depth > b.depth;
  });
}

}  // namespace

void roundpieces(const PictureGeometry& g, const std::vector<Primitive>& prims, const VisiblePieces& pieces,
                 const GridFrame& frame, RoundedPicture& out) {
  Rounder r(g, prims, frame, out);
  r.run(pieces);
}

}  // namespace picturecut
