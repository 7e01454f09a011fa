// The command deleteelem (code 22, dialog 246 "Delete elements"): deletes the selected
// elements of the current structure. Nodes that no element uses any more are removed, or
// kept ("Keep") each with a new one-node element in a group. One level of Undo brings the
// structure back as it was before the last deletion, with every per-element and per-node
// array (colours, layers, stored sets, subdivision records). The dialog also runs as a
// nested step of the element and node definition dialogs ("Delete Elem").
//
// Journal lines (written while recording; the selection journals itself before):
//   "#deleteelem _1 <group for kept nodes> <keep 0|1> "   Apply
//   "#deleteelem $u "                                    Undo of the deletion before
// A replayed deletion keeps its Undo copy for a following "$u" line, so that a session
// with an Undo replays to the same structure.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "cpprout/editing/state.h"
#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/markedfield.h"
#include "cpprout/model/structure.h"

// What Undo restores: the whole container of the structure type as it was before the
// deletion, and the plotted set of that time.
struct DeletionUndo {
  int32_t type = 0;
  StructureContainer structure;
  std::vector<int32_t> plotted;
  int32_t plottedcount = 0;
};

class CmdDeleteelem : public CommandObject {
 public:
  CmdDeleteelem();
  ~CmdDeleteelem() override;

  int32_t run(const char* line, int32_t show);
  void init();
  void readcontrols();
  void writecontrols();
  void apply();   // "Apply" (1)
  void undo();    // "Undo" (1833)
  // The selection buttons (1022, 1381-1383, 1019, 1040, 1320, 1017 "Node elements", 1758
  // "Plot").
  void selection(int32_t id);
  void help();
  void close() override;  // "Cancel" (2)
  // The deletion of the selected elements, kept nodes in group keepgroup (0: removed).
  void deleteselected(int32_t keepgroup);
  void freeundo();
  platform::Dialog* dialogwindow() const { return dialog.get(); }

  std::unique_ptr<platform::Dialog> dialog;  // dialog class ELoesche
  platform::Window* caller = nullptr;         // the calling dialog of a nested run
  platform::Control* groupedit = nullptr;     // 1025 group IDs of the selection
  platform::Control* countlabel = nullptr;    // 1053
  IntField keepgroupedit = nullptr;            // 1067 group ID of kept nodes
  platform::Control* keepbox = nullptr;       // 1065 "Keep"
  platform::Control* undobutton = nullptr;    // 1833

  int32_t runmode = 0;  // 0 interactive, 1 replay, 2 replay with the dialog shown
  int32_t keep = 1;
  int32_t group = 0;
  int32_t pickflag = 0;       // 1 while the graphic selection runs
  int32_t selectionmade = 0;  // a selection action of this dialog ran since the last deletion
  std::optional<DeletionUndo> undocopy;
};
