// Numbers that are no numbers, wherever they are typed or replayed: a word among the numbers
// of a field, text behind a number, a value beyond its type. The field or line is refused
// with a message naming it and the word, a failure of the run, and nothing is stored.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cpprout/commands/dispatcher.h"
#include "cpprout/framework/commandtable.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/numberscan.h"
#include "cpprout/framework/state.h"
#include "cpprout/model/state.h"
#include "cpprout/post/state.h"
#include "support/appfixture.h"
#include "support/demohelpers.h"
#include "support/linejudge.h"
#include "support/modelsnapshot.h"
#include "support/spoiledlines.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

namespace {

const std::string kExamples = std::string(VORNIKA_SOURCE_DIR) + "/examples";

// Groups of lines that hold texts, not numbers, though a text may look like one: the
// listing format of loadinform ("8.3", width and decimals).
const std::set<std::pair<std::string, std::string>> kTextGroups = {{"#loadinform", "_2"}};

// Groups whose numbers are reals (a coordinate, a force, a material value, a limit): an
// integer beyond int32 is a real they take. By keyword, page (of a property sheet) and tag.
const std::set<std::string> kRealGroups = {
    "#defnode _2",        "#defbeam _3",        "#defcoor _3",        "#smooth _2",
    "#checkfe _2",        "#flast _5",          "#flast _6",          "#intersection _3",
    "#intersection _4",   "#intersection _6",   "#nodeloads _3",      "#properties _2",
    "#defmaterial _2",    "#scalarfield 364 _3", "#scalarfield 364 _5", "#scalarfield 364 _6",
    "#scalarfield 365 _2", "#scalarfield 365 _3", "#scalarfield 369 _5", "#vectorfield 371 _2",
};

// The line with a word among its numbers: for the first number (or list of numbers) of each
// field group, one line in which it has text behind it ("12" as "12x", "1,2,3" as "1,2x,3").
// With beyond32 the same number, when it is an integer, is given 2^32 more instead ("12" as
// "4294967308"): its low 32 bits are the number itself.
std::vector<std::string> withwordsamongnumbers(const std::string& line, bool beyond32 = false) {
  const std::vector<std::string> words = wordsof(line);
  std::vector<std::string> lines;
  bool ingroup = false, taken = false;
  for (size_t k = 1; k < words.size(); ++k) {
    if (istag(words[k])) {
      ingroup = true;
      const bool page = words.size() > 1 && std::isdigit(static_cast<unsigned char>(words[1][0]));
      const std::string group = words[0] + (page ? " " + words[1] : "") + " " + words[k];
      taken = kTextGroups.count({words[0], words[k]}) > 0 || (beyond32 && kRealGroups.count(group) > 0);
      continue;
    }
    if (!ingroup || taken || checkreallist(words[k]).status != NumberScan::ok) continue;
    taken = true;
    std::string bad = words[k];
    const size_t comma = bad.find(',');
    const size_t second = comma == std::string::npos ? std::string::npos : bad.find(',', comma + 1);
    const size_t end = comma == std::string::npos ? bad.size() : second == std::string::npos ? bad.size() : second;
    if (beyond32) {
      // The second number of a list, the only one otherwise, when it is an integer.
      const size_t start = comma == std::string::npos ? 0 : comma + 1;
      int32_t v = 0;
      if (scanint(std::string_view(bad).substr(start, end - start), v) != NumberScan::ok) continue;
      bad.replace(start, end - start, std::to_string(int64_t{v} + (int64_t{1} << 32)));
    } else {
      bad.insert(end, "x");
    }
    std::string mutated;
    for (size_t j = 0; j < words.size(); ++j) mutated += (j == k ? bad : words[j]) + " ";
    lines.push_back(mutated);
  }
  return lines;
}

class RefusedNumbers : public AppFixture {
 protected:
  void TearDown() override {
    standinhandler = nullptr;
    AppFixture::TearDown();
  }
  // A copy of the examples folder, the current folder the scratch folder: what the demos
  // save stays out of the source tree.
  std::vector<std::string> copiedexamples() {
    const std::string copy = scratch + "/examples";
    fs::copy(kExamples, copy);
    fs::current_path(scratch);
    std::vector<std::string> demos;
    for (const auto& f : fs::directory_iterator(copy))
      if (f.path().extension() == ".dem") demos.push_back(f.path().string());
    std::sort(demos.begin(), demos.end());
    return demos;
  }

