#include "cpprout/post/isolines.h"

#include <algorithm>
#include <cmath>

namespace {

const float* pointof(const float* coords, const int32_t* nodes, int32_t corner) {
  return coords + 3 * static_cast<size_t>(nodes[corner - 1]);
}
float valueof(const float* values, const int32_t* nodes, int32_t corner) {
  return values[nodes[corner - 1]];
}
int32_t cyclic(int32_t corner) { return (corner - 1) % 3 + 1; }

void addpoint(float* polygon, int32_t& count, const float* p) {
  std::copy(p, p + 3, polygon + 3 * count);
  ++count;
}

bool inside(float v, float lower, float upper, float t) { return lower - t < v && v <= upper + t; }

float distancexy(const float* a, const float* b) {
  return std::fabs(a[0] - b[0]) + std::fabs(a[1] - b[1]);
}
float distancexyz(const float* a, const float* b) {
  return distancexy(a, b) + std::fabs(a[2] - b[2]);
}

// The cut of one level through the triangle of corner points p and values v: the segment,
// a flag per crossed edge, and the count of crossings (2 when found). flat[k]: edge k's
// end values differ by less than 2 t (it is never crossed). isoline, isoband and the cuts
// of many levels all come through here, so that their points agree bit for bit.
inline int32_t cutcorners(const float* const p[3], const float v[3], const bool flat[3], float level, float t,
                          float* segment, int32_t* crossing) {
  int32_t stored = 0;
  for (int32_t k = 0; k < 3; ++k) {
    if (flat[k]) continue;
    const int32_t k1 = k == 2 ? 0 : k + 1;
    float a = v[k], b = v[k1];
    if (std::fabs(a - level) < t) a = level + t;
    if (std::fabs(b - level) < t) b = level + t;
    if ((level - b) * (level - a) > 0) continue;
    crossing[k] = 1;
    const float* pa = p[k];
    const float* pb = p[k1];
    const float s = (level - a) / (b - a);
    if (stored < 2)
      for (int32_t c = 0; c < 3; ++c) segment[3 * stored + c] = pa[c] + s * (pb[c] - pa[c]);
    ++stored;
  }
  return stored;
}

// The corners of a triangle as cutcorners takes them.
struct Corners {
  const float* p[3];
  float v[3];
  bool flat[3];
  float vmin, vmax;
  Corners(const float* coords, const int32_t* nodes, const float* values, float t) {
    for (int32_t k = 0; k < 3; ++k) {
      p[k] = coords + 3 * static_cast<size_t>(nodes[k]);
      v[k] = values[nodes[k]];
    }
    for (int32_t k = 0; k < 3; ++k) flat[k] = std::fabs(v[k == 2 ? 0 : k + 1] - v[k]) < 2 * t;
    vmin = std::min({1e30f, v[0], v[1], v[2]});
    vmax = std::max({-1e30f, v[0], v[1], v[2]});
  }
};

// The segment of isoline on plain arguments: isoband needs two per triangle and builds no
// struct for them.
void levelsegment(const float* coords, const int32_t* nodes, const float* values, float level,
                  float* segment, int32_t& found, float& tolerance, int32_t* crossing) {
  if (tolerance == 0) tolerance = 0.00001f;
  const float t = tolerance;
  found = 0;
  crossing[0] = crossing[1] = crossing[2] = 0;
  const Corners c(coords, nodes, values, t);
  if (c.vmin + t > level || c.vmax - t < level) return;
  found = cutcorners(c.p, c.v, c.flat, level, t, segment, crossing) == 2 ? 1 : 0;
}

}  // namespace

void levelcut(const IsoTriangle& tri, float level, LevelCut& cut) {
  float tolerance = tri.tolerance;
  levelsegment(tri.coords, tri.nodes, tri.values, level, cut.segment, cut.found, tolerance, cut.crossing);
}

int32_t levelsegments(const float* points, const float* values, const int32_t* corners, const float* levels,
                      int32_t count, float tolerance, float* segments) {
  const float t = tolerance == 0 ? 0.00001f : tolerance;
  const Corners c(points, corners, values, t);
  int32_t found = 0;
  for (int32_t k = 0; k < count; ++k) {
    const float level = levels[k];
    if (c.vmin + t > level || c.vmax - t < level) continue;
    int32_t crossing[3] = {0, 0, 0};
    found += cutcorners(c.p, c.v, c.flat, level, t, segments + 6 * found, crossing) == 2 ? 1 : 0;
  }
  return found;
}

void isoline(IsoTriangle& tri) {
  levelsegment(tri.coords, tri.nodes, tri.values, tri.level, tri.segment, tri.found,
               tri.tolerance, tri.crossing);
}

