/*
 * Brings a DXF drawing into the current structure from two sides: run parses a journal line into
 * the members, command answers the dialog's buttons, and both end in the same choosefile, read and
 * undo. While runmode is not 0, readcontrols leaves the members alone, so the dialog cannot
 * overwrite what the line said. read settles the choices and plots the result; in between,
 * readdxffile converts the file into a separate mesh and stores it once it is known to hold
 * elements. elemsbefore and nodesbefore mark where the last reading starts in the structure: undo
 * cuts back to them, and accept moves them up to the present end, which leaves nothing to undo.
 */
#include "cpprout/exchange/cmdgetautocad.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cpprout/editing/loadsave.h"
#include "cpprout/exchange/state.h"
#include "cpprout/framework/blockio.h"
#include "cpprout/framework/cancelwindow.h"
#include "cpprout/framework/dialogclasses.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/numlist.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/graphics/services.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/view.h"
#include "cpprout/model/maintenance.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structfile.h"
#include "cpprout/model/structure.h"
#include "cpprout/post/services.h"
#include "cpprout/selection/idassignment.h"
#include "platform/dialogs.h"

namespace {

constexpr int32_t kGetautocadCode = 41;
constexpr int32_t kTemplate = 109;
constexpr int32_t kHelpId = 1319;
constexpr int32_t kPathSize = 1024;
// Size with the terminator: an entity type from a journal line is cut to 29 characters.
constexpr int32_t kTypeTextSize = 30;
constexpr int32_t kCountsTextSize = 10;
constexpr int32_t kDxfFilter = 10;
// Layer positions a journal line holds per physical line.
constexpr int32_t kPositionsPerLine = 20;
// The count 9 is repeated in the fillcombo call in run, so a new entity type changes both places.
const char* const kEntityTypes[9] = {"POLYLINE", "LINE", "CIRCLE", "ARC", "SOLID", "3DFACE", "TRACE", "POINT", "LWPOLYLINE"};

// Looked up anew at each call, because the current type can change between two actions of the
// dialog.
StructureContainer& current() { return structbytype(currenttype()); }


}  // namespace

// The command object outlives the call, so the file name and layer list of one journal line still
// serve the next.
int32_t getautocad(const char* line, int32_t show) {
  currentdialogcommand = ensurecommand(getautocadcmd);
  return getautocadcmd->run(line, show);
}

CmdGetautocad::CmdGetautocad() = default;
CmdGetautocad::~CmdGetautocad() = default;

