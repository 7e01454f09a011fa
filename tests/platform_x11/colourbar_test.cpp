// The colour bar of a legend in the real graphics window: its labels stand left of the
// boxes, clear of them, each with its digits centred on the class bound it names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "application.h"
#include "cpprout/commands/dispatcher.h"
#include "cpprout/graphics/colorbar.h"
#include "cpprout/graphics/services.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/windowcapture.h"
#include "cpprout/post/colourclasses.h"
#include "cpprout/post/state.h"
#include "mfcrout/glwindow.h"
#include "platform/loops.h"
#include "x11fixture.h"

namespace {

class ColourBarWindow : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    app::resetprogramstate();
    installgraphicshooks();
    installlibraryhooks();
    winslots[4] = WindowSlot{30, 40, 400, 300};
    creategraphicswindow();
    ASSERT_TRUE(waitfor([] { return glwidth == 400 && glheight == 300; }));
  }
  void TearDown() override {
    platform::killalltimers();
    destroygraphicswindow();
    app::resetprogramstate();
  }
};

bool samecolour(const WindowPicture& p, int32_t x, int32_t y, int32_t colour) {
  const size_t k = 4 * (static_cast<size_t>(y) * p.width + x);
  return p.rgba[k] == colourtable[colour][0] && p.rgba[k + 1] == colourtable[colour][1] &&
         p.rgba[k + 2] == colourtable[colour][2];
}

// The rows of the window (from below) that hold the drawing colour between the columns x0
// and x1, in runs of rows no more than two apart: one run a label. The rightmost such pixel
// goes to rightmost.
std::vector<std::pair<int32_t, int32_t>> labelruns(const WindowPicture& p, int32_t x0, int32_t x1, int32_t* rightmost) {
  std::vector<std::pair<int32_t, int32_t>> runs;
  for (int32_t y = 0; y < p.height; ++y)
    for (int32_t x = x0; x < x1 && x < p.width; ++x)
      if (samecolour(p, x, y, drawcolour)) {
        *rightmost = std::max(*rightmost, x);
        if (!runs.empty() && y <= runs.back().second + 2)
          runs.back().second = y;
        else
          runs.push_back({y, y});
      }
  return runs;
}

TEST_F(ColourBarWindow, LabelsStandBesideTheBoxesOnTheirBounds) {
  const int32_t colours[4] = {3, 4, 5, 6};
  const float values[5] = {-12345.678f, -2.5f, -1e-6f, 2.5f, 12345.678f};
  const int32_t flags[5] = {1, 1, 1, 1, 1};
  ColorBar bar;
  bar.x = 5;
  bar.y = 10;
  bar.size = 80;
  bar.colours = colours;
  bar.values = values;
  bar.labelflags = flags;
  bar.count = 5;
  bar.decimals = 2;
  drawcolorbar(bar);
  const WindowPicture p = capturewindow();
  ASSERT_GT(p.width, 0);
  // The boxes: the leftmost column and the lowest row of box colour.
  int32_t boxleft = p.width, boxlow = p.height;
  for (int32_t y = 0; y < p.height; ++y)
    for (int32_t x = 0; x < p.width; ++x)
      if (samecolour(p, x, y, colours[0]) || samecolour(p, x, y, colours[3])) {
        boxleft = std::min(boxleft, x);
        boxlow = std::min(boxlow, y);
      }
  ASSERT_LT(boxleft, p.width);
  const int32_t x0 = 400 * 5 / 100, step = 300 * 80 / 100 / 5;
  ASSERT_EQ(boxlow, 300 * 10 / 100);
  // The label pixels: the drawing colour about the bar; every one left of the boxes.
  int32_t rightmost = -1;
  const std::vector<std::pair<int32_t, int32_t>> runs = labelruns(p, x0, x0 + 200, &rightmost);
  EXPECT_LT(rightmost, boxleft);
  // One run a label, each centred on its bound (within two pixels).
  ASSERT_EQ(runs.size(), 5u);
  for (size_t k = 0; k < runs.size(); ++k)
    EXPECT_NEAR((runs[k].first + runs[k].second) / 2.0, boxlow + static_cast<int32_t>(k) * step, 2.0) << k;
}

// The legend of ten classes asked for eleven labels names each class bound once, on its
// bound; the top of the box above the classes (the field's largest value raised by a
// thousandth of its range) carries none.
TEST_F(ColourBarWindow, TheLegendLabelsEachClassBoundOnce) {
  ScalarFieldState& s = scalarstate;
  s.classcount = 10;
  s.classtablesize = 13;
  s.classlimits.assign(13, 0.0f);
  s.classcolours.assign(13, 40);
  s.classlimits[0] = -1.002f;
  s.classcolours[0] = 3;
  for (int32_t k = 1; k <= 11; ++k) s.classlimits[k] = -1.0f + 0.2f * static_cast<float>(k - 1);
  for (int32_t k = 1; k <= 10; ++k) s.classcolours[k] = 19 + k;
  s.classlimits[12] = 1.002f;
  colorbarsettings.colourbarx = 5;
  colorbarsettings.colourbary = 10;
  colorbarsettings.colourbarheight = 80;
  colorbarsettings.colourbarhorizontal = 0;
  colorbarsettings.colourbardigits = 2;
  colorbarsettings.colourbarvalues = 11;
  showlegend();
  const WindowPicture p = capturewindow();
  ASSERT_GT(p.width, 0);
  // The lowest row of the boxes: the box below the classes.
  int32_t boxleft = p.width, boxlow = p.height;
  for (int32_t y = 0; y < p.height; ++y)
    for (int32_t x = 0; x < p.width; ++x)
      if (samecolour(p, x, y, 3)) {
        boxleft = std::min(boxleft, x);
        boxlow = std::min(boxlow, y);
      }
  ASSERT_LT(boxleft, p.width);
  const int32_t x0 = 400 * 5 / 100, step = 300 * 80 / 100 / 13;
  int32_t rightmost = -1;
  const std::vector<std::pair<int32_t, int32_t>> runs = labelruns(p, x0, boxleft, &rightmost);
  ASSERT_EQ(runs.size(), 11u);
  for (size_t k = 0; k < runs.size(); ++k)
    EXPECT_NEAR((runs[k].first + runs[k].second) / 2.0, boxlow + static_cast<int32_t>(k + 1) * step, 2.0) << k;
}

}  // namespace
