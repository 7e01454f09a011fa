// The settling of what a reading made: which rows it leaves out and why, the outlines it
// takes for crossing or touching themselves, and the IDs it gives rows that repeat one.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "cpprout/model/settle.h"
#include "cpprout/model/structure.h"

namespace {

using Points = std::vector<std::array<double, 3>>;

bool crosses(const Points& p) {
  std::vector<double> flat;
  for (const auto& q : p) flat.insert(flat.end(), q.begin(), q.end());
  return outlinecrossesitself(reinterpret_cast<const double(*)[3]>(flat.data()), static_cast<int32_t>(p.size()));
}

TEST(Settle, OutlinesThatCrossOrTouchThemselves) {
  const struct {
    const char* what;
    Points outline;
    bool crossing;
  } cases[] = {
      {"a square", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, false},
      {"a bow-tie", {{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}}, true},
      {"a dart, concave", {{0, 0, 0}, {4, 2, 0}, {0, 4, 0}, {1, 2, 0}}, false},
      {"an L of six corners", {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {2, 2, 0}, {2, 4, 0}, {0, 4, 0}}, false},
      {"a square with nodes along its sides", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {2, 2, 0}, {0, 2, 0}}, false},
      {"a spike that doubles back to its foot", {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {1, 2, 0}, {1, 3, 0}, {1, 2, 0}, {0, 2, 0}}, true},
      {"a spike that turns back half way", {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {1, 2, 0}, {1, 3, 0}, {1, 2.5, 0}, {0, 2, 0}}, true},
      {"a point passed twice", {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {1, 2, 0}, {0, 2, 0}}, true},
      {"a corner on another side", {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {1, 0, 0}, {0, 2, 0}}, true},
      {"a pentagram", {{0, 3, 0}, {1.76, -2.43, 0}, {-2.85, 0.93, 0}, {2.85, 0.93, 0}, {-1.76, -2.43, 0}}, true},
      {"a bow-tie standing in space", {{0, 0, 0}, {0, 1, 1}, {0, 1, 0}, {0, 0, 1}}, true},
      {"a warped quadrilateral", {{0, 0, 0}, {1, 0, 0.3}, {1, 1, 0}, {0, 1, 0.3}}, false},
      {"points on a line", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, false},
      {"a square with a corner given twice", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 0}, {0, 1, 0}}, false},
      {"a triangle closed on its first point", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}}, false},
      {"a bow-tie with a corner given twice", {{0, 0, 0}, {1, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}}, true},
      {"a bow-tie a unit above z = 0", {{0, 0, 1}, {1, 1, 1}, {1, 0, 1}, {0, 1, 1}}, true},
      {"a bow-tie ten wide, a hundred above", {{0, 0, 100}, {10, 10, 100}, {10, 0, 100}, {0, 10, 100}}, true},
      {"a bow-tie tilted in space", {{0, 0, 0}, {1, 1, 1}, {1, 0, 1}, {0, 1, 0}}, true},
      {"a quadrilateral 1 x 1e-5", {{0, 0, 0}, {1, 0, 0}, {1, 1e-5, 0}, {0, 1e-5, 0}}, false},
      {"a trapezoid with points along its slanted sides",
       {{0, 0, 0}, {50, 0, 0}, {45, 20.0f / 3, 0}, {40, 40.0f / 3, 0}, {35, 20, 0}, {15, 20, 0}, {10, 40.0f / 3, 0},
        {5, 20.0f / 3, 0}},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(crosses(c.outline), c.crossing);
  }
}

