/*
 * Runs the numbering command either from its dialog or from a journal line, on one shared command
 * object. Without a line, run opens the dialog and returns; the buttons then arrive in command,
 * which calls plotids to draw or changes the element selection. With a line, run reads kind, font
 * and length, calls plotids itself and finishes. In both cases plotids puts the kept selection
 * back into the structure if it still matches, journals the plot while recording, names the
 * display list and hands over to the drawing routine.
 */
#include "cpprout/graphics/plotnum.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "cpprout/framework/commandids.h"
#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/framework/windowslots.h"
#include "cpprout/graphics/coordsystems.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/fonts.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/graphics/orientationvectors.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/plottednodes.h"
#include "cpprout/graphics/plotseams.h"
#include "cpprout/graphics/primitives.h"
#include "cpprout/graphics/state.h"
#include "cpprout/model/geometry.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"
#include "platform/dialogs.h"

namespace {
constexpr int32_t kPlotnumCode = 6;

CmdPlotnum& cmd() { return *ensurecommand(plotnumcmd); }
}  // namespace

CmdPlotnum::CmdPlotnum() = default;
CmdPlotnum::~CmdPlotnum() = default;

int32_t plotnum(const char* line, int32_t show) {
  CmdPlotnum& c = cmd();
  // Clears the window left by an earlier nested call, which closeplotnum would otherwise pass to
  // endnestedcommand.
  c.caller = nullptr;
  return c.run(line, show);
}

int32_t CmdPlotnum::run(const char* line, int32_t show) {
  if (line == nullptr || show) {
    showcommanddialog(dialog, 155, *this);
  }
  runmode = commandrunmode(line, show);
  prepare();
  if (line == nullptr) return 0;
  beginreplay("PlotNum: Elementnummern etc plotten", "PlotIds: Plot element IDs etc", show, dialog.get());
  // Read into locals, so a line that cannot be read leaves the command's font and length
  // unchanged.
  int32_t kind = 0, f = font;
  float l = length;
  // A line without "_1" asks for kind 0, as it always did.
  JournalRecord r(line);
  r.group(1).values(kind, f, l);
  if (!r.read()) {
    closeplotnum();
    runmode = 0;
    return 1;
  }
  font = f;
  length = l;
  if (show) fill();
  plotids(kind);
  closeplotnum();
  runmode = 0;
  return 1;
}

void CmdPlotnum::prepare() {
  if (font == 0) font = 1;
  if (length == 0.0f) length = 0.7f;
  if (runmode == 0) {
    writectlint(counttext, graphicshooks.selectionbutton(1022, nullptr, nullptr, 0));
    keepselection();
  }
  fill();
}

void CmdPlotnum::fill() {
  setctltext(groupidedit, " ");
  setctlcheck(superimposebox, superimpose);
  for (int32_t k = 0; k < 3; ++k) setctlcheck(fontradios[k], k == font ? 1 : 0);
  setctlfloat(lengthedit, length);
}

// Copies the structure's selection flags into the command's own array, one more than the element
// count so that the element number is the index. The array is zeroed afresh only when the
// structure type or count has changed.
void CmdPlotnum::keepselection() {
  StructureContainer* s = currentstruct;
  if (s == nullptr) return;
  const int32_t n = std::max(s->elemcount, 0);
  if (selection.empty() || selectiontype != currentstructtype || selectioncount != n) {
    selection.assign(n + 1, 0);
    selectiontype = currentstructtype;
    selectioncount = n;
  }
  for (int32_t i = 0; i <= n && i < static_cast<int32_t>(s->elemselect.size()); ++i)
    selection[i] = s->elemselect[i];
}

void CmdPlotnum::command(int32_t id) {
  static constexpr struct {
    int32_t id, kind;
  } kinds[] = {{1194, 1}, {1067, 2}, {1027, 3}, {1151, 4}, {1189, 5}, {1239, 6},
               {1344, 7}, {1001, 8}, {1002, 9}, {1903, 10}, {1017, 11}};
  for (const auto& k : kinds)
    if (k.id == id) {
      plotids(k.kind);
      return;
    }
  if (id == 2) {
    closeplotnum();
    return;
  }
  if (id == 1274) {
    help();
    return;
  }
  // Plotting, closing and help are handled above in every run mode; the selection buttons below
  // work only in mode 0. Those that break out of the switch end in keepselection, so the kept copy
  // follows each change.
  if (runmode != 0) return;
  switch (id) {
    case 1022: case 1381: case 1382: case 1383: case 1019:
      writectlint(counttext, graphicshooks.selectionbutton(id, nullptr, nullptr, 0));
      break;
    case 1320: {
      const std::string text = getctlnumbers(groupidedit, 51);
      writectlint(counttext, graphicshooks.selectionbutton(id, nullptr, text.c_str(), 0));
      setctltext(groupidedit, " ");
      break;
    }
    case 1040:
      writectlint(counttext, graphicshooks.selectionbutton(id, dialog.get(), nullptr, 0));
      currentdialogcommand = this;
      break;
    case 1443: shellhooks.runcommand(kFontCode, 0, nullptr); return;
    default: return;
  }
  keepselection();
}

