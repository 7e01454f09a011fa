#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cpprout/framework/journal.h"
#include "cpprout/framework/shellseams.h"
#include "cpprout/framework/state.h"

namespace {

class Journal : public ::testing::Test {
 protected:
  void SetUp() override {
    resetframeworkstate();
    ensurecommand(democmd);
    democmd->demodir = "/work/demo";
  }
  void TearDown() override { resetframeworkstate(); }
};

}  // namespace

TEST_F(Journal, RelativeNamesOnlyInsideTheDemoDirectory) {
  struct Case {
    std::string name, written;
  };
  const Case cases[] = {
      {"/work/demo/m1.mes", "./m1.mes"},
      {"/work/demo/sub/m1.mes", "./sub/m1.mes"},
      {"/work/demo2/m1.mes", "/work/demo2/m1.mes"},  // not the directory, only a prefix
      {"/work/demo", "/work/demo"},
      {"/other/m1.mes", "/other/m1.mes"},
      {"rel.mes", "rel.mes"},
  };
  for (const Case& c : cases) {
    std::string n = c.name;
    relativepath(n);
    EXPECT_EQ(n, c.written) << c.name;
  }
  const Case back[] = {
      {"./m1.mes", "/work/demo/m1.mes"},
      {"\\m1.mes", "/work/demo/m1.mes"},  // lines of older files
      {"\\sub\\m1.mes", "/work/demo/sub/m1.mes"},
      {"/abs/m1.mes", "/abs/m1.mes"},
      {"rel.mes", "rel.mes"},
  };
  for (const Case& c : back) {
    std::string n = c.name;
    absolutepath(n);
    EXPECT_EQ(n, c.written) << c.name;
  }
}

TEST_F(Journal, FileNamesWithBlanksSurviveALine) {
  const std::string word = journalname("/work/demo/my model.fes");
  EXPECT_EQ(word, "./my&model.fes");
  const std::string line = "#savestruct _1 2 _2 1 _3 " + word + " \n";
  EXPECT_EQ(readjournalname(journalgroup(line.c_str(), 3)), "/work/demo/my model.fes");
  EXPECT_EQ(readjournalname(journalgroup("#x _2 _3 a", 2)), "");  // an empty text value
  EXPECT_EQ(readjournalname(journalgroup("#x _2", 2)), "");
}

// Every character a file name may hold comes back from its journal word; lines of older
// files, which know only "&" for a blank, read as they always did.
TEST_F(Journal, FileNamesWithAmpersandsPercentsAndLeadingTagsComeBack) {
  const std::string names[] = {
      "/work/demo/my file&x.fes", "/work/demo/100%25 & 50%.fes", "/work/demo/_under.fes",
      "/other/a&&b  c.fes",      "/work/demo/tab\there.fes",     "_bare",
      "/work/demo/%41%2.fes",
  };
  for (const std::string& name : names) {
    const std::string word = journalname(name);
    EXPECT_EQ(word.find_first_of(" \t\r\n"), std::string::npos) << word;
    EXPECT_NE(word[0], '_') << word;
    const std::string line = "#savestruct _1 2 _2 1 _3 " + word + " \n";
    EXPECT_EQ(readjournalname(journalgroup(line.c_str(), 3)), name) << word;
  }
  EXPECT_EQ(journalname("/work/demo/my file&x.fes"), "./my&file%26x.fes");
  struct Old {
    std::string word, name;
  };
  const Old old[] = {
      {"./my&file.fes", "/work/demo/my file.fes"},
      {"\\a&&b.fes", "/work/demo/a  b.fes"},
      {"/p/50%.fes", "/p/50%.fes"},
      {"/p/%zz%4", "/p/%zz%4"},
      {"/p/%41.fes", "/p/%41.fes"},  // only the escapes the writer makes are read back
  };
  for (const Old& o : old) EXPECT_EQ(readjournalname(o.word.c_str()), o.name) << o.word;
}

