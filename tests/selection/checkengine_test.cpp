// The FE check engine on small FE structures: which elements each check kind finds, the
// sets it fills, its messages, its repairs after the questions, and the checks that do not
// run leaving every set as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/services.h"
#include "cpprout/graphics/state.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/checkelements.h"
#include "cpprout/selection/elementchecks.h"
#include "platform/boxes.h"
#include "support/appfixture.h"
#include "support/demohelpers.h"
#include "support/meshfixtures.h"
#include "support/noboxes.h"

namespace {

using Ids = std::vector<int32_t>;

class CheckEngine : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    if (HasFatalFailure()) return;
    createstruct(40, 12, 80, 2);
    currentstruct = &festruct;
    currentstructtype = kFeStruct;
  }
  void TearDown() override {
    platform::setheadlessanswer(platform::answerno);
    AppFixture::TearDown();
  }
  StructureContainer& s = festruct;
  // The command's answer to the engine's questions, and how often it was asked.
  bool yes = false;
  int32_t asked = 0;
  std::function<bool(int32_t, const std::string&)> answer() {
    return [this](int32_t, const std::string&) {
      ++asked;
      return yes;
    };
  }

  // Element IDs 100 + position, so that sets (IDs) and positions differ.
  void renumber() {
    for (int32_t e = 1; e <= s.elemcount; ++e) s.editrow(e)[0] = 100 + e;
  }
  // The IDs of stored set n (up to its first zero).
  Ids set(int32_t n) const { return setids(s, n); }
  void fillsets() {
    for (auto& set : s.elemsets) set = {7, 8, 9, 0};
  }
  CheckRun run(int32_t kind, std::initializer_list<float> values, int32_t target = 1) {
    CheckRun r;
    r.kind = kind;
    int32_t k = 0;
    for (float v : values) r.values[k++] = v;
    r.target = target;
    r.ask = answer();
    // The engine asks through the command's answer only: no box of its own.
    EXPECT_EQ(printedby([&r] { checkelements(r); }), "");
    return r;
  }
  // Corner nodes of element e.
  Ids corners(int32_t e, int32_t k) const {
    return Ids(s.row(e) + 4, s.row(e) + 4 + k);
  }
  // A mesh of every kind: a unit square (1), a rhombus of 45/135 degrees (2), a right
  // isosceles triangle (3), a unit cube (4) and a beam (5).
  void mixedmesh() {
    const int32_t a = demonode(s, 0, 0), b = demonode(s, 1, 0), c = demonode(s, 1, 1), d = demonode(s, 0, 1);
    demoelement(s, 40, 1, {a, b, c, d});
    const float h = 0.70710678f;
    const int32_t e = demonode(s, 3, 0), f = demonode(s, 4, 0), g = demonode(s, 4 + h, h), k = demonode(s, 3 + h, h);
    demoelement(s, 40, 1, {e, f, g, k});
    demoelement(s, 30, 2, {demonode(s, 6, 0), demonode(s, 7, 0), demonode(s, 6, 1)});
    const int32_t first = meshfixtures::addgridnodes(s, 1, 1, 1, 0, 10, 0, 0);
    meshfixtures::addgridhexas(s, 1, 1, 1, first, [this](int32_t el) { s.elemselect[el] = 1; });
    demoelement(s, 20, 3, {a, c});
    renumber();
  }
};

TEST_F(CheckEngine, SquaresHaveNoBadCornersAndTheTargetSetIsEmptied) {
  const int32_t first = meshfixtures::addgridnodes(s, 2, 2, 0);
  meshfixtures::addgridquads(s, 2, 2, 0, first, [this](int32_t e) { s.elemselect[e] = 1; });
  fillsets();
  CheckRun r = run(1, {45, 135}, 2);
  EXPECT_EQ(r.ran, 1);
  EXPECT_EQ(r.foundcount, 0);
  EXPECT_EQ(countmessages("Corner angles: wmin =  90.00 wmax =  90.00"), 1);
  EXPECT_EQ(countmessages("0 Elements are out of limits"), 1);
  EXPECT_EQ(countmessages("quadrangle elements"), 0);
  EXPECT_EQ(set(2), Ids{});
  EXPECT_EQ(set(1), (Ids{7, 8, 9}));
}

