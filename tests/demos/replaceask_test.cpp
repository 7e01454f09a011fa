// Files written under a name the user chose replace an older file only when the user agrees:
// where the name written is not the one the save dialog asked about (an extension set after
// it, the project's title the dialog starts with, the second file of a pair), the command
// asks "<name> already exists. Do you want to replace it?"; No writes nothing, journals
// nothing and says that the file is kept; Yes writes it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "cpprout/commands/demo.h"
#include "cpprout/commands/dispatcher.h"
#include "cpprout/editing/sicherung.h"
#include "cpprout/exchange/saveascii.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/displaytext.h"
#include "cpprout/post/postdata.h"
#include "cpprout/selection/selectelem.h"
#include "platform/boxes.h"
#include "platform/dialogs.h"
#include "support/demohelpers.h"
#include "support/dialoghelpers.h"
#include "support/messagecapture.h"
#include "support/pictureappfixture.h"

namespace {

namespace fs = std::filesystem;

const std::string kOlder = "an older file\n";

class ReplaceAskDemo : public PictureAppFixture {
 protected:
  void SetUp() override {
    PictureAppFixture::SetUp();
    if (HasFatalFailure()) return;
    for (const char* f : {"plate.fes", "plate_temperature.txt"})
      fs::copy_file(std::string(VORNIKA_SOURCE_DIR) + "/examples/" + f, path(f));
    play(writedemo("load.dem", "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./plate \n"
                               "#postdata $l _1 0 _2 ./plate_temperature.txt \n"));
  }
  void TearDown() override {
    platform::clearheadlessanswers();
    platform::clearqueueddialoganswers();
    PictureAppFixture::TearDown();
  }
  std::string path(const std::string& name) const { return scratch + "/" + name; }
};

// A save of one command: the file it writes that exists, the user's way to the save (a
// file dialog answered with chosen where chosen is not empty), and the journal line a
// written file leaves.
struct Scene {
  const char* name;
  const char* older;   // the file that exists, replaced only with the user's leave
  const char* chosen;  // the name the file dialog gives ("" when the save does not ask for one)
  std::function<void()> save;
  const char* line;    // the command's journal line ("" for the recording, which writes none)
};

TEST_F(ReplaceAskDemo, NamesTheSaveDialogDidNotAskAboutAreAskedBeforeTheyAreReplaced) {
  // A graphic text to save.
  runcommand(39, 0, nullptr);
  ASSERT_NE(displaytextcmd, nullptr);
  platform::Dialog* texts = displaytextcmd->dialog.get();
  settextof(texts, 1533, "1");
  click(texts, 1287);
  settextof(texts, 1528, "10 90");
  settextof(texts, 1527, "Title");
  click(texts, 1017);
  const Scene scenes[] = {
      {"graphic texts saved as texts.txt", "texts.btx", "texts.txt", [&] { click(texts, 1536); }, "#displaytext $s "},
      {"a recording into rec.txt", "rec.dem", "rec.txt",
       [] {
         demo(nullptr, 0);
         democmd->record();
       },
       ""},
      {"the ASCII pair under the project's title", "plate.efe", "",
       [] {
         runcommand(25, 0, nullptr);
         click(saveasciicmd->dialogwindow(), 1);
       },
       "#saveascii "},
      {"the ASCII pair chosen as pair.efe", "pair.efp", "pair.efe",
       [] {
         runcommand(25, 0, nullptr);
         click(saveasciicmd->dialogwindow(), 1763);
         click(saveasciicmd->dialogwindow(), 1);
       },
       "#saveascii "},
      {"results saved as results.txt", "results.pos", "results.txt",
       [] {
         runcommand(43, 0, nullptr);
         click(postdatacmd->dialog.get(), 1536);
       },
       "#postdata $s "},
      {"element sets saved as sets.txt", "sets.ewf", "sets.txt",
       [] {
         runcommand(29, 0, nullptr);
         click(selectelemcmd->dialog.get(), 1146);
       },
       "#ewahldlg $o "},
  };
  for (const Scene& s : scenes) {
    SCOPED_TRACE(s.name);
    for (const int32_t answer : {platform::answerno, platform::answeryes}) {
      std::ofstream(path(s.older)) << kOlder;
      const bool recording = *s.line != '\0';
      if (recording) startrecording(path("journal.dem"));
      if (*s.chosen != '\0') queuepath(path(s.chosen));
      MessageCapture capture;
      platform::queueheadlessanswer(answer);
      s.save();
      EXPECT_EQ(capture.count(path(s.older) + " already exists.\r\nDo you want to replace it?"), 1) << capture.text();
      if (recording) {
        stoprecording();
        EXPECT_EQ(countof(readfile(path("journal.dem")), s.line), answer == platform::answeryes ? 1 : 0)
            << readfile(path("journal.dem"));
      } else if (journalstate == JournalState::recording) {
        democmd->record();  // the recording the Yes started ends
      }
      if (answer == platform::answerno) {
        EXPECT_EQ(readfile(path(s.older)), kOlder);
        EXPECT_EQ(capture.count(path(s.older) + " already exists and is kept: nothing is written"), 1)
            << capture.text();
        EXPECT_EQ(journalstate, JournalState::idle);
      } else {
        EXPECT_NE(readfile(path(s.older)), kOlder);
      }
    }
  }
}

// The backups write over their own two sets again and again: files of those names that the
// run's backups did not write are asked about when the backups are switched on. No keeps the
// file and leaves the backups off; Yes switches them on, and the first backup replaces it.
TEST_F(ReplaceAskDemo, BackupsAskBeforeTheyReplaceFilesOfTheirNames) {
  for (const int32_t answer : {platform::answerno, platform::answeryes}) {
    SCOPED_TRACE(answer);
    std::ofstream(path("bak_1.fes")) << kOlder;
    resetbackupcommand();
    runcommand(61, 0, nullptr);
    ASSERT_NE(sicherungcmd, nullptr);
    platform::Dialog* d = sicherungcmd->dialogwindow();
    queuepath(path("bak"));
    click(d, 1763);
    d->control(1017)->setcheck(0);
    d->control(1507)->setcheck(1);
    MessageCapture capture;
    platform::queueheadlessanswer(answer);
    click(d, 1);
    EXPECT_EQ(capture.count(path("bak_1.fes") + " already exists.\r\nDo you want to replace it?"), 1) << capture.text();
    if (answer == platform::answerno) {
      EXPECT_EQ(sicherungcmd->timerid, 0);
      EXPECT_EQ(capture.count(path("bak_1.fes") + " already exists and is kept: nothing is written"), 1)
          << capture.text();
    } else {
      EXPECT_NE(sicherungcmd->timerid, 0);
      autosavetimer();
      EXPECT_NE(readfile(path("bak_1.fes")), kOlder);
    }
    EXPECT_EQ(answer == platform::answerno, readfile(path("bak_1.fes")) == kOlder);
  }
  resetbackupcommand();
}

}  // namespace
