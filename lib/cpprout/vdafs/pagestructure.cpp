// The Macro / FE structure page of the VDAFS sheet (page 764, dialog 333): the analysis model
// from the surface meshes in three steps that run in order during one visit of the page
// (generate the macro structure, subdivide it with the command division, move the FE nodes
// onto the surfaces) and one extra action that adds POINT, PSET, CIRCLE and CURVE entities as
// elements to the macro or the FE structure.
//
// The surface assignment table lives from a generation to the next smoothing, the next
// generation, the next visit of the page outside playback, or the closing of the sheet. The
// mesh driver fills its FE ranges while its size matches the macro structure.
#include <algorithm>
#include <string>
#include <vector>

#include "cpprout/exchange/readmesh.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/framework/waitcursor.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/model/maintenance.h"
#include "cpprout/model/structure.h"
#include "cpprout/subdivision/commands.h"
#include "cpprout/subdivision/division.h"
#include "cpprout/subdivision/state.h"
#include "cpprout/vdafs/buildmacro.h"
#include "cpprout/vdafs/cmdvdafs.h"
#include "cpprout/vdafs/state.h"
#include "cpprout/vdafs/vdaeval.h"

namespace {

void journalstep(const JournalFields& fields) {
  if (journalstate == JournalState::recording)
    writejournalline(kVdafsCode, JournalFields() << kVdafsPageStructure << "_1 " << fields);
}

bool selectedornot(const VdaEntity& e, int32_t onlyselected) { return onlyselected == 0 || e.selected != 0; }

}  // namespace

void VdafsPageStructure::close() {
  if (vdafscmd) vdafscmd->close();
}

void VdafsPageStructure::activate() {
  if (vdastore.count == 0) {
    msgid(63742);
    return;
  }
  writectlint(macrotext, vdameshelementcount());
  writecontrols();
  if (!playing()) {
    table.clear();
    macrocount = 0;
  }
}

void VdafsPageStructure::deactivate() {
  if (playing()) return;
  macrogenerated = 0;
  fegenerated = 0;
}

void VdafsPageStructure::readcontrols() {
  if (playing()) return;
  addpoints = getctlcheck(pointcheck);
  addcircles = getctlcheck(circlecheck);
  addcurves = getctlcheck(curvecheck);
  target = std::max(getradioindex(targetradios, 2), 0);
  onlyselected = getctlcheck(selectioncheck);
}

void VdafsPageStructure::writecontrols() {
  setctlcheck(pointcheck, addpoints);
  setctlcheck(circlecheck, addcircles);
  setctlcheck(curvecheck, addcurves);
  setctlcheck(targetradios[0], target == 0 ? 1 : 0);
  setctlcheck(targetradios[1], target == 1 ? 1 : 0);
  setctlcheck(selectioncheck, onlyselected);
}

void VdafsPageStructure::help() { showhelp(333); }

void VdafsPageStructure::generatemacro() {
  if (vdastore.count == 0) {
    vdafsrefuse(63742);
    return;
  }
  macrocount = vdameshelementcount();
  if (macrocount == 0) {
    vdafsrefuse(63738);
    return;
  }
  table.assign(static_cast<size_t>(macrocount) + 1, SurfAssignment{});
  // Structures in memory go only when the user agrees; a refusal changes nothing and leaves
  // no structure counted as generated.
  if ((macrostruct.elemcount > 0 || festruct.elemcount > 0) && !confirmed(63720)) {
    msgid(63721);
    table.clear();
    macrocount = 0;
    macrogenerated = fegenerated = 0;
    return;
  }
  vdafscmd->restoremacro();
  vdafscmd->restorefe();
  macrocount = buildmacrofromsurfs(table);
  vdafscmd->savemacro();
  macrogenerated = 1;
  fegenerated = 0;
  writectlint(macrotext, macrocount);
  journalstep("1 ");
}

void VdafsPageStructure::subdivide() {
  if (vdastore.count == 0) {
    vdafsrefuse(63742);
    return;
  }
  if (macrogenerated == 0) {
    vdafsrefuse(63739);
    return;
  }
  dialogrunning = 0;
  if (!playing() && confirmed(63727)) vdafscmd->filepage->savebinary();
  journalstep("2 ");
  vdafscmd->restoremacro();
  hidewnd(vdafscmd->sheetwindow());
  // A replay finds the lines of the subdivision in the demo file behind this one.
  if (playing()) return;
  division(nullptr, 0);
  if (!waitsubcommand(languageflag == 1 ? "Subdivision" : "Unterteilung") && divisioncmd) divisioncmd->close();
  currentdialogcommand = vdafscmd.get();
  vdafscmd->open();
  showwnd(vdafscmd->sheetwindow());
  writectlint(fetext, festruct.elemcount);
  if (festruct.elemcount > 0) fegenerated = 1;
}

