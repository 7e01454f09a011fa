// The headless surface: display lists, read-back, resizing and the window-like flags.
#include <GL/gl.h>

#include "platform/application.h"
#include "platform/glsurface.h"
#include "support/glfixture.h"

namespace {

using vktest::GlFixture;
using GlSurface = GlFixture;

// Under a projection of one unit per pixel the upper edges are exclusive: 32 to 96 fills columns
// 32 to 95, which is 64 pixels.
void drawquad(float x0, float y0, float x1, float y1) {
  glBegin(GL_QUADS);
  glVertex2f(x0, y0);
  glVertex2f(x1, y0);
  glVertex2f(x1, y1);
  glVertex2f(x0, y1);
  glEnd();
}

// Depth and stencil need only a minimum, but red must have exactly 8 bits, since the tests compare
// colours as whole bytes.
TEST_F(GlSurface, ContextOffersWhatTheDrawingNeeds) {
  GLint depth = 0, stencil = 0, red = 0;
  glGetIntegerv(GL_DEPTH_BITS, &depth);
  glGetIntegerv(GL_STENCIL_BITS, &stencil);
  glGetIntegerv(GL_RED_BITS, &red);
  EXPECT_GE(depth, 16);
  EXPECT_GE(stencil, 1);
  EXPECT_EQ(red, 8);
  EXPECT_TRUE(surface().isheadless());
  EXPECT_EQ(surface().width(), surfacewidth);
  EXPECT_EQ(surface().height(), surfaceheight);
}

TEST_F(GlSurface, DisplayListDrawsQuadAndSurvivesResize) {
  pixelprojection();
  // Legacy OpenGL accepts list names that did not come from glGenLists; the number only has to be
  // unused in this context.
  const GLuint list = 4711;
  glNewList(list, GL_COMPILE);
  glColor3ub(255, 0, 0);
  drawquad(32, 32, 96, 96);
  glEndList();
  ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  // Compiling draws nothing.
  EXPECT_EQ(countdiffering(0, 0, surfacewidth, surfaceheight, {0, 0, 0}), 0);

  // The first count covers the 64 by 64 quad, the other four the 32 pixel bands around it, so an
  // edge that is off by one shows up on either side.
  glCallList(list);
  EXPECT_EQ(countdiffering(32, 32, 64, 64, {255, 0, 0}), 0);
  EXPECT_EQ(countdiffering(0, 0, surfacewidth, 32, {0, 0, 0}), 0);
  EXPECT_EQ(countdiffering(0, 96, surfacewidth, 32, {0, 0, 0}), 0);
  EXPECT_EQ(countdiffering(0, 32, 32, 64, {0, 0, 0}), 0);
  EXPECT_EQ(countdiffering(96, 32, 32, 64, {0, 0, 0}), 0);
  const auto inside = pixel(64, 64);
  EXPECT_EQ(inside[0], 255);
  EXPECT_EQ(inside[1], 0);

  // The headless buffer is rebuilt on resize; the lists belong to the context and stay.
  int reportedwidth = 0, reportedheight = 0;
  surface().onresize = [&](int w, int h) {
    reportedwidth = w;
    reportedheight = h;
  };
  // The callback has to run before resize returns, as the reported size is checked right after it.
  surface().resize(200, 150);
  EXPECT_EQ(reportedwidth, 200);
  EXPECT_EQ(reportedheight, 150);
  EXPECT_EQ(surface().width(), 200);
  EXPECT_EQ(surface().height(), 150);
  EXPECT_TRUE(glIsList(list));
  // The viewport is context state and is set to the new size here. The clear follows because the
  // rebuilt buffer's content is not relied on.
  glViewport(0, 0, 200, 150);
  pixelprojection();
  glClear(GL_COLOR_BUFFER_BIT);
  glCallList(list);
  EXPECT_EQ(countdiffering(32, 32, 64, 64, {255, 0, 0}), 0);
  EXPECT_EQ(countdiffering(100, 0, 100, 150, {0, 0, 0}), 0);
  glDeleteLists(list, 1);
}

TEST_F(GlSurface, ReadPixelsRefusesRectanglesOutsideTheBuffer) {
  // Starts with three bytes so that the empty vector after the refusal proves that a failed read
  // clears it.
  std::vector<std::uint8_t> rgba{1, 2, 3};
  EXPECT_FALSE(surface().readpixels(-1, 0, 4, 4, rgba));
  EXPECT_TRUE(rgba.empty());
  EXPECT_FALSE(surface().readpixels(0, 0, surfacewidth + 1, 1, rgba));
  // Row surfaceheight - 1 is the last one, so a height of 2 reaches one row too far. The single
  // corner pixel read below is still valid and gives four bytes.
  EXPECT_FALSE(surface().readpixels(0, surfaceheight - 1, 1, 2, rgba));
  EXPECT_FALSE(surface().readpixels(0, 0, 0, 1, rgba));
  EXPECT_TRUE(surface().readpixels(surfacewidth - 1, surfaceheight - 1, 1, 1, rgba));
  EXPECT_EQ(rgba.size(), 4u);
}

TEST_F(GlSurface, WindowStateFlagsAndPaintCallback) {
  surface().settitle("VORNIKA-Grafik");
  EXPECT_EQ(surface().title(), "VORNIKA-Grafik");
  surface().show();
  EXPECT_TRUE(surface().isvisible());
  surface().hide();
  EXPECT_FALSE(surface().isvisible());
  // Setting the rectangle also changes the drawing size, so width() must follow it.
  surface().setwindowrect({10, 20, 100, 90});
  const platform::SurfaceRect r = surface().windowrect();
  EXPECT_EQ(r.x, 10);
  EXPECT_EQ(r.y, 20);
  EXPECT_EQ(r.width, 100);
  EXPECT_EQ(r.height, 90);
  EXPECT_EQ(surface().width(), 100);
  int paints = 0;
  surface().onpaint = [&] { ++paints; };
  // The headless surface paints within the call, so the count is already 1 with no event loop
  // running.
  surface().requestpaint();
  EXPECT_EQ(paints, 1);
}

TEST(GlSurfaceCreation, HeadlessProgramGetsTheOffscreenSurface) {
  ASSERT_TRUE(platform::headless());
  std::string error;
  auto surface = platform::creategraphicssurface("second", 10, 10, 64, 48, &error);
  ASSERT_NE(surface, nullptr) << error;
  EXPECT_TRUE(surface->isheadless());
  EXPECT_EQ(surface->width(), 64);
  EXPECT_NE(glGetString(GL_VERSION), nullptr);
  // The surface is not made current by hand: creating it must do that, or this clear would miss
  // the buffer read below.
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  std::vector<std::uint8_t> rgba;
  ASSERT_TRUE(surface->readpixels(5, 5, 1, 1, rgba));
  EXPECT_EQ(rgba[2], 255);
  surface.reset();
  // The shared test surface takes over again when asked.
  auto* shared = vktest::headlessglsurface();
  ASSERT_NE(shared, nullptr);
  // Destroying the second surface took its context away, so the shared one has to be current again
  // before later tests call GL.
  shared->makecurrent();
  EXPECT_NE(glGetString(GL_VERSION), nullptr);
}

}  // namespace

