// The pages Division (321), Continuation (323), Edges (324), Check (325), Delete (326) and
// File (327) of the division sheet (division.h).
#include <algorithm>
#include <cstdarg>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "cpprout/editing/loadsave.h"
#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/graphics/services.h"
#include "cpprout/model/maintenance.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structfile.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/commands.h"
#include "cpprout/selection/digi.h"
#include "cpprout/selection/services.h"
#include "cpprout/selection/selectionsets.h"
#include "cpprout/subdivision/edgecounts.h"
#include "cpprout/subdivision/division.h"
#include "cpprout/subdivision/lengthcounts.h"
#include "cpprout/subdivision/preview.h"
#include "cpprout/subdivision/subdivcheck.h"
#include "platform/dialogs.h"

namespace {

// Runs the sheet pages that divide the edges of macro elements and that continue, check, delete,
// load or save those divisions. A user's action reads the controls into the page's fields, works
// on the selected elements and writes a "#division" line. A replay fills the same fields from such
// a line and calls the same apply, load or save. The member replaystate separates the two: 0 is
// interactive, 1 a silent and 2 a shown replay, and while it is not 0 the fields are not read from
// the controls. The replay functions must therefore set it back to 0 on their way out. The command
// object behind cmd() must exist before a page is activated.
CmdDivision& cmd() { return *divisioncmd; }

// Writes "#division <fields>" while the journal records.
void journal(const JournalFields& fields) {
  if (journalstate == JournalState::recording) writejournalline(kDivisionCode, fields);
}


int32_t macroselected() { return countselected(macrostruct); }

int32_t replaystateof(const JournalRecord* record, int32_t show) {
  // The result is 0 without a record, 2 for a replay that is shown and 1 for one that is not;
  // callers test it mostly as zero or not zero.
  return record == nullptr ? 0 : show ? 2 : 1;
}

void deletepreviewlists() {
  static const char* const kLists[3] = {"m_munt", "m_temp", "m_num"};
  deletelistnames(kLists, 3, 1);
}

}  // namespace

// --- Division (321) -------------------------------------------------------------------------

void DivisionPageDivision::activate() {
  cmd().currentpage = 321;
  // Pattern choice and odd flag start afresh at each activation, while an edge choice from 1 to 3
  // survives it. Only an edge choice out of that range is set to 1, together with the matching
  // state of the controls.
  patternchoice = 2;
  odd = 1;
  if (edgechoice < 1 || edgechoice > 3) {
    edgechoice = 1;
    enablectl(continueradio, 1);
    enablectl(nodepick, 0);
    enablectl(nodeask, 0);
    enablectl(nodeplot, 0);
  }
  enablectl(selectedradio, 1);
  // A replay needs the selection that earlier journal lines built up, so it is cleared only
  // outside a replay and with runmode 0.
  if (replaystate == 0 && cmd().runmode == 0) clearmacroselection(elemcount);
  showvalues();
}

void DivisionPageDivision::showvalues() {
  platform::Control* const all[5] = {continueradio, eachradio, remainingradio, allradio, selectedradio};
  // The five buttons form two groups, patterns and edges, so all are cleared first and then one in
  // each group is set.
  setchecks(all, 5, 0);
  setctlcheck(oddcheck, odd);
  setctlcheck(patternchoice == 1 ? continueradio : eachradio, 1);
  platform::Control* const edges[3] = {remainingradio, allradio, selectedradio};
  // Edge choices count from 1 and the array from 0: choice 3 sets edges[2], the selectedradio. The
  // clamp keeps the index inside the array for a field out of range.
  setctlcheck(edges[std::clamp(edgechoice, 1, 3) - 1], 1);
  if (lmaxedit != nullptr) setctlfloat(lmaxedit, lmax);
  writectlint(elemcount, macroselected());
}

