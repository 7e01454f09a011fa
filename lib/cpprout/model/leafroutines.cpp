#include "cpprout/model/leafroutines.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "cpprout/model/state.h"

namespace {

struct Vec {
  double x = 0, y = 0, z = 0;
};

Vec pointof(const float* coords, int32_t k) {
  const float* p = coords + 3 * static_cast<std::ptrdiff_t>(k);
  return {p[0], p[1], p[2]};
}
Vec operator-(const Vec& a, const Vec& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator+(const Vec& a, const Vec& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator*(double s, const Vec& a) { return {s * a.x, s * a.y, s * a.z}; }
double dot(const Vec& a, const Vec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec cross(const Vec& a, const Vec& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double norm(const Vec& a) { return std::sqrt(dot(a, a)); }
void store(float* out, const Vec& v) {
  out[0] = static_cast<float>(v.x);
  out[1] = static_cast<float>(v.y);
  out[2] = static_cast<float>(v.z);
}

// Axes from fastest to slowest for the axis orders 1..6 of sortnodesbyaxis.
constexpr int32_t kAxes[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};

void clearcircle(float& radius, float* circle) {
  radius = 0.0f;
  for (int k = 0; k < 5; ++k) circle[k] = 0.0f;
}

}  // namespace

void circle3points(Circle3Points& arc) {
  const float* coords = arc.coords;
  const int32_t i1 = arc.i1, i2 = arc.i2, i3 = arc.i3, level = arc.level;
  const float tolerance = arc.tolerance;
  float* tangents = arc.tangents;
  float* circle = arc.circle;
  float& radius = arc.radius;
  const double tol = std::max(static_cast<double>(tolerance), 0.0001);
  const Vec p1 = pointof(coords, i1);
  const Vec p2 = pointof(coords, i2);
  if (i3 != 0) {
    const Vec p3 = pointof(coords, i3);
    const Vec d1 = p3 - p1;
    const Vec d2 = p3 - p2;
    const double l1 = norm(d1);
    const double l2 = norm(d2);
    if (l1 < 1e-10 || l2 < 1e-10) {
      clearcircle(radius, circle);
      return;
    }
    const Vec n = cross(d1, d2);
    const double sine = norm(n) / (l2 * l1);
    if (sine >= tol) {
      // The centre lies on the perpendicular bisector of p1-p3 (p1 + d1/2 + t w with w in
      // the plane, normal to d1), at the point as far from p2 as from p3.
      const Vec w = cross(d1, n);
      const double denom = dot(d2, w);
      const double t = dot(d2, (p2 - p1) + 0.5 * (d2 - d1)) / denom;
      const Vec m = p1 + 0.5 * d1 + t * w;
      const double r = norm(m - p1);
      if (denom == 0.0 || !std::isfinite(r)) {
        // Only reachable through underflow of nearly coincident points: no usable circle.
        numerr = 1;
        clearcircle(radius, circle);
        return;
      }
      radius = static_cast<float>(r);
      store(circle, m);
      circle[4] = radius;
      if (level < 1) return;
      double angle = 3.141593;
      if (sine < 1.0) {
        angle = 2.0 * std::asin(sine);
        if (dot(d2, d1) > 0.0) angle = 6.283186 - angle;
      }
      circle[3] = static_cast<float>(angle);
      circle[4] = radius;
      if (level < 2) return;
      Vec t1 = cross(n, m - p1);
      Vec t2 = cross(n, m - p2);
      const double lt1 = norm(t1);
      const double lt2 = norm(t2);
      t1 = lt1 < 1e-10 ? (1.0 / l1) * d1 : (1.0 / lt1) * t1;
      t2 = lt2 < 1e-10 ? (1.0 / l2) * d2 : (-1.0 / lt2) * t2;
      store(tangents, t1);
      store(tangents + 3, t2);
      return;
    }
  }
  if (level >= 2) {
    const Vec chord = p2 - p1;
    const double len = norm(chord);
    const Vec t1 = len < 1e-10 ? Vec{1, 0, 0} : (1.0 / len) * chord;
    store(tangents, t1);
    store(tangents + 3, -1.0 * t1);
  }
  clearcircle(radius, circle);
}

void crossproduct(const float* a, const float* b, float* out, int32_t& flag) {
  const float c0 = a[1] * b[2] - a[2] * b[1];
  const float c1 = a[2] * b[0] - a[0] * b[2];
  const float c2 = a[0] * b[1] - a[1] * b[0];
  out[0] = c0;
  out[1] = c1;
  out[2] = c2;
  if (flag == 0) return;
  flag = 1;
  const float len = std::sqrt(c0 * c0 + c1 * c1 + c2 * c2);
  if (len > 1e-8f) {
    out[0] = c0 / len;
    out[1] = c1 / len;
    out[2] = c2 / len;
    flag = 0;
  }
}

void vectorangle(const float* a, const float* b, float& out, int32_t valuemode,
                 int32_t anglemode) {
  float c[3];
  int32_t plain = 0;
  crossproduct(a, b, c, plain);
  const float lc = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
  if (lc <= 1e-8f) {
    out = 0.0f;
    return;
  }
  if (valuemode < 1) {
    out = lc;
  } else {
    // |a| and |b| are not 0 here, since their cross product is not.
    const float la = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    const float lb = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
    out = lc / (lb * la);
  }
  if (anglemode == 0) return;
  const float halfpi = 1.5707963f;
  if (std::fabs(out) > 0.999f) {
    out = out > 0.0f ? halfpi : -halfpi;
  } else {
    out = std::asin(out);
  }
  if (anglemode == 2) out = out * 180.0f / 3.14159f;
}

void framefrom3points(const float* points, int32_t& status) {
  numerr = 0;
  const Vec p0{points[0], points[1], points[2]};
  const Vec p1{points[3], points[4], points[5]};
  const Vec p2{points[6], points[7], points[8]};
  const Vec d = p1 - p0;
  const double ld = norm(d);
  if (ld == 0.0) {
    numerr = 1;
    return;
  }
  const Vec e1 = (1.0 / ld) * d;
  const Vec v = p2 - p0;
  const double lv = norm(v);
  Vec e2 = v - dot(v, e1) * e1;
  const double le2 = norm(e2);
  if (lv == 0.0 || le2 < lv / 1000.0) {
    numerr = 1;
    return;
  }
  e2 = (1.0 / le2) * e2;
  if (std::fabs(dot(e2, e1)) > 0.02) {
    numerr = 1;
    return;
  }
  const Vec e3 = cross(e1, e2);
  store(workframe, p0);
  store(workframe + 3, e1);
  store(workframe + 6, e2);
  store(workframe + 9, e3);
  status = 0;
}

void quicksortindex(int32_t* first, int32_t* second, int32_t* work, int32_t n, int32_t mode) {
  if (n < 2 || first == nullptr || second == nullptr || work == nullptr) return;
  if (mode < 0) mode = std::abs(mode - 2);
  if (mode < 1 || mode > 4) mode = 1;
  int32_t* key = (mode == 2 || mode == 4) ? first : second;
  const bool descending = mode >= 3;
  auto before = [descending](int32_t a, int32_t b) { return descending ? a > b : a < b; };

  // Lower bounds of the pending ranges at work[1..], upper bounds at work[n + 1..]. The
  // pending ranges are disjoint and hold two entries at least, so n slots suffice.
  int32_t top = 1;
  work[1] = 1;
  work[n + 1] = n;
  while (top > 0) {
    int32_t lo = work[top];
    int32_t hi = work[n + top];
    --top;
    while (true) {
      const int32_t pivot = key[(lo + hi) / 2];
      int32_t i = lo;
      int32_t j = hi;
      while (true) {
        while (i < hi && before(key[i], pivot)) ++i;
        while (j > lo && before(pivot, key[j])) --j;
        if (i <= j) {
          std::swap(first[i], first[j]);
          std::swap(second[i], second[j]);
          ++i;
          --j;
        }
        if (j < i || j < 1 || i > n) break;
      }
      if (i < hi) {
        ++top;
        work[top] = i;
        work[n + top] = hi;
      }
      if (j > lo) {
        hi = j;
      } else {
        break;
      }
    }
  }
}

void sortnodesbyaxis(NodeAxisSort& sort) {
  const float* coords = sort.coords;
  const float* box = sort.box;
  const int32_t n = sort.n, axisorder = sort.axisorder;
  int32_t* order = sort.order;
  int32_t* keys = sort.keys;
  int32_t &cellsx = sort.cellsx, &cellsy = sort.cellsy, &cellsz = sort.cellsz;
  int32_t& insidecount = sort.insidecount;
  cellsx = std::max(cellsx, 1);
  cellsy = std::max(cellsy, 1);
  cellsz = std::max(cellsz, 1);
  if (axisorder < 1 || axisorder > 6) return;
  const float extent[3] = {box[1] - box[0], box[3] - box[2], box[5] - box[4]};
  const float e = std::max({extent[0], extent[1], extent[2]});
  int32_t cells[3] = {std::min(cellsx, 1024), std::min(cellsy, 1024), std::min(cellsz, 1024)};
  for (int ax = 0; ax < 3; ++ax) {
    if (extent[ax] <= e / 1000000.0f) cells[ax] = 1;
  }
  float size[3];
  for (int ax = 0; ax < 3; ++ax) size[ax] = cells[ax] > 1 ? extent[ax] / cells[ax] : 1.0f;

  const int32_t* axes = kAxes[axisorder - 1];
  int32_t largest = 0;
  for (int32_t k = 1; k <= n; ++k) {
    order[k] = k;
    const float* p = coords + 3 * static_cast<std::ptrdiff_t>(k);
    int32_t key = 0;
    bool inside = true;
    for (int ax = 0; ax < 3; ++ax) {
      if (p[ax] < box[2 * ax] || p[ax] > box[2 * ax + 1]) inside = false;
    }
    if (inside) {
      int32_t cell[3];
      for (int q = 0; q < 3 && inside; ++q) {
        const int ax = axes[q];
        if (cells[ax] == 1) {
          cell[q] = 1;
        } else {
          const double c = (static_cast<double>(p[ax]) - box[2 * ax]) / size[ax] + 1.0;
          cell[q] = static_cast<int32_t>(std::min(c, 2.0e9));
          // A point on the upper face of the box is inside it: it belongs to the last cell.
          if (cell[q] == cells[ax] + 1) cell[q] = cells[ax];
          if (cell[q] < 1 || cell[q] > cells[ax]) inside = false;
        }
      }
      if (inside) key = cell[0] + 1024 * cell[1] + 1048576 * cell[2];
    }
    keys[k] = key;
    largest = std::max(largest, key);
  }
  const int32_t outside = largest + 1;
  for (int32_t k = 1; k <= n; ++k) {
    if (keys[k] == 0) keys[k] = outside;
  }
  quicksortindex(order, keys, keys + n, n, 1);
  insidecount = n;
  for (int32_t k = n; k >= 1 && keys[k] == outside; --k) {
    keys[k] = 0;
    --insidecount;
  }
}
