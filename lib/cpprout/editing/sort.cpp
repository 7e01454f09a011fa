/*
 * Gives nodes or elements new IDs in the order of their position or, for elements, of an
 * attribute. The dialog and the journal line both fill the same members, and execute does the work
 * from them. A sort by position goes through three steps: a plan of old and new IDs, the update of
 * loads, subdivision data and reference points that name the old IDs, and the change of the
 * structure itself. The user can stop it at the second step, so execute checks the result before
 * it reports success and writes the journal line.
 */
#include "cpprout/editing/sort.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "cpprout/editing/commands.h"
#include "cpprout/editing/loadsave.h"
#include "cpprout/editing/state.h"
#include "cpprout/framework/dialogclasses.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/graphics/plotnum.h"
#include "cpprout/framework/blockio.h"
#include "cpprout/loads/loadremap.h"
#include "cpprout/model/coorsys.h"
#include "cpprout/model/refpoints.h"
#include "cpprout/model/structfile.h"
#include "cpprout/model/structure.h"
#include "cpprout/model/subdivrecord.h"
#include "cpprout/selection/commands.h"
#include "cpprout/selection/renumber.h"
#include "cpprout/selection/services.h"
#include "cpprout/selection/selectionsets.h"
#include "platform/dialogs.h"

namespace {
constexpr int32_t kSortCode = 44;
constexpr int32_t kTemplate = 158;
constexpr int32_t kHelpId = 1337;
constexpr size_t kKeySize = 11;  // characters the key field holds
// The keys the "Sequence" list offers; any text may be typed.
const char* const kKeyList[12] = {"xyz", "xzy", "yxz", "yzx", "zxy", "zyx", "xy", "xz", "yx", "yz", "zx", "zy"};
}  // namespace

void CmdSort::writecontrols() {
  setchecks(whatradios, 2, 0);
  setctlcheck(whatradios[what == 2 ? 1 : 0], 1);
  setchecks(byradios, 4, 0);
  // A sortby outside 0..3 is shown as the first choice.
  setctlcheck(byradios[sortby >= 0 && sortby <= 3 ? sortby : 0], 1);
  setctltext(keycombo, key.c_str());
  setctlint(coorscombo, coordsys);
  setctlint(startedit, start);
  setctlint(stepedit, step);
}

void CmdSort::readcontrols() {
  // When no radio of a group is checked, the member keeps its value.
  for (int32_t k = 0; k < 2; ++k)
    if (whatradios[k] != nullptr && getctlcheck(whatradios[k])) what = k + 1;
  for (int32_t k = 0; k < 4; ++k)
    if (byradios[k] != nullptr && getctlcheck(byradios[k])) sortby = k;
  step = getctlint(stepedit);
  coordsys = getcoorsysfield(coorscombo);
  start = getctlint(startedit);
  char text[10] = {};
  getctltext(keycombo, text, sizeof text);
  key = text;
  while (!key.empty() && key.back() == ' ') key.pop_back();
}

namespace {
// Old ID -> new ID of the renumbered entities (newids entry above 0).
NodeIdChanges idchanges(const std::vector<int32_t>& oldids, const int32_t* newids, int32_t count) {
  NodeIdChanges map;
  map.unlisted = -1;
  for (int32_t i = 1; i <= count; ++i) {
    // Entries without a new ID stay out of the map. Old IDs 10, 20, 30 with new IDs 1, 0, 2 give
    // 10 to 1 and 30 to 2, with 30 as the largest.
    if (newids[i] <= 0) continue;
    map.changes[oldids[static_cast<std::size_t>(i)]] = newids[i];
    map.largest = std::max(map.largest, oldids[static_cast<std::size_t>(i)]);
  }
  return map;
}

}  // namespace

// Serves both the loads in memory and, as the callback of rewriteloadfile, those of the load file.
void remaprenumberedloads(const Renumbering& plan) {
  const NodeIdChanges map = idchanges(plan.oldids, plan.newids.data(), plan.count);
  if (plan.kind == 1) remaploadnodeids(map);
  else remaploadelemids(map);
}

