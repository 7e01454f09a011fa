/*
 * Runs the dialog that stores, shows, deletes and plots boundary constraints and node data, and
 * replays these actions from journal lines. The member fields carry the values between the dialog,
 * the journal and the global restriction table. With runmode 0 readcontrols refreshes them from
 * the dialog before an action; in a replay run sets them from the line and readcontrols does
 * nothing. journalfields writes the same group order that run reads, so the two must be changed
 * together.
 */
#include "cpprout/loads/restrictions.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/loads/loadplots.h"
#include "cpprout/loads/loadrecords.h"
#include "cpprout/loads/loadtables.h"
#include "cpprout/loads/nodeloads.h"
#include "cpprout/loads/state.h"
#include "cpprout/model/coorsys.h"
#include "cpprout/model/state.h"
#include "cpprout/selection/commands.h"
#include "cpprout/selection/services.h"
#include "platform/dialogs.h"

namespace {
constexpr int32_t kCode = 49;
constexpr int32_t kTemplate = 169;
constexpr int32_t kTypeSize = 6;  // five characters
const char* const kNodeTypes[4] = {"G", "A", "F", "T"};
}  // namespace

CmdRestrictions::CmdRestrictions() = default;
CmdRestrictions::~CmdRestrictions() = default;

int32_t restrictions(const char* line, int32_t show) {
  currentdialogcommand = ensurecommand(restrictionscmd);
  return restrictionscmd->run(line, show);
}

void CmdRestrictions::createrestrictionsdlg() {
  // The node types are put into the list only when this call has just created the dialog; a dialog
  // that is opened again keeps its list.
  const bool fresh = !dialog;
  createcommanddialog(dialog, kTemplate, *this);
  if (fresh) fillcombo(typecombo, kNodeTypes, 4);
}

platform::Dialog* CmdRestrictions::dialogwindow() const { return dialog.get(); }

int32_t CmdRestrictions::run(const char* line, int32_t show) {
  if (line == nullptr || show) {
    createrestrictionsdlg();
    if (dialog) dialog->show();
  }
  runmode = commandrunmode(line, show);
  confirmassignednodes(2);
  // These three settings survive from one run to the next, and a zero is taken as not set. The
  // fields below them start afresh each time.
  if (freedoms == 0) freedoms = 6;
  if (colour == 0) colour = 2;
  if (vectorlength == 0.0f) vectorlength = 1.0f;
  nodetype.assign(1, 'G');
  superimpose = nodeclass = flags = index2 = 0;
  coordinates = LocalSystem();
  // The table must exist before its count is read. The proposed index is the one after the last
  // record: with 4 records it is 5.
  if (restrictiontab.capacity == 0) createrestrictions(10);
  index = restrictiontab.count + 1;
  // Only an interactive start clears the node selection; a replayed Apply needs the nodes that are
  // already selected.
  if (runmode == 0) clearnodeselection();
  writecontrols();
  if (line == nullptr) return 0;
  beginreplay("Randbedingungen: Randbedingungen und Knotendaten definieren",
              "Restrictions: Define boundary constraints and node data", show, dialogwindow());
  // The groups each action's line carries (the command table keeps no others): Apply the
  // record, its node type and flags, Plot the record range and the plot settings, Delete
  // the first eight values of "_1".
  JournalRecord r(line);
  const char action = r.action();
  if (action != 's' && action != 'p' && action != 'd') {
    refuseunreadable(line);
    close();
    runmode = 0;
    return 0;
  }
  // The line is read into locals and copied to the members once read() has succeeded, so a refused
  // line does not change the settings. The places in v follow the order written by journalfields.
  int32_t v[9] = {freedoms, colour, index, superimpose, nodeclass, coordinates.system, coordinates.increment, index2,
                  components};
  float length = vectorlength;
  int32_t f = flags;
  std::string type;
  JournalRecord::Group& settings = r.group(1).values(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], length).required();
  // The first eight values end with index2, the last one that a deletion needs; components and
  // vector length are left unread.
  if (action == 'd') settings.first(8);
  // The node type as the line carries it (one escaped word): decoded, no longer than the
  // field.
  if (action == 's') r.group(2).text(type, kTypeSize).field("Node type");
  if (action == 's') r.group(3).values(f).field("Flags");
  if (!r.read()) {
    // refused as it was read
  } else {
    freedoms = v[0];
    colour = v[1];
    index = v[2];
    superimpose = v[3];
    nodeclass = v[4];
    coordinates.system = v[5];
    coordinates.increment = v[6];
    index2 = v[7];
    components = v[8];
    vectorlength = length;
    flags = f;
    // Without a second group the node type stays at the "G" set above.
    if (r.has(2)) nodetype = type;
    // system and increment were assigned directly, so the rest of the local system is brought in
    // line with them here.
    coordinates.fromnumbers();
    if (show) writecontrols();
    switch (action) {
      case 's': apply(); break;
      case 'p': plot(); break;
      default: remove(); break;
    }
  }
  // close is given runmode and therefore has to run before the reset to 0.
  close();
  runmode = 0;
  return 0;
}

