#include "cpprout/model/edgepoints.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <vector>

#include "cpprout/model/coons.h"
#include "cpprout/model/elemtypes.h"
#include "cpprout/model/spacing.h"
#include "cpprout/model/edgelength.h"
#include "cpprout/model/splines.h"

namespace {

constexpr int32_t kMaxListEntries = 10;
constexpr float kLineTolerance = 0.0001f;

const float* at(const float* list, int32_t k) { return list + 3 * static_cast<std::size_t>(k); }
float* at(float* list, int32_t k) { return list + 3 * static_cast<std::size_t>(k); }
void put(float* list, int32_t k, const float* p) { std::copy(p, p + 3, at(list, k)); }

bool before(const float* p, const float* q) {
  if (p[0] != q[0]) return p[0] < q[0];
  if (p[1] != q[1]) return p[1] < q[1];
  return p[2] < q[2];
}

// Points of the chain seq[0..m - 1] at the parameters in the x slots of entries[1..count].
void chainpoints(const float* points, const int32_t* seq, int32_t m, float* entries,
                 int32_t count) {
  std::vector<float> chain(3 * static_cast<std::size_t>(m + 1), 0.0f);
  for (int32_t k = 0; k < m; ++k) put(chain.data(), k + 1, at(points, std::abs(seq[k])));
  pointsonspline(chain.data(), m, entries, count, kGivenParameters, 1.0f, 1);
}

// A pseudo element row whose node slots are nodelist[1..slotcount], for elementedges.
std::vector<int32_t> slotrow(const int32_t* nodelist, int32_t slotcount, int32_t type) {
  std::vector<int32_t> row(4 + static_cast<std::size_t>(std::max(slotcount, 0)), 0);
  row[1] = type;
  for (int32_t j = 1; j <= slotcount; ++j) row[3 + j] = nodelist[j];
  return row;
}

// Values list[1..n] (x slots) of one coordinate of parameterlines' output as parameters.
std::vector<float> lineparams(const float* lines, int32_t n, int32_t d) {
  std::vector<float> t(3 * static_cast<std::size_t>(n + 1), 0.0f);
  for (int32_t k = 1; k <= n; ++k) t[3 * k] = lines[3 * k + d];
  return t;
}

// Parameter lines of the u and v coordinates of params[1..count].
struct Lines {
  std::vector<int32_t> index;
  std::vector<float> values;
  int32_t counts[3] = {};
};
Lines findlines(const float* params, int32_t count) {
  Lines l;
  l.index.assign(3 * static_cast<std::size_t>(count + 1), 0);
  l.values.assign(3 * static_cast<std::size_t>(count + 1), 0.0f);
  int32_t order = 0;
  parameterlines(params, l.index.data(), count, l.values.data(), 2, &order, l.counts);
  return l;
}

// Copies the edge rows onto the points that lie on the face's boundary, so that they are
// the edge points exactly. Triangles have no e4 (edge 3 is the side u = 0).
void snapboundary(float* params, const Lines& l, int32_t count, const float* e1,
                  const float* e2, const float* e3, const float* e4, bool triangle) {
  const int32_t nu = l.counts[0], nv = l.counts[1];
  if (nu < 1 || nv < 1) return;
  const bool u0 = l.values[3] <= kLineTolerance, u1 = l.values[3 * nu] >= 1 - kLineTolerance;
  const bool v0 = l.values[4] <= kLineTolerance, v1 = l.values[3 * nv + 1] >= 1 - kLineTolerance;
  for (int32_t k = 1; k <= count; ++k) {
    const int32_t i = l.index[3 * k], j = l.index[3 * k + 1];
    if (triangle) {
      if (v0 && j == 1) put(params, k, at(e1, i));
      else if (u0 && i == 1) put(params, k, at(e3, j));
      else if (u1 && i == nu) put(params, k, at(e2, j));
      else if (v1 && j == nv) put(params, k, at(e2, nv));
      continue;
    }
    if (v0 && j == 1) put(params, k, at(e1, i));
    else if (v1 && j == nv) put(params, k, at(e3, i));
    else if (u0 && i == 1) put(params, k, at(e4, j));
    else if (u1 && i == nu) put(params, k, at(e2, j));
  }
}

// Coons grid of four edge rows at the values u[0..nu - 1], v[0..nv - 1] into grid[1..],
// with the edge rows copied onto its boundary.
void gridfromrows(const float* e1, const float* e2, const float* e3, const float* e4,
                  const std::vector<float>& u, const std::vector<float>& v, float* grid) {
  const int32_t nu = static_cast<int32_t>(u.size()), nv = static_cast<int32_t>(v.size());
  std::vector<float> params(3 * static_cast<std::size_t>(std::max(nu, nv) + 1), 0.0f);
  for (int32_t j = 1; j <= nu; ++j) params[3 * j] = u[j - 1];
  for (int32_t i = 1; i <= nv; ++i) params[3 * i + 1] = v[i - 1];
  coonsgrid({.e1 = e1, .e2 = e2, .e3 = e3, .e4 = e4, .nu = nu, .nv = nv, .params = params.data(),
             .out = grid});
  for (int32_t j = 1; j <= nu; ++j) {
    put(grid, j, at(e1, j));
    put(grid, (nv - 1) * nu + j, at(e3, j));
  }
  for (int32_t i = 1; i <= nv; ++i) {
    put(grid, (i - 1) * nu + 1, at(e4, i));
    put(grid, (i - 1) * nu + nu, at(e2, i));
  }
}

std::vector<float> asentries(const std::vector<float>& t) {
  std::vector<float> e(3 * (t.size() + 1), 0.0f);
  for (std::size_t k = 0; k < t.size(); ++k) e[3 * (k + 1)] = t[k];
  return e;
}

// Edge rows of a face from the edge table (sequences in the face's directions).
void facerow(const float* points, const EdgeTable& table, int32_t e, const std::vector<float>& t,
             std::vector<float>& row) {
  row = asentries(t);
  const int32_t m = table[e][0];
  if (m < 2) return;
  edgerowpoints(points, &table[e][0], m, nullptr, static_cast<int32_t>(t.size()), row.data());
}

}  // namespace

