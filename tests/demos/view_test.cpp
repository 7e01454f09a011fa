// The view sheet end to end: replayed view, kamera and drehung lines move the view of a
// loaded plate; a session on the sheet, recorded through the demo dialog, clamps typed
// values, journals slider movements only past their thresholds, restores a stored view,
// and replays to the same view.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cpprout/framework/numberscan.h"
#include "cpprout/commands/dispatcher.h"
#include "cpprout/graphics/services.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/plotstruct.h"
#include "cpprout/graphics/postscript.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/view.h"
#include "cpprout/graphics/viewcmd.h"
#include "cpprout/graphics/windowlogic.h"
#include "cpprout/model/structure.h"
#include "mfcrout/glwindow.h"
#include "platform/boxes.h"
#include "platform/dialogs.h"
#include "support/appfixture.h"
#include "support/demohelpers.h"
#include "support/dialoghelpers.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

namespace {


class ViewDemo : public AppFixture {
 protected:
  void SetUp() override {
    // The view command and the graphics window live for a run; every test starts afresh.
    resetviewcommand();
    destroygraphicswindow();
    AppFixture::SetUp();
    if (HasFatalFailure()) return;
    installgraphicshooks();
    fs::copy_file(std::string(VORNIKA_SOURCE_DIR) + "/examples/plate.fes", scratch + "/plate.fes");
    play(writedemo("load.dem",
                   "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./plate \n"
                   "#plotstruct _1 0 1 1.00 0 0 _2 0 0 0 0 0 0 _3 2 2 1 _4 m_elem \n"));
    ASSERT_EQ(festruct.elemcount, 4);
    ASSERT_NE(viewcmd, nullptr);
    ASSERT_TRUE(viewcmd->sheet);
  }
  void TearDown() override {
    AppFixture::TearDown();
    resetviewcommand();
    destroygraphicswindow();
    platform::clearqueueddialoganswers();
  }
  void replay(const std::string& name, const std::string& lines) {
    play(writedemo(name, "#demovers 60\n" + lines));
  }
  platform::Control* ctl(int page, int id) { return viewcmd->sheet->page(page)->control(id); }
  // A page of the structure as it is shown, through the PostScript dialog and the plot
  // dialog, without the date.
  void writepage(const std::string& name) {
    runcommand(73, 0, nullptr);
    ASSERT_NE(postscriptcmd, nullptr);
    platform::Dialog* d = postscriptcmd->dialog.get();
    queuepath(scratch + "/" + name);
    click(d, 1017);
    d->control(1889)->setcheck(0);
    click(d, 1);
    runcommand(10, 0, nullptr);
    click(plotstructcmd->dialog.get(), 1);
    click(d, 1892);
  }
  // The recording played headless after the load of the plate, as one demo file.
  int replayheadless(const std::string& recording) {
    const std::string journal = readfile(recording);
    writedemo("full.dem", readfile(scratch + "/load.dem") + journal.substr(journal.find('\n') + 1));
    return playheadless(scratch, "full.dem");
  }
  // Starts or ends a recording through the demo dialog.
  void recordbutton(const std::string& file) {
    runcommand(52, 0, nullptr);
    queuepath(file);
    democmd->recordbutton->click();
  }
};

TEST_F(ViewDemo, ReplayedLinesGiveTheViewWords) {
  const ViewRecord& v = *currentview;
  replay("camera.dem",
         "#view \n"
         "#kamera $s _1 20 10 10 _2 270 45 100 \n");
  EXPECT_FLOAT_EQ(v.phi, 90.0f);
  EXPECT_FLOAT_EQ(v.psi, 45.0f);
  EXPECT_FLOAT_EQ(v.zoom, 100.0f);
  EXPECT_FLOAT_EQ(v.target[0], v.centre[0] + v.extent[0] / 2.0f);
  EXPECT_FLOAT_EQ(v.target[1], v.centre[1]);
  EXPECT_EQ(v.projection, 1);
  EXPECT_EQ(viewcmd->sheet->activepage(), 0);
  // A recorded Apply: positions, eye distance and up vector.
  replay("apply.dem", "#kamera $p _1 10 10 10 _2 180 30 60 _3 1 0.000000 250.000000 0.0,1.0,0.0 \n");
  EXPECT_FLOAT_EQ(v.phi, 0.0f);
  EXPECT_FLOAT_EQ(v.psi, 30.0f);
  EXPECT_FLOAT_EQ(v.zoom, 60.0f);
  EXPECT_FLOAT_EQ(v.target[0], v.centre[0]);
  EXPECT_FLOAT_EQ(v.up[1], 1.0f);
  EXPECT_FLOAT_EQ(v.up[2], 0.0f);
  EXPECT_NEAR(v.distance, 250.0f, 1e-3);
  // The rotation page: a view plane, then rotations from slider positions.
  replay("rotation.dem",
         "#drehung $x 5 \n"
         "#drehung $s _1 10 10 10 15 _2 120 90 60 \n");
  EXPECT_EQ(v.axiscase, 5);
  EXPECT_EQ(v.rot[0], 30);
  EXPECT_EQ(v.rot[1], 0);
  EXPECT_EQ(v.rot[2], -30);
  EXPECT_FLOAT_EQ(v.scale, v.refscale);
  EXPECT_EQ(v.projection, 2);
  EXPECT_EQ(viewcmd->sheet->activepage(), 1);
  // Replay reads no field and writes no line.
  EXPECT_EQ(viewcmd->camera->runmode, 0);
  EXPECT_EQ(viewcmd->rotation->runmode, 0);
}

TEST_F(ViewDemo, RecordedSessionClampsJournalsAndReplays) {
  const std::string session = scratch + "/session.dem";
  recordbutton(session);
  ASSERT_EQ(journalstate, JournalState::recording);
  ViewRecord& v = *currentview;

  // Camera: typed values out of range are clamped on Apply.
  viewcmd->sheet->activatepage(0);
  ctl(0, 1403)->usertype("200");
  ctl(0, 1405)->usertype("50");
  ctl(0, 1)->click();
  EXPECT_FLOAT_EQ(v.phi, 180.0f);
  EXPECT_FLOAT_EQ(v.zoom, 140.0f);
  EXPECT_EQ(ctl(0, 1405)->text(), "35.0");
  // Three positions of the phi slider move the view without a line; ten write one.
  platform::Control* phi = ctl(0, 1400);
  ASSERT_EQ(phi->position(), 360);
  phi->userslide(357);
  EXPECT_FLOAT_EQ(v.phi, 177.0f);
  phi->userslide(350);
  EXPECT_FLOAT_EQ(v.phi, 170.0f);

  // Rotation: wx 120 is stored as 90, saved into stored view 2, changed, restored.
  viewcmd->sheet->activatepage(1);
  ctl(1, 1019)->usertype("120");
  ctl(1, 1)->click();
  EXPECT_EQ(v.rot[0], 90);
  ctl(1, 1922)->userselect(1);
  ctl(1, 1642)->click();
  ctl(1, 1019)->usertype("-40");
  ctl(1, 1)->click();
  EXPECT_EQ(v.rot[0], -40);
  ctl(1, 1922)->userselect(1);
  ctl(1, 1923)->click();
  EXPECT_EQ(v.rot[0], 90);
  EXPECT_EQ(v.projection, 2);
  recordbutton(session);
  ASSERT_EQ(journalstate, JournalState::idle);
  const ViewRecord recorded = v;

  const std::string journal = readfile(session);
  EXPECT_EQ(journal.rfind("#demovers 60\n", 0), 0u) << journal;
  EXPECT_EQ(countof(journal, "#kamera $s _1 10 10 10 _2 350 "), 1) << journal;
  EXPECT_EQ(countof(journal, "#kamera $s"), 1) << journal;
  EXPECT_NE(journal.find("#kamera $p _1 10 10 10 _2 360 "), std::string::npos) << journal;
  EXPECT_EQ(countof(journal, " _2 180 90 90 _3 "), 2) << journal;  // Apply of 90, the restore
  EXPECT_EQ(countof(journal, " _2 50 90 90 _3 "), 1) << journal;
  EXPECT_EQ(countof(journal, "#drehung $s"), 0) << journal;

  // Another view, then the session again: the same view comes back.
  replay("other.dem",
         "#kamera $s _1 10 10 10 _2 180 90 100 \n"
         "#drehung $s _1 10 10 10 15 _2 90 90 90 \n");
  EXPECT_FLOAT_EQ(v.phi, 0.0f);
  EXPECT_EQ(v.rot[0], 0);
  play(session);
  EXPECT_FLOAT_EQ(v.phi, 170.0f);
  EXPECT_FLOAT_EQ(v.psi, recorded.psi);
  EXPECT_FLOAT_EQ(v.zoom, recorded.zoom);
  EXPECT_EQ(v.rot[0], 90);
  EXPECT_EQ(v.rot[1], recorded.rot[1]);
  EXPECT_EQ(v.axiscase, recorded.axiscase);
  EXPECT_FLOAT_EQ(v.scale, recorded.scale);
  for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(v.target[k], recorded.target[k]) << k;
  EXPECT_EQ(v.projection, 2);
}

// Turning the picture by dragging with the left button journals the view it leaves when
// the button is released, in the perspective and in the parallel projection; the replay
// gives the same view and the same PostScript page.
TEST_F(ViewDemo, DragRotationReplaysToTheSamePage) {
  ViewRecord& v = *currentview;
  const std::string session = scratch + "/drag.dem";
  auto drag = [] {
    graphicsleftdown(20, 20);
    graphicsmousemove(60, 45);
    graphicsmousemove(90, 50);
    graphicsleftup(90, 50);
  };
  // The page of the view, without the date in its head line (the line before "sw ").
  auto page = [this](const std::string& name) {
    replay(name + ".dem", "#postscript _1 1 _2 1 0 _3 ./page.ps \n"
                          "#plotstruct _1 0 1 1.00 0 0 _2 0 0 0 0 0 0 _3 2 2 1 _4 m_elem \n#postscript _1 0 \n");
    std::string text = undatedpostscript(readfile(scratch + "/page.ps"));
    const std::size_t sw = text.find("\nsw ");
    if (sw != std::string::npos) text.erase(text.rfind('\n', sw - 1), sw - text.rfind('\n', sw - 1));
    return text;
  };
  ASSERT_GT(glwidth, 0);
  const ViewRecord start = v;
  recordbutton(session);
  ASSERT_EQ(journalstate, JournalState::recording);
  ASSERT_NE(v.projection, 2);
  drag();
  EXPECT_NE(v.phi, start.phi);
  // The Rotation page's Apply switches to the parallel projection.
  viewcmd->sheet->activatepage(1);
  ctl(1, 1)->click();
  ASSERT_EQ(v.projection, 2);
  drag();
  recordbutton(session);
  ASSERT_EQ(journalstate, JournalState::idle);
  const ViewRecord recorded = v;
  const std::string journal = readfile(session);
  EXPECT_EQ(countof(journal, "#kamera $m _4 "), 1) << journal;
  EXPECT_EQ(countof(journal, "#drehung $m _4 "), 1) << journal;
  const std::string ps = page("session");
  ASSERT_FALSE(ps.empty());

  replay("back.dem", "#kamera $p _1 10 10 10 _2 180 90 100 \n");
  ASSERT_EQ(v.projection, 1);
  play(session);
  EXPECT_FLOAT_EQ(v.phi, recorded.phi);
  EXPECT_FLOAT_EQ(v.psi, recorded.psi);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(v.rot[k], recorded.rot[k]) << k;
  EXPECT_EQ(page("replay"), ps);
}

// The view a typed action leaves is the view its line gives back, on either page of the
// sheet: each scene types into the fields of a page and presses its button after another
// page's change left the view between whole slider steps (a turn, a typed target, zoom or
// scale), and the pages written after the scenes come back byte for byte when the
// recording is replayed headless. Every line of an Apply or a plane carries the view
// exactly; a phi typed beyond its range is written as the view takes it (180), which the
// field shows.
TEST_F(ViewDemo, TypedActionsReplayToTheSamePages) {
  struct Step {
    int page;
    int32_t id;
    const char* text;  // typed; null: the button is pressed
  };
  struct Scene {
    const char* name;
    std::vector<Step> steps;
  };
  const Scene scenes[] = {
      {"psi after a turn", {{1, 1019, "45"}, {1, 1, nullptr}, {0, 1404, "30"}, {0, 1, nullptr}}},
      {"phi beyond its range", {{0, 1403, "200"}, {0, 1, nullptr}}},
      {"zoom between steps", {{0, 1405, "21.37"}, {0, 1, nullptr}}},
      {"turn after a typed target", {{0, 1413, "47.65"}, {0, 1, nullptr}, {1, 1020, "20"}, {1, 1, nullptr}}},
      {"plane after a typed scale", {{1, 1813, "7.913"}, {1, 1696, "-(xz)"}, {1, 1811, nullptr}}},
      {"camera after a plane", {{0, 1404, "50"}, {0, 1405, "25"}, {0, 1, nullptr}}},
  };
  ViewRecord& v = *currentview;
  const std::string session = scratch + "/typed.dem";
  recordbutton(session);
  ASSERT_EQ(journalstate, JournalState::recording);
  std::vector<std::string> pages;
  for (size_t k = 0; k < std::size(scenes); ++k) {
    SCOPED_TRACE(scenes[k].name);
    for (const Step& st : scenes[k].steps) {
      if (viewcmd->sheet->activepage() != st.page) viewcmd->sheet->activatepage(st.page);
      if (st.text != nullptr) ctl(st.page, st.id)->usertype(st.text);
      else ctl(st.page, st.id)->click();
    }
    if (k == 1) {
      EXPECT_FLOAT_EQ(v.phi, 180.0f);
      EXPECT_EQ(ctl(0, 1403)->text(), "180");
    }
    if (k == 2) {
      EXPECT_NE(v.zoom, static_cast<float>(static_cast<int32_t>(v.zoom))) << v.zoom;  // between steps
    }
    const std::string name = "scene" + std::to_string(k) + ".ps";
    writepage(name);
    pages.push_back(undatedpostscript(readfile(scratch + "/" + name)));
    ASSERT_FALSE(pages.back().empty());
    for (size_t j = 0; j < k; ++j) EXPECT_NE(pages[j], pages[k]) << "the same page as " << scenes[j].name;
    fs::remove(scratch + "/" + name);
  }
  recordbutton(session);
  ASSERT_EQ(journalstate, JournalState::idle);
  const std::string journal = readfile(session);
  int32_t exact = 0;
  for (size_t at = journal.find('#'); at != std::string::npos; at = journal.find('#', at + 1)) {
    const std::string line = journal.substr(at, journal.find('\n', at) - at);
    if (line.rfind("#kamera $p", 0) != 0 && line.rfind("#drehung $p", 0) != 0 && line.rfind("#drehung $x", 0) != 0)
      continue;
    ++exact;
    EXPECT_NE(line.find(" _5 "), std::string::npos) << line;
  }
  EXPECT_GE(exact, 7) << journal;  // every Apply and the plane, besides page activations
  EXPECT_NE(journal.find(" _5 " + shortestreal(v.target[0]) + " "), std::string::npos) << journal;
  EXPECT_EQ(replayheadless(session), 0) << readfile(scratch + "/err.txt");
  for (size_t k = 0; k < std::size(scenes); ++k)
    EXPECT_EQ(undatedpostscript(readfile(scratch + "/scene" + std::to_string(k) + ".ps")), pages[k]) << scenes[k].name;
}

}  // namespace
