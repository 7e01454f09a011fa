// The command smooth (code 35, dialog 157 "Shift nodes on a regular surface"): moves the
// selected nodes of the current structure, or the nodes of the selected elements, onto a
// coordinate plane, a cylinder, a sphere, a torus or a cone (shiftnodes.h). The move stays
// pending: Applies on a selection made without accepting add up, "Undo" gives back the
// coordinates from before the first of them, and the next selection action, the cone pick
// or close accepts it. Apply clears the selection; an Apply that finds no node moves
// nothing and writes no line.
//
// Journal lines (written while recording; the selection journals itself before):
//   "#smooth _1 <surface kind> <coordinate system> <maximum distance> _2 <parameters>
//      _3 <node set 1 nodes of elements, 0 node selection> "
//   followed, when fewer than 30 elements (node set 1) or nodes (node set 0) are selected,
//   by the continuation " _4 <count> <index> <index> ... " that replaces that selection;
//   an Apply that adds to a pending move carries " _5 0" after its node set
//   "#smooth $u "   Undo of the pending move
// The parameters are the value (x, y, z or r), or for the cone the two node numbers
// "n1,n2". A replayed Apply keeps its move for the next lines: one with "_5 0" adds to it,
// a "$u" line right after takes it back.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cpprout/editing/state.h"
#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/markedfield.h"

inline constexpr size_t kSmoothParams = 29;    // characters of the parameter text
inline constexpr int32_t kSmoothListed = 30;   // selections below this size are written out

class CmdSmooth : public CommandObject {
 public:
  CmdSmooth();
  ~CmdSmooth() override;

  int32_t run(const char* line, int32_t show);
  void prepare();
  void readcontrols();
  void writecontrols();
  void apply();  // "Apply" (1)
  void undo();   // "Undo" (1833)
  // Makes the pending move final: the coordinate copy goes, the picture is replotted.
  void accept();
  void surfacechosen(int32_t id);  // a surface radio (1222..1228): the parameter label
  void cone();                     // "Graphically" of the cone (1017)
  // The node and element selection buttons and the two node-set boxes.
  void selection(int32_t id);
  void help();
  void close() override;  // "Cancel" (2)
  platform::Dialog* dialogwindow() const { return dialog.get(); }

  std::unique_ptr<platform::Dialog> dialog;  // dialog class DlgSmooth
  platform::Control* surfaceradios[7] = {};  // 1222..1228
  platform::Control* paramlabel = nullptr;   // 1249
  RealListField paramedit = nullptr;         // 1789
  IntField coorscombo = nullptr;             // 1229
  RealField maxedit = nullptr;               // 1054
  platform::Control* nodesetboxes[2] = {};   // 1107 "Node selection only", 1005 "All nodes of elements"
  platform::Control* nodelabel = nullptr;    // 1172
  platform::Control* groupedit = nullptr;    // 1025
  platform::Control* elemlabel = nullptr;    // 1053
  platform::Control* undobutton = nullptr;   // 1833

  int32_t runmode = 0;  // 0 interactive, 1 replay, 2 replay with the dialog shown
  std::vector<float> coordcopy;  // the coordinates before the pending move; empty: none
  float maxdistance = 0;
  std::string params;
  int32_t coordsys = 0;
  int32_t kind = 0;
  int32_t nodeset = 1;
  int32_t pickflag = 0;
  // The coordinates before the move of the last replayed Apply, kept for a "$u" line or an
  // Apply that adds to it, with the structure type.
  std::vector<float> replaycopy;
  int32_t replaytype = 0;

 private:
  void journal(bool adds);
  void showcounts();
  bool undoreplayed();
};
