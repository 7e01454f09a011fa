// The view sheet: camera and rotation pages driven by control id, replayed kamera and
// drehung lines, the journal lines the pages write and the stored views.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <cstdio>
#include <string>

#include "cpprout/graphics/services.h"
#include "cpprout/framework/commandtable.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/viewcmd.h"
#include "platform/dialogs.h"
#include "support/messagecapture.h"
#include "support/graphicsfixture.h"

namespace {

using vktest::GraphicsFixture;

class ViewCmdTest : public GraphicsFixture {
 protected:
  void SetUp() override {
    GraphicsFixture::SetUp();
    if (HasFatalFailure()) return;
    resetviewcommand();
    installgraphicshooks();
    fitbox(0, 10, 0, 20, 0, 5);
  }
  void TearDown() override {
    stoprecording();
    resetviewcommand();
    journalstate = JournalState::idle;
    GraphicsFixture::TearDown();
  }
  // Opens the sheet as the first interactive "view" does.
  void opensheet() {
    view(nullptr, 0);
    ASSERT_NE(viewcmd, nullptr);
    ASSERT_TRUE(viewcmd->sheet);
  }
  platform::Dialog* page(int i) { return viewcmd->sheet->page(i); }
  platform::Control* ctl(int i, int id) { return page(i)->control(id); }
  void type(int p, int id, const char* text) { ctl(p, id)->usertype(text); }
  void press(int p, int id) { page(p)->callbacks().command(id); }

