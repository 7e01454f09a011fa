// The Element definition page of the VDAFS sheet (page 763, dialog 330): macro elements of
// the active SURF's surface mesh. "Define elements" copies the mesh into the scratch
// structure, adds one element per pick of its nodes through the element definition of the
// editing kernels, and copies the rows back; elements are taken back, removed, drawn; "Apply"
// gives every SURF (or every selected one) one polygon macro element per patch.
//
// A replayed definition reads its element lines from the demo file itself: the player holds
// the "_1 0" line written right behind the start line, and the definition reads on behind it
// up to the "_1 7" line. Undo lines in between take the last element back.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cpprout/editing/services.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/framework/waitcursor.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/graphics/state.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/pickloop.h"
#include "cpprout/selection/state.h"
#include "cpprout/vdafs/cmdvdafs.h"
#include "cpprout/vdafs/state.h"
#include "cpprout/vdafs/surfmesh.h"
#include "cpprout/vdafs/surfnodes.h"
#include "cpprout/vdafs/vdapick.h"
#include "cpprout/vdafs/vdaplot.h"

namespace {

// The types that can be defined on a surface and the most nodes one element takes.
struct MeshType {
  int32_t type;
  int32_t nodes;
};
constexpr MeshType kMeshTypes[] = {{30, 3}, {32, 6}, {35, 20}, {40, 4}, {42, 8}, {45, 20}, {105, 40}, {400, 40}};
// Numbers an element line carries at least (the older lines carry exactly these).
constexpr int32_t kLineNodes = 20;
constexpr const char* kDefinitionList = "eltemp";

int32_t nodelimit(int32_t type) {
  for (const MeshType& t : kMeshTypes)
    if (t.type == type) return t.nodes;
  return 0;
}

int32_t colourvalue(IntField edit) {
  const int32_t c = getctlint(edit);
  return c == 1 ? drawcolour : c;
}

void journalstep(int32_t action, const JournalFields& tail = {}) {
  if (journalstate == JournalState::recording)
    writejournalline(kVdafsCode, JournalFields() << kVdafsPageElements << "_1 " << action << tail);
}

// A line of this page: the keyword and the page id (the line's record reads them with the
// rest).
bool elementpageline(const std::string& line, const JournalRecord& r) {
  return line.compare(0, 6, "#VDAFS") == 0 && line.size() > 6 && (line[6] == ' ' || line[6] == '\t') &&
         vdafslinepage(r) == kVdafsPageElements;
}

// The most element indices a line of removed elements holds.
constexpr int32_t kMostIndices = 1 << 20;

}  // namespace

bool VdafsPageElements::refused(bool needidle, bool needactive) {
  if (vdastore.count == 0) {
    vdafsrefuse(63742);
    return true;
  }
  if (needidle && vdafscmd->picking()) {
    vdafswarn(63561);
    return true;
  }
  if (needactive && vdasurfat(vdastore.active) == nullptr) {
    vdafsrefuse(63732);
    return true;
  }
  return false;
}

void VdafsPageElements::close() {
  if (vdafscmd->picking()) {
    vdafswarn(63561);
    return;
  }
  enablectl(undobutton, 0);
  if (vdafscmd) vdafscmd->close();
}

void VdafsPageElements::activate() {
  if (vdastore.count == 0) {
    msgid(63742);
    return;
  }
  setctltext(activetext, activesurfname().c_str());
  fillcontrols();
}

void VdafsPageElements::deactivate() {
  if (picking != 0) vdafswarn(63561);
}

void VdafsPageElements::readcontrols() {
  if (playing()) return;
  reserved = 0;
  type = getctlint(typeedit);
  neighbourcolour = colourvalue(neighbouredit);
  existingcolour = colourvalue(existingedit);
  nodecolour = colourvalue(nodeedit);
  scope = std::max(getradioindex(scoperadios, 2), 0);
}

void VdafsPageElements::fillcontrols() {
  setctlint(typeedit, type);
  setctlint(neighbouredit, neighbourcolour);
  setctlint(existingedit, existingcolour);
  setctlint(nodeedit, nodecolour);
  enablectl(undobutton, 0);
  setctlcheck(scoperadios[0], scope == 0 ? 1 : 0);
  setctlcheck(scoperadios[1], scope == 1 ? 1 : 0);
}

void VdafsPageElements::activatesurf(int32_t how) {
  if (refused(true, false)) return;
  enablectl(undobutton, 0);
  const int32_t index = ::activatesurf(how);
  setctltext(activetext, activesurfname().c_str());
  if (index >= 1) journalstep(4, JournalFields("_5 ") << index);
}

void VdafsPageElements::plotsurface() {
  if (refused(true, false)) return;
  plotactivesurf(nullptr, 0);
}