void DivisionPageDivision::readcontrols() {
  // Without its controls the page keeps the values it has in its fields.
  if (continueradio == nullptr) return;
  odd = getctlcheck(oddcheck) ? 1 : 0;
  platform::Control* const edges[3] = {remainingradio, allradio, selectedradio};
  // The button order here must match the one in showvalues, because the position in the array plus
  // 1 is the stored choice.
  edgechoice = getradioindex(edges, 3) + 1;
  platform::Control* const patterns[2] = {continueradio, eachradio};
  patternchoice = getradioindex(patterns, 2) + 1;
  lmax = getctlfloat(lmaxedit);
}

void DivisionPageDivision::apply() {
  // In a replay the fields already hold the values of the journal line, and the controls must not
  // overwrite them.
  if (replaystate == 0) readcontrols();
  // Edge choice 3 works from selected nodes, so their elements are selected first; the selection
  // test on the next line then sees them.
  if (edgechoice == 3) selectelementsofnodes(macrostruct);
  if (requirepageselection() == 0) return;
  // Written as a negated comparison so that NaN is refused along with zero and negative lengths;
  // isfinite then catches infinity.
  if (!(lmax > 0.0f) || !std::isfinite(lmax)) {
    warnid(63337);
    return;
  }
  // The line is written once the division is done: a refused one leaves none.
  if (!divideedgesbylength(edgechoice, odd, patternchoice, lmax)) return;
  // The order edges, odd, pattern, length is the one replay reads back, so both places must change
  // together.
  journal(JournalFields("321 _1 ") << edgechoice << odd << patternchoice << lmax);
  if (replaystate == 0) clearmacroselection(elemcount);
}

void DivisionPageDivision::replay(JournalRecord* record, int32_t show) {
  // Must be set before activate(), which would otherwise clear the selection that the line is to
  // work on.
  replaystate = replaystateof(record, show);
  activate();
  if (record == nullptr) return;
  beginreplay("Division: Kanten gleichmaessig unterteilen", "Division: Divide edges evenly", show,
              cmd().sheetwindow());
  // The line is read whole: a refused one divides nothing.
  JournalRecord& r = *record;
  // The line goes into locals first, so the fields stay as they were when the read is refused.
  int32_t e = edgechoice, o = odd, p = patternchoice;
  float l = lmax;
  r.group(1).values(e, o, p, l).field("edges, odd, pattern, l-max");
  if (!r.read()) {
    replaystate = 0;
    return;
  }
  pagelinetaken();
  // Values out of range are brought back to a valid choice: an edge choice of 7 becomes 1, and a
  // pattern choice other than 1 becomes 2.
  edgechoice = e >= 1 && e <= 3 ? e : 1;
  odd = o != 0 ? 1 : 0;
  patternchoice = p == 1 ? 1 : 2;
  lmax = l;
  if (show) showvalues();
  apply();
  replaystate = 0;
}

void DivisionPageDivision::leave() { deletepreviewlists(); }

void DivisionPageDivision::cancel() {
  if (replaystate != 0) return;
  leave();
  cmd().close();
}

// Keeps the controls in step with the choice. Id 1119 disables selectedradio and 1115 enables it
// again; 1118 disables continueradio and enables the three node buttons, and 1116 and 1117 undo
// that.
void DivisionPageDivision::radio(int32_t id) {
  switch (id) {
    case 1119:
      edgechoice = 1;
      enablectl(selectedradio, 0);
      break;
    case 1115: enablectl(selectedradio, 1); break;
    case 1116:
    case 1117:
      enablectl(continueradio, 1);
      enablectl(nodepick, 0);
      enablectl(nodeask, 0);
      enablectl(nodeplot, 0);
      break;
    case 1118:
      patternchoice = 2;
      enablectl(continueradio, 0);
      enablectl(nodepick, 1);
      enablectl(nodeask, 1);
      enablectl(nodeplot, 1);
      break;
    default: break;
  }
}

void DivisionPageDivision::selection(int32_t id) {
  if (replaystate != 0) return;
  if (id == kSelShow) writectlint(elemcount, macroselected());
  cmd().selectiongroup(id, groupedit, elemcount, replaystate);
}

