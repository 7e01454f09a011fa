#include "cpprout/intersection/schnitt.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "cpprout/model/coorsys.h"
#include "cpprout/model/leafroutines.h"
#include "cpprout/model/vec3.h"

namespace {

constexpr int32_t kTempSystem = -99;

inline float* pt(float* list, int32_t k) { return list + 3 * static_cast<std::ptrdiff_t>(k); }
inline float* p1(float* points) { return points; }
inline float* p2(float* points) { return points + 3; }
inline float* p3(float* points) { return points + 6; }

void sub3(const float* a, const float* b, float* out) {
  for (int k = 0; k < 3; ++k) out[k] = a[k] - b[k];
}
void add3(const float* a, const float* b, float* out) {
  for (int k = 0; k < 3; ++k) out[k] = a[k] + b[k];
}
void set3(float* out, float x, float y, float z) {
  out[0] = x;
  out[1] = y;
  out[2] = z;
}

// unit(a x b) into out; false when the product is shorter than 1e-8.
bool unitcross(const float* a, const float* b, float* out) {
  int32_t flag = 1;
  crossproduct(a, b, out, flag);
  return flag == 0;
}

// The unit vector of the coordinate axis of a's smallest absolute component (x first, y when
// |a_y| < |a_x|, z when |a_z| is below both).
void smallestaxis(const float* a, float* e) {
  const float x = std::fabs(a[0]), y = std::fabs(a[1]), z = std::fabs(a[2]);
  set3(e, 1, 0, 0);
  if (y < x) set3(e, 0, 1, 0);
  if (z < x && z < y) set3(e, 0, 0, 1);
}

// The largest absolute component of the direction.
float dmax(const float* d) { return std::max({std::fabs(d[0]), std::fabs(d[1]), std::fabs(d[2])}); }

// sqrt(1 - q^2), or 0 in the snap band |q| > 0.99 (the tangent position).
float snaproot(float q) { return std::fabs(q) <= 0.99f ? std::sqrt(1.0f - q * q) : 0.0f; }

// +v for a point on the positive side (x > 0), -v otherwise.
float side(float x, float v) { return x > 0.0f ? v : -v; }

// The system from three points of the given kind; then the list converted into it.
int32_t toframe(const float* three, int32_t kind, float* list, int32_t count, int32_t* work) {
  float pts[12] = {};
  std::memcpy(pts + 3, three, 9 * sizeof(float));
  int32_t status = 1;
  sysfrom3points(pts, kTempSystem, kind, status);
  if (status != 0) return 1;
  convertcoords(kTempSystem, 0, list, count, work);
  return 0;
}

// The results back from system -99 into global coordinates: status 0.
int32_t backtoglobal(NodeLines& l) {
  convertcoords(kTempSystem, 1, l.out, l.count, l.work);
  return 0;
}

// Line points P1 and P1 + direction as a 1-based list of two, for conversion into a frame.
void directionline(const float* origin, const float* direction, float* line) {
  std::memcpy(pt(line, 1), origin, 3 * sizeof(float));
  add3(origin, direction, pt(line, 2));
}

// The frame of a line direction about an axis c: origin P1, x axis along a = unit(b x c),
// y axis b = unit(direction x c), z axis c; nodes and the direction converted. d receives
// the direction in the frame. 1 when the direction is parallel to the axis or no frame.
int32_t toaxisplaneframe(NodeLines& l, const float* c, float* d) {
  float b[3], a[3];
  if (!unitcross(l.direction, c, b) || !unitcross(b, c, a)) return 1;
  float three[9];
  std::memcpy(three, p1(l.points), 3 * sizeof(float));
  add3(p1(l.points), a, three + 3);
  add3(p1(l.points), b, three + 6);
  float line[9];
  directionline(p1(l.points), l.direction, line);
  if (tothreepointsystem(three, l.nodes, l.count, line, 2, l.work) != 0) return 1;
  sub3(pt(line, 2), pt(line, 1), d);
  return 0;
}

// Unit normal of the plane P1, P2, P3 into c; false for collinear points.
bool planeaxis(float* points, float* c) {
  float u[3], v[3];
  sub3(p2(points), p1(points), u);
  sub3(p3(points), p1(points), v);
  return unitcross(u, v, c);
}

}  // namespace

// --- Frames -------------------------------------------------------------------------------

int32_t tothreepointsystem(const float* three, float* list1, int32_t count1, float* list2,
                           int32_t count2, int32_t* work) {
  if (toframe(three, 1, list1, count1, work) != 0) return 1;
  if (count2 > 0) convertcoords(kTempSystem, 0, list2, count2, work);
  return 0;
}

