#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cpprout/post/interpolation.h"
#include "cpprout/post/scalarfield.h"
#include "cpprout/post/state.h"
#include "post/postfixture.h"
#include "support/facemesh.h"
#include "support/hookprobe.h"

namespace {

using namespace facetest;

// Two unit quadrilaterals side by side (nodes 1-6, shared nodes 2 and 5) and a node 7 that
// no element uses.
class ScalarFieldTest : public PostTest {
 protected:
  StructureContainer* s = nullptr;
  void SetUp() override {
    PostTest::SetUp();
    s = &makestruct(2, 8, 24, 40);
    for (int32_t j = 0; j < 2; ++j)
      for (int32_t i = 0; i < 3; ++i) node(*s, float(i), float(j), 0);
    node(*s, 5, 5, 0);
    elem(*s, 40, {1, 2, 5, 4});
    elem(*s, 40, {2, 3, 6, 5});
    storefor(*s);
  }
  float nf(int32_t j) const { return nodefield[j]; }
  void recompute() {
    forcerecompute = 1;
    ASSERT_EQ(nodescalarfield(), 1);
    forcerecompute = 0;
  }
};

TEST_F(ScalarFieldTest, ElementValuesSpreadByMode) {
  addset(2, 1, 2, {3, 5});
  ASSERT_EQ(nodescalarfield(), 1);
  ASSERT_EQ(casefactorcount, 1);
  EXPECT_EQ(casefactors[0], 1.0f);
  EXPECT_EQ(fieldkind, 2);
  const struct {
    int32_t mode;
    float shared;
  } cases[] = {{0, 4}, {1, 3}, {2, 5}};
  for (const auto& c : cases) {
    elemtonodemode = c.mode;
    recompute();
    EXPECT_FLOAT_EQ(nf(2), c.shared) << c.mode;
    EXPECT_FLOAT_EQ(nf(5), c.shared) << c.mode;
    EXPECT_FLOAT_EQ(nf(1), 3);
    EXPECT_FLOAT_EQ(nf(3), 5);
    EXPECT_FLOAT_EQ(nf(7), 0);  // no element reaches it
  }
  EXPECT_FLOAT_EQ(fieldrange.smallest, 0);
  EXPECT_FLOAT_EQ(fieldrange.largest, 5);
  EXPECT_FLOAT_EQ(classbounds[1], 5);
  // The element field sums the sets with their factors.
  ASSERT_EQ(elemscalarfield(), 1);
  EXPECT_FLOAT_EQ(elemfield[1], 3);
  EXPECT_FLOAT_EQ(elemfield[2], 5);
}

TEST_F(ScalarFieldTest, FactorsCombineAndAllZeroShowsTheFirstScalarSet) {
  addset(1, 3, 6, {});  // a vector set: never the field
  addset(2, 1, 2, {3, 5});
  addset(2, 1, 2, {3, 5});
  casefactors = {0, 0, 0};
  casefactorcount = 3;
  ASSERT_EQ(nodescalarfield(), 1);
  EXPECT_EQ(casefactors[1], 1.0f);  // written back
  EXPECT_FLOAT_EQ(nf(1), 3);
  casefactors = {0, 1, -1};
  recompute();
  for (int32_t j = 1; j <= 7; ++j) EXPECT_FLOAT_EQ(nf(j), 0);
  casefactors = {0, 2, 0.5f};
  recompute();
  EXPECT_FLOAT_EQ(nf(3), 12.5f);
}

TEST_F(ScalarFieldTest, NodeValuesGatheredToElements) {
  ResultSet& set = addset(0, 1, 7, {1, 2, 3, 4, 5, 6, 7});
  set.present[3] = 0;  // not given: the node field leaves it out, the gathering does not
  ASSERT_EQ(nodescalarfield(), 1);
  EXPECT_FLOAT_EQ(nf(2), 2);
  EXPECT_FLOAT_EQ(nf(3), 0);
  const struct {
    int32_t mode;
    float e1, e2;
  } cases[] = {{0, 3, 4}, {1, 1, 2}, {2, 5, 6}};
  for (const auto& c : cases) {
    nodetoelemmode = c.mode;
    ASSERT_EQ(elemscalarfield(), 1);
    EXPECT_FLOAT_EQ(elemfield[1], c.e1) << c.mode;
    EXPECT_FLOAT_EQ(elemfield[2], c.e2) << c.mode;
  }
}

TEST_F(ScalarFieldTest, ValuesPerElementNodeUseTheFirstSlots) {
  // Eight-node elements with four values each: only the corner slots receive values.
  StructureContainer& q = makestruct(2, 2, 24, 20);
  for (int32_t k = 0; k < 8; ++k) node(q, float(k), 0, 0);
  elem(q, 42, {1, 2, 3, 4, 5, 6, 7, 8});
  storefor(q);
  addset(3, 4, 1, {10, 20, 30, 40});
  ASSERT_EQ(nodescalarfield(), 1);
  for (int32_t j = 1; j <= 4; ++j) EXPECT_FLOAT_EQ(nf(j), 10.0f * j);
  for (int32_t j = 5; j <= 8; ++j) EXPECT_FLOAT_EQ(nf(j), 0);
  nodetoelemmode = 0;
  ASSERT_EQ(elemscalarfield(), 1);
  EXPECT_FLOAT_EQ(elemfield[1], 25);
  // An element may hold many values (beyond the fixed buffers of old): 50 values on a
  // 4-node element take the first four.
  poststore.sets.clear();
  std::vector<float> many(50);
  for (int32_t k = 0; k < 50; ++k) many[k] = float(k);
  addset(3, 50, 1, many);
  freescalarfields();
  casefactorcount = 0;
  q.editrow(1)[1] = 40;
  ASSERT_EQ(nodescalarfield(), 1);
  EXPECT_FLOAT_EQ(nf(4), 3);
}

TEST_F(ScalarFieldTest, UnevenValueCountsAndKindsWithoutEvaluation) {
  addset(3, 4, 2, {});
  addset(3, 5, 2, {});
  casefactors = {1, 1};
  casefactorcount = 2;
  ASSERT_EQ(nodescalarfield(), 1);
  EXPECT_TRUE(shown("Uneven number of values per element"));
  for (int32_t j = 1; j <= 7; ++j) EXPECT_FLOAT_EQ(nf(j), 0);
  resetpoststate();
  resetmessages();
  storefor(*s);
  addset(8, 1, 7, {});
  EXPECT_EQ(nodescalarfield(), 0);
  EXPECT_TRUE(shown("Not jet realized"));
  EXPECT_EQ(elemscalarfield(), 0);
}

TEST_F(ScalarFieldTest, NoScalarDataAndNoActiveScalarSet) {
  EXPECT_EQ(nodescalarfield(), 0);
  EXPECT_TRUE(shown("There are no scalar field data stored"));
  EXPECT_EQ(elemscalarfield(), 0);
  resetmessages();
  addset(1, 3, 6, {});
  standin(scalarfieldhooks.arraydataheld) = [] { return true; };
  EXPECT_EQ(nodescalarfield(), 0);
  EXPECT_TRUE(shown("There is no scalar field active"));
  EXPECT_FALSE(shown("no scalar field data stored"));
}

TEST_F(ScalarFieldTest, DeselectedElementsLeaveTheScalarSelection) {
  ResultSet& set = addset(2, 1, 2, {3, 5});
  ASSERT_EQ(nodescalarfield(), 1);
  int32_t rebuilt = 0;
  standin(scalarfieldhooks.buildcolourclasses) = [&] { ++rebuilt; };
  poststore.sets[0].values[2] = 9;  // unseen until something forces a recomputation
  ASSERT_EQ(nodescalarfield(), 1);
  EXPECT_FLOAT_EQ(nf(3), 5);
  EXPECT_EQ(rebuilt, 0);
  s->elemselect[2] = 0;
  ASSERT_EQ(nodescalarfield(), 1);
  EXPECT_EQ(scalarselection[2], 0);
  EXPECT_FLOAT_EQ(nf(3), 9);
  EXPECT_EQ(rebuilt, 1);
  s->elemselect[2] = 1;
  ASSERT_EQ(nodescalarfield(), 1);
  EXPECT_EQ(scalarselection[2], 0);  // not brought back
  (void)set;
  // The selection part of the range covers the selected elements' nodes.
  FieldRange r;
  scalarfieldrange(r);
  EXPECT_FLOAT_EQ(r.largest, 9);
  EXPECT_FLOAT_EQ(r.sellargest, 6);   // nodes 2 and 5 are shared: (3 + 9) / 2
  EXPECT_FLOAT_EQ(r.selsmallest, 3);
}

TEST_F(ScalarFieldTest, ElementFieldRangeOverTheSelection) {
  addset(2, 1, 2, {3, 5});
  ASSERT_EQ(elemscalarfield(), 1);
  scalarselection = {0, 1, 0};
  scalarselectioncount = 2;
  FieldRange r;
  scalarfieldrange(r);
  EXPECT_FLOAT_EQ(r.smallest, 3);  // entry 0 is not a value: the range runs over 1..2
  EXPECT_FLOAT_EQ(r.largest, 5);
  EXPECT_FLOAT_EQ(r.selsmallest, 3);
  EXPECT_FLOAT_EQ(r.sellargest, 3);
}

TEST_F(ScalarFieldTest, BeamValuesGoToTheirEnds) {
  StructureContainer& b = makestruct(2, 2, 12, 4);
  node(b, 0, 0, 0);
  node(b, 1, 0, 0);
  node(b, 2, 0, 0);
  elem(b, 20, {1, 2});
  elem(b, 20, {2, 3});
  storefor(b);
  addset(30, 3, 2, {1, 2, 3, 7, 8, 9});
  ASSERT_EQ(nodescalarfield(), 1);
  EXPECT_FLOAT_EQ(nf(1), 1);
  EXPECT_FLOAT_EQ(nf(2), 5);  // mean of 3 (end of beam 1) and 7 (start of beam 2)
  EXPECT_FLOAT_EQ(nf(3), 9);
  ASSERT_EQ(elemscalarfield(), 1);
  EXPECT_FLOAT_EQ(elemfield[1], 2);
  EXPECT_FLOAT_EQ(elemfield[2], 8);
}

TEST_F(ScalarFieldTest, FaceValuesOfSolidsSpreadToTheirNodes) {
  StructureContainer& h = makestruct(2, 2, 24, 20);
  hexablock(h, 1, 1, 1);
  storefor(h);
  addset(4, 6, 1, {1, 2, 3, 4, 5, 6});
  ASSERT_EQ(nodescalarfield(), 1);
  // Node 1 lies on faces 1, 3 and 6.
  EXPECT_NEAR(nf(1), (1 + 3 + 6) / 3.0, 1e-6);
  // Node 7 (0, 1, 1) is the element's slot 8: faces 2, 5 and 6.
  EXPECT_NEAR(nf(7), (2 + 5 + 6) / 3.0, 1e-6);
  // Values beyond the six faces of a hexahedron have no face to go to.
  poststore.sets.clear();
  addset(4, 9, 1, {1, 2, 3, 4, 5, 6, 100, 200, 300});
  forcerecompute = 1;
  ASSERT_EQ(nodescalarfield(), 1);
  forcerecompute = 0;
  EXPECT_NEAR(nf(1), (1 + 3 + 6) / 3.0, 1e-6);
  EXPECT_EQ(elemscalarfield(), 1);
  EXPECT_TRUE(shown("1 Skalarwert je Oberflaechenelement"));
  EXPECT_TRUE(shown("Not jet realized"));
  EXPECT_FLOAT_EQ(elemfield[1], 0);
}

// A bilinear field sampled at the 2 x 2 Gauss points of each unit element.
TEST_F(ScalarFieldTest, IntegrationPointValuesFittedToNodes) {
  auto f = [](double x, double y) { return 1 + 2 * x - 3 * y + x * y; };
  ParamPoint p[4];
  double w[4];
  gausspoints(2, p, w);
  std::vector<float> values;
  for (int32_t e = 1; e <= 2; ++e) {
    const float* origin = s->coord(s->row(e)[4]);
    for (int32_t k = 0; k < 4; ++k) values.push_back(float(f(origin[0] + p[k].u, origin[1] + p[k].v)));
  }
  addset(20, 4, 2, values, 2);
  casefactors = {3};  // the range ignores the factor; the field does not
  casefactorcount = 1;
  ASSERT_EQ(nodescalarfield(), 1);
  for (int32_t j = 1; j <= 6; ++j) EXPECT_NEAR(nf(j), 3 * f(s->coord(j)[0], s->coord(j)[1]), 1e-4) << j;
  EXPECT_FLOAT_EQ(nf(7), 0);
  const float lo = *std::min_element(values.begin(), values.end());
  const float hi = *std::max_element(values.begin(), values.end());
  EXPECT_FLOAT_EQ(fieldrange.smallest, lo);
  EXPECT_FLOAT_EQ(fieldrange.largest, hi);
  ASSERT_EQ(elemscalarfield(), 1);
  EXPECT_NEAR(elemfield[1], 3 * f(0.5, 0.5), 1e-4);  // the weighted mean of a bilinear field
  EXPECT_NEAR(elemfield[2], 3 * f(1.5, 0.5), 1e-4);
  // Fewer values than points: the elements are passed over, nothing is read beyond them.
  poststore.sets[0].valuecount = 3;
  poststore.sets[0].points = 2;
  recompute();
  for (int32_t j = 1; j <= 7; ++j) EXPECT_FLOAT_EQ(nf(j), 0);
}

}  // namespace
