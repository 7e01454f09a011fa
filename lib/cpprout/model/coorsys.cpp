/*
 * Defines local coordinate systems, keeps them in the table coorsystab and converts points between
 * them and global coordinates. The definition entries put the number and three points into the
 * shared rows parrows, and definecoorsys turns these into a table record, taking the axes from
 * workframe. A conversion loads a record into the source or target block of currentcoordsys, then
 * runs localtoglobal, globaltolocal or both, with global coordinates as the middle step. Failures
 * travel in the shared numerr, so a caller has to read it before the next definition or conversion
 * resets it.
 */
#include "cpprout/model/coorsys.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "cpprout/framework/messages.h"
#include "cpprout/model/elemtypes.h"
#include "cpprout/model/geometry.h"
#include "cpprout/model/leafroutines.h"
#include "cpprout/framework/numberscan.h"
#include "cpprout/framework/numlist.h"
#include "cpprout/model/state.h"
#include "cpprout/model/vec3.h"

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

// Index 1 is the first point, so floats 0 to 2 of an array are unused. The index is widened before
// the multiplication to keep 3 * i from overflowing 32 bits.
inline const float* pt(const float* coords, int32_t i) { return coords + 3 * static_cast<std::ptrdiff_t>(i); }
inline float* pt(float* coords, int32_t i) { return coords + 3 * static_cast<std::ptrdiff_t>(i); }

void copy3(float* to, const float* from) { std::memcpy(to, from, 3 * sizeof(float)); }

// Loads a table record into a conversion block.
void loadblock(const CoordSystem& cs, CoordBlock& b) {
  copy3(b.origin, cs.p1);
  copy3(b.e1, cs.e1);
  copy3(b.e2, cs.e2);
  copy3(b.e3, cs.e3);
  b.kind = cs.kind;
  // The same block is loaded again for other systems, so R and K are cleared first and no value of
  // an earlier system survives.
  b.R = 0.0f;
  b.K = 0.0f;
  if (cs.kind == 4) b.R = cs.param;
  if (cs.kind == 5) b.K = cs.param;
  // Kind 6 needs two parameters but param has room for one. It holds K, and the ring radius is
  // recovered from the distance between p1 and p2.
  if (cs.kind == 6) {
    const float d[3] = {cs.p2[0] - cs.p1[0], cs.p2[1] - cs.p1[1], cs.p2[2] - cs.p1[2]};
    b.R = len3(d);
    b.K = cs.param;
  }
}

// Angle of (u, v) in the plane, degrees in [0, 360).
float planeangle(float u, float v) {
  // The arctangent covers only -90 to 90 degrees, so the signs of u and v choose the quadrant. (1,
  // -1) gives -45 and becomes 315, (-1, 1) gives 180 - 45 = 135, and (-1, -1) gives 180 + 45 =
  // 225.
  if (u > 0.0f) {
    float a = std::atan(v / u) * kRadToDeg;
    if (a < 0.0f) a += 360.0f;
    return a;
  }
  // On the v axis the quotient v / u does not exist, so the angle comes from the sign of v. The
  // origin gets 0.
  if (u == 0.0f) {
    if (v > 0.0f) return 90.0f;
    if (v < 0.0f) return 270.0f;
    return 0.0f;
  }
  if (v > 0.0f) return 180.0f - std::atan(std::fabs(v / u)) * kRadToDeg;
  if (v == 0.0f) return 180.0f;
  return 180.0f + std::atan(v / u) * kRadToDeg;
}

// Toroidal local coordinates (distance from the ring, angle around e3, meridian angle).
void toroidal(float u, float v, float w, float R, float out[3]) {
  // h is the distance from e3 and s the signed offset from the ring, negative inside it. With R =
  // 5 the point (7, 0, 2) has h = 7 and s = 2, giving r = 2.83, around 0 and meridian 45.
  const float h = std::sqrt(u * u + v * v);
  const float s = h - R;
  const float r = std::sqrt(s * s + w * w);
  float meridian;
  // A point on the ring has no meridian direction, so 0 is used by convention.
  if (r < 1e-10f) {
    meridian = 0.0f;
  } else if (std::fabs(s) <= 1e-5f) {
    meridian = w >= 0.0f ? 90.0f : 270.0f;
  } else {
    // The arctangent is taken as if the point lay outside the ring and mirrored when s is
    // negative. With R = 5, (3, 0, 2) gives 45 and then 135, while (7, 0, -2) gives -45 and then
    // 315.
    meridian = std::atan(w / std::fabs(s)) * kRadToDeg;
    if (s < 0.0f) meridian = 180.0f - meridian;
    if (meridian < 0.0f) meridian += 360.0f;
  }
  float around;
  if (h == 0.0f)
    around = 0.0f;
  else if (std::fabs(u) <= 1e-6f)
    around = v >= 0.0f ? 90.0f : 270.0f;
  else
    around = planeangle(u, v);
  out[0] = r;
  out[1] = around;
  out[2] = meridian;
}

