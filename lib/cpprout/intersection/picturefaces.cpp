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
    // A piece thinner than a window unit has no area once its corners are rounded.
    int64_t twice = 0;
    const int32_t* of = out.faces.data() + 4 * static_cast<size_t>(i);
    const int32_t nc = of[3] > 0 ? 4 : 3;
    for (int32_t k = 0; k < nc; ++k) {
      const int32_t* p = points + 3 * static_cast<size_t>(base + of[k]);
      const int32_t* q = points + 3 * static_cast<size_t>(base + of[(k + 1) % nc]);
      twice += int64_t(p[0]) * q[1] - int64_t(q[0]) * p[1];
    }
    if (twice == 0) continue;
    for (int k = 0; k < 4; ++k) {
      const int32_t p = out.faces[4 * static_cast<size_t>(i) + k];
      faces[4 * n + k] = p > 0 ? base + p : 0;
      codes[4 * n + k] = out.edgecodes[4 * static_cast<size_t>(i) + k];
    }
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
