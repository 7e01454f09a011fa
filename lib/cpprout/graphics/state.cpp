#include "cpprout/graphics/state.h"

#include "cpprout/graphics/elemskin.h"
#include "cpprout/graphics/commands.h"
#include "cpprout/graphics/facenormals.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/plotstruct.h"
#include "cpprout/graphics/postscript.h"
#include "cpprout/graphics/viewcmd.h"
#include "cpprout/graphics/outerfaces.h"
#include "cpprout/graphics/stencilplot.h"
#include "cpprout/graphics/surface.h"

GraphicsState graphicsstate;

void resetgraphicsstate() {
  // The drawing layer's command objects first: their dialogs refer to the state.
  resetplotcommands();
  resetgraphicscommands();
  resetviewcommand();
  resetpostscript();
  resetgraphictexts();
  resetplotparams();
  graphicsstate = GraphicsState{};
  // The face plots keep their own state beside this file's.
  resetfacesearch();
  resetskinclasses();
  resetsurfacehooks();
  resetshadingsettings();
  resetfaceplotstate();
}
