/*
 * Works out where a surface load sits and how high it stands over its surface. surfaceloadpicture
 * reads the record, completes the node values p and picks by kind one of loadbox, quadraticload,
 * curvedload or polygonload, which append to the same LoadPicture. Except for polygons, the limits
 * become fractions of the reference lengths, are opened by opengaps and then place the load; the 5
 * x 5 grids also take their heights from patchheights. Flat shapes are built directly in global
 * coordinates, curved ones in system -99 and then converted by cylindertoglobal. plotsurfaceload
 * draws the finished picture.
 */
#include "cpprout/loads/surfloadplots.h"

#include <algorithm>
#include <cmath>

#include "cpprout/graphics/primitives.h"
#include "cpprout/graphics/state.h"
#include "cpprout/loads/loadareas.h"
#include "cpprout/loads/loadplots.h"
#include "cpprout/model/coorsys.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

using Vec = std::array<double, 3>;
Vec sub(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
// With a zero vector as a this scales b by s, which is how the axes below are brought to unit
// length.
Vec add(const Vec& a, const Vec& b, double s = 1) { return {a[0] + s * b[0], a[1] + s * b[1], a[2] + s * b[2]}; }
Vec cross(const Vec& a, const Vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double length(const Vec& a) { return std::sqrt(dot(a, a)); }

void push(std::vector<float>& pts, const Vec& p) {
  for (double c : p) pts.push_back(static_cast<float>(c));
}
LoadPicture::Line line(std::initializer_list<Vec> points, int32_t colour, int32_t width) {
  LoadPicture::Line l{{}, colour, width};
  for (const Vec& p : points) push(l.points, p);
  return l;
}

// Upper limits less than gap above their lower ones are opened to lower + widen.
void opengaps(double* l, double gap, double widen) {
  // The limits must be fractions by now, since gap and widen are. Reversed limits are opened too:
  // with gap 0.01 and widen 0.02, 0.6 to 0.2 becomes 0.6 to 0.62.
  if (l[1] < l[0] + gap) l[1] = l[0] + widen;
  if (l[3] < l[2] + gap) l[3] = l[2] + widen;
}
// An area at most 0.03 wide in one direction takes the edge values across it.
void narrowvalues(const double* l, double* p) {
  // Values 0 to 3 are the corners in order round the area, 4 to 7 the midpoints of edges 0-1, 1-2,
  // 2-3 and 3-0. In an area narrow in the first direction, edge 0-1 gets p[0] throughout and edge
  // 3-2 gets p[2]. Areas that opengaps has widened by 0.01 or 0.02 fall under this limit, so
  // opengaps has to run first.
  if (l[1] - l[0] <= 0.03) {
    p[1] = p[4] = p[0];
    p[3] = p[6] = p[2];
  }
  if (l[3] - l[2] <= 0.03) {
    p[3] = p[7] = p[0];
    p[2] = p[5] = p[1];
  }
}

// The quadratic load over the limits l on a 5 x 5 grid (row by row) into grid, and the
// factor that makes the largest value the vector length; false when the loads are all
// about 0.
bool patchheights(const double* l, double* p, double vectorlength, double* grid, double& scale) {
  // Changes the caller's p, and has to precede the maximum so that replaced values don't count in
  // the scale.
  narrowvalues(l, p);
  double m = 0;
  for (int32_t k = 0; k < 8; ++k) m = std::max(m, std::fabs(p[k]));
  if (m < 1e-10) return false;
  float fp[8];
  for (int32_t k = 0; k < 8; ++k) fp[k] = static_cast<float>(p[k]);
  quadraticpatch(fp, 5, 5, grid);
  // The scale rests on the eight node values, not on the grid, and a quadratic can overshoot its
  // nodes: edge values 1, 1, 0 give 1.125 at t = -0.5, drawn 1.125 vector lengths high. Signs
  // survive, so negative loads point the other way.
  scale = vectorlength / m;
  return true;
}

// The local plane of the three system points: unit axes (e1 towards point 2, e2 in the
// plane towards point 3, n the normal) and the reference lengths along e1 and e2; false
// for points in a line.
struct PlaneFrame {
  Vec e1{}, e2{}, n{};
  double dx = 0, dy = 0;
};
bool planeframe(const Vec* sys, PlaneFrame& f) {
  const Vec a = sub(sys[1], sys[0]);
  f.dx = length(a);
  const Vec n = cross(a, sub(sys[2], sys[0]));
  // The length of the cross product is twice the triangle's area, so this catches points in a line
  // before the divisions by it and by dx.
  if (length(n) < 1e-8 || f.dx == 0) return false;
  f.n = add({0, 0, 0}, n, 1 / length(n));
  f.e1 = add({0, 0, 0}, a, 1 / f.dx);
  const Vec e2 = cross(f.n, f.e1);
  f.e2 = add({0, 0, 0}, e2, 1 / length(e2));
  f.dy = dot(sub(sys[2], sys[0]), f.e2);
  return true;
}

// The box over a rectangle: corner k of the base carries p[k].
void loadbox(LoadPicture& pic, const Vec* sys, const double* limits, int32_t limitkind, const double* p, int32_t colour,
             double vectorlength, int32_t plotmode) {
  PlaneFrame f;
  if (!planeframe(sys, f)) return;
  const Vec &e1 = f.e1, &e2 = f.e2, &n = f.n;
  const double dx = f.dx, dy = f.dy;
  double l[4] = {limits[0], limits[1], limits[2], limits[3]};
  // Limit kind 0 holds lengths from point 1, which become fractions of dx and dy; other kinds are
  // used as fractions already. With dx 4, limits 1 to 3 become 0.25 to 0.75.
  if (limitkind == 0 && dy != 0) {
    l[0] /= dx;
    l[1] /= dx;
    l[2] /= dy;
    l[3] /= dy;
  }
  opengaps(l, 0.01, 0.01);
  double q[4] = {p[0], p[1], p[2], p[3]};
  double m = 0;
  for (double v : q) m = std::max(m, std::fabs(v));
  // A load of about zero would give no height to scale, so a box of uniform height stands in for
  // it.
  if (m < 1e-10) {
    std::fill(q, q + 4, 1.0);
    m = 1;
  }
  const double scale = vectorlength / m;
  // The corners run round the rectangle, in the order of the corner values, so that q[k] belongs
  // to uv[k] and c[0] to c[3] form a polygon that doesn't cross itself.
  const double uv[4][2] = {{l[0], l[2]}, {l[1], l[2]}, {l[1], l[3]}, {l[0], l[3]}};
  Vec c[8];
  for (int32_t k = 0; k < 4; ++k) {
    c[k] = add(add(sys[0], e1, uv[k][0] * dx), e2, uv[k][1] * dy);
    c[k + 4] = add(c[k], n, scale * q[k]);
  }
  LoadPicture::Hatch h{{}, 3};
  for (int32_t k = 0; k < 4; ++k) push(h.points, c[k]);
  pic.hatches.push_back(h);
  if (plotmode == 1) return;
  // Corners 0 to 3 are the base and k + 4 lies over k; each row is one side of the box, closed by
  // repeating its first corner.
  static constexpr int32_t kFaces[6][4] = {{0, 3, 2, 1}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}, {4, 5, 6, 7}};
  for (const auto& f : kFaces)
    pic.lines.push_back(line({c[f[0]], c[f[1]], c[f[2]], c[f[3]], c[f[0]]}, colour, 3));
}

// The 5 x 5 grid over a plane rectangle.
void quadraticload(LoadPicture& pic, const Vec* sys, const double* limits, int32_t limitkind, double* p, int32_t colour,
                   double vectorlength, int32_t plotmode) {
  // Unlike in loadbox, the axes keep their full length and their own angle: fractions multiply
  // them directly, and the area is a parallelogram when they aren't perpendicular.
  const Vec e1 = sub(sys[1], sys[0]), e2 = sub(sys[2], sys[0]);
  Vec n = cross(e1, e2);
  if (length(n) < 1e-8) return;
  n = add({0, 0, 0}, n, 1 / length(n));
  double l[4] = {limits[0], limits[1], limits[2], limits[3]};
  if (limitkind == 0) {
    l[0] /= length(e1);
    l[1] /= length(e1);
    l[2] /= length(e2);
    l[3] /= length(e2);
  }
  opengaps(l, 0.01, 0.02);
  double grid[25], scale = 0;
  // Leaves before the hatch is added, so a load of about zero adds neither area nor grid here.
  if (!patchheights(l, p, vectorlength, grid, scale)) return;
  Vec base[5][5], top[5][5];
  for (int32_t j = 0; j < 5; ++j)
    for (int32_t i = 0; i < 5; ++i) {
      base[i][j] = add(add(sys[0], e1, l[0] + i * (l[1] - l[0]) / 4), e2, l[2] + j * (l[3] - l[2]) / 4);
      // base and top are indexed [i][j] with i along e1, while grid is stored row by row with i
      // fastest.
      top[i][j] = add(base[i][j], n, scale * grid[5 * j + i]);
    }
  LoadPicture::Hatch h{{}, 3};
  for (const Vec& c : {base[0][0], base[4][0], base[4][4], base[0][4]}) push(h.points, c);
  pic.hatches.push_back(h);
  if (plotmode == 1) return;
  // Only the two outer grid lines and the middle one are drawn in each direction; each still
  // passes through all five points, so the curve shows.
  for (int32_t k = 0; k <= 4; k += 2) {
    pic.lines.push_back(line({top[0][k], top[1][k], top[2][k], top[3][k], top[4][k]}, colour, 3));
    pic.lines.push_back(line({top[k][0], top[k][1], top[k][2], top[k][3], top[k][4]}, colour, 3));
  }
  pic.lines.push_back(line({base[0][0], base[4][0], base[4][4], base[0][4], base[0][0]}, colour, 3));
  for (const auto& c : {std::array<int32_t, 2>{0, 0}, {4, 0}, {4, 4}, {0, 4}})
    pic.lines.push_back(line({base[c[0]][c[1]], top[c[0]][c[1]]}, colour, 3));
}

// Points of the temporary cylinder system -99 into global coordinates.
bool cylindertoglobal(std::vector<Vec>& points) {
  // Slot 0 stays blank and point k goes to slot k + 1, the same layout as pts in curvedload. The
  // points are overwritten only after the conversion has succeeded.
  std::vector<float> list(3 * (points.size() + 1), 0.0f);
  for (size_t k = 0; k < points.size(); ++k)
    for (int32_t c = 0; c < 3; ++c) list[3 * (k + 1) + c] = static_cast<float>(points[k][static_cast<size_t>(c)]);
  if (convertcoords(-99, 1, list.data(), static_cast<int32_t>(points.size())) == 0) return false;
  for (size_t k = 0; k < points.size(); ++k)
    for (int32_t c = 0; c < 3; ++c) points[k][static_cast<size_t>(c)] = list[3 * (k + 1) + c];
  return true;
}

// The curved surfaces: the arc of the axes, and the load over the developed patch.
void curvedload(LoadPicture& pic, const int32_t* sys, const double* limits, int32_t limitkind, double* p, int32_t colour,
                double vectorlength, int32_t plotmode, bool section, int32_t system) {
  float pts[12] = {};
  for (int32_t k = 0; k < 3; ++k) std::copy(festruct.coord(sys[k]), festruct.coord(sys[k]) + 3, pts + 3 + 3 * k);
  float r1 = 0, tol = 0;
  const int32_t idx[3] = {1, 2, 3};
  // Rewrites pts from global coordinates to radius, angle in degrees and axial position, with node
  // k in slot k. It comes before the calls of cylindertoglobal, which work in -99.
  if (tocylindersystem(pts, 3, system, r1, tol, idx, section ? 1 : 0) == 0) return;
  const double angle1 = pts[4], angle2 = pts[7], z1 = pts[5], r3 = pts[9], z3 = pts[11];
  // The arc from node 1 to node 2 in four chords.
  std::vector<Vec> arc;
  for (int32_t k = 0; k <= 4; ++k) arc.push_back({r1, angle1 + (angle2 - angle1) * k / 4, z1});
  if (!cylindertoglobal(arc)) return;
  pic.lines.push_back(line({arc[0], arc[1], arc[2], arc[3], arc[4]}, 2, 3));
  // On a cylinder the load is drawn at r1 - load, so a positive value points towards the axis.
  // With node 3 at positive z the signs are turned and it points outwards.
  if (!section && z3 > 0)
    for (int32_t k = 0; k < 8; ++k) p[k] = -p[k];
  if (plotmode == 1) return;
  // The arc length that turns length limits into fractions of the arc. With r1 10 and angle2 90 it
  // is 15.708, so a limit of 7.854 becomes 0.5, which is 45 degrees from angle1.
  const double s = r1 * angle2 * kPi / 180;
  // The second direction runs radially from node 1 to node 3 on a ring section and along the axis
  // on a cylinder.
  const double second = section ? std::fabs(r3 - r1) : z3;
  double l[4] = {limits[0], limits[1], limits[2], limits[3]};
  if (limitkind == 0 && s != 0 && second != 0) {
    l[0] /= s;
    l[1] /= s;
    l[2] /= second;
    l[3] /= second;
  }
  opengaps(l, 0.02, 0.02);
  double grid[25], scale = 0;
  if (!patchheights(l, p, vectorlength, grid, scale)) return;
  std::vector<Vec> base(25), top(25);
  for (int32_t j = 0; j < 5; ++j)
    for (int32_t i = 0; i < 5; ++i) {
      const double angle = (l[0] + i * (l[1] - l[0]) / 4) * angle2 + angle1;
      const double v = l[2] + j * (l[3] - l[2]) / 4, load = scale * grid[5 * j + i];
      const size_t g = static_cast<size_t>(5 * j + i);
      // A ring section keeps the radius and angle of the base and raises the load along the axis;
      // a cylinder keeps angle and axial position and raises it radially.
      if (section) {
        base[g] = {r1 + v * (r3 - r1), angle, z1};
        top[g] = {base[g][0], angle, z1 - load};
      } else {
        base[g] = {r1, angle, v * z3 + z1};
        top[g] = {r1 - load, angle, base[g][2]};
      }
    }
  if (!cylindertoglobal(base) || !cylindertoglobal(top)) return;
  auto at = [](const std::vector<Vec>& g, int32_t i, int32_t j) { return g[static_cast<size_t>(5 * j + i)]; };
  // Four strips, each up one grid column and back down the next. A single outline over the whole
  // patch would not be flat on a cylinder, whereas each strip lies between two straight parallel
  // lines.
  for (int32_t i = 0; i < 4; ++i) {
    LoadPicture::Hatch h{{}, 3};
    for (int32_t j = 0; j <= 4; ++j) push(h.points, at(base, i, j));
    for (int32_t j = 4; j >= 0; --j) push(h.points, at(base, i + 1, j));
    pic.hatches.push_back(h);
  }
  for (const std::vector<Vec>* g : {&top, &base}) {
    for (int32_t k : {0, 4}) {
      pic.lines.push_back(line({at(*g, 0, k), at(*g, 1, k), at(*g, 2, k), at(*g, 3, k), at(*g, 4, k)}, colour, 3));
      pic.lines.push_back(line({at(*g, k, 0), at(*g, k, 1), at(*g, k, 2), at(*g, k, 3), at(*g, k, 4)}, colour, 3));
    }
  }
  for (const auto& c : {std::array<int32_t, 2>{0, 0}, {4, 0}, {4, 4}, {0, 4}})
    pic.lines.push_back(line({at(base, c[0], c[1]), at(top, c[0], c[1])}, colour, 3));
}

// The prism over a polygon of the local plane, its height the vector length.
void polygonload(LoadPicture& pic, const Vec* sys, const std::array<float, kElemLoadValues>& values, int32_t count,
                 int32_t colour, double vectorlength, int32_t plotmode) {
  PlaneFrame f;
  if (!planeframe(sys, f)) return;
  const Vec &e1 = f.e1, &e2 = f.e2, &n = f.n;
  const double dx = f.dx, dy = f.dy;
  std::vector<Vec> base, top;
  // count is the number of coordinates, two per corner, stored from values[9] as fractions of dx
  // and dy. Count 6 reads values 9 to 14 as three corners; an odd last coordinate is ignored, and
  // the second test keeps the reads inside the array.
  for (int32_t k = 0; k + 1 < count && 9 + k + 1 < kElemLoadValues; k += 2) {
    base.push_back(add(add(sys[0], e1, values[static_cast<size_t>(9 + k)] * dx), e2, values[static_cast<size_t>(10 + k)] * dy));
    top.push_back(add(base.back(), n, vectorlength));
  }
  if (base.size() < 3) return;
  LoadPicture::Hatch h{{}, 3};
  for (const Vec& c : base) push(h.points, c);
  pic.hatches.push_back(h);
  if (plotmode == 1) return;
  for (const std::vector<Vec>* g : {&base, &top}) {
    LoadPicture::Line l{{}, colour, 3};
    for (const Vec& c : *g) push(l.points, c);
    push(l.points, g->front());
    pic.lines.push_back(l);
  }
  for (size_t k = 0; k < base.size(); ++k) pic.lines.push_back(line({base[k], top[k]}, colour, 3));
}

}  // namespace

