// The Scalar values page of the scalar-field sheet (page 365, dialog 215): the colour
// classes of the scalar field, equal steps between two bounds or a list of limits with
// their colours, the colours outside the classes, and the value range of the node field
// overall and over the scalar-field element selection.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/numlist.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/post/colourclasses.h"
#include "cpprout/post/scalarfield.h"
#include "cpprout/post/scalarfieldcmd.h"
#include "cpprout/post/scalarplot.h"
#include "cpprout/post/sfpages.h"
#include "cpprout/post/state.h"

namespace {

constexpr int32_t kPage = 365;
constexpr int32_t kZeroColour = 65942;
constexpr size_t kTextSize = 80;
// The numbers each list takes, typed or replayed: the lower and upper bound and the number
// of classes (missing ones 0), up to 30 limits, a colour index per limit.
constexpr ListCount kEqualField{"Equal values", 0, 3};
constexpr ListCount kDiscreteField{"Discrete values", 0, kIndividualLimits};
constexpr ListCount kColoursField{"Color indices", 0, kIndividualLimits};

int32_t rangedecimals(float a, float b) { return decimalsforvalue(std::max(std::fabs(a), std::fabs(b))); }

std::string rangetext(float lo, float hi, int32_t d) {
  char buf[120];
  std::snprintf(buf, sizeof buf, "%.*f %.*f", d, static_cast<double>(lo), d, static_cast<double>(hi));
  return buf;
}

}  // namespace

ScalarPageValues* CmdScalarfield::valuespage() const {
  return dynamic_cast<ScalarPageValues*>(page(365));
}

ScalarPageValues::ScalarPageValues() {
  mode = 1;
  firstcolour = 20;
  belowcolour = 20;
  abovecolour = 40;
  novaluecolour = 10;
  zerocolour = 0;
}

void ScalarPageValues::fill() {
  if (!fecurrent()) return;
  ScalarFieldState& sf = scalarstate;
  if (sf.firstcolour == 0) sf.firstcolour = 20;
  if (sf.abovecolour == 0) sf.abovecolour = 2;
  firstcolour = sf.firstcolour;
  belowcolour = sf.belowcolour;
  abovecolour = sf.abovecolour;
  novaluecolour = sf.novaluecolour;
  discretetext.clear();
  colourtext.clear();
  showranges();
  mode = sf.classmode != 0 ? sf.classmode : 1;
  const int32_t d = rangedecimals(lowervalue, uppervalue);
  char buf[120];
  if (mode == 1) {
    if (sf.classcount == 0) sf.classcount = 20;
    std::snprintf(buf, sizeof buf, " %.*f %.*f %d", d, static_cast<double>(classbounds[0]), d,
                  static_cast<double>(classbounds[1]), sf.classcount);
    equaltext = buf;
  } else if (mode == 2) {
    const int32_t n = std::clamp(sf.limitcount, 0, kIndividualLimits);
    for (int32_t k = 0; k < n; ++k) {
      std::snprintf(buf, sizeof buf, " %.*f", d, static_cast<double>(sf.limitvalues[k]));
      discretetext += buf;
    }
    if (sf.limitcolourson)
      for (int32_t k = 0; k < n; ++k) colourtext += std::to_string(sf.limitcolours[k]) + " ";
  }
  writecontrols();
}

bool ScalarPageValues::readcontrols() {
  if (runmode == 0) {
    mode = getradioindex(modebuttons, 2) + 1;
    firstcolour = getctlint(firstedit);
    abovecolour = getctlint(aboveedit);
    belowcolour = getctlint(belowedit);
    novaluecolour = getctlint(novalueedit);
    zerocolour = getctlint(zeroedit);
    equaltext = getctlnumbers(equaledit, kTextSize);
    discretetext = getctlnumbers(discreteedit, kTextSize);
    colourtext = getctlnumbers(colouredit, kTextSize);
    if (zerocolour < -1) {
      refuse(kZeroColour, zerocolour);
      return false;
    }
  }
  // The lists of the mode hold what their fields take, typed or replayed.
  if (mode == 1 ? !listcount(equaltext, kEqualField)
                : !listcount(discretetext, kDiscreteField) || !listcount(colourtext, kColoursField))
    return false;
  apply();
  return true;
}

