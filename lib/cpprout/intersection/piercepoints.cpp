// Operation 10 of the surface checks: edges that pierce faces.
#include <algorithm>
#include <cmath>
#include <vector>

#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/primitives.h"
#include "cpprout/intersection/boxgrid.h"
#include "cpprout/intersection/state.h"
#include "cpprout/intersection/surfacecheck.h"
#include "cpprout/model/structure.h"

namespace {

// The point (cx, cy) of the face's plane inside the face whose local corners are c (c0 at
// the origin, c1 on the x axis, c2 above it), all comparisons with eps.
bool insideface(const float (*c)[3], int32_t n, float cx, float cy, float eps) {
  if (cy < 0) return false;
  // Triangle: at height cy the face runs from side c0-c2 to side c1-c2. With c1 = (4, 0), c2 = (1,
  // 2) and cy = 1 that is 0.5 <= cx < 2.5, so the left limit counts as inside and the right one
  // does not.
  if (n == 3) {
    if (cy > c[2][1] || std::fabs(c[2][1]) <= eps) return false;
    if (std::fabs(c[2][0]) <= eps && !(cx > eps)) return false;
    if (!(cy * c[2][0] / c[2][1] <= cx)) return false;
    const float xr = c[2][0] - c[1][0];
    if (std::fabs(xr) <= eps && !(cx < c[1][0] + eps)) return false;
    return cx < cy * xr / c[2][1] + c[1][0];
  }
  if (cy > std::max(c[2][1], c[3][1])) return false;
  // Up to the height of c3 the left limit is side c0-c3; up to the height of c2 the right limit is
  // side c1-c2.
  if (cy <= c[3][1]) {
    if (std::fabs(c[3][1]) <= eps) return false;
    if (std::fabs(c[3][0]) <= eps && !(cx >= eps)) return false;
    if (!(cx > cy * c[3][0] / c[3][1])) return false;
  }
  if (cy <= c[2][1]) {
    if (std::fabs(c[2][1]) <= eps) return false;
    if (!(cx < cy * (c[2][0] - c[1][0]) / c[2][1] + c[1][0])) return false;
  }
  // Between the heights of the two upper corners, side c3-c2 closes the face: on the left when c2
  // is higher, on the right when c3 is. Below both heights neither test applies.
  if (c[2][1] > c[3][1] && c[3][1] <= cy && cy <= c[2][1]) {
    if (std::fabs(c[2][1] - c[3][1]) <= eps) return false;
    if (!(cx > c[3][0] + (cy - c[3][1]) * (c[2][0] - c[3][0]) / (c[2][1] - c[3][1]))) return false;
  }
  if (c[3][1] >= c[2][1] && c[2][1] <= cy && cy <= c[3][1]) {
    if (std::fabs(c[3][1] - c[2][1]) <= eps) return false;
    if (!(cx < c[2][0] + (cy - c[2][1]) * (c[3][0] - c[2][0]) / (c[3][1] - c[2][1]))) return false;
  }
  return true;
}

}  // namespace

