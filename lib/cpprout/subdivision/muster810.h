// The command Muster810 (dialog 341 "Subdivision pattern 810"): fills the one box-shaped
// hexahedron of the macro structure with a grid of hexahedra cut by its inner surfaces
// (pattern810.h); the grid replaces the FE structure. Its line:
//   "#Muster810 _1 <element length> <group ID of the inner surfaces> "
#pragma once
#include <cstdint>
#include <memory>

#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/markedfield.h"
#include "cpprout/subdivision/state.h"

class CmdMuster810 : public CommandObject {
 public:
  ~CmdMuster810() override;
  int32_t run(const char* line, int32_t show);
  void close() override;
  void readcontrols();
  void writecontrols();
  void apply();

  std::unique_ptr<platform::Dialog> dialog;  // dialog class DlgMuster810
  RealField lengthedit = nullptr;
  IntField groupedit = nullptr;
  int32_t runmode = 0;  // 0 interactive, 1 replay, 2 replay with the dialog shown
  float length = 0.0f;
  int32_t group = 0;
};

// The command object, muster810cmd, lives in the subdivision state (state.h).

// Command 778.
int32_t Muster810(const char* line, int32_t show);
