/*
 * Turns the plot dialog's controls or a journal line into the shared plotparams block and draws
 * the current structure from it. A replayed line is parsed in run, an interactive plot starts from
 * button 1, and both end in applyplotstruct, which updates the plotted set, settles the view,
 * draws, journals and then clears the settings meant for one plot. What the drawing code needs
 * sits in plotparams, while flags that steer only this command sit in CmdPlotstruct. A nonzero
 * runmode marks a replay and keeps the dialog's plot settings from being read over those of the
 * line.
 */
#include "cpprout/graphics/plotstruct.h"
#include "cpprout/framework/numberscan.h"
#include "cpprout/graphics/services.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/commandtable.h"
#include "cpprout/framework/demosession.h"
#include "cpprout/framework/dialogclasses.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/shellseams.h"
#include "cpprout/framework/state.h"
#include "cpprout/framework/windowslots.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/graphics/lightsource.h"
#include "cpprout/graphics/plotnum.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/plottedelements.h"
#include "cpprout/graphics/quickview.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/stencilplot.h"
#include "cpprout/graphics/structplot.h"
#include "cpprout/graphics/view.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"
#include "platform/dialogs.h"

namespace {

// Plot lines and Erase lines are both journalled under this code; parseplotline tells them apart
// by the action character.
constexpr int32_t kPlotstructCode = 10;

// Code that may run before the command exists, such as countvisible and showplotcount, tests
// plotstructcmd directly instead of calling this.
CmdPlotstruct& cmd() { return *ensurecommand(plotstructcmd); }

// Text of a control without blanks and tabs at either end; a text of blanks alone comes back
// empty.
std::string controltext(platform::Control* c, int32_t size) {
  char buf[256] = {};
  // The smaller of the caller's size and the buffer is the limit, so a large size cannot overrun
  // buf.
  getctltext(c, buf, std::min<int32_t>(size, sizeof buf));
  std::string t = buf;
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.pop_back();
  size_t b = 0;
  while (b < t.size() && (t[b] == ' ' || t[b] == '\t')) ++b;
  return t.substr(b);
}

// An index outside 0 to count - 1 leaves the whole group unchecked.
void setradio(platform::Control* const* group, int32_t count, int32_t index) {
  for (int32_t k = 0; k < count; ++k) setctlcheck(group[k], k == index ? 1 : 0);
}

// Empty and known names are skipped. Once 25 names are stored, a new one replaces the last, so the
// first 24 stay for good.
void addhistory(CmdPlotstruct& c, const std::string& name) {
  if (name.empty()) return;
  if (std::find(c.history.begin(), c.history.end(), name) != c.history.end()) return;
  if (static_cast<int32_t>(c.history.size()) < kListHistory)
    c.history.push_back(name);
  else
    c.history[kListHistory - 1] = name;
}

// The order of fields and the group marks must stay equal to the groups in parseplotline, or
// journals no longer replay.
void writeplotline(const CmdPlotstruct& c) {
  JournalFields fields("_1 ");
  fields << plotparams.style << plotparams.colorindex << plotparams.shrink << plotparams.elemlayer << c.externalcad
         << "_2 " << c.samescale << plotparams.nosmoothing << plotparams.edgeangle << plotparams.linestyle
         << plotparams.layernaming << plotparams.samepicture << "_3 " << plotparams.linewidth << plotparams.colormode
         << c.adjustscale << "_4 ";
  fields.word(plotlistname(plotparams)) << "_5 " << c.cullingon << c.culledface << c.solidonly << plotparams.pointsize;
  writejournalline(kPlotstructCode, fields);
}

// The settings of a line, taken only when the whole line reads: false (nothing changed) when
// the line was refused. An Erase line ("$l", action) carries no groups.
bool parseplotline(CmdPlotstruct& c, const char* line, char& action) {
  // Values are collected in this copy and in locals, so a refused line leaves both the block and
  // the command as they were.
  PlotParams p = plotparams;
  int32_t externalcad = c.externalcad, samescale = c.samescale, adjustscale = c.adjustscale;
  // The list name as one word: a name the field took with blanks in it comes back whole.
  std::string name;
  // Face culling and point size; a line without "_5" (older files) keeps the run's own.
  int32_t culling = c.cullingon, face = c.culledface, solid = c.solidonly;
  float size = p.pointsize;
  JournalRecord r(line);
  action = r.action();
  if (action != 'l') {
    r.group(1).values(p.style, p.colorindex, p.shrink, p.elemlayer, externalcad);
    r.group(2).values(samescale, p.nosmoothing, p.edgeangle, p.linestyle, p.layernaming, p.samepicture);
    r.group(3).values(p.linewidth, p.colormode, adjustscale);
    r.group(4).text(name, kPlotListNameSize).field("list name");
    r.group(5).values(culling, face, solid, size);
  }
  if (!r.read()) return false;
  if (action == 'l') return true;
  // A line with an empty name keeps the list name already in the block.
  if (!name.empty()) setplotlistname(p, name.c_str());
  if (r.has(5)) {
    c.cullingon = culling != 0;
    c.culledface = face != 0;
    c.solidonly = solid != 0;
    // Zero, negative and non-finite sizes are dropped: a line with -3 leaves a size of 7 at 7.
    if (std::isfinite(size) && size > 0.0f) p.pointsize = size;
  }
  // The copy also carries the plotted set and its element count, so writing the whole block back
  // does not disturb them.
  plotparams = p;
  c.externalcad = externalcad;
  c.samescale = samescale;
  c.adjustscale = adjustscale;
  return true;
}

}  // namespace

