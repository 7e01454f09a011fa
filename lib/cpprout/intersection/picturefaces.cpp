#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>
#include <unordered_map>
#include <vector>

#include "cpprout/graphics/state.h"
#include "cpprout/intersection/kvl000.h"
#include "cpprout/intersection/services.h"
#include "cpprout/intersection/state.h"

namespace {

// The picture's failure for a run that stopped.
PictureFailure failureof(int32_t status) {
  switch (status) {
    case kHiddenTooManyPairs: return PictureFailure::toomanypairs;
    case kHiddenTooManyPieces: return PictureFailure::toomanypieces;
    case kHiddenTooMuchWork: return PictureFailure::toomuchwork;
    default: return PictureFailure::nomemory;
  }
}

// Each point of the pieces belongs to one face: the cut finds points by place, so pieces of
// faces that meet there (along the line where they pass through each other, or where one
// stands on the other) share it, and a value taken at the point from one face's corners
// would colour the other's piece. A point named by pieces of several faces is copied for
// each face after the first.
void ownpointsperface(HiddenSurfaceOutput& out) {
  std::vector<int32_t> owner(static_cast<size_t>(out.nodecount) + 1, 0);
  std::unordered_map<int64_t, int32_t> copies;  // point << 32 | face: its copy
  for (int32_t i = 0; i < out.facecount; ++i) {
    const int32_t src = out.sourcefaces[i];
    for (int k = 0; k < 4; ++k) {
      int32_t& p = out.faces[4 * static_cast<size_t>(i) + k];
      if (p <= 0 || p > out.nodecount) continue;
      int32_t& o = owner[static_cast<size_t>(p)];
      if (o == 0) o = src;
      if (o == src) continue;
      const int64_t key = (int64_t(p) << 32) | uint32_t(src);
      auto [it, added] = copies.try_emplace(key, 0);
      if (added) {
        for (int a = 0; a < 3; ++a) out.coords.push_back(out.coords[3 * static_cast<size_t>(p - 1) + a]);
        it->second = static_cast<int32_t>(out.coords.size() / 3);
      }
      p = it->second;
    }
  }
  out.nodecount = static_cast<int32_t>(out.coords.size() / 3);
}

// Where the cut of one face ends on the side of a piece of another, the corner lies on that
// side (a T-joint). On the page every corner goes to whole window units, so the lone corner
// leaves the side it lay on and opens a crack of paper between the two pieces. A piece with
// corners of its neighbours on its sides takes them as corners of its own: it is cut into
// triangles about its centre, one for every stretch of its outline (sides of no length
// left out), so that both pieces round the shared points alike. The new sides inside a
// piece are cut sides (code -1, never stroked).
void closetjoints(HiddenSurfaceOutput& out) {
  // A corner lies on a side when it is closer to it than this (window units); the library's
  // cut points lie on their sides to float precision.
  static constexpr double kOnSide = 0.05, kPastEnd = 1e-3;
  const auto point = [&out](int32_t p) { return out.coords.data() + 3 * static_cast<size_t>(p - 1); };
  std::vector<char> used(static_cast<size_t>(out.nodecount) + 1, 0);
  double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
  int32_t usedcount = 0;
  for (int32_t p : out.faces)
    if (p > 0 && p <= out.nodecount && !used[static_cast<size_t>(p)]) {
      used[static_cast<size_t>(p)] = 1;
      ++usedcount;
      for (int a = 0; a < 2; ++a) {
        lo[a] = std::min(lo[a], double(point(p)[a]));
        hi[a] = std::max(hi[a], double(point(p)[a]));
      }
    }
  if (usedcount < 3) return;
  // The corners in a uniform grid of about two per cell.
  const double extent = std::max({hi[0] - lo[0], hi[1] - lo[1], 1.0});
  const double cell = std::max(extent / std::sqrt(usedcount / 2.0), 1.0);
  const int32_t nx = static_cast<int32_t>((hi[0] - lo[0]) / cell) + 1, ny = static_cast<int32_t>((hi[1] - lo[1]) / cell) + 1;
  auto cellof = [&](double v, int a) {
    return std::clamp(static_cast<int32_t>((v - lo[a]) / cell), 0, (a == 0 ? nx : ny) - 1);
  };
  std::vector<int32_t> start(static_cast<size_t>(nx) * ny + 1, 0), items(static_cast<size_t>(usedcount));
  auto cellat = [&](int32_t p) {
    return static_cast<size_t>(cellof(point(p)[1], 1)) * nx + static_cast<size_t>(cellof(point(p)[0], 0));
  };
  for (int32_t p = 1; p <= out.nodecount; ++p)
    if (used[static_cast<size_t>(p)]) ++start[cellat(p) + 1];
  for (size_t c = 1; c < start.size(); ++c) start[c] += start[c - 1];
  {
    std::vector<int32_t> next(start.begin(), start.end() - 1);
    for (int32_t p = 1; p <= out.nodecount; ++p)
      if (used[static_cast<size_t>(p)]) items[static_cast<size_t>(next[cellat(p)]++)] = p;
  }
  // The corners of other pieces on the side a-b, ordered from a to b (one per place): the
  // cells within reach of the side, row by row.
  std::vector<std::pair<double, int32_t>> on;
  auto onside = [&](int32_t a, int32_t b) {
    on.clear();
    const double ax = point(a)[0], ay = point(a)[1], dx = point(b)[0] - ax, dy = point(b)[1] - ay;
    const double len = std::hypot(dx, dy);
    if (len <= 2 * kPastEnd) return;
    const double ylo = std::min(ay, ay + dy) - kOnSide, yhi = std::max(ay, ay + dy) + kOnSide;
    for (int32_t y = cellof(ylo, 1); y <= cellof(yhi, 1); ++y) {
      // The stretch of the side within the row (and reach of it).
      const double r0 = std::max(ylo, lo[1] + y * cell - kOnSide), r1 = std::min(yhi, lo[1] + (y + 1) * cell + kOnSide);
      double t0 = 0, t1 = 1;
      if (dy != 0) {
        t0 = std::clamp(((dy > 0 ? r0 : r1) - ay) / dy, 0.0, 1.0);
        t1 = std::clamp(((dy > 0 ? r1 : r0) - ay) / dy, 0.0, 1.0);
      }
      const double x0 = std::min(ax + dx * t0, ax + dx * t1) - kOnSide, x1 = std::max(ax + dx * t0, ax + dx * t1) + kOnSide;
      for (int32_t x = cellof(x0, 0); x <= cellof(x1, 0); ++x) {
        const size_t c = static_cast<size_t>(y) * nx + x;
        for (int32_t k = start[c]; k < start[c + 1]; ++k) {
          const int32_t p = items[static_cast<size_t>(k)];
          const double px = point(p)[0] - ax, py = point(p)[1] - ay;
          const double along = (px * dx + py * dy) / len;
          if (along <= kPastEnd || along >= len - kPastEnd) continue;
          if (std::fabs(px * dy - py * dx) / len > kOnSide) continue;
          on.emplace_back(along, p);
        }
      }
    }
    std::sort(on.begin(), on.end());
    on.erase(std::unique(on.begin(), on.end(), [](const auto& x, const auto& y) { return y.first - x.first < kPastEnd; }),
             on.end());
  };
  auto same = [&](int32_t p, int32_t q) { return std::equal(point(p), point(p) + 2, point(q)); };
  const int32_t count = out.facecount;
  std::vector<int32_t> outline, sidecodes;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t* f = out.faces.data() + 4 * static_cast<size_t>(i);
    const int32_t nc = f[3] > 0 ? 4 : 3;
    if (f[0] <= 0 || f[1] <= 0 || f[2] <= 0) continue;
    // The outline from side to side; a side of no length (a corner given twice) goes.
    outline.clear();
    sidecodes.clear();
    int32_t sides = 0;
    for (int32_t k = 0; k < nc; ++k) {
      if (same(f[k], f[(k + 1) % nc])) continue;
      const int32_t code = out.edgecodes.empty() ? 0 : out.edgecodes[4 * static_cast<size_t>(i) + k];
      ++sides;
      outline.push_back(f[k]);
      sidecodes.push_back(code);
      onside(f[k], f[(k + 1) % nc]);
      for (const auto& [along, p] : on) {
        outline.push_back(p);
        sidecodes.push_back(code);
      }
    }
    if (sides < 3 || static_cast<int32_t>(outline.size()) == sides) continue;
    const int32_t source = out.sourcefaces[static_cast<size_t>(i)];
    auto put = [&](size_t k, const int32_t (&corners)[4], const int32_t (&codes)[4]) {
      if (k == 0) {
        std::copy(corners, corners + 4, out.faces.begin() + 4 * static_cast<std::ptrdiff_t>(i));
        if (!out.edgecodes.empty()) std::copy(codes, codes + 4, out.edgecodes.begin() + 4 * static_cast<std::ptrdiff_t>(i));
        return;
      }
      out.faces.insert(out.faces.end(), corners, corners + 4);
      if (!out.edgecodes.empty()) out.edgecodes.insert(out.edgecodes.end(), codes, codes + 4);
      out.sourcefaces.push_back(source);
      ++out.facecount;
    };
    // The centre, a point of this piece alone, and a triangle to every stretch: a narrow
    // one, gone when its corners are rounded, takes no more than its stretch with it.
    const size_t n = outline.size();
    float centre[3] = {0, 0, 0};
    for (int32_t k = 0; k < nc; ++k)
      for (int a = 0; a < 3; ++a) centre[a] += point(f[k])[a] / static_cast<float>(nc);
    out.coords.insert(out.coords.end(), centre, centre + 3);
    const int32_t c = ++out.nodecount;
    for (size_t k = 0; k < n; ++k) put(k, {c, outline[k], outline[(k + 1) % n], 0}, {-1, sidecodes[k], -1, -1});
  }
}