TEST_F(CheckEngine, MixedMeshByKind) {
  mixedmesh();
  // Corner angles 50..130: the rhombus and the triangle.
  CheckRun r = run(1, {50, 130}, 2);
  EXPECT_EQ(set(2), (Ids{102, 103}));
  EXPECT_EQ(countmessages("2 Elements are out of limits"), 1);
  EXPECT_EQ(countmessages("1 quadrangle elements"), 1);
  // The split question was answered no: nothing changed.
  EXPECT_EQ(countmessages("Number of found elements 2"), 1);
  EXPECT_EQ(s.elemcount, 5);
  EXPECT_EQ(r.answers, 0);
  // Corner angles 40..140: none; the cube's faces are squares.
  run(1, {40, 140}, 2);
  EXPECT_EQ(set(2), Ids{});
  // Edge ratio: the triangle's hypotenuse is sqrt(2) times its legs.
  run(3, {1.4f}, 3);
  EXPECT_EQ(set(3), (Ids{103}));
  EXPECT_EQ(countmessages("Edge length checked"), 1);
  run(3, {1.42f}, 3);
  EXPECT_EQ(set(3), Ids{});
  // Edges longer than 1.1: the triangle and the cube's none; shorter than 1: none.
  run(9, {1.1f});
  EXPECT_EQ(set(1), (Ids{103, 105}));
  run(8, {0.99f});
  EXPECT_EQ(set(1), Ids{});
  // Limit 0: dmin finds nothing, dmax every selected element with an edge.
  run(9, {});
  EXPECT_EQ(set(1), (Ids{101, 102, 103, 104, 105}));
  // An unselected element is never found.
  s.elemselect[3] = 0;
  run(9, {});
  EXPECT_EQ(set(1), (Ids{101, 102, 104, 105}));
  // Box products: the one solid is positive; the target set is emptied.
  fillsets();
  run(5, {}, 2);
  EXPECT_EQ(countmessages("All box products are positiv"), 1);
  EXPECT_EQ(set(2), Ids{});
}

TEST_F(CheckEngine, AcceptedSplitTurnsTheFoundQuadsIntoTriangles) {
  mixedmesh();
  yes = true;
  CheckRun r = run(1, {50, 130});
  EXPECT_EQ(r.answers, kCheckSplitQuads);
  ASSERT_EQ(s.elemcount, 6);
  EXPECT_EQ(s.row(2)[1], 30);
  EXPECT_EQ(s.row(6)[1], 30);
  EXPECT_EQ(r.foundcount, 3);  // the rhombus's new half counts as found
  EXPECT_EQ(set(1), (Ids{102, 103}));
  // Replayed with the answer bits, nothing is asked and the split follows the bits.
  yes = false;
  CheckRun again;
  again.kind = 1;
  again.values[0] = 50;
  again.values[1] = 130;
  again.replay = 1;
  again.answers = 0;
  checkelements(again);
  EXPECT_EQ(s.elemcount, 6);  // triangles only now: "No elements found"
  EXPECT_EQ(countmessages("No elements found"), 1);
  EXPECT_EQ(asked, 1);  // the split of the first run only
}

TEST_F(CheckEngine, DoubleElementsGoToSetOneAndTwo) {
  const int32_t a = demonode(s, 0, 0), b = demonode(s, 1, 0), c = demonode(s, 0, 1);
  demoelement(s, 30, 1, {a, b, c});
  demoelement(s, 30, 1, {b, c, a});
  renumber();
  fillsets();
  run(4, {}, 3);
  EXPECT_EQ(countmessages(" 1  double elements, see Set1 and Set2"), 1);
  EXPECT_EQ(set(1), Ids{101});
  EXPECT_EQ(set(2), Ids{102});
  EXPECT_EQ(set(3), (Ids{7, 8, 9}));  // the target does not matter
  run(7, {});
  EXPECT_EQ(countmessages("No double defined elements found"), 1);
  EXPECT_EQ(set(1), Ids{});
  // Reversed, the pair is found by "Minus" only.
  std::swap(s.editrow(2)[4], s.editrow(2)[5]);
  run(7, {});
  EXPECT_EQ(set(1), Ids{101});
  EXPECT_EQ(set(2), Ids{102});
}