void edgepoints(const float* points, const int32_t* triple, int32_t n, float* entries) {
  if (n < 1) return;
  const bool flip = before(at(points, triple[1]), at(points, triple[0]));
  const float* s = at(points, triple[flip ? 1 : 0]);
  const float* e = at(points, triple[flip ? 0 : 1]);
  ArcGeometry arc;
  const bool curved = triple[2] != 0 && arcthrough(s, e, at(points, triple[2]), arc);
  const double angle = std::fabs(double(arc.angle));
  for (int32_t k = 1; k <= n; ++k) {
    float* o = at(entries, k);
    const double t = flip ? 1.0 - double(o[0]) : double(o[0]);
    if (t <= 0.0 || t >= 1.0) {
      put(entries, k, t <= 0.0 ? s : e);
      continue;
    }
    if (!curved) {
      for (int32_t q = 0; q < 3; ++q) o[q] = static_cast<float>(s[q] + t * (double(e[q]) - s[q]));
      continue;
    }
    const double theta = t * angle;
    const double c = 1.0 - std::cos(theta), r = double(arc.radius) * std::sin(theta);
    for (int32_t q = 0; q < 3; ++q)
      o[q] = static_cast<float>(s[q] + c * (double(arc.centre[q]) - s[q]) + r * arc.tangent[q]);
  }
}

