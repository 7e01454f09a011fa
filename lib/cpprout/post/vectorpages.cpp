// The Elem Selection, Load case and Text pages of the vector-field sheet, and the step that
// activates or leaves a page of the sheet.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/plotstruct.h"
#include "cpprout/graphics/services.h"
#include "cpprout/graphics/state.h"
#include "cpprout/loads/nodeloads.h"
#include "cpprout/model/state.h"
#include "cpprout/post/postrelease.h"
#include "cpprout/post/poststore.h"
#include "cpprout/post/scalarfieldcmd.h"
#include "cpprout/post/services.h"
#include "cpprout/post/state.h"
#include "cpprout/post/vectorfield.h"
#include "cpprout/post/vectorfieldcmd.h"
#include "cpprout/post/vectorpagehelpers.h"
#include "cpprout/post/vectorplot.h"
#include "cpprout/selection/selectionsets.h"
#include "cpprout/selection/services.h"

namespace {

void closecommand() {
  if (vectorfieldcmd) vectorfieldcmd->close();
}

void setcurrentpage(int32_t id) {
  if (vectorfieldcmd) vectorfieldcmd->currentpageid = id;
}

// The selection flags of the FE structure, elements 0..count.
std::vector<int32_t> feselection() {
  // The copy has elemcount + 1 entries, so an element number is its own index; slot 0 stands for
  // no element and is carried along unchanged.
  StructureContainer& fe = festruct;
  const int32_t* f = elementflags(fe);
  return std::vector<int32_t>(f, f + fe.elemcount + 1);
}

// Writes a full set of flags back. A vector shorter than the structure deselects the elements
// behind its end: with 10 elements and flags for 0..7, elements 8, 9 and 10 get 0.
void setfeselection(const std::vector<int32_t>& flags) {
  StructureContainer& fe = festruct;
  int32_t* f = elementflags(fe);
  for (int32_t e = 0; e <= fe.elemcount; ++e)
    f[e] = static_cast<size_t>(e) < flags.size() ? flags[static_cast<size_t>(e)] : 0;
}

// The vector field's elements as selection flags: every element when it has no flags.
std::vector<int32_t> vectorelements() {
  // An empty flag list means every element, so the result starts at 1 throughout and is narrowed
  // only when flags exist. Stored flags {0,1,0} on three elements give {0,1,0,0}: an element the
  // stored list does not reach counts as not selected. The max keeps a negative count from
  // becoming a huge size.
  const StructureContainer& fe = festruct;
  std::vector<int32_t> flags(static_cast<size_t>(std::max(fe.elemcount, 0)) + 1, 1);
  flags[0] = 0;
  const std::vector<int32_t>& v = vectorstate.elemflags;
  if (!v.empty())
    for (size_t e = 1; e < flags.size(); ++e) flags[e] = e < v.size() && v[e] > 0 ? 1 : 0;
  return flags;
}

// Asked before the element flags are read or changed; without rows or elements the callers leave
// the selection and the vector state as they are.
bool hasfeelements() { return festruct.hasrows() && festruct.elemcount > 0; }

// What the lists take, typed or replayed: the first and the last load-case ID of "Range"
// (with fewer the choice does nothing), the legend's x and y (a missing one 0).
constexpr ListCount kRangeField{"Load case range", 0, 2};
constexpr ListCount kPositionField{"Position (x,y in %)", 0, 2};
// The longest legend word a line holds (the legend is cut to its field when read).
constexpr size_t kLegendWordSize = 4 * kDemoLineSize + 1;

}  // namespace

// --- The page dispatch of the command --------------------------------------------------------

void CmdVectorfield::activatepage(int32_t index) {
  // The selection page stands for all six: the other pointers are used unchecked, so the pages
  // have to be made together. Before that an activation is ignored, as is an index outside 0..5.
  if (!selectionpage) return;
  switch (index) {
    case 0: plotpage->activate(); break;
    case 1: deformationpage->activate(); break;
    case 2: vibrationpage->activate(); break;
    case 3: selectionpage->activate(); break;
    case 4: loadcasepage->activate(); break;
    case 5: textpage->activate(); break;
    default: break;
  }
}