// --- Command object ----------------------------------------------------------------------------

CmdPlotstruct::CmdPlotstruct() {
  // The point size belongs to the shared block, so creating the command sets it for every user of
  // plotparams.
  plotparams.pointsize = 7.0f;
}
CmdPlotstruct::~CmdPlotstruct() = default;

// Of the shared block only the point size is reset here. runmode, the controls and the place of
// the copy window are left alone.
void CmdPlotstruct::resetsettings() {
  preparedtype = -1;
  selectionchanged = 0;
  keepfacedata = 0;
  externalcad = 0;
  samescale = 0;
  adjustscale = 0;
  cullingon = 0;
  solidonly = 1;
  culledface = 0;
  history.clear();
  baselistname = "m_elem";
  setnumber = 1;
  plotparams.pointsize = 7.0f;
}

int32_t plotstruct(const char* line, int32_t show) { return cmd().run(line, show); }

void CmdPlotstruct::createdialog() {
  createcommanddialog(dialog, 138, *this, 2);
}

// Runs in two stages: ids in the first switch return directly and may also act in a replay, while
// those in the second work on the element selection and are interactive only.
void CmdPlotstruct::command(int32_t id) {
  const bool replay = runmode != 0;
  switch (id) {
    case 1: applyplotstruct(); return;
    case 2: closeplotstruct(); return;
    case 1332: showhelp(1332); return;
    case 1058: eraseplot(); return;
    case 1057: togglesamepicture(); return;
    case 1672: showgraphiccopy(); return;
    // Adjusted scale and same scale exclude each other: ticking one clears the other, unticking
    // changes nothing else.
    case 1638:
      if (getctlcheck(adjustscalebox)) setctlcheck(samescalebox, 0);
      return;
    case 1445:
      if (getctlcheck(samescalebox)) setctlcheck(adjustscalebox, 0);
      return;
    case 1591:
      if (!replay) lightsourcenested(dialog.get());
      return;
    case 2099: {
      readplotstruct();
      // A set number outside 1 to 3 falls back to 1, so an entry of 5 selects set 1.
      if (setnumber < 1 || setnumber > 3) setnumber = 1;
      if (currentstruct != nullptr) graphicshooks.selectionbutton(2099, nullptr, nullptr, setnumber);
      return;
    }
    default: break;
  }
  if (replay) return;
  switch (id) {
    case 1022: case 1381: case 1382: case 1383:
      writectlint(counttext, graphicshooks.selectionbutton(id, nullptr, nullptr, 0));
      break;
    case 1320: {
      const std::string text = getctlnumbers(groupidedit, 41);
      writectlint(counttext, graphicshooks.selectionbutton(id, nullptr, text.c_str(), 0));
      // The field is blanked after use, so the same groups are not applied again by the next
      // click.
      setctltext(groupidedit, " ");
      break;
    }
    case 1040:
      writectlint(counttext, graphicshooks.selectionbutton(id, dialog.get(), nullptr, 0));
      currentdialogcommand = this;
      break;
    // The controls are read first, so the hook works with the block as the dialog now shows it.
    case 1019:
      readplotstruct();
      writectlint(counttext, graphicshooks.selectionbutton(id, nullptr, nullptr, 0));
      break;
    default:
      return;
  }
  // Reached only by the selection cases, since default returns. The mark makes the next
  // applyplotstruct take a new plotted set.
  selectionchanged = 1;
}

