/*
 * Runs the dialog that defines cross-section value sets for the selected elements, and replays the
 * same actions from journal lines. The member fields are the shared state: with runmode 0
 * readcontrols fills them from the dialog, while in a replay run fills them from the line and
 * readcontrols leaves them alone, so the action methods serve both ways. The sets themselves live
 * in the global cross-section table, reached through storesection, findsection and deletesection.
 * While the journal is recording, apply, remove and deleteall write lines in the form that run
 * reads.
 */
#include "cpprout/loads/properties.h"

#include <cstdio>
#include <vector>

#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/numlist.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/loads/elast.h"
#include "cpprout/loads/loadtables.h"
#include "cpprout/loads/materials.h"
#include "cpprout/loads/nodeloads.h"
#include "cpprout/loads/sections.h"
#include "cpprout/loads/state.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/commands.h"
#include "cpprout/selection/services.h"
#include "platform/dialogs.h"

namespace {
constexpr int32_t kCode = 51;
constexpr int32_t kTemplate = 162;
// Room for 400 characters and a terminator; run passes one less as the longest list it accepts.
constexpr int32_t kValueTextSize = 401;

// The type code of the first selected element of the current structure; 0 when none.
int32_t firstselectedtype() {
  if (currentstruct == nullptr || !currentstruct->hasrows()) return 0;
  const StructureContainer& s = *currentstruct;
  // Elements count from 1, and the selection array may be shorter than the element count, so both
  // limits are tested.
  for (int32_t e = 1; e <= s.elemcount && e < static_cast<int32_t>(s.elemselect.size()); ++e)
    if (s.elemselect[e] > 0) return s.row(e)[1];
  return 0;
}
}  // namespace

CmdProperties::CmdProperties() = default;
CmdProperties::~CmdProperties() = default;

int32_t properties(const char* line, int32_t show) {
  // propertiescmd is dereferenced on the next line, so ensurecommand has to come first.
  currentdialogcommand = ensurecommand(propertiescmd);
  return propertiescmd->run(line, show);
}

platform::Dialog* CmdProperties::dialogwindow() const { return dialog.get(); }

int32_t CmdProperties::run(const char* line, int32_t show) {
  if (line == nullptr || show) showcommanddialog(dialog, kTemplate, *this);
  runmode = commandrunmode(line, show);
  confirmassignedelems(2);
  valuecount = type = materialid = propertyid = 0;
  valuetext.clear();
  filllists();
  // Only an interactive start drops the element selection; a replayed line works on the selection
  // it finds.
  if (runmode == 0 && currentstruct != nullptr && currentstruct->elemcount > 0) clearelementselection();
  writecontrols();
  if (line == nullptr) return 0;
  beginreplay("Querschnitte: Querschnittswerte definieren", "Properties: Define cross section properties", show,
              dialogwindow());
  // Apply's line carries the set and its values, Delete's the property ID (the last of
  // "_1"), Delete all's none.
  JournalRecord r(line);
  const char action = r.action();
  // Action 0 means that the line has no letter, which is how apply writes its own. Other unknown
  // letters are refused before a field is read.
  if (action != 0 && action != 'd' && action != 'l') {
    refuseunreadable(line);
    close();
    runmode = 0;
    return 0;
  }
  // The order must match what apply and remove write. Delete uses just the fourth number, the
  // property ID.
  if (action != 'l') r.group(1).values(valuecount, type, materialid, propertyid).required();
  if (action == 0) r.group(2).list(valuetext, kValueTextSize - 1).field("Property values");
  if (r.read()) {
    if (show) writecontrols();
    switch (action) {
      case 'd': remove(); break;
      case 'l': deleteall(); break;
      default: apply(); break;
    }
  }
  // close hands runmode on, so it runs before runmode goes back to 0.
  close();
  runmode = 0;
  return 0;
}

void CmdProperties::filllists() {
  const std::vector<int32_t> materials = materialnumbers();
  fillcombonumbers(materialcombo, materials.data(), static_cast<int32_t>(materials.size()));
  const std::vector<int32_t> ids = sectionids();
  fillcombonumbers(propertycombo, ids.data(), static_cast<int32_t>(ids.size()));
}

void CmdProperties::readcontrols() {
  // In a replay the fields already hold the line's values, and reading the dialog would overwrite
  // them.
  if (runmode != 0) return;
  propertyid = getctlint(propertycombo);
  materialid = getctlint(materialcombo);
  type = getctlint(typeedit);
  valuecount = getctlint(countedit);
  valuetext = controlnumbers(valuesedit, kValueTextSize);
}