void DivisionPageDivision::nodebutton(int32_t id) {
  if (replaystate != 0) return;
  switch (id) {
    case 1017: writectlint(nodecount, picknodeselection(currentstructtype)); break;
    case 1323:
      writectlint(nodecount, asknodeselection(cmd().sheetwindow(), currentstructtype));
      // Asking for nodes opens its own dialogue on the sheet window, so this command is entered as
      // the current one after it returns.
      currentdialogcommand = &cmd();
      break;
    case 1767: highlightnodeselection(currentstructtype); break;
    default: break;
  }
}

// --- Continuation (323) -----------------------------------------------------------------------

void DivisionPageContinuation::activate() {
  cmd().currentpage = 323;
  if (replaystate == 0 && cmd().runmode == 0) clearmacroselection(elemcount);
}

void DivisionPageContinuation::apply() {
  if (requirepageselection() == 0) return;
  continueedgecounts();
  // The number after "_1" is the action that replay branches on: 1 continues the divisions, 2
  // shows the preview.
  journal("323 _1 1 ");
}

void DivisionPageContinuation::plot() {
  cmd().showpreview();
  journal("323 _1 2 ");
}

void DivisionPageContinuation::replay(JournalRecord* record, int32_t show) {
  replaystate = replaystateof(record, show);
  activate();
  if (record == nullptr) return;
  beginreplay("Fortsetzen: Gleichmaessige Unterteilung gegenueberliegender Kanten",
              "Continue: Equal division of opposite edges", show, cmd().sheetwindow());
  JournalRecord& r = *record;
  int32_t action = 0;
  r.group(1).values(action);
  if (!r.read()) {
    replaystate = 0;
    return;
  }
  pagelinetaken();
  if (action == 2) {
    // The preview is called directly and not through plot(), so this branch writes no journal
    // line, while the other one runs the full apply().
    cmd().showpreview();
  } else {
    if (show) writectlint(elemcount, macroselected());
    apply();
  }
  replaystate = 0;
}

void DivisionPageContinuation::cancel() {
  if (replaystate == 0) cmd().close();
}

void DivisionPageContinuation::selection(int32_t id) {
  cmd().selectiongroup(id, groupedit, elemcount, replaystate);
}

// --- Edges (324) ------------------------------------------------------------------------------

void DivisionPageEdges::activate() {
  cmd().currentpage = 324;
  // Unlike the Division page, this one starts with everything selected; a replay keeps the
  // selection it finds.
  if (replaystate == 0) writectlint(elemcount, selectall(currentstructtype));
  // Only superscribe is reset on activation; the count and the continue flag keep their last
  // values.
  superscribe = 0;
  showvalues();
}

void DivisionPageEdges::showvalues() {
  setctlcheck(continuecheck, cont);
  setctlcheck(superscribecheck, superscribe);
  if (countedit != nullptr) setctlint(countedit, count);
}

void DivisionPageEdges::readcontrols() {
  // The replay test sits here, so apply() can call this without a test of its own and still work
  // on the replayed values.
  if (replaystate != 0 || countedit == nullptr) return;
  cont = getctlcheck(continuecheck) ? 1 : 0;
  superscribe = getctlcheck(superscribecheck) ? 1 : 0;
  count = getctlint(countedit);
}

void DivisionPageEdges::apply() {
  readcontrols();
  // This page depends on selected nodes, not just elements, because they determine which edges get
  // the count.
  if (countselectednodes(macrostruct) <= 0) {
    refuse(63427);
    return;
  }
  // Counts from 0 to 120 pass: -1 is refused here and 121 by the next test, both before any edge
  // is changed.
  if (count < 0) {
    refuse(63709);
    return;
  }
  if (count > 120) {
    refusetoomanynodes(120);
    return;
  }
  setedgecounts(count, 0, superscribe, cont);
  // Midnodes are handled only for small selections: 29 selected elements still get the call, 30 do
  // not.
  if (macroselected() < 30) midnodes(0, 1, 1);
  // The line holds continue before superscribe, whereas setedgecounts takes superscribe first.
  // Replay reads the order of the line, so the two must not be swapped by mistake.
  journal(JournalFields("324 $a _1 ") << count << cont << superscribe);
}

