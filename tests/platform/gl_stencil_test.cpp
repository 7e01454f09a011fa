// The stencil buffer masks drawing as the hidden-line face plots need it.
#include <GL/gl.h>

#include "support/glfixture.h"

namespace {

using GlStencil = vktest::GlFixture;

void drawquad(float x0, float y0, float x1, float y1) {
  glBegin(GL_QUADS);
  glVertex2f(x0, y0);
  glVertex2f(x1, y0);
  glVertex2f(x1, y1);
  glVertex2f(x0, y1);
  glEnd();
}

TEST_F(GlStencil, MaskedQuadLeavesStencilledAreaUntouched) {
  pixelprojection();
  glEnable(GL_STENCIL_TEST);
  // Mark a square in the stencil buffer only.
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glStencilFunc(GL_ALWAYS, 1, 1);
  glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  drawquad(40, 40, 80, 80);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  EXPECT_EQ(countdiffering(0, 0, surfacewidth, surfaceheight, {0, 0, 0}), 0);

  // Fill everything where the stencil is not set.
  glStencilFunc(GL_NOTEQUAL, 1, 1);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  glColor3ub(0, 255, 0);
  drawquad(0, 0, surfacewidth, surfaceheight);
  glDisable(GL_STENCIL_TEST);

  EXPECT_EQ(countdiffering(40, 40, 40, 40, {0, 0, 0}), 0);
  EXPECT_EQ(countdiffering(0, 0, surfacewidth, 40, {0, 255, 0}), 0);
  EXPECT_EQ(countdiffering(80, 40, surfacewidth - 80, 40, {0, 255, 0}), 0);

  GLubyte stencil[2] = {9, 9};
  glReadPixels(60, 60, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &stencil[0]);
  glReadPixels(10, 10, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &stencil[1]);
  EXPECT_EQ(stencil[0], 1);
  EXPECT_EQ(stencil[1], 0);
}

}  // namespace
