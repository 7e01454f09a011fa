// The command postcolor (code 59, dialog 281): palette index ranges filled by formula
// (single entry, grey ramp, hue ramp, spectrum, two-colour ramp) and the legend position.
#pragma once
#include "cpprout/graphics/commands.h"
#include <cstdint>
#include <memory>
#include <string>

#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/markedfield.h"
#include "cpprout/graphics/state.h"

class CmdPostcolor : public CommandObject {
 public:
  CmdPostcolor();
  ~CmdPostcolor() override;
  int32_t run(const char* line, int32_t show);
  void setdefaults();
  void readcontrols();
  // The legend's place from the position text (checked before).
  void placelegend();
  void writecontrols();
  void apply();        // "Apply"
  void plotpalette();  // "Plot palette"
  void help();
  void close() override;

  std::unique_ptr<platform::Dialog> dialog;
  platform::Control* radios[5] = {};         // 1463, 1464, 1465, 1466, 1290
  IntListField parameteredit = nullptr;        // 1249
  IntListField positionedit = nullptr;         // 1522
  IntListField indicesedit = nullptr;          // 1517
  platform::Window* caller = nullptr;          // calling dialog of a nested run
  int32_t runmode = 0;
  int32_t choice = 1;
  std::string indices;    // at most 15 characters
  std::string parameters; // at most 50
  int32_t reserved = 0;
  std::string position;   // at most 50
};

// The command object lives in the graphics state (state.h).

// The command as a sub-command of another command's dialog (hidden meanwhile).
void postcolornested(platform::Window* calling);