namespace {

// The fallback for drivers without a suitable pbuffer: a framebuffer object of its own.
TEST(GlSurfaceCreation, FramebufferFallbackDrawsWithDepthAndStencil) {
  // The framebuffer kind is asked for explicitly, so this path is tested even where a pbuffer
  // would work.
  std::string error;
  auto surface = platform::createheadlesssurface("fbo", 48, 32, &error,
                                                 platform::HeadlessBuffer::framebuffer);
  ASSERT_NE(surface, nullptr) << error;
  GLint depth = 0, stencil = 0;
  glGetIntegerv(GL_DEPTH_BITS, &depth);
  glGetIntegerv(GL_STENCIL_BITS, &stencil);
  EXPECT_GE(depth, 16);
  EXPECT_GE(stencil, 1);
  glViewport(0, 0, 48, 32);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  // This test has no fixture to set up matrices, so it maps one unit to one pixel itself.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, 48, 0, 32, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glColor3ub(0, 0, 255);
  drawquad(0, 0, 24, 32);
  std::vector<std::uint8_t> rgba;
  ASSERT_TRUE(surface->readpixels(0, 0, 48, 32, rgba));
  // Rows are 48 pixels of four bytes, and offset 2 is blue. Pixel (5, 10) gives (480 + 5) * 4 + 2
  // = 1942 and lies in the quad, which ends at x 24; pixel (40, 10) lies outside it.
  EXPECT_EQ(rgba[(10 * 48 + 5) * 4 + 2], 255);
  EXPECT_EQ(rgba[(10 * 48 + 40) * 4 + 2], 0);

  surface->resize(64, 64);
  // Reading 64 by 64 succeeds and 65 wide fails, so the bounds check follows the new size and not
  // the old 48 by 32.
  ASSERT_TRUE(surface->readpixels(0, 0, 64, 64, rgba));
  EXPECT_FALSE(surface->readpixels(0, 0, 65, 64, rgba));
  surface.reset();
  vktest::headlessglsurface()->makecurrent();
}

}  // namespace