bool VdafsPageStructure::tableusable() const {
  if (fegenerated == 0 || vdafscmd->fecopy == 0 || festruct.elemcount <= 0) return false;
  if (macrocount != macrostruct.elemcount || macrocount != vdameshelementcount()) return false;
  if (vdastore.counts[0] <= 0 || table.size() != static_cast<size_t>(macrocount) + 1) return false;
  for (int32_t i = 1; i <= macrocount; ++i) {
    const int32_t s = table[static_cast<size_t>(i)].surface;
    const VdaSurf* surf = vdasurfat(s);
    if (surf == nullptr || surf->elemcount <= 0) return false;
  }
  return true;
}

void VdafsPageStructure::smoothfe() {
  if (vdastore.count == 0) {
    vdafsrefuse(63742);
    return;
  }
  if (playing() && festruct.elemcount > 0) fegenerated = 1;
  if (!tableusable()) {
    vdafswarn(63719);
    return;
  }
  waitcursor(1);
  vdafscmd->restoremacro();
  vdafscmd->restorefe();
  const int32_t active = vdastore.active;
  maxdeviation = 0.0f;
  std::vector<int8_t> placement(static_cast<size_t>(std::max(festruct.nodecount, 0)) + 1, kNodeUntried);
  for (int32_t i = 1; i <= vdastore.count; ++i) {
    const VdaSurf* surf = vdastore.table[static_cast<size_t>(i)].as<VdaSurf>();
    if (surf == nullptr || surf->elemcount <= 0) continue;
    vdastore.active = i;
    smoothfeonsurf(i, table, &placement);
  }
  vdastore.active = active;
  waitcursor(0);
  const int32_t placed = static_cast<int32_t>(std::count(placement.begin(), placement.end(), kNodePlaced));
  const int32_t missed = static_cast<int32_t>(
      std::count_if(placement.begin(), placement.end(), [](int8_t p) { return p != kNodeUntried && p != kNodePlaced; }));
  if (placed == 0 && missed > 0) {
    // Nothing moved: the step is refused, and can be tried again as it stands.
    vdafscmd->savemacro();
    vdafscmd->savefe();
    reportunplaced(placement, missed, placed);
    return;
  }
  table.clear();
  macrocount = 0;
  // The nodes moved: the faces and normals drawn from them are stale.
  vdafscmd->savemacro();
  vdafscmd->savefe();
  msgid(63723);
  msgidf(63741, static_cast<double>(maxdeviation));
  // The deck made of these nodes would not be the surface's: the run fails, and says
  // which nodes stayed and why.
  if (missed > 0) reportunplaced(placement, missed, placed);
  journalstep("3 ");
}

void VdafsPageStructure::reportunplaced(const std::vector<int8_t>& placement, int32_t missed, int32_t placed) {
  // Per reason the IDs of the first few, so that they can be found.
  constexpr int32_t kListed = 10;
  struct Reason {
    int8_t placement;
    int32_t id;
  };
  constexpr Reason kReasons[] = {{kNodeMissed, 66182}, {kNodeUnsettled, 66183}, {kNodeNoPlane, 66184}};
  std::string reasons;
  for (const Reason& reason : kReasons) {
    std::string ids;
    int32_t listed = 0, count = 0;
    for (size_t v = 1; v < placement.size(); ++v) {
      if (placement[v] != reason.placement) continue;
      if (++count <= kListed) ids += (listed++ > 0 ? " " : "") + std::to_string(festruct.nodeids[v]);
    }
    if (count == 0) continue;
    if (count > listed) ids += " ...";
    char part[400] = {};
    std::snprintf(part, sizeof part, loadtext(reason.id).c_str(), count, ids.c_str());
    reasons += (reasons.empty() ? "" : "; ") + std::string(part);
  }
  char text[1600] = {};
  if (placed == 0)
    std::snprintf(text, sizeof text, loadtext(66181).c_str(), missed, reasons.c_str());
  else
    std::snprintf(text, sizeof text, loadtext(66180).c_str(), missed, placed, reasons.c_str());
  msgtext(text);
  noterunfailure(text);
}