void curveedgepoints(const EdgePointList& edge) {
  const float* points = edge.points;
  const int32_t* list = edge.nodes;
  const int32_t listsize = edge.nodecount, listform = edge.listform, r = edge.count;
  const int32_t mode = edge.mode, given = edge.given;
  const float ratio = edge.ratio;
  float* entries = edge.out;
  const int32_t size = std::clamp(listsize, 0, kMaxListEntries);
  if (size < 2 || r < 0) return;
  auto entry = [&](int32_t k) { return k < size ? list[k] : 0; };
  int32_t seq[kMaxListEntries + 2];
  int32_t n = 0;
  if (listform > 0) {
    while (n < size && list[n] > 0) seq[n] = list[n], ++n;
  } else {
    seq[n++] = std::abs(list[0]);
    for (int32_t k = 2; k < size && list[k] != 0; ++k) {
      seq[n++] = std::abs(list[k]);
      if (list[k] < 0) break;
    }
    seq[n++] = std::abs(list[1]);
  }
  if (n < 2) return;
  const int32_t start = seq[0], end = seq[n - 1];
  if (entry(3) == 0 || n <= 3) {
    // At most three nodes: an arc through the middle node or a straight line.
    const int32_t triple[3] = {start, end, n == 3 ? seq[1] : 0};
    if (given == 1) {
      edgepoints(points, triple, r, entries);
      return;
    }
    std::vector<double> t(static_cast<std::size_t>(r) + 1, 0.0);
    gradedcurveparameters(r, mode, ratio, t.data());
    for (int32_t k = 1; k <= r; ++k) at(entries, k + 1)[0] = static_cast<float>(t[k]);
    edgepoints(points, triple, r, entries + 3);
  } else if (r > 0) {
    std::vector<float> chain(3 * static_cast<std::size_t>(n + 1), 0.0f);
    for (int32_t k = 0; k < n; ++k) put(chain.data(), k + 1, at(points, seq[k]));
    if (given == 1) {
      pointsonspline(chain.data(), n, entries, r, kGivenParameters, ratio, 1);
      return;
    }
    pointsonspline(chain.data(), n, entries + 3, r, mode, ratio, 1);
  } else if (given == 1) {
    return;
  }
  put(entries, 1, at(points, start));
  put(entries, r + 2, at(points, end));
}

void edgerowpoints(const float* points, const int32_t* seq, int32_t m, const float* t,
                   int32_t count, float* row) {
  if (t)
    for (int32_t k = 1; k <= count; ++k) at(row, k)[0] = t[3 * k];
  if (m > 3) {
    std::vector<int32_t> chain(seq + 1, seq + 1 + m);
    chainpoints(points, chain.data(), m, row, count);
    return;
  }
  const int32_t triple[3] = {seq[1], seq[m], m == 3 ? seq[2] : 0};
  edgepoints(points, triple, count, row);
}

void quadfacegrid(const float* points, const int32_t* quad, const int32_t* counts,
                  const float* ratios, const int32_t* flags, float* grid) {
  const std::vector<float> u = gradedvalues(counts[0], ratios[0], flags[0]);
  const std::vector<float> v = gradedvalues(counts[1], ratios[1], flags[1]);
  const int32_t nu = static_cast<int32_t>(u.size()), nv = static_cast<int32_t>(v.size());
  std::vector<float> e1 = asentries(u), e3 = asentries(u), e2 = asentries(v), e4 = asentries(v);
  const int32_t t1[3] = {quad[0], quad[1], quad[4]}, t2[3] = {quad[1], quad[2], quad[5]},
                t3[3] = {quad[3], quad[2], quad[6]}, t4[3] = {quad[0], quad[3], quad[7]};
  edgepoints(points, t1, nu, e1.data());
  edgepoints(points, t3, nu, e3.data());
  edgepoints(points, t2, nv, e2.data());
  edgepoints(points, t4, nv, e4.data());
  gridfromrows(e1.data(), e2.data(), e3.data(), e4.data(), u, v, grid);
}

void curvedquadgrid(const float* points, const int32_t* nodes, const int32_t* counts,
                    const float* ratios, const int32_t* flags, float* grid) {
  int32_t row[24] = {};
  row[1] = 45;
  std::copy(nodes, nodes + 20, row + 4);
  EdgeTable table;
  if (elementedges(row, 4, 24, table, 45, 0) < 4) return;
  const std::vector<float> u = gradedvalues(counts[0], ratios[0], flags[0]);
  const std::vector<float> v = gradedvalues(counts[1], ratios[1], flags[1]);
  std::vector<float> e[4];
  facerow(points, table, 0, u, e[0]);
  facerow(points, table, 1, v, e[1]);
  facerow(points, table, 2, u, e[2]);
  facerow(points, table, 3, v, e[3]);
  gridfromrows(e[0].data(), e[1].data(), e[2].data(), e[3].data(), u, v, grid);
}

