// A real goes into a journal line as the value the command used, written so that it reads
// back as that value: the fields of a line are built only through JournalFields, which takes
// reals as floats and doubles (the shortest text that reads back) and text only as literals,
// lists, names and words; and the build's check (cmake/checkjournalreals.py), which reads
// whole statements, refuses a format string shaped like journal fields and a statement that
// builds journal fields from a real it formats, on small planted trees.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <string_view>
#include <vector>
#include <unistd.h>

#include "cpprout/framework/journal.h"
#include "cpprout/framework/numberscan.h"
#include "cpprout/framework/numlist.h"
#include "support/cmakescript.h"

namespace fs = std::filesystem;

namespace {

// What the builder takes: the numbers a command holds as they are, nothing that would be
// converted on the way (a bool, a char, an unsigned count, a long double) and no text built at
// run time.
template <typename T>
concept Writable = requires(JournalFields f, T v) { f << v; };
static_assert(Writable<int32_t> && Writable<int64_t> && Writable<float> && Writable<double>);
static_assert(!Writable<bool> && !Writable<char> && !Writable<uint32_t> && !Writable<size_t> &&
              !Writable<long double> && !Writable<std::string>);
static_assert(!std::is_constructible_v<JournalFields, std::string>);
// A list reaches a line only as the numbers it holds: a text does not compile.
template <typename T>
concept Listable = requires(JournalFields f, T v) { f.list(v); };
static_assert(Listable<std::vector<int32_t>> && Listable<std::vector<float>> && Listable<std::vector<double>>);
static_assert(!Listable<std::string> && !Listable<const char*> && !Listable<std::string_view>);

TEST(JournalFields, RealsReadBackAsTheValuesUsed) {
  // The values of the sessions and the ends of the float range.
  const float floats[] = {1e-7f,         0.2849004f, 3.1415926f, 0.555f, 1.23456789012f, 2.5e-7f, 20.0f,
                          -0.0f,         1e30f,      -1e-30f,    std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::max(), -0.1060636043548584f};
  for (const float v : floats) {
    const std::string text = (JournalFields() << v).text();
    ASSERT_EQ(text.back(), ' ') << text;
    float back = 1;
    ASSERT_EQ(scanfloat(text, back), NumberScan::ok) << text;
    EXPECT_EQ(std::signbit(back), std::signbit(v)) << text;
    EXPECT_EQ(back, v) << text;
  }
  EXPECT_EQ((JournalFields("$k _1 ") << 1e-7f).text(), "$k _1 1e-07 ");
  EXPECT_EQ((JournalFields("_1 ") << 0.2849004f << 20.0f << -0.0f).text(), "_1 0.2849004 20 -0 ");
  const double d = 1.23456789012;
  double back = 0;
  ASSERT_EQ(scandouble((JournalFields() << d).text(), back), NumberScan::ok);
  EXPECT_EQ(back, d);
}

TEST(JournalFields, ListsNamesAndWordsAreOneWordEach) {
  JournalFields f("$s _1 ");
  f << 3 << "_3 ";
  f.list(floatlist(" 7,0,\t2.5\r\n, 1 ")) << "_4 ";
  f.list(std::vector<float>()) << "_5 ";
  f.list(intlist("1 2 3")).word("a b_%$", "$");
  EXPECT_EQ(f.text(), "$s _1 3 _3 7,0,2.5,1 _4 _5 1,2,3 a&b_%25%24 ");
  // Every number as the shortest text that reads back as the value the command reads.
  EXPECT_EQ((JournalFields() << "_1 ").list(std::vector<float>{1e-7f, 0.1f, -0.0f, 2.5e-7f}).text(), "_1 1e-07,0.1,-0,2.5e-07 ");
  EXPECT_EQ(JournalFields().list(std::vector<double>{0.123456789012, 210000}).text(), "0.123456789012,210000 ");
  EXPECT_EQ(JournalFields().list(doublelist("0.30000000000000004")).text(), "0.30000000000000004 ");
  EXPECT_EQ(JournalFields().list(floatlist("0.30000000000000004")).text(), "0.3 ");
}

// Runs the check on a tree holding one planted source; status and output.
std::pair<int, std::string> checkplant(const fs::path& tree, const std::string& where, const std::string& source) {
  fs::remove_all(tree);
  fs::create_directories((tree / where).parent_path());
  std::ofstream(tree / where) << source;
  return runcaptured(std::string("python3 \"") + VORNIKA_SOURCE_DIR + "/cmake/checkjournalreals.py\" --source \"" +
                     tree.string() + "\"");
}

}  // namespace

