/*
 * Finds the elements of the FE structure that lie under a surface load and turns picked points
 * into load limits. Each search copies the FE node positions, moves them into a local system fixed
 * by three system nodes, checks the limits against the reference lengths there, and then thins out
 * the candidate rows by where their corners lie. Flat areas go through pointstoplane, while
 * cylinders and ring sections share tocylindersystem and curvedrows. The shared state is the
 * global festruct, which is read here, and the temporary coordinate system -99, which a later
 * transformation defines anew.
 */
#include "cpprout/loads/loadareas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "cpprout/framework/messages.h"
#include "cpprout/graphics/solidfaces.h"
#include "cpprout/loads/roundoff.h"
#include "cpprout/loads/surfloadframes.h"
#include "cpprout/model/coorsys.h"
#include "cpprout/model/geometry.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// Point lists count from 1, so point i starts at float 3 * i and the first three floats belong to
// no node. Node 2, for instance, occupies floats 6 to 8.
float* at(std::vector<float>& p, int32_t i) { return p.data() + 3 * static_cast<size_t>(i); }

// The searches transform positions in place, so they need this copy to leave festruct as it is. It
// has room for nodecount + 1 points because of the unused slot 0, and a shorter source list leaves
// the remaining points at zero.
std::vector<float> fecoords() {
  const StructureContainer& s = festruct;
  std::vector<float> c(3 * (static_cast<size_t>(std::max(s.nodecount, 0)) + 1), 0.0f);
  if (!s.coords.empty())
    std::copy(s.coords.begin(), s.coords.begin() + static_cast<std::ptrdiff_t>(std::min(c.size(), s.coords.size())),
              c.begin());
  return c;
}

// Has to run before the system nodes are used as indices, since at() checks no range. Index 0 is
// refused as well, because slot 0 holds no node.
bool validnodes(const int32_t* nodes) {
  for (int32_t k = 0; k < 3; ++k)
    if (nodes[k] < 1 || nodes[k] > festruct.nodecount) return false;
  return true;
}

// The rows of the FE structure the searches look at: the selected elements, or the outer
// faces of the selected ones when the structure holds solids.
SurfaceRows candidaterows(int32_t width) {
  const StructureContainer& s = festruct;
  // The flags are indexed by element from 1, so the list counts only when it has more than
  // elemcount entries. Otherwise the null pointer makes surfacerows take all elements.
  const int32_t* selected = s.elemselect.size() > static_cast<size_t>(s.elemcount) ? s.elemselect.data() : nullptr;
  return surfacerows(s, selected, width);
}

// The four corner nodes of a quadrilateral row; false when one is outside 1..n.
bool corners4(const int32_t* row, int32_t n, int32_t* c) {
  for (int32_t k = 0; k < 4; ++k) {
    c[k] = std::abs(row[4 + k]);
    if (c[k] < 1 || c[k] > n) return false;
  }
  return true;
}

// The corners of a surface element that carries a surface load (a triangle's three, a
// quadrilateral's four): their number, 0 for another element or a corner out of range.
int32_t loadcorners(const int32_t* row, int32_t n, int32_t* c) {
  // The tens digit of the type in word 1 gives the shape: types 30 to 39 have three corners, 40 to
  // 49 four. One corner out of range makes the whole result 0, so c may then be partly filled.
  const int32_t k = row[1] / 10 == 3 ? 3 : row[1] / 10 == 4 ? 4 : 0;
  for (int32_t i = 0; i < k; ++i) {
    c[i] = std::abs(row[4 + i]);
    if (c[i] < 1 || c[i] > n) return 0;
  }
  return k;
}

// Keeps the rows for which take(row) holds, in order.
template <class Take>
int32_t keeprows(SurfaceRows& r, Take take) {
  // Compacts in place. Since kept never runs ahead of k, a row is moved onto a place already
  // examined, and no row is overwritten before take has seen it. Rows and source must move
  // together, as both are indexed by the same k.
  int32_t kept = 0;
  for (int32_t k = 0; k < r.count; ++k) {
    if (!take(r.row(k))) continue;
    if (kept != k) {
      std::copy(r.row(k), r.row(k) + r.width, r.row(kept));
      r.source[static_cast<size_t>(kept)] = r.source[static_cast<size_t>(k)];
    }
    ++kept;
  }
  r.count = kept;
  r.rows.resize(static_cast<size_t>(kept) * r.width);
  r.source.resize(static_cast<size_t>(kept));
  return kept;
}