int32_t perpendicular(const float* a, float* b, float* c) {
  float e[3];
  smallestaxis(a, e);
  const bool ok = unitcross(a, e, b);
  return ok && unitcross(b, a, c) ? 0 : 1;
}

int32_t toaxissystem(float* points, float* nodes, int32_t count, int32_t* work) {
  float a[3], b[3], c[3];
  sub3(p2(points), p1(points), a);
  if (perpendicular(a, b, c) != 0) return 1;
  add3(p1(points), c, p2(points));
  add3(p1(points), b, p3(points));
  return tothreepointsystem(points, nodes, count, nullptr, 0, work);
}

// --- Plane ----------------------------------------------------------------------------------

int32_t intersectplane(NodeLines& l) {
  float line[9];
  directionline(p1(l.points), l.direction, line);
  if (tothreepointsystem(l.points, l.nodes, l.count, line, 2, l.work) != 0) return 1;
  float d[3];
  sub3(pt(line, 2), pt(line, 1), d);
  const float m = dmax(l.direction);
  if (m != 0.0f && std::fabs(d[2]) < m / 1000.0f) return 1;
  if (std::fabs(d[2]) < 0.00001f) return 1;
  for (int32_t i = 1; i <= l.count; ++i) {
    const float* p = pt(l.nodes, i);
    const float t = -p[2] / d[2];
    set3(pt(l.out, i), p[0] + t * d[0], p[1] + t * d[1], 0.0f);
    l.keep[i] = 1;
  }
  return backtoglobal(l);
}

// --- Cylinder -------------------------------------------------------------------------------

void cylinderfrom2points(float* points) {
  float a[3], b[3], c[3];
  sub3(p2(points), p1(points), a);
  // Without an axis the points stay: the frame of the routine then fails.
  if (perpendicular(a, b, c) != 0) return;
  add3(p1(points), c, p2(points));
  add3(p1(points), b, p3(points));
}

int32_t projectcylinder(NodeLines& l) {
  if (tothreepointsystem(l.points, l.nodes, l.count, nullptr, 0, l.work) != 0) return 1;
  const float r0 = l.r1;
  for (int32_t i = 1; i <= l.count; ++i) {
    const float* p = pt(l.nodes, i);
    const float r = std::sqrt(p[0] * p[0] + p[1] * p[1]);
    if (r >= 0.0001f) set3(pt(l.out, i), p[0] * r0 / r, p[1] * r0 / r, p[2]);
    else set3(pt(l.out, i), r0, 0.0f, p[2]);
    l.keep[i] = 1;
  }
  return backtoglobal(l);
}

int32_t intersectcylinder(NodeLines& l) {
  float c[3], d[3];
  if (!planeaxis(l.points, c) || toaxisplaneframe(l, c, d) != 0) return 1;
  if (std::fabs(d[0]) < dmax(l.direction) / 1000.0f) return 1;
  const float r = l.r1, tol = r / 10000.0f;
  for (int32_t i = 1; i <= l.count; ++i) {
    const float* p = pt(l.nodes, i);
    const float y = p[1];
    l.keep[i] = 0;
    set3(pt(l.out, i), 0.0f, 0.0f, 0.0f);
    if (std::fabs(y) > r + tol) continue;
    const float x = std::fabs(y) > r - tol ? 0.0f : side(p[0], snaproot(y / r) * r);
    set3(pt(l.out, i), x, y, p[2] + (x - p[0]) * d[2] / d[0]);
    l.keep[i] = 1;
  }
  return backtoglobal(l);
}

// --- Sphere -----------------------------------------------------------------------------------

int32_t projectsphere(NodeLines& l) {
  std::memcpy(p2(l.points), p1(l.points), 3 * sizeof(float));
  std::memcpy(p3(l.points), p1(l.points), 3 * sizeof(float));
  p2(l.points)[0] += 1.0f;
  p3(l.points)[1] += 1.0f;
  // Spherical: radius, azimuth about z, polar angle from z.
  if (toframe(l.points, 3, l.nodes, l.count, l.work) != 0) return 1;
  for (int32_t i = 1; i <= l.count; ++i) {
    const float* p = pt(l.nodes, i);
    set3(pt(l.out, i), l.r1, p[1], p[2]);
    l.keep[i] = 1;
  }
  return backtoglobal(l);
}

