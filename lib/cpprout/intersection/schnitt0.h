// The command intersection (code 28, dialog 173 "Intersection nodes on regular surfaces"):
// for every selected node of the current structure the line through the node, along a
// given direction or along the surface normal, is intersected with a plane, a cylinder, a
// sphere, a cone or a torus (the surface routines of schnitt.h). The points found become
// new nodes, each with a one-node element (type 1) in the group of the dialog, or they
// replace the coordinates of their nodes.
//
// The last application stays pending until the next action of the dialog (Apply, a
// selection or pick, Cancel, or the start of another dialog command) accepts it; "Undo"
// takes it back. After every Apply the node selection is cleared.
//
// Journal lines (written while recording; the node selection journals itself before):
//   "#intersection _1 <kind> <direction mode> <group ID> <storing mode> _2 <R1> <R2>
//     _3 <P1> _4 <P2> " and, continued on a second line, " _5 <P3> _6 <direction> "
//   kind 1 plane, 2 cylinder (2 points), 3 cylinder (3 points), 4 sphere, 5 cone, 6 torus,
//   0 nothing at all; direction mode 0 "Normal", 1 "2 Nodes"; storing mode 1 (or more)
//   new nodes, 0 overwrite, negative: points computed and drawn, nothing stored. Point texts
//   are three numbers separated by commas or one node ID; the direction text is two node
//   positions (the vector from the first to the second), one to three vector components,
//   or empty. An empty text is written as "_" and every text missing from a line is empty.
//   "#intersection $u "   Undo: takes back the application replayed just before it.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/markedfield.h"

// Arguments of intersectstruct.
struct IntersectStruct {
  int32_t type = 2;              // 2 the FE structure, any other the macro structure
  int32_t kind = 0;              // 1 plane .. 6 torus; 0 nothing; another computes no point
  std::string p1, p2, p3;        // point texts
  std::string direction;         // direction text
  float r1 = 0, r2 = 0;
  int32_t storing = 1;           // 1 or more new nodes, 0 overwrite, negative nothing stored
  int32_t group = 0;             // group ID of the new one-node elements
  int32_t draw = 0;              // 1: the points into the display list "m_temp"
  int32_t normal = 0;            // 1: lines along the surface normal, direction text unused
};
enum class IntersectStatus {
  done,     // computed: count points kept and stored (count may be 0); message 63361
  nothing,  // nothing to do: kind 0, no selected node, an invalid pair of direction nodes
  failed,   // invalid points, radii or direction, or a surface routine failed; message 63362
};
struct IntersectResult {
  IntersectStatus status = IntersectStatus::nothing;
  int32_t count = 0;
};
// The driver: reads the texts against the container's nodes, intersects the lines of the
// selected nodes, stores the points and reports by message (63361 the count, 63362 the
// failure). A pair of direction positions below 1, above the node count or equal computes
// nothing, silently.
IntersectResult intersectstruct(const IntersectStruct& args);
// The count points (1-based list) as new nodes of the structure of type (2 FE, else
// macro), each with a one-node element: element IDs follow the largest element ID, node
// IDs the largest node ID; the IDs already there stay as they are.
void storeintersectionnodes(int32_t type, const float* points, int32_t count, int32_t group);

class CmdIntersection : public CommandObject {
 public:
  CmdIntersection();
  ~CmdIntersection() override;

  int32_t run(const char* line, int32_t show);
  void setdefaults();
  void readcontrols();
  void writecontrols();
  void execute();         // "Apply" (1)
  void commit();          // makes the pending application final
  void undo();            // "Undo" (1833)
  void close() override;  // "Cancel" (2), and the shell before another dialog command
  void help();            // "Help" (1274)
  void pickpoint(int32_t i);  // "Graphical" beside P1, P2, P3 (1287, 1288, 1289)
  void pickdirection();   // "Graphically" of the direction (1017): two node positions
  // "Select graphically" (1019), "New selection ->" (1323), "Plot" (1767).
  void nodeselection(int32_t id);
  // The node selection of the current structure cleared, the count shows 0.
  void clearselection();
  // A button by control id.
  void command(int32_t id);
  platform::Dialog* dialogwindow() const { return dialog.get(); }

  std::unique_ptr<platform::Dialog> dialog;  // dialog class DlgSchnitt
  platform::Control* surfacebuttons[6] = {};  // 1351, 1352, 1353, 1226, 1354, 1227
  platform::Control* directionbuttons[2] = {};  // 1638 "Normal", 1290 "2 Nodes"
  platform::Control* storingbuttons[2] = {};  // 1365 "Overwrite nodes", 1064 "As new nodes"
  RealListField pointedits[3] = {};           // 1356, 1357, 1358
  RealField radiusedits[2] = {};              // 1010, 1016
  RealListField directionedit = nullptr;       // 1344
  IntField groupedit = nullptr;                // 1067
  platform::Control* counttext = nullptr;      // 1172
  platform::Control* undobutton = nullptr;     // 1833

  int32_t runmode = 0;  // 0 interactive, 1 replay, 2 replay with the dialog shown
  std::string points[3];
  std::string direction;
  float r1 = 0, r2 = 0;
  int32_t directionmode = 0;  // 0 "Normal", 1 "2 Nodes"
  int32_t kind = 0;
  int32_t group = 0;
  int32_t storing = 0;  // 0 overwrite, 1 new nodes
  // The undo state: the counts before the last application and, for an overwriting one,
  // all node coordinates before it (slot 0 included). An application is pending while the
  // element count exceeds the saved one or coordinates are saved.
  struct UndoState {
    int32_t elemcount = 0, nodecount = 0;
    std::vector<float> coords;
  };
  UndoState saved;
  // What a "$u" line right after a replayed application takes back: the structure type,
  // the counts the application left and its undo state.
  struct ReplayUndo {
    int32_t type = 0;
    int32_t elemcount = 0, nodecount = 0;
    UndoState saved;
  };
  std::optional<ReplayUndo> replayundo;

 private:
  bool pending() const;
  // The values of a replayed application line, read before the command's defaults are set.
  struct Replayed {
    int32_t kind = 0, directionmode = 0, group = 0, storing = 0;
    float r1 = 0, r2 = 0;
    std::string texts[4];  // P1, P2, P3, direction
  };
  // A replayed application line; refused when its kind or direction mode is none.
  void replay(const char* line, const Replayed& v);
  void undoreplayed(const char* line);
  void journal() const;
};

// The command object, intersectioncmd, lives in the intersection state (state.h); its
// handler is in commands.h.
