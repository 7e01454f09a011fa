#include "cpprout/subdivision/transitionpatterns.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include "cpprout/subdivision/mapsubdiv2d.h"

namespace {

struct Out {
  MappedMesh& m;
  int32_t& nodes;
  int32_t& elems;

  int32_t point(float u, float v) {
    ++nodes;
    m.growto(nodes, 0);
    float* p = m.point(nodes);
    p[0] = u;
    p[1] = v;
    p[2] = 0.0f;
    return nodes;
  }
  void row(int32_t a, int32_t b, int32_t c, int32_t d) {
    ++elems;
    m.growto(0, elems);
    int32_t* r = m.row(elems);
    std::fill(r, r + m.rowwidth, 0);
    r[0] = d > 0 ? 40 : 30;
    const int32_t n[4] = {a, b, c, d};
    for (int32_t k = 0; k < (d > 0 ? 4 : 3) && k + 1 < m.rowwidth; ++k) r[k + 1] = n[k];
  }
};

// Nodes on a grid of fine units (iu / nu, iv / nv), made once per grid point.
struct FineGrid {
  Out& o;
  int32_t nu, nv;
  std::map<std::pair<int32_t, int32_t>, int32_t> ids;

  int32_t node(int32_t iu, int32_t iv) {
    auto it = ids.find({iu, iv});
    if (it != ids.end()) return it->second;
    const int32_t id = o.point(static_cast<float>(iu) / nu, static_cast<float>(iv) / nv);
    ids[{iu, iv}] = id;
    return id;
  }
};

// One element of a block layout: up to four corners in block units; a triangle has n = 3.
struct Shape {
  int32_t n;
  int32_t c[4][2];
};
using Layout = std::vector<Shape>;

// Placement of a block layout: (du, dv) of the layout to fine grid units.
struct Place {
  int32_t ou = 0, ov = 0;   // origin
  int32_t kind = 0;         // 0 (u, v) = (o + du, o + dv); 1 transposed; 2 mirrored in v
                            // below top; 3 transposed and mirrored in u from right
  int32_t top = 0;          // nv for kind 2, nu for kind 3
};

void emit(FineGrid& g, const Layout& layout, const Place& p) {
  for (const Shape& s : layout) {
    int32_t ids[4] = {};
    for (int32_t k = 0; k < s.n; ++k) {
      const int32_t du = s.c[k][0], dv = s.c[k][1];
      int32_t iu = 0, iv = 0;
      switch (p.kind) {
        case 0: iu = p.ou + du, iv = p.ov + dv; break;
        case 1: iu = p.ou + dv, iv = p.ov + du; break;
        case 2: iu = p.ou + du, iv = p.top - dv; break;
        default: iu = p.top - dv, iv = p.ov + du; break;
      }
      ids[k] = g.node(iu, iv);
    }
    const bool reverse = p.kind == 1 || p.kind == 2;
    if (reverse) {
      if (s.n == 3)
        std::swap(ids[1], ids[2]);
      else
        std::swap(ids[1], ids[3]);
    }
    g.o.row(ids[0], ids[1], ids[2], s.n == 4 ? ids[3] : 0);
  }
}

// Blocks of two by two fine units.
const Layout kFineQuads = {{4, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
                           {4, {{1, 0}, {2, 0}, {2, 1}, {1, 1}}},
                           {4, {{0, 1}, {1, 1}, {1, 2}, {0, 2}}},
                           {4, {{1, 1}, {2, 1}, {2, 2}, {1, 2}}}};
const Layout kCoarseQuad = {{4, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}}};
// Refinement blocks: coarse bottom, fine top.
const Layout kRefineCorner = {{4, {{0, 0}, {2, 0}, {2, 1}, {1, 1}}},
                              {4, {{0, 0}, {1, 1}, {1, 2}, {0, 2}}},
                              {4, {{1, 1}, {2, 1}, {2, 2}, {1, 2}}}};
const Layout kRefineEven = {{4, {{0, 0}, {2, 0}, {1, 1}, {0, 1}}},
                            {4, {{2, 0}, {2, 2}, {1, 2}, {1, 1}}},
                            {4, {{0, 1}, {1, 1}, {1, 2}, {0, 2}}}};
const Layout kRefineLastEven = {{4, {{0, 0}, {2, 0}, {1, 1}, {0, 1}}},
                                {4, {{0, 1}, {1, 1}, {1, 2}, {0, 2}}},
                                {4, {{1, 1}, {2, 1}, {2, 2}, {1, 2}}},
                                {3, {{2, 0}, {2, 1}, {1, 1}, {0, 0}}}};
// Coarsening blocks: fine bottom, coarse top (also the band blocks of the frame pattern).
const Layout kFineLeft = {{4, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
                          {4, {{1, 0}, {2, 0}, {2, 2}, {1, 1}}},
                          {4, {{0, 1}, {1, 1}, {2, 2}, {0, 2}}}};
const Layout kFineRight = {{4, {{0, 0}, {1, 0}, {1, 1}, {0, 2}}},
                           {4, {{1, 0}, {2, 0}, {2, 1}, {1, 1}}},
                           {4, {{1, 1}, {2, 1}, {2, 2}, {0, 2}}}};
const Layout kCoarseBoth = {{4, {{0, 0}, {1, 0}, {1, 1}, {0, 2}}},
                            {4, {{1, 0}, {2, 0}, {2, 2}, {1, 1}}},
                            {3, {{1, 1}, {2, 2}, {0, 2}, {0, 0}}}};
const Layout kLeftover = {{4, {{0, 0}, {1, 0}, {1, 2}, {0, 2}}}};

// Corner patterns 25 and 26: cols x rows blocks; bottom row and left column by the layouts
// of block k (k = 1 the corner block), the rest interior blocks.
void cornerblocks(FineGrid& g, int32_t cols, int32_t rows, const Layout& corner,
                  const Layout& even, const Layout& odd, const Layout& lasteven,
                  const Layout& interior) {
  auto layoutof = [&](int32_t k, int32_t count) -> const Layout& {
    if (k == 1) return corner;
    if (k % 2 == 0) return k == count ? lasteven : even;
    return odd;
  };
  for (int32_t c = 0; c < cols; ++c) {
    Place p;
    p.ou = 2 * c;
    emit(g, layoutof(c + 1, cols), p);
  }
  for (int32_t r = 1; r < rows; ++r) {
    Place p;
    p.kind = 1;
    p.ov = 2 * r;
    emit(g, layoutof(r + 1, rows), p);
  }
  for (int32_t r = 1; r < rows; ++r)
    for (int32_t c = 1; c < cols; ++c) {
      Place p;
      p.ou = 2 * c;
      p.ov = 2 * r;
      emit(g, interior, p);
    }
}

// Groups of fine intervals along one side of the frame pattern: start and layout.
struct Group {
  int32_t start;
  const Layout* layout;
  int32_t width;
};
std::vector<Group> framegroups(int32_t n, bool corners) {
  std::vector<Group> gs;
  const int32_t middles = n / 2 - 2;
  int32_t a = 0;
  if (corners) gs.push_back({0, &kFineLeft, 2});
  a = 2;
  for (int32_t k = 1; k <= middles; ++k, a += 2) {
    const Layout* l = (k % 2 == 1) ? &kFineRight : &kFineLeft;
    if (k == middles && middles % 2 == 1) l = &kCoarseBoth;
    gs.push_back({a, l, 2});
  }
  if (n % 2 == 1) {
    gs.push_back({a, &kLeftover, 1});
    ++a;
  }
  if (corners) gs.push_back({a, &kFineRight, 2});
  return gs;
}

}  // namespace

void doublingbandpattern(int32_t n1, int32_t n2, int32_t n3, float r2, MappedMesh& out,
                         int32_t& nodecount, int32_t& elemcount) {
  nodecount = elemcount = 0;
  if (n1 < 0 || n2 < 0 || n3 < 0) return;
  int64_t x = n1 + 2;
  int32_t i = 0;
  while (x < static_cast<int64_t>(n3) + 2) {
    x = 2 * x - 1;
    ++i;
  }
  if (x != static_cast<int64_t>(n3) + 2 || i < 1 || i > n2 + 1) return;
  const int32_t bands = n2 + 1;
  const int32_t P = bands - i;
  // Band heights.
  std::vector<double> level(static_cast<size_t>(bands) + 1, 0.0);
  if (std::fabs(r2 - 1.0f) >= 0.05f && n2 > 0) {
    const double w = 2.0 / ((r2 + 1.0) * bands);
    const double grow = (r2 - 1.0) * w / n2;
    for (int32_t k = 1; k <= bands; ++k) level[k] = level[k - 1] + w + (k - 1) * grow;
  } else {
    for (int32_t k = 1; k <= bands; ++k) level[k] = static_cast<double>(k) / bands;
  }
  level[bands] = 1.0;
  // Band kinds: 0 plain, 1 doubling.
  std::vector<int32_t> kinds;
  int32_t plainleft = P;
  auto plain = [&]() {
    kinds.push_back(0);
    --plainleft;
  };
  for (int32_t k = 0; k < P / i; ++k) plain();
  for (int32_t s = 1; s <= i; ++s) {
    kinds.push_back(1);
    const int32_t target = static_cast<int32_t>((static_cast<float>(P) / i + 1.0f) * s + 0.8f);
    int32_t laid = 0;
    while (static_cast<int32_t>(kinds.size()) < target && plainleft > 0) {
      plain();
      ++laid;
    }
    if (laid == 0 && P >= i && plainleft > 0 && s < i) plain();
  }
  while (plainleft > 0) plain();

  Out o{out, nodecount, elemcount};
  std::vector<int32_t> ids;
  std::vector<float> us;
  for (int32_t k = 0; k <= n1 + 1; ++k) {
    us.push_back(static_cast<float>(k) / (n1 + 1));
    ids.push_back(o.point(us.back(), 0.0f));
  }
  for (int32_t band = 0; band < bands; ++band) {
    const float v0 = static_cast<float>(level[band]), v1 = static_cast<float>(level[band + 1]);
    const int32_t K = static_cast<int32_t>(ids.size()) - 1;
    if (kinds[band] == 0) {
      std::vector<int32_t> up;
      for (float u : us) up.push_back(o.point(u, v1));
      for (int32_t k = 0; k < K; ++k) o.row(ids[k], ids[k + 1], up[k + 1], up[k]);
      ids = up;
      continue;
    }
    // Doubling band: middle row at mid-height, upper row with the midpoints added.
    const float vm = (v0 + v1) * 0.5f;
    std::vector<float> tu;
    for (int32_t k = 0; k < K; ++k) {
      tu.push_back(us[k]);
      tu.push_back((us[k] + us[k + 1]) * 0.5f);
    }
    tu.push_back(us[K]);
    std::vector<int32_t> t(tu.size());
    std::vector<int32_t> mids;  // middle nodes in order
    const int32_t pairs = K / 2;
    std::vector<int32_t> m1(pairs), m2(pairs), m3(pairs);
    for (int32_t s = 0; s < pairs; ++s) {
      m1[s] = o.point(tu[4 * s + 1], vm);
      m2[s] = o.point(tu[4 * s + 2], vm);
      m3[s] = o.point(tu[4 * s + 3], vm);
    }
    int32_t ma = 0, mb = 0;
    if (K % 2 == 1) {
      ma = o.point(tu[2 * K - 1], vm);
      mb = o.point(1.0f, vm);
    }
    for (size_t k = 0; k < tu.size(); ++k) t[k] = o.point(tu[k], v1);
    for (int32_t s = 0; s < pairs; ++s) {
      const int32_t x0 = ids[2 * s], x1 = ids[2 * s + 1], x2 = ids[2 * s + 2];
      o.row(x0, x1, m2[s], m1[s]);
      o.row(x0, m1[s], t[4 * s + 1], t[4 * s]);
      o.row(m1[s], m2[s], t[4 * s + 2], t[4 * s + 1]);
      o.row(x1, x2, m3[s], m2[s]);
      o.row(m2[s], m3[s], t[4 * s + 3], t[4 * s + 2]);
      o.row(x2, t[4 * s + 4], t[4 * s + 3], m3[s]);
    }
    if (K % 2 == 1) {
      o.row(ids[K - 1], ids[K], mb, ma);
      o.row(ids[K - 1], ma, t[2 * K - 1], t[2 * K - 2]);
      o.row(ma, mb, t[2 * K], t[2 * K - 1]);
    }
    ids = t;
    us = tu;
  }
}

void cornerrefinepattern(int32_t p, int32_t q, MappedMesh& out, int32_t& nodecount,
                         int32_t& elemcount) {
  nodecount = elemcount = 0;
  if (p < 0 || q < 0) return;
  Out o{out, nodecount, elemcount};
  FineGrid g{o, 2 * (p + 1), 2 * (q + 1), {}};
  cornerblocks(g, p + 1, q + 1, kRefineCorner, kRefineEven, kRefineCorner, kRefineLastEven,
               kFineQuads);
}

void cornercoarsenpattern(int32_t P, int32_t Q, MappedMesh& out, int32_t& nodecount,
                          int32_t& elemcount) {
  nodecount = elemcount = 0;
  if (P < 1 || Q < 1 || P % 2 == 0 || Q % 2 == 0) return;
  Out o{out, nodecount, elemcount};
  FineGrid g{o, P + 1, Q + 1, {}};
  cornerblocks(g, (P + 1) / 2, (Q + 1) / 2, kFineLeft, kFineRight, kFineLeft, kCoarseBoth,
               kCoarseQuad);
}

void framepattern(int32_t n1, int32_t n2, MappedMesh& out, int32_t& nodecount,
                  int32_t& elemcount) {
  nodecount = elemcount = 0;
  if (n1 <= 3 || n2 <= 3) return;
  const int32_t N = n1 + 1, M = n2 + 1;
  Out o{out, nodecount, elemcount};
  FineGrid g{o, N, M, {}};
  const std::vector<Group> ug = framegroups(N, true), vg = framegroups(M, false);
  for (const Group& gr : ug) {
    Place bottom;
    bottom.ou = gr.start;
    emit(g, *gr.layout, bottom);
    Place top;
    top.kind = 2;
    top.ou = gr.start;
    top.top = M;
    emit(g, *gr.layout, top);
  }
  for (const Group& gr : vg) {
    Place left;
    left.kind = 1;
    left.ov = gr.start;
    emit(g, *gr.layout, left);
    Place right;
    right.kind = 3;
    right.ov = gr.start;
    right.top = N;
    emit(g, *gr.layout, right);
  }
  // Interior: one quadrilateral per cell of the inner groups.
  for (const Group& gv : vg)
    for (size_t k = 1; k + 1 < ug.size(); ++k) {
      const Group& gu = ug[k];
      o.row(g.node(gu.start, gv.start), g.node(gu.start + gu.width, gv.start),
            g.node(gu.start + gu.width, gv.start + gv.width), g.node(gu.start, gv.start + gv.width));
    }
}