// Only hides the window; the dialog, its controls and the settings live on for the next run.
void CmdPlotstruct::closeplotstruct() {
  if (runmode != 0) return;
  if (dialog) dialog->hide();
  rememberwindow(dialog.get(), 2);
}

// Returns 0 when only the dialog was opened and 1 when a line was given, even one that was
// refused.
int32_t CmdPlotstruct::run(const char* line, int32_t show) {
  if (line == nullptr || show) {
    createdialog();
    if (dialog) dialog->show();
  }
  // Must be set before prepareplotstruct, which acts on the selection only when runmode is 0. Each
  // path that handles a line sets it back to 0.
  runmode = commandrunmode(line, show);
  prepareplotstruct();
  if (line == nullptr) return 0;
  if (demosession) {
    if (currentstructtype == kMacroStruct)
      showcaption("Plot Struktur: Makro-Struktur plotten", "PlotStructure: Plot macro element structure");
    else
      showcaption("Plot Struktur: FE-Struktur plotten", "PlotStructure: Plot finite element structure");
    demosession->playbackdialog = nullptr;
  }
  char action = 0;
  if (!parseplotline(*this, line, action)) {
    runmode = 0;
    return 1;
  }
  if (action == 'l') {
    eraseplot();
    runmode = 0;
    return 1;
  }
  // Replayed widths of 0 and 1 are drawn as 2, whereas a 1 typed in the dialog is kept.
  if (plotparams.linewidth <= 1) plotparams.linewidth = 2;
  // Not part of the journal line, and readplotstruct returns before its own assignment in a
  // replay, so it is set here.
  plotparams.towindow = 1;
  externalcad = 0;
  // A visible dialog shows the values of the line; the nonzero runmode keeps applyplotstruct from
  // reading them back.
  if (show) fillplotstruct();
  applyplotstruct();
  runmode = 0;
  return 1;
}

// --- Dialog and block ----------------------------------------------------------------------------

void prepareplotstruct() {
  CmdPlotstruct& c = cmd();
  // Remembering the type lets applyplotstruct skip the preparation until the structure type
  // changes or the value is reset to -1.
  c.preparedtype = currentstructtype;
  if (c.dialog) c.dialog->settext(loadtext(currentstructtype == kMacroStruct ? 63705 : 63706));
  if (plotparams.listname[0] == '\0') setplotlistname(plotparams, "m_elem");
  // Zero means not set yet for these fields. Other values stay, so a change of structure type
  // keeps the user's settings.
  if (plotparams.shrink == 0.0f) plotparams.shrink = 1.0f;
  if (plotparams.linewidth == 0) plotparams.linewidth = 2;
  if (plotparams.colorindex == 0) plotparams.colorindex = 1;
  if (plotparams.colormode == 0) plotparams.colormode = 2;
  if (plotparams.pointsize == 0.0f) plotparams.pointsize = 7.0f;
  if (c.runmode == 0) writectlint(c.counttext, graphicshooks.selectionbutton(1022, nullptr, nullptr, 0));
  fillplotstruct();
  // Cleared last, so the preparation itself does not force a new plotted set; applyplotstruct
  // still notices an empty set or another element count.
  c.selectionchanged = 0;
}

