/*
 * Moves the points of a LoadFaces from global into flat local coordinates for a plane, a ring
 * section or a cylinder. Each frame function defines a temporary system from the three system
 * nodes, converts the point list in place, replaces solids by their one loaded face, drops faces
 * outside the reference area and checks that the rest lie on the surface. The curved frames use
 * system -98 to find the centre and then unroll the angles of the cylindrical system -99 into arc
 * lengths. System -99 stays defined for the caller, which needs it to turn forces. After a failure
 * the points may be left half converted.
 */
#include "cpprout/loads/surfloadframes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "cpprout/graphics/solidfaces.h"
#include "cpprout/loads/loadfaces.h"
#include "cpprout/model/coorsys.h"
#include "cpprout/model/leafroutines.h"

namespace {

// Defines system number of kind from three global points (three floats each).
bool definesystem(const float* p1, const float* p2, const float* p3, int32_t number, int32_t kind) {
  // The points sit from index 1 on, as in the point lists; the first three floats stay 0.
  float def[12] = {};
  std::copy(p1, p1 + 3, def + 3);
  std::copy(p2, p2 + 3, def + 6);
  std::copy(p3, p3 + 3, def + 9);
  int32_t status = 0;
  sysfrom3points(def, number, kind, status);
  return status == 0;
}

// Converts the whole list in place. Nothing records which system the points are in, so a move from
// one system to another has to go through global with the system they were last converted to.
bool toglobal(LoadFaces& f, int32_t system) {
  return convertcoords(system, 1, f.points.data(), f.pointcount()) != 0;
}
bool tolocal(LoadFaces& f, int32_t system) {
  return convertcoords(system, 0, f.points.data(), f.pointcount()) != 0;
}

// The global coordinates of the three system points, before any frame moved them.
struct SystemPoints {
  // Later systems are defined from global points, at a time when the list itself already holds
  // local ones.
  float a[3], b[3], c[3];
  explicit SystemPoints(const LoadFaces& f) {
    std::copy(f.point(f.a), f.point(f.a) + 3, a);
    std::copy(f.point(f.b), f.point(f.b) + 3, b);
    std::copy(f.point(f.c), f.point(f.c) + 3, c);
  }
};

bool hassolidfaces(const LoadFaces& f) {
  for (int32_t k = 0; k < f.count; ++k)
    if (f.row(k)[1] >= 50) return true;
  return false;
}

// Each non-zero node slot of a face.
template <class Visit>
bool allnodes(const LoadFaces& f, const int32_t* row, Visit visit) {
  // Stops at the first node that visit refuses; visitors that only gather data return true
  // throughout.
  for (int32_t w = 4; w < f.width; ++w)
    if (row[w] != 0 && !visit(f.point(std::abs(row[w])))) return false;
  return true;
}

// Angles within 0.1 / R of a full turn count as 0 (coordinate k = 1 of cylindrical points).
void foldfullturn(LoadFaces& f, double radius) {
  // Without this, round-off could put a point at 359.999 instead of 0 and stretch the angle range
  // of a-b over almost the full circle. With R = 10, 359.995 becomes 0 and 359.98 stays.
  for (int32_t i = 1; i <= f.pointcount(); ++i)
    if (std::fabs(f.point(i)[1] - 360.0f) * radius < 0.1) f.point(i)[1] = 0.0f;
}

double circleradius(const float* p, const float* q, const float* r) {
  float pts[12] = {};
  std::copy(p, p + 3, pts + 3);
  std::copy(q, q + 3, pts + 6);
  std::copy(r, r + 3, pts + 9);
  float circle[5] = {}, tangents[6] = {};
  Circle3Points arc;
  arc.coords = pts;
  arc.i1 = 1;
  arc.i2 = 2;
  arc.i3 = 3;
  arc.tolerance = 0.001f;
  arc.level = 0;
  arc.circle = circle;
  arc.tangents = tangents;
  circle3points(arc);
  return arc.radius;
}

}  // namespace