// Opens the dialog, replays a line, or does both when show is set. Every path returns 0; a replay
// that fails says so through messages and the noted run failure.
int32_t CmdGetautocad::run(const char* line, int32_t show) {
  if (!line || show) {
    const bool fresh = !dialog;
    showcommanddialog(dialog, kTemplate, *this);
    // Filled once, when the dialog is created; a dialog that is shown again keeps its entries.
    if (fresh) fillcombo(typecombo, kEntityTypes, 9);
  }
  runmode = commandrunmode(line, show);
  // Must run before the line is parsed: the locals below start from these members, so a setting
  // the line lacks takes its default. The file name and the layers are not reset here and carry
  // over from the previous line.
  defaults();
  if (!line) return 0;
  beginreplay("LeseAutoCAD: DXF-File lesen", "GetAutoCAD: Read DXF-file", show, dialog.get());
  JournalRecord r(line);
  if (r.action() == 'u') {
    // The counts to go back to, as the recorded Undo had them.
    int32_t e = -1, n = -1;
    StructureContainer& s = current();
    // The line carries its own counts because close at the end of the replayed reading has already
    // called accept, which moved elemsbefore up to the new end.
    r.group(1).values(e, n).required();
    if (!r.read()) {
      // refused as it was read
    } else if (e < 0 || n < 0) {
      refuseunreadable(line);
    } else {
      // There must be elements above the recorded count, while the node count may be equal: a
      // reading whose nodes all merged with old ones adds elements but no nodes.
      bool done = s.hasrows() && e < s.elemcount && n <= s.nodecount;
      if (done) {
        elemsbefore = e;
        nodesbefore = n;
        done = undo();
      }
      if (!done) refusenothingtoundo(line);
    }
    // close runs while runmode is still set, so it stops short of closing the dialog. Resetting
    // runmode first would shut a dialog shown during the replay.
    close();
    runmode = 0;
    return 0;
  }
  // The settings as the line holds them, taken only when all of it reads.
  int32_t first = 0, group = groupid, mech = mechid, polygon = polygonkind, deletion = deleteold, m = meshm,
          n = meshn, type = meshtype, selection = 0;  // a line without _7 reads every entity type
  int32_t ratio = lengthratio, angle = cornerangle;
  float tolerance = eps;
  std::string word, name = filename;
  int32_t recorded = 0, k = 0;
  std::vector<int32_t> positions;
  r.group(1).values(first, group, mech);
  r.group(2).values(ratio, angle, polygon, deletion);
  r.group(3).values(m, n, type, tolerance);
  r.group(4).name(name);
  r.group(5).values(recorded, k).field("layers");
  r.group(6).ints(positions, 5, 1, 1, kDxfMaxLayers).field("layer positions");
  r.group(7).values(selection, JournalText{word, 64}).orfirst(1).field("entity selection");
  // Every number of the line reads, and the polygon kind, the deletion and the selection
  // mode are values they take, or nothing is read.
  if (!r.read() || !journalrange(line, polygon, 0, 2) || !journalrange(line, deletion, 0, 1) ||
      !journalrange(line, selection, 0, 2)) {
    close();
    runmode = 0;
    return 0;
  }
  groupid = group;
  mechid = mech;
  lengthratio = ratio;
  cornerangle = angle;
  polygonkind = polygon;
  deleteold = deletion;
  meshm = m;
  meshn = n;
  meshtype = type;
  eps = tolerance;
  selectionmode = selection;
  filename = name;
  const int32_t got = static_cast<int32_t>(positions.size());
  entitytype = decodejournalword(word).substr(0, kTypeTextSize - 1);
  // Mode 1, the graphical selection, passes the range check above but is read as 0, every entity
  // type.
  if (selectionmode != 2) selectionmode = 0;
  if (r.has(5)) {
    // Recorded positions count in the list sorted by name, so the list is rebuilt from the file
    // before they are applied.
    updatelayerlist();
    const int32_t actual = static_cast<int32_t>(layers.size());
    // A file without layers is refused by the reading with its reason.
    if (recorded != actual && actual > 0) {
      char text[160];
      std::snprintf(text, sizeof text, loadtext(64883).c_str(), recorded, actual);
      msgtext(text);
      noterunhint(text);
    }
    // Positions at or above the smaller of the two counts are dropped: with 12 layers recorded and
    // 9 in the file, count is 9 and positions 9 to 11 select nothing.
    const int32_t count = std::clamp(recorded, 0, actual);
    // k of 0 stands for all layers, so everything starts selected; otherwise everything starts off
    // and the listed positions are switched on.
    for (DxfLayerEntry& l : layers) l.selected = k == 0 ? 1 : 0;
    if (k > 0) {
      for (int32_t i = 0; i < got; ++i) {
        const int32_t p = positions[static_cast<size_t>(i)];
        if (p >= 0 && p < count) layers[static_cast<size_t>(p)].selected = 1;
      }
    }
  }
  if (show) fillcontrols();
  switch (r.action()) {
    case 'f': choosefile(); break;
    case 'l': read(); break;
    default: break;
  }
  close();
  runmode = 0;
  return 0;
}

// Leaves the file name, the layers, the selection mode and the mesh counts as they were, so
// reopening the dialog offers the last drawing again.
void CmdGetautocad::defaults() {
  reported.reset();
  groupid = 1;
  mechid = 1;
  cornerangle = 160;
  lengthratio = 50;
  meshtype = 40;
  polygonkind = 0;
  eps = 0;
  entitytype.clear();
  deleteold = 1;
  fillcontrols();
}