void CmdVectorfield::leavepage(int32_t index) {
  if (!selectionpage) return;
  switch (index) {
    case 0: plotpage->deactivate(); break;
    case 1: deformationpage->deactivate(); break;
    case 2: vibrationpage->deactivate(); break;
    case 3: selectionpage->deactivate(); break;
    case 4: loadcasepage->deactivate(); break;
    case 5: textpage->deactivate(); break;
    default: break;
  }
}

// --- Elem Selection ------------------------------------------------------------------------

bool VectorPageSelection::replaying() const { return runmode != 0; }

// Makes the vector field's elements the same as the current FE selection. A full selection is
// stored as an empty list with count 0, the form vectorelements reads as every element; any other
// is stored as a copy of the flags. So it has to run after the selection has been changed.
void VectorPageSelection::savevisibility() {
  StructureContainer& fe = festruct;
  if (!hasfeelements()) return;
  const int32_t n = countselected(fe);
  setctlint(structcounttext, n);
  setctlint(vectorcounttext, n);
  VectorFieldState& v = vectorstate;
  if (n == fe.elemcount) {
    v.elemflags.clear();
    v.elemflagcount = 0;
  } else {
    v.elemflags = feselection();
    v.elemflagcount = fe.elemcount;
  }
}

// Intersects the FE selection with before, hands the result to the vector field and then puts
// before back. If before holds elements 1, 2, 3 and the step selected 2, 3, 4, the vector field
// gets 2 and 3 (count 2) and the FE selection is 1, 2, 3 again (count 3).
void VectorPageSelection::restorevisibility(const std::vector<int32_t>& before) {
  StructureContainer& fe = festruct;
  if (!hasfeelements()) return;
  int32_t* f = elementflags(fe);
  for (int32_t e = 1; e <= fe.elemcount; ++e)
    if (static_cast<size_t>(e) >= before.size() || before[static_cast<size_t>(e)] <= 0) f[e] = 0;
  setctlint(vectorcounttext, countselected(fe));
  // The flags must be taken here, before the FE selection is put back. They are kept as a list
  // even if nothing is left: all zeros means no element, while an empty list would mean every
  // element.
  vectorstate.elemflags = feselection();
  vectorstate.elemflagcount = fe.elemcount;
  setfeselection(before);
  setctlint(structcounttext, countselected(fe));
}

void VectorPageSelection::setdefaults() {
  if (currentstructtype != kFeStruct) return;
  setcurrentpage(374);
  elemcount = festruct.elemcount;
  const bool scalarreplays = scalarfieldcmd && scalarfieldcmd->runmode != 0;
  // Outside a replay the vector field starts from the FE selection, which replaces a narrower
  // choice made earlier. During a replay, of this command or of the scalar field command, the
  // flags set by preceding lines have to survive, so the step is left out.
  if (runmode == 0 && !scalarreplays && !vectorcommandreplays()) savevisibility();
}

void VectorPageSelection::takeplotselection() {
  // Also while a line is replayed: the structure plot must show what the recorded session
  // showed, and the next structure plot takes its selection from the plotted set.
  StructureContainer& fe = festruct;
  elemcount = fe.elemcount;
  if (!hasfeelements()) return;
  const int32_t* f = elementflags(fe);
  PlotParams& p = plotparams;
  // A wrong count or a plotted list that is too short already counts as a difference; the loop
  // below then does not run and cannot read behind the end of the list.
  bool differs = p.elemcount != fe.elemcount || static_cast<int32_t>(p.plotted.size()) < fe.elemcount + 1;
  // Flags are compared as selected or not, so two different positive values are no difference.
  for (int32_t e = 1; e <= fe.elemcount && !differs; ++e) differs = (p.plotted[static_cast<size_t>(e)] > 0) != (f[e] > 0);
  // With an equal selection the surface data stay, and nothing has to be built again.
  if (!differs) return;
  if (static_cast<int32_t>(p.plotted.size()) != fe.elemcount + 1) p.plotted.assign(static_cast<size_t>(fe.elemcount) + 1, 0);
  p.elemcount = fe.elemcount;
  // Dropped only on a real change of the plotted set, and before the new flags are copied in;
  // countvisible follows once they are complete.
  freesurfacedata();
  for (int32_t e = 0; e <= fe.elemcount; ++e) p.plotted[static_cast<size_t>(e)] = f[e];
  countvisible();
}