void CmdProperties::writecontrols() {
  setctlint(propertycombo, propertyid);
  setctlint(materialcombo, materialid);
  setctlint(typeedit, type);
  setctlint(countedit, valuecount);
  setctltext(valuesedit, valuetext.c_str());
  writectlint(countlabel, selectedelementcount());
}

void CmdProperties::apply() {
  readcontrols();
  if (!finitefields({}, {valuetext})) return;
  SectionEntry e;
  e.propertyid = propertyid;
  e.materialid = materialid;
  e.typeid_ = type;
  e.valuecount = valuecount;
  e.text = valuetext;
  const std::vector<int32_t> ids = selectedelementids();
  const int32_t first = firstselectedtype();
  // The first try never replaces. If the ID is taken, the user is asked, and after consent the
  // same entry is stored again with replace set; a refusal leaves before anything is reported or
  // journalled.
  SectionStatus status = storesection(e, ids, first, false);
  if (status == SectionStatus::occupied) {
    if (!confirmreplace(propertyid)) return;
    status = storesection(e, ids, first, true);
  }
  switch (status) {
    // A missing property ID ends the action without a message, unlike the other refusals below.
    case SectionStatus::noid: return;
    case SectionStatus::novalues: refuse(63501); return;
    case SectionStatus::nomaterial: refuse(63503); return;
    case SectionStatus::nocount: refuse(63502); return;
    case SectionStatus::wrongcount: refuse(63506); return;
    case SectionStatus::noelements: refuse(63280); return;
    case SectionStatus::occupied: return;
    case SectionStatus::stored: break;
  }
  // The load file stores the sets: the exit offers to save them.
  msgidf(63505, propertyid, static_cast<int32_t>(ids.size()));
  // The lists are filled again so that a new property ID can be picked; writecontrols then puts
  // the current values back into the dialog.
  filllists();
  if (runmode == 0) writecontrols();
  if (journalstate == JournalState::recording) {
    JournalFields fields("_1 ");
    fields << valuecount << type << materialid << propertyid << "_2 ";
    writejournalline(kCode, fields.list(floatlist(valuetext)));
  }
}

void CmdProperties::remove() {
  readcontrols();
  if (deletesection(propertyid) == 0) return;
  // Three zeros stand in for the count, type and material, keeping the ID in fourth place:
  // deleting property 7 gives "$d _1 0 0 0 7".
  if (journalstate == JournalState::recording) writejournalline(kCode, JournalFields("$d _1 0 0 0 ") << propertyid);
  valuecount = type = materialid = propertyid = 0;
  valuetext.clear();
  writecontrols();
  filllists();
}

void CmdProperties::deleteall() {
  // The count is tested before the values are freed, so an empty table leaves no line in the
  // journal.
  if (crosssectiontab.count > 0) {
    if (journalstate == JournalState::recording) writejournalline(kCode, "$l ");
  }
  freesectionvalues();
  valuecount = type = materialid = propertyid = 0;
  valuetext.clear();
  writecontrols();
  filllists();
}

void CmdProperties::showvalues() {
  readcontrols();
  if (propertyid == 0) return;
  const int32_t r = findsection(propertyid);
  // An unknown ID empties the other fields but keeps propertyid, so the user can go on to define
  // that set.
  if (r == 0) {
    valuecount = type = materialid = 0;
    valuetext.clear();
    writecontrols();
    return;
  }
  const CrossSection& rec = crosssectiontab.records[r];
  valuecount = rec[3];
  type = rec[2];
  materialid = rec[1];
  valuetext = sectionvaluestext(r);
  const int32_t selected = selectrecordelements(r, 2);
  writecontrols();
  // This comes after writecontrols, which writes the general selection count to the same label.
  writectlint(countlabel, selected);
}

void CmdProperties::command(int32_t id) {
  switch (id) {
    case 1: apply(); return;
    case 2: close(); return;
    case 1274: showhelp(kTemplate); return;
    default: break;
  }
  // Apply, close and help above work in each run mode; the remaining buttons act only in an
  // interactive run.
  if (runmode != 0) return;
  switch (id) {
    case 1153: remove(); return;
    case 1017: deleteall(); return;
    case 1803: showvalues(); return;
    default: break;
  }
  // An id not handled so far is passed to the selection group, which works on the current
  // structure.
  SelectionGroup g;
  g.ask = 1040;
  g.show = 1804;
  g.groupedit = groupedit;
  g.countlabel = countlabel;
  selectiongroupbutton(g, id, currentstructtype, currentstructtype, dialog.get(), this);
}

void CmdProperties::close() { closecommanddialog(dialogwindow(), runmode, 1); }