TEST(JournalRealCheck, FixedDecimalsInJournalFieldsFailTheBuild) {
  const fs::path tree = fs::temp_directory_path() / ("vornika_journalreals_" + std::to_string(::getpid()));
  struct Case {
    const char* where;
    const char* source;
    const char* named;  // the literal the check names; null when the source is sound
  };
  const Case cases[] = {
      // The formats of the lines that lost their values.
      {"lib/cpprout/editing/comprim.cpp", "std::snprintf(f, sizeof f, \"$k _1 %f \", t);\n", "\"$k _1 %f \""},
      {"lib/cpprout/graphics/plotstruct.cpp", "std::snprintf(f, n, \"_1 %d %d %4.2f %d %d _2 \", a, b, c, d, e);\n",
       "\"_1 %d %d %4.2f %d %d _2 \""},
      {"lib/cpprout/post/sfploadcase.cpp", "std::snprintf(h, n, \"$s %d _1 %d %.9g _2 \", a, b, c);\n",
       "\"$s %d _1 %d %.9g _2 \""},
      {"app/main.cpp", "auto s = format(\"$%c _1 %e\", a, v);\n", "\"$%c _1 %e\""},
      // Whole statements: adjacent literals, a format on the next line, a "%s" group, and
      // reals formatted where the fields are built.
      {"lib/cpprout/editing/smooth.cpp", "std::snprintf(f, sizeof f, \"$k \" \"_1 %f \", t);\n", "\"$k _1 %f \""},
      {"lib/cpprout/editing/smooth.cpp", "std::snprintf(f, sizeof f,\n              \"_1 %d _2 %s \", a, b);\n",
       "\"_1 %d _2 %s \""},
      {"lib/cpprout/editing/sort.cpp", "std::snprintf(f, n, \"_1 %d %d _2 %s \", a, b, c);\n", "\"_1 %d %d _2 %s \""},
      {"lib/cpprout/loads/flast.cpp", "writejournalline(3, JournalFields(\"_1 \")\n  .word(std::to_string(x)));\n",
       "journal fields built with a real formatted by to_string("},
      {"lib/cpprout/loads/flast.cpp",
       "fields.list(std::string(b, std::to_chars(b, b + 32, x, std::chars_format::fixed, 2).ptr));\n",
       "journal fields built with a real formatted by to_chars("},
      {"lib/cpprout/loads/flast.cpp", "fields.word(text(x, std::setprecision(3)));\n",
       "journal fields built with a real formatted by setprecision"},
      // Sound: numbers into fields, reals in other texts, comments.
      {"lib/cpprout/editing/sort.cpp", "JournalFields f(\"_1 \");\nf << a << x << \"_2 \";\n", nullptr},
      {"lib/cpprout/graphics/viewcmd.cpp", "std::snprintf(t, n, \"%.1f %.1f\", x, y);  // shown in _2\n", nullptr},
      {"lib/cpprout/post/postdata.cpp", "// the line was \"_2 %d %f\" once\n", nullptr},
      {"tests/editing/comprim_test.cpp", "play(\"#comprim $k _1 %f \");\n", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.where) + ": " + c.source);
    const auto [status, out] = checkplant(tree, c.where, c.source);
    if (c.named == nullptr) {
      EXPECT_EQ(status, 0) << out;
    } else {
      EXPECT_NE(status, 0);
      EXPECT_NE(out.find("Reals formatted into journal lines"), std::string::npos) << out;
      EXPECT_NE(out.find(std::string(c.where) + ":"), std::string::npos) << out;
      EXPECT_NE(out.find(c.named), std::string::npos) << out;
    }
  }
  fs::remove_all(tree);
}
