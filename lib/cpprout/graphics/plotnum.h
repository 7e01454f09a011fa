// The command plotnum (code 6, dialog 155 "Plot IDs"): element, group, mechanical type,
// subdivision, node, layer and colour numbers of the shown elements, coordinate systems
// and the orientation vectors of shell elements, each drawn into "m_num" (or a
// superimposed "m_num_%d") and journalled.
#pragma once
#include "cpprout/graphics/commands.h"
#include <cstdint>
#include <memory>
#include <vector>

#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/markedfield.h"
#include "cpprout/graphics/state.h"

class CmdPlotnum : public CommandObject {
 public:
  CmdPlotnum();
  ~CmdPlotnum() override;
  int32_t run(const char* line, int32_t show);
  void prepare();              // prepareplotnum
  void fill();                 // fillplotnum
  void keepselection();        // keepplotnumselection
  void closeplotnum();         // "Cancel"
  void help();
  void command(int32_t id);

  std::unique_ptr<platform::Dialog> dialog;
  IntListField groupidedit = nullptr;         // 1025
  RealField lengthedit = nullptr;             // 1686
  platform::Control* counttext = nullptr;     // 1053
  platform::Control* fontradios[3] = {};      // 1287 "1", 1288 "2", 1289 "3"
  platform::Control* superimposebox = nullptr;  // 1012
  platform::Window* caller = nullptr;
  int32_t runmode = 0;
  int32_t font = 0;
  float length = 0.0f;
  int32_t superimpose = 0;
  int32_t selectiontype = 0;
  int32_t selectioncount = 0;
  std::vector<int32_t> selection;  // count + 1 flags
};

// The command object and the superposition counter live in the graphics state (state.h).

// Handler of command 6.
// The dialog as a nested step of the calling dialog.
void plotnumnested(platform::Window* calling);
// Draws one kind of numbers (1..11, see the dialog's buttons).
void plotids(int32_t kind);