void VectorPageSelection::activate() {
  freeanimation();
  setdefaults();
  // Cleared after setdefaults, which still looks at the old mode. Because activation resets it,
  // replay sets its own mode only after begin has activated the page.
  runmode = 0;
}

void VectorPageSelection::journal(const JournalFields& fields) { writevectorline(374, fields); }

void VectorPageSelection::endstructaction() {
  markselectionchanged();
  showranges();
}

// The order matters: savevisibility and takeplotselection both read the FE flags that selectall
// has just set. With everything selected the vector field's own flag list is emptied, so it covers
// the whole structure too.
void VectorPageSelection::structall() {
  setctlint(structcounttext, selectall(currentstructtype));
  savevisibility();
  takeplotselection();
  journal("$a _1 1 ");
  endstructaction();
}

void VectorPageSelection::structset(int32_t n) {
  // A replay recalls no stored set: the selection stays as it is and only the change mark and the
  // ranges are renewed.
  if (!replaying()) {
    setctlint(structcounttext, recallselection(currentstructtype, n));
    savevisibility();
  }
  endstructaction();
}

void VectorPageSelection::structgroups() {
  // The control is read only for a user's click. In a replay the member already holds the list
  // from the line, and reading the control would overwrite it.
  if (runmode == 0 && !playing()) structgrouptext = getctlnumbers(structgroupedit, 40);
  // The vector field's group list follows, because savevisibility below gives the vector field the
  // same elements as the structure.
  vectorgrouptext = structgrouptext;
  setctltext(vectorgroupedit, vectorgrouptext.c_str());
  setctlint(structcounttext, selectgroups(currentstructtype, structgrouptext.c_str()));
  savevisibility();
  // The list as one word, so that a replay selects the same groups.
  journal(JournalFields("$g _1 1 _2 ").list(intlist(structgrouptext)));
  endstructaction();
}

void VectorPageSelection::structpick() {
  if (replaying()) return;
  // The flag is shared with vectorpick and is set just around pickselection, so a second pick
  // asked for while one is running is turned away with a message.
  if (picking) {
    warnid(63561);
    return;
  }
  picking = 1;
  setctlint(structcounttext, pickselection(currentstructtype));
  picking = 0;
  takeplotselection();
  endstructaction();
}

void VectorPageSelection::structnewselection() {
  if (replaying()) return;
  setctlint(structcounttext, askselection(nullptr, 2));
  takeplotselection();
  endstructaction();
}

void VectorPageSelection::structshow() {
  if (!showselection(currentstructtype)) warnid(63524);
}

void VectorPageSelection::plotstructure() {
  markselectionchanged();
  applyplotstruct();
  journal("$P _1 1 ");
}

// The selection steps work on the FE selection only, so it is borrowed: it is saved, the step
// changes it and returns a count, and restorevisibility keeps the part inside the saved selection
// for the vector field and puts the saved one back. The count shown from the step is provisional
// and is replaced there. saved is passed by reference and must not be cleared before that call
// returns.
template <class Step>
void VectorPageSelection::vectoraction(Step step) {
  if (!hasfeelements()) return;
  saved = feselection();
  setctlint(vectorcounttext, step());
  restorevisibility(saved);
  saved.clear();
  showranges();
}

void VectorPageSelection::vectorall() {
  // All here means all elements of the structure plot: if 40 of 100 elements are selected for the
  // structure, the cut with the saved selection leaves 40.
  vectoraction([] { return selectall(currentstructtype); });
  journal("$A _1 1 ");
}

void VectorPageSelection::vectorset(int32_t n) {
  vectoraction([this, n] {
    // In a replay the step changes nothing and returns the present count; the cut with the saved
    // selection then gives the vector field the whole structure selection.
    return replaying() ? countselected(festruct) : recallselection(currentstructtype, n);
  });
}

