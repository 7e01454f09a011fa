// Fixture of the drawing-layer tests: the headless GL surface as the graphics window's
// surface, the drawing state reset, the start palette and a current view.
#pragma once
#include <GL/gl.h>

#include "cpprout/framework/shellseams.h"
#include "cpprout/graphics/palette.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/view.h"
#include "support/glfixture.h"

namespace vktest {

class GraphicsFixture : public GlFixture {
 protected:
  void SetUp() override {
    GlFixture::SetUp();
    if (HasFatalFailure()) return;
    // Lists of an earlier test are forgotten by the reset: delete them first.
    for (const DisplayListEntry& e : glnames)
      if (e.id > 0) glDeleteLists(static_cast<GLuint>(e.id), 1);
    GraphicsHooks hooks = graphicshooks;
    resetgraphicsstate();
    graphicshooks = GraphicsHooks();
    resetplotparams();
    pickmode = 0;
    quickviewon = 0;
    postscriptmode = 0;
    glsurface = surface_;
    glwidth = surfacewidth;
    glheight = surfaceheight;
    initcolors();
    currentview = &mainview;
    setviewstartvalues(mainview);
    (void)hooks;
  }
  void TearDown() override { glsurface = nullptr; }

  // Fits the view to a box given as min/max per axis.
  static void fitbox(float x0, float x1, float y0, float y1, float z0, float z1) {
    float b[6] = {x0, x1, y0, y1, z0, z1};
    for (int k = 0; k < 6; ++k) currentview->box[k] = b[k];
    fitview();
  }
};

}  // namespace vktest