// Edges a-b, b-c, c-d, d-a of a quadrilateral follow the directions (u, v) = coordinates
// iu and iv of the points within tolerance (a triangle's never do).
bool followsaxes(const float* coords, const int32_t* row, int32_t n, int32_t iu, int32_t iv, float tol) {
  int32_t c[4];
  if (row[1] / 10 != 4 || !corners4(row, n, c)) return false;
  auto d = [&](int32_t p, int32_t q, int32_t i) { return std::fabs(coords[3 * c[q] + i] - coords[3 * c[p] + i]); };
  // Edge a-b may run along either direction, so the larger difference decides which one it
  // follows. With differences of 5 in u and 0.1 in v it runs along u: a-b and c-d must then keep
  // v, b-c and d-a must keep u. If a-b runs along v, the roles are swapped. Equal differences also
  // swap.
  int32_t u = iu, v = iv;
  if (!(d(0, 1, u) > d(0, 1, v))) std::swap(u, v);
  return d(0, 1, v) <= tol && d(2, 3, v) <= tol && d(1, 2, u) <= tol && d(3, 0, u) <= tol;
}

}  // namespace

bool hassolids(const StructureContainer& s) {
  if (!s.hasrows()) return false;
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    const int32_t t = s.row(e)[1];
    if (t >= 60 && t < 100) return true;
  }
  return false;
}

SurfaceRows surfacerows(const StructureContainer& s, const int32_t* selected, int32_t width) {
  SurfaceRows out;
  // Words 4 to 7 hold the corners of a quadrilateral, so a row narrower than 8 words could not
  // carry them. The width in the result may therefore exceed the one asked for, and callers must
  // step by out.width.
  out.width = std::max(width, 8);
  if (!s.hasrows()) return out;
  auto chosen = [&](int32_t e) { return selected == nullptr || selected[e] > 0; };
  auto append = [&](const int32_t* row, int32_t words, int32_t element) {
    const size_t base = out.rows.size();
    out.rows.resize(base + static_cast<size_t>(out.width), 0);
    std::copy(row, row + std::min(words, out.width), out.rows.begin() + static_cast<std::ptrdiff_t>(base));
    out.rows[base + 2] = element;
    out.source.push_back(element);
    ++out.count;
  };
  // Faces of the chosen solids by their sorted corners; a face met twice is inside.
  struct Face {
    std::vector<int32_t> row;
    int32_t element;
  };
  std::vector<Face> faces;
  // Neighbouring solids list a common face in different corner orders, so the corners are sorted
  // before counting. Corners 12, 5, 9, 7 and 7, 9, 5, 12 both give the key 5, 7, 9, 12. A triangle
  // leaves the fourth place at 0, which keeps it apart from quadrilaterals.
  std::map<std::array<int32_t, 4>, int32_t> uses;
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    if (!chosen(e)) continue;
    const int32_t* row = s.row(e);
    const int32_t type = row[1];
    if (type < 60 || type >= 100) continue;
    const int32_t fw = std::max(solidfacewidth(row, s.rowwidth), 8);
    std::vector<int32_t> buf(static_cast<size_t>(fw) * 6, 0);
    int32_t count = 0;
    // A solid that cannot be split adds no faces. It also adds nothing to the use counts, so a
    // face it has in common with one neighbour counts as an outer face of that neighbour.
    if (splitsolidfaces(buf.data(), fw, count, row, s.rowwidth, e) != 0) continue;
    for (int32_t f = 0; f < count; ++f) {
      const int32_t* face = buf.data() + static_cast<size_t>(f) * fw;
      std::array<int32_t, 4> key{0, 0, 0, 0};
      const int32_t k = face[1] / 10 == 3 ? 3 : 4;
      for (int32_t c = 0; c < k; ++c) key[static_cast<size_t>(c)] = face[4 + c];
      std::sort(key.begin(), key.begin() + k);
      ++uses[key];
      faces.push_back({std::vector<int32_t>(face, face + fw), e});
    }
  }
  // Elements that are not solids come first and the solid faces after them, so the element indices
  // in source need not ascend over the whole list.
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    if (!chosen(e)) continue;
    const int32_t type = s.row(e)[1];
    if (type >= 60 && type < 100) continue;
    append(s.row(e), s.rowwidth, e);
  }
  // This second pass is needed because a face's use count is final only after all chosen solids
  // have been split.
  for (const Face& f : faces) {
    std::array<int32_t, 4> key{0, 0, 0, 0};
    const int32_t k = f.row[1] / 10 == 3 ? 3 : 4;
    for (int32_t c = 0; c < k; ++c) key[static_cast<size_t>(c)] = f.row[static_cast<size_t>(4 + c)];
    std::sort(key.begin(), key.begin() + k);
    if (uses[key] != 1) continue;
    std::vector<int32_t> row = f.row;
    // Word 0 takes the ID of the solid, so that a face row names its element in the same place as
    // a copied element row does.
    row[0] = s.row(f.element)[0];
    append(row.data(), static_cast<int32_t>(row.size()), f.element);
  }
  return out;
}

