// The Palette + text page of the scalar-field sheet (page 363, dialog 221): where the colour
// bar of the classes stands and how it is labelled, and the load-case legend, graphic
// text -1.
#include <cstdio>
#include <string>

#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/numlist.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/post/colourclasses.h"
#include "cpprout/post/services.h"
#include "cpprout/post/scalarfieldcmd.h"
#include "cpprout/post/sfpages.h"
#include "cpprout/post/state.h"

namespace {

constexpr int32_t kPage = 363;
constexpr size_t kPositionSize = 50;
constexpr size_t kLegendSize = 256;
constexpr int32_t kLegendText = -1;
// The legend stands alone on a continuation line, which must stay within a demo file's
// line: longer texts are cut when they are read from the page.
constexpr size_t kLegendWord = kDemoLineSize - 20;
// The colour bar's x, y and height, the legend's x and y, in percent of the window; a
// number missing is 0.
constexpr ListCount kPositionField{"Position x,y,h", 0, 3};
constexpr ListCount kLegendPositionField{"Position (x,y in %)", 0, 2};

}  // namespace

ScalarPagePalette* CmdScalarfield::palettepage() const {
  return dynamic_cast<ScalarPagePalette*>(page(363));
}

void ScalarPagePalette::activate() {
  freeanimation();
  fill();
  runmode = 0;
}

void ScalarPagePalette::deactivate() {
  applyall();
  if (!colorbarsettings.colourbaron) deletelists("m_palette", 1, 1);
}

void ScalarPagePalette::fill() {
  const ColorBarSettings& c = colorbarsettings;
  char buf[80];
  std::snprintf(buf, sizeof buf, "%d %d %d", c.colourbarx, c.colourbary, c.colourbarheight);
  positiontext = buf;
  std::snprintf(buf, sizeof buf, "%d %d", loadcaselegend.legendpos[0], loadcaselegend.legendpos[1]);
  legendpostext = buf;
  writecontrols();
}

bool ScalarPagePalette::readcontrols() {
  if (runmode == 0) {
    ColorBarSettings& c = colorbarsettings;
    LoadCaseLegend& l = loadcaselegend;
    c.colourbarhorizontal = getctlcheck(horizontalcheck);
    c.colourbaron = getctlcheck(colourbarcheck);
    l.legendon = getctlcheck(legendcheck);
    c.colourbardigits = getctlint(digitsedit);
    c.colourbarvalues = getctlint(valuesedit);
    l.legendfont = getctlint(fontedit);
    positiontext = getctlnumbers(positionedit, kPositionSize);
    legendpostext = getctlnumbers(legendposedit, kPositionSize);
    l.legendtext = getctlstring(textedit, kLegendSize);
    while (pagetextsize(l.legendtext) > kLegendWord + 1) l.legendtext.pop_back();
  }
  // The positions hold what their fields take, typed or replayed.
  if (!listcount(positiontext, kPositionField) || !listcount(legendpostext, kLegendPositionField)) return false;
  apply();
  return true;
}

void ScalarPagePalette::apply() {
  ColorBarSettings& c = colorbarsettings;
  LoadCaseLegend& l = loadcaselegend;
  int32_t v[3] = {};
  parseints(positiontext.c_str(), v, 3);
  c.colourbarx = v[0] < 0 ? 0 : v[0] > 95 ? 95 : v[0];
  c.colourbary = v[1] < 0 ? 2 : v[1] > 95 ? 95 : v[1];
  c.colourbarheight = v[2] < 5 ? 2 : v[2];
  parseints(legendpostext.c_str(), l.legendpos, 2);
  if (l.legendon) {
    const float pos[3] = {static_cast<float>(l.legendpos[0]), static_cast<float>(l.legendpos[1]), 0.0f};
    addtext(kLegendText, 0, pos, l.legendfont, l.legendtext.c_str(), 1);
  } else {
    // Only the legend's own list: the other texts (the array view's labels among them) stay.
    deletelists("textgr_-1", 1, 1);
  }
}

