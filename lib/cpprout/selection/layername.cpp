/*
 * Gives layers names and colours, from the dialog or from a journal line. Both paths end in
 * action, which takes a number: interactively it first reads the controls into the fields, in a
 * replay run has filled the fields already. A successful change refills the combo box, except for
 * a colour, and is journalled. The command can also run nested in another dialog; parent and
 * caller then remember what close has to bring back.
 */
#include "cpprout/selection/layername.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "cpprout/framework/dialogclasses.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/numberrefusal.h"
#include "cpprout/framework/state.h"
#include "cpprout/framework/windowslots.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/layernames.h"
#include "platform/dialogs.h"

namespace {

constexpr int32_t kLayernameCode = 14;
constexpr int32_t kTemplate = 245;
constexpr int32_t kTextSize = 50;

// Reports a refused change (table full, wrong id); headless runs fail with it.
void refusechange(int32_t status, int32_t id) { refuse(status == -1 ? 64950 : 64951, id); }

}  // namespace

// Does nothing in a replay, where the fields hold the values of the line. An id that cannot be
// read leaves layerid at 0, and layerread keeps the reason for action to report.
void CmdLayername::readcontrols() {
  if (replay != 0) return;
  char buf[kTextSize] = {};
  getctltext(layercombo, buf, kTextSize);
  layertext = buf;
  // Cleared so that nothing of the layer text can remain behind the name.
  std::memset(buf, 0, sizeof buf);
  getctltext(nameedit, buf, kTextSize);
  name = buf;
  while (!name.empty() && name.back() == ' ') name.pop_back();
  while (!name.empty() && name.front() == ' ') name.erase(0, 1);
  colour = getctlint(colouredit);
  // The layer is the first word of the combo box's line (or the id typed alone).
  int32_t id = 0;
  layerread = layerofline(layertext, id);
  layerid = layerread == NumberScan::ok ? id : 0;
}

void CmdLayername::writecontrols() {
  setctltext(layercombo, layertext.c_str());
  setctltext(nameedit, name.c_str());
  setctlint(colouredit, colour);
}

void CmdLayername::filllayers() {
  if (currentstruct == nullptr) return;
  const std::vector<std::string> lines = layerchoicelines(*currentstruct, currentstructtype);
  std::vector<const char*> texts;
  for (const std::string& l : lines) texts.push_back(l.c_str());
  fillcombo(layercombo, texts.data(), static_cast<int32_t>(texts.size()));
  // The text is written again after the refill, so that the user's choice of layer stays in the
  // box.
  setctltext(layercombo, layertext.c_str());
}

// Numbers 1 to 5 change layers and reach the journal at the end; 6 only shows information and
// returns early. A refused name or colour returns before the journal, so a replay does not repeat
// it.
void CmdLayername::action(int32_t which) {
  if (which != 6) readcontrols();
  if ((which == 1 || which == 2) && layerread != NumberScan::ok && layerread != NumberScan::blank) {
    // Only the first word is reported as the wrong number: for "12x roof" that is "12x". A blank
    // field passes the test above and means layer 0.
    const std::string_view typed = trimmednumber(layertext);
    refusefieldnumber("Layer", typed.substr(0, typed.find_first_of(" \t")), layerread);
    return;
  }
  const StructureContainer* s = currentstruct;
  JournalFields fields;
  switch (which) {
    case 1: {
      if (name.empty()) return;
      const int32_t status = setlayername(layerid, name.c_str());
      if (status < 0) return refusechange(status, layerid);
      (fields << "$n _1 " << layerid << "_2 ").word(name.substr(0, kLayerNameLength));
      break;
    }
    case 2: {
      const int32_t status = setlayercolour(layerid, colour);
      if (status < 0) return refusechange(status, layerid);
      fields << "$c _1 " << layerid << colour;
      break;
    }
    case 3:
      deletealllayernames();
      fields << "$d ";
      break;
    case 4:
      if (s == nullptr) return;
      // Unlike a refused name or colour, a failure here is reported but does not end the action:
      // the combo box is refilled and the line written.
      if (defaultlayernames(*s) < 0) refusechange(-1, 0);
      fields << "$f ";
      break;
    case 5:
      if (s == nullptr) return;
      compactlayers(*s);
      fields << "$u ";
      break;
    case 6:
      showlayerinfo(nullptr);
      return;
    default:
      return;
  }
  if (which != 2) filllayers();
  if (journalstate == JournalState::recording) writejournalline(kLayernameCode, fields);
}

// Starts from an empty name, layer 0 and colour 1, then waits for the buttons or carries out the
// one action of the line. The letters n, c, d, f and u stand for the actions 1 to 5.
int32_t CmdLayername::run(const char* line, int32_t show) {
  if (line == nullptr || show) showcommanddialog(dialog, kTemplate, *this);
  replay = line == nullptr ? 0 : (show ? 2 : 1);
  name.clear();
  layertext.clear();
  layerid = 0;
  colour = 1;
  writecontrols();
  filllayers();
  if (line == nullptr) return 1;
  beginreplay("Layernamen: Layer benennen", "Layer names: Assign layer names", show, dialog.get());
  // A name carries the layer and the name, a colour the layer and the colour; the other
  // actions nothing.
  JournalRecord r(line);
  // This local hides the method of the same name, hence the this-> in the calls below.
  const char action = r.action();
  int32_t values[2] = {0, 1};
  std::string word;
  if (action == 'n') {
    r.group(1).values(values[0]).required();
    r.group(2).text(word, kTextSize).field("name");
  } else if (action == 'c') {
    r.group(1).values(values[0], values[1]).required();
  }
  // replay goes back to 0 on this path too, or close would return at once and leave the dialog
  // open.
  if (!r.read()) {
    replay = 0;
    close();
    return 1;
  }
  layerid = values[0];
  colour = values[1];
  name = word;
  // Only a visible dialog needs the layer as text; the action itself works with layerid.
  if (show) {
    layertext = std::to_string(layerid);
    writecontrols();
  }
  switch (action) {
    case 'n':
      if (!name.empty()) this->action(1);
      break;
    case 'c': this->action(2); break;
    case 'd': this->action(3); break;
    case 'f': this->action(4); break;
    case 'u': this->action(5); break;
    default: break;
  }
  replay = 0;
  close();
  return 1;
}

void CmdLayername::help() { showhelp(kTemplate); }

void CmdLayername::close() {
  if (replay != 0) return;
  if (dialog) dialog->hide();
  dialogrunning = 0;
  // Nested use: the caller becomes the current command again, but only if no other command has
  // taken that place meanwhile. This comes before endnestedcommand hands control back to the
  // parent window.
  if (parent != nullptr) {
    if (currentdialogcommand == this) currentdialogcommand = caller;
    caller = nullptr;
    endnestedcommand(parent);
  }
  rememberwindow(dialog.get(), 1);
}

CmdLayername::~CmdLayername() = default;

// The command object is reused, so parent and caller of an earlier nested use must be cleared, or
// close would return to that old window.
int32_t layername(const char* line, int32_t show) {
  currentdialogcommand = ensurecommand(layernamecmd);
  layernamecmd->parent = nullptr;
  layernamecmd->caller = nullptr;
  return layernamecmd->run(line, show);
}

void layernamenested(platform::Window* parent) {
  if (parent != nullptr) parent->hide();
  ensurecommand(layernamecmd);
  // Must be stored before currentdialogcommand is overwritten below, or close could not restore
  // it.
  layernamecmd->caller = currentdialogcommand;
  layernamecmd->parent = parent;
  currentdialogcommand = layernamecmd.get();
  layernamecmd->run(nullptr, 0);
}
