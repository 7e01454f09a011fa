// What a session leaves that the replay of its journal must give again: the macro and FE
// structures (rows, coordinates, IDs, layers, colours, subdivision records), the load
// data, the coordinate systems, the view, the graphic texts, whether a PostScript page is
// open and the picture's display lists by name. A test takes it before and after an action
// and after the replay, and names the parts that differ.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <vector>

#include "cpprout/framework/state.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/view.h"
#include "cpprout/loads/state.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"

struct SessionState {
  // A structure as far as it is in use: counts, rows, coordinates, IDs, layers, colours
  // and subdivision records.
  struct Structure {
    int32_t elemcount = 0, nodecount = 0, rowwidth = 0;
    std::vector<int32_t> rows, ids, layers, colours, records;
    std::vector<float> coords;
    bool operator==(const Structure&) const = default;
  };
  Structure macro = take(macrostruct), fe = take(festruct);
  NodeLoadTable nodeloads = nodeloadtab;
  RestrictionTable restrictions = restrictiontab;
  ElementLoadTable elemloads = elemloadtab;
  CrossSectionTable sections = crosssectiontab;
  std::vector<std::optional<MaterialRecord>> materials = takematerials();
  CoordSystemTable systems = coorsystab;
  ViewRecord view = mainview;
  std::list<GraphicText> texts = textlist;
  std::vector<std::string> picture = takepicture();
  int32_t pageopen = postscriptmode;  // a PostScript page takes the pictures

  // The names of the parts that differ from other ("" when none does); the picture only
  // with withpicture set.
  std::string differences(const SessionState& o, bool withpicture = true) const {
    std::string d;
    const auto note = [&d](bool same, const std::string& name) {
      if (!same) d += (d.empty() ? "" : ", ") + name;
    };
    note(macro == o.macro, "macro structure");
    note(fe == o.fe, "FE structure");
    note(nodeloads == o.nodeloads, "node loads");
    note(restrictions == o.restrictions, "constraints");
    note(elemloads == o.elemloads, "element loads");
    note(sections == o.sections, "cross sections");
    note(materials == o.materials, "materials");
    note(systems == o.systems, "coordinate systems");
    note(view == o.view, "view");
    note(texts == o.texts, "graphic texts");
    note(pageopen == o.pageopen, "PostScript page");
    if (withpicture && picture != o.picture) note(false, "picture: " + joined(picture) + "/ " + joined(o.picture));
    return d;
  }

 private:
  static Structure take(const StructureContainer& s) {
    Structure t;
    t.elemcount = s.elemcount;
    t.nodecount = s.nodecount;
    t.rowwidth = s.rowwidth;
    if (s.hasrows() && s.elemcount > 0) {
      t.rows.assign(s.row(1), s.row(1) + static_cast<size_t>(s.elemcount) * s.rowwidth);
      const auto upto = [&s](const std::vector<int32_t>& v) {
        return std::vector<int32_t>(v.begin(), v.begin() + std::min<size_t>(v.size(), s.elemcount + 1));
      };
      t.layers = upto(s.elemlayer);
      t.colours = upto(s.elemcolor);
      t.records = s.subdivrecords;
    }
    if (s.nodecount > 0 && !s.coords.empty()) {
      t.coords.assign(s.coord(1), s.coord(1) + 3 * static_cast<size_t>(s.nodecount));
      t.ids.assign(s.nodeids.begin() + 1, s.nodeids.begin() + 1 + std::min<size_t>(s.nodeids.size() - 1, s.nodecount));
    }
    return t;
  }
  static std::vector<std::optional<MaterialRecord>> takematerials() {
    std::vector<std::optional<MaterialRecord>> m;
    for (const auto& r : materialtab) m.push_back(r ? std::optional<MaterialRecord>(*r) : std::nullopt);
    return m;
  }
  static std::vector<std::string> takepicture() {
    std::vector<std::string> names;
    for (const DisplayListEntry& e : glnames)
      if (e.name[0] != '\0') names.push_back(std::string(e.name) + (e.state == 0 ? "" : " (hidden)"));
    return names;
  }
  static std::string joined(const std::vector<std::string>& names) {
    std::string t;
    for (const std::string& n : names) t += n + " ";
    return t;
  }
};