void readplotstruct() {
  CmdPlotstruct& c = cmd();
  c.setnumber = getctlint(c.setnumberedit);
  // Set even in a replay or without a dialog, because plotnewelems and releaseplottedstructure
  // compare their type with it.
  plotparams.structtype = currentstructtype;
  if (c.runmode != 0) return;
  // Without a dialog there is nothing to read: the block keeps its values.
  if (!c.dialog) return;
  float shrink = getctlfloat(c.shrinkcombo);
  // Values out of range are not clamped to the nearer limit: 0.1 and 1.5 both become 1.0.
  if (shrink < 0.2f || shrink > 1.0f) shrink = 1.0f;
  plotparams.shrink = shrink;
  plotparams.linestyle = getctlint(c.linestyleedit);
  plotparams.linewidth = getctlint(c.linewidthedit);
  plotparams.edgeangle = getctlint(c.edgeangleedit);
  plotparams.colorindex = getctlint(c.colourindexedit);
  plotparams.pointsize = getctlfloat(c.pointsizeedit);
  plotparams.samepicture = getctlcheck(c.samepicturebox);
  // Successive reads with the box ticked count 1, 2, 3; a read without it starts again at 0.
  if (plotparams.samepicture)
    ++superposcounter;
  else
    superposcounter = 0;
  std::string name = controltext(c.listnamecombo, kPlotListNameSize);
  // Superposition names stay out of the history and of baselistname, so applyplotstruct can return
  // to the user's own name afterwards.
  if (name.find("m_superp") == std::string::npos) {
    c.baselistname = name.empty() ? "m_elem" : name;
    addhistory(c, name);
  }
  // The counter replaces whatever follows the last dash: "m_superp4" becomes "m_superp4-1" at
  // count 1, and that becomes "m_superp4-2" at count 2.
  if (superposcounter != 0) {
    const size_t dash = name.rfind('-');
    if (dash != std::string::npos) name.resize(dash);
    char buf[kPlotListNameSize + 16];
    std::snprintf(buf, sizeof buf, "%s-%d", name.c_str(), superposcounter);
    name = buf;
  }
  setplotlistname(plotparams, name.c_str());
  c.adjustscale = getctlcheck(c.adjustscalebox);
  plotparams.towindow = 1;
  // layernaming and nosmoothing are not taken from the dialog; a nonzero value comes in only
  // through a journal line.
  plotparams.layernaming = 0;
  plotparams.elemlayer = getctlcheck(c.elemlayerbox);
  plotparams.nosmoothing = 0;
  // Stays -1 when no radio is checked, which the max below turns into mode 0.
  int32_t mode = -1;
  for (int32_t k = 0; k < 6; ++k)
    if (c.colourradios[k] != nullptr && c.colourradios[k]->check()) mode = k;
  // The last two radios are short cuts for a fixed colour: radio 4 gives index 1 and radio 5 gives
  // index 2, overriding the index read from the edit field.
  if (mode == 4 || mode == 5) {
    plotparams.colorindex = mode - 3;
    mode = kColorIndex;
  }
  plotparams.colormode = std::max(mode, 0);
  int32_t style = 0;
  for (int32_t k = 0; k < 5; ++k)
    if (c.styleradios[k] != nullptr && c.styleradios[k]->check()) style = k;
  plotparams.style = style;
  c.samescale = getctlcheck(c.samescalebox);
  c.cullingon = getctlcheck(c.cullingbox);
  c.solidonly = getctlcheck(c.solidonlybox);
  c.culledface = getctlcheck(c.faceradios[1]) ? 1 : 0;
  // Writing the block back shows the user what was really accepted, such as a corrected shrink or
  // a numbered list name.
  fillplotstruct();
}

void fillplotstruct() {
  CmdPlotstruct& c = cmd();
  if (!c.dialog) return;
  if (c.listnamecombo != nullptr) {
    c.listnamecombo->clearitems();
    for (const std::string& h : c.history) c.listnamecombo->additem(h);
  }
  char text[32];
  // Two decimals are shown, and the next read takes them from the control: 0.333 is displayed as
  // 0.33 and comes back as 0.33.
  std::snprintf(text, sizeof text, "%4.2f", static_cast<double>(plotparams.shrink));
  setctltext(c.shrinkcombo, text);
  setctlint(c.linestyleedit, plotparams.linestyle);
  setctlint(c.linewidthedit, plotparams.linewidth);
  std::snprintf(text, sizeof text, "%g", static_cast<double>(plotparams.pointsize));
  setctltext(c.pointsizeedit, text);
  setctlcheck(c.nosmoothingbox, plotparams.nosmoothing);
  setctlcheck(c.samepicturebox, plotparams.samepicture);
  setctlcheck(c.elemlayerbox, plotparams.elemlayer);
  setctlcheck(c.adjustscalebox, c.adjustscale);
  setctlcheck(c.samescalebox, c.samescale);
  setctltext(c.listnamecombo, plotlistname(plotparams));
  setplotstructradios();
  // These three are disabled on every fill, so the dialog offers no way to change them.
  enablectl(c.nosmoothingbox, 0);
  enablectl(c.styleradios[4], 0);
  enablectl(c.autocadbox, 0);
}

void setplotstructradios() {
  CmdPlotstruct& c = cmd();
  setradio(c.styleradios, 5, plotparams.style);
  setctlint(c.edgeangleedit, plotparams.edgeangle);
  // After a read, radios 4 and 5 are no longer distinct modes; the choice shows as kColorIndex
  // with its number in the index field.
  setradio(c.colourradios, 6, plotparams.colormode);
  setradio(c.faceradios, 2, c.culledface);
  setctlcheck(c.cullingbox, c.cullingon);
  setctlcheck(c.solidonlybox, c.solidonly);
  setctlint(c.colourindexedit, plotparams.colorindex);
  setctlint(c.setnumberedit, c.setnumber);
  graphicshooks.showvisualizeangle();
}

