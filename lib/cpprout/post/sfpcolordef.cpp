// The Color def page of the scalar-field sheet (page 368, dialog 217): palette entries for
// the scalar-field plot, defined one by one, as a grey scale, a hue ramp, the result
// spectrum or an RGB ramp, and a range of entries shown as a colour bar.
#include <cstdio>
#include <string>

#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/numlist.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/palette.h"
#include "cpprout/post/colourclasses.h"
#include "cpprout/post/scalarfieldcmd.h"
#include "cpprout/post/scalarplot.h"
#include "cpprout/post/sfpages.h"
#include "cpprout/post/state.h"

namespace {

constexpr int32_t kPage = 368;
constexpr int32_t kModes = 5;
constexpr size_t kIndicesSize = 15;
constexpr size_t kDefinitionSize = 50;
// The numbers each mode takes, as the palette dialog's formulas take them: an index and
// r g b; first, count (and from, to: missing ones 0); first, count, hue, saturation,
// lightness end and start; first, count; first, count (and two colours: missing ones 0).
// And the palette entries to plot, first and count. Typed or replayed, fewer or more are
// refused, naming the choice and both counts.
constexpr ListCount kDefinitionFields[kModes] = {{"Index: ixc, r, g, b", 4, 4},
                                                 {"Grey scale: ixc1, m, bmin, bmax", 2, 4},
                                                 {"Linear distribution : ixc1, m, phi, r, bmin, bmax", 6, 6},
                                                 {"Postprocessing colors: ixc1, m", 2, 2},
                                                 {"Index range ixc1, m, r1, g1, b1, r2, g2, b2", 2, 8}};
constexpr ListCount kIndicesField{"Indices ixc1, m", 2, 2};

}  // namespace

ScalarPageColorDef* CmdScalarfield::colordefpage() const {
  return dynamic_cast<ScalarPageColorDef*>(page(368));
}

void ScalarPageColorDef::fill() {
  indicestext.clear();
  definitiontext.clear();
  mode = 1;
  writecontrols();
}

void ScalarPageColorDef::readcontrols() {
  if (runmode != 0) return;
  definitiontext = getctlnumbers(definitionedit, kDefinitionSize);
  indicestext = getctlnumbers(indicesedit, kIndicesSize);
  mode = getradioindex(modebuttons, kModes) + 1;
}

void ScalarPageColorDef::writecontrols() {
  setctltext(definitionedit, definitiontext.c_str());
  setctltext(indicesedit, indicestext.c_str());
  if (mode == 0) mode = 1;
  for (int32_t k = 0; k < kModes; ++k) setctlcheck(modebuttons[k], k + 1 == mode ? 1 : 0);
}

void ScalarPageColorDef::definecolours() {
  readcontrols();
  if (mode < 1 || mode > kModes || !listcount(definitiontext, kDefinitionFields[mode - 1])) return;
  int32_t v[8] = {};
  parseints(definitiontext.c_str(), v, 8);
  switch (mode) {
    case 1: paletteentry(v); break;
    case 2: palettegrey(v); break;
    case 3: palettehue(v); break;
    case 4: palettespectrum(v[0], v[1]); break;
    default: paletteramp(v); break;
  }
  if (mode >= 2) {
    indicestext = std::to_string(v[0]) + " " + std::to_string(v[1]);
    setctltext(indicesedit, indicestext.c_str());
  }
  writepageline(kPage, (JournalFields("$a _1 ") << mode << "_2 ").list(intlist(definitiontext)));
}

void ScalarPageColorDef::plotpalette() {
  readcontrols();
  int32_t v[2] = {};
  if (!listcount(indicestext, kIndicesField)) return;
  parseints(indicestext.c_str(), v, 2);
  ColorBarSettings& c = colorbarsettings;
  if (c.colourbarheight == 0) {
    c.colourbarx = 3;
    c.colourbary = 10;
    c.colourbarheight = 30;
  }
  showpaletterange(v[0], v[1]);
  writepageline(kPage, JournalFields("$f _1 ").list(intlist(indicestext)));
}

void ScalarPageColorDef::plot() {
  plotscalarfield();
  const int32_t k = scalarstate.plotkind;
  if (k != 8 && k != 9) writepageline(kPage, "$p ");
}

void ScalarPageColorDef::cancel() {
  if (runmode == 0 && scalarfieldcmd) scalarfieldcmd->close();
}

void ScalarPageColorDef::help() { showhelp(217); }

void ScalarPageColorDef::erase() { deletepostlists(); }

void ScalarPageColorDef::replay(JournalRecord& r, int32_t show, const PageBegin& begin) {
  // The line is read whole first: "$a" the mode and its numbers (their count is the
  // definition's own check, typed and replayed alike), "$f" the entries to plot, "$p"
  // nothing.
  const char* line = r.line();
  const char action = r.action();
  if (action != 'a' && action != 'f' && action != 'p') {
    refusepageline(line);
    return;
  }
  int32_t page = 0, m = 0;
  std::string numbers;
  r.group(0).values(page);
  if (action == 'a') {
    r.group(1).values(m).field("mode").required();
    r.group(2).list(numbers, kDefinitionSize - 1, true);
  } else if (action == 'f') {
    r.group(1).list(numbers, kIndicesSize - 1, kIndicesField, true);
  }
  if (!r.read()) return;
  if (action == 'a' && (m < 1 || m > kModes)) {
    refusepageline(line);
    return;
  }
  if (!begin()) return;
  runmode = show ? 2 : 1;
  fill();
  beginpagereplay("Farbdefinition: Farbwerte fuer Scalarfeldplot definieren",
                  "ColorDefinition: Define colors for scalarfield plot", show);
  if (action == 'a') {
    mode = m;
    definitiontext = numbers;
    definecolours();
  } else if (action == 'f') {
    indicestext = numbers;
    plotpalette();
  } else {
    plot();
  }
  if (show) writecontrols();
  runmode = 0;
}
