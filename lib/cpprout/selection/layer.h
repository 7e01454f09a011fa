// The layer command (layer, dialog 139 "Layer"): lists the named display lists of the
// picture with their hidden state and the id of the layer of the same name, and turns the
// marked lists off or on or erases them. Its lines:
//   "#layer _1 <mode> <count> _2 <slot> ... "   mode 1 erase, 2 turn on, 3 turn off
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cpprout/framework/commandobject.h"
#include "cpprout/selection/state.h"

class CmdLayer : public CommandObject {
 public:
  ~CmdLayer() override;
  int32_t run(const char* line, int32_t show);
  void close() override;
  void filllayerlist();
  void apply(int32_t mode);  // 1 erase, 2 turn on, 3 turn off
  void markall(int32_t flag);
  void layernames();
  void help();

  std::unique_ptr<platform::Dialog> dialog;  // dialog class DlgLayer
  platform::Control* list = nullptr;
  platform::Control* erasebox = nullptr;
  int32_t replay = 0;  // 0 interactive, 1 replaying, 2 replaying with the dialog shown
  std::vector<std::string> lines;
  int32_t mode = 0;
};

// The command object, layercmd, lives in the selection state (state.h).

// Command 40.
int32_t layer(const char* line, int32_t show);
// After a redraw: the list of the layer dialog anew, while the dialog is shown to the user.
void refilllayerdialog();
// The list lines "<hidden state>  <layer id>  <name>" of the used registry slots.
std::vector<std::string> layerlistlines();
// Applies mode 2 (on), 3 (off) or 1 (erase) to the registry slots; the slots changed.
std::vector<int32_t> applylayermode(int32_t mode, const std::vector<int32_t>& slots);