// Slot for a new definition of number: the slot holding it, else a free one. Systems with
// a positive number stay within the user slots so that temporaries always find room; a
// temporary takes a free slot, else the first other temporary's slot. -1: table full.
int32_t definitionslot(int32_t number) {
  // Reusing the slot on redefinition keeps each number in the table once, which coorsysslot relies
  // on because it stops at the first match.
  const int32_t same = coorsysslot(number);
  if (same >= 0) return same;
  const int32_t limit = number > 0 ? kCoorUserSlots : kCoorSysSlots;
  for (int32_t k = 0; k < limit; ++k)
    if (coorsystab.sys[k].number == 0) return k;
  // This also serves positive numbers: when no user slot is free, a temporary system sitting among
  // them gives way. The caller overwrites the returned slot.
  for (int32_t k = 0; k < limit; ++k)
    if (coorsystab.sys[k].number < 0) return k;
  return -1;
}

// Finds a node ID in nodeids[1..count]; 0 when absent.
int32_t findnodeid(const int32_t* nodeids, int32_t count, int32_t id) {
  // Position 0 is unused in the 1-based list, so 0 can mean both an absent ID and an absent list.
  if (!nodeids) return 0;
  for (int32_t i = 1; i <= count; ++i)
    if (nodeids[i] == id) return i;
  return 0;
}

}  // namespace

void coorsystowords(const CoordSystem& cs, int32_t* w) {
  w[0] = cs.number;
  w[1] = cs.kind;
  w[2] = std::bit_cast<int32_t>(cs.param);
  // Vector g starts at word 3 + 3 * g, so e1 begins at word 12 and e3 ends at word 20. The order
  // must match coorsysfromwords, or stored records are read back with their vectors exchanged.
  const float* groups[6] = {cs.p1, cs.p2, cs.p3, cs.e1, cs.e2, cs.e3};
  for (int g = 0; g < 6; ++g)
    for (int k = 0; k < 3; ++k) w[3 + 3 * g + k] = std::bit_cast<int32_t>(groups[g][k]);
}

void coorsysfromwords(const int32_t* w, CoordSystem& cs) {
  cs.number = w[0];
  cs.kind = w[1];
  // The bits are reinterpreted rather than converted as a number, so a float comes back exactly as
  // coorsystowords stored it.
  cs.param = std::bit_cast<float>(w[2]);
  float* groups[6] = {cs.p1, cs.p2, cs.p3, cs.e1, cs.e2, cs.e3};
  for (int g = 0; g < 6; ++g)
    for (int k = 0; k < 3; ++k) groups[g][k] = std::bit_cast<float>(w[3 + 3 * g + k]);
}

// --- Definition ------------------------------------------------------------------------

int32_t parsecoorpoint(const char* text, float* row, const float* coords,
                       const int32_t* nodeids, int32_t nodecount) {
  // A null text counts as no numbers and so ends in the failure result 1.
  const int32_t count = text == nullptr ? 0 : checkreallist(text).count;
  if (count >= 2 && count <= kFixPointNumbers) {
    // The first three numbers are the point; a missing z is 0.
    row[2] = 0.0f;
    // Numbers after the third are accepted but not read: "1 2" gives (1, 2, 0) and "1 2 3 4" gives
    // (1, 2, 3).
    parsefloats(text, row, count < 3 ? count : 3);
    return 0;
  }
  // Without coordinates the node count is passed as 0, so that no ID can be resolved to a point
  // that does not exist.
  return count == 1 ? parsepoint(text, coords, nodeids, coords ? nodecount : 0, row) : 1;
}

int32_t coorsys3points(int32_t number, int32_t kind, const char* p1, const char* p2,
                       const char* p3, bool replace) {
  // The guard covers numbers from 1 upwards. Negative temporary systems are redefined without
  // asking for replace.
  if (number >= 1 && coorsysslot(number) >= 0 && !replace) return 0;
  const StructureContainer& s = *currentstruct;
  const float* coords = s.coords.empty() ? nullptr : s.coords.data();
  const int32_t* ids = s.nodeids.empty() ? nullptr : s.nodeids.data();
  const char* texts[3] = {p1, p2, p3};
  for (int r = 0; r < 3; ++r) {
    // The points go straight into rows 2 to 4, where definecoorsys expects them. A bad text stops
    // here, before the table is touched.
    if (parsecoorpoint(texts[r], parrows[2 + r], coords, ids, s.nodecount) != 0) {
      msgid(63322);
      return 0;
    }
  }
  // The number passes through a float, which represents whole numbers exactly up to 16777216.
  parrows[0][0] = static_cast<float>(number);
  const int32_t request[6] = {1, kind, 1, 1, 1, 0};
  definecoorsys(nullptr, nullptr, 0, request, -2);
  return numerr;
}