// Each term is 1 at its own node and 0 at the other two. For values 1, 2, 4 at t = 0.5: -0.125 +
// 1.5 + 1.5 = 2.875.
double quadraticweights(double q1, double q2, double q3, double t) {
  return q1 * t * (t - 1) / 2 - (t * t - 1) * q2 + q3 * t * (t + 1) / 2;
}

// out must hold a x b values. Sizes below 2 are refused as well, because the steps divide by a - 1
// and b - 1.
bool quadraticpatch(const float* p, int32_t a, int32_t b, double* out) {
  if (a > 10 || b > 10 || a < 2 || b < 2) return false;
  for (int32_t j = 0; j < b; ++j)
    for (int32_t i = 0; i < a; ++i) {
      const double f = double(i) / (a - 1), g = double(j) / (b - 1);
      const double tf = -1 + 2 * f, tg = -1 + 2 * g;
      const double bottom = quadraticweights(p[0], p[4], p[1], tf), top = quadraticweights(p[3], p[6], p[2], tf);
      const double left = quadraticweights(p[0], p[7], p[3], tg), right = quadraticweights(p[1], p[5], p[2], tg);
      // Blends bottom to top and left to right, then subtracts the bilinear corner surface, which
      // both blends contain. With all eight values 1 this is 1 + 1 - 1 = 1, and on the border the
      // result is the edge's own quadratic.
      out[j * a + i] = (1 - g) * bottom + g * top + (1 - f) * left + f * right -
                       ((1 - f) * (1 - g) * p[0] + f * (1 - g) * p[1] + f * g * p[2] + (1 - f) * g * p[3]);
    }
  return true;
}

