// The command defelem (code 1, dialog 204): defines single elements of the current
// structure by their node numbers, typed or picked in the graphics window, and overwrites
// an existing element when its ID is given again (defineelement.h).
//
// Journal lines (written while recording):
//   "#defelem _1 <element ID> <type> <mech type ID> <group ID> _2 <node list> "   Apply
//   "#defelem $u _1 <element ID> "   Undo: the last element, which has that ID, dropped
// The node list is one word: the numbers separated by commas. A replayed line overwrites
// an existing element without asking.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "cpprout/editing/state.h"
#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/markedfield.h"

class JournalRecord;

class CmdDefelem : public CommandObject {
 public:
  CmdDefelem();
  ~CmdDefelem() override;

  int32_t run(const char* line, int32_t show);
  void init();
  void readcontrols();
  void writecontrols();
  // "Apply" (1017) and the apply step of a pick (pickmode true) or a replayed line.
  void apply(bool pickmode);
  void selectnodes();     // "Select nodes" (1)
  void undo();            // "Undo" (1153)
  // A replayed "$u" line: drops the last element when it has the line's ID.
  void replayundo(JournalRecord& r);
  void showexisting();    // "Show existing element" (1670)
  void deleteelements();  // "Delete Elem" (1904)
  void newelement();      // "New " (1030)
  void nextid(int32_t id);  // "Next element ID" (1638), "Next group ID" (1683), "Next mech type ID" (1685)
  // The node selection buttons ("All" 1022, "S1".."S3" 1381-1383, "New node selection ->" 1174).
  void nodeselection(int32_t id);
  void nodelistchanged();  // the node list edit was changed by the user
  void help();
  void close() override;  // "Cancel" (2)
  // True (after the warning 63561) while "Select nodes" picks.
  bool stillpicking();
  // The new elements (since the initialisation) drawn together in colour 3 into "eltemp".
  void drawnewelements();
  // Hides the dialog without its highlights; the new elements join the plotted structure.
  void putaway();
  platform::Dialog* dialogwindow() const { return dialog.get(); }

  std::unique_ptr<platform::Dialog> dialog;  // dialog class DlgDigiElem
  IntField idedit = nullptr;                   // 1080
  IntField groupedit = nullptr;                // 1067
  IntField mechedit = nullptr;                 // 1027
  IntField typecombo = nullptr;                // 1003
  IntListField nodeedit = nullptr;             // 1065
  platform::Control* nodecountlabel = nullptr;  // 1172 selectable nodes
  platform::Control* undobutton = nullptr;     // 1153
  platform::Control* applybutton = nullptr;    // 1017

  int32_t runmode = 0;     // 0 interactive, 1 replay, 2 replay with the dialog shown
  int32_t structtype = 2;  // the current structure type at the last initialisation
  int32_t picking = 0;     // 1 while "Select nodes" picks
  int32_t elementid = 0;
  int32_t type = 40;
  int32_t mechtype = 0;
  int32_t group = 0;
  std::string nodetext;    // at most kNodeTextSize - 1 characters
  int32_t startcount = 0;  // element count at the last initialisation
};

// Characters of the node list field (and of its replayed word, plus the terminating zero).
inline constexpr int32_t kNodeTextSize = 200;