void VectorPageSelection::vectorgroups() {
  // As in structgroups, a replayed list is already in the member and must not be replaced by the
  // control's text.
  if (runmode == 0 && !playing()) vectorgrouptext = getctlnumbers(vectorgroupedit, 40);
  vectoraction([this] { return selectgroups(currentstructtype, vectorgrouptext.c_str()); });
  journal(JournalFields("$G _1 1 _2 ").list(intlist(vectorgrouptext)));
}

void VectorPageSelection::vectorpick() {
  if (replaying()) return;
  if (picking) {
    warnid(63561);
    return;
  }
  vectoraction([this] {
    picking = 1;
    const int32_t n = pickselection(currentstructtype);
    // Reset inside the step, before the selection is cut and put back, so that the flag covers the
    // pick alone.
    picking = 0;
    return n;
  });
}

void VectorPageSelection::vectornewselection() {
  if (replaying()) return;
  vectoraction([] {
    // The dialog starts from the vector field's elements.
    setfeselection(vectorelements());
    return askselection(nullptr, 2);
  });
}

void VectorPageSelection::vectorshow() {
  if (!hasfeelements()) return;
  // showselection is given no element list, so the vector field's elements are put into the FE
  // selection for the call and the former flags written back straight after it, before the
  // message, whatever the result.
  const std::vector<int32_t> before = feselection();
  setfeselection(vectorelements());
  const bool shown = showselection(currentstructtype);
  setfeselection(before);
  if (!shown) warnid(63524);
}

void VectorPageSelection::showranges() {
  // Runs before range and selrange are read from the vector state below.
  vectorrange(1);
  const VectorFieldState& v = vectorstate;
  // The number of decimals follows the larger absolute limit of the whole range and serves both
  // texts, so the two can be compared digit by digit. For a range of -250 to 3 it is chosen for
  // 250.
  const int32_t d = decimalsforvalue(std::max(std::fabs(v.range[0]), std::fabs(v.range[1])));
  char buf[120];
  std::snprintf(buf, sizeof buf, "%.*f    %.*f", d, static_cast<double>(v.range[0]), d, static_cast<double>(v.range[1]));
  setctltext(rangetext, buf);
  std::snprintf(buf, sizeof buf, "%.*f    %.*f", d, static_cast<double>(v.selrange[0]), d,
                static_cast<double>(v.selrange[1]));
  setctltext(selrangetext, buf);
}

void VectorPageSelection::plot() {
  // The plotted set is brought up to date first, so that the picture is drawn for the selection as
  // it stands now, also after steps that did not do it themselves.
  takeplotselection();
  if (plotvectorpage()) journal("$p _1 1 ");
}

void VectorPageSelection::erase() {
  deletepostlists();
  journal("$L _1 1 ");
}

void VectorPageSelection::cancel() {
  if (runmode == 0) closecommand();
}

void VectorPageSelection::help() { showhelp(228); }

void VectorPageSelection::replay(JournalRecord& r, int32_t show, const PageBegin& begin) {
  // The line is read whole first: every step's flag ("_1", an integer none of the steps
  // uses), and the group IDs of "$g" and "$G".
  const char action = r.action();
  int32_t page = 0, flag = 0;
  std::string groups;
  r.group(0).values(page);
  r.group(1).values(flag).field("flag");
  // Only the group actions carry a list; its limit of 39 characters is that of the group text
  // members.
  if (action == 'g' || action == 'G') r.group(2).list(groups, 39);
  // Nothing has been changed up to here: values sit in locals until the line has been read and the
  // run has begun, so a refused line leaves the page untouched.
  if (!r.read() || !begin()) return;
  // Must follow begin, whose page activation clears the mode, and precede setdefaults, which would
  // otherwise replace the vector field's elements by the FE selection.
  runmode = show ? 2 : 1;
  setdefaults();
  showcaption("Ewahl: Elementauswahl fuer Strukturplot bzw Scalarfeld-/Vektorplot",
              "Element selection for plot of elements or data");
  switch (action) {
    case 'A': vectorall(); break;
    case 'a': structall(); break;
    case 'G':
      vectorgrouptext = groups;
      vectorgroups();
      break;
    case 'g':
      structgrouptext = groups;
      structgroups();
      break;
    case 'P': plotstructure(); break;
    case 'L': erase(); break;
    case 'p': plot(); break;
    default: break;
  }
  // The group texts came from the line and not from the controls, so a visible sheet is brought in
  // step with them.
  if (show) {
    setctltext(structgroupedit, structgrouptext.c_str());
    setctltext(vectorgroupedit, vectorgrouptext.c_str());
  }
  // Back to interactive: a mode left set would make the pick buttons do nothing and keep the group
  // fields from being read.
  runmode = 0;
}