// A piece's corners as the painters get them, in whole window units (corners given as
// numbers above base into points): a side shorter than a unit goes (its code with it), so
// that no two corners in a row fall on one point (a painter takes a face whose first two
// corners coincide for one without a plane). Writes four corners and codes. A piece
// thinner than a window unit has no area once its corners are rounded: with a side to
// stroke it becomes the line of that side (two corners, the line pieces the painters stroke
// as sides), else it goes (false), as does a result of fewer than three corners (a
// crossing point).
bool paintable(const int32_t* points, int32_t base, const int32_t* of, const int32_t* ofcodes, int32_t* corners,
               int32_t* codes) {
  if (of[0] <= 0 || of[1] <= 0 || of[2] <= 0) return false;
  const int32_t nc = of[3] > 0 ? 4 : 3;
  auto at = [&](int32_t k) { return points + 3 * static_cast<size_t>(base + of[k % nc]); };
  int32_t kept[4] = {0, 0, 0, 0}, keptcodes[4] = {-1, -1, -1, -1}, m = 0;
  for (int32_t k = 0; k < nc; ++k) {
    if (at(k)[0] == at(k + 1)[0] && at(k)[1] == at(k + 1)[1]) continue;
    kept[m] = base + of[k];
    keptcodes[m++] = ofcodes[k];
  }
  int64_t twice = 0;
  for (int32_t k = 0; k < m; ++k) {
    const int32_t* p = points + 3 * static_cast<size_t>(kept[k]);
    const int32_t* q = points + 3 * static_cast<size_t>(kept[(k + 1) % m]);
    twice += int64_t(p[0]) * q[1] - int64_t(q[0]) * p[1];
  }
  if (m < 3 || twice == 0) {
    // No area, but a side to stroke: the piece is the line of its longest such side.
    int64_t best = 0;
    for (int32_t k = 0; k < nc; ++k) {
      const int64_t dx = at(k + 1)[0] - at(k)[0], dy = at(k + 1)[1] - at(k)[1];
      if (ofcodes[k] < 0 || dx * dx + dy * dy <= best) continue;
      best = dx * dx + dy * dy;
      const int32_t line[4] = {base + of[k], base + of[(k + 1) % nc], 0, 0}, linecodes[4] = {ofcodes[k], -1, -1, -1};
      std::copy(line, line + 4, corners);
      std::copy(linecodes, linecodes + 4, codes);
    }
    return best > 0;
  }
  std::copy(kept, kept + 4, corners);
  std::copy(keptcodes, keptcodes + 4, codes);
  return true;
}

}  // namespace

