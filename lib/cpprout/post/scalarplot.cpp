#include "cpprout/post/scalarplot.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>

#include "cpprout/framework/journal.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/parallel.h"
#include "cpprout/framework/state.h"
#include "cpprout/framework/waitcursor.h"
#include "cpprout/graphics/colorbar.h"
#include "cpprout/graphics/resultbatch.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/postscript.h"
#include "cpprout/graphics/plottednodes.h"
#include "cpprout/graphics/primitives.h"
#include "cpprout/graphics/psprimitives.h"
#include "cpprout/graphics/quickview.h"
#include "cpprout/graphics/services.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/stencilplot.h"
#include "cpprout/graphics/structplot.h"
#include "cpprout/graphics/surface.h"
#include "cpprout/graphics/view.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"
#include "cpprout/post/colourclasses.h"
#include "cpprout/post/isolines.h"
#include "cpprout/post/scalarfield.h"
#include "cpprout/post/state.h"
#include "cpprout/post/surfacevalues.h"
#include "cpprout/post/vectorplot.h"

namespace {

const float* pointat(const float* points, int32_t p) { return points + 3 * static_cast<size_t>(p); }

// The plots' own painter on the screen: OpenGL pictures kept beside the open list (lines
// and fills in runs by colour, the fills behind their own lines). One pass of the edges and
// segments is enough: the stencil marks of the face-by-face method are what the runs'
// polygon offset replaces.
class ScreenPainter : public ScalarPainter {
 public:
  ResultBatch batch;
  void edges(const float* points, const int32_t* face, const int32_t* codes, int32_t sides,
             int32_t stencil) override {
    if (stencil == 1) return;
    for (int32_t i = 0; i < sides; ++i) {
      if (codes[i] < 0) continue;
      const int32_t j = (i == sides - 1 && sides > 1) ? 0 : i + 1;
      batch.line(pointat(points, face[i]), pointat(points, face[j]), drawcolour, 0);
    }
  }
  void segments(const float* segs, int32_t count, const int32_t* colours, int32_t stencil) override {
    if (stencil == 1) return;
    for (int32_t k = 0; k < count; ++k) batch.line(segs + 6 * k, segs + 6 * k + 3, colours[k], 1);
  }
  void band(const float* corners, int32_t count, int32_t colour) override {
    batch.polygon(corners, std::min(count, 5), colour);
  }
  void fill(const float* points, const int32_t* face, int32_t colour, const float* normal) override {
    batch.triangle(pointat(points, face[0]), pointat(points, face[1]), pointat(points, face[2]), colour, normal);
    if (face[3] != 0)
      batch.triangle(pointat(points, face[2]), pointat(points, face[3]), pointat(points, face[0]), colour, normal);
  }
};

// The plots' own painter on paper: the PostScript page, where window holds the integer
// window points of the point numbers.
class PagePainter : public ScalarPainter {
 public:
  const int32_t* window = nullptr;
  void edges(const float*, const int32_t* face, const int32_t* codes, int32_t, int32_t stencil) override {
    if (stencil == 1) return;
    psfaceedges(window, face, codes);
  }
  void segments(const float* segs, int32_t count, const int32_t* colours, int32_t stencil) override {
    if (stencil == 1) return;
    // pssegments counts from 1.
    std::vector<float> one(6 * (static_cast<size_t>(count) + 1), 0.0f);
    std::copy(segs, segs + 6 * static_cast<size_t>(count), one.begin() + 6);
    std::vector<int32_t> c(static_cast<size_t>(count) + 1, 1);
    std::copy(colours, colours + count, c.begin() + 1);
    pssegments(one.data(), count, c.data());
  }
  void band(const float* corners, int32_t count, int32_t colour) override {
    const int32_t quad[4] = {1, 2, 3, count >= 4 ? 4 : 0};
    const int32_t tail[4] = {1, 4, 5, 0};
    static constexpr int32_t kHidden[4] = {-1, -1, -1, -1};
    int32_t w[18] = {};
    for (int32_t k = 0; k < count && k < 5; ++k)
      for (int32_t c = 0; c < 3; ++c) w[3 * (k + 1) + c] = static_cast<int32_t>(std::lround(corners[3 * k + c]));
    psface(w, quad, kHidden, colour);
    if (count == 5) psface(w, tail, kHidden, colour);
  }
  void fill(const float*, const int32_t* face, int32_t colour, const float*) override {
    static constexpr int32_t kHidden[4] = {-1, -1, -1, -1};
    psface(window, face, kHidden, colour);
  }
};

// The scalar-field selection (visibility flags) made again as a copy of the element
// selection when it is missing or of another count.
void remakevisibility(const StructureContainer& s) {
  if (!scalarselection.empty() && scalarselectioncount == s.elemcount &&
      static_cast<int32_t>(scalarselection.size()) > s.elemcount)
    return;
  scalarselection.assign(static_cast<size_t>(std::max(s.elemcount, 0)) + 1, 0);
  for (int32_t e = 1; e <= s.elemcount && e < static_cast<int32_t>(s.elemselect.size()); ++e)
    scalarselection[static_cast<size_t>(e)] = s.elemselect[static_cast<size_t>(e)];
  scalarselectioncount = s.elemcount;
}

bool visibleelement(int32_t e) {
  return e >= 0 && e < static_cast<int32_t>(scalarselection.size()) && scalarselection[static_cast<size_t>(e)] > 0;
}

bool allequal(float lo, float hi) { return (std::fabs(hi) + std::fabs(lo)) / 1000.0f > hi - lo; }

// The points of the faces, moved to the deformed shape when the settings ask for it and a
// node vector field of the nodes themselves exists.
// Node vectors hold two vectors per node; the first one moves the node.
bool deformedpoints(const StructureContainer& s, int32_t count) {
  const VectorFieldState& v = vectorstate;
  return scalarstate.deformedplot && count == s.nodecount && v.vectorkind == 1 &&
         v.nodevectors.size() >= 6 * (static_cast<size_t>(count) + 1);
}
std::vector<float> facepoints(const StructureContainer& s, int32_t count) {
  std::vector<float> pts(3 * (static_cast<size_t>(count) + 1), 0.0f);
  std::copy_n(s.coords.begin(), std::min(pts.size(), s.coords.size()), pts.begin());
  const VectorFieldState& v = vectorstate;
  if (deformedpoints(s, count))
    for (size_t i = 3; i < pts.size(); ++i) pts[i] += v.multiplier * v.nodevectors[6 * (i / 3) + i % 3];
  return pts;
}

// The feature-edge codes: every code below the threshold of the plot's feature angle hidden
// (smalledgethreshold the smallest code shown, every code when the option is off).
int32_t smalledgethreshold() {
  const int32_t a = plotparams.edgeangle;
  if (!scalarstate.edgeson || a <= 0) return INT32_MIN;
  return static_cast<int32_t>(1000.0 * std::sin(a * 3.14159265358979 / 180.0));
}
void hidesmalledges(int32_t* codes, size_t count, int32_t threshold) {
  for (size_t k = 0; k < count; ++k)
    if (codes[k] < threshold) codes[k] = -1;
}
void hidesmalledges(std::vector<int32_t>& codes) { hidesmalledges(codes.data(), codes.size(), smalledgethreshold()); }

// How a point the face order added (a corner of a piece) takes a value: from three corners
// of its own face (the piece's origin), by its place in the window plane in the triangle of
// the face that holds it, or, for a point a rounding put just outside the face, in the
// nearest one with the weights clamped to it: each point takes the values of its own face,
// whatever values a picture gives the face's corners.
struct PointWeights {
  int32_t corner[3] = {0, 0, 0};
  float weight[3] = {1, 0, 0};
};

// The weights of the points original + 1 .. pf.pointcount.
std::vector<PointWeights> pieceweights(const PictureFaces& pf, int32_t original, const StructureContainer& s) {
  std::vector<PointWeights> out(static_cast<size_t>(std::max(pf.pointcount - original, 0)));
  std::vector<char> done(out.size(), 0);
  const int32_t* w = pf.points;
  for (int32_t q = 0; q < pf.facecount; ++q) {
    const int32_t o = pf.origins[q];
    if (o < 1 || o > s.facecount) continue;
    const int32_t* of = s.facepointnums.data() + 4 * static_cast<size_t>(o - 1);
    for (int32_t k = 0; k < 4; ++k) {
      const int32_t p = pf.faces[4 * q + k];
      if (p <= original || p > pf.pointcount || done[static_cast<size_t>(p - original - 1)]) continue;
      done[static_cast<size_t>(p - original - 1)] = 1;
      PointWeights& pw = out[static_cast<size_t>(p - original - 1)];
      pw.corner[0] = pw.corner[1] = pw.corner[2] = of[0];
      const double px = w[3 * p], py = w[3 * p + 1];
      double best = -1e300;
      for (int32_t t = 0; t < (of[3] == 0 ? 1 : 2); ++t) {
        const int32_t a = of[0], b = of[t + 1], c = of[t + 2];
        const double ax = w[3 * a], ay = w[3 * a + 1], bx = w[3 * b], by = w[3 * b + 1];
        const double cx = w[3 * c], cy = w[3 * c + 1];
        const double d = (bx - ax) * (cy - ay) - (cx - ax) * (by - ay);
        if (std::fabs(d) < 1e-9) continue;
        const double l1 = ((px - ax) * (cy - ay) - (cx - ax) * (py - ay)) / d;
        const double l2 = ((bx - ax) * (py - ay) - (px - ax) * (by - ay)) / d;
        const double l[3] = {std::max(1 - l1 - l2, 0.0), std::max(l1, 0.0), std::max(l2, 0.0)};
        const double least = std::min({1 - l1 - l2, l1, l2});
        if (least <= best) continue;
        best = least;
        const int32_t corners[3] = {a, b, c};
        for (int32_t j = 0; j < 3; ++j) {
          pw.corner[j] = corners[j];
          pw.weight[j] = static_cast<float>(l[j] / (l[0] + l[1] + l[2]));
        }
      }
    }
  }
  return out;
}

// Numbers of the values at the points 1..count (flags > 0 select, null all) into the open
// list, with the decimals of the settings.
void plotvalues(const float* points, const int32_t* flags, int32_t count, const float* values) {
  PrimitivePlot args;
  args.points = points;
  args.flags = flags;
  args.count = count;
  args.fvalues = values;
  args.floats = 1;
  args.decimals = scalarstate.annotdigits;
  plotnumbers(args);
}

// The first data set with a factor other than 0; -1 when none.
int32_t firstfactorset() {
  for (int32_t s = 0; s < poststore.setcount() && s < static_cast<int32_t>(casefactors.size()); ++s)
    if (casefactors[static_cast<size_t>(s)] != 0) return s;
  return -1;
}

// The colour bands of a node field on screen as whole triangles through a band texture
// (ResultPicture::Banded): possible when the inner limits (1 .. size - 2) step equally, so
// that each inner limit falls on a texel boundary. K texels per class, the outer bands as
// many texels as they are wide (their far ends, beyond the field's values, to within half a
// texel), a transparent texel at each end and up to the next power of two. A value v has
// the coordinate (origin + (v - limits[1]) / width) / texels. False when the limits do not
// allow it (then the bands are cut piece by piece).
struct BandTexture {
  std::vector<uint8_t> texels;
  double first = 0, width = 1, origin = 0, count = 1;
  float coord(float v) const { return static_cast<float>((origin + (v - first) / width) / count); }
};
bool bandtexture(const float* limits, const int32_t* colours, int32_t size, float t, BandTexture& out) {
  constexpr int32_t kMaxTexels = 4096;
  const int32_t n = size - 3;  // inner classes
  if (n < 1) return false;
  const double first = limits[1], step = (static_cast<double>(limits[size - 2]) - first) / n;
  if (!(step > 0)) return false;
  for (int32_t k = 0; k + 1 < size; ++k)
    if (!(limits[k + 1] > limits[k])) return false;
  for (int32_t k = 2; k < size - 2; ++k)
    if (std::fabs(limits[k] - (first + (k - 1) * step)) > 1e-4 * step) return false;
  const double below = (first - limits[0]) / step, above = (limits[size - 1] - static_cast<double>(limits[size - 2])) / step;
  int32_t K = 256;
  auto needed = [&](int32_t k) {
    return static_cast<double>(std::ceil(below * k)) + static_cast<double>(n) * k + std::ceil(above * k) + 2;
  };
  while (K > 1 && needed(K) > kMaxTexels) K = K / 2;
  if (needed(K) > kMaxTexels) return false;
  const int32_t low = static_cast<int32_t>(std::ceil(below * K)) + 1;
  int32_t count = 1;
  while (count < needed(K)) count *= 2;
  out.first = first;
  out.width = step / K;
  out.origin = low;
  out.count = count;
  out.texels.assign(4 * static_cast<size_t>(count), 0);
  // The outer bands are left out when narrower than 2 t, as the cut bands are.
  const bool firstband = limits[1] - limits[0] >= 2 * t;
  const bool lastband = limits[size - 1] - limits[size - 2] >= 2 * t;
  for (int32_t i = 1; i + 1 < count; ++i) {
    const double u = i + 0.5 - low;  // in texels from limits[1]
    const double v = first + u * out.width;
    if (v < limits[0] || v > limits[size - 1]) continue;
    int32_t k = u < 0 ? 0 : std::min(1 + static_cast<int32_t>(u / K), size - 2);
    if ((k == 0 && !firstband) || (k == size - 2 && !lastband)) continue;
    const int32_t c = std::clamp(colours[k], 0, 255);
    uint8_t* texel = out.texels.data() + 4 * static_cast<size_t>(i);
    std::copy(colourtable[c], colourtable[c] + 3, texel);
    texel[3] = 255;
  }
  return true;
}

}  // namespace