void DivisionPageEdges::replay(JournalRecord* record, int32_t show) {
  replaystate = 0;
  if (record == nullptr) return;
  // A line without "$a" (older files) only activates the page.
  JournalRecord& r = *record;
  int32_t n = 0, c = 0, s = 0;
  if (r.action() == 'a') r.group(1).values(n, c, s).required().field("count, continue, superscribe");
  if (!r.read() || r.action() != 'a') return;
  pagelinetaken();
  // Set only after the line has been accepted, so the early returns above leave the page
  // interactive.
  replaystate = show ? 2 : 1;
  beginreplay("Kanten: Einzelne Kanten unterteilen", "Edges: Subdivide individual edges", show,
              cmd().sheetwindow());
  count = n;
  cont = c != 0 ? 1 : 0;
  superscribe = s != 0 ? 1 : 0;
  if (show) showvalues();
  apply();
  replaystate = 0;
}

void DivisionPageEdges::cancel() {
  if (replaystate == 0) cmd().close();
}

void DivisionPageEdges::selection(int32_t id) {
  cmd().selectiongroup(id, groupedit, elemcount, replaystate);
}

void DivisionPageEdges::nodebutton(int32_t id) {
  if (replaystate != 0) return;
  switch (id) {
    case 1968: {
      // The pick depends on the continue flag, so the controls are read before it starts.
      readcontrols();
      const int32_t picked = pickedgenodes(cont);
      writectlint(nodecount, pickedcount(picked));
      // The pick chose the elements and their end nodes: the journal gets both, so that the
      // replayed "$a" counts on the same edges.
      if (picked > 0) {
        journalselection(0);
        journalselection(1);
      }
      break;
    }
    case 1323:
      writectlint(nodecount, asknodeselection(cmd().sheetwindow(), currentstructtype));
      currentdialogcommand = &cmd();
      break;
    case 1767: highlightnodeselection(currentstructtype); break;
    default: break;
  }
}

// --- Check (325) ------------------------------------------------------------------------------

DivisionPageCheck::DivisionPageCheck() {
  // The pattern flag and the shrink factor belong to the command object, not to this page, and get
  // their starting values only if that object already exists.
  if (divisioncmd != nullptr) {
    divisioncmd->patternflag = 1;
    divisioncmd->shrink = 1.0f;
  }
}

void DivisionPageCheck::activate() {
  cmd().currentpage = 325;
  mode = 0;
  if (replaystate == 0) writectlint(elemcount, selectall(currentstructtype));
  showvalues();
}

void DivisionPageCheck::showvalues() {
  setchecks(moderadios, 3, 0);
  setctlcheck(moderadios[std::clamp(mode, 0, 2)], 1);
  setctlcheck(patterncheck, cmd().patternflag);
  writectlint(elemcount, macroselected());
}

void DivisionPageCheck::readcontrols() {
  // A replay, or a page without controls, keeps the present values. Shrink and pattern flag go to
  // the command object, the correction mode stays in the page.
  if (replaystate != 0 || shrinkcombo == nullptr) return;
  cmd().shrink = getctlfloat(shrinkcombo);
  cmd().patternflag = getctlcheck(patterncheck) ? 1 : 0;
  mode = getradioindex(moderadios, 3);
}

void DivisionPageCheck::apply() {
  if (requirepageselection() == 0) return;
  readcontrols();
  // The "m_temp" list of an earlier display goes before the new check runs.
  deletelists("m_temp", 1, 1);
  checksubdivision(mode);
  // The check leaves its findings in scratchstruct: with elements in it the faulty edges are
  // plotted, with none the "m_munt" list is removed. This has to be decided before freestruct
  // below.
  if (scratchstruct.elemcount > 0)
    plotfaultyedges(1);
  else
    deletelists("m_munt", 1, 1);
  freestruct(3);
  journal(JournalFields("325 _1 1 _2 ") << mode);
}

