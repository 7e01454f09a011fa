// The colour and font commands replayed from journal lines and driven through their dialogs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cpprout/graphics/services.h"
#include "cpprout/framework/commandtable.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/defcolor.h"
#include "cpprout/graphics/font.h"
#include "cpprout/graphics/postcolor.h"
#include "cpprout/graphics/state.h"
#include "platform/boxes.h"
#include "platform/dialogs.h"
#include "support/graphicsfixture.h"
#include "support/hookprobe.h"
#include "support/messagecapture.h"

namespace {

using vktest::GraphicsFixture;

class ColorCommandsTest : public GraphicsFixture {
 protected:
  void TearDown() override {
    resetgraphicscommands();
    journalstate = JournalState::idle;
    currentdialogcommand = nullptr;
    GraphicsFixture::TearDown();
  }
};

TEST_F(ColorCommandsTest, HandlersSitInTheCommandTable) {
  installgraphicshooks();
  EXPECT_EQ(commandtable[commandslot(38)].handler, &defcolor);
  EXPECT_EQ(commandtable[commandslot(59)].handler, &postcolor);
  EXPECT_EQ(commandtable[commandslot(2)].handler, &font);
}

TEST_F(ColorCommandsTest, ReplayedDefcolorSetsTheBackground) {
  journalstate = JournalState::continuous;
  defcolor("#defcolor $h _1 1 1 2 2 ", 0);
  EXPECT_EQ(backgroundcolour, 1);
  EXPECT_EQ(drawcolour, 0);  // moved off the background
  GLfloat clear[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  EXPECT_EQ(clear[0], 1.0f);
  defcolor("#defcolor $h _1 1 900 2 2 ", 0);  // beyond the palette: its last entry
  EXPECT_EQ(backgroundcolour, 255);
  defcolor("#defcolor $h _1 0 7 2 2 ", 0);  // change not set: nothing
  EXPECT_EQ(backgroundcolour, 255);
  defcolor("#defcolor $s _1 0 0 2 300 ", 0);
  EXPECT_EQ(defcolorcmd->shown, 0);
}

TEST_F(ColorCommandsTest, ReplayedPostcolorLinesFillThePalette) {
  journalstate = JournalState::continuous;
  postcolor("#postcolor _1 1 0 _2 2,20 _3 5,255,0,0 _4 2,10,50 ", 0);
  EXPECT_EQ(colourtable[5][0], 255);
  EXPECT_EQ(colourtable[5][1], 0);
  EXPECT_EQ(postcolorcmd->indices, "2,20");  // as the line carries it
  postcolor("#postcolor _1 4 0 _2 2,20 _3 100,50 _4 95,1,5 ", 0);
  EXPECT_EQ(postcolorcmd->indices, "100 50");
  EXPECT_EQ(colourtable[150][0], 255);  // the spectrum ends in white
  EXPECT_EQ(legendposition[0], 90);
  EXPECT_EQ(legendposition[1], 2);
  EXPECT_EQ(legendposition[2], 10);
  colourtable[30][0] = 7;
  postcolor("#postcolor _1 2 0 _2 2,20 _3 30 _4 _ ", 0);  // too few values: refused, nothing drawn
  EXPECT_EQ(colourtable[30][0], 7);
  postcolor("#postcolor _1 5 0 _2 2,20 _3 10,4,0,0,0,255,255,255 _4 2,10,50 ", 1);
  EXPECT_EQ(colourtable[11][0], 63);
  ASSERT_NE(postcolorcmd->dialog, nullptr);
  EXPECT_EQ(static_cast<platform::Control*>(postcolorcmd->indicesedit)->text(), "10 4");
  EXPECT_EQ(postcolorcmd->radios[4]->check(), 1);
}

// "Plot palette" draws the bar through the result plots' service; while that service is
// missing the button says so instead of doing nothing.
TEST_F(ColorCommandsTest, PlotPaletteButtonReachesTheBarService) {
  MessageCapture capture;
  postcolor(nullptr, 0);
  ASSERT_NE(postcolorcmd->dialog, nullptr);
  static_cast<platform::Control*>(postcolorcmd->indicesedit)->usertype("2 20");
  int32_t got[2] = {-1, -1};
  standin(graphicshooks.showpaletterange) = [&got](int32_t first, int32_t count) {
    got[0] = first;
    got[1] = count;
  };
  postcolorcmd->dialog->control(1017)->click();
  EXPECT_EQ(got[0], 2);
  EXPECT_EQ(got[1], 20);
  EXPECT_EQ(capture.lines().size(), 0u) << capture.text();
}

TEST_F(ColorCommandsTest, DialogShowsThePalette) {
  defcolor(nullptr, 0);
  ASSERT_NE(defcolorcmd->dialog, nullptr);
  EXPECT_EQ(defcolorcmd->dialog->text(), "Define colors");
  static_cast<platform::Control*>(defcolorcmd->shownedit)->usertype("2");
  defcolorcmd->dialog->control(1017)->click();
  int32_t w = 0, h = 0;
  defcolorcmd->colourfield->canvassize(w, h);
  ASSERT_GT(h, 20);
  // The bar of entry 2 (red) in the first row.
  EXPECT_EQ(defcolorcmd->colourfield->pixel(w - 20, 5), 0x0000FFu);
}

TEST_F(ColorCommandsTest, ColourDialogOffersTheEntriesWithinThePalette) {
  defcolor(nullptr, 0);
  static_cast<platform::Control*>(defcolorcmd->firstedit)->usertype("250");
  colourtable[253][0] = 0x33;
  platform::DialogAnswer a;
  platform::queuedialoganswer(a);
  defcolorcmd->dialog->control(1407)->click();
  EXPECT_EQ(platform::customcolours()[3], palettergb(253));
  EXPECT_EQ(platform::customcolours()[6], 0u);  // index 256 does not exist
  EXPECT_EQ(colourtable[253][0], 0x33);
  EXPECT_NE(messagewindowtext().find("Colors of index 250 - 265"), std::string::npos);
}

TEST_F(ColorCommandsTest, FontDialogDefinesTheCheckedSlot) {
  font(nullptr, 0);
  ASSERT_NE(fontcmd->dialog, nullptr);
  EXPECT_EQ(fontcmd->dialog->text(), "Define font");
  fontcmd->radios[2]->click();
  platform::DialogAnswer a;
  a.font.face = "Liberation Sans";
  a.font.pointsize = 18;
  platform::queuedialoganswer(a);
  screenresolution = 96;
  fontcmd->dialog->control(1)->click();
  EXPECT_EQ(fontheights[2], 24);
  EXPECT_STREQ(fontnames[2], "Liberation Sans");
  for (IniFontSlot& f : inifontslots) f = IniFontSlot{};
}

}  // namespace