void splitquad(const float* v, int32_t tri[2][3]) {
  if (std::fabs(v[0] - v[2]) <= std::fabs(v[1] - v[3])) {
    const int32_t a[2][3] = {{0, 1, 2}, {0, 2, 3}};
    std::memcpy(tri, a, sizeof a);
  } else {
    const int32_t a[2][3] = {{1, 3, 0}, {3, 1, 2}};
    std::memcpy(tri, a, sizeof a);
  }
}

float offlimit(float value, const float* limits, int32_t size, float t) {
  for (int32_t k = 1; k <= size - 2; ++k)
    if (std::fabs(value - limits[k]) < 15.0f * t) return value - 15.0f * t;
  return value;
}

std::vector<float> patchfactors() {
  std::vector<float> factors;
  if (!scalarstate.nomeanvalue) return factors;
  const int32_t first = firstfactorset();
  const ResultSet* f = first >= 0 ? &poststore.sets[static_cast<size_t>(first)] : nullptr;
  if (f == nullptr || (f->kind != 3 && f->kind != 20)) {
    scalarstate.nomeanvalue = 0;
    msgid(63620);
    return factors;
  }
  factors.assign(static_cast<size_t>(poststore.setcount()), 0.0f);
  for (int32_t s = 0; s < poststore.setcount() && s < static_cast<int32_t>(casefactors.size()); ++s) {
    const ResultSet& set = poststore.sets[static_cast<size_t>(s)];
    if ((set.kind == 3 || set.kind == 20) && set.valuecount == f->valuecount &&
        (f->kind != 20 || (set.kind == 20 && set.points == f->points)))
      factors[static_cast<size_t>(s)] = casefactors[static_cast<size_t>(s)];
  }
  return factors;
}