// Replaces each solid by its face on the load surface, where coordinate k is the one normal to the
// surface: 2 for the plane and the ring, 0 (the radius) for the cylinder. The points must already
// be in system -99. Faces of lower type pass unchanged, solids without a face on the surface are
// dropped. False leaves f as it was, because the new rows are stored only at the end.
bool solidloadfaces(LoadFaces& f, int32_t k, float h) {
  const float z0 = f.point(f.a)[k];
  std::vector<char> onsurface(static_cast<size_t>(f.pointcount()) + 1, 0);
  for (int32_t i = 1; i <= f.pointcount(); ++i) onsurface[static_cast<size_t>(i)] = std::fabs(f.point(i)[k] - z0) <= h;
  std::vector<int32_t> rows;
  std::vector<char> offaxes;
  int32_t count = 0;
  for (int32_t r = 0; r < f.count; ++r) {
    const int32_t* row = f.row(r);
    const int32_t type = row[1];
    if (type < 50) {
      rows.insert(rows.end(), row, row + f.width);
      offaxes.push_back(f.faceoffaxes(r) ? 1 : 0);
      ++count;
      continue;
    }
    if (type != 80 && type != 82) return false;
    // At least four leading words and four corners.
    const int32_t fw = std::max(solidfacewidth(row, f.width), 8);
    std::vector<int32_t> faces(static_cast<size_t>(fw) * 6, 0);
    int32_t n = 0;
    if (splitsolidfaces(faces.data(), fw, n, row, f.width, 0) != 0) return false;
    int32_t found = -1;
    for (int32_t q = 0; q < n; ++q) {
      const int32_t* face = faces.data() + static_cast<size_t>(q) * fw;
      bool all = true;
      // Three corners within h are enough to tell the face; the fourth is not looked at.
      for (int32_t c = 0; c < 3 && all; ++c) all = onsurface[static_cast<size_t>(std::abs(face[4 + c]))] != 0;
      if (!all) continue;
      // Two faces on the surface, as with a solid thinner than h, leave the choice open.
      if (found >= 0) return false;
      found = q;
    }
    if (found < 0) continue;
    const int32_t* face = faces.data() + static_cast<size_t>(found) * fw;
    std::vector<int32_t> out(static_cast<size_t>(f.width), 0);
    for (int32_t w = 0; w < std::min({fw, f.width, 24}); ++w) out[static_cast<size_t>(w)] = face[w];
    // Word 1 keeps the type of the face, so later steps treat the row as a face and not as a
    // solid.
    out[0] = row[0];
    out[2] = row[2];
    out[3] = row[3];
    rows.insert(rows.end(), out.begin(), out.end());
    offaxes.push_back(0);
    ++count;
  }
  f.rows = std::move(rows);
  f.offaxes = std::move(offaxes);
  f.count = count;
  // Comes last, because onsurface and the new rows use the old point numbers.
  rebuildloadpoints(f);
  return true;
}

// Finds the radius at corner a of a hexahedron from its three edges there, each measured through
// a, the far corner and the edge's mid node. Exactly one edge must be curved, with a radius above
// 1e-5 and up to 1e5; third is then its mid node. Radii 50, 0, 0 give 50, while 50, 50, 0 leave -1
// and return false.
bool hexedgeradius(const LoadFaces& f, const int32_t* row, double& radius, int32_t& third) {
  // For each corner, three pairs of neighbour corner and mid node slot, counted from 1; slot s is
  // word 3 + s of the row.
  static constexpr int32_t kEdges[8][3][2] = {
      {{2, 9}, {5, 13}, {4, 12}}, {{1, 9}, {3, 10}, {6, 14}},  {{2, 10}, {4, 11}, {7, 15}},
      {{1, 12}, {3, 11}, {8, 16}}, {{1, 13}, {6, 17}, {8, 20}}, {{2, 14}, {5, 17}, {7, 18}},
      {{3, 15}, {6, 18}, {8, 19}}, {{4, 16}, {5, 20}, {7, 19}},
  };
  int32_t slot = 0;
  for (int32_t s = 1; s <= 8 && slot == 0; ++s)
    if (std::abs(row[3 + s]) == f.a) slot = s;
  radius = -1;
  third = 0;
  if (slot == 0) return false;
  double R[3];
  int32_t mids[3];
  auto valid = [](double r) { return r > 1e-5 && r <= 1e5; };
  for (int32_t e = 0; e < 3; ++e) {
    const int32_t corner = std::abs(row[3 + kEdges[slot - 1][e][0]]);
    const int32_t midslot = kEdges[slot - 1][e][1];
    // A row too short for the mid node counts as having none, and the edge then gets radius 0.
    mids[e] = 4 + midslot - 1 < f.width ? std::abs(row[3 + midslot]) : 0;
    R[e] = corner >= 1 && mids[e] >= 1 ? circleradius(f.point(f.a), f.point(corner), f.point(mids[e])) : 0;
  }
  if (!valid(R[0]) && !valid(R[1])) {
    radius = R[2];
    third = mids[2];
  }
  if (!valid(R[2]) && !valid(R[1])) {
    radius = R[0];
    third = mids[0];
  }
  if (!valid(R[0]) && !valid(R[2])) {
    radius = R[1];
    third = mids[1];
  }
  return valid(radius);
}

