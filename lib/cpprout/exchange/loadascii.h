// The commands loadascii (23) and leserst (779): an ASCII pair (".efe"/".efp") or a
// Vertices/Faces text read into the current structure. Both share one command object and
// dialog 167; the reader (0 pair, 1 Vertices/Faces) says which one runs.
//
// Journal line (keyword of the running command):
//   "#loadascii _1 <element IDs> <types> <groups> <mech. IDs> _2 <file> [_3 <append> <new group> <group ID>] "
// "_1" holds the four ID ranges as from/to pairs (from 0: inactive), "_2" the file read (for a
// pair the node file's name). "_3" stands only when the elements were appended or given a
// new group ID; a line without it frees the current structure first and keeps the file's
// group IDs. A replayed line without a file name is refused. A pair is read whole before
// the structure changes; a file that cannot be used changes nothing.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "cpprout/exchange/asciipair.h"
#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/markedfield.h"

namespace platform {
class Control;
class Dialog;
}  // namespace platform

class CmdLoadascii : public CommandObject {
 public:
  CmdLoadascii();
  ~CmdLoadascii() override;

  int32_t run(const char* line, int32_t show);
  void setdefaults();
  void writecontrols();
  void readcontrols();
  void execute();       // "Apply" (1)
  void newtitle();      // "New title ->" (1765)
  void all();           // "All" (1022): every range inactive
  void newselection();  // "New selection ->" (1040): the ID-range step (loadascii2)
  void rangesback();    // after the ID-range step: the selection text and "All"
  void help();          // "Help" (1274)
  void close() override;
  void createloadasciidlg();
  platform::Dialog* dialogwindow() const;  // dialog 167, null until created

  std::unique_ptr<platform::Dialog> dialog;
  platform::Control* titlestatic = nullptr;      // 1075 the file name
  platform::Control* selectionstatic = nullptr;  // 1123 "all" or "Selection"
  platform::Control* allcheck = nullptr;         // 1022 "All"
  platform::Control* groupradios[2] = {};        // 1905 "Keep ID", 1699 "New"
  IntField groupedit = nullptr;                  // 1000 the new group ID
  platform::Control* replaceradios[2] = {};      // 1153 "Delete elements first", 1154 "Append"

  int32_t runmode = 0;
  AsciiIdRange ranges[kAsciiRanges] = {};
  std::string filename;
  int32_t groupmode = 0;    // 0 keep the file's group IDs, 1 give all the group value
  int32_t replacemode = 0;  // 0 free the current structure first, 1 append
  int32_t groupvalue = 0;
  int32_t reader = 0;       // 0 ASCII pair (loadascii), 1 Vertices/Faces text (leserst)
};

// Handlers of codes 23 (loadascii) and 779 (leserst).
int32_t loadascii(const char* line, int32_t show);
int32_t leserst(const char* line, int32_t show);