void VdafsPageElements::drawdefinition(const std::vector<int32_t>& colours) {
  plotelementrange(3, kDefinitionList, 1, scratchstruct.elemcount, existingcolour, colours.data());
}

void VdafsPageElements::undodefinition(std::vector<int32_t>& colours) {
  StructureContainer& s = scratchstruct;
  if (s.elemcount > 0) --s.elemcount;
  if (s.elemcount == 0) enablectl(undobutton, 0);
  colours.assign(static_cast<size_t>(s.elemcount) + 1, 3);
  std::fill(colours.begin(), colours.begin() + std::min(existingcount, s.elemcount) + 1, existingcolour);
  drawdefinition(colours);
}

int32_t VdafsPageElements::nextreplayednodes(int32_t* nodes) {
  std::string line;
  while (readplayedline(line)) {
    JournalRecord r(line.c_str());
    const int32_t named = vdafslineaction(r);
    if (!elementpageline(line, r) || (named != 6 && named != 7)) {
      // The definition ends at a line that is none of its own; that line is lost to the
      // playback and named.
      reportfailure(64943, line);
      return 0;
    }
    // An element line holds its picked nodes (twenty numbers at least, 0 where fewer were
    // picked), an undo none; the end of the definition nothing but its action.
    int32_t page = 0, action = 0;
    std::vector<int32_t> picked;
    r.group(0).values(page);
    r.group(1).values(action).field("action");
    if (named == 6) r.group(3).ints(picked, kLineNodes, kDefineNodes).field("nodes");
    if (!r.read()) return 0;
    if (action == 7) return 0;
    if (!r.has(3)) {
      std::vector<int32_t> colours;
      undodefinition(colours);
      continue;
    }
    std::fill(nodes, nodes + kDefineNodes, 0);
    std::copy(picked.begin(), picked.end(), nodes);
    return static_cast<int32_t>(picked.size());
  }
  return 0;
}

void VdafsPageElements::definemeshelements() {
  if (refused(true, true)) return;
  readcontrols();
  const int32_t limit = nodelimit(type);
  if (limit == 0) {
    vdafsrefuse(63278);
    return;
  }
  meshentity = vdastore.active;
  const VdaSurf* surf = vdasurfat(meshentity);
  if (surf->nodecount < 3) {
    vdafsrefuse(63728);
    return;
  }
  loadsurfmesh(3, meshentity);
  StructureContainer& s = scratchstruct;
  existingcount = s.elemcount;
  std::vector<int32_t> mask(static_cast<size_t>(s.nodecount) + 1, 1);
  mask[0] = 0;
  std::vector<int32_t> colours;
  if (journalstate == JournalState::recording) {
    writejournalline(kVdafsCode, JournalFields() << kVdafsPageElements << "_1 5  _2 " << type << neighbourcolour << existingcolour << nodecolour << scope << reserved << "_5 " << meshentity);
    journalstep(0);
  }
  const bool demoplays = playing();
  for (int32_t pass = 0;; ++pass) {
    if (pass == 0) msgidf(63421, limit);
    plotsurfmeshnodes(meshentity, 2);
    picking = 1;
    pickextrapoint = type == 105 || type == 400 ? 1 : 0;
    int32_t nodes[kDefineNodes + 10] = {};
    const int32_t n = demoplays ? nextreplayednodes(nodes) : picknodes(3, nodes, limit, mask.data());
    if (n < 3) break;
    enablectl(undobutton, 0);
    DefineElement a;
    a.structtype = 3;
    a.nodes = nodes;
    a.count = n;
    a.type = type;
    a.id = s.elemcount + 1;
    a.replace = findelementid(3, a.id) > 0 && confirmed(63429);
    const int32_t result = defineelement(a);
    if (result <= 0) {
      // Refused: reported by the definition (a replayed refusal fails the run); no line.
      if (result == kDefineError && demoplays && a.message != 0) noterunfailure(messagetextf(a.message, a.messagevalue));
      enablectl(undobutton, s.elemcount > 0 ? 1 : 0);
      continue;
    }
    enablectl(undobutton, 1);
    colours.assign(static_cast<size_t>(s.elemcount) + 1, 3);
    std::fill(colours.begin(), colours.begin() + std::min(existingcount, s.elemcount) + 1, existingcolour);
    drawdefinition(colours);
    if (journalstate == JournalState::recording) {
      // Every picked node goes into the line, at least twenty numbers (0 where fewer).
      JournalFields fields;
      fields << kVdafsPageElements << "_1 6  _3 ";
      writejournalline(kVdafsCode, fields.values(nodes, static_cast<size_t>(std::max(n, kLineNodes))));
    }
  }
  picking = 0;
  pickextrapoint = 0;
  journalstep(7);
  deletelists(kDefinitionList, 1, 1);
  storedefinition();
}