// Works in a fixed order: transform, shear if asked, scale and check the limits, move nodes off
// the limit lines, filter the rows. Each step uses coordinates or limits left by the one before.
// Bad system nodes or a missing plane return early with result 0.
LoadArea planeloadarea(const int32_t* systemnodes, const float* limits, int32_t limitkind, int32_t width,
                       bool developed) {
  LoadArea a;
  const StructureContainer& s = festruct;
  if (!validnodes(systemnodes)) return a;
  std::copy(limits, limits + 4, a.limits);
  a.coords = fecoords();
  float normal[3];
  if (pointstoplane(a.coords.data(), s.nodecount, systemnodes[0], systemnodes[1], systemnodes[2], normal) != 0)
    return a;
  // A plane that lay flat is only turned within itself: node 3 must come out on +y.
  if (at(a.coords, systemnodes[2])[1] < 0.0f)
    for (int32_t i = 1; i <= s.nodecount; ++i) at(a.coords, i)[1] = -at(a.coords, i)[1];
  PlaneShear shear;
  if (developed) {
    shear = planeshear(at(a.coords, systemnodes[2])[0], at(a.coords, systemnodes[2])[1]);
    if (shear.sheared())
      for (int32_t i = 1; i <= s.nodecount; ++i) {
        float* p = at(a.coords, i);
        // Shears x first, with the undivided y, and only then scales y. The other way round, B
        // would act on a y already divided by s.
        p[0] = static_cast<float>(p[0] - shear.B * p[1]);
        p[1] = static_cast<float>(p[1] / shear.s);
      }
  }
  // Read after the shear, so that relative limits are fractions of the developed lengths when
  // developed is set.
  a.dx = at(a.coords, systemnodes[1])[0];
  a.dy = at(a.coords, systemnodes[2])[1];
  if (a.dx == 0.0f || a.dy == 0.0f) return a;
  // Both tolerances grow with the reference length. For dx = 2000, tol is 2 and a node may stand
  // up to 40 off the plane and still count as lying in it.
  const float tol = a.dx / 1000.0f;
  const float ztol = 20.0f * tol;
  a.tolerance = tol;
  float& xl = a.limits[0];
  float& xr = a.limits[1];
  float& yl = a.limits[2];
  float& yr = a.limits[3];
  if (limitkind != 0) {
    xl *= a.dx;
    xr *= a.dx;
    yl *= a.dy;
    yr *= a.dy;
  }
  // The check follows the scaling, so both kinds of limits are compared as lengths. One percent of
  // play is allowed on each side: with dx = 2000, xr may reach 2020 and xl may go down to -20.
  // Result -1 tells refused limits from an area without elements.
  if (xr > 1.01f * a.dx || yr > 1.01f * a.dy || xl < -0.01f * a.dx || yl < -0.01f * a.dy) {
    msgid(63590);
    a.result = -1;
    return a;
  }
  // In developed coordinates y was divided by s, so the factor s brings the rectangle back to its
  // area in the plane.
  a.area = static_cast<float>((xr - xl) * (yr - yl) * shear.s);
  // Nodes on a limit line move off it, away from the area: elements that only touch the
  // area along an edge then fall outside. On it means within the rounding of the reference
  // length, so that an element reaching into the area by a sliver, however fine the mesh,
  // stays. The move serves the search alone: the loads are integrated over the elements
  // where they are.
  a.plane = a.coords;
  const float onlimit = static_cast<float>(kLoadRoundOff) * std::fabs(a.dx);
  for (int32_t i = 1; i <= s.nodecount; ++i) {
    float* p = at(a.coords, i);
    if (std::fabs(p[2]) > ztol) continue;
    // A node closer than onlimit to the line ends up more than onlimit beyond it, so rounding can
    // no longer decide on which side it counts.
    if (std::fabs(p[0] - xr) < onlimit) p[0] += 2 * onlimit;
    if (std::fabs(p[0] - xl) < onlimit) p[0] -= 2 * onlimit;
    if (std::fabs(p[1] - yr) < onlimit) p[1] += 2 * onlimit;
    if (std::fabs(p[1] - yl) < onlimit) p[1] -= 2 * onlimit;
  }
  a.rows = candidaterows(width);
  // A structure with solids but no candidate faces ends here with result 0 and without the message
  // posted further down.
  if (hassolids(s) && a.rows.count == 0) return a;
  const int32_t n = s.nodecount;
  keeprows(a.rows, [&](const int32_t* row) {
    int32_t c[4];
    const int32_t corners = loadcorners(row, n, c);
    if (corners == 0) return false;
    // An element is dropped when all its corners lie on or beyond the same limit line. With xr =
    // 500, corners at x = 500 and 600 put it outside, while a single corner at 499 keeps it unless
    // another side excludes it. A corner off the plane drops it at once.
    bool below = true, right = true, above = true, left = true;
    for (int32_t k = 0; k < corners; ++k) {
      const float* p = at(a.coords, c[k]);
      if (std::fabs(p[2]) > ztol) return false;
      below = below && p[1] <= yl;
      right = right && p[0] >= xr;
      above = above && p[1] >= yr;
      left = left && p[0] <= xl;
    }
    return !(below || right || above || left);
  });
  // Replaces the element index by the element ID. The index remains available in source.
  for (int32_t k = 0; k < a.rows.count; ++k) a.rows.row(k)[2] = s.row(a.rows.source[static_cast<size_t>(k)])[0];
  if (a.rows.count == 0) msgid(63592);
  a.result = a.rows.count;
  return a;
}

