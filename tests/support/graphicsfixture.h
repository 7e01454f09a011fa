// Fixture of the drawing-layer tests: the headless GL surface as the graphics window's
// surface, the drawing state reset, the start palette and a current view.
#pragma once
#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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
    graphicshooks = installedhooks<GraphicsHooks>();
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

  // With VKTEST_PICTURES set to a folder, writes the buffer being drawn there as
  // <name>.ppm, to look at the picture a test checks.
  static void savepicture(const char* name) {
    const char* dir = std::getenv("VKTEST_PICTURES");
    if (dir == nullptr) return;
    std::vector<unsigned char> rgb(3 * surfacewidth * surfaceheight);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, surfacewidth, surfaceheight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    const std::string path = std::string(dir) + "/" + name + ".ppm";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return;
    std::fprintf(f, "P6 %d %d 255\n", surfacewidth, surfaceheight);
    for (int y = surfaceheight - 1; y >= 0; --y)
      std::fwrite(rgb.data() + 3 * y * surfacewidth, 1, 3 * surfacewidth, f);
    std::fclose(f);
  }

  // Fits the view to a box given as min/max per axis.
  static void fitbox(float x0, float x1, float y0, float y1, float z0, float z1) {
    float b[6] = {x0, x1, y0, y1, z0, z1};
    for (int k = 0; k < 6; ++k) currentview->box[k] = b[k];
    fitview();
  }
};

// The matrices the view list sets, and the viewport in force.
struct ViewMatrices {
  GLdouble model[16], proj[16];
  GLint viewport[4];
};
// Reads them by calling the view list between a push and a pop of both matrices: the
// drawing state stays as it was.
inline ViewMatrices viewmatrices() {
  ViewMatrices m;
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glCallList(kViewList);
  glGetDoublev(GL_MODELVIEW_MATRIX, m.model);
  glGetDoublev(GL_PROJECTION_MATRIX, m.proj);
  glGetIntegerv(GL_VIEWPORT, m.viewport);
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  return m;
}

// Window position and depth of a model point, as gluProject computes them.
struct Projected {
  double x = 0, y = 0, depth = 0;
};
inline Projected project(const ViewMatrices& m, double x, double y, double z) {
  Projected o;
  gluProject(x, y, z, m.model, m.proj, m.viewport, &o.x, &o.y, &o.depth);
  return o;
}
// The same under the view list as it stands.
inline Projected project(const float* p) { return project(viewmatrices(), p[0], p[1], p[2]); }

}  // namespace vktest
