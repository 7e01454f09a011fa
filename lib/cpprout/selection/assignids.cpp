/*
 * Assigns group, mechanical type, colour and layer IDs to the selected elements, either from
 * dialog controls or from a journal line. Both ways fill the same values block and meet in
 * execute, which hands it to assignattributes, reports the count and, while recording, writes the
 * block out in the field order run reads back. reset then rewrites the controls from values and,
 * outside a replay, clears the element selection. runmode tells the two ways apart and goes back
 * to 0 once a line is done.
 */
#include "cpprout/selection/assignids.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "cpprout/framework/dialogclasses.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/commands.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/state.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/commands.h"
#include "cpprout/selection/layername.h"
#include "cpprout/selection/services.h"
#include "cpprout/selection/selectionsets.h"
#include "platform/dialogs.h"

namespace {
constexpr int32_t kAssignCode = 13;
constexpr int32_t kTemplate = 144;
constexpr int32_t kHelpId = 1320;
// Names of the group ID, mechanical type ID, colour index and layer ID in messages.
constexpr int32_t kAttributeNames[4] = {65762, 65763, 65764, 65765};
// Names of the modes 2 to 7 ("Color index = f(group ID)" ... "Mech type = group").
constexpr int32_t kModeNames[6] = {65766, 65767, 65768, 65769, 65771, 65772};

// What an assignment sets, as its summary names it: the ticked values of "Assign new IDs
// to", or the rule of another mode.
std::string assignmenttext(const IdAssignment& v) {
  // Mode 2 reads index 0 (65766) and mode 7 index 5 (65772). Mode 0, with no radio button set,
  // gets the same text 65773 as mode 1 with nothing ticked.
  if (v.mode >= 2 && v.mode <= 7) return loadtext(kModeNames[v.mode - 2]);
  if (v.mode != 1) return loadtext(65773);
  // A ticked colour is named only from 0 up, so colour -1 stays out of the summary even with its
  // box on.
  const int32_t on[4] = {v.groupon, v.mechon, v.colouron && v.colour >= 0, v.layeron};
  const int32_t value[4] = {v.groupid, v.mechid, v.colour, v.layerid};
  std::string text;
  for (int32_t k = 0; k < 4; ++k) {
    if (!on[k]) continue;
    if (!text.empty()) text += ", ";
    text += loadtext(kAttributeNames[k]) + " " + std::to_string(value[k]);
  }
  return text.empty() ? loadtext(65773) : text;
}

}  // namespace

// The four boxes come up unticked even when values has them on, so each assignment has to be
// ticked anew. shown takes the same numbers as the edits, which is how command later recognises a
// typed one.
void CmdAssignids::writecontrols() {
  setchecks(moderadios, 7, 0);
  if (values.mode >= 1 && values.mode <= 7) setctlcheck(moderadios[values.mode - 1], 1);
  setctlcheck(groupbox, 0);
  setctlcheck(mechbox, 0);
  setctlcheck(colourbox, 0);
  setctlcheck(layerbox, 0);
  setctlint(groupedit, values.groupid);
  setctlint(mechedit, values.mechid);
  setctlint(colouredit, values.colour);
  setctlint(layeredit, values.layerid);
  setctlint(ix1edit, values.ix1);
  const int32_t written[4] = {values.groupid, values.mechid, values.colour, values.layerid};
  std::copy(written, written + 4, shown);
}

// The mode is the index of the first checked radio button plus 1, and stays 0 when none is
// checked.
void CmdAssignids::readcontrols() {
  values.mode = 0;
  for (int32_t k = 0; k < 7; ++k)
    if (moderadios[k] != nullptr && getctlcheck(moderadios[k])) {
      values.mode = k + 1;
      break;
    }
  values.groupon = getctlcheck(groupbox);
  values.mechon = getctlcheck(mechbox);
  values.colouron = getctlcheck(colourbox);
  values.layeron = getctlcheck(layerbox);
  values.groupid = getctlint(groupedit);
  values.mechid = getctlint(mechedit);
  values.colour = getctlint(colouredit);
  values.layerid = getctlint(layeredit);
  values.ix1 = getctlint(ix1edit);
}

// Nothing is rewritten or deselected while the current structure type differs from that of the
// plot parameters. A replay gets past that point without a message and keeps the selection its
// line works on.
void CmdAssignids::reset() {
  if (currentstructtype != plotparams.structtype) {
    if (!playing()) warnid(63524);
    return;
  }
  writecontrols();
  if (playing() || currentstruct == nullptr) return;
  StructureContainer& s = *currentstruct;
  int32_t* flags = elementflags(s);
  for (int32_t e = 0; e <= s.elemcount; ++e) flags[e] = 0;
  writectlint(counttext, 0);
}

