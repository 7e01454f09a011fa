// Plot parameter block: start values and the list name.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/state.h"

namespace {

TEST(PlotParams, StartValues) {
  plotparams.style = 3;
  plotparams.plotted.assign(11, 1);
  plotparams.centres.assign(30, 1.0f);
  plotparams.elemcount = 10;
  resetplotparams();
  const PlotParams& p = plotparams;
  const uint16_t stipples[] = {0xFFFF, 0xCCCC, 0xF0F0, 0xFCFC, 0xC0C0,
                               0xFF00, 0x8080, 0xAAAA, 0xE088, 0xCCCC};
  for (int k = 0; k < 10; ++k) EXPECT_EQ(p.stipples[k], stipples[k]) << k;
  EXPECT_EQ(p.shrink, 1.0f);
  EXPECT_EQ(p.linewidth, 2);
  EXPECT_EQ(p.towindow, 1);
  EXPECT_STREQ(p.listname, "m_elem");
  EXPECT_EQ(p.style, 0);
  EXPECT_EQ(p.elemcount, 0);
  EXPECT_EQ(p.samepicture, 0);
  // What the plot dialog starts with: a picture before the first "Plot" is seen.
  EXPECT_EQ(p.pointsize, 7.0f);
  EXPECT_EQ(p.colormode, kColorIndex);
  EXPECT_EQ(p.colorindex, 1);
  EXPECT_TRUE(p.plotted.empty());
  EXPECT_TRUE(p.centres.empty());
  EXPECT_EQ(p.centrecount, 0);
}

TEST(PlotParams, ListNameIsBoundedAndFallsBack) {
  PlotParams p;
  setplotparamdefaults(p);
  const std::string longname(60, 'n');
  setplotlistname(p, longname.c_str());
  EXPECT_EQ(std::strlen(p.listname), 39u);
  setplotlistname(p, "");
  EXPECT_STREQ(plotlistname(p), "m_elem");
  setplotlistname(p, "m_num");
  EXPECT_STREQ(plotlistname(p), "m_num");
}

}  // namespace

// The guard puts back every word and the owned arrays, also when the scope is left early.
TEST(PlotParams, GuardRestoresTheBlockOnEveryExit) {
  resetplotparams();
  plotparams.style = 3;
  plotparams.plotted = {0, 1, 0, 1};
  plotparams.elemcount = 3;
  setplotlistname(plotparams, "m_keep");
  auto overridden = [](bool leaveearly) {
    PlotParamsGuard restore;
    plotparams.style = 2;
    plotparams.plotted.assign(8, 1);
    setplotlistname(plotparams, "quickview");
    if (leaveearly) return;
    plotparams.elemcount = 7;
  };
  for (bool early : {false, true}) {
    overridden(early);
    EXPECT_EQ(plotparams.style, 3) << early;
    EXPECT_EQ(plotparams.elemcount, 3) << early;
    EXPECT_EQ(plotparams.plotted, (std::vector<int32_t>{0, 1, 0, 1})) << early;
    EXPECT_STREQ(plotparams.listname, "m_keep") << early;
  }
  resetplotparams();
}
