// Mouse rotation, resizing, the pick state machine and quick view.
#include <gtest/gtest.h>

#include <cstring>

#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/quickview.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/windowlogic.h"
#include "cpprout/model/structure.h"
#include "support/graphicsfixture.h"
#include "support/hookprobe.h"

namespace {

using vktest::GraphicsFixture;

class WindowLogicTest : public GraphicsFixture {
 protected:
  void SetUp() override {
    GraphicsFixture::SetUp();
    fitbox(-10, 10, -10, 10, -10, 10);
  }
  void TearDown() override {
    // A case may end with a pick still open, as the key case does in mode 3; cleared here so that
    // it does not reach the next case.
    pickmode = 0;
    GraphicsFixture::TearDown();
  }
};

TEST_F(WindowLogicTest, ParallelDragRotatesInStepsAndWraps) {
  ViewRecord& v = *currentview;
  v.axiscase = 1;
  parallelview(1);
  graphicsleftdown(10, 10);
  graphicsmousemove(12, 10);  // 2 x 180 / 128 = 2 degrees: too small
  EXPECT_EQ(v.rot[1], 0);
  // The refused move left the last mouse position at 10, so slow drags add up instead of being
  // lost: 4 x 180 / 128 = 5.6, cut to 5.
  graphicsmousemove(14, 10);  // accumulated 4 pixels = 5 degrees
  EXPECT_EQ(v.rot[1], 5);
  EXPECT_EQ(lastmouse[0], 14);
  v.rot[0] = 88;
  graphicsmousemove(14, 15);  // 7 degrees about x: 95 wraps to -85
  EXPECT_EQ(v.rot[0], -85);
  graphicsleftup(14, 15);
  graphicsmousemove(100, 100);  // not rotating any more
  EXPECT_EQ(v.rot[0], -85);
  v.axiscase = 4;  // negated forms
  v.rot[0] = v.rot[1] = 0;
  graphicsleftdown(0, 0);
  // 8 x 180 / 128 = 11.25, cut to 11 and subtracted on both axes in this axis case.
  graphicsmousemove(8, 8);
  EXPECT_EQ(v.rot[0], -11);
  EXPECT_EQ(v.rot[1], -11);
}

TEST_F(WindowLogicTest, PerspectiveDragTurnsAzimuthAndPolarAngle) {
  ViewRecord& v = *currentview;
  v.phi = 178;
  v.psi = 1;
  perspective(0);
  graphicsleftdown(50, 50);
  graphicsmousemove(54, 46);  // ax 5, ay -5: polar -1.5 below 0
  // 178 + 5 = 183 wraps by 360 to -177. The polar angle takes half the step, 1 - 2.5 = -1.5, and
  // wraps by 180 to 178.5.
  EXPECT_EQ(v.phi, -177.0f);
  EXPECT_FLOAT_EQ(v.psi, 178.5f);
  graphicsleftup(54, 46);
}

TEST_F(WindowLogicTest, ResizeKeepsThePictureAndSkipsZeroSizes) {
  ViewRecord& v = *currentview;
  v.projection = 2;
  parallelview(1);
  const float s = v.scale;
  resizegraphics(0, 0);  // minimised: nothing to scale by
  EXPECT_EQ(glwidth, 0);
  // The scale has to come back to s, so the zero size must not have become the base of the next
  // ratio.
  resizegraphics(128, 128);
  EXPECT_FLOAT_EQ(v.scale, s);
  EXPECT_EQ(lastresize[0], 128);
}

TEST_F(WindowLogicTest, RectanglePickEndsWithTheSecondClick) {
  setpicklimit(2);
  pickwanted = -1;
  pickmode = 12;
  graphicsmousemove(10, 10);
  EXPECT_EQ(cursorshown, 1);
  // The first click fixes one corner: the mode drops from 12 to 2, and the band kind remembers
  // that a rectangle is being drawn.
  graphicsleftup(10, 20);
  EXPECT_EQ(pickmode, 2);
  EXPECT_EQ(bandkind, 12);
  graphicsmousemove(50, 60);
  EXPECT_EQ(bandend[0], 50);
  graphicsmousemove(500, -5);  // clamped to the window
  EXPECT_EQ(cursorpos[0], glwidth - 1);
  EXPECT_EQ(cursorpos[1], 0);
  graphicsleftup(40, 50);
  EXPECT_EQ(pickmode, 0);
  EXPECT_EQ(pickcount, 2);
  EXPECT_EQ(picklines.size(), 16u);  // the white rectangle
  // Points are stored as x, y pairs, so index 2 is the x of the second click.
  EXPECT_EQ(pickedpoints[2], 40);
  // The next picture without a pick drops the overlay.
  redraw();
  EXPECT_TRUE(picklines.empty());
}

TEST_F(WindowLogicTest, PolylineClosesWithoutWritingPastItsRoom) {
  setpicklimit(3);
  pickwanted = -1;
  pickmode = 1;
  graphicsleftup(1, 1);
  graphicsleftup(2, 2);
  graphicsleftup(3, 3);  // the limit: the pick ends and the polygon closes
  EXPECT_EQ(pickmode, 0);
  // Three clicks plus a copy of the first point, whose x is at index 6. The buffer keeps its 10
  // numbers, room for five pairs.
  EXPECT_EQ(pickcount, 4);
  EXPECT_EQ(pickedpoints[6], 1);
  EXPECT_EQ(pickedpoints.size(), 10u);
  pickmode = 1;
  pickcount = 0;
  graphicsleftup(5, 5);
  // The right click ends the pick by repeating the first point; its own position 6, 6 is not
  // stored.
  graphicsrightup(6, 6);
  EXPECT_EQ(pickcount, 2);
  EXPECT_EQ(pickedpoints[2], 5);
}

TEST_F(WindowLogicTest, KeysDuringAPick) {
  setpicklimit(2);
  pickmode = 2;
  pickkey('-');
  EXPECT_EQ(pickminus, 1);
  plotparams.style = 1;
  pickkey('e');
  EXPECT_EQ(pickmode, 2);  // refused in the hidden-line style
  plotparams.style = 0;
  pickcount = 1;
  pickwanted = -1;
  graphicsmousemove(30, 30);
  // This key ends the pick at the last cursor position, so 30 lands in the second pair, after the
  // one point already counted.
  pickkey('r');
  EXPECT_EQ(pickendkey, 'r');
  EXPECT_EQ(pickmode, 0);
  EXPECT_EQ(pickedpoints[2], 30);
  pickmode = 3;
  // Filled with 9 so that the zero written by the next key can be told from untouched entries.
  pickresults.assign(4, 9);
  pickresultcount = 1;
  picknodecount = 1;
  pickkey('0');
  EXPECT_EQ(pickresults[1], 0);
  EXPECT_EQ(pickresultcount, 2);
  pickkey('d');
  EXPECT_EQ(pickresultcount, 1);
  EXPECT_EQ(picknodecount, 0);
  graphicskeyup();
  EXPECT_EQ(lastkey, 0);
}

TEST_F(WindowLogicTest, QuickViewHidesListsAndReusesItsPicture) {
  StructureContainer keep = macrostruct;
  macrostruct.elemcount = 2;
  macrostruct.elemselect = {0, 1, 1};
  plotparams.structtype = 1;
  int32_t plots = 0;
  standin(graphicshooks.plotsurfaceedges) = [&] {
    ++plots;
    char name[kListNameSize] = "quickview";
    registerlist(name, 1);
  };
  char a[kListNameSize] = "m_elem", b[kListNameSize] = "hidden";
  registerlist(a, 1);
  registerlist(b, 1);
  glnames[1].state = 1;
  quickviewoff();  // nothing marked yet: states stay
  EXPECT_EQ(glnames[1].state, 1);
  showquickview();  // no plotted set: only the flag
  EXPECT_EQ(quickviewon, 1);
  EXPECT_EQ(plots, 0);
  plotparams.plotted = {0, 1, 1};
  plotparams.elemcount = 2;
  showquickview();
  EXPECT_EQ(plots, 1);
  // State 1 hides a list and 0 shows it: the ordinary lists go dark while the quick view's own
  // list is lit.
  EXPECT_EQ(glnames[0].state, 1);
  const int32_t qv = findnameslot("quickview", 0);
  EXPECT_EQ(glnames[qv].state, 0);
  EXPECT_STREQ(plotparams.listname, "m_elem");  // the block is restored
  quickviewoff();
  EXPECT_EQ(glnames[0].state, 0);
  EXPECT_EQ(glnames[1].state, 0);  // shown again, though hidden before
  EXPECT_EQ(glnames[qv].state, 1);
  showquickview();
  EXPECT_EQ(plots, 1);  // unchanged set: the stored picture
  EXPECT_EQ(glnames[qv].state, 0);
  quickviewoff();
  macrostruct = keep;
}

TEST_F(WindowLogicTest, PlotStructureResizesThePlottedSet) {
  StructureContainer keep = macrostruct;
  macrostruct.elemcount = 12;
  // Element numbers start at 1, so 12 elements need 13 entries and entry 0 stays unused.
  macrostruct.elemselect.assign(13, 0);
  plotparams.structtype = 1;
  plotparams.elemcount = 10;
  plotparams.plotted.assign(11, 0);
  plotparams.plotted[3] = 1;
  int32_t dispatched = 0;
  // The weights 1, 10 and 100 let one sum tell which drawing path ran and how often.
  standin(graphicshooks.plotelements) = [&] { ++dispatched; };
  standin(graphicshooks.plotsolidsurface) = [&] { dispatched += 10; };
  standin(graphicshooks.plothiddenline) = [&] { dispatched += 100; };
  plotstructure();
  EXPECT_EQ(dispatched, 1);
  ASSERT_EQ(plotparams.plotted.size(), 13u);
  // Old elements keep their flags, set or not; the added elements 11 and 12 start as plotted and
  // selected.
  EXPECT_EQ(plotparams.plotted[3], 1);
  EXPECT_EQ(plotparams.plotted[4], 0);
  EXPECT_EQ(plotparams.plotted[11], 1);
  EXPECT_EQ(macrostruct.elemselect[12], 1);
  EXPECT_EQ(macrostruct.elemlayer.size(), 13u);
  plotparams.style = 1;
  plotparams.shrink = 0.94f;
  plotstructure();
  EXPECT_EQ(dispatched, 11);
  postscriptmode = 1;
  plotstructure();
  postscriptmode = 0;
  EXPECT_EQ(dispatched, 111);
  macrostruct = keep;
}

}  // namespace
