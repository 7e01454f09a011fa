// Mapped subdivision of four-sided polygon macro elements.
#include "cpprout/subdivision/polygonsubdiv.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>

#include "cpprout/model/coons.h"
#include "cpprout/model/edgepoints.h"
#include "cpprout/model/geometry.h"
#include "cpprout/model/edgelength.h"

namespace {

const float* pt(const float* c, int32_t n) { return c + 3 * static_cast<size_t>(n); }

// Points of one side: start corner, every edge's intermediate points, end corner; with
// each point's side parameter (run length over side length, every edge in equal parts).
void sidepoints(const float* points, const PatchSide& side, std::vector<float>& out,
                std::vector<float>& param) {
  out.assign(3, 0.0f);  // slot 0 unused
  param.assign(1, 0.0f);
  // Split into polygon edges.
  std::vector<std::vector<int32_t>> edges;
  std::vector<int32_t> cur{std::abs(side.entries[0])};
  for (size_t i = 1; i < side.entries.size(); ++i) {
    const int32_t v = side.entries[i];
    cur.push_back(std::abs(v));
    if (v > 0) {
      edges.push_back(cur);
      cur = {v};
    }
  }
  std::vector<float> lengths(edges.size(), 0.0f);
  float total = 0.0f;
  for (size_t e = 0; e < edges.size(); ++e) {
    std::vector<int32_t> n = edges[e];
    if (n.size() == 3) std::swap(n[1], n[2]);  // {start, end, middle}
    edgelength(points, n.data(), static_cast<int32_t>(n.size()), lengths[e]);
    total += lengths[e];
  }
  if (!(total > 0)) total = 1.0f;
  float run = 0.0f;
  for (size_t e = 0; e < edges.size(); ++e) {
    const std::vector<int32_t>& n = edges[e];
    const int32_t c = e < side.edgecounts.size() ? side.edgecounts[e] : 0;
    out.insert(out.end(), pt(points, n[0]), pt(points, n[0]) + 3);
    param.push_back(run / total);
    if (c > 0) {
      std::vector<float> entries(3 * (static_cast<size_t>(c) + 3), 0.0f);
      if (n.size() == 2) {
        for (int32_t i = 1; i <= c; ++i) {
          const float t = static_cast<float>(i) / static_cast<float>(c + 1);
          for (int32_t d = 0; d < 3; ++d)
            entries[3 * static_cast<size_t>(i) + d] =
                pt(points, n[0])[d] + t * (pt(points, n[1])[d] - pt(points, n[0])[d]);
        }
      } else if (n.size() == 3) {
        for (int32_t i = 1; i <= c; ++i)
          entries[3 * static_cast<size_t>(i)] = static_cast<float>(i) / static_cast<float>(c + 1);
        const int32_t triple[3] = {n[0], n[2], n[1]};
        edgepoints(points, triple, c, entries.data());
      } else {
        std::vector<float> all(3 * (static_cast<size_t>(c) + 3), 0.0f);
        curveedgepoints({.points = points, .nodes = n.data(),
                         .nodecount = static_cast<int32_t>(n.size()), .count = c,
                         .out = all.data()});
        std::copy(all.begin() + 6, all.begin() + 6 + 3 * c, entries.begin() + 3);
      }
      for (int32_t i = 1; i <= c; ++i) {
        out.insert(out.end(), entries.begin() + 3 * i, entries.begin() + 3 * i + 3);
        param.push_back((run + lengths[e] * static_cast<float>(i) / static_cast<float>(c + 1)) / total);
      }
    }
    run += lengths[e];
  }
  const int32_t last = std::abs(side.entries.back());
  out.insert(out.end(), pt(points, last), pt(points, last) + 3);
  param.push_back(1.0f);
}

void reverseside(std::vector<float>& out, std::vector<float>& param) {
  const size_t n = param.size() - 1;
  for (size_t i = 1, j = n; i < j; ++i, --j) {
    std::swap_ranges(out.begin() + 3 * i, out.begin() + 3 * i + 3, out.begin() + 3 * j);
    std::swap(param[i], param[j]);
  }
  for (size_t i = 1; i <= n; ++i) param[i] = 1.0f - param[i];
}

}  // namespace

int32_t polygonclosing(const int32_t* row, int32_t rowlength) {
  if (rowlength < 6 || row[4] <= 0) return -1;
  for (int32_t w = 5; w < rowlength; ++w)
    if (row[w] == 0 || std::abs(row[w]) == row[4]) return w;
  return -1;
}