TEST_F(CheckEngine, DeclinedTypeQuestionLeavesTheSets) {
  const int32_t a = demonode(s, 0, 0), b = demonode(s, 1, 0), c = demonode(s, 0, 1);
  demoelement(s, 30, 1, {a, b, c});
  demoelement(s, 30, 1, {b, c, a});
  demoelement(s, 20, 1, {a, b});
  fillsets();
  CheckRun r = run(4, {});
  EXPECT_EQ(r.ran, 0);
  EXPECT_EQ(r.answers, kCheckDeclineTypes);
  EXPECT_EQ(set(1), (Ids{7, 8, 9}));
  EXPECT_EQ(set(2), (Ids{7, 8, 9}));
  EXPECT_EQ(s.elemselect[3], 0);  // the beam stays deselected
  yes = true;
  s.elemselect[3] = 1;
  r = run(4, {});
  EXPECT_EQ(r.ran, 1);
  EXPECT_EQ(set(1), Ids{1});
}

TEST_F(CheckEngine, BoxProductsSortSolidsIntoTheSets) {
  // Three cubes side by side: positive, negative (top and bottom swapped), one corner moved
  // through the opposite face.
  const int32_t first = meshfixtures::addgridnodes(s, 3, 1, 1);
  meshfixtures::addgridhexas(s, 3, 1, 1, first, [this](int32_t e) { s.elemselect[e] = 1; });
  renumber();
  int32_t* neg = s.editrow(2);
  for (int32_t k = 0; k < 4; ++k) std::swap(neg[4 + k], neg[8 + k]);
  CheckRun r = run(5, {}, 3);
  EXPECT_EQ(r.result, 2);
  EXPECT_EQ(countmessages("Box products  are positive and negative"), 1);
  EXPECT_EQ(set(1), (Ids{101, 103}));
  EXPECT_EQ(set(2), Ids{102});
  // The outer bottom corner of the third cube lifted through its top face: mixed.
  const int32_t moved = s.row(3)[5];
  s.editcoord(moved)[2] = 1.5f;
  fillsets();
  r = run(5, {});
  EXPECT_EQ(r.result, -2);
  EXPECT_EQ(set(1), Ids{101});
  EXPECT_EQ(set(2), Ids{102});
  EXPECT_EQ(set(3), Ids{103});
  // Correct turns the negative one round; afterwards only the mixed one is left.
  CheckRun c;
  c.kind = 5;
  c.correct = 1;
  checkelements(c);
  EXPECT_EQ(c.changed, 1);
  run(5, {});
  EXPECT_EQ(set(1), (Ids{101, 102}));
  EXPECT_EQ(set(2), Ids{});
  EXPECT_EQ(set(3), Ids{103});
}

TEST_F(CheckEngine, OrientationByVectorReversesAClockwiseMesh) {
  const int32_t first = meshfixtures::addgridnodes(s, 2, 2, 0);
  meshfixtures::addgridquads(s, 2, 2, 0, first, [this](int32_t e) {
    std::swap(s.editrow(e)[5], s.editrow(e)[7]);  // clockwise seen from +z
    s.elemselect[e] = 1;
  });
  renumber();
  fillsets();
  // A zero vector is refused; the target set is emptied, the others stay.
  CheckRun r = run(6, {0, 0, 0});
  EXPECT_EQ(r.ran, 0);
  EXPECT_EQ(countmessages("Direction vector is wrong"), 1);
  EXPECT_EQ(set(1), Ids{});
  EXPECT_EQ(set(2), (Ids{7, 8, 9}));
  // Declined: found, not reversed.
  r = run(6, {0, 0, 1});
  EXPECT_EQ(r.result, 4);
  EXPECT_EQ(r.answers, kCheckKeepOrientation);
  EXPECT_EQ(set(1), (Ids{101, 102, 103, 104}));
  EXPECT_EQ(s.row(1)[5], first + 3);
  yes = true;
  r = run(6, {0, 0, 1});
  EXPECT_EQ(r.changed, 4);
  EXPECT_EQ(countmessages("Orientation of 4 elements is changed"), 1);
  run(6, {0, 0, 1});
  EXPECT_EQ(countmessages("All surface elements are oriented in the direction of v"), 1);
  EXPECT_EQ(set(1), Ids{});
  // Against -z every element is found; a type-45 element is reported, never reversed.
  s.editrow(4)[1] = 45;
  const Ids before = corners(4, 4);
  r = run(6, {0, 0, -1});
  EXPECT_EQ(r.result, 4);
  EXPECT_EQ(countmessages("Orientation of 3 elements is changed"), 1);
  EXPECT_EQ(countmessages("1 elements of type 45 are not reversed"), 1);
  EXPECT_EQ(corners(4, 4), before);
}

