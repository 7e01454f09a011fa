// Operations 30 and 40 of the surface checks: faces too thin to be seen, and faces lying on
// other faces (doubled surfaces, meshes glued face to face).
#include <algorithm>
#include <cmath>
#include <vector>

#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/plotstruct.h"
#include "cpprout/intersection/boxgrid.h"
#include "cpprout/intersection/state.h"
#include "cpprout/intersection/surfacecheck.h"
#include "cpprout/model/geometry.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/services.h"

namespace {

constexpr float kParallelSine = 0.03f;

const float* wc(int32_t v) { return durchdrdata.coords.data() + 3 * static_cast<size_t>(v); }

int32_t cornercount(const int32_t* face) { return face[3] > 0 ? 4 : 3; }

// True when the face of f's corners c (n of them) is thinner than h.
bool thin(const int32_t* face, float h) {
  const int32_t n = cornercount(face);
  int32_t longest = 0;
  float best = -1.0f;
  for (int32_t k = 0; k < n; ++k) {
    const float *p = wc(face[k]), *q = wc(face[(k + 1) % n]);
    float l2 = 0;
    for (int a = 0; a < 3; ++a) l2 += (q[a] - p[a]) * (q[a] - p[a]);
    if (l2 > best) {
      best = l2;
      longest = k;
    }
  }
  const float *p0 = wc(face[longest]), *p1 = wc(face[(longest + 1) % n]);
  float u[3];
  for (int a = 0; a < 3; ++a) u[a] = p1[a] - p0[a];
  if (best < 4 * h * h) return true;
  const float len = std::sqrt(best);
  for (float& c : u) c /= len;
  for (int32_t k = 2; k < n; ++k) {
    const float* c = wc(face[(longest + k) % n]);
    float w[3], e3[3], e2[3];
    for (int a = 0; a < 3; ++a) w[a] = c[a] - p0[a];
    vectorcross(u, w, e3, 1);
    vectorcross(e3, u, e2, 1);
    const float along = vectordot(w, u);
    float off[3];
    for (int a = 0; a < 3; ++a) off[a] = w[a] - along * u[a];
    if (vectordot(off, e2) < h) return true;
  }
  return false;
}

float cross2(const float* p, const float* q) { return p[0] * q[1] - p[1] * q[0]; }

// Whether two faces that lie on each other's plane overlap in f's frame: fl and gl are
// their local corners (x, y used), fn and gn their working nodes.
bool overlapping(const float (*fl)[3], const int32_t* fn, int32_t nf, const float (*gl)[3], const int32_t* gn,
                 int32_t ng) {
  for (int32_t i = 0; i < nf; ++i)
    for (int32_t j = 0; j < ng; ++j) {
      if (fn[i] != gn[j]) continue;
      // The first shared corner decides: a side shared the other way round makes neighbours.
      const int32_t fnext = fn[(i + 1) % nf], fprev = fn[(i + nf - 1) % nf];
      const int32_t gnext = gn[(j + 1) % ng], gprev = gn[(j + ng - 1) % ng];
      if (fnext == gprev || fprev == gnext) return false;
      float Fp[2], Fn[2], Gn[2], Gp[2];
      for (int a = 0; a < 2; ++a) {
        Fp[a] = fl[(i + nf - 1) % nf][a] - fl[i][a];
        Fn[a] = fl[(i + 1) % nf][a] - fl[i][a];
        Gn[a] = gl[(j + 1) % ng][a] - gl[j][a];
        Gp[a] = gl[(j + ng - 1) % ng][a] - gl[j][a];
      }
      const float X1 = cross2(Fp, Gn), X2 = cross2(Fn, Gp), X3 = cross2(Fn, Gn), X4 = cross2(Fp, Gp);
      return (X1 < 0 || X2 > 0) &&
             ((X1 < 0 && X3 > 0) || (X4 < 0 && X2 > 0) || (X4 > 0 && X1 < 0) || (X2 > 0 && X3 < 0));
    }
  // No shared corner: apart when a side of either face has every corner of the other on
  // its outer side or on its line.
  auto separates = [](const float (*a)[3], int32_t na, const float (*b)[3], int32_t nb) {
    for (int32_t k = 0; k < na; ++k) {
      const float side[2] = {a[(k + 1) % na][0] - a[k][0], a[(k + 1) % na][1] - a[k][1]};
      bool all = true;
      for (int32_t j = 0; j < nb && all; ++j) {
        const float to[2] = {b[j][0] - a[k][0], b[j][1] - a[k][1]};
        all = cross2(side, to) <= 0;
      }
      if (all) return true;
    }
    return false;
  };
  return !separates(fl, nf, gl, ng) && !separates(gl, ng, fl, nf);
}

// The same corners, in any order: a doubled element.
bool samecorners(const int32_t* f, int32_t nf, const int32_t* g, int32_t ng) {
  if (nf != ng) return false;
  for (int32_t i = 0; i < nf; ++i)
    if (std::find(g, g + ng, f[i]) == g + ng) return false;
  return true;
}

}  // namespace

