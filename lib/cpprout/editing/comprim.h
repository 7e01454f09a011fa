// The command comprim (code 34, dialog 133 "Remove nodes which are close together"): merges
// the nodes of the current structure that lie within a tolerance of each other, shows such
// pairs, merges hand-picked pairs and removes the nodes no element uses.
//
// Journal lines (written only while recording):
//   "#comprim $k _1 <eps> "   Apply: nodes within eps merged (the only-selected switch
//                             follows the element selection, which journals itself)
//   "#comprim $p _1 <eps> "   Plot: the pairs within eps marked and drawn, nothing changed
// "Individual nodes" and "Single nodes" write no line.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "cpprout/editing/state.h"
#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/markedfield.h"

struct StructureContainer;

class CmdComprim : public CommandObject {
 public:
  CmdComprim();
  ~CmdComprim() override;

  int32_t run(const char* line, int32_t show);
  void apply();            // "Apply" (1): compress with the tolerance
  void plot();             // "Plot" (1140): show the pairs within the tolerance
  void individualnodes();  // "Individual nodes" (1017): merge picked pairs of nodes
  void singlenodes();      // "Single nodes" (1906): drop nodes without elements
  // The element selection group (1022, 1381-1383, 1019, 1123, 1320, 1758).
  void selection(int32_t id);
  void help();
  void close() override;
  // Counts the selected elements of the current structure into label 1053.
  int32_t refreshcount();
  // Shows the tolerance and the count.
  void writecontrols();
  // The kernel run behind "Individual nodes": each pair (kept node, dropped node; node
  // positions) merged, collapsed elements removed, then "Single nodes". Returns the number
  // of nodes removed.
  int32_t mergepairs(const int32_t* pairs, int32_t paircount);
  platform::Dialog* dialogwindow() const;  // dialog 133, null until created

  std::unique_ptr<platform::Dialog> dialog;  // dialog class pktkodlg
  platform::Control* groupedit = nullptr;   // 1025 group IDs
  RealField epsedit = nullptr;              // 1658 tolerance
  platform::Control* countlabel = nullptr;  // 1053 number of selected elements

  int32_t runmode = 0;    // 0 interactive, 1 replay, 2 replay with the dialog shown
  float tolerance = 0.0f;
  int32_t pickflag = 0;   // 1 while "Select graphically" picks

  // The pick of one pair of nodes among the flagged nodes (node selection flags > 0) of
  // the structure: the positions go to picked[0] (kept) and picked[1] (merged into it);
  // the result is the number picked, fewer than 2 ends the merging. Empty: the pick loop
  // of the selection subsystem picks (tests put stand-ins here).
  std::function<int32_t(StructureContainer& s, int32_t picked[2])> picknodepair;
};

// The command object, comprimcmd, lives in the editing state (state.h).

// Handler of command 34.
int32_t comprim(const char* line, int32_t show);

// Connects the editing kernels' hooks to the cursor and the drawing layer.
void installeditinghooks();

