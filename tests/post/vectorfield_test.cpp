// The vector field built from result files: superposition of load cases with their factors,
// the factor list following the store, the two principal vectors of kind 7, and the length
// ranges with their cache and the node selection they leave.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cpprout/post/animation.h"
#include "cpprout/post/resultfile.h"
#include "cpprout/post/vectorfield.h"
#include "post/resultfixture.h"
#include "support/messagecapture.h"

namespace {

class VectorField : public ResultFileTest {
 protected:
  // Reads a result file text as the next data set.
  void read(const std::string& name, const std::string& text) {
    ASSERT_EQ(readresultfile(write(name, text), 0, false).result, FileResult::ok) << text;
  }
  static std::vector<float> first(int32_t e, bool element = false) {
    const float* p = element ? elemvector(e) : nodevector(e);
    return p ? std::vector<float>(p, p + 3) : std::vector<float>{};
  }
  static std::vector<float> second(int32_t e) {
    const float* p = elemvector(e, 1);
    return p ? std::vector<float>(p, p + 3) : std::vector<float>{};
  }
};

void expectnear(const std::vector<float>& got, const std::vector<float>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], want[k], 1e-5f) << "component " << k;
}

// Two node-vector load cases with factors 1 and 2 and an element-vector load case with a
// factor: the node vectors are the first plus twice the second; the other kind is ignored.
TEST_F(VectorField, SuperposesTheLoadCasesOfTheChosenKind) {
  plate(1, 1);
  read("a.txt", "1 1 1\na\n\n101 1 0 0\n102 0 2 0\n");
  read("b.txt", "1 1 2\nb\n\n101 0 0 1\n103 3 0 0\n");
  read("c.txt", "5 1 3\nc\n\n1001 9 9 9\n");
  vectorstate.vectorfactors = {1.0f, 2.0f, 3.0f};
  vectorstate.vectorfactorcount = 3;
  ASSERT_EQ(buildvectorfield(), 1);
  EXPECT_EQ(vectorstate.vectorkind, 1);
  EXPECT_TRUE(vectorstate.elemvectors.empty());
  expectnear(first(1), {1, 0, 2});
  expectnear(first(2), {0, 2, 0});
  expectnear(first(3), {6, 0, 0});
  expectnear(first(4), {0, 0, 0});
  EXPECT_FLOAT_EQ(vectorstate.range[1], std::sqrt(36.0f));
  EXPECT_FLOAT_EQ(vectorstate.range[0], 0.0f);
}

// Factors all 0: the first vector load case is built with factor 1 and keeps it. A further
// data set (the count changes) resets the list: 1 on the first vector load case only.
TEST_F(VectorField, FactorListFollowsTheStore) {
  plate(1, 1);
  read("s.txt", "0 1 1\ns\n\n101 5\n");
  read("a.txt", "1 1 2\na\n\n101 1 0 0\n");
  read("b.txt", "1 1 3\nb\n\n101 0 1 0\n");
  vectorstate.vectorfactors = {0, 0, 0};
  vectorstate.vectorfactorcount = 3;
  ASSERT_EQ(buildvectorfield(), 1);
  EXPECT_EQ(vectorstate.vectorfactors, (std::vector<float>{0, 1, 0}));
  expectnear(first(1), {1, 0, 0});
  vectorstate.vectorfactors = {0, 0, 4};
  ASSERT_EQ(buildvectorfield(), 1);
  expectnear(first(1), {0, 4, 0});
  read("c.txt", "1 1 4\nc\n\n101 0 0 1\n");
  ASSERT_EQ(buildvectorfield(), 1);
  EXPECT_EQ(vectorstate.vectorfactors, (std::vector<float>{0, 1, 0, 0}));
  EXPECT_EQ(vectorstate.vectorfactorcount, 4);
}

TEST_F(VectorField, NothingWithoutVectorData) {
  plate(1, 1);
  MessageCapture capture;
  EXPECT_EQ(buildvectorfield(), 0);
  read("s.txt", "0 1 1\ns\n\n101 5\n");
  EXPECT_EQ(buildvectorfield(), 0);
  EXPECT_EQ(capture.count("There are no vector data loaded"), 2);
  EXPECT_TRUE(vectorstate.nodevectors.empty());
}

