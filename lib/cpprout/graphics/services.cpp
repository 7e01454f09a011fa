/*
 * Brings the picture to its start state, keeps it in step with the model and draws the mesh
 * driver's preview. Structure events reach this code only once installgraphicshooks has put
 * followstructure into modelhooks.structurechanged. The functions hold no data of their own: they
 * work on the layer's shared state, such as plotparams, plotstructcmd and graphicsstate.
 */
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

// Passes the current backgroundcolour back in, so a colour chosen before this call is kept;
// resetpicturesettings goes to 0 instead.
void initgraphics() {
  initplot(currentstructtype);
  initcolors();
  setbackgroundcolour(backgroundcolour);
  perspective(1);
}

void resetpicturesettings() {
  resetplotparams();
  if (plotstructcmd) plotstructcmd->resetsettings();
  restartview();
  initcolors();
  drawcolour = 1;
  setbackgroundcolour(0);
}

// Only released reads type; the other cases ignore it.
void followstructure(StructureEvent event, int32_t type) {
  switch (event) {
    case StructureEvent::contentchanged: setwindowtitle(); return;
    case StructureEvent::countchanged: showplotcount(); return;
    case StructureEvent::typechanged:
      dropplottedset();
      deletelists(nullptr, 1, 1);
      return;
    case StructureEvent::madecurrent:
      // The new current structure's box, and the plot dialog (when there is one) for its
      // kind, so that its caption and count never speak of the other one.
      if (currentstruct != nullptr) boxselected(*currentstruct);
      if (plotstructcmd != nullptr) prepareplotstruct();
      dropquickviewflags();
      return;
    case StructureEvent::released:
      dropquickviewflags();
      releaseplottedstructure(type);
      return;
  }
}

void installgraphicshooks() {
  modelhooks.structurechanged = [](StructureEvent event, int32_t type) { followstructure(event, type); };
  installplothooks();
  installoutputhooks();
}

void resetgraphicscommands() { graphicsstate.colourcommands = ColourCommands{}; }

// The guard must stand before the first assignment: p refers to the shared plotparams, so a later
// guard would save preview values instead of the user's. plotstructure reads its settings and the
// list name from that block, hence it comes last.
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
