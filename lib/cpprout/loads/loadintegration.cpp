#include "cpprout/loads/loadintegration.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "cpprout/loads/loadfaces.h"
#include "cpprout/loads/polyload.h"
#include "cpprout/loads/shapefunctions.h"

namespace {

// Slot k (1-based) of a face row: the point index there.
int32_t slot(const int32_t* row, int32_t k) { return std::abs(row[3 + k]); }

void permute(int32_t* row, const int32_t* order, int32_t n) {
  int32_t old[8];
  for (int32_t k = 0; k < n; ++k) old[k] = row[3 + 1 + k];
  for (int32_t k = 0; k < n; ++k) row[4 + k] = old[order[k] - 1];
}

enum class LoadKind { area, linex, liney, point };

struct FaceBox {
  double x1, x2, y1, y2, dx, dy;
};

// Limits closer than this make a line.
bool thin(double lower, double upper) { return std::fabs(upper - lower) < 1e-6; }

// Whether an aligned face (slot 1 lower left, counter-clockwise) is the box of its corners
// for the integration: its sides run along the axes within a hundred-thousandth of its width
// and height, closer than the rounding of its coordinates could tell apart from a rectangle.
bool squareface(const LoadFaces& f, const int32_t* row) {
  auto x = [&](int32_t s) { return static_cast<double>(f.point(slot(row, s))[0]); };
  auto y = [&](int32_t s) { return static_cast<double>(f.point(slot(row, s))[1]); };
  const double width = std::fabs(x(2) - x(1)), height = std::fabs(y(4) - y(1)), e = 1e-5;
  return std::fabs(y(2) - y(1)) <= e * height && std::fabs(y(3) - y(4)) <= e * height &&
         std::fabs(x(4) - x(1)) <= e * width && std::fabs(x(3) - x(2)) <= e * width;
}

// Adds an area load over a face whose edges do not follow the axes: its corner functions
// times the load, integrated over its part inside the load rectangle by its own shape
// (polyload.h); on the plane times the shear factor, on the ring section weighed by the
// radius (R + y) / R as the faces along the axes are.
void shapedfaceloads(const LoadFaces& f, const int32_t* row, const LoadIntegration& in, std::vector<double>& values,
                     int32_t nodecount) {
  const int32_t count = row[1] / 10 == 3 ? 3 : 4;
  double corners[8];
  for (int32_t s = 1; s <= count; ++s) {
    const int32_t point = slot(row, s);
    if (point < 1 || point > f.pointcount()) return;
    corners[2 * (s - 1)] = f.point(point)[0];
    corners[2 * (s - 1) + 1] = f.point(point)[1];
  }
  const double xl = in.limits[0], xr = in.limits[1], yl = in.limits[2], yr = in.limits[3];
  const std::vector<double> rectangle = {xl, yl, xr, yl, xr, yr, xl, yr, xl, yl};
  const bool ring = in.curvedkind == 1;
  const auto load = [&](const double* q) {
    const double p = serendipityvalue(in.p, (q[0] - xl) / (xr - xl), (q[1] - yl) / (yr - yl));
    if (!ring) return p;
    return in.radius < 1e-5 ? 0.0 : p * (in.radius + q[1]) / in.radius;
  };
  double out[4];
  elementpolygonloads(corners, count, rectangle, load, out);
  const double factor = in.curvedkind == 0 ? in.shearfactor : 1.0;
  for (int32_t s = 1; s <= count; ++s) {
    const int32_t node = f.pointnode[static_cast<size_t>(slot(row, s))];
    if (node >= 1 && node <= nodecount) values[static_cast<size_t>(node)] += factor * out[s - 1];
  }
}

// The integration shared by the plane and the curved surfaces.
bool integrate(LoadFaces& f, const LoadIntegration& in, std::vector<double>& values, int32_t nodecount, bool curved) {
  const double xl = in.limits[0], xr = in.limits[1], yl = in.limits[2], yr = in.limits[3];
  const bool thinx = thin(xl, xr), thiny = thin(yl, yr);
  const LoadKind kind = thinx && thiny ? LoadKind::point : thinx ? LoadKind::linex : thiny ? LoadKind::liney : LoadKind::area;
  // An area load integrates every face: one whose edges follow the axes over its box, any
  // other over its own shape. A line or point load needs faces along the axes and leaves the
  // faces marked off them alone.
  const bool anyface = kind == LoadKind::area;
  if (!anyface && !alignloadfaces(f)) return false;
  values.assign(static_cast<size_t>(std::max(nodecount, 0)) + 1, 0.0);
  // A load of no size adds nothing; a small one is a load all the same (a pressure of a few
  // pascals in newtons per square millimetre).
  double largest = 0;
  for (double v : in.p) largest = std::max(largest, std::fabs(v));
  if (!(largest > 0)) return true;
  const double edge1 = curved ? 0.001 : 0.03;  // the thin-range test against 1 along x
  std::vector<int32_t> loadedcorners;
  bool pointgiven = false;
  auto seen = [&](int32_t corner) {
    if (std::find(loadedcorners.begin(), loadedcorners.end(), corner) != loadedcorners.end()) return true;
    loadedcorners.push_back(corner);
    return false;
  };
  for (int32_t k = 0; k < f.count; ++k) {
    int32_t* row = f.row(k);
    if (anyface ? f.faceoffaxes(k) || !alignloadface(f, row, 1.0 / 20.0) || !squareface(f, row) : f.faceoffaxes(k)) {
      if (anyface) shapedfaceloads(f, row, in, values, nodecount);
      continue;
    }
    FaceBox b;
    b.x1 = f.point(slot(row, 1))[0];
    b.x2 = f.point(slot(row, 2))[0];
    b.y1 = f.point(slot(row, 1))[1];
    b.y2 = f.point(slot(row, 4))[1];
    b.dx = b.x2 - b.x1;
    b.dy = b.y2 - b.y1;
    if (b.dx == 0 || b.dy == 0) continue;
    const double t = b.dx / 100.0;
    if (curved && !(b.x2 >= xl - 1e-5 && b.x1 <= xr + 1e-5 && b.y2 >= yl - 1e-5 && b.y1 <= yr + 1e-5)) continue;
    double xs = 0, xe = 1, es = 0, ee = 1;
    bool area = kind == LoadKind::area;
    if (kind == LoadKind::point) {
      if (pointgiven) continue;
      bool take = true;
      if (std::fabs(xl - b.x1) < t) {
        xs = 0;
        if (std::fabs(yl - b.y1) < t) es = 0;
        else if (std::fabs(yl - b.y2) < t) es = 1;
        else {
          es = (yl - b.y1) / b.dy;
          take = es >= 0 && es <= 1;
        }
      } else if (std::fabs(xl - b.x2) < t) {
        xs = 1;
        if (std::fabs(yl - f.point(slot(row, 2))[1]) < t) es = 0;
        else if (std::fabs(yl - f.point(slot(row, 3))[1]) < t) es = 1;
        else {
          es = (yl - f.point(slot(row, 2))[1]) / b.dy;
          take = es >= 0 && es <= 1;
        }
      } else {
        xs = (xl - b.x1) / b.dx;
        es = (yl - b.y1) / b.dy;
        take = xs >= 0 && xs <= 1 && es >= 0 && es <= 1;
      }
      if (!take) continue;
      xe = xs;
      ee = es;
      pointgiven = true;
    } else if (kind == LoadKind::linex) {
      if (!(b.y2 > yl && b.y1 < yr)) continue;
      es = yl > b.y1 ? (yl - b.y1) / b.dy : 0;
      ee = yr < b.y2 ? (yr - b.y1) / b.dy : 1;
      if (std::fabs(xl - b.x1) < t) {
        if (seen(slot(row, 1))) continue;
        xs = xe = 0;
      } else if (std::fabs(xl - b.x2) < t) {
        if (seen(slot(row, 2))) continue;
        xs = xe = 1;
      } else {
        area = true;
      }
    } else if (kind == LoadKind::liney) {
      if (!(b.x2 > xl && b.x1 < xr)) continue;
      xs = xl > b.x1 ? (xl - b.x1) / b.dx : 0;
      xe = xr < b.x2 ? (xr - b.x1) / b.dx : 1;
      if (std::fabs(yl - b.y1) < t) {
        if (seen(slot(row, 1))) continue;
        es = ee = 0;
      } else if (std::fabs(yl - b.y2) < t) {
        if (seen(slot(row, 4))) continue;
        es = ee = 1;
      } else {
        area = true;
      }
    }
    if (area) {
      if (!(b.x2 > xl && b.x1 < xr && b.y2 > yl && b.y1 < yr)) continue;
      xs = xl > b.x1 ? (xl - b.x1) / b.dx : 0;
      xe = xr < b.x2 ? (xr - b.x1) / b.dx : 1;
      es = yl > b.y1 ? (yl - b.y1) / b.dy : 0;
      ee = yr < b.y2 ? (yr - b.y1) / b.dy : 1;
      if (curved && (ee < 0.001 || es > 0.999 || xs > 0.999 || xe < 0.001)) continue;
    }
    if (kind == LoadKind::area) {
      // The covered part as it is, however thin; a face the area only touches has none.
      if (!(xe > xs && ee > es)) continue;
    } else {
      // A line or point load acts on a strip 0.03 wide.
      if (std::fabs(xe - xs) < 0.03) {
        if (std::fabs(xs - 1) < edge1) xs -= 0.03;
        xe = xs + 0.03;
      }
      if (std::fabs(ee - es) < 0.03) {
        if (std::fabs(es - 1) < 0.001) es -= 0.03;
        ee = es + 0.03;
      }
    }
    double q[8];
    if (kind == LoadKind::point) {
      std::fill(q, q + 8, in.p[0]);
    } else {
      const double box[4] = {b.x1, b.x2, b.y1, b.y2};
      subrectloadvalues(box, in.limits, in.p, q);
    }
    const int32_t eightnode = in.option6 != 1 && row[1] == 42 ? 1 : 0;
    double out[8] = {};
    if (curved && in.curvedkind == 1) {
      double radial[9];
      radialfactors(in.radius, b.y1, b.dy, es, ee, xs, xe, radial);
      planefaceloads(out, q, b.dx, b.dy, xs, xe, es, ee, eightnode, radial);
    } else {
      planefaceloads(out, q, b.dx, b.dy, xs, xe, es, ee, eightnode);
    }
    const double factor = curved ? 1.0 : in.shearfactor;
    for (int32_t s = 1; s <= (eightnode ? 8 : 4); ++s) {
      const int32_t point = slot(row, s);
      if (point < 1 || point > f.pointcount()) continue;
      const int32_t node = f.pointnode[static_cast<size_t>(point)];
      if (node >= 1 && node <= nodecount) values[static_cast<size_t>(node)] += factor * out[s - 1];
    }
  }
  return true;
}

}  // namespace

