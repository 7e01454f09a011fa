// The program's graphics window on the real X display: title, resize into the view,
// mouse rotation by synthetic events, and close that only hides.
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

#include "cpprout/framework/state.h"
#include "cpprout/graphics/palette.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/view.h"
#include "mfcrout/glwindow.h"
#include "platform/glsurface.h"
#include "x11fixture.h"

namespace {

void mouse(QWindow* w, QEvent::Type type, int x, int y, Qt::MouseButton button,
           Qt::MouseButtons held) {
  QMouseEvent e(type, QPointF(x, y), w->mapToGlobal(QPointF(x, y)), button, held, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}

class GraphicsWindowTest : public X11Test {
 protected:
  void TearDown() override { destroygraphicswindow(); }
};

TEST_F(GraphicsWindowTest, OpensResizesRotatesAndHidesOnClose) {
  winslots[4] = WindowSlot{30, 40, 360, 240};
  creategraphicswindow();
  ASSERT_NE(glwindow, nullptr);
  platform::GraphicsSurface* s = glwindow->surface();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->title(), "VORNIKA-Grafik");
  EXPECT_TRUE(s->isvisible());
  EXPECT_EQ(glwidth, 360);
  EXPECT_EQ(glheight, 240);
  EXPECT_EQ(fontlists[1], 1200);
  QWindow* w = findwindow("VORNIKA-Grafik");
  ASSERT_NE(w, nullptr);

  float box[6] = {-1, 1, -1, 1, -1, 1};
  for (int k = 0; k < 6; ++k) currentview->box[k] = box[k];
  fitview();
  ASSERT_TRUE(glIsList(kViewList));

  s->resize(400, 300);
  ASSERT_TRUE(waitfor([&] { return glwidth == 400 && glheight == 300; }))
      << glwidth << " x " << glheight;
  GLint vp[4];
  glGetIntegerv(GL_VIEWPORT, vp);
  EXPECT_EQ(vp[2], 398);

  // A drag of 40 pixels right and 20 down: azimuth + 40 x 180 / 400 = 18, polar + 6.
  const float phi = currentview->phi, psi = currentview->psi;
  mouse(w, QEvent::MouseButtonPress, 100, 100, Qt::LeftButton, Qt::LeftButton);
  mouse(w, QEvent::MouseMove, 102, 100, Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(currentview->phi, phi);  // below 5 degrees: nothing yet
  mouse(w, QEvent::MouseMove, 140, 120, Qt::NoButton, Qt::LeftButton);
  EXPECT_FLOAT_EQ(currentview->phi, phi + 18);
  EXPECT_FLOAT_EQ(currentview->psi, psi + 6);
  mouse(w, QEvent::MouseButtonRelease, 140, 120, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(rotating, 0);

  // In the parallel view the drag turns the rotation words.
  currentview->projection = 2;
  currentview->axiscase = 1;
  currentview->rot[0] = currentview->rot[1] = 0;
  parallelview(1);
  mouse(w, QEvent::MouseButtonPress, 100, 100, Qt::LeftButton, Qt::LeftButton);
  mouse(w, QEvent::MouseMove, 120, 100, Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(currentview->rot[1], 9);
  mouse(w, QEvent::MouseButtonRelease, 120, 100, Qt::LeftButton, Qt::NoButton);

  w->close();
  EXPECT_FALSE(s->isvisible());
  EXPECT_FALSE(w->isVisible());  // hidden, not destroyed
  redraw();
  EXPECT_TRUE(s->isvisible());
  currentview->projection = 1;
}

TEST_F(GraphicsWindowTest, SmallSlotGivesTheDefaultRectangle) {
  winslots[4] = WindowSlot{10, 10, 99, 300};
  int32_t r[4];
  graphicswindowrect(r);
  EXPECT_EQ(r[0], 10);
  EXPECT_EQ(r[1], 10);
  EXPECT_GT(r[2], 99);
  winslots[4] = WindowSlot{};
}

// While a pick runs, the mouse moving into the graphics window gives it the keyboard:
// the pick keys typed next reach the pick, not the dialog the user worked in before.
TEST_F(GraphicsWindowTest, MouseMoveDuringAPickTakesTheKeyboard) {
  installgraphicswindow();
  winslots[4] = WindowSlot{30, 40, 360, 240};
  creategraphicswindow();
  QWindow* w = findwindow("VORNIKA-Grafik");
  ASSERT_NE(w, nullptr);
  float box[6] = {-1, 1, -1, 1, -1, 1};
  for (int k = 0; k < 6; ++k) currentview->box[k] = box[k];
  fitview();

  QWindow dialog;
  dialog.setGeometry(420, 40, 200, 150);
  dialog.show();
  dialog.requestActivate();
  ASSERT_TRUE(waitfor([&] { return QGuiApplication::focusWindow() == &dialog; }));

  mouse(w, QEvent::MouseMove, 50, 50, Qt::NoButton, Qt::NoButton);  // no pick: stays
  QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_EQ(QGuiApplication::focusWindow(), &dialog);

  pickmode = 2;
  pickminus = 0;
  mouse(w, QEvent::MouseMove, 60, 60, Qt::NoButton, Qt::NoButton);
  ASSERT_TRUE(waitfor([&] { return QGuiApplication::focusWindow() == w; }));
  QKeyEvent minus(QEvent::KeyPress, Qt::Key_Minus, Qt::NoModifier, QStringLiteral("-"));
  QCoreApplication::sendEvent(QGuiApplication::focusWindow(), &minus);
  EXPECT_EQ(pickminus, 1);
  pickmode = 0;
  pickminus = 0;
}

}  // namespace
