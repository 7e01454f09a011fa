// Colour classes: the class tables of equal steps and of individual limits, the colour of a
// value, the labels of the colour bars and where a bar stands in the window.
#include <gtest/gtest.h>

#include <vector>

#include "cpprout/graphics/colorbar.h"
#include "cpprout/post/colourclasses.h"
#include "cpprout/post/scalarfield.h"
#include "post/postfixture.h"
#include "support/facemesh.h"

namespace {

using namespace facetest;

// A node field of 0 .. 10 on two quadrilaterals.
class ColourClasses : public PostTest {
 protected:
  void SetUp() override {
    PostTest::SetUp();
    StructureContainer& s = makestruct(2, 2, 8, 6);
    for (int32_t j = 0; j < 2; ++j)
      for (int32_t i = 0; i < 3; ++i) node(s, float(i), float(j), 0);
    elem(s, 40, {1, 2, 5, 4});
    elem(s, 40, {2, 3, 6, 5});
    storefor(s);
    addset(0, 1, 6, {0, 5, 10, 0, 5, 10});
    ASSERT_EQ(nodescalarfield(), 1);
  }
};

TEST_F(ColourClasses, EqualStepsFromUnsetBounds) {
  scalarstate.classmode = 1;
  scalarstate.classcount = 5;
  scalarstate.firstcolour = 20;
  scalarstate.abovecolour = 40;
  scalarstate.belowcolour = 3;
  scalarstate.zerocolour = -1;
  classbounds[0] = classbounds[1] = 0;
  ASSERT_EQ(buildcolourclasses(), 0);
  EXPECT_EQ(classbounds[0], 0);
  EXPECT_EQ(classbounds[1], 10);
  const std::vector<float> limits = {-0.01f, 0, 2, 4, 6, 8, 10, 10.01f};
  ASSERT_EQ(scalarstate.classtablesize, 8);
  for (size_t k = 0; k < limits.size(); ++k) EXPECT_FLOAT_EQ(scalarstate.classlimits[k], limits[k]) << k;
  EXPECT_EQ(scalarstate.classcolours, (std::vector<int32_t>{3, 20, 21, 22, 23, 24, 40, 40}));
  const struct {
    float value;
    int32_t colour;
  } cases[] = {{0, 20}, {2, 20}, {2.0001f, 21}, {10, 24}, {10.5f, 40}, {-1, 3}, {6, 22}};
  for (const auto& c : cases) EXPECT_EQ(valuecolorindex(c.value), c.colour) << c.value;
  scalarstate.zerocolour = 7;
  EXPECT_EQ(valuecolorindex(0.0f), 7);
  EXPECT_EQ(valuecolorindex(-0.0f), 7);
  EXPECT_EQ(valuecolorindex(0.001f), 20);
}

TEST_F(ColourClasses, IndividualLimits) {
  scalarstate.classmode = 2;
  scalarstate.limitcount = 3;
  scalarstate.limitvalues[0] = 0;
  scalarstate.limitvalues[1] = 1;
  scalarstate.limitvalues[2] = 5;
  scalarstate.firstcolour = 20;
  scalarstate.abovecolour = 40;
  ASSERT_EQ(buildcolourclasses(), 0);
  EXPECT_EQ(scalarstate.classtablesize, 5);
  EXPECT_EQ(valuecolorindex(0.5f), 20);
  EXPECT_EQ(valuecolorindex(3), 21);
  EXPECT_EQ(valuecolorindex(5), 21);
  EXPECT_EQ(valuecolorindex(5.5f), 40);
  scalarstate.limitcolourson = 1;
  scalarstate.limitcolours[1] = 77;
  ASSERT_EQ(buildcolourclasses(), 0);
  EXPECT_EQ(valuecolorindex(3), 77);
}

TEST_F(ColourClasses, NoFieldNoTables) {
  resetpoststate();
  EXPECT_EQ(valuecolorindex(1.0f), 2);
  EXPECT_EQ(buildcolourclasses(), 1);
  EXPECT_TRUE(shown("There are no scalar field data stored"));
  EXPECT_EQ(scalarstate.classtablesize, 0);
}

TEST_F(ColourClasses, SetUpGivesTheDefaults) {
  setupscalarfield();
  EXPECT_EQ(scalarstate.plotkind, 2);
  EXPECT_EQ(scalarstate.classcount, 20);
  EXPECT_EQ(scalarstate.firstcolour, 20);
  EXPECT_EQ(activepostsheet, 1);
  EXPECT_EQ(casefactors, (std::vector<float>{0}));  // one zeroed factor per data set
  // The tables follow the defaults: 20 classes from colour 20 on.
  ASSERT_EQ(scalarstate.classtablesize, 23);
  EXPECT_EQ(scalarstate.classcolours[1], 20);
  EXPECT_EQ(scalarstate.classcolours[20], 39);
  EXPECT_EQ(scalarstate.classcolours[21], 40);
}

TEST(ColourBars, LabelsAndPlaces) {
  std::vector<int32_t> flags(23);
  legendlabels(23, 5, flags.data());  // step (23 - 2) / 4 = 5
  std::vector<int32_t> at;
  for (int32_t k = 0; k < 23; ++k)
    if (flags[static_cast<size_t>(k)]) at.push_back(k);
  EXPECT_EQ(at, (std::vector<int32_t>{1, 6, 11, 16, 21}));
  // One label per bound of 10 classes (size 13): bounds 1 .. 11, not the top of the box
  // above them (12).
  legendlabels(13, 11, flags.data());
  EXPECT_EQ(std::vector<int32_t>(flags.begin(), flags.begin() + 13),
            (std::vector<int32_t>{0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0}));
  legendlabels(23, 0, flags.data());
  EXPECT_EQ(std::count(flags.begin(), flags.end(), 1), 0);
  const struct {
    int32_t m, step;
  } steps[] = {{10, 1}, {11, 2}, {21, 5}, {51, 10}, {101, 15}, {201, 25}, {256, 25}};
  for (const auto& s : steps) EXPECT_EQ(palettelabelstep(s.m), s.step) << s.m;
  ColorBar bar;
  bar.x = 98;
  bar.y = 10;
  bar.size = 50;
  const ColorBarBox b = colorbarbox(bar, 1000, 800);
  EXPECT_EQ(b.x + b.width, 1000);  // moved left to end at the window's edge
  EXPECT_EQ(b.width, 70);
  EXPECT_EQ(b.height, 400);
  bar.horizontal = 1;
  bar.labels = 0;
  bar.y = 99;
  const ColorBarBox h = colorbarbox(bar, 1000, 800);
  EXPECT_EQ(h.y + h.height, 800);
  EXPECT_EQ(h.height, 20);
}

// A bound that rounds to 0 reads without a sign; one that does not keeps it.
TEST(ColourBars, LabelTexts) {
  const struct {
    float value;
    int32_t decimals;
    const char* text;
  } cases[] = {{-1e-6f, 2, "0.00"}, {-0.004f, 2, "0.00"}, {-0.006f, 2, "-0.01"}, {-0.4f, 0, "0"},
               {-0.6f, 0, "-1"},    {-1e-9f, 8, "0.00000000"}, {-2.5f, 1, "-2.5"}, {0.0f, 3, "0.000"},
               {12.5f, 9, "12"}};
  for (const auto& c : cases) EXPECT_EQ(colorbarlabel(c.value, c.decimals), c.text) << c.value << " " << c.decimals;
}

}  // namespace
