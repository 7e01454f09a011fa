// The Elem Selection page of the scalar-field sheet (page 361, dialog 228): two element
// selections kept apart, the structure plot's (the FE element selection itself) and the
// scalar field's (scalarselection, always within the first). Each is set to all elements,
// a stored set, group IDs, a pick or the element selection dialog.
//
// A scalar-side step runs on the FE selection and puts it back afterwards: the FE
// selection is copied aside, the selection service makes the new selection (and journals
// it as the element selection's lines), the scalar field takes what is also in the copy,
// and the copy becomes the FE selection again. Its journal lines bracket the service's
// lines ("$v" before, "$r", "$A" or "$G" after), so that a replay takes the same steps; a
// "$A" or "$G" line of an older file, without the bracket, runs the whole step itself.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/numlist.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/plotstruct.h"
#include "cpprout/graphics/plottedelements.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/view.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"
#include "cpprout/post/plotselection.h"
#include "cpprout/post/scalarfield.h"
#include "cpprout/post/scalarfieldcmd.h"
#include "cpprout/post/scalarplot.h"
#include "cpprout/post/services.h"
#include "cpprout/post/sfpages.h"
#include "cpprout/post/state.h"
#include "cpprout/selection/selectionsets.h"
#include "cpprout/selection/services.h"

namespace {

constexpr int32_t kPage = 361;
constexpr size_t kGroupSize = 40;
constexpr int32_t kPickRuns = 63561;
// The lines of the steps on the scalar selection: all, and a change of it.
const JournalFields kStepA("$A _1 0 ");
const JournalFields kStepr("$r _1 0 ");

// The FE selection flags (element count + 1 entries).
std::vector<int32_t> feselection() {
  StructureContainer& fe = festruct;
  const int32_t* flags = elementflags(fe);
  return std::vector<int32_t>(flags, flags + std::max(fe.elemcount, 0) + 1);
}

// The plot selections' counts into the page's count fields.
void showcount(platform::Control* field, int32_t count) {
  if (count >= 0) setctlint(field, count);
}

bool scalarselectionvalid() {
  return !scalarselection.empty() && scalarselectioncount == festruct.elemcount &&
         static_cast<int32_t>(scalarselection.size()) > festruct.elemcount;
}

}  // namespace

ScalarPageSelection* CmdScalarfield::selectionpage() const {
  return dynamic_cast<ScalarPageSelection*>(page(361));
}

void ScalarPageSelection::activate() {
  freeanimation();
  fill();
  runmode = 0;
}

void ScalarPageSelection::fill() {
  if (!fecurrent()) return;
  if (runmode != 0 || (scalarfieldcmd && scalarfieldcmd->runmode != 0)) return;
  if (scalarselectioncount != festruct.elemcount || scalarselection.empty())
    keepstructureselection();
}

void ScalarPageSelection::writecontrols() {
  setctltext(structgroupedit, structgrouptext.c_str());
  setctltext(scalargroupedit, scalargrouptext.c_str());
}

void ScalarPageSelection::savevisibility() { saved = feselection(); }

void ScalarPageSelection::keepstructureselection() {
  const int32_t count = saveelemvisibility(0);
  showcount(structcount, count);
  showcount(scalarcount, count);
}

void ScalarPageSelection::updatestructureplot() {
  if (runmode != 0) return;
  StructureContainer& fe = festruct;
  if (fe.elemcount <= 0 || plottedsetmatches(fe)) return;
  const std::vector<int32_t> flags = feselection();
  freesurfacedata();
  plotparams.plotted = flags;
  plotparams.plotted[0] = 0;
  plotparams.elemcount = fe.elemcount;
  countvisible();
  boxselected(fe);
}

void ScalarPageSelection::showranges() {
  FieldRange r;
  scalarfieldrange(r);
  const int32_t d = decimalsforvalue(std::max(std::fabs(r.smallest), std::fabs(r.largest)));
  char buf[120];
  std::snprintf(buf, sizeof buf, "%.*f    %.*f", d, static_cast<double>(r.smallest), d,
                static_cast<double>(r.largest));
  setctltext(overallrange, buf);
  std::snprintf(buf, sizeof buf, "%.*f    %.*f", d, static_cast<double>(r.selsmallest), d,
                static_cast<double>(r.sellargest));
  setctltext(selectionrange, buf);
}

bool ScalarPageSelection::pickbusy() {
  if (pickrunning == 0) return false;
  warnid(kPickRuns);
  return true;
}

// --- The structure plot -------------------------------------------------------------------

void ScalarPageSelection::structurechanged(bool update) {
  if (update) updatestructureplot();
  keepstructureselection();
  markselectionchanged();
  showranges();
}

void ScalarPageSelection::allstructure() {
  setctlint(structcount, selectall(currentstructtype));
  keepstructureselection();
  updatestructureplot();
  markselectionchanged();
  showranges();
  writepageline(kPage, "$a _1 0 ");
}

void ScalarPageSelection::setstructure(int32_t n) {
  if (runmode != 0) return;
  setctlint(structcount, recallselection(currentstructtype, n));
  structurechanged(false);
  writepageline(kPage, "$c _1 0 ");
}

void ScalarPageSelection::pickstructure() {
  if (runmode != 0 || pickbusy()) return;
  pickrunning = 1;
  const int32_t count = pickselection(currentstructtype);
  pickrunning = 0;
  setctlint(structcount, count);
  structurechanged(true);
  writepageline(kPage, "$c _1 0 ");
}

