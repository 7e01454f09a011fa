#include "cpprout/selection/selectlayer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "cpprout/framework/dialogclasses.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/numberscan.h"
#include "cpprout/framework/state.h"
#include "cpprout/framework/windowslots.h"
#include "cpprout/graphics/state.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/layernames.h"
#include "cpprout/selection/services.h"
#include "platform/dialogs.h"

namespace {
constexpr int32_t kTemplate = 244;
constexpr size_t kLines = 200;
constexpr size_t kLineLength = 49;
}  // namespace

std::vector<std::string> layerlines() {
  std::vector<std::string> out;
  for (const LayerEntry& l : layertab) {
    if (l.id <= 0 || out.size() >= kLines) continue;
    char buf[96];
    std::snprintf(buf, sizeof buf, " %d  %.*s", l.id, static_cast<int>(sizeof l.name), l.name);
    std::string line(buf);
    if (line.size() > kLineLength) line.resize(kLineLength);
    out.push_back(line);
  }
  return out;
}

void selectlayers(StructureContainer& s, const std::vector<int32_t>& ids) {
  if (s.elemcount <= 0) return;
  int32_t* flags = elementflags(s);
  std::fill(flags, flags + s.elemcount + 1, 0);
  if (s.elemlayer.empty()) return;
  for (int32_t e = 1; e <= s.elemcount && e < static_cast<int32_t>(s.elemlayer.size()); ++e)
    if (std::find(ids.begin(), ids.end(), s.elemlayer[e]) != ids.end()) flags[e] = 1;
}

int32_t CmdSelectlayer::run(const char* line, int32_t show) {
  if (line == nullptr || show) showcommanddialog(dialog, kTemplate, *this);
  lines = layerlines();
  std::vector<const char*> texts;
  for (const std::string& l : lines) texts.push_back(l.c_str());
  filllist(list, texts.data(), static_cast<int32_t>(texts.size()));
  return 1;
}

void CmdSelectlayer::markall(int32_t flag) { selectallitems(list, flag); }

void CmdSelectlayer::apply() {
  StructureContainer* s = currentstruct;
  if (s != nullptr) {
    std::vector<int32_t> states(lines.size() + 1, 0);
    const int32_t n = getlistsel(list, states.data(), static_cast<int32_t>(lines.size()));
    std::vector<int32_t> ids;
    for (int32_t k = 0; k < n && k < static_cast<int32_t>(lines.size()); ++k)
      if (int32_t id = 0; states[k] && layerofline(lines[k], id) == NumberScan::ok) ids.push_back(id);
    selectlayers(*s, ids);
  }
  filllist(list, nullptr, 0);
  close();
}

void CmdSelectlayer::close() {
  lines.clear();
  if (dialog) dialog->hide();
  dialogrunning = 0;
  if (parent != nullptr) {
    parent->show();
    parent = nullptr;
    dialogrunning = 1;
    endsubcommandwait();
  }
  rememberwindow(dialog.get(), 1);
}

CmdSelectlayer::~CmdSelectlayer() = default;

int32_t selectlayer(const char* line, int32_t show) {
  currentdialogcommand = ensurecommand(selectlayercmd);
  selectlayercmd->parent = nullptr;
  return selectlayercmd->run(line, show);
}

void selectlayernested(platform::Window* parent) {
  if (checkopencommand()) return;
  if (parent != nullptr) parent->hide();
  ensurecommand(selectlayercmd);
  CommandObject* caller = currentdialogcommand;
  currentdialogcommand = selectlayercmd.get();
  selectlayercmd->parent = parent;
  selectlayercmd->run(nullptr, 0);
  if (!waitsubcommand(languageflag == 1 ? "Layer selection" : "Layer Auswahl")) selectlayercmd->close();
  currentdialogcommand = caller;
}
