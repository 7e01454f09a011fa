/*
 * Shows the named display lists of the picture and erases them or turns them on or off. The dialog
 * and a journal line meet in applylayermode: apply gets its registry slots from the names in the
 * marked rows, run takes them straight from the line. The rows in lines and in the list control
 * are filled together by filllayerlist and must stay in step, as apply uses one index for both.
 * While replay is not 0, the dialog's actions do nothing.
 */
#include "cpprout/selection/layer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

#include "cpprout/framework/dialogclasses.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/numberscan.h"
#include "cpprout/framework/state.h"
#include "cpprout/framework/windowslots.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/view.h"
#include "cpprout/framework/numlist.h"
#include "cpprout/selection/layername.h"
#include "platform/dialogs.h"

namespace {
constexpr int32_t kLayerCode = 40;
constexpr int32_t kTemplate = 139;
constexpr int32_t kMaxSlots = 200;
}  // namespace

std::vector<std::string> layerlistlines() {
  std::vector<std::string> out;
  for (const DisplayListEntry& e : glnames) {
    if (e.name[0] == '\0') continue;
    char buf[96];
    // The name may fill its array without a closing zero, so the precision stops the read at the
    // array's size.
    std::snprintf(buf, sizeof buf, "%d  %d  %.*s", e.state, findlayername(e.name),
                  static_cast<int>(sizeof e.name), e.name);
    out.push_back(buf);
  }
  return out;
}

// Drops slots outside the registry or without a name and applies the mode to the rest: of -1, 5
// and an unnamed 6 only 5 remains. A slot given twice stays in twice. The returned slots are what
// apply journals.
std::vector<int32_t> applylayermode(int32_t mode, const std::vector<int32_t>& slots) {
  std::vector<int32_t> changed;
  for (int32_t slot : slots) {
    if (slot < 0 || slot >= kListSlots || glnames[slot].name[0] == '\0') continue;
    changed.push_back(slot);
  }
  if (changed.empty()) return changed;
  if (mode == 1) {
    // All lists are marked with state -1 first, so that one purge and one redraw serve them
    // together.
    for (int32_t slot : changed) glnames[slot].state = -1;
    purgelists(0);
    redraw();
  } else if (mode == 2 || mode == 3) {
    showlists(static_cast<int32_t>(changed.size()), mode, changed.data());
  }
  return changed;
}

void CmdLayer::filllayerlist() {
  lines = layerlistlines();
  std::vector<const char*> texts;
  for (const std::string& l : lines) texts.push_back(l.c_str());
  filllist(list, texts.data(), static_cast<int32_t>(texts.size()));
  setctlcheck(erasebox, 0);
}

int32_t CmdLayer::run(const char* line, int32_t show) {
  if (line == nullptr || show) showcommanddialog(dialog, kTemplate, *this);
  replay = line == nullptr ? 0 : (show ? 2 : 1);
  if (erasebox != nullptr) erasebox->enable(false);
  filllayerlist();
  if (line == nullptr) return 1;
  beginreplay("Layer: Displaylisten ein oder ausschalten", "Layer: Turn display lists on or off",
              show, dialog.get());
  // The mode and the count of slots, then exactly that many slots (up to ten without a count).
  int32_t header[2] = {mode, 10};
  std::vector<int32_t> slots;
  JournalRecord r(line);
  r.group(1).values(header[0], header[1]).field("mode, count");
  if (r.has(1))
    r.group(2).ints(slots, 1, 1, 1, kMaxSlots).field("slots");
  else
    r.group(2).ints(slots, 10).field("slots");
  if (!r.read()) {
    close();
    return 1;
  }
  // A line without slots changes nothing, not even the stored mode.
  if (r.has(2)) {
    mode = header[0];
    std::vector<int32_t> states(lines.size() + 1, 0);
    for (int32_t s : slots)
      if (s >= 0 && s < static_cast<int32_t>(lines.size())) states[s] = 1;
    setlistsel(list, states.data(), static_cast<int32_t>(lines.size()));
    applylayermode(mode, slots);
  }
  // Must be 0 before close, which otherwise returns before it hides the dialog.
  replay = 0;
  close();
  return 1;
}

// Turns the marked rows back into slots, applies the mode and journals the slots that passed the
// check. A row that does not read as two numbers and a name is skipped.
void CmdLayer::apply(int32_t m) {
  if (replay != 0) return;
  mode = m;
  std::vector<int32_t> states(static_cast<size_t>(kMaxSlots) + 1, 0);
  const int32_t n = getlistsel(list, states.data(), kMaxSlots);
  std::vector<int32_t> slots;
  for (int32_t i = 0; i < n && i < static_cast<int32_t>(lines.size()); ++i) {
    if (!states[i]) continue;
    // A line of the list: state, ID and the list's name.
    std::istringstream words(lines[i]);
    std::string state, id, name;
    int32_t v = 0;
    if (!(words >> state >> id >> name) || scanint(state, v) != NumberScan::ok || scanint(id, v) != NumberScan::ok)
      continue;
    if (name.size() > static_cast<size_t>(kListNameSize)) name.resize(static_cast<size_t>(kListNameSize));
    // Rows leave out unnamed slots, so a row number is not a slot number and the name has to lead
    // back to the slot.
    const int32_t slot = findnameslot(name.c_str(), 0);
    if (slot >= 0) slots.push_back(slot);
  }
  const std::vector<int32_t> changed = applylayermode(m, slots);
  if (m == 1) filllayerlist();
  // Erasing is journalled too, so that a demo removes the same lists.
  if (journalstate == JournalState::recording && !changed.empty()) {
    JournalFields fields("_1 ");
    // Turning off slots 5 and 9 writes _1 3 2 _2 5 9: the mode, the count, then the slots.
    fields << m << static_cast<int32_t>(changed.size()) << "_2 ";
    writejournalline(kLayerCode, fields.values(changed.data(), changed.size()));
  }
}

void CmdLayer::markall(int32_t flag) {
  if (replay == 0) selectallitems(list, flag);
}

void CmdLayer::layernames() {
  if (replay == 0) layernamenested(dialog.get());
}

void CmdLayer::help() { showhelp(1317); }

// The command object and its dialog may not exist yet, so the order of these tests matters.
void refilllayerdialog() {
  if (layercmd != nullptr && layercmd->replay == 0 && layercmd->dialog && layercmd->dialog->isvisible())
    layercmd->filllayerlist();
}

void CmdLayer::close() {
  lines.clear();
  if (replay != 0) return;
  if (dialog) dialog->hide();
  dialogrunning = 0;
  rememberwindow(dialog.get(), 1);
}

CmdLayer::~CmdLayer() = default;

// The command becomes the current one before it runs; layernamenested later stores it as the
// caller to return to.
int32_t layer(const char* line, int32_t show) {
  currentdialogcommand = ensurecommand(layercmd);
  return layercmd->run(line, show);
}