// The banded picture's triangles and sides, in the order of the faces, as the face loop of
// plot_scalars would give them: of each face within the points whose element is selected
// and whose first two corners differ, the triangles when its element is shown
// (quadrilaterals split as splitquad splits them by the values) and the sides whose codes
// are shown; of a line face its side. Made on the cores: each range of faces is counted,
// then written at its place.
void bandedfaces(const StructureContainer& s, const float* P, int32_t points, int32_t threshold,
                 const std::vector<float>& values, ResultPicture::Banded& b) {
  struct Face {
    uint32_t corners[6];
    uint32_t sides[8];
    int32_t ncorners = 0, nsides = 0;
  };
  auto faceof = [&](size_t q, Face& f) {
    f.ncorners = f.nsides = 0;
    const int32_t* face = s.facepointnums.data() + 4 * q;
    int32_t code[4];
    std::copy_n(s.faceedgecodes.data() + 4 * q, 4, code);
    hidesmalledges(code, 4, threshold);
    bool inside = face[0] >= 1 && face[1] >= 1 && face[0] <= points && face[1] <= points;
    for (int32_t k = 2; k < 4; ++k) inside = inside && face[k] >= 0 && face[k] <= points;
    if (!inside) return;
    auto sides = [&](int32_t n) {
      for (int32_t i = 0; i < n; ++i) {
        if (code[i] < 0) continue;
        const int32_t j = (i == n - 1 && n > 1) ? 0 : i + 1;
        f.sides[f.nsides++] = static_cast<uint32_t>(face[i]);
        f.sides[f.nsides++] = static_cast<uint32_t>(face[j]);
      }
    };
    if (face[2] == 0) return sides(1);
    const int32_t e = s.faceelem[q];
    if (e < 1 || e > s.elemcount || e >= static_cast<int32_t>(s.elemselect.size()) ||
        s.elemselect[static_cast<size_t>(e)] <= 0)
      return;
    const int32_t n = face[3] == 0 ? 3 : 4;
    if (std::equal(pointat(P, face[0]), pointat(P, face[0]) + 3, pointat(P, face[1]))) return;
    if (visibleelement(e)) {
      float v[4] = {};
      for (int32_t k = 0; k < n; ++k) v[k] = values[static_cast<size_t>(face[k])];
      int32_t tri[2][3] = {{0, 1, 2}, {0, 0, 0}};
      if (n == 4) splitquad(v, tri);
      for (int32_t r = 0; r < (n == 4 ? 2 : 1); ++r)
        for (int32_t c = 0; c < 3; ++c) f.corners[f.ncorners++] = static_cast<uint32_t>(face[tri[r][c]]);
    }
    sides(n);
  };
  constexpr size_t kGrain = 16384;
  const size_t faces = static_cast<size_t>(std::max(s.facecount, 0));
  const size_t ranges = faces == 0 ? 0 : (faces - 1) / kGrain + 1;
  // Where each range's triangles and sides start.
  std::vector<size_t> corners(ranges + 1, 0), sides(ranges + 1, 0);
  parallelranges(faces, kGrain, [&](size_t from, size_t to) {
    Face f;
    size_t c = 0, d = 0;
    for (size_t q = from; q < to; ++q) {
      faceof(q, f);
      c += static_cast<size_t>(f.ncorners);
      d += static_cast<size_t>(f.nsides);
    }
    corners[from / kGrain + 1] = c;
    sides[from / kGrain + 1] = d;
  });
  for (size_t r = 0; r < ranges; ++r) {
    corners[r + 1] += corners[r];
    sides[r + 1] += sides[r];
  }
  b.indices.resize(corners[ranges]);
  b.sides.resize(sides[ranges]);
  parallelranges(faces, kGrain, [&](size_t from, size_t to) {
    uint32_t* c = b.indices.data() + corners[from / kGrain];
    uint32_t* d = b.sides.data() + sides[from / kGrain];
    Face f;
    for (size_t q = from; q < to; ++q) {
      faceof(q, f);
      c = std::copy_n(f.corners, f.ncorners, c);
      d = std::copy_n(f.sides, f.nsides, d);
    }
  });
}