bool alignloadface(LoadFaces& f, int32_t* row, double ratio) {
  const int32_t c = row[1] == 42 ? 8 : 4;
  if (4 + c > f.width) return false;
  for (int32_t s = 1; s <= 4; ++s)
    if (slot(row, s) < 1 || slot(row, s) > f.pointcount()) return false;
  auto x = [&](int32_t s) { return static_cast<double>(f.point(slot(row, s))[0]); };
  auto y = [&](int32_t s) { return static_cast<double>(f.point(slot(row, s))[1]); };
  if ((x(2) - x(1)) * (y(4) - y(1)) - (x(4) - x(1)) * (y(2) - y(1)) < 0) {
    static constexpr int32_t kReverse[8] = {1, 4, 3, 2, 8, 7, 6, 5};
    permute(row, kReverse, c);
  }
  const double o = (std::fabs(x(3) - x(1)) + std::fabs(y(3) - y(1))) * ratio;
  const double l = std::min({y(1), y(2), y(3), y(4)});
  auto atbottom = [&](int32_t s1, int32_t s2) { return std::fabs(y(s1) - l) + std::fabs(y(s2) - l) < o; };
  int32_t first = 1;
  if (atbottom(4, 1)) first = 4;
  else if (atbottom(3, 4)) first = 3;
  else if (atbottom(2, 3)) first = 2;
  static constexpr int32_t kRotate[5][8] = {
      {}, {}, {2, 3, 4, 1, 6, 7, 8, 5}, {3, 4, 1, 2, 7, 8, 5, 6}, {4, 1, 2, 3, 8, 5, 6, 7}};
  if (first > 1) permute(row, kRotate[first], c);
  bool ok = std::fabs(y(1) - y(2)) <= o && std::fabs(y(3) - y(4)) <= o && std::fabs(x(1) - x(4)) <= o &&
            std::fabs(x(2) - x(3)) <= o;
  if (ok && c == 8) {
    auto mid = [&](int32_t s) { return row[3 + s] != 0; };
    auto mx = [&](int32_t s) { return static_cast<double>(f.point(slot(row, s))[0]); };
    auto my = [&](int32_t s) { return static_cast<double>(f.point(slot(row, s))[1]); };
    ok = (!mid(5) || std::fabs(y(1) - my(5)) <= o) && (!mid(7) || std::fabs(y(3) - my(7)) <= o) &&
         (!mid(8) || std::fabs(x(1) - mx(8)) <= o) && (!mid(6) || std::fabs(x(2) - mx(6)) <= o);
  }
  return ok;
}

