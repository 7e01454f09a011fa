/*
 * Changes the selected elements of one type into another, started from the dialog or from a
 * journal line. Both ways meet in apply(): interactively it reads the two types from the combo
 * boxes, while a replayed line has run() put them into newtype and oldtype beforehand.
 * convertelemtype does the geometry on currentstruct, whereas the type list and the selection go
 * by currentstructtype, so the two have to refer to the same structure. runmode decides throughout
 * whether controls are read and whether the selection may be changed.
 */
#include "cpprout/editing/typ2typ.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "cpprout/editing/commands.h"
#include "cpprout/editing/editcommon.h"
#include "cpprout/editing/state.h"
#include "cpprout/editing/typeconversion.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/commands.h"
#include "cpprout/selection/services.h"
#include "platform/dialogs.h"

namespace {
constexpr int32_t kTyp2typCode = 42;
constexpr int32_t kTemplate = 154;
constexpr int32_t kHelpId = 1339;
constexpr size_t kMostTypes = 100;

// The row of the conversion table an old type uses, null when there is none.
const int32_t* conversionrow(int32_t oldtype) {
  // Types ending in 5 have rows of their own, others share the row of their tens: 43 looks for 40,
  // 45 for 45. A type such as 20 finds nothing.
  const int32_t source = oldtype % 10 == 5 ? oldtype : 10 * (oldtype / 10);
  for (const auto& row : typeconversiontab)
    if (row[0] == source) return row;
  return nullptr;
}
}  // namespace

std::vector<int32_t> elementtypesof(int32_t structtype) {
  std::vector<int32_t> types;
  const StructureContainer& s = structbytype(structtype == 2 ? 2 : 1);
  if (!s.hasrows()) return types;
  // Stops scanning once the limit is reached, so later types are left out of the list.
  for (int32_t i = 1; i <= s.elemcount && types.size() < kMostTypes; ++i)
    if (std::find(types.begin(), types.end(), s.row(i)[1]) == types.end()) types.push_back(s.row(i)[1]);
  return types;
}

std::vector<int32_t> conversiontargets(int32_t oldtype) {
  std::vector<int32_t> out;
  const int32_t* row = conversionrow(oldtype);
  if (row == nullptr) return out;
  for (int32_t k = 0; k < 6; ++k) {
    const int32_t t = row[k];
    // Old type 43 uses the row of 40 and gets 40, 42, 46 and 47. The split into 30 is offered for
    // 40 itself but not for 42 to 47, which convertelemtype would refuse.
    if (t == 0 || t == oldtype || (t == 30 && oldtype > 40) || (t == 60 && oldtype > 80)) continue;
    out.push_back(t);
  }
  return out;
}

CmdTyp2typ::CmdTyp2typ() = default;
CmdTyp2typ::~CmdTyp2typ() = default;

int32_t typ2typ(const char* line, int32_t show) {
  currentdialogcommand = ensurecommand(typ2typcmd);
  return typ2typcmd->run(line, show);
}

// The dialog has to exist before init() fills its controls. Without a line it stays open for the
// user; with a line the command applies and closes again, and the result is 1 even when the line
// was refused.
int32_t CmdTyp2typ::run(const char* line, int32_t show) {
  if (line == nullptr || show) showcommanddialog(dialog, kTemplate, *this);
  runmode = commandrunmode(line, show);
  init();
  if (line == nullptr) return 1;
  beginreplay("Typ2typ: geometrischen Elementtyp aendern", "Type2type: Change geometrical element type", show,
              dialogwindow());
  int32_t values[2] = {};
  JournalRecord r(line);
  r.group(1).values(values[0], values[1]).field("new and old type").required();
  if (!r.read()) {
    // refused as it was read
  } else if (r.action() != 0) {
    refuseunreadable(line);
  } else {
    // apply() reads the combo boxes only in mode 0, so a replay hands over its types through these
    // members.
    newtype = values[0];
    oldtype = values[1];
    if (show) {
      setctlint(oldcombo, oldtype);
      setctlint(newcombo, newtype);
      if (currentstruct != nullptr) writectlint(countlabel, countselected(*currentstruct));
    }
    apply();
  }
  // close() passes runmode on, so it is reset only afterwards.
  close();
  runmode = 0;
  return 1;
}

void CmdTyp2typ::init() {
  // A replay keeps the selection that earlier journal lines made.
  if (runmode == 0) writectlint(countlabel, selectall(currentstructtype));
  const std::vector<int32_t> types = elementtypesof(currentstructtype);
  fillcombonumbers(oldcombo, types.data(), static_cast<int32_t>(types.size()));
}

void CmdTyp2typ::filltargets() {
  if (runmode != 0) return;
  const int32_t old = getctlint(oldcombo);
  // A type outside 20 to 89 clears the target list; one inside the range but without a table row
  // leaves the list as it was.
  if (old == 0 || old < 20 || old > 89) {
    setctltext(newcombo, nullptr);
    return;
  }
  if (conversionrow(old) == nullptr) return;
  const std::vector<int32_t> targets = conversiontargets(old);
  fillcombonumbers(newcombo, targets.data(), static_cast<int32_t>(targets.size()));
}

void CmdTyp2typ::apply() {
  if (runmode == 0) {
    newtype = getctlint(newcombo);
    oldtype = getctlint(oldcombo);
  }
  if (newtype == oldtype) return;
  if (!typeconversionallowed(oldtype, newtype)) {
    refuse(63387, oldtype, newtype);
    return;
  }
  // The splits (40 -> 30, 80 -> 60) append a second half of every converted element.
  if ((oldtype == 40 && newtype == 30) || (oldtype == 80 && newtype == 60)) {
    // Each selected element of the old type needs one extra row: 10 quadrilaterals need room for
    // 10 more. This is checked before the conversion, so a lack of room leaves the structure
    // unchanged.
    const StructureContainer* s = currentstruct;
    int64_t halves = 0;
    for (int32_t e = 1; s != nullptr && s->hasrows() && e <= s->elemcount; ++e)
      halves += s->elemselect[e] > 0 && s->row(e)[1] == oldtype ? 1 : 0;
    if (s != nullptr && !roomfornewelements(*s, halves)) return;
  }
  if (!convertelemtype(oldtype, newtype)) {
    // Refused by the conversion itself (message 63387 shown there).
    noterunfailure(messagetextf(63387, oldtype, newtype));
    return;
  }
  // The line goes before the new selection of all elements, which journals itself: the
  // replay converts the elements the session converted.
  if (journalstate == JournalState::recording) {
    // New type first, the order in which run() reads the values.
    writejournalline(kTyp2typCode, JournalFields("_1 ") << newtype << oldtype);
  }
  // The conversion can add a type to the structure and remove another, so the list of old types is
  // built again.
  const std::vector<int32_t> types = elementtypesof(currentstructtype);
  fillcombonumbers(oldcombo, types.data(), static_cast<int32_t>(types.size()));
  setctltext(oldcombo, nullptr);
  setctltext(newcombo, nullptr);
  if (runmode == 0) writectlint(countlabel, selectall(currentstructtype));
}

void CmdTyp2typ::selection(int32_t id) {
  if (runmode != 0) return;
  SelectionGroup g;
  g.ask = 1040;
  g.show = 1017;
  g.groupedit = groupedit;
  g.countlabel = countlabel;
  g.emptied = nullptr;
  selectiongroupbutton(g, id, currentstructtype, currentstructtype, dialog.get(), this, &pickflag);
}

void CmdTyp2typ::help() { showhelp(kHelpId); }

void CmdTyp2typ::close() { closecommanddialog(dialog.get(), runmode, 1); }
