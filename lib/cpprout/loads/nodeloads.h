// The command nodeloads (code 46, dialog 174 "Define and assign forces and displacements on
// nodes"): forces or prescribed displacements on the selected nodes of the current
// structure, grouped by load set, optionally in a local coordinate system (one system for
// all nodes, or per node the system numbered node ID + increment); stored as records of the
// node-load table, shown again, deleted and drawn as arrows.
//
// Journal lines (written only while recording):
//   "#nodeloads $s _1 <colour> <index> <system> <superimpose> <increment> <index2> <type>
//      _2 <load set> <vector length> _3 <components> _4 <scale> "       Apply
//   "#nodeloads $p _1 ... _2 <load set> <vector length> _3 <components> "   Plot
// The components are the force text with blanks turned into commas (one word). A replayed
// line without "_4" has the scale 1. "$d" with the fields of Plot: Delete (the records
// <index> to <index2> that were deleted). New index and Show values write no line.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/markedfield.h"

class JournalFields;

// The "Local coordinate system" group of the node dialogs: the check box, the radios "ID"
// and "Node increment", the system combo and the increment edit.
struct LocalSystemGroup {
  platform::Control* check = nullptr;      // 1638
  platform::Control* radios[2] = {};       // 1287 ID, 1268 Node increment
  IntField combo = nullptr;                // 1269
  IntField increment = nullptr;            // 1010
};
// What the group says: the flag, the radio (0 system, 1 increment) and both numbers (0
// when the flag is off).
struct LocalSystem {
  int32_t local = 0;
  int32_t radio = 0;
  int32_t system = 0;
  int32_t increment = 0;
  // The flag and the radio as the two numbers of a journal line or record imply them.
  void fromnumbers();
};
// Reads the group: the radio decides which of the two numbers the load takes.
LocalSystem readlocalsystem(const LocalSystemGroup& g);
void writelocalsystem(const LocalSystemGroup& g, const LocalSystem& l);

class CmdNodeloads : public CommandObject {
 public:
  CmdNodeloads();
  ~CmdNodeloads() override;

  int32_t run(const char* line, int32_t show);
  // A button of the dialog by control id.
  void command(int32_t id);
  void apply();      // "Apply" (1): store the record at the index
  void plot();       // "Plot" (1140): the records index..Index2 as arrows
  void remove();     // "Delete" (1153)
  void newindex();   // "New index" (1368)
  void showvalues(); // "Show values" (1803)
  void close() override;
  void readcontrols();
  void writecontrols();
  // The fields of the journal line of action ('s' Apply, 'p' Plot).
  JournalFields journalfields(char action) const;
  platform::Dialog* dialogwindow() const;  // dialog 174, null until created

  std::unique_ptr<platform::Dialog> dialog;  // dialog class DlgKnlast
  IntField indexcombo = nullptr;              // 1304 Index
  IntField index2edit = nullptr;              // 1478 Index2
  IntField loadsetcombo = nullptr;            // 1265 Load set ID
  platform::Control* typeedit = nullptr;      // 1011 Type (shown only)
  RealListField forceedit = nullptr;          // 1267 Force components
  RealField scaleedit = nullptr;              // 1008 Scale
  LocalSystemGroup localgroup;                // "Local coordinate system"
  platform::Control* nodecount = nullptr;     // 1172 Nodes
  RealField lengthedit = nullptr;             // 1307 Vector length
  platform::Control* superimposecheck = nullptr;  // 1012
  IntField colouredit = nullptr;              // 1372 Color index
  platform::Control* annotatecheck = nullptr; // 1005 Annotate vectors
  IntField digitsedit = nullptr;              // 1526 Digits

  int32_t runmode = 0;  // 0 interactive, 1 replay, 2 replay with the dialog shown
  int32_t colour = 2;
  int32_t index = 0;
  int32_t index2 = 0;
  int32_t loadset = 1;  // a set the first Apply accepts (0 is refused)
  int32_t type = 0;     // record word 5; only a journal line sets it
  std::string forcetext;  // up to 100 characters
  LocalSystem coordinates;  // the local coordinate system of the components
  float vectorlength = 1.0f;
  float scale = 1.0f;
  int32_t superimpose = 0;
  int32_t annotate = 0;
  int32_t digits = 2;
};

// Handler of command 46.
int32_t nodeloads(const char* line, int32_t show);

// --- Steps the load commands share (their dialogs follow one pattern) -------------------
// The replace question 63215 for the index; true when answered yes (always while a demo
// plays).
bool confirmreplace(int32_t index);
// The checks of the node IDs (table 1 node loads, 2 restrictions, 3 element loads) and the
// element IDs (1 element loads, 2 cross sections) of a load table against the current
// structure: the missing ones are counted and, after the question 63635 / 63636, dropped.
void confirmassignednodes(int32_t table);
void confirmassignedelems(int32_t table);
// The node-selection buttons of the load dialogs: "All", "Graphically", "New selection ->"
// (the node selection dialog over parent; owner stays the dialog command) and "Plot" (the
// selected nodes marked), on the current structure, the count shown in countlabel. An id
// of 0 is no button. False when id is none of them.
struct NodeSelectionButtons {
  int32_t all = 1022;
  int32_t pick = 1019;
  int32_t ask = 1323;
  int32_t show = 1767;
  platform::Control* countlabel = nullptr;
};
bool nodeselectionbutton(const NodeSelectionButtons& b, int32_t id, platform::Window* parent, CommandObject* owner);
// "<text of id> x  y  z" in the message window, the three values with their common decimals.
void showvectorsum(int32_t id, const double* v);
// The IDs of the selected nodes / elements of the current structure, in table order.
std::vector<int32_t> selectednodeids();
std::vector<int32_t> selectedelementids();
// Clears the node (element) selection of the current structure.
void clearnodeselection();
void clearelementselection();
// Number of selected nodes / elements of the current structure.
int32_t selectednodecount();
int32_t selectedelementcount();
// The text of a text control, at most size - 1 characters, blanks at the end cut.
std::string controltext(platform::Control* control, int32_t size);
// The same for a field of numbers (getctlnumbers of framework/dlghelpers.h).
std::string controlnumbers(NumberText control, int32_t size);
