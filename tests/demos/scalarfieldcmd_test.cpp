// The scalarfield command object with stand-in pages that record what the command asks of
// them: its preparation and refusals, replayed lines handed to their page, and the close.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/state.h"
#include "cpprout/post/postdata.h"
#include "cpprout/post/scalarfieldcmd.h"
#include "cpprout/post/state.h"
#include "support/appfixture.h"
#include "support/hookprobe.h"
#include "support/messagecapture.h"
#include "support/testpaths.h"

namespace {

// What the pages were asked, in order: "refresh 361", "activate 364", "replay 364 <line>".
std::vector<std::string> asked;

class StandInPage : public ScalarPage {
 public:
  explicit StandInPage(int32_t id) : id_(std::to_string(id)) {}
  void refresh() override { asked.push_back("refresh " + id_); }
  void activate() override { asked.push_back("activate " + id_); }
  void replay(JournalRecord& r, int32_t show, const PageBegin& begin) override {
    if (begin()) asked.push_back("replay " + id_ + " " + std::to_string(show) + " " + r.line());
  }

 private:
  std::string id_;
};

class ScalarfieldCommand : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    asked.clear();
    standin(scalarfieldhooks.makescalarpage) = [](int32_t id) -> std::unique_ptr<ScalarPage> {
      return std::make_unique<StandInPage>(id);
    };
  }
  void loadresults() {
    fs_copy("plate.fes");
    fs_copy("plate_temperature.txt");
    play(writedemo("r.dem", "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./plate \n"
                            "#postdata $l _1 0 _2 ./plate_temperature.txt \n"));
    ASSERT_EQ(poststore.setcount(), 1);
  }
  void fs_copy(const std::string& name) {
    std::filesystem::copy_file(std::string(VORNIKA_SOURCE_DIR) + "/examples/" + name, scratch + "/" + name,
                               std::filesystem::copy_options::overwrite_existing);
  }
  int count(const std::string& prefix) const {
    int n = 0;
    for (const std::string& a : asked) n += a.rfind(prefix, 0) == 0;
    return n;
  }
};

TEST_F(ScalarfieldCommand, NothingWithoutAnFEStructureOrData) {
  MessageCapture capture;
  EXPECT_EQ(scalarfield(nullptr, 0), 0);
  EXPECT_EQ(capture.count("There is no FE structure existent"), 1);
  ASSERT_NE(scalarfieldcmd, nullptr);
  EXPECT_EQ(scalarfieldcmd->sheet, nullptr);
  EXPECT_EQ(count("refresh"), 9);  // the pages were made and refreshed all the same
  fs_copy("plate.fes");
  play(writedemo("p.dem", "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./plate \n"));
  clearrunfailures();
  EXPECT_EQ(scalarfield("#scalarfield 364 ", 0), 0);
  EXPECT_EQ(capture.count("There are no scalar data existent"), 1);
  EXPECT_EQ(runfailures(), 1);  // a replayed line that cannot run
  EXPECT_EQ(count("replay"), 0);
}

TEST_F(ScalarfieldCommand, ReplayedLinesGoToTheirPage) {
  loadresults();
  asked.clear();
  ASSERT_EQ(scalarfield("#scalarfield 364 _1 2 ", 0), 1);
  EXPECT_FALSE(nodefield.empty());
  EXPECT_EQ(scalarstate.plotkind, 2);  // the field is set up with its defaults
  EXPECT_EQ(activepostsheet, 1);
  const std::vector<std::string> tail(asked.end() - 2, asked.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"activate 364", "replay 364 0 #scalarfield 364 _1 2 "}));
  EXPECT_EQ(scalarfieldcmd->sheet, nullptr);  // no sheet without the show flag
  EXPECT_EQ(scalarfieldcmd->runmode, 0);
  asked.clear();
  ASSERT_EQ(scalarfield("#scalarfield 999 ", 0), 1);  // no such page: prepared, nothing more
  EXPECT_EQ(count("refresh"), 9);
  EXPECT_EQ(count("activate") + count("replay"), 0);
}

TEST_F(ScalarfieldCommand, CloseRemovesTheColourBars) {
  loadresults();
  ASSERT_EQ(scalarfield("#scalarfield 363 ", 0), 1);
  for (const char* name : {"m_palette", "m_palette2", "isoplot"}) {
    char buf[kListNameSize];
    std::snprintf(buf, sizeof buf, "%s", name);
    registerlist(buf, 1);
  }
  scalarfieldcmd->close();
  EXPECT_EQ(findnameslot("m_palette", 0), -1);
  EXPECT_EQ(findnameslot("m_palette2", 0), -1);
  EXPECT_GE(findnameslot("isoplot", 0), 0);
  EXPECT_EQ(dialogrunning, 0);
}

// The colour bar of "Plot palette" is drawn by the postprocessing once the program runs.
TEST_F(ScalarfieldCommand, PlotPaletteDrawsTheBar) {
  ASSERT_TRUE(installed(graphicshooks.showpaletterange));
  graphicshooks.showpaletterange(0, 255);
  EXPECT_GE(findnameslot("m_palette", 0), 0);
}

}  // namespace
