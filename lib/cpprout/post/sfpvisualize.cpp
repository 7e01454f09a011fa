// The Visualize page of the scalar-field sheet (page 364, dialog 216): the kind of picture
// of the scalar field and its options, copied into the plot settings, and the plot.
#include <cstdio>
#include <string>

#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/numberscan.h"
#include "cpprout/framework/numlist.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/plotstruct.h"
#include "cpprout/graphics/state.h"
#include "cpprout/post/scalarfieldcmd.h"
#include "cpprout/post/scalarplot.h"
#include "cpprout/post/sfpages.h"
#include "cpprout/post/state.h"

namespace {

constexpr int32_t kPage = 364;
constexpr int32_t kKinds = 14;
constexpr size_t kTextSize = 50;
// The numbers each list takes, typed or replayed; a number it lacks is 0 (the column chart
// keeps its settings with fewer than two).
constexpr ListCount kSectionField{"Sections", 0, 5};  // height, colour, direction x y z
constexpr ListCount kColumnField{"Columns", 0, 4};    // h, sf, ixc, l
constexpr ListCount kPlaneField{"Planes", 0, kSectionPlanes};
constexpr ListCount kBeamField{"Beams", 0, 5};        // height, plane x y z, colour
// The sections along an axis need one plane at least.
constexpr ListCount kPlanesNeeded{"Planes", 1, kSectionPlanes};

}  // namespace

ScalarPageVisualize* CmdScalarfield::visualizepage() const {
  return dynamic_cast<ScalarPageVisualize*>(page(364));
}

void ScalarPageVisualize::fill() {
  if (!fecurrent()) return;
  ScalarFieldState& sf = scalarstate;
  noisolines = 0;
  digits = 2;
  font = 2;
  deformed = 0;
  colourindex = 1;
  colouron = 1;
  intpoints = 0;
  nomeanvalue = 0;
  if (sf.isolinewidth == 0) sf.isolinewidth = 2;
  digits = sf.annotdigits;
  noisolines = sf.noisolines;
  colouron = sf.isocolouron;
  colourindex = sf.isocolour;
  font = sf.annotfont;
  // The deformation scale is shared with the vector field: the page shows the one in use.
  factor = vectorstate.multiplier;
  if (sf.columnsize <= 0.2f || sf.columnsize > 1.0f) sf.columnsize = 0.7f;
  // The texts of the page stay as they were typed or replayed, across pages and plots:
  // what another page showed in between takes none of them away. A text the page has not
  // had yet shows the value in use, exactly (two decimals where they give it back).
  if (columntext.empty() && sf.columnheight > 0)
    columntext = fieldtext(sf.columnheight, 2) + " " + fieldtext(sf.columnsize, 2);
  if (sectiontext.empty() && sf.sectionheight > 0)
    sectiontext = fieldtext(sf.sectionheight, 2) + " " + std::to_string(static_cast<int32_t>(sf.sectioncolour));
  writecontrols();
}

bool ScalarPageVisualize::readcontrols() {
  if (runmode == 0) {
    kind = getradioindex(kindbuttons, kKinds) + 1;
    noisolines = getctlcheck(noisolinescheck);
    colouron = getctlcheck(colourcheck);
    deformed = getctlcheck(deformedcheck);
    intpoints = getctlcheck(intpointscheck);
    nomeanvalue = getctlcheck(nomeancheck);
    plotparams.edgeangle = getctlint(angleedit);
    factor = getctlfloat(factoredit);
    colourindex = getctlint(colouredit);
    digits = getctlint(digitsedit);
    font = getctlint(fontedit);
    scalarstate.isolinewidth = getctlint(widthedit);
    columntext = getctlnumbers(columnedit, kTextSize);
    sectiontext = getctlnumbers(sectionedit, kTextSize);
    planetext = getctlnumbers(planeedit, kTextSize);
    beamtext = getctlnumbers(beamedit, kTextSize);
  }
  // Every list holds what its field takes, typed or replayed: one more refuses the whole
  // page, and nothing is applied.
  if (!listcount(sectiontext, kSectionField) || !listcount(columntext, kColumnField) ||
      !listcount(planetext, kPlaneField) || !listcount(beamtext, kBeamField))
    return false;
  apply();
  if (runmode == 0) writecontrols();
  return true;
}

