// The layer selection command (selectlayer, dialog 244 "Select element layer"): lists the
// defined layers (" <id>  <name>"); "OK" makes the elements of the marked layers the element
// selection of the current structure. Opened nested from the element selection dialog, its
// part selection stands in for the element selection. No journal line.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cpprout/framework/commandobject.h"
#include "cpprout/selection/commands.h"
#include "cpprout/selection/state.h"

struct StructureContainer;

class CmdSelectlayer : public CommandObject {
 public:
  ~CmdSelectlayer() override;
  int32_t run(const char* line, int32_t show);
  void close() override;
  void apply();           // "OK"
  void markall(int32_t flag);  // "Select all" 1, "New selection" 0

  std::unique_ptr<platform::Dialog> dialog;  // dialog class DlgSelLayer
  platform::Window* parent = nullptr;
  platform::Control* list = nullptr;
  std::vector<std::string> lines;
};

// The command object, selectlayercmd, lives in the selection state (state.h).

// The list lines of the layer table: " <id>  <name>" for every defined layer, table order.
std::vector<std::string> layerlines();
// Selects (flags cleared first, element count + 1) the elements whose layer is one of ids.
void selectlayers(StructureContainer& s, const std::vector<int32_t>& ids);
