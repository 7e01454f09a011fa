// The command netzentz (code 62, dialog 290 "Local net refinement / smoothing"): refines
// (refinemesh.h) or smooths (undistort.h) the selected triangles and quadrilaterals of the
// current structure. The last action stays pending until the next action of the dialog
// (a selection, the next Refinement or Smoothing, close) accepts it; "Undo" takes it back.
//
// Journal lines (written while recording; the selection journals itself before):
//   "#netzentz $v _1 <boundary-edge rule 0..3> <min corner angle> "   Refinement
//   "#netzentz $e _1 <boundary-edge rule 0..3> <min corner angle> "   Smoothing
//   "#netzentz $u "                                                   Undo
// The length factor of Smoothing is not in the line: a replay smooths with the factor the
// command holds (0.2 unless the dialog changed it in this run). A replayed line makes its
// result final at once; it keeps what an Undo would have left for a "$u" line after it.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "cpprout/editing/state.h"
#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/markedfield.h"
#include "cpprout/model/structure.h"

class CmdNetzentz : public CommandObject {
 public:
  CmdNetzentz();
  ~CmdNetzentz() override;

  int32_t run(const char* line, int32_t show);
  void init();
  void readcontrols();
  void writecontrols();
  // Makes the pending result final: replaced parents deleted, Undo disabled.
  void commit();
  void refinement();  // "Refinement" (1)
  void smoothing();   // "Smoothing" (1017)
  void undo();        // "Undo" (1833)
  // The selection buttons (1022, 1321 with edit 1025, 1381-1383, 1019, 1040, 1758 "Plot").
  void selection(int32_t id);
  void help();
  void close() override;  // "Cancel" (2)
  // The line of Refinement ('v') or Smoothing ('e') while recording.
  void journal(char action);
  // Interactively the element selection is cleared and the count shows 0.
  void clearselection();
  platform::Dialog* dialogwindow() const { return dialog.get(); }

  std::unique_ptr<platform::Dialog> dialog;  // dialog class DlgNetz
  platform::Control* ruleradios[4] = {};     // 1287, 1002, 1288, 1289
  platform::Control* groupedit = nullptr;    // 1025
  platform::Control* countlabel = nullptr;   // 1053
  IntField angleedit = nullptr;              // 1457
  RealField factoredit = nullptr;            // 1000
  platform::Control* undobutton = nullptr;   // 1833

  int32_t runmode = 0;  // 0 interactive, 1 replay, 2 replay with the dialog shown
  int32_t rule = 0;     // boundary-edge rule (refinemesh.h)
  int32_t angle = 30;   // minimum corner angle of Smoothing, degrees
  float factor = 0.2f;  // min/max edge length factor of Smoothing
  int32_t pickflag = 0;
  int32_t committednodes = 0;
  int32_t committedelems = 0;
  // The coordinates before the last Smoothing (empty: none).
  std::vector<float> undocoords;
  // What an Undo after the last replayed line leaves, and the counts that line left: a
  // "$u" line restores it while the structure still has them.
  struct ReplayUndo {
    StructureContainer structure;
    int32_t type = 0, elemcount = 0, nodecount = 0;
  };
  std::optional<ReplayUndo> replayundo;
  // A replayed "$u" line.
  void undoreplayed(const char* line);
};
