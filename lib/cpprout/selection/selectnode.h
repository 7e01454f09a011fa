// The node selection command (selectnode, dialog 175 "Node selection"): the user collects a
// part selection of nodes (all, an ID range, a coordinate box, picking, a stored node set,
// the nodes of the selected elements) and combines it with the node selection of the
// current structure; the dialog also saves the node selection as node set 1, 2 or 3.
// Opening the dialog empties the node selection. Other dialogs open it nested through
// asknodeselection, which journals the result; the command writes no line of its own.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/markedfield.h"
#include "cpprout/selection/commands.h"
#include "cpprout/selection/state.h"

class CmdSelectnode : public CommandObject {
 public:
  ~CmdSelectnode() override;
  int32_t run(const char* line, int32_t show);
  void close() override;
  void setdefaults();
  void readcontrols();
  void clearpart();
  void partall();
  void partidrange();
  void partbox();
  void partpick();
  void partfromset(int32_t n);
  void partelementnodes();
  void editelements();
  void plotpart();
  void clearselection();
  void combine();
  void plotselection();
  void savetoset(int32_t n);
  void help();
  void showcounts();
  int32_t partcount() const;

  std::unique_ptr<platform::Dialog> dialog;  // dialog class DlgKwahl1
  platform::Window* parent = nullptr;
  int32_t savedrunning = 0;
  platform::Control* combinationradios[4] = {};
  platform::Control* cornerbox = nullptr;
  platform::Control* basebox = nullptr;
  platform::Control* topbox = nullptr;
  IntListField idedit = nullptr;
  RealListField boxedit = nullptr;
  platform::Control* partcounttext = nullptr;
  platform::Control* nodecounttext = nullptr;
  platform::Control* elemcounttext = nullptr;

  int32_t nodecount = 0;    // node count when the dialog opened; every loop runs over 1..n
  int32_t combination = 1;  // 1 add, 2 intersection, 3 delete, 4 complement
  std::vector<int32_t> part;
  int32_t corner = 0, base = 0, top = 0;
  std::string idtext;   // up to 19 characters
  std::string boxtext;  // up to 49 characters

 private:
  template <class F>
  int32_t onpart(F service);
};

// The command object, selectnodecmd, lives in the selection state (state.h).
