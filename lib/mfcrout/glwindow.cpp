#include "mfcrout/glwindow.h"

#include <GL/gl.h>

#include <string>

#include "cpprout/framework/shellseams.h"
#include "cpprout/framework/state.h"
#include "cpprout/framework/windowslots.h"
#include "cpprout/graphics/plotstruct.h"
#include "cpprout/graphics/fonts.h"
#include "cpprout/graphics/palette.h"
#include "cpprout/graphics/services.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/view.h"
#include "cpprout/graphics/windowlogic.h"
#include "platform/boxes.h"
#include "platform/glsurface.h"

GraphicsWindow* glwindow = nullptr;

namespace {
// Owner of the one window (the global above only points at it).
std::unique_ptr<GraphicsWindow> thewindow;
}  // namespace

void graphicswindowrect(int32_t rect[4]) {
  const WindowSlot& s = winslots[4];
  if (s.x < 0 || s.y < 0 || s.width < 100 || s.height < 100) {
    int32_t w = 0, h = 0;
    platform::desktopsize(w, h);
    rect[0] = 10;
    rect[1] = 10;
    rect[2] = w / 2;
    rect[3] = h * 2 / 3;
    return;
  }
  rect[0] = s.x;
  rect[1] = s.y;
  rect[2] = s.width;
  rect[3] = s.height;
}

GraphicsWindow::GraphicsWindow() {
  int32_t r[4];
  graphicswindowrect(r);
  std::string error;
  surf = platform::creategraphicssurface("VORNIKA-Grafik", r[0], r[1], r[2], r[3], &error);
  if (!surf) {
    // No surface with the pixel format the drawing needs: the window stays without a
    // context and nothing can be drawn.
    platform::warningbox("ChoosePixelFormat failed");
    return;
  }
  // Headless, the context may be made only at the first GL call: a failure shows then.
  surf->oncontextfailed = [](const std::string&) { platform::warningbox("ChoosePixelFormat failed"); };
  surf->onpaint = [this] { onpaint(); };
  surf->onresize = [this](int w, int h) { onsize(w, h); };
  surf->onclose = [this] { onclose(); };
  surf->onmousepress = [](const platform::SurfaceMouse& m) {
    if (m.button == platform::leftbutton) graphicsleftdown(m.x, m.y);
  };
  surf->onmouserelease = [](const platform::SurfaceMouse& m) {
    if (m.button == platform::leftbutton) graphicsleftup(m.x, m.y);
    else if (m.button == platform::rightbutton) graphicsrightup(m.x, m.y);
    else if (m.button == platform::middlebutton) graphicsmiddleup(m.x, m.y);
  };
  surf->onmousemove = [](const platform::SurfaceMouse& m) { graphicsmousemove(m.x, m.y); };
  surf->onkeypress = [](const platform::SurfaceKey& k) {
    if (k.character != 0) pickkey(k.character);
  };
  surf->onkeyrelease = [](const platform::SurfaceKey&) { graphicskeyup(); };
  // Shown once, when it is set up (creategraphicswindow): a window mapped, unmapped and
  // mapped again at once may be left unframed by a window manager (twm keeps it on the
  // root, without its title bar).
  oncreate();
}

GraphicsWindow::~GraphicsWindow() {
  if (glsurface == surf.get()) glsurface = nullptr;
}

void GraphicsWindow::oncreate() {
  surf->makecurrent();
  glsurface = surf.get();
  initcolors();
  glClearDepth(1.0);
  setbackgroundcolour(backgroundcolour);
}

void GraphicsWindow::onsize(int32_t cx, int32_t cy) { resizegraphics(cx, cy); }

void GraphicsWindow::onpaint() {
  // The back buffer's contents are not kept after a swap: paint by replaying the lists.
  redraw();
  setwindowtitle();
}

void GraphicsWindow::onclose() {
  // The window is never closed: the surface has hidden it; the next redraw shows it.
}

void creategraphicswindow() {
  if (glwindow != nullptr) {
    if (glwindow->surface() != nullptr && !glwindow->surface()->isvisible())
      glwindow->surface()->show();
    return;
  }
  if (currentview == nullptr) currentview = &mainview;
  thewindow = std::make_unique<GraphicsWindow>();
  glwindow = thewindow.get();
  platform::GraphicsSurface* s = glwindow->surface();
  if (s == nullptr) return;
  glwidth = s->width();
  glheight = s->height();
  lastresize[0] = glwidth;
  lastresize[1] = glheight;
  createfonts(1, 10);
  setviewstartvalues(*currentview);
  glViewport(2, 2, glwidth - 2, glheight - 2);
  s->show();
}

void installgraphicswindow() {
  shellhooks.creategraphicswindow = [] { creategraphicswindow(); };
  shellhooks.graphicswindowrect = [] {
    if (glwindow == nullptr || glwindow->surface() == nullptr) return;
    const platform::SurfaceRect r = glwindow->surface()->windowrect();
    winslots[4] = WindowSlot{r.x, r.y, r.width, r.height};
  };
  graphicshooks.activatewindow = [] {
    if (glwindow != nullptr && glwindow->surface() != nullptr) glwindow->surface()->activate();
  };
}

void destroygraphicswindow() {
  glwindow = nullptr;
  thewindow.reset();
  glsurface = nullptr;
}