int32_t intersectsphere(NodeLines& l) {
  // Frame: x along the direction, the xy-plane through P1 + e.
  float e[3];
  smallestaxis(l.direction, e);
  float three[9];
  std::memcpy(three, p1(l.points), 3 * sizeof(float));
  add3(p1(l.points), l.direction, three + 3);
  add3(p1(l.points), e, three + 6);
  if (tothreepointsystem(three, l.nodes, l.count, nullptr, 0, l.work) != 0) return 1;
  const float r = l.r1, tol = r / 10000.0f;
  for (int32_t i = 1; i <= l.count; ++i) {
    const float* p = pt(l.nodes, i);
    const float py = p[1], pz = p[2];
    l.keep[i] = 0;
    set3(pt(l.out, i), 0.0f, 0.0f, 0.0f);
    if (std::fabs(py) > r + tol) continue;
    if (std::fabs(pz) < tol && std::fabs(py) > r - tol) {
      set3(pt(l.out, i), 0.0f, py, 0.0f);
      l.keep[i] = 1;
      continue;
    }
    // The circle the plane y = const cuts from the sphere.
    const float rho = snaproot(py / r) * r;
    if (std::fabs(pz) > rho + tol) continue;
    const float px = std::fabs(pz) > rho - tol ? 0.0f : side(p[0], snaproot(pz / rho) * rho);
    set3(pt(l.out, i), px, py, pz);
    l.keep[i] = 1;
  }
  return backtoglobal(l);
}

// --- Cone -------------------------------------------------------------------------------------

int32_t conefrom2points(float* points, float r1, float r2, float& rho) {
  float a[3], n[3], c[3];
  sub3(p2(points), p1(points), a);
  if (perpendicular(a, n, c) != 0) return 1;
  float four[12];
  std::memcpy(four, p1(points), 3 * sizeof(float));
  std::memcpy(four + 3, p2(points), 3 * sizeof(float));
  for (int k = 0; k < 3; ++k) {
    four[6 + k] = points[k] + r1 * n[k];
    four[9 + k] = points[3 + k] + r2 * n[k];
  }
  return conefromgenerator(points, four, rho);
}

int32_t coneapex(const float* four, float* points) {
  // Frame: x along the axis L1 -> L2, the generator in the xy-plane; a copy of the four
  // points converted into it.
  float three[9];
  std::memcpy(three, four, 6 * sizeof(float));
  for (int k = 0; k < 3; ++k) three[6 + k] = four[k] + four[9 + k] - four[6 + k];
  float local[15] = {};
  std::memcpy(local + 3, four, 12 * sizeof(float));
  int32_t work[5] = {};
  if (tothreepointsystem(three, local, 4, nullptr, 0, work) != 0) return 1;
  float axis[3];
  sub3(four + 3, four, axis);
  const float h = len3(axis) / 1000.0f;
  const float* l3 = pt(local, 3);
  const float* l4 = pt(local, 4);
  if (std::fabs(l3[2]) > h || std::fabs(l4[2]) > h) return 1;
  float g[3];
  sub3(l4, l3, g);
  // Radii that differ by less than a thousandth of the axis length: a cylinder.
  if (std::fabs(g[1]) < h) return 1;
  float apex[6] = {};
  set3(apex + 3, l3[0] - g[0] * l3[1] / g[1], 0.0f, 0.0f);
  convertcoords(kTempSystem, 1, apex, 1, work);
  std::memcpy(p1(points), apex + 3, 3 * sizeof(float));
  return 0;
}

int32_t conefromgenerator(float* points, const float* four, float& rho) {
  if (coneapex(four, points) != 0) return 1;
  const float* apex = p1(points);
  float d1[3], d2[3];
  sub3(four, apex, d1);
  sub3(four + 3, apex, d2);
  const float far1 = len3(d1), far2 = len3(d2);
  const float* farpoint = far1 >= far2 ? four : four + 3;
  std::memcpy(p2(points), farpoint, 3 * sizeof(float));
  float axis[3], generator[3];
  sub3(four + 3, four, axis);
  sub3(four + 9, four + 6, generator);
  float s = 0;
  vectorangle(axis, generator, s, 1, 0);
  if (std::fabs(s) > 0.99f) return 1;
  rho = std::max(far1, far2) * s / std::sqrt(1.0f - s * s);
  return 0;
}

namespace {

// The cone's length |P2 - P1| and k = rho / length; false below 0.00001.
bool coneslope(const NodeLines& l, float& k) {
  float a[3];
  sub3(l.points + 3, l.points, a);
  const float length = len3(a);
  if (length < 0.00001f) return false;
  k = l.r1 / length;
  return true;
}

}  // namespace

