#include "cpprout/subdivision/preview.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/edgegeometry.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/primitives.h"
#include "cpprout/graphics/state.h"
#include "cpprout/model/state.h"
#include "cpprout/model/subdivrecord.h"
#include "cpprout/subdivision/edgecounts.h"
#include "cpprout/subdivision/refpointops.h"
#include "cpprout/model/splines.h"
#include "cpprout/subdivision/state.h"
#include "cpprout/subdivision/subdivcheck.h"

int32_t placeedgepoints(const float* points, int32_t np, int32_t kind, int32_t n, float q, float* out) {
  if (n < 1 || np < 2) return 0;
  if (q < 0.001f) q = 1.0f;
  if (kind != 2 && np > 2) {
    std::vector<float> in(3 * static_cast<size_t>(np + 1), 0.0f);
    std::copy(points, points + 3 * np, in.begin() + 3);
    std::vector<float> res(3 * static_cast<size_t>(n + 1), 0.0f);
    midside_on_curve(in.data(), np, res.data(), n, q);
    std::copy(res.begin() + 3, res.end(), out);
    return n;
  }
  const float* a = points;
  const float* b = points + 3 * (np - 1);
  double t = 0;
  const double f = 2.0 / ((n + 1.0) * (q + 1.0));
  for (int32_t k = 1; k <= n; ++k) {
    if (std::fabs(q - 1.0f) >= 0.001f) t += f + (k - 1) * (q - 1.0) * f / n;
    else t = static_cast<double>(k) / (n + 1);
    for (int c = 0; c < 3; ++c) out[3 * (k - 1) + c] = static_cast<float>(a[c] + t * (b[c] - a[c]));
  }
  return n;
}

int32_t polygonedges(const int32_t* row, int32_t rowlength, std::vector<std::vector<int32_t>>& edges) {
  edges.clear();
  const int32_t first = row[4];
  std::vector<int32_t> edge = {first, 0};
  for (int32_t w = 5; w < std::min(rowlength, 44); ++w) {
    const int32_t e = row[w] == 0 ? first : row[w];
    if (e < 0) {
      if (edge.size() < 11) edge.push_back(-e);
      continue;
    }
    edge[1] = e;
    edges.push_back(edge);
    edge = {e, 0};
    if (e == first) break;
  }
  return static_cast<int32_t>(edges.size());
}

namespace {

const float* pt(const StructureContainer& s, int32_t n) { return s.coord(std::abs(n)); }

void appendline(const StructureContainer& s, const std::vector<int32_t>& nodes, std::vector<float>& line) {
  line.clear();
  for (int32_t n : nodes) line.insert(line.end(), pt(s, n), pt(s, n) + 3);
}

bool chosen(const StructureContainer& s, int32_t e, int32_t choice) {
  if (choice == 4) return true;
  const std::vector<int32_t>& p = plotparams.plotted;
  const bool plotted = p.size() <= static_cast<size_t>(e) || p[static_cast<size_t>(e)] > 0;
  if (choice == 0) return plotted;
  return plotted && !s.elemselect.empty() && s.elemselect[static_cast<size_t>(e)] > 0;
}

}  // namespace

