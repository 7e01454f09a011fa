// The command saveascii (25): the selected elements of the current structure, with the
// nodes they use, written as an ASCII pair (".efe"/".efp"). Dialog 168; opening it selects
// every element ("All" again, or "Selection ->" for another choice).
//
// Journal line: "#saveascii _1 <file> " with the node file's name, written after the pair
// was written. The selection travels in the selection lines before it. A replayed line
// without a file name is refused; with no element selected nothing is written.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/replaceask.h"

namespace platform {
class Control;
class Dialog;
}  // namespace platform

class CmdSaveascii : public CommandObject {
 public:
  CmdSaveascii();
  ~CmdSaveascii() override;

  int32_t run(const char* line, int32_t show);
  void execute();       // "Apply" (1)
  void newfiletitle();  // "New file title ->" (1763)
  void all();           // "All" (1022)
  void selection();     // "Selection ->" (1040)
  void help();
  void close() override;
  void createsaveasciidlg();
  platform::Dialog* dialogwindow() const;  // dialog 168, null until created

  std::unique_ptr<platform::Dialog> dialog;
  platform::Control* titlestatic = nullptr;  // 1075 the file name
  platform::Control* countstatic = nullptr;  // 1053 selected elements

  int32_t runmode = 0;
  std::string filename;
  ReplaceAsk saveask;  // the leave to replace the files of the pair
};

// Handler of code 25.
int32_t saveascii(const char* line, int32_t show);