bool arealoadlimits(const float* limits) { return !thin(limits[0], limits[1]) && !thin(limits[2], limits[3]); }

bool alignloadfaces(LoadFaces& f) {
  for (int32_t k = 0; k < f.count; ++k)
    if (!f.faceoffaxes(k) && !alignloadface(f, f.row(k), 1.0 / 20.0)) return false;
  return true;
}

void subrectloadvalues(const double* box, const float* limits, const double* p, double* out) {
  const double x1 = box[0], x2 = box[1], y1 = box[2], y2 = box[3];
  const double xl = limits[0], xr = limits[1], yl = limits[2], yr = limits[3];
  double ua = 1, ub = 1, va = 1, vb = 1;
  if (std::fabs(xr - xl) >= 1e-6) {
    ua = x1 > xl ? (x1 - xl) / (xr - xl) : 0;
    ub = x2 < xr ? (x2 - xl) / (xr - xl) : 1;
  }
  if (std::fabs(yr - yl) >= 1e-6) {
    va = y1 > yl ? (y1 - yl) / (yr - yl) : 0;
    vb = y2 < yr ? (y2 - yl) / (yr - yl) : 1;
  }
  const double um = (ua + ub) / 2, vm = (va + vb) / 2;
  const double nodes[8][2] = {{ua, va}, {ub, va}, {ub, vb}, {ua, vb}, {um, va}, {ub, vm}, {um, vb}, {ua, vm}};
  for (int32_t k = 0; k < 8; ++k) out[k] = serendipityvalue(p, nodes[k][0], nodes[k][1]);
}

