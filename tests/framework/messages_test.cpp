#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/framework/stringtable.h"
#include "platform/boxes.h"
#include "support/messagecapture.h"

namespace {

class Messages : public ::testing::Test {
 protected:
  void SetUp() override {
    resetmessages();
    resetframeworkstate();
    capture.reconnect();  // the reset emptied the message hooks
  }
  void TearDown() override {
    resetmessages();
    resetframeworkstate();
  }
  MessageCapture capture;
};

TEST_F(Messages, StringTableTexts) {
  EXPECT_EQ(loadtext(63204), "usa");
  EXPECT_EQ(loadtext(63300), "Interrupted with  Ctrl+C");
  EXPECT_EQ(loadtext(63403), "Cannot find helpfile  \"vornike.chm\" \r\nSelect file in dialogbox");
  EXPECT_EQ(loadtext(1), "");
  char small[6];
  EXPECT_EQ(loadtext(63300, small, sizeof small), 5);
  EXPECT_STREQ(small, "Inter");
  char buf[10] = "x";
  EXPECT_EQ(loadtext(99999, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "");
}

TEST_F(Messages, BeepMarkerStripsStars) {
  struct Case {
    const char* text;
    const char* shown;
    int beeps;
  };
  const Case cases[] = {
      {"** Finish Demo first", " Finish Demo first", 1},
      {"***  There are no elements stored", "  There are no elements stored", 1},
      {"abcd**x", "x", 1},          // stars at offset 4: stripped with what stands before
      {"abcde**x", "abcde**x", 0},  // offset 5: shown whole, silent
      {"a*b**c", "c", 1},           // the first "**", not the first star, counts
      {"plain", "plain", 0},
  };
  for (const Case& c : cases) {
    resetmessages();
    const int32_t before = platform::beepcount();
    appendmessage(c.text);
    EXPECT_EQ(messagewindowtext(), std::string("\r\n") + c.shown) << c.text;
    EXPECT_EQ(platform::beepcount() - before, c.beeps) << c.text;
  }
}

TEST_F(Messages, LineFeedsBecomeCrLfWithOneBlank) {
  appendmessage("one\ntwo");
  EXPECT_EQ(messagewindowtext(), "\r\none\r\n two");
  resetmessages();
  appendmessage("one\n two");
  EXPECT_EQ(messagewindowtext(), "\r\none\r\n two");
  resetmessages();
  appendmessage("one\r\ntwo");
  EXPECT_EQ(messagewindowtext(), "\r\none\r\ntwo");
}

TEST_F(Messages, KeepsLast26LinesAnd2000Characters) {
  for (int i = 1; i <= 30; ++i) appendmessage(("m" + std::to_string(i)).c_str());
  const std::string& t = messagewindowtext();
  size_t feeds = 0;
  for (char c : t) feeds += c == '\n';
  EXPECT_EQ(feeds, 25u);
  EXPECT_EQ(t.substr(0, 4), "m5\r\n");
  EXPECT_EQ(t.substr(t.size() - 3), "m30");

  resetmessages();
  appendmessage("first");
  EXPECT_EQ(messagewindowtext().substr(0, 2), "\r\n");  // empty first line before the limit

  resetmessages();
  const std::string longline(1500, 'a');
  appendmessage(longline.c_str());
  appendmessage(std::string(1000, 'b').c_str());
  EXPECT_EQ(messagewindowtext().size(), 2000u);
  EXPECT_EQ(messagewindowtext().back(), 'b');
}

TEST_F(Messages, FormattedAndCopiedMessages) {
  msgidf(63548, 120);
  EXPECT_EQ(messagewindowtext(), "\r\n\r\n New delay time (ms): 120");
  resetmessages();
  msgid(0);
  msgid(99999);
  EXPECT_EQ(messagewindowtext(), "");
  // A long file name never overruns the formatting buffer.
  const std::string longname(2000, 'x');
  msgidf(63239, longname.c_str());
  EXPECT_LT(messagewindowtext().size(), 520u);
  EXPECT_EQ(messagewindowtext().substr(0, 12), "\r\nFile xxxxx");
}

TEST_F(Messages, BoxesDuringPlaybackAndHeadless) {
  for (const JournalState state : {JournalState::stepping, JournalState::continuous}) {
    resetmessages();
    journalstate = state;
    capture.clear();
    // During playback no box may be put up.
    EXPECT_EQ(askid(63411), 6);
    EXPECT_EQ(asktext("Save?"), 6);
    EXPECT_EQ(warntext("careful"), 0);
    warnid(63561);
    msgid(63300);  // messages still reach the window while a demo plays
    EXPECT_TRUE(capture.boxes().empty()) << capture.text();
    EXPECT_EQ(messagewindowtext(), "\r\nInterrupted with  Ctrl+C");
  }
  // Recording (state 1) is no playback: boxes are shown. Headless runs answer questions
  // with No unless told otherwise.
  journalstate = JournalState::recording;
  capture.clear();
  EXPECT_EQ(askid(63411), 7);
  warnid(63561);
  EXPECT_EQ(capture.boxes(), (std::vector<std::string>{"Save load file?", "Finish last selection first (right mouse button)"}));
  journalstate = JournalState::idle;
}

// confirmed and confirmedtext: yes without a box while a demo plays, otherwise the answer
// to the box.
TEST_F(Messages, ConfirmedMeansAnsweredYes) {
  const struct {
    JournalState state;
    int32_t answer;
    bool yes;
  } cases[] = {{JournalState::stepping, platform::answerno, true},  {JournalState::continuous, platform::answerno, true},
               {JournalState::idle, platform::answerno, false},     {JournalState::recording, platform::answerno, false},
               {JournalState::idle, platform::answeryes, true},     {JournalState::recording, platform::answeryes, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int32_t>(c.state) << " " << c.answer);
    journalstate = c.state;
    platform::setheadlessanswer(c.answer);
    capture.clear();
    EXPECT_EQ(confirmed(63411), c.yes);
    EXPECT_EQ(confirmedtext("Really?"), c.yes);
    const std::vector<std::string> asked = {"Save load file?", "Really?"};
    EXPECT_EQ(capture.boxes(), c.state == JournalState::idle || c.state == JournalState::recording ? asked : std::vector<std::string>{}) << capture.text();
  }
  platform::setheadlessanswer(platform::answerno);
  journalstate = JournalState::idle;
}

TEST_F(Messages, EchoGetsShownText) {
  appendmessage("** beep");
  EXPECT_EQ(capture.messages(), std::vector<std::string>{" beep"});
  char buf[4];
  EXPECT_EQ(getmessagetext(buf, sizeof buf), 3);
  EXPECT_STREQ(buf, "\r\n ");
  EXPECT_EQ(getmessagetext(nullptr, 10), 0);
}

// A capture inside another passes every text on to the outer one and, when it ends, puts
// back the echoes that were set before it.
TEST_F(Messages, CapturesNestAndPutThePreviousEchoesBack) {
  std::vector<std::string> plain;
  const MessageEcho fixtures = setmessageecho([&plain](const std::string& t) { plain.push_back(t); });
  {
    MessageCapture inner;
    msgtext("first");
    platform::warningbox("box");
    EXPECT_EQ(inner.lines(), (std::vector<std::string>{"first", "box"}));
  }
  msgtext("second");
  EXPECT_EQ(plain, (std::vector<std::string>{"first", "second"}));
  setmessageecho(fixtures);
  msgtext("third");
  EXPECT_EQ(capture.messages(), std::vector<std::string>{"third"});
  EXPECT_EQ(capture.boxes(), std::vector<std::string>{"box"});
}

// The window receives the whole text and scrolls by (line feeds - 3) lines; a null text
// changes nothing.
TEST_F(Messages, WindowGetsTextAndScroll) {
  std::string got;
  int scroll = 0, calls = 0;
  setmessagesink([&](const std::string& t, int s) {
    got = t;
    scroll = s;
    ++calls;
  });
  for (int i = 0; i < 5; ++i) appendmessage("line");
  EXPECT_EQ(got, messagewindowtext());
  EXPECT_EQ(scroll, 5 - 3);
  setmessagetext(nullptr);
  EXPECT_EQ(calls, 5);
  EXPECT_EQ(messagewindowtext(), got);
  setmessagesink(nullptr);
}

}  // namespace