int32_t projectcone(NodeLines& l) {
  float k = 0;
  if (!coneslope(l, k) || toaxissystem(l.points, l.nodes, l.count, l.work) != 0) return 1;
  const float cc = 1.0f / (k * k + 1.0f);
  const float rr = std::sqrt(1.0f - cc) * std::sqrt(cc);
  for (int32_t i = 1; i <= l.count; ++i) {
    const float* p = pt(l.nodes, i);
    const float r = std::sqrt(p[0] * p[0] + p[1] * p[1]);
    l.keep[i] = 0;
    set3(pt(l.out, i), 0.0f, 0.0f, 0.0f);
    if (r < 0.0001f) continue;
    // The foot on the generator ray of the point's half-plane on its side of the apex: the
    // nearest point of the cone (the generator line through the apex would put a point
    // beyond the apex on the far side of the axis, near an hourglass's waist).
    const float h = std::fabs(p[2]);
    const float w = k * r + h;
    const float rf = w * rr;
    set3(pt(l.out, i), rf * p[0] / r, rf * p[1] / r, p[2] >= 0.0f ? w * cc : -w * cc);
    l.keep[i] = 1;
  }
  return backtoglobal(l);
}

int32_t intersectcone(NodeLines& l) {
  float axis[3], b[3], c[3];
  sub3(p2(l.points), p1(l.points), axis);
  if (!unitcross(l.direction, axis, b)) return intersectconeaxial(l);
  float k = 0;
  if (!coneslope(l, k) || !unitcross(b, axis, c)) return 1;
  add3(p1(l.points), c, p2(l.points));
  add3(p1(l.points), b, p3(l.points));
  float line[9];
  directionline(p1(l.points), l.direction, line);
  if (tothreepointsystem(l.points, l.nodes, l.count, line, 2, l.work) != 0) return 1;
  float d[3];
  sub3(pt(line, 2), pt(line, 1), d);
  const float tol = l.r1 / 10000.0f;
  const float k2 = k * k;
  const float a = k2 * d[2] * d[2] - d[0] * d[0];
  for (int32_t i = 1; i <= l.count; ++i) {
    const float* p = pt(l.nodes, i);
    const float x = p[0], y = p[1], z = p[2];
    // The line (x + s dx, y, z + s dz) meets the cone where a s^2 + bq s + q = 0.
    const float bq = 2.0f * k2 * z * d[2] - 2.0f * x * d[0];
    const float q = k2 * z * z - x * x - y * y;
    l.keep[i] = 0;
    set3(pt(l.out, i), 0.0f, 0.0f, 0.0f);
    float s = 0;
    if (std::fabs(a) > tol) {
      const float h = bq / (2.0f * a);
      const float disc = h * h - q / a;
      if (disc < -tol) continue;
      if (disc < tol) {
        s = -h;  // touching
      } else {
        const float root = std::sqrt(disc);
        const float s1 = -h + root, s2 = -h - root;
        s = std::fabs(s2) < std::fabs(s1) ? s2 : s1;
      }
    } else if (std::fabs(bq) >= tol) {
      s = -q / bq;  // the line parallel to a generator meets the cone once
    } else {
      continue;
    }
    set3(pt(l.out, i), x + s * d[0], y, z + s * d[2]);
    l.keep[i] = 1;
  }
  return backtoglobal(l);
}

int32_t intersectconeaxial(NodeLines& l) {
  float k = 0;
  if (!coneslope(l, k) || k <= 0.0f || toaxissystem(l.points, l.nodes, l.count, l.work) != 0) return 1;
  for (int32_t i = 1; i <= l.count; ++i) {
    const float* p = pt(l.nodes, i);
    // The nearer nappe, as for any other direction (P2's side for a point level with the
    // apex).
    const float h = std::sqrt(p[0] * p[0] + p[1] * p[1]) / k;
    set3(pt(l.out, i), p[0], p[1], p[2] >= 0.0f ? h : -h);
    l.keep[i] = 1;
  }
  return backtoglobal(l);
}

// --- Torus ------------------------------------------------------------------------------------

