// The plot command driven through its dialog by control id: superposition names, the
// list-name history, colour radios, shrink limits, the plotted set, the journal line and
// its replay; and the shading-parameter command.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cpprout/commands/dispatcher.h"
#include "cpprout/graphics/plottedelements.h"
#include "cpprout/graphics/services.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/facenormals.h"
#include "cpprout/graphics/lightsource.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/plotstruct.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/surface.h"
#include "cpprout/model/structure.h"
#include "platform/dialogs.h"
#include "support/graphicsfixture.h"

namespace {

using vktest::GraphicsFixture;

class PlotCommandTest : public GraphicsFixture {
 protected:
  void SetUp() override {
    GraphicsFixture::SetUp();
    if (HasFatalFailure()) return;
    glViewport(0, 0, glwidth, glheight);
    resetplotcommands();
    installgraphicshooks();
    installlibraryhooks();  // as the program fills them at start-up
    createstruct(20, 8, 40, 1);
    currentstruct = &macrostruct;
    currentstructtype = kMacroStruct;
    addquads(3);
    fitbox(-1, 10, -1, 3, -1, 1);
    plotstruct(nullptr, 0);
    ASSERT_NE(plotstructcmd, nullptr);
    ASSERT_TRUE(plotstructcmd->dialog);
  }
  void TearDown() override {
    stoprecording();
    resetplotcommands();
    resetshadingsettings();
    freestruct(1);
    GraphicsFixture::TearDown();
  }
  // n unit quads in a row along x.
  void addquads(int32_t n) {
    StructureContainer& s = macrostruct;
    for (int32_t k = 0; k < n; ++k) {
      const int32_t base = s.nodecount;
      const float x = static_cast<float>(s.elemcount);
      const float xy[4][2] = {{x, 0}, {x + 1, 0}, {x + 1, 1}, {x, 1}};
      for (int c = 0; c < 4; ++c) {
        const int32_t i = ++s.nodecount;
        s.editcoord(i)[0] = xy[c][0];
        s.editcoord(i)[1] = xy[c][1];
        s.nodeids[i] = i;
      }
      const int32_t e = ++s.elemcount;
      int32_t* row = s.editrow(e);
      row[0] = e;
      row[1] = 40;
      for (int c = 0; c < 4; ++c) row[4 + c] = base + c + 1;
    }
  }
  platform::Control* ctl(int32_t id) { return plotstructcmd->dialog->control(id); }
  void click(int32_t id) {
    ASSERT_NE(ctl(id), nullptr) << id;
    ctl(id)->click();
  }
  void type(int32_t id, const std::string& text) { ctl(id)->settext(text); }
  bool registered(const char* name) { return findnameslot(name, 0) >= 0; }