void definecoorsys(const int32_t* nodeids, const float* coords, int32_t idcount,
                   const int32_t* request, int32_t mode) {
  // Cleared on every call, even when the mode asks for no definition, so a caller sees no error
  // left from earlier work.
  numerr = 0;
  if (mode != -2) return;
  const int32_t number = static_cast<int32_t>(parrows[0][0]);
  int32_t kind = request[1] == 0 ? 1 : request[1];
  float pts[9];
  // All three points are gathered into pts first, whether they come as coordinates or as node IDs,
  // so the steps below need only one form.
  for (int r = 0; r < 3; ++r) {
    const float* row = parrows[2 + r];
    if (request[2 + r] == 1) {
      copy3(pts + 3 * r, row);
    } else if (request[2 + r] == 2) {
      const int32_t node = findnodeid(nodeids, idcount, static_cast<int32_t>(row[0]));
      if (node == 0 || !coords) {
        numerr = 1;
        return;
      }
      copy3(pts + 3 * r, pt(coords, node));
    } else {
      numerr = 1;
      return;
    }
  }
  // Measured before kind 5 replaces the second point, so dist stays the distance between the
  // points the caller gave.
  const float d12[3] = {pts[3] - pts[0], pts[4] - pts[1], pts[5] - pts[2]};
  const float dist = len3(d12);
  int32_t status = 1;
  framefrom3points(pts, status);
  if (numerr != 0) return;
  if (kind == 5) {
    // "Cylindrical 2": the cylinder axis runs through P1 and the given P2.
    float e2[3], e3[3];
    copy3(e2, workframe + 6);
    copy3(e3, workframe + 9);
    // The old e2 and e3 become the new x and y directions, so the new z is the old e1. For P1 =
    // (0, 0, 0), P2 = (2, 0, 0), P3 = (0, 1, 0) the new axes are (0, 1, 0), (0, 0, 1) and (1, 0,
    // 0).
    for (int k = 0; k < 3; ++k) {
      pts[3 + k] = pts[k] + e2[k];
      pts[6 + k] = pts[k] + e3[k];
    }
    framefrom3points(pts, status);
    if (numerr != 0) return;
    kind = 2;
  }
  // Number 0 marks a free slot, so a system stored under it would count as empty.
  if (number == 0) {
    numerr = 1;
    return;
  }
  const int32_t slot = definitionslot(number);
  if (slot < 0) {
    msgidf(64963, number);
    numerr = 1;
    return;
  }
  // The record is written only after every check has passed, so a failed definition leaves the
  // table as it was.
  CoordSystem& cs = coorsystab.sys[slot];
  cs.number = number;
  // Requested kinds are counted differently from stored ones, because request 5 has become kind 2
  // above. Request 6 is stored as kind 5 and request 7 as kind 6.
  if (kind > 5) {
    kind -= 1;
    const float r0 = parrows[1][0], r1 = parrows[1][1], h = parrows[1][2];
    // Used when the radii describe no narrowing cone. With so large a K the factor (K - c) / K
    // stays close to 1 for moderate c, and the cone behaves almost like a cylinder.
    float K = 100000.0f;
    if (!(h <= 0.0f || r0 - r1 <= 0.0001f)) {
      // K is the height at which the radius reaches zero, by similar triangles. With r0 = 4, r1 =
      // 2 and h = 10 it is 40 / 2 = 20, and localtoglobal then halves the radius at height 10.
      K = r0 * h / (r0 - r1);
      // For kind 6 the narrowing runs along the ring, so the length is divided by the ring radius
      // to give an angle in radians. K = 20 with dist = 5 becomes 4.
      if (kind == 6 && dist > 0.0f) K /= dist;
    }
    cs.param = K;
  }
  cs.kind = kind;
  if (kind == 4) cs.param = dist;
  copy3(cs.p1, pts);
  copy3(cs.p2, pts + 3);
  copy3(cs.p3, pts + 6);
  copy3(cs.e1, workframe + 3);
  copy3(cs.e2, workframe + 6);
  copy3(cs.e3, workframe + 9);
  // Leaves the distance between the given P1 and P2 in the last float of row 9 as an extra result.
  parrows[9][19] = dist;
}

void sysfrom3points(const float* points, int32_t number, int32_t kind, int32_t& status) {
  parrows[0][0] = static_cast<float>(number);
  parrows[2][0] = 1.0f;
  parrows[3][0] = 2.0f;
  parrows[4][0] = 3.0f;
  // The rows name the points by IDs 1 to 3 and this list maps each ID to itself, so the node
  // lookup in definecoorsys picks points 1 to 3 directly. Entry 0 is padding for the 1-based
  // search.
  const int32_t ids[4] = {0, 1, 2, 3};
  const int32_t request[6] = {1, kind, 2, 2, 2, 0};
  definecoorsys(ids, points, 3, request, -2);
  status = numerr;
}

// --- Boundary systems ------------------------------------------------------------------

