// The command defcolor (code 38, dialog 181): the background colour, palette entries edited
// in the colour dialog, and the palette shown beside "Index:".
#pragma once
#include "cpprout/graphics/commands.h"
#include <cstdint>
#include <memory>

#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/markedfield.h"
#include "cpprout/graphics/state.h"

class CmdDefcolor : public CommandObject {
 public:
  CmdDefcolor();
  ~CmdDefcolor() override;
  int32_t run(const char* line, int32_t show);
  void setdefaults();
  void readcontrols();
  void writecontrols();
  void applybackground();  // "OK"
  void showcolors();       // "Index:"
  void definecolors();     // "Define ->"
  void postcolors();       // "Post colors ->"
  void help();
  void close() override;

  std::unique_ptr<platform::Dialog> dialog;
  IntField firstedit = nullptr;              // 1408 "1.Index:"
  IntField newindexedit = nullptr;           // 1441 "New index"
  platform::Control* changebox = nullptr;    // 1440 "Change"
  IntField shownedit = nullptr;              // 1463 beside "Index:"
  platform::Control* colourfield = nullptr;  // 1462
  int32_t runmode = 0;
  int32_t first = 2;
  int32_t newbackground = 0;
  int32_t shown = 2;
  int32_t change = 0;
};

// The command object lives in the graphics state (state.h).