int32_t elementedgepoints(const StructureContainer& s, int32_t e, std::vector<float>& out) {
  const int32_t* row = s.row(e);
  const int32_t type = row[1];
  const size_t before = out.size();
  const int32_t* rec = s.subdivrecords.data() + static_cast<size_t>(e) * kSubdivRecordWords;
  std::vector<float> line, pts;
  if (type > 100) {
    std::vector<EdgeDivision> d;
    elementedgedivisions(row, s.rowwidth, rec, d);
    std::vector<std::vector<int32_t>> edges;
    const int32_t n = polygonedges(row, s.rowwidth, edges);
    for (int32_t k = 0; k < static_cast<int32_t>(d.size()); ++k) {
      const EdgeDivision& x = d[static_cast<size_t>(k)];
      if (x.count <= 0) continue;
      std::vector<int32_t> nodes = {x.a};
      if (k < n) {
        const std::vector<int32_t>& g = edges[static_cast<size_t>(k)];
        nodes.insert(nodes.end(), g.begin() + 2, g.end());
      }
      nodes.push_back(x.b);
      appendline(s, nodes, line);
      pts.assign(3 * static_cast<size_t>(x.count), 0.0f);
      placeedgepoints(line.data(), static_cast<int32_t>(nodes.size()), nodes.size() > 2 ? 25 : 2,
                      x.count, x.ratio / 1000.0f, pts.data());
      out.insert(out.end(), pts.begin(), pts.end());
    }
    return static_cast<int32_t>((out.size() - before) / 3);
  }
  std::vector<EdgeDivision> d;
  const int32_t n = elementedgedivisions(row, s.rowwidth, rec, d);
  const bool surface = type / 10 == 3 || type / 10 == 4;
  int32_t counts[kEdgeStoreEdges] = {};
  EdgePointStore store{};
  const bool curved = type % 10 != 0 && surface;
  if (curved) curvededges(row, s.rowwidth, counts, s.coords.data(), store, 0);
  std::vector<float> rp, rpos;
  std::vector<int32_t> rflags;
  for (int32_t k = 0; k < n; ++k) {
    const EdgeDivision& x = d[static_cast<size_t>(k)];
    if (x.count <= 0) continue;
    if (surface && k < type / 10 && refpointnodes(e, k + 1, rp, rpos, rflags) > 0) {
      out.insert(out.end(), rp.begin(), rp.end());
      continue;
    }
    if (curved && k < kEdgeStoreEdges && counts[k] >= 2) {
      line.assign(&store[k][0][0], &store[k][0][0] + 3 * std::min(counts[k], kEdgeStorePoints));
    } else {
      appendline(s, {x.a, x.b}, line);
    }
    const int32_t np = static_cast<int32_t>(line.size() / 3);
    pts.assign(3 * static_cast<size_t>(x.count), 0.0f);
    placeedgepoints(line.data(), np, np > 2 ? 25 : 2, x.count, x.ratio / 1000.0f, pts.data());
    out.insert(out.end(), pts.begin(), pts.end());
  }
  return static_cast<int32_t>((out.size() - before) / 3);
}

PreviewPicture previewpicture(int32_t faulty, int32_t choice, int32_t numbers) {
  PreviewPicture pic;
  StructureContainer& s = macrostruct;
  if (s.subdivrecords.empty() || !s.hasrows()) return pic;
  abortflag = 0;
  if (refpoints.count > 0) forcerefpointcounts(-1);
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    const int32_t* row = s.row(e);
    const int32_t type = row[1];
    if (type < 20 || !chosen(s, e, choice)) continue;
    if (abortflag) {
      msgid(63300);
      pic.aborted = true;
      return pic;
    }
    elementedgepoints(s, e, pic.points);
    if (type >= 30) {
      const float* k = pt(s, row[4]);
      const float* l = pt(s, row[5]);
      int32_t m = type / 10 == 3 || type / 10 == 6 ? row[6] : row[7];
      if (type > 100) {
        std::vector<std::vector<int32_t>> edges;
        if (polygonedges(row, s.rowwidth, edges) > 0) m = edges.back()[0];
      }
      const float* mm = pt(s, m);
      float o[3];
      for (int c = 0; c < 3; ++c) o[c] = k[c] + 0.05f * (l[c] - k[c]) + 0.05f * (mm[c] - k[c]);
      for (const float* far : {l, mm}) {
        pic.markers.insert(pic.markers.end(), o, o + 3);
        for (int c = 0; c < 3; ++c) pic.markers.push_back(o[c] + 0.3f * (far[c] - k[c]));
      }
    }
    const int32_t target = s.subdivrecord(e)[kRecPattern] / 100;
    if (numbers && target > 1) {
      const int32_t corners = std::max(1, std::min(type > 100 ? 1 : type / 10 == 6 ? 6 : type / 10 == 8 ? 8 : type / 10 == 2 ? 2 : type / 10 == 3 ? 3 : 4, s.rowwidth - 4));
      float c[3] = {0, 0, 0};
      for (int32_t q = 0; q < corners; ++q)
        for (int a = 0; a < 3; ++a) c[a] += pt(s, row[4 + q])[a] / static_cast<float>(corners);
      pic.centres.insert(pic.centres.end(), c, c + 3);
      pic.numbers.push_back(target);
    }
  }
  if (faulty && checksubdivision(0) > 0) {
    const StructureContainer& f = scratchstruct;
    for (int32_t k = 1; k <= f.elemcount; ++k) {
      pic.faulty.insert(pic.faulty.end(), f.coord(f.row(k)[4]), f.coord(f.row(k)[4]) + 3);
      pic.faulty.insert(pic.faulty.end(), f.coord(f.row(k)[5]), f.coord(f.row(k)[5]) + 3);
    }
  }
  return pic;
}

