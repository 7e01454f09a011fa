#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/shellseams.h"
#include "cpprout/framework/state.h"

namespace {

class Journal : public ::testing::Test {
 protected:
  void SetUp() override {
    resetframeworkstate();
    ensuredemosession().demodir = "/work/demo";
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

// The file name of group n of a line, as a record reads it ("kept" when the line is refused).
std::string nameof(const std::string& line, int32_t n) {
  std::string name = "kept";
  std::vector<std::string> others[10];
  JournalRecord r(line.c_str());
  for (int32_t g = 1; g <= 9; ++g)
    if (r.has(g) && g != n) r.group(g).words(others[g], 500);
  r.group(n).name(name);
  return r.read() ? name : "kept";
}

TEST_F(Journal, FileNamesWithBlanksSurviveALine) {
  const std::string word = journalname("/work/demo/my model.fes");
  EXPECT_EQ(word, "./my&model.fes");
  EXPECT_EQ(nameof("#savestruct _3 " + word + " \n", 3), "/work/demo/my model.fes");
  EXPECT_EQ(nameof("#x _2 _3 a", 2), "");  // an empty text value
  EXPECT_EQ(nameof("#x _2", 2), "");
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
    EXPECT_EQ(nameof("#savestruct _3 " + word + " \n", 3), name) << word;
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
  for (const Old& o : old) EXPECT_EQ(nameof("#x _1 " + o.word, 1), o.name) << o.word;
}

TEST_F(Journal, TagsAndActionsAreWholeWords) {
  const char* line = "#cmd $s _1 a_1 5 _2 x$y _3 /p/q_2.mes\n _4 7";
  JournalRecord r(line);
  EXPECT_EQ(r.action(), 's');
  std::vector<std::string> one, two;
  std::string name;
  int32_t seven = 0;
  r.group(1).words(one, 20);
  r.group(2).words(two, 20);
  r.group(3).name(name);
  r.group(4).values(seven);
  EXPECT_FALSE(r.has(5));
  ASSERT_TRUE(r.read());
  EXPECT_EQ(one, (std::vector<std::string>{"a_1", "5"}));
  EXPECT_EQ(two, std::vector<std::string>{"x$y"});
  EXPECT_EQ(name, "/p/q_2.mes");
  EXPECT_EQ(seven, 7);
  EXPECT_EQ(JournalRecord("#cmd _1 x$y").action(), 0);
  EXPECT_EQ(JournalRecord("#cmd _1 $ab").action(), 0);
  EXPECT_EQ(JournalRecord("#cmd 261 $p _1 1").action(), 'p');
}

// The integers of a group: each a whole integer within 32 bits, or the line is refused
// naming the word, and nothing changes.
TEST_F(Journal, IntegersOfAGroup) {
  constexpr int32_t k = -99;  // what the values held before
  struct Case {
    const char* line;
    std::array<int32_t, 3> values;
    const char* refused;  // the word named, or "" when the line stands
  };
  const Case cases[] = {
      {"#c _1 4 5 6 \n", {4, 5, 6}, ""},
      {"#c _3 4 5 6", {k, k, k}, "group _3 is no group"},
      {"#c _1 4 5", {k, k, k}, "holds 2 values, but takes 3"},
      {"#c _1 4 x 6", {k, k, k}, "\"x\" is no number"},
      {"#c _1 -4 +5 -0", {-4, 5, 0}, ""},                // signs
      {"#c _1 - 5 6", {k, k, k}, "\"-\" is no number"},  // a sign alone
      {"#c _1 1.5 2 3", {k, k, k}, "\"1.5\" is no number"},
      {"#c _1 2e3 4 5", {k, k, k}, "\"2e3\" is no number"},
      {"#c _1 12x 4 5", {k, k, k}, "\"12x\" is no number"},
      // Beyond 32 bits: never the low 32 bits of the number.
      {"#c _1 7 4294967303 1", {k, k, k}, "4294967303 lies beyond the integers"},
      {"#c _1 2147483647 -2147483648 2147483648", {k, k, k}, "2147483648 lies beyond"},
      {"#c _1 2147483647 -2147483648 0", {INT32_MAX, INT32_MIN, 0}, ""},
      {"#c _1 4 5_2 6", {k, k, k}, "\"5_2\" is no number"},  // a value glued to a tag
      {"#c _2 7 _1 1 2 3", {1, 2, 3}, ""},                    // groups in any order
      {"#c _1 4\n 5\t6", {4, 5, 6}, ""},                     // any white space between values
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::array<int32_t, 3> v = {k, k, k};
    clearrunfailures();
    clearjournalrefusal();
    setmessagetext("");
    int32_t two = k;
    JournalRecord r(c.line);
    r.group(1).values(v[0], v[1], v[2]);
    if (std::string(c.line).find("_2 ") != std::string::npos) r.group(2).values(two);
    EXPECT_EQ(r.read(), *c.refused == '\0');
    EXPECT_EQ(v, c.values);
    EXPECT_EQ(journalrefused(c.line), *c.refused != '\0');
    EXPECT_EQ(runfailures(), *c.refused != '\0' ? 1 : 0);
    if (*c.refused != '\0') {
      EXPECT_NE(messagewindowtext().find(c.refused), std::string::npos) << messagewindowtext();
    }
  }
  clearrunfailures();
}

TEST_F(Journal, FloatsOfAGroup) {
  constexpr float k = -99.0f;
  struct Case {
    const char* line;
    std::array<float, 3> values;
    bool refused;
  };
  const Case cases[] = {
      {"#c _1 1.5 -2e3 +.25E-1", {1.5f, -2000.0f, 0.025f}, false},
      {"#c _1 1e 5 1", {k, k, k}, true},  // an exponent without digits
      {"#c _1 1.2.3 1 1", {k, k, k}, true},
      {"#c _1 0x1p3 2 1", {k, k, k}, true},         // no hexadecimal
      {"#c _1 2 -inf 2", {k, k, k}, true},          // what is not finite does not read
      {"#c _1 1e-50 1e39 2", {k, k, k}, true},      // beyond the float range
      {"#c _1 1e-50 1 2", {0.0f, 1.0f, 2.0f}, false},  // below the smallest: 0
      {"#c _1 NaN 1 1", {k, k, k}, true},
      {"#c _1 . 1 1", {k, k, k}, true},
      {"#c _1 90deg 1 1", {k, k, k}, true},
      {"#c _1 2,5 1 1", {k, k, k}, true},  // the decimal point is a point
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::array<float, 3> v = {k, k, k};
    clearjournalrefusal();
    JournalRecord r(c.line);
    r.group(1).values(v[0], v[1], v[2]);
    EXPECT_EQ(r.read(), !c.refused);
    EXPECT_EQ(v, c.values);
    EXPECT_EQ(journalrefused(c.line), c.refused);
  }
  clearrunfailures();
}

// Groups of mixed values and a word among them, as a line of the view or the structure
// plot carries them.
TEST_F(Journal, MixedValuesWordsAndTexts) {
  const char* line = "#plotstruct _1 2 3 0.85 1 0 _3 1 2.5 3 0,0,1 _4 name _5 _6 abcdef \n";
  int32_t a = 0, b = 0, c = 0, d = 9, e = 0;
  float f = 0.0f, g = 0.0f;
  std::string up, name = "kept", five = "kept", six;
  JournalRecord r(line);
  r.group(1).values(a, b, f, c, d);
  r.group(3).values(e, g, c, JournalText{up, 32});
  r.group(4).text(name, 40);
  r.group(5).text(five, 40);
  r.group(6).text(six, 7);
  ASSERT_TRUE(r.read());
  EXPECT_EQ((std::array<int32_t, 4>{a, b, c, d}), (std::array<int32_t, 4>{2, 3, 3, 0}));
  EXPECT_FLOAT_EQ(f, 0.85f);
  EXPECT_FLOAT_EQ(g, 2.5f);
  EXPECT_EQ(up, "0,0,1");
  EXPECT_EQ(name, "name");
  EXPECT_EQ(five, "");
  EXPECT_EQ(six, "abcdef");
  // A text longer than its field refuses the line, and nothing changes.
  clearjournalrefusal();
  JournalRecord longer(line);
  std::string cut = "kept";
  int32_t ints[5] = {};
  longer.group(1).values(ints[0], ints[1], ints[2], ints[3], ints[4]);
  EXPECT_FALSE(longer.read());  // "0.85" is no integer
  EXPECT_EQ(ints[2], 0);
  clearjournalrefusal();
  JournalRecord shorter("#c _6 abcdef");
  shorter.group(6).text(cut, 4);
  EXPECT_FALSE(shorter.read());
  EXPECT_EQ(cut, "kept");
  int32_t page = -1;
  EXPECT_TRUE(JournalRecord("#unterteilung 328 $s").peek(0, 0, page));
  EXPECT_EQ(page, 328);
  EXPECT_FALSE(JournalRecord("#unterteilung328 $s").peek(0, 0, page));
  clearjournalrefusal();
  clearrunfailures();
}

// A list group is every word up to the next tag: blanks, tabs and carriage returns in it
// separate numbers as the commas do, and no list is cut short at one; a list longer than its
// field, one with a word that is no number and one whose commas may be decimal commas refuse
// the line whole.
TEST_F(Journal, ListGroupsReadWholeOrRefuseTheLine) {
  struct Case {
    const char* line;
    size_t size;
    const char* list;  // what the group reads as; null: the line is refused
  };
  const Case cases[] = {
      {"#defnode $e _2 7,0,2.5 \n", 59, "7,0,2.5"},
      {"#defnode $e _2 7,0, 2.5 \n", 59, "7,0, 2.5"},
      {"#defnode $e _2 7,0,\t2.5 \n", 59, "7,0, 2.5"},
      {"#defnode $e _2 7 0 2.5 \n", 59, "7 0 2.5"},
      {"#flast $s _2 1 5 \n 11 \n", 59, "1 5 11"},  // continued on the next line
      {"#defnode $e _2 _ \n", 59, ""},
      {"#defnode $e _2 \n", 59, ""},
      {"#defnode $e _2 210000,0.3,7.85e-9 \n", 59, "210000,0.3,7.85e-9"},
      {"#defnode $e _2 210000,abc,0.3 \n", 59, nullptr},   // a word that is no number
      {"#defnode $e _2 7,0,2\r5 \n", 59, nullptr},         // a carriage return beside commas
      {"#defnode $e _2 12,5 0 0 \n", 59, nullptr},          // a decimal comma?
      {"#defnode $e _2 7,0, 2.5x \n", 59, nullptr},         // a word that is no number
      {"#defnode $e _2 1,2,3,4,5,6,7 \n", 12, nullptr},     // longer than its field
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    clearjournalrefusal();
    clearrunfailures();
    std::string list = "kept";
    JournalRecord r(c.line);
    r.group(2).list(list, c.size);
    if (c.list == nullptr) {
      EXPECT_FALSE(r.read());
      EXPECT_EQ(list, "kept");
      EXPECT_TRUE(journalrefused(c.line));
      EXPECT_EQ(runfailures(), 1);
    } else {
      EXPECT_TRUE(r.read());
      EXPECT_EQ(list, c.list);
      EXPECT_FALSE(journalrefused(c.line));
    }
  }
  // Integers only where the field takes integers.
  for (const auto& [line, ok] : std::vector<std::pair<const char*, bool>>{{"#x _2 1, 2.5 \n", false}, {"#x _2 1, 2\t3 \n", true}}) {
    clearjournalrefusal();
    std::string ints = "kept";
    JournalRecord r(line);
    r.group(2).list(ints, 20, true);
    EXPECT_EQ(r.read(), ok) << line;
    EXPECT_EQ(ints, ok ? "1, 2 3" : "kept") << line;
  }
  clearjournalrefusal();
  clearrunfailures();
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
    // A recording goes beside its file and is put in place when it ends.
    EXPECT_FALSE(std::filesystem::exists(c.opened));
    endrecording();
    EXPECT_TRUE(std::filesystem::exists(c.opened));
  }
  EXPECT_EQ(demosession->demodir, dir + "/d.v1");
  std::string missing = dir + "/nothere";
  EXPECT_EQ(opendemofile(missing, 0), -1);
  std::filesystem::remove_all(dir);
}

TEST_F(Journal, LinesAreWrittenOnlyWhileRecording) {
  const std::string path = (std::filesystem::temp_directory_path() / "vornika_journal_lines.dem").string();
  demosession->recordfile = std::fopen(path.c_str(), "w");
  ASSERT_NE(demosession->recordfile, nullptr);
  writejournalline(53, "_1 2 ");
  journalstate = JournalState::recording;
  writejournalline(53, "_1 2 ");
  writejournalline(60, "");
  writejournalline(12345, "x");
  std::fclose(demosession->recordfile);
  demosession->recordfile = nullptr;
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
  struct Case {
    JournalState state;
    int32_t captions, language;
    const char* german;
    const char* english;
    const char* drawn;  // null: nothing
  };
  constexpr JournalState kStep = JournalState::stepping, kOn = JournalState::continuous;
  const Case cases[] = {
      {JournalState::recording, 1, 1, "Laden", "Load", nullptr},  // recording is no playback
      {kStep, 0, 1, "Laden", "Load", nullptr},  // captions off
      {kStep, 1, 1, "Laden", "Load", "Load"},
      {kOn, 1, 0, "Laden", "Load", "Laden"},
      {kOn, 1, 1, "Laden", "L", nullptr},
      {kOn, 1, 1, "Laden", nullptr, nullptr},
      {kOn, 1, 0, "", "Load", nullptr},
  };
  for (const Case& c : cases) {
    journalstate = c.state;
    demosession->captions = c.captions;
    languageflag = c.language;
    const char* shown = playbackcaption(c.german, c.english);
    if (c.drawn) {
      ASSERT_NE(shown, nullptr) << static_cast<int>(c.state) << c.captions << c.language;
      EXPECT_STREQ(shown, c.drawn);
    } else {
      EXPECT_EQ(shown, nullptr) << static_cast<int>(c.state) << c.captions << c.language;
    }
  }
}

// What an action reads of a line: the words before the first group, then the groups its
// row names, whole or cut to their first values; lines of other actions stay as written.
TEST(JournalActionFields, KeepWhatTheActionReads) {
  const char* keep = "d:1.1 4;p:1.1 2 4;l:";
  struct Case {
    const char* fields;
    const char* kept;
  };
  const Case cases[] = {
      {"$d _1 1 3 inf 0 _2 2 1 0 0 _3 nan,0,0 _4 0 ", "$d _1 1 _4 0 "},
      {"$p _1 2 2 0.5 0 _2 2 1 0 0 _3 0,0,0, _4 3 ", "$p _1 2 _2 2 1 0 0 _4 3 "},
      {"$p _1 2 \n _2 2 1\t0 0 _3 x _4 3", "$p _1 2 _2 2 1 0 0 _4 3 "},  // continued, tabs
      {"$d _3 x _4 5 _1 7 8 ", "$d _4 5 _1 7 "},                           // groups in the line's order
      {"$d _1 ", "$d _1 "},                                                 // fewer values than kept
      {"$d ", "$d "},
      {"$l _1 0 4 ", "$l "},
      {"328 $d _1 1 2 _4 9 ", "328 $d _1 1 _4 9 "},                        // a page number stays
      {"$s _1 1 3 inf 0 _3 x ", "$s _1 1 3 inf 0 _3 x "},                   // not named: as written
      {"_1 1 3 _4 0 ", "_1 1 3 _4 0 "},                                     // no action at all
  };
  for (const Case& c : cases) EXPECT_EQ(keepactionfields(keep, c.fields), c.kept) << c.fields;
  EXPECT_EQ(keepactionfields(nullptr, "$d _1 1 3 _4 0 "), "$d _1 1 3 _4 0 ");
  // Kept groups that pass 400 characters go on in a continuation line before a tag.
  const std::string many(300, '7');
  const std::string kept = keepactionfields("p:1 2", "$p _1 " + many + " _2 " + many + " _3 x ");
  EXPECT_EQ(kept, "$p _1 " + many + " \n _2 " + many + " ");
}
