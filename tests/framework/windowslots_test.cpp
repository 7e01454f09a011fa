// placewindow and rememberwindow on a real dialog.
#include "cpprout/framework/windowslots.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/dialogs.h"

namespace {

const char* kBox = R"({"id": 9003, "caption": "Box", "layout": "fixed", "size": [200, 100],
  "controls": [{"id": 1, "kind": "button", "label": "OK", "rect": [10, 10, 80, 24]}]})";

class WindowSlots : public ::testing::Test {
 protected:
  void SetUp() override {
    resetframeworkstate();
    winslots[0] = WindowSlot{0, 0, 1000, 700};
    dlg = platform::Dialog::createfromjson(kBox);
    ASSERT_NE(dlg, nullptr);
    dlg->show();
  }
  void TearDown() override { resetframeworkstate(); }
  std::unique_ptr<platform::Dialog> dlg;
};

TEST_F(WindowSlots, PlacementTable) {
  int32_t r[4];
  dlg->getrect(r);
  const int32_t w = r[2], h = r[3];
  ASSERT_GE(w, 200);  // the client size plus any window frame
  ASSERT_GE(h, 100);
  struct Case {
    WindowSlot slot;
    int32_t x, y;
  } cases[] = {
      {{0, 0, 0, 0}, 1000 - w, 0},         // never used: right edge, at the top (nothing else open)
      {{50, -50, 9, 9}, 1000 - w, 0},      // y == -x counts as unset too
      {{100, 120, 9, 9}, 100, 120},        // inside: kept
      {{900, 650, 0, 0}, 1000 - w, 700 - h},  // beyond right and bottom: pulled back
      {{-30, 40, 0, 0}, -30, 40},          // only the right and bottom edges are checked
  };
  for (const Case& c : cases) {
    winslots[1] = c.slot;
    placewindow(dlg.get(), 1);
    dlg->getrect(r);
    EXPECT_EQ(r[0], c.x) << c.slot.x << "," << c.slot.y;
    EXPECT_EQ(r[1], c.y) << c.slot.x << "," << c.slot.y;
    EXPECT_EQ(winslots[1].x, c.x);
    EXPECT_EQ(winslots[1].y, c.y);
    EXPECT_EQ(winslots[1].width, w);  // the stored size is the window's, never applied
    EXPECT_EQ(winslots[1].height, h);
  }
}

TEST_F(WindowSlots, ScreenSizeIsTakenOnceAndWideWindowsSitAtZero) {
  winslots[2] = WindowSlot{0, 0, 0, 0};
  placewindow(dlg.get(), 2);
  // A later change of slot 0 does not count: the first call took the screen size.
  winslots[0] = WindowSlot{0, 0, 150, 80};
  winslots[3] = WindowSlot{500, 300, 0, 0};
  placewindow(dlg.get(), 3);
  EXPECT_EQ(winslots[3].x, 500);
  EXPECT_EQ(winslots[3].y, 300);

  resetframeworkstate();  // a new run with a screen narrower than the window
  winslots[0] = WindowSlot{0, 0, 150, 80};
  winslots[1] = WindowSlot{10, 10, 0, 0};
  placewindow(dlg.get(), 1);
  EXPECT_EQ(winslots[1].x, 0);
  EXPECT_EQ(winslots[1].y, 0);
}

TEST_F(WindowSlots, RememberStoresTheCurrentRectangle) {
  dlg->moveto(321, 123);
  rememberwindow(dlg.get(), 7);
  EXPECT_EQ(winslots[7].x, 321);
  EXPECT_EQ(winslots[7].y, 123);
  int32_t r[4];
  dlg->getrect(r);
  EXPECT_EQ(winslots[7].width, r[2]);
  EXPECT_EQ(winslots[7].height, r[3]);
  EXPECT_GE(r[2], 200);
  winslots[5] = WindowSlot{1, 2, 3, 4};
  rememberwindow(nullptr, 5);
  placewindow(nullptr, 5);
  EXPECT_EQ(winslots[5].x, 1);
  EXPECT_EQ(winslots[5].height, 4);
  // After closing (hiding) and placing again, the dialog comes back where it was.
  dlg->hide();
  winslots[1] = winslots[7];
  placewindow(dlg.get(), 1);
  dlg->show();
  dlg->getrect(r);
  EXPECT_EQ(r[0], 321);
  EXPECT_EQ(r[1], 123);
}

}  // namespace
