// The postdata command end to end: a session recorded through dialog 225 replays to the
// same ".pos" file, replayed lines read from the demo folder, and lines that cannot run are
// failures of the run that change nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cpprout/commands/dispatcher.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/state.h"
#include "cpprout/framework/textwindow.h"
#include "cpprout/model/state.h"
#include "cpprout/post/postdata.h"
#include "cpprout/post/state.h"
#include "platform/boxes.h"
#include "platform/dialogs.h"
#include "support/appfixture.h"
#include "support/dialoghelpers.h"
#include "support/files.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

namespace {

const std::string kExamples = std::string(VORNIKA_SOURCE_DIR) + "/examples";

class PostdataDemo : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    for (const char* f : {"plate.fes", "plate_temperature.txt", "plate_stress.txt", "plate_displacement.txt",
                          "postdata.dem"})
      fs::copy_file(kExamples + "/" + f, scratch + "/" + f);
  }
  void TearDown() override {
    platform::clearqueueddialoganswers();
    AppFixture::TearDown();
  }
  std::string path(const std::string& name) const { return scratch + "/" + name; }
  void loadplate() {
    play(writedemo("load.dem", "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./plate \n"));
    ASSERT_EQ(festruct.elemcount, 4);
  }
  platform::Dialog* dialog() const { return postdatacmd ? postdatacmd->dialog.get() : nullptr; }
};

TEST_F(PostdataDemo, RecordedSessionReplaysToTheSameFile) {
  loadplate();
  startrecording(path("rec.dem"));
  runcommand(43, 0, nullptr);
  ASSERT_NE(dialog(), nullptr);
  for (const char* f : {"plate_temperature.txt", "plate_stress.txt", "plate_displacement.txt"}) {
    queuepath(path(f));
    click(dialog(), 1539);
  }
  EXPECT_EQ(textof(dialog(), 1409), "3");
  EXPECT_EQ(textof(dialog(), 1496), "4");  // the next free load-case ID
  settextof(dialog(), 1602, "3");
  settextof(dialog(), 1603, "0");
  click(dialog(), 1456);  // the length
  click(dialog(), 1604);
  ASSERT_EQ(poststore.setcount(), 4);
  queuepath(path("rec.txt"));
  click(dialog(), 1536);  // saved as rec.pos
  click(dialog(), 1017);
  ASSERT_NE(textwindowedit, nullptr);
  const std::string listing = textwindowedit->text();
  EXPECT_NE(listing.find("Load case: 4 (ktyp =  0):  1 Scalar value per node\r\ns-min =       0.0000  s-max =       0.9000"),
            std::string::npos)
      << listing;
  stoprecording();
  const std::string journal = readfile(path("rec.dem"));
  EXPECT_EQ(journal,
            "#demovers 60\n#changestruct _1 2 \n"
            "#postdata $l _1 0 _2 ./plate_temperature.txt \n"
            "#postdata $l _1 2 _2 ./plate_stress.txt \n"  // the suggested next ID
            "#postdata $l _1 3 _2 ./plate_displacement.txt \n"
            "#postdata $v _1 3 0 0 \n"
            "#postdata $s _2 ./rec.pos \n");
  const std::string saved = readfile(path("rec.pos"));
  ASSERT_FALSE(saved.empty());
  const PostStore before = poststore;

  // The journal after the structure is loaded again, replayed headless.
  fs::remove(path("rec.pos"));
  click(dialog(), 1057);
  EXPECT_EQ(poststore.setcount(), 0);
  clearrunfailures();
  play(writedemo("replay.dem", "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./plate \n" +
                                   journal.substr(journal.find('\n') + 1)));
  EXPECT_EQ(runfailures(), 0);
  EXPECT_EQ(readfile(path("rec.pos")), saved);
  EXPECT_TRUE(poststore == before);
}

TEST_F(PostdataDemo, ReplayedLinesAndTheExample) {
  fs::copy_file(path("plate_temperature.txt"), path("results.txt"));
  clearrunfailures();
  play(writedemo("one.dem", "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./plate \n"
                            "#postdata $l _1 12 _2 \\results.txt \n"));
  EXPECT_EQ(runfailures(), 0);
  ASSERT_EQ(poststore.setcount(), 1);
  EXPECT_EQ(poststore.sets[0].loadcase, 12);
  // The example: three files, a conversion, the .pos written, deleted and read back.
  play(path("postdata.dem"));
  EXPECT_EQ(runfailures(), 0);
  ASSERT_EQ(poststore.setcount(), 4);
  EXPECT_TRUE(fs::exists(path("plate_results.pos")));
  const ResultSet& lengths = poststore.sets[3];
  EXPECT_EQ(lengths.loadcase, 4);
  EXPECT_FLOAT_EQ(lengths.value(9, 0), 0.9f);  // the record over two lines
  EXPECT_FLOAT_EQ(poststore.sets[1].value(4, 0), 240.0f);
}

// Lines that cannot run: each is a failure of the run and leaves the store as it was.
TEST_F(PostdataDemo, LinesThatCannotRunAreFailures) {
  loadplate();
  play(writedemo("ok.dem", "#demovers 60\n#postdata $l _1 0 _2 ./plate_temperature.txt \n"));
  const PostStore before = poststore;
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {"#postdata $l _1 0 _2 ./missing.txt ", "missing.txt can not be opened: No such file or directory"},
      {"#postdata $l _1 0 ", "without a file name"},
      {"#postdata $v _1 9 0 0 ", "Load ID is not stored"},
      {"#postdata $v _1 1 0 0 ", "Load ID is not stored"},  // a scalar set is no source
      {"#postdata $b _2 ./plate_stress.txt ", "Error on reading the file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    clearrunfailures();
    messages.clear();
    play(writedemo("bad.dem", std::string("#demovers 60\n") + c.line + "\n"));
    EXPECT_EQ(runfailures(), 1);
    EXPECT_GE(countmessages(c.message), 1);
    EXPECT_TRUE(poststore == before);
  }
}

// A ".pos" file that is not read changes nothing: the data sets and the settings of the
// fields stay as they were (a file read whole replaces them, the settings from the defaults).
TEST_F(PostdataDemo, PosFileNotReadChangesNothing) {
  loadplate();
  play(writedemo("ok.dem", "#demovers 60\n#postdata $l _1 0 _2 ./plate_temperature.txt \n"
                           "#postdata $l _1 0 _2 ./plate_stress.txt \n#postdata $s _2 ./whole.pos \n"));
  ASSERT_EQ(poststore.setcount(), 2);
  const std::string whole = readfile(path("whole.pos"));
  ASSERT_FALSE(whole.empty());
  writebytes(path("cut.pos"), std::vector<char>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2)));
  play(writedemo("one.dem", "#demovers 60\n#postdata $f \n#postdata $l _1 0 _2 ./plate_temperature.txt \n"));
  scalarstate.classcount = 7;  // a setting of the scalar field
  const PostStore before = poststore;
  clearrunfailures();
  messages.clear();
  play(writedemo("cut.dem", "#demovers 60\n#postdata $b _2 ./cut.pos \n"));
  EXPECT_EQ(runfailures(), 1);
  EXPECT_EQ(countmessages("Error on reading the file"), 1);
  EXPECT_TRUE(poststore == before);
  EXPECT_EQ(scalarstate.classcount, 7);
  play(writedemo("whole.dem", "#demovers 60\n#postdata $b _2 ./whole.pos \n"));
  EXPECT_EQ(runfailures(), 1);
  EXPECT_EQ(poststore.setcount(), 2);
  EXPECT_EQ(scalarstate.classcount, 0);
}

}  // namespace
