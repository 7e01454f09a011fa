// ASCII result files into the store: free and formatted records, the multi-column kinds,
// integration points and element-node values, and the refusals that leave the store as it
// was.
#include <gtest/gtest.h>

#include <string>

#include "cpprout/post/resultfile.h"
#include "post/resultfixture.h"
#include "support/messagecapture.h"

namespace {

using ResultFile = ResultFileTest;

TEST_F(ResultFile, FreeFormatNodeValues) {
  plate(1, 1);
  const std::string f = write("a.txt", "0 1 7\nTemperature\n\n102 3.5\n103 4.5\n");
  const ResultFileRead r = readresultfile(f, 0, false);
  ASSERT_EQ(r.result, FileResult::ok);
  const ResultSet& s = caseof(7);
  EXPECT_EQ(s.kind, 0);
  EXPECT_EQ(s.name, "Temperature\n");  // the line as read, its end included
  EXPECT_EQ(s.title(), "Temperature");
  EXPECT_EQ(s.present, (std::vector<int32_t>{0, 0, 1, 1, 0}));
  EXPECT_EQ(s.value(2, 0), 3.5f);
  EXPECT_EQ(s.value(3, 0), 4.5f);
  EXPECT_EQ(s.range[0], 3.5f);
  EXPECT_EQ(s.range[1], 4.5f);
  EXPECT_TRUE(shown("2 records read"));
  EXPECT_FALSE(shown("All scalar values are equal"));
}

TEST_F(ResultFile, FreeRecordsContinueEndAndSkip) {
  plate(2, 1);
  // A vector record over two lines; an unknown ID; a record with a word that is no number
  // (skipped, the next one still read); then a line that ends the records.
  const std::string f = write("v.txt",
                              "1 1 4\nDisplacement\n\n105 1.0 2.0\n3.0\n999 1 1 1\n101 1 x 1\n102 4 5 6 7\n"
                              "end\n103 1 1 1\n");
  MessageCapture capture;
  ASSERT_EQ(readresultfile(f, 0, false).result, FileResult::ok);
  const ResultSet& s = caseof(4);
  EXPECT_EQ(s.valuecount, 3);
  EXPECT_EQ(s.value(5, 0), 1.0f);
  EXPECT_EQ(s.value(5, 1), 2.0f);
  EXPECT_EQ(s.value(5, 2), 3.0f);
  EXPECT_EQ(s.present, (std::vector<int32_t>{0, 0, 1, 0, 0, 1, 0}));
  EXPECT_EQ(s.value(2, 2), 6.0f);  // the extra value of the line is ignored
  EXPECT_EQ(capture.count("1 records skipped: a value is not a number (first in line 7: \"x\")"), 1) << capture.text();
}

TEST_F(ResultFile, FormatLinesAndFormattedRecords) {
  plate(2, 1);
  struct Case {
    const char* third;
    const char* records;
    float value;
  };
  const Case cases[] = {
      {"(I5,E12.4)", "  101  1.2500E+01\n", 12.5f},
      {"I5,E12.4", "  101  1.2500E+01\n", 12.5f},
      {"   (2X,I3 , F12.0)", "  101         2.5\n", 2.5f},  // leading blanks, X, spaces
      {"    ", "101 7.5\n", 7.5f},  // four blanks: free format
  };
  int32_t caseid = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.third);
    const std::string f = write("f.txt", "0 1 " + std::to_string(caseid) + "\nt\n" + c.third + "\n" + c.records);
    ASSERT_EQ(readresultfile(f, 0, false).result, FileResult::ok);
    EXPECT_EQ(caseof(caseid).value(1, 0), c.value);
    ++caseid;
  }
  // (I8/3E12.4): each record from two lines into the three node sets of kind 8.
  const std::string two = write("two.txt", "8 3 20\nstresses\n(I8/3E12.4)\n     101\n  1.0000E+00  2.0000E+00  3.0000E+00\n"
                                         "     103\n  4.0000E+00  5.0000E+00  6.0000E+00\n");
  const ResultFileRead r = readresultfile(two, 0, false);
  ASSERT_EQ(r.result, FileResult::ok);
  EXPECT_EQ(r.sets, 3);
  for (int32_t k = 0; k < 3; ++k) {
    const ResultSet& s = caseof(20 + k);
    EXPECT_EQ(s.kind, 0);
    EXPECT_EQ(s.valuecount, 1);
    EXPECT_EQ(s.value(1, 0), 1.0f + k);
    EXPECT_EQ(s.value(3, 0), 4.0f + k);
    EXPECT_EQ(s.present[3], 1);
    EXPECT_EQ(s.present[2], 0);
  }
}