void ScalarPageVisualize::apply() {
  ScalarFieldState& sf = scalarstate;
  sf.plotkind = kind;
  sf.noisolines = noisolines;
  sf.edgeson = plotparams.edgeangle > 1 ? 1 : 0;
  sf.annotdigits = digits;
  sf.annotfont = font;
  sf.isocolouron = colouron;
  sf.isocolour = colourindex;
  sf.intpointplot = intpoints;
  sf.nomeanvalue = nomeanvalue;
  float v[kSectionPlanes] = {};
  if (!beamtext.empty()) {
    parsefloats(beamtext.c_str(), v, 5);
    sf.beamheight = v[0];
    for (int32_t k = 0; k < 3; ++k) sf.beamplane[k] = v[k + 1];
    sf.beamcolour = static_cast<int32_t>(v[4]);
  } else {
    sf.beamplane[0] = sf.beamplane[1] = sf.beamplane[2] = 0.0f;
    sf.beamheight = 1.0f;
  }
  postmode = 1;
  if (!sectiontext.empty()) {
    parsefloats(sectiontext.c_str(), v, 5);
    sf.sectionheight = v[0];
    sf.sectioncolour = v[1];
    for (int32_t k = 0; k < 3; ++k) sf.sectiondir[k] = v[k + 2];
  }
  if (!columntext.empty() && parsefloats(columntext.c_str(), v, 4) >= 2) {
    sf.columnheight = v[0];
    sf.columnsize = v[1];
    sf.columncolour = static_cast<int32_t>(v[2]);
    sf.columnlight = static_cast<int32_t>(v[3]);
  }
  sf.planecount = 0;
  if (sf.plotkind >= 10 && sf.plotkind <= 12) {
    sf.planecount = parsefloats(planetext.c_str(), v, kSectionPlanes);
    for (int32_t k = 0; k < kSectionPlanes; ++k) sf.planevalues[k] = v[k];
  }
  sf.deformedplot = deformed;
  vectorstate.multiplier = factor;
}

void ScalarPageVisualize::writecontrols() {
  ScalarFieldState& sf = scalarstate;
  if (sf.plotkind == 0) sf.plotkind = 1;
  for (int32_t k = 0; k < kKinds; ++k) setctlcheck(kindbuttons[k], k + 1 == sf.plotkind ? 1 : 0);
  setctlcheck(noisolinescheck, noisolines);
  setctlcheck(colourcheck, colouron);
  setctlcheck(deformedcheck, deformed);
  setctlcheck(intpointscheck, intpoints);
  setctlcheck(nomeancheck, nomeanvalue);
  setctlfloat(factoredit, factor);
  setctlint(colouredit, colourindex);
  setctlint(digitsedit, digits);
  setctlint(fontedit, font);
  setctlint(widthedit, sf.isolinewidth);
  setctltext(columnedit, columntext.c_str());
  setctltext(sectionedit, sectiontext.c_str());
  setctltext(planeedit, planetext.c_str());
  setctltext(beamedit, beamtext.c_str());
  // The edge angle is shared with the plot dialog.
  if (plotstructcmd) setplotstructradios();
  showvisualizeangle();
}

void ScalarPageVisualize::showvisualizeangle() { setctlint(angleedit, plotparams.edgeangle); }