void curvedfacegrid(const float* points, float* params, int32_t count, const int32_t* nodelist,
                    int32_t slotcount, int32_t type) {
  if (count < 1) return;
  const bool triangle = type / 10 == 3;
  const std::vector<int32_t> row = slotrow(nodelist, slotcount, type);
  EdgeTable table;
  const int32_t edges = elementedges(row.data(), 4, static_cast<int32_t>(row.size()), table,
                                     type, 0);
  if (edges < (triangle ? 3 : 4)) return;
  const Lines l = findlines(params, count);
  const int32_t nu = l.counts[0], nv = l.counts[1];
  std::vector<float> tu = lineparams(l.values.data(), nu, 0);
  std::vector<float> tv = lineparams(l.values.data(), nv, 1);
  std::vector<float> e[4];
  const int32_t rowsize = std::max(nu, nv);
  for (int32_t k = 0; k < (triangle ? 3 : 4); ++k) {
    const bool alongu = k == 0 || (!triangle && k == 2);
    const std::vector<float>& t = alongu ? tu : tv;
    e[k].assign(3 * static_cast<std::size_t>(rowsize + 1), 0.0f);
    const int32_t m = table[k][0];
    if (m >= 2)
      edgerowpoints(points, &table[k][0], m, t.data(), alongu ? nu : nv, e[k].data());
  }
  float corners[12] = {};
  for (int32_t c = 0; c < (triangle ? 3 : 4); ++c)
    std::copy(at(points, std::abs(nodelist[c + 1])), at(points, std::abs(nodelist[c + 1])) + 3,
              corners + 3 * c);
  if (triangle) {
    coonsinterpolatetriangle(e[0].data(), e[1].data(), e[2].data(), params, l.index.data(),
                             count, corners);
    snapboundary(params, l, count, e[0].data(), e[1].data(), e[2].data(), nullptr, true);
  } else {
    coonsinterpolate({.e1 = e[0].data(), .e2 = e[1].data(), .e3 = e[2].data(),
                      .e4 = e[3].data(), .corners = corners, .lineindex = l.index.data(),
                      .count = count, .points = params});
    snapboundary(params, l, count, e[0].data(), e[1].data(), e[2].data(), e[3].data(), false);
  }
}

void arcquadgrid(const float* localpoints, float* params, int32_t count, const int32_t* nodelist) {
  if (count < 1) return;
  const Lines l = findlines(params, count);
  const int32_t nu = l.counts[0], nv = l.counts[1];
  constexpr int32_t kSides[4][3] = {{1, 2, 5}, {2, 3, 6}, {4, 3, 7}, {1, 4, 8}};
  std::vector<float> e[4];
  for (int32_t k = 0; k < 4; ++k) {
    const bool alongu = k % 2 == 0;
    const int32_t n = alongu ? nu : nv;
    e[k] = lineparams(l.values.data(), std::max(nu, nv), alongu ? 0 : 1);
    const int32_t triple[3] = {std::abs(nodelist[kSides[k][0]]), std::abs(nodelist[kSides[k][1]]),
                               std::abs(nodelist[kSides[k][2]])};
    edgepoints(localpoints, triple, n, e[k].data());
  }
  float corners[12];
  for (int32_t c = 0; c < 4; ++c)
    std::copy(at(localpoints, std::abs(nodelist[c + 1])),
              at(localpoints, std::abs(nodelist[c + 1])) + 3, corners + 3 * c);
  coonsinterpolate({.e1 = e[0].data(), .e2 = e[1].data(), .e3 = e[2].data(), .e4 = e[3].data(),
                    .corners = corners, .lineindex = l.index.data(), .count = count,
                    .points = params});
  snapboundary(params, l, count, e[0].data(), e[1].data(), e[2].data(), e[3].data(), false);
}

