// The page's hidden-surface step: the faces of a picture in window points replaced by their
// visible pieces, as every page that fills faces takes them (the face and hidden-line pages,
// colour bands, isolines, element values).
//
// The points are put once on an exact grid (picturegeometry.h), the visible parts are cut
// exactly there (picturevisibility.h) and every corner is rounded once to whole window units,
// the pieces rebuilt from the rounded corners (picturerounding.h). Nothing is rounded and cut
// again, so the pieces meet without cracks wherever their exact parts meet.
#include <algorithm>
#include <climits>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "cpprout/graphics/state.h"
#include "cpprout/intersection/kvl000.h"
#include "cpprout/intersection/picturegeometry.h"
#include "cpprout/intersection/picturerounding.h"
#include "cpprout/intersection/picturevisibility.h"
#include "cpprout/intersection/services.h"

namespace {

using namespace picturecut;

// The faces of a picture on the grid, and what they came from.
class PictureGrid {
 public:
  PictureGrid(const PictureFaces& picture, const std::vector<int32_t>& cut) : picture_(picture) { frame(cut); }

  PictureGeometry geometry;
  std::vector<Primitive> prims;
  GridFrame grid;

  // The primitives of face i (its position in the picture's list).
  void addface(int32_t i);

 private:
  const PictureFaces& picture_;
  std::unordered_map<uint64_t, int32_t> pointids_;
  double ez_ = 0, exy_ = 0;  // how far the given points may lie off their exact values (grid units)