void cornerangles(const int32_t* row, int32_t closing, const float* points,
                  std::vector<int32_t>& corners, std::vector<float>& angles) {
  std::vector<int32_t> pos{4};
  for (int32_t w = 5; w < closing; ++w)
    if (row[w] > 0) pos.push_back(w);
  corners.clear();
  angles.clear();
  const size_t n = pos.size();
  for (size_t i = 1; i < n; ++i) {
    const float* p = pt(points, row[pos[i]]);
    const float* prev = pt(points, row[pos[i - 1]]);
    const float* next = pt(points, row[i + 1 < n ? pos[i + 1] : 4]);
    const float ax = prev[0] - p[0], ay = prev[1] - p[1];
    const float bx = next[0] - p[0], by = next[1] - p[1];
    const float la = std::sqrt(ax * ax + ay * ay), lb = std::sqrt(bx * bx + by * by);
    float angle;
    if (la < 1e-10f || lb < 1e-10f) {
      angle = 1000.0f;
    } else {
      const float cross = ay * bx - ax * by;
      const float dot = ax * bx + ay * by;
      const float sine = cross / (la * lb);
      if (std::fabs(dot) / (la * lb) < 0.01f) {
        angle = cross < 0 ? 270.0f : 90.0f;
      } else if (std::fabs(sine) < 0.01f) {
        angle = 180.0f;
      } else {
        const float A = std::asin(std::clamp(sine, -1.0f, 1.0f)) * 180.0f / 3.14159f;
        angle = dot < 0 ? 180.0f - A : A;
        if (sine < 0) angle += 360.0f;
      }
    }
    corners.push_back(pos[i]);
    angles.push_back(angle);
  }
}

int32_t cornersbyangle(int32_t* row, int32_t closing, const float* points) {
  std::vector<int32_t> corners;
  std::vector<float> angles;
  cornerangles(row, closing, points, corners, angles);
  if (corners.size() < 3) return 1;
  std::vector<size_t> order(corners.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return angles[a] < angles[b]; });
  std::vector<size_t> chosen(order.begin(), order.begin() + 3);
  std::sort(chosen.begin(), chosen.end());
  for (int32_t i = 0; i < 3; ++i) row[closing + 2 + i] = row[corners[chosen[i]]];
  return 0;
}

int32_t patchsides(const int32_t* row, int32_t closing, const int32_t* record, PatchSide* sides) {
  const int32_t first = row[4];
  const int32_t designated[3] = {row[closing + 2], row[closing + 3], row[closing + 4]};
  if (designated[0] < 1 || designated[1] < 1 || designated[2] < 1) return 1;
  for (int32_t s = 0; s < 4; ++s) sides[s] = PatchSide{};
  int32_t s = 0, edge = 0, running = 0;
  sides[0].entries.push_back(first);
  for (int32_t w = 5; w <= closing; ++w) {
    const int32_t v = w == closing ? first : row[w];
    sides[s].entries.push_back(v);
    if (static_cast<int32_t>(sides[s].entries.size()) > kPatchSideEntries) return 2;
    if (v < 0) continue;
    // An edge ends here.
    if (++edge > 10) return 2;
    const int32_t c = std::max(record[edge], 0);
    sides[s].edgecounts.push_back(c);
    running += c + 1;
    if ((s < 3 && v == designated[s]) || w == closing) {
      sides[s].count = running - 1;
      running = 0;
      if (w == closing) break;
      ++s;
      sides[s].entries.push_back(v);
    }
  }
  // Every side must end at its corner: the walk must have met all three corners in order.
  return s == 3 ? 0 : 1;
}

