// Structure plots end to end: a small FE structure (quadrilaterals, triangles, beams, a
// hexahedron, a curved 8-node quadrilateral, unsupported types) and a macro structure with
// a polygon element are written as files, loaded and plotted by replayed journal lines.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <filesystem>
#include <string>
#include <vector>

#include "cpprout/commands/dispatcher.h"
#include "support/appfixture.h"
#include "support/demohelpers.h"
#include "cpprout/graphics/services.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/plotnum.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/plotstruct.h"
#include "cpprout/graphics/plottednodes.h"
#include "cpprout/graphics/state.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structfile.h"
#include "cpprout/model/structure.h"
#include "platform/dialogs.h"
#include "support/testpaths.h"

namespace {

class PlotsDemo : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    if (HasFatalFailure()) return;
    // Start-up's interactive run of plotstruct needs the plot commands in the table.
    installgraphicshooks();
  }
  static int32_t node(StructureContainer& s, float x, float y, float z = 0.0f) { return demonode(s, x, y, z); }
  static void element(StructureContainer& s, int32_t type, std::initializer_list<int32_t> nodes) {
    demoelement(s, type, 1, nodes);
  }
  // Writes plots.fes and plots.mes into the scratch folder and empties the containers.
  void writefiles() {
    createstruct(20, 24, 60, 2);
    StructureContainer& f = festruct;
    const int32_t a = node(f, 0, 0), b = node(f, 1, 0), c = node(f, 1, 1), d = node(f, 0, 1);
    const int32_t e = node(f, 2, 0), g = node(f, 2, 1);
    element(f, 40, {a, b, c, d});
    element(f, 30, {b, e, g});
    element(f, 20, {a, e});
    int32_t h[8];
    for (int k = 0; k < 8; ++k) h[k] = node(f, 3.0f + (k & 1), (k >> 1) & 1 ? 1.0f : 0.0f, k >= 4 ? 1.0f : 0.0f);
    element(f, 80, {h[0], h[1], h[3], h[2], h[4], h[5], h[7], h[6]});
    const int32_t q[8] = {node(f, 0, 2), node(f, 2, 2), node(f, 2, 4), node(f, 0, 4),
                          node(f, 1, 1.6f), node(f, 2, 3), node(f, 1, 4), node(f, 0, 3)};
    element(f, 42, {q[0], q[1], q[2], q[3], q[4], q[5], q[6], q[7]});
    element(f, 11, {a, b});
    element(f, 31, {a, b, c});
    element(f, 11, {c, d});
    ASSERT_EQ(writestructfile(2, (scratch + "/plots.fes").c_str(), 0, true), FileResult::ok);

    createstruct(10, 24, 20, 1);
    StructureContainer& m = macrostruct;
    const int32_t p[4] = {node(m, 0, 0), node(m, 2, 0), node(m, 2, 2), node(m, 0, 2)};
    const int32_t top = node(m, 0, 0, 1);
    element(m, 105, {p[0], p[1], p[2], p[3], p[0], top});
    ASSERT_EQ(writestructfile(1, (scratch + "/plots.mes").c_str(), 0, true), FileResult::ok);
    freestruct(1);
    freestruct(2);
  }
};

TEST_F(PlotsDemo, LoadPlotAndNumber) {
  writefiles();
  if (HasFatalFailure()) return;
  const std::string demo = writedemo("plots.dem",
                                     "#demovers 60\n"
                                     "#loadstruct _1 2 _2 0 0 _3 ./plots.fes \n"
                                     "#changestruct _1 2 \n"
                                     "#plotstruct _1 0 4 0.50 1 0 _2 0 0 30 2 1 0 _3 3 2 0 _4 fe \n"
                                     "#plotnum _1 1 1 0.700000 \n"
                                     "#loadstruct _1 1 _2 0 0 _3 ./plots.mes \n"
                                     "#changestruct _1 1 \n"
                                     "#plotstruct _1 2 1 1.00 0 0 _2 0 0 0 0 0 0 _3 2 2 0 _4 macro \n");
  play(demo);
  // The macro plot: sharp edges with the edge angle replaced by 30.
  EXPECT_EQ(plotparams.structtype, 1);
  EXPECT_EQ(plotparams.style, 2);
  EXPECT_EQ(plotparams.edgeangle, 30);
  EXPECT_GE(findnameslot("macro", 0), 0);
  // The FE plot drew one list per layer, with the settings of its line.
  EXPECT_EQ(countmessages("Plot of element type 11 not jet realized"), 1);
  EXPECT_EQ(countmessages("Plot of element type 31 not jet realized"), 1);
  EXPECT_EQ(countmessages("Plot of element type 42"), 0);
  EXPECT_EQ(countmessages("Plot of element type 105"), 0);
  EXPECT_EQ(countmessages("not available"), 0);
}