JournalFields ScalarPageVisualize::linefields() const {
  JournalFields fields("_1 ");
  fields << kind << noisolines << digits << font << deformed << colourindex << colouron << "_2 " << plotparams.edgeangle
         << factor << "_3 ";
  fields.list(floatlist(sectiontext)) << "_4 ";
  fields.list(floatlist(columntext)) << "_5 ";
  fields.list(floatlist(planetext)) << "_6 ";
  fields.list(floatlist(beamtext)) << "_7 " << intpoints << nomeanvalue << scalarstate.isolinewidth;
  return fields;
}

void ScalarPageVisualize::deactivate() {
  if (!readcontrols()) return;
  // What leaving the page applied reaches the plots of the other pages: it is journalled
  // (without a plot) unless the last line holds it.
  if (journalstate != JournalState::recording) return;
  const JournalFields fields = linefields();
  if (fields.text() == journalled) return;
  writepageline(kPage, JournalFields("$s ") << fields);
  journalled = fields.text();
}

void ScalarPageVisualize::plot() {
  if (!readcontrols()) return;
  const int32_t k = scalarstate.plotkind;
  // The sections along an axis need their planes: without one the picture would be empty.
  if (k >= 10 && k <= 12 && !listcount(planetext, kPlanesNeeded)) return;
  if (k != 8 && k != 9 && journalstate == JournalState::recording) {
    const JournalFields fields = linefields();
    journalled = fields.text();
    writepageline(kPage, fields);
  }
  plotscalarfield();
}

void ScalarPageVisualize::cancel() {
  if (runmode == 0 && scalarfieldcmd) scalarfieldcmd->close();
}

void ScalarPageVisualize::help() { showhelp(216); }

void ScalarPageVisualize::erase() { deletepostlists(); }

void ScalarPageVisualize::replay(JournalRecord& r, int32_t show, const PageBegin& begin) {
  // The line is read whole before the page's fill touches the settings: "$s" (what leaving
  // the page applied) or no action (a plot), the kind and its options, the edge angle and
  // the factor, the four lists, and (written since) int points, no mean value and the
  // isoline width. A group missing keeps its values; a missing list is empty.
  const char* line = r.line();
  if (r.action() != 0 && r.action() != 's') {
    refusepageline(line);
    return;
  }
  int32_t page = 0, angle = 0;
  int32_t head[7] = {1, 0, 0, 0, 0, 0, 0}, tail[3] = {};
  float f = 0;
  std::string texts[4];
  r.group(0).values(page);
  r.group(1).values(head[0], head[1], head[2], head[3], head[4], head[5], head[6]).field("kind and options");
  r.group(2).values(angle, f).field("edge angle, factor");
  r.group(3).list(texts[0], kTextSize - 1, kSectionField);
  r.group(4).list(texts[1], kTextSize - 1, kColumnField);
  r.group(5).list(texts[2], kTextSize - 1, kPlaneField);
  r.group(6).list(texts[3], kTextSize - 1, kBeamField);
  r.group(7).values(tail[0], tail[1], tail[2]).field("int points, no mean value, width");
  if (!r.read()) return;
  if (head[0] < 1 || head[0] > kKinds) {
    refusepageline(line);
    return;
  }
  if (!begin()) return;
  runmode = show ? 2 : 1;
  fill();
  beginpagereplay("Visualisierung: Art der Darstellung festlegen", "Visualize: Define kind of visualisation", show);
  if (r.has(1)) {
    kind = head[0];
    noisolines = head[1];
    digits = head[2];
    font = head[3];
    deformed = head[4];
    colourindex = head[5];
    colouron = head[6];
  }
  if (r.has(2)) {
    plotparams.edgeangle = angle;
    factor = f;
  }
  sectiontext = texts[0];
  columntext = texts[1];
  planetext = texts[2];
  beamtext = texts[3];
  if (r.has(7)) {
    intpoints = tail[0];
    nomeanvalue = tail[1];
    scalarstate.isolinewidth = tail[2];
  }
  apply();
  if (show) writecontrols();
  // "$s": what leaving the page applied; a line without action plots.
  if (r.action() == 0) plot();
  runmode = 0;
}
