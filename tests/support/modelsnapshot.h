// What a command may change of the model, copied: the structures, the load tables, the
// result store with the scalar and vector field settings, the coordinate systems, layers,
// graphic texts, the view and the plot settings. A refused command leaves all of it as it
// was (equalsnow); the test that refuses it takes a snapshot first.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <list>
#include <string>
#include <vector>

#include "cpprout/graphics/graphictexts.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/view.h"
#include "cpprout/loads/state.h"
#include "cpprout/model/coorsys.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"
#include "cpprout/post/state.h"
#include "cpprout/vdafs/state.h"

// What a structure file keeps of a container, and the arrays an undo must bring back.
struct Contents {
  int32_t elemcount = 0, nodecount = 0;
  std::vector<std::vector<int32_t>> rows;  // words 0 .. row width - 1 of each element
  std::vector<float> coords;
  std::vector<int32_t> nodeids, colours, layers, subdiv;
  std::vector<int32_t> elemsets[3], nodesets[3];
  bool operator==(const Contents&) const = default;
};
inline Contents contents(const StructureContainer& s) {
  Contents c;
  if (!s.hasrows()) return c;
  c.elemcount = s.elemcount;
  c.nodecount = s.nodecount;
  for (int32_t e = 1; e <= s.elemcount; ++e) c.rows.emplace_back(s.row(e), s.row(e) + s.rowwidth);
  c.coords.assign(s.coords.begin() + 3, s.coords.begin() + 3 * (s.nodecount + 1));
  c.nodeids.assign(s.nodeids.begin() + 1, s.nodeids.begin() + s.nodecount + 1);
  c.colours.assign(s.elemcolor.begin() + 1, s.elemcolor.begin() + s.elemcount + 1);
  c.layers.assign(s.elemlayer.begin() + 1, s.elemlayer.begin() + s.elemcount + 1);
  if (!s.subdivrecords.empty())
    c.subdiv.assign(s.subdivrecords.begin() + kSubdivRecordWords,
                    s.subdivrecords.begin() + kSubdivRecordWords * (s.elemcount + 1));
  for (int k = 0; k < 3; ++k) {
    c.elemsets[k] = s.elemsets[k];
    c.nodesets[k] = s.nodesets[k];
  }
  return c;
}

// The records 1..count of a load table with their lists: what the load file keeps of it.
template <typename Table>
bool samerecords(const Table& a, const Table& b) {
  if (a.count != b.count) return false;
  for (int32_t r = 1; r <= a.count; ++r)
    if (a.records[r] != b.records[r]) return false;
  return true;
}
inline bool samenodeloads(const NodeLoadTable& a, const NodeLoadTable& b) {
  if (!samerecords(a, b)) return false;
  for (int32_t r = 1; r <= a.count; ++r)
    if (a.values[r] != b.values[r] || a.nodelists[r] != b.nodelists[r]) return false;
  return true;
}
inline bool samerestrictions(const RestrictionTable& a, const RestrictionTable& b) {
  if (!samerecords(a, b)) return false;
  for (int32_t r = 1; r <= a.count; ++r)
    if (a.nodelists[r] != b.nodelists[r]) return false;
  return true;
}
inline bool sameelemloads(const ElementLoadTable& a, const ElementLoadTable& b) {
  if (!samerecords(a, b)) return false;
  for (int32_t r = 1; r <= a.count; ++r)
    if (a.values[r] != b.values[r] || a.idlists[r] != b.idlists[r] || a.forcelists[r] != b.forcelists[r])
      return false;
  return true;
}
inline bool samesections(const CrossSectionTable& a, const CrossSectionTable& b) {
  if (!samerecords(a, b)) return false;
  for (int32_t r = 1; r <= a.count; ++r)
    if (a.valuelists[r] != b.valuelists[r] || a.elemlists[r] != b.elemlists[r]) return false;
  return true;
}
inline std::vector<MaterialRecord> materials() {
  std::vector<MaterialRecord> out;
  for (const auto& m : materialtab)
    if (m) out.push_back(*m);
  return out;
}

// Everything the load file stores, copied.
struct LoadSnapshot {
  NodeLoadTable nodeloads = nodeloadtab;
  RestrictionTable restrictions = restrictiontab;
  ElementLoadTable elemloads = elemloadtab;
  CrossSectionTable sections = crosssectiontab;
  std::vector<MaterialRecord> mats = materials();
  bool equalsnow() const {
    return samenodeloads(nodeloads, nodeloadtab) && samerestrictions(restrictions, restrictiontab) &&
           sameelemloads(elemloads, elemloadtab) && samesections(sections, crosssectiontab) && mats == materials();
  }
};

// The selection flags of a container's elements and nodes (from 1).
struct Selections {
  std::vector<int32_t> elements, nodes;
  bool operator==(const Selections&) const = default;
};
inline Selections selections(const StructureContainer& s) {
  Selections out;
  if (!s.hasrows()) return out;
  const auto take = [](const std::vector<int32_t>& v, int32_t n) {
    return std::vector<int32_t>(v.begin() + std::min<size_t>(1, v.size()), v.begin() + std::min<size_t>(n + 1, v.size()));
  };
  out.elements = take(s.elemselect, s.elemcount);
  out.nodes = take(s.nodeselect, s.nodecount);
  return out;
}

// The model as a command may change it; what differs is named by differences().
struct ModelSnapshot {
  Contents macro = contents(macrostruct);
  Contents fe = contents(festruct);
  Selections macroselected = selections(macrostruct), feselected = selections(festruct);
  StructType current = currentstructtype;
  CoordSystemTable systems = coorsystab;
  std::array<LayerEntry, kLayerSlots> layers = layerarray();
  LoadSnapshot loads{};
  PostStore results = poststore;
  ScalarFieldState scalar = scalarstate;
  VectorFieldState vector = vectorstate;
  std::list<GraphicText> texts = textlist;
  ViewRecord view = currentview ? *currentview : ViewRecord{};
  PlotParams plot = plotparams;
  int32_t vdafsentities = vdastore.count;

  static std::array<LayerEntry, kLayerSlots> layerarray() {
    std::array<LayerEntry, kLayerSlots> a{};
    std::memcpy(a.data(), layertab, sizeof layertab);
    return a;
  }
  // The parts that differ now ("" when none does); the selections only with selected.
  std::string differences(bool selected = true) const {
    std::string d;
    const auto note = [&d](bool same, const char* what) {
      if (!same) d += std::string(d.empty() ? "" : ", ") + what;
    };
    note(macro == contents(macrostruct), "macro structure");
    note(fe == contents(festruct), "FE structure");
    if (selected) {
      note(macroselected == selections(macrostruct), "macro selection");
      note(feselected == selections(festruct), "FE selection");
    }
    note(current == currentstructtype, "current structure");
    note(systems == coorsystab, "coordinate systems");
    note(std::memcmp(layers.data(), layertab, sizeof layertab) == 0, "layers");
    note(loads.equalsnow(), "loads");
    note(results == poststore, "results");
    note(scalar == scalarstate, "scalar field");
    note(vector == vectorstate, "vector field");
    note(texts == textlist, "graphic texts");
    note(view == (currentview ? *currentview : ViewRecord{}), "view");
    note(plot == plotparams, "plot settings");
    note(vdafsentities == vdastore.count, "VDAFS entities");
    return d;
  }
};
