// The layer names command (layername, dialog 245 "Assign layer names"): names and colour
// indices of the layers the elements of the current structure carry, default names, the
// removal of unused layers and the layer list in the text output window. Its lines:
//   "#layername $n _1 <id> _2 <name> "   set name (name as one word, blanks as "&")
//   "#layername $c _1 <id> <colour> "    set colour index
//   "#layername $d "  delete all names    "#layername $f "  default names
//   "#layername $u "  drop the layers no element uses
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/markedfield.h"
#include "cpprout/framework/numberscan.h"
#include "cpprout/selection/state.h"

class CmdLayername : public CommandObject {
 public:
  ~CmdLayername() override;
  int32_t run(const char* line, int32_t show);
  void close() override;
  void readcontrols();
  void writecontrols();
  void filllayers();
  // The buttons: 1 "Set name", 2 "Set color", 3 "Delete all names", 4 "Default names",
  // 5 "Delete not used layer names", 6 "Show list".
  void action(int32_t which);
  void help();

  std::unique_ptr<platform::Dialog> dialog;  // dialog class DlgLayerName
  platform::Control* layercombo = nullptr;   // "Layer ID + name"
  platform::Control* nameedit = nullptr;     // "New name"
  IntField colouredit = nullptr;             // "Color index"
  platform::Window* parent = nullptr;        // the layer dialog when opened from it
  CommandObject* caller = nullptr;           // its command
  int32_t replay = 0;  // 0 interactive, 1 replaying, 2 replaying with the dialog shown
  std::string name;
  std::string layertext;
  int32_t colour = 1;
  int32_t layerid = 0;
  NumberScan layerread = NumberScan::ok;  // how the layer's word read
};

// The command object, layernamecmd, lives in the selection state (state.h).

// Command 14.
int32_t layername(const char* line, int32_t show);
// The command in place of the parent dialog (hidden until it closes); no wait.
void layernamenested(platform::Window* parent);
