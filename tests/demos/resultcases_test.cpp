// Result files read by a replayed line headless: the files users sent (data/keep), and a
// file spoiled in each way a result file comes to harm. What the run says on standard error
// and its exit status are judged against what the test counts in the file itself (its lines,
// its records, the line where it breaks); a refused file leaves the result store as it was
// (the store saved before and after the reading, byte for byte).
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cpprout/framework/journal.h"
#include "cpprout/model/state.h"
#include "cpprout/post/state.h"
#include "support/appfixture.h"
#include "support/demohelpers.h"
#include "support/files.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

namespace {

const std::string kExamples = std::string(VORNIKA_SOURCE_DIR) + "/examples";

// What the test knows of a free-format result file: its lines, and the records among them
// (the lines behind the three header lines that begin with an ID and hold a value).
struct Known {
  std::vector<std::string> lines;
  int records = 0;
  // The 1-based number of the first line that is exactly text.
  int lineof(const std::string& text) const {
    for (size_t k = 0; k < lines.size(); ++k)
      if (lines[k] == text) return static_cast<int>(k) + 1;
    return 0;
  }
  int count() const { return static_cast<int>(lines.size()); }
};
Known known(const std::string& text) {
  Known k;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) k.lines.push_back(line);
  for (size_t i = 3; i < k.lines.size(); ++i) {
    std::istringstream words(k.lines[i]);
    long id = 0;
    double value = 0;
    if (words >> id >> value) ++k.records;
  }
  return k;
}

class ResultCases : public AppFixture {
 protected:
  // Plays demo headless in the scratch folder: its exit status; what it said in out and err.
  int run(const std::string& demo) {
    const int status = playheadless(scratch, demo);
    out = readfile(fs::path(scratch) / "out.txt");
    err = readfile(fs::path(scratch) / "err.txt");
    return status;
  }
  void copykeep(std::initializer_list<const char*> files) {
    for (const char* f : files)
      fs::copy_file(fs::path(VORNIKA_TEST_DATA) / "keep" / f, fs::path(scratch) / f, fs::copy_options::overwrite_existing);
  }
  std::string path(const std::string& leaf) const { return (fs::path(scratch) / leaf).string(); }
  std::string out, err;
};

// A missing file is named with the system's reason.
TEST_F(ResultCases, MissingFileNamesItselfAndTheReason) {
  copykeep({"plate.fes", "missing_result_file.dem"});
  ASSERT_FALSE(fs::exists(path("missing_results.txt")));
  EXPECT_EQ(run("missing_result_file.dem"), 1) << err;
  EXPECT_EQ(countof(err, path("missing_results.txt") + " can not be opened: " + std::strerror(ENOENT)), 1) << err;
}

// A file cut in its last record (an ID without its value) is refused, naming the line and
// the record; nothing is stored.
TEST_F(ResultCases, FileCutInsideItsLastRecordIsRefused) {
  copykeep({"plate.fes", "sxx_cut.txt", "partial_result_file.dem"});
  const Known file = known(readfile(path("sxx_cut.txt")));
  const std::string last = file.lines.back();
  ASSERT_EQ(last.find(' '), std::string::npos) << "the last record holds its ID alone";
  EXPECT_EQ(run("partial_result_file.dem"), 1) << err;
  EXPECT_EQ(countof(err, path("sxx_cut.txt") + ", line " + std::to_string(file.count()) +
                             ": the file ends inside the record of ID " + last + " (0 of its 1 values"),
            1)
      << err;
  EXPECT_EQ(countof(out, "records read"), 0) << out;
  play(path("partial_result_file.dem"));
  EXPECT_EQ(runfailures(), 1);
  EXPECT_EQ(poststore.setcount(), 0);
}

// A file of another mesh whose 9 node IDs the plate's 1300 nodes all hold cannot be told
// from a file of a part of the plate: it is read, and the run says on standard error how
// many of the plate's nodes have no value from it.
TEST_F(ResultCases, FileSharingFewOfTheStructuresIdsSaysWhatItLeavesWithoutAValue) {
  copykeep({"plate.fes", "plate_temperature.txt", "other_mesh.dem"});
  const Known file = known(readfile(path("plate_temperature.txt")));
  EXPECT_EQ(run("other_mesh.dem"), 0) << err;
  play(path("other_mesh.dem"));
  const int32_t nodes = festruct.nodecount;
  ASSERT_GT(nodes, file.records);
  const std::string records = std::to_string(file.records);
  EXPECT_EQ(countof(out, records + " records read of " + records + " in the file: values for " + records + " of the " +
                             std::to_string(nodes) + " nodes of the FE structure"),
            1)
      << out;
  EXPECT_EQ(countof(err, path("plate_temperature.txt") + ": " + std::to_string(nodes - file.records) + " of the " +
                             std::to_string(nodes) + " nodes of the FE structure have no value in it"),
            1)
      << err;
  ASSERT_EQ(poststore.setcount(), 1);
  EXPECT_EQ(std::count(poststore.sets[0].present.begin(), poststore.sets[0].present.end(), 1), file.records);
}