int32_t intersecttorus(NodeLines& l) {
  float c[3], cd[3];
  if (!planeaxis(l.points, c)) return 1;
  cross3(c, l.direction, cd);
  if (len3(cd) < 1e-8f) return dmax(l.direction) == 0.0f ? projecttorus(l) : intersecttorusaxial(l);
  float d[3];
  if (toaxisplaneframe(l, c, d) != 0) return 1;
  const float m = dmax(l.direction);
  if (std::fabs(d[0]) < m / 1000.0f || std::fabs(d[2]) > m / 200.0f) return 1;
  const float r1 = l.r1, r2 = l.r2, tol = r2 / 10000.0f;
  for (int32_t i = 1; i <= l.count; ++i) {
    const float* p = pt(l.nodes, i);
    const float x = p[0], y = p[1], z = p[2];
    l.keep[i] = 0;
    set3(pt(l.out, i), 0.0f, 0.0f, 0.0f);
    if (std::fabs(y) > r1 + r2 + tol || std::fabs(z) > r2 + tol) continue;
    if (std::fabs(z) < tol && std::fabs(y) > r1 + r2 - tol) {
      set3(pt(l.out, i), 0.0f, y, 0.0f);
      l.keep[i] = 1;
      continue;
    }
    // The plane z = const cuts the torus in one or two circles about the axis.
    float circles[2] = {r1, r1};
    int32_t ncircles = 1;
    if (std::fabs(z) <= r2 - tol) {
      const float w = snaproot(z / r2) * r2;
      circles[0] = r1 + w;
      circles[1] = r1 - w;
      ncircles = 2;
    }
    bool found = false;
    float best = 0;
    for (int32_t k = 0; k < ncircles; ++k) {
      const float rho = circles[k];
      if (std::fabs(y) > rho + tol) continue;
      const float candidate = std::fabs(y) > rho - tol ? 0.0f : side(x, snaproot(y / rho) * rho);
      if (!found || std::fabs(x - candidate) < std::fabs(x - best)) best = candidate;
      found = true;
    }
    if (!found) continue;
    set3(pt(l.out, i), best, y, z);
    l.keep[i] = 1;
  }
  return backtoglobal(l);
}

int32_t projecttorus(NodeLines& l) {
  if (tothreepointsystem(l.points, l.nodes, l.count, nullptr, 0, l.work) != 0) return 1;
  const float r1 = l.r1, r2 = l.r2;
  for (int32_t i = 1; i <= l.count; ++i) {
    const float* p = pt(l.nodes, i);
    const float r = std::sqrt(p[0] * p[0] + p[1] * p[1]);
    const float ux = r >= 0.0001f ? p[0] / r : 1.0f, uy = r >= 0.0001f ? p[1] / r : 0.0f;
    // From the nearest point of the centre circle along the line to the point.
    float v[3] = {p[0] - r1 * ux, p[1] - r1 * uy, p[2]};
    const float lv = len3(v);
    if (lv >= 0.0001f) {
      for (float& f : v) f /= lv;
    } else {
      set3(v, ux, uy, 0.0f);
    }
    set3(pt(l.out, i), r1 * ux + r2 * v[0], r1 * uy + r2 * v[1], r2 * v[2]);
    l.keep[i] = 1;
  }
  return backtoglobal(l);
}

int32_t intersecttorusaxial(NodeLines& l) {
  if (tothreepointsystem(l.points, l.nodes, l.count, nullptr, 0, l.work) != 0) return 1;
  const float r1 = l.r1, r2 = l.r2, tol = r2 / 10000.0f;
  for (int32_t i = 1; i <= l.count; ++i) {
    const float* p = pt(l.nodes, i);
    const float off = std::sqrt(p[0] * p[0] + p[1] * p[1]) - r1;
    l.keep[i] = 0;
    set3(pt(l.out, i), 0.0f, 0.0f, 0.0f);
    if (std::fabs(off) > r2 + tol) continue;
    const float h = std::fabs(off) > r2 - tol ? 0.0f : snaproot(off / r2) * r2;
    set3(pt(l.out, i), p[0], p[1], side(p[2], h));
    l.keep[i] = 1;
  }
  return backtoglobal(l);
}

// --- All surfaces -------------------------------------------------------------------------------

int32_t intersectsurface(int32_t kind, int32_t normal, NodeLines& l) {
  const float r1 = l.r1, r2 = l.r2;
  switch (kind) {
    case 1:
      return intersectplane(l);
    case 2:
    case 3:
      if (!(r1 > 0)) return 1;
      if (kind == 2) cylinderfrom2points(l.points);
      return normal ? projectcylinder(l) : intersectcylinder(l);
    case 4:
      if (!(r1 > 0)) return 1;
      return normal ? projectsphere(l) : intersectsphere(l);
    case 5: {
      if (!(r1 > 0 || r2 > 0)) return 1;
      float rho = 0;
      if (conefrom2points(l.points, r1, r2, rho) != 0) return 1;
      l.r1 = rho;
      return normal ? projectcone(l) : intersectcone(l);
    }
    case 6:
      if (!(r1 > 0) || !(r2 > 0)) return 1;
      if (normal) l.direction[0] = l.direction[1] = l.direction[2] = 0.0f;
      return intersecttorus(l);
    default:
      return 1;
  }
}
