#include "cpprout/graphics/services.h"

#include "cpprout/framework/shellseams.h"
#include "cpprout/graphics/commands.h"
#include "cpprout/graphics/defcolor.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/font.h"
#include "cpprout/graphics/palette.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/plotstruct.h"
#include "cpprout/graphics/postcolor.h"
#include "cpprout/graphics/viewcmd.h"
#include "cpprout/graphics/primitives.h"
#include "cpprout/graphics/quickview.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/view.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"

void initgraphics() {
  initplot(currentstructtype);
  initcolors();
  setbackgroundcolour(backgroundcolour);
  perspective(1);
}

void resetpicturesettings() {
  resetplotparams();
  if (plotstructcmd) plotstructcmd->resetsettings();
  mainview = ViewRecord{};
  setviewstartvalues(mainview);
  initcolors();
  drawcolour = 1;
  setbackgroundcolour(0);
}

void installgraphicshooks() {
  modelhooks.setwindowtitle = [] { setwindowtitle(); };
  modelhooks.countchanged = [] { showplotcount(); };
  modelhooks.switchedtype = [] {
    dropplottedset();
    deletelists(nullptr, 1, 1);
  };
  modelhooks.released = [](int32_t type) {
    dropquickviewflags();
    releaseplottedstructure(type);
  };
  // After a switch of the current structure: its box, and the plot dialog (when there is
  // one) for the new kind, so that its caption and count never speak of the other one.
  modelhooks.afterswitch = [] {
    if (currentstruct != nullptr) boxselected(*currentstruct);
    if (plotstructcmd != nullptr) prepareplotstruct();
    dropquickviewflags();
  };
  installplothooks();
  installoutputhooks();
}

void resetgraphicscommands() { graphicsstate.colourcommands = ColourCommands{}; }

void plotfepreview(const char* listname, int32_t colour) {
  PlotParamsGuard keep;
  PlotParams& p = plotparams;
  p.structtype = 2;
  p.elemcount = 0;
  p.plotted.clear();
  p.style = kStyleEdges;
  p.shrink = 1.0f;
  p.linestyle = 0;
  p.edgeangle = 0;
  p.colormode = kColorIndex;
  p.colorindex = colour;
  p.elemlayer = 0;
  p.samepicture = 1;
  p.towindow = 1;
  p.nosmoothing = 0;
  p.layernaming = 0;
  setplotlistname(p, listname);
  plotstructure();
}