namespace {

// One listed edge of the boundary chain: slots 0 and 1 are its ends, 2..9 further nodes.
struct ChainEdge {
  // Unused slots stay 0, which is no valid node index and therefore matches no node in the
  // searches below.
  int32_t node[10] = {};
};

// Works in two passes. The first collects element edges whose end nodes are both selected, the
// second gives each selected node up to two different neighbours from them. The results stay 0
// where nothing is found, so first and second must arrive zeroed.
void boundaryneighbours(const StructureContainer& s, const std::vector<char>& selected,
                        std::vector<int32_t>& first, std::vector<int32_t>& second,
                        int32_t capacity) {
  std::vector<ChainEdge> edges;
  for (int32_t e = 1; e <= s.elemcount && static_cast<int32_t>(edges.size()) < capacity; ++e) {
    const int32_t* row = s.row(e);
    const int32_t code = row[1];
    bool qualified = false;
    for (int32_t w = 4; w < s.rowwidth && !qualified; ++w) {
      // Node words may be negative, so only their size is used. The range is tested before
      // selected is indexed.
      const int32_t v = std::abs(row[w]);
      qualified = v >= 1 && v <= s.nodecount && selected[v];
    }
    if (!qualified || code < 20) continue;
    const ElementTypeRecord* type = elemtyperecord(code);
    if (!type) continue;
    if (code % 10 == 5) {
      EdgeTable table;
      const int32_t count = elementedges(row, 4, s.rowwidth, table, code, 1);
      for (int32_t k = 0; k < count && static_cast<int32_t>(edges.size()) < capacity; ++k) {
        // Entry 0 of a table row is its node count and the nodes follow. The count is capped at
        // the ten slots of ChainEdge.
        const int32_t nn = std::min(table[k][0], 10);
        if (nn < 2) continue;
        const int32_t a = std::abs(table[k][1]);
        // Indexed with the full count rather than the capped one, so this is the true last node of
        // the edge.
        const int32_t b = std::abs(table[k][table[k][0]]);
        if (a < 1 || b < 1 || a > s.nodecount || b > s.nodecount || !selected[a] || !selected[b])
          continue;
        // The node list in order from its first corner: slot 1 is the first intermediate
        // node when the edge has one.
        ChainEdge ce;
        for (int32_t q = 0; q < nn; ++q) ce.node[q] = std::abs(table[k][q + 1]);
        edges.push_back(ce);
      }
      continue;
    }
    for (int32_t k = 0; k < type->edges && static_cast<int32_t>(edges.size()) < capacity; ++k) {
      const EdgeDefinition& d = elemedges[type->firstedge + k];
      // Edge definitions count element nodes from 1 and the node words begin at word 4, so node
      // d.a is at word 4 + d.a - 1. Edges reaching past the row are skipped.
      if (4 + d.a - 1 >= s.rowwidth || 4 + d.b - 1 >= s.rowwidth) continue;
      const int32_t a = std::abs(row[4 + d.a - 1]);
      const int32_t b = std::abs(row[4 + d.b - 1]);
      if (a < 1 || b < 1 || a > s.nodecount || b > s.nodecount || !selected[a] || !selected[b])
        continue;
      ChainEdge ce;
      ce.node[0] = a;
      ce.node[1] = b;
      if (d.mid1 > 0 && 4 + d.mid1 - 1 < s.rowwidth) ce.node[2] = std::abs(row[4 + d.mid1 - 1]);
      edges.push_back(ce);
    }
  }
  for (int32_t v = 1; v <= s.nodecount; ++v) {
    if (!selected[v]) continue;
    for (const ChainEdge& ce : edges) {
      int32_t other = 0;
      if (ce.node[0] == v) other = ce.node[1];
      else if (ce.node[1] == v) other = ce.node[0];
      if (other == 0) continue;
      // An edge shared by two elements is listed twice, so a repeat of the first neighbour is
      // ignored. For node 7 the edges 5-7, 7-5 and 7-9 give first 5 and second 9.
      if (first[v] == 0) first[v] = other;
      else if (other != first[v]) {
        second[v] = other;
        break;
      }
    }
    // A node that ends no edge may still lie within one. It then takes slots 0 and 1 of that edge
    // as its neighbours.
    if (first[v] != 0) continue;
    for (const ChainEdge& ce : edges) {
      bool inner = false;
      for (int q = 2; q < 10 && !inner; ++q) inner = ce.node[q] == v;
      if (inner) {
        first[v] = ce.node[0];
        second[v] = ce.node[1];
        break;
      }
    }
  }
}

bool normalise3(float* v, float minlen) {
  const float l = len3(v);
  // A vector that is too short is left unchanged. With minlen 0 just the zero vector is refused.
  if (l <= minlen) return false;
  for (int k = 0; k < 3; ++k) v[k] /= l;
  return true;
}

void boundarysystems(const StructureContainer& s, const float* d, int32_t increment,
                     const std::vector<int32_t>& first, const std::vector<int32_t>& second,
                     const std::vector<char>& selected) {
  for (int32_t b = 1; b <= s.nodecount; ++b) {
    if (!selected[b]) continue;
    const int32_t r = first[b], c = second[b];
    // A node without a neighbour gets no system, and the circle below needs three different nodes.
    if (r == 0 || r == b || c == b || (c != 0 && c == r)) continue;
    const float* pb = s.coord(b);
    float u[3], t[3];
    bool arc = false;
    if (c != 0) {
      // Circle through r, c and b: the middle point is b.
      float tangents[6] = {}, circle[5] = {};
      Circle3Points through{.coords = s.coords.data(), .i1 = r, .i2 = c, .i3 = b,
                            .tolerance = 0.001f, .level = 2, .circle = circle,
                            .tangents = tangents};
      circle3points(through);
      const float radius = through.radius;
      if (radius > 1e-8f) {
        arc = true;
        // Points from the circle centre through the node, so the x axis leads outwards from the
        // arc.
        for (int k = 0; k < 3; ++k) u[k] = pb[k] - circle[k];
        if (!normalise3(u, 1e-5f)) continue;
        float w[3];
        cross3(tangents, tangents + 3, w);
        // Parallel tangents have no usable cross product, so the plane normal is built from the
        // chord between the neighbours and the outward direction instead.
        if (!normalise3(w, 1e-5f)) {
          for (int k = 0; k < 3; ++k) t[k] = s.coord(c)[k] - s.coord(r)[k];
          if (!normalise3(t, 1e-5f)) continue;
          cross3(t, u, w);
        }
        // The sign of w depends on the order in which the neighbours were found. Turning it
        // towards d gives z the same side along the whole chain.
        if (dot3(w, d) < 0.0f)
          for (float& x : w) x = -x;
        // With t = w x u the axes u, t and w form a right-handed set, so the frame built from u
        // and t has w as its z axis.
        cross3(w, u, t);
      }
    }
    if (!arc) {
      // With two neighbours the tangent runs from one to the other past the node. At the end of a
      // chain it runs from the node to its single neighbour.
      const float* from = c != 0 ? s.coord(r) : pb;
      const float* to = c != 0 ? s.coord(c) : s.coord(r);
      for (int k = 0; k < 3; ++k) t[k] = to[k] - from[k];
      if (!normalise3(t, 1e-5f)) continue;
      // This order makes u x t point to the side of d. For t = (1, 0, 0) and d = (0, 0, 1), u is
      // (0, -1, 0) and u x t is (0, 0, 1). A tangent parallel to d gives no u and the node is
      // skipped.
      cross3(t, d, u);
      if (!normalise3(u, 0.0f)) continue;
    }
    parrows[0][0] = static_cast<float>(s.nodeids[b] + increment);
    // The node is the origin, u gives the x axis and t fixes the xy plane. The offsets are needed
    // because definecoorsys takes points, not directions.
    for (int k = 0; k < 3; ++k) {
      parrows[2][k] = pb[k];
      parrows[3][k] = pb[k] + u[k];
      parrows[4][k] = pb[k] + t[k];
    }
    const int32_t request[6] = {1, 1, 1, 1, 1, 0};
    definecoorsys(nullptr, nullptr, 0, request, -2);
  }
}

}  // namespace

