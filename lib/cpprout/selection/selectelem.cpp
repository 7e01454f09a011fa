/*
 * Runs the element selection dialog on two flag arrays: the part being collected, owned by the
 * command, and the element selection of the current structure. Criterion, set, pick and layer
 * buttons fill the part; combine merges it into the structure's selection by the chosen rule and
 * then empties it. Services that work on the structure's selection are applied to the part by
 * onpart, which swaps the two arrays for the length of the call. The free functions at the end let
 * other dialogs open the command nested or share a common group of selection buttons.
 */
#include "cpprout/selection/selectelem.h"

#include <algorithm>
#include <string>
#include <utility>

#include "cpprout/framework/dialogclasses.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/framework/windowslots.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/state.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/commands.h"
#include "cpprout/selection/criteria.h"
#include "cpprout/selection/nestedselection.h"
#include "cpprout/selection/selectionsets.h"
#include "cpprout/selection/services.h"
#include "platform/boxes.h"
#include "platform/dialogs.h"

namespace {

constexpr int32_t kTemplate = 104;
constexpr size_t kParamText = 49;

std::string readnumbers(NumberText c, size_t limit) {
  std::string t = getctlnumbers(c, 256);
  if (t.size() > limit) t.resize(limit);
  return t;
}

platform::FileFilters setfilters() {
  if (currentstructtype == kMacroStruct) return {{"Macro selection set (*.ewm)", "*.ewm"}};
  return {{"FE selection set (*.ewf)", "*.ewf"}};
}

}  // namespace

template <class F>
int32_t CmdSelectelem::onpart(F service) {
  // The pointer is kept so that the second swap reaches the same structure even if currentstruct
  // changes during the service.
  StructureContainer* s = currentstruct;
  if (s == nullptr) return 0;
  // The part is sized to the element count before it stands in for the selection, and again
  // afterwards, since the service may have changed the array or the count. Slot 0 is unused.
  part.resize(static_cast<size_t>(std::max(s->elemcount, 0)) + 1, 0);
  std::swap(s->elemselect, part);
  const int32_t count = service();
  std::swap(s->elemselect, part);
  part.resize(static_cast<size_t>(std::max(s->elemcount, 0)) + 1, 0);
  writectlint(partcounttext, count);
  return count;
}

int32_t CmdSelectelem::run(const char* line, int32_t show) {
  if (line == nullptr || show) showcommanddialog(dialog, kTemplate, *this);
  setdefaults();
  return 1;
}

int32_t CmdSelectelem::partcount() const {
  // The part may be older than the structure and shorter than its element count, so the smaller
  // bound is taken. An empty part gives -1 and the loop does not run.
  const int32_t n = currentstruct ? std::min(currentstruct->elemcount, static_cast<int32_t>(part.size()) - 1) : 0;
  int32_t c = 0;
  for (int32_t i = 1; i <= n; ++i) c += part[i] > 0 ? 1 : 0;
  return c;
}

void CmdSelectelem::showcounts() {
  writectlint(partcounttext, partcount());
  writectlint(selectioncounttext, currentstruct ? countselected(*currentstruct) : 0);
}

void CmdSelectelem::setdefaults() {
  StructureContainer* s = currentstruct;
  // Without elements the earlier part, criterion and control states are left as they are.
  if (s == nullptr || s->elemcount <= 0) return;
  combination = 1;
  criterion = 0;
  paramtext.clear();
  part.assign(static_cast<size_t>(s->elemcount) + 1, 0);
  for (platform::Control* r : criterionradios) setctlcheck(r, 0);
  for (platform::Control* r : combinationradios) setctlcheck(r, 0);
  setctlcheck(combinationradios[0], 1);
  setctltext(paramlabel, paramtext.c_str());
  showcounts();
}

void CmdSelectelem::readcontrols() {
  // If no radio is checked, as after a successful getpartselection, the first code stands;
  // likewise combination falls back to 1, add.
  criterion = kCriterionCodes[0];
  for (int k = 0; k < 8; ++k)
    if (getctlcheck(criterionradios[k])) {
      criterion = kCriterionCodes[k];
      break;
    }
  combination = 1;
  for (int k = 0; k < 4; ++k)
    if (getctlcheck(combinationradios[k])) {
      combination = k + 1;
      break;
    }
  if (paramedit != nullptr) paramtext = readnumbers(paramedit, kParamText);
  // Highlight marks are drawn into this list, so they are removed before the selection they show
  // is changed.
  deletelists("m_temp", 1, 1);
}