// Each face is taken in its own frame, where its plane is z = 0, so an edge crosses it where its
// local z changes sign. Results are 1-based: entry 0 of points and triples is filler.
void findintersectionpoints(const SurfaceCheckOptions& o, SurfaceCheckResults& r) {
  const DurchdrData& d = durchdrdata;
  const float eps = 0.98f * o.mindistance;
  std::vector<float> boxes;
  edgeboxes(boxes);
  // Candidate edges by box: edge e is grid item e - 1, its box widened by eps.
  std::vector<float> wide(6 * static_cast<size_t>(d.edgecount));
  for (int32_t e = 1; e <= d.edgecount; ++e)
    for (int k = 0; k < 6; ++k)
      wide[6 * static_cast<size_t>(e - 1) + k] = boxes[6 * static_cast<size_t>(e) + k] + (k % 2 == 0 ? -eps : eps);
  BoxGrid grid;
  grid.build(wide, d.edgecount);
  r.pointcount = 0;
  r.points.assign(3, 0.0f);
  r.triples.assign(3, 0);
  const FaceScan scan(d.facecount);
  std::vector<int32_t> candidates;
  for (int32_t f = 0; f < d.facecount; ++f) {
    // A stop here keeps the points found so far, and they are still reported and drawn below.
    if (!scan.next(f, r.pointcount)) break;
    float box[6], origin[3], frame[9];
    if (faceframe(f, d.coords.data(), box, origin, frame) != 0) continue;
    const int32_t* face = d.faces.data() + 5 * static_cast<size_t>(f);
    const int32_t n = face[3] > 0 ? 4 : 3;
    float c[4][3];
    for (int32_t k = 0; k < n; ++k) tolocal(d.coords.data() + 3 * static_cast<size_t>(face[k]), origin, frame, c[k]);
    grid.query(box, candidates);
    for (int32_t item : candidates) {
      const int32_t e = item + 1;
      const int32_t a = d.edges[3 * static_cast<size_t>(e)], b = d.edges[3 * static_cast<size_t>(e) + 1];
      bool own = false;
      // An edge that shares a node with the face meets it there without piercing it; this also
      // drops the face's own sides.
      for (int32_t k = 0; k < n; ++k) own = own || face[k] == a || face[k] == b;
      if (own) continue;
      const float* eb = boxes.data() + 6 * static_cast<size_t>(e);
      bool apart = false;
      for (int ax = 0; ax < 3; ++ax)
        apart = apart || !(box[2 * ax] <= eb[2 * ax + 1] + eps && eb[2 * ax] - eps <= box[2 * ax + 1]);
      if (apart) continue;
      float A[3], B[3];
      tolocal(d.coords.data() + 3 * static_cast<size_t>(a), origin, frame, A);
      tolocal(d.coords.data() + 3 * static_cast<size_t>(b), origin, frame, B);
      float dv[3] = {B[0] - A[0], B[1] - A[1], B[2] - A[2]};
      // An edge that rises no more than eps counts as parallel to the face, which also keeps dv[2]
      // away from zero in the divisions below.
      if (!(std::fabs(dv[2]) > eps)) continue;
      // From here on A is the lower end and dv[2] is positive, which the tests below rely on.
      if (dv[2] < 0) {
        std::swap(A, B);
        for (float& v : dv) v = -v;
      }
      // An edge that stops short of the plane by less than eps still counts, so s may lie a little
      // outside 0 to 1.
      if (!(A[2] < eps && B[2] > -eps)) continue;
      const float s = -A[2] / dv[2];
      const float slope = (std::fabs(dv[0]) + std::fabs(dv[1])) / dv[2];
      // For a steep edge, closing a gap below eps shifts the crossing by less than 2 eps sideways.
      // A flatter one may be extended by only 1% of its length: with A[2] = 0.5 and dv = (30, 0,
      // 10), slope is 3 and s = -0.05, so it is dropped.
      if (!(slope <= 2.0f || (s >= -0.01f && s <= 1.01f))) continue;
      const float cx = A[0] + s * dv[0], cy = A[1] + s * dv[1];
      if (!insideface(c, n, cx, cy, eps)) continue;
      ++r.pointcount;
      // The local z of the point is 0, so the frame's third axis adds nothing.
      for (int k = 0; k < 3; ++k) r.points.push_back(origin[k] + cx * frame[k] + cy * frame[3 + k]);
      r.triples.insert(r.triples.end(), {face[4], d.nodemap[a], d.nodemap[b]});
      // The user sees the search go on.
      if (r.pointcount > 1 && r.pointcount % 10 == 0) plotintersectionpoints(r, 0, 1);
    }
  }
  msgidf(63775, r.pointcount);
  if (r.pointcount > 0) plotintersectionpoints(r, 0, 1);
  scan.finish();
  msgid(63794);
}

void plotintersectionpoints(const SurfaceCheckResults& r, int32_t withelements, int32_t superimpose) {
  if (r.pointcount <= 0) {
    msgid(63774);
    return;
  }
  const StructureContainer& s = festruct;
  if (withelements) {
    std::vector<int32_t> pierced, pairs;
    std::vector<char> seen(static_cast<size_t>(s.elemcount) + 1, 0);
    for (int32_t p = 1; p <= r.pointcount; ++p) {
      const int32_t* t = r.triples.data() + 3 * static_cast<size_t>(p);
      // The range test must come first, as the element number indexes seen.
      if (t[0] >= 1 && t[0] <= s.elemcount && !seen[t[0]]) {
        seen[t[0]] = 1;
        pierced.push_back(t[0]);
      }
      pairs.push_back(std::min(t[1], t[2]));
      pairs.push_back(std::max(t[1], t[2]));
    }
    plotelementoutlines(pierced, 3, "durchdr1");
    std::vector<int32_t> flags;
    elementswithedges(1, pairs, flags);
    std::vector<int32_t> around;
    for (int32_t i = 1; i < static_cast<int32_t>(flags.size()); ++i)
      if (flags[i] > 0) around.push_back(i);
    if (!superimpose) plotelementoutlines(around, 1, "durchdr2");
    ListLines edges("durchdr3");
    for (size_t k = 0; k + 1 < pairs.size(); k += 2) edges.segment(pairs[k], pairs[k + 1], 2, 2);
    edges.finish();
    // The outlines are already drawn, so pierced can now grow into the union for the set; seen
    // keeps out elements it already holds.
    for (int32_t i : around)
      if (!seen[i]) pierced.push_back(i);
    saveasset3(pierced);
  }
  plotpoints("durchdr", 1, r.points.data(), nullptr, r.pointcount, 2, 0.0f);
  plotpoints("durchdr", -1, nullptr, nullptr, 0, 2, 0.0f);
}
