#include "cpprout/loads/loadplots.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/plottednodes.h"
#include "cpprout/graphics/primitives.h"
#include "cpprout/graphics/services.h"
#include "cpprout/graphics/state.h"
#include "cpprout/loads/loadtables.h"
#include "cpprout/loads/loadvector.h"
#include "cpprout/loads/state.h"
#include "cpprout/model/state.h"

namespace {

float length3(const float* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

void addarrow(std::vector<float>& segs, const float* from, const float* v, float factor) {
  for (int k = 0; k < 3; ++k) segs.push_back(from[k]);
  for (int k = 0; k < 3; ++k) segs.push_back(from[k] + factor * v[k]);
}

// The record's node list, its system, increment and the six pass values.
struct RecordData {
  std::vector<int32_t> ids;
  int32_t system = 0;
  int32_t increment = 0;
  float values[6] = {};
  float scale = 1.0f;
};

bool recorddata(const NodeLoadSetPlot& p, RecordData& d, float vectorlength) {
  if (p.table == 2) {
    const RestrictionTable& t = restrictiontab;
    if (p.record < 1 || p.record > std::min(t.count, t.capacity)) return false;
    const Restriction& r = t.records[p.record];
    const int32_t n = std::clamp<int32_t>(r[6], 0, static_cast<int32_t>(t.nodelists[p.record].size()));
    d.ids.assign(t.nodelists[p.record].begin(), t.nodelists[p.record].begin() + n);
    d.system = r[4];
    d.increment = r[5];
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", r[3]);
    for (int32_t k = 0; k < 6; ++k)
      d.values[k] = std::strchr(digits, '1' + k) != nullptr ? vectorlength : 0.0f;
    if (p.components46)
      for (int32_t k = 0; k < 3; ++k) d.values[k] = d.values[k + 3];
    return true;
  }
  const NodeLoadTable& t = nodeloadtab;
  if (p.record < 1 || p.record > std::min(t.count, t.capacity)) return false;
  const NodeLoad& r = t.records[p.record];
  const int32_t n = std::clamp<int32_t>(r[1], 0, static_cast<int32_t>(t.nodelists[p.record].size()));
  d.ids.assign(t.nodelists[p.record].begin(), t.nodelists[p.record].begin() + n);
  d.system = r[2];
  d.increment = r[3];
  for (int32_t k = 0; k < 6; ++k) d.values[k] = t.values[p.record][k];
  d.scale = t.values[p.record][3];
  return true;
}

// Draws segments (0-based, six floats each) into the named list, then forgets the name.
void drawsegments(const char* name, const std::vector<float>& segs, int32_t colour, int32_t width) {
  const int32_t n = static_cast<int32_t>(segs.size() / 6);
  if (n == 0) return;
  std::vector<float> one(6, 0.0f);  // segment 0 unused
  one.insert(one.end(), segs.begin(), segs.end());
  drawcolour = colour;
  setlistname(name);
  plotsegments({.points = one.data(), .first = 1, .last = n, .markercolour = 0, .width = width, .mode = 0});
  setlistname("");
}

// Value labels at the arrow tips (font slot 1) into the named list.
void drawlabels(const char* name, const std::vector<float>& segs, const std::vector<float>& values,
                int32_t digits) {
  const int32_t n = static_cast<int32_t>(segs.size() / 6);
  if (n == 0 || digits < 0) return;
  std::vector<float> tips(3, 0.0f), labels(1, 0.0f);
  for (int32_t k = 0; k < n; ++k) {
    for (int32_t d = 0; d < 3; ++d) tips.push_back(segs[6 * k + 3 + d]);
    labels.push_back(values[static_cast<size_t>(k)]);
  }
  const int32_t font = currentfont;
  currentfont = 1;
  plotnumbers({.points = tips.data(), .count = n, .fvalues = labels.data(), .floats = 1,
               .decimals = digits, .name = name});
  currentfont = font;
}

}  // namespace

LoadArrows nodeloadarrows(const NodeLoadSetPlot& p, const int32_t* shown) {
  LoadArrows out;
  const float vectorlength = p.vectorlength > 0.0f ? p.vectorlength : 1.0f;
  RecordData d;
  if (!recorddata(p, d, vectorlength) || d.ids.empty()) return out;
  const StructureContainer& s = festruct;
  // Node loads: one pass along the scaled load.
  std::vector<std::array<float, 3>> passes;
  std::vector<int32_t> axes;
  if (p.table == 2) {
    for (int32_t k = 0; k < 3; ++k) {
      if (d.values[k] == 0.0f) continue;
      std::array<float, 3> v{0.0f, 0.0f, 0.0f};
      v[static_cast<size_t>(k)] = d.values[k];
      passes.push_back(v);
      axes.push_back(k);
    }
  } else {
    std::array<float, 3> v{d.values[0] * d.scale, d.values[1] * d.scale, d.values[2] * d.scale};
    out.label = length3(v.data());
    if (p.commonfactor != 0.0f) {
      for (float& c : v) c *= p.commonfactor;
    } else {
      const float l = length3(v.data());
      if (l == 0.0f) return out;
      for (float& c : v) c *= vectorlength / l;
    }
    passes.push_back(v);
    axes.push_back(-1);
  }
  std::vector<int32_t> positions = d.ids;
  IdLookupCache cache;
  mapfenodeids(positions.data(), static_cast<int32_t>(positions.size()), cache);
  for (size_t pass = 0; pass < passes.size(); ++pass) {
    ArrowPass arrows;
    arrows.axis = axes[pass];
    for (size_t k = 0; k < positions.size(); ++k) {
      const int32_t v = positions[k];
      if (v < 1 || v > s.nodecount) continue;
      if (p.selectedonly && (v >= static_cast<int32_t>(s.nodeselect.size()) || s.nodeselect[v] <= 0)) continue;
      if (shown != nullptr && shown[v] <= 0) continue;
      const int32_t system = d.increment != 0 ? d.ids[k] + d.increment : d.system;
      float vec[3] = {passes[pass][0], passes[pass][1], passes[pass][2]};
      if (system > 0) {
        int32_t error = 0;
        transformloadvector(s.coord(v), vec, system, 0, error);
        if (error != 0) continue;
      }
      addarrow(arrows.segments, s.coord(v), vec, 1.0f);
    }
    out.passes.push_back(std::move(arrows));
  }
  return out;
}

void plotnodeloadset(const NodeLoadSetPlot& p) {
  NodeLoadSetPlot q = p;
  if (q.vectorlength <= 0.0f) q.vectorlength = 1.0f;
  RecordData d;
  if (!recorddata(q, d, q.vectorlength) || d.ids.empty()) return;
  const bool restriction = q.table == 2;
  std::string name = restriction ? "m_nodedata" : "m_loads";
  std::string labels = "m_num";
  if (!q.superimpose) {
    deletelistsprefix(name.c_str(), 1, 0);
    deletelistsprefix("m_num", 1, 1);
  } else {
    name += std::to_string(q.record) + std::to_string(q.components46);
    labels += std::to_string(q.record);
  }
  if (restriction) deletelistsprefix(name.c_str(), 1, 0);
  const StructureContainer& s = festruct;
  std::vector<int32_t> shown(static_cast<size_t>(std::max(s.nodecount, 0)) + 1, 0);
  if (markplottednodes(shown.data(), s.nodecount, 2) == 0) return;
  const LoadArrows arrows = nodeloadarrows(q, shown.data());
  for (const ArrowPass& pass : arrows.passes) {
    const std::string list = restriction ? name + std::to_string(pass.axis) : name;
    drawsegments(list.c_str(), pass.segments, q.colour, 3);
    if (!restriction)
      drawlabels(labels.c_str(), pass.segments,
                 std::vector<float>(pass.segments.size() / 6, arrows.label), q.digits);
  }
}

ForceArrows loadforcearrows(int32_t first, int32_t last, float vectorlength) {
  ForceArrows out;
  const ElementLoadTable& t = elemloadtab;
  const int32_t upto = std::min({std::max(first, last), t.count, t.capacity});
  std::vector<int32_t> ids;
  std::vector<const NodeForce*> forces;
  float largest = 0.0f;
  for (int32_t r = std::max(first, 1); r <= upto; ++r) {
    const std::vector<NodeForce>& list = t.forcelists[r];
    const int32_t n = std::clamp<int32_t>(t.records[r][12], 0, static_cast<int32_t>(list.size()));
    for (int32_t k = 0; k < n; ++k) {
      ids.push_back(static_cast<int32_t>(list[k].nodeid));
      forces.push_back(&list[k]);
      largest = std::max(largest, length3(list[k].force));
    }
  }
  if (ids.empty() || largest < 1e-10f) return out;
  IdLookupCache cache;
  mapfenodeids(ids.data(), static_cast<int32_t>(ids.size()), cache);
  const StructureContainer& s = festruct;
  const float factor = vectorlength / largest;
  for (size_t k = 0; k < ids.size(); ++k) {
    if (ids[k] < 1 || ids[k] > s.nodecount) continue;
    addarrow(out.segments, s.coord(ids[k]), forces[k]->force, factor);
    out.lengths.push_back(length3(forces[k]->force));
  }
  return out;
}

bool plotloadforces(int32_t first, int32_t last, float vectorlength, int32_t colour,
                    int32_t superimpose, int32_t digits) {
  const ElementLoadTable& t = elemloadtab;
  const int32_t upto = std::min({std::max(first, last), t.count, t.capacity});
  int32_t entries = 0;
  for (int32_t r = std::max(first, 1); r <= upto; ++r) entries += std::max(t.records[r][12], 0);
  if (entries == 0) return false;
  if (!superimpose) {
    const char* names[3] = {"m_fload1", "m_fload2", "m_num"};
    deletelistnames(names, 3, 0);
    deletelistsprefix("m_fload1", 1, 0);
    deletelistsprefix("m_fload2", 1, 1);
  }
  const ForceArrows arrows = loadforcearrows(first, last, vectorlength);
  const std::string name = "m_fload2_" + std::to_string(first);
  drawsegments(name.c_str(), arrows.segments, colour, 3);
  drawlabels("m_num", arrows.segments, arrows.lengths, digits);
  return true;
}

int32_t plotresultantarrow(const float* point, const float* resultant, float vectorlength) {
  const float l = length3(resultant);
  if (l < 1e-8f) return 0;
  std::vector<float> segs;
  addarrow(segs, point, resultant, vectorlength / l);
  drawsegments("m_fload2_r", segs, 3, 5);
  return 1;
}

void stipplepolygon(const float* points, int32_t count, int32_t outline, int32_t colour) {
  plothatchedpolygon(points, count, outline, colour);
}
