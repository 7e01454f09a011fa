// The element check command (checkfe, dialog 152 "Check elements"): the user chooses one
// of the checks of the FE check engine (checkelements.h), its values, the selection set
// that receives the elements found and two options, and runs it on the selected elements
// of the current structure. Its journal line:
//   "#checkfe _1 <kind> <set> <plot> <correct> [<answers>] _2 <values> "
// values as a comma list; answers (written only when not 0) are the engine's answer bits
// of the session (kCheckDeclineTypes, kCheckKeepOrientation, kCheckSplitQuads). For kind
// 10 the values hold the ID of the start element the user picked.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/markedfield.h"
#include "cpprout/selection/state.h"

struct StructureContainer;

class CmdCheckfe : public CommandObject {
 public:
  CmdCheckfe();
  ~CmdCheckfe() override;

  int32_t run(const char* line, int32_t show);
  // "Apply": reads the controls (interactive), checks the values, journals and runs.
  void execute();
  // Check radios 1156 .. 1054 (kinds 1 .. 9): the kind and the label of its values.
  void choosekind(int32_t kind);
  // The element selection group (1022, 1381-1383, 1320, 1019, 1073, 1758) and "Plot new".
  void selection(int32_t id);
  void plotnew();
  void help();
  void close() override;
  // Writes kind, set, options and the values into the controls.
  void writecontrols();
  // Counts the selected elements of the current structure into text 1053.
  int32_t refreshcount();

  std::unique_ptr<platform::Dialog> dialog;  // dialog class DlgKontrfe
  platform::Control* kindradios[11] = {};    // in check-kind order
  platform::Control* setradios[3] = {};
  platform::Control* correctbox = nullptr;   // 1638
  RealListField valueedit = nullptr;         // 1168
  platform::Control* plotbox = nullptr;      // 1140
  platform::Control* groupedit = nullptr;    // 1025
  platform::Control* countlabel = nullptr;   // 1053
  platform::Control* valuelabel = nullptr;   // 1257

  int32_t runmode = 0;   // 0 interactive, 1 replay, 2 replay with the dialog shown
  int32_t pickflag = 0;  // 1 while this dialog's "Select graphically" picks
  char values[50] = {};  // the parameter text
  int32_t plot = 0;
  int32_t correct = 0;
  int32_t kind = 1;      // 1..11
  int32_t target = 1;    // 1..3
  int32_t answers = 0;   // answer bits of a replayed line

  // Kind 10's pick of the start element among the selected ones: its index, 0 for none.
  // Empty: the pick loop picks (tests put stand-ins here).
  std::function<int32_t(StructureContainer& s)> pickstart;
};

// The command object, checkfecmd, lives in the selection state (state.h).

// Handler of command 12.
int32_t checkfe(const char* line, int32_t show);