void showplotcount() {
  if (plotstructcmd == nullptr || !plotstructcmd->dialog || currentstruct == nullptr) return;
  StructureContainer& s = *currentstruct;
  int32_t selected = 0;
  if (s.elemcount > 0 && s.hasrows()) {
    // Elements count from 1, so the array needs one entry more than elemcount. A short one is
    // filled up with zeros, meaning not selected.
    if (static_cast<int32_t>(s.elemselect.size()) < s.elemcount + 1) s.elemselect.resize(s.elemcount + 1, 0);
    for (int32_t i = 1; i <= s.elemcount; ++i) selected += s.elemselect[i] > 0 ? 1 : 0;
  }
  setctlint(plotstructcmd->counttext, selected > 0 ? selected : currentstruct->elemcount);
}

int32_t countvisible() {
  const int32_t count = plotparams.plotted.empty() ? plotparams.elemcount : countplotted();
  if (count != plotparams.showncount) {
    plotparams.showncount = count;
    if (plotstructcmd != nullptr) setctlint(plotstructcmd->counttext, count);
  }
  return count;
}

void markselectionchanged() { cmd().selectionchanged = 1; }

// --- The plot ------------------------------------------------------------------------------------

void applyplotstruct() {
  CmdPlotstruct& c = cmd();
  arrayviewshown = 0;
  if (quickviewon) quickviewoff();
  // Has to come before the preparation, which refills the controls from the block and would wipe
  // out entries not yet read.
  readplotstruct();
  if (c.preparedtype != currentstructtype) prepareplotstruct();
  StructureContainer* sp = currentstruct;
  // Leaves before journalling and before the resets at the end, so without elements no plot line
  // is written.
  if (sp == nullptr || sp->elemcount <= 0 || !sp->hasrows()) return;
  StructureContainer& s = *sp;
  const int32_t n = s.elemcount;
  if (static_cast<int32_t>(s.elemselect.size()) < n + 1) s.elemselect.resize(n + 1, 0);
  // In playback the selection can differ from the plotted set without the mark being set, so the
  // two are compared directly.
  if (playing() && !plottedsetmatches(s)) c.selectionchanged = 1;
  // A changed selection or an empty set takes the selection afresh, another element count only
  // adjusts the set, and otherwise the plotted set is used again as it is.
  if (c.selectionchanged || plotparams.plotted.empty()) {
    takeplottedset(s, !c.keepfacedata);
    if (c.runmode == 0 && c.dialog) c.samescale = getctlcheck(c.samescalebox);
    c.selectionchanged = 0;
    if (c.samescale == 0) boxselected(s);
  } else if (plotparams.elemcount != n) {
    growplottedset(s);
    if (c.runmode == 0 && c.dialog && !getctlcheck(c.samescalebox)) c.samescale = 0;
  }
  // Sharp edges need an angle of at least 1. The default of 30 also goes into the edit field, so
  // the next read finds it there.
  if (plotparams.style == kStyleSharpEdges && plotparams.edgeangle < 1) {
    plotparams.edgeangle = 30;
    setctlint(c.edgeangleedit, 30);
  }
  if (plotparams.listname[0] == '\0') setplotlistname(plotparams, "m_elem");
  // Follows the update of the plotted set, because takeplottedset may just have selected all
  // elements.
  if (c.adjustscale && !plotparams.samepicture) boxselected(s);
  // A superposed plot keeps the existing lists and adds its own; any other plot clears the
  // unprotected ones first.
  if (!plotparams.samepicture) deletelists(nullptr, 1, 1);
  if ((c.samescale || c.adjustscale) && !plotparams.samepicture) {
    // Without a current view, the projection of the main view decides.
    const ViewRecord& v = currentview != nullptr ? *currentview : mainview;
    if (v.projection == 2)
      parallelview(-1);
    else
      perspective(-1);
  }
  // The culling settings reach the drawing state only here, so changing them in the command has no
  // effect until the next plot.
  faceculling.enabled = c.cullingon;
  faceculling.frontface = c.culledface;
  faceculling.solidonly = c.solidonly;
  plotstructure();
  // Written before the resets below; afterwards the line would record zeros for samescale,
  // adjustscale and samepicture and replay differently.
  if (journalstate == JournalState::recording) writeplotline(c);
  // From here on, the choices that hold for a single plot are withdrawn, so the next one starts
  // without them.
  c.adjustscale = 0;
  c.samescale = 0;
  c.externalcad = 0;
  plotparams.samepicture = 0;
  setctlcheck(c.samescalebox, 0);
  if (plotparams.style == kStyleSurfaceMesh) plotparams.style = kStyleEdges;
  // Puts the base name back after a superposed plot, for example "m_elem" in place of
  // "m_superp4-1".
  setplotlistname(plotparams, c.baselistname.c_str());
  fillplotstruct();
}