  double given(int32_t k, int a) const {
    return picture_.exact != nullptr ? double(picture_.exact[3 * k + a]) : double(picture_.points[3 * k + a]);
  }
  void frame(const std::vector<int32_t>& cut);
  int32_t gridpoint(int32_t k);
  // How far a face's plane may lie off its true one, along its normal (grid units): each
  // corner is rounded by up to 0.87 units (and the given floats carry their own error), and
  // a point of a quadrilateral is drawn from its corners with weights up to 3 in all.
  double tie() const { return 3 * (0.87 + exy_ + ez_); }
  void finish(Primitive& p) const;
  void addpolygon(const int32_t* points, const int32_t* codes, int32_t n, int32_t face);
  void addline(int32_t p, int32_t q, int32_t code, int32_t face);
};

void PictureGrid::frame(const std::vector<int32_t>& cut) {
  double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
  for (int32_t i : cut)
    for (int c = 0; c < 4; ++c) {
      const int32_t k = picture_.faces[4 * static_cast<size_t>(i) + c];
      if (k <= 0) continue;
      for (int a = 0; a < 3; ++a) {
        lo[a] = std::min(lo[a], given(k, a));
        hi[a] = std::max(hi[a], given(k, a));
      }
    }
  if (cut.empty()) return;
  // Whole pixels span 2^shift grid units: a window point of whole units is a grid point.
  grid.x0 = static_cast<int64_t>(std::floor(lo[0]));
  grid.y0 = static_cast<int64_t>(std::floor(lo[1]));
  const double extent = std::max(hi[0] - static_cast<double>(grid.x0), hi[1] - static_cast<double>(grid.y0)) + 2;
  grid.shift = 0;
  while (grid.shift < 12 && extent * std::ldexp(1.0, grid.shift + 1) < std::ldexp(1.0, kGridBits) - 2) ++grid.shift;
  grid.z0 = lo[2];
  grid.zscale = 1;
  const double depth = std::max(hi[2] - lo[2], 1e-30);
  int e = 0;
  std::frexp(std::ldexp(1.0, kGridBits) / (depth + 2), &e);
  grid.zscale = std::ldexp(1.0, std::clamp(e - 1, -60, 60));
  // The given points' own precision: floats carry 24 bits.
  const double far = std::max({std::fabs(lo[0]), std::fabs(hi[0]), std::fabs(lo[1]), std::fabs(hi[1])});
  const double farz = std::max(std::fabs(lo[2]), std::fabs(hi[2]));
  // Whole window units given alone were cut from places up to a unit away.
  exy_ = picture_.exact != nullptr ? far * std::ldexp(1.0, grid.shift - 23) : std::ldexp(1.0, grid.shift);
  ez_ = picture_.exact != nullptr ? farz * grid.zscale * std::ldexp(1.0, -23) : grid.zscale;
}

int32_t PictureGrid::gridpoint(int32_t k) {
  GridPoint p;
  p.x = std::llround((given(k, 0) - static_cast<double>(grid.x0)) * std::ldexp(1.0, grid.shift));
  p.y = std::llround((given(k, 1) - static_cast<double>(grid.y0)) * std::ldexp(1.0, grid.shift));
  p.z = std::llround((given(k, 2) - grid.z0) * grid.zscale);
  const int64_t top = (int64_t{1} << kGridBits) - 1;
  p.x = std::clamp<int64_t>(p.x, 0, top);
  p.y = std::clamp<int64_t>(p.y, 0, top);
  p.z = std::clamp<int64_t>(p.z, 0, top);
  const uint64_t key = (static_cast<uint64_t>(p.x) << 42) | (static_cast<uint64_t>(p.y) << 21) | static_cast<uint64_t>(p.z);
  auto [it, added] = pointids_.try_emplace(key, static_cast<int32_t>(geometry.points.size()));
  if (added) geometry.points.push_back(p);
  return it->second;
}

void PictureGrid::finish(Primitive& p) const {
  p.box[0] = p.box[2] = INT64_MAX;
  p.box[1] = p.box[3] = INT64_MIN;
  double zlo = 1e300, zhi = -1e300;
  for (int32_t k = 0; k < p.n; ++k) {
    const GridPoint& q = geometry.points[static_cast<size_t>(p.point[k])];
    p.box[0] = std::min(p.box[0], q.x);
    p.box[1] = std::max(p.box[1], q.x);
    p.box[2] = std::min(p.box[2], q.y);
    p.box[3] = std::max(p.box[3], q.y);
    // The plane's depth at the corner (the fourth corner of a quadrilateral lies near it).
    const double z = p.plane.depth(static_cast<double>(q.x), static_cast<double>(q.y));
    zlo = std::min({zlo, z, static_cast<double>(q.z)});
    zhi = std::max({zhi, z, static_cast<double>(q.z)});
  }
  p.zlo = zlo;
  p.zhi = zhi;
  p.tie = tie();
  const double nx = static_cast<double>(p.plane.nx), ny = static_cast<double>(p.plane.ny), nz = static_cast<double>(p.plane.nz);
  p.length = std::sqrt(nx * nx + ny * ny + nz * nz);
  p.upright = p.length > 0 ? nz / p.length : 0;
}

void PictureGrid::addline(int32_t a, int32_t b, int32_t code, int32_t face) {
  const GridPoint &p = geometry.points[static_cast<size_t>(a)], &q = geometry.points[static_cast<size_t>(b)];
  if (p.x == q.x && p.y == q.y) return;  // seen end-on: no line in the picture
  // The plane through the line that does not tilt across it: its depth along the line is
  // the line's own.
  const GridPoint across{p.x - (q.y - p.y), p.y + (q.x - p.x), p.z};
  Primitive l;
  l.n = 2;
  l.point[0] = a;
  l.point[1] = b;
  l.code[0] = code;
  l.edge[0] = geometry.side(a, b);
  l.plane = planeof(p, q, across);
  l.face = face;
  finish(l);
  prims.push_back(l);
}

void PictureGrid::addpolygon(const int32_t* pts, const int32_t* codes, int32_t n, int32_t face) {
  int64_t twice = 0;
  for (int32_t k = 0; k < n; ++k) {
    const GridPoint &p = geometry.points[static_cast<size_t>(pts[k])], &q = geometry.points[static_cast<size_t>(pts[(k + 1) % n])];
    twice += p.x * q.y - q.x * p.y;
  }
  if (twice == 0) {
    // Seen edge-on, it hides nothing; the sides it carries are lines.
    for (int32_t k = 0; k < n; ++k)
      if (codes[k] >= 0) addline(pts[k], pts[(k + 1) % n], codes[k], face);
    return;
  }
  Primitive p;
  p.n = n;
  p.face = face;
  for (int32_t k = 0; k < n; ++k) {
    // Counter-clockwise: the corners of a face turned the other way are taken backwards.
    const int32_t from = twice > 0 ? k : (n - k) % n, side = twice > 0 ? k : (2 * n - k - 1) % n;
    p.point[k] = pts[from];
    p.code[k] = codes[side];
  }
  for (int32_t k = 0; k < n; ++k) p.edge[k] = geometry.side(p.point[k], p.point[(k + 1) % n]);
  auto at = [&](int32_t k) -> const GridPoint& { return geometry.points[static_cast<size_t>(p.point[k])]; };
  p.plane = planeof(at(0), at(1), at(2));
  if (p.plane.nz == 0) {
    // Its first three corners stand on one line: the other three have an area.
    std::rotate(p.point, p.point + 1, p.point + n);
    std::rotate(p.code, p.code + 1, p.code + n);
    std::rotate(p.edge, p.edge + 1, p.edge + n);
    p.plane = planeof(at(0), at(1), at(2));
  }
  finish(p);
  prims.push_back(p);
}

void PictureGrid::addface(int32_t i) {
  const int32_t* f = picture_.faces + 4 * static_cast<size_t>(i);
  const int32_t* c = picture_.codes + 4 * static_cast<size_t>(i);
  const int32_t given = f[2] > 0 ? (f[3] > 0 ? 4 : 3) : 2;
  // The corners on the grid; a corner that falls on the one before goes, with its side.
  int32_t pts[4], codes[4], n = 0;
  for (int32_t k = 0; k < given; ++k) {
    const int32_t q = gridpoint(f[k]);
    if (n > 0 && pts[n - 1] == q) {
      codes[n - 1] = std::max(codes[n - 1], c[k]);
      continue;
    }
    pts[n] = q;
    codes[n++] = c[k];
  }
  while (n > 1 && pts[n - 1] == pts[0]) {
    codes[n - 2] = std::max(codes[n - 2], codes[n - 1]);
    --n;
  }
  if (given == 2) {
    if (n == 2) addline(pts[0], pts[1], c[0], i);
    return;
  }
  if (n == 2) {
    if (std::max(codes[0], codes[1]) >= 0) addline(pts[0], pts[1], std::max(codes[0], codes[1]), i);
    return;
  }
  if (n < 3) return;
  if (n == 3) {
    addpolygon(pts, codes, 3, i);
    return;
  }
  // A quadrilateral: one piece when it is convex in the picture and its fourth corner lies
  // in the plane of the other three (within their rounding), else two triangles.
  auto at = [&](int32_t k) -> const GridPoint& { return geometry.points[static_cast<size_t>(pts[k % 4])]; };
  int64_t twice = 0;
  for (int32_t k = 0; k < 4; ++k) twice += at(k).x * at(k + 1).y - at(k + 1).x * at(k).y;
  int32_t reflex = -1;
  for (int32_t k = 0; k < 4 && reflex < 0; ++k) {
    const GridPoint &a = at(k + 3), &b = at(k), &d = at(k + 1);
    const int64_t t = (b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x);
    if (twice > 0 ? t <= 0 : t >= 0) reflex = k;
  }
  if (reflex < 0) {
    const Plane p = planeof(at(0), at(1), at(2));
    if (p.nz != 0) {
      const GridPoint& d = at(3);
      const double off = std::fabs(static_cast<double>(static_cast<__int128>(p.nx) * d.x + static_cast<__int128>(p.ny) * d.y +
                                                       static_cast<__int128>(p.nz) * d.z - p.d));
      const double length = std::sqrt(static_cast<double>(p.nx) * static_cast<double>(p.nx) +
                                      static_cast<double>(p.ny) * static_cast<double>(p.ny) +
                                      static_cast<double>(p.nz) * static_cast<double>(p.nz));
      if (off <= (tie() + 1) * length) {
        addpolygon(pts, codes, 4, i);
        return;
      }
    }
    reflex = 0;
  }
  // The diagonal from the corner that is not convex (or from the first), never stroked.
  const int32_t r = reflex;
  const int32_t t1[3] = {pts[r], pts[(r + 1) % 4], pts[(r + 2) % 4]}, c1[3] = {codes[r], codes[(r + 1) % 4], -1};
  const int32_t t2[3] = {pts[(r + 2) % 4], pts[(r + 3) % 4], pts[r]}, c2[3] = {codes[(r + 2) % 4], codes[(r + 3) % 4], -1};
  addpolygon(t1, c1, 3, i);
  addpolygon(t2, c2, 3, i);
}

PictureFailure failureof(CutStop stop) {
  switch (stop) {
    case CutStop::pairs: return PictureFailure::toomanypairs;
    case CutStop::pieces: return PictureFailure::toomanypieces;
    case CutStop::work: return PictureFailure::toomuchwork;
    default: return PictureFailure::nomemory;
  }
}

}  // namespace

