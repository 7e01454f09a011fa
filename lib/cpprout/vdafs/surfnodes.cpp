#include "cpprout/vdafs/surfnodes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/primitives.h"
#include "cpprout/graphics/state.h"
#include "cpprout/selection/pickloop.h"
#include "cpprout/vdafs/state.h"
#include "cpprout/vdafs/vdaeval.h"

namespace {

VdaSurf* activesurf() {
  VdaSurf* s = vdasurfat(vdastore.active);
  if (s == nullptr || s->ubreaks.size() < 2 || s->vbreaks.size() < 2) return nullptr;
  return s;
}

// The FACE of the active SURF, null without one.
const VdaFace* activeface() {
  const int32_t f = findsurfface(vdastore.active);
  return f > 0 ? vdastore.table[static_cast<size_t>(f)].as<VdaFace>() : nullptr;
}

const VdaCons* consof(int32_t index) {
  return index > 0 ? vdastore.table[static_cast<size_t>(index)].as<VdaCons>() : nullptr;
}

// Points of the surface at the pairs.
std::vector<float> evalpairs(const VdaSurf& surf, const std::vector<float>& uv) {
  const int32_t n = static_cast<int32_t>(uv.size() / 2);
  std::vector<float> xyz(3 * static_cast<size_t>(n), 0.0f);
  if (n > 0) evalvdasurface(surf, uv.data(), n, xyz.data());
  return xyz;
}

void addpairs(VdaSurf& surf, const std::vector<float>& uv, int32_t origin) {
  const std::vector<float> xyz = evalpairs(surf, uv);
  addsurfnodes(surf, xyz.data(), uv.data(), static_cast<int32_t>(uv.size() / 2), origin, nullptr, 0);
}

// The mesh nodes as a 1-based point list.
std::vector<float> nodepoints(const VdaSurf& surf) {
  std::vector<float> points(3 * (static_cast<size_t>(surf.nodecount) + 1), 0.0f);
  for (int32_t i = 1; i <= surf.nodecount && i < static_cast<int32_t>(surf.nodes.size()); ++i) {
    const VdaMeshNode& n = surf.nodes[static_cast<size_t>(i)];
    points[3 * static_cast<size_t>(i)] = n.x;
    points[3 * static_cast<size_t>(i) + 1] = n.y;
    points[3 * static_cast<size_t>(i) + 2] = n.z;
  }
  return points;
}

// Two nodes of the mesh picked (several-nodes mode): 2 with their numbers in ab.
int32_t picknodepair(const VdaSurf& surf, int32_t* ab) {
  const int32_t n = surf.nodecount;
  std::vector<float> points = nodepoints(surf);
  std::vector<int32_t> flags(static_cast<size_t>(n) + 1, 1);
  flags[0] = 0;
  int32_t picked[2] = {};
  const int32_t got = pickpoints({.points = points.data(), .flags = flags.data(), .count = n, .results = picked,
                                  .capacity = 2, .mode = 13, .show = 1, .erase = 1});
  if (got < 2) return 0;
  for (int k = 0; k < 2; ++k) {
    ab[k] = std::abs(picked[k]);
    if (ab[k] < 1 || ab[k] > n) return 0;
  }
  return 2;
}

float cityblock(const float* p, const float* q) {
  return std::fabs(p[0] - q[0]) + std::fabs(p[1] - q[1]) + std::fabs(p[2] - q[2]);
}

// The largest side of the active entity's box.
float activeextent() {
  const float* b = vdastore.table[static_cast<size_t>(vdastore.active)].box;
  return std::max({b[1] - b[0], b[3] - b[2], b[5] - b[4]});
}

}  // namespace