void ScalarPageSelection::askstructure() {
  if (runmode != 0) return;
  setctlint(structcount, askselection(scalarsheetwindow(), currentstructtype));
  updatestructureplot();
  markselectionchanged();
  showranges();
}

void ScalarPageSelection::groupstructure() {
  if (!playing()) structgrouptext = getctlnumbers(structgroupedit, kGroupSize);
  scalargrouptext = structgrouptext;
  setctltext(scalargroupedit, scalargrouptext.c_str());
  setctlint(structcount, selectgroups(currentstructtype, structgrouptext.c_str()));
  keepstructureselection();
  showranges();
  markselectionchanged();
  writepageline(kPage, JournalFields("$g _1 0 _2 ").list(intlist(structgrouptext)));
}

void ScalarPageSelection::showstructure() {
  if (!showselection(currentstructtype)) warnid(63524);
}

void ScalarPageSelection::replotstructure() {
  markselectionchanged();
  applyplotstruct();
  writepageline(kPage, "$P _1 0 ");
}

// --- The scalar field ----------------------------------------------------------------------

void ScalarPageSelection::beginscalarstep() {
  savevisibility();
  writepageline(kPage, "$v _1 0 ");
}

void ScalarPageSelection::endscalarstep(const JournalFields* fields) {
  int32_t counts[2] = {};
  if (!saved.empty() && restoreelemvisibility(0, saved, counts)) {
    setctlint(scalarcount, counts[0]);
    setctlint(structcount, counts[1]);
  }
  saved.clear();
  showranges();
  if (fields) writepageline(kPage, *fields);
}

void ScalarPageSelection::allscalar() {
  beginscalarstep();
  selectall(2);
  endscalarstep(&kStepA);
}

void ScalarPageSelection::setscalar(int32_t n) {
  if (runmode != 0) return;
  beginscalarstep();
  setctlint(scalarcount, recallselection(2, n));
  endscalarstep(&kStepr);
}

void ScalarPageSelection::pickscalar() {
  if (runmode != 0 || pickbusy()) return;
  beginscalarstep();
  pickrunning = 1;
  const int32_t count = pickselection(2);
  pickrunning = 0;
  setctlint(scalarcount, count);
  endscalarstep(&kStepr);
}

void ScalarPageSelection::askscalar() {
  if (runmode != 0) return;
  beginscalarstep();
  // The dialog starts from the scalar-field selection.
  if (scalarselectionvalid()) {
    int32_t* flags = elementflags(festruct);
    std::copy_n(scalarselection.begin(), festruct.elemcount + 1, flags);
  }
  setctlint(scalarcount, askselection(scalarsheetwindow(), 2));
  endscalarstep(&kStepr);
}

void ScalarPageSelection::groupscalar() {
  if (!playing()) scalargrouptext = getctlnumbers(scalargroupedit, kGroupSize);
  beginscalarstep();
  setctlint(scalarcount, selectgroups(2, scalargrouptext.c_str()));
  JournalFields fields("$G _1 0 _2 ");
  endscalarstep(&fields.list(intlist(scalargrouptext)));
}

void ScalarPageSelection::showscalar() {
  std::vector<int32_t> keep = feselection();
  if (scalarselectionvalid()) std::copy_n(scalarselection.begin(), festruct.elemcount + 1, elementflags(festruct));
  const bool shown = showselection(2);
  std::copy(keep.begin(), keep.end(), elementflags(festruct));
  if (!shown) warnid(63524);
}

void ScalarPageSelection::plot() {
  updatestructureplot();
  plotscalarfield();
  writepageline(kPage, "$p _1 0 ");
}

void ScalarPageSelection::erase() {
  deletepostlists();
  writepageline(kPage, "$L _1 0 ");
}

void ScalarPageSelection::cancel() {
  if (runmode == 0 && scalarfieldcmd) scalarfieldcmd->close();
}

void ScalarPageSelection::help() { showhelp(228); }

void ScalarPageSelection::replay(JournalRecord& r, int32_t show, const PageBegin& begin) {
  // The line is read whole first: every step's flag ("_1", an integer none of the steps
  // uses), and the group IDs of "$g" and "$G".
  const char* line = r.line();
  const char action = r.action();
  if (action == 0 || std::strchr("AaGgvrcPLp", action) == nullptr) {
    refusepageline(line);
    return;
  }
  int32_t page = 0, flag = 0;
  std::string groups;
  r.group(0).values(page);
  r.group(1).values(flag).field("flag");
  if (action == 'g' || action == 'G') r.group(2).list(groups, kGroupSize - 1);
  if (!r.read() || !begin()) return;
  runmode = show ? 2 : 1;
  fill();
  beginpagereplay("Ewahl: Elementauswahl fuer Strukturplot bzw Scalarfeld-/Vektorplot",
                  "Element selection for plot of elements or data", show);
  // A bracketed scalar-side step: the selection lines between its lines made the new
  // selection already.
  const bool bracketed = !saved.empty();
  switch (action) {
    case 'A':
      if (bracketed) endscalarstep(nullptr);
      else allscalar();
      break;
    case 'a': allstructure(); break;
    case 'G':
      scalargrouptext = groups;
      if (bracketed) endscalarstep(nullptr);
      else groupscalar();
      break;
    case 'g':
      structgrouptext = groups;
      groupstructure();
      break;
    case 'v': savevisibility(); break;
    case 'r':
      if (bracketed) endscalarstep(nullptr);
      else refusepageline(line);
      break;
    case 'c': structurechanged(false); break;
    case 'P': replotstructure(); break;
    case 'L': erase(); break;
    default: plot(); break;  // "$p"
  }
  if (show) writecontrols();
  runmode = 0;
}
