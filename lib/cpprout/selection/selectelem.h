// The element selection command (selectelem, dialog 104 "Element selection"): the user
// collects a part selection by one criterion (IDs, groups, element types, mechanical types,
// layers, a coordinate box, pattern numbers, node numbers), by picking, from a stored set,
// a set file or the layer selection dialog, and combines it with the element selection of
// the current structure (add, intersect, delete, complement). Other dialogs open it nested
// through askselection, which journals the resulting selection. The command's own lines
// are its set actions: "#ewahldlg $v <n>" (the selection stored as set n, after the line of
// that selection), "#ewahldlg $o _1 <file>" (set file written), "$i _1 <file>" (read).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/markedfield.h"
#include "cpprout/framework/replaceask.h"
#include "cpprout/selection/commands.h"
#include "cpprout/selection/state.h"

namespace platform {
class Control;
class Dialog;
class Window;
}  // namespace platform

class CmdSelectelem : public CommandObject {
 public:
  ~CmdSelectelem() override;
  int32_t run(const char* line, int32_t show);
  void close() override;
  void setdefaults();
  void readcontrols();
  // Buttons.
  void clearpart();
  void partall();
  void partfromset(int32_t n);
  void readsetfile();
  void partpick();
  void partlayers();
  void showparamhint(int32_t radio);  // radio 0..7
  void getpartselection();
  void plotpart();
  void clearselection();
  void combine();
  void plotselection();
  void savetoset(int32_t n);
  void writesetfile();
  void help();
  // Counts shown in the two count texts.
  void showcounts();
  int32_t partcount() const;

  std::unique_ptr<platform::Dialog> dialog;  // dialog class DlgEwahl
  platform::Window* parent = nullptr;        // the hidden caller while nested
  int32_t savedrunning = 0;
  platform::Control* criterionradios[8] = {};
  platform::Control* combinationradios[4] = {};
  RealListField paramedit = nullptr;
  platform::Control* paramlabel = nullptr;
  platform::Control* partcounttext = nullptr;
  platform::Control* selectioncounttext = nullptr;

  int32_t combination = 1;  // 1 add, 2 intersection, 3 delete, 4 complement
  std::string paramtext;
  ReplaceAsk setask;  // the leave to replace the set file written
  std::vector<int32_t> part;  // part selection, element count + 1 flags
  int32_t criterion = 0;      // 0 none, 2 ID, 3 group, 4 type, 5 mech., 10 layer, 13 box, 14 pattern, 15 nodes

 private:
  // Runs a selection service with the part selection standing in for the element selection.
  template <class F>
  int32_t onpart(F service);
};

// Writes (direction 1) or reads the element set file of that name for the current
// structure, says what failed, and journals the done action ("$o" / "$i" with the name).
void elementsetfile(int32_t direction, std::string name);

// The command object, selectelemcmd, lives in the selection state (state.h).