// Writes the members into the controls, the reverse of readcontrols. Code that changes a member
// calls this afterwards, or the next readcontrols would bring the old value back.
void CmdGetautocad::fillcontrols() {
  if (selectionmode == 1) selectionmode = 0;
  enablectl(selradios[1], 0);
  setchecks(selradios, 3, 0);
  setctlcheck(selradios[selectionmode == 2 ? 2 : 0], 1);
  setctlcheck(deleteradio, deleteold);
  setctlcheck(appendradio, deleteold ? 0 : 1);
  setchecks(kindradios, 3, 0);
  setctlcheck(kindradios[std::clamp(polygonkind, 0, 2)], 1);
  setctlcheck(filecheck, 1);
  setctltext(typecombo, entitytype.c_str());
  setctltext(filetext, "");
  if (!filename.empty()) showfilename(filename.c_str(), filetext, 20);
  setctlint(groupedit, groupid);
  setctlint(mechedit, mechid);
  setctlint(angleedit, cornerangle);
  setctlint(ratioedit, lengthratio);
  setctlint(meshtypeedit, meshtype);
  setctlfloat(epsedit, eps);
  char counts[32];
  std::snprintf(counts, sizeof counts, "%d %d", meshm, meshn);
  setctltext(countsedit, counts);
  filllayerlist();
}

void CmdGetautocad::filllayerlist() {
  // The name pointers point into layers, so layers must not change before filllist has returned.
  std::vector<const char*> names;
  std::vector<int32_t> flags;
  for (const DxfLayerEntry& l : layers) {
    names.push_back(l.name.c_str());
    flags.push_back(l.selected);
  }
  filllist(layerlist, names.data(), static_cast<int32_t>(names.size()));
  setlistsel(layerlist, flags.data(), static_cast<int32_t>(flags.size()));
}

// Takes the members from the controls in interactive use. In a replay they already hold the line's
// values, and the early return protects them.
void CmdGetautocad::readcontrols() {
  if (runmode != 0) return;
  // A negative radio index counts as the first button, here and for the two groups below.
  selectionmode = std::max(getradioindex(selradios, 3), 0);
  platform::Control* const pair[2] = {deleteradio, appendradio};
  deleteold = std::max(getradioindex(pair, 2), 0) == 0 ? 1 : 0;
  polygonkind = std::max(getradioindex(kindradios, 3), 0);
  if (layerlist && !layers.empty()) {
    std::vector<int32_t> flags(layers.size(), 0);
    getlistsel(layerlist, flags.data(), static_cast<int32_t>(flags.size()));
    for (size_t i = 0; i < layers.size(); ++i) layers[i].selected = flags[i];
  }
  groupid = getctlint(groupedit);
  mechid = getctlint(mechedit);
  cornerangle = getctlint(angleedit);
  lengthratio = getctlint(ratioedit);
  meshtype = getctlint(meshtypeedit);
  eps = getctlfloat(epsedit);
  const std::string counts = getctlnumbers(countsedit, kCountsTextSize);
  // Numbers missing from the text stay 0: "12 8" gives m 12 and n 8, "12" gives m 12 and n 0.
  int32_t mn[2] = {0, 0};
  parseints(counts.c_str(), mn, 2);
  meshm = mn[0];
  meshn = mn[1];
  entitytype = getctlstring(typecombo, kTypeTextSize);
  // The type is reduced to its first word, so "  LINE  x" becomes "LINE" and a box of blanks
  // becomes empty, which read then refuses.
  if (selectionmode == 2) {
    const size_t b = entitytype.find_first_not_of(" \t");
    entitytype = b == std::string::npos ? std::string() : entitytype.substr(b);
    const size_t e = entitytype.find_first_of(" \t");
    if (e != std::string::npos) entitytype.resize(e);
  }
}