void CmdSelectelem::clearpart() {
  std::fill(part.begin(), part.end(), 0);
  writectlint(partcounttext, 0);
}

void CmdSelectelem::partall() {
  onpart([] { return selectall(currentstructtype); });
}

void CmdSelectelem::partfromset(int32_t n) {
  onpart([n] { return recallselection(currentstructtype, n); });
}

void CmdSelectelem::readsetfile() {
  std::string path;
  if (platform::filedialog(platform::FileDialogMode::open, setfilters(), path)) elementsetfile(0, path);
}

void CmdSelectelem::writesetfile() {
  // The file gets the extension of the structure's sets: an older file of that name is
  // replaced only with the user's leave (the dialog asked about another name).
  const int32_t type = currentstructtype;
  const std::string path = setask.choose(setfilters(), [type](const std::string& p) { return selectionsetfilename(p, type); });
  if (!path.empty() && setask.mayreplace(path)) elementsetfile(1, path);
}

void elementsetfile(int32_t direction, std::string name) {
  const FileResult result = selectionsetfile(currentstructtype, direction, name);
  if (result == FileResult::ok) {
    // Only a completed action is journaled, so a failed read or write leaves no line to replay.
    if (journalstate == JournalState::recording)
      writejournalline(54, (direction == 1 ? JournalFields("$o _1 ") : JournalFields("$i _1 ")).name(name));
  } else if (direction == 1) {
    // The direction is tested before the kind of failure, so a failed write is reported as
    // cannotwrite whatever the result was. Reads are told apart below.
    reportfilefailure(name, FileResult::cannotwrite, lastfileerror);
  } else if (result == FileResult::wrongkind) {
    warnid(63564);
    if (playing()) noterunfailure(loadtext(63564));
  } else if (result == FileResult::notregular) {
    reportfilefailure(name, result, 0);
  } else {
    reportfailure(63239, name);
  }
}

void CmdSelectelem::partpick() {
  // Picking needs the structure on display, so nothing happens when the current type is not the
  // plotted one.
  if (currentstructtype != plotparams.structtype) return;
  onpart([] { return pickselection(currentstructtype); });
}

void CmdSelectelem::partlayers() {
  onpart([this] {
    selectlayernested(dialog.get());
    // The layer dialog marks the swapped-in flags, so counting the structure's selection here
    // counts the part.
    return currentstruct ? countselected(*currentstruct) : 0;
  });
}

void CmdSelectelem::showparamhint(int32_t radio) {
  static const char* const kHints[8] = {"nr-min  nr-max:", "nr-min  nr-max:", "g-min  g-max:",
                                        "mt-min  mt-max:", "l-min l-max:",
                                        "xmin xmax ymin ymax zmin zmax nrkoor:", nullptr, nullptr};
  // Radios 6 and 7 have no hint and leave the label's previous text standing.
  if (radio < 0 || radio > 7 || kHints[radio] == nullptr) return;
  setctltext(paramlabel, kHints[radio]);
}

void CmdSelectelem::getpartselection() {
  StructureContainer* s = currentstruct;
  if (s == nullptr) return;
  readcontrols();
  // On failure the part is emptied but the radios and the edit keep their contents, so the input
  // can be corrected. On success they are cleared for the next criterion.
  if (!markbycriterion(*s, currentstructtype, criterion, paramtext, part)) {
    part.assign(static_cast<size_t>(std::max(s->elemcount, 0)) + 1, 0);
    return;
  }
  writectlint(partcounttext, partcount());
  criterion = 0;
  for (platform::Control* r : criterionradios) setctlcheck(r, 0);
  paramtext.clear();
  setctltext(paramedit, "");
  setctltext(paramlabel, "");
}

void CmdSelectelem::plotpart() {
  // Inside onpart the part stands in the structure's selection flags: what is marked and
  // counted is the part.
  onpart([] {
    highlightselection(currentstructtype);
    return currentstruct != nullptr ? countselected(*currentstruct) : 0;
  });
}