TEST_F(Journal, TagsAndActionsAreWholeWords) {
  const char* line = "#cmd $s _1 a_1 5 _2 x$y _3 /p/q_2.mes\n _4 7";
  EXPECT_STREQ(journalgroup(line, 1), " a_1 5 _2 x$y _3 /p/q_2.mes\n _4 7");
  EXPECT_EQ(std::string(journalgroup(line, 2)).substr(0, 5), " x$y ");
  EXPECT_EQ(readjournalname(journalgroup(line, 3)), "/p/q_2.mes");
  EXPECT_STREQ(journalgroup(line, 4), " 7");
  EXPECT_EQ(journalgroup(line, 5), nullptr);
  EXPECT_EQ(journalaction(line), 's');
  EXPECT_EQ(journalaction("#cmd _1 x$y"), 0);
  EXPECT_EQ(journalaction("#cmd _1 $ab"), 0);
  EXPECT_EQ(journalaction("#cmd 261 $p _1 1"), 'p');
}

TEST_F(Journal, DemoFileNamesAndTheirDirectory) {
  const std::string dir = (std::filesystem::temp_directory_path() / "vornika_journal_names").string();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  struct Case {
    std::string given, opened;
  };
  const Case cases[] = {
      {dir + "/a", dir + "/a.dem"},
      {dir + "/b.txt", dir + "/b.dem"},
      {dir + "/c.dem.bak", dir + "/c.dem.bak"},  // ".dem" anywhere: unchanged
      {dir + "/d.v1/e", dir + "/d.v1/e.dem"},    // a point in a directory is no extension
  };
  std::filesystem::create_directories(dir + "/d.v1");
  for (const Case& c : cases) {
    std::string n = c.given;
    EXPECT_EQ(opendemofile(n, 1), 1) << c.given;
    EXPECT_EQ(n, c.opened);
    EXPECT_TRUE(std::filesystem::exists(c.opened));
  }
  EXPECT_EQ(democmd->demodir, dir + "/d.v1");
  std::string missing = dir + "/nothere";
  EXPECT_EQ(opendemofile(missing, 0), -1);
  std::filesystem::remove_all(dir);
}

TEST_F(Journal, LinesAreWrittenOnlyWhileRecording) {
  const std::string path = (std::filesystem::temp_directory_path() / "vornika_journal_lines.dem").string();
  democmd->recordfile = std::fopen(path.c_str(), "w");
  ASSERT_NE(democmd->recordfile, nullptr);
  writejournalline(53, "_1 2 ");
  journalstate = 1;
  writejournalline(53, "_1 2 ");
  writejournalline(60, "");
  writejournalline(12345, "x");
  std::fclose(democmd->recordfile);
  democmd->recordfile = nullptr;
  std::FILE* f = std::fopen(path.c_str(), "r");
  char buf[200] = {};
  const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  EXPECT_EQ(std::string(buf, n), "#changestruct _1 2 \n#loescheall \n");
  std::filesystem::remove(path);
}

// Captions appear only while a demo plays with "Graphic text" checked, in the language of
// the program; a missing text or one of a single character is skipped.
TEST_F(Journal, CaptionsDuringPlaybackOnly) {
  std::vector<std::string> drawn;
  shellhooks.showcaptiontext = [&drawn](const char* t) { drawn.push_back(t); };
  struct Case {
    int32_t state, captions, language;
    const char* german;
    const char* english;
    const char* drawn;  // null: nothing
  };
  const Case cases[] = {
      {1, 1, 1, "Laden", "Load", nullptr},  // recording is no playback
      {2, 0, 1, "Laden", "Load", nullptr},  // captions off
      {2, 1, 1, "Laden", "Load", "Load"},
      {3, 1, 0, "Laden", "Load", "Laden"},
      {3, 1, 1, "Laden", "L", nullptr},
      {3, 1, 1, "Laden", nullptr, nullptr},
      {3, 1, 0, "", "Load", nullptr},
  };
  for (const Case& c : cases) {
    drawn.clear();
    journalstate = c.state;
    democmd->captions = c.captions;
    languageflag = c.language;
    showcaption(c.german, c.english);
    if (c.drawn) {
      ASSERT_EQ(drawn.size(), 1u) << c.state << c.captions << c.language;
      EXPECT_EQ(drawn[0], c.drawn);
    } else {
      EXPECT_TRUE(drawn.empty()) << c.state << c.captions << c.language;
    }
  }
  shellhooks.showcaptiontext = nullptr;
}
