/*
 * Lists facts about the current structure and measures between picked nodes, as the dialog's
 * buttons or a journal line ask. Either way the same listing methods do the work: command chooses
 * one by control id, run by the letter in the line. Each listing starts with begin, which settles
 * the coordinate system and the choice of elements, then fills lines, and show puts them in the
 * list and the text window. Measurements go to the dialog's list alone and write no journal line.
 * The picking flag blocks a second action while a pick waits.
 */
#include "cpprout/selection/information.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "cpprout/framework/dialogclasses.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/framework/textwindow.h"
#include "cpprout/framework/windowslots.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/graphics/plottednodes.h"
#include "cpprout/model/coorsys.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/commands.h"
#include "cpprout/selection/infolists.h"
#include "cpprout/selection/pickloop.h"
#include "cpprout/selection/services.h"
#include "platform/dialogs.h"

namespace {
constexpr int32_t kInformationCode = 4;
constexpr int32_t kTemplate = 149;
constexpr int32_t kHelpId = 1321;
constexpr size_t kResultLines = 50;
}  // namespace

// Puts fields and controls back to all elements and global coordinates, so that nothing of the
// last use carries over. Without a structure both counts read 0. run calls this before it reads a
// line, which makes these values the defaults for the line.
void CmdInformation::initialise() {
  coordsys = 0;
  selectedonly = 0;
  const std::vector<int32_t> choices = coorsyschoices();
  fillcombonumbers(coorscombo, choices.data(), static_cast<int32_t>(choices.size()));
  showfilename(currentfile.c_str(), filetext, 35);
  const StructureContainer* s = currentstruct;
  const int32_t elems = s != nullptr ? s->elemcount : 0;
  const int32_t nodes = s != nullptr ? s->nodecount : 0;
  char text[64];
  std::snprintf(text, sizeof text, "%d Elements  %d Points", elems, nodes);
  setctltext(sizetext, text);
  lines.clear();
  filllist(list, nullptr, 0);
  setctlint(coorscombo, coordsys);
  setctlcheck(allradio, 1);
  setctlcheck(selectionradio, 0);
  // The elements the listings consider: all of them until "Given selection" is chosen.
  writectlint(counttext, elems);
}

// False means the caller must stop: either a pick is still waiting or there is no structure. After
// true, currentstruct may be dereferenced. The old lines are already gone then, so a listing that
// fails later leaves an empty list.
bool CmdInformation::begin() {
  if (picking) {
    warnid(63561);
    return false;
  }
  // In a replay both values come from the line, and the controls must not override them.
  if (runmode == 0) {
    coordsys = getcoorsysfield(coorscombo);
    selectedonly = getctlcheck(selectionradio) ? 1 : 0;
  }
  lines.clear();
  filllist(list, nullptr, 0);
  return currentstruct != nullptr;
}

// The pointers handed to filllist point into lines, so lines must not change between collecting
// them and that call.
void CmdInformation::show(const char* caption) {
  std::vector<const char*> texts;
  std::string text;
  for (const std::string& l : lines) {
    texts.push_back(l.c_str());
    text += l + "\r\n";
  }
  filllist(list, texts.data(), static_cast<int32_t>(texts.size()));
  showtextwindow("Information", caption, text.c_str());
}

// Kind 0 marks a listing without a kind and leaves out the _1 group. Group IDs of the selected
// elements in system 3 give $g _1 1 _2 1 3.
void CmdInformation::journal(char action, int32_t kind) {
  if (journalstate != JournalState::recording) return;
  JournalFields fields;
  fields.action(action);
  if (kind > 0) fields << "_1 " << kind;
  writejournalline(kInformationCode, fields << "_2 " << selectedonly << coordsys);
}

// Overwrites the structure's own node flags, so earlier flags of nodes 1 to nodecount are lost.
// Needs a current structure, which begin has checked for the callers.
void CmdInformation::marknodes() {
  StructureContainer& s = *currentstruct;
  const std::vector<int32_t> flags = considerednodes(s, selectedonly);
  int32_t* nodes = nodeflags(s);
  for (int32_t i = 1; i <= s.nodecount; ++i) nodes[i] = flags[i];
}

void CmdInformation::listattributecounts(int32_t kind) {
  if (!begin()) return;
  journal('g', kind);
  lines = attributecountlines(*currentstruct, selectedonly, kind);
  static const char* const captions[6] = {"", "Group IDs", "Mechanical IDs", "Element types", "Layer IDs",
                                          "Color indices"};
  // A replayed line can carry another kind, or none and so 0; the caption table is read only for 1
  // to 5.
  show(kind >= 1 && kind <= 5 ? captions[kind] : "");
}