void midnodes(int32_t faulty, int32_t choice, int32_t numbers) {
  deletelists("eltemp", 1, 0);
  if (macrostruct.subdivrecords.empty()) return;
  const PreviewPicture pic = previewpicture(faulty, choice, numbers);
  const int32_t n = static_cast<int32_t>(pic.points.size() / 3);
  std::vector<float> points(3, 0.0f);
  points.insert(points.end(), pic.points.begin(), pic.points.end());
  plotpoints("m_munt", 1, points.data(), nullptr, n, 1, 0.0f);
  const int32_t segs = static_cast<int32_t>(pic.markers.size() / 6);
  if (segs > 0) {
    std::vector<float> ends(3, 0.0f);
    ends.insert(ends.end(), pic.markers.begin(), pic.markers.end());
    std::vector<int32_t> pairs;
    for (int32_t k = 1; k <= 2 * segs; ++k) pairs.push_back(k);
    plotnodepairs({.points = ends.data(), .nodes = pairs.data(), .count = 2 * segs, .colour = 1,
                   .width = 1, .name = "m_munt", .mode = 0});
  }
  const int32_t bad = static_cast<int32_t>(pic.faulty.size() / 6);
  if (bad > 0) {
    std::vector<float> ends(3, 0.0f);
    ends.insert(ends.end(), pic.faulty.begin(), pic.faulty.end());
    std::vector<int32_t> pairs;
    for (int32_t k = 1; k <= 2 * bad; ++k) pairs.push_back(k);
    plotnodepairs({.points = ends.data(), .nodes = pairs.data(), .count = 2 * bad, .colour = 2,
                   .width = 2, .name = "m_munt", .mode = 0});
  }
  plotpoints("m_munt", -1, points.data(), nullptr, 0, 1, 1.0f);
  if (numbers && !pic.numbers.empty()) {
    std::vector<float> centres(3, 0.0f);
    centres.insert(centres.end(), pic.centres.begin(), pic.centres.end());
    std::vector<int32_t> values(1, 0);
    values.insert(values.end(), pic.numbers.begin(), pic.numbers.end());
    plotnumbers({.points = centres.data(), .count = static_cast<int32_t>(pic.numbers.size()),
                 .ivalues = values.data(), .name = "m_num"});
  }
}

void plotfaultyedges(int32_t first) {
  const StructureContainer& f = scratchstruct;
  if (first) opentemplist();
  for (int32_t k = 1; k <= f.elemcount; ++k)
    plotnodepolyline(f.coords.data(), f.row(k) + 4, 1, 0, 2, 1, "m_temp");
  plotnodepolyline(f.coords.data(), f.row(std::max(f.elemcount, 0)) + 4, 0, -1, 2, 1, "m_temp");
}