TEST_F(CheckEngine, OrientationFromAStartElementFindsTheFlippedQuad) {
  meshfixtures::addstrip(s, 3, [this](int32_t e) { s.elemselect[e] = 1; });
  renumber();
  std::reverse(s.editrow(2) + 4, s.editrow(2) + 8);
  fillsets();
  CheckRun r;
  r.kind = 10;
  r.start = 1;
  r.target = 2;
  r.ask = answer();
  checkelements(r);
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(set(2), Ids{102});
  EXPECT_EQ(r.changed, 0);  // declined
  yes = true;
  r.start = 3;  // from the other end: the flipped one again
  checkelements(r);
  EXPECT_EQ(r.changed, 1);
  r.start = 2;
  checkelements(r);
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(set(2), Ids{});
  // Started on a flipped mesh, the whole rest is found.
  std::reverse(s.editrow(1) + 4, s.editrow(1) + 8);
  r.start = 1;
  r.replay = 1;  // replayed: reversal unless the bits say no
  r.answers = kCheckKeepOrientation;
  checkelements(r);
  EXPECT_EQ(set(2), (Ids{102, 103}));
  EXPECT_EQ(r.changed, 0);
  // Nothing picked, a start element that is not selected, a declined type question: the
  // check does not run, and its target set is emptied so that no older set reads as its
  // result; the other sets stay.
  s.editrow(3)[1] = 20;  // a beam among the quadrilaterals
  for (const int32_t start : {0, 2, 1}) {
    fillsets();
    std::fill(s.elemselect.begin() + 1, s.elemselect.end(), 1);
    if (start == 2) s.elemselect[2] = 0;
    r.start = start;
    r.replay = 0;
    yes = start == 2;  // the beam may be left out: the unselected start element ends it
    checkelements(r);
    EXPECT_EQ(r.ran, 0) << start;
    EXPECT_EQ(set(2), Ids{}) << start;
    EXPECT_EQ(set(1), (Ids{7, 8, 9})) << start;
  }
}

// The plot option draws the found elements into "m_temp" and leaves the plot parameters
// and the selection as they were.
TEST_F(CheckEngine, PlotOptionDrawsTheFoundElementsOnly) {
  installgraphicshooks();
  mixedmesh();
  s.elemselect[1] = 0;
  const std::vector<int32_t> selection = s.elemselect;
  plotparams.structtype = 2;
  setplotlistname(plotparams, "m_elem");
  plotparams.linewidth = 2;
  EXPECT_LT(findnameslot("m_temp", 0), 0);
  CheckRun r;
  r.kind = 1;
  r.values[0] = 50;
  r.values[1] = 130;
  r.plot = 1;
  checkelements(r);
  EXPECT_EQ(r.foundcount, 2);
  EXPECT_GE(findnameslot("m_temp", 0), 0);
  EXPECT_STREQ(plotparams.listname, "m_elem");
  EXPECT_EQ(plotparams.linewidth, 2);
  EXPECT_EQ(s.elemselect, selection);
}

TEST_F(CheckEngine, ChecksThatDoNotRun) {
  fillsets();
  CheckRun r = run(1, {45, 135});
  EXPECT_EQ(r.ran, 0);
  EXPECT_EQ(countmessages("No finite elements"), 1);
  meshfixtures::addstrip(s, 1, [this](int32_t e) { s.elemselect[e] = 1; });
  r = run(11, {});
  EXPECT_EQ(r.ran, 0);
  EXPECT_EQ(countmessages("Not jet realized"), 1);
  EXPECT_EQ(set(1), (Ids{7, 8, 9}));
}

}  // namespace