void arctrianglegrid(const float* localpoints, float* params, int32_t count,
                     const int32_t* nodelist) {
  if (count < 1) return;
  constexpr int32_t kSides[3][3] = {{1, 2, 4}, {2, 3, 5}, {1, 3, 6}};
  int32_t triples[3][3];
  float q[18];
  for (int32_t c = 0; c < 3; ++c)
    std::copy(at(localpoints, std::abs(nodelist[c + 1])),
              at(localpoints, std::abs(nodelist[c + 1])) + 3, q + 3 * c);
  for (int32_t s = 0; s < 3; ++s) {
    for (int32_t k = 0; k < 3; ++k) triples[s][k] = std::abs(nodelist[kSides[s][k]]);
    float mid[6] = {0, 0, 0, 0.5f, 0, 0};
    edgepoints(localpoints, triples[s], 1, mid);
    std::copy(mid + 3, mid + 6, q + 9 + 3 * s);
  }
  // Side lists: point number and parameter along the side.
  std::vector<std::pair<int32_t, float>> side[3];
  for (int32_t k = 1; k <= count; ++k) {
    const float u = at(params, k)[0], v = at(params, k)[1];
    if (u < 0.001f) side[2].push_back({k, v});
    else if (u > 0.998f) side[1].push_back({k, v});
    else if (v < 0.001f) side[0].push_back({k, u});
  }
  quadratictrianglepoints(params, count, q);
  for (int32_t s = 0; s < 3; ++s) {
    if (side[s].empty()) continue;
    std::vector<float> row(3 * (side[s].size() + 1), 0.0f);
    for (std::size_t k = 0; k < side[s].size(); ++k) row[3 * (k + 1)] = side[s][k].second;
    edgepoints(localpoints, triples[s], static_cast<int32_t>(side[s].size()), row.data());
    for (std::size_t k = 0; k < side[s].size(); ++k)
      put(params, side[s][k].first, at(row.data(), static_cast<int32_t>(k + 1)));
  }
}

void polylinepoints(EdgePointList& edge) {
  const float* points = edge.points;
  const int32_t* nodes = edge.nodes;
  const int32_t n = edge.nodecount, odd = edge.odd, countgiven = edge.countgiven;
  const float lambda = edge.lambda;
  float* out = edge.out;
  int32_t &written = edge.written, &b = edge.count;
  written = 0;
  if (n < 2) return;
  float length = 0;
  edgelength(points, nodes, n, length);
  if (!countgiven) {
    b = lambda > 0 ? static_cast<int32_t>(length / lambda + 0.49f - 1.0f) : 0;
    b = std::max(b, 0);
    if (odd && b % 2 == 0) ++b;
    if (b == 0 && n >= 3) b = 1;
  }
  b = std::max(b, 0);
  const int32_t start = std::abs(nodes[0]);
  const int32_t end = std::abs(nodes[n == 3 ? 1 : n - 1]);
  if (b > 0) {
    for (int32_t k = 0; k <= b + 1; ++k) at(out, k + 1)[0] = static_cast<float>(double(k) / (b + 1));
    if (n <= 3) {
      const int32_t triple[3] = {start, end, n == 3 ? std::abs(nodes[2]) : 0};
      edgepoints(points, triple, b + 1, out + 3);
    } else {
      chainpoints(points, nodes, n, out + 3, b + 1);
    }
  }
  put(out, 1, at(points, start));
  put(out, b + 2, at(points, end));
  written = b + 2;
}

void distributeedgepoints(EdgePointList& edge) {
  const int32_t* row = edge.nodes;
  const int32_t rowwords = edge.nodecount;
  const float* points = edge.points;
  edge.written = 0;
  if (rowwords < 6) return;
  auto word = [&](int32_t w) { return w < rowwords ? std::abs(row[w]) : 0; };
  std::vector<int32_t> seq;
  const int32_t type = row[1];
  seq.push_back(word(4));
  if (type == 22) {
    seq.push_back(word(5));
    if (word(6) != 0) seq.push_back(word(6));
  } else {
    if (type != 20)
      for (int32_t w = 6; w < rowwords && row[w] != 0 && seq.size() < 20; ++w) {
        seq.push_back(std::abs(row[w]));
        if (row[w] < 0) break;
      }
    seq.push_back(word(5));
  }
  if (seq.front() == 0 || seq.back() == 0 || (type == 22 && seq[1] == 0)) return;
  // The local sequence 1..n.
  const int32_t n = static_cast<int32_t>(seq.size());
  std::vector<float> local(3 * static_cast<std::size_t>(n + 1), 0.0f);
  std::vector<int32_t> nodes(n);
  for (int32_t k = 0; k < n; ++k) {
    put(local.data(), k + 1, at(points, seq[k]));
    nodes[k] = k + 1;
  }
  EdgePointList chain = edge;
  chain.points = local.data();
  chain.nodes = nodes.data();
  chain.nodecount = n;
  polylinepoints(chain);
  edge.written = chain.written;
  edge.count = chain.count;
}
