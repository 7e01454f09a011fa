// Operations 0 and 1 of the surface checks: nodes moved a little off a plane, so that faces
// lying on it or edges crossing a rectangle of it no longer touch it. The FE nodes move at
// once; the command asks whether the move stays (restoremovednodes takes it back).
#include <algorithm>
#include <cmath>
#include <vector>

#include "cpprout/framework/messages.h"
#include "cpprout/graphics/primitives.h"
#include "cpprout/intersection/state.h"
#include "cpprout/intersection/surfacecheck.h"
#include "cpprout/model/geometry.h"
#include "cpprout/model/structure.h"

namespace {

constexpr float kRegionSine = 0.02f;  // neighbours within about 1.15 degrees of the start face
constexpr float kSteepEdge = 0.15f;   // an edge leaving the plane rises at least this much per length
constexpr float kCrossingEdge = 0.1f;

const float* wc(int32_t v) { return durchdrdata.coords.data() + 3 * static_cast<size_t>(v); }

// The working coordinates in the frame of three points: z is the height above their plane.
void toplane(const float* origin, const float* frame) {
  DurchdrData& d = durchdrdata;
  for (int32_t v = 1; v <= d.nodecount; ++v)
    tolocal(d.savedcoords.data() + 3 * static_cast<size_t>(v), origin, frame, d.coords.data() + 3 * static_cast<size_t>(v));
}

// The move records: one per moved node, found through recordof.
struct Moves {
  std::vector<int32_t> recordof;  // working node -> record, -1 none
  explicit Moves(int32_t nodes) : recordof(static_cast<size_t>(nodes) + 1, -1) {}
  int32_t add(int32_t node, int32_t other, int32_t side, int32_t steep, float length, float t) {
    DurchdrData& d = durchdrdata;
    int32_t k = recordof[node];
    if (k < 0) {
      k = recordof[node] = d.movecount++;
      d.moves.insert(d.moves.end(), {0, 0, 0, 0});
      d.movelengths.insert(d.movelengths.end(), {0.0f, 0.0f});
    }
    int32_t* m = d.moves.data() + 4 * static_cast<size_t>(k);
    m[0] = node;
    m[1] = other;
    m[2] = side;
    m[3] = steep;
    d.movelengths[2 * static_cast<size_t>(k)] = length;
    d.movelengths[2 * static_cast<size_t>(k) + 1] = t;
    return k;
  }
};

// A refused move moves nothing, so it leaves no records either: the command would
// otherwise ask whether a translation that never happened is OK.
void refusemove(int32_t id) {
  msgid(id);
  DurchdrData& d = durchdrdata;
  d.failed = 1;
  d.moves.clear();
  d.movelengths.clear();
  d.movecount = 0;
}

// The working edges at each node.
void nodeedges(std::vector<int32_t>& first, std::vector<int32_t>& list) {
  const DurchdrData& d = durchdrdata;
  first.assign(static_cast<size_t>(d.nodecount) + 2, 0);
  for (int32_t e = 1; e <= d.edgecount; ++e)
    for (int k = 0; k < 2; ++k) ++first[static_cast<size_t>(d.edges[3 * static_cast<size_t>(e) + k]) + 1];
  for (size_t v = 1; v < first.size(); ++v) first[v] += first[v - 1];
  list.assign(static_cast<size_t>(first.back()), 0);
  std::vector<int32_t> fill(first.begin(), first.end() - 1);
  for (int32_t e = 1; e <= d.edgecount; ++e)
    for (int k = 0; k < 2; ++k) list[fill[d.edges[3 * static_cast<size_t>(e) + k]]++] = e;
}

// Lifts the faces lying on the plane (z = 0 of the working coordinates) off it, away from
// the region, to the side where the edges at their corners leave the plane.
void movefacesoffplane(const float* normal, float mindistance) {
  DurchdrData& d = durchdrdata;
  const float eps = 1.02f * mindistance, d3 = 3 * eps;
  float v[3] = {eps * normal[0], eps * normal[1], eps * normal[2]};
  std::vector<char> inregion(static_cast<size_t>(d.facecount), 0);
  for (int32_t f : d.regionfaces) inregion[f] = 1;
  std::vector<int32_t> candidates;
  for (int32_t f = 0; f < d.facecount; ++f) {
    if (inregion[f]) continue;
    const int32_t* face = d.faces.data() + 5 * static_cast<size_t>(f);
    bool on = true;
    for (int32_t k = 0; k < (face[3] > 0 ? 4 : 3); ++k) on = on && std::fabs(wc(face[k])[2]) <= eps;
    if (on) candidates.push_back(f);
  }
  msgidf(63762, static_cast<int32_t>(candidates.size()));
  if (candidates.empty()) return;
  std::vector<int32_t> first, list;
  nodeedges(first, list);
  Moves moves(d.nodecount);
  d.moves.clear();
  d.movelengths.clear();
  d.movecount = 0;
  for (int32_t f : candidates) {
    const int32_t* face = d.faces.data() + 5 * static_cast<size_t>(f);
    for (int32_t k = 0; k < (face[3] > 0 ? 4 : 3); ++k) {
      const int32_t a = face[k];
      for (int32_t j = first[a]; j < first[static_cast<size_t>(a) + 1]; ++j) {
        const int32_t* e = d.edges.data() + 3 * static_cast<size_t>(list[j]);
        const int32_t b = e[0] == a ? e[1] : e[0];
        const float *pa = wc(a), *pb = wc(b);
        const float dx = pb[0] - pa[0], dy = pb[1] - pa[1], dz = pb[2] - pa[2];
        const float len = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (!(std::fabs(pb[2]) >= eps && len >= eps && std::fabs(dz) / len >= kSteepEdge)) continue;
        const int32_t side = pb[2] > 0 ? 1 : -1;
        const int32_t steep = static_cast<int32_t>(std::sqrt(dx * dx + dy * dy) * 1000.0f / std::fabs(dz));
        const int32_t at = moves.recordof[a];
        if (at >= 0 && steep > d.moves[4 * static_cast<size_t>(at) + 3]) continue;
        moves.add(a, b, side, steep, len, 0.0f);
      }
    }
  }
  for (int32_t k = 0; k < d.movecount; ++k)
    if (d.moves[4 * static_cast<size_t>(k) + 2] != d.moves[2]) {
      refusemove(63763);
      return;
    }
  for (int32_t k = 0; k < d.movecount; ++k) {
    const int32_t* m = d.moves.data() + 4 * static_cast<size_t>(k);
    const float len = d.movelengths[2 * static_cast<size_t>(k)];
    const float za = wc(m[0])[2], dz = std::fabs(wc(m[1])[2] - za);
    const float t = (eps - static_cast<float>(m[2]) * za) / dz;
    if (len < d3 || (1 - t) * len < d3) {
      refusemove(63764);
      return;
    }
    d.movelengths[2 * static_cast<size_t>(k) + 1] = t;
  }
  // The corners without a leaving edge ride along with the others.
  for (int32_t f : candidates) {
    const int32_t* face = d.faces.data() + 5 * static_cast<size_t>(f);
    const int32_t n = face[3] > 0 ? 4 : 3;
    for (int32_t k = 0; k < n; ++k) {
      const int32_t a = face[k], b = face[(k + 1) % n];
      if (moves.recordof[a] < 0) moves.add(a, b, 0, 0, 0.0f, 0.0f);
      if (moves.recordof[b] < 0) moves.add(b, a, 0, 0, 0.0f, 0.0f);
    }
  }
  const StructureContainer& s = festruct;
  const float* p = s.coord(d.nodemap[d.moves[0]]);
  const float* q = s.coord(d.nodemap[d.moves[1]]);
  if ((q[0] - p[0]) * v[0] + (q[1] - p[1]) * v[1] + (q[2] - p[2]) * v[2] < 0)
    for (float& c : v) c = -c;
  applymoves(0, v);
  ListLines lines("durchdr2");
  for (int32_t f : candidates) lines.outline(d.faces[5 * static_cast<size_t>(f) + 4], 3, 3);
  for (int32_t k = 0; k < d.movecount; ++k) {
    const float t = d.movelengths[2 * static_cast<size_t>(k) + 1];
    if (t > 0 && t < 1) lines.segment(d.nodemap[d.moves[4 * static_cast<size_t>(k)]], d.nodemap[d.moves[4 * static_cast<size_t>(k) + 1]], 3, 3);
  }
  lines.finish();
}

// The working face of an FE element, -1 when the element is none.
int32_t faceofelement(int32_t element) {
  const DurchdrData& d = durchdrdata;
  for (int32_t f = 0; f < d.facecount; ++f)
    if (d.faces[5 * static_cast<size_t>(f) + 4] == element) return f;
  return -1;
}

// The pick was no working face or node: nothing is moved, the copy is dropped.
void refusepick() {
  msgid(63760);
  clearsurfacecheckdata();
  durchdrdata.failed = 1;
}

}  // namespace

