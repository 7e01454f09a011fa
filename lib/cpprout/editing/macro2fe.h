// The command macro2fe (code 26, dialog 265): copies the selected elements of the current
// structure with the nodes they use into the other structure (macro -> FE or FE -> macro),
// replacing it or appended to it with coincident nodes merged. The current structure
// stays current.
//
// Journal line (written by Apply while recording; the selection journals itself before):
//   "#macro2fe _1 <append 0|1> "
#pragma once
#include <cstdint>
#include <memory>

#include "cpprout/editing/state.h"
#include "cpprout/framework/commandobject.h"

// Copies the selected elements of the structure of type source (1 or 2) with their nodes
// into the other structure: without append the target is replaced (an exact copy of rows,
// IDs, node IDs, coordinates, colours, layers and selection when every element is
// selected), with append they are added with new IDs where theirs clash and coincident
// nodes merged. Returns the target's element count.
int32_t copytootherstructure(int32_t source, int32_t append);

class CmdMacro2fe : public CommandObject {
 public:
  CmdMacro2fe();
  ~CmdMacro2fe() override;

  int32_t run(const char* line, int32_t show);
  void init();
  void apply();  // "Apply" (1)
  // The selection buttons (1022, 1381-1383, 1019, 1040, 1320, 1758 "Plot").
  void selection(int32_t id);
  void help();
  void close() override;  // "Cancel" (2), the dispatcher and the end of Apply
  platform::Dialog* dialogwindow() const { return dialog.get(); }

  std::unique_ptr<platform::Dialog> dialog;  // dialog class DlgMak2FE
  platform::Control* groupedit = nullptr;    // 1025
  platform::Control* countlabel = nullptr;   // 1053
  platform::Control* appendbox = nullptr;    // 1087 "Append"

  int32_t runmode = 0;  // 0 interactive, 1 replay, 2 replay with the dialog shown
  int32_t pickflag = 0;
  int32_t append = 0;
};
