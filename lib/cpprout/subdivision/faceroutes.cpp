#include "cpprout/subdivision/faceroutes.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "cpprout/subdivision/divparams.h"
#include "cpprout/subdivision/facemesh.h"
#include "cpprout/subdivision/facepattern.h"
#include "cpprout/subdivision/faceshape.h"
#include "cpprout/subdivision/mapsubdiv2d.h"

int32_t freemeshpattern(const float* localpoints, const int32_t* nodelist, MappedMesh& out) {
  DivParams& d = divparams;
  d.elemcounter = 0;
  d.nodecounter = 0;
  if (localpoints == nullptr || nodelist == nullptr) return 0;
  // The face mesher reads the node slots from 0 and, for edge-node forms, as many as the
  // type has: a zero-padded copy of the slots in point numbers.
  int32_t slots[64] = {};
  for (int32_t j = 1; j <= kLocalSlots; ++j) slots[j - 1] = std::abs(nodelist[j]);
  const int32_t stride = std::max(out.rowwidth, 5);
  std::vector<int32_t> rows;
  std::vector<float> params;
  FaceFreeMesh face{.coords = localpoints, .nodelist = slots, .type = d.macrotype,
                    .record = d.record, .stride = stride};
  freemeshface(face, rows, params);
  const int32_t elems = face.elemcount, nodes = face.nodecount;
  if (elems <= 0 || nodes <= 0) return 0;
  if (out.rowwidth < stride) {
    out.rowwidth = stride;
    out.rows.clear();
  }
  out.clearto(nodes, elems);
  for (int32_t k = 1; k <= nodes; ++k) {
    out.point(k)[0] = params[3 * static_cast<size_t>(k)];
    out.point(k)[1] = params[3 * static_cast<size_t>(k) + 1];
    out.point(k)[2] = 0.0f;
  }
  for (int32_t e = 1; e <= elems; ++e) {
    const int32_t* r = rows.data() + static_cast<size_t>(e) * stride;
    int32_t* o = out.row(e);
    for (int32_t w = 0; w < 5; ++w) o[w] = r[w];
  }
  d.elemcounter = elems;
  d.nodecounter = nodes;
  return elems;
}

void trianglefacepattern(const float* localpoints, const int32_t* nodelist, int32_t n1,
                         int32_t n2, int32_t n3, MappedMesh& out) {
  divparams.elemcounter = divparams.nodecounter = 0;
  FacePattern p;
  facepattern(30, n1, n3, n2, 0, p, divparams.target);
  patterntorows(p, out);
  divparams.elemcounter = p.elemcount();
  divparams.nodecounter = p.nodecount();
  check_face_shape(localpoints, nodelist, divparams.macrotype, out, divparams.elemcounter,
                   divparams.nodecounter);
}

void quadfacepattern(const float* localpoints, const int32_t* nodelist, MappedMesh& out) {
  divparams.elemcounter = divparams.nodecounter = 0;
  int32_t k[5] = {0, divparams.record[1], divparams.record[2], divparams.record[3],
                  divparams.record[4]};
  for (int32_t q = 1; q <= 4; ++q) k[q] = std::max(k[q], 0);
  const bool refine = k[1] % 2 == 1 && k[2] % 2 == 1 && k[3] % 2 == 1 && k[4] % 2 == 1;
  if (refine)
    for (int32_t q = 1; q <= 4; ++q) k[q] = (k[q] - 1) / 2;
  FacePattern p;
  int32_t code = divparams.target;
  facepattern(40, k[1], k[4], k[2], k[3], p, code);
  patterntorows(p, out);
  int32_t ec = p.elemcount(), nc = p.nodecount();
  if (refine) refinetoquads(out, 1, ec, nc);
  divparams.elemcounter = ec;
  divparams.nodecounter = nc;
  check_face_shape(localpoints, nodelist, divparams.macrotype, out, ec, nc);
}

void refinetoquads(MappedMesh& out, int32_t /*typeoption*/, int32_t& elemcount,
                   int32_t& nodecount) {
  const int32_t E = elemcount;
  if (E <= 0 || out.rowwidth < 5) return;
  std::unordered_map<uint64_t, int32_t> mids;
  auto newpoint = [&](float u, float v) {
    ++nodecount;
    out.growto(nodecount, 0);
    float* p = out.point(nodecount);
    p[0] = u;
    p[1] = v;
    p[2] = 0.0f;
    return nodecount;
  };
  auto mid = [&](int32_t a, int32_t b) {
    if (a > b) std::swap(a, b);
    const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) |
                         static_cast<uint32_t>(b);
    auto it = mids.find(key);
    if (it != mids.end()) return it->second;
    const float u = 0.5f * (out.point(a)[0] + out.point(b)[0]);
    const float v = 0.5f * (out.point(a)[1] + out.point(b)[1]);
    const int32_t m = newpoint(u, v);
    mids.emplace(key, m);
    return m;
  };
  std::vector<std::array<int32_t, 4>> rows;
  rows.reserve(4 * static_cast<size_t>(E));
  for (int32_t e = 1; e <= E; ++e) {
    const int32_t* r = out.row(e);
    const int32_t c1 = r[1], c2 = r[2], c3 = r[3], c4 = r[4];
    if (c4 == 0) {
      const int32_t m12 = mid(c1, c2), m23 = mid(c2, c3), m31 = mid(c3, c1);
      const float* a = out.point(m12);
      const float* c = out.point(c3);
      const float u = a[0] + (c[0] - a[0]) / 3.0f, v = a[1] + (c[1] - a[1]) / 3.0f;
      const int32_t mc = newpoint(u, v);
      rows.push_back({c1, m12, mc, m31});
      rows.push_back({m12, c2, m23, mc});
      rows.push_back({m31, mc, m23, c3});
    } else {
      const int32_t m12 = mid(c1, c2), m23 = mid(c2, c3), m34 = mid(c3, c4), m41 = mid(c4, c1);
      float u = 0, v = 0;
      for (int32_t c : {c1, c2, c3, c4}) {
        u += out.point(c)[0];
        v += out.point(c)[1];
      }
      const int32_t mc = newpoint(0.25f * u, 0.25f * v);
      rows.push_back({c1, m12, mc, m41});
      rows.push_back({m12, c2, m23, mc});
      rows.push_back({m41, mc, m34, c4});
      rows.push_back({mc, m23, c3, m34});
    }
  }
  elemcount = static_cast<int32_t>(rows.size());
  out.growto(0, elemcount);
  for (int32_t e = 1; e <= elemcount; ++e) {
    int32_t* r = out.row(e);
    std::fill(r, r + out.rowwidth, 0);
    r[0] = 40;
    for (int32_t q = 0; q < 4; ++q) r[q + 1] = rows[e - 1][q];
  }
}
