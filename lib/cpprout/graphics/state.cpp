#include "cpprout/graphics/state.h"

#include "cpprout/graphics/elemskin.h"
#include "cpprout/graphics/facenormals.h"
#include "cpprout/graphics/outerfaces.h"
#include "cpprout/graphics/stencilplot.h"
#include "cpprout/graphics/surface.h"

GraphicsState graphicsstate;

void resetgraphicsstate() {
  graphicsstate = GraphicsState{};
  // The face plots keep their own state beside this file's.
  resetfacesearch();
  resetskinclasses();
  resetsurfacehooks();
  resetshadingsettings();
  resetfaceplotstate();
}