namespace {

// The class limits of a plot, their colours and the tolerance of a level.
struct ClassLimits {
  std::vector<float> limits;
  std::vector<int32_t> colours;
  int32_t size = 0;
  float t = 0;
  // With the limits in ascending order the levels and bands near a triangle's values are
  // found by bisection; else all are asked.
  bool ascending = false;
  // The first k in [lo, hi) for which before(k) is false, with ascending limits; else lo.
  template <class Before>
  int32_t firstof(int32_t lo, int32_t hi, Before&& before) const {
    if (!ascending) return lo;
    while (lo < hi) {
      const int32_t mid = lo + (hi - lo) / 2;
      if (before(mid)) lo = mid + 1;
      else hi = mid;
    }
    return lo;
  }
  float limit(int32_t k) const { return limits[static_cast<size_t>(k)]; }
};

// The class tables of the settings as the contour plot takes them (built when missing);
// false when there are none.
bool contourclasses(ClassLimits& cl) {
  const ScalarFieldState& sf = scalarstate;
  if (sf.classtablesize < 3) buildcolourclasses();
  if (sf.classtablesize < 3 || static_cast<int32_t>(sf.classlimits.size()) < sf.classtablesize) return false;
  cl.size = sf.classtablesize;
  cl.limits = sf.classlimits;
  cl.colours = sf.classcolours;
  cl.t = (cl.limit(2) - cl.limit(1)) / 10000.0f;
  if (cl.t == 0) cl.t = 1e-5f;
  cl.ascending = std::is_sorted(cl.limits.begin(), cl.limits.begin() + cl.size);
  return true;
}

// The faces of the page in their drawing order, with hidden parts cut away where the face
// order asks for it; the points (pts) and their values are those of the page afterwards,
// in window points.
struct PageFaces : PictureStore {
  int32_t drawn = 0;
  bool pieces = false;  // the faces are the visible pieces (overlapping only in one plane)
  // The points of the structure (1..original) and how each point added after them takes a
  // value from its own face's corners.
  int32_t original = 0;
  std::vector<PointWeights> added;
  // The value at point p of values given at the structure's points (src, 1-based).
  float valueat(const std::vector<float>& src, int32_t p) const {
    auto at = [&](int32_t k) { return k >= 0 && static_cast<size_t>(k) < src.size() ? src[static_cast<size_t>(k)] : 0.0f; };
    if (p <= original || p - original > static_cast<int32_t>(added.size())) return at(p);
    const PointWeights& w = added[static_cast<size_t>(p - original - 1)];
    return w.weight[0] * at(w.corner[0]) + w.weight[1] * at(w.corner[1]) + w.weight[2] * at(w.corner[2]);
  }
  bool failed = false;  // the hidden-surface order gave up (said); no page picture
};

PageFaces orderpagefaces(const StructureContainer& s, int32_t pointcount, std::vector<float>& pts,
                         std::vector<float>& values) {
  PageFaces pg;
  pg.codes.assign(s.faceedgecodes.begin(), s.faceedgecodes.begin() + 4 * static_cast<size_t>(s.facecount));
  hidesmalledges(pg.codes);
  pg.faces.assign(s.facepointnums.begin(), s.facepointnums.begin() + 4 * static_cast<size_t>(s.facecount));
  // Visible pieces (face order 2, or the closed surface of solids) need room for the
  // pieces and their points, as on the structure's page.
  const bool closed = closedsurface(s, s.faceelem.data(), s.facecount);
  const int32_t order = postscriptcmd != nullptr ? postscriptcmd->faceorder : 0;
  const bool pieces = order == 2 || (order == 0 && closed);
  const int32_t facecap = pieces ? 8 * s.facecount + 1000 : 3 * s.facecount + 100;
  const int32_t pointcap = pieces ? 8 * pointcount + 4000 : 3 * pointcount + 200;
  std::vector<float> exact(3 * (static_cast<size_t>(pointcount) + 1));
  PictureFaces pf = pg.picture(pointcount, s.facecount, pointcap, facecap, exact.data(), closed);
  projectpoints(pts.data(), nullptr, pg.window.data(), pointcount, 0, exact.data());
  try {
    pg.drawn = psfaceorder(pf);
  } catch (const std::bad_alloc&) {
    pf.failure = PictureFailure::nomemory;
    pg.drawn = kHiddenFacesFailed;
  }
  if (pg.drawn == kHiddenFacesFailed) {
    // The page cannot show the picture: it goes, with the reason.
    if (postscriptcmd != nullptr) postscriptcmd->hiddenfacesfailed(pf.failure, pf.limit);
    pg.failed = true;
    return pg;
  }
  pg.pieces = pf.pieces;
  pg.original = pointcount;
  pg.added = pieceweights(pf, pointcount, s);
  values.resize(static_cast<size_t>(pf.pointcount) + 1, 0.0f);
  for (int32_t p = pointcount + 1; p <= pf.pointcount; ++p) values[static_cast<size_t>(p)] = pg.valueat(values, p);
  // All geometry is now in window points.
  pts.assign(3 * (static_cast<size_t>(pf.pointcount) + 1), 0.0f);
  for (size_t i = 0; i < pts.size(); ++i) pts[i] = static_cast<float>(pg.window[i]);
  return pg;
}

// The screen's bands of a node field as the faces' own triangles through a band texture,
// when the limits allow it (false: they do not, nothing made).
bool plotbanded(const StructureContainer& s, const float* P, int32_t points, int32_t edgethreshold,
                const ClassLimits& cl, int32_t isocolour, bool drawiso, const std::vector<float>& offvalues,
                ResultBatch& batch) {
  BandTexture bands;
  if (!bandtexture(cl.limits.data(), cl.colours.data(), cl.size, cl.t, bands)) return false;
  ResultPicture::Banded& b = batch.banded();
  // The points and their texture coordinates written on the cores, each range by one.
  constexpr size_t kPointGrain = 65536;
  b.points.resize(3 * (static_cast<size_t>(points) + 1));
  b.coords.resize(offvalues.size());
  parallelranges(static_cast<size_t>(points) + 1, kPointGrain, [&](size_t from, size_t to) {
    std::copy(P + 3 * from, P + 3 * to, b.points.data() + 3 * from);
    for (size_t p = from; p < std::min(to, offvalues.size()); ++p) b.coords[p] = bands.coord(offvalues[p]);
  });
  b.texels = std::move(bands.texels);
  // One colour for the sides and one for the isolines (not in class colours here).
  auto rgb = [](int32_t colour, float* out) {
    if (colour < 0 || colour > 255) colour = 1;
    for (int32_t c = 0; c < 3; ++c) out[c] = colourtable[colour][c] / 255.0f;
  };
  rgb(drawcolour, b.sidergb);
  rgb(isocolour, b.isorgb);
  bandedfaces(s, P, points, edgethreshold, offvalues, b);
  // The isolines of the inner limits, cut from the triangles as levelcut cuts them here.
  if (drawiso) {
    b.levels.assign(cl.limits.begin() + 1, cl.limits.begin() + cl.size - 1);
    b.tolerance = cl.t;
    b.cut = levelsegments;
  }
  return true;
}

// The isolines and bands of one face after another: its triangles (quadrilaterals split by
// their values), the levels and bands near each triangle's values, its sides and fill in
// the order the style asks for.
class FaceContours {
 public:
  FaceContours(const ClassLimits& cl, ScalarPainter& out, int32_t style, bool drawiso, bool classisocolours,
               int32_t isocolour)
      : cl_(cl), out_(out), style_(style), drawiso_(drawiso), classisocolours_(classisocolours),
        isocolour_(isocolour), cuts_(2 * static_cast<size_t>(cl.size)), cutface_(2 * static_cast<size_t>(cl.size), -1) {}

  // What one call draws of a face: all of it (the screen, whose stencil keeps the lines),
  // or on a page of visible pieces its fills (bands, the background of isolines) or its
  // lines (isolines and sides), all fills of the page coming before all lines.
  enum class Paint { All, Fills, Lines };
  // Face number i of the loop (the key of the kept cuts), n corners, corner coordinates lc
  // and values lv counted from 1; visible: its element is shown.
  void draw(int32_t i, const float* P, const int32_t* face, const int32_t* code, int32_t n, const float* lc,
            const float* lv, bool visible, Paint paint = Paint::All) {
    i_ = i;
    int32_t tri[2][3] = {{0, 1, 2}, {0, 0, 0}};
    tricount_ = n == 4 ? 2 : 1;
    if (n == 4) splitquad(lv + 1, tri);
    const bool fills = paint != Paint::Lines, lines = paint != Paint::Fills;
    if (fills && style_ != 14) out_.edges(P, face, code, n, 1);
    segs_.clear();
    segcolours_.clear();
    // Value range of each triangle: levels and bands outside it give nothing (the kernels
    // answer so too, with the same tolerance), so only those near it are asked.
    for (int32_t r = 0; r < tricount_; ++r) {
      const float a = lv[tri[r][0] + 1], b = lv[tri[r][1] + 1], c = lv[tri[r][2] + 1];
      vmin_[r] = std::min({a, b, c});
      vmax_[r] = std::max({a, b, c});
      for (int32_t k = 0; k < 3; ++k) nodes_[r][k] = tri[r][k] + 1;
      it_[r] = IsoTriangle{};
      it_[r].coords = lc;
      it_[r].values = lv;
      it_[r].nodes = nodes_[r];
      it_[r].tolerance = cl_.t;
      it_[r].polygon = poly_;
    }
    if (visible && drawiso_) isolines(fills);
    if (fills && visible && style_ == 2) bands();
    if (fills && style_ == 3) out_.fill(P, face, backgroundcolour, nullptr);
    if (!lines) return;
    if (visible && !segcolours_.empty())
      out_.segments(segs_.data(), static_cast<int32_t>(segcolours_.size()), segcolours_.data(), 0);
    out_.edges(P, face, code, n, 0);
  }

 private:
  // The cut of level k through triangle r of the current face, made once when first asked.
  const LevelCut& cut(int32_t r, int32_t k) {
    const size_t at = static_cast<size_t>(r) * static_cast<size_t>(cl_.size) + static_cast<size_t>(k);
    if (cutface_[at] != i_) {
      levelcut(it_[r], cl_.limit(k), cuts_[at]);
      cutface_[at] = i_;
    }
    return cuts_[at];
  }