int32_t CmdGetautocad::updatelayerlist() {
  waitcursor(1);
  const std::vector<DxfLayer> found = readdxflayers(filename, kDxfMaxLayers);
  layers.clear();
  for (const DxfLayer& f : found) {
    DxfLayerEntry l;
    l.name = f.name;
    // Colours 0 to 6 move up by one and 7 wraps to 1, so 0 and 7 both give 1 and 6 gives 7; other
    // values, such as 8, pass unchanged.
    l.colour = f.colour >= 0 && f.colour <= 6 ? f.colour + 1 : f.colour == 7 ? 1 : f.colour;
    layers.push_back(l);
  }
  // Journal positions depend on this order. The sort is stable, so layers of equal name keep their
  // order in the file and a replay of the same file numbers them alike.
  std::stable_sort(layers.begin(), layers.end(),
                   [](const DxfLayerEntry& a, const DxfLayerEntry& b) { return a.name < b.name; });
  // definelayer returns an index into layertab; the entry keeps the ID found there, not the index.
  for (DxfLayerEntry& l : layers) l.id = layertab[definelayer(0, l.colour, l.name.c_str(), 0)].id;
  filllayerlist();
  waitcursor(0);
  return static_cast<int32_t>(layers.size());
}

// Ends the chance to undo. It does nothing when no elements lie above elemsbefore, so the other
// actions can call it freely before they start.
void CmdGetautocad::accept() {
  StructureContainer& s = current();
  if (s.elemcount <= elemsbefore) return;
  elemsbefore = s.elemcount;
  nodesbefore = s.nodecount;
  deletelists("elem_neu", 1, 1);
  plotparams.towindow = 1;
  reselectandplot(currenttype(), 1);
  enablectl(undobutton, 0);
}

// Asks for a file only when the name is empty and no replay runs; with a name already set it just
// reloads the layers. "New file" therefore clears the name before calling this.
void CmdGetautocad::choosefile() {
  setctlcheck(filecheck, 1);
  accept();
  if (filename.empty() && runmode == 0) {
    char path[kPathSize] = {};
    if (filedialog(path, 0, kDxfFilter, kPathSize) > 0) filename = path;
  }
  setctltext(filetext, "  ");
  if (!filename.empty()) showfilename(filename.c_str(), filetext, 20);
  if (filename.empty()) {
    noterunfailure("No DXF file chosen");
    return;
  }
  layers.clear();
  if (updatelayerlist() == 0) {
    fillcontrols();
    reportnolayers();
    return;
  }
  fillcontrols();
  // Recorded after the layers were read, so a file without a layer list leaves no line in the
  // journal.
  if (journalstate == JournalState::recording) writejournalline(kGetautocadCode, JournalFields("$f _4 ").name(filename));
}

void CmdGetautocad::reportnolayers() {
  int error = 0;
  DxfNoCode nocode;
  const DxfLayerless why = whydxfhasnolayers(filename, error, &nocode);
  // These two cases have complete messages of their own; the remaining reasons are set into the
  // common text 64886 below.
  if (why == DxfLayerless::notregular) {
    reportfilefailure(filename, FileResult::notregular, 0);
    return;
  }
  if (why == DxfLayerless::nocode) {
    reportfault({.kind = DxfFault::Kind::nocode, .line = nocode.line, .text = nocode.text});
    return;
  }
  const std::string reason = why == DxfLayerless::cannotopen ? filefailure(error)
                             : why == DxfLayerless::empty    ? loadtext(64887)
                             : why == DxfLayerless::nodrawing ? loadtext(64888)
                                                              : loadtext(64889);
  char text[1500] = {};
  std::snprintf(text, sizeof text, loadtext(64886).c_str(), filename.c_str(), reason.c_str());
  msgtext(text);
  noterunfailure(text);
}

// Fills out with the 0-based positions of the selected layers in ascending order and returns how
// many there are; 0 makes read refuse.
int32_t CmdGetautocad::layerpositions(std::vector<int32_t>& out) const {
  out.clear();
  for (size_t i = 0; i < layers.size(); ++i)
    if (layers[i].selected) out.push_back(static_cast<int32_t>(i));
  return static_cast<int32_t>(out.size());
}

