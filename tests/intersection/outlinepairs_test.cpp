// Overlap classification of single-face outlines: the table of pair codes.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <vector>

#include "cpprout/intersection/outlinepairs.h"

namespace {

struct Case {
  const char* name;
  std::vector<GroupPoint> points;  // points 1..n
  std::vector<int32_t> faces;      // four per face
  std::vector<int32_t> codes;      // expected pair codes of outline 0 (one per pair)
};

std::vector<int32_t> paircodes(const Case& c) {
  std::vector<GroupPoint> pts{GroupPoint{}};
  pts.insert(pts.end(), c.points.begin(), c.points.end());
  std::vector<int32_t> boxes;
  const int32_t n = static_cast<int32_t>(c.faces.size() / 4);
  const auto outlines = singlefaceoutlines(pts.data(), c.faces.data(), n, boxes);
  OutlineGroup g;
  g.faces = GroupFaces{pts.data(), c.faces.data(), boxes.data()};
  g.box[0] = g.box[2] = -16000;
  g.box[1] = g.box[3] = 16000;
  g.border = 1;
  std::vector<OutlinePair> pairs;
  std::vector<int32_t> first, count;
  pairoutlines(g, outlines, pairs, first, count);
  std::vector<int32_t> codes;
  for (int32_t k = 0; k < count[0]; ++k) codes.push_back(pairs[first[0] + k].code);
  return codes;
}

TEST(OutlinePairs, CodeTable) {
  const Case cases[] = {
      {"boxes overlapping by 3 units",
       {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}, {97, 0, 9}, {200, 0, 9}, {200, 100, 9}, {97, 100, 9}},
       {1, 2, 3, 4, 5, 6, 7, 8},
       {}},
      {"small nearer square inside, small first",
       {{400, 400, 100}, {600, 400, 100}, {600, 600, 100}, {400, 600, 100}, {0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {0, 1000, 0}},
       {1, 2, 3, 4, 5, 6, 7, 8},
       {-3}},
      {"small nearer square inside, large first",
       {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {0, 1000, 0}, {400, 400, 100}, {600, 400, 100}, {600, 600, 100}, {400, 600, 100}},
       {1, 2, 3, 4, 5, 6, 7, 8},
       {2}},
      {"small farther square inside, large first",
       {{0, 0, 100}, {1000, 0, 100}, {1000, 1000, 100}, {0, 1000, 100}, {400, 400, 0}, {600, 400, 0}, {600, 600, 0}, {400, 600, 0}},
       {1, 2, 3, 4, 5, 6, 7, 8},
       {-2}},
      {"crossing, first nearer",
       {{0, 0, 10}, {100, 0, 10}, {100, 100, 10}, {0, 100, 10}, {50, 50, 0}, {150, 50, 0}, {150, 150, 0}, {50, 150, 0}},
       {1, 2, 3, 4, 5, 6, 7, 8},
       {-1}},
      {"crossing, second nearer",
       {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}, {50, 50, 10}, {150, 50, 10}, {150, 150, 10}, {50, 150, 10}},
       {1, 2, 3, 4, 5, 6, 7, 8},
       {1}},
      {"crossing points disagree on the order",
       {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}, {50, 50, -100}, {150, 50, 300}, {150, 150, 300}, {50, 150, -100}},
       {1, 2, 3, 4, 5, 6, 7, 8},
       {-4}},
      {"the same face twice",
       {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}},
       {1, 2, 3, 4, 2, 3, 4, 1},
       {-4}},
      {"triangles sharing a side",
       {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}, {100, 100, 0}},
       {1, 2, 3, 0, 2, 4, 3, 0},
       {}},
      {"squares meeting at a corner point",
       {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}, {200, 100, 0}, {200, 200, 0}, {100, 200, 0}},
       {1, 2, 3, 4, 3, 5, 6, 7},
       {}},
  };
  for (const Case& c : cases) EXPECT_EQ(paircodes(c), c.codes) << c.name;
}