TEST_F(ResultFile, MultiColumnFreeFormat) {
  plate(2, 1);
  ASSERT_EQ(readresultfile(write("m.txt", "8 3 20\ncolumns\n\n101 1 2 3\n106 4 5 6\n"), 0, false).result,
            FileResult::ok);
  ASSERT_EQ(poststore.setcount(), 3);
  for (int32_t k = 0; k < 3; ++k) {
    EXPECT_EQ(caseof(20 + k).value(1, 0), 1.0f + k);
    EXPECT_EQ(caseof(20 + k).value(6, 0), 4.0f + k);
  }
  // Two vectors per element: kind 5 sets 30 and 31.
  ASSERT_EQ(readresultfile(write("e.txt", "12 2 30\nvec\n\n1002 1 0 0 0 2 0\n"), 0, false).result, FileResult::ok);
  EXPECT_EQ(caseof(30).kind, 5);
  EXPECT_EQ(caseof(31).value(2, 1), 2.0f);
  EXPECT_EQ(caseof(31).range[1], 2.0f);
}

TEST_F(ResultFile, IntegrationPoints) {
  const struct {
    const char* first;
    int32_t points;
    FileResult result;
  } cases[] = {{"20 9 4", 3, FileResult::ok}, {"20 8 4", 2, FileResult::ok}, {"20 9 4 7", 0, FileResult::refused},
               {"20 8 4 3", 0, FileResult::refused}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    resetpoststate();
    plate(1, 1);
    const ResultFileRead r = readresultfile(write("i.txt", std::string(c.first) + "\nt\n\n1001 1 2 3 4 5 6 7 8 9\n"), 0, false);
    ASSERT_EQ(r.result, c.result);
    if (c.result == FileResult::ok) {
      EXPECT_EQ(caseof(4).points, c.points);
    }
  }
  resetpoststate();
  using namespace facetest;
  makestruct(2, 1, 24, 24);
  quadratichexa(festruct);
  MessageCapture capture;
  EXPECT_EQ(readresultfile(write("h.txt", "20 9 4\nt\n\n1001 1\n"), 0, false).result, FileResult::refused);
  EXPECT_EQ(capture.count("Integration points with body elements"), 1);
}

TEST_F(ResultFile, ElementNodeValuesGetTheirMidSideMeans) {
  using namespace facetest;
  StructureContainer& s = makestruct(2, 1, 24, 12);
  for (int32_t k = 0; k < 8; ++k) node(s, float(k), 0, 0);
  elem(s, 42, {1, 2, 3, 4, 5, 6, 7, 8});
  ASSERT_EQ(readresultfile(write("q.txt", "3 4 1\nt\n\n1001 2 4 6 8\n"), 0, false).result, FileResult::ok);
  const ResultSet& r = caseof(1);
  ASSERT_EQ(r.valuecount, 8);
  const float expected[8] = {2, 4, 6, 8, 3, 5, 7, 5};
  for (int32_t k = 0; k < 8; ++k) EXPECT_EQ(r.value(1, k), expected[k]) << k;
}

TEST_F(ResultFile, EqualValuesAreReported) {
  plate(1, 1);
  const struct {
    const char* records;
    bool equal;
  } cases[] = {{"101 0\n102 0\n", false}, {"101 5\n102 5\n", true}, {"101 5\n102 6\n", false}};
  int32_t id = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.records);
    MessageCapture capture;
    ASSERT_EQ(readresultfile(write("e.txt", "0 1 " + std::to_string(id++) + "\nt\n\n" + c.records), 0, false).result,
              FileResult::ok);
    EXPECT_EQ(capture.count("All scalar values are equal"), c.equal ? 1 : 0);
  }
}

