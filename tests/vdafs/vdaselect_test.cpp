// Selections of VDAFS entities: part selections, their combination into the total
// selection, XYZ limits, the plotted words of the Plot page's choices, and the removal of
// selected entities with their dependents and the compaction that follows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cpprout/vdafs/state.h"
#include "cpprout/vdafs/vdareader.h"
#include "cpprout/vdafs/vdaselect.h"
#include "vdafixture.h"

namespace {

class VdaSelect : public VdaTest {
 protected:
  // Four points whose boxes are the unit cubes at x = 0, 10, 20, 30.
  void fourpoints() {
    for (int i = 0; i < 4; ++i) {
      VdaPoint p;
      p.xyz[0] = 10.0 * i;
      VdaEntity e = makeentity("P" + std::to_string(i + 1), kVdaPoint, p);
      e.box[0] = static_cast<float>(10 * i);
      e.box[1] = static_cast<float>(10 * i + 1);
      e.box[3] = e.box[5] = 1;
      appendvdaentity(std::move(e));
    }
  }
  static std::vector<int32_t> selected() {
    std::vector<int32_t> s;
    for (int32_t i = 1; i <= vdastore.count; ++i)
      if (vdastore.table[i].selected != 0) s.push_back(i);
    return s;
  }
  static std::vector<std::string> names() {
    std::vector<std::string> n;
    for (int32_t i = 1; i <= vdastore.count; ++i) n.push_back(vdastore.table[i].name);
    return n;
  }
};

// Each combination on the same start: total {1, 2}, part {2, 3}.
TEST_F(VdaSelect, CombinationsMergeThePartIntoTheTotalSelection) {
  fourpoints();
  struct Case {
    int32_t combination;
    std::vector<int32_t> want;
  };
  const Case cases[] = {
      {kVdaAdd, {1, 2, 3}},
      {kVdaIntersection, {2}},
      {kVdaRemove, {1}},
      {kVdaComplementary, {1, 4}},  // whatever was selected before
  };
  const std::vector<int32_t> part = {0, 0, 1, 1, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.combination);
    clearvdaselection();
    vdastore.table[1].selected = vdastore.table[2].selected = 1;
    combinevdaselection(part, c.combination);
    EXPECT_EQ(selected(), c.want);
  }
  // Without a part selection every entity counts as outside it.
  combinevdaselection({}, kVdaComplementary);
  EXPECT_EQ(selected(), (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(vdaselectedcount(), 4);
}

TEST_F(VdaSelect, LimitsAreInclusiveOnEveryAxis) {
  fourpoints();
  struct Case {
    float limits[6];
    int32_t members;
  };
  const Case cases[] = {
      {{0, 1, 0, 1, 0, 1}, 1},        // exactly the first box
      {{0, 11, 0, 1, 0, 1}, 2},       // the second box is 10..11
      {{0.001f, 31, 0, 1, 0, 1}, 3},  // the first box starts below the limit
      {{0, 31, 0, 1, 0, 0.5f}, 0},    // every box ends above z = 0.5
  };
  for (const Case& c : cases) {
    const std::vector<int32_t> part = vdapartbylimits(c.limits);
    EXPECT_EQ(vdapartcount(part), c.members) << c.limits[0] << " " << c.limits[1];
  }
}

TEST_F(VdaSelect, PartSelectionsByCriterion) {
  fourpoints();
  vdastore.table[2].group = 7;
  vdastore.table[3].layer = 4;
  vdastore.table[4].set2 = 1;
  vdastore.table[1].kind = kVdaPset;
  EXPECT_EQ(vdapartselection(kVdaPartGroup, 7), (std::vector<int32_t>{0, 0, 1, 0, 0}));
  EXPECT_EQ(vdapartselection(kVdaPartLayer, 4), (std::vector<int32_t>{0, 0, 0, 1, 0}));
  EXPECT_EQ(vdapartselection(kVdaPartSet2, 0), (std::vector<int32_t>{0, 0, 0, 0, 1}));
  EXPECT_EQ(vdapartselection(kVdaPartKind, kVdaPoint), (std::vector<int32_t>{0, 0, 1, 1, 1}));
  EXPECT_EQ(vdapartcount(vdapartselection(kVdaPartAll, 0)), 4);
  // Stored selections and IDs follow the total selection.
  vdastore.table[3].selected = 1;
  storevdaselection(1);
  assignvdaids(kVdaAssignColour, 9);
  EXPECT_EQ(vdapartselection(kVdaPartSet1, 0), (std::vector<int32_t>{0, 0, 0, 1, 0}));
  EXPECT_EQ(vdastore.table[3].colour, 9);
  EXPECT_EQ(vdastore.table[2].colour, 0);
}

// The Plot page's choices: "POINT, PSET elements" leaves PSET entities out, "All types"
// takes them; with combine the entities plotted before stay plotted.
TEST_F(VdaSelect, PlotChoicesMarkThePlottedWords) {
  ASSERT_EQ(readvdatext(kSampleVda).result, FileResult::ok);
  auto plotted = [] {
    std::string s;
    for (int32_t i = 1; i <= vdastore.count; ++i) s += vdastore.table[i].plotted > 0 ? vdastore.table[i].name + " " : "";
    return s;
  };
  EXPECT_EQ(markvdaplotted(3, 0, 0, 0, {}), 1);
  EXPECT_EQ(plotted(), "P1 ");
  EXPECT_EQ(markvdaplotted(6, 0, 0, 0, {}), vdastore.count);
  EXPECT_EQ(markvdaplotted(0, 0, 0, 0, {}), 1);
  EXPECT_EQ(markvdaplotted(1, 1, 0, 0, {}), 2);  // CURVE added to the SURF
  EXPECT_EQ(plotted(), "CU1 S1 ");
  EXPECT_EQ(markvdaplotted(7, 0, 0, 0, {}), 2);  // as they are
  std::vector<int32_t> named(static_cast<size_t>(vdastore.count) + 1, 0);
  named[1] = 1;
  EXPECT_EQ(markvdaplotted(10, 0, 0, 0, named), 1);
  EXPECT_EQ(plotted(), "P1 ");
}

// A selected SURF takes its CONS and its first FACE along, but not a CONS behind that FACE;
// the kept entities close up in order, and indices held outside the table follow them.
TEST_F(VdaSelect, RemovalTakesDependentsAndRemapsIndices) {
  const std::string cons = " = CONS / S1, CU1, 0, 1, 1, 0, 1, 2, 0, 1, 0, 1\n";
  ASSERT_EQ(readvdatext("CO1" + cons + "CO2" + cons + "F1 = FACE / S1, 1, 1, CO1, 0, 1\n"
                        "S1 = SURF / 1, 1, 0, 1, 0, 1, 2, 2, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0\n" +
                        "CO3" + cons + "P1 = POINT / 1, 2, 3\n" + "S2 = SURF / 1, 1, 0, 1, 0, 1, 2, 2, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0\n")
                .result,
            FileResult::ok);
  ASSERT_EQ(vdastore.count, 7);
  vdastore.table[4].selected = 1;
  vdastore.active = 6;  // P1
  vdaneighbours[0] = 4;
  vdaneighbours[1] = 7;
  EXPECT_EQ(preparevdaremoval(), "1 SURF 2 CONS 1 FACE ");
  EXPECT_EQ(selected(), (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(removevdaselected(), 4);
  EXPECT_EQ(names(), (std::vector<std::string>{"CO3", "P1", "S2"}));
  EXPECT_TRUE(selected().empty());
  EXPECT_EQ(vdastore.active, 2);
  EXPECT_EQ(vdaneighbours[0], 0);
  EXPECT_EQ(vdaneighbours[1], 3);
  EXPECT_EQ(vdastore.counts[0], 1);  // recounted: one SURF, one CONS, one POINT
  EXPECT_EQ(vdastore.counts[2], 1);
  EXPECT_TRUE(shown("1 SURF 0 CURVE  0 FACE 1 POINT"));
  // Removing the active entity leaves none active.
  vdastore.table[2].selected = 1;
  EXPECT_EQ(preparevdaremoval(), "1 POINT ");
  removevdaselected();
  EXPECT_EQ(vdastore.active, 0);
  EXPECT_EQ(names(), (std::vector<std::string>{"CO3", "S2"}));
  // Nothing selected: no question text, nothing removed.
  EXPECT_EQ(preparevdaremoval(), "");
  EXPECT_EQ(removevdaselected(), 0);
  // Releasing the store empties the neighbour list with it.
  freevdadata();
  EXPECT_EQ(vdaneighbours[1], 0);
}

}  // namespace
