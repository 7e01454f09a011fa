// The command Durchdr (code 772, dialog 339 "Check intersections of surfaces"): the surface
// checks of surfacecheck.h on the plotted part of the FE structure, one button each:
// intersection points of edges with faces ("Find", "Plot", "Plot edges"), faces lying on
// the plane of a picked face and edges through the rectangle of three picked nodes (moved
// off after a question), nodes on foreign edges ("Aplly", "Plot", "Correct", "Undo"), faces
// on faces and thin faces. Every check first drops the results of the one before. The
// command writes no journal line: a replayed "#Durchdr" line only shows the dialog (with the
// show flag) and changes nothing.
#pragma once
#include <cstdint>
#include <memory>

#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/markedfield.h"
#include "cpprout/intersection/surfacecheck.h"

class CmdDurchdr : public CommandObject {
 public:
  CmdDurchdr();
  ~CmdDurchdr() override;
  int32_t run(const char* line, int32_t show);
  // "Cancel": drops the working copy and the results, hides the dialog.
  void close() override;
  void readcontrols();
  void writecontrols();
  // A button by control id.
  void command(int32_t id);

  std::unique_ptr<platform::Dialog> dialog;  // dialog class DlgDurchdr
  RealField distanceedit = nullptr;              // 1008
  RealField heightedit = nullptr;                // 1000
  platform::Control* undobutton = nullptr;       // 1833
  platform::Control* superimposebox = nullptr;   // 1012
  RealField enddistanceedit = nullptr;           // 2107
  int32_t runmode = 0;  // 0 interactive, 1 replay, 2 replay with the dialog shown
  int32_t superimpose = 1;
  SurfaceCheckOptions options;
  SurfaceCheckResults results;

 private:
  void moveoffplane(int32_t op);
  void correct();
};

// The command object, durchdrcmd, lives in the intersection state (state.h).

// Handler of command 772.
int32_t Durchdr(const char* line, int32_t show);
// Drops the working copy of the surface checks and the results the command keeps (the
// program-wide release of the model data calls it too).
void freedurchdrdata();