void CmdRestrictions::readcontrols() {
  // During a replay the members hold the line's values and must not be overwritten from the
  // dialog.
  if (runmode != 0) return;
  index = getctlint(indexcombo);
  index2 = getctlint(index2edit);
  nodetype = controltext(typecombo, kTypeSize);
  freedoms = getctlint(freedomsedit);
  nodeclass = getctlint(classedit);
  flags = getctlint(flagsedit);
  coordinates = readlocalsystem(localgroup);
  vectorlength = getctlfloat(lengthedit);
  components = getradioindex(componentradios, 2) == 1 ? 1 : 0;
  superimpose = getctlcheck(superimposecheck);
  colour = getctlint(colouredit);
}

void CmdRestrictions::writecontrols() {
  const std::vector<int32_t> used = usedrestrictions();
  fillcombonumbers(indexcombo, used.data(), static_cast<int32_t>(used.size()));
  setctlint(indexcombo, index);
  setctlint(index2edit, index2);
  setctltext(typecombo, nodetype.c_str());
  setctlint(freedomsedit, freedoms);
  setctlint(classedit, nodeclass);
  setctlint(flagsedit, flags);
  writelocalsystem(localgroup, coordinates);
  setctlfloat(lengthedit, vectorlength);
  // Both radio buttons are cleared first, so that exactly one is set afterwards.
  setchecks(componentradios, 2, 0);
  setctlcheck(componentradios[components == 1 ? 1 : 0], 1);
  setctlcheck(superimposecheck, superimpose);
  setctlint(colouredit, colour);
  writectlint(nodecount, selectednodecount());
}

void CmdRestrictions::apply() {
  readcontrols();
  if (!finitefields({vectorlength})) return;
  RestrictionEntry e;
  e.index = index;
  e.freedoms = freedoms;
  // The record takes a single character; an empty node type is handed over as a zero character.
  e.nodetype = nodetype.empty() ? '\0' : nodetype[0];
  e.nodeclass = nodeclass;
  e.flags = flags;
  e.system = coordinates.system;
  e.increment = coordinates.increment;
  const std::vector<int32_t> ids = selectednodeids();
  // Stored without replacing at first. An occupied index leads to a question, and only a yes
  // repeats the call with replace set.
  RestrictionStatus status = storerestriction(e, ids, false);
  if (status == RestrictionStatus::occupied) {
    if (!confirmreplace(e.index)) return;
    status = storerestriction(e, ids, true);
  }
  switch (status) {
    case RestrictionStatus::undefinedsystems: refuse(63415); return;
    case RestrictionStatus::nonodes: refuse(63286); return;
    case RestrictionStatus::noflags: refuse(63416); return;
    case RestrictionStatus::badflags: refuse(63697); return;
    case RestrictionStatus::occupied: return;
    case RestrictionStatus::stored: break;
  }
  // The entry is read back after storing, so the message, journal line, plot and dialog use the
  // index and coordinate system that it holds now.
  index = e.index;
  coordinates.system = e.system;
  coordinates.increment = e.increment;
  msgidf(63230, index, static_cast<int32_t>(ids.size()));
  if (journalstate == JournalState::recording) writejournalline(kCode, journalfields('s'));
  // The constraints just stored are shown, as the node-load command shows its forces.
  if (vectorlength <= 0.0f) vectorlength = 1.0f;
  plotrecord(index, 0);
  if (runmode == 0) writecontrols();
}