  // The segments of the levels through the face; with stencil, drawn writing the stencil.
  void isolines(bool stencil) {
    const float t = cl_.t;
    const int32_t last = tricount_ - 1;
    // Levels below the smallest vmin + t or above the largest vmax - t cut nothing.
    const int32_t first = cl_.firstof(1, cl_.size - 1, [&](int32_t k) {
      return std::min(vmin_[0] + t, vmin_[last] + t) > cl_.limit(k);
    });
    for (int32_t k = first; k <= cl_.size - 2; ++k) {
      const float level = cl_.limit(k);
      if (cl_.ascending && std::max(vmax_[0] - t, vmax_[last] - t) < level) break;
      for (int32_t r = 0; r < tricount_; ++r) {
        if (vmin_[r] + t > level || vmax_[r] - t < level) continue;
        const LevelCut& c = cut(r, k);
        if (!c.found) continue;
        segs_.insert(segs_.end(), c.segment, c.segment + 6);
        segcolours_.push_back(classisocolours_ ? cl_.colours[static_cast<size_t>(k)] : isocolour_);
      }
    }
    if (stencil && !segcolours_.empty())
      out_.segments(segs_.data(), static_cast<int32_t>(segcolours_.size()), segcolours_.data(), 1);
  }

  void bands() {
    const float t = cl_.t;
    const int32_t size = cl_.size;
    const float lo = tricount_ == 2 ? std::min(vmin_[0], vmin_[1]) : vmin_[0];
    const float hi = tricount_ == 2 ? std::max(vmax_[0], vmax_[1]) : vmax_[0];
    // Bands whose upper limit + t lies below lo, or whose lower limit - t above hi, are empty.
    const int32_t first = cl_.firstof(0, size - 1, [&](int32_t k) { return lo > cl_.limit(k + 1) + t; });
    for (int32_t k = first; k <= size - 2; ++k) {
      if (cl_.ascending && hi < cl_.limit(k) - t) break;
      if (k == 0 && cl_.limit(1) - cl_.limit(0) < 2 * t) continue;
      if (k == size - 2 && cl_.limit(size - 1) - cl_.limit(size - 2) < 2 * t) continue;
      for (int32_t r = 0; r < tricount_; ++r) {
        if (vmin_[r] > cl_.limit(k + 1) + t || vmax_[r] < cl_.limit(k) - t) continue;
        it_[r].lower = cl_.limit(k);
        it_[r].upper = cl_.limit(k + 1);
        if (cl_.ascending) isoband(it_[r], &cut(r, k), &cut(r, k + 1));
        else isoband(it_[r]);
        if (it_[r].count >= 4) out_.band(poly_, std::min(it_[r].count - 1, 5), cl_.colours[static_cast<size_t>(k)]);
      }
    }
  }

  const ClassLimits& cl_;
  ScalarPainter& out_;
  const int32_t style_;
  const bool drawiso_, classisocolours_;
  const int32_t isocolour_;
  int32_t i_ = -1, tricount_ = 1;
  float vmin_[2] = {}, vmax_[2] = {};
  int32_t nodes_[2][3] = {};
  IsoTriangle it_[2];
  float poly_[18] = {};
  std::vector<float> segs_;
  std::vector<int32_t> segcolours_;
  // The cuts of each level through each triangle of the face, made once when first asked.
  std::vector<LevelCut> cuts_;
  std::vector<int32_t> cutface_;
};

// The element values on paper: the page's faces in its face order (with the hidden-surface
// order their visible pieces), each filled in its element's colour (the outside colour where
// the element is not shown), their sides after the fills as the page's rule has them.
void elementvaluespage(const StructureContainer& s, int32_t elems, bool flags, int32_t outside) {
  const int32_t count = std::max(s.facepoints, s.nodecount);
  std::vector<float> pts = facepoints(s, count), values(static_cast<size_t>(count) + 1, 0.0f);
  const PageFaces page = orderpagefaces(s, count, pts, values);
  if (page.failed) return;
  const int32_t* window = page.window.data();
  auto face = [&](int32_t i) { return page.faces.data() + 4 * static_cast<size_t>(page.order[static_cast<size_t>(i)]); };
  auto element = [&](int32_t i) {
    const int32_t of = page.origin[static_cast<size_t>(page.order[static_cast<size_t>(i)])] - 1;
    const int32_t e = of >= 0 && of < s.facecount ? s.faceelem[static_cast<size_t>(of)] : 0;
    return e >= 1 && e <= elems && s.elemselect[static_cast<size_t>(e)] > 0 ? e : 0;
  };
  auto fill = [&](int32_t i) {
    const int32_t* f = face(i);
    const int32_t e = element(i);
    if (f[2] <= 0 || e == 0) return;
    const int32_t n = f[3] > 0 ? 4 : 3;
    int32_t corners[12];
    for (int32_t k = 0; k < n; ++k) std::copy(window + 3 * f[k], window + 3 * f[k] + 3, corners + 3 * k);
    const int32_t colour = flags && !visibleelement(e) ? outside : valuecolorindex(elemfield[static_cast<size_t>(e)]);
    pspolygon(corners, n, 1, 1, 0, colour, 0);
  };
  auto lines = [&](int32_t i) {
    const int32_t q = page.order[static_cast<size_t>(i)];
    if ((face(i)[2] > 0 || linepiece(face(i), s.facepointnums.data(), page.origin[static_cast<size_t>(q)])) &&
        element(i) != 0)
      psfaceedges(window, face(i), page.codes.data() + 4 * static_cast<size_t>(q));
  };
  pspaintfaces(page.drawn, page.pieces, fill, lines);
}

}  // namespace

namespace {

// What the screen and the page share of a picture of the node field's contours (bands,
// isolines): the structure, its classes and how the faces' corners take their values.
struct ContourPicture {
  StructureContainer* s = nullptr;
  int32_t style = 0;
  bool nomean = false;          // each element's own values through the case factors
  std::vector<float> factors;   // those factors
  int32_t pointcount = 0;
  ClassLimits cl;
  bool classisocolours = false;  // isolines in their classes' colours (kept in their order)
  int32_t isocolour = 0;
  bool drawiso = false;
};

// The picture's set-up: false (said where it is a refusal) when there is nothing to draw.
bool setupcontours(int32_t arrayview, ContourPicture& c) {
  ScalarFieldState& sf = scalarstate;
  c.style = sf.plotkind;
  c.nomean = sf.nomeanvalue != 0;
  if (c.nomean) {
    c.factors = patchfactors();
    c.nomean = sf.nomeanvalue != 0;
  }
  c.s = arrayview ? &scratchstruct : &festruct;
  StructureContainer& s = *c.s;
  if (s.facecount <= 0 || !s.hasrows()) return false;
  remakevisibility(s);
  c.pointcount = std::max(s.facepoints, s.nodecount);
  return true;
}

// The classes and colours, once the points are in place: false when the field is flat
// (said) or has no classes.
bool contourclasses(ContourPicture& c) {
  if (allequal(fieldrange.smallest, fieldrange.largest)) {
    msgid(63484);
    return false;
  }
  if (!contourclasses(c.cl)) return false;
  const ScalarFieldState& sf = scalarstate;
  c.classisocolours = (c.style == 3 || c.style == 14) && !sf.isocolouron;
  c.isocolour = sf.isocolour == 0 || sf.isocolour == 1 ? drawcolour : sf.isocolour;
  c.drawiso = sf.noisolines == 0 || c.style == 3 || c.style == 14;
  return true;
}

// The corner values as the plot takes them (lowered off the inner limits), once per point
// of from (count of them).
std::vector<float> offlimitvalues(const ContourPicture& c, const std::vector<float>& from, size_t count) {
  std::vector<float> off(count);
  parallelranges(off.size(), 65536, [&](size_t first, size_t end) {
    for (size_t p = first; p < end; ++p) off[p] = offlimit(p < from.size() ? from[p] : 0.0f, c.cl.limits.data(), c.cl.size, c.cl.t);
  });
  return off;
}

// The faces a contour picture paints: the structure's own on the screen (the codes of
// small edges hidden face by face), the page's faces in its face order on paper, whose
// origins name the structure's faces and whose added points take values from their faces.
struct ContourFaces {
  const float* points = nullptr;  // 3 per point, from 1
  int32_t pointcount = 0;
  const int32_t* faces = nullptr;
  const int32_t* codes = nullptr;
  const PageFaces* page = nullptr;            // on paper
  int32_t edgethreshold = INT32_MIN;          // on the screen
  const std::vector<float>* offvalues = nullptr;  // the node field's corner values
};

// Paints face number i of the faces' loop in the picture's classes into out.
class ContourFacePainter {
 public:
  ContourFacePainter(const ContourPicture& c, const ContourFaces& f, ScalarPainter& out)
      : c_(c), f_(f), out_(out), contours_(c.cl, out, c.style, c.drawiso, c.classisocolours, c.isocolour) {
    if (!c.nomean) return;
    const ResultSet& set = poststore.sets[static_cast<size_t>(firstfactorset())];
    epv_.kind = set.kind;
    epv_.n = set.valuecount;
    epv_.p = set.points;
    epv_.factors = c.factors;
  }

