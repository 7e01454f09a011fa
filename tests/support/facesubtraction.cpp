#include "support/facesubtraction.h"

#include "cpprout/intersection/convexclip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace {

using Poly = ConvexPoly;
using Piece = ConvexPiece;
constexpr double kMinArea = kClipMinArea;
constexpr double kDepthTie = kClipDepthTie;
constexpr int32_t kCutCode = kClipCutCode;
constexpr int32_t kMaxCorners = kClipMaxCorners;


// True when g's plane lies behind f's, or within the tie of it, over the whole overlap of
// their boxes (the depth difference is linear, so its largest value is at a corner of that
// box).
bool behindoverbox(const Piece& f, const Piece& g) {
  const double x0 = std::max(f.box[0], g.box[0]), x1 = std::min(f.box[1], g.box[1]);
  const double y0 = std::max(f.box[2], g.box[2]), y1 = std::min(f.box[3], g.box[3]);
  const double dA = g.A - f.A, dB = g.B - f.B, dC = g.C - f.C;
  double hi = -1e300;
  for (double x : {x0, x1})
    for (double y : {y0, y1}) hi = std::max(hi, dA * x + dB * y + dC);
  return hi <= kDepthTie;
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

}  // namespace

void subtractgroup(const GroupData& d, GroupResult& res) {
  std::vector<Piece> pieces;
  pieces.reserve(static_cast<size_t>(d.facecount) + 16);
  for (int32_t f = 0; f < d.facecount; ++f)
    facepieces(d.points.data(), d.faces.data() + 4 * static_cast<size_t>(f), d.codes.data() + 4 * static_cast<size_t>(f), f, pieces);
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
          if (!polyboxesoverlap(pf.box, pg.box)) continue;
          if (behindoverbox(pf, pg)) continue;
          hiddenpart(pf.poly, pf, pg, h);
          // A sliver of overlap comes from rounded corners on shared sides: it hides nothing.
          if (h.n > 0 && !polysliver(h, d.sliverratio)) {
            subtractconvex(visible, h);
            res.work += static_cast<int64_t>(visible.size());
          }
        }
      }
    // Pieces of a cut face that are slivers in whole units (rounded corners meeting along
    // shared sides leave them) are dropped: twice the area below 1000 or below the sliver
    // ratio times the longest side.
    const bool whole = visible.size() == 1 && visible[0].n == pf.poly.n &&
                       std::fabs(polyarea(visible[0]) - polyarea(pf.poly)) < kMinArea;
    // The visible pieces as triangles and quadrilaterals (fans from the first corner).
    for (const Poly& p : visible) {
      if (!whole && polysliver(p, d.sliverratio)) continue;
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
          double x[2], y[2];
          if (pg.face == pf.face || sharecorner(d.faces.data() + 4 * static_cast<size_t>(pf.face), d.faces.data() + 4 * static_cast<size_t>(pg.face)) || !piecespass(pf, pg, x, y)) continue;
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