void CmdGetautocad::read() {
  // The previous reading is accepted before the new counts are taken, so undo reaches back over
  // one reading at most.
  accept();
  readcontrols();
  // Refusals come before anything changes.
  std::vector<int32_t> chosen;
  if (layers.empty() && !filename.empty()) {
    reportnolayers();
    return;
  }
  if (layerpositions(chosen) == 0) {
    if (playing()) noterunfailure(loadtext(63431));
    else warnid(63431);
    return;
  }
  if (selectionmode == 2 && entitytype.empty()) {
    msgtext("***Select entity type");
    noterunfailure("***Select entity type");
    return;
  }
  if (filename.empty()) choosefile();
  if (filename.empty()) return;
  const int32_t type = currenttype();
  StructureContainer& s = current();
  // A structure without rows counts as empty, whatever its counters hold.
  elemsbefore = s.hasrows() ? s.elemcount : 0;
  nodesbefore = s.hasrows() ? s.nodecount : 0;
  // Kept apart because readdxffile sets elemsbefore to 0 when the drawing replaces the old
  // elements.
  const int32_t before = elemsbefore;
  reader.insertasked = 0;
  waitcursor(1);
  reported.reset();
  const bool refused = !readdxffile();
  waitcursor(0);
  if (refused) return;
  StructureContainer& after = current();
  // Covers the cases where readdxffile returns true without storing anything. With 100 old
  // elements replaced by 40 new ones, elemsbefore is 0 by now, so 40 still counts as a success.
  if (!after.hasrows() || after.elemcount <= elemsbefore) {
    msgid(63391);
    noterunfailure(loadtext(63391));
    return;
  }
  // Selects the new elements and deselects the old ones; after a replacement elemsbefore is 0 and
  // the whole structure is selected.
  for (int32_t e = 1; e <= after.elemcount; ++e) after.elemselect[e] = e > elemsbefore ? 1 : 0;
  boxselected(after);
  plotparams.style = 0;
  if (elemsbefore > 0) {
    plotnewelems(type, 0, nullptr);
  } else {
    plotparams.plotted.clear();
    plotparams.elemcount = 0;
    plotparams.towindow = 1;
    reselectandplot(type, 1);
  }
  for (DxfLayerEntry& l : layers) l.selected = 0;
  adjustids();
  // Undo is offered when elements were appended to existing ones. After a replacement the old
  // elements are gone, and cutting back to 0 would not restore them.
  enablectl(undobutton, before > 0 && elemsbefore > 0 ? 1 : 0);
  fillcontrols();
}

void CmdGetautocad::reportfault(const DxfFault& fault) {
  const std::string text = dxffaulttext(fault, filename);
  msgtext(text.c_str());
  noterunfailure(text);
}

