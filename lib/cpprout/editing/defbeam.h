// The command defbeam (code 15, dialog 262 "Additional nodes for beam elements"): the
// selected beams (type 20) of the current structure get up to three additional nodes, each
// an existing node, a new node at typed coordinates, or left as it is: word 6 the third
// node that fixes the main axis of the cross section, words 7 and 8 the nodes that give
// the eccentricity at the first and the second end. Node entries are positions in the
// node table. "Plot" draws the orientation and the eccentricities.
//
// Journal lines (written while recording; the selection journals itself before):
//   "#defbeam $s _1 <mode 3> <mode 4> <mode 5> _2 <node 3> <node 4> <node 5>
//      _3 <x,y,z of 3> _4 <x,y,z of 4> _5 <x,y,z of 5> "   Apply (modes 1 xyz, 2 node, 3 out)
//   "#defbeam $p _1 <nodes 1 -> 3> <superimpose> "          Plot (the two checks 0/1;
//                                                           a line without "_1" plots
//                                                           with both off)
// An empty coordinate text is written as nothing (the next tag follows).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cpprout/editing/state.h"
#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/markedfield.h"

struct StructureContainer;

// --- The kernels -------------------------------------------------------------------------
// What Apply stores for the nodes 3, 4 and 5: mode 1 a new node at the coordinates of the
// text (x y z, missing ones 0; an empty or unreadable text stores 0), mode 2 the node
// position (0 removes the node), mode 3 the word stays as it is.
struct BeamNodes {
  int32_t mode[3] = {3, 3, 3};
  int32_t node[3] = {};
  std::string text[3];
};
struct BeamResult {
  int32_t refusal = 0;     // 63426: a mode-2 node outside 1..node count (nothing changed)
  int32_t refusalarg = 0;
  int32_t created = 0;     // new nodes
  int32_t changed = 0;     // beams given nodes
};
// Which of the nodes 3, 4, 5 (1..3) is given in mode 2 by a number that names no node of s
// (0 names none: it removes the node); 0 when all are usable.
int32_t missingbeamnode(const StructureContainer& s, const BeamNodes& nodes);
// Stores the nodes into the selected beams of the structure of type; one new node made
// from a text is shared by all of them and gets the ID highestid + 1 (highestid is
// raised). Rows narrower than 9 words are widened first when node 4 or 5 is stored.
BeamResult defbeamnodes(int32_t type, const BeamNodes& nodes, int32_t& highestid);

// The segments of the beam plot, 6 floats each from index 1 (index 0 unused): for each
// selected beam with a third node, from node 1 to node 3 (fromnode1), or from the beam's
// middle towards node 3 with a third of the longest such beam's length (a beam whose
// middle lies on node 3 has none); and from node 1 to node 4 and from node 2 to node 5
// for the eccentricities that are set.
struct BeamSegments {
  std::vector<float> orientation{0, 0, 0, 0, 0, 0};
  std::vector<float> eccentricity{0, 0, 0, 0, 0, 0};
  int32_t orientations() const { return static_cast<int32_t>(orientation.size() / 6) - 1; }
  int32_t eccentricities() const { return static_cast<int32_t>(eccentricity.size() / 6) - 1; }
};
BeamSegments beamsegments(const StructureContainer& s, bool fromnode1);

inline constexpr size_t kBeamText = 49;  // characters of a coordinate text

class CmdDefbeam : public CommandObject {
 public:
  CmdDefbeam();
  ~CmdDefbeam() override;

  int32_t run(const char* line, int32_t show);
  void init();
  void readcontrols();
  void writecontrols();
  void apply();                // "Apply" (1)
  void plot();                 // "Plot" (1140)
  void graphically(int32_t k);  // "Graphically" beside node 3 + k (1287..1289)
  // The element selection buttons (1022, 1381-1383, 1019, 1040, 1321 with edit 1025, 1758).
  void selection(int32_t id);
  void help();
  void close() override;  // "Cancel" (2)
  platform::Dialog* dialogwindow() const { return dialog.get(); }

  std::unique_ptr<platform::Dialog> dialog;  // dialog class DlgBalken
  platform::Control* moderadios[3][3] = {};  // per node {"xyz:", "Node ID", "Out"}
  RealListField coordedits[3] = {};          // 1663..1665
  IntField nodeedits[3] = {};                // 1667..1669
  platform::Control* groupedit = nullptr;    // 1025
  platform::Control* countlabel = nullptr;   // 1053
  platform::Control* node13box = nullptr;    // 1638 "Nodes 1 -> 3"
  platform::Control* superimposebox = nullptr;  // 1572

  int32_t runmode = 0;  // 0 interactive, 1 replay, 2 replay with the dialog shown
  BeamNodes nodes;
  int32_t highestid = 0;
  int32_t pickflag = 0;
  int32_t node13 = 0;
  int32_t superimpose = 0;
  int32_t plotcounter = 0;  // lives as long as the program; grows while "Superimpose" is on
};