void ScalarPageValues::apply() {
  ScalarFieldState& sf = scalarstate;
  sf.classmode = mode;
  if (mode == 0) mode = 1;
  if (mode == 1) {
    float v[3] = {};
    parsefloats(equaltext.c_str(), v, 3);
    classbounds[0] = v[0];
    classbounds[1] = v[1];
    sf.classcount = std::max(static_cast<int32_t>(v[2]), 2);
    lowervalue = v[0];
    uppervalue = v[1];
  } else if (mode == 2) {
    sf.limitcount = parsefloats(discretetext.c_str(), sf.limitvalues, kIndividualLimits);
    // A colours text without a number counts as none, like a text too short to hold one.
    const int32_t n = colourtext.size() < 3 ? 0 : parseints(colourtext.c_str(), sf.limitcolours, kIndividualLimits);
    if (n == 0) {
      std::fill(sf.limitcolours, sf.limitcolours + kIndividualLimits, 0);
      sf.limitcolourson = 0;
    } else {
      sf.limitcolourson = 1;
      for (int32_t k = n; k < sf.limitcount; ++k) sf.limitcolours[k] = sf.limitcolours[k - 1] + 1;
    }
  }
  sf.belowcolour = belowcolour;
  sf.abovecolour = abovecolour;
  sf.firstcolour = firstcolour;
  sf.novaluecolour = novaluecolour;
  sf.zerocolour = zerocolour;
  buildcolourclasses();
  if (journalstate != JournalState::recording) return;
  const bool equal = mode == 1;
  JournalFields fields("$s _1 ");
  fields << firstcolour << belowcolour << novaluecolour << abovecolour << "_2 ";
  fields.list(floatlist(equal ? equaltext : "")) << "_3 ";
  fields.list(floatlist(equal ? "" : discretetext)) << "_4 ";
  fields.list(intlist(equal ? "" : colourtext)) << "_5 " << mode << zerocolour;
  writepageline(kPage, fields);
}

void ScalarPageValues::writecontrols() {
  const ScalarFieldState& sf = scalarstate;
  for (int32_t k = 0; k < 2; ++k) setctlcheck(modebuttons[k], k + 1 == mode ? 1 : 0);
  setctlint(belowedit, sf.belowcolour);
  setctlint(aboveedit, sf.abovecolour);
  setctlint(firstedit, sf.firstcolour);
  setctlint(novalueedit, sf.novaluecolour);
  setctlint(zeroedit, sf.zerocolour);
  setctltext(equaledit, equaltext.c_str());
  setctltext(discreteedit, discretetext.c_str());
  setctltext(colouredit, colourtext.c_str());
}

void ScalarPageValues::showranges() {
  if (nodefield.empty()) return;
  if (nodefieldlength <= 0) {
    nodescalarfield();
    if (nodefield.empty() || nodefieldlength <= 0) return;
  }
  FieldRange r;
  nodefieldrange(r);
  lowervalue = r.smallest;
  uppervalue = r.largest;
  const int32_t d = rangedecimals(r.smallest, r.largest);
  setctltext(overallrange, rangetext(r.smallest, r.largest, d).c_str());
  setctltext(selectionrange, rangetext(r.selsmallest, r.sellargest, d).c_str());
}

void ScalarPageValues::plot() {
  if (!readcontrols()) return;
  plotscalarfield();
  writepageline(kPage, "$p ");
}

void ScalarPageValues::plotlegend() {
  if (!readcontrols()) return;
  showlegend();
}

void ScalarPageValues::cancel() {
  if (runmode == 0 && scalarfieldcmd) scalarfieldcmd->close();
}

void ScalarPageValues::help() { showhelp(215); }

void ScalarPageValues::erase() { deletepostlists(); }

void ScalarPageValues::replay(JournalRecord& r, int32_t show, const PageBegin& begin) {
  // The line is read whole first: "$p" holds no group; "$s" the four colours, the three
  // lists and (written since) the mode and the zero colour. Lines of older files carry
  // neither the mode nor the zero colour: the texts are taken under the mode in force, and
  // exact zeros get colour 0.
  const char* line = r.line();
  const char action = r.action();
  if (action != 'p' && action != 's') {
    refusepageline(line);
    return;
  }
  int32_t page = 0, colours[4] = {}, tail[2] = {1, 0};
  std::string texts[3];
  r.group(0).values(page);
  if (action == 's') {
    r.group(1).values(colours[0], colours[1], colours[2], colours[3]).field("colours");
    r.group(2).list(texts[0], kTextSize - 1, kEqualField);
    r.group(3).list(texts[1], kTextSize - 1, kDiscreteField);
    r.group(4).list(texts[2], kTextSize - 1, kColoursField, true);
    r.group(5).values(tail[0], tail[1]).field("mode, zero colour");
  }
  if (!r.read()) return;
  if (tail[0] < 1 || tail[0] > 2 || tail[1] < -1) {
    refusepageline(line);
    return;
  }
  if (!begin()) return;
  runmode = show ? 2 : 1;
  fill();
  beginpagereplay("Scalarwerte: Wertebereich fuer Scalarfelplot festlegen",
                  "ScalarValues: Define scalar value area to be plotted", show);
  if (action == 'p') {
    plot();
  } else {
    if (r.has(1)) {
      firstcolour = colours[0];
      belowcolour = colours[1];
      novaluecolour = colours[2];
      abovecolour = colours[3];
    }
    if (r.has(5)) mode = tail[0];
    zerocolour = tail[1];
    scalarstate.zerocolour = zerocolour;
    equaltext = texts[0];
    discretetext = texts[1];
    colourtext = texts[2];
    readcontrols();
    if (show) writecontrols();
  }
  runmode = 0;
}