// False means a fault was already reported. True does not promise new elements: cancelling, an
// empty result or a declined save also return true, and read recognises them by the unchanged
// count.
bool CmdGetautocad::readdxffile() {
  if (!reader.finddxfentities(filename)) {
    if (!reader.nocode()) return true;
    reportfault({.kind = DxfFault::Kind::nocode, .line = reader.nocode().line, .text = reader.nocode().text});
    return false;
  }
  // From here on each way out has to call hidecancel, or the cancel window would stay open.
  showcancel(0, 0);
  freestruct(3);
  reader.reported = &reported;
  reader.continueafterinsert = [] { return confirmed(63578); };
  DxfReadOptions o;
  o.reader = &reader;
  o.groupid = groupid;
  o.mechid = mechid;
  o.polyline = {.polygonkind = polygonkind, .cornerangle = static_cast<float>(cornerangle),
                .lengthratio = static_cast<float>(lengthratio), .meshtype = meshtype, .meshm = meshm, .meshn = meshn};
  o.selectionmode = selectionmode;
  o.typetext = entitytype;
  o.layers = &layers;
  o.eps = eps;
  o.source = filename;
  o.drain = [] { drainmessages(); };
  const int32_t type = currenttype();
  // Into the current structure as copying the scratch structure took it: nodes merged
  // within Eps, clashing IDs renumbered, every node ID its index.
  o.place = MeshPlace{.type = type, .append = !deleteold, .merge = true, .tolerance = eps, .renumber = true,
                      .keepnodeids = false};
  readentities(o);
  reader.closedxf();
  freestruct(3);
  if (o.stats.fault) {
    hidecancel();
    reportfault(o.stats.fault);
    return false;
  }
  // Leaves before the old structure is touched, so a cancelled or empty reading costs the user
  // nothing even when deletion was chosen.
  if (o.aborted || !o.read || o.read->elemcount() <= 0) {
    hidecancel();
    return true;
  }
  // What the drawing replaces and no file holds may be saved first.
  if (deleteold && !savebeforereplacing(type == 1 ? std::vector<int32_t>{1, 3} : std::vector<int32_t>{2}, filename)) {
    hidecancel();
    msgid(63721);
    return true;
  }
  if (deleteold) {
    // The old elements go only now that there is something to put in their place.
    freestruct(type);
    deletelists(nullptr, 1, 1);
    // The old counts go with the old elements; the ID copies below, the success test in read and
    // the title choice all rely on the 0.
    elemsbefore = nodesbefore = 0;
  }
  StructureContainer& s = current();
  oldtype = type;
  // Taken before the mesh is stored, because afterwards every element ID becomes its position,
  // those of the old elements too. Slot 0 is unused, so 100 old elements give 101 entries, the
  // size undo checks for.
  oldelemids.assign(static_cast<size_t>(elemsbefore) + 1, 0);
  oldnodeids.assign(static_cast<size_t>(nodesbefore) + 1, 0);
  for (int32_t e = 1; e <= elemsbefore; ++e) oldelemids[static_cast<size_t>(e)] = s.row(e)[0];
  for (int32_t v = 1; v <= nodesbefore; ++v) oldnodeids[static_cast<size_t>(v)] = s.nodeids[static_cast<size_t>(v)];
  storereadmesh(std::move(*o.read));
  clearpostdata();
  // Fetched again rather than reusing s, since storing the mesh has changed the structure.
  StructureContainer& t = current();
  for (int32_t e = 1; e <= t.elemcount; ++e) t.editrow(e)[0] = e;
  msgidf(63516, t.elemcount, t.nodecount);
  // Elements in place of the old ones (or in an empty structure): the drawing names the model.
  if (elemsbefore == 0) titleimportedmodel(filename, type);
  setwindowtitle();
  hidecancel();
  // Written before read calls adjustids, which switches to appending and may raise the group and
  // mechanical type IDs; a later line would record the settings of the next reading.
  if (journalstate == JournalState::recording && t.elemcount > elemsbefore) writereadline();
  return true;
}

void CmdGetautocad::writereadline() {
  std::vector<int32_t> positions;
  int32_t k = layerpositions(positions);
  // All layers chosen is written as 0, which cannot be mistaken for none chosen because read
  // refuses that.
  if (k == static_cast<int32_t>(layers.size())) k = 0;
  JournalFields fields("$l _1 1 ");
  fields << groupid << mechid << "_2 " << lengthratio << cornerangle << polygonkind << deleteold << "_3 " << meshm
         << meshn << meshtype << eps << "_4 ";
  fields.name(filename) << "_5 " << static_cast<int32_t>(layers.size()) << k;
  if (k > 0) {
    fields << "_6 ";
    for (int32_t i = 0; i < k; ++i) {
      // A new line starts before positions 20, 40 and so on, so 45 positions spread over three
      // lines as 20, 20 and 5.
      if (i > 0 && i % kPositionsPerLine == 0) fields << "\n ";
      fields << positions[static_cast<size_t>(i)];
    }
  }
  fields << "_7 " << selectionmode;
  if (selectionmode == 2) fields.word(entitytype);
  writejournalline(kGetautocadCode, fields);
}

// Prepares the settings for appending: deletion goes off, and a group or mechanical type ID
// already reached in the structure is replaced.
void CmdGetautocad::adjustids() {
  readcontrols();
  // Has to follow readcontrols, which would set it again from the radio buttons.
  deleteold = 0;
  StructureContainer& s = current();
  int32_t group = 0, mech = 0;
  for (int32_t e = 1; s.hasrows() && e <= s.elemcount; ++e) {
    // Column 2 of an element row holds the mechanical type ID and column 3 the group ID. An empty
    // structure leaves both maxima at 0, so positive IDs stand.
    mech = std::max(mech, s.row(e)[2]);
    group = std::max(group, s.row(e)[3]);
  }
  if (runmode == 0) {
    groupid = getctlint(groupedit);
    mechid = getctlint(mechedit);
  }
  // With 4 as the highest group in use, a setting of 3 or 4 is replaced while 9 stays.
  if (groupid <= group) groupid = nextattributeid(s, 1);
  if (mechid <= mech) mechid = nextattributeid(s, 2);
  fillcontrols();
}

