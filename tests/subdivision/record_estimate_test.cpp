#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "cpprout/model/subdivrecord.h"
#include "cpprout/subdivision/divparams.h"
#include "cpprout/subdivision/estimate.h"
#include "cpprout/subdivision/mapsubdiv3d.h"
#include "subdivhelp.h"

namespace {

TEST(SubdivRecord, UnpacksTheFortyPolygonCounts) {
  int32_t rec[15] = {};
  rec[1] = 4 + 100 * 3 + 10000 * 2 + 1000000 * 1;
  rec[10] = 99 + 100 * 7;  // edges 10 and 20
  int32_t counts[41];
  EXPECT_EQ(unpackedgecounts(rec, counts), 4 + 3 + 2 + 1 + 99 + 7);
  EXPECT_EQ(counts[1], 4);
  EXPECT_EQ(counts[11], 3);
  EXPECT_EQ(counts[21], 2);
  EXPECT_EQ(counts[31], 1);
  EXPECT_EQ(counts[10], 99);
  EXPECT_EQ(counts[20], 7);
  EXPECT_EQ(counts[2], 0);
}

TEST(SubdivRecord, PackingLimitsCountsToTwoDigitsAndRoundTrips) {
  int32_t counts[41] = {};
  for (int32_t k = 1; k <= 40; ++k) counts[k] = (k * 7) % 100;
  counts[5] = 120;  // does not fit two digits
  counts[36] = -3;
  int32_t rec[15] = {};
  EXPECT_EQ(packedgecounts(rec, counts), 2);
  int32_t back[41];
  unpackedgecounts(rec, back);
  for (int32_t k = 1; k <= 40; ++k) {
    const int32_t want = k == 5 ? 99 : (k == 36 ? 0 : counts[k]);
    EXPECT_EQ(back[k], want) << "edge " << k;
  }
}

TEST(SubdivRecord, DefaultsAndPatternCode) {
  struct Case {
    int32_t type, code;
  } cases[] = {{20, 2000}, {22, 2000}, {30, 13400}, {32, 13400}, {40, 4000}, {45, 4000},
               {60, 13400}, {70, 7000}, {80, 8000}, {105, 15000}, {400, 15000}};
  for (const Case& c : cases) {
    const int32_t row[8] = {17, c.type, 0, 0, 1, 2, 3, 4};
    int32_t rec[15];
    std::fill(rec, rec + 15, -1);
    defaultsubdivrecord(rec, row);
    EXPECT_EQ(rec[kRecId], 17);
    EXPECT_EQ(rec[kRecPattern], c.code) << "type " << c.type;
    EXPECT_EQ(rec[kRecN1], 0);
    EXPECT_EQ(rec[kRecLayerRatio], 0);
  }
  EXPECT_EQ(patterntarget(23405), 234);
  EXPECT_EQ(patternstartedge(23405), 2);
  EXPECT_EQ(patternsubpattern(23405), 34);
  EXPECT_EQ(patternsubpattern(4000), 0);
  EXPECT_EQ(patternstartedge(4000), 0);
  // A ratio word of 0 and of 1000 both mean uniform spacing.
  EXPECT_EQ(recordratio(0), 1.0f);
  EXPECT_EQ(recordratio(1000), 1.0f);
  EXPECT_EQ(recordratio(-500), 1.0f);
  EXPECT_FLOAT_EQ(recordratio(2500), 2.5f);
}

TEST(DivParams, FilledFromRecordWithRepairs) {
  int32_t rec[15] = {5, -3, 4, 0, 2, 0, 0, 0, 0, 0, 0, 0, 3, 0, 4000};
  filldivparams(rec, 40, 40, 1, 0, 30);
  EXPECT_EQ(divparams.n1, 0);
  EXPECT_EQ(divparams.n2, 4);
  EXPECT_EQ(divparams.n4, 2);
  EXPECT_EQ(divparams.layers, 3);
  for (float r : {divparams.r1, divparams.r2, divparams.r3, divparams.r4,
                  divparams.layerratio})
    EXPECT_EQ(r, 1.0f);
  EXPECT_EQ(divparams.midside, 1);
  EXPECT_EQ(divparams.record[14], 4000);
  rec[5] = 2000;
  rec[13] = 5;  // 0.005 is a ratio
  rec[7] = 0;
  filldivparams(rec, 80, 80, 0, 0, 0);
  EXPECT_FLOAT_EQ(divparams.r1, 2.0f);
  EXPECT_FLOAT_EQ(divparams.layerratio, 0.005f);
}

TEST(DivParams, VolumeTypesTurnPlaneTargetsIntoSolids) {
  struct Case {
    int32_t type, target, expected;
  } cases[] = {{60, 30, 60}, {80, 40, 80}, {85, 40, 80}, {40, 40, 40}, {30, 30, 30}};
  for (const Case& c : cases) {
    subdivtest::setparams(c.type, c.target, {});
    LocalElement le;
    MappedMesh out;
    out.rowwidth = 24;
    mappedgenerate(le, out);
    EXPECT_EQ(divparams.target, c.expected) << c.type << " " << c.target;
  }
}

TEST(DivParams, LocalElementKeepsSlotsAndMarksNegativeEntries) {
  std::vector<float> coords = {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0, 0};
  const int32_t row[12] = {9, 45, 7, 8, 1, 2, 0, -4, 3, 0, 0, 0};
  LocalElement le;
  EXPECT_EQ(makelocalelement(row, 12, coords.data(), 4, le), 4);
  EXPECT_EQ(le.row[0], 9);
  EXPECT_EQ(le.row[1], 45);
  EXPECT_EQ(le.row[2], 0);  // free words
  const int32_t want[6] = {0, 1, 2, 0, -3, 4};
  for (int32_t j = 1; j <= 5; ++j) EXPECT_EQ(le.nodelist[j], want[j]) << "slot " << j;
  EXPECT_FLOAT_EQ(le.points[3 * 3], 4.0f);  // local point 3 is node 4
  EXPECT_FLOAT_EQ(le.points[3 * 4], 3.0f);
}

// Macro row of width 12 with four corners.
struct EstimateCase {
  int32_t type, code, n1, n2, n3, n4, layers;
  int32_t elems, nodes, volume;
};

TEST(Estimate, Table) {
  const EstimateCase cases[] = {
      {40, 4000, 2, 3, 0, 0, 0, 12, 20, 0},
      {80, 8000, 1, 1, 0, 0, 2, 12, 36, 1},
      {80, 8000, 1, 1, 0, 0, 0, 4, 9, 1},
      {20, 2000, 4, 0, 0, 0, 0, 5, 12, 0},
      {30, 13100, 3, 2, 0, 0, 0, 6, 6 + 3 + 2 + 2, 0},
      {30, 13300, 3, 2, 0, 0, 0, 12, 12 + 7, 0},
      {30, 13400, 3, 3, 3, 0, 0, 12, 12 + 9 + 2, 0},
      {60, 13600, 4, 4, 4, 0, 1, 54 * 2, (54 + 14) * 3, 1},
      {30, 13800, 2, 2, 2, 0, 0, 26, 34, 0},
      {30, 13400, 2, 2, 2, 0, 0, 6, 14, 0},
      {60, 23100, 3, 2, 0, 0, 0, 6, 13, 1},  // start edge 2, sub-pattern 31
      {40, 10500, 2, 3, 0, 0, 0, 12 + 10, 22 + 2 * 5 + 8, 0},
      {40, 10700, 1, 1, 0, 0, 0, 2 * 9 * 2, 36 + 4 + 8, 0},
      {40, 12100, 1, 0, 0, 0, 0, 4 * 2 * 3, 24 + 2 + 8, 0},
      {40, 12200, 3, 0, 0, 0, 0, 10, 10 + 6 + 8, 0},
      {40, 12400, 5, 7, 0, 0, 0, 3 * 14 + 2, 44 + 24 + 8, 0},
      {40, 12600, 1, 2, 0, 0, 0, 24, 24 + 6 + 8, 0},
      {40, 14200, 2, 3, 4, 5, 0, 40, 40 + 28 + 8, 0},
      {40, 11500, 2, 2, 2, 2, 0, 12, 12 + 16 + 8, 0},
  };
  for (const EstimateCase& c : cases) {
    const int32_t row[12] = {1, c.type, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    int32_t rec[15] = {1, c.n1, c.n2, c.n3, c.n4, 0, 0, 0, 0, 0, 0, 0, c.layers, 0, c.code};
    int32_t nodes = -1, volume = -1;
    EXPECT_EQ(estimatesubdivision(row, 12, rec, nodes, volume), c.elems)
        << c.type << " " << c.code;
    EXPECT_EQ(nodes, c.nodes) << c.type << " " << c.code;
    EXPECT_EQ(volume, c.volume) << c.type << " " << c.code;
  }
}

TEST(Estimate, Polygons) {
  int32_t nodes = 0, volume = 0;
  {  // no counts: b = 0
    const int32_t row[12] = {1, 105, 0, 0, 1, 2, 3, 4, 5, 1, 0, 0};
    int32_t rec[15] = {1};
    rec[14] = 15000;
    EXPECT_EQ(estimatesubdivision(row, 12, rec, nodes, volume), 2);
    EXPECT_EQ(nodes, 8);
    EXPECT_EQ(volume, 0);
  }
  {  // counts 3, 5, -2 (set to 0), extrusion point 9 after the closing node, 2 layers
    const int32_t row[12] = {1, 105, 0, 0, 1, 2, 3, 1, 9, 0, 0, 0};
    int32_t rec[15] = {1, 3, 5, -2};
    rec[12] = 2;
    EXPECT_EQ(estimatesubdivision(row, 12, rec, nodes, volume), (2 * 2 + 2) * 3 * 3);
    EXPECT_EQ(nodes, (2 * 2 + 4) * 4 * 4);
    EXPECT_EQ(volume, 1);
    EXPECT_EQ(rec[3], 0);
  }
  {  // type 400: s = 12 packed counts
    const int32_t row[12] = {1, 400, 0, 0, 1, 2, 3, 4, 0, 0, 0, 0};
    int32_t rec[15] = {1, 5 + 100 * 4, 3};
    EXPECT_EQ(estimatesubdivision(row, 12, rec, nodes, volume), 16 + 100);
    EXPECT_EQ(nodes, 116);
    EXPECT_EQ(volume, 0);
  }
}

TEST(Estimate, HugeCountsAreHeldInRange) {
  const int32_t row[12] = {1, 80, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
  int32_t rec[15] = {1, 120, 120, 0, 0, 0, 0, 0, 0, 0, 0, 0, 120, 0, 10700};
  int32_t nodes = 0, volume = 0;
  EXPECT_EQ(estimatesubdivision(row, 12, rec, nodes, volume),
            std::numeric_limits<int32_t>::max());
  EXPECT_EQ(nodes, std::numeric_limits<int32_t>::max());
}

}  // namespace