void marknodeduplicates(const VdaSurf& surf, const float* uv, int32_t n, std::vector<int32_t>& marks) {
  marks.assign(static_cast<size_t>(std::max(n, 0)), 0);
  if (surf.ubreaks.size() < 2 || surf.vbreaks.size() < 2) return;
  const float du = static_cast<float>(std::fabs(surf.ubreaks.back() - surf.ubreaks.front()) / 300.0);
  const float dv = static_cast<float>(std::fabs(surf.vbreaks.back() - surf.vbreaks.front()) / 300.0);
  auto coincide = [&](const float* a, float u, float v) { return std::fabs(a[0] - u) <= du && std::fabs(a[1] - v) <= dv; };
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j < i; ++j)
      if (marks[static_cast<size_t>(j)] <= 0 && coincide(uv + 2 * j, uv[2 * i], uv[2 * i + 1])) marks[static_cast<size_t>(j)] = 1;
  const int32_t count = std::min(surf.nodecount, static_cast<int32_t>(surf.nodes.size()) - 1);
  for (int32_t i = 0; i < n; ++i) {
    if (marks[static_cast<size_t>(i)] > 0) continue;
    for (int32_t k = 1; k <= count; ++k) {
      const VdaMeshNode& node = surf.nodes[static_cast<size_t>(k)];
      if (coincide(uv + 2 * i, node.u, node.v)) marks[static_cast<size_t>(i)] = k + 10;
    }
  }
}

int32_t addsurfnodes(VdaSurf& surf, const float* points, const float* uv, int32_t n, int32_t origin,
                     const float* curveparams, int32_t curveentity) {
  if (n <= 0) return 0;
  if (static_cast<int32_t>(surf.nodes.size()) < surf.nodecount + 1) surf.nodecount = std::max(static_cast<int32_t>(surf.nodes.size()) - 1, 0);
  if (surf.nodecount + n >= surf.nodecapacity) surf.nodecapacity = surf.nodecount + n + 4;
  surf.nodes.resize(static_cast<size_t>(surf.nodecapacity) + 1);
  std::vector<int32_t> marks;
  marknodeduplicates(surf, uv, n, marks);
  int32_t appended = 0;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t mark = marks[static_cast<size_t>(i)];
    int32_t target = 0;
    if (mark <= 0) target = ++surf.nodecount;
    else if (mark >= 10 && curveentity != 0) target = mark - 10;
    if (target == 0) continue;
    if (mark <= 0) ++appended;
    VdaMeshNode& node = surf.nodes[static_cast<size_t>(target)];
    node = VdaMeshNode{};
    node.origin = origin;
    node.u = uv[2 * i];
    node.v = uv[2 * i + 1];
    if (origin == 1 && curveparams != nullptr) {
      node.ref = curveparams[i];
      node.value = curveentity;
    }
    node.x = points[3 * i];
    node.y = points[3 * i + 1];
    node.z = points[3 * i + 2];
  }
  return appended;
}

void plotsurfnodes(const char* list, int32_t colour, int32_t filter, int32_t entity) {
  if (entity <= 0) entity = vdastore.active;
  if (entity < 1 || entity > vdastore.count) {
    msgid(63732);
    return;
  }
  const VdaSurf* surf = vdastore.table[static_cast<size_t>(entity)].as<VdaSurf>();
  if (surf == nullptr) return;
  if (surf->nodecount <= 0) {
    deletelists(list, 1, 1);
    return;
  }
  const std::vector<float> points = nodepoints(*surf);
  std::vector<int32_t> flags(static_cast<size_t>(surf->nodecount) + 1, 0);
  for (int32_t i = 1; i <= surf->nodecount && i < static_cast<int32_t>(surf->nodes.size()); ++i) {
    const int32_t o = surf->nodes[static_cast<size_t>(i)].origin;
    if (filter >= 1 && filter <= 10) flags[static_cast<size_t>(i)] = o == filter;
    else if (filter == 11) flags[static_cast<size_t>(i)] = o != 2 && o != 3;
    else flags[static_cast<size_t>(i)] = 1;
  }
  const float size = 1.2f * (plotparams.pointsize != 0.0f ? plotparams.pointsize : 5.0f);
  plotpoints(list, 1, points.data(), flags.data(), surf->nodecount, colour, size);
  plotpoints(nullptr, -1, nullptr, nullptr, 0, colour, size);
}

void nodesonfaceboundary(int32_t m, int32_t origin) {
  VdaSurf* surf = activesurf();
  const VdaFace* face = activeface();
  if (surf == nullptr || face == nullptr) return;
  for (const VdaFaceLoop& loop : face->loops)
    for (const VdaCurveRef& ref : loop.curves) {
      const int32_t c = findvdacons(ref.cons);
      const VdaCons* cons = consof(c);
      if (cons == nullptr) continue;
      std::vector<float> uv, params;
      const int32_t n = samplevdacons(*cons, m + 2, uv, params);
      if (n <= 0) continue;
      const std::vector<float> xyz = evalpairs(*surf, uv);
      addsurfnodes(*surf, xyz.data(), uv.data(), n, origin, params.data(), c);
    }
}