namespace {

// The subdivision file beside the structure file brought in step with renumbered macro
// elements when the user agrees (63649): true when it was rewritten.
bool renumberdivisionfile(const int32_t* newids) {
  if (currentfile.empty()) return false;
  const std::string name = withextension(currentfile, ".mut");
  // The question is put only if the file exists.
  if (!fileexists(name) || !confirmed(63649)) return false;
  if (loaddivisfile(name.c_str(), false) != FileResult::ok) return false;
  // Works on the data just loaded from the file, so it has to stand between the loading and the
  // writing.
  renumbersubdivisiondata(newids);
  writestructfile(3, name.c_str(), 0, true);
  return true;
}

// What refers to the renumbered IDs outside the structure follows as far as the user
// agrees: false when the user keeps the IDs as they were after all (63639).
bool followrenumbering(const Renumbering& plan) {
  const bool nodes = plan.kind == 1;
  if (plan.structtype == 2) {
    int32_t file = -1;  // -1 no load file, 0 rewritten, 1 not rewritten
    const std::string name = currentfile.empty() ? std::string() : withextension(currentfile, ".lqd");
    const auto remap = [&plan] { remaprenumberedloads(plan); };
    if (!name.empty() && fileexists(name))
      file = confirmed(63638) && rewriteloadfile(name.c_str(), remap) ? 0 : 1;
    // Asks when a load file exists but was not rewritten, or when elements are renumbered and
    // there is no load file. Nodes without a load file go on without a question.
    if ((file == 1 || (!nodes && file == -1)) && !confirmed(63639)) return false;
    // Comes after the last question: if this function returned false later, the structure would
    // keep its old IDs while the loads already named the new ones.
    remaprenumberedloads(plan);
  } else if (!nodes) {
    if (hasrefpoints()) relinkrefpoints();
    // The second and third conditions are reached only when the first call returns 1: then the
    // file is brought in step, and if that does not happen the user decides whether to go on.
    if (renumberdivisionelems(plan.newids.data()) == 1 && !renumberdivisionfile(plan.newids.data()) &&
        !confirmed(63639))
      return false;
  }
  return true;
}

// True when the renumbered entities (selection flag > 0 of the kind afterwards) carry
// exactly the IDs start, start + step, ...: the renumbering was done, not refused.
bool renumbered(const StructureContainer& s, int32_t what, int32_t start, int32_t step) {
  std::vector<int32_t> ids;
  if (what == 1) {
    // The flag array can be shorter than the node list; nodes past its end count as unselected.
    for (int32_t i = 1; i <= s.nodecount && i < static_cast<int32_t>(s.nodeselect.size()); ++i)
      if (s.nodeselect[i] > 0) ids.push_back(s.nodeids[i]);
  } else {
    for (int32_t e = 1; e <= s.elemcount && e < static_cast<int32_t>(s.elemselect.size()); ++e)
      if (s.elemselect[e] > 0) ids.push_back(s.row(e)[0]);
  }
  // With nothing selected there is nothing to compare, and the sorting counts as done.
  if (ids.empty()) return true;
  std::sort(ids.begin(), ids.end());
  // The IDs are in ascending order, so a negative step is compared from its far end: start 100,
  // step -10 and three IDs expect 80, 90, 100, where k = 0 gives 100 + 2 * -10 = 80.
  for (size_t k = 0; k < ids.size(); ++k)
    if (ids[k] != (step >= 0 ? start + static_cast<int32_t>(k) * step
                             : start + static_cast<int32_t>(ids.size() - 1 - k) * step))
      return false;
  return true;
}
}  // namespace

void CmdSort::execute() {
  // In a replay the members already hold the values of the line and must not be overwritten from
  // the dialog.
  if (runmode == 0) readcontrols();
  const int32_t type = currenttype();
  StructureContainer& s = selectioncontainer(type);
  // A sorting that was cancelled changed nothing and writes no line.
  bool done = true;
  // Attributes apply to elements alone; nodes go by position whatever sortby holds. The key and
  // the coordinate system play no part in this branch.
  if (what == 2 && sortby != 0) {
    // A result of 0 counts as done, and so does a structure without elements.
    done = renumberbyattribute(type, sortby, start, step) == 0 || s.elemcount <= 0;
    if (!done) noterunfailure(loadtext(63327));
  } else if (coordsys != 0 && coorsysslot(coordsys) < 0) {
    // The system is checked before anything changes (also the node selection).
    msgidf(63312, coordsys);
    char text[120];
    std::snprintf(text, sizeof text, loadtext(63312).c_str(), coordsys);
    noterunfailure(text);
    done = false;
  } else {
    renumberwithreferences(type, what, start, step, key.c_str(), coordsys);
    // renumberwithreferences returns nothing, so the IDs themselves show whether the plan was
    // carried out or given up.
    done = renumbered(s, what, start, step);
    if (!done) noterunfailure(loadtext(63327));
  }
  if (!done) return;
  msgid(63558);
  if (journalstate == JournalState::recording) {
    JournalFields fields("_1 ");
    // The order must match the one in which run reads the group. Nodes sorted by xyz from 1 in
    // steps of 1 in the global system give "_1 1 1 0 1 _2 xyz _3 0".
    fields << what << step << coordsys << start << "_2 ";
    if (key.empty()) fields << "_ ";
    else fields.word(key);
    writejournalline(kSortCode, fields << "_3 " << sortby);
  }
}

