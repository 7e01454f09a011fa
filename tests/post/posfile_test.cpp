// The ".pos" file: a bit-exact round trip of the whole store, the name rule, structures
// that do not match, and damaged files cut at every word, which leave no data behind.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "cpprout/post/posfile.h"
#include "cpprout/post/resultfile.h"
#include "post/resultfixture.h"
#include "support/files.h"
#include "support/messagecapture.h"

namespace {

class PosFile : public ResultFileTest {
 protected:
  // A store of three data sets of different kinds on a plate of 2 x 1 quadrilaterals.
  void fill() {
    plate(2, 1);
    ASSERT_EQ(readresultfile(write("a.txt", "0 1 1\nnodes\n\n101 1.5\n106 -2.25e-7\n"), 0, false).result, FileResult::ok);
    ASSERT_EQ(readresultfile(write("b.txt", "1 1 2\nvectors\n\n102 1 2 3\n"), 0, false).result, FileResult::ok);
    ASSERT_EQ(readresultfile(write("c.txt", "20 4 3\nintegration\n\n1002 1 2 3 4\n"), 0, false).result,
              FileResult::ok);
  }
};

TEST_F(PosFile, RoundTripIsBitExact) {
  fill();
  std::string name = (folder / "results.txt").string();
  ASSERT_EQ(post_write_pos(name), FileResult::ok);
  EXPECT_EQ(name, (folder / "results.pos").string());
  const PostStore before = poststore;
  const std::string bytes = readfile(name);
  // Each title with its line end, then its NUL.
  EXPECT_NE(bytes.find(std::string("nodes\n\0", 7)), std::string::npos);
  EXPECT_NE(bytes.find(std::string("vectors\n\0", 9)), std::string::npos);
  ASSERT_EQ(post_read_pos(name).result, FileResult::ok);
  EXPECT_TRUE(poststore == before);
  EXPECT_TRUE(shown("3 Postprocessing load cases read"));
  std::string again = (folder / "again.data").string();
  ASSERT_EQ(post_write_pos(again), FileResult::ok);
  EXPECT_EQ(again, (folder / "again.data.pos").string());
  EXPECT_EQ(readfile(again), bytes);
}

TEST_F(PosFile, AnotherStructureIsRefused) {
  fill();
  std::string name = (folder / "r.pos").string();
  ASSERT_EQ(post_write_pos(name), FileResult::ok);
  const PostStore before = poststore;
  // Another node count: the store stays as it was.
  festruct.nodecount -= 1;
  MessageCapture capture;
  EXPECT_EQ(post_read_pos(name).result, FileResult::wrongkind);
  EXPECT_EQ(capture.count("Number of elements or nodes is different: 2 2 5 6"), 1) << capture.text();
  EXPECT_TRUE(poststore == before);
  festruct.nodecount += 1;
  // One node renumbered: the store is empty afterwards.
  festruct.nodeids[3] = 999;
  EXPECT_EQ(post_read_pos(name).result, FileResult::wrongkind);
  EXPECT_EQ(capture.count("Node IDs are different"), 1);
  EXPECT_TRUE(poststore.exists());
  EXPECT_EQ(poststore.setcount(), 0);
}

TEST_F(PosFile, DamagedFilesLeaveNoData) {
  fill();
  std::string name = (folder / "r.pos").string();
  ASSERT_EQ(post_write_pos(name), FileResult::ok);
  const std::vector<char> whole = readbytes(name);
  const std::string cut = (folder / "cut.pos").string();
  // Cut at every word: a read error, never a crash, and no data set half read.
  for (size_t n = 0; n + 4 <= whole.size(); n += 4) {
    SCOPED_TRACE(n);
    writebytes(cut, std::vector<char>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n)));
    EXPECT_NE(post_read_pos(cut).result, FileResult::ok);
    EXPECT_EQ(poststore.setcount(), 0);
  }
  // Words that do not fit what the slots and the kinds table say.
  auto patched = [&](size_t word, int32_t value) {
    std::vector<char> b = whole;
    std::memcpy(b.data() + 4 * word, &value, 4);
    writebytes(cut, b);
    return post_read_pos(cut).result;
  };
  const size_t slots = 10 + 7 + 3;  // header, node IDs, element IDs
  const struct {
    size_t word;
    int32_t value;
  } cases[] = {
      {0, 4},                    // a version this system does not know
      {1, 11},                   // more data sets than slots
      {2, 1 << 30},              // slots beyond the file
      {slots + 0, 6},            // kind of the first set unknown
      {slots + 0, 8},            // a kind only files have (the readers split it)
      {slots + 10, 2},           // values per entry of a kind-0 set
      {slots + 20 + 2, 9},       // points per direction of the kind-20 set
      {slots + 40 + 20, 5},      // value bytes of the first set
      {slots + 40 + 20 + 10, 1}, // flag bytes
      {slots + 40 + 20 + 20, 0}, // title bytes
      {slots + 40 + 20 + 20, 1 << 30}, // title bytes beyond the file
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(patched(c.word, c.value), FileResult::damaged);
    EXPECT_EQ(poststore.setcount(), 0);
  }
  // A value that is no number.
  std::vector<char> b = whole;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::memcpy(b.data() + b.size() - 4, &nan, 4);
  writebytes(cut, b);
  EXPECT_EQ(post_read_pos(cut).result, FileResult::damaged);
}