void DivisionPageCheck::plot() {
  readcontrols();
  cmd().showpreview();
  journal("325 _1 2 ");
}

void DivisionPageCheck::replay(JournalRecord* record, int32_t show) {
  replaystate = replaystateof(record, show);
  activate();
  if (record == nullptr) return;
  beginreplay("Kontrolle: Vertraeglichkeit der Teilungsangaben ueberpruefen",
              "Check: Check consitency of subdivisiondata", show, cmd().sheetwindow());
  // A preview ("_1 2") carries nothing more; a check its correction mode.
  JournalRecord& r = *record;
  int32_t peeked = 0;
  // The first value is looked at before the fields are declared, because a preview line has no
  // second group and must not be asked for one.
  r.peek(1, 0, peeked);
  // The start value -1 stands for no mode given; it fails the range test further down, so the mode
  // 0 set by activate() stays.
  int32_t action = 0, m = -1;
  r.group(1).values(action);
  if (peeked != 2) r.group(2).values(m).field("correction mode");
  if (!r.read()) {
    replaystate = 0;
    return;
  }
  pagelinetaken();
  if (action == 2) {
    cmd().showpreview();
    replaystate = 0;
    return;
  }
  // A mode that is not one of the three only displays (changes nothing).
  if (m >= 0 && m <= 2) mode = m;
  if (show) showvalues();
  apply();
  replaystate = 0;
}

void DivisionPageCheck::leave() {
  deletepreviewlists();
  // Reading the controls on leaving passes a changed shrink factor or pattern flag to the command
  // object even if neither apply() nor plot() was called.
  readcontrols();
}

void DivisionPageCheck::cancel() {
  if (replaystate != 0) return;
  leave();
  cmd().close();
}

void DivisionPageCheck::selection(int32_t id) {
  if (replaystate != 0) return;
  // The controls are read first, so that showing the selection works with the values now on the
  // page.
  if (id == kSelShow) readcontrols();
  cmd().selectiongroup(id, groupedit, elemcount, replaystate);
}

// --- Delete (326) -----------------------------------------------------------------------------

void DivisionPageDelete::activate() {
  cmd().currentpage = 326;
  // Here keepselection decides whether the selection survives, not replaystate as on the Division
  // page.
  if (keepselection == 0) clearmacroselection(elemcount);
}

void DivisionPageDelete::apply() {
  if (requirepageselection() == 0) return;
  // The "m_munt" list is removed only if dropmacrodivis reports a result other than 0; the journal
  // line is written either way.
  if (dropmacrodivis()) deletelistname("m_munt", 1);
  journal("326 $a ");
}

void DivisionPageDelete::replay(JournalRecord* record, int32_t show) {
  if (record == nullptr) return;
  // A line without "$a" (older files) only activates the page.
  JournalRecord& r = *record;
  if (!r.read() || r.action() != 'a') return;
  pagelinetaken();
  replaystate = show ? 2 : 1;
  beginreplay("Loeschen: Teilungsangaben loeschen", "Delete: Delete subdivision data", show,
              cmd().sheetwindow());
  apply();
  replaystate = 0;
}

void DivisionPageDelete::cancel() {
  if (replaystate == 0) cmd().close();
}

void DivisionPageDelete::selection(int32_t id) {
  cmd().selectiongroup(id, groupedit, elemcount, replaystate);
}

// --- File (327) -------------------------------------------------------------------------------

void DivisionPageFile::activate() {
  cmd().currentpage = 327;
  // Each activation returns to the current file and forgets a name chosen earlier. Replay
  // therefore activates the page before it fills in these fields.
  choice = 0;
  filename.clear();
  showvalues();
}