// A file spoiled in each way, read over a stored data set of its load case on the example
// plate (9 nodes): each says what and where on standard error; a refused one is a failure
// of the run and leaves the store as it was, one that is read says what it left out.
TEST_F(ResultCases, SpoiledFiles) {
  fs::copy_file(kExamples + "/plate.fes", path("plate.fes"));
  const std::string whole = readfile(kExamples + "/plate_temperature.txt");
  const Known base = known(whole);
  ASSERT_EQ(base.records, 9);
  // The whole file up to the end of its line n (1-based), and with line n replaced.
  const auto upto = [&base](int n) {
    std::string t;
    for (int k = 0; k < n; ++k) t += base.lines[static_cast<size_t>(k)] + "\n";
    return t;
  };
  const auto replaced = [&base](int n, const std::string& line) {
    std::string t;
    for (int k = 0; k < base.count(); ++k) t += (k + 1 == n ? line : base.lines[static_cast<size_t>(k)]) + "\n";
    return t;
  };
  const std::string f = path("f.txt");
  const std::string vectors = "1 1 1\ndisplacement\n\n1 0 0 1\n2 0 0 2\n3 0.5 0.25";
  const std::string nomesh = "0 1 1\nt\n\n1 20.0\n101 1\n102 2\n103 3\n104 4\n105 5\n106 6\n107 7\n108 8\n";
  const int value5 = base.lineof("5 24.0");
  std::string novalue = replaced(value5, "5");
  const std::string blankat = replaced(value5, "");
  const std::string twolines = "0 1 1\nt\n(I5/F10.3)\n    1\n    20.000\n    2\n";
  const std::string notanumber = "0 1 1\nt\n(I5,F10.3)\n    1    20.000\n    2    2x.000\n";
  fs::create_directory(path("folder"));
  const struct Case {
    const char* name;
    std::string text;    // the text of f.txt
    std::string target;  // the file the line reads: f.txt, or one that is none
    int status;
    std::string said;  // on standard error
  } cases[] = {
      {"cut inside a record of three values", vectors, "f.txt", 1,
       f + ", line " + std::to_string(known(vectors).count()) + ": the file ends inside the record of ID 3 (2 of its 3 values"},
      {"cut at the end of a record", upto(value5), "f.txt", 0,
       f + ": " + std::to_string(9 - known(upto(value5)).records) + " of the 9 nodes of the FE structure have no value in it"},
      {"a value missing", novalue, "f.txt", 1,
       f + ", line " + std::to_string(value5 + 1) + ": a value of the record of ID 5 (line " + std::to_string(value5) +
           ") is missing: its values run into this line, which holds 1 more"},
      {"IDs of another mesh", nomesh, "f.txt", 1,
       f + " is a result file of another mesh: " + std::to_string(known(nomesh).records - 1) + " of its " +
           std::to_string(known(nomesh).records) + " records name no node of the FE structure (the first: ID 101), 1 name one"},
      {"records that end at an empty line", blankat, "f.txt", 0,
       f + ", line " + std::to_string(value5) + ": the records end here (an empty line): " +
           std::to_string(base.count() - value5) + " more lines hold text, " + std::to_string(base.count() - value5) +
           " of them beginning with an ID, and are not read"},
      {"an empty file", "", "f.txt", 1, f + " holds no values of a node or element of the FE structure"},
      {"a missing file", "", "missing.txt", 1, path("missing.txt") + " can not be opened: " + std::strerror(ENOENT)},
      {"a folder", "", "folder", 1, path("folder") + " is no file that can be read (a folder, pipe or device)"},
      {"fixed columns cut inside a record of two lines", twolines, "f.txt", 1,
       f + ", line " + std::to_string(known(twolines).count()) + ": the file ends inside a record of 2 lines"},
      {"fixed columns, a field that is no number", notanumber, "f.txt", 1,
       f + ", line 5: the field in columns 6 to 15 (\"2x.000\") is no number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(f);
    if (c.target == "f.txt") writebytes(f, std::vector<char>(c.text.begin(), c.text.end()));
    writebytes(path("whole.txt"), std::vector<char>(whole.begin(), whole.end()));
    for (const char* old : {"before.pos", "after.pos"}) fs::remove(path(old));
    writedemo("read.dem", "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./plate \n"
                          "#postdata $l _1 0 _2 ./whole.txt \n#postdata $s _2 ./before.pos \n"
                          "#postdata $l _1 0 _2 ./" + c.target + " \n#postdata $s _2 ./after.pos \n");
    EXPECT_EQ(run("read.dem"), c.status) << err;
    EXPECT_EQ(countof(err, c.said), 1) << err;
    const std::string before = readfile(path("before.pos")), after = readfile(path("after.pos"));
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(after == before, c.status == 1);
  }
}

}  // namespace
