#include "cpprout/graphics/windowcapture.h"

#include <GL/gl.h>

#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/keptdrawing.h"
#include "cpprout/graphics/palette.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/view.h"
#include "platform/glsurface.h"

WindowPicture capturewindow() {
  WindowPicture p;
  if (glsurface == nullptr) return p;
  glsurface->makecurrent();
  // The back buffer is undefined after a swap: the shown lists are drawn again (as the
  // redraw does, without its swap) and read before anything else draws.
  glClearColor(colourtable[backgroundcolour][0] / 255.0f, colourtable[backgroundcolour][1] / 255.0f,
               colourtable[backgroundcolour][2] / 255.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  callshownlists();
  if (glIsList(kAxesList)) callfixedlist(kAxesList);
  glFinish();
  const int32_t w = glsurface->width(), h = glsurface->height();
  if (glsurface->readpixels(0, 0, w, h, p.rgba)) {
    p.width = w;
    p.height = h;
  }
  return p;
}
