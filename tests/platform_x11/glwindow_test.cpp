// The graphics window on the real X display: a top-level window whose context stays
// current, read back before the swap, resized, and hidden (not destroyed) by a close.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>
#include <cstdlib>
#include <functional>

#include "platform/application.h"
#include "platform/glsurface.h"
#include "x11fixture.h"

namespace {

class GlWindow : public X11Test {};

TEST_F(GlWindow, ShowDrawReadBackSwapResizeAndCloseHides) {
  std::string error;
  const std::string title = "VORNIKA-Grafik test";
  auto surface = platform::creategraphicssurface(title, 40, 50, 200, 150, &error);
  ASSERT_NE(surface, nullptr) << error;
  EXPECT_FALSE(surface->isheadless());
  EXPECT_FALSE(surface->isvisible());
  EXPECT_NE(glGetString(GL_VERSION), nullptr);
  GLint stencil = 0;
  glGetIntegerv(GL_STENCIL_BITS, &stencil);
  EXPECT_GE(stencil, 1);

  int paints = 0, closes = 0, lastwidth = 0, lastheight = 0;
  surface->onpaint = [&] { ++paints; };
  surface->onclose = [&] { ++closes; };
  surface->onresize = [&](int w, int h) {
    lastwidth = w;
    lastheight = h;
  };

  surface->show();
  EXPECT_TRUE(surface->isvisible());
  ASSERT_TRUE(waitfor([&] { return paints > 0; })) << "the window was never exposed";
  EXPECT_EQ(surface->width(), 200);
  EXPECT_EQ(surface->height(), 150);

  surface->makecurrent();
  glViewport(0, 0, surface->width(), surface->height());
  glClearColor(1, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  std::vector<std::uint8_t> rgba;
  ASSERT_TRUE(surface->readpixels(0, 0, 200, 150, rgba));
  int magenta = 0;
  for (std::size_t i = 0; i < rgba.size(); i += 4)
    if (rgba[i] == 255 && rgba[i + 1] == 0 && rgba[i + 2] == 255) ++magenta;
  EXPECT_EQ(magenta, 200 * 150);
  surface->swap();
  EXPECT_NE(glGetString(GL_VERSION), nullptr);

  surface->resize(260, 180);
  EXPECT_TRUE(waitfor([&] { return lastwidth == 260 && lastheight == 180; }))
      << lastwidth << " x " << lastheight;
  EXPECT_EQ(surface->width(), 260);
  EXPECT_TRUE(surface->readpixels(0, 0, 260, 180, rgba));

  surface->settitle(title + " renamed");
  QWindow* window = findwindow(title + " renamed");
  ASSERT_NE(window, nullptr);
  window->close();
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(surface->isvisible());
  // Still the same window and context: it comes back with the next show.
  EXPECT_EQ(findwindow(title + " renamed"), window);
  surface->show();
  EXPECT_TRUE(surface->isvisible());
  surface->makecurrent();
  EXPECT_NE(glGetString(GL_VERSION), nullptr);
}

TEST_F(GlWindow, MouseAndKeyCallbacksUseTopLeftOrigin) {
  std::string error;
  auto surface = platform::createwindowsurface("VORNIKA input test", 10, 10, 120, 100, &error);
  ASSERT_NE(surface, nullptr) << error;
  QWindow* window = findwindow("VORNIKA input test");
  ASSERT_NE(window, nullptr);

  platform::SurfaceMouse pressed, released, moved;
  platform::SurfaceKey key;
  surface->onmousepress = [&](const platform::SurfaceMouse& m) { pressed = m; };
  surface->onmouserelease = [&](const platform::SurfaceMouse& m) { released = m; };
  surface->onmousemove = [&](const platform::SurfaceMouse& m) { moved = m; };
  surface->onkeypress = [&](const platform::SurfaceKey& k) { key = k; };

  QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 20), window->mapToGlobal(QPointF(10, 20)),
                    Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
  QCoreApplication::sendEvent(window, &press);
  EXPECT_EQ(pressed.button, platform::leftbutton);
  EXPECT_EQ(pressed.x, 10);
  EXPECT_EQ(pressed.y, 20);
  EXPECT_EQ(pressed.modifiers, platform::shiftmodifier);

  QMouseEvent move(QEvent::MouseMove, QPointF(30, 5), window->mapToGlobal(QPointF(30, 5)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(window, &move);
  EXPECT_EQ(moved.button, platform::leftbutton);
  EXPECT_EQ(moved.x, 30);
  EXPECT_EQ(moved.y, 5);

  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(31, 6),
                      window->mapToGlobal(QPointF(31, 6)), Qt::RightButton, Qt::NoButton,
                      Qt::ControlModifier);
  QCoreApplication::sendEvent(window, &release);
  EXPECT_EQ(released.button, platform::rightbutton);
  EXPECT_EQ(released.modifiers, platform::controlmodifier);

  QKeyEvent press_e(QEvent::KeyPress, Qt::Key_E, Qt::NoModifier, QStringLiteral("e"));
  QCoreApplication::sendEvent(window, &press_e);
  EXPECT_EQ(key.character, 'e');
  EXPECT_EQ(key.key, Qt::Key_E);
}

TEST_F(GlWindow, WindowRectangleRoundTrip) {
  std::string error;
  auto surface = platform::createwindowsurface("VORNIKA rect test", 10, 10, 120, 100, &error);
  ASSERT_NE(surface, nullptr) << error;
  surface->show();
  surface->setwindowrect({70, 80, 220, 160});
  EXPECT_TRUE(waitfor([&] {
    const platform::SurfaceRect r = surface->windowrect();
    return r.x == 70 && r.y == 80 && r.width == 220 && r.height == 160;
  }));
  EXPECT_EQ(surface->width(), 220);
  EXPECT_EQ(surface->height(), 160);
}

}  // namespace