// First measures the three system points in the user's system to check their radii, then builds
// system -99 and converts all points in place. On a failure after that conversion the points stay
// converted, so callers must not go on using them when 0 comes back.
int32_t tocylindersystem(float* points, int32_t count, int32_t system, float& radius, float& tolerance,
                         const int32_t* systemindices, int32_t ringsection) {
  float local[12] = {};
  for (int32_t k = 0; k < 3; ++k) std::copy(points + 3 * systemindices[k], points + 3 * systemindices[k] + 3, local + 3 + 3 * k);
  if (system == 0 || coorsysslot(system) < 0 || convertcoords(system, 0, local, 3) == 0) {
    msgid(63592);
    return 0;
  }
  const float r1 = local[3], r2 = local[6], r3 = local[9];
  radius = r1;
  tolerance = r1 / 100.0f;
  // Node 2 must lie on the radius of node 1 within one percent: for r1 = 100, from 99 to 101. Node
  // 3 is held to this on a cylinder only, as on a ring section it marks the other radius.
  if (std::fabs(r2 - r1) > tolerance || (ringsection == 0 && std::fabs(r3 - r1) > tolerance)) {
    msgid(63592);
    return 0;
  }
  // The axis point at node 1's axial position: angle 0 then passes through node 1.
  float axis[6] = {0, 0, 0, 0, 0, local[5]};
  if (convertcoords(system, 1, axis, 1) == 0) {
    msgid(63592);
    return 0;
  }
  // The three defining points are stored from slot 1 on: the axis point as origin, then node 1 for
  // angle 0, then node 2 for the side on which angles grow.
  float def[12] = {};
  std::copy(axis + 3, axis + 6, def + 3);
  std::copy(points + 3 * systemindices[0], points + 3 * systemindices[0] + 3, def + 6);
  std::copy(points + 3 * systemindices[1], points + 3 * systemindices[1] + 3, def + 9);
  int32_t status = 0;
  sysfrom3points(def, -99, 2, status);
  if (status != 0 || convertcoords(-99, 0, points, count) == 0) {
    msgid(63592);
    return 0;
  }
  // Rounding can put a node on the zero line just below a full turn. An angle of 359.5 becomes
  // -0.5, so the node stays next to node 1 instead of falling outside the range up to node 2.
  for (int32_t i = 1; i <= count; ++i)
    if (points[3 * i + 1] > 359.0f) points[3 * i + 1] -= 360.0f;
  const float angle2 = points[3 * systemindices[1] + 1];
  if (angle2 > 175.0f || angle2 < 0.0f) {
    msgid(63594);
    return 0;
  }
  // Node 3 must lie within 3 degrees of the zero line through node 1, for cylinders and ring
  // sections alike.
  if (std::fabs(points[3 * systemindices[2] + 1]) > 3.0f) {
    msgid(63592);
    return 0;
  }
  return 1;
}