  void operator()(int32_t i, FaceContours::Paint paint) {
    const StructureContainer& s = *c_.s;
    const PageFaces* page = f_.page;
    const int32_t q = page ? page->order[static_cast<size_t>(i)] : i;
    const int32_t* face = f_.faces + 4 * static_cast<size_t>(q);
    int32_t code[4];
    std::copy_n(f_.codes + 4 * static_cast<size_t>(q), 4, code);
    if (!page) hidesmalledges(code, 4, f_.edgethreshold);
    const int32_t of = page ? page->origin[static_cast<size_t>(q)] - 1 : q;
    const int32_t e = of >= 0 && of < s.facecount ? s.faceelem[static_cast<size_t>(of)] : 0;
    const int32_t points = f_.pointcount;
    bool inside = face[0] >= 1 && face[1] >= 1 && face[0] <= points && face[1] <= points;
    for (int32_t k = 2; k < 4; ++k) inside = inside && face[k] >= 0 && face[k] <= points;
    if (!inside) return;
    const float* P = f_.points;
    if (face[2] == 0) {
      if (paint != FaceContours::Paint::Fills) out_.edges(P, face, code, 1, 0);
      return;
    }
    if (e < 1 || e > s.elemcount || e >= static_cast<int32_t>(s.elemselect.size()) ||
        s.elemselect[static_cast<size_t>(e)] <= 0)
      return;
    const int32_t n = face[3] == 0 ? 3 : 4;
    // A face whose first two corners coincide has no plane.
    if (std::equal(pointat(P, face[0]), pointat(P, face[0]) + 3, pointat(P, face[1]))) return;
    if (c_.nomean && e != lastelement_) {
      epv_.element = e;
      usenodefield_ = elementpointvalues(epv_, elemvalues_) != 0;
      lastelement_ = e;
    }
    float lc[15] = {}, lv[5] = {};
    for (int32_t k = 0; k < n; ++k) {
      const int32_t p = face[k];
      std::copy(pointat(P, p), pointat(P, p) + 3, lc + 3 * (k + 1));
      if (c_.nomean) {
        const std::vector<float>& src = usenodefield_ ? nodefield : elemvalues_;
        const float v = page ? page->valueat(src, p) : static_cast<size_t>(p) < src.size() ? src[static_cast<size_t>(p)] : 0.0f;
        lv[k + 1] = offlimit(v, c_.cl.limits.data(), c_.cl.size, c_.cl.t);
      } else {
        lv[k + 1] = (*f_.offvalues)[static_cast<size_t>(p)];
      }
    }
    contours_.draw(i, P, face, code, n, lc, lv, visibleelement(e), paint);
  }

 private:
  const ContourPicture& c_;
  const ContourFaces& f_;
  ScalarPainter& out_;
  FaceContours contours_;
  ElementPointValues epv_;
  std::vector<float> elemvalues_;
  int32_t lastelement_ = 0;
  bool usenodefield_ = true;
};

// The contour picture on the screen: the structure's own points read in place unless they
// move or fall short, the faces in their own order, kept beside the open list (or handed to
// the caller's painter); the bands of a node field as the faces' own triangles through a
// band texture when the limits allow it.
void screencontours(ContourPicture& c, int32_t arrayview, ScalarPainter* painter) {
  StructureContainer& s = *c.s;
  std::vector<float> pts;
  const float* P = s.coords.data();
  if (deformedpoints(s, c.pointcount) || s.coords.size() < 3 * (static_cast<size_t>(c.pointcount) + 1)) {
    pts = facepoints(s, c.pointcount);
    P = pts.data();
  }
  if (nodefield.empty() && !c.nomean) return;
  if (!contourclasses(c)) return;
  ScreenPainter own;
  own.batch.setordered(c.classisocolours);
  ScalarPainter& out = painter ? *painter : own;
  if (painter == nullptr) {
    if (!arrayview) keeponlylist("isoplot");
    beginresultlist(arrayview ? "m_arrayview" : "isoplot", c.style != 14);
  }
  ContourFaces f;
  f.points = P;
  f.pointcount = c.pointcount;
  f.faces = s.facepointnums.data();
  f.codes = s.faceedgecodes.data();
  f.edgethreshold = smalledgethreshold();
  std::vector<float> offvalues;
  if (!c.nomean) offvalues = offlimitvalues(c, nodefield, static_cast<size_t>(c.pointcount) + 1);
  f.offvalues = &offvalues;
  const bool banded = painter == nullptr && c.style == 2 && !c.nomean &&
                      plotbanded(s, P, c.pointcount, f.edgethreshold, c.cl, c.isocolour, c.drawiso, offvalues, own.batch);
  ContourFacePainter paintface(c, f, out);
  for (int32_t i = 0; i < (banded ? 0 : s.facecount); ++i) paintface(i, FaceContours::Paint::All);
  if (banded && c.drawiso) own.batch.banded().values = std::move(offvalues);
  if (painter == nullptr) {
    own.batch.keep(currentlistid, c.style != 14);
    endresultlist();
  }
}

// The contour picture on paper: the points projected into the page, the faces in the
// page's face order (with the hidden-surface order their visible pieces), all fills before
// all lines.
void pagecontours(ContourPicture& c) {
  StructureContainer& s = *c.s;
  std::vector<float> pts = facepoints(s, c.pointcount);
  if (nodefield.empty() && !c.nomean) return;
  // The point values, to which the face order may add points.
  std::vector<float> values(static_cast<size_t>(c.pointcount) + 1, 0.0f);
  if (!c.nomean) std::copy_n(nodefield.begin(), std::min(values.size(), nodefield.size()), values.begin());
  if (!contourclasses(c)) return;
  psaxes();
  const PageFaces page = orderpagefaces(s, c.pointcount, pts, values);
  if (page.failed) return;
  PagePainter out;
  out.window = page.window.data();
  ContourFaces f;
  f.points = pts.data();
  f.pointcount = static_cast<int32_t>(pts.size() / 3) - 1;
  f.faces = page.faces.data();
  f.codes = page.codes.data();
  f.page = &page;
  std::vector<float> offvalues;
  if (!c.nomean) offvalues = offlimitvalues(c, values, values.size());
  f.offvalues = &offvalues;
  ContourFacePainter paintface(c, f, out);
  pspaintfaces(
      page.drawn, page.pieces, [&](int32_t i) { paintface(i, FaceContours::Paint::Fills); },
      [&](int32_t i) { paintface(i, FaceContours::Paint::Lines); });
}

}  // namespace

void plot_scalars(int32_t arrayview, ScalarPainter* painter) {
  ContourPicture c;
  if (!setupcontours(arrayview, c)) return;
  if (postscriptmode != 0 && painter == nullptr)
    pagecontours(c);
  else
    screencontours(c, arrayview, painter);
}