void DivisionPageFile::showvalues() {
  setchecks(titleradios, 2, 0);
  setctlcheck(titleradios[choice == 1 ? 1 : 0], 1);
  setctltext(titletext, "unknown");
  showfilename(currentfile.c_str(), titletext, 40);
  setctltext(filetext, "unknown");
  showfilename(filename.c_str(), filetext, 40);
}

void DivisionPageFile::anotherfile() {
  if (replaystate != 0) return;
  // Zeroed, so that a dialogue which writes nothing leaves an empty filename.
  char path[1024] = {};
  // A file to load or a new one to save to: the dialog takes a new name (saving asks
  // before it replaces a file).
  filedialog(path, 2, 4, sizeof path);
  filename = path;
  setctltext(filetext, "unknown");
  showfilename(filename.c_str(), filetext, 30);
}

void DivisionPageFile::readchoice() {
  if (replaystate != 0 || titleradios[0] == nullptr) return;
  choice = getradioindex(titleradios, 2) == 1 ? 1 : 0;
}

void DivisionPageFile::load() {
  readchoice();
  const std::string name = choice == 1 ? filename : currentfile;
  // The old format is recognised by ".mt" anywhere in the name, not just at its end: "plate.mt3"
  // gives 1, a name without it gives 0.
  const int32_t old = name.find(".mt") != std::string::npos ? 1 : 0;
  // Subdivision data that no file holds may be saved before the file replaces them.
  if (!savebeforereplacing({3}, structfilename(name.c_str(), 3, old))) {
    msgid(63721);
    return;
  }
  // A failed load writes no journal line. In a replay it is noted as a failure of the run, since
  // the replay itself goes on to its normal end.
  if (loadprojectfile(3, name.c_str(), 0, old, 0, 0) != FileResult::ok) {
    if (replaystate != 0) noterunfailure("Subdivision file not loaded: " + name);
    return;
  }
  // The line records the name that structfilename builds for this file kind and format, whereas
  // save() records the name as it was chosen.
  journal((JournalFields("327 _1 1 ") << choice << "_2 ").name(structfilename(name.c_str(), 3, old)));
}

void DivisionPageFile::save() {
  readchoice();
  const std::string name = choice == 1 ? filename : currentfile;
  if (saveprojectfile(3, name.c_str(), false) != FileResult::ok) return;
  journal((JournalFields("327 _1 2 ") << choice << "_2 ").name(name));
}

void DivisionPageFile::plot() {
  cmd().showpreview();
  journal("327 _1 3 ");
}

void DivisionPageFile::replay(JournalRecord* record, int32_t show) {
  replaystate = replaystateof(record, show);
  activate();
  if (record == nullptr) return;
  beginreplay("Datei: Unterteilungsdaten in Binaerfile sichern/laden",
              "File: Save/load subdivision data in binary file", show, cmd().sheetwindow());
  // A preview ("_1 3") carries nothing more; a load or a save the title choice and the file.
  JournalRecord& r = *record;
  int32_t peeked = 0;
  r.peek(1, 0, peeked);
  int32_t action = 0, c = 0;
  std::string name;
  // The shape of the line depends on the action, so the peeked value decides which groups are
  // declared before the one read.
  if (peeked == 3) {
    r.group(1).values(action);
  } else {
    r.group(1).values(action, c).field("action, title choice");
    r.group(2).name(name);
  }
  if (!r.read()) {
    replaystate = 0;
    return;
  }
  pagelinetaken();
  if (action == 3) {
    cmd().showpreview();
    replaystate = 0;
    return;
  }
  choice = c != 0 ? 1 : 0;
  // With title choice 0 the name in the line is read but not used: load() and save() then take
  // currentfile.
  if (choice != 0) filename = name;
  if (show) showvalues();
  if (action == 1)
    load();
  else
    save();
  // The replayed name and choice are dropped, so that later interactive work does not start from
  // them.
  filename.clear();
  choice = 0;
  replaystate = 0;
}

void DivisionPageFile::cancel() {
  if (replaystate == 0) cmd().close();
}

// The page objects of these pages, for the sheet's page classes.