// A refused file changes nothing, also not the data set of its load-case ID; a stored ID
// is replaced only when the caller says so.
TEST_F(ResultFile, RefusalsLeaveTheStoreAsItWas) {
  plate(1, 1);
  ASSERT_EQ(readresultfile(write("ok.txt", "0 1 5\nfirst\n\n101 1\n"), 0, false).result, FileResult::ok);
  const std::vector<ResultSet> before = poststore.sets;
  const struct {
    const char* text;
    FileResult result;
    const char* message;
  } cases[] = {
      {"0 1\nt\n\n101 2\n", FileResult::damaged, "First data line must contain 3 values"},
      {"6 1 5\nt\n\n101 2\n", FileResult::refused, "Result kind 6 is unknown"},
      {"0 2 5\nt\n\n101 2 3\n", FileResult::refused, "Number of values and type ID are not compatible"},
      {"0 1 5\nt\n(I5,A3)\n  101\n", FileResult::damaged, "Format string can not be interpreted"},
      {"0 1 5\nt\n(I5,E99.2)\n  101\n", FileResult::damaged, "Format string can not be interpreted"},
      {"0 1 5\nt\n(I5,E12.4)\n  101  1.0D+00\n", FileResult::damaged, "line 4: the line ends before its field in columns 6 to 17"},
      // Values per record that the rest of the file cannot hold: refused before memory is
      // taken for them (a 23-byte file once took 2 GB); without a record, it holds nothing.
      {"3 2000000000 5\nt\n\n101 1\n", FileResult::toolarge, "the values per record 2000000000 is more than the file can hold"},
      {"3 50000000 5\nt\n\n1 1.0\n", FileResult::toolarge, "(at most 3)"},
      {"3 2000000000 5\nt\n\n", FileResult::empty, "holds no values of a node or element"},
      // Columns that receive no value make no data set (an 11-byte file once made 267).
      {"8 267 5\nt\n\n", FileResult::empty, "holds no values of a node or element"},
      // A file that stores no value makes no data set, whatever its kind.
      {"11 2 5\nt\n\n9999 1 2 3 4 5 6\n", FileResult::wrongkind, "is a result file of another mesh"},
      {"0 1 5\nt\n\n", FileResult::empty, "holds no values of a node or element"},
      {"0 1 5\nt\n\n9999 1\n", FileResult::wrongkind, "is a result file of another mesh"},
      {"0 1 5\nsecond\n\n101 2\n", FileResult::exists, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    MessageCapture capture;
    const ResultFileRead r = readresultfile(write("bad.txt", c.text), 0, false);
    EXPECT_EQ(r.result, c.result);
    if (c.message) {
      EXPECT_EQ(capture.count(c.message), 1) << capture.text();
      EXPECT_NE(r.message.find(c.message), std::string::npos);
    }
    EXPECT_EQ(poststore.sets, before);
  }
  EXPECT_EQ(readresultfile((folder / "missing.txt").string(), 0, false).result, FileResult::cannotopen);
  EXPECT_EQ(readresultfile(write("again.txt", "0 1 5\nsecond\n\n101 2\n"), 0, true).result, FileResult::ok);
  ASSERT_EQ(poststore.setcount(), 1);
  EXPECT_EQ(caseof(5).name, "second\n");
  // The load-case ID given replaces the file's.
  ASSERT_EQ(readresultfile(write("id.txt", "0 1 5\nthird\n\n101 3\n"), 12, false).result, FileResult::ok);
  EXPECT_EQ(caseof(12).name, "third\n");
  // A title line ended by a carriage return and a line feed keeps one line feed.
  ASSERT_EQ(readresultfile(write("crlf.txt", "0 1 13\r\nfourth\r\n\r\n101 4\r\n"), 0, false).result, FileResult::ok);
  EXPECT_EQ(caseof(13).name, "fourth\n");
}

// What a reading says against the file and the structure (a plate of 2 x 1: 6 nodes, 2
// elements): the records read of those in the file and the entries given a value, where
// the records end early and what stands behind; and where records naming nothing of the
// structure outnumber those naming some of it, that the file is one of another mesh.
TEST_F(ResultFile, ReadingsSayWhatTheyReadAgainstTheFileAndTheStructure) {
  plate(2, 1);
  const struct {
    const char* text;
    FileResult result;
    const char* said;  // in the message window
    const char* hint;  // among the hints, null for none
  } cases[] = {
      {"0 1 1\nt\n\n101 1\n102 2\n103 3\n104 4\n105 5\n106 6\n", FileResult::ok,
       "6 records read of 6 in the file: values for 6 of the 6 nodes of the FE structure", nullptr},
      {"2 1 1\nt\n\n1002 7\n", FileResult::ok, "1 records read of 1 in the file: values for 1 of the 2 elements",
       "1 of the 2 elements of the FE structure have no value in it"},
      {"8 2 1\nt\n\n101 1 2\n102 3 4\n", FileResult::ok, "2 records read of 2 in the file: values for 2 of the 6 nodes",
       "4 of the 6 nodes of the FE structure have no value in it"},
      // As many records naming nothing as naming a node: read, the others said left out.
      {"0 1 1\nt\n\n101 1\n102 2\n901 1\n902 2\n", FileResult::ok, "2 records read of 4 in the file",
       "2 name a node or element that the FE structure does not have (first: ID 901)"},
      {"0 1 1\nt\n\n101 1\n102 2\n901 1\n902 2\n903 3\n", FileResult::wrongkind,
       "is a result file of another mesh: 3 of its 5 records name no node of the FE structure (the first: ID 901), 2 name one",
       nullptr},
      // A repeated ID names a node all the same.
      {"0 1 1\nt\n\n101 1\n101 2\n101 3\n901 1\n902 2\n", FileResult::ok, "1 records read of 5 in the file",
       "2 repeat the ID of an earlier record"},
      {"2 1 1\nt\n\n7 1\n8 2\n1001 3\n", FileResult::wrongkind, "2 of its 3 records name no element", nullptr},
      // Records that end before the file: where, why and what stands behind.
      {"0 1 1\nt\n\n101 1\nend of the nodes\n102 2\n103 3\n", FileResult::ok, "1 records read of 3 in the file",
       "line 5: the records end here (a line that does not begin with an ID): 2 more lines hold text, 2 of them "
       "beginning with an ID, and are not read"},
      {"0 1 1\nt\n\n101 1\n0 0\n\n", FileResult::ok, "1 records read of 1 in the file",
       "5 of the 6 nodes of the FE structure have no value in it"},
      {"0 1 1\nt\n(I5,F6.1)\n  101   1.0\n    0   0.0\n  102   2.0\n", FileResult::ok,
       "1 records read of 2 in the file",
       "line 5: the records end here (an ID of 0 or below): 1 more lines hold text, 1 of them beginning with an ID"},
      {"0 1 1\nt\n\n\n101 1\n", FileResult::empty, "holds no values of a node or element",
       "line 4: the records end here (an empty line): 1 more lines hold text"},
  };
  int32_t id = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    MessageCapture capture;
    const std::vector<ResultSet> before = poststore.sets;
    const ResultFileRead r = readresultfile(write("r.txt", c.text), id += 10, false);
    EXPECT_EQ(r.result, c.result) << capture.text();
    EXPECT_EQ(capture.count(c.said), 1) << capture.text();
    std::string hints;
    for (const std::string& h : r.hints) hints += h + "\n";
    if (c.hint) {
      EXPECT_NE(hints.find(c.hint), std::string::npos) << hints;
    } else if (c.result == FileResult::ok) {
      EXPECT_EQ(hints, "");
    }
    if (c.result != FileResult::ok) {
      EXPECT_EQ(poststore.sets, before);
    }
  }
}

// The limit of what one file may add counts each data set's own flags: columns whose values
// alone would fit, but not with a flag per entry for each of them, are refused before any
// memory is taken for them.
TEST_F(ResultFile, TheSizeLimitCountsEveryDataSet) {
  plate(116, 116);  // 13689 nodes
  const int64_t entries = festruct.nodecount;
  ASSERT_LE((entries + 1) * 10000, kMaxResultValues);
  ASSERT_GT((entries + 1) * 20000, kMaxResultValues);
  MessageCapture capture;
  std::string record = "101";
  for (int k = 0; k < 10000; ++k) record += " 0";
  const ResultFileRead r = readresultfile(write("wide.txt", "8 10000 1\nt\n\n" + record + "\n"), 0, false);
  EXPECT_EQ(r.result, FileResult::toolarge);
  EXPECT_EQ(capture.count("more than one file may hold"), 1) << capture.text();
  EXPECT_EQ(poststore.setcount(), 0);
}

}  // namespace
