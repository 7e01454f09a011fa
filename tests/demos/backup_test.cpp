// Automatic backups through dialog 289: the interval, the alternating "_1"/"_2" file sets,
// the files of the kinds that hold data, and the exit questions that backups leave alone.
// The timer's expiry is simulated by calling its procedure; the clock is a fixed one.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "application.h"
#include "cpprout/commands/dispatcher.h"
#include "cpprout/editing/loadsave.h"
#include "cpprout/editing/projectdata.h"
#include "cpprout/editing/sicherung.h"
#include "cpprout/editing/state.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/state.h"
#include "cpprout/loads/loadtables.h"
#include "cpprout/loads/state.h"
#include "cpprout/model/structure.h"
#include "platform/boxes.h"
#include "platform/dialogs.h"
#include "platform/loops.h"
#include "support/appfixture.h"
#include "support/dialoghelpers.h"
#include "support/messagecapture.h"

namespace fs = std::filesystem;

namespace {

constexpr std::time_t kFixedTime = 1700000000;
std::time_t fixedclock() { return kFixedTime; }

class Backup : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    currentfile.clear();  // the project title is program state the fixture does not reset
    resetbackupcommand();
    backupclock = &fixedclock;
  }
  void TearDown() override {
    AppFixture::TearDown();
    resetbackupcommand();
    resetloadsavecommands();
    resetloadstate();
    platform::clearqueueddialoganswers();
  }
  std::string path(const std::string& name) const { return scratch + "/" + name; }

  // Opens the dialog, types the interval, picks a switch radio and presses Apply.
  void apply(const char* interval, int32_t radio) {
    runcommand(61, 0, nullptr);
    ASSERT_NE(sicherungcmd, nullptr);
    platform::Dialog* d = sicherungcmd->dialogwindow();
    ASSERT_NE(d, nullptr);
    d->control(1570)->usertype(interval);
    d->control(radio)->click();
    d->control(1)->click();
  }
};

// An FE structure with one quad and one node load, none of it saved.
void fewithloads() {
  createstruct(10, 8, 10, 2);
  for (int32_t n = 1; n <= 4; ++n) {
    festruct.nodeids[n] = n;
    festruct.editcoord(n)[0] = static_cast<float>(n % 2);
    festruct.editcoord(n)[1] = static_cast<float>(n / 2);
  }
  festruct.nodecount = 4;
  int32_t* r = festruct.editrow(1);
  r[0] = 1;
  r[1] = 40;
  for (int32_t k = 0; k < 4; ++k) r[4 + k] = k + 1;
  festruct.elemcount = 1;
  createnodeloads(2);
  nodeloadtab.count = 1;
  nodeloadtab.records[1] = {5, 1, 0, 0, 0, 1, 0, 0, 0, 0};
  nodeloadtab.nodelists[1] = {1};
}

}  // namespace

TEST_F(Backup, SwitchOnWithoutBaseNameAsksAndCancelChangesNothing) {
  apply("10", 1507);  // the file dialog is cancelled (no answer queued)
  EXPECT_TRUE(sicherungcmd->basename.empty());
  EXPECT_FALSE(platform::timerrunning(kBackupTimer));
  EXPECT_TRUE(sicherungcmd->dialogwindow()->isvisible());
  EXPECT_EQ(sicherungcmd->dialogwindow()->control(1829)->text(), "0:0");
}

// Backups alternate _1, _2, _1; switching off and on continues the alternation; only the
// kinds holding data are written; the saved flags stay, so the exit still asks.
TEST_F(Backup, AlternatingFileSetsLeaveTheSavedFlags) {
  fewithloads();
  queuepath(path("bk"));
  apply("3", 1507);
  EXPECT_EQ(sicherungcmd->basename, path("bk"));
  EXPECT_EQ(sicherungcmd->interval, 5);  // below 5 minutes counts as 5
  EXPECT_TRUE(platform::timerrunning(kBackupTimer));
  EXPECT_FALSE(sicherungcmd->dialogwindow()->isvisible());

  autosavetimer();
  EXPECT_TRUE(fs::exists(path("bk_1.fes")));
  EXPECT_TRUE(fs::exists(path("bk_1.lqd")));
  EXPECT_FALSE(fs::exists(path("bk_1.mes")));
  EXPECT_FALSE(fs::exists(path("bk_1.mut")));
  EXPECT_EQ(countmessages("Files saved in"), 1);
  EXPECT_EQ(sicherungcmd->lastsaved, backupdatetext(kFixedTime));
  EXPECT_TRUE(platform::timerrunning(kBackupTimer));  // started again after the backup

  fs::remove(path("bk_1.fes"));
  autosavetimer();
  EXPECT_TRUE(fs::exists(path("bk_2.fes")));
  EXPECT_FALSE(fs::exists(path("bk_1.fes")));
  autosavetimer();
  EXPECT_TRUE(fs::exists(path("bk_1.fes")));  // replaced without a question

  apply("5", 1017);
  EXPECT_FALSE(platform::timerrunning(kBackupTimer));
  fs::remove(path("bk_2.fes"));
  apply("5", 1507);
  autosavetimer();
  EXPECT_TRUE(fs::exists(path("bk_2.fes")));  // after _1, _2, _1 comes _2

  // A backup is a copy, not a save: no file counts as holding the data.
  EXPECT_TRUE(dataunsaved(2));
  EXPECT_TRUE(dataunsaved(4));
  MessageCapture capture;
  exitprogram();
  EXPECT_EQ(capture.count("Save FE structure ?"), 1) << capture.text();
  EXPECT_EQ(capture.count("Save load file?"), 1) << capture.text();
}

TEST_F(Backup, LastSavedTextIsTheStandardDateText) {
  std::tm tm{};
  ASSERT_NE(localtime_r(&kFixedTime, &tm), nullptr);
  EXPECT_EQ(backupdatetext(kFixedTime), std::asctime(&tm));
  fewithloads();
  queuepath(path("d"));
  apply("10", 1507);
  autosavetimer();
  std::string shown = backupdatetext(kFixedTime);
  shown.pop_back();  // the static shows the text without its line end
  EXPECT_EQ(sicherungcmd->dialogwindow()->control(1829)->text(), shown);
}
