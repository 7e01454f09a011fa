// The commands defcolor (code 38, dialog 181), postcolor (code 59, dialog 281) and font
// (code 2, dialog 214): background colour, editing palette entries in the colour dialog,
// showing the palette, filling index ranges by formula, the legend position, and the
// choice of the text fonts.
#pragma once
#include "cpprout/graphics/commands.h"
#include <cstdint>
#include <memory>
#include <string>

#include "cpprout/framework/commandobject.h"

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
  void close() override;

  std::unique_ptr<platform::Dialog> dialog;
  platform::Control* firstedit = nullptr;    // 1408 "1.Index:"
  platform::Control* newindexedit = nullptr; // 1441 "New index"
  platform::Control* changebox = nullptr;    // 1440 "Change"
  platform::Control* shownedit = nullptr;    // 1463 beside "Index:"
  platform::Control* colourfield = nullptr;  // 1462
  int32_t runmode = 0;
  int32_t first = 2;
  int32_t newbackground = 0;
  int32_t shown = 2;
  int32_t change = 0;
};

class CmdPostcolor : public CommandObject {
 public:
  CmdPostcolor();
  ~CmdPostcolor() override;
  int32_t run(const char* line, int32_t show);
  void setdefaults();
  void readcontrols();
  void writecontrols();
  void apply();        // "Apply"
  void plotpalette();  // "Plot palette"
  void close() override;

  std::unique_ptr<platform::Dialog> dialog;
  platform::Control* radios[5] = {};         // 1463, 1464, 1465, 1466, 1290
  platform::Control* parameteredit = nullptr;  // 1249
  platform::Control* positionedit = nullptr;   // 1522
  platform::Control* indicesedit = nullptr;    // 1517
  platform::Window* caller = nullptr;          // calling dialog of a nested run
  int32_t runmode = 0;
  int32_t choice = 1;
  std::string indices;    // at most 15 characters
  std::string parameters; // at most 50
  int32_t reserved = 0;
  std::string position;   // at most 50
};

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

extern CmdDefcolor* defcolorcmd;
extern CmdPostcolor* postcolorcmd;
extern CmdFont* fontcmd;

// Command handlers.
// Sub-command runs from another command's dialog.
void postcolornested(platform::Window* calling);
void fontnested(platform::Window* calling);
// Releases the three command objects (exit path, tests).
void resetgraphicscommands();
