// The node compression command through its dialog: buttons clicked by control id on a
// headless program, the journal lines a recording receives and the structure afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "cpprout/commands/dispatcher.h"
#include "cpprout/editing/comprim.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/shellseams.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/plotstruct.h"
#include "cpprout/graphics/state.h"
#include "cpprout/model/structure.h"
#include "platform/boxes.h"
#include "platform/dialogs.h"
#include "support/appfixture.h"
#include "support/dialoghelpers.h"
#include "support/hookprobe.h"

namespace {

// Two 2 x 1 quad meshes side by side in the FE structure: A (nodes 1-6, elements 1-2,
// group 1) on 0 <= x <= 2 and B (nodes 7-12, IDs 101-106, elements 3-4, group 2) on
// 2 <= x <= 4. Nodes 3/7 and 6/10 coincide.
void touchingmeshes() {
  createstruct(20, 8, 30, 2);
  StructureContainer& s = festruct;
  const float xy[12][2] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1},
                           {2, 0}, {3, 0}, {4, 0}, {2, 1}, {3, 1}, {4, 1}};
  for (int32_t n = 1; n <= 12; ++n) {
    s.nodeids[n] = n <= 6 ? n : 94 + n;
    s.editcoord(n)[0] = xy[n - 1][0];
    s.editcoord(n)[1] = xy[n - 1][1];
    s.editcoord(n)[2] = 0;
  }
  s.nodecount = 12;
  const int32_t rows[4][4] = {{1, 2, 5, 4}, {2, 3, 6, 5}, {7, 8, 11, 10}, {8, 9, 12, 11}};
  for (int32_t e = 1; e <= 4; ++e) {
    int32_t* r = s.editrow(e);
    r[0] = e;
    r[1] = 40;
    r[3] = e <= 2 ? 1 : 2;
    for (int32_t k = 0; k < 4; ++k) r[4 + k] = rows[e - 1][k];
    s.elemselect[e] = 1;
  }
  s.elemcount = 4;
  currentstructtype = kFeStruct;
  currentstruct = &festruct;
}

class ComprimDialog : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    if (HasFatalFailure()) return;
    touchingmeshes();
  }
  void TearDown() override {
    platform::setheadlessanswer(platform::answerno);
    platform::clearqueueddialoganswers();
    AppFixture::TearDown();
  }
  std::string path(const std::string& name) const { return scratch + "/" + name; }
  void startrecording() { ::startrecording(path("rec.dem")); }
  std::string stoprecording() {
    ::stoprecording();
    return withoutstructline(readfile(path("rec.dem")));
  }
  // Opens the dialog as the menu does.
  platform::Dialog* open() {
    runcommand(34, 0, nullptr);
    return comprimcmd ? comprimcmd->dialogwindow() : nullptr;
  }
};

// Apply merges the coincident nodes after the question, journals "$k" with the tolerance,
// and a second Apply finds nothing; Cancel closes the dialog.
TEST_F(ComprimDialog, ApplyMergesAndJournals) {
  startrecording();
  platform::Dialog* d = open();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->isvisible());
  EXPECT_EQ(d->text(), "Remove nodes which are close together");
  EXPECT_EQ(textof(d, 1053), "4");  // opening selects all elements
  EXPECT_EQ(dialogrunning, 1);
  platform::setheadlessanswer(platform::answeryes);
  settextof(d, 1658, "0.01");
  click(d, 1);
  EXPECT_EQ(countmessages("2 nodes with identical coordinates deleted"), 1);
  ASSERT_EQ(festruct.nodecount, 10);
  EXPECT_EQ(festruct.elemcount, 4);
  // The merged nodes are replaced by the earlier ones; the kept nodes keep their IDs.
  EXPECT_EQ(festruct.row(3)[4], 3);
  EXPECT_EQ(festruct.row(3)[7], 6);
  EXPECT_EQ(festruct.nodeids[7], 102);
  click(d, 1);
  EXPECT_EQ(countmessages("No nodes with equal coordinates found"), 1);
  EXPECT_EQ(festruct.nodecount, 10);
  click(d, 1274);  // the help page is there
  EXPECT_EQ(countmessages("No help available"), 0);
  click(d, 2);
  EXPECT_FALSE(d->isvisible());
  EXPECT_EQ(dialogrunning, 0);
  // Opening selected all elements, which journals itself; the second Apply merged
  // nothing and wrote no line.
  EXPECT_EQ(stoprecording(), "#demovers 60\n#ewahldlg $a \n#comprim $k _1 0.01 \n");
}