void VdafsPageElements::storedefinition() {
  VdaSurf* mesh = vdasurfat(meshentity);
  if (mesh == nullptr) return;
  const StructureContainer& s = scratchstruct;
  if (s.elemcount <= 0) {
    mesh->elemcount = mesh->elemcapacity = mesh->rowwidth = 0;
    mesh->rowblock.clear();
    return;
  }
  if (s.elemcount >= mesh->elemcapacity || s.rowwidth > mesh->rowwidth) {
    const int32_t capacity = s.elemcount + 5, width = std::max(s.rowwidth, mesh->rowwidth);
    mesh->rowblock.assign(static_cast<size_t>(capacity + 1) * width, 0);
    mesh->elemcapacity = capacity;
    mesh->rowwidth = width;
  }
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    int32_t* row = mesh->row(e);
    std::fill(row, row + mesh->rowwidth, 0);
    std::copy(s.row(e), s.row(e) + s.rowwidth, row);
  }
  mesh->elemcount = s.elemcount;
  plotexisting();
}

void VdafsPageElements::undo() {
  if (refused(false, false)) return;
  if (picking != 0) {
    std::vector<int32_t> colours;
    undodefinition(colours);
  } else {
    VdaSurf* mesh = vdasurfat(meshentity);
    if (mesh != nullptr && mesh->elemcount > 0) --mesh->elemcount;
    plotexisting();
    if (mesh == nullptr || mesh->elemcount == 0) enablectl(undobutton, 0);
  }
  journalstep(6);
}

void VdafsPageElements::plotexisting() {
  if (refused(false, true)) return;
  readcontrols();
  loadsurfmesh(3, 0);
  deletelistsprefix(kDefinitionList, 1, 0);
  const std::string list = vdaentitylistname(0, 2);
  if (scratchstruct.elemcount <= 0) {
    deletelists(list.c_str(), 1, 1);
    return;
  }
  plotsurfmeshnodes(vdastore.active, 2);
  plotelementrange(3, list.c_str(), 1, scratchstruct.elemcount, existingcolour, nullptr);
  journalstep(1);
}

void VdafsPageElements::removeall() {
  if (refused(true, true)) return;
  enablectl(undobutton, 0);
  vdasurfat(vdastore.active)->elemcount = 0;
  journalstep(10);
  plotexisting();
}

void VdafsPageElements::removeindividual() {
  if (refused(true, true)) return;
  enablectl(undobutton, 0);
  VdaSurf* mesh = vdasurfat(vdastore.active);
  std::vector<int32_t> picked(static_cast<size_t>(std::max(mesh->elemcount, 1)), 0);
  const int32_t n = mesh->elemcount > 0 ? pickmeshelements(picked.data(), mesh->elemcount) : 0;
  picked.resize(static_cast<size_t>(std::max(n, 0)));
  removeelements(picked);
}

void VdafsPageElements::removeelements(const std::vector<int32_t>& picked) {
  VdaSurf* mesh = vdasurfat(vdastore.active);
  if (mesh != nullptr && !picked.empty()) {
    for (int32_t index : picked)
      if (index >= 1 && index <= mesh->elemcount) mesh->row(index)[0] = -1;
    int32_t kept = 0;
    for (int32_t e = 1; e <= mesh->elemcount; ++e) {
      if (mesh->row(e)[0] < 0) continue;
      if (++kept != e) {
        std::copy(mesh->row(e), mesh->row(e) + mesh->rowwidth, mesh->row(kept));
        mesh->row(kept)[0] = kept;
      }
    }
    mesh->elemcount = kept;
    JournalFields fields("_3 ");
    journalstep(11, fields.values(picked.data(), picked.size()));
  }
  plotexisting();
}

void VdafsPageElements::plotnodes() {
  if (refused(true, true)) return;
  readcontrols();
  meshentity = vdastore.active;
  const std::string list = vdaentitylistname(0, 1);
  if (vdasurfat(meshentity)->nodecount <= 0) deletelistsprefix(list.c_str(), 1, 1);
  else plotsurfnodes(list.c_str(), nodecolour, 0, 0);
}

void VdafsPageElements::removeunused() {
  if (refused(true, true)) return;
  enablectl(undobutton, 0);
  removeunusedmeshnodes(*vdasurfat(vdastore.active));
  plotnodes();
  journalstep(8);
}