void defboundarysys(const char* direction, int32_t increment) {
  float d[3] = {};
  parsefloats(direction ? direction : "", d, 3);
  // A missing or nearly zero direction cannot decide which way z should face, so it is refused
  // with a message.
  if (std::fabs(d[0]) + std::fabs(d[1]) + std::fabs(d[2]) < 0.01f) {
    msgid(63311);
    return;
  }
  const StructureContainer& s = *currentstruct;
  if (s.nodecount <= 0 || s.elemcount <= 0 || s.nodeselect.empty()) return;
  std::vector<char> selected(static_cast<size_t>(s.nodecount) + 1, 0);
  int32_t count = 0;
  for (int32_t v = 1; v <= s.nodecount; ++v)
    if (s.nodeselect[v] != 0) {
      selected[v] = 1;
      ++count;
    }
  std::vector<int32_t> first(selected.size(), 0), second(selected.size(), 0);
  // The edge limit grows with the selection but does not fall below 200: 50 selected nodes allow
  // 200 edges and 300 allow 320.
  boundaryneighbours(s, selected, first, second, std::max(200, count + 20));
  // Only the nodes with a positive selection flag get systems.
  for (int32_t v = 1; v <= s.nodecount; ++v) selected[v] = s.nodeselect[v] > 0;
  // The neighbours were found with every non-zero flag, so a node with a negative flag still
  // shapes the systems beside it without getting its own.
  boundarysystems(s, d, increment, first, second, selected);
}

// --- Maintenance -----------------------------------------------------------------------

void rotatecoorsys(const char* range, int32_t axis, float angle) {
  int32_t v[2] = {};
  const int32_t n = parseints(range ? range : "", v, 2);
  if (n < 1) return;
  const int32_t from = v[0];
  int32_t to = n == 1 ? v[0] : v[1];
  // The upper end is cut so that at most 200 numbers are turned: "1 500" becomes 1 to 200. A range
  // given backwards yields a count below 1 and changes nothing.
  if (to - from > 199) to = from + 199;
  const int32_t count = to - from + 1;
  if (count < 1) return;
  std::vector<int32_t> numbers(static_cast<size_t>(count) + 1), flags(numbers.size(), 1);
  for (int32_t k = 1; k <= count; ++k) numbers[k] = from + k - 1;
  turncoorsys(numbers.data(), count, flags.data(), angle, axis, 0);
}

