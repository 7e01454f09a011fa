// The command testKVL (code 771, dialog 338 "Compute visible surfaces (KVL computation)"):
// the visible faces of the FE structure for one view or a sequence of views become the
// macro structure (runkvl), plotted with fixed settings; beforehand the structure checks of
// kvlcheck.h split faulty quadrilaterals. The command writes no journal line: a replayed
// "#testKVL" line only shows the dialog (with the show flag).
//
// View values (the text of edit 1000, up to five numbers): view mode 0 the view of the
// picture; 1 the eye point ax, ay, az (nothing typed: 0, 0, 10000); 2 elevation and
// azimuth in degrees, and with five numbers a sequence of pictures: start elevation and
// azimuth, their steps and the last step number.
#pragma once
#include <cstdint>
#include <memory>

#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/markedfield.h"

class CmdTestKVL : public CommandObject {
 public:
  ~CmdTestKVL() override;
  int32_t run(const char* line, int32_t show);
  // "Cancel": hides the dialog.
  void close() override;
  void readcontrols();
  void writecontrols();
  // "Call KVL00".
  void compute();
  // "Apply" of "Check and correct surfaces".
  void check();
  // A button by control id.
  void command(int32_t id);

  std::unique_ptr<platform::Dialog> dialog;  // dialog class DlgTestKVL
  RealListField viewedit = nullptr;            // 1000
  IntField groupsizeedit = nullptr;            // 2071
  RealField toleranceedit = nullptr;           // 1287
  platform::Control* checkradios[2] = {};      // 1157 twisted, 1156 corner angles
  platform::Control* centralbox = nullptr;     // 1638
  platform::Control* penetrationbox = nullptr; // 1005
  platform::Control* viewradios[3] = {};       // 1445, 1002, 1288
  RealField angleedit = nullptr;               // 1008
  char viewtext[50] = {};
  int32_t runmode = 0;  // 0 interactive, 1 replay, 2 replay with the dialog shown
  int32_t groupsize = 2000;
  float tolerance = 0.0f;
  int32_t checkkind = 0;  // 0 twisted quadrilaterals, 1 corner angles
  int32_t central = 0;
  int32_t penetration = 0;
  int32_t viewmode = 0;
  float minangle = 1.0f;

 private:
  // One picture of eye values v (runkvl), then the fixed plot and the default view.
  void picture(float* v, bool switchstructure, bool keepsurfaces);
};

// The command object, testkvlcmd, lives in the intersection state (state.h).

// Handler of command 771. The first start asks 63757 before the macro structure goes when
// it holds elements.
int32_t testKVL(const char* line, int32_t show);