int32_t hiddenpicturefaces(PictureFaces& picture) {
  int32_t *points = picture.points, *faces = picture.faces, *codes = picture.codes;
  int32_t& pointcount = picture.pointcount;
  const int32_t facecount = picture.facecount;
  if (facecount <= 0 || pointcount <= 0) return std::max(facecount, 0);
  // The library wants depth growing toward the eye; the eye on the z axis keeps the picture.
  // Window depths (0 near .. 1e6 far) span far more units than the picture's pixels: scaled
  // to the picture's extent (the order of depths stays), so that a group's integer grid
  // spends its units on the picture rather than on depth. The unrounded points, where the
  // caller has them, keep a face that stands on another in the other's plane: rounded to
  // whole pixels, its foot would leave that plane and the two would seem to pass through
  // each other along a line turned away from the foot.
  const float* exact = picture.exact;
  auto given = [&](int32_t k, int a) {
    return exact != nullptr ? double(exact[3 * k + a]) : double(points[3 * k + a]);
  };
  double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
  for (int32_t k = 1; k <= pointcount; ++k)
    for (int a = 0; a < 3; ++a) {
      lo[a] = std::min(lo[a], given(k, a));
      hi[a] = std::max(hi[a], given(k, a));
    }
  const double extent = std::max({hi[0] - lo[0], hi[1] - lo[1], 1.0});
  const double depthscale = hi[2] - lo[2] > extent ? extent / (hi[2] - lo[2]) : 1.0;
  std::vector<float> coords(3 * static_cast<size_t>(pointcount));
  for (int32_t k = 1; k <= pointcount; ++k) {
    coords[3 * (k - 1)] = static_cast<float>(given(k, 0));
    coords[3 * (k - 1) + 1] = static_cast<float>(given(k, 1));
    coords[3 * (k - 1) + 2] = -static_cast<float>(given(k, 2) * depthscale);
  }
  std::vector<int32_t> inface, incode, inorigin, rest;
  for (int32_t i = 0; i < facecount; ++i) {
    const int32_t* f = faces + 4 * static_cast<size_t>(i);
    bool valid = f[0] > 0 && f[1] > 0 && f[2] > 0;
    for (int k = 0; k < 4; ++k)
      if (f[k] < 0 || f[k] > pointcount) valid = false;
    if (!valid) {
      rest.push_back(i);
      continue;
    }
    inface.insert(inface.end(), f, f + 4);
    incode.insert(incode.end(), codes + 4 * static_cast<size_t>(i), codes + 4 * static_cast<size_t>(i) + 4);
    inorigin.push_back(picture.origins[i]);
  }
  HiddenSurfaceInput in;
  in.eye[2] = 1000;
  in.nodecount = pointcount;
  in.facecount = static_cast<int32_t>(inorigin.size());
  in.keepview = 1;
  in.coords = coords.data();
  in.faces = inface.data();
  in.edgecodes = incode.data();
  HiddenSurfaceOutput out;
  // Pictures never carry penetration points, whatever the test command set.
  const int32_t penetration = kvlpenetrationpoints;
  kvlpenetrationpoints = 0;
  kvl000(in, out);
  kvlpenetrationpoints = penetration;
  if (out.status != kHiddenDone) {
    picture.failure = failureof(out.status);
    picture.limit = out.limit;
    return -1;
  }
  closetjoints(out);
  ownpointsperface(out);
  const int64_t total = int64_t(out.facecount) + static_cast<int64_t>(rest.size());
  const int64_t needed = int64_t(pointcount) + out.nodecount;
  if (needed > picture.pointcapacity || total > picture.facecapacity) {
    if (!picture.grow || needed > INT32_MAX - 2 || total > INT32_MAX - 2) {
      picture.failure = picture.grow ? PictureFailure::nomemory : PictureFailure::noroom;
      return -1;
    }
    picture.grow(picture, static_cast<int32_t>(std::max<int64_t>(needed, picture.pointcapacity)),
                 static_cast<int32_t>(std::max<int64_t>(total, picture.facecapacity)));
  }
  points = picture.points;
  faces = picture.faces;
  codes = picture.codes;
  int32_t* origins = picture.origins;
  // Farthest first: largest sum of window depths.
  std::vector<int32_t> order(static_cast<size_t>(out.facecount));
  std::iota(order.begin(), order.end(), 0);
  std::vector<double> key(order.size(), 0.0);
  for (int32_t i = 0; i < out.facecount; ++i) {
    int32_t n = 0;
    for (int k = 0; k < 4; ++k) {
      const int32_t p = out.faces[4 * static_cast<size_t>(i) + k];
      if (p > 0) {
        key[i] -= out.coords[3 * static_cast<size_t>(p - 1) + 2];
        ++n;
      }
    }
    key[i] /= std::max(n, 1);
  }
  std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return key[a] > key[b]; });
  std::vector<int32_t> restfaces, restcodes, restorigins;
  for (int32_t i : rest) {
    restfaces.insert(restfaces.end(), faces + 4 * static_cast<size_t>(i), faces + 4 * static_cast<size_t>(i) + 4);
    restcodes.insert(restcodes.end(), codes + 4 * static_cast<size_t>(i), codes + 4 * static_cast<size_t>(i) + 4);
    restorigins.push_back(origins[i]);
  }
  // Window points as the caller's own: rounded where they were whole already, cut off
  // toward zero as the projection cuts them where they were not.
  const int32_t base = pointcount;
  auto towindow = [exact](double v) {
    return static_cast<int32_t>(exact != nullptr ? std::trunc(v) : std::round(v));
  };
  for (int32_t k = 1; k <= out.nodecount; ++k) {
    const float* c = out.coords.data() + 3 * static_cast<size_t>(k - 1);
    int32_t* p = points + 3 * static_cast<size_t>(base + k);
    p[0] = towindow(c[0]);
    p[1] = towindow(c[1]);
    p[2] = towindow(-c[2] / depthscale);
  }
  pointcount = base + out.nodecount;
  int32_t n = 0;
  for (int32_t i : order) {
    if (!paintable(points, base, out.faces.data() + 4 * static_cast<size_t>(i),
                   out.edgecodes.data() + 4 * static_cast<size_t>(i), faces + 4 * n, codes + 4 * n))
      continue;
    const int32_t src = out.sourcefaces[i];
    origins[n] = src >= 1 && src <= static_cast<int32_t>(inorigin.size()) ? inorigin[src - 1] : 0;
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