void turncoorsys(const int32_t* numbers, int32_t count, const int32_t* flags, float angle,
                 int32_t axis, int32_t offset) {
  // atan(1) is a quarter of pi, the radian value of 45 degrees, so this converts degrees to
  // radians.
  const float rad = std::atan(1.0f) * angle / 45.0f;
  const float c = std::cos(rad), s = std::sin(rad);
  for (int32_t k = 1; k <= count; ++k) {
    if (flags[k] <= 0) continue;
    const int32_t slot = coorsysslot(numbers[k] + offset);
    if (slot < 0) continue;
    CoordSystem& cs = coorsystab.sys[slot];
    // The two axes other than the turning one are taken in cyclic order, so a positive angle turns
    // a towards b. At 90 degrees about z the new e1 is the old e2 and the new e2 is the old e1
    // reversed.
    float* a = axis == 1 ? cs.e2 : axis == 2 ? cs.e3 : cs.e1;
    float* b = axis == 1 ? cs.e3 : axis == 2 ? cs.e1 : cs.e2;
    for (int q = 0; q < 3; ++q) {
      // Both old components are saved because the second formula still needs the value that the
      // first one overwrites.
      const float ea = a[q], eb = b[q];
      a[q] = c * ea + s * eb;
      b[q] = -s * ea + c * eb;
    }
    for (int q = 0; q < 3; ++q) {
      if (axis == 1 || axis == 3) cs.p3[q] = cs.p1[q] + cs.e2[q];
      if (axis == 2 || axis == 3) cs.p2[q] = cs.p1[q] + cs.e1[q];
    }
  }
}

void reportcoorsys() {
  int32_t n = 0;
  for (const CoordSystem& cs : coorsystab.sys)
    if (cs.number > 0) ++n;
  msgidf(63270, n);
}

void packcoorsys() {
  int32_t to = 0;
  for (int32_t k = 0; k < kCoorSysSlots; ++k) {
    // Temporary systems are dropped together with free slots. Since to is never ahead of k, a copy
    // cannot overwrite a record not yet visited. Slot indices found before packing may no longer
    // fit.
    if (coorsystab.sys[k].number <= 0) continue;
    if (to != k) coorsystab.sys[to] = coorsystab.sys[k];
    ++to;
  }
  for (int32_t k = to; k < kCoorSysSlots; ++k) coorsystab.sys[k] = CoordSystem();
}

int32_t coorsysslot(int32_t n) {
  // Searches all slots, temporaries included. Asking for 0 returns the first free slot, so callers
  // that mean the global system must handle 0 beforehand.
  for (int32_t k = 0; k < kCoorSysSlots; ++k)
    if (coorsystab.sys[k].number == n) return k;
  return -1;
}

int32_t findcoorsys(int32_t n) {
  const int32_t slot = coorsysslot(n);
  if (slot < 0) msgidf(63312, n);
  return slot;
}

void clearcoorsystab() { coorsystab = CoordSystemTable(); }

// --- Conversions -----------------------------------------------------------------------

void localtoglobal(const float* coords, int32_t i, float* out, int32_t j, int32_t kind) {
  // The source block must be loaded first. kind chooses the formula, while origin, axes, R and K
  // come from the block.
  const CoordBlock& b = currentcoordsys.source;
  const float* p = pt(coords, i);
  // The components are copied before anything is written, which lets input and output be the same
  // point.
  const float a = p[0], bb = p[1], c = p[2];
  float u = a, v = bb, w = c;
  const float cb = std::cos(bb * kDegToRad), sb = std::sin(bb * kDegToRad);
  const float cc = std::cos(c * kDegToRad), sc = std::sin(c * kDegToRad);
  switch (kind) {
    case 2:
      u = a * cb;
      v = a * sb;
      w = c;
      break;
    case 3:
      // c is the angle measured from e3 and bb the angle around it, so c = 0 lies on the e3 axis
      // whatever bb is.
      u = a * sc * cb;
      v = a * sc * sb;
      w = a * cc;
      break;
    case 4: {
      // a is the distance from the ring and c the meridian angle. With R = 5, a = 2.83 and c = 45
      // this gives q = 7 and w = 2, the reverse of the example in toroidal.
      const float q = b.R + a * cc;
      u = q * cb;
      v = q * sb;
      w = a * sc;
      break;
    }
    case 5: {
      // The apex (K = 0) has no finite point.
      if (b.K == 0.0f) {
        numerr = 1;
        return;
      }
      // a is the radius at height 0 and shrinks linearly to zero at height K. With K = 20, a = 4
      // at c = 10 gives m = 2.
      const float m = a * (b.K - c) / b.K;
      u = m * cb;
      v = m * sb;
      w = c;
      break;
    }
    case 6: {
      if (b.K == 0.0f) {
        numerr = 1;
        return;
      }
      // The distance from the ring shrinks with the angle around it. K is in radians here, so bb
      // is converted before the subtraction.
      const float m = a * (b.K - bb * kDegToRad) / b.K;
      const float q = b.R + m * cc;
      u = q * cb;
      v = q * sb;
      w = m * sc;
      break;
    }
    default:
      break;
  }
  float* o = pt(out, j);
  for (int k = 0; k < 3; ++k) o[k] = b.origin[k] + u * b.e1[k] + v * b.e2[k] + w * b.e3[k];
}