TEST_F(PlotsDemo, ReplayedPlotParametersAndLists) {
  writefiles();
  if (HasFatalFailure()) return;
  const std::string demo = writedemo("fe.dem",
                                     "#demovers 60\n"
                                     "#loadstruct _1 2 _2 0 0 _3 ./plots.fes \n"
                                     "#changestruct _1 2 \n"
                                     "#plotstruct _1 0 4 0.50 1 0 _2 0 0 30 2 1 0 _3 3 2 0 _4 fe \n"
                                     "#plotnum _1 5 1 0.700000 \n");
  play(demo);
  EXPECT_EQ(festruct.elemcount, 8);
  EXPECT_EQ(plotparams.structtype, 2);
  EXPECT_EQ(plotparams.colorindex, 4);
  EXPECT_FLOAT_EQ(plotparams.shrink, 0.5f);
  EXPECT_EQ(plotparams.elemlayer, 1);
  EXPECT_EQ(plotparams.linestyle, 2);
  EXPECT_EQ(plotparams.layernaming, 1);
  EXPECT_EQ(plotparams.linewidth, 3);
  EXPECT_EQ(plotparams.colormode, 2);
  EXPECT_EQ(plotparams.elemcount, 8);
  EXPECT_EQ(plotparams.showncount, 8);
  // Every element is on layer 0: one list "fe_0" (named "%s_%d"), and the node numbers.
  EXPECT_GE(findnameslot("fe_0", 0), 0);
  EXPECT_GE(findnameslot("m_num", 0), 0);
  EXPECT_EQ(currentfont, 1);
}

// The flat plate seen from the front: every node lies on a visible face, so every node is
// numbered in the edge, hidden-line and shaded styles alike, whatever outline is drawn over
// it at the same depth.
TEST_F(PlotsDemo, EveryNodeOfAFlatPlateIsVisibleInEveryStyle) {
  std::filesystem::copy_file(std::string(VORNIKA_SOURCE_DIR) + "/examples/plate.fes",
                             scratch + "/plate.fes");
  play(writedemo("plate.dem",
                 "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./plate \n"
                 "#plotstruct _1 0 1 1.00 0 0 _2 0 0 0 0 0 0 _3 2 2 1 _4 m_elem \n"));
  ASSERT_EQ(festruct.elemcount, 4);
  ASSERT_EQ(festruct.nodecount, 9);
  for (int32_t style : {0, 1, 3}) {
    plotparams.style = style;
    applyplotstruct();
    std::vector<int32_t> flags(festruct.nodecount + 1, 0);
    EXPECT_EQ(markplottednodes(flags.data(), festruct.nodecount, 2), 9) << "style " << style;
  }
}

// The plot dialog open while a structure is loaded counts the loaded elements, not the
// empty structure it was opened on.
TEST_F(PlotsDemo, OpenPlotDialogCountsTheLoadedElements) {
  std::filesystem::copy_file(std::string(VORNIKA_SOURCE_DIR) + "/examples/plate.fes",
                             scratch + "/plate.fes");
  play(writedemo("fe.dem", "#demovers 60\n#changestruct _1 2 \n"));
  runcommand(10, 0, nullptr);
  ASSERT_TRUE(plotstructcmd != nullptr && plotstructcmd->dialog);
  platform::Control* count = plotstructcmd->dialog->control(1053);
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->text(), "0");
  play(writedemo("plate.dem", "#demovers 60\n#loadstruct _1 2 _2 0 0 _3 ./plate \n"));
  ASSERT_EQ(festruct.elemcount, 4);
  notestructchange();  // what the main loop does after the command
  EXPECT_EQ(count->text(), "4");
}

// Loading another structure over the plotted one takes the old picture with it: no list of
// the old structure is left, and the picture and the plotted set are the new structure's.
TEST_F(PlotsDemo, ReplacedStructureLeavesNoListOfTheOldOne) {
  writefiles();
  if (HasFatalFailure()) return;
  std::filesystem::copy_file(std::string(VORNIKA_SOURCE_DIR) + "/examples/plate.fes",
                             scratch + "/plate.fes");
  play(writedemo("plate.dem",
                 "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./plate \n"
                 "#plotstruct _1 0 1 1.00 0 0 _2 0 0 0 0 0 0 _3 2 2 1 _4 m_elem \n"
                 "#plotnum _1 1 1 0.700000 \n"));
  ASSERT_EQ(festruct.elemcount, 4);
  ASSERT_GE(findnameslot("m_elem", 0), 0);
  ASSERT_GE(findnameslot("m_num", 0), 0);
  ASSERT_EQ(plotparams.elemcount, 4);
  play(writedemo("other.dem", "#demovers 60\n#loadstruct _1 2 _2 0 0 _3 ./plots.fes \n"));
  ASSERT_EQ(festruct.elemcount, 8);
  EXPECT_LT(findnameslot("m_num", 0), 0);
  EXPECT_GE(findnameslot("m_elem", 0), 0);
  EXPECT_EQ(plotparams.elemcount, 8);
  EXPECT_EQ(plotparams.plotted, std::vector<int32_t>({0, 1, 1, 1, 1, 1, 1, 1, 1}));
  // Plotting the new structure shows all of it.
  play(writedemo("replot.dem",
                 "#demovers 60\n#plotstruct _1 0 1 1.00 0 0 _2 0 0 0 0 0 0 _3 2 2 1 _4 m_elem \n"));
  EXPECT_EQ(plotparams.elemcount, 8);
  EXPECT_GE(findnameslot("m_elem", 0), 0);
}

}  // namespace
