// The page Subdivision (328) of the division sheet (division.h): runs the mesh driver on the
// macro structure, or meshes picked macro elements as a test picture.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/graphics/services.h"
#include "cpprout/model/maintenance.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/commands.h"
#include "cpprout/selection/services.h"
#include "cpprout/subdivision/division.h"
#include "cpprout/subdivision/meshstructure.h"
#include "platform/dialogs.h"

namespace {

CmdDivision& cmd() { return *divisioncmd; }

}  // namespace

void DivisionPageSubdivision::activate() {
  cmd().currentpage = 328;
  selmode = 0;
  groupid = 0;
  firstid = 1;
  eps = 0.0f;
  mechid = 0;
  groupmode = 0;
  mechmode = 0;
  minangle = 30;
  cornerflag = 0;
  midside = 0;
  if (replaystate == 0 && cmd().runmode == 0) selectallbutton();
  showvalues();
}

void DivisionPageSubdivision::showvalues() {
  if (epsedit == nullptr) return;
  setchecks(groupradios, 3, 0);
  setctlcheck(groupradios[std::clamp(groupmode, 0, 2)], 1);
  setchecks(mechradios, 2, 0);
  setctlcheck(mechradios[mechmode == 1 ? 1 : 0], 1);
  setctlfloat(epsedit, eps);
  setctlint(groupidedit, groupid);
  setctlint(mechidedit, mechid);
  setctlcheck(midsidecheck, midside);
  setctlcheck(cornercheck, cornerflag);
  setctlint(angleedit, minangle);
  writectlint(elemcount, countselected(macrostruct));
}

void DivisionPageSubdivision::readcontrols() {
  if (replaystate != 0 || epsedit == nullptr) return;
  groupmode = getradioindex(groupradios, 3);
  mechmode = getradioindex(mechradios, 2) == 1 ? 1 : 0;
  groupid = getctlint(groupidedit);
  mechid = getctlint(mechidedit);
  eps = getctlfloat(epsedit);
  cornerflag = getctlcheck(cornercheck) ? 1 : 0;
  midside = getctlcheck(midsidecheck) ? 1 : 0;
  minangle = getctlint(angleedit);
}

void DivisionPageSubdivision::selectallbutton() {
  if (replaystate != 0) return;
  writectlint(elemcount, selectall(1));
  selmode = 0;
}

void DivisionPageSubdivision::newselection() {
  if (replaystate != 0) return;
  writectlint(elemcount, askselection(cmd().sheetwindow(), 1));
  currentdialogcommand = &cmd();
  selmode = 1;
}

JournalFields DivisionPageSubdivision::journalfields() const {
  JournalFields fields("_1 ");
  fields << selmode << reserved3 << reserved2 << reserved1 << firstid << groupmode << groupid << mechmode << mechid
         << eps << "_2 " << midside << cornerflag << minangle;
  if (mismatchanswer >= 0) fields << "_3 " << (mismatchanswer ? 1 : 0);
  if (renumber >= 0) fields << "_4 " << (renumber ? 1 : 0);
  return fields;
}

namespace {

const int32_t kFaultTexts[] = {0, 65647, 65648, 65649, 65650, 65651};

// Why the mesher divided a polygon into nothing, by PolygonFault (none has no text).
const int32_t kPolygonFaultTexts[] = {0, 66102, 66103, 66104, 66105, 66106, 66107, 66108, 66109, 66110, 66111};
static_assert(std::size(kPolygonFaultTexts) == static_cast<size_t>(PolygonFault::nomesh) + 1);

// The reason a polygon was not divided, in words (the ratio formatted in).
std::string polygonfaulttext(const PolygonFaultInfo& why) {
  const size_t k = static_cast<size_t>(why.fault);
  char text[300] = {};
  std::snprintf(text, sizeof text, loadtext(kPolygonFaultTexts[k < std::size(kPolygonFaultTexts) ? k : 0]).c_str(),
                static_cast<double>(why.ratio));
  return text;
}

// A message of the run into the message window; headless runs print it on standard error,
// as a failure of the run or as a hint.
void reportrun(const std::string& text, bool failure) {
  appendmessage(text.c_str());
  if (failure) noterunfailure(text);
  else noterunhint(text);
}

// What the mesh driver left out or turned round; the disagreeing edges when a replayed line
// did not say what the user answered.
void reportfindings(const MeshFindings& found, bool unanswered) {
  char text[600];
  for (const MeshFindings::LeftOut& x : found.leftout) {
    const std::string reason = loadtext(kFaultTexts[static_cast<int32_t>(x.fault)]);
    std::snprintf(text, sizeof text, loadtext(65646).c_str(), x.id, reason.c_str());
    reportrun(text, true);
  }
  // A polygon the mesher could not divide: the run did not do all it was asked.
  for (const MeshFindings::Undivided& x : found.undivided) {
    std::snprintf(text, sizeof text, loadtext(66101).c_str(), x.id, polygonfaulttext(x.why).c_str());
    reportrun(text, true);
  }
  for (const int32_t id : found.oriented) {
    std::snprintf(text, sizeof text, loadtext(65652).c_str(), id);
    reportrun(text, false);
  }
  if (!unanswered) return;
  for (const MeshFindings::Mismatch& x : found.mismatches) {
    std::string ids;
    for (size_t k = 0; k < x.elements.size(); ++k) {
      if (k > 0) ids += k + 1 == x.elements.size() ? " and " : ", ";
      ids += std::to_string(x.elements[k]);
    }
    std::snprintf(text, sizeof text, loadtext(65653).c_str(), ids.c_str(), x.nodea, x.nodeb);
    reportrun(text, false);
  }
}

}  // namespace