void globaltolocal(const float* coords, int32_t i, float* out, int32_t j, int32_t kind) {
  const CoordBlock& b = currentcoordsys.target;
  const float* p = pt(coords, i);
  // Since the axes are perpendicular unit vectors, the dot products with this offset are the
  // Cartesian components in the target system.
  const float d[3] = {p[0] - b.origin[0], p[1] - b.origin[1], p[2] - b.origin[2]};
  const float u = dot3(d, b.e1), v = dot3(d, b.e2), w = dot3(d, b.e3);
  float r[3] = {u, v, w};
  switch (kind) {
    case 2: {
      const float rr = std::sqrt(u * u + v * v);
      r[0] = rr;
      r[1] = rr < 1e-10f ? 0.0f : planeangle(u, v);
      r[2] = w;
      break;
    }
    case 3: {
      const float rho = std::sqrt(u * u + v * v + w * w);
      if (rho < 1e-10f) {
        r[0] = rho;
        r[1] = r[2] = 0.0f;
        break;
      }
      float phi;
      if (std::fabs(w) < 1e-8f) {
        phi = 90.0f;
      } else {
        // For negative w the arctangent is negative, and adding 180 moves it into the range 90 to
        // 180. u = 1, w = -1 gives -45 and then 135.
        phi = std::atan(std::sqrt(u * u + v * v) / w) * kRadToDeg;
        if (w < -1e-8f) phi += 180.0f;
      }
      r[0] = rho;
      // rho * sin(phi) is the distance from e3. At the poles the angle around the axis is
      // undefined and set to 0.
      r[1] = rho * std::sin(phi * kDegToRad) < 1e-10f ? 0.0f : planeangle(u, v);
      r[2] = phi;
      break;
    }
    case 4:
      toroidal(u, v, w, b.R, r);
      break;
    case 5: {
      if (b.K - w == 0.0f) {  // the apex
        numerr = 1;
        return;
      }
      // Scales the radius at height w back to height 0, undoing the factor in localtoglobal. With
      // K = 20, radius 2 at w = 10 gives 4.
      const float rr = std::sqrt((u * u + v * v) * b.K * b.K / ((b.K - w) * (b.K - w)));
      r[0] = rr;
      r[1] = rr < 1e-10f ? 0.0f : planeangle(u, v);
      r[2] = w;
      break;
    }
    case 6: {
      toroidal(u, v, w, b.R, r);
      // toroidal has already put the angle around e3 into r[1]. At the angle K the tube has shrunk
      // to nothing and the division is impossible.
      const float den = b.K - r[1] * kDegToRad;
      if (den == 0.0f) {
        numerr = 1;
        return;
      }
      r[0] = b.K * r[0] / den;
      break;
    }
    default:
      break;
  }
  // Written at the very end, so conversion in place works and a failed point keeps its old
  // coordinates.
  copy3(pt(out, j), r);
}

namespace {

// Converts the chosen points (mode -1 all, -2 flags[i] > 0, else IDs in from..to with the
// step) into system target (0 = global); numbers[i] is each point's system and is
// updated. ids and flags may be null when the mode does not read them. numerr 1 when a
// system is not defined (points converted so far keep their new numbers).
void changecoordsystem(const int32_t* ids, float* coords, int32_t* numbers,
                       const int32_t* flags, int32_t target, int32_t from, int32_t to,
                       int32_t step, int32_t mode, int32_t n) {
  numerr = 0;
  if (n < 1) return;
  bool work = false;
  // When every point is already in the target system the work ends before the target is looked up,
  // so an undefined target raises no error then.
  for (int32_t i = 1; i <= n && !work; ++i) work = numbers[i] != target;
  if (!work) return;
  bool targetloaded = false;
  // 0 can stand for no system loaded, because global points skip the source step. Consecutive
  // points of one system share a single load.
  int32_t sourceloaded = 0;
  for (int32_t i = 1; i <= n; ++i) {
    bool chosen;
    if (mode == -1) {
      chosen = true;
    } else if (mode == -2) {
      chosen = flags && flags[i] > 0;
    } else {
      const int32_t id = ids ? ids[i] : i;
      // The step counts from the start of the range: from 10 with step 5 takes 10, 15, 20 and so
      // on up to the end. A step below 2 takes every ID in it.
      chosen = id >= from && id <= to && (step < 2 || (id - from) % step == 0);
    }
    const int32_t s = numbers[i];
    if (!chosen || s == target) continue;
    if (target != 0 && !targetloaded) {
      const int32_t slot = coorsysslot(target);
      if (slot < 0) {
        numerr = 1;
        return;
      }
      loadblock(coorsystab.sys[slot], currentcoordsys.target);
      targetloaded = true;
    }
    if (s != 0) {
      if (sourceloaded != s) {
        const int32_t slot = coorsysslot(s);
        if (slot < 0) {
          numerr = 1;
          return;
        }
        loadblock(coorsystab.sys[slot], currentcoordsys.source);
        sourceloaded = s;
      }
      localtoglobal(coords, i, coords, i, currentcoordsys.source.kind);
      if (numerr != 0) return;
      // Recorded at once, because the coordinates are global from here on. If the target step then
      // fails, the number still matches the coordinates.
      numbers[i] = 0;
    }
    if (target != 0) {
      globaltolocal(coords, i, coords, i, currentcoordsys.target.kind);
      if (numerr != 0) return;
      numbers[i] = target;
    }
  }
}

}  // namespace