void radialfactors(double R, double y0, double dy, double es, double ee, double xs, double xe, double* out) {
  if (R < 1e-5) {
    std::fill(out, out + 9, 0.0);
    return;
  }
  if (std::fabs(xe - xs) < 1e-5) {
    std::fill(out, out + 9, 1.0);
    return;
  }
  double g[3];
  gaussabscissae(y0 + es * dy, y0 + ee * dy, g);
  for (int32_t j = 0; j < 9; ++j) out[j] = (R + g[j / 3]) / R;
}

void planefaceloads(double* out, const double* q, double dx, double dy, double xs, double xe, double es, double ee,
                    int32_t eightnode, const double* radial) {
  // The load at the nine Gauss points through the covered part's own eight-node function.
  double unit[8][kGaussPoints];
  quadgauss9values8(0, 1, 0, 1, unit);
  double g[kGaussPoints];
  for (int32_t j = 0; j < kGaussPoints; ++j) {
    g[j] = 0;
    for (int32_t i = 0; i < 8; ++i) g[j] += unit[i][j] * q[i];
  }
  double N[8][kGaussPoints];
  if (eightnode)
    quadgauss9values8(xs, xe, es, ee, N);
  else
    quadgauss9values4(xs, xe, es, ee, N);
  const double A = (xe - xs) * dx, B = (ee - es) * dy;
  for (int32_t k = 0; k < (eightnode ? 8 : 4); ++k) {
    double s = 0;
    for (int32_t j = 0; j < kGaussPoints; ++j)
      s += kGaussWeights324[j] * g[j] * N[k][j] * (radial ? radial[j] : 1.0);
    out[k] = s * A * B / 324.0;
  }
}

bool integrateplaneload(LoadFaces& f, const LoadIntegration& in, std::vector<double>& values, int32_t nodecount) {
  return integrate(f, in, values, nodecount, false);
}

bool integratecurvedload(LoadFaces& f, const LoadIntegration& in, std::vector<double>& values, int32_t nodecount) {
  return integrate(f, in, values, nodecount, true);
}
