// The command loadascii2 (24): the ID-range step of the loadascii dialog. "New selection ->"
// of dialog 167 hides that dialog and opens dialog 143 "Select by IDs", which waits in a
// nested loop: a checked box takes the one number of its field as a single value, two
// numbers (blanks or commas between them) as a range, into the ranges of loadascii
// (element IDs, type codes, group IDs, mechanical type IDs); an unchecked box leaves its
// range inactive. Either button closes it and shows dialog 167 again.
//
// No journal line: the ranges travel in the loadascii line. A replayed loadascii2 line
// does nothing.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/markedfield.h"

namespace platform {
class Control;
class Dialog;
class Window;
}  // namespace platform

class CmdLoadascii2 : public CommandObject {
 public:
  CmdLoadascii2();
  ~CmdLoadascii2() override;

  int32_t run(const char* line, int32_t show);
  void ok();  // "OK" (1): take the ranges, close
  void help();
  void close() override;
  void createloadascii2dlg();
  platform::Dialog* dialogwindow() const;  // dialog 143, null until created

  std::unique_ptr<platform::Dialog> dialog;
  // "Element IDs" (1082), "Type IDs" (1083), "Group IDs" (1084), "Mech. IDs" (1027) and
  // their fields 1080, 1001, 1002, 1003.
  platform::Control* checks[4] = {};
  IntListField fields[4] = {};
  std::string texts[4];
  int32_t checked[4] = {};
  int32_t done = 1;
  platform::Window* caller = nullptr;  // dialog 167 while the step runs
};

// Handler of code 24.
int32_t loadascii2(const char* line, int32_t show);
