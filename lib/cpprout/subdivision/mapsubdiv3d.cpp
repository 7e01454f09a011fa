#include "cpprout/subdivision/mapsubdiv3d.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "cpprout/model/spacing.h"
#include "cpprout/subdivision/divparams.h"

namespace {

// The levels of the quadratic patterns: the layer levels with their midpoints between.
std::vector<float> interleavedlevels(int32_t layers, float ratio, int32_t flag) {
  const std::vector<float> z = gradedvalues(layers, ratio, flag);
  std::vector<float> levels;
  levels.reserve(2 * z.size());
  for (size_t i = 0; i < z.size(); ++i) {
    if (i > 0) levels.push_back(0.5f * (z[i - 1] + z[i]));
    levels.push_back(z[i]);
  }
  return levels;
}

// Repeats points 1..perlevel of face on every level into out (cleared to hold them).
void repeatlevels(const MappedMesh& face, int32_t perlevel, const std::vector<float>& levels,
                  MappedMesh& out, int32_t rows) {
  const int32_t nlevels = static_cast<int32_t>(levels.size());
  out.clearto(perlevel * nlevels, rows);
  float* p = out.point(1);
  for (int32_t l = 0; l < nlevels; ++l) {
    const float w = levels[l];
    const float* f = face.point(1);
    for (int32_t k = 0; k < perlevel; ++k, p += 3, f += 3) {
      p[0] = f[0];
      p[1] = f[1];
      p[2] = w;
    }
  }
}

float squared(const float* localpoints, const int32_t* nodelist, int32_t a, int32_t b) {
  const float* p = localpoints + 3 * static_cast<size_t>(std::abs(nodelist[a]));
  const float* q = localpoints + 3 * static_cast<size_t>(std::abs(nodelist[b]));
  const float dx = p[0] - q[0], dy = p[1] - q[1], dz = p[2] - q[2];
  return dx * dx + dy * dy + dz * dz;
}

bool hascorners(const int32_t* nodelist, int32_t n) {
  if (!nodelist) return false;
  for (int32_t c = 1; c <= n; ++c)
    if (nodelist[c] == 0) return false;
  return true;
}

// Point numbers of the tetrahedral lattice with N + 1 points along an edge.
class TetLattice {
 public:
  explicit TetLattice(int32_t lines) : n_(lines), levelstart_(lines + 2, 0) {
    for (int32_t k = 0; k <= n_; ++k)
      levelstart_[k + 1] = levelstart_[k] + (n_ - k + 1) * (n_ - k + 2) / 2;
  }
  int32_t operator()(int32_t i, int32_t j, int32_t k) const {
    const int32_t top = n_ - k;  // i + j <= top on level k
    return levelstart_[k] + j * (top + 1) - j * (j - 1) / 2 + i + 1;
  }

 private:
  int32_t n_;
  std::vector<int32_t> levelstart_;
};

// The cell decomposition of the lattice: per tetrahedron its corner offsets (i, j, k).
struct Offset {
  int8_t i, j, k;
};
constexpr Offset kCornerTet[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
constexpr Offset kOctahedron[4][4] = {
    {{0, 1, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}},
    {{0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}},
    {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, 0, 1}},
    {{0, 1, 0}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}},
};
constexpr Offset kFarTet[4] = {{1, 1, 0}, {0, 1, 1}, {1, 0, 1}, {1, 1, 1}};

// Visits the tetrahedra of the cells (i, j, k), i + j + k <= m, level by level, row by row,
// i fastest, calling emit with the four corner offsets and the cell.
template <typename Emit>
void visittets(int32_t m, Emit emit) {
  for (int32_t k = 0; k <= m; ++k)
    for (int32_t j = 0; j + k <= m; ++j)
      for (int32_t i = 0; i + j + k <= m; ++i) {
        const int32_t sum = i + j + k;
        emit(kCornerTet, i, j, k);
        if (sum <= m - 1)
          for (const auto& t : kOctahedron) emit(t, i, j, k);
        if (sum <= m - 2) emit(kFarTet, i, j, k);
      }
}

// The wedge rows over the triangle rows of a face between consecutive levels.
void wedgerows(const MappedMesh& face, int32_t facerows, int32_t perlevel, int32_t layers,
               int32_t type, MappedMesh& out) {
  const int32_t w = out.rowwidth;
  int32_t* row = out.row(1);
  for (int32_t l = 0; l <= layers; ++l) {
    const int32_t b = l * perlevel, t = b + perlevel;
    for (int32_t f = 1; f <= facerows; ++f, row += w) {
      const int32_t* fr = face.row(f);
      row[0] = type;
      for (int32_t c = 1; c <= 3; ++c) {
        row[c] = fr[c] + b;
        row[3 + c] = fr[c] + t;
      }
      std::fill(row + 7, row + w, 0);
    }
  }
}

}  // namespace

