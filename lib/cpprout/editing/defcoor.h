// The command defcoor (code 8, dialog 156 "Define local coordinate system"): defines,
// rotates, deletes and shows the local coordinate systems of the model (the table of the
// structure files, model/coorsys.h). A system comes from a kind and three fix points (node
// IDs or coordinates: the origin, a point on the x axis, a point in the x-y plane);
// boundary systems come one per selected node along the boundary curve through them.
//
// Kinds: 1 Cartesian, 2 cylindrical, 3 spherical, 4 toroidal, 5 cylindrical with its axis
// through P1 and P2; 7 boundary systems (numbered node ID + increment, z along the "Z
// direction"); 11, 12, 13 the systems of the number range turned about their own x, y or
// z axis by the angle (degrees).
//
// Journal lines (written while recording):
//   "#defcoor _1 <number> <kind> <increment> <angle> _2 <P1>
//    _3 <P2> _4 <P3> _5 <Z direction> _6 <ID text> "   Apply; the texts with commas for
//                                                       blanks, an empty one as nothing
//   "#defcoor \xa7p _6 <ID text> "                      Plot (the marker is the byte 0xA7)
//   "#defcoor $d _6 <ID text> "                         Delete
// The angle is written with the digits that read back as the same float.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "cpprout/editing/state.h"
#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/markedfield.h"

inline constexpr size_t kCoorText = 79;  // characters of a fix point or direction text
inline constexpr size_t kCoorIdText = 29;
inline constexpr int32_t kCoorKinds[9] = {1, 2, 3, 4, 5, 7, 11, 12, 13};
// The byte that marks the Plot line (a section sign in the code page of the old files).
inline constexpr char kPlotMarker = '\xa7';
// The start of the Plot line: the marker and the action letter.
inline constexpr const char* kPlotLine = "\xa7p _6 ";

// The systems numbered first..last of a number range text: "" all (with the global axes),
// "n" one, "a b" a to b; a first number below 0 counts as 0, and 0 adds the global axes.
struct CoorRange {
  int32_t first = 0, last = 0;
  bool all = false;
  bool global = false;
};
CoorRange coorrange(const std::string& text);

class CmdDefcoor : public CommandObject {
 public:
  CmdDefcoor();
  ~CmdDefcoor() override;

  int32_t run(const char* line, int32_t show);
  void init();
  void readcontrols();
  void writecontrols();
  void apply();                // "Apply" (1)
  void deletesystems();        // "Delete" (1186)
  void plot();                 // "Plot" (1140)
  void newid();                // "New ID" (1823)
  void graphically(int32_t k);  // "Grahically" beside P1 + k (1287..1289)
  void nodeselection(int32_t id);  // "Node selection ->" (1323), "Select grahically" (1019)
  void help();
  void close() override;  // "Cancel" (2)
  platform::Dialog* dialogwindow() const { return dialog.get(); }

  // The number of defined systems, shown in its label.
  int32_t showdefined();
  // Draws the axes of the systems an Apply concerned.
  void plotapplied();

  std::unique_ptr<platform::Dialog> dialog;  // dialog class DlgKoor
  platform::Control* kindradios[9] = {};
  IntListField numberedit = nullptr;           // 1216 number or number range
  RealField rotateedit = nullptr;              // 1342
  RealListField pointedits[3] = {};            // 1209, 1211, 1213
  IntField incrementedit = nullptr;            // 1237
  RealListField zdiredit = nullptr;            // 1241
  platform::Control* nodecountlabel = nullptr;  // 1679
  platform::Control* definedlabel = nullptr;   // 1534
  RealField lengthedit = nullptr;              // 1474

  int32_t runmode = 0;  // 0 interactive, 1 replay, 2 replay with the dialog shown
  int32_t structtype = 0;
  std::string points[3];
  std::string zdirection;
  int32_t increment = 0;
  std::string idtext;
  float angle = 0;
  float axislength = 0.7f;
  int32_t kind = 1;
  int32_t number = 0;
  int32_t pickflag = 0;
};
