// The shared text output window.
#include "cpprout/framework/textwindow.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>
#include <QWidget>
#include <string>

#include "platform/dialogs.h"
#include "platform/fixedfont.h"

namespace {

// Listings share one window held in globals: each showtextwindow call refills the caption, header
// and text of the same dialog, and closing only hides it. The fixture resets the framework state
// before and after each test, since those globals would otherwise carry a window over from one
// test to the next. The font tests need no window and put platform::oneadvance to work on fonts
// directly.
class TextWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { resetframeworkstate(); }
  void TearDown() override { resetframeworkstate(); }
};

TEST_F(TextWindowTest, TwoListingsShowOnlyTheSecondAndKeepThePlace) {
  showtextwindow("Node loads", " Idx LSetID Type", "1 2 3\r\n4 5 6\r\n");
  ASSERT_NE(textwindow, nullptr);
  platform::Dialog* d = textwindow->dialog.get();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->isvisible());
  EXPECT_EQ(d->text(), "Node loads");
  ASSERT_NE(textwindowheader, nullptr);
  ASSERT_NE(textwindowedit, nullptr);
  EXPECT_EQ(textwindowheader->text(), " Idx LSetID Type");
  EXPECT_EQ(textwindowedit->text(), "1 2 3\r\n4 5 6\r\n");
  d->moveto(70, 90);
  d->resize(500, 300);
  int32_t before[4];
  // The rectangle is read back rather than assumed to be 70, 90, 500, 300, because it may include
  // a window frame.
  d->getrect(before);

  showtextwindow("Texts", "Nr Text", "only this");
  EXPECT_EQ(d->text(), "Texts");
  EXPECT_EQ(textwindowheader->text(), "Nr Text");
  EXPECT_EQ(textwindowedit->text(), "only this");
  int32_t after[4];
  d->getrect(after);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(after[i], before[i]) << i;
  // The listing's columns line up: every printable character is as wide as every other.
  std::string printable;
  for (char c = ' '; c <= '~'; ++c) printable += c;
  const QFont font = static_cast<QWidget*>(d->nativewidget())->font();
  EXPECT_TRUE(platform::oneadvance(font, printable)) << QFontInfo(font).family().toStdString();
}

// The measure itself: a proportional face fails it, a monospace face passes, whatever the
// font database's fixed-pitch flag says.
TEST(FixedPitchFont, MeasuredAdvancesDecide) {
  QFont proportional(QStringLiteral("Liberation Sans"));
  // Qt silently substitutes another face for a missing one; stopping here keeps the next check
  // from judging the wrong font.
  ASSERT_EQ(QFontInfo(proportional).family(), QStringLiteral("Liberation Sans"));
  EXPECT_FALSE(platform::oneadvance(proportional));
  EXPECT_TRUE(platform::oneadvance(platform::fixedpitchfont()));
  EXPECT_TRUE(platform::oneadvance(platform::fixedpitchfont(11)));
  EXPECT_EQ(platform::fixedpitchfont(11).pointSize(), 11);
  // With no characters to compare, the answer is expected to be false, not vacuously true.
  EXPECT_FALSE(platform::oneadvance(proportional, ""));
}

TEST_F(TextWindowTest, LayoutFollowsTheSizeDownToNoEditHeight) {
  showtextwindow("t", "h", "x");
  platform::Dialog* d = textwindow->dialog.get();
  int32_t g[4];
  struct Case {
    int32_t cx, cy, edith;
  } cases[] = {{400, 200, 182}, {300, 18, 0}, {250, 10, 0}};
  // The edit starts at 18 and takes the height left: 200 - 18 = 182, 18 - 18 = 0, and 10 - 18 = -8
  // is held at 0.
  for (const Case& c : cases) {
    d->resize(c.cx, c.cy);
    int32_t cx = 0, cy = 0;
    d->clientsize(cx, cy);
    ASSERT_EQ(cx, c.cx);
    ASSERT_EQ(cy, c.cy);
    textwindowheader->getgeometry(g);
    EXPECT_EQ(g[0], 0);
    EXPECT_EQ(g[1], 0);
    EXPECT_EQ(g[2], c.cx);
    EXPECT_EQ(g[3], 16);
    textwindowedit->getgeometry(g);
    EXPECT_EQ(g[1], 18);
    EXPECT_EQ(g[2], c.cx);
    EXPECT_EQ(g[3], c.edith) << c.cy;
  }
  EXPECT_TRUE(textwindowheader->isvisible());
}

TEST_F(TextWindowTest, CloseEmptiesTheCaptionAndHidesUntilTheNextListing) {
  showtextwindow("Layers", "Nr Name", "1 base");
  platform::Dialog* d = textwindow->dialog.get();
  // The dialog must outlive its closing, as d is used again below.
  d->requestclose();
  EXPECT_FALSE(d->isvisible());
  EXPECT_EQ(d->text(), "");
  showtextwindow("Layers", "Nr Name", "2 top");
  EXPECT_TRUE(d->isvisible());
  EXPECT_EQ(textwindow->dialog.get(), d);  // the one window, not a new one
  EXPECT_EQ(textwindowedit->text(), "2 top");
}

}  // namespace