// Finds how far a-c leans from the local y axis; a lean of up to 1 in 100 counts as none. For c =
// (3, 4), B = 0.75 and s = 0.8.
PlaneShear planeshear(double x3, double y3) {
  PlaneShear p;
  if (std::fabs(x3) > std::fabs(y3) / 100.0) {
    p.B = x3 / y3;
    p.s = y3 / std::sqrt(x3 * x3 + y3 * y3);
  }
  return p;
}

bool planeloadframe(LoadFaces& f, float h, double& shearangle) {
  const SystemPoints g(f);
  if (!definesystem(g.a, g.b, g.c, -99, 1) || !tolocal(f, -99)) return false;
  if (hassolidfaces(f) && !solidloadfaces(f, 2, h)) return false;
  shearangle = 0;
  // Read after solidloadfaces, which may have renumbered f.c.
  const double x3 = f.point(f.c)[0], y3 = f.point(f.c)[1];
  if (const PlaneShear shear = planeshear(x3, y3); shear.sheared()) {
    const double B = shear.B, s = shear.s;
    shearangle = std::atan(y3 / x3);
    for (int32_t i = 1; i <= f.pointcount(); ++i) {
      float* p = f.point(i);
      // x needs the unscaled y, so it is changed first. c = (3, 4) goes to x = 3 - 0.75 * 4 = 0
      // and y = 4 / 0.8 = 5, its distance from a.
      p[0] = static_cast<float>(p[0] - B * p[1]);
      p[1] = static_cast<float>(p[1] / s);
    }
  }
  const float xa = f.point(f.a)[0], xb = f.point(f.b)[0], ya = f.point(f.a)[1], yc = f.point(f.c)[1];
  const float xlo = std::min(xa, xb), xhi = std::max(xa, xb), ylo = std::min(ya, yc), yhi = std::max(ya, yc);
  const float e = (xhi - xlo) / 100.0f;
  // A face goes only when all its nodes lie beyond the same side of the rectangle, so faces that
  // are partly covered stay. The curved frames are stricter and want every node inside.
  f.keepfaces([&](const int32_t* row) {
    bool r = false, l = false, u = false, d = false;
    allnodes(f, row, [&](const float* p) {
      r = r || p[0] > xlo - e;
      l = l || p[0] < xhi + e;
      u = u || p[1] > ylo - e;
      d = d || p[1] < yhi + e;
      return true;
    });
    return r && l && u && d;
  });
  for (int32_t k = 0; k < f.count; ++k)
    if (!allnodes(f, f.row(k), [&](const float* p) { return std::fabs(p[2]) <= h; })) return false;
  return true;
}