// --- Load case -----------------------------------------------------------------------------

void VectorPageLoadCase::setdefaults() {
  if (currentstructtype != kFeStruct) return;
  setcurrentpage(375);
  factor = 1.0f;
  VectorFieldState& v = vectorstate;
  const int32_t sets = poststore.setcount();
  // One factor belongs to each data set of the result store, by index. Resizing keeps the existing
  // factors and gives new sets 0: {0,1,0} with five sets becomes {0,1,0,0,0}. It comes before
  // filllist, which shows them.
  if (v.vectorfactorcount != sets) {
    v.vectorfactors.resize(static_cast<size_t>(sets), 0.0f);
    v.vectorfactorcount = sets;
  }
  filllist();
  showranges();
  writecontrols();
}

void VectorPageLoadCase::readcontrols() {
  // In a replay the members were filled from the line, and the controls must not overwrite them.
  if (runmode != 0) return;
  factor = getctlfloat(factoredit);
  rangetextvalue = getctlnumbers(rangeedit, 30);
  loadid = getctlint(loadidedit);
}

void VectorPageLoadCase::writecontrols() {
  setctltext(rangeedit, rangetextvalue.c_str());
  setctlint(loadidedit, loadid);
  setctlfloat(factoredit, factor);
  // superimpose is a running count, not a flag (see doplot), so the box shows just whether it is
  // other than 0.
  setctlcheck(superimposebox, vectorstate.superimpose != 0 ? 1 : 0);
  setctlint(colouredit, vectorstate.colours[0]);
}

// Lists the data sets marked as vector sets between a heading row and an empty last row. Sets
// without the mark are skipped, so a row number is not a data set index.
void VectorPageLoadCase::filllist() {
  std::vector<std::string> rows = {"Case Type Factor"};
  const VectorFieldState& v = vectorstate;
  for (int32_t s = 0; s < poststore.setcount(); ++s) {
    const ResultSet& set = poststore.sets[static_cast<size_t>(s)];
    if (set.vectorflag == 0) continue;
    // The factor list may be shorter than the store; a set behind its end is shown with factor 0.
    const float f = s < static_cast<int32_t>(v.vectorfactors.size()) ? v.vectorfactors[static_cast<size_t>(s)] : 0.0f;
    char row[64];
    std::snprintf(row, sizeof row, "%4d %3d  %f", set.loadcase, set.kind, static_cast<double>(f));
    rows.push_back(row);
  }
  rows.emplace_back();
  std::vector<const char*> texts;
  // The pointers are taken only when all rows are in place: a later push_back could move the
  // strings and leave them dangling.
  for (const std::string& r : rows) texts.push_back(r.c_str());
  setlistitems(caselist, texts.data(), static_cast<int32_t>(texts.size()));
}

void VectorPageLoadCase::showranges() {
  const VectorFieldState& v = vectorstate;
  char buf[32];
  formatfloats(buf, 30, v.range, 2);
  setctltext(rangetext, buf);
  formatfloats(buf, 30, v.selrange, 2);
  setctltext(selrangetext, buf);
}

void VectorPageLoadCase::activate() {
  setdefaults();
  runmode = 0;
}

// Sets every factor to 0, keeping at least one per data set. The field itself is not rebuilt here;
// select does that after giving out factors.
void VectorPageLoadCase::newcombination() {
  VectorFieldState& v = vectorstate;
  const int32_t sets = poststore.setcount();
  if (static_cast<int32_t>(v.vectorfactors.size()) < sets) v.vectorfactors.resize(static_cast<size_t>(sets));
  std::fill(v.vectorfactors.begin(), v.vectorfactors.end(), 0.0f);
  v.vectorfactorcount = static_cast<int32_t>(v.vectorfactors.size());
  filllist();
  writevectorline(375, "$n ");
}

