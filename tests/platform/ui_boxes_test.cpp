// Boxes and system dialogs in headless mode, wait cursor and screen size.
#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>

#include "platform/application.h"
#include "platform/boxes.h"
#include "support/messagecapture.h"

namespace {

TEST(UiBoxes, HeadlessBoxesPrintAndAnswerTheSetDefault) {
  ASSERT_TRUE(platform::headless());
  EXPECT_EQ(platform::headlessanswer(), platform::answerno);
  MessageCapture capture;
  platform::warningbox("Careful");
  const int32_t first = platform::questionbox("Save?");
  platform::setheadlessanswer(platform::answeryes);
  const int32_t second = platform::captionquestionbox("Do you really want to terminate the program ?", "Attention");
  platform::setheadlessanswer(platform::answerno);
  platform::informationbox("Done", "Info");
  EXPECT_EQ(first, 7);
  EXPECT_EQ(second, 6);
  EXPECT_EQ(capture.boxes(), (std::vector<std::string>{"Careful", "Save?",
                                                       "Attention: Do you really want to terminate the program ?",
                                                       "Info: Done"}));
}

TEST(UiBoxes, SystemDialogsTakeQueuedAnswersInOrderAndCancelWhenEmpty) {
  platform::clearqueueddialoganswers();
  platform::DialogAnswer file;
  file.path = "/tmp/a.fes";
  platform::DialogAnswer cancel;
  cancel.accept = false;
  platform::DialogAnswer colour;
  colour.colour = 0x123456;
  platform::DialogAnswer font;
  font.font.face = "Liberation Mono";
  font.font.pointsize = 12;
  font.colour = 0x0000FF;
  platform::queuedialoganswer(file);
  platform::queuedialoganswer(cancel);
  platform::queuedialoganswer(colour);
  platform::queuedialoganswer(font);

  const platform::FileFilters filters = {{"Elements (*.fes)", "*.fes"}};
  std::string path = "old";
  EXPECT_TRUE(platform::filedialog(platform::FileDialogMode::open, filters, path));
  EXPECT_EQ(path, "/tmp/a.fes");
  EXPECT_EQ(platform::lastfilefilters(), filters);
  path = "old";
  EXPECT_FALSE(platform::filedialog(platform::FileDialogMode::save, {}, path));
  EXPECT_EQ(path, "old");
  uint32_t rgb = 0;
  EXPECT_TRUE(platform::choosecolour(rgb));
  EXPECT_EQ(rgb, 0x123456u);
  platform::FontChoice chosen;
  EXPECT_TRUE(platform::choosefont(chosen));
  EXPECT_EQ(chosen.face, "Liberation Mono");
  EXPECT_EQ(chosen.pointsize, 12);
  EXPECT_EQ(chosen.colour, 0x0000FFu);
  // Queue empty: everything cancels.
  EXPECT_FALSE(platform::choosecolour(rgb));
  EXPECT_FALSE(platform::filedialog(platform::FileDialogMode::saveprompt, filters, path));
  EXPECT_NE(platform::customcolours(), nullptr);
}

TEST(UiBoxes, WaitCursorTakesBackOnlyItsOwnCursor) {
  ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
  platform::setwaitcursor(false);  // nothing to take back
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  platform::setwaitcursor(true);
  platform::setwaitcursor(true);  // still one cursor
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  EXPECT_TRUE(platform::waitcursorshown());
  platform::setwaitcursor(false);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_FALSE(platform::waitcursorshown());
}

TEST(UiBoxes, DesktopSizeIsTheAvailableScreen) {
  int32_t w = 0, h = 0;
  platform::desktopsize(w, h);
  EXPECT_GT(w, 100);
  EXPECT_GT(h, 100);
}

}  // namespace