  void startrecording() {
    record = std::tmpfile();
    ensuredemosession().recordfile = record;
    journalstate = JournalState::recording;
  }
  void stoprecording() {
    if (demosession) demosession->recordfile = nullptr;
    if (record != nullptr) std::fclose(record);
    record = nullptr;
    journalstate = JournalState::idle;
  }
  // The journal text written since the recording started.
  std::string journal() {
    std::string text;
    if (record == nullptr) return text;
    std::rewind(record);
    char buf[512];
    while (std::fgets(buf, sizeof buf, record) != nullptr) text += buf;
    std::fseek(record, 0, SEEK_END);
    return text;
  }
  static int countof(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
  }
  std::FILE* record = nullptr;
};

TEST_F(ViewCmdTest, HandlersSitInTheCommandTable) {
  EXPECT_EQ(commandtable[commandslot(56)].handler, &kamera);
  EXPECT_EQ(commandtable[commandslot(57)].handler, &drehung);
  EXPECT_EQ(commandtable[commandslot(58)].handler, &view);
}

TEST_F(ViewCmdTest, TypedCameraValuesAreClamped) {
  opensheet();
  viewcmd->sheet->activatepage(0);
  struct Case {
    const char* phi;
    const char* psi;
    const char* zoom;
    float wantphi, wantpsi, wantzoom;
    const char* shownzoom;
  } cases[] = {
      {"200", "-5", "50", 180.0f, 0.0f, 140.0f, "35.0"},
      {"-30", "45", "0.1", -30.0f, 45.0f, 0.8f, " 0.2"},
      {"10", "190", "20", 10.0f, 180.0f, 80.0f, "20.0"},
  };
  for (const Case& c : cases) {
    type(0, 1403, c.phi);
    type(0, 1404, c.psi);
    type(0, 1405, c.zoom);
    press(0, 1);
    EXPECT_FLOAT_EQ(currentview->phi, c.wantphi) << c.phi;
    EXPECT_FLOAT_EQ(currentview->psi, c.wantpsi) << c.psi;
    EXPECT_FLOAT_EQ(currentview->zoom, c.wantzoom) << c.zoom;
    EXPECT_EQ(currentview->projection, 1);
    EXPECT_EQ(ctl(0, 1405)->text(), c.shownzoom);
  }
}

TEST_F(ViewCmdTest, CameraSliderJournalsOnlyPastItsThreshold) {
  opensheet();
  viewcmd->sheet->activatepage(0);
  startrecording();
  press(0, 1);  // the "$p" line of Apply is where the slider distances count from
  platform::Control* phi = ctl(0, 1400);
  const int start = phi->position();
  const float phi0 = currentview->phi;
  phi->userslide(start + 3);
  EXPECT_FLOAT_EQ(currentview->phi, phi0 + 3.0f);  // the view moves at once
  EXPECT_EQ(countof(journal(), "$s"), 0);
  for (int k = 4; k <= 10; ++k) phi->userslide(start + k);
  const std::string j = journal();
  EXPECT_EQ(countof(j, "#kamera $s"), 1) << j;
  char want[80];
  std::snprintf(want, sizeof want, "_2 %d ", start + 10);
  EXPECT_NE(j.find(want), std::string::npos) << j;
  // A translation slider journals from 2 positions on.
  platform::Control* x = ctl(0, 1410);
  x->userslide(x->position() + 1);
  EXPECT_EQ(countof(journal(), "#kamera $s"), 1);
  x->userslide(x->position() + 1);
  EXPECT_EQ(countof(journal(), "#kamera $s"), 2);
}

TEST_F(ViewCmdTest, ApplyWritesTheCameraLine) {
  opensheet();
  viewcmd->sheet->activatepage(0);
  startrecording();
  type(0, 1416, "0 1 1");
  press(0, 1);
  const std::string j = journal();
  EXPECT_NE(j.find("#kamera $p _1 "), std::string::npos) << j;
  EXPECT_NE(j.find(" 0,1,1 _5 "), std::string::npos) << j;  // the numbers, not a text of one decimal
  EXPECT_FLOAT_EQ(currentview->up[1], 1.0f);
}

TEST_F(ViewCmdTest, ReplayedCameraLinesSetTheView) {
  opensheet();
  const ViewRecord& v = *currentview;
  journalstate = JournalState::continuous;
  kamera("#kamera $s _1 10 10 20 _2 270 45 100 ", 0);
  EXPECT_FLOAT_EQ(v.phi, 90.0f);
  EXPECT_FLOAT_EQ(v.psi, 45.0f);
  EXPECT_FLOAT_EQ(v.zoom, 100.0f);
  EXPECT_FLOAT_EQ(v.target[0], v.centre[0]);
  EXPECT_FLOAT_EQ(v.target[2], v.centre[2] + v.extent[2] / 2.0f);
  EXPECT_EQ(v.projection, 1);
  // A recorded Apply carries the eye distance and the up vector.
  kamera("#kamera $p _1 10 10 10 _2 180 30 60 _3 1 0.000000 250.000000 0.0,1.0,0.0 ", 0);
  EXPECT_FLOAT_EQ(v.phi, 0.0f);
  EXPECT_FLOAT_EQ(v.psi, 30.0f);
  EXPECT_FLOAT_EQ(v.zoom, 60.0f);
  EXPECT_FLOAT_EQ(v.up[1], 1.0f);
  EXPECT_FLOAT_EQ(v.up[2], 0.0f);
  EXPECT_NEAR(v.distance, 250.0f, 1e-3);
  // Replay writes no journal line and reads no fields.
  EXPECT_EQ(viewcmd->camera->runmode, 0);
}

TEST_F(ViewCmdTest, ReplayedRotationLinesSetTheView) {
  opensheet();
  const ViewRecord& v = *currentview;
  journalstate = JournalState::continuous;
  drehung("#drehung $x 5 ", 0);
  EXPECT_EQ(v.axiscase, 5);
  EXPECT_EQ(v.rot[0], 0);
  EXPECT_EQ(v.projection, 2);
  drehung("#drehung $s _1 10 10 10 15 _2 120 90 60 ", 0);
  EXPECT_EQ(v.rot[0], 30);
  EXPECT_EQ(v.rot[1], 0);
  EXPECT_EQ(v.rot[2], -30);
  EXPECT_FLOAT_EQ(v.scale, v.refscale);
  EXPECT_EQ(v.projection, 2);
}

TEST_F(ViewCmdTest, EyePointGivesTheAngles) {
  opensheet();
  viewcmd->sheet->activatepage(0);
  const float* t = currentview->target;
  struct Case {
    float dx, dy, dz, phi, psi;
  } cases[] = {{0, 0, 5, 0, 0}, {-1, -1, 0, -135, 90}, {0, 3, 0, 90, 90}};
  for (const Case& c : cases) {
    char text[400];
    std::snprintf(text, sizeof text, "%f %f %f", static_cast<double>(t[0] + c.dx),
                  static_cast<double>(t[1] + c.dy), static_cast<double>(t[2] + c.dz));
    type(0, 1693, text);
    press(0, 2064);
    EXPECT_NEAR(currentview->phi, c.phi, 1e-3);
    EXPECT_NEAR(currentview->psi, c.psi, 1e-3);
  }
  EXPECT_EQ(ctl(0, 1403)->text(), "90");
  // Fewer than three numbers, or the target itself, change nothing.
  const float phi = currentview->phi;
  type(0, 1693, "1 2");
  press(0, 2064);
  char shown[400];
  std::snprintf(shown, sizeof shown, "%f %f %f", static_cast<double>(t[0]), static_cast<double>(t[1]),
                static_cast<double>(t[2]));
  type(0, 1693, shown);
  press(0, 2064);
  EXPECT_FLOAT_EQ(currentview->phi, phi);
}

TEST_F(ViewCmdTest, DistanceDecimalsFollowItsSize) {
  opensheet();
  struct Case {
    float d;
    const char* shown;
  } cases[] = {{1500.4f, "1500"}, {5.5f, "5.500"}, {-42.25f, "42.2"}};
  for (const Case& c : cases) {
    currentview->distance = c.d;
    viewcmd->camera->showcamerafields();
    EXPECT_EQ(ctl(0, 1421)->text(), c.shown);
  }
}

TEST_F(ViewCmdTest, RotationPageClampsAndPlanes) {
  opensheet();
  viewcmd->sheet->activatepage(1);
  type(1, 1019, "120");
  type(1, 1020, "-100");
  press(1, 1);
  EXPECT_EQ(currentview->rot[0], 90);
  EXPECT_EQ(currentview->rot[1], -90);
  EXPECT_EQ(currentview->projection, 2);
  ctl(1, 1696)->settext("-(xz)");
  press(1, 1811);
  EXPECT_EQ(currentview->axiscase, 5);
  EXPECT_EQ(currentview->rot[0], 0);
  EXPECT_EQ(currentview->rot[1], 0);
  type(1, 1703, "yz");
  press(1, 1809);
  EXPECT_EQ(defaultplane, 3);
  EXPECT_EQ(currentview->axiscase, 3);
}

TEST_F(ViewCmdTest, RotationSliderJournalsPastItsThreshold) {
  opensheet();
  viewcmd->sheet->activatepage(1);
  startrecording();
  press(1, 1);
  platform::Control* wz = ctl(1, 1397);
  const int start = wz->position();
  // Apply forgets the journalled x position: the first movement after it is journalled.
  wz->userslide(start + 1);
  EXPECT_EQ(countof(journal(), "#drehung $s"), 1);
  wz->userslide(start + 6);
  EXPECT_EQ(currentview->rot[2], start + 6 - 90);
  EXPECT_EQ(countof(journal(), "#drehung $s"), 1);
  wz->userslide(start + 7);
  EXPECT_EQ(countof(journal(), "#drehung $s"), 2);
  press(1, 1811);
  EXPECT_NE(journal().find("#drehung $x "), std::string::npos);
}

TEST_F(ViewCmdTest, StoredViews) {
  opensheet();
  viewcmd->sheet->activatepage(1);
  // An empty rotation slot restores nothing.
  type(1, 1019, "30");
  press(1, 1);
  ctl(1, 1922)->userselect(1);
  press(1, 1923);
  EXPECT_EQ(currentview->rot[0], 30);
  // Saved into slot 2, changed, restored.
  press(1, 1642);
  type(1, 1019, "-40");
  press(1, 1);
  EXPECT_EQ(currentview->rot[0], -40);
  ctl(1, 1922)->userselect(1);
  press(1, 1923);
  EXPECT_EQ(currentview->rot[0], 30);

  // Camera: "4" saves into view 3 but restores from view 1.
  viewcmd->sheet->activatepage(0);
  type(0, 1403, "20");
  ctl(0, 1922)->userselect(3);
  press(0, 1642);
  EXPECT_EQ(viewcmd->camera->stored[2][3], "20");
  EXPECT_TRUE(viewcmd->camera->stored[0][3].empty());
  type(0, 1403, "50");
  press(0, 1);
  // Restoring the empty view 1 keeps the view (the fields show it again).
  ctl(0, 1922)->userselect(3);
  press(0, 1923);
  EXPECT_FLOAT_EQ(currentview->phi, 50.0f);
  EXPECT_EQ(ctl(0, 1403)->text(), "50");
  ctl(0, 1922)->userselect(2);
  press(0, 1923);
  EXPECT_FLOAT_EQ(currentview->phi, 20.0f);
}

TEST_F(ViewCmdTest, SliderPositionsOfTheView) {
  const float target[3] = {5, 0, 0}, centre[3] = {0, 0, 0}, extent[3] = {20, 0, 10};
  EXPECT_EQ(translationposition(target, centre, extent, 0), 15);
  EXPECT_EQ(translationposition(target, centre, extent, 1), 10);  // no extent
  EXPECT_EQ(rotationscaleposition(1.0f, 1.0f), 15);
  EXPECT_EQ(rotationscaleposition(2.0f, 0.0f), 15);
  EXPECT_EQ(rotationscaleposition(0.02f, 1.0f), 0);
  // A view damaged by a journal line (infinite or not-a-number values) gives bounded
  // positions instead of undefined conversions.
  const float inf = std::numeric_limits<float>::infinity(), nan = std::nanf("");
  const float wild[3] = {inf, nan, 3e38f}, unit[3] = {1e-30f, 1e-30f, 1e-30f};
  for (int axis = 0; axis < 3; ++axis) {
    const int32_t p = translationposition(wild, centre, unit, axis);
    EXPECT_GE(p, -2000000000) << axis;
    EXPECT_LE(p, 2000000000) << axis;
  }
  EXPECT_EQ(rotationscaleposition(nan, 1.0f), 0);
}

// Typed values that are not finite numbers refuse the Apply of either page: a message, and
// the view as it was.
TEST_F(ViewCmdTest, TypedNotFiniteValuesRefuseTheApply) {
  opensheet();
  struct Case {
    int page;
    int32_t field;
    const char* text;
  };
  const Case cases[] = {{1, 1019, "nan"}, {1, 1020, "-inf"}, {1, 1813, "1e39"}, {0, 1413, "inf"},
                        {0, 1421, "nan"}, {0, 1416, "0 1e39 1"}, {0, 1405, "-inf"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    viewcmd->sheet->activatepage(c.page);
    const ViewRecord before = *currentview;
    MessageCapture capture;
    type(c.page, c.field, c.text);
    press(c.page, 1);
    EXPECT_EQ(capture.count("not a finite number"), 1) << capture.text();
    EXPECT_TRUE(*currentview == before);
    type(c.page, c.field, "0");
  }
}

// Typed values that are not numbers are refused, named with their field: the view stays.
TEST_F(ViewCmdTest, TypedNotANumberRotationIsRefused) {
  opensheet();
  viewcmd->sheet->activatepage(1);
  const ViewRecord before = *currentview;
  MessageCapture capture;
  for (const char* typed : {"nan", "-inf", "30deg"}) {
    type(1, 1019, typed);
    press(1, 1);
    EXPECT_EQ(currentview->rot[0], before.rot[0]) << typed;
  }
  EXPECT_EQ(capture.count("not a finite number: wx: nan"), 1) << capture.text();
  EXPECT_EQ(capture.count("not a finite number: wx: -inf"), 1) << capture.text();
  EXPECT_EQ(capture.count("Inadmissible character in wx: \"30deg\" is no number"), 1) << capture.text();
}

}  // namespace

// Both pages read the exact view of a replayed line alike: taken whole from an action that
// carries it (an Apply of either page, a plane of the rotation page), the line refused
// with the view as it was when the group holds fewer numbers than the page writes, or when
// the line of an action that writes none carries one (a slider line).
TEST_F(ViewCmdTest, BothPagesReadTheExactViewAlike) {
  opensheet();
  ViewRecord& v = *currentview;
  journalstate = JournalState::continuous;
  struct Case {
    const char* line;
    bool refused;
    float target[3];  // the target the line leaves when it is not refused
  };
  const Case cases[] = {
      {"#kamera $p _1 10 10 10 _2 180 30 60 _3 1 0.0 250.0 0,0,1 _5 1.5 2.5 3.5 10 30 60 250 0 0 1 ", false,
       {1.5f, 2.5f, 3.5f}},
      {"#kamera $p _1 10 10 10 _2 180 30 60 _3 1 0.0 250.0 0,0,1 _5 1.5 2.5 3.5 10 30 60 250 0 0 ", true, {}},
      {"#kamera $s _1 10 10 10 _2 180 30 60 _5 1.5 2.5 ", true, {}},
      {"#drehung $p _1 10 10 10 15 _2 90 90 90 _3 1 1 0.0 _5 4.5 5.5 1.25 0.02 0.02 ", false, {4.5f, 5.5f, 1.25f}},
      {"#drehung $p _1 10 10 10 15 _2 90 90 90 _3 1 1 0.0 _5 4.5 5.5 1.25 0.02 ", true, {}},
      {"#drehung $x 2 _5 6.5 7.5 0.75 0.03 0.03 ", false, {6.5f, 7.5f, 0.75f}},
      {"#drehung $x 2 _5 6.5 7.5 ", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // A view set apart from every case's, by an Apply with its exact view.
    kamera("#kamera $p _1 10 10 10 _2 180 30 60 _3 1 0.0 250.0 0,0,1 _5 9 8 7 10 30 60 250 0 0 1 ", 0);
    ASSERT_FLOAT_EQ(v.target[0], 9.0f);
    MessageCapture said;
    if (c.line[1] == 'k')
      kamera(c.line, 0);
    else
      drehung(c.line, 0);
    if (c.refused) {
      EXPECT_FALSE(said.text().empty());
      EXPECT_FLOAT_EQ(v.target[0], 9.0f);
      EXPECT_FLOAT_EQ(v.target[1], 8.0f);
      EXPECT_FLOAT_EQ(v.target[2], 7.0f);
      continue;
    }
    EXPECT_EQ(said.text(), "");
    for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(v.target[k], c.target[k]) << k;
  }
}
