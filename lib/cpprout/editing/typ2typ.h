// The command typ2typ (code 42, dialog 154 "Change element type"): converts the selected
// elements of one type of the current structure into another type (convertelemtype,
// typeconversion.h).
//
// Journal line (written by Apply while recording; the selection journals itself before):
//   "#typ2typ _1 <new type> <old type> "
// Every line replays Apply.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "cpprout/editing/state.h"
#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/markedfield.h"

// The distinct element types of the structure in order of first appearance, at most 100.
std::vector<int32_t> elementtypesof(int32_t structtype);
// The targets the new-type list offers for an old type: its row of the conversion table
// (the source included) without 0 entries and the old type itself, without 30 for an old
// type above 40 and without 60 for one above 80. Empty for a type without a row.
std::vector<int32_t> conversiontargets(int32_t oldtype);

class CmdTyp2typ : public CommandObject {
 public:
  CmdTyp2typ();
  ~CmdTyp2typ() override;

  int32_t run(const char* line, int32_t show);
  void init();
  void apply();           // "Apply" (1)
  void filltargets();     // the new-type combo box drops down
  // The selection buttons (1022, 1019, 1381-1383, 1320 with edit 1705, 1040, 1017 "Plot
  // selection").
  void selection(int32_t id);
  void help();
  void close() override;  // "Cancel" (2)
  platform::Dialog* dialogwindow() const { return dialog.get(); }

  std::unique_ptr<platform::Dialog> dialog;  // dialog class Typ2Typ
  IntField oldcombo = nullptr;               // 1309
  IntField newcombo = nullptr;               // 1180
  platform::Control* groupedit = nullptr;    // 1705
  platform::Control* countlabel = nullptr;   // 1053

  int32_t runmode = 0;  // 0 interactive, 1 replay, 2 replay with the dialog shown
  int32_t newtype = 0;
  int32_t oldtype = 0;
  int32_t pickflag = 0;
};