void nodesatsegmentcorners(int32_t origin) {
  VdaSurf* surf = activesurf();
  if (surf == nullptr) return;
  std::vector<float> uv;
  for (double u : surf->ubreaks)
    for (double v : surf->vbreaks) {
      uv.push_back(static_cast<float>(u));
      uv.push_back(static_cast<float>(v));
    }
  addpairs(*surf, uv, origin);
}

void nodesbetweennodes(int32_t m, int32_t origin, int32_t* picklist, int32_t& pickcount) {
  if (m <= 0) m = 1;
  VdaSurf* surf = activesurf();
  if (surf == nullptr || surf->nodecount <= 0) return;
  const bool recording = journalstate == JournalState::recording;
  if (recording) pickcount = 0;
  for (int32_t pair = 0;; ++pair) {
    int32_t ab[2] = {0, 0};
    if (playing()) {
      if (pair >= kNodePairs || picklist[2 * pair + 1] == 0) break;
      ab[0] = picklist[2 * pair];
      ab[1] = picklist[2 * pair + 1];
      // A replayed pair names nodes of this mesh, or it ends the generation.
      if (ab[0] < 1 || ab[1] < 1 || ab[0] > surf->nodecount || ab[1] > surf->nodecount) break;
    } else {
      if (picknodepair(*surf, ab) < 2) break;
      if (recording) {
        picklist[2 * pair] = ab[0];
        picklist[2 * pair + 1] = ab[1];
        pickcount = pair + 1;
      }
    }
    const VdaMeshNode a = surf->nodes[static_cast<size_t>(ab[0])], b = surf->nodes[static_cast<size_t>(ab[1])];
    std::vector<float> uv;
    for (int32_t j = 1; j <= m; ++j) {
      uv.push_back(a.u + static_cast<float>(j) * (b.u - a.u) / static_cast<float>(m + 1));
      uv.push_back(a.v + static_cast<float>(j) * (b.v - a.v) / static_cast<float>(m + 1));
    }
    addpairs(*surf, uv, origin);
    plotsurfnodes(kVdaTempList, 3, origin, 0);
    // One journal line holds the pairs of one generation.
    if (recording && pair + 1 == kNodePairs) {
      msgidf(64945, kNodePairs);
      break;
    }
  }
  deletelists(kVdaTempList, 1, 1);
}

void nodesatconscrossings(int32_t origin) {
  VdaSurf* surf = activesurf();
  const VdaFace* face = activeface();
  if (surf == nullptr || face == nullptr) return;
  const int32_t m = surf->m, k = surf->k, room = 2 * (m + k) + 4;
  std::vector<float> ubreaks, vbreaks;
  for (int32_t j = 0; j < m; ++j) ubreaks.push_back(static_cast<float>(surf->ubreaks[static_cast<size_t>(j)]));
  for (int32_t j = 0; j < k; ++j) vbreaks.push_back(static_cast<float>(surf->vbreaks[static_cast<size_t>(j)]));
  std::vector<float> uv;
  int32_t total = 0;
  for (const VdaFaceLoop& loop : face->loops) {
    bool full = false;
    for (const VdaCurveRef& ref : loop.curves) {
      const VdaCons* cons = consof(findvdacons(ref.cons));
      if (cons == nullptr) continue;
      for (int32_t direction = 0; direction < 2 && !full; ++direction) {
        const std::vector<float>& iso = direction == 0 ? ubreaks : vbreaks;
        std::vector<float> params;
        const int32_t n = consisocrossings(*cons, iso.data(), static_cast<int32_t>(iso.size()), direction, params);
        if (total + n > room) {
          full = true;
          break;
        }
        std::vector<float> pairs(2 * static_cast<size_t>(n), 0.0f);
        if (n > 0) evalconsat(*cons, params.data(), n, pairs.data());
        uv.insert(uv.end(), pairs.begin(), pairs.end());
        total += n;
      }
      if (full) break;
    }
  }
  addpairs(*surf, uv, origin);
}