namespace {

// Common part of the two curved searches: the rows of quadrilaterals all of whose corners
// are captured.
void curvedrows(LoadArea& a, const std::vector<char>& captured, bool byindex) {
  const StructureContainer& s = festruct;
  // The width is read from a.rows before the assignment replaces it, so callers must set
  // a.rows.width first.
  a.rows = candidaterows(static_cast<int32_t>(a.rows.width));
  keeprows(a.rows, [&](const int32_t* row) {
    int32_t c[4];
    const int32_t corners = loadcorners(row, s.nodecount, c);
    if (corners == 0) return false;
    for (int32_t k = 0; k < corners; ++k)
      if (!captured[static_cast<size_t>(c[k])]) return false;
    return true;
  });
  for (int32_t k = 0; k < a.rows.count; ++k) {
    const int32_t e = a.rows.source[static_cast<size_t>(k)];
    // A cylinder keeps the element index in word 2, a ring section gets the element ID.
    a.rows.row(k)[2] = byindex ? e : s.row(e)[0];
  }
  a.result = a.rows.count;
}

// Divides absolute limits by the reference lengths, so s and h must not be zero; both callers
// return earlier in that case. On an arc of 200, a limit of 50 becomes 0.25. Only the upper limits
// are checked, with one percent of play.
bool relativelimits(LoadArea& a, const float* limits, int32_t limitkind, float s, float h) {
  std::copy(limits, limits + 4, a.limits);
  if (limitkind == 0) {
    a.limits[0] /= s;
    a.limits[1] /= s;
    a.limits[2] /= h;
    a.limits[3] /= h;
  }
  if (a.limits[1] > 1.01f || a.limits[3] > 1.01f) {
    msgid(63590);
    a.result = -1;
    return false;
  }
  return true;
}

// The FE node positions in the cylindrical system (radius, angle in degrees, axial) with the
// radius of node 1, the angle of node 2 and the arc between them; false for bad system
// nodes or a system that does not take them.
bool cylindercoords(LoadArea& a, const int32_t* systemnodes, int32_t system, int32_t section, float& angle2,
                    float& arc) {
  if (!validnodes(systemnodes)) return false;
  a.coords = fecoords();
  float r1 = 0, tol = 0;
  if (tocylindersystem(a.coords.data(), festruct.nodecount, system, r1, tol, systemnodes, section) == 0) return false;
  a.radius = r1;
  angle2 = at(a.coords, systemnodes[1])[1];
  // The arc length is radius times angle in radians. With r1 = 100 and angle2 = 90 it is about
  // 157.1.
  arc = r1 * angle2 * kPi / 180.0f;
  return true;
}

}  // namespace

// Takes the elements of the whole patch between the system nodes. The limits are checked and
// stored in relative form, but they do not narrow the rows.
LoadArea cylinderloadarea(const int32_t* systemnodes, int32_t system, const float* limits, int32_t limitkind,
                          int32_t width) {
  LoadArea a;
  a.rows.width = width;
  const StructureContainer& s = festruct;
  float angle2 = 0, arc = 0;
  if (!cylindercoords(a, systemnodes, system, 0, angle2, arc)) return a;
  const float r1 = a.radius;
  const float h = at(a.coords, systemnodes[2])[2] - at(a.coords, systemnodes[0])[2];
  if (arc == 0.0f || h == 0.0f) return a;
  a.tolerance = arc / 100.0f;
  if (!relativelimits(a, limits, limitkind, arc, h)) return a;
  // Axial positions count from node 1, and node 3 may lie on either side of it. For h = 50 the
  // window runs from -0.5 to 50.5, for h = -50 from -50.5 to 0.5.
  const float zlo = h > 0 ? -h / 100.0f : 1.01f * h, zhi = h > 0 ? 1.01f * h : -0.01f * h;
  std::vector<char> captured(static_cast<size_t>(s.nodecount) + 1, 0);
  for (int32_t i = 1; i <= s.nodecount; ++i) {
    const float* p = at(a.coords, i);
    captured[static_cast<size_t>(i)] = std::fabs(p[0] - r1) <= a.tolerance && p[1] >= -3.0f &&
                                       p[1] <= angle2 + 3.0f && p[2] >= zlo && p[2] <= zhi;
  }
  curvedrows(a, captured, true);
  if (a.result == 0) msgid(63595);
  return a;
}

