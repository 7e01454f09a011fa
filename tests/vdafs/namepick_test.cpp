// Name picking: the name list of dialog 334 (groups, sorting, line breaks), the words of a
// marked range, and the pick that waits for OK or Cancel in its own loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "cpprout/framework/state.h"
#include "cpprout/vdafs/cmdvdafs.h"
#include "cpprout/vdafs/namepick.h"
#include "cpprout/vdafs/state.h"
#include "platform/dialogs.h"
#include "platform/loops.h"
#include "support/messagecapture.h"
#include "vdafixture.h"

namespace {

class NamePick : public VdaTest {
 protected:
  void TearDown() override {
    platform::killtimer(kTimer);
    resetvdafsstate();
    pickloopopen = 0;
    journalstate = JournalState::idle;
    VdaTest::TearDown();
  }
  static void add(const std::string& name, int32_t kind) { appendvdaentity(makeentity(name, kind, {})); }
  // While the pick waits: marks the text from the first occurrence of mark (length
  // characters from offset into it) and presses OK, or Cancel with an empty mark.
  static void answer(const std::string& mark, int32_t offset = 0, int32_t length = -1) {
    platform::starttimer(kTimer, 1, [mark, offset, length] {
      platform::killtimer(kTimer);
      VdaNamePick& p = vdafscmd->namepicker();
      if (mark.empty()) {
        p.cancel();
        return;
      }
      const std::string text = p.edit->text();
      const int32_t at = static_cast<int32_t>(text.find(mark)) + offset;
      p.edit->setselection(at, at + (length < 0 ? static_cast<int32_t>(mark.size()) : length));
      p.ok();
    });
  }
  static constexpr int32_t kTimer = 4711;
};

TEST_F(NamePick, ListGroupsSortsAndBreaksLines) {
  for (int i = 25; i >= 1; --i) {
    char name[16];
    std::snprintf(name, sizeof name, "SURF%04d", i);
    add(name, kVdaSurf);
  }
  add("F2", kVdaFace);
  add("F1", kVdaFace);
  add("P1", kVdaPoint);
  const std::string surfs = vdanamelisttext(kVdaSurf);
  // Seven names of ten characters make a line of 70 (more than 60); four remain.
  EXPECT_EQ(surfs.substr(0, 18), "25 SURF elements\r\n");
  EXPECT_NE(surfs.find("SURF0001  SURF0002  SURF0003  SURF0004  SURF0005  SURF0006  SURF0007   \r\n"
                       "SURF0008  "),
            std::string::npos)
      << surfs;
  EXPECT_EQ(surfs.substr(surfs.size() - 45), "SURF0022  SURF0023  SURF0024  SURF0025   \r\n\r\n");
  EXPECT_EQ(surfs.find("FACE"), std::string::npos);
  // All kinds: every group in its order, empty ones too; FACE names one blank apart.
  const std::string all = vdanamelisttext(0);
  std::vector<size_t> at;
  for (const char* h : {"25 SURF", "2 FACE", "0 CONS", "0 CURVE", "0 CIRCLE", "1 POINT", "0 PSET"}) at.push_back(all.find(h));
  for (size_t k = 0; k < at.size(); ++k) {
    ASSERT_NE(at[k], std::string::npos) << k;
    if (k > 0) {
      EXPECT_GT(at[k], at[k - 1]);
    }
  }
  EXPECT_NE(all.find("2 FACE elements\r\nF1 F2  \r\n\r\n"), std::string::npos) << all;
  resetvdafsstate();
  EXPECT_EQ(vdanamelisttext(0), "");
}

// A word counts whole when it lies in the range and with its part inside when the range
// cuts it; each word picks the first entity of the kind with exactly that name.
TEST_F(NamePick, MarkedWordsPickExactNames) {
  add("S1", kVdaSurf);
  add("S12", kVdaSurf);
  add("S123", kVdaSurf);
  add("23", kVdaCurve);
  add("S1", kVdaCurve);
  const std::string text = "S1  S12  S123  \r\n";
  struct Case {
    int32_t start, end, kind;
    std::vector<int32_t> want;
  };
  const Case cases[] = {
      {0, 2, kVdaSurf, {0, 1, 0, 0, 0, 0}},       // "S1" never picks S12
      {0, 3, kVdaSurf, {0, 1, 0, 0, 0, 0}},
      {11, 13, 0, {0, 0, 0, 0, 1, 0}},           // the cut word "23"
      {11, 13, kVdaSurf, {0, 0, 0, 0, 0, 0}},    // ... which names no SURF
      {0, 17, kVdaSurf, {0, 1, 1, 1, 0, 0}},
      {0, 2, kVdaCurve, {0, 0, 0, 0, 0, 1}},     // the CURVE of the same name
      {0, 2, 0, {0, 1, 0, 0, 0, 0}},             // the first entity of that name
      {1, 1, 0, {0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + ".." + std::to_string(c.end));
    std::vector<int32_t> flags;
    int32_t picked = vdanamesinrange(text, c.start, c.end, c.kind, flags);
    EXPECT_EQ(flags, c.want);
    EXPECT_EQ(picked, static_cast<int32_t>(std::count(c.want.begin(), c.want.end(), 1)));
  }
}

// The pick shows the list, waits in its own loop and returns what OK found; a mark of one
// character, Cancel and playback pick nothing.
TEST_F(NamePick, PickWaitsForOkOrCancel) {
  add("S1", kVdaSurf);
  add("S12", kVdaSurf);
  add("C1", kVdaCurve);
  std::vector<int32_t> flags(4, 7);
  answer("S12");
  EXPECT_EQ(pickvdabyname(flags.data(), kVdaSurf), 1);
  EXPECT_EQ(flags, (std::vector<int32_t>{0, 0, 1, 0}));
  VdaNamePick& p = vdafscmd->namepicker();
  ASSERT_NE(p.dialog, nullptr);
  EXPECT_FALSE(p.dialog->isvisible());
  EXPECT_EQ(p.edit->text().find("C1"), std::string::npos);  // the SURF list only
  EXPECT_EQ(pickloopopen, 0);

  answer("S12", 0, 1);  // a single character
  EXPECT_EQ(pickvdabyname(flags.data(), 0), 0);
  EXPECT_EQ(flags, (std::vector<int32_t>{0, 0, 0, 0}));
  answer("");  // Cancel
  flags[1] = 5;
  EXPECT_EQ(pickvdabyname(flags.data(), 0), 0);
  EXPECT_EQ(flags, (std::vector<int32_t>{0, 0, 0, 0}));

  // An OK after "Name list" without a waiting pick is not handed to a later pick that the
  // playback answers.
  showvdanamelist(0);
  p.edit->setselection(0, 40);
  p.ok();
  journalstate = JournalState::stepping;
  flags[2] = 9;
  EXPECT_EQ(pickvdabyname(flags.data(), 0), 0);
  EXPECT_EQ(flags, (std::vector<int32_t>{0, 0, 0, 0}));
}

// Another command waiting: the pick is refused with 63780 and picks nothing.
TEST_F(NamePick, PickIsRefusedWhileAnotherCommandWaits) {
  add("S1", kVdaSurf);
  pickloopopen = 1;
  std::snprintf(waitingname, sizeof waitingname, "%s", "Point selection");
  MessageCapture capture;
  std::vector<int32_t> flags(2, 0);
  EXPECT_EQ(pickvdabyname(flags.data(), 0), 0);
  EXPECT_EQ(capture.count("You must first close the last active command:   Point selection"), 1)
      << capture.text();
  EXPECT_EQ(vdafscmd->namepicker().waiting, 0);
}

}  // namespace