void planeregion(int32_t element, float mindistance) {
  DurchdrData& d = durchdrdata;
  const int32_t f = element > 0 ? faceofelement(element) : -1;
  if (f < 0) {
    refusepick();
    return;
  }
  const int32_t* face = d.faces.data() + 5 * static_cast<size_t>(f);
  float normal[3];
  if (trianglenormal(d.savedcoords.data(), normal, face[0], face[1], face[2], 1) != 1.0f) return;
  // Region: the faces reached across sides from the start face whose normal stays within
  // the limit of the start face's normal; each face is judged once.
  std::vector<int32_t> marks(static_cast<size_t>(d.edgecount) + 1, 0);
  std::vector<char> visited(static_cast<size_t>(d.facecount), 0);
  visited[f] = 1;
  d.regionfaces.assign(1, f);
  int32_t e4[4];
  for (int32_t k = 0, n = faceedges(f, e4); k < n; ++k) marks[e4[k]] = 1;
  // Edges marked once are walked; an edge of two region faces (marked twice) is not.
  std::vector<int32_t> work(e4, e4 + faceedges(f, e4)), faces;
  for (size_t next = 0; next < work.size(); ++next) {
    const int32_t e = work[next];
    if (marks[e] != 1) continue;
    edgefaces(d.edges[3 * static_cast<size_t>(e)], d.edges[3 * static_cast<size_t>(e) + 1], faces);
    for (int32_t g : faces) {
      if (visited[g]) continue;
      visited[g] = 1;
      const int32_t* gf = d.faces.data() + 5 * static_cast<size_t>(g);
      float ng[3];
      trianglenormal(d.savedcoords.data(), ng, gf[0], gf[1], gf[2], 1);
      if (vectorsine(normal, ng) > kRegionSine) continue;
      for (int32_t k = 0, n = faceedges(g, e4); k < n; ++k)
        if (++marks[e4[k]] == 1) work.push_back(e4[k]);
      d.regionfaces.push_back(g);
    }
    marks[e] = 0;
  }
  d.regioncount = static_cast<int32_t>(d.regionfaces.size());
  ListLines lines("durchdr");
  for (int32_t g : d.regionfaces) lines.outline(d.faces[5 * static_cast<size_t>(g) + 4], 2, 3);
  lines.finish();
  float box[6], origin[3], frame[9];
  if (faceframe(f, d.savedcoords.data(), box, origin, frame) != 0) return;
  toplane(origin, frame);
  movefacesoffplane(normal, mindistance);
}