void VdafsPageElements::plotneighbours(int32_t how) {
  // The neighbours' meshes pass through the scratch structure: not while a definition
  // holds its elements there.
  if (refused(true, false)) return;
  readcontrols();
  plotneighbourmeshes(how, neighbourcolour);
  JournalFields fields("_4 ");
  journalstep(3, fields.values(vdaneighbours, 5));
}

void VdafsPageElements::apply() {
  if (refused(true, false)) return;
  readcontrols();
  std::vector<int32_t> inscope;
  bool meshed = false;
  for (int32_t i = 1; i <= vdastore.count; ++i) {
    const VdaEntity& e = vdastore.table[static_cast<size_t>(i)];
    const VdaSurf* surf = e.as<VdaSurf>();
    if (surf == nullptr || (scope == 1 && e.selected < 1)) continue;
    inscope.push_back(i);
    meshed = meshed || surf->elemcount > 0;
  }
  if (meshed && !confirmed(63737)) return;
  waitcursor(1);
  for (int32_t i : inscope) patchmeshelements(i);
  waitcursor(0);
  msgidf(63729, vdameshelementcount());
  journalstep(9, JournalFields("_2 ") << type << neighbourcolour << existingcolour << nodecolour << scope << reserved);
}

void VdafsPageElements::eraselayer() {
  if (vdafscmd->picking()) {
    vdafswarn(63561);
    return;
  }
  deletelists(nullptr, 1, 1);
  journalstep(2);
}

void VdafsPageElements::help() { showhelp(330); }

void VdafsPageElements::replay(JournalRecord& r, int32_t show, const VdafsBegin& begin) {
  // The line is read whole first: the action and what its writer gives it - the settings
  // (5 and 9), the neighbour list (3), the active SURF (4 and 5), the picked nodes of an
  // element line (6; none for an undo) and the indices of removed elements (11).
  const char* line = r.line();
  const int32_t named = vdafslineaction(r);
  int32_t page = 0, action = -1, active = vdastore.active;
  int32_t values[6] = {type, neighbourcolour, existingcolour, nodecolour, scope, reserved};
  int32_t list[5];
  std::copy(std::begin(vdaneighbours), std::end(vdaneighbours), list);
  std::vector<int32_t> indices;
  r.group(0).values(page);
  r.group(1).values(action).field("action");
  if (named == 5 || named == 9)
    r.group(2).values(values[0], values[1], values[2], values[3], values[4], values[5]).field("type and colours");
  if (named == 3) r.group(4).values(list[0], list[1], list[2], list[3], list[4]).field("neighbours");
  if (named == 4 || named == 5) r.group(5).values(active).field("active SURF");
  if (named == 6) r.group(3).ints(indices, kLineNodes, kDefineNodes).field("nodes");
  if (named == 11) r.group(3).ints(indices, kMostIndices).field("element indices");
  if (!r.read()) return;
  // The active entity of a line is a SURF of the store, or the line is refused.
  if (active != 0 && vdasurfat(active) == nullptr) {
    reportfailure(64943, line);
    return;
  }
  begin();
  runmode = commandrunmode(line, show);
  beginreplay("VDAFS-Elemente: Elemente definieren", "VDAFS-Elements: Define macro elements", show,
              vdafscmd->sheetwindow());
  vdastore.active = active;
  type = values[0];
  neighbourcolour = values[1];
  existingcolour = values[2];
  nodecolour = values[3];
  scope = values[4] == 1 ? 1 : 0;
  reserved = 0;
  std::copy(list, list + 5, vdaneighbours);
  fillcontrols();
  setctltext(activetext, activesurfname().c_str());
  switch (action) {
    case 1:
      plotexisting();
      break;
    case 2:
      eraselayer();
      showcaption("VDAFS-Elemente: Loesche Layer", "VDAFS-Elements: Erase layer");
      break;
    case 3:
      showcaption("VDAFS-Elemente: Makro-Elemente von Nachbarflaechen plotten",
                  "VDAFS-Elements: Plot macro elements of neighbouring surfaces");
      plotneighbours(0);
      break;
    case 4:
      showcaption("VDAFS-Elemente: FACE-Element aktivieren", "VDAFS-Elements: Activate FACE element");
      activatesurf(kVdaPickByName);
      break;
    case 5: definemeshelements(); break;
    case 6:
      // An element line outside a definition (its start was refused) defines nothing.
      if (!r.has(3)) undo();
      break;
    case 8:
      showcaption("VDAFS-Elemente: Loesche nicht verwendete Knoten", "VDAFS-Elements: Erase not used nodes");
      removeunused();
      break;
    case 9: apply(); break;
    case 10: removeall(); break;
    case 11:
      if (!refused(true, true)) removeelements(indices);
      break;
    default: break;  // 0 and 7 stand around the element lines of a definition
  }
  runmode = 0;
}
