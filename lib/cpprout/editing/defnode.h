// The command defnode (code 7, dialog 261 "Define new nodes / Change node coordinates"):
// new nodes of the current structure, each with a one-node element (type 1) in the group
// of the dialog, from typed coordinates (optionally in a coordinate system), from an even
// division between picked pairs of nodes, or from clicks onto a straight line, a circle or
// a plane through picked nodes; and new coordinates for an existing node ("Assign").
//
// Journal lines (written while recording; the click modes and "Assign" write none):
//   "#defnode $e _1 <group> <committed node count> <coordinate system> _2 <x,y,z> "
//   "#defnode $g _1 <pairs> <m> <coordinate system> <group> <committed node count> _2
//      <a b> <a b> ... "   (at most 20 pairs; after 10 pairs the line goes on in the next)
//   "#defnode $u _1 <node count> <element count> "   Undo: the structure cut back to them
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "cpprout/editing/state.h"
#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/markedfield.h"

// --- The geometry of the modes (pure functions) ------------------------------------------
// Points j = 1..m at a + j (b - a) / (m + 1) into out (1-based, room for m + 1 points);
// with a coordinate system (not 0) the points are spaced evenly in its local coordinates.
// False (nothing written) when the system is not defined.
bool dividepoints(const float* a, const float* b, int32_t m, int32_t coordsys, float* out);
// The parameter t of a click q on the line through the window points a and b, measured
// from a (1 at b, beyond the ends outside 0..1); false when a and b lie closer than 2
// pixels (|dx| + |dy|). Window points: x, y with y counted upward.
bool lineclickparameter(const int32_t a[2], const int32_t b[2], const int32_t q[2], float& t);
// The circle guide as 17 window points (x, y pairs; the 16th ends where the first began):
// the segment k (1..16) whose foot point of the click q lies nearest to it, the first on
// ties, with the parameter s of that foot on it. A segment whose end points are not both in
// the window (x + y above 0) or whose foot lies before 0.001 or after 1.001 takes no
// click. 0 when no segment takes it.
int32_t circleclicksegment(const int32_t* points17, const int32_t q[2], float& s);
// The plane guide through the window points p0, p1 and pl: the parameters u along p0 -> p1
// and w along p0 -> pl of a click q; false when a point is not inside the window (x or y
// not above 0) or the spanning vectors are nearly parallel (|det| below 10).
bool planeclickparameters(const int32_t p0[2], const int32_t p1[2], const int32_t pl[2], const int32_t q[2],
                          float& u, float& w);

inline constexpr int32_t kNodeHistory = 15;   // typed node texts remembered
inline constexpr size_t kDefnodeText = 59;    // characters of a node or coordinates text
inline constexpr int32_t kJournalPairs = 20;  // pairs of one division written to the journal

class CmdDefnode : public CommandObject {
 public:
  CmdDefnode();
  ~CmdDefnode() override;

  int32_t run(const char* line, int32_t show);
  void init();
  void readcontrols();
  void writecontrols();
  // Accepts what the actions added since the last commit: the new elements join the
  // picture and Undo no longer reaches them.
  void commit();
  void individualnode();  // "Individual node x y z =" (1287)
  void divide();          // "Divide straight line m =" (1002)
  void straightline();    // "Straight line: ..." (1288)
  void circle();          // "Circle: ..." (1289)
  void plane();           // "Plane: ..." (1351)
  void graphically();     // "Graphically" (1019)
  void assign();          // "Assign" (1882)
  void undo();            // "Undo" (1153)
  void deleteelements();  // "Delete Elem" (1904)
  void help();
  void close() override;  // "Cancel" (2)
  platform::Dialog* dialogwindow() const { return dialog.get(); }

  // One node at the coordinates of text (x y z, missing ones 0) in the dialog's system;
  // false when none reads or the system is not defined.
  bool createnode(const std::string& text);
  // m new nodes evenly between nodes a and b (positions); false for a pair outside the
  // node table or an undefined system.
  bool dividepair(int32_t a, int32_t b);
  // Room for count new nodes with their point elements: memory, node count and element
  // IDs (refused with 65224 or 65223 otherwise).
  bool roomfordivisions(int64_t count);
  // Appends one node with its point element (global coordinates).
  void addnode(const float* xyz);
  // The end of a click mode: no pick runs any more, Undo as far as nodes were added.
  void endclicks();
  // True (after the warning 63561) while a pick of this command runs.
  bool stillpicking();
  // The action may start: interactive and no pick running.
  bool mayact();

  std::unique_ptr<platform::Dialog> dialog;  // dialog class DlgKnoten
  IntField coorscombo = nullptr;             // 1229
  RealListField nodecombo = nullptr;         // 1246 typed coordinates with their history
  IntField divedit = nullptr;                // 1662
  IntField groupedit = nullptr;              // 1067
  platform::Control* undobutton = nullptr;   // 1153
  IntField nodeidedit = nullptr;             // 1000
  RealListField coordsedit = nullptr;        // 1239

  int32_t runmode = 0;  // 0 interactive, 1 replay, 2 replay with the dialog shown
  int32_t picking = 0;
  int32_t coordsys = 0;
  int32_t divisions = 0;
  int32_t group = 1;
  int32_t committednodes = 0;
  int32_t committedelems = 0;
  std::string nodetext;
  int32_t nodeid = 0;
  std::string coordstext;
  std::string history[kNodeHistory];
};