void edgesthroughrectangle(const int32_t* picked, int32_t count, float mindistance) {
  DurchdrData& d = durchdrdata;
  // The picked FE nodes as working nodes.
  int32_t w[3] = {0, 0, 0};
  for (int32_t k = 0; k < 3 && count == 3; ++k)
    for (int32_t v = 1; v <= d.nodecount && w[k] == 0; ++v)
      if (d.nodemap[v] == picked[k]) w[k] = v;
  if (count != 3 || w[0] == 0 || w[1] == 0 || w[2] == 0) {
    refusepick();
    return;
  }
  const StructureContainer& s = festruct;
  const float *p0 = s.coord(picked[0]), *p1 = s.coord(picked[1]), *p2 = s.coord(picked[2]);
  float u[3], v[3], n[3], dir[3];
  for (int k = 0; k < 3; ++k) {
    u[k] = p1[k] - p0[k];
    v[k] = p2[k] - p0[k];
  }
  if (vectorcross(u, v, n, 1) != 1.0f) return;  // three nodes on a line
  vectorcross(u, n, dir, 1);
  const float h = vectordot(v, dir);
  float rect[15];
  for (int k = 0; k < 3; ++k) {
    rect[k] = p0[k];
    rect[3 + k] = p1[k];
    rect[6 + k] = p1[k] + h * dir[k];
    rect[9 + k] = p0[k] + h * dir[k];
    rect[12 + k] = p0[k];
  }
  plotpolyline(rect, 5, 2, 3, 2, 0, "durchdr");
  // The plane system of the three nodes: x toward the second, y toward the third.
  float origin[3] = {p0[0], p0[1], p0[2]}, frame[9], local[3];
  const float ulen = vectorlength(u);
  for (int k = 0; k < 3; ++k) {
    frame[k] = u[k] / ulen;
    frame[6 + k] = n[k];
  }
  vectorcross(frame + 6, frame, frame + 3, 1);
  toplane(origin, frame);
  tolocal(p1, origin, frame, local);
  const float xmax = local[0];
  tolocal(p2, origin, frame, local);
  const float ymax = local[1];
  const float eps = 1.02f * mindistance, d3 = 3 * eps;
  Moves moves(d.nodecount);
  d.moves.clear();
  d.movelengths.clear();
  d.movecount = 0;
  for (int32_t e = 1; e <= d.edgecount; ++e) {
    int32_t a = d.edges[3 * static_cast<size_t>(e)], b = d.edges[3 * static_cast<size_t>(e) + 1];
    float za = wc(a)[2], zb = wc(b)[2];
    if (!((za <= eps || zb <= eps) && (za >= -eps || zb >= -eps))) continue;
    float dv[3] = {wc(b)[0] - wc(a)[0], wc(b)[1] - wc(a)[1], zb - za};
    if (!(std::fabs(dv[2]) >= eps)) continue;
    const float len = std::sqrt(dv[0] * dv[0] + dv[1] * dv[1] + dv[2] * dv[2]);
    if (len < d3) {
      refusemove(63764);
      return;
    }
    if (dv[2] < 0) {
      std::swap(a, b);
      std::swap(za, zb);
      for (float& c : dv) c = -c;
    }
    if (!(dv[2] / len >= kCrossingEdge)) continue;
    const int32_t steep = static_cast<int32_t>(std::sqrt(dv[0] * dv[0] + dv[1] * dv[1]) * 1000.0f / dv[2]);
    const float t0 = -za / dv[2];
    const float cx = wc(a)[0] + t0 * dv[0], cy = wc(a)[1] + t0 * dv[1];
    if (!(cx >= 0 && cx <= xmax && cy >= 0 && cy <= ymax)) continue;
    const bool far = t0 >= 0.5f;
    const int32_t node = far ? b : a;
    const int32_t at = moves.recordof[node];
    if (at >= 0 && d.moves[4 * static_cast<size_t>(at) + 3] < steep) continue;
    const float t = far ? 1 - (-eps - za) / dv[2] : (eps - za) / dv[2];
    moves.add(node, far ? a : b, far ? -1 : 1, steep, len, t);
    if ((1 - t) * len < d3) {
      refusemove(63764);
      return;
    }
  }
  for (int32_t k = 0; k < d.movecount; ++k)
    if (d.moves[4 * static_cast<size_t>(k) + 2] != d.moves[2]) {
      refusemove(63763);
      return;
    }
  // No record: nothing moved (the command says that no point was found).
  applymoves(1, nullptr);
  ListLines lines("durchdr2");
  for (int32_t e = 1; e <= d.edgecount; ++e) {
    const int32_t a = d.edges[3 * static_cast<size_t>(e)], b = d.edges[3 * static_cast<size_t>(e) + 1];
    if (moves.recordof[a] >= 0 || moves.recordof[b] >= 0) lines.segment(d.nodemap[a], d.nodemap[b], 3, 2);
  }
  for (int32_t k = 0; k < d.movecount; ++k) {
    const float t = d.movelengths[2 * static_cast<size_t>(k) + 1];
    if (t > 0 && t < 1) lines.segment(d.nodemap[d.moves[4 * static_cast<size_t>(k)]], d.nodemap[d.moves[4 * static_cast<size_t>(k) + 1]], 3, 4);
  }
  lines.finish();
}