TEST(OutlinePairs, FoldRelation) {
  struct Fold {
    int32_t t, o, r0, d0, r, d;
  };
  const Fold table[] = {
      {3, 1, -1, -1, 3, 1},  // a crossing sets the relation and the order
      {1, 2, 2, 1, 3, 3},    // A inside B after B inside A: crossing, contradictory order
      {0, 0, 4, 0, 3, 0},    // a touch after coinciding sides
      {2, 1, 4, 1, 2, 1},    // containment after coinciding sides
      {1, 1, -1, 3, 3, 3},   // an order already contradictory stays so
  };
  for (const Fold& f : table) {
    int32_t r = f.r0, d = f.d0;
    foldrelation(f.t, f.o, r, d);
    EXPECT_EQ(r, f.r);
    EXPECT_EQ(d, f.d);
  }
}

// The quick answer for clear pairs of single faces against the boundary walk, on random
// triangles and squares of many sizes, rotations and depths, some lying along the group's
// border: wherever it answers, the relation (and the order of an overlap) is the walk's, and
// it answers for each kind of pair. Pairs that touch or share a point are left to the walk.
TEST(OutlinePairs, QuickAnswerAgreesWithTheBoundaryWalk) {
  std::mt19937 rng(77);
  std::uniform_real_distribution<double> u(0, 1);
  std::map<int32_t, int32_t> answered;  // relation -> count
  int32_t pairs = 0;
  for (int32_t trial = 0; trial < 4000; ++trial) {
    std::vector<GroupPoint> pts{GroupPoint{}};
    std::vector<int32_t> faces;
    for (int32_t f = 0; f < 2; ++f) {
      const int32_t n = u(rng) < 0.5 ? 3 : 4;
      const double r = 20 + 400 * u(rng), a = 6.2832 * u(rng);
      const double cx = 500 + 300 * u(rng), cy = 500 + 300 * u(rng), cz = 1000 * u(rng);
      const double tx = u(rng) - 0.5, ty = u(rng) - 0.5;
      for (int32_t k = 0; k < 4; ++k) {
        if (k == n) {
          faces.push_back(0);
          continue;
        }
        const double t = a + k * 6.2832 / n;
        const double x = std::clamp(cx + r * std::cos(t), 200.0, 1100.0), y = cy + r * std::sin(t);
        pts.push_back({static_cast<int32_t>(std::lround(x)), static_cast<int32_t>(std::lround(y)),
                       static_cast<int32_t>(std::lround(cz + tx * (x - cx) + ty * (y - cy)))});
        faces.push_back(static_cast<int32_t>(pts.size()) - 1);
      }
    }
    std::vector<int32_t> boxes;
    const auto outlines = singlefaceoutlines(pts.data(), faces.data(), 2, boxes);
    OutlineGroup g;
    g.faces = GroupFaces{pts.data(), faces.data(), boxes.data()};
    g.box[0] = 200;
    g.box[1] = 1100;
    g.box[2] = -16000;
    g.box[3] = 16000;
    g.border = 1;
    int32_t r = 0, d = 0, rq = 0, dq = 0;
    classifypair(g, outlines[0], outlines[1], r, d, false);
    ++pairs;
    if (!quickclassify(g, outlines[0], outlines[1], rq, dq)) continue;
    ++answered[rq];
    EXPECT_EQ(rq, r) << "trial " << trial;
    if (r > 0) {
      EXPECT_EQ(dq, d) << "trial " << trial;
    }
  }
  EXPECT_GT(answered[-1], 100);
  EXPECT_GT(answered[1] + answered[2], 100);
  EXPECT_GT(answered[3], 100);

  // A corner on the other's side, and a shared corner: no quick answer.
  const std::vector<GroupPoint> pts{{}, {0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0},
                                    {50, 100, 50}, {150, 150, 50}, {50, 200, 50}, {100, 100, 50}};
  const std::vector<int32_t> touching{1, 2, 3, 4, 5, 6, 7, 0}, sharing{1, 2, 3, 4, 3, 6, 7, 0};
  for (const auto* f : {&touching, &sharing}) {
    std::vector<int32_t> boxes;
    const auto outlines = singlefaceoutlines(pts.data(), f->data(), 2, boxes);
    OutlineGroup g;
    g.faces = GroupFaces{pts.data(), f->data(), boxes.data()};
    g.box[0] = g.box[2] = -16000;
    g.box[1] = g.box[3] = 16000;
    int32_t r = 0, d = 0;
    EXPECT_FALSE(quickclassify(g, outlines[0], outlines[1], r, d));
  }
}

}  // namespace