// Gives the factor to the data sets of the chosen type, reduces the result to one data set, and
// then rebuilds the field. Factors of earlier choices stay in the list, so the choices add up
// until newcombination clears them.
void VectorPageLoadCase::select(int32_t type) {
  readcontrols();
  // A range with too many numbers is refused before the journal line is written; the other types
  // do not use the range and are not held up by it.
  if (type == 2 && !listcount(rangetextvalue, kRangeField)) return;
  writevectorline(375, (JournalFields("$s ") << type << "_1 " << loadid << factor << "_2 ").list(intlist(rangetextvalue)));
  VectorFieldState& v = vectorstate;
  const int32_t sets = poststore.setcount();
  // A list that is too short is replaced by zeros as a whole, so that every index below sets can
  // be used without a check.
  if (static_cast<int32_t>(v.vectorfactors.size()) < sets) {
    v.vectorfactors.assign(static_cast<size_t>(sets), 0.0f);
    v.vectorfactorcount = sets;
  }
  auto setof = [](int32_t s) -> const ResultSet& { return poststore.sets[static_cast<size_t>(s)]; };
  // The first vector data set of an ID, -1 when none.
  auto firstofid = [&](int32_t id) {
    for (int32_t s = 0; s < sets; ++s)
      if (setof(s).vectorflag != 0 && setof(s).loadcase == id) return s;
    return -1;
  };
  if (type == 1) {
    // The kind is taken from the first vector data set in the store; -1 remains when there is
    // none, and then no factor is given.
    int32_t kind = -1;
    for (int32_t s = 0; s < sets && kind < 0; ++s)
      if (setof(s).vectorflag != 0) kind = setof(s).kind;
    for (int32_t s = 0; s < sets; ++s)
      if (kind >= 0 && setof(s).kind == kind) v.vectorfactors[static_cast<size_t>(s)] = factor;
  } else if (type == 2) {
    int32_t range[2] = {0, 0};
    if (parseints(rangetextvalue.c_str(), range, 2) != 2) return;
    // Each ID of the range that a vector data set has: its first one.
    for (int32_t s = 0; s < sets; ++s) {
      const int32_t id = setof(s).loadcase;
      // Comparing with firstofid leaves out both repeated IDs and sets without vectors. For vector
      // sets with IDs 1, 2, 2, 3 and the range 2 to 3, indexes 1 and 3 get the factor; the
      // reduction below then keeps index 1.
      if (id >= range[0] && id <= range[1] && firstofid(id) == s) v.vectorfactors[static_cast<size_t>(s)] = factor;
    }
  } else if (type == 3) {
    const int32_t s = firstofid(loadid);
    // An ID that no vector data set has leaves the factors as they were.
    if (s >= 0) v.vectorfactors[static_cast<size_t>(s)] = factor;
  }
  // A vector field shows one data set: every later one with a factor is set back.
  int32_t first = -1;
  // The lowest index wins, not the latest choice: if set 1 still has a factor from before and set
  // 3 is chosen now, set 3 is put back to 0. To move to a later set the factors are cleared first
  // with newcombination.
  for (int32_t s = 0; s < sets && first < 0; ++s)
    if (v.vectorfactors[static_cast<size_t>(s)] != 0.0f) first = s;
  if (first >= 0 && setof(first).vectorflag != 0) {
    bool dropped = false;
    for (int32_t s = first + 1; s < sets; ++s)
      if (v.vectorfactors[static_cast<size_t>(s)] != 0.0f) {
        v.vectorfactors[static_cast<size_t>(s)] = 0.0f;
        dropped = true;
      }
    if (dropped) {
      msgid(63615);
      // The selection was made all the same: a hint of a replayed run, not a failure.
      if (runmode != 0 || vectorcommandreplays()) noterunhint(loadtext(63615));
    }
  }
  filllist();
  // Built only when the factors are final; the ranges are shown after it so that they belong to
  // the new field.
  buildvectorfield();
  showranges();
}

