// The pick-mode dialog (183 "Type of selection", modal): the kind of pick when a picker
// leaves the choice to the user, and the size of the search box of node picks.
#pragma once
#include <cstdint>
#include <memory>

#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/markedfield.h"
#include "cpprout/selection/state.h"

class CmdDigi : public CommandObject {
 public:
  ~CmdDigi() override;
  // Shows the dialog and waits for "Apply" or "Cancel"; the chosen mode, 0 when cancelled.
  int32_t choose();
  void init();   // radios and edits from pickdialogchoice and pickboxsize
  void apply();  // "Apply"
  void close() override;  // "Cancel"

  std::unique_ptr<platform::Dialog> dialog;  // dialog class DlgDigi
  platform::Control* radios[4] = {};  // 1 node, several nodes, rectangle, polygon
  IntField boxedits[2] = {};
  int32_t answer = -1;  // -1 while the dialog is open
  int32_t mode = 0;
};

// The command object, digicmd, lives in the selection state (state.h).
// The modes of the four radios.
inline constexpr int32_t kPickModes[4] = {14, 13, 12, 11};

// The count a picker (pickloop.h) returned, as the commands that start picks take it: a
// pick started while another still runs (kPickBusy) is warned (63561) and picked nothing.
int32_t pickedcount(int32_t picked);