// Rows on a few nodes, each settled as a reading settles it: kept or left out, and counted
// in its family with its first case.
TEST(Settle, EachRowByItsFamily) {
  // Nodes: a unit square 1-4, node 5 where node 1 is, node 6 on the line of 1 and 2, node 7
  // below it (an arc's node), 8, 9 and 10 a unit above nodes 1, 2 and 3, 11 a millionth
  // beside node 1; 12 at (3, 1), 13 on the line from node 1 to it and 14 a float step
  // above 13; 15 a million along x; 16 and 17 a millionth above nodes 2 and 1; 18 and 19
  // the top of a trapezoid on the edge 1-2, 5e-7 high; 20 a float step above the middle of
  // the square.
  const float step = std::nextafter(0.5f, 1.0f), least = std::nextafter(0.0f, 1.0f);
  const std::vector<float> nodes = {0,    0,     0,  1,    0,     0,  1,    1,     0,  0,    1,     0,
                                    0,    0,     0,  2,    0,     0,  1,    -0.5f, 0,  0,    0,     1,
                                    1,    0,     1,  1,    1,     1,  1e-6f, 0,    0,  3,    1,     0,
                                    1.5f, 0.5f,  0,  1.5f, step,  0,  1e6f, 0,     0,  1,    1e-6f, 0,
                                    0,    1e-6f, 0,  0.9f, 5e-7f, 0,  0.1f, 5e-7f, 0,  0.5f, 0.5f,  least};
  constexpr int32_t kStride = 14;
  enum Verdict { keep, nonode, flat, crossing };
  const struct {
    const char* what;
    std::vector<int32_t> row;  // from word 1 on (the ID is the case's position)
    Verdict verdict;
    bool wall = false;
  } cases[] = {
      {"a square", {40, 11, 0, 1, 2, 3, 4}, keep},
      {"a square with a flagged node", {40, 11, 0, 1, -2, 3, 4}, keep},
      {"a blank corner", {30, 11, 0, 1, 2, 0}, nonode},
      {"a node beyond the nodes", {30, 11, 0, 1, 2, 21}, nonode},
      {"the blank centre of a nine-node quadrilateral", {46, 13, 0, 1, 2, 3, 4, 6, 3, 3, 4, 0}, nonode},
      {"a blank mid-side node", {42, 11, 0, 1, 2, 3, 4, 0, 0, 0, 0}, keep},
      {"a rod of two nodes at one point", {20, 102, 0, 1, 5}, flat},
      {"a spring of two nodes at one point", {20, 103, 0, 1, 5}, keep},
      {"a gap of two nodes at one point", {20, 130, 0, 1, 5}, keep},
      {"a spring from a node to itself", {20, 103, 0, 1, 1}, flat},
      {"a line of some length", {20, 1, 0, 1, 2}, keep},
      {"a rod a millionth long beside the unit square", {20, 102, 0, 1, 11}, keep},
      {"a three-node line a millionth long", {22, 102, 0, 1, 11, 5}, keep},
      {"a triangle on one line", {30, 11, 0, 1, 2, 6}, flat},
      {"a triangle of corners on one line with an arc", {35, 1, 0, 1, 2, 6, 0, 0, -7}, keep},
      {"the same with its arc node on the line", {35, 1, 0, 1, 2, 6, 0, 0, -2}, flat},
      {"a hexahedron whose top is its bottom", {80, 60, 0, 1, 2, 3, 4, 1, 2, 3, 4}, flat},
      {"a collapsed hexahedron with volume", {80, 60, 0, 1, 2, 3, 4, 8, 8, 8, 8}, keep},
      {"a bow-tie", {40, 11, 0, 1, 3, 2, 4}, crossing},
      {"a bow-tie that is a wall", {40, 11, 0, 1, 3, 2, 4}, keep, true},
      {"a quadratic quadrilateral with a mid-side node astray", {42, 11, 0, 1, 2, 3, 4, 7, 8, 6, 5}, keep},
      {"a polygon with a spike", {105, 1, 0, 1, 2, 6, 2, 3, 1}, crossing},
      {"a polygon on one line", {105, 1, 0, 1, 2, 6, 1}, flat},
      {"a polygon bow-tie, its halves cancelling", {105, 1, 0, 1, 3, 2, 4, 1}, crossing},
      // Two neighbouring corners on one node (or point): the element one corner fewer.
      {"a quadrilateral whose corners 3 and 4 are one node", {40, 11, 0, 1, 2, 3, 3}, keep},
      {"a quadrilateral whose corners 4 and 1 are one node", {40, 11, 0, 1, 2, 3, 1}, keep},
      {"a quadrilateral whose corners 4 and 1 lie at one point", {40, 11, 0, 1, 2, 3, 5}, keep},
      {"a quadratic quadrilateral whose corners 1 and 2 are one node", {42, 11, 0, 2, 2, 3, 4, 0, 0, 0, 0}, keep},
      {"a hexahedron collapsed to a wedge", {80, 60, 0, 1, 2, 3, 3, 8, 9, 10, 10}, keep},
      {"a hexahedron collapsed to a pyramid", {80, 60, 0, 1, 2, 3, 4, 8, 8, 8, 8}, keep},
      {"a quadrilateral of two nodes", {40, 11, 0, 1, 2, 2, 1}, flat},
      {"a quadrilateral whose opposite corners are one node", {40, 11, 0, 1, 2, 1, 3}, crossing},
      // Judged exactly on the floats, never by a fraction of the element's size.
      {"a triangle a float step off a slanted line", {30, 11, 0, 1, 12, 14}, keep},
      {"a triangle exactly on a slanted line", {30, 11, 0, 1, 12, 13}, flat},
      {"a triangle a million long and one high", {30, 11, 0, 1, 15, 4}, keep},
      {"a quadrilateral one by a millionth", {40, 11, 0, 1, 2, 16, 17}, keep},
      {"a trapezoid 5e-7 high", {40, 11, 0, 1, 2, 18, 19}, keep},
      {"a tetrahedron the least float high", {70, 60, 0, 1, 2, 4, 20}, keep},
      {"a tetrahedron in a plane", {70, 60, 0, 1, 2, 3, 4}, flat},
  };
  std::vector<int32_t> rows;
  std::vector<char> walls;
  for (size_t i = 0; i < std::size(cases); ++i) {
    std::vector<int32_t> row(kStride, 0);
    row[0] = static_cast<int32_t>(i) + 1;
    std::copy(cases[i].row.begin(), cases[i].row.end(), row.begin() + 1);
    rows.insert(rows.end(), row.begin(), row.end());
    walls.push_back(cases[i].wall ? 1 : 0);
  }
  SettleReport report;
  const SettleRows in{.rows = rows.data(), .count = static_cast<int32_t>(std::size(cases)), .stride = kStride,
                      .node1 = nodes.data(), .nodecount = 20, .walls = &walls};
  const std::vector<char> drop = settlerows(in, report);
  int32_t counts[4] = {};
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_EQ(drop[i] != 0, cases[i].verdict != keep);
    ++counts[cases[i].verdict];
  }
  EXPECT_EQ(report.nonode, counts[nonode]);
  EXPECT_EQ(report.flat, counts[flat]);
  EXPECT_EQ(report.crossing, counts[crossing]);
  // The first of each family, as the message names it.
  EXPECT_EQ(report.nonodeelem, 3);
  EXPECT_EQ(report.nonodenode, 0);
  EXPECT_EQ(report.firstflat[0], 7);
  EXPECT_EQ(report.firstflat[2], 102);
  EXPECT_EQ(report.firstcrossing[0], 19);
  EXPECT_EQ(report.renumbered, 0);
}