void nodesbypicking(std::vector<float>& placed) {
  placed.clear();
  msgid(63734);
  VdaSurf* surf = activesurf();
  if (surf == nullptr || surf->nodecount <= 0) return;
  constexpr int32_t kLine = 20;
  for (;;) {
    int32_t ab[2];
    if (picknodepair(*surf, ab) < 2) break;
    const VdaMeshNode a = surf->nodes[static_cast<size_t>(ab[0])], b = surf->nodes[static_cast<size_t>(ab[1])];
    std::vector<float> uv;
    for (int32_t k = 0; k < kLine; ++k) {
      uv.push_back(a.u + static_cast<float>(k) * (b.u - a.u) / (kLine - 1));
      uv.push_back(a.v + static_cast<float>(k) * (b.v - a.v) / (kLine - 1));
    }
    const std::vector<float> line = evalpairs(*surf, uv);
    plotpolyline(line.data(), kLine, 2, 2, 2, 0, kVdaTempLineList);
    std::vector<float> points(3, 0.0f);
    points.insert(points.end(), line.begin(), line.end());
    // The pick pass needs points of its own: the line's, none of them marked.
    std::vector<int32_t> unmarked(kLine + 1, 0);
    for (;;) {
      int32_t xy[2] = {};
      if (pickwindowpoint(points.data(), unmarked.data(), kLine, xy) != 1) break;
      std::vector<int32_t> window(3 * (kLine + 1), 0);
      projectpoints(points.data(), nullptr, window.data(), kLine, 0);
      int32_t best = 1000000, segment = -1;
      float bestt = 0;
      for (int32_t k = 0; k + 1 < kLine; ++k) {
        const int32_t* A = &window[3 * static_cast<size_t>(k + 1)];
        const int32_t* B = &window[3 * static_cast<size_t>(k + 2)];
        if (A[0] + A[1] < 1 || B[0] + B[1] < 1) continue;
        const float bx = static_cast<float>(B[0] - A[0]), by = static_cast<float>(B[1] - A[1]);
        const float px = static_cast<float>(xy[0] - A[0]), py = static_cast<float>(xy[1] - A[1]);
        const float len2 = bx * bx + by * by;
        if (!(len2 > 0)) continue;
        const float t = (px * bx + py * by) / len2;
        if (t < 0.001f || t > 1.001f) continue;
        const float ex = px - static_cast<float>(static_cast<int32_t>(bx * t));
        const float ey = py - static_cast<float>(static_cast<int32_t>(by * t));
        const int32_t dist = static_cast<int32_t>(std::sqrt(ex * ex + ey * ey));
        if (dist < best) {
          best = dist;
          segment = k;
          bestt = t;
        }
      }
      if (segment < 0) continue;
      const float node[2] = {uv[2 * static_cast<size_t>(segment)] + bestt * (uv[2 * static_cast<size_t>(segment) + 2] - uv[2 * static_cast<size_t>(segment)]),
                             uv[2 * static_cast<size_t>(segment) + 1] +
                                 bestt * (uv[2 * static_cast<size_t>(segment) + 3] - uv[2 * static_cast<size_t>(segment) + 1])};
      addpairs(*surf, std::vector<float>(node, node + 2), 1);
      placed.insert(placed.end(), node, node + 2);
      plotsurfnodes(kVdaTempNodeList, 3, 1, 0);
    }
  }
  deletelists(kVdaTempLineList, 1, 0);
  deletelists(kVdaTempNodeList, 1, 1);
}

std::vector<BoundarySample> faceboundarysamples() {
  std::vector<BoundarySample> samples;
  const VdaSurf* surf = activesurf();
  const VdaFace* face = activeface();
  if (surf == nullptr || face == nullptr) return samples;
  for (const VdaFaceLoop& loop : face->loops)
    for (const VdaCurveRef& ref : loop.curves) {
      const int32_t c = findvdacons(ref.cons);
      const VdaCons* cons = consof(c);
      if (cons == nullptr || findvdasurf(cons->surfname) != vdastore.active) continue;
      std::vector<float> uv, params;
      const int32_t n = samplevdacons(*cons, 15, uv, params);
      if (n <= 0) continue;
      const std::vector<float> xyz = evalpairs(*surf, uv);
      const int32_t first = static_cast<int32_t>(samples.size());
      for (int32_t k = 0; k < n; ++k) {
        BoundarySample s;
        s.uv[0] = uv[2 * static_cast<size_t>(k)];
        s.uv[1] = uv[2 * static_cast<size_t>(k) + 1];
        std::copy(&xyz[3 * static_cast<size_t>(k)], &xyz[3 * static_cast<size_t>(k)] + 3, s.xyz);
        s.t = params[static_cast<size_t>(k)];
        s.cons = c;
        s.first = first;
        s.last = first + n - 1;
        samples.push_back(s);
      }
    }
  return samples;
}