// Differs from the cylinder search in its second direction, which is the radius from r1 to r3,
// while the axial position must stay near that of node 1. Node 3 has to be the outer one.
LoadArea sectionloadarea(const int32_t* systemnodes, int32_t system, const float* limits, int32_t limitkind,
                         int32_t width) {
  LoadArea a;
  a.rows.width = width;
  const StructureContainer& s = festruct;
  float angle2 = 0, arc = 0;
  if (!cylindercoords(a, systemnodes, system, 1, angle2, arc)) return a;
  const float r1 = a.radius;
  const float r3 = at(a.coords, systemnodes[2])[0];
  const float dr = std::fabs(r3 - r1);
  if (arc == 0.0f || dr == 0.0f) return a;
  if (!(r3 > r1)) {
    msgid(63595);
    return a;
  }
  a.tolerance = arc / 100.0f;
  if (!relativelimits(a, limits, limitkind, arc, dr)) return a;
  const float z1 = at(a.coords, systemnodes[0])[2];
  std::vector<char> captured(static_cast<size_t>(s.nodecount) + 1, 0);
  for (int32_t i = 1; i <= s.nodecount; ++i) {
    const float* p = at(a.coords, i);
    captured[static_cast<size_t>(i)] = p[0] >= 0.99f * r1 && p[0] <= 1.01f * r3 && p[1] >= -3.0f &&
                                       p[1] <= angle2 + 3.0f && std::fabs(p[2] - z1) <= a.tolerance;
  }
  curvedrows(a, captured, false);
  if (a.result == 0) msgid(63592);
  return a;
}

std::vector<int32_t> offaxes(const float* coords, const SurfaceRows& rows, float tolerance, LoadSurface surface) {
  // Picks the two coordinates that vary on the surface: angle and axial position on a cylinder,
  // otherwise the first two, which are x and y or radius and angle.
  const int32_t iu = surface == LoadSurface::cylinder ? 1 : 0, iv = surface == LoadSurface::cylinder ? 2 : 1;
  std::vector<int32_t> off(static_cast<size_t>(rows.count), 0);
  for (int32_t k = 0; k < rows.count; ++k)
    off[static_cast<size_t>(k)] = followsaxes(coords, rows.row(k), festruct.nodecount, iu, iv, tolerance) ? 0 : 1;
  return off;
}

int32_t pickedrectangleplane(const float* systempoints, const float* picked, float* limits) {
  // Slot 0 stays empty, slots 1 to 3 take the system points, 4 and 5 the picks. Hence pts[6] is x
  // of point 2, pts[10] is y of point 3, and the picks start at pts[12] and pts[15].
  float pts[18] = {};
  std::copy(systempoints, systempoints + 9, pts + 3);
  std::copy(picked, picked + 6, pts + 12);
  float normal[3];
  if (pointstoplane(pts, 5, 1, 2, 3, normal) != 0) return 0;
  if (pts[10] < 0.0f)
    for (int32_t i = 1; i <= 5; ++i) pts[3 * i + 1] = -pts[3 * i + 1];
  const float dx = pts[6], dy = pts[10];
  if (dx == 0.0f || dy == 0.0f) return 0;
  float u[2] = {pts[12] / dx, pts[15] / dx}, v[2] = {pts[13] / dy, pts[16] / dy};
  // The two picks may be any opposite corners. With dx = 200, picks at x = 150 and 50 give ul =
  // 0.25 and ur = 0.75.
  const float ul = std::min(u[0], u[1]), ur = std::max(u[0], u[1]);
  const float vl = std::min(v[0], v[1]), vr = std::max(v[0], v[1]);
  if (ul < 0.0f || ur > 1.0f || vl < 0.0f || vr > 1.0f) {
    msgid(63597);
    return 0;
  }
  limits[0] = ul;
  limits[1] = ur;
  limits[2] = vl;
  limits[3] = vr;
  return 1;
}