// When the picture shows the structure, a change plots it again (Apply, hand-merged
// nodes); an element that collapsed leaves the plotted set, which is taken anew. Nothing
// found, nothing plotted.
TEST_F(ComprimDialog, ChangesReplotThePlottedStructure) {
  int32_t* r = festruct.editrow(5);
  r[0] = 5;
  r[1] = 30;
  r[3] = 1;
  r[4] = 3;
  r[5] = 7;
  r[6] = 5;
  festruct.elemselect[5] = 1;
  festruct.elemcount = 5;
  applyplotstruct();
  ASSERT_EQ(plotparams.structtype, 2);
  // Each plot draws one picture of its kind: the kinds' drawings are counted.
  int plots = 0;
  const GraphicsHooks kept = graphicshooks;
  struct Restore {
    const GraphicsHooks& kept;
    ~Restore() { graphicshooks = kept; }
  } restore{kept};
  using PictureKind = decltype(&GraphicsHooks::plotelements);
  for (PictureKind kind : {&GraphicsHooks::plotelements, &GraphicsHooks::plotsurfaceedges,
                           &GraphicsHooks::plothiddenline, &GraphicsHooks::plotsolidsurface})
    standin(graphicshooks.*kind) = [&plots, draw = kept.*kind] {
      ++plots;
      draw();
    };
  platform::setheadlessanswer(platform::answeryes);
  platform::Dialog* d = open();
  // What the dialog draws when it opens is not a replot of the structure.
  plots = 0;
  settextof(d, 1658, "0.01");
  click(d, 1);
  const int applied = plots;
  EXPECT_GT(applied, 0);
  EXPECT_EQ(festruct.elemcount, 4);
  EXPECT_EQ(festruct.nodecount, 10);
  EXPECT_EQ(plotparams.elemcount, 4);
  EXPECT_EQ(plotparams.plotted.size(), 5u);
  EXPECT_EQ(textof(d, 1053), "4");
  click(d, 1);
  EXPECT_EQ(plots, applied);
  // Neighbouring corners 9 and 10 of element 4 (numbers after the compression) merged by
  // hand: the element becomes a triangle, no element goes, the picture changes.
  comprimcmd->picknodepair = [n = 0](StructureContainer&, int32_t picked[2]) mutable {
    if (n++ > 0) return 0;
    picked[0] = 10;
    picked[1] = 9;
    return 2;
  };
  click(d, 1017);
  EXPECT_EQ(festruct.elemcount, 4);
  EXPECT_EQ(festruct.row(4)[1], 30);
  EXPECT_GT(plots, applied);
}

// A declined question merges nothing and leaves no journal line that a replay (where every
// question answers yes) would turn into a merge.
TEST_F(ComprimDialog, DeclinedQuestionChangesNothing) {
  startrecording();
  platform::Dialog* d = open();
  settextof(d, 1658, "0.01");
  click(d, 1);  // the headless answer is no
  EXPECT_EQ(festruct.nodecount, 12);
  EXPECT_EQ(festruct.row(3)[4], 7);
  EXPECT_EQ(stoprecording(), "#demovers 60\n#ewahldlg $a \n");
}

// Plot shows the pairs (both nodes counted) and changes nothing; it journals "$p".
TEST_F(ComprimDialog, PlotOnlyReports) {
  startrecording();
  platform::Dialog* d = open();
  settextof(d, 1658, "0.5");
  click(d, 1140);
  EXPECT_EQ(countmessages("4 Nodes have same coordinates"), 1);
  EXPECT_EQ(festruct.nodecount, 12);
  EXPECT_EQ(festruct.row(3)[4], 7);
  EXPECT_EQ(stoprecording(), "#demovers 60\n#ewahldlg $a \n#comprim $p _1 0.5 \n");
}

// A missing or non-positive tolerance is refused by both actions, and one that is no
// number before either sees it.
TEST_F(ComprimDialog, ToleranceMustBePositive) {
  platform::setheadlessanswer(platform::answeryes);
  platform::Dialog* d = open();
  for (const char* eps : {"", "0", "-1", "abc"}) {
    settextof(d, 1658, eps);
    click(d, 1);
    click(d, 1140);
  }
  EXPECT_EQ(countmessages("Eps must be > 0"), 3);
  EXPECT_EQ(countmessages("Specify eps"), 3);
  EXPECT_EQ(countmessages("Inadmissible character in Tolerance: \"abc\" is no number"), 2);
  EXPECT_EQ(festruct.nodecount, 12);
}