int32_t hiddenpicturefaces(PictureFaces& picture) {
  const int32_t facecount = picture.facecount;
  if (facecount <= 0 || picture.pointcount <= 0) return std::max(facecount, 0);
  // The faces of two to four points with finite places are cut; the others (a point, a face
  // naming no point) follow unchanged.
  std::vector<int32_t> cut, rest;
  for (int32_t i = 0; i < facecount; ++i) {
    const int32_t* f = picture.faces + 4 * static_cast<size_t>(i);
    bool valid = f[0] > 0 && f[1] > 0 && (f[2] > 0 || f[3] == 0);
    for (int k = 0; k < 4 && valid; ++k) {
      if (f[k] < 0 || f[k] > picture.pointcount) valid = false;
      if (valid && f[k] > 0 && picture.exact != nullptr)
        for (int a = 0; a < 3; ++a) valid = valid && std::isfinite(picture.exact[3 * f[k] + a]);
    }
    (valid ? cut : rest).push_back(i);
  }
  PictureGrid grid(picture, cut);
  for (int32_t i : cut) grid.addface(i);
  const int64_t cutcount = static_cast<int64_t>(cut.size());
  const CutLimits limits{runpairlimit(cutcount), runworklimit(cutcount), runfragmentlimit(cutcount), 0,
                         std::ldexp(1.0, grid.grid.shift)};
  VisiblePieces pieces;
  const CutStop stop = visiblepieces(grid.geometry, grid.prims, limits, pieces);
  if (stop != CutStop::none) {
    picture.failure = failureof(stop);
    picture.limit = stop == CutStop::pairs ? limits.pairs : stop == CutStop::work ? limits.work : limits.pieces;
    return -1;
  }
  RoundedPicture rounded;
  roundpieces(grid.geometry, grid.prims, pieces, grid.grid, rounded);
  const int64_t total = static_cast<int64_t>(rounded.faces.size()) + static_cast<int64_t>(rest.size());
  const int64_t needed = int64_t(picture.pointcount) + static_cast<int64_t>(rounded.points.size());
  if (needed > picture.pointcapacity || total > picture.facecapacity) {
    if (!picture.grow || needed > INT32_MAX - 2 || total > INT32_MAX - 2) {
      picture.failure = picture.grow ? PictureFailure::nomemory : PictureFailure::noroom;
      return -1;
    }
    picture.grow(picture, static_cast<int32_t>(std::max<int64_t>(needed, picture.pointcapacity)),
                 static_cast<int32_t>(std::max<int64_t>(total, picture.facecapacity)));
  }
  int32_t *points = picture.points, *faces = picture.faces, *codes = picture.codes, *origins = picture.origins;
  std::vector<int32_t> restfaces, restcodes, restorigins, origin(origins, origins + facecount);
  for (int32_t i : rest) {
    restfaces.insert(restfaces.end(), faces + 4 * static_cast<size_t>(i), faces + 4 * static_cast<size_t>(i) + 4);
    restcodes.insert(restcodes.end(), codes + 4 * static_cast<size_t>(i), codes + 4 * static_cast<size_t>(i) + 4);
    restorigins.push_back(origins[i]);
  }
  const int32_t base = picture.pointcount;
  for (size_t k = 0; k < rounded.points.size(); ++k)
    std::copy(rounded.points[k].begin(), rounded.points[k].end(), points + 3 * (static_cast<size_t>(base) + 1 + k));
  picture.pointcount = static_cast<int32_t>(needed);
  int32_t n = 0;
  for (const RoundedFace& r : rounded.faces) {
    for (int k = 0; k < 4; ++k) {
      faces[4 * n + k] = k < r.corners ? base + 1 + r.point[k] : 0;
      codes[4 * n + k] = k < r.corners ? r.code[k] : -1;
    }
    origins[n] = origin[static_cast<size_t>(r.face)];
    ++n;
  }
  for (size_t r = 0; r < restorigins.size(); ++r) {
    std::copy(restfaces.begin() + 4 * r, restfaces.begin() + 4 * r + 4, faces + 4 * n);
    std::copy(restcodes.begin() + 4 * r, restcodes.begin() + 4 * r + 4, codes + 4 * n);
    origins[n] = restorigins[r];
    ++n;
  }
  return n;
}

void installintersectionhooks() {
  graphicshooks.hiddenpicturefaces = [](PictureFaces& picture) { return hiddenpicturefaces(picture); };
}
