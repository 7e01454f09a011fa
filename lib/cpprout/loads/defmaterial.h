// The command defmaterial (code 45, dialog 163 "Define material data"): materials that
// cross sections refer to by number, each with a type and up to 100 values (materials.h).
//
// Journal lines (written only while recording):
//   "#defmaterial $s _1 <type> <number> _2 <values> "   Apply (values: the value text with
//                                                       blanks turned into commas)
//   "#defmaterial $l "                                  Delete all
//   "#defmaterial $d _1 0 <number> "                    Delete ID
// "[ Number of values]" is not in the line: a replayed Apply does not compare the count.
// Each Delete line is written only when something went. Show values writes no line.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/markedfield.h"

class CmdDefmaterial : public CommandObject {
 public:
  CmdDefmaterial();
  ~CmdDefmaterial() override;

  int32_t run(const char* line, int32_t show);
  void command(int32_t id);  // a button of the dialog by control id
  void apply();              // "Apply" (1)
  void deleteid();           // "Delete ID" (1153)
  void deleteall();          // "Delete all" (1017)
  void showvalues();         // "Show values" (1803)
  // Drops the records numbered 0 and fills the Material ID list.
  void refresh();
  void close() override;
  void readcontrols();
  void writecontrols();
  platform::Dialog* dialogwindow() const;  // dialog 163, null until created

  std::unique_ptr<platform::Dialog> dialog;  // dialog class DlgMatr
  IntField numbercombo = nullptr;            // 1654 Material ID
  IntField typeedit = nullptr;               // 1276 Material type ID
  RealListField valuesedit = nullptr;        // 1277 Material values
  IntField countedit = nullptr;              // 1000 [ Number of values]

  int32_t runmode = 0;
  std::string valuetext;  // up to 300 characters
  int32_t type = 0;
  int32_t number = 0;
  int32_t given = 0;  // number of values the text must hold; 0 no comparison
};

// Handler of command 45.
int32_t defmaterial(const char* line, int32_t show);
