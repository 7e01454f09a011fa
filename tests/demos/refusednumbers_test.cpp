// Numbers that are no numbers, wherever they are typed or replayed: a word among the numbers
// of a field, text behind a number, a value beyond its type. The field or line is refused
// with a message naming it and the word, a failure of the run, and nothing is stored.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cpprout/commands/dispatcher.h"
#include "cpprout/framework/commandtable.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/numberscan.h"
#include "cpprout/framework/state.h"
#include "support/appfixture.h"
#include "support/demohelpers.h"
#include "support/modelsnapshot.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

namespace {

const std::string kExamples = std::string(VORNIKA_SOURCE_DIR) + "/examples";

// The words of a line.
std::vector<std::string> wordsof(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

bool tagword(const std::string& w) { return w.size() == 2 && w[0] == '_' && w[1] >= '0' && w[1] <= '9'; }

// Groups of lines that hold texts, not numbers, though a text may look like one: the
// listing format of loadinform ("8.3", width and decimals).
const std::set<std::pair<std::string, std::string>> kTextGroups = {{"#loadinform", "_2"}};

// The line with a word among its numbers: for the first number (or list of numbers) of each
// field group, one line in which it has text behind it ("12" as "12x", "1,2,3" as "1,2x,3").
std::vector<std::string> withwordsamongnumbers(const std::string& line) {
  const std::vector<std::string> words = wordsof(line);
  std::vector<std::string> lines;
  bool ingroup = false, taken = false;
  for (size_t k = 1; k < words.size(); ++k) {
    if (tagword(words[k])) {
      ingroup = true;
      taken = kTextGroups.count({words[0], words[k]}) > 0;
      continue;
    }
    if (!ingroup || taken || checkreallist(words[k]).status != NumberScan::ok) continue;
    taken = true;
    std::string bad = words[k];
    const size_t comma = bad.find(',');
    const size_t second = comma == std::string::npos ? std::string::npos : bad.find(',', comma + 1);
    bad.insert(comma == std::string::npos ? bad.size() : second == std::string::npos ? bad.size() : second, "x");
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
};

// Every line of every example demo, replayed with a word among the numbers of each of its
// groups in turn, is refused (a failure of the run) and changes nothing of the model; then
// the line itself runs, and the next. Groups that hold texts are named above.
TEST_F(RefusedNumbers, ExampleLinesWithAWordAmongTheirNumbersChangeNothing) {
  const fs::path before = fs::current_path();
  const std::vector<std::string> demos = copiedexamples();
  ASSERT_GE(demos.size(), 20u);
  std::vector<std::string> faults;
  int32_t tried = 0;
  bool inside = false;
  standinhandler = [&](int32_t slot, const char* line, int32_t show) {
    if (line == nullptr || inside) return false;
    inside = true;
    for (const std::string& bad : withwordsamongnumbers(line)) {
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
    return false;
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
  EXPECT_GE(tried, 500);
}

}  // namespace
