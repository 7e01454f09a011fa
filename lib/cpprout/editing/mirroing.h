// The command mirroing (code 27, dialog 263 "Element mirroring on a plane"): the selected
// elements of the current structure get their mirror images at a plane x, y or z = const
// or the plane through three nodes (mirror.h). The new elements stay pending: "Undo" takes
// them back, the next action of the dialog (a selection, "Graphically", Apply, close)
// accepts them. Node IDs become node positions; the load tables follow.
//
// Journal lines (written while recording, after the work; the selection journals itself
// before):
//   "#mirroing _1 <plane 1 x, 2 y, 3 z, 4 three nodes> <group mode> <group increment>
//      <group value> _2 <x> <y> <z> _3 <n1,n2,n3> "   Apply
//   "#mirroing $u "                                    Undo
// Group mode 0 keeps the source's group ID, 1 adds the increment, 2 sets the value. A
// replayed line makes its result final; a "$u" line right after takes it back.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "cpprout/editing/state.h"
#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/markedfield.h"
#include "cpprout/model/structure.h"

inline constexpr size_t kMirrorNodeText = 49;

class CmdMirroing : public CommandObject {
 public:
  CmdMirroing();
  ~CmdMirroing() override;

  int32_t run(const char* line, int32_t show);
  void prepare();
  void readcontrols();
  void writecontrols();
  void apply();        // "Apply" (1)
  void undo();         // "Undo" (1833)
  void accept();       // makes the pending result final
  void graphically();  // "Graphically" (1289): the three plane nodes
  // The element selection buttons (1022, 1321 with edit 1025, 1381-1383, 1019, 1040, 1758).
  void selection(int32_t id);
  void help();
  void close() override;  // "Cancel" (2)
  platform::Dialog* dialogwindow() const { return dialog.get(); }

  std::unique_ptr<platform::Dialog> dialog;  // dialog class DlgSpiegeln
  platform::Control* planeradios[4] = {};    // 1222, 1223, 1224, 1065
  RealField valueedits[3] = {};              // 1413, 1414, 1415
  IntListField nodeedit = nullptr;           // 1017
  platform::Control* groupradios[3] = {};    // 1287, 1002, 1288
  IntField incrementedit = nullptr;            // 1669
  IntField groupvalueedit = nullptr;            // 1347
  platform::Control* groupedit = nullptr;    // 1025
  platform::Control* countlabel = nullptr;   // 1053
  platform::Control* undobutton = nullptr;   // 1833

  int32_t runmode = 0;  // 0 interactive, 1 replay, 2 replay with the dialog shown
  int32_t startnodes = 0;
  int32_t startelems = 0;
  std::string nodetext;
  int32_t groupincrement = 0;
  int32_t groupvalue = 0;
  int32_t plane = 0;
  int32_t groupmode = 0;
  float value[3] = {};
  int32_t pickflag = 0;

  // The pending result of the last replayed line and the counts its accept left, for a
  // "$u" line right after.
  struct ReplayUndo {
    int32_t type = 0, startnodes = 0, startelems = 0, elemcount = 0, nodecount = 0;
  };
  std::optional<ReplayUndo> replayundo;
};
