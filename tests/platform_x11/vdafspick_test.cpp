// Picking VDAFS entities in the program's graphics window on the real X display: mouse
// events sent to the window while the pick loop waits in its own message loop, as a user's
// clicks arrive.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWindow>
#include <vector>

#include "cpprout/framework/state.h"
#include "cpprout/graphics/primitives.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/view.h"
#include "cpprout/selection/state.h"
#include "cpprout/vdafs/state.h"
#include "cpprout/vdafs/vdapick.h"
#include "cpprout/vdafs/vdareader.h"
#include "mfcrout/glwindow.h"
#include "platform/loops.h"
#include "x11fixture.h"

namespace {

constexpr int32_t kTimer = 4712;

void mouse(QWindow* w, QEvent::Type type, int x, int y, Qt::MouseButton button) {
  const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
  QMouseEvent e(type, QPointF(x, y), w->mapToGlobal(QPointF(x, y)), button, held, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}

void click(QWindow* w, int x, int y, Qt::MouseButton button) {
  mouse(w, QEvent::MouseButtonPress, x, y, button);
  mouse(w, QEvent::MouseButtonRelease, x, y, button);
}

class VdafsPickX11 : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    resetvdafsstate();
    selectionhooks.pickwait = nullptr;  // the real wait: the window's events end the passes
    winslots[4] = WindowSlot{40, 40, 400, 300};
    creategraphicswindow();
    ASSERT_NE(glwindow, nullptr);
    window = findwindow("VORNIKA-Grafik");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(waitfor([] { return glwidth == 400 && glheight == 300; }));
    ASSERT_EQ(readvdatext("P1 = POINT / -4, -2, 0\nP2 = POINT / 3, 2, 0\nP3 = POINT / 4, -3, 0\n").result,
              FileResult::ok);
    for (int32_t i = 1; i <= vdastore.count; ++i) vdastore.table[i].plotted = 1;
    currentview->projection = 2;
    currentview->axiscase = 1;
    for (int k = 0; k < 3; ++k) currentview->rot[k] = 0;
    const float box[6] = {-5, 5, -5, 5, -1, 1};
    for (int k = 0; k < 6; ++k) currentview->box[k] = box[k];
    fitview();
    parallelview(1);
  }
  void TearDown() override {
    platform::killtimer(kTimer);
    resetvdafsstate();
    destroygraphicswindow();
  }
  // Window position (from the top) of entity i's label point.
  static void windowpoint(int32_t i, int& x, int& y) {
    const float* l = vdastore.table[i].label;
    const float p[6] = {0, 0, 0, l[0], l[1], l[2]};
    int32_t w[6] = {};
    projectpoints(p, nullptr, w, 1, 0);
    x = w[3];
    y = glheight - w[4];
  }
  QWindow* window = nullptr;
};

// Clicks over P2 and P3, then the right button ends the pick.
TEST_F(VdafsPickX11, ClicksInTheWindowPickTheLabelPoints) {
  if (IsSkipped() || HasFatalFailure()) return;
  std::vector<int> at(8);
  windowpoint(2, at[2], at[3]);
  windowpoint(3, at[4], at[5]);
  ASSERT_GT(at[2], 0);
  int waits = 0;
  platform::starttimer(kTimer, 20, [this, &at, &waits] {
    if (pickmode == 0) return;  // no pass waits
    ++waits;
    click(window, at[2], at[3], Qt::LeftButton);
    click(window, at[4], at[5], Qt::LeftButton);
    click(window, 5, 5, Qt::RightButton);
  });
  std::vector<int32_t> flags(4, 0);
  EXPECT_EQ(pickvdagraphically(flags.data(), kVdaPoint), 2);
  EXPECT_EQ(flags, (std::vector<int32_t>{0, 0, 1, 1}));
  EXPECT_EQ(waits, 1);
  EXPECT_EQ(pickloopopen, 0);
}

}  // namespace
