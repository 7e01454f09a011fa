#include "cpprout/graphics/facenormals.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "cpprout/framework/parallel.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/state.h"
#include "cpprout/model/structure.h"

void resetshadingsettings() { graphicsstate.shadingsettings = ShadingSettings{}; }

int32_t edgeanglethreshold(int32_t angle) {
  return static_cast<int32_t>(1000.0 * std::sin(angle * 3.1416 / 180.0));
}

namespace {

int32_t corners(const int32_t* face) { return face[2] == 0 ? 2 : (face[3] == 0 ? 3 : 4); }

// Unit normal of the first three points of a face (zero for a line or a degenerate face).
void facenormal(const float* coords, const int32_t* face, float* out) {
  out[0] = out[1] = out[2] = 0;
  if (face[2] == 0) return;
  const float* a = coords + 3 * static_cast<size_t>(face[0]);
  const float* b = coords + 3 * static_cast<size_t>(face[1]);
  const float* c = coords + 3 * static_cast<size_t>(face[2]);
  const double u[3] = {double(b[0]) - a[0], double(b[1]) - a[1], double(b[2]) - a[2]};
  const double v[3] = {double(c[0]) - a[0], double(c[1]) - a[1], double(c[2]) - a[2]};
  const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                       u[0] * v[1] - u[1] * v[0]};
  const double l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  if (l <= 1e-20) return;
  for (int k = 0; k < 3; ++k) out[k] = static_cast<float>(n[k] / l);
}

// Corner of face f whose point is p, -1 when none.
int32_t cornerof(const int32_t* face, int32_t p) {
  for (int32_t k = 0; k < corners(face); ++k)
    if (face[k] == p) return k;
  return -1;
}

// Faces at each point: compressed lists, offsets per point (the faces of point p are
// faces[offset[p]] .. faces[offset[p + 1] - 1]).
struct PointFaces {
  UninitVector<int32_t> offset;  // pointcount + 3
  UninitVector<int32_t> faces;

  void build(const int32_t* f, int32_t count, int32_t pointcount) {
    // Each point's count goes two places on, the sums one place on: offset[p + 1] is then
    // where p's faces start, and moves on with each face put there until it is where
    // p + 1's start.
    parallelassign(offset, static_cast<size_t>(pointcount) + 3, 0);
    for (int32_t i = 0; i < count; ++i)
      for (int32_t k = 0; k < corners(f + 4 * i); ++k) {
        const int32_t p = f[4 * i + k];
        if (p >= 1 && p <= pointcount) ++offset[p + 2];
      }
    for (int32_t p = 2; p <= pointcount + 1; ++p) offset[p + 1] += offset[p];
    // Every place is written below; filled first on the cores, the pages are made there.
    parallelassign(faces, static_cast<size_t>(offset[pointcount + 2]), 0);
    for (int32_t i = 0; i < count; ++i)
      for (int32_t k = 0; k < corners(f + 4 * i); ++k) {
        const int32_t p = f[4 * i + k];
        if (p >= 1 && p <= pointcount) faces[offset[p + 1]++] = i;
      }
  }

  // f(j, g, m, c) for each face j (points g, m corners) of point a but face i that has a
  // plane and holds point `at`, c the corner of g at it.
  template <class F>
  void others(const int32_t* all, int32_t i, int32_t a, int32_t at, F&& f) const {
    for (int32_t q = offset[a]; q < offset[a + 1]; ++q) {
      const int32_t j = faces[q];
      if (j == i) continue;
      const int32_t* g = all + 4 * j;
      const int32_t m = corners(g);
      if (m < 3) continue;
      const int32_t c = cornerof(g, at);
      if (c >= 0) f(j, g, m, c);
    }
  }
};

StructureContainer& plottedstructure() {
  return plotparams.structtype == 1 ? macrostruct : festruct;
}

