// The command ksum (code 67, dialog 298 "Calculate resultant of node forces"): the vector
// sum of the node forces of a range of load sets on the selected nodes, and on request the
// sum of their moments about a reference point, shown in the message window (resultant.h).
// Nothing is stored and no journal line is written; a replayed "#ksum" line only opens the
// dialog.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/markedfield.h"

class CmdKsum : public CommandObject {
 public:
  CmdKsum();
  ~CmdKsum() override;

  int32_t run(const char* line, int32_t show);
  void command(int32_t id);  // a button of the dialog by control id
  void apply();              // "Apply" (1): compute and show
  // Fills the "Index range" list with the records of the chosen source.
  void fillindices();
  void close() override;
  void readcontrols();
  platform::Dialog* dialogwindow() const;  // dialog 298, null until created

  std::unique_ptr<platform::Dialog> dialog;  // dialog class DlgKSum
  platform::Control* sourceradios[2] = {};   // 1287 "Node forces", 1002 "Surface loads"
  platform::Control* referencecheck = nullptr;  // 1638 "Calculate for reference point"
  IntListField loadsetcombo = nullptr;          // 1265 Load set ID
  IntListField indexcombo = nullptr;            // 1856 Index range
  RealListField pointedit = nullptr;            // 1246 reference point
  platform::Control* nodecount = nullptr;       // 1860

  int32_t runmode = 0;
  int32_t source = 0;  // 0 node forces, 1 surface loads
  std::string loadsets;   // up to 30 characters each
  std::string indices;
  std::string reference;
  int32_t moments = 0;
};

// Handler of command 67.
int32_t ksum(const char* line, int32_t show);