void VdafsPageStructure::addentities() {
  if (vdastore.count == 0) {
    vdafsrefuse(63742);
    return;
  }
  readcontrols();
  freestruct(3);
  const int32_t* c = vdastore.counts;  // SURF, CURVE, CONS, FACE, POINT, PSET, CIRCLE
  int32_t n = 0;
  if (addpoints) n += c[4] + 20 * c[5];
  if (addcircles) n += 2 * c[6];
  if (addcurves) n += 20 * c[1];
  createstruct(n + 10, 8, 3 * n, 3);
  if (addpoints) {
    std::vector<float> points;
    for (int32_t i = 1; i <= vdastore.count; ++i) {
      const VdaEntity& e = vdastore.table[static_cast<size_t>(i)];
      if (const VdaPoint* p = e.as<VdaPoint>(); p != nullptr && selectedornot(e, onlyselected))
        for (double x : p->xyz) points.push_back(static_cast<float>(x));
    }
    addvdapoints(points.data(), static_cast<int32_t>(points.size() / 3));
    points.clear();
    for (int32_t i = 1; i <= vdastore.count; ++i) {
      const VdaEntity& e = vdastore.table[static_cast<size_t>(i)];
      if (const VdaPset* p = e.as<VdaPset>(); p != nullptr && selectedornot(e, onlyselected))
        for (double x : p->points) points.push_back(static_cast<float>(x));
    }
    addvdapoints(points.data(), static_cast<int32_t>(points.size() / 3));
  }
  for (int32_t i = 1; i <= vdastore.count; ++i) {
    const VdaEntity& e = vdastore.table[static_cast<size_t>(i)];
    if (!selectedornot(e, onlyselected)) continue;
    if (const VdaCircle* g = e.as<VdaCircle>(); g != nullptr && addcircles) addvdacircle(*g);
    if (const VdaCurve* g = e.as<VdaCurve>(); g != nullptr && addcurves) addvdacurve(*g);
  }
  const int32_t type = target == 1 ? 2 : 1;
  if (type == 2) vdafscmd->restorefe();
  else vdafscmd->restoremacro();
  StructureContainer& s = structbytype(type);
  const int32_t before = s.elemcount;
  // Appended as the scratch structure was copied: nodes merged, clashing IDs renumbered,
  // every node ID its index; judged once merged (a curve of no length is left out, said).
  SettleReport settled;
  storereadmesh(settlereadmesh(takereadmesh(3), settled,
                               {.type = type, .append = true, .merge = true, .renumber = true, .keepnodeids = false}));
  saysettled(settled, "VDAFS entities");
  const int32_t after = s.elemcount;
  if (type == 2) vdafscmd->savefe();
  else vdafscmd->savemacro();
  msgidf(63724, after - before);
  journalstep(JournalFields("4 _2 ") << addpoints << addcircles << addcurves << target << onlyselected);
}

void VdafsPageStructure::noteferanges(const int32_t* macroof, int32_t fecount) {
  if (table.empty() || macrocount != macrostruct.elemcount || table.size() != static_cast<size_t>(macrocount) + 1)
    return;
  for (SurfAssignment& entry : table) entry.first = entry.last = 0;
  for (int32_t e = 1; e <= fecount; ++e) {
    const int32_t i = macroof[e];
    if (i < 1 || i > macrocount) continue;
    SurfAssignment& entry = table[static_cast<size_t>(i)];
    if (entry.first == 0) entry.first = e;
    entry.first = std::min(entry.first, e);
    entry.last = std::max(entry.last, e);
  }
}

void VdafsPageStructure::run(JournalRecord& r, int32_t show, const VdafsBegin& begin) {
  // The line is read whole first: the action, and for adding entities (4) the five
  // options.
  const char* line = r.line();
  int32_t page = 0, action = 0, values[5] = {};
  r.group(0).values(page);
  r.group(1).values(action).field("action");
  if (vdafslineaction(r) == 4) r.group(2).values(values[0], values[1], values[2], values[3], values[4]).field("options");
  if (!r.read()) return;
  begin();
  runmode = commandrunmode(line, show);
  beginreplay("", "", show, vdafscmd->sheetwindow());
  if (action == 4 && r.has(2)) {
    addpoints = values[0] != 0;
    addcircles = values[1] != 0;
    addcurves = values[2] != 0;
    target = values[3] == 1 ? 1 : 0;
    onlyselected = values[4] != 0;
  }
  if (show) writecontrols();
  switch (action) {
    case 1:
      generatemacro();
      showcaption("VDAFS-Makro: Makro-Struktur erzeugen", "VDAFS-Macro: Generate macro structure");
      break;
    case 2:
      subdivide();
      showcaption("VDAFS-Makro: FE-Struktur erzeugen", "VDAFS-Macro: Generate FE structure");
      break;
    case 3:
      smoothfe();
      showcaption("VDAFS-Makro: FE-Struktur glaetten", "VDAFS-Macro: Smooth FE structure");
      break;
    case 4:
      addentities();
      showcaption("VDAFS-Makro: VDAFS-Elemente hinzufuegen", "VDAFS-Macro: Add VDAFS elements");
      break;
    default: break;
  }
  runmode = 0;
}