bool VectorPageLoadCase::doplot(int32_t superimpose, int32_t colour) {
  VectorFieldState& v = vectorstate;
  // Counts the pictures laid over each other: with the flag set, successive plots give 1, 2, 3,
  // and a plot without it starts again at 0.
  v.superimpose = superimpose ? v.superimpose + 1 : 0;
  v.colours[0] = colour;
  showranges();
  return plotvectorpage();
}

void VectorPageLoadCase::plot() {
  const int32_t superimpose = getctlcheck(superimposebox);
  const int32_t colour = getctlint(colouredit);
  // A refused picture leaves no line in the journal, although the superimpose count and the colour
  // have already been taken over.
  if (!doplot(superimpose, colour)) return;
  // Both values travel in the line: a replay without the sheet has no controls to read.
  writevectorline(375, JournalFields("$p _1 ") << superimpose << colour);
}

void VectorPageLoadCase::erase() { deletepostlists(); }

void VectorPageLoadCase::cancel() {
  if (runmode != 0) return;
  activepostsheet = 0;
  closecommand();
}

void VectorPageLoadCase::help() { showhelp(227); }

void VectorPageLoadCase::replay(JournalRecord& r, int32_t show, const PageBegin& begin) {
  // The line is read whole first: "$n" holds the page id alone; "$s" the type (behind its
  // action), the load ID and factor, and the range; "$p" the superimpose flag and the colour
  // (lines of older files name neither value: the controls give them).
  const char action = r.action();
  int32_t page = 0, type = 0, id = 0, values[2] = {};
  float f = 0;
  std::string range;
  if (action == 's') {
    r.group(0).values(page, type).field("page, type");
    // Limited to the 29 characters of the range text member.
    r.group(1).values(id, f).field("load ID, factor");
    r.group(2).list(range, 29, true);
  } else {
    r.group(0).values(page);
  }
  if (action == 'p') r.group(1).values(values[0], values[1]).field("superimpose, colour");
  if (!r.read() || !begin()) return;
  runmode = show ? 2 : 1;
  // Sets the factor back to 1, so it has to come before the values of the line are put into the
  // members.
  setdefaults();
  showcaption("Lastfall: Lasfallkombination festlegen", "LoadCase: Define load case combination");
  if (show) writecontrols();
  if (action == 'p') {
    if (!r.has(1)) {
      values[0] = getctlcheck(superimposebox);
      values[1] = getctlint(colouredit);
    }
    // Calls doplot and not plot, which would take both values from the controls and write a
    // journal line.
    doplot(values[0], values[1]);
  } else if (action == 'n') {
    newcombination();
  } else if (action == 's') {
    if (r.has(1)) {
      loadid = id;
      factor = f;
    }
    if (r.has(2)) rangetextvalue = range;
    // The mode is set by now, so select leaves the controls alone and works with the members
    // filled just above.
    select(type);
  }
  runmode = 0;
}

// --- Text ----------------------------------------------------------------------------------

void VectorPageText::setdefaults() {
  setcurrentpage(376);
  // The position is held as text with a blank between the numbers, such as "5 90" for x 5 and y
  // 90, the form that listcount and parseints are given later.
  positiontext = std::to_string(loadcaselegend.legendpos[0]) + " " + std::to_string(loadcaselegend.legendpos[1]);
  writecontrols();
}

bool VectorPageText::readcontrols() {
  LoadCaseLegend& l = loadcaselegend;
  if (runmode == 0) {
    l.legendon = getctlcheck(activebox);
    l.legendfont = getctlint(fontedit);
    positiontext = getctlnumbers(positionedit, 50);
    l.legendtext = getctlstring(textedit, 256);
  }
  // Checks a replayed position as well as a typed one. On refusal apply is not called, so the
  // legend's position and its display lists stay as they are.
  if (!listcount(positiontext, kPositionField)) return false;
  apply();
  return true;
}

void VectorPageText::apply() {
  LoadCaseLegend& l = loadcaselegend;
  parseints(positiontext.c_str(), l.legendpos, 2);
  if (l.legendon) {
    const float pos[3] = {static_cast<float>(l.legendpos[0]), static_cast<float>(l.legendpos[1]), 0.0f};
    // Text number -1 is reserved for the legend, so applying again addresses the same text.
    // Switched off, its display lists go but the legend's text, font and position remain for the
    // next time.
    addtext(-1, 0, pos, l.legendfont, l.legendtext.c_str(), 1);
  } else {
    deletelistsprefix("textgr_", 1, 1);
  }
}

