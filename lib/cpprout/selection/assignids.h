// The ID assignment command (assignids, dialog 144 "Assignments of IDs"): group IDs,
// mechanical type IDs, colour indices and layer IDs of the selected elements of the current
// structure. Its line holds the ten values of IdAssignment in order:
//   "#assignids _1 <group on> <group> <mech on> <mech> <colour on> <colour> <layer on>
//    <layer> <mode> <ix1> "
#pragma once
#include <cstdint>
#include <memory>

#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/markedfield.h"
#include "cpprout/selection/idassignment.h"
#include "cpprout/selection/state.h"

class CmdAssignids : public CommandObject {
 public:
  ~CmdAssignids() override;
  int32_t run(const char* line, int32_t show);
  void close() override;
  void reset();
  void execute();
  void readcontrols();
  void writecontrols();
  // A button or check box of the dialog by control id.
  void command(int32_t id);

  std::unique_ptr<platform::Dialog> dialog;  // dialog class DlgGruppe
  platform::Control* moderadios[7] = {};
  platform::Control* groupbox = nullptr;
  platform::Control* mechbox = nullptr;
  platform::Control* colourbox = nullptr;
  platform::Control* layerbox = nullptr;
  IntField groupedit = nullptr;
  IntField mechedit = nullptr;
  IntField colouredit = nullptr;
  IntField layeredit = nullptr;
  IntField ix1edit = nullptr;
  IntListField groupidedit = nullptr;        // group IDs of the selection button
  platform::Control* counttext = nullptr;
  int32_t runmode = 0;  // 0 interactive, 1 replay, 2 replay with the dialog shown
  int32_t picking = 0;
  IdAssignment values{};
  // What the command itself last put into the group, mechanical type, colour and layer
  // edits: a different number there was typed by the user.
  int32_t shown[4] = {};
};

// The command object, assignidscmd, lives in the selection state (state.h).

// Command 13.
int32_t assignids(const char* line, int32_t show);
