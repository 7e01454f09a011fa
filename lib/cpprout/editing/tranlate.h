// The command tranlate (code 9, dialog 260 "3D-Extension / Translation"): the selected
// lines, triangles and quadrilaterals of the current structure extended into volume
// elements through a list of layer thicknesses, or the selected elements copied once or
// several times along a direction or from one coordinate system into another, or only the
// selected nodes moved (extrude.h). The result stays pending: "Undo" takes it back, and
// the next action of the dialog (a selection, a group radio, OK, close) accepts it; then
// the source elements marked for replacement go, and with them their free nodes, and
// coincident nodes are merged.
//
// Journal lines (written while recording, by an OK that did its work; the selection
// journals itself before):
//   "#tranlate _1 <mode> <coordinate system> <keep> <group value> <group increment>
//      <first distance> <direction> <group mode> <target> _2 <distances> _3 <vector>
//      _4 <CS1> <CS2> "   with " _5 <factors>" before the end when scale factors are typed
//   "#tranlate $u "       Undo of the pending result
// Mode 1 3D extension, 2 translation; direction 1 node normals, 2 vector, 3 CS1->CS2,
// 4, 5, 6 the x, y, z axis; group mode 1 source group, 2 source group + increment, 3 the
// group value; target 1 elements, 2 only nodes. Lists are written with commas for blanks.
// A replayed line makes its result final; a "$u" line right after takes it back.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cpprout/editing/extrude.h"
#include "cpprout/editing/state.h"
#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/markedfield.h"
#include "cpprout/model/structure.h"

class JournalFields;

inline constexpr size_t kTranlateText = 79;

class CmdTranlate : public CommandObject {
 public:
  CmdTranlate();
  ~CmdTranlate() override;

  int32_t run(const char* line, int32_t show);
  void prepare();
  void readcontrols();
  void writecontrols();
  void apply();    // "OK" (1)
  bool execute();  // the work of OK and of a replayed line; false when refused
  void undo();     // "Undo" (1833)
  void accept();   // makes the pending result final
  // The radio buttons of mode (1289, 1290), group mode (1291, 1079, 1347), target (1754,
  // 1755) and direction (1002, 1288, 1239, 1287, 1966, 1967).
  void radio(int32_t id);
  // The element and node selection buttons.
  void selection(int32_t id);
  void help();
  void close() override;  // "Cancel" (2)
  platform::Dialog* dialogwindow() const { return dialog.get(); }
  // The settings as the geometry routines take them.
  ExtrudeSettings settings() const;

  std::unique_ptr<platform::Dialog> dialog;  // dialog class Dlg3DErw
  platform::Control* moderadios[2] = {};     // 1289, 1290
  RealListField distedit = nullptr;          // 1657
  RealField firstedit = nullptr;             // 1757
  RealListField factoredit = nullptr;        // 1549
  platform::Control* keepbox = nullptr;      // 1676
  platform::Control* directionradios[6] = {};  // 1002, 1288, 1239, 1287, 1966, 1967
  RealListField vectoredit = nullptr;        // 1659
  IntField coorscombo = nullptr;             // 1229
  IntField cscombos[2] = {};                 // 1949, 1950
  platform::Control* groupradios[3] = {};    // 1291, 1079, 1347
  IntField incrementedit = nullptr;            // 1669
  IntField groupvalueedit = nullptr;            // 1084
  platform::Control* targetradios[2] = {};   // 1754, 1755
  platform::Control* elementbuttons[7] = {};  // 1022, 1320, 1381, 1382, 1383, 1019, 1073
  platform::Control* nodebuttons[3] = {};    // 1017, 1228, 1447
  platform::Control* groupedit = nullptr;    // 1025
  platform::Control* elemlabel = nullptr;    // 1053
  platform::Control* nodelabel = nullptr;    // 1682
  platform::Control* undobutton = nullptr;   // 1833

  int32_t runmode = 0;  // 0 interactive, 1 replay, 2 replay with the dialog shown
  int32_t startelems = 0;
  int32_t startnodes = 0;
  std::vector<float> coordcopy;  // the coordinates before a translation; empty: none
  int32_t pickflag = 0;
  std::string distances;
  std::string vector;
  float first = 0;
  std::string factors;
  int32_t coordsys = 0;
  int32_t cs1 = 0, cs2 = 0;
  int32_t keep = 1;
  int32_t groupvalue = 0;
  int32_t groupincrement = 0;
  int32_t direction = 2;
  int32_t mode = 1;
  int32_t groupmode = 1;
  int32_t target = 1;

  // The pending result of the last replayed line before it was accepted, and the counts
  // the accept left: a "$u" line right after takes the result back from there.
  struct ReplayUndo {
    StructureContainer structure;
    std::vector<float> coordcopy;
    int32_t type = 0, startelems = 0, startnodes = 0, elemcount = 0, nodecount = 0;
  };
  std::optional<ReplayUndo> replayundo;

 private:
  void clearselections();
  void enablegroups();
  JournalFields journalfields() const;
};