  void startrecording() {
    record = std::tmpfile();
    ensuredemosession().recordfile = record;
    journalstate = JournalState::recording;
  }
  std::string stoprecording() {
    std::string text;
    if (record != nullptr) {
      std::rewind(record);
      char buf[512];
      while (std::fgets(buf, sizeof buf, record)) text += buf;
      demosession->recordfile = nullptr;
      std::fclose(record);
      record = nullptr;
    }
    journalstate = JournalState::idle;
    return text;
  }
  std::FILE* record = nullptr;
};

// The dialog speaks of the structure that is current: a switch renews its caption and its
// count of elements, both ways.
TEST_F(PlotCommandTest, SwitchRenewsCaptionAndCount) {
  createstruct(20, 8, 40, 2);
  StructureContainer& fe = festruct;
  for (int32_t k = 1; k <= 4; ++k) {
    fe.nodeids[k] = k;
    fe.editcoord(k)[0] = static_cast<float>(k % 2);
    fe.editcoord(k)[1] = static_cast<float>(k / 3);
  }
  fe.nodecount = 4;
  fe.elemcount = 2;
  for (int32_t e = 1; e <= 2; ++e) {
    int32_t* row = fe.editrow(e);
    row[0] = e;
    row[1] = 30;
    row[4] = 1;
    row[5] = 2;
    row[6] = e == 1 ? 3 : 4;
  }
  EXPECT_EQ(plotstructcmd->dialog->text(), "Plot Macro Structure");
  changestruct("#changestruct _1 2 ", 0);
  EXPECT_EQ(plotstructcmd->dialog->text(), "Plot Finite Element Structure");
  EXPECT_EQ(plotstructcmd->counttext->text(), "2");
  changestruct("#changestruct _1 1 ", 0);
  EXPECT_EQ(plotstructcmd->dialog->text(), "Plot Macro Structure");
  EXPECT_EQ(plotstructcmd->counttext->text(), "3");
  freestruct(2);
}

TEST_F(PlotCommandTest, SuperpositionNamesAndCounter) {
  click(1);  // a first plot into m_elem
  ASSERT_TRUE(registered("m_elem"));
  click(1057);  // "Same picture"
  EXPECT_EQ(ctl(1001)->text(), "m_superp0");
  EXPECT_EQ(ctl(1445)->check(), 1);
  click(1);
  EXPECT_TRUE(registered("m_superp0-1"));
  EXPECT_TRUE(registered("m_elem"));  // the earlier picture stays
  EXPECT_EQ(ctl(1057)->check(), 0);
  EXPECT_EQ(ctl(1001)->text(), "m_elem");
  click(1057);
  EXPECT_EQ(ctl(1001)->text(), "m_superp1");
  click(1);
  EXPECT_TRUE(registered("m_superp1-2"));
  for (const std::string& h : plotstructcmd->history) EXPECT_EQ(h.find("m_superp"), std::string::npos);
  click(1);  // without "Same picture": every unprotected list goes, the counter resets
  EXPECT_FALSE(registered("m_superp0-1"));
  EXPECT_FALSE(registered("m_superp1-2"));
  EXPECT_EQ(superposcounter, 0);
}

TEST_F(PlotCommandTest, SuperpositionProposalAfterTheHighestRegisteredNumber) {
  char a[kListNameSize] = "m_superp0", b[kListNameSize] = "m_superp3-1", c[kListNameSize] = "m_superpx";
  registerlist(a, 1);
  registerlist(b, 1);
  registerlist(c, 1);
  click(1057);
  EXPECT_EQ(ctl(1001)->text(), "m_superp4");
}

TEST_F(PlotCommandTest, ListNameHistoryKeepsTwentyFiveNames) {
  for (int k = 1; k <= 26; ++k) {
    type(1001, "list" + std::to_string(k));
    readplotstruct();
  }
  type(1001, "list3");  // already there: not added again
  readplotstruct();
  ASSERT_EQ(plotstructcmd->history.size(), 25u);
  EXPECT_EQ(plotstructcmd->history[23], "list24");
  EXPECT_EQ(plotstructcmd->history[24], "list26");
  EXPECT_EQ(ctl(1001)->itemcount(), 25);
}

TEST_F(PlotCommandTest, ColourRadiosAndShrinkLimits) {
  click(1653);  // "Index 2"
  readplotstruct();
  EXPECT_EQ(plotparams.colormode, kColorIndex);
  EXPECT_EQ(plotparams.colorindex, 2);
  EXPECT_EQ(ctl(1091)->check(), 1);  // shown as "Index"
  EXPECT_EQ(ctl(1044)->text(), "2");

  click(1089);  // "From layer" does not survive a new preparation
  readplotstruct();
  EXPECT_EQ(plotparams.colormode, kColorFromLayer);
  prepareplotstruct();
  EXPECT_EQ(plotparams.colormode, kColorIndex);

  struct Case {
    const char* text;
    float stored;
  } cases[] = {{"0.1", 1.0f}, {"1.5", 1.0f}, {"0.2", 0.2f}, {"1", 1.0f}, {"0.85", 0.85f}};
  for (const Case& k : cases) {
    type(1043, k.text);
    readplotstruct();
    EXPECT_FLOAT_EQ(plotparams.shrink, k.stored) << k.text;
  }
}

TEST_F(PlotCommandTest, PlottedSetFollowsSelectionAndGrowth) {
  macrostruct.elemselect[2] = 0;
  markselectionchanged();
  click(1);
  EXPECT_EQ(countvisible(), 2);
  EXPECT_EQ(ctl(1053)->text(), "2");
  addquads(2);  // appended between two plots: shown and selected
  click(1);
  ASSERT_EQ(plotparams.elemcount, 5);
  EXPECT_EQ(plotparams.plotted[2], 0);
  EXPECT_EQ(plotparams.plotted[4], 1);
  EXPECT_EQ(plotparams.plotted[5], 1);
  EXPECT_EQ(macrostruct.elemselect[5], 1);
  EXPECT_EQ(countvisible(), 4);
}

TEST_F(PlotCommandTest, RecordedPlotReplaysToTheSameParameters) {
  click(1088);  // " Sharp edges only"
  type(1516, "0");
  type(1701, "3");
  type(1568, "2");
  type(1043, "0.9");
  click(1090);  // "From element"
  type(1001, "mine");
  startrecording();
  click(1);
  const std::string journal = stoprecording();
  EXPECT_EQ(journal, "#plotstruct _1 2 1 0.9 0 0 _2 0 0 30 2 0 0 _3 3 1 0 _4 mine _5 0 0 1 7 \n");
  const PlotParams recorded = plotparams;

  // Other settings in between; then the line is replayed.
  click(1041);
  type(1701, "5");
  type(1001, "other");
  click(1);
  journalstate = JournalState::stepping;
  std::string line = journal;
  line.pop_back();
  plotstruct(line.c_str(), 0);
  journalstate = JournalState::idle;
  EXPECT_EQ(plotparams.style, recorded.style);
  EXPECT_EQ(plotparams.edgeangle, 30);
  EXPECT_EQ(plotparams.linewidth, 3);
  EXPECT_EQ(plotparams.linestyle, 2);
  EXPECT_EQ(plotparams.colormode, kColorFromElement);
  EXPECT_FLOAT_EQ(plotparams.shrink, 0.9f);
  EXPECT_TRUE(registered("mine"));

  // A line without "_4" keeps the list name; an erase line changes no setting.
  plotstruct("#plotstruct _1 0 1 1.00 0 0", 0);
  EXPECT_EQ(plotparams.style, 0);
  plotstruct("#plotstruct $l", 0);
  EXPECT_FALSE(registered("mine"));
  EXPECT_EQ(plotparams.style, 0);
}

// Face culling (on, front faces, solids only) and the point size go into the line: its
// replay after other settings plots with them again; a line without them keeps the run's.
TEST_F(PlotCommandTest, CullingAndPointSizeReplay) {
  click(1042);  // "Plot of surfaces"
  ctl(1005)->setcheck(1);
  ctl(2065)->setcheck(1);
  click(1002);  // "Front face"
  type(1000, "4.5");
  startrecording();
  click(1);
  const std::string journal = stoprecording();
  EXPECT_NE(journal.find(" _5 1 1 1 4.5 \n"), std::string::npos) << journal;
  const FaceCulling recorded = faceculling;
  EXPECT_EQ(recorded, (FaceCulling{1, 1, 1}));
  EXPECT_FLOAT_EQ(plotparams.pointsize, 4.5f);

  ctl(1005)->setcheck(0);
  ctl(2065)->setcheck(0);
  click(1287);  // "Back face"
  type(1000, "7");
  click(1);
  ASSERT_EQ(faceculling, FaceCulling{});
  journalstate = JournalState::stepping;
  std::string line = journal;
  line.pop_back();
  plotstruct(line.c_str(), 0);
  EXPECT_EQ(faceculling, recorded);
  EXPECT_FLOAT_EQ(plotparams.pointsize, 4.5f);
  plotstruct("#plotstruct _1 1 1 1.00 0 0 _2 0 0 0 0 0 0 _3 2 2 1 _4 m_elem ", 0);
  journalstate = JournalState::idle;
  EXPECT_EQ(faceculling, recorded);
  EXPECT_FLOAT_EQ(plotparams.pointsize, 4.5f);
}

TEST_F(PlotCommandTest, NoElementsNoPlotNoJournal) {
  macrostruct.elemcount = 0;
  startrecording();
  click(1);
  EXPECT_EQ(stoprecording(), "");
  EXPECT_FALSE(registered("m_elem"));
}

TEST_F(PlotCommandTest, EraseIsJournalled) {
  click(1);
  startrecording();
  click(1058);
  EXPECT_EQ(stoprecording(), "#plotstruct $l\n");
  EXPECT_FALSE(registered("m_elem"));
}

TEST_F(PlotCommandTest, CopyWindowShowsTheCapturedPicture) {
  click(1);
  click(1672);  // "Copy"
  ASSERT_TRUE(plotstructcmd->copywindow);
  platform::Dialog& window = *plotstructcmd->copywindow;
  const WindowPicture& copy = plotstructcmd->copypicture;
  EXPECT_EQ(window.text(), "Copy of graphic window");
  EXPECT_TRUE(window.isvisible());
  EXPECT_EQ(plotstructcmd->copywidth, glwidth);
  EXPECT_EQ(plotstructcmd->copyheight, glheight);
  // The window takes the picture's size, not the template's, and so does its canvas.
  int32_t cx = 0, cy = 0;
  window.clientsize(cx, cy);
  EXPECT_EQ(cx, copy.width);
  EXPECT_EQ(cy, copy.height);
  int32_t g[4];
  window.controls().front()->getgeometry(g);
  EXPECT_EQ(g[2], copy.width);
  EXPECT_EQ(g[3], copy.height);
  // The quads are in the picture, and the window shows it upright (GL rows run bottom up).
  platform::Control* canvas = window.controls().front();
  int32_t lit = 0, matched = 0;
  for (int32_t y = 0; y < copy.height; ++y)
    for (int32_t x = 0; x < copy.width; ++x) {
      const uint8_t* p = copy.rgba.data() + 4 * (static_cast<size_t>(y) * copy.width + x);
      if (p[0] == 0 && p[1] == 0 && p[2] == 0) continue;
      ++lit;
      const uint32_t rgb = p[0] | (p[1] << 8) | (p[2] << 16);
      if (canvas->pixel(x, copy.height - 1 - y) == rgb) ++matched;
    }
  EXPECT_GT(lit, 50);
  EXPECT_EQ(matched, lit);
  // Closing hides the window and keeps its place for the next copy.
  window.moveto(120, 140);
  window.requestclose();
  EXPECT_FALSE(window.isvisible());
  EXPECT_TRUE(copy.rgba.empty());
  click(1672);
  ASSERT_TRUE(plotstructcmd->copywindow);
  int32_t r[4];
  plotstructcmd->copywindow->getrect(r);
  EXPECT_EQ(r[0], plotstructcmd->copyx);
  EXPECT_EQ(r[1], plotstructcmd->copyy);
  EXPECT_NE(plotstructcmd->copyx, 300);
}

// Taking a new plotted set frees the face data of the structures, which the next face
// plot builds for that set.
TEST_F(PlotCommandTest, TakingThePlottedSetReleasesTheOuterFaces) {
  ASSERT_EQ(buildsurface(1), 3);
  ASSERT_EQ(macrostruct.facecount, 3);
  takeplottedset(macrostruct, false);
  EXPECT_EQ(macrostruct.facecount, 3);
  takeplottedset(macrostruct, true);
  EXPECT_EQ(macrostruct.facecount, 0);
  EXPECT_TRUE(macrostruct.facepointnums.empty());
}

// --- Shading parameters -------------------------------------------------------------------

TEST_F(PlotCommandTest, LightPositionFromTheViewAndTyped) {
  resetshadingsettings();
  mainview.largest = 2.5f;
  lightsource(nullptr, 0);
  ASSERT_NE(lightsourcecmd, nullptr);
  platform::Control* position = lightsourcecmd->dialog->control(1500);
  EXPECT_EQ(position->text(), "0.0 0.0 0.0");  // the light that comes with the viewer
  position->settext("1 2 3 1");
  lightsourcecmd->dialog->control(1)->click();
  EXPECT_EQ(lightposition[3], 1.0f);
  EXPECT_EQ(lightposition[2], 3.0f);
  lightsource(nullptr, 0);
  lightsourcecmd->dialog->control(1500)->settext("1 2 3");
  lightsourcecmd->dialog->control(1002)->click();
  lightsourcecmd->dialog->control(1372)->setcheck(0);
  startrecording();
  lightsourcecmd->dialog->control(1)->click();
  const std::string line = stoprecording();
  EXPECT_EQ(lightposition[3], 0.0f);  // directional
  EXPECT_EQ(normalsmode, 1);
  EXPECT_EQ(colorson, 0);
  EXPECT_EQ(line, "#lightsource _1 0 1 _2 1,2,3 \n");
  // Reopened, "Activate colors" shows checked.
  lightsource(nullptr, 0);
  EXPECT_EQ(lightsourcecmd->dialog->control(1372)->check(), 1);

  resetshadingsettings();
  journalstate = JournalState::stepping;
  lightsource(line.c_str(), 0);
  journalstate = JournalState::idle;
  EXPECT_EQ(lightposition[0], 1.0f);
  EXPECT_EQ(lightposition[2], 3.0f);
  EXPECT_EQ(normalsmode, 1);
  // Without "_2" the prepared position stays: here the start value, the light that comes
  // with the viewer.
  resetshadingsettings();
  mainview.largest = 1.0f;
  lightsource("#lightsource _1 1 0", 0);
  EXPECT_EQ(lightposition[0], 0.0f);
  EXPECT_EQ(colorson, 1);
}

}  // namespace