// Principal values s1, s2 at an angle in an element whose first edge runs along x and whose
// normal is +z: the first vector turned by the angle from the edge, the second 90 degrees
// behind it; an element with a first edge shorter than 0.00001 gets nothing.
TEST_F(VectorField, PrincipalVectorsOfKindSeven) {
  StructureContainer& s = plate(2, 1);
  s.editcoord(2)[0] = s.editcoord(1)[0] + 0.000005f;  // element 1: its first edge nearly vanishes
  read("p.txt", "7 1 5\np\n\n1001 2 1 0\n1002 2 1 0\n");
  ASSERT_EQ(buildvectorfield(), 1);
  EXPECT_EQ(vectorstate.twovectors, 1);
  expectnear(first(2, true), {2, 0, 0});
  expectnear(second(2), {0, -1, 0});
  expectnear(first(1, true), {0, 0, 0});
  expectnear(second(1), {0, 0, 0});
  const struct {
    float s1, s2, angle;
    std::vector<float> v1, v2;
  } cases[] = {
      {2, 1, 90, {0, 2, 0}, {1, 0, 0}},
      {-3, 1, 180, {3, 0, 0}, {0, 1, 0}},
      {1, 2, 45, {0.70710678f, 0.70710678f, 0}, {1.41421356f, -1.41421356f, 0}},
  };
  StructureContainer& fe = festruct;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle);
    const float values[3] = {c.s1, c.s2, c.angle};
    float v1[3], v2[3];
    ASSERT_TRUE(principalvectors(fe.coords.data(), fe.nodecount, fe.row(2), values, false, v1, v2));
    expectnear({v1[0], v1[1], v1[2]}, c.v1);
    expectnear({v2[0], v2[1], v2[2]}, c.v2);
  }
  // Only the short edge kept unnormalised (the integration-point form) gives vectors there.
  const float values[3] = {1, 1, 0};
  float v1[3], v2[3];
  EXPECT_FALSE(principalvectors(fe.coords.data(), fe.nodecount, fe.row(1), values, false, v1, v2));
  EXPECT_TRUE(principalvectors(fe.coords.data(), fe.nodecount, fe.row(1), values, true, v1, v2));
  EXPECT_NEAR(v1[0], 0.000005f, 1e-7f);
}

// The ranges of a node field: over every node, and over the nodes of the elements of the
// vector field, which become the FE node selection; nothing flagged gives the overall range.
TEST_F(VectorField, RangesOverTheFieldsElements) {
  StructureContainer& s = plate(2, 1);  // nodes 1 2 3 / 4 5 6; elements 1 (1 2 5 4), 2 (2 3 6 5)
  read("a.txt", "1 1 1\na\n\n101 1 0 0\n102 2 0 0\n103 9 0 0\n104 0 3 0\n105 0 0 4\n106 0 0 5\n");
  ASSERT_EQ(buildvectorfield(), 1);
  EXPECT_FLOAT_EQ(vectorstate.range[0], 1.0f);
  EXPECT_FLOAT_EQ(vectorstate.range[1], 9.0f);
  vectorstate.elemflags = {0, 1, 0};
  vectorstate.elemflagcount = 2;
  vectorrange(1);
  EXPECT_FLOAT_EQ(vectorstate.selrange[0], 1.0f);
  EXPECT_FLOAT_EQ(vectorstate.selrange[1], 4.0f);
  const std::vector<int32_t> expected = {0, 1, 1, 0, 1, 1, 0};
  EXPECT_EQ(std::vector<int32_t>(s.nodeselect.begin(), s.nodeselect.begin() + 7), expected);
  EXPECT_EQ(s.elemselect[2], 1);  // the element selection is left as it was
  vectorstate.elemflags = {0, 0, 0};
  vectorrange(1);
  EXPECT_FLOAT_EQ(vectorstate.selrange[0], vectorstate.range[0]);
  EXPECT_FLOAT_EQ(vectorstate.selrange[1], vectorstate.range[1]);
}

// vectorrange(0) computes only while the element and flag counts differ from the last
// computation; vectorrange(1) always.
TEST_F(VectorField, RangeCache) {
  plate(1, 1);
  read("a.txt", "1 1 1\na\n\n101 1 0 0\n102 2 0 0\n");
  ASSERT_EQ(buildvectorfield(), 1);
  vectorstate.nodevectors[6 * 2] = 7;
  vectorrange(0);
  EXPECT_FLOAT_EQ(vectorstate.range[1], 2.0f);
  vectorrange(1);
  EXPECT_FLOAT_EQ(vectorstate.range[1], 7.0f);
  vectorstate.nodevectors[6 * 2] = 8;
  vectorstate.elemflagcount = 5;  // another flag count: the cache is stale
  vectorrange(0);
  EXPECT_FLOAT_EQ(vectorstate.range[1], 8.0f);
}

// Integration-point vectors: no vector array; the ranges of every point, both principal
// values of kind 22; element flags made from the FE selection.
TEST_F(VectorField, IntegrationPointRanges) {
  StructureContainer& s = plate(2, 1);
  s.elemselect[2] = 0;
  read("g.txt", "22 4 8 2\ng\n\n1001 1 -6 0 2 1 0 3 1 0 1 1 0\n1002 10 1 0 1 1 0 1 1 0 1 1 0\n");
  ASSERT_EQ(buildvectorfield(), 1);
  EXPECT_TRUE(vectorstate.nodevectors.empty());
  EXPECT_TRUE(vectorstate.elemvectors.empty());
  EXPECT_EQ(vectorstate.elemflags, (std::vector<int32_t>{0, 1, 0}));
  EXPECT_FLOAT_EQ(vectorstate.range[0], 1.0f);
  EXPECT_FLOAT_EQ(vectorstate.range[1], 10.0f);
  EXPECT_FLOAT_EQ(vectorstate.selrange[1], 6.0f);
}

TEST(AnimationFrames, AmplitudeFactors) {
  const struct {
    int32_t f, n;
    float factor;
  } cases[] = {{0, 12, 2}, {11, 12, -2}, {1, 3, 0}, {0, 3, 2}, {2, 3, -2}, {0, 1, 2}};
  for (const auto& c : cases) EXPECT_NEAR(framefactor(2.0f, c.f, c.n), c.factor, 1e-6f) << c.f << " of " << c.n;
}

}  // namespace