// --- Companion operations -------------------------------------------------------------

void tetparamgrid(int32_t m, float* points, int32_t& count) {
  m = std::max(m, 0);
  const int32_t n = m + 1;
  size_t p = 3;
  for (int32_t k = 0; k <= n; ++k)
    for (int32_t j = 0; j + k <= n; ++j)
      for (int32_t i = 0; i + j + k <= n; ++i, p += 3) {
        // u / (1 - v - w) and v / (1 - w) of the lattice point, taken as exact ratios; a
        // vanishing denominator leaves the value as it is (it is 0 there).
        points[p] = n - j - k > 0 ? static_cast<float>(static_cast<double>(i) / (n - j - k))
                                  : 0.0f;
        points[p + 1] =
            n - k > 0 ? static_cast<float>(static_cast<double>(j) / (n - k)) : 0.0f;
        points[p + 2] = k == n ? 1.0f : static_cast<float>(static_cast<double>(k) / n);
      }
  count = (m + 2) * (m + 3) * (m + 4) / 6;
}

void tetgridelements(int32_t m, MappedMesh& out, int32_t& count) {
  m = std::max(m, 0);
  count = 0;
  if (out.rowwidth < 5) return;
  const int32_t total = (m + 1) * (m + 1) * (m + 1);
  out.growto(0, total);
  const TetLattice at(m + 1);
  int32_t e = 0;
  visittets(m, [&](const Offset* t, int32_t i, int32_t j, int32_t k) {
    int32_t* row = out.row(++e);
    row[0] = 70;
    for (int32_t c = 0; c < 4; ++c) row[1 + c] = at(i + t[c].i, j + t[c].j, k + t[c].k);
    std::fill(row + 5, row + out.rowwidth, 0);
  });
  count = e;
}

void tetquadraticelements(int32_t m, MappedMesh& out, int32_t& count) {
  count = 0;
  if (out.rowwidth < 11) return;
  const int32_t n = std::max((m - 1) / 2, 0);
  const int32_t total = (n + 1) * (n + 1) * (n + 1);
  out.growto(0, total);
  const TetLattice at(2 * n + 2);
  constexpr int32_t kEdge[6][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}};
  int32_t e = 0;
  visittets(n, [&](const Offset* t, int32_t i, int32_t j, int32_t k) {
    int32_t* row = out.row(++e);
    row[0] = 72;
    int32_t c[4][3];
    for (int32_t q = 0; q < 4; ++q) {
      c[q][0] = 2 * (i + t[q].i);
      c[q][1] = 2 * (j + t[q].j);
      c[q][2] = 2 * (k + t[q].k);
      row[1 + q] = at(c[q][0], c[q][1], c[q][2]);
    }
    for (int32_t q = 0; q < 6; ++q) {
      const int32_t* a = c[kEdge[q][0]];
      const int32_t* b = c[kEdge[q][1]];
      row[5 + q] = at((a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2);
    }
    std::fill(row + 11, row + out.rowwidth, 0);
  });
  count = e;
}

namespace {

// Turns the face rows (j corners in words 1..j, j mid nodes in words j + 1..2j) of face
// into layers + 1 element layers of quadratic solids over the 2 layers + 3 point levels of
// points per level each; rows written to out from row 1. hexatype: every row gets
// |target| (twenty-node hexahedra of targets 81, 82); otherwise 61 / 81 for targets 61 /
// 81, else 62 / 82.
void extrudequadratic(const MappedMesh& face, int32_t facerows, int32_t layers,
                      int32_t perlevel, int32_t target, bool hexatype, MappedMesh& out,
                      int32_t& count) {
  count = 0;
  const int32_t w = out.rowwidth;
  int32_t* row = out.row(1);
  for (int32_t e = 0; e <= layers; ++e) {
    const int32_t b = 2 * e * perlevel, c = b + perlevel, t = c + perlevel;
    for (int32_t f = 1; f <= facerows; ++f, row += w) {
      const int32_t* fr = face.row(f);
      const int32_t j = fr[0] / 10 == 3 ? 3 : 4;
      if (5 * j + 1 > w) continue;
      if (hexatype)
        row[0] = std::abs(target);
      else if (j == 3)
        row[0] = target == 61 ? 61 : 62;
      else
        row[0] = target == 81 ? 81 : 82;
      for (int32_t q = 1; q <= j; ++q) {
        const int32_t corner = fr[q], mid = fr[j + q];
        row[q] = corner + b;
        row[j + q] = corner + t;
        row[2 * j + q] = mid + b;
        row[3 * j + q] = corner + c;
        row[4 * j + q] = mid + t;
      }
      std::fill(row + 5 * j + 1, row + w, 0);
      ++count;
    }
  }
}

}  // namespace

