// The Palette + text page of the scalar-field sheet (page 363, dialog 221): where the colour
// bar of the classes stands and how it is labelled, and the load-case legend, graphic
// text -1.
#include <cstdio>
#include <string>

#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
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

void ScalarPagePalette::readcontrols() {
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
  apply();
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
  fields.list(positiontext) << "_3 ";
  fields.list(legendpostext) << "\n _4 ";
  writepageline(kPage, pagetext(fields, l.legendtext, false));
}

void ScalarPagePalette::plotcolourbar() {
  readcontrols();
  showlegend();
  journal('b');
}

void ScalarPagePalette::plotlegendtext() {
  readcontrols();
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
  readcontrols();
  if (colorbarsettings.colourbaron) showlegend();
  journal('s');
}

void ScalarPagePalette::erase() {
  deletetext(kLegendText, 0);
  deletelistsprefix("textgr_", 1, 1);
  writepageline(kPage, "$a ");
}

void ScalarPagePalette::help() { showhelp(221); }

void ScalarPagePalette::replay(const char* line, int32_t show) {
  runmode = show ? 2 : 1;
  fill();
  beginpagereplay("Farbleiste+Text: Bildbeschriftung festlegen", "Colorbar+Text: Define graphic text", show);
  PageLine pl;
  parsepageline(line, pl);
  if (pl.action != 't' && pl.action != 's' && pl.action != 'a' && pl.action != 'b') {
    refusepageline(line);
    runmode = 0;
    return;
  }
  ColorBarSettings& c = colorbarsettings;
  LoadCaseLegend& l = loadcaselegend;
  int32_t v[6] = {c.colourbarhorizontal, c.colourbardigits, c.colourbarvalues, l.legendon, l.legendfont, c.colourbaron};
  journalints(line, 1, v, 6);
  // The positions are integers: a word that is none refuses the line before anything changes.
  const std::string position = journalgroup(line, 2) ? journallist(line, 2, kPositionSize - 1) : positiontext;
  const std::string legendpos = journalgroup(line, 3) ? journallist(line, 3, kPositionSize - 1) : legendpostext;
  if (journalrefused(line) || !numberlistword(line, position, true) || !numberlistword(line, legendpos, true)) {
    runmode = 0;
    return;
  }
  c.colourbarhorizontal = v[0];
  c.colourbardigits = v[1];
  c.colourbarvalues = v[2];
  l.legendon = v[3];
  l.legendfont = v[4];
  c.colourbaron = v[5];
  positiontext = position;
  legendpostext = legendpos;
  if (pl.action != 'a') l.legendtext = readpagetext(line, 4, kLegendSize);
  if (pl.action == 't') plotlegendtext();
  else if (pl.action == 'b') plotcolourbar();
  else if (pl.action == 's') applyall();
  else erase();
  if (show) writecontrols();
  runmode = 0;
}