// With a partial selection only the nodes of the selected elements are compared: mesh A
// alone has no pair; the group range "1 2" selects both meshes again.
TEST_F(ComprimDialog, SelectionLimitsTheComparedNodes) {
  platform::setheadlessanswer(platform::answeryes);
  festruct.elemsets[0] = {2, 1, 0};
  platform::Dialog* d = open();
  settextof(d, 1658, "0.01");
  click(d, 1381);
  EXPECT_EQ(textof(d, 1053), "2");
  click(d, 1);
  EXPECT_EQ(countmessages("No nodes with equal coordinates found"), 1);
  EXPECT_EQ(festruct.nodecount, 12);
  // Elements 2 and 3 share the nodes at x = 2.
  festruct.elemsets[1] = {2, 3, 0};
  click(d, 1382);
  EXPECT_EQ(textof(d, 1053), "2");
  click(d, 1);
  EXPECT_EQ(festruct.nodecount, 10);
  // Group IDs: the range, after which the edit is emptied.
  settextof(d, 1025, "1 2");
  click(d, 1320);
  EXPECT_EQ(textof(d, 1053), "4");
  EXPECT_EQ(textof(d, 1025), " ");
  settextof(d, 1025, "2");
  click(d, 1320);
  EXPECT_EQ(textof(d, 1053), "2");
  click(d, 1022);
  EXPECT_EQ(textof(d, 1053), "4");
}

// A recorded session that limits the selection before Apply replays on the same elements:
// the replayed "#comprim" line must not select every element again.
TEST_F(ComprimDialog, ReplayKeepsTheRecordedSelection) {
  platform::setheadlessanswer(platform::answeryes);
  festruct.elemsets[0] = {2, 1, 0};  // set 1: the elements of mesh A only
  startrecording();
  platform::Dialog* d = open();
  settextof(d, 1658, "0.01");
  click(d, 1381);
  click(d, 1);
  EXPECT_EQ(countmessages("No nodes with equal coordinates found"), 1);
  click(d, 2);
  const std::string journal = stoprecording();
  EXPECT_EQ(journal, "#demovers 60\n#ewahldlg $a \n#ewahldlg $s 1 \n");

  // The same selection replayed with an Apply line: nothing may merge either.
  touchingmeshes();
  festruct.elemsets[0] = {2, 1, 0};
  play(writedemo("replay.dem", journal + "#comprim $k _1 0.01 \n"));
  EXPECT_EQ(festruct.nodecount, 12);
  EXPECT_EQ(countmessages("No nodes with equal coordinates found"), 2);
}

// "Single nodes" drops the nodes without elements and numbers the rest 1..n; with none to
// drop it reports 0 and keeps the IDs.
TEST_F(ComprimDialog, SingleNodesRenumbers) {
  platform::Dialog* d = open();
  click(d, 1906);
  EXPECT_EQ(countmessages("0 nodes deleted"), 1);
  EXPECT_EQ(festruct.nodeids[7], 101);
  // Element 4 removed by hand: nodes 9 and 12 lose their element.
  festruct.elemcount = 3;
  click(d, 1906);
  EXPECT_EQ(countmessages("2 nodes deleted"), 1);
  ASSERT_EQ(festruct.nodecount, 10);
  for (int32_t n = 1; n <= 10; ++n) EXPECT_EQ(festruct.nodeids[n], n);
  EXPECT_FLOAT_EQ(festruct.coord(9)[0], 2.0f);  // old node 10
  EXPECT_EQ(festruct.row(3)[7], 9);
}

// "Individual nodes": with nothing to pick it changes nothing; with picks
// the pairs are merged, a quadrilateral with two merged corners becomes a triangle and the
// freed nodes are removed.
TEST_F(ComprimDialog, IndividualNodes) {
  platform::Dialog* d = open();
  // The pick loop offers the nodes of the plotted elements: nothing is plotted here, so
  // the first pick ends the merging at once.
  click(d, 1017);
  EXPECT_EQ(countmessages("not available"), 0);
  EXPECT_EQ(countmessages("Select 2 nodes"), 1);
  EXPECT_EQ(festruct.nodecount, 12);

  const std::vector<int32_t> picks = {3, 7, 6, 10, 11, 8};
  size_t next = 0;
  comprimcmd->picknodepair = [&](StructureContainer&, int32_t picked[2]) {
    if (next + 1 >= picks.size()) return 0;
    picked[0] = picks[next];
    picked[1] = picks[next + 1];
    next += 2;
    return 2;
  };
  click(d, 1017);
  EXPECT_EQ(countmessages("Select 2 nodes"), 5);  // three pairs and the ending pick, and the first run
  EXPECT_EQ(countmessages("3 nodes deleted"), 1);
  ASSERT_EQ(festruct.nodecount, 9);
  ASSERT_EQ(festruct.elemcount, 4);
  for (int32_t e = 3; e <= 4; ++e) {
    const int32_t* r = festruct.row(e);
    EXPECT_EQ(r[1], 30) << e;
    std::set<int32_t> c;
    for (int32_t k = 0; k < 3; ++k) c.insert(std::abs(r[4 + k]));
    EXPECT_EQ(c.size(), 3u) << e;
    for (int32_t v : c) EXPECT_TRUE(v >= 1 && v <= 9);
  }
  for (int32_t n = 1; n <= 9; ++n) EXPECT_EQ(festruct.nodeids[n], n);
}

}  // namespace