void sixnodetrianglepattern(int32_t n, MappedMesh& face, int32_t& nodecount,
                            int32_t& elemcount) {
  n = std::max(n, 0);
  const int32_t rows = (n + 1) * (n + 1);
  face.clearto((n + 2) * (n + 3) / 2 + 3 * rows, rows);
  triangleparamgrid(n, face.points.data(), nodecount);
  // Mid points are taken in the real triangle, so the points go back to area coordinates
  // first and return to the collapsed form afterwards.
  for (int32_t k = 1; k <= nodecount; ++k) face.point(k)[0] *= 1.0f - face.point(k)[1];
  trianglestripelements(n, 30, face, 1, elemcount);
  addedgemidpoints(face, elemcount, nodecount, 32);
  for (int32_t k = 1; k <= nodecount; ++k) {
    float* p = face.point(k);
    if (std::fabs(1.0f - p[1]) >= 1e-7f) p[0] /= 1.0f - p[1];
  }
}

// --- Family generators ------------------------------------------------------------------

int32_t subdividewedge(const float*, const int32_t*, int32_t, MappedMesh& out) {
  DivParams& d = divparams;
  d.nodecounter = d.elemcounter = 0;
  const int32_t target = d.target;
  const int32_t n1 = std::max(d.n1, 0), layers = std::max(d.layers, 0);
  const bool plain = target == 60;
  const int32_t m1 = plain ? n1 : 2 * n1 + 1;
  const int32_t ml = plain ? layers : 2 * layers + 1;
  int32_t count = 0, ne = 0;
  MappedMesh face;
  if (target <= 60) {
    if (out.rowwidth < 7) return 0;
    face.rowwidth = 4;
    const int32_t perlevel = (m1 + 2) * (m1 + 3) / 2;
    face.clearto(perlevel, (m1 + 1) * (m1 + 1));
    int32_t fp = 0, fe = 0;
    triangleparamgrid(m1, face.points.data(), fp);
    trianglestripelements(m1, 30, face, 1, fe);
    const std::vector<float> levels = gradedvalues(ml, d.layerratio, 0);
    repeatlevels(face, fp, levels, out, fe * (ml + 1));
    wedgerows(face, fe, fp, ml, std::abs(target), out);
    count = fp * static_cast<int32_t>(levels.size());
    ne = fe * (ml + 1);
  } else {
    if (out.rowwidth < 16) return 0;
    const int32_t l = (ml - 1) / 2;
    face.rowwidth = 7;
    int32_t fp = 0, fe = 0;
    sixnodetrianglepattern((m1 - 1) / 2, face, fp, fe);
    const std::vector<float> levels = interleavedlevels(l, d.layerratio, 0);
    repeatlevels(face, fp, levels, out, fe * (l + 1));
    extrudequadratic(face, fe, l, fp, target, false, out, ne);
    count = fp * static_cast<int32_t>(levels.size());
    sortsubdivisionnodes(out, {.nodecount = count, .elemcount = ne}, d);
  }
  d.nodecounter = count;
  d.elemcounter = ne;
  return 0;
}

int32_t subdividetet(const float*, const int32_t*, int32_t, MappedMesh& out) {
  DivParams& d = divparams;
  d.nodecounter = d.elemcounter = 0;
  const int32_t n1 = std::max(d.n1, 0);
  const int32_t m = d.target == 70 ? n1 : 2 * n1 + 1;
  out.clearto((m + 2) * (m + 3) * (m + 4) / 6, 0);
  int32_t count = 0;
  tetparamgrid(m, out.points.data(), count);
  d.nodecounter = count;
  return 0;
}