// The plotted set and the settings stay, so a later applyplotstruct can draw the same elements
// again.
void eraseplot() {
  deletelists(nullptr, 1, 1);
  if (journalstate == JournalState::recording) writejournalline(kPlotstructCode, "$l");
}

void togglesamepicture() {
  CmdPlotstruct& c = cmd();
  if (c.runmode != 0) return;
  if (getctlcheck(c.samepicturebox)) {
    // Starting at -1 makes the first name "m_superp0"; with "m_superp0" and "m_superp3-1" present
    // the next is "m_superp4".
    int32_t highest = -1;
    for (const DisplayListEntry& e : glnames) {
      if (e.name[0] == '\0' || std::strstr(e.name, "m_superp") == nullptr) continue;
      // The prefix is 8 characters long, so a name no longer than that has no number to read.
      if (std::strlen(e.name) <= 8) continue;
      int32_t v = 0;
      // "m_superp<n>" and its parts "m_superp<n>-<k>": the number before the dash.
      const std::string_view number(e.name + 8);
      // Without a dash the whole rest is scanned. A rest that is not a number is passed over.
      if (scanint(number.substr(0, number.find('-')), v) == NumberScan::ok) highest = std::max(highest, v);
    }
    char name[kPlotListNameSize];
    std::snprintf(name, sizeof name, "m_superp%d", highest + 1);
    setctltext(c.listnamecombo, name);
    // With same scale on, applyplotstruct does not call boxselected for the added picture.
    setctlcheck(c.samescalebox, 1);
  } else {
    setctltext(c.listnamecombo, "m_elem");
    setctlcheck(c.samescalebox, 0);
  }
}

// --- Graphic copy --------------------------------------------------------------------------------

void CmdPlotstruct::closegraphiccopy() {
  // The window is hidden, not destroyed; showgraphiccopy releases it before it builds the next
  // one.
  if (!copywindow) return;
  int32_t r[4];
  copywindow->getrect(r);
  copyx = r[0];
  copyy = r[1];
  // An empty picture replaces the old one, so its image is not held while no copy is shown.
  copypicture = WindowPicture();
  copywindow->hide();
}

void showgraphiccopy() {
  CmdPlotstruct& c = cmd();
  // The old window goes first: closing it stores its place and empties copypicture, which would
  // discard a picture captured earlier.
  if (c.copywindow) {
    c.closegraphiccopy();
    c.copywindow.reset();
  }
  // The dialog class shows the picture at its size when the window is built.
  c.copypicture = capturewindow();
  c.copywindow = createclassdialog(268, c);
  // An empty capture leaves the window built but not shown.
  if (c.copywindow && c.copypicture.width > 0) {
    c.copywindow->moveto(c.copyx != 0 ? c.copyx : 300, c.copyy != 0 ? c.copyy : 300);
    c.copywindow->show();
  }
  c.copywidth = c.copypicture.width;
  c.copyheight = c.copypicture.height;
}

// --- Registration --------------------------------------------------------------------------------

void installplothooks() {
  // Needed before releaseplottedstructure is used, since that calls countvisible through its hook.
  graphicshooks.plotelements = [] { plotelements(); };
  graphicshooks.plotsurfaceedges = [] { plotsurfaceedges(); };
  graphicshooks.plothiddenline = [] { plothiddenline(); };
  graphicshooks.plotsolidsurface = [] { plotsolidsurface(); };
  graphicshooks.countvisible = [] { countvisible(); };
}

void resetplotcommands() { graphicsstate.plotcommands = PlotCommands{}; }

// The value -1 makes the next applyplotstruct prepare again. Without a command object nothing is
// done, and none is created.
void forgetplotpreparation() {
  if (plotstructcmd) plotstructcmd->preparedtype = -1;
}