std::vector<int32_t> checksurfaceheights(float minheight) {
  const DurchdrData& d = durchdrdata;
  std::vector<int32_t> found;
  for (int32_t f = 0; f < d.facecount; ++f) {
    const int32_t* face = d.faces.data() + 5 * static_cast<size_t>(f);
    if (thin(face, minheight)) found.push_back(face[4]);
  }
  msgidf(63779, static_cast<int32_t>(found.size()));
  if (found.empty()) return found;
  StructureContainer& s = festruct;
  if (static_cast<int32_t>(s.elemselect.size()) < s.elemcount + 1) s.elemselect.resize(static_cast<size_t>(s.elemcount) + 1, 0);
  const std::vector<int32_t> own = s.elemselect;
  std::fill(s.elemselect.begin(), s.elemselect.end(), 0);
  for (int32_t i : found) s.elemselect[i] = 1;
  saveselectionset(s, 0, 3);
  markselectionchanged();
  applyplotstruct();
  s.elemselect = own;
  return found;
}

std::vector<int32_t> findsurfacesonsurfaces(float eps) {
  DurchdrData& d = durchdrdata;
  const int32_t count = d.facecount;
  std::vector<float> boxes(6 * static_cast<size_t>(count)), normals(3 * static_cast<size_t>(count));
  for (int32_t f = 0; f < count; ++f) {
    const int32_t* face = d.faces.data() + 5 * static_cast<size_t>(f);
    float* b = boxes.data() + 6 * static_cast<size_t>(f);
    for (int a = 0; a < 3; ++a) {
      b[2 * a] = 3.0e38f;
      b[2 * a + 1] = -3.0e38f;
    }
    for (int32_t k = 0; k < cornercount(face); ++k)
      for (int a = 0; a < 3; ++a) {
        b[2 * a] = std::min(b[2 * a], wc(face[k])[a]);
        b[2 * a + 1] = std::max(b[2 * a + 1], wc(face[k])[a]);
      }
    trianglenormal(d.coords.data(), normals.data() + 3 * static_cast<size_t>(f), face[0], face[1], face[2], 1);
  }
  BoxGrid grid;
  grid.build(boxes, count);
  const FaceScan scan(count);
  std::vector<int32_t> found, candidates;
  for (int32_t f = 0; f + 1 < count; ++f) {
    if (!scan.next(f, static_cast<int32_t>(found.size()))) break;
    float box[6], origin[3], frame[9];
    if (faceframe(f, d.coords.data(), box, origin, frame) != 0) continue;
    const int32_t* ff = d.faces.data() + 5 * static_cast<size_t>(f);
    const int32_t nf = cornercount(ff);
    float fl[4][3], flo[3] = {3.0e38f, 3.0e38f, 3.0e38f}, fhi[3] = {-3.0e38f, -3.0e38f, -3.0e38f};
    for (int32_t k = 0; k < nf; ++k) {
      tolocal(wc(ff[k]), origin, frame, fl[k]);
      for (int a = 0; a < 3; ++a) {
        flo[a] = std::min(flo[a], fl[k][a]);
        fhi[a] = std::max(fhi[a], fl[k][a]);
      }
    }
    const float* bf = boxes.data() + 6 * static_cast<size_t>(f);
    float* nfv = normals.data() + 3 * static_cast<size_t>(f);
    // The boxes are compared widened by eps: two parallel faces eps apart along an axis
    // have boxes that do not meet, yet lie on each other.
    float wide[6];
    for (int a = 0; a < 3; ++a) {
      wide[2 * a] = bf[2 * a] - eps;
      wide[2 * a + 1] = bf[2 * a + 1] + eps;
    }
    grid.query(wide, candidates);
    for (int32_t g : candidates) {
      if (g <= f) continue;
      const float* bg = boxes.data() + 6 * static_cast<size_t>(g);
      bool apart = false;
      for (int a = 0; a < 3; ++a) apart = apart || wide[2 * a] > bg[2 * a + 1] || bg[2 * a] > wide[2 * a + 1];
      if (apart) continue;
      float* ngv = normals.data() + 3 * static_cast<size_t>(g);
      float c[3];
      if (vectorcross(nfv, ngv, c, 0) > kParallelSine) continue;
      int32_t* gf = d.faces.data() + 5 * static_cast<size_t>(g);
      const int32_t ng = cornercount(gf);
      if (vectordot(nfv, ngv) < 0) {
        // Turned to f's orientation in the working copy, for the rest of the run.
        std::swap(gf[1], gf[ng == 4 ? 3 : 2]);
        for (int a = 0; a < 3; ++a) ngv[a] = -ngv[a];
      }
      float gl[4][3], glo[3] = {3.0e38f, 3.0e38f, 3.0e38f}, ghi[3] = {-3.0e38f, -3.0e38f, -3.0e38f};
      for (int32_t k = 0; k < ng; ++k) {
        tolocal(wc(gf[k]), origin, frame, gl[k]);
        for (int a = 0; a < 3; ++a) {
          glo[a] = std::min(glo[a], gl[k][a]);
          ghi[a] = std::max(ghi[a], gl[k][a]);
        }
      }
      if (!(glo[2] <= eps && ghi[2] >= -eps)) continue;
      if (glo[0] > fhi[0] || flo[0] > ghi[0] || glo[1] > fhi[1] || flo[1] > ghi[1]) continue;
      // A doubled element (the same corners) is a surface on a surface as well.
      if (!samecorners(ff, nf, gf, ng) && !overlapping(fl, ff, nf, gl, gf, ng)) continue;
      found.push_back(ff[4]);
      found.push_back(gf[4]);
    }
  }
  msgidf(63779, static_cast<int32_t>(found.size()));
  if (!found.empty()) {
    saveasset3(found);
    plotelementoutlines(found, 2, "durchdr");
  }
  scan.finish();
  return found;
}
