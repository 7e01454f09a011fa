// The command properties (code 51, dialog 162 "Define and assign cross section properties
// on elements"): cross-section value sets with their material and type, assigned to the
// selected elements of the current structure (sections.h).
//
// Journal line of Apply (written only while recording; no action letter):
//   "#properties _1 <number of values> <type ID> <material ID> <property ID> _2 <values> "
// with the values text's blanks turned into commas. "#properties $d _1 0 0 0 <property ID> "
// Delete, "#properties $l " Delete all (each only when something went). Show values writes
// no line.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/markedfield.h"

class CmdProperties : public CommandObject {
 public:
  CmdProperties();
  ~CmdProperties() override;

  int32_t run(const char* line, int32_t show);
  void command(int32_t id);  // a button of the dialog by control id
  void apply();              // "Apply" (1)
  void remove();             // "Delete" (1153)
  void deleteall();          // "Delete all" (1017)
  void showvalues();         // "Show values" (1803)
  void close() override;
  void readcontrols();
  void writecontrols();
  // Fills the property and material lists.
  void filllists();
  platform::Dialog* dialogwindow() const;  // dialog 162, null until created

  std::unique_ptr<platform::Dialog> dialog;  // dialog class DlgProperties
  IntField propertycombo = nullptr;            // 1269 Property ID
  IntField materialcombo = nullptr;            // 1271 Material ID
  IntField typeedit = nullptr;                 // 1272 Property type id
  IntField countedit = nullptr;                // 1273 Number of values
  RealListField valuesedit = nullptr;          // 1010 Property values
  platform::Control* groupedit = nullptr;      // 1705 group IDs
  platform::Control* countlabel = nullptr;     // 1053 Elem

  int32_t runmode = 0;
  int32_t valuecount = 0;
  int32_t type = 0;
  int32_t materialid = 0;
  int32_t propertyid = 0;
  std::string valuetext;  // up to 400 characters
};

// Handler of command 51.
int32_t properties(const char* line, int32_t show);