bool circleloadframe(LoadFaces& f, float h, double& radius) {
  const SystemPoints g(f);
  if (!definesystem(g.a, g.b, g.c, -98, 1) || !tolocal(f, -98)) return false;
  const double xb = f.point(f.b)[0], xc = f.point(f.c)[0], yc = f.point(f.c)[1];
  // c has to lie on the far side of a from the centre, which means negative x here.
  if (xc > -1e-5) return false;
  // The perpendicular bisector of a-b meets the line a-c at the centre.
  const double cx = xb / 2.0, cy = xb * yc / (2.0 * xc);
  // For b = (6, 0) and c = (-3, 4) the centre is (3, -4) and R = 5.
  const double R = std::sqrt(cx * cx + cy * cy);
  if (R > 1e5 || R < 0.1) return false;
  radius = R;
  float centre[6] = {0, 0, 0, static_cast<float>(cx), static_cast<float>(cy), 0};
  if (convertcoords(-98, 1, centre, 1) == 0) return false;
  if (!definesystem(centre + 3, g.b, g.a, -99, 2)) return false;
  // The points are still in system -98, so they pass through global first.
  if (!toglobal(f, -98) || !tolocal(f, -99)) return false;
  foldfullturn(f, R);
  if (hassolidfaces(f) && !solidloadfaces(f, 2, h)) return false;
  const float ra = f.point(f.a)[0], rc = f.point(f.c)[0], ta = f.point(f.a)[1], tb = f.point(f.b)[1];
  const float rlo = std::min(ra, rc), rhi = std::max(ra, rc), tlo = std::min(ta, tb), thi = std::max(ta, tb);
  const float e = (thi - tlo > rhi - rlo ? thi - tlo : rhi - rlo) / 100.0f;
  f.keepfaces([&](const int32_t* row) {
    return allnodes(f, row, [&](const float* p) {
      return p[0] >= rlo - e && p[0] <= rhi + e && p[1] >= tlo - e && p[1] <= thi + e;
    });
  });
  // The whole point list is tested here, not just the nodes of the kept faces.
  for (int32_t i = 1; i <= f.pointcount(); ++i)
    if (std::fabs(f.point(i)[2]) > h) return false;
  // Arc length per degree, as atan(1) / 45 is pi / 180: with R = 5, 90 degrees become 7.854.
  const double scale = std::atan(1.0) * R / 45.0;
  for (int32_t i = 1; i <= f.pointcount(); ++i) {
    float* p = f.point(i);
    const double r = p[0], angle = p[1];
    // ta is a copy taken before the loop, which overwrites point a as well. x is 0 at a, and y is
    // the distance from the circle through a and b.
    p[0] = static_cast<float>((ta - angle) * scale);
    p[1] = static_cast<float>(r - R);
    p[2] = 0.0f;
  }
  return true;
}