bool surfaceloadpicture(const ElementLoad& words, const std::array<float, kElemLoadValues>& values, int32_t colour,
                        float vectorlength, int32_t plotmode, LoadPicture& out) {
  out = LoadPicture();
  if (words[11] != 1) return false;
  int32_t sys[3] = {words[2], words[3], words[4]};
  // Replaces the node IDs in sys by indices, which the coord calls here and in curvedload need;
  // all three must be found.
  if (feidstoindices(sys, 3) != 3) return false;
  const int32_t kind = words[1], limitkind = words[5], distribution = words[6];
  double limits[4], p[8];
  for (int32_t k = 0; k < 4; ++k) limits[k] = values[static_cast<size_t>(k)];
  for (int32_t k = 0; k < 8; ++k) p[k] = values[static_cast<size_t>(8 + k)];
  // A plane constant load goes to loadbox, which reads four corners only; the curved surfaces need
  // all eight values.
  if (distribution == 0)
    for (int32_t k = 1; k < (kind == 0 ? 4 : 8); ++k) p[k] = p[0];
  // curvedload has only the eight-node form, so a linear load gets the mean of the corners at each
  // midpoint: corners 2 and 6 give 4, and the quadratic becomes a straight line.
  if (distribution == 1 && (kind == 1 || kind == 2)) {
    p[4] = (p[0] + p[1]) / 2;
    p[5] = (p[1] + p[2]) / 2;
    p[6] = (p[2] + p[3]) / 2;
    p[7] = (p[3] + p[0]) / 2;
  }
  Vec g[3];
  for (int32_t k = 0; k < 3; ++k) {
    const float* c = festruct.coord(sys[k]);
    g[k] = {c[0], c[1], c[2]};
  }
  for (int32_t k = 0; k < 3; ++k) {
    const int32_t c = k == 2 ? 2 : (backgroundcolour == 1 ? 6 : 3);
    out.markers.push_back({{static_cast<float>(g[k][0]), static_cast<float>(g[k][1]), static_cast<float>(g[k][2])}, c});
  }
  const double length = vectorlength > 0 ? vectorlength : 1.0;
  switch (kind) {
    case 0:
      out.lines.push_back(line({g[0], g[1]}, 2, 3));
      out.lines.push_back(line({g[0], g[2]}, 2, 3));
      if (distribution == 2)
        quadraticload(out, g, limits, limitkind, p, colour, length, plotmode);
      else
        loadbox(out, g, limits, limitkind, p, colour, length, plotmode);
      break;
    case 1:
    case 2:
      // Only the axis to node 3 is straight here; curvedload adds the arc from node 1 to node 2.
      out.lines.push_back(line({g[0], g[2]}, 2, 3));
      curvedload(out, sys, limits, limitkind, p, colour, length, plotmode, kind == 1, words[7]);
      break;
    case 3: {
      out.lines.push_back(line({g[0], g[1]}, 2, 3));
      out.lines.push_back(line({g[0], g[2]}, 2, 3));
      if (limitkind == 2) {
        polygonload(out, g, values, words[8], colour, length, plotmode);
      } else {
        // The box is uniform, so its height is the vector length whatever the level; the sign only
        // decides the side of the plane.
        const double level = std::fabs(p[0]) < 1e-8 ? 1.0 : p[0];
        const double box[4] = {level, level, level, level};
        loadbox(out, g, limits, limitkind, box, colour, length, plotmode);
      }
      break;
    }
    default: return false;
  }
  return true;
}

