// The command font (code 2, dialog 214): the choice of the text fonts of slots 1..3 in the
// font dialog.
#pragma once
#include "cpprout/graphics/commands.h"
#include <cstdint>
#include <memory>

#include "cpprout/framework/commandobject.h"
#include "cpprout/graphics/state.h"

class CmdFont : public CommandObject {
 public:
  CmdFont();
  ~CmdFont() override;
  int32_t run(const char* line, int32_t show);
  void readcontrols();
  void define();  // "Define ->"
  void help();
  void close() override;

  std::unique_ptr<platform::Dialog> dialog;
  platform::Control* radios[3] = {};  // 1464 "Index 1", 1002 "Index 2", 1288 "Index 3"
  platform::Window* caller = nullptr;
  int32_t chosen = 0;
};

// The command object lives in the graphics state (state.h).

// The font dialog for the slot (slot 3 while PostScript output is open); returns 1 when a
// font was chosen and built.
int32_t choosefont(int32_t slot);
// The command as a sub-command of another command's dialog (hidden meanwhile).
void fontnested(platform::Window* calling);
