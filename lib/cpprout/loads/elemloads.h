// The command elemloads (code 47, dialog 164 "Define and assign distibuted loads on
// elements"): distributed loads on the selected elements, or on the elements spanned by the
// selected nodes, of the current structure (elast.h holds the store and the services).
//
// Journal line of Apply (written only while recording), over two lines:
//   "#elemloads _1 <load set> <edge ID> <packed> <index> <EFLAG> <GFLAG> <ICOMP> <NODE>
//      <index2> <load type> 0 0 "
//   " _2 <central values> _3 <node-related values> "
// packed = select mode x 10 + surface ID + element-load type x 100 (the surface ID is one
// digit: Apply refuses surface IDs outside 1..9); the value texts have their blanks turned
// into commas. "#elemloads $d _1 0 0 0 <index> 0 0 0 0 <index2> ": Delete of the records
// <index> to <index2> (after the question). New index and Show values write no line.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/markedfield.h"

class CmdElemloads : public CommandObject {
 public:
  CmdElemloads();
  ~CmdElemloads() override;

  int32_t run(const char* line, int32_t show);
  void command(int32_t id);  // a button of the dialog by control id
  void apply();              // "Apply" (1)
  void remove();             // "Delete" (1153)
  void newindex();           // "New index" (1368)
  void showvalues();         // "Show values" (1803)
  // The selection buttons (1022, 1019, 1040, 1758, 1320) in the element or node form.
  void selection(int32_t id);
  void close() override;
  void readcontrols();
  void writecontrols();
  platform::Dialog* dialogwindow() const;  // dialog 164, null until created

  std::unique_ptr<platform::Dialog> dialog;  // dialog class dlgellast
  platform::Control* loadtyperadios[2] = {};   // 1280 "Edge load (edge id)", 1002 "Surface load (id)"
  platform::Control* selectradios[2] = {};     // 1005 "Element select", 1107 "Node select"
  IntField indexcombo = nullptr;               // 1304
  IntField index2edit = nullptr;               // 1478
  IntField icompedit = nullptr;                // 1266 Component flags (ICOMP)
  RealListField centraledit = nullptr;         // 1284 central load values
  platform::Control* eflagcheck = nullptr;     // 1004
  platform::Control* gflagcheck = nullptr;     // 1285
  IntField nodeedit = nullptr;                 // 1016 Node flags (NODE)
  RealListField nodevaluesedit = nullptr;      // 1278 node-related load values
  IntField loadsetcombo = nullptr;             // 1265
  IntField edgeedit = nullptr;                 // 1281
  IntField surfaceedit = nullptr;              // 1282
  platform::Control* groupedit = nullptr;      // 1025
  platform::Control* countlabel = nullptr;     // 1053
  IntField typeedit = nullptr;                 // 1868 element-load type

  int32_t runmode = 0;
  int32_t loadset = 1;  // a set the first Apply accepts (0 is refused)
  std::string centraltext;  // up to 100 characters
  std::string nodetext;     // up to 100 characters
  int32_t edgeid = 0;
  int32_t surfaceid = 0;
  int32_t index = 0;
  int32_t eflag = 1;
  int32_t gflag = 0;
  int32_t icomp = 0;
  int32_t nodeflags = 0;  // NODE
  int32_t index2 = 0;
  int32_t loadtype = 1;   // 0 edge load, 1 surface load
  int32_t spare[2] = {};  // written to and read from the journal line only
  int32_t elemloadtype = 0;
  int32_t selectmode = 0;  // 0 elements, 1 nodes
};

// Handler of command 47.
int32_t elemloads(const char* line, int32_t show);