MeshOptions DivisionPageSubdivision::meshoptions() {
  MeshOptions o;
  o.selmode = selmode;
  o.firstid = firstid;
  o.groupmode = groupmode;
  o.groupid = groupid;
  o.mechmode = mechmode;
  o.mechid = mechid;
  o.eps = eps;
  o.midside = midside;
  o.cornerflag = cornerflag;
  o.minangle = minangle;
  o.renumber = renumber;
  o.meshdisagreeing = [this] {
    // A replayed line follows the recorded answer; one without it meshes as it always did.
    if (replaystate != 0) return mismatchanswer != 0;
    mismatchanswer = confirmed(63237) ? 1 : 0;
    return mismatchanswer == 1;
  };
  return o;
}

void DivisionPageSubdivision::apply() {
  if (requirepageselection() == 0) return;
  readcontrols();
  firstid = 1;
  if (!(eps >= 0.0f) || minangle < 0 || minangle > 180) {
    warnid(63326);
    return;
  }
  if (replaystate == 0) {
    mismatchanswer = -1;
    // The desktop numbers the nodes by their coordinates; the line says so for the replay.
    renumber = !playing() ? 1 : 0;
  }
  MeshFindings found;
  MeshOptions options = meshoptions();
  options.findings = &found;
  const int32_t made = meshstructure(options);
  reportfindings(found, replaystate != 0 && mismatchanswer < 0);
  if (made <= 0) {
    // The driver reports its own failures; a run that found nothing to mesh says so here.
    if (made == 0 || macrostruct.subdivrecords.empty()) warnid(63343);
    // A run the user declined replays as declined.
    if (replaystate == 0 && mismatchanswer == 0 && journalstate == JournalState::recording)
      writejournalline(kDivisionCode, JournalFields("328 $d ") << journalfields());
    return;
  }
  if (replaystate != 0) return;
  // The counts and the mesh they speak of, drawn over the macro structure as the test of
  // single elements draws it (every FE element selected); the message says how to go on.
  deletelistname("eltemp", 0);
  plotpreview();
  msgid(65705);
  if (journalstate == JournalState::recording) writejournalline(kDivisionCode, JournalFields("328 $d ") << journalfields());
}

void DivisionPageSubdivision::test() {
  if (replaystate != 0) return;
  readcontrols();
  writectlint(elemcount, pickselection(currentstructtype));
  mismatchanswer = -1;
  renumber = -1;
  if (journalstate == JournalState::recording) writejournalline(kDivisionCode, JournalFields("328 $s ") << journalfields());
  MeshFindings found;
  MeshOptions options = meshoptions();
  options.findings = &found;
  meshpreview(options);
  reportfindings(found, false);
  reserved3 = 0;
  clearmacroselection(elemcount);
}

void DivisionPageSubdivision::replay(JournalRecord* record, int32_t show) {
  replaystate = record == nullptr ? 0 : show ? 2 : 1;
  activate();
  if (record == nullptr) return;
  // The line is read whole: a refused one subdivides nothing. Without "_1" the page's
  // activated options hold; without "_2" no mid-side nodes, no corner check, 30 degrees; "_3"
  // and "_4" say what the desktop answered and how it numbered the nodes.
  JournalRecord& r = *record;
  int32_t v[9] = {};
  float e = 0.0f;
  int32_t answer = 0, numbering = 0;
  int32_t m = 0, c = 0, a = 30;
  r.group(1).values(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], e).field("options, eps");
  r.group(2).values(m, c, a).field("mid-side, corner check, minimum angle");
  r.group(3).values(answer).field("answer");
  r.group(4).values(numbering).field("renumber");
  if (!r.read()) {
    replaystate = 0;
    return;
  }
  pagelinetaken();
  if (r.has(1)) {
    selmode = v[0] != 0 ? 1 : 0;
    firstid = v[4];
    groupmode = std::clamp(v[5], 0, 2);
    groupid = v[6];
    mechmode = v[7] != 0 ? 1 : 0;
    mechid = v[8];
    eps = e;
  }
  mismatchanswer = r.has(3) ? (answer != 0 ? 1 : 0) : -1;
  renumber = r.has(4) ? (numbering != 0 ? 1 : 0) : -1;
  if (r.has(2)) {
    midside = m != 0 ? 1 : 0;
    cornerflag = c != 0 ? 1 : 0;
    minangle = a;
  }
  if (show) showvalues();
  const char action = r.action();
  if (action == 'd') {
    beginreplay("Unterteilung: Makrounterteilung durchfuehren",
                "Subdivision: Do subdivision of macroelements", show, cmd().sheetwindow());
    apply();
  } else if (action == 's') {
    beginreplay("Unterteilung: Unterteilung einzelner Elemente pruefen",
                "Subdivision: Test subdivision of same elements", show, cmd().sheetwindow());
    if (eps >= 0.0f && minangle >= 0 && minangle <= 180) {
      MeshFindings found;
      MeshOptions options = meshoptions();
      options.findings = &found;
      meshpreview(options);
      reportfindings(found, false);
    } else
      warnid(63326);
  }
  replaystate = 0;
}

void DivisionPageSubdivision::cancel() {
  if (replaystate == 0) cmd().close();
}