// radius above 0 on entry overrides the one found from the faces; on success it holds the radius
// used. The sign of orientation tells the caller on which side of the surface the axis lies.
bool cylinderloadframe(LoadFaces& f, float h, double& radius, double& orientation) {
  const SystemPoints g(f);
  const double given = radius;
  if (!definesystem(g.a, g.b, g.c, -98, 1) || !tolocal(f, -98)) return false;
  const double xb = f.point(f.b)[0], xc = f.point(f.c)[0], yc = f.point(f.c)[1];
  // a-c must be nearly square to a-b: with yc = 10, xc may be at most 0.5 either way. Written with
  // a negation so that NaN fails too.
  if (!(std::fabs(xc) <= yc / 20.0)) return false;
  // The reference face: the first quadrilateral or solid that holds a among its corners.
  const int32_t* ref = nullptr;
  int32_t slot = 0;
  for (int32_t k = 0; k < f.count && ref == nullptr; ++k) {
    const int32_t* row = f.row(k);
    if (row[1] / 10 == 3) continue;
    const int32_t corners = row[1] < 60 ? 4 : 8;
    for (int32_t s = 1; s <= corners && 4 + s - 1 < f.width; ++s)
      if (std::abs(row[3 + s]) == f.a) {
        ref = row;
        slot = s;
        break;
      }
  }
  if (ref == nullptr) return false;
  double R = 0;
  int32_t t = 0;
  if (ref[1] < 60) {
    if (ref[1] != 40 && ref[1] != 42) return false;
    // The neighbour corners around the face: slot 1 has 2 and 4, slot 4 has 1 and 3.
    const int32_t after = slot % 4 + 1, before = (slot + 2) % 4 + 1;
    int32_t midslot = 0;
    // The neighbour sought lies along a-b, with a local y below a hundredth of that of c; it is
    // the third point of the arc.
    if (std::fabs(f.point(std::abs(ref[3 + after]))[1]) < yc / 100.0) {
      t = std::abs(ref[3 + after]);
      midslot = slot + 4;
    } else if (std::fabs(f.point(std::abs(ref[3 + before]))[1]) < yc / 100.0) {
      t = std::abs(ref[3 + before]);
      midslot = before + 4;
    } else {
      return false;
    }
    // The face spans all of a-b, so only its mid node can be the third point.
    if (t == f.b) {
      if (ref[1] == 40 || 3 + midslot >= f.width || ref[3 + midslot] == 0) return false;
      t = std::abs(ref[3 + midslot]);
    }
    R = circleradius(f.point(f.a), f.point(f.b), f.point(t));
    if (given <= 0 && R > 1e5) return false;
  } else {
    if (ref[1] != 80 && ref[1] != 82) return false;
    // hexedgeradius stands first in the test because t is needed below even when the radius is
    // given.
    if (!hexedgeradius(f, ref, R, t) && given <= 0) return false;
  }
  if (given > 0) R = given;
  // The axis lies below the chord's midpoint; a radius shorter than half the chord has none.
  const double gx = xb / 2.0;
  if (!(R > std::fabs(gx)) || !std::isfinite(R)) return false;
  const double depth = std::sqrt(R * R - gx * gx);
  double d = -depth;
  if (t >= 1) {
    const float* pt = f.point(t);
    auto miss = [&](double dz) {
      return std::fabs(std::sqrt((pt[0] - gx) * (pt[0] - gx) + pt[1] * pt[1] + (pt[2] - dz) * (pt[2] - dz)) - R);
    };
    // With gx = 3, R = 5 and a third point (3, 0, 1), depth is 4; the centre at -4 misses by 0,
    // the one at 4 by 2, so d = -4. Without a third point the axis stays on the negative side.
    d = miss(depth) < miss(-depth) ? depth : -depth;
  }
  radius = R;
  float axis[6] = {0, 0, 0, static_cast<float>(gx), 0, static_cast<float>(d)};
  if (convertcoords(-98, 1, axis, 1) == 0) return false;
  const float* q = axis + 3;
  const double ab[3] = {g.b[0] - g.a[0], g.b[1] - g.a[1], g.b[2] - g.a[2]};
  const double ac[3] = {g.c[0] - g.a[0], g.c[1] - g.a[1], g.c[2] - g.a[2]};
  const double aq[3] = {q[0] - g.a[0], q[1] - g.a[1], q[2] - g.a[2]};
  const double n[3] = {ac[1] * aq[2] - ac[2] * aq[1], ac[2] * aq[0] - ac[0] * aq[2], ac[0] * aq[1] - ac[1] * aq[0]};
  // The triple product of ab, ac and aq. In local terms it is xb * yc * d when xc is 0: 6 * 10 *
  // -4 = -240, so its sign is the side of the axis.
  orientation = ab[0] * n[0] + ab[1] * n[1] + ab[2] * n[2];
  const bool positive = orientation > 0;
  // Swapping a and b with the sign keeps the axis direction pointing from a towards c in both
  // cases.
  if (!(positive ? definesystem(q, g.b, g.a, -99, 2) : definesystem(q, g.a, g.b, -99, 2))) return false;
  if (!toglobal(f, -98) || !tolocal(f, -99)) return false;
  foldfullturn(f, R);
  // ref and t must not be used from here on, since this call replaces the rows and renumbers the
  // points.
  if (hassolidfaces(f) && !solidloadfaces(f, 0, h)) return false;
  const float ta = f.point(f.a)[1], tb = f.point(f.b)[1], za = f.point(f.a)[2], zc = f.point(f.c)[2];
  const float tlo = std::min(ta, tb), thi = std::max(ta, tb), zlo = std::min(za, zc), zhi = std::max(za, zc);
  const float e = (thi - tlo) / 100.0f;
  f.keepfaces([&](const int32_t* row) {
    return allnodes(f, row, [&](const float* p) {
      return p[1] >= tlo - e && p[1] <= thi + e && p[2] >= zlo - e && p[2] <= zhi + e;
    });
  });
  const float ra = f.point(f.a)[0];
  for (int32_t k = 0; k < f.count; ++k)
    if (!allnodes(f, f.row(k), [&](const float* p) { return std::fabs(p[0] - ra) <= h; })) return false;
  const double scale = std::atan(1.0) * R / 45.0;
  for (int32_t i = 1; i <= f.pointcount(); ++i) {
    float* p = f.point(i);
    const double angle = p[1], z = p[2];
    // In the second case a itself defines angle 0, so both forms start at a and grow towards b.
    p[0] = static_cast<float>(positive ? (ta - angle) * scale : angle * scale);
    // No shift is needed: the axis point was set at local y = 0, level with a.
    p[1] = static_cast<float>(z);
    p[2] = 0.0f;
  }
  return true;
}