void CmdInformation::listelementids() {
  if (!begin()) return;
  const StructureContainer& s = *currentstruct;
  std::vector<int32_t> ids;
  // The first entry of an element's row is its ID. IDs 1, 2, 3 and 7 come out as the runs 1 to 3
  // and 7 to 7.
  for (int32_t e : consideredelements(s, selectedonly)) ids.push_back(s.row(e)[0]);
  lines = idrangelines(ids);
  show("Element IDs");
  journal('e', 0);
}

void CmdInformation::listnodeids() {
  if (!begin()) return;
  marknodes();
  const StructureContainer& s = *currentstruct;
  const std::vector<int32_t> flags = considerednodes(s, selectedonly);
  std::vector<int32_t> ids;
  for (int32_t i = 1; i <= s.nodecount; ++i)
    if (flags[i]) ids.push_back(s.nodeids[i]);
  lines = idrangelines(ids);
  show("Node IDs");
  journal('k', 0);
}

// Converts a copy, so that the structure keeps its global coordinates. The journal call comes
// last: without nodes or after a failed conversion no line is written.
void CmdInformation::listxyzlimits() {
  if (!begin()) return;
  marknodes();
  const StructureContainer& s = *currentstruct;
  if (s.nodecount <= 0 || s.coords.empty()) return;
  // Nodes count from 1, so an unused triple sits in front: 10 nodes take 3 * 11 = 33 floats.
  std::vector<float> points(s.coords.begin(), s.coords.begin() + 3 * (s.nodecount + 1));
  if (coordsys != 0 && !convertcoords(coordsys, 0, points.data(), s.nodecount)) {
    char text[120];
    std::snprintf(text, sizeof text, loadtext(63312).c_str(), coordsys);
    noterunfailure(text);
    return;
  }
  const std::vector<int32_t> flags = considerednodes(s, selectedonly);
  lines = xyzlimitlines(points.data(), flags.data(), s.nodecount);
  show("xyz limits");
  journal('x', 0);
}

void CmdInformation::listcoordsystems() {
  if (!begin()) return;
  lines = coordsystemlines(languageflag);
  show("Coordinate systems");
  journal('y', 0);
}

// Picks in a loop until a pass returns fewer nodes than it needs, and adds one result line per
// complete pass. Only nodes that are both plotted and considered are offered; with none of them it
// returns before the prompt. The argument must be 1, 2 or 3, since what - 1 indexes the tables
// below.
void CmdInformation::measure(int32_t what) {
  if (!begin()) return;
  marknodes();
  StructureContainer& s = *currentstruct;
  if (s.nodecount <= 0) return;
  const std::vector<int32_t> considered = considerednodes(s, selectedonly);
  std::vector<int32_t> allowed(static_cast<size_t>(s.nodecount) + 1, 0);
  if (markplottednodes(allowed.data(), s.nodecount, currentstructtype) <= 0) return;
  int32_t count = 0;
  for (int32_t i = 1; i <= s.nodecount; ++i) {
    allowed[i] = allowed[i] > 0 && considered[i] ? 1 : 0;
    count += allowed[i];
  }
  if (count == 0) return;
  std::vector<float> local;
  // Distances and angles are taken from the global coordinates, so only the coordinate display
  // needs a converted copy. An empty copy later means global output.
  if (what == 3 && coordsys != 0) {
    local.assign(s.coords.begin(), s.coords.begin() + 3 * (s.nodecount + 1));
    // An undefined system (63312 shown) ends the action: global coordinates under the
    // system's number would mislead.
    if (!convertcoords(coordsys, 0, local.data(), s.nodecount)) return;
  }
  static const int32_t prompts[3] = {63401, 63402, 63434};
  static const int32_t wanted[3] = {2, 3, 1};
  msgid(prompts[what - 1]);
  const int32_t capacity = wanted[what - 1];
  for (bool first = true;; first = false) {
    int32_t results[3] = {};
    // Raised only while pickpoints waits. Meanwhile begin and close answer with a warning and the
    // selection button does nothing.
    picking = 1;
    const int32_t n = pickpoints({.points = s.coords.data(), .flags = allowed.data(),
                                  .count = s.nodecount, .results = results, .capacity = capacity,
                                  .mode = what == 3 ? 14 : 13, .show = first ? 1 : 0});
    picking = 0;
    if (n < capacity) break;
    // A separator key stores 0 among the picks: that pass measured no nodes.
    bool nodes = true;
    // Results may be negative, so the absolute value is the node number. One value outside 1 to
    // nodecount discards the whole pass, and the loop picks again.
    for (int32_t k = 0; k < capacity; ++k) {
      const int32_t i = std::abs(results[k]);
      nodes = nodes && i >= 1 && i <= s.nodecount;
    }
    if (!nodes) continue;
    char text[80];
    const float* p[3] = {};
    for (int32_t k = 0; k < capacity; ++k) p[k] = s.coord(std::abs(results[k]));
    if (what == 1) {
      // Nodes at (0, 0, 0) and (3, 4, 0) give the root of 9 + 16 + 0, shown as d = 5.000000.
      const double dx = p[1][0] - p[0][0], dy = p[1][1] - p[0][1], dz = p[1][2] - p[0][2];
      std::snprintf(text, sizeof text, "d = %f", std::sqrt(dx * dx + dy * dy + dz * dz));
    } else if (what == 2) {
      // The first pick is the corner. With it at the origin and the others at (1, 0, 0) and (0, 1,
      // 0) the angle is 90.00.
      std::snprintf(text, sizeof text, "w =%7.2f", static_cast<double>(cornerangle(p[0], p[1], p[2])));
    } else {
      const float* c = local.empty() ? p[0] : local.data() + 3 * std::abs(results[0]);
      std::snprintf(text, sizeof text, "%10.2f %10.2f %10.2f", static_cast<double>(c[0]),
                    static_cast<double>(c[1]), static_cast<double>(c[2]));
    }
    // The list holds at most 50 results: the 51st clears it and becomes its first line.
    if (lines.size() >= kResultLines) lines.clear();
    lines.push_back(text);
    std::vector<const char*> texts;
    for (const std::string& l : lines) texts.push_back(l.c_str());
    filllist(list, texts.data(), static_cast<int32_t>(texts.size()));
  }
  deletelists("m_temp", 1, what == 1 ? 0 : 1);
  picking = 0;
}