void renumberwithreferences(int32_t structtype, int32_t kind, int32_t start, int32_t step,
                            const char* key, int32_t csys) {
  Renumbering plan;
  // The order matters: the references are updated from the plan, and the structure changes last,
  // only if the plan was made and the user did not stop.
  if (planrenumber(structtype, kind, start, step, key, csys, plan) && followrenumbering(plan))
    applyrenumber(plan);
}

void CmdSort::command(int32_t id) {
  // Handled before the runmode check, so help is available during a replay too.
  if (id == 1274) {
    showhelp(kHelpId);
    return;
  }
  if (runmode != 0) return;
  const int32_t type = currentstructtype;
  switch (id) {
    case 1: execute(); break;
    case 2: close(); break;
    case 1022: writectlint(counttext, selectall(type)); break;
    case 1019: writectlint(counttext, pickselection(type)); break;
    // The ids 1381 to 1383 recall the stored selections 1 to 3.
    case 1381: case 1382: case 1383: writectlint(counttext, recallselection(type, id - 1380)); break;
    case 1320: {
      const std::string text = getctlnumbers(groupidedit, 40);
      writectlint(counttext, selectgroups(type, text.c_str()));
      setctltext(groupidedit, " ");
      break;
    }
    case 1040:
      writectlint(counttext, askselection(dialog.get(), type));
      currentdialogcommand = this;
      break;
    case 1804: highlightselection(type); break;
    case 1333: plotnumnested(dialog.get()); break;
    default: break;
  }
}

int32_t CmdSort::run(const char* line, int32_t show) {
  if (line == nullptr || show) {
    // Must be noted before the dialog is created below, so that the key list is filled once per
    // dialog and not at each showing.
    const bool fresh = !dialog;
    showcommanddialog(dialog, kTemplate, *this);
    if (fresh) fillcombo(keycombo, kKeyList, 12);
  }
  runmode = commandrunmode(line, show);
  // Start and step return to 1 at every call, while what, sortby, key and coordsys keep their last
  // values.
  start = 1;
  step = 1;
  const std::vector<int32_t> choices = coorsyschoices();
  fillcombonumbers(coorscombo, choices.data(), static_cast<int32_t>(choices.size()));
  writecontrols();
  // An interactive session begins with everything selected; a replay keeps the selection made by
  // earlier lines.
  if (runmode == 0) writectlint(counttext, selectall(currentstructtype));
  if (line == nullptr) return 1;
  beginreplay("Sortieren: Knoten/Elemente nach geometrischer Lage sortieren", "Sort: Sort nodes/elements by position",
              show, dialog.get());
  // The line is read into local copies, so a refused line leaves the settings as they were.
  int32_t w = what, st = step, cs = coordsys, first = start, by = 0;
  // The key as the line carries it (one escaped word, "_" the empty key): decoded, no
  // longer than the field.
  std::string text;
  JournalRecord r(line);
  r.group(1).values(w, st, cs, first);
  r.group(2).text(text, kKeySize + 1).field("Sequence");
  r.group(3).values(by).field("Sort by");
  // Every number of the line reads, and the order is one of the four, or nothing is sorted.
  if (!r.read() || (r.has(3) && !journalrange(line, by, 0, 3)) || r.action() != 0) {
    if (r.action() != 0) refuseunreadable(line);
    close();
    runmode = 0;
    return 1;
  }
  what = w;
  step = st;
  coordsys = cs;
  start = first;
  // A line without this group keeps the sort order in force, and one without the key group keeps
  // the key.
  if (r.has(3)) sortby = by;
  if (r.has(2)) key = text;
  if (show) writecontrols();
  execute();
  close();
  runmode = 0;
  return 1;
}

void CmdSort::close() {
  if (runmode != 0) return;
  closecommanddialog(dialog.get(), runmode, 1);
}

CmdSort::~CmdSort() = default;

int32_t sort(const char* line, int32_t show) {
  currentdialogcommand = ensurecommand(sortcmd);
  return sortcmd->run(line, show);
}