BoundarySample nearestboundarypoint(const std::vector<BoundarySample>& samples, const float* q, float tol,
                                    float& distance) {
  distance = 1e10f;
  int32_t G = -1;
  for (size_t k = 0; k < samples.size(); ++k) {
    const float d = cityblock(samples[k].xyz, q);
    if (d < distance) {
      distance = d;
      G = static_cast<int32_t>(k);
    }
  }
  if (G < 0) return BoundarySample{};
  BoundarySample candidate = samples[static_cast<size_t>(G)];
  const VdaSurf* surf = activesurf();
  const VdaCons* cons = consof(candidate.cons);
  const int32_t first = candidate.first, h = candidate.last - candidate.first + 1;
  if (distance <= tol || surf == nullptr || cons == nullptr || h < 3) return candidate;

  // The bracket around the nearest sample within its curve; at an end of the curve the
  // curve counts as closed.
  auto param = [&](int32_t local) { return samples[static_cast<size_t>(first + local)].t; };
  auto gap = [&](int32_t i, int32_t j) {
    return cityblock(samples[static_cast<size_t>(first + i)].xyz, samples[static_cast<size_t>(first + j)].xyz);
  };
  const int32_t g = G - first;
  float M, L, O, N, K;
  if (g > 0 && g < h - 1) {
    M = param(g - 1);
    L = O = param(g);
    N = param(g + 1);
    K = std::max(gap(g - 1, g), gap(g, g + 1));
  } else {
    M = param(h - 2);
    L = param(h - 1);
    O = param(0);
    N = param(1);
    K = std::max(gap(h - 2, h - 1), gap(0, 1));
  }
  float t[21], uv[42];
  for (int32_t pass = 0; pass < 5 && K / 2 > distance; ++pass) {
    for (int32_t r = 0; r <= 9; ++r) t[r] = M + static_cast<float>(r) * (L - M) / 11.0f;
    for (int32_t r = 0; r <= 10; ++r) t[10 + r] = O + static_cast<float>(r) * (N - O) / 11.0f;
    std::fill(uv, uv + 42, 0.0f);
    evalconsat(*cons, t, 21, uv);
    float xyz[63];
    evalvdasurface(*surf, uv, 21, xyz);
    distance = 1e10f;
    int32_t best = 0;
    for (int32_t r = 0; r < 21; ++r) {
      const float d = cityblock(xyz + 3 * r, q);
      if (d < distance) {
        distance = d;
        best = r;
      }
    }
    if (distance < tol) {
      candidate.uv[0] = uv[2 * best];
      candidate.uv[1] = uv[2 * best + 1];
      std::copy(xyz + 3 * best, xyz + 3 * best + 3, candidate.xyz);
      candidate.t = t[best];
      break;
    }
    best = std::max(best, 1);
    if (best == 20) best = 18;
    M = t[best - 1];
    L = O = t[best];
    N = t[best + 1];
  }
  return candidate;
}

std::vector<int32_t> meshusednodes(const VdaSurf& surf) {
  const int32_t n = std::max(surf.nodecount, 0), w = surf.rowwidth;
  std::vector<int32_t> flags(static_cast<size_t>(n) + 1, 0);
  if (w <= 4 || surf.rowblock.size() < static_cast<size_t>(surf.elemcount + 1) * static_cast<size_t>(w)) return flags;
  for (int32_t e = 1; e <= surf.elemcount; ++e) {
    const int32_t* row = surf.row(e);
    for (int32_t q = 4; q < w; ++q) {
      const int32_t r = std::abs(row[q]);
      if (r >= 1 && r <= n) flags[static_cast<size_t>(r)] = 1;
    }
  }
  return flags;
}

float activesurfextent() { return vdastore.active >= 1 && vdastore.active <= vdastore.count ? activeextent() : 0.0f; }