// Normals computed for an earlier state of the container go.
void dropstalenormals(StructureContainer& s) {
  if (s.normalrevision == s.revision()) return;
  s.facenormals.clear();
  s.nodenormals.clear();
  s.facecornerentry.clear();
  s.cornernormals.clear();
  s.normalangle = 0;
  s.normalrevision = s.revision();
}

void computefacenormals(StructureContainer& s) {
  const int32_t n = s.facecount;
  s.facenormals.assign(3 * static_cast<size_t>(n), 0.0f);
  for (int32_t i = 0; i < n; ++i)
    facenormal(s.coords.data(), s.facepointnums.data() + 4 * i, s.facenormals.data() + 3 * i);
}

}  // namespace

void faceedgeangles(const float* coords, const int32_t* faces, int32_t* codes, int32_t count,
                    int32_t pointcount) {
  if (count <= 0) return;
  PointFaces pf;
  pf.build(faces, count, pointcount);
  // Each face's normal, then each face's own codes from its neighbours' normals: faces are
  // independent of one another in both, so they are shared out over the cores.
  constexpr size_t kGrain = 16384;
  std::vector<float> normals(3 * static_cast<size_t>(count));
  parallelranges(static_cast<size_t>(count), kGrain, [&](size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) facenormal(coords, faces + 4 * i, normals.data() + 3 * i);
  });
  parallelranges(static_cast<size_t>(count), kGrain, [&](size_t from, size_t to) {
    for (auto i = static_cast<int32_t>(from); i < static_cast<int32_t>(to); ++i) {
      const int32_t* f = faces + 4 * i;
      const int32_t n = corners(f);
      if (n < 3) continue;
      for (int32_t k = 0; k < n; ++k) {
        if (codes[4 * i + k] < 0) continue;
        const int32_t a = f[k], b = f[(k + 1) % n];
        if (a < 1 || a > pointcount || b < 1 || b > pointcount) continue;
        // Other faces holding the edge a-b, in either direction.
        int32_t others = 0, other = -1, samedir = 0;
        pf.others(faces, i, a, a, [&](int32_t j, const int32_t* g, int32_t m, int32_t c) {
          if (g[(c + 1) % m] == b) {
            ++others;
            other = j;
            samedir = 1;
          } else if (g[(c + m - 1) % m] == b) {
            ++others;
            other = j;
            samedir = 0;
          }
        });
        if (others == 0) {
          codes[4 * i + k] = 3000;
        } else if (others > 1) {
          codes[4 * i + k] = 5000;
        } else {
          const float* n1 = normals.data() + 3 * i;
          float n2[3];
          for (int c = 0; c < 3; ++c) n2[c] = normals[3 * other + c] * (samedir ? -1.0f : 1.0f);
          const double cs = double(n1[0]) * n2[0] + double(n1[1]) * n2[1] + double(n1[2]) * n2[2];
          const double x = double(n1[1]) * n2[2] - double(n1[2]) * n2[1];
          const double y = double(n1[2]) * n2[0] - double(n1[0]) * n2[2];
          const double z = double(n1[0]) * n2[1] - double(n1[1]) * n2[0];
          const double sn = std::min(1.0, std::sqrt(x * x + y * y + z * z));
          codes[4 * i + k] = static_cast<int32_t>(cs >= 0 ? 1000 * sn : 2000 - 1000 * sn);
        }
      }
    }
  });
}

void face_normals(int32_t angle) {
  StructureContainer& s = plottedstructure();
  if (s.facecount <= 0) return;
  dropstalenormals(s);
  if (std::abs(s.normalangle - angle) < 1 && !s.facenormals.empty() && !s.nodenormals.empty())
    return;
  if (s.facenormals.size() < 3 * static_cast<size_t>(s.facecount)) computefacenormals(s);
  if (normalsmode == 1) nodenormals(angle);
}