void subdividepolygon(LocalPolygonMesh& polygon, std::vector<int32_t>& rows,
                      std::vector<float>& destcoords) {
  const float* points = polygon.points;
  int32_t* row = polygon.row;
  const int32_t* record = polygon.record;
  const int32_t rowwidth = polygon.rowwidth;
  int32_t &elemcount = polygon.elemcount, &nodecount = polygon.nodecount;
  elemcount = 0;
  nodecount = 0;
  const int32_t closing = polygonclosing(row, 45);
  if (closing < 0 || closing + 4 >= 45) return;
  if (row[closing + 4] < 1 && cornersbyangle(row, closing, points) != 0) return;
  PatchSide sides[4];
  const int32_t status = patchsides(row, closing, record, sides);
  if (status == 2) {
    elemcount = -1;  // does not fit the side lists
    return;
  }
  if (status != 0) return;
  const int32_t S1 = sides[0].count, S2 = sides[1].count;
  if (S1 != sides[2].count || S2 != sides[3].count || S1 < 0 || S2 < 0) return;

  std::vector<float> p[4], t[4];
  for (int32_t s = 0; s < 4; ++s) sidepoints(points, sides[s], p[s], t[s]);
  reverseside(p[2], t[2]);
  reverseside(p[3], t[3]);
  for (int32_t s = 0; s < 4; ++s)
    if (static_cast<int32_t>(t[s].size()) - 1 != (s % 2 == 0 ? S1 + 2 : S2 + 2)) return;

  const int32_t nu = S1 + 2, nv = S2 + 2;
  const int32_t count = nu * nv;
  std::vector<float> grid(3 * (static_cast<size_t>(count) + 1), 0.0f);
  std::vector<int32_t> lines(3 * (static_cast<size_t>(count) + 1), 0);
  for (int32_t r = 1; r <= nv; ++r) {
    for (int32_t k = 0; k < nu; ++k) {
      const int32_t node = (r - 1) * nu + k + 1;
      const float u1 = t[0][k + 1], u3 = t[2][k + 1], v4 = t[3][r], v2 = t[1][r];
      grid[3 * size_t(node)] = u1 + static_cast<float>(r - 1) / static_cast<float>(S2 + 1) * (u3 - u1);
      grid[3 * size_t(node) + 1] = v4 + static_cast<float>(k) / static_cast<float>(S1 + 1) * (v2 - v4);
      lines[3 * size_t(node)] = k + 1;
      lines[3 * size_t(node) + 1] = r;
    }
  }
  float corners[12];
  std::copy(pt(points, row[4]), pt(points, row[4]) + 3, corners);
  std::copy(pt(points, row[closing + 2]), pt(points, row[closing + 2]) + 3, corners + 3);
  std::copy(pt(points, row[closing + 3]), pt(points, row[closing + 3]) + 3, corners + 6);
  std::copy(pt(points, row[closing + 4]), pt(points, row[closing + 4]) + 3, corners + 9);
  coonsinterpolate({.e1 = p[0].data(), .e2 = p[1].data(), .e3 = p[2].data(), .e4 = p[3].data(),
                    .corners = corners, .lineindex = lines.data(), .count = count,
                    .points = grid.data()});
  // The boundary rows are the side points themselves.
  for (int32_t k = 0; k < nu; ++k) {
    std::copy(p[0].begin() + 3 * (k + 1), p[0].begin() + 3 * (k + 2), grid.begin() + 3 * (k + 1));
    std::copy(p[2].begin() + 3 * (k + 1), p[2].begin() + 3 * (k + 2),
              grid.begin() + 3 * ((nv - 1) * nu + k + 1));
  }
  for (int32_t r = 1; r <= nv; ++r) {
    std::copy(p[3].begin() + 3 * r, p[3].begin() + 3 * (r + 1), grid.begin() + 3 * ((r - 1) * nu + 1));
    std::copy(p[1].begin() + 3 * r, p[1].begin() + 3 * (r + 1), grid.begin() + 3 * ((r - 1) * nu + nu));
  }
  if (destcoords.size() < grid.size()) destcoords.resize(grid.size(), 0.0f);
  std::copy(grid.begin() + 3, grid.end(), destcoords.begin() + 3);
  nodecount = count;

  const int32_t ne = (S1 + 1) * (S2 + 1);
  if (rows.size() < (static_cast<size_t>(ne) + 1) * rowwidth)
    rows.resize((static_cast<size_t>(ne) + 1) * rowwidth, 0);
  int32_t e = 0;
  for (int32_t j = 0; j <= S2; ++j) {
    for (int32_t i = 0; i <= S1; ++i) {
      int32_t* r = rows.data() + static_cast<size_t>(++e) * rowwidth;
      std::fill(r + 1, r + rowwidth, 0);
      r[1] = 40;
      r[4] = j * nu + i + 1;
      r[5] = j * nu + i + 2;
      r[6] = (j + 1) * nu + i + 2;
      r[7] = (j + 1) * nu + i + 1;
    }
  }
  elemcount = ne;
}