int32_t pickedrectanglesection(const int32_t* systemnodes, const float* picked, float* limits, int32_t system) {
  if (!validnodes(systemnodes)) return 0;
  float pts[18] = {};
  for (int32_t k = 0; k < 3; ++k) std::copy(festruct.coord(systemnodes[k]), festruct.coord(systemnodes[k]) + 3, pts + 3 + 3 * k);
  std::copy(picked, picked + 6, pts + 12);
  float r1 = 0, tol = 0;
  const int32_t idx[3] = {1, 2, 3};
  if (tocylindersystem(pts, 5, system, r1, tol, idx, 1) == 0) return 0;
  // After the conversion pts[7] is the angle of node 2 and pts[9] the radius of node 3. With r1 =
  // 100 and r3 = 200, a pick at radius 150 gives the fraction 0.5.
  const float angle2 = pts[7], r3 = pts[9];
  if (angle2 == 0.0f || r3 == r1) return 0;
  float u[2], v[2];
  for (int32_t k = 0; k < 2; ++k) {
    u[k] = std::fabs(pts[3 * (4 + k) + 1] / angle2);
    v[k] = std::fabs((pts[3 * (4 + k)] - r1) / (r3 - r1));
  }
  float out[4] = {std::min(u[0], u[1]), std::max(u[0], u[1]), std::min(v[0], v[1]), std::max(v[0], v[1])};
  bool outside = false;
  // Unlike the plane version, a pick outside is clamped and reported, and the call still succeeds.
  for (float& x : out) {
    outside = outside || x < 0.0f || x > 1.0f;
    x = std::clamp(x, 0.0f, 1.0f);
  }
  if (outside) msgid(63597);
  std::copy(out, out + 4, limits);
  return 1;
}

int32_t closeconvexpolygon(std::vector<float>& p) {
  int32_t n = static_cast<int32_t>(p.size() / 2);
  auto x = [&](int32_t i) { return p[2 * static_cast<size_t>(i)]; };
  auto y = [&](int32_t i) { return p[2 * static_cast<size_t>(i) + 1]; };
  if (n < 3) {
    msgid(63598);
    return -1;
  }
  const float first = std::hypot(x(1) - x(0), y(1) - y(0));
  // The cross product of the first two edges is negative for a right turn, that is, for a
  // clockwise polygon.
  const float turn = (x(1) - x(0)) * (y(2) - y(1)) - (y(1) - y(0)) * (x(2) - x(1));
  if (turn < 0.0f || first < 1e-5f) {
    for (int32_t i = 0, j = n - 1; i < j; ++i, --j) {
      std::swap(p[2 * static_cast<size_t>(i)], p[2 * static_cast<size_t>(j)]);
      std::swap(p[2 * static_cast<size_t>(i) + 1], p[2 * static_cast<size_t>(j) + 1]);
    }
  }
  const float edge = std::hypot(x(1) - x(0), y(1) - y(0));
  // The last point counts as the closing one within a twentieth of the first edge: for an edge of
  // 0.4, within 0.02. Four corners of a square get a fifth point, so the result is 5. Three points
  // whose last meets the first leave n = 3 and are refused below.
  if (std::hypot(x(n - 1) - x(0), y(n - 1) - y(0)) > edge / 20.0f) {
    p.push_back(x(0));
    p.push_back(y(0));
    ++n;
  } else {
    p[2 * static_cast<size_t>(n - 1)] = x(0);
    p[2 * static_cast<size_t>(n - 1) + 1] = y(0);
  }
  if (n < 4) {
    msgid(63598);
    return -1;
  }
  for (int32_t i = 0; i < n - 1; ++i) {
    // Point n - 1 repeats point 0, so the corner before point 0 is n - 2. The product must be
    // strictly positive, which also refuses a corner lying straight between its neighbours.
    const int32_t prev = i == 0 ? n - 2 : i - 1;
    const int32_t next = i + 1;
    const float z = (x(i) - x(prev)) * (y(next) - y(i)) - (y(i) - y(prev)) * (x(next) - x(i));
    if (!(z > 0.0f)) {
      msgid(63598);
      return -1;
    }
  }
  return n;
}