void CmdInformation::command(int32_t id) {
  if (runmode != 0) return;
  const int32_t type = currentstructtype;
  switch (id) {
    case 1: case 2: close(); break;
    case 1128: listattributecounts(1); break;
    case 1132: listattributecounts(2); break;
    case 1137: listattributecounts(3); break;
    case 1130: listattributecounts(4); break;
    case 1129: listattributecounts(5); break;
    case 1082: listelementids(); break;
    case 1017: listnodeids(); break;
    case 1190: listxyzlimits(); break;
    case 1244: listcoordsystems(); break;
    case 1456: measure(1); break;
    case 1457: measure(2); break;
    case 1287: measure(3); break;
    case 1040:
      // The nodes offered to a running pick were worked out from the selection before it began, so
      // the selection stays fixed until it ends.
      if (picking) break;
      writectlint(counttext, askselection(dialog.get(), type));
      break;
    case 1022:
    case 1123:
      // The count shows the elements the listings will consider.
      if (currentstruct != nullptr)
        writectlint(counttext, static_cast<int32_t>(consideredelements(*currentstruct, id == 1123).size()));
      break;
    case 1057:
      lines.clear();
      filllist(list, nullptr, 0);
      break;
    case 1321: showhelp(kHelpId); break;
    default: break;
  }
}

// Without a line it opens the dialog and returns, and the buttons take over through command. With
// a line it performs that one listing and closes. The result is 1 on each path, even for a line
// that cannot be read.
int32_t CmdInformation::run(const char* line, int32_t show) {
  if (line == nullptr || show) showcommanddialog(dialog, kTemplate, *this);
  runmode = commandrunmode(line, show);
  initialise();
  if (line == nullptr) return 1;
  beginreplay("Information: Zuordnungen grafisch anzeigen", "Information: Show assignments graphically", show,
              dialog.get());
  if (show) initialise();
  // The attribute counts carry their kind; every action the elements it considers and the
  // coordinate system (lines of older versions carry neither: all elements, global).
  int32_t kind = 0;
  int32_t v[2] = {selectedonly, coordsys};
  JournalRecord r(line);
  const char action = r.action();
  if (action == 'g') r.group(1).values(kind);
  r.group(2).values(v[0], v[1]);
  if (r.read()) {
    // Both must be set before the listing is called, since begin leaves them untouched in a
    // replay.
    selectedonly = v[0] ? 1 : 0;
    coordsys = v[1];
    switch (action) {
      case 'g': listattributecounts(kind); break;
      case 'e': listelementids(); break;
      case 'k': listnodeids(); break;
      case 'x': listxyzlimits(); break;
      case 'y': listcoordsystems(); break;
      default: break;
    }
  }
  close();
  runmode = 0;
  return 1;
}

// During a replay only the display list is removed here. While a pick waits, closing is refused,
// because measure still writes to lines and the list.
void CmdInformation::close() {
  deletelists("m_ewahl", 1, 1);
  if (runmode != 0) return;
  if (picking) {
    warnid(63561);
    return;
  }
  lines.clear();
  if (dialog) dialog->hide();
  dialogrunning = 0;
  rememberwindow(dialog.get(), 1);
}

CmdInformation::~CmdInformation() = default;

int32_t information(const char* line, int32_t show) {
  ensurecommand(informationcmd);
  return informationcmd->run(line, show);
}
