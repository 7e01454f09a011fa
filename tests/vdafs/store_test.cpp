/*
 * Checks the table of VDAFS entities held in the global vdastore, from empty through growth to
 * release. Tests fill it with appendvdaentity and then query it through free functions that read
 * the same store. Entries are numbered from 1 in the order they were appended, so the indices
 * expected below depend on the order of those calls.
 */
#include "cpprout/commands/release.h"
#include "cpprout/model/maintenance.h"
#include "cpprout/vdafs/services.h"
#include "cpprout/vdafs/vdaeval.h"
#include "vdafixture.h"

namespace {

using StoreTest = VdaTest;

TEST_F(StoreTest, EmptyStoreAnswersAbsence) {
  // The dump taken before the release is the reference: freeing a store that holds nothing must
  // leave it unchanged. Afterwards index lookups answer -1 and name lookups an empty string.
  const std::string before = vdadump();
  freevdadata();
  EXPECT_EQ(vdadump(), before);
  EXPECT_EQ(vdastore.capacity, 0);
  EXPECT_TRUE(vdastore.table.empty());
  EXPECT_EQ(vdameshelementcount(), 0);
  EXPECT_EQ(findsurfface(1), -1);
  EXPECT_EQ(findvdasurf("S1"), -1);
  EXPECT_EQ(vdaentitylistname(0, 1), "");
  EXPECT_EQ(activesurfname(), "not active");
  reportvdacounts();
  EXPECT_TRUE(shown("Number of stored VDAFS elements:\r\n  0 SURF 0 CURVE  0 FACE 0 POINT 0 PSET 0 CIRCLE"));
}

TEST_F(StoreTest, TableGrowsByTwenty) {
  appendvdaentity(makeentity("P1", kVdaPoint, VdaPoint{}));
  EXPECT_EQ(vdastore.capacity, 20);
  // One slot more than the capacity, because slot 0 holds no entity.
  EXPECT_EQ(vdastore.table.size(), 21u);
  // The x coordinate repeats the entry number, so that entry 7 can later be shown to have kept its
  // data as well as its name.
  for (int i = 2; i <= 20; ++i) appendvdaentity(makeentity("P" + std::to_string(i), kVdaPoint, VdaPoint{{1.0 * i, 0, 0}}));
  EXPECT_EQ(vdastore.capacity, 20);
  // With 20 places taken, the 21st entry forces the next step, 20 + 20 = 40.
  appendvdaentity(makeentity("P21", kVdaPoint, VdaPoint{}));
  EXPECT_EQ(vdastore.capacity, 40);
  EXPECT_EQ(vdastore.count, 21);
  // Entries survive the growth in order.
  for (int i = 1; i <= 21; ++i) EXPECT_EQ(vdastore.table[i].name, "P" + std::to_string(i));
  EXPECT_EQ(vdastore.table[7].as<VdaPoint>()->xyz[0], 7.0);
}

TEST_F(StoreTest, LookupsByNameAndKind) {
  appendvdaentity(makeentity("S1", kVdaCurve, VdaCurve{}));
  appendvdaentity(makeentity("s1", kVdaSurf, unitsquare()));
  VdaFace face;
  // The surface is given by name and its SURF is appended only later, as entry 5, so the link has
  // to be resolved at lookup.
  face.surfname = "S1";
  appendvdaentity(makeentity("F1", kVdaFace, face));
  VdaCons cons;
  cons.surfname = "S1";
  appendvdaentity(makeentity("K1", kVdaCons, cons));
  appendvdaentity(makeentity("S1", kVdaSurf, unitsquare()));  // last entry of the table
  EXPECT_EQ(findvdasurf("S1"), 5);  // the SURF, not the CURVE of the same name
  EXPECT_EQ(findvdasurf("s1"), 2);  // case makes another name
  EXPECT_EQ(vdaentityexists(kVdaCurve, "S1"), 1);
  EXPECT_EQ(vdaentityexists(kVdaCurve, "s1"), 0);
  EXPECT_EQ(findvdacons("K1"), 4);
  EXPECT_EQ(findentitysurf(3), 5);
  EXPECT_EQ(findentitysurf(4), 5);
  EXPECT_EQ(findentitysurf(1), -1);   // a CURVE lies on no surface
  EXPECT_EQ(findentitysurf(99), -1);  // beyond the table
  EXPECT_EQ(findsurfface(5), 3);
  // Entry 2 is named s1, while F1 names S1, so no FACE belongs to it.
  EXPECT_EQ(findsurfface(2), -1);
}

TEST_F(StoreTest, CountsListNamesAndMeshSums) {
  appendvdaentity(makeentity("S1", kVdaSurf, unitsquare()));
  appendvdaentity(makeentity("S2", kVdaSurf, unitsquare()));
  appendvdaentity(makeentity("P1", kVdaPoint, VdaPoint{}));
  appendvdaentity(makeentity("K1", kVdaCons, VdaCons{}));
  appendvdaentity(makeentity("C1", kVdaCircle, VdaCircle{}));
  vdastore.table[1].as<VdaSurf>()->elemcount = 3;
  vdastore.table[2].as<VdaSurf>()->elemcount = 2;
  vdastore.table[2].selected = 1;
  // The marks 1 and 2 both count as selected: S2 and P1 each add one to the selected counts below.
  vdastore.table[3].selected = 2;
  countvdaentities(0);
  const int32_t all[7] = {2, 0, 1, 0, 1, 0, 1};
  for (int k = 0; k < 7; ++k) EXPECT_EQ(vdastore.counts[k], all[k]) << k;
  int32_t selected[7];
  // Given an array, the counts go there, and the totals in the store must stay as the first call
  // left them.
  countvdaentities(1, selected);
  const int32_t want[7] = {1, 0, 0, 0, 1, 0, 0};
  for (int k = 0; k < 7; ++k) EXPECT_EQ(selected[k], want[k]) << k;
  for (int k = 0; k < 7; ++k) EXPECT_EQ(vdastore.counts[k], all[k]) << "store kept";
  reportvdacounts();  // CONS are not reported
  EXPECT_TRUE(shown("  2 SURF 0 CURVE  0 FACE 1 POINT 0 PSET 1 CIRCLE"));
  EXPECT_EQ(vdameshelementcount(), 5);

  EXPECT_EQ(vdaentitylistname(1, 1), "S1_nodes");
  EXPECT_EQ(vdaentitylistname(2, 2), "S2_elem");
  EXPECT_EQ(vdaentitylistname(2, 7), "S2");
  // Index 0 stands for the active entity. None is active yet, so the name is empty; once entry 2
  // is active the same call gives S2_nodes.
  EXPECT_EQ(vdaentitylistname(0, 1), "");
  vdastore.active = 2;
  EXPECT_EQ(vdaentitylistname(0, 1), "S2_nodes");
  EXPECT_EQ(activesurfname(), "S2");
}

// The program-wide release empties the store.
TEST_F(StoreTest, FreeallReleasesTheStore) {
  appendvdaentity(makeentity("S1", kVdaSurf, unitsquare()));
  // The active index and the text input are set too, so that the checks after the release can't
  // pass just because they were at their defaults.
  vdastore.active = 1;
  vdastore.textinput = std::make_unique<VdaTextInput>();
  freeall(0);
  EXPECT_EQ(vdastore.count, 0);
  EXPECT_EQ(vdastore.capacity, 0);
  EXPECT_EQ(vdastore.active, 0);
  EXPECT_TRUE(vdastore.table.empty());
  EXPECT_FALSE(vdastore.textinput);
}

}  // namespace