void CmdRestrictions::plot() {
  readcontrols();
  if (!finitefields({vectorlength})) return;
  const int32_t first = index;
  if (index2 == 0) index2 = index;
  // An empty index2 means the single record index, and the end is cut at the table's count. With
  // count 4, index 2 and index2 9 plot records 2 to 4, while index 2 and index2 0 plot record 2.
  // An index2 below index also leaves just the one record.
  const int32_t last = std::min(std::max(index, index2), restrictiontab.count);
  if (vectorlength <= 0.0f) vectorlength = 1.0f;
  int32_t drawn = 0;
  for (int32_t r = std::max(first, 1); r <= last; ++r) {
    // Records whose word 6 is not positive are passed over and do not count as drawn.
    if (restrictiontab.records[r][6] <= 0) continue;
    // The first record drawn follows the user's superimpose flag, the later ones are added to it.
    // For records 2 to 4 with 3 skipped, 2 uses the flag and 4 gets 1; otherwise each plot could
    // wipe out the one before.
    plotrecord(r, drawn ? 1 : superimpose);
    drawn = 1;
  }
  // The dialog's superimpose flag, so that a replay clears the earlier plots as this did.
  if (journalstate == JournalState::recording) writejournalline(kCode, journalfields('p'));
  // index2 is cleared only after the line is written, because a replay needs it for the range. The
  // next plot then starts as a single record again.
  index2 = 0;
  if (runmode == 0) setctlint(index2edit, index2);
}

void CmdRestrictions::plotrecord(int32_t record, int32_t superimposed) const {
  NodeLoadSetPlot p;
  p.record = record;
  p.vectorlength = vectorlength;
  p.components46 = components;
  p.colour = colour;
  p.superimpose = superimposed;
  p.table = 2;
  plotnodeloadset(p);
}

JournalFields CmdRestrictions::journalfields(char action) const {
  JournalFields fields;
  // Each action writes the full set of fields, though run reads the second and third groups only
  // for Apply. With the usual settings and index 3, the first group begins 6 2 3 0.
  fields.action(action) << "_1 " << freedoms << colour << index << superimpose << nodeclass << coordinates.system
                        << coordinates.increment << index2 << components << vectorlength << "_2 ";
  // Only the first character of the node type goes into the line, as the record keeps no more than
  // that.
  return fields.word(nodetype.substr(0, 1)) << "_3 " << flags;
}

void CmdRestrictions::remove() {
  readcontrols();
  if (index > restrictiontab.count) return;
  if (deleterestrictions(index, index2) > 0) {
    // The line has to be written before newindex, which changes index and index2.
    if (journalstate == JournalState::recording) writejournalline(kCode, journalfields('d'));
  }
  newindex();
}

void CmdRestrictions::newindex() {
  // In a replay the fields and the node selection stay as they are, so a replayed deletion does
  // not clear the nodes selected for later lines.
  if (runmode != 0) return;
  index = firstfreerestriction();
  index2 = 0;
  clearnodeselection();
  writecontrols();
}

void CmdRestrictions::showvalues() {
  if (runmode != 0) return;
  readcontrols();
  if (index < 1 || index > restrictiontab.count) {
    // An index outside the table is treated as a request for a new record: newindex proposes a
    // free one and clears the selection, then the data fields are emptied and written again.
    newindex();
    freedoms = nodeclass = flags = 0;
    coordinates = LocalSystem();
    writecontrols();
    return;
  }
  const Restriction& rec = restrictiontab.records[index];
  freedoms = rec[0];
  // The record holds the node type as a number; a code without a character gives an empty field.
  const char c = restrictiontype(rec[1]);
  nodetype = c == '\0' ? std::string() : std::string(1, c);
  nodeclass = rec[2];
  flags = rec[3];
  coordinates.system = rec[4];
  coordinates.increment = rec[5];
  coordinates.fromnumbers();
  const int32_t selected = selectloadnodes(index, 2);
  writecontrols();
  // Written last, because writecontrols fills the same label with the general count of selected
  // nodes.
  writectlint(nodecount, selected);
}

void CmdRestrictions::command(int32_t id) {
  switch (id) {
    case 1: apply(); return;
    case 2: close(); return;
    case 1140: plot(); return;
    case 1274: showhelp(kTemplate); return;
    default: break;
  }
  // Apply, close, plot and help are available in each run mode, the buttons below only in an
  // interactive run.
  if (runmode != 0) return;
  switch (id) {
    case 1153: remove(); break;
    case 1368: newindex(); break;
    case 1803: showvalues(); break;
    default: {
      // An id not listed above is offered to the shared node selection buttons, which get the
      // count label as well.
      NodeSelectionButtons b;
      b.countlabel = nodecount;
      nodeselectionbutton(b, id, dialog.get(), this);
      break;
    }
  }
}

void CmdRestrictions::close() { closecommanddialog(dialogwindow(), runmode, 1); }