// Triangles of the IDs settled: the IDs of those kept, in order. The triangle of ID 9 is
// flat, the others are sound.
std::vector<int32_t> settle(const std::vector<int32_t>& ids, SettleReport& report) {
  const std::vector<float> nodes = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  std::vector<int32_t> rows;
  for (const int32_t id : ids) rows.insert(rows.end(), {id, 30, 1, 0, 1, 2, id == 9 ? 2 : 3, 0});
  const SettleRows in{.rows = rows.data(), .count = static_cast<int32_t>(ids.size()), .stride = 8, .node1 = nodes.data(),
                      .nodecount = 3};
  const std::vector<char> drop = settlerows(in, report);
  std::vector<int32_t> kept;
  for (size_t i = 0; i < ids.size(); ++i)
    if (!drop[i]) kept.push_back(rows[i * 8]);
  return kept;
}

// Rows that repeat an earlier ID get the IDs above the largest, in order, the first keeping
// its own; once none is left above kMaxElementId they are left out. Rows left out for their
// shape take no new ID, nor give theirs to another.
TEST(Settle, RepeatedIds) {
  SettleReport report;
  // 9 is flat: left out, yet its ID is named by the file and given to none of the others.
  EXPECT_EQ(settle({4, 7, 4, 9, 7, 4}, report), (std::vector<int32_t>{4, 7, 10, 11, 12}));
  EXPECT_EQ(report.renumbered, 3);
  EXPECT_EQ(report.firstnewid, 10);
  EXPECT_EQ(report.repeatedids, (std::vector<int32_t>{4, 7, 4}));
  SettleReport top;
  EXPECT_EQ(settle({kMaxElementId - 1, kMaxElementId, kMaxElementId}, top),
                   (std::vector<int32_t>{kMaxElementId - 1, kMaxElementId}));
  EXPECT_EQ(top.unnumbered, 1);
  EXPECT_EQ(top.renumbered, 0);
}

// When a row kept has an ID below 1 or above kMaxElementId, every row kept is numbered from
// 1 in file order (repeats and all); rows left out take no number. Otherwise nothing is
// numbered so.
TEST(Settle, IdsOutOfTheirRangeNumberEveryRowFromOne) {
  const struct {
    std::vector<int32_t> ids, kept;
    int32_t outofrange, first;
  } cases[] = {
      {{-5, -5}, {1, 2}, 2, -5},
      {{7, 0, INT32_MIN, 7}, {1, 2, 3, 4}, 2, 0},
      {{9, -1, 4}, {1, 2}, 1, -1},  // 9 is flat: left out
      {{-3, 9}, {1}, 1, -3},
      {{3, 4}, {3, 4}, 0, 0},
      {{9, 0, 9}, {1}, 1, 0},
      {{5, INT32_MAX, 2}, {1, 2, 3}, 1, INT32_MAX},
      {{kMaxElementId, 1}, {kMaxElementId, 1}, 0, 0},
  };
  for (const auto& c : cases) {
    SettleReport report;
    EXPECT_EQ(settle(c.ids, report), c.kept);
    EXPECT_EQ(report.outofrange, c.outofrange);
    EXPECT_EQ(report.firstoutofrange, c.first);
    EXPECT_EQ(report.numbered, c.outofrange > 0 ? static_cast<int32_t>(c.kept.size()) : 0);
    EXPECT_EQ(report.renumbered, 0);
  }
}

}  // namespace