  // Every line of every example demo, replayed with each of its groups' first number made
  // no number (or, beyond32, an integer beyond int32) in turn: each is refused (a failure of
  // the run) and changes nothing of the model. The words that are no numbers are tried
  // before the line itself runs, the integers beyond int32 after it (a sheet's first line
  // prepares the sheet, whatever it holds: that is no change the number made). Returns the
  // lines tried, at least atleast.
  void walkexamples(bool beyond32, int32_t atleast) {
    std::vector<std::string> faults;
    const fs::path before = fs::current_path();
    const std::vector<std::string> demos = copiedexamples();
    EXPECT_GE(demos.size(), 20u);
    int32_t tried = 0;
    bool inside = false;
    standinhandler = [&](int32_t slot, const char* line, int32_t show) {
      if (line == nullptr || inside) return false;
      const std::string given = line;
      const std::vector<std::string> mutated = withwordsamongnumbers(given, beyond32);
      // A line without numbers to try (the demo command's own among them) runs as it is.
      if (mutated.empty()) return false;
      inside = true;
      if (beyond32) {
        replayedline = given;
        clearjournalrefusal();
        commandtable[slot].handler(given.c_str(), show);
      }
      for (const std::string& bad : mutated) {
        const ModelSnapshot snapshot;
        const int32_t failures = runfailures();
        replayedline = bad;
        clearjournalrefusal();
        commandtable[slot].handler(bad.c_str(), show);
        ++tried;
        // A command's start may select as its dialog does (the definition commands select
        // every node); what the line would store is what must not change.
        const std::string changed = snapshot.differences(false);
        if (runfailures() == failures || !changed.empty())
          faults.push_back(bad + (runfailures() == failures ? " (not refused)" : "") +
                           (changed.empty() ? "" : " changed: " + changed));
      }
      inside = false;
      replayedline.clear();
      return beyond32;
    };
    for (const std::string& demo : demos) {
      SCOPED_TRACE(demo);
      play(demo);
    }
    standinhandler = nullptr;
    fs::current_path(before);
    clearrunfailures();
    std::string all;
    for (const std::string& f : faults) all += f + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " of " << tried << " lines:\n" << all;
    EXPECT_GE(tried, atleast);
  }
};

// Text behind a number ("12x"), a word in a list ("1,2x,3").
TEST_F(RefusedNumbers, ExampleLinesWithAWordAmongTheirNumbersChangeNothing) { walkexamples(false, 500); }

// An integer beyond int32 whose low 32 bits are the number the line holds: never read as
// that number.
TEST_F(RefusedNumbers, ExampleLinesWithIntegersBeyond32BitsChangeNothing) { walkexamples(true, 400); }

// Integers beyond int32 (never their low 32 bits) and values none of a field's choices:
// each line is refused once, naming the value, and the model, the current structure and the
// results stay as they were.
TEST_F(RefusedNumbers, ValuesBeyondTheirFieldRefuseTheLine) {
  const fs::path before = fs::current_path();
  copiedexamples();
  fs::current_path(scratch + "/examples");
  play(writedemo("examples/plate.dem", "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./plate \n"
                                       "#postdata $l _1 0 _2 ./plate_temperature.txt \n"));
  ASSERT_EQ(festruct.elemcount, 4);
  struct Case {
    const char* line;
    const char* said;  // the value as the message names it
  };
  const Case cases[] = {
      {"#postdata $l _1 4294967303 _2 ./plate_temperature.txt", "4294967303 lies beyond the integers"},
      {"#changestruct _1 4294967298", "4294967298 lies beyond the integers"},
      {"#changestruct _1 4294967297", "4294967297 lies beyond the integers"},  // 1 in its low bits
      {"#changestruct _1 5", "5 is none of the values"},
      {"#changestruct _1 -1", "-1 is none of the values"},
      {"#loadstruct _1 77 _2 0 0 _3 ./plate", "77 is none of the values"},
      {"#loadstruct _1 2 _2 0 4294967297 _3 ./plate", "4294967297 lies beyond the integers"},
      {"#loadstruct _1 2 _2 0 2 _3 ./plate", "2 is none of the values"},
      {"#savestruct _1 6 _2 0 _3 ./other", "6 is none of the values"},
      {"#postscript _1 9", "9 is none of the values"},
      {"#plotstruct _1 4294967296 1 1.00 0 0 _2 0 0 30 0 0 0 _3 2 1 1 _4 m_elem", "4294967296 lies beyond"},
      {"#nodeloads $s _1 4294967298 1 0 0 0 0 0 _2 1 20.0 _3 0,0,-10 _4 1.0", "4294967298 lies beyond"},
      {"#defmaterial $s _1 4294967297 1 _2 210000,0.3", "4294967297 lies beyond"},
  };
  // The model but the selections, the current structure, the results.
  const LineJudge judge{
      .replay = [this](const std::string& lines) { play(writedemo("examples/line.dem", "#demovers 60\n" + lines)); },
      .unchanged = watchingboth(watchingmodel(false),
                                watching([] { return std::pair(currentstructtype, poststore.setcount()); }))};
  for (const Case& c : cases) {
    judge.refused(c.line, {c.said});
    EXPECT_FALSE(fs::exists(scratch + "/examples/other.mes")) << c.line;
  }
  fs::current_path(before);
  clearrunfailures();
}

}  // namespace