void ScalarPagePalette::writecontrols() {
  const ColorBarSettings& c = colorbarsettings;
  const LoadCaseLegend& l = loadcaselegend;
  setctlcheck(horizontalcheck, c.colourbarhorizontal);
  setctlcheck(colourbarcheck, c.colourbaron);
  setctlcheck(legendcheck, l.legendon);
  setctlint(digitsedit, c.colourbardigits);
  setctlint(valuesedit, c.colourbarvalues);
  setctlint(fontedit, l.legendfont);
  setctltext(positionedit, positiontext.c_str());
  setctltext(legendposedit, legendpostext.c_str());
  setctltext(textedit, l.legendtext.c_str());
}

void ScalarPagePalette::journal(char action) {
  const ColorBarSettings& c = colorbarsettings;
  const LoadCaseLegend& l = loadcaselegend;
  JournalFields fields;
  fields.action(action) << "_1 " << c.colourbarhorizontal << c.colourbardigits << c.colourbarvalues << l.legendon
                        << l.legendfont << c.colourbaron << "_2 ";
  fields.list(intlist(positiontext)) << "_3 ";
  fields.list(intlist(legendpostext)) << "\n _4 ";
  writepageline(kPage, pagetext(fields, l.legendtext));
}

void ScalarPagePalette::plotcolourbar() {
  if (!readcontrols()) return;
  showlegend();
  journal('b');
}

void ScalarPagePalette::plotlegendtext() {
  if (!readcontrols()) return;
  plottext(kLegendText, 1);
  journal('t');
}

void ScalarPagePalette::currentcase() {
  if (runmode != 0) return;
  if (!casefactors.empty()) {
    for (int32_t s = 0; s < poststore.setcount() && s < static_cast<int32_t>(casefactors.size()); ++s) {
      const ResultSet& set = poststore.sets[static_cast<size_t>(s)];
      if (set.vectorflag == 0 && casefactors[static_cast<size_t>(s)] != 0.0f) {
        loadcaselegend.legendtext = set.title().substr(0, kLegendSize - 1);
        setctltext(textedit, loadcaselegend.legendtext.c_str());
        break;
      }
    }
  }
  setctlcheck(legendcheck, 1);
  plotlegendtext();
}

void ScalarPagePalette::applyall() {
  if (!readcontrols()) return;
  if (colorbarsettings.colourbaron) showlegend();
  journal('s');
}

void ScalarPagePalette::erase() {
  deletetext(kLegendText, 0);
  deletelistsprefix("textgr_", 1, 1);
  writepageline(kPage, "$a ");
}

void ScalarPagePalette::help() { showhelp(221); }

void ScalarPagePalette::replay(JournalRecord& r, int32_t show, const PageBegin& begin) {
  // The line is read whole first: "$t", "$b" and "$s" the six settings, the two positions
  // and the legend (one word; none for an empty legend); "$a" holds no group.
  const char* line = r.line();
  const char action = r.action();
  if (action != 't' && action != 's' && action != 'a' && action != 'b') {
    refusepageline(line);
    return;
  }
  int32_t page = 0, v[6] = {};
  std::string position, legendpos, word;
  r.group(0).values(page);
  if (action == 't' || action == 'b' || action == 's') {
    r.group(1).values(v[0], v[1], v[2], v[3], v[4], v[5]).field("colour bar and legend");
    r.group(2).list(position, kPositionSize - 1, kPositionField, true);
    r.group(3).list(legendpos, kPositionSize - 1, kLegendPositionField, true);
    // An empty legend is written as its tag alone.
    r.group(4).values(JournalText{word, kPageWordSize}).orfirst(0).field("legend");
  }
  if (!r.read() || !begin()) return;
  runmode = show ? 2 : 1;
  fill();
  beginpagereplay("Farbleiste+Text: Bildbeschriftung festlegen", "Colorbar+Text: Define graphic text", show);
  ColorBarSettings& c = colorbarsettings;
  LoadCaseLegend& l = loadcaselegend;
  if (r.has(1)) {
    c.colourbarhorizontal = v[0];
    c.colourbardigits = v[1];
    c.colourbarvalues = v[2];
    l.legendon = v[3];
    l.legendfont = v[4];
    c.colourbaron = v[5];
  }
  if (r.has(2)) positiontext = position;
  if (r.has(3)) legendpostext = legendpos;
  if (action != 'a') l.legendtext = pagetextof(word, kLegendSize);
  if (action == 't') plotlegendtext();
  else if (action == 'b') plotcolourbar();
  else if (action == 's') applyall();
  else erase();
  if (show) writecontrols();
  runmode = 0;
}