int32_t convertcoords(int32_t number, int32_t direction, float* points, int32_t count) {
  std::vector<int32_t> numbers(static_cast<size_t>(std::max(count, 0)) + 1, 0);
  return convertcoords(number, direction, points, count, numbers.data());
}

int32_t convertcoords(int32_t number, int32_t direction, float* points, int32_t count,
                      int32_t* numbers) {
  // Number 0 is the global system and needs no conversion. It has to be handled before
  // findcoorsys, which would treat 0 as a search for a free slot.
  if (number == 0) return 1;
  if (findcoorsys(number) < 0) return 0;
  // Marks every point as being in the start system, so changecoordsystem converts all of them.
  // Entry 0 is filled too but not read.
  std::fill(numbers, numbers + std::max(count, 0) + 1, direction == 1 ? number : 0);
  changecoordsystem(nullptr, points, numbers, nullptr, direction == 1 ? 0 : number, 0, 0, 0,
                    -1, count);
  // The result says that the system exists. A point that could not be converted, such as one at a
  // cone apex, shows in numerr.
  return 1;
}

void planenormal3(const float* coords, int32_t a, int32_t b, int32_t c, int32_t viewswitch,
                  float* n, int32_t& normalise) {
  (void)viewswitch;
  const float* A = pt(coords, a);
  const float* B = pt(coords, b);
  const float* D = pt(coords, c);
  const float ab[3] = {B[0] - A[0], B[1] - A[1], B[2] - A[2]};
  const float ad[3] = {D[0] - A[0], D[1] - A[1], D[2] - A[2]};
  cross3(ab, ad, n);
  if (normalise == 0) return;
  const float l = len3(n);
  // The status starts as failed and is cleared only when the vector is long enough to divide by,
  // so points on one line leave 1 and a raw n.
  normalise = 1;
  if (l > 1e-8f) {
    for (int k = 0; k < 3; ++k) n[k] /= l;
    normalise = 0;
  }
}

void maptoplanesystem(const float* defpoints, float* coords, int32_t count, int32_t number,
                      int32_t* numbers, int32_t& fail, float* normal) {
  // A non-zero value asks planenormal3 for a unit normal. It comes back as 1 when the points span
  // no plane, and no system is defined then.
  int32_t status = 1;
  planenormal3(defpoints, 1, 2, 3, 0, normal, status);
  if (status == 1) {
    fail = 1;
    return;
  }
  // The system must be in the table before the points are converted, because changecoordsystem
  // looks it up by number.
  sysfrom3points(defpoints, number, 1, status);
  if (status != 0) {
    fail = 1;
    return;
  }
  fail = 0;
  // The incoming points are taken as global, whatever numbers held before.
  for (int32_t i = 1; i <= count; ++i) numbers[i] = 0;
  changecoordsystem(nullptr, coords, numbers, nullptr, number, 0, 0, 0, -1, count);
}

std::vector<int32_t> coorsyschoices() {
  std::vector<int32_t> values(kCoorSysSlots + 1, 0);
  const int32_t next = coorsysnumbers(values.data(), kCoorSysSlots - 1);
  // values[0] is the global system "0", followed by the defined numbers.
  values[0] = 0;
  // next is the index after the last number, so the list shrinks to the global entry and the
  // defined numbers.
  values.resize(static_cast<size_t>(next));
  return values;
}

int32_t countundefcoorsys(const int32_t* numbers, int32_t count) {
  std::vector<int32_t> list(kCoorSysSlots + 1, 0);
  const int32_t next = coorsysnumbers(list.data(), kCoorSysSlots);
  int32_t undefined = 0;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t n = numbers[i];
    // 0 means the global system, which needs no definition.
    if (n == 0) continue;
    bool found = false;
    for (int32_t k = 1; k < next && !found; ++k) found = list[k] == n;
    // Entries are counted, not different numbers: if 7 is undefined, the list 7, 7 gives 2.
    if (!found) ++undefined;
  }
  if (undefined > 0) msgidf(63414, undefined);
  return undefined;
}