void CmdSelectelem::clearselection() {
  StructureContainer* s = currentstruct;
  if (s == nullptr) return;
  std::fill(s->elemselect.begin(), s->elemselect.end(), 0);
  writectlint(selectioncounttext, 0);
}

void CmdSelectelem::combine() {
  StructureContainer* s = currentstruct;
  if (s == nullptr || s->elemcount <= 0) return;
  // Fetches the combination rule from the radios; without it the merge would use the rule read
  // last time.
  readcontrols();
  // A structure that has no selection array yet gets one of zeros, sized for its capacity rather
  // than just its present count.
  if (s->elemselect.empty())
    s->elemselect.assign(static_cast<size_t>(std::max(s->elemcapacity, s->elemcount)) + 1, 0);
  // When the merge is refused, the part is kept; otherwise it is used up and cleared below.
  if (!combineselection(s->elemselect, part, s->elemcount, combination)) return;
  criterion = 0;
  std::fill(part.begin(), part.end(), 0);
  showcounts();
}

void CmdSelectelem::plotselection() {
  // Merges a part still pending, so the marks show the selection including it. savetoset does the
  // same before storing.
  combine();
  highlightselection(currentstructtype);
}

void CmdSelectelem::savetoset(int32_t n) {
  combine();
  if (currentstruct == nullptr) return;
  saveselectionset(*currentstruct, 0, n);
  journalstoredset(0, n);
}

void CmdSelectelem::help() { showhelp(32881); }

void CmdSelectelem::close() { closeselectioncommand(*this); }

CmdSelectelem::~CmdSelectelem() = default;

int32_t selectelem(const char* line, int32_t show) { return runselectioncommand(selectelemcmd, line, show); }

void selectelemnested(platform::Window* parent) { runnestedselection(selectelemcmd, parent, "Element selection", "ElementAuswahl"); }

int32_t askselection(platform::Window* parent, int32_t type) {
  StructureContainer& s = selectioncontainer(type);
  // An empty structure returns 0 without opening the dialog or journaling a selection.
  if (s.elemcount <= 0) return 0;
  selectelemnested(parent);
  const int32_t count = countselected(s);
  journalselection(0);
  return count;
}

// The group-ID edit of a selection group: characters taken.
constexpr int32_t kSelectionGroupText = 40;

void highlightselection(int32_t type) {
  // showselection returns false only when the type is not the one plotted, so an empty selection
  // causes no warning.
  if (!showselection(type)) warnid(63524);
}

void highlightnodeselection(int32_t type) {
  if (!shownodeselection(type)) warnid(63524);
}

bool isselectionbutton(const SelectionGroup& g, int32_t id) {
  // This must accept the same IDs as selectiongroupbutton handles. The three set buttons are taken
  // as one unbroken ID range from set1 to set3.
  return id == g.all || (id >= g.set1 && id <= g.set3) || id == g.pick || id == g.ask || id == g.groups ||
         id == g.show;
}

bool selectiongroupbutton(const SelectionGroup& g, int32_t id, int32_t type, int32_t asktype,
                          platform::Window* parent, CommandObject* owner, int32_t* pickflag) {
  if (id == g.all) {
    writectlint(g.countlabel, selectall(type));
  } else if (id >= g.set1 && id <= g.set3) {
    // The set number comes from the distance to the first set button: with set1 = 2001, button
    // 2003 recalls set 3.
    writectlint(g.countlabel, recallselection(type, id - g.set1 + 1));
  } else if (id == g.pick) {
    // The flag is up only while the pick runs, so its owner can tell that a pick is in progress.
    if (pickflag) *pickflag = 1;
    writectlint(g.countlabel, pickselection(type));
    if (pickflag) *pickflag = 0;
  } else if (id == g.ask) {
    writectlint(g.countlabel, askselection(parent, asktype));
    // The nested selection command runs its own dialog, so the calling command is made current
    // again afterwards.
    currentdialogcommand = owner;
  } else if (id == g.groups) {
    const std::string text = getctlnumbers(g.groupedit, kSelectionGroupText + 1);
    writectlint(g.countlabel, selectgroups(type, text.c_str()));
    setctltext(g.groupedit, g.emptied);
  } else if (id == g.show) {
    highlightselection(type);
  } else {
    // Tells the caller that the button is not part of this group and still needs handling.
    return false;
  }
  return true;
}