void CmdAssignids::execute() {
  if (runmode == 0) {
    // While the pick started by control 1019 is still going on, the selection is not final, so the
    // assignment is refused.
    if (picking) {
      warnid(63561);
      return;
    }
    readcontrols();
  }
  if (currentstruct == nullptr) return;
  // Tested before the first assignment, so a refused layer ID leaves the group, mechanical type
  // and colour ticked beside it unassigned as well.
  if (values.layeron && !layeridfits(currentstructtype, values.layerid)) {
    msgid(63464);
    noterunfailure(loadtext(63464));
    return;
  }
  StructureContainer& s = *currentstruct;
  const int32_t changed = assignattributes(s, currentstructtype, values);
  // What was assigned to how many elements, never in silence: a value the user typed may
  // have been replaced by a proposal since.
  msgidf(65761, changed, countselected(s), assignmenttext(values).c_str());
  if (journalstate == JournalState::recording) {
    // The ten fields must stay in the order of the read in run. A field moved on one side only
    // would put, say, a mechanical type into the colour.
    const IdAssignment& v = values;
    writejournalline(kAssignCode, JournalFields("_1 ") << v.groupon << v.groupid << v.mechon << v.mechid << v.colouron
                                                       << v.colour << v.layeron << v.layerid << v.mode << v.ix1);
  }
  // Comes last because it clears the selection that the message above has counted.
  reset();
}

void CmdAssignids::command(int32_t id) {
  if (id == kHelpId) {
    showhelp(kHelpId);
    return;
  }
  if (runmode != 0 || currentstruct == nullptr) return;
  const int32_t type = currentstructtype;
  StructureContainer& s = *currentstruct;
  // The check boxes propose the next free value and choose "Assign new IDs to". A number
  // the user typed there is replaced, and the message window says so.
  const IntField edits[4] = {groupedit, mechedit, colouredit, layeredit};
  // Same order as edits, shown and kAttributeNames: group, mechanical type, colour, layer.
  // nextattributeid counts the same order from 1.
  const int32_t boxids[4] = {1067, 1027, 1092, 1099};
  for (int32_t k = 0; k < 4; ++k) {
    if (id != boxids[k]) continue;
    const int32_t proposal = nextattributeid(s, k + 1);
    const int32_t typed = getctlint(edits[k]);
    // With 5 shown, 9 typed and 6 proposed, the message names 9 and 6 before the edit is
    // overwritten. An edit still at 5, or already at 6, loses nothing and is replaced silently.
    if (edits[k] != nullptr && typed != shown[k] && typed != proposal) {
      msgidf(65770, loadtext(kAttributeNames[k]).c_str(), typed, proposal, typed);
    }
    setctlint(edits[k], proposal);
    shown[k] = proposal;
    setchecks(moderadios, 7, 0);
    setctlcheck(moderadios[0], 1);
    return;
  }
  switch (id) {
    // The counterpart of the check boxes, which choose the first radio button: these controls
    // untick all four boxes.
    case 1109: case 1110: case 1111: case 1112: case 1287: case 1002:
      setctlcheck(groupbox, 0);
      setctlcheck(mechbox, 0);
      setctlcheck(colourbox, 0);
      setctlcheck(layerbox, 0);
      return;
    case 1: execute(); return;
    case 2: close(); return;
    case 1022: writectlint(counttext, selectall(type)); return;
    // Control ids 1381 to 1383 become the set numbers 1 to 3.
    case 1381: case 1382: case 1383: writectlint(counttext, recallselection(type, id - 1380)); return;
    case 1867: {
      const std::string text = getctlnumbers(groupidedit, 40);
      writectlint(counttext, selectgroups(type, text.c_str()));
      setctltext(groupidedit, " ");
      return;
    }
    case 1019:
      // Held at 1 for the length of the pick, so that an execute arriving meanwhile turns back.
      picking = 1;
      writectlint(counttext, pickselection(type));
      picking = 0;
      return;
    case 1040:
      writectlint(counttext, askselection(dialog.get(), type));
      // Makes this command the current one again after the nested selection dialog.
      currentdialogcommand = this;
      return;
    case 1758: highlightselection(type); return;
    case 1865: layernamenested(dialog.get()); return;
    case 1140: plotnum(nullptr, 0); return;
    default: return;
  }
}

// Without a line it only opens the dialog, and the work comes later through command. With a line
// it reads the fields into values and executes at once, showing the dialog only when show is set.
// The return value is 1 also when the line cannot be read.
int32_t CmdAssignids::run(const char* line, int32_t show) {
  if (line == nullptr || show) showcommanddialog(dialog, kTemplate, *this);
  runmode = commandrunmode(line, show);
  reset();
  if (line == nullptr) return 1;
  beginreplay("Gruppe: Gruppennummern etc zuordnen", "Group: Assign group IDs etc", show, dialog.get());
  IdAssignment& v = values;
  JournalRecord r(line);
  r.group(1).values(v.groupon, v.groupid, v.mechon, v.mechid, v.colouron, v.colour, v.layeron, v.layerid, v.mode, v.ix1)
      .required();
  if (!r.read()) {
    close();
    runmode = 0;
    return 1;
  }
  // The reset above filled the controls with the values of the previous run, so a shown dialog
  // needs them written again from the line.
  if (show) writecontrols();
  execute();
  close();
  runmode = 0;
  return 1;
}

void CmdAssignids::close() {
  if (runmode != 0) return;
  closecommanddialog(dialog.get(), runmode, 1);
}

CmdAssignids::~CmdAssignids() = default;

int32_t assignids(const char* line, int32_t show) {
  currentdialogcommand = ensurecommand(assignidscmd);
  return assignidscmd->run(line, show);
}
