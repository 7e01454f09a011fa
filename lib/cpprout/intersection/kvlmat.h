// The command KVLMat (code 773, dialog 340 "Assign material IDs (== mechtype)"): selected FE
// elements get a material ID as their mechanical type ID, and "Plot " draws the elements of
// the current structure coloured by that ID (material m in colour index m + 1, elements
// without a material not at all). Every action but "Plot " needs the FE structure current
// (63766). The selection buttons journal their own lines; the command writes none, and a
// replayed "#KVLMat" line only shows the dialog (with the show flag).
#pragma once
#include <cstdint>
#include <memory>

#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/markedfield.h"

class CmdKVLMat : public CommandObject {
 public:
  ~CmdKVLMat() override;
  int32_t run(const char* line, int32_t show);
  void close() override;
  // A button by control id.
  void command(int32_t id);
  // "Assign": the material ID of edit 1000 (empty or unreadable: 0) to the selected FE
  // elements.
  void assign();
  // "Plot ": the material plot into "kvlmw2" (macro or FE structure).
  void plotmaterials();

  std::unique_ptr<platform::Dialog> dialog;  // dialog class DlgKVLMat
  IntField materialedit = nullptr;            // 1000
  platform::Control* counttext = nullptr;     // 1053
  platform::Control* groupedit = nullptr;     // 1025
  int32_t material = 0;
  int32_t runmode = 0;   // 0 interactive, 1 replay, 2 replay with the dialog shown
  int32_t pickflag = 0;  // 1 while "Select graphically" picks
};

// The command object, kvlmatcmd, lives in the intersection state (state.h).

// Handler of command 773.
int32_t KVLMat(const char* line, int32_t show);
