// The sort command (sort, dialog 158 "Sort elements / nodes by position"): new IDs for the
// nodes of the selected elements or for the selected elements of the current structure,
// by position (axis-order key, coordinate system) or, for elements, by group ID,
// mechanical type ID or element ID (renumber.h). Its line:
//   "#sort _1 <1 nodes | 2 elements> <step> <coordinate system> <start ID> _2 <key>
//    _3 <sort by: 0 coordinates, 1 group ID, 2 mechanical type ID, 3 element ID> "
// A line without "_3", as older files have it, sorts by what the dialog holds (Coordinates
// unless the dialog changed it in this run).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/markedfield.h"
#include "cpprout/selection/renumber.h"
#include "cpprout/selection/state.h"

class CmdSort : public CommandObject {
 public:
  ~CmdSort() override;
  int32_t run(const char* line, int32_t show);
  void close() override;
  void execute();
  void readcontrols();
  void writecontrols();
  // A button by control id.
  void command(int32_t id);

  std::unique_ptr<platform::Dialog> dialog;  // dialog class DlgSort
  platform::Control* whatradios[2] = {};     // "Nodes", "Elements"
  platform::Control* byradios[4] = {};       // "Coordinates", "Group ID", "MechType ID", "Element ID"
  IntListField groupidedit = nullptr;
  platform::Control* keycombo = nullptr;     // "Sequence"
  IntField coorscombo = nullptr;             // "CoordSys"
  IntField startedit = nullptr;              // "ID1"
  IntField stepedit = nullptr;               // "Inc"
  platform::Control* counttext = nullptr;
  int32_t runmode = 0;  // 0 interactive, 1 replay, 2 replay with the dialog shown
  int32_t step = 1;
  int32_t coordsys = 0;
  int32_t start = 1;
  std::string key = "xyz";
  int32_t what = 1;    // 1 nodes, 2 elements
  int32_t sortby = 0;  // 0 coordinates, 1 group ID, 2 mechanical type ID, 3 element ID
};

// The command object, sortcmd, lives in the selection state (state.h).

// Command 44.
int32_t sort(const char* line, int32_t show);
// renumber (renumber.h) as the command does it: what refers to the IDs outside the
// structure follows, as far as the user agrees. FE structure: the load file beside the
// structure file (asked 63638) and the load tables in memory; macro elements: the reference
// points and the subdivision data, held in memory or in the file beside the structure
// file (asked 63649). Where such a file is not brought in step, 63639 asks whether the
// IDs change all the same.
void renumberwithreferences(int32_t structtype, int32_t kind, int32_t start, int32_t step,
                            const char* key, int32_t csys);
// The IDs the load tables in memory hold (FE node IDs, or element IDs of element loads and
// cross sections) follow the renumbering.
void remaprenumberedloads(const Renumbering& plan);