// A file of more nodes than the reader takes at a time: an ID or a value that does not fit
// is found in any piece (the first, one past a piece's end, the last), and a file cut
// inside a later piece is damaged, however the pieces fall.
TEST_F(PosFile, LargeFilesAreCheckedPieceByPiece) {
  StructureContainer& s = plate(200, 100);  // 20301 nodes, 20000 elements
  const int32_t index = post_add_case(0, 1, 1, "abc", 0);  // a title of one word with its NUL
  ASSERT_EQ(index, 0);
  ResultSet& set = poststore.sets[0];
  for (int32_t n = 1; n <= s.nodecount; ++n) {
    set.present[static_cast<size_t>(n)] = 1;
    set.values[static_cast<size_t>(n)] = 0.5f * static_cast<float>(n);
  }
  std::string name = (folder / "large.pos").string();
  ASSERT_EQ(post_write_pos(name), FileResult::ok);
  const PostStore before = poststore;
  ASSERT_EQ(post_read_pos(name).result, FileResult::ok);
  EXPECT_TRUE(poststore == before);
  const std::vector<char> whole = readbytes(name);
  ASSERT_EQ(whole.size() % 4, 0u);
  const size_t nodeids = 10, elemids = nodeids + static_cast<size_t>(s.nodecount) + 1;
  const size_t values = whole.size() / 4 - static_cast<size_t>(s.nodecount) - 1;
  const std::string other = (folder / "other.pos").string();
  auto patched = [&](size_t word, int32_t value) {
    std::vector<char> b = whole;
    std::memcpy(b.data() + 4 * word, &value, 4);
    writebytes(other, b);
    return post_read_pos(other).result;
  };
  MessageCapture capture;
  int32_t nodes = 0, elems = 0;
  for (const size_t at : {size_t{1}, size_t{16383}, size_t{16384}, size_t{20301}}) {
    SCOPED_TRACE(at);
    EXPECT_EQ(patched(nodeids + at, 99), FileResult::wrongkind);
    EXPECT_EQ(capture.count("Node IDs are different"), ++nodes);
    EXPECT_EQ(poststore.setcount(), 0);
    if (at > 20000) continue;
    EXPECT_EQ(patched(elemids + at, 99), FileResult::wrongkind);
    EXPECT_EQ(capture.count("Element IDs are different"), ++elems);
    const float infinite = std::numeric_limits<float>::infinity();
    int32_t word = 0;
    std::memcpy(&word, &infinite, 4);
    EXPECT_EQ(patched(values + at, word), FileResult::damaged);
    EXPECT_EQ(poststore.setcount(), 0);
  }
  // Cut inside the second piece of the node IDs (an ID before the cut differing: damaged,
  // not another structure), of the values.
  for (const size_t cut : {nodeids + 17000, values + 17000}) {
    SCOPED_TRACE(cut);
    std::vector<char> b(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(4 * cut));
    const int32_t changed = 99;
    if (cut < values) std::memcpy(b.data() + 4 * (nodeids + 5), &changed, 4);
    writebytes(other, b);
    EXPECT_EQ(post_read_pos(other).result, FileResult::damaged);
    EXPECT_EQ(poststore.setcount(), 0);
  }
  EXPECT_EQ(capture.count("Node IDs are different"), nodes);
}

TEST_F(PosFile, FilesThatCannotBeOpened) {
  fill();
  MessageCapture capture;
  std::string name = (folder / "no" / "such" / "r.txt").string();
  EXPECT_NE(post_write_pos(name), FileResult::ok);
  EXPECT_EQ(capture.count("r.pos can not be written (No such file or directory)"), 1) << capture.text();
  EXPECT_EQ(post_read_pos(name).result, FileResult::cannotopen);
  EXPECT_EQ(capture.count("can not be opened"), 1);
  resetpoststate();
  std::string empty = (folder / "e.pos").string();
  EXPECT_EQ(post_write_pos(empty), FileResult::empty);  // no store: nothing written
}

}  // namespace
