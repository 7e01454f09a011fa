// The pick of the node definition on the real graphics window: mouse clicks sent to the
// window under the X display pick the nodes of a division while the command waits in its
// pick loop.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWindow>
#include <functional>
#include <vector>

#include "application.h"
#include "cpprout/editing/commands.h"
#include "cpprout/editing/defnode.h"
#include "cpprout/editing/state.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/primitives.h"
#include "cpprout/graphics/services.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/view.h"
#include "cpprout/model/structure.h"
#include "mfcrout/glwindow.h"
#include "platform/dialogs.h"
#include "platform/loops.h"
#include "support/dialoghelpers.h"
#include "support/meshfixtures.h"
#include "x11fixture.h"

namespace {

void mouse(QWindow* w, QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons held) {
  QMouseEvent e(type, QPointF(x, y), w->mapToGlobal(QPointF(x, y)), button, held, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}

class DefinePicks : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    app::resetprogramstate();
    installgraphicshooks();
  }
  void TearDown() override {
    platform::killalltimers();
    destroygraphicswindow();
    app::resetprogramstate();
  }
};

// Divide with m = 2: the pairs (1, 4) and (5, 8) of a 3 x 1 plate clicked in the window,
// then the right button; the new nodes divide each pair evenly.
TEST_F(DefinePicks, DivisionPairsClickedInTheWindow) {
  winslots[4] = WindowSlot{30, 40, 400, 300};
  creategraphicswindow();
  QWindow* w = findwindow("VORNIKA-Grafik");
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(waitfor([] { return glwidth == 400 && glheight == 300; }));
  createstruct(20, 8, 40, 2);
  meshfixtures::addgridnodes(festruct, 3, 1, 0);
  meshfixtures::addgridquads(festruct, 3, 1, 0, 1, [](int32_t e) { festruct.elemselect[e] = 1; });
  currentstructtype = kFeStruct;
  currentstruct = &festruct;
  plotallelements(2);
  currentview->projection = 2;
  currentview->axiscase = 1;
  for (int k = 0; k < 3; ++k) currentview->rot[k] = 0;
  const float box[6] = {-0.5f, 3.5f, -1.5f, 2.5f, -1, 1};
  for (int k = 0; k < 6; ++k) currentview->box[k] = box[k];
  fitview();
  parallelview(1);

  defnode(nullptr, 0);
  ASSERT_NE(defnodecmd, nullptr);
  platform::Dialog* d = defnodecmd->dialogwindow();
  ASSERT_NE(d, nullptr);
  settextof(d, 1662, "2");
  // The user's clicks, one per timer tick while the command waits for them.
  std::vector<std::function<void()>> steps;
  for (const int32_t n : {1, 4, 5, 8})
    steps.push_back([w, n] {
      int32_t p[6] = {};
      projectpoints(festruct.coords.data() + 3 * (n - 1), nullptr, p, 1, 0);
      const int x = p[3], y = glheight - p[4];
      mouse(w, QEvent::MouseButtonPress, x, y, Qt::LeftButton, Qt::LeftButton);
      mouse(w, QEvent::MouseButtonRelease, x, y, Qt::LeftButton, Qt::NoButton);
    });
  steps.push_back([w] {
    mouse(w, QEvent::MouseButtonPress, 5, 5, Qt::RightButton, Qt::RightButton);
    mouse(w, QEvent::MouseButtonRelease, 5, 5, Qt::RightButton, Qt::NoButton);
  });
  size_t next = 0;
  platform::starttimer(4713, 30, [&] {
    if (next < steps.size()) steps[next++]();
    else platform::killtimer(4713);
  });
  click(d, 1002);
  platform::killtimer(4713);
  EXPECT_EQ(next, steps.size());
  ASSERT_EQ(festruct.nodecount, 12);
  const float want[4][2] = {{1, 0}, {2, 0}, {1, 1}, {2, 1}};
  for (int32_t k = 0; k < 4; ++k) {
    EXPECT_FLOAT_EQ(festruct.coord(9 + k)[0], want[k][0]) << k;
    EXPECT_FLOAT_EQ(festruct.coord(9 + k)[1], want[k][1]) << k;
  }
  EXPECT_EQ(defnodecmd->picking, 0);
  EXPECT_EQ(pickmode, 0);
  click(d, 2);
}

}  // namespace
