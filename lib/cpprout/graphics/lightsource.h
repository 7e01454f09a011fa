// The command lightsource (code 11, dialog 212 "Shading parameters"): the light position,
// whether element colours stay visible under the light, and surface or node normals for
// the shaded plots (the settings themselves live with the face normals, facenormals.h).
#pragma once
#include "cpprout/graphics/commands.h"
#include <cstdint>
#include <memory>
#include <string>

#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/markedfield.h"
#include "cpprout/graphics/state.h"

class CmdLightsource : public CommandObject {
 public:
  CmdLightsource();
  ~CmdLightsource() override;
  int32_t run(const char* line, int32_t show);
  void prepare();  // preparelightsource
  void fill();     // filllightsource
  void read();     // readlightsource
  void apply();    // applylightsource ("OK")
  void help();
  void close() override;

  std::unique_ptr<platform::Dialog> dialog;
  RealListField positionedit = nullptr;       // 1500
  platform::Control* coloursbox = nullptr;    // 1372 "Activate colors"
  platform::Control* normalradios[2] = {};    // 1287 "Surface normals", 1002 "Node normals"
  platform::Window* caller = nullptr;
  int32_t runmode = 0;
  std::string positiontext;  // at most 49 characters
  int32_t colours = 0;
  int32_t normals = 0;
};

// The command object lives in the graphics state (state.h).

// Handler of command 11.
// The dialog as a nested step of the calling dialog (hidden meanwhile).
void lightsourcenested(platform::Window* calling);