int32_t pickedpolygonplane(const float* systempoints, const float* picked, int32_t count, float* polygon) {
  if (count < 1) return 0;
  std::vector<float> pts(3 * (static_cast<size_t>(count) + 4), 0.0f);
  std::copy(systempoints, systempoints + 9, pts.begin() + 3);
  std::copy(picked, picked + 3 * count, pts.begin() + 12);
  float normal[3];
  if (pointstoplane(pts.data(), count + 3, 1, 2, 3, normal) != 0) return 0;
  if (pts[10] < 0.0f)
    for (int32_t i = 1; i <= count + 3; ++i) pts[3 * static_cast<size_t>(i) + 1] = -pts[3 * static_cast<size_t>(i) + 1];
  const float dx = pts[6], dy = pts[10];
  if (dx == 0.0f || dy == 0.0f) return 0;
  std::vector<float> rel;
  for (int32_t k = 0; k < count; ++k) {
    const float u = pts[3 * static_cast<size_t>(4 + k)] / dx, v = pts[3 * static_cast<size_t>(4 + k) + 1] / dy;
    // Picks may miss the unit square by 0.002 and keep their value, so the polygon can hold
    // numbers such as -0.001.
    if (u < -0.002f || u > 1.002f || v < -0.002f || v > 1.002f) {
      msgid(63597);
      return -2;
    }
    rel.push_back(u);
    rel.push_back(v);
  }
  const int32_t n = closeconvexpolygon(rel);
  if (n < 0) return -1;
  std::copy(rel.begin(), rel.end(), polygon);
  return n;
}

// Marks the used nodes, numbers them in ascending order, then rewrites the rows. Nodes 7, 3 and 9
// become 2, 1 and 3, and a slot of -7 becomes -2. Rows passed over by flags keep their old numbers
// and do not match out.
int32_t compactloadnodes(SurfaceRows& rows, const int32_t* flags, const float* coords, int32_t nodecount,
                         std::vector<float>& out, std::vector<int32_t>& newtoold, std::vector<int32_t>& oldtonew) {
  oldtonew.assign(static_cast<size_t>(std::max(nodecount, 0)) + 1, 0);
  for (int32_t k = 0; k < rows.count; ++k) {
    if (flags != nullptr && flags[k] <= 0) continue;
    const int32_t* row = rows.row(k);
    for (int32_t w = 4; w < rows.width; ++w) {
      const int32_t v = std::abs(row[w]);
      if (v >= 1 && v <= nodecount) oldtonew[static_cast<size_t>(v)] = 1;
    }
  }
  newtoold.assign(1, 0);
  out.assign(3, 0.0f);
  int32_t kept = 0;
  for (int32_t i = 1; i <= nodecount; ++i) {
    if (oldtonew[static_cast<size_t>(i)] == 0) continue;
    oldtonew[static_cast<size_t>(i)] = ++kept;
    newtoold.push_back(i);
    out.insert(out.end(), coords + 3 * i, coords + 3 * i + 3);
  }
  for (int32_t k = 0; k < rows.count; ++k) {
    if (flags != nullptr && flags[k] <= 0) continue;
    int32_t* row = rows.row(k);
    for (int32_t w = 4; w < rows.width; ++w) {
      const int32_t v = std::abs(row[w]);
      // A slot that names no node becomes 0, so no old number is left in a rewritten row.
      if (v < 1 || v > nodecount) {
        row[w] = 0;
        continue;
      }
      const int32_t m = oldtonew[static_cast<size_t>(v)];
      row[w] = row[w] < 0 ? -m : m;
    }
  }
  return kept;
}

int32_t feidstoindices(int32_t* ids, int32_t count) {
  const StructureContainer& s = festruct;
  for (int32_t k = 0; k < count; ++k) {
    int32_t found = 0;
    // Searches from the first node for each ID and stops at the first match. IDs are overwritten
    // one by one, so a list must not be passed twice.
    for (int32_t i = 1; i <= s.nodecount && found == 0; ++i)
      if (s.nodeids[static_cast<size_t>(i)] == ids[k]) found = i;
    if (found == 0) return -1;
    ids[k] = found;
  }
  return count;
}
