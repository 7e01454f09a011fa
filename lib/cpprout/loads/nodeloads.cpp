#include "cpprout/loads/nodeloads.h"

#include <algorithm>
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
#include "cpprout/loads/loadplots.h"
#include "cpprout/loads/loadrecords.h"
#include "cpprout/loads/loadtables.h"
#include "cpprout/loads/state.h"
#include "cpprout/model/coorsys.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/commands.h"
#include "cpprout/selection/services.h"
#include "platform/dialogs.h"

namespace {
constexpr int32_t kCode = 46;
constexpr int32_t kTemplate = 174;
constexpr int32_t kForceTextSize = 101;
// The force of a node load: up to three components, a missing one 0.
constexpr ListCount kForceComponents{"Force components", 0, 3};
}  // namespace

// --- Steps the load commands share ----------------------------------------------------------

bool confirmreplace(int32_t index) {
  char text[300];
  std::snprintf(text, sizeof text, loadtext(63215).c_str(), index);
  return confirmedtext(text);
}

void showvectorsum(int32_t id, const double* v) {
  const float f[3] = {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
  char values[200];
  formatfloats(values, sizeof values, f, 3);
  msgtext((loadtext(id) + " " + values).c_str());
}

namespace {
void confirmassigned(int32_t table, int32_t question, int32_t (*check)(int32_t, bool)) {
  const int32_t missing = check(table, false);
  if (missing <= 0) return;
  char text[400];
  std::snprintf(text, sizeof text, loadtext(question).c_str(), missing);
  if (confirmedtext(text)) check(table, true);
}
}  // namespace

void confirmassignednodes(int32_t table) { confirmassigned(table, 63635, checkassignednodes); }
void confirmassignedelems(int32_t table) { confirmassigned(table, 63636, checkassignedelems); }

std::vector<int32_t> selectednodeids() {
  std::vector<int32_t> ids;
  if (currentstruct == nullptr) return ids;
  const StructureContainer& s = *currentstruct;
  const int32_t n = std::min<int32_t>(s.nodecount, static_cast<int32_t>(s.nodeselect.size()) - 1);
  for (int32_t i = 1; i <= n; ++i)
    if (s.nodeselect[i] > 0) ids.push_back(s.nodeids[i]);
  return ids;
}

std::vector<int32_t> selectedelementids() {
  std::vector<int32_t> ids;
  if (currentstruct == nullptr || !currentstruct->hasrows()) return ids;
  const StructureContainer& s = *currentstruct;
  const int32_t n = std::min<int32_t>(s.elemcount, static_cast<int32_t>(s.elemselect.size()) - 1);
  for (int32_t e = 1; e <= n; ++e)
    if (s.elemselect[e] > 0) ids.push_back(s.row(e)[0]);
  return ids;
}

void clearnodeselection() {
  if (currentstruct != nullptr) std::fill(currentstruct->nodeselect.begin(), currentstruct->nodeselect.end(), 0);
}
void clearelementselection() {
  if (currentstruct != nullptr) std::fill(currentstruct->elemselect.begin(), currentstruct->elemselect.end(), 0);
}

int32_t selectednodecount() { return currentstruct ? countselectednodes(*currentstruct) : 0; }
int32_t selectedelementcount() { return currentstruct ? countselected(*currentstruct) : 0; }

namespace {
std::string withoutendblanks(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  return text;
}
}  // namespace

std::string controltext(platform::Control* control, int32_t size) {
  return withoutendblanks(getctlstring(control, size));
}

std::string controlnumbers(NumberText control, int32_t size) {
  return withoutendblanks(getctlnumbers(control, size));
}

bool nodeselectionbutton(const NodeSelectionButtons& b, int32_t id, platform::Window* parent, CommandObject* owner) {
  if (id == 0) return false;
  const int32_t type = currentstructtype;
  if (id == b.all) {
    writectlint(b.countlabel, selectallnodes(type));
  } else if (id == b.pick) {
    writectlint(b.countlabel, picknodeselection(type));
  } else if (id == b.ask) {
    writectlint(b.countlabel, asknodeselection(parent, type));
    currentdialogcommand = owner;
  } else if (id == b.show) {
    highlightnodeselection(type);
  } else {
    return false;
  }
  return true;
}

void LocalSystem::fromnumbers() {
  local = system != 0 || increment != 0 ? 1 : 0;
  radio = system == 0 && increment != 0 ? 1 : 0;
}

LocalSystem readlocalsystem(const LocalSystemGroup& g) {
  LocalSystem l;
  l.local = getctlcheck(g.check);
  l.radio = getradioindex(g.radios, 2) == 1 ? 1 : 0;
  if (l.local && l.radio == 0) l.system = getcoorsysfield(g.combo);
  if (l.local && l.radio == 1) l.increment = getctlint(g.increment);
  return l;
}

void writelocalsystem(const LocalSystemGroup& g, const LocalSystem& l) {
  const std::vector<int32_t> systems = coorsyschoices();
  fillcombonumbers(g.combo, systems.data(), static_cast<int32_t>(systems.size()));
  setctlint(g.combo, l.local ? l.system : 0);
  setctlint(g.increment, l.local ? l.increment : 0);
  setctlcheck(g.check, l.local);
  setchecks(g.radios, 2, 0);
  setctlcheck(g.radios[l.radio == 1 ? 1 : 0], 1);
}

// --- The command ----------------------------------------------------------------------------

CmdNodeloads::CmdNodeloads() = default;
CmdNodeloads::~CmdNodeloads() = default;

int32_t nodeloads(const char* line, int32_t show) {
  currentdialogcommand = ensurecommand(nodeloadscmd);
  return nodeloadscmd->run(line, show);
}

platform::Dialog* CmdNodeloads::dialogwindow() const { return dialog.get(); }

int32_t CmdNodeloads::run(const char* line, int32_t show) {
  if (line == nullptr || show) showcommanddialog(dialog, kTemplate, *this);
  runmode = commandrunmode(line, show);
  // The start step of every run.
  confirmassignednodes(1);
  if (colour == 0) colour = 2;
  if (vectorlength == 0.0f) vectorlength = 1.0f;
  index2 = 0;
  if (nodeloadtab.capacity == 0) createnodeloads(10);
  index = nodeloadtab.count + 1;
  coordinates = LocalSystem();
  type = 0;
  scale = 1.0f;
  if (runmode == 0 && currentstruct != nullptr && currentstruct->elemcount > 0) clearnodeselection();
  writecontrols();
  if (line == nullptr) return 0;
  beginreplay("Knotenlasten: Kraefte und Verschiebungen an Knoten", "NodeLoads: Define forces and displacements on nodes",
              show, dialogwindow());
  // The groups each action's line carries (the command table keeps no others): Apply the
  // record, its forces and their scale, Plot the record range, the plot settings and the
  // labels, Delete the first six values of "_1".
  JournalRecord r(line);
  const char action = r.action();
  if (action != 's' && action != 'p' && action != 'd') {
    refuseunreadable(line);
    close();
    runmode = 0;
    return 0;
  }
  std::string forces;
  JournalRecord::Group& settings = r.group(1).values(colour, index, coordinates.system, superimpose,
                                                      coordinates.increment, index2, type).required();
  if (action == 'd') settings.first(6);
  if (action != 'd') r.group(2).values(loadset, vectorlength).field("Load set ID, vector length").required();
  if (action == 's') r.group(3).list(forces, kForceTextSize - 1, kForceComponents).field(kForceComponents.field);
  // The scale of the forces; lines without it scale by 1.
  scale = 1.0f;
  if (action == 's') r.group(4).values(scale).field("Scale");
  // The numbers of a plot; lines without them keep the dialog's.
  if (action == 'p') r.group(5).values(annotate, digits).field("Annotate, digits");
  if (r.read()) {
    forcetext = forces;
    coordinates.fromnumbers();
    if (show) writecontrols();
    switch (action) {
      case 's': apply(); break;
      case 'p': plot(); break;
      default: remove(); break;
    }
  }
  close();
  runmode = 0;
  return 0;
}

void CmdNodeloads::readcontrols() {
  if (runmode != 0) return;
  index = getctlint(indexcombo);
  index2 = getctlint(index2edit);
  loadset = getctlint(loadsetcombo);
  forcetext = controlnumbers(forceedit, kForceTextSize);
  scale = getctlfloat(scaleedit);
  coordinates = readlocalsystem(localgroup);
  vectorlength = getctlfloat(lengthedit);
  superimpose = getctlcheck(superimposecheck);
  colour = getctlint(colouredit);
  annotate = getctlcheck(annotatecheck);
  digits = getctlint(digitsedit);
}

void CmdNodeloads::writecontrols() {
  const std::vector<int32_t> used = usednodeloads();
  fillcombonumbers(indexcombo, used.data(), static_cast<int32_t>(used.size()));
  setctlint(indexcombo, index);
  setctlint(index2edit, index2);
  const std::vector<int32_t> sets = loadsetids();
  fillcombonumbers(loadsetcombo, sets.data(), static_cast<int32_t>(sets.size()));
  setctlint(loadsetcombo, loadset);
  writelocalsystem(localgroup, coordinates);
  setctlint(typeedit, type);
  setctltext(forceedit, forcetext.c_str());
  setctlfloat(scaleedit, scale);
  setctlfloat(lengthedit, vectorlength);
  setctlcheck(superimposecheck, superimpose);
  setctlint(colouredit, colour);
  setctlcheck(annotatecheck, annotate);
  setctlint(digitsedit, digits);
  writectlint(nodecount, selectednodecount());
}

void CmdNodeloads::apply() {
  readcontrols();
  // The components Fx, Fy and Fz: a fourth number would stand in the place of the scale.
  if (!finitefields({scale, vectorlength}, {forcetext}) || !listcount(forcetext, kForceComponents)) return;
  NodeLoadEntry e;
  e.index = index;
  e.loadset = loadset;
  e.system = coordinates.system;
  e.increment = coordinates.increment;
  e.type = type;
  e.valuecount = parsefloats(forcetext.c_str(), e.values, 3);
  e.scale = scale;
  const std::vector<int32_t> ids = selectednodeids();
  NodeLoadStatus status = storenodeload(e, ids, false);
  if (status == NodeLoadStatus::occupied) {
    if (!confirmreplace(e.index)) return;
    status = storenodeload(e, ids, true);
  }
  switch (status) {
    case NodeLoadStatus::noloadset: warnid(63285); return;
    case NodeLoadStatus::novector: warnid(63364); return;
    case NodeLoadStatus::nonodes: warnid(63286); return;
    case NodeLoadStatus::undefinedsystems: warnid(63415); return;
    case NodeLoadStatus::occupied: return;
    case NodeLoadStatus::stored: break;
  }
  index = e.index;
  coordinates.system = e.system;
  coordinates.increment = e.increment;
  msgidf(63220, index, static_cast<int32_t>(ids.size()));
  if (journalstate == JournalState::recording) writejournalline(kCode, journalfields('s'));
  if (colour == 0) colour = 1;
  if (vectorlength <= 0.0f) vectorlength = 1.0f;
  NodeLoadSetPlot p;
  p.record = index;
  p.vectorlength = vectorlength;
  p.colour = colour;
  plotnodeloadset(p);
  if (runmode == 0) writecontrols();
}

void CmdNodeloads::plot() {
  readcontrols();
  if (!finitefields({vectorlength})) return;
  const int32_t first = index;
  if (index2 == 0) index2 = index;
  const int32_t last = std::min(std::max(index, index2), nodeloadtab.count);
  if (vectorlength <= 0.0f) vectorlength = 1.0f;
  if (colour == 0) colour = 1;
  float factor = 0.0f;
  if (last > first) {
    factor = nodeloadrangefactor(first, last, vectorlength);
    if (factor == 0.0f) return;
  }
  int32_t drawn = 0;
  for (int32_t r = std::max(first, 1); r <= last; ++r) {
    if (nodeloadtab.records[r][1] <= 0) continue;
    NodeLoadSetPlot p;
    p.record = r;
    p.vectorlength = vectorlength;
    p.colour = colour;
    p.superimpose = drawn ? 1 : superimpose;
    p.commonfactor = factor;
    p.digits = annotate ? digits : -1;
    plotnodeloadset(p);
    drawn = 1;
  }
  // The line keeps the dialog's superimpose flag: a replay then clears the earlier load
  // plots just as the recorded plot did.
  if (journalstate == JournalState::recording) writejournalline(kCode, journalfields('p'));
  index2 = 0;
  if (runmode == 0) setctlint(index2edit, index2);
}

JournalFields CmdNodeloads::journalfields(char action) const {
  JournalFields fields;
  fields.action(action) << "_1 " << colour << index << coordinates.system << superimpose << coordinates.increment
                        << index2 << type << "_2 " << loadset << vectorlength << "_3 ";
  fields.list(floatlist(forcetext));
  if (action == 's') fields << "_4 " << scale;
  if (action == 'p') fields << "_5 " << annotate << digits;
  return fields;
}

void CmdNodeloads::remove() {
  readcontrols();
  if (index > nodeloadtab.count) return;
  if (deletenodeloads(index, index2) > 0) {
    if (journalstate == JournalState::recording) writejournalline(kCode, journalfields('d'));
  }
  newindex();
}

void CmdNodeloads::newindex() {
  if (runmode != 0) return;
  index = firstfreenodeload();
  index2 = 0;
  clearnodeselection();
  writecontrols();
}

void CmdNodeloads::showvalues() {
  if (runmode != 0) return;
  readcontrols();
  if (index == 0) return;
  if (index < 1 || index > nodeloadtab.count) {
    newindex();
    forcetext.clear();
    coordinates = LocalSystem();
    loadset = 1;
    writecontrols();
    return;
  }
  const NodeLoad& rec = nodeloadtab.records[index];
  forcetext = nodeloadforcetext(index);
  scale = nodeloadtab.values[index][3];
  loadset = rec[0];
  coordinates.system = rec[2];
  coordinates.increment = rec[3];
  coordinates.fromnumbers();
  type = rec[5];
  const int32_t selected = selectloadnodes(index, 1);
  writecontrols();
  writectlint(nodecount, selected);
}

void CmdNodeloads::command(int32_t id) {
  switch (id) {
    case 1: apply(); return;
    case 2: close(); return;
    case 1140: plot(); return;
    case 1274: showhelp(kTemplate); return;
    default: break;
  }
  if (runmode != 0) return;
  switch (id) {
    case 1153: remove(); break;
    case 1368: newindex(); break;
    case 1803: showvalues(); break;
    default: {
      NodeSelectionButtons b;
      b.countlabel = nodecount;
      nodeselectionbutton(b, id, dialog.get(), this);
      break;
    }
  }
}

void CmdNodeloads::close() { closecommanddialog(dialogwindow(), runmode, 1); }
