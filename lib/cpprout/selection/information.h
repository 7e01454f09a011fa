// The information command (information, dialog 149 "Display assignments"): listings about
// the current structure (attribute counts, element and node ID ranges, coordinate limits,
// coordinate systems) in the dialog's list and in the text output window, and, picked in
// the graphics window, node distances, angles and coordinates. Its lines, one per listing:
//   "#information $g _1 <kind> _2 <selected only> <coordinate system> "
//   "#information $e _2 ..."  element IDs   "$k" node IDs   "$x" xyz limits
//   "#information $y _2 ..."  coordinate systems
// Lines without "_2" list all elements in global coordinates.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/markedfield.h"
#include "cpprout/selection/state.h"

class CmdInformation : public CommandObject {
 public:
  ~CmdInformation() override;
  int32_t run(const char* line, int32_t show);
  void close() override;
  void initialise();
  // A button by control id.
  void command(int32_t id);
  // The listings; each shows its lines and journals itself.
  void listattributecounts(int32_t kind);
  void listelementids();
  void listnodeids();
  void listxyzlimits();
  void listcoordsystems();
  // Node picks: 1 distance of two nodes, 2 angle at the first of three, 3 coordinates.
  void measure(int32_t what);

  std::unique_ptr<platform::Dialog> dialog;  // dialog class DlgInf
  platform::Control* list = nullptr;
  IntField coorscombo = nullptr;
  platform::Control* sizetext = nullptr;     // "%d Elements  %d Points"
  platform::Control* counttext = nullptr;
  platform::Control* filetext = nullptr;
  platform::Control* allradio = nullptr;
  platform::Control* selectionradio = nullptr;
  int32_t coordsys = 0;
  int32_t selectedonly = 0;
  int32_t runmode = 0;  // 0 interactive, 1 replay, 2 replay with the dialog shown
  int32_t picking = 0;
  std::vector<std::string> lines;  // what the list shows

 private:
  // Reads the coordinate system and the choice of elements; false while a pick runs.
  bool begin();
  void show(const char* caption);
  void journal(char action, int32_t kind);
  void marknodes();
};

// The command object, informationcmd, lives in the selection state (state.h).

// Command 4.
int32_t information(const char* line, int32_t show);