void VectorPageText::writecontrols() {
  const LoadCaseLegend& l = loadcaselegend;
  setctlcheck(activebox, l.legendon);
  setctlint(fontedit, l.legendfont);
  setctltext(positionedit, positiontext.c_str());
  setctltext(textedit, l.legendtext.c_str());
}

void VectorPageText::activate() {
  freeanimation();
  setdefaults();
  runmode = 0;
}

// With the legend active, font 3 and position "5 90", the groups are _1 with 1 and 3, _2 with 5,90
// and _4 with the legend. The numbers must match the groups that replay asks for.
void VectorPageText::journal() {
  const LoadCaseLegend& l = loadcaselegend;
  // The legend continues on a second line that begins with a blank; its text is one word.
  JournalFields fields("$t _1 ");
  (fields << l.legendon << l.legendfont << "_2 ").list(intlist(positiontext)) << "\n _4 ";
  // word writes the legend in journal form; replay turns it back with decodejournalword.
  writevectorline(376, fields.word(l.legendtext));
}

void VectorPageText::plot() {
  // Reading also applies the legend, so text -1 is up to date before it is drawn. A refused
  // position ends the action with neither a picture nor a journal line.
  if (!readcontrols()) return;
  plottext(-1, 1);
  journal();
}

void VectorPageText::applytext() {
  if (!readcontrols()) return;
  journal();
}

void VectorPageText::currentloadcase() {
  // Nothing to do in a replay: the line written through plot already carries the finished text.
  if (runmode != 0) return;
  LoadCaseLegend& l = loadcaselegend;
  if (!vectorstate.vectorfactors.empty()) {
    const int32_t s = firstvectorcase();
    // Cut to 255 characters, which fits the 256 that readcontrols allows for the field. Without a
    // vector case the present text stays.
    if (s >= 0) l.legendtext = poststore.sets[static_cast<size_t>(s)].title().substr(0, 255);
  }
  l.legendon = 1;
  // The box and the text field must be filled before plot is called, because its readcontrols
  // takes the legend back from them and would otherwise bring back the old state.
  setctlcheck(activebox, 1);
  setctltext(textedit, l.legendtext.c_str());
  plot();
}

void VectorPageText::erase() {
  deletetext(-1, 0);
  deletelistsprefix("textgr_", 1, 1);
  writevectorline(376, "$a ");
}

void VectorPageText::help() { showhelp(221); }

void VectorPageText::replay(JournalRecord& r, int32_t show, const PageBegin& begin) {
  // The line is read whole first: "$t" (and "$s") the active flag and the font, the
  // position and the legend as one word; "$a" nothing.
  const char action = r.action();
  int32_t page = 0, on = 0, font = 0;
  std::string position, word;
  r.group(0).values(page);
  if (action != 'a') {
    r.group(1).values(on, font).field("active, font");
    r.group(2).list(position, 49, kPositionField, true);
    // An empty legend is written as its tag alone.
    r.group(4).values(JournalText{word, kLegendWordSize}).orfirst(0).field("legend");
  }
  if (!r.read() || !begin()) return;
  runmode = show ? 2 : 1;
  // Fills the position text from the present legend, so a line without a position group keeps the
  // old place; the values of the line are put in after it.
  setdefaults();
  showcaption("Farbleiste+Text: Bildbeschriftung festlegen", "Colorbar+Text: Define graphic text");
  LoadCaseLegend& l = loadcaselegend;
  if (r.has(1)) {
    l.legendon = on;
    l.legendfont = font;
  }
  if (r.has(2)) positiontext = position;
  if (r.has(4)) l.legendtext = decodejournalword(word).substr(0, 255);
  // With the mode set, readcontrols skips the controls and applies the legend values stored above.
  if (action == 't') plot();
  if (action == 's') applytext();
  if (action == 'a') erase();
  // Comes after the action, so a visible sheet shows what the line has set.
  if (show) writecontrols();
  runmode = 0;
}