int32_t subdividehexa(const float* localpoints, const int32_t* nodelist, int32_t,
                      MappedMesh& out) {
  DivParams& d = divparams;
  d.nodecounter = d.elemcounter = 0;
  d.n3 = d.layers;
  d.r3 = d.layerratio;
  int32_t target = d.target;
  const bool plain = std::abs(target) % 10 == 0;
  int32_t m1 = std::max(d.n1, 0), m2 = std::max(d.n2, 0), m3 = std::max(d.n3, 0);
  if (!plain) {
    m1 = 2 * m1 + 1;
    m2 = 2 * m2 + 1;
    m3 = 2 * m3 + 1;
  }
  if (target < 80 && localpoints && hascorners(nodelist, 4) &&
      1.1f * squared(localpoints, nodelist, 2, 4) < squared(localpoints, nodelist, 1, 3))
    target = -target;
  const int32_t at = std::abs(target);
  int32_t count = 0, ne = 0;
  if (plain) {
    const bool hexa = at >= 80;
    if (out.rowwidth < (hexa ? 9 : 7)) return 0;
    const int32_t c1 = m1 + 2, c2 = m2 + 2;
    const std::vector<float> levels = gradedvalues(m3, d.r3, d.dirflag[2]);
    const int32_t nlevels = static_cast<int32_t>(levels.size());
    const int32_t cells = (m1 + 1) * (m2 + 1) * (m3 + 1);
    // The face grid goes to the first level of out, then is repeated upwards.
    out.sizeto(c1 * c2 * nlevels, hexa ? cells : 2 * cells);
    std::vector<float> work(3 * static_cast<size_t>(m1 + m2 + 5), 0.0f);
    FaceParamGrid grid{.n1 = m1, .n2 = m2, .r1 = d.r1, .r2 = d.r2, .g1 = d.dirflag[0],
                       .g2 = d.dirflag[1], .points = out.points.data(), .work = work.data()};
    paramgrid(grid);
    const int32_t fp = grid.count;
    for (int32_t l = 1; l < nlevels; ++l) {
      float* p = out.point(l * fp + 1);
      const float* f = out.point(1);
      const float w = levels[l];
      for (int32_t k = 0; k < fp; ++k, p += 3, f += 3) {
        p[0] = f[0];
        p[1] = f[1];
        p[2] = w;
      }
    }
    count = fp * nlevels;
    // hexagridelements: cells level by level, u fastest.
    const int32_t w = out.rowwidth;
    int32_t* row = out.row(1);
    for (int32_t k = 0; k + 1 < nlevels; ++k)
      for (int32_t j = 0; j + 1 < c2; ++j)
        for (int32_t i = 0; i + 1 < c1; ++i) {
          const int32_t p000 = k * fp + j * c1 + i + 1;
          const int32_t p100 = p000 + 1, p010 = p000 + c1, p110 = p010 + 1;
          const int32_t top = fp;
          if (hexa) {
            row[0] = at;
            row[1] = p000;
            row[2] = p100;
            row[3] = p110;
            row[4] = p010;
            row[5] = p000 + top;
            row[6] = p100 + top;
            row[7] = p110 + top;
            row[8] = p010 + top;
            std::fill(row + 9, row + w, 0);
            row += w;
            continue;
          }
          const int32_t pos[2][3] = {{p000, p110, p010}, {p000, p100, p110}};
          const int32_t neg[2][3] = {{p000, p100, p010}, {p100, p110, p010}};
          const int32_t(*use)[3] = target > 0 ? pos : neg;
          for (int32_t h = 0; h < 2; ++h, row += w) {
            row[0] = at;
            for (int32_t c = 0; c < 3; ++c) {
              row[1 + c] = use[h][c];
              row[4 + c] = use[h][c] + top;
            }
            std::fill(row + 7, row + w, 0);
          }
        }
    ne = hexa ? cells : 2 * cells;
  } else {
    const bool twenty = at == 81 || at == 82;
    if (out.rowwidth < (twenty ? 21 : 16)) return 0;
    const int32_t l = (m3 - 1) / 2;
    const std::vector<float> levels = interleavedlevels(l, d.r3, d.dirflag[2]);
    const int32_t facetarget = twenty ? 41 : (target <= -61 && target >= -64 ? -31 : 31);
    MappedMesh face;
    face.rowwidth = 10;
    FaceParamGrid grid{.n1 = m1, .n2 = m2, .r1 = d.r1, .r2 = d.r2, .g1 = d.dirflag[0],
                       .g2 = d.dirflag[1], .target = facetarget};
    quadmidnodepattern(grid, face);
    const int32_t fp = grid.count, fe = grid.elemcount;
    repeatlevels(face, fp, levels, out, fe * (l + 1));
    extrudequadratic(face, fe, l, fp, target, twenty, out, ne);
    count = fp * static_cast<int32_t>(levels.size());
    sortsubdivisionnodes(out, {.nodecount = count, .elemcount = ne}, d);
  }
  d.nodecounter = count;
  d.elemcounter = ne;
  return 0;
}

int32_t mappedgenerate(const LocalElement& element, MappedMesh& out) {
  DivParams& d = divparams;
  if (d.macrotype > 50) {
    if (d.target == 30) d.target = 60;
    if (d.target == 40) d.target = 80;
  }
  d.nodecounter = d.elemcounter = 0;
  const float* lp = element.points.empty() ? nullptr : element.points.data();
  const int32_t* nl = element.nodelist;
  switch (d.macrotype / 10) {
    case 1:
    case 5: out.clearto(0, 0); return 0;
    case 3: subdividetriangle(lp, nl, out); break;
    case 4: subdividequad(lp, nl, out); break;
    case 6: subdividewedge(lp, nl, kLocalSlots, out); break;
    case 7: subdividetet(lp, nl, kLocalSlots, out); break;
    case 8: subdividehexa(lp, nl, kLocalSlots, out); break;
    default: subdivideline(lp, nl, out); break;
  }
  if (d.midside) addmidsidenodes(out, d.elemcounter, d.nodecounter, d);
  return 0;
}
