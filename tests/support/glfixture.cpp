#include "support/glfixture.h"

#include <GL/gl.h>

#include <memory>
#include <string>
#include <vector>

namespace vktest {
namespace {
// Lives to the end of the process, like the program's own context: display lists
// compiled by one test stay valid for the next.
std::unique_ptr<platform::GraphicsSurface> thesurface;
std::string theerror;
bool triedsurface = false;
}  // namespace

platform::GraphicsSurface* headlessglsurface(std::string* error) {
  if (!triedsurface) {
    triedsurface = true;
    thesurface = platform::createheadlesssurface("test", GlFixture::surfacewidth,
                                                 GlFixture::surfaceheight, &theerror);
  }
  if (error) *error = theerror;
  return thesurface.get();
}

void GlFixture::SetUp() {
  std::string error;
  surface_ = headlessglsurface(&error);
  ASSERT_NE(surface_, nullptr) << "no headless GL context: " << error;
  surface_->onpaint = nullptr;
  surface_->onresize = nullptr;
  surface_->resize(surfacewidth, surfaceheight);
  surface_->makecurrent();
  ASSERT_NE(glGetString(GL_VERSION), nullptr);

  glViewport(0, 0, surfacewidth, surfaceheight);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_BLEND);
  glRenderMode(GL_RENDER);
  glClearColor(0, 0, 0, 1);
  glClearDepth(1.0);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  glColor3f(1, 1, 1);
  while (glGetError() != GL_NO_ERROR) {
  }
}

std::array<std::uint8_t, 4> GlFixture::pixel(int x, int y) {
  std::vector<std::uint8_t> rgba;
  std::array<std::uint8_t, 4> out{};
  if (surface_->readpixels(x, y, 1, 1, rgba)) std::copy(rgba.begin(), rgba.end(), out.begin());
  return out;
}

int GlFixture::countdiffering(int x, int y, int width, int height,
                              std::array<std::uint8_t, 3> rgb) {
  std::vector<std::uint8_t> rgba;
  if (!surface_->readpixels(x, y, width, height, rgba)) return -1;
  int count = 0;
  for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
    if (rgba[i] != rgb[0] || rgba[i + 1] != rgb[1] || rgba[i + 2] != rgb[2]) ++count;
  return count;
}

void GlFixture::pixelprojection() {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, surface_->width(), 0, surface_->height(), -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

}  // namespace vktest
