/*
 * Stores, replaces and deletes materials by number, from the dialog or from a journal line.
 * Without a line, run opens the dialog and leaves the work to command; with one, it reads the
 * fields into the members that the controls otherwise fill and calls the same action methods.
 * runmode tells the two cases apart. The actions end by bringing the number list back in step with
 * the stored materials through refresh.
 */
#include "cpprout/loads/defmaterial.h"

#include <cstdio>
#include <vector>

#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/numlist.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/loads/materials.h"
#include "cpprout/loads/nodeloads.h"
#include "cpprout/loads/state.h"
#include "platform/dialogs.h"

namespace {
constexpr int32_t kCode = 45;
constexpr int32_t kTemplate = 163;
constexpr int32_t kValueTextSize = 301;
}  // namespace

CmdDefmaterial::CmdDefmaterial() = default;
CmdDefmaterial::~CmdDefmaterial() = default;

int32_t defmaterial(const char* line, int32_t show) {
  currentdialogcommand = ensurecommand(defmaterialcmd);
  return defmaterialcmd->run(line, show);
}

platform::Dialog* CmdDefmaterial::dialogwindow() const { return dialog.get(); }

int32_t CmdDefmaterial::run(const char* line, int32_t show) {
  if (line == nullptr || show) showcommanddialog(dialog, kTemplate, *this);
  // Set before any action runs: a nonzero runmode keeps readcontrols from overwriting the line's
  // values with those of the controls. It returns to 0 after close, which still passes it on.
  runmode = commandrunmode(line, show);
  refresh();
  if (line == nullptr) {
    writecontrols();
    return 0;
  }
  beginreplay("Material: Materialdaten definieren", "Material: Define material data", show, dialogwindow());
  // The groups each action's line carries: Apply the material and its values, Delete ID
  // the material, Delete all none.
  JournalRecord r(line);
  const char action = r.action();
  if (action != 's' && action != 'd' && action != 'l') {
    refuseunreadable(line);
    close();
    runmode = 0;
    return 0;
  }
  // The type stands before the number, in the order apply writes them; deleteid writes 0 as the
  // type.
  if (action == 's' || action == 'd') r.group(1).values(type, number).field("Material type ID, Material ID").required();
  if (action == 's') r.group(2).list(valuetext, kValueTextSize - 1).field("Material values");
  // The count of the dialog is no part of the line: a replay compares none.
  given = 0;
  // A line that cannot be read changes no material, but the dialog is still closed and runmode
  // reset.
  if (r.read()) {
    if (show) writecontrols();
    switch (action) {
      case 's': apply(); break;
      case 'l': deleteall(); break;
      default: deleteid(); break;
    }
  }
  close();
  runmode = 0;
  return 0;
}

void CmdDefmaterial::refresh() {
  packmaterials();
  const std::vector<int32_t> numbers = materialnumbers();
  fillcombonumbers(numbercombo, numbers.data(), static_cast<int32_t>(numbers.size()));
  // Written again after the fill, so that the box shows the member's number whatever filling the
  // list did to it.
  setctlint(numbercombo, number);
}

void CmdDefmaterial::readcontrols() {
  if (runmode != 0) return;
  number = getctlint(numbercombo);
  type = getctlint(typeedit);
  valuetext = controlnumbers(valuesedit, kValueTextSize);
  given = getctlint(countedit);
}

void CmdDefmaterial::writecontrols() {
  setctlint(numbercombo, number);
  setctlint(typeedit, type);
  setctltext(valuesedit, valuetext.c_str());
  setctlint(countedit, given);
}

void CmdDefmaterial::apply() {
  readcontrols();
  // A count of 0 means none was stated, and the number of values is not compared here. With a
  // count of 3, a list of two values returns before anything is stored.
  if (!finitefields({}, {valuetext}) || (given > 0 && !listcount(valuetext, {"Material values", given, given}))) return;
  int32_t count = 0;
  // The first call may not overwrite: a number in use comes back as occupied, and the second call
  // replaces it once the user has agreed.
  MaterialStatus status = storematerial(number, type, valuetext.c_str(), given, false, count);
  if (status == MaterialStatus::occupied) {
    if (!confirmreplace(number)) return;
    status = storematerial(number, type, valuetext.c_str(), given, true, count);
  }
  switch (status) {
    case MaterialStatus::wrongcount: warnid(63630); return;
    case MaterialStatus::full: warnid(63632); return;
    case MaterialStatus::occupied: return;
    case MaterialStatus::stored: break;
  }
  // Reached only after the values were stored, so refused or cancelled input leaves no line to
  // replay.
  if (journalstate == JournalState::recording) {
    writejournalline(kCode, (JournalFields("$s _1 ") << type << number << "_2 ").list(doublelist(valuetext)));
  }
  refresh();
  msgid(63631);
}

void CmdDefmaterial::deleteid() {
  readcontrols();
  if (deletematerial(number) > 0) {
    // Written while number still names the deleted material; the fields are cleared below even
    // when nothing was deleted.
    if (journalstate == JournalState::recording) writejournalline(kCode, JournalFields("$d _1 0 ") << number);
  }
  valuetext.clear();
  number = type = 0;
  refresh();
  writecontrols();
}

void CmdDefmaterial::deleteall() {
  if (deleteallmaterials() > 0) {
    if (journalstate == JournalState::recording) writejournalline(kCode, "$l ");
  }
  valuetext.clear();
  number = type = 0;
  writecontrols();
  refresh();
}

void CmdDefmaterial::showvalues() {
  if (runmode != 0) return;
  readcontrols();
  if (number == 0) return;
  // A number without a stored material shows type 0; number 0 has already returned, leaving the
  // controls as they are.
  if (!materialvalues(number, type, given, valuetext)) type = 0;
  writecontrols();
}

void CmdDefmaterial::command(int32_t id) {
  switch (id) {
    case 1: apply(); break;
    case 2: close(); break;
    case 1274: showhelp(kTemplate); break;
    case 1153: deleteid(); break;
    case 1017:
      // The button does nothing during a replay; a replayed "l" line reaches deleteall directly
      // from run.
      if (runmode == 0) deleteall();
      break;
    case 1803: showvalues(); break;
    default: break;
  }
}

void CmdDefmaterial::close() { closecommanddialog(dialogwindow(), runmode, 1); }