void plotsurfaceload(const ElementLoad& words, const std::array<float, kElemLoadValues>& values, const char* name,
                     int32_t colour, float vectorlength, int32_t intolist, int32_t plotmode) {
  LoadPicture pic;
  // The picture is computed before a list is opened, so a refused record leaves the display lists
  // untouched.
  if (!surfaceloadpicture(words, values, colour, vectorlength, plotmode, pic)) return;
  if (!intolist) beginplotlist(name);
  const float size = plotparams.pointsize;
  for (const LoadPicture::Marker& m : pic.markers) {
    // plotpoints takes its points from slot 1, hence the three leading zeros; the polygons and
    // polylines below start at their first float.
    const float pts[6] = {0, 0, 0, m.point[0], m.point[1], m.point[2]};
    plotpoints(nullptr, 0, pts, nullptr, 1, m.colour, size);
  }
  for (const LoadPicture::Hatch& h : pic.hatches)
    stipplepolygon(h.points.data(), static_cast<int32_t>(h.points.size() / 3), 1, h.colour);
  for (const LoadPicture::Line& l : pic.lines)
    plotpolyline(l.points.data(), static_cast<int32_t>(l.points.size() / 3), 0, l.colour, l.width, 0, nullptr);
  plotpolyline(nullptr, 0, 0, colour, 1, 0, nullptr);  // back to line width 1
  if (!intolist) endplotlist();
}