namespace {

// The band polygon (3 points or none, not closed) when the segment of one level passes
// through corner (1..3); distance is the coincidence distance in x and y.
void isobandcorner(const float* coords, const int32_t* nodes, const float* segment,
                   const int32_t* crossing, const float* values, float lower, float upper,
                   float tolerance, float* polygon, int32_t& count, int32_t corner,
                   float distance) {
  count = 0;
  const int32_t c = corner, c1 = cyclic(c + 1), c2 = cyclic(c + 2);
  const float* pc = pointof(coords, nodes, c);
  const float* p1 = pointof(coords, nodes, c1);
  const float* p2 = pointof(coords, nodes, c2);
  auto near = [&](const float* p) {
    return distancexy(p, segment) < distance || distancexy(p, segment + 3) < distance;
  };
  auto isin = [&](int32_t k) { return inside(valueof(values, nodes, k), lower, upper, tolerance); };
  auto whole = [&]() {
    addpoint(polygon, count, pc);
    addpoint(polygon, count, p1);
    addpoint(polygon, count, p2);
  };
  if (near(p1)) {
    if (isin(c2)) whole();
    return;
  }
  if (near(p2)) {
    if (isin(c1)) whole();
    return;
  }
  if (crossing[c1 - 1]) {
    // The point of the segment away from corner c.
    const float* x = distancexy(segment + 3, pc) < distance ? segment : segment + 3;
    addpoint(polygon, count, pc);
    if (isin(c1)) {
      addpoint(polygon, count, p1);
      addpoint(polygon, count, x);
    } else {
      addpoint(polygon, count, x);
      addpoint(polygon, count, p2);
    }
    return;
  }
  if (isin(c1)) whole();
}

}  // namespace

void isoband(IsoTriangle& tri, const LevelCut* lowercut, const LevelCut* uppercut) {
  const float *coords = tri.coords, *values = tri.values;
  const int32_t* nodes = tri.nodes;
  const float tolerance = tri.tolerance;
  float* polygon = tri.polygon;
  float &lower = tri.lower, &upper = tri.upper;
  int32_t& count = tri.count;
  count = 0;
  if (lower > upper) {
    std::swap(lower, upper);
    std::swap(lowercut, uppercut);
  }
  const float A = lower, B = upper, t = tolerance;
  const float v1 = valueof(values, nodes, 1), v2 = valueof(values, nodes, 2),
              v3 = valueof(values, nodes, 3);
  const float vmin = std::min({1e30f, v1, v2, v3}), vmax = std::max({-1e30f, v1, v2, v3});
  const float* c1 = pointof(coords, nodes, 1);
  const float* c2 = pointof(coords, nodes, 2);
  const float* c3 = pointof(coords, nodes, 3);
  auto close = [&]() {
    if (count == 0) return;
    std::copy(polygon, polygon + 3, polygon + 3 * count);
    ++count;
  };
  if (vmin > A - t && vmax < B + t) {
    addpoint(polygon, count, c1);
    addpoint(polygon, count, c2);
    addpoint(polygon, count, c3);
    close();
    return;
  }
  if (vmin > B || vmax < A) return;
  const float e = (std::fabs(c1[0] - c3[0]) + std::fabs(c1[1] - c3[1])) / 100;
  LevelCut own[2];
  if (lowercut == nullptr || uppercut == nullptr) {
    levelcut(tri, A, own[0]);
    levelcut(tri, B, own[1]);
    lowercut = &own[0];
    uppercut = &own[1];
  }
  const float *sa = lowercut->segment, *sb = uppercut->segment;
  const int32_t fa = lowercut->found, fb = uppercut->found;
  const int32_t *ca = lowercut->crossing, *cb = uppercut->crossing;
  if (fa && fb) {
    if (A <= v1 && v1 <= B) {
      const float* first = ca[0] ? sa : sb;
      const float* other = ca[0] ? sb : sa;
      addpoint(polygon, count, c1);
      addpoint(polygon, count, first);
      addpoint(polygon, count, first + 3);
      addpoint(polygon, count, other);
      addpoint(polygon, count, other + 3);
    } else {
      const bool below = v1 < A;
      const float* I = below ? sa : sb;
      const float* J = below ? sb : sa;
      const int32_t* ci = below ? ca : cb;
      const int32_t* cj = below ? cb : ca;
      addpoint(polygon, count, I);
      if (ci[0] && !cj[0]) addpoint(polygon, count, c2);
      addpoint(polygon, count, J);
      addpoint(polygon, count, J + 3);
      if (ci[0] && cj[0] && cj[1] && !ci[1]) addpoint(polygon, count, c3);
      addpoint(polygon, count, I + 3);
    }
    close();
    return;
  }
  if (!fa && !fb) return;
  const float* S = fb ? sb : sa;
  const int32_t* cs = fb ? cb : ca;
  for (int32_t k = 1; k <= 3; ++k) {
    const float* pk = pointof(coords, nodes, k);
    if (distancexyz(pk, S) < e || distancexyz(pk, S + 3) < e) {
      isobandcorner(coords, nodes, S, cs, values, A, B, t, polygon, count, k, e);
      close();
      return;
    }
  }
  if (inside(v1, A, B, t)) {
    addpoint(polygon, count, c1);
    if (cs[0]) {
      addpoint(polygon, count, S);
      addpoint(polygon, count, S + 3);
      if (cs[1]) addpoint(polygon, count, c3);
    } else {
      addpoint(polygon, count, c2);
      addpoint(polygon, count, S);
      addpoint(polygon, count, S + 3);
    }
  } else if (!cs[0]) {
    addpoint(polygon, count, S);
    addpoint(polygon, count, c3);
    addpoint(polygon, count, S + 3);
  } else {
    addpoint(polygon, count, S);
    addpoint(polygon, count, c2);
    if (!cs[1]) addpoint(polygon, count, c3);
    addpoint(polygon, count, S + 3);
  }
  close();
}