void CmdPlotnum::help() { showhelp(155); }

// Does nothing unless runmode is 0, so run calls it before resetting runmode. Clearing the
// selection makes the next plotids in mode 0 take a new one.
void CmdPlotnum::closeplotnum() {
  if (runmode != 0) return;
  if (dialog) dialog->hide();
  dialogrunning = 0;
  endnestedcommand(caller);
  rememberwindow(dialog.get(), 1);
  selection.clear();
  selectioncount = 0;
}

void plotnumnested(platform::Window* calling) {
  if (calling != nullptr) calling->hide();
  CmdPlotnum& c = cmd();
  c.run(nullptr, 0);
  // Set after run, which returns once the dialog is up, and before the wait, because closeplotnum
  // needs it to end the nested step.
  c.caller = calling;
  waitsubcommand(languageflag ? "Plot IDs" : "Plot Nummern");
}

void plotids(int32_t kind) {
  CmdPlotnum& c = cmd();
  if (kind == 4 && (currentstructtype != kMacroStruct || macrostruct.subdivrecords.empty())) return;
  // In dialog mode the controls decide; otherwise the values set by run stand.
  if (c.runmode == 0 && c.dialog) {
    c.length = getctlfloat(c.lengthedit);
    c.superimpose = getctlcheck(c.superimposebox);
    c.font = getradioindex(c.fontradios, 3);
  }
  StructureContainer* s = currentstruct;
  if (s == nullptr || s->elemcount <= 0 || !s->hasrows()) return;
  // Keeps the index into fontlists within its three fonts, whatever number a journal line held.
  c.font = std::clamp(c.font, 0, 2);
  if (fontlists[c.font] == 0) createfonts(c.font, 1);
  if (c.selection.empty() || c.selectioncount != s->elemcount || c.selectiontype != currentstructtype) {
    if (c.runmode == 0) {
      writectlint(c.counttext, graphicshooks.selectionbutton(1022, nullptr, nullptr, 0));
      c.keepselection();
    }
  }
  // A kept selection is used only if type and count still match the structure. In other run modes
  // a stale one is not renewed, and the structure's own flags stay as they are.
  if (!c.selection.empty() && c.selectioncount == s->elemcount && c.selectiontype == currentstructtype) {
    if (static_cast<int32_t>(s->elemselect.size()) < s->elemcount + 1) s->elemselect.resize(s->elemcount + 1, 0);
    std::copy(c.selection.begin(), c.selection.begin() + s->elemcount + 1, s->elemselect.begin());
  }
  // Written after the early returns, so a request that draws nothing for lack of elements is not
  // journalled, and before the 0.7 default below, so a length of 0 is recorded as it stands.
  if (journalstate == JournalState::recording) {
    writejournalline(kPlotnumCode, JournalFields("_1 ") << kind << c.font << c.length);
  }
  currentfont = c.font;
  if (c.superimpose) {
    char name[kListNameSize];
    std::snprintf(name, sizeof name, "m_num_%d", ++numsuperposcounter);
    setlistname(name);
  } else {
    // Without superimposing, the counter starts over, and the next superimposed plot is named
    // m_num_1 again.
    setlistname("m_num");
    deletelistsprefix("m_num", 1, 1);
    numsuperposcounter = 0;
  }
  const int32_t type = currentstructtype;
  switch (kind) {
    case 5: plotnodenumbers(type, 0); break;
    case 11: plotnodenumbers(type, 1); break;
    case 6:
      if (c.length <= 0.0f) c.length = 0.7f;
      plotcoordsystems(c.length, 0, nullptr, 0);
      break;
    case 7:
      if (c.length <= 0.0f) c.length = 0.7f;
      plotorientationvectors(c.length);
      break;
    default: plotelemnumbers(type, kind); break;
  }
}