void nodenormals(int32_t angle) {
  StructureContainer& s = plottedstructure();
  const int32_t count = s.facecount;
  if (count <= 0) return;
  dropstalenormals(s);
  if (std::abs(s.normalangle - angle) < 1 && !s.nodenormals.empty() && !s.cornernormals.empty())
    return;
  if (s.facenormals.size() < 3 * static_cast<size_t>(count)) computefacenormals(s);
  const int32_t points = std::max(s.facepoints, s.nodecount);
  const int32_t* faces = s.facepointnums.data();
  PointFaces pf;
  pf.build(faces, count, points);
  if (s.nodenormals.empty()) {
    s.nodenormals.assign(3 * (static_cast<size_t>(points) + 1), 0.0f);
    for (int32_t p = 1; p <= points; ++p) {
      double sum[3] = {0, 0, 0};
      for (int32_t q = pf.offset[p]; q < pf.offset[p + 1]; ++q)
        for (int c = 0; c < 3; ++c) sum[c] += s.facenormals[3 * pf.faces[q] + c];
      const double l = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
      for (int c = 0; c < 3; ++c)
        s.nodenormals[3 * p + c] = static_cast<float>(l > 0.00001 ? sum[c] / l : sum[c]);
    }
  }
  s.facecornerentry.clear();
  s.cornernormals.clear();
  if (angle <= 0) {
    s.normalangle = 0;
    return;
  }
  const int32_t threshold = edgeanglethreshold(angle);
  std::vector<int32_t> codes(s.faceedgecodes.begin(), s.faceedgecodes.begin() + 4 * static_cast<size_t>(count));
  bool sharp = false;
  for (int32_t& c : codes) {
    if (c < threshold) c = -1;
    sharp = sharp || (c >= 1 && c <= 2999);
  }
  s.normalangle = angle;
  if (!sharp) return;

  s.facecornerentry.assign(static_cast<size_t>(count), 0);
  s.cornernormals.assign(12, 0.0f);  // entry 0 unused
  int32_t entries = 0;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t* f = faces + 4 * i;
    const int32_t n = corners(f);
    if (n < 3) continue;
    bool hassharp = false;
    for (int32_t k = 0; k < n; ++k) hassharp = hassharp || (codes[4 * i + k] >= 1 && codes[4 * i + k] <= 2999);
    if (!hassharp) continue;
    s.facecornerentry[i] = ++entries;
    s.cornernormals.resize(12 * (static_cast<size_t>(entries) + 1), 0.0f);
    for (int32_t k = 0; k < n; ++k) {
      const int32_t p = f[k];
      const int32_t leaving = k, arriving = (k + n - 1) % n;
      const bool smoothout = codes[4 * i + leaving] < 0, smoothin = codes[4 * i + arriving] < 0;
      float* out = s.cornernormals.data() + 12 * entries + 3 * k;
      if (smoothout && smoothin) {
        std::copy(s.nodenormals.begin() + 3 * p, s.nodenormals.begin() + 3 * p + 3, out);
        continue;
      }
      double sum[3];
      for (int c = 0; c < 3; ++c) sum[c] = s.facenormals[3 * i + c];
      int32_t added = 1;
      // Neighbours across each smooth edge run that edge the other way.
      auto addacross = [&](int32_t a, int32_t b) {
        pf.others(faces, i, a, b, [&](int32_t j, const int32_t* g, int32_t m, int32_t c) {
          if (g[(c + 1) % m] != a) return;
          for (int d = 0; d < 3; ++d) sum[d] += s.facenormals[3 * j + d];
          ++added;
        });
      };
      if (smoothout) addacross(p, f[(k + 1) % n]);
      if (smoothin) addacross(f[arriving], p);
      const double l = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
      for (int c = 0; c < 3; ++c)
        out[c] = static_cast<float>(added > 1 && l > 0.00001 ? sum[c] / l : sum[c]);
    }
  }
  if (entries == 0) {
    s.facecornerentry.clear();
    s.cornernormals.clear();
  }
}