void plotelementvalues(ScalarPainter* painter) {
  ScalarFieldState& sf = scalarstate;
  if (sf.columnsize > 1) sf.columnsize = 1;
  if (elemfield.empty()) elemscalarfield();
  if (elemfield.empty()) return;
  StructureContainer& s = festruct;
  if (!s.hasrows()) return;
  const bool flags = !scalarselection.empty();
  const int32_t elems = std::min(s.elemcount, elemfieldlength);
  float m = 0;
  for (int32_t e = 1; e <= elems; ++e)
    if (!flags || visibleelement(e)) m = std::max(m, std::fabs(elemfield[static_cast<size_t>(e)]));
  if (m == 0) return;
  ScreenPainter own;
  const bool ps = postscriptmode != 0 && painter == nullptr;
  ScalarPainter& out = painter ? *painter : own;
  const bool lit = sf.plotkind == 4 && sf.columnlight && !ps && painter == nullptr;
  if (!ps && painter == nullptr) {
    keeponlylist("isoplot");
    beginresultlist("isoplot", 1);
  }
  // On paper the faces are outlines only.
  auto face3d = [&](const float* points, const int32_t* face, const int32_t* codes, int32_t colour,
                    const float* normal) {
    const int32_t n = face[3] == 0 ? 3 : 4;
    if (ps) {
      psfaceedges3d(points, face, codes);
      return;
    }
    out.edges(points, face, codes, n, 1);
    out.fill(points, face, colour, normal);
    out.edges(points, face, codes, n, 0);
  };
  const int32_t outside = sf.novaluecolour;
  if (sf.plotkind == 8 && ps) {
    elementvaluespage(s, elems, flags, outside);
  } else if (sf.plotkind == 8) {
    std::vector<int32_t> codes(s.faceedgecodes.begin(), s.faceedgecodes.begin() + 4 * static_cast<size_t>(s.facecount));
    hidesmalledges(codes);
    const int32_t count = std::max(s.facepoints, s.nodecount);
    const std::vector<float> pts = facepoints(s, count);
    for (int32_t f = 0; f < s.facecount; ++f) {
      const int32_t* face = s.facepointnums.data() + 4 * static_cast<size_t>(f);
      const int32_t e = s.faceelem[static_cast<size_t>(f)];
      if (face[2] == 0 || e < 1 || e > elems || s.elemselect[static_cast<size_t>(e)] <= 0) continue;
      bool inside = true;
      for (int32_t k = 0; k < 4; ++k) inside = inside && face[k] >= 0 && face[k] <= count;
      if (!inside) continue;
      const int32_t colour =
          flags && !visibleelement(e) ? outside : valuecolorindex(elemfield[static_cast<size_t>(e)]);
      face3d(pts.data(), face, codes.data() + 4 * static_cast<size_t>(f), colour, nullptr);
    }
  } else if (sf.plotkind == 4) {
    const float sh = (1.0f - sf.columnsize) / 2.0f;
    static constexpr int32_t kAll[4] = {0, 0, 0, 0};
    for (int32_t e = 1; e <= elems; ++e) {
      const int32_t* row = s.row(e);
      if (s.elemselect[static_cast<size_t>(e)] <= 0 || (row[1] / 10) % 10 != 4) continue;
      float p[3 * 13] = {};
      bool ok = true;
      for (int32_t k = 0; k < 4; ++k) {
        const int32_t node = std::abs(row[4 + k]);
        ok = ok && node >= 1 && node <= s.nodecount;
        if (ok) std::copy(s.coord(node), s.coord(node) + 3, p + 3 * (k + 1));
      }
      if (!ok) continue;
      const float value = elemfield[static_cast<size_t>(e)];
      const int32_t colour = sf.columncolour != 0 ? sf.columncolour : valuecolorindex(value);
      const int32_t base[4] = {1, 2, 3, 4};
      const bool column = (!flags || visibleelement(e)) && value / m >= 0.01f;
      if (!column) {
        face3d(p, base, kAll, outside, nullptr);
        continue;
      }
      auto P = [&](int32_t k, int32_t c) { return p[3 * k + c]; };
      for (int32_t c = 0; c < 3; ++c) {
        p[15 + c] = P(1, c) + sh * (P(2, c) - P(1, c)) + sh * (P(4, c) - P(1, c));
        p[18 + c] = P(2, c) - sh * (P(2, c) - P(1, c)) + sh * (P(3, c) - P(2, c));
        p[21 + c] = P(3, c) - sh * (P(3, c) - P(4, c)) - sh * (P(3, c) - P(2, c));
        p[24 + c] = P(4, c) + sh * (P(3, c) - P(4, c)) - sh * (P(4, c) - P(1, c));
      }
      const float u[3] = {P(2, 0) - P(1, 0), P(2, 1) - P(1, 1), P(2, 2) - P(1, 2)};
      const float v[3] = {P(4, 0) - P(1, 0), P(4, 1) - P(1, 1), P(4, 2) - P(1, 2)};
      float nrm[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
      const float len = std::sqrt(nrm[0] * nrm[0] + nrm[1] * nrm[1] + nrm[2] * nrm[2]);
      if (len > 0)
        for (float& c : nrm) c /= len;
      const float h = sf.columnheight * value / m;
      for (int32_t k = 5; k <= 8; ++k)
        for (int32_t c = 0; c < 3; ++c) p[3 * (k + 4) + c] = p[3 * k + c] + h * nrm[c];
      face3d(p, base, kAll, outside, lit ? nrm : nullptr);
      const int32_t sides[5][4] = {{5, 6, 10, 9}, {6, 7, 11, 10}, {7, 8, 12, 11}, {8, 5, 9, 12}, {9, 10, 11, 12}};
      for (const auto& side : sides) face3d(p, side, kAll, colour, lit ? nrm : nullptr);
    }
  }
  if (!ps && painter == nullptr) {
    own.batch.keep(currentlistid, true);
    endresultlist();
  }
}

void plotpointnumbers() {
  deletelists(listname[0] != '\0' ? listname : "m_temp", 1, 1);
  int32_t first = -1;
  for (int32_t s = 0; s < poststore.setcount() && s < static_cast<int32_t>(casefactors.size()); ++s)
    if (poststore.sets[static_cast<size_t>(s)].kind == 20 && casefactors[static_cast<size_t>(s)] != 0) {
      first = s;
      break;
    }
  if (first < 0) return;
  const ResultSet& f = poststore.sets[static_cast<size_t>(first)];
  const int32_t q = f.valuecount;
  int32_t p = f.points;
  std::vector<int32_t> sets;
  double sum = 0;
  for (int32_t s = 0; s < poststore.setcount() && s < static_cast<int32_t>(casefactors.size()); ++s) {
    const ResultSet& set = poststore.sets[static_cast<size_t>(s)];
    if (set.kind == 20 && set.valuecount == q && set.points == p && casefactors[static_cast<size_t>(s)] != 0) {
      sets.push_back(s);
      sum += casefactors[static_cast<size_t>(s)];
    }
  }
  if (std::fabs(sum) == 0) return;
  if (p == 0) p = static_cast<int32_t>(std::sqrt(static_cast<double>(std::max(q, 0))));
  const StructureContainer& s = festruct;
  opentemplist();
  std::vector<float> points(3), values(1);
  for (int32_t e = 1; e <= s.elemcount && e <= poststore.elemcount; ++e) {
    if (s.elemselect[static_cast<size_t>(e)] < 1 || !visibleelement(e)) continue;
    const int32_t* row = s.row(e);
    const int32_t family = (row[1] / 10) % 10;
    ApproxRecord rec;
    int32_t count = 0;
    if (family == 4) count = quadgausspoints(p, rec, row, s.rowwidth, s.coords.data());
    else if (family == 3) count = trigausspoints(p, rec, row, s.rowwidth, s.coords.data());
    else continue;
    count = std::min({count, q, rec.pointcount, ApproxRecord::kMaxPoints});
    if (count < 1) continue;
    points.assign(3 * (static_cast<size_t>(count) + 1), 0.0f);
    values.assign(static_cast<size_t>(count) + 1, 0.0f);
    for (int32_t k = 1; k <= count; ++k) {
      std::copy(rec.points + 3 * k, rec.points + 3 * k + 3, points.begin() + 3 * k);
      for (int32_t set : sets)
        values[static_cast<size_t>(k)] +=
            casefactors[static_cast<size_t>(set)] * poststore.sets[static_cast<size_t>(set)].value(e, k - 1);
    }
    plotvalues(points.data(), nullptr, count, values.data());
  }
  endlist();
  redraw();
}

namespace {

// The pictures a page cannot take (the faces coloured through the stencil, the sections):
// refused while a page takes the plots, said.
bool refusedonpage(int32_t style) {
  if (!postscriptmode || !(style == 1 || style == 7 || (style >= 9 && style <= 12))) return false;
  msgid(63655);
  return true;
}

// A page that took a picture says so.
void pagedone() {
  if (postscriptmode) msgid(63652);
}

// The faces coloured by their values through the stencil: a picture of the screen only.
void screenfacecolours(StructureContainer& fe) {
  ScalarFieldState& sf = scalarstate;
  waitcursor(1);
  deletelists(nullptr, 1, 1);
  if (buildsurface(2) <= 0) return;
  {
    std::vector<int32_t> codes = sf.edgeson && plotparams.edgeangle > 0 ? markfeatureedges(plotparams.edgeangle)
                                                                         : std::vector<int32_t>();
    if (codes.empty())
      codes.assign(fe.faceedgecodes.begin(), fe.faceedgecodes.begin() + 4 * static_cast<size_t>(fe.facecount));
    const std::vector<float> pts = facepoints(fe, std::max(fe.facepoints, fe.nodecount));
    facevalues.nodevalues = nodefield;
    facevalues.elemhasvalues = scalarselection;
    facevalues.novaluecolour = sf.novaluecolour;
    keeponlylist("isoplot");
    setlistname("isoplot");
    FacePlot plot;
    plot.coords = pts.data();
    plot.faces = fe.facepointnums.data();
    plot.codes = codes.data();
    plot.count = fe.facecount;
    plot.faceelem = fe.faceelem.data();
    stencilplot(plot, fe);
    redraw();
  }
  waitcursor(0);
}

// The values as numbers over the structure: at the nodes (style 5), at the integration
// points or the element centres (6); on the screen and on paper alike (the numbers' own
// primitives take either).
void valuetexts(StructureContainer& fe, int32_t style) {
  ScalarFieldState& sf = scalarstate;
  plotstructure();
  const int32_t keepfont = currentfont;
  currentfont = std::clamp(sf.annotfont - 1, 0, 2);
  if (style == 5) {
    std::vector<int32_t> keepselect = fe.elemselect;
    std::vector<int32_t> keepplotted = plotparams.plotted;
    for (int32_t e = 1; e <= fe.elemcount && e < static_cast<int32_t>(fe.elemselect.size()); ++e)
      if (!visibleelement(e)) fe.elemselect[static_cast<size_t>(e)] = 0;
    plotparams.plotted = fe.elemselect;
    std::vector<int32_t> nodeflags(static_cast<size_t>(fe.nodecount) + 1, 0);
    markplottednodes(nodeflags.data(), fe.nodecount, 2);
    fe.elemselect = std::move(keepselect);
    plotparams.plotted = std::move(keepplotted);
    opentemplist();
    plotvalues(fe.coords.data(), nodeflags.data(), std::min(fe.nodecount, nodefieldlength), nodefield.data());
    endlist();
    redraw();
  } else if (fieldkind == 20 && sf.intpointplot) {
    plotpointnumbers();
  } else {
    if (elemfield.empty()) elemscalarfield();
    if (!elemfield.empty()) {
      std::vector<int32_t> flags = fe.elemselect;
      for (int32_t e = 1; e < static_cast<int32_t>(flags.size()); ++e)
        if (!visibleelement(e)) flags[static_cast<size_t>(e)] = 0;
      const float* centres = elementcenters(fe, 2);
      opentemplist();
      if (centres != nullptr)
        plotvalues(centres, flags.data(), std::min(fe.elemcount, elemfieldlength), elemfield.data());
      endlist();
      redraw();
    }
  }
  currentfont = keepfont;
}

}  // namespace

void plotscalarfield(ScalarPainter* painter) {
  ScalarFieldState& sf = scalarstate;
  if (quickviewon) quickviewoff();
  const int32_t style = sf.plotkind;
  if (refusedonpage(style)) return;
  if (poststore.setcount() == 0) return;
  // Sections along an axis without a plane would be an empty picture: said, not drawn.
  if (style >= 10 && style <= 12 && sf.planecount <= 0) {
    refuse(65995);
    return;
  }
  const int32_t first = firstfactorset();
  const int32_t kind = first >= 0 ? poststore.sets[static_cast<size_t>(first)].kind : 0;
  if (style == 13) {
    scalarfieldhooks.beamdiagram();
    pagedone();
    return;
  }
  StructureContainer& fe = festruct;
  if (style == 4) {
    if (kind >= 30) return;
    bool solid = false, triangles = false;
    for (int32_t e = 1; e <= fe.elemcount && fe.hasrows() && !solid; ++e) {
      const int32_t code = fe.row(e)[1];
      solid = code > 50;
      triangles = triangles || (code / 10) % 10 == 3;
    }
    if ((solid || triangles) && !playing()) msgid(63619);
    if (solid) return;
  }
  if (buildsurface(2) <= 0) return;
  remakevisibility(fe);
  nodescalarfield();
  if (nodefield.empty()) return;
  // A deformed picture that would leave what a picture can take is refused: the picture
  // shown before stays, a page taking the plots is dropped.
  if (deformedpoints(fe, std::max(fe.facepoints, fe.nodecount)) &&
      deformationleavespicture(vectorstate.multiplier, false)) {
    refusepicture(lastdeformationrefusal());
    return;
  }
  setlistname("isoplot");
  deletelists("isoplot", 1, 0);
  const bool contourkinds = style == 1 || style == 2 || style == 3 || style == 4 || style == 7 || style == 8 ||
                            style == 9 || style == 14 || (style >= 10 && style <= 12);
  if (contourkinds && kind >= 30) return;
  const int32_t keepstyle = plotparams.style;
  plotparams.style = kStyleResults;
  switch (style) {
    case 1:
      screenfacecolours(fe);
      break;
    case 2:
    case 3:
    case 14:
      waitcursor(1);
      deletelists(nullptr, 1, 1);
      plot_scalars(0, painter);
      waitcursor(0);
      break;
    case 4:
    case 8:
      waitcursor(1);
      deletelists(nullptr, 1, 0);
      if (elemfield.empty()) elemscalarfield();
      if (!elemfield.empty()) plotelementvalues(painter);
      waitcursor(0);
      break;
    case 5:
    case 6:
      valuetexts(fe, style);
      break;
    case 7:
    case 9:
    case 10:
    case 11:
    case 12: {
      const Hook<void()>& section = style == 7 ? scalarfieldhooks.sectionline
                                    : style == 9 ? scalarfieldhooks.sectionplane
                                                 : scalarfieldhooks.sectiondiagrams;
      section();
      break;
    }
    default: break;
  }
  plotparams.style = keepstyle;
  pagedone();
}