// Works by lowering the counts, as a reading puts its elements and nodes behind the old ones. When
// the check fails the structure stays as it is, but the highlight list and the Undo button still
// go.
bool CmdGetautocad::undo() {
  StructureContainer& s = current();
  const int32_t elems = s.elemcount, nodes = s.nodecount;
  // The elements that stay must not name a node that goes.
  bool intact = s.hasrows() && elemsbefore < elems && nodesbefore <= nodes;
  // Entries from column 4 on are node numbers; the sign is ignored and 0 passes. With 50 nodes to
  // keep, an entry of -62 in a kept element refuses the undo.
  for (int32_t e = 1; intact && e <= elemsbefore; ++e)
    for (int32_t w = 4; w < s.rowwidth && intact; ++w) intact = std::abs(s.row(e)[w]) <= nodesbefore;
  if (intact) {
    s.elemcount = elemsbefore;
    s.nodecount = nodesbefore;
    // The IDs the reading gave by position go back to what they were.
    if (oldtype == currenttype() && static_cast<int32_t>(oldelemids.size()) == elemsbefore + 1 &&
        static_cast<int32_t>(oldnodeids.size()) == nodesbefore + 1) {
      for (int32_t e = 1; e <= elemsbefore; ++e) s.editrow(e)[0] = oldelemids[static_cast<size_t>(e)];
      for (int32_t v = 1; v <= nodesbefore; ++v) s.nodeids[static_cast<size_t>(v)] = oldnodeids[static_cast<size_t>(v)];
    }
    // The plotted set has one entry per element number plus the unused slot 0, and must not reach
    // past the new end.
    if (plotparams.elemcount > s.elemcount) {
      plotparams.elemcount = s.elemcount;
      if (static_cast<int32_t>(plotparams.plotted.size()) > s.elemcount + 1)
        plotparams.plotted.resize(static_cast<size_t>(s.elemcount) + 1);
    }
    setwindowtitle();
    if (journalstate == JournalState::recording) {
      writejournalline(kGetautocadCode, JournalFields("$u _1 ") << elemsbefore << nodesbefore);
    }
  }
  enablectl(undobutton, 0);
  deletelists("elem_neu", 1, 1);
  adjustids();
  return intact;
}

// Help and closing work at any time; the other buttons are ignored while a replay is running.
void CmdGetautocad::command(int32_t id) {
  switch (id) {
    case 1274: showhelp(kHelpId); return;
    case 2: close(); return;
    default: break;
  }
  if (runmode != 0) return;
  switch (id) {
    case 1: read(); break;
    case 1833: undo(); break;
    case 1843: updatelayerlist(); break;
    case 1017:
      accept();
      for (DxfLayerEntry& l : layers) l.selected = 1;
      // Entries and list box are changed together, because readcontrols copies the box back over
      // the entries.
      selectallitems(layerlist, 1);
      break;
    case 1620:
      for (DxfLayerEntry& l : layers) l.selected = 0;
      selectallitems(layerlist, 0);
      break;
    case 1186:
      // Reads the other controls first, so that fillcontrols does not throw away what the user has
      // typed there.
      readcontrols();
      deleteold = 1;
      groupid = 1;
      mechid = 1;
      fillcontrols();
      break;
    case 1087: adjustids(); break;
    case 1640: choosefile(); break;
    case 1846:
      filename.clear();
      setctlcheck(filecheck, 1);
      choosefile();
      break;
    default: break;
  }
}

// In a replay this closes the DXF file and accepts the reading but leaves the dialog and the
// reported names alone. In interactive use, too, closing ends the chance to undo.
void CmdGetautocad::close() {
  reader.closedxf();
  accept();
  if (runmode != 0) return;
  reported.reset();
  closecommanddialog(dialog.get(), runmode, 1);
}
