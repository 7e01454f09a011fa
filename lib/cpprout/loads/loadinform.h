// The command loadinform (code 50, dialog 166 "List informations on loads"): the load tables
// listed in the text output window (loadlistings.h), one kind at a time, with the number
// format of the "#Digits" field.
//
// Journal line of Apply (written only while recording): "#loadinform _1 <kind> _2 <digits> "
// with kind 0 node forces, 1 element loads, 2 material data, 3 cross sections, 4 boundary
// conditions (5 and 6 are not realized and write no line). A digits text that is not
// width[.precision] is replaced by "6.2" with a message, both typed and replayed.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "cpprout/framework/commandobject.h"

class CmdLoadinform : public CommandObject {
 public:
  CmdLoadinform();
  ~CmdLoadinform() override;

  int32_t run(const char* line, int32_t show);
  void command(int32_t id);  // a button of the dialog by control id
  void apply();              // "Apply" (1): the listing of the kind
  void close() override;
  void readcontrols();
  void writecontrols();
  platform::Dialog* dialogwindow() const;  // dialog 166, null until created

  std::unique_ptr<platform::Dialog> dialog;  // dialog class DlgLastInf
  // 1292 Node forces, 1293 Element loads, 1294 Material data, 1295 Cross sections,
  // 1296 Boundary conditions, 1287 Surface load, 1000 Surface pressure.
  platform::Control* kindradios[7] = {};
  platform::Control* digitsedit = nullptr;  // 1477 #Digits
  platform::Control* groupedit = nullptr;   // 1705 group IDs
  platform::Control* countlabel = nullptr;  // 1053 Elements

  int32_t runmode = 0;
  int32_t kind = 0;
  std::string digits = "6.2";  // up to 9 characters
};

// Handler of command 50.
int32_t loadinform(const char* line, int32_t show);