void applymoves(int32_t mode, const float* vector) {
  const DurchdrData& d = durchdrdata;
  if (d.movecount <= 0) return;
  StructureContainer& s = festruct;
  std::vector<float> old(3, 0.0f);
  for (int32_t k = 0; k < d.movecount; ++k) {
    const int32_t* m = d.moves.data() + 4 * static_cast<size_t>(k);
    const float t = d.movelengths[2 * static_cast<size_t>(k) + 1];
    if (mode == 1 && !(t > 0)) continue;
    float* p = s.editcoord(d.nodemap[m[0]]);
    old.insert(old.end(), p, p + 3);
    const float* q = s.coord(d.nodemap[m[1]]);
    for (int a = 0; a < 3; ++a) p[a] += mode == 0 ? vector[a] : t * (q[a] - p[a]);
  }
  const int32_t moved = static_cast<int32_t>(old.size() / 3) - 1;
  plotpoints("durchdr3", 1, old.data(), nullptr, moved, 2, 0.0f);
  plotpoints("durchdr3", -1, nullptr, nullptr, 0, 2, 0.0f);
}

void restoremovednodes() {
  const DurchdrData& d = durchdrdata;
  StructureContainer& s = festruct;
  for (int32_t v = 1; v <= d.nodecount; ++v)
    for (int a = 0; a < 3; ++a) s.editcoord(d.nodemap[v])[a] = d.savedcoords[3 * static_cast<size_t>(v) + a];
}

int32_t movednodecount() {
  const DurchdrData& d = durchdrdata;
  std::vector<char> seen(static_cast<size_t>(d.nodecount) + 1, 0);
  int32_t count = 0;
  for (int32_t k = 0; k < d.movecount; ++k) {
    const int32_t v = d.moves[4 * static_cast<size_t>(k)];
    if (v >= 1 && v <= d.nodecount && !seen[v]) {
      seen[v] = 1;
      ++count;
    }
  }
  return count;
}
