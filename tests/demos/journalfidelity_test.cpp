// What a journal holds is what the session did: the graphic-text dialog's actions replay to
// the same texts, file and picture; a replayed Undo that finds nothing to take back says
// so; and a recording played twice in one run does what it does once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <list>
#include <regex>
#include <string>
#include <vector>

#include "cpprout/commands/dispatcher.h"
#include "cpprout/commands/startstate.h"
#include "cpprout/editing/loadsave.h"
#include "cpprout/editing/state.h"
#include "cpprout/graphics/plotstruct.h"
#include "cpprout/graphics/postscript.h"
#include "cpprout/loads/commands.h"
#include "cpprout/loads/state.h"
#include "cpprout/selection/layername.h"
#include "cpprout/selection/state.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/displaytext.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/view.h"
#include "cpprout/graphics/viewcmd.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structfile.h"
#include "platform/boxes.h"
#include "platform/dialogs.h"
#include "support/appfixture.h"
#include "support/demohelpers.h"
#include "support/files.h"
#include "support/messagecapture.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

namespace {

const std::string kExamples = std::string(VORNIKA_SOURCE_DIR) + "/examples/";
const std::string kPlate = "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./plate \n";

// The display lists of the picture, by name, in registry order.
std::vector<std::string> picturelists() {
  std::vector<std::string> names;
  for (const DisplayListEntry& e : glnames)
    if (e.name[0] != '\0') names.push_back(std::string(e.name) + (e.state == 0 ? "" : " (hidden)"));
  return names;
}

// Every file of a folder by name, with its bytes.
std::map<std::string, std::string> filesin(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.is_regular_file()) files[e.path().filename().string()] = readfile(e.path().string());
  return files;
}

class JournalFidelity : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    fs::copy_file(kExamples + "plate.fes", path("plate.fes"));
  }
  void TearDown() override {
    platform::clearqueueddialoganswers();
    platform::setheadlessanswer(platform::answerno);
    AppFixture::TearDown();
  }
  std::string path(const std::string& name) const { return scratch + "/" + name; }
  // The FE structure as its file holds it.
  std::string festructfile(const std::string& name) {
    const std::string file = path(name);
    EXPECT_EQ(writestructfile(2, file.c_str(), 0, true), FileResult::ok);
    return readfile(file + ".fes");
  }
};

// Apply, Erase, the Activate box and Plot of the graphic-text dialog write their lines: a
// session through the dialog replays to the same texts, the same ".btx" file and the same
// lists in the picture. The text goes as one escaped word in pieces: blanks, line ends, "%",
// "&", "_" and words that look like actions of the line ("$o") come back as typed.
TEST_F(JournalFidelity, GraphicTextSessionReplaysToTheSameFileAndPicture) {
  startrecording(path("rec.dem"));
  if (HasFatalFailure()) return;
  runcommand(39, 0, nullptr);
  ASSERT_NE(displaytextcmd, nullptr);
  platform::Dialog* d = displaytextcmd->dialog.get();
  struct Text {
    const char* group;
    int32_t radio;
    const char* position;
    std::string text;
  };
  const std::string long_text = std::string(150, '%') + " _file $o " + std::string(60, '_');
  const Text texts[] = {
      {"1", 1287, "10 90", "Title: 100% & more\r\nsecond_line $o"},
      {"2", 1002, "1.5 2 -3", "node 5"},
      {"3", 1287, "50 50", long_text},
  };
  for (const Text& t : texts) {
    settextof(d, 1533, t.group);
    click(d, t.radio);
    settextof(d, 1528, t.position);
    settextof(d, 1443, "2");
    d->control(1507)->setcheck(1);
    settextof(d, 1527, t.text);
    click(d, 1017);
  }
  ASSERT_EQ(counttexts(), 3);
  EXPECT_EQ(findtext(3)->text, long_text);
  settextof(d, 1533, "2");
  click(d, 1153);  // Erase
  EXPECT_EQ(findtext(2), nullptr);
  settextof(d, 1533, "3");
  d->control(1507)->setcheck(1);
  click(d, 1507);  // the box clicked off: the text goes inactive
  EXPECT_EQ(findtext(3)->active, 0);
  click(d, 1140);  // Plot
  queuepath(path("texts.btx"));
  click(d, 1536);
  stoprecording();

  const std::string journal = readfile(path("rec.dem"));
  EXPECT_EQ(countof(journal, "#displaytext $t _1 1 0 2 1 _2 10 90 0 _3 \n"), 1) << journal;
  EXPECT_EQ(countof(journal, "#displaytext $t _1 2 1 2 1 _2 1.5 2 -3 _3 \n node&5 \n"), 1)
      << journal;
  EXPECT_EQ(countof(journal, "#displaytext $d 2 \n#displaytext $a 2 \n"), 1) << journal;
  EXPECT_EQ(countof(journal, "#displaytext $c 3 0 \n"), 1) << journal;
  EXPECT_EQ(countof(journal, "#displaytext $p \n"), 1) << journal;
  EXPECT_EQ(countof(journal, "_file"), 0) << journal;
  const std::string btx = readfile(path("texts.btx"));
  ASSERT_FALSE(btx.empty());
  const std::list<GraphicText> recorded = textlist;
  // The active texts are in the picture; the end of a playback takes them off it, so the
  // replay is compared by its texts, which the picture is drawn from.
  const std::vector<std::string> lists = picturelists();
  EXPECT_NE(std::find(lists.begin(), lists.end(), "textgr_1"), lists.end()) << testing::PrintToString(lists);
  EXPECT_EQ(std::find(lists.begin(), lists.end(), "textgr_3"), lists.end()) << testing::PrintToString(lists);

  exitprogram();
  fs::remove(path("texts.btx"));
  startprogram();
  clearrunfailures();
  play(path("rec.dem"));
  EXPECT_EQ(runfailures(), 0);
  EXPECT_EQ(textlist, recorded);
  EXPECT_EQ(readfile(path("texts.btx")), btx);
}

// Replayed lines of the graphic-text dialog that cannot be done: a message, a failure of the
// run, and the texts as they were.
TEST_F(JournalFidelity, RefusedGraphicTextLinesChangeNothing) {
  play(writedemo("one.dem", "#demovers 60\n#displaytext $t _1 1 0 2 1 _2 10 10 0 _3 \n one \n"));
  ASSERT_EQ(counttexts(), 1);
  const std::list<GraphicText> before = textlist;
  struct Case {
    const char* what;
    std::string line;
    const char* message;
  };
  const Case cases[] = {
      {"Apply without a text", "#displaytext $t _1 2 0 2 1 _2 10 10 0 _3 \n", "its values can not be read"},
      {"Apply without a position", "#displaytext $t _1 2 0 2 1 _3 \n two \n", "group _2 (position) is missing"},
      {"Apply at nan", "#displaytext $t _1 2 0 2 1 _2 nan 10 0 _3 \n two \n", "not a finite number"},
      {"Apply of a text too long", "#displaytext $t _1 2 0 2 1 _2 10 10 0 _3 \n " + std::string(240, 'x') + " \n",
       "longer than its field"},
      {"Erase of no text", "#displaytext $d 7 \n", "There is no graphic text of group ID 7"},
      {"Activate of no text", "#displaytext $c 7 1 \n", "There is no graphic text of group ID 7"},
      {"Activate without the flag", "#displaytext $c 1 \n",
       "the words before the first group (group ID, active) holds 1 values, but takes 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clearrunfailures();
    MessageCapture capture;
    play(writedemo("bad.dem", "#demovers 60\n" + c.line));
    EXPECT_EQ(runfailures(), 1);
    EXPECT_GE(capture.count(c.message), 1) << capture.text();
    EXPECT_EQ(textlist, before);
  }
}

// A replayed Undo with nothing of its command to take back on the current structure says
// that there is nothing to undo, fails the run and leaves the structure as it was.
TEST_F(JournalFidelity, UndoWithNothingToUndoSaysSo) {
  play(writedemo("plate.dem", kPlate));
  ASSERT_GT(festruct.elemcount, 0);
  const std::string before = festructfile("before");
  const char* const lines[] = {
      "#deleteelem $u \n", "#netzentz $u \n",           "#smooth $u \n",
      "#mirroing $u \n",   "#tranlate $u \n",           "#intersection $u \n",
      "#defelem $u _1 77 \n", "#defnode $u _1 99 99 \n", "#getautocad $u _1 40 2 \n",
  };
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    clearrunfailures();
    MessageCapture capture;
    play(writedemo("undo.dem", "#demovers 60\n" + std::string(line)));
    EXPECT_EQ(runfailures(), 1);
    EXPECT_EQ(capture.count("Undo refused: there is nothing to undo"), 1) << capture.text();
    EXPECT_EQ(capture.count("can not be read"), 0) << capture.text();
    EXPECT_EQ(festructfile("after"), before);
  }
}

// A recording begun on an empty program starts with "#changestruct _1 1 _2 1 ", and its
// replay starts from an empty program: played twice in one run (two "#demofile" lines, the
// second play after the first one's loads, layers, picture and view), it writes the same
// files as played once, with the same exit status. Without the restore the second play
// appends a second element load and a second node load.
TEST_F(JournalFidelity, RecordingPlayedTwiceInOneRunDoesWhatItDoesOnce) {
  ASSERT_TRUE(modelisempty());
  startrecording(path("rec.dem"));
  if (HasFatalFailure()) return;
  while (currentstructtype != kFeStruct) runcommand(53, 0, nullptr);
  queuepath(path("plate.fes"));
  runcommand(5, 0, nullptr);
  click(loadstructcmd->dialogwindow(), 1);
  ASSERT_EQ(festruct.elemcount, 4);
  runcommand(14, 0, nullptr);
  click(layernamecmd->dialog.get(), 1006);  // default layer names

  runcommand(46, 0, nullptr);  // a node load at a new index
  platform::Dialog* d = nodeloadscmd->dialogwindow();
  click(d, 1022);
  settextof(d, 1265, "3");
  settextof(d, 1267, "1 0 -2");
  click(d, 1);
  runcommand(47, 0, nullptr);  // an element load at the first free index
  d = elemloadscmd->dialogwindow();
  click(d, 1107);
  click(d, 1022);
  settextof(d, 1265, "4");
  settextof(d, 1266, "12");
  settextof(d, 1284, "1 2");
  click(d, 1);
  runcommand(68, 0, nullptr);  // a pressure
  d = fdruckcmd->dialogwindow();
  click(d, 1022);
  settextof(d, 1000, "0.5");
  click(d, 1);

  // A page of the picture as it was drawn after the load, then the view turned.
  runcommand(73, 0, nullptr);
  ASSERT_NE(postscriptcmd, nullptr);
  d = postscriptcmd->dialog.get();
  queuepath(path("page.ps"));
  click(d, 1017);
  d->control(1889)->setcheck(0);  // no date: the plays would differ in it
  click(d, 1);
  runcommand(10, 0, nullptr);
  click(plotstructcmd->dialog.get(), 1);
  click(d, 1892);
  play(writedemo("turn.dem", "#demovers 60\n#drehung $s _1 10 10 10 15 _2 120 90 60 \n"));
  ASSERT_EQ(journalstate, JournalState::idle);  // the play ended the recording

  const std::string journal = readfile(path("rec.dem"));
  ASSERT_TRUE(journal.starts_with("#demovers 60\n#changestruct _1 1 _2 1 \n")) << journal;
  // The recording goes on in the journal by hand: the turned view, then the files.
  writedemo("rec.dem", journal + "#drehung $s _1 10 10 10 15 _2 120 90 60 \n"
                                 "#savestruct _1 2 _2 1 _3 ./out \n#savestruct _1 4 _2 1 _3 ./out \n");

  // Both plays in one folder, so that the pages name the same file; what a play wrote is
  // taken away before the next one.
  writedemo("twice.dem", "#demovers 60\n#demofile ./rec \n#demofile ./rec \n");
  fs::remove(path("page.ps"));  // the session's own page
  const std::map<std::string, std::string> inputs = filesin(scratch);
  auto written = [&] {
    std::map<std::string, std::string> files = filesin(scratch);
    for (const auto& [name, bytes] : inputs) files.erase(name);
    for (auto& [name, bytes] : files) {
      if (name.ends_with(".ps")) bytes = undatedpostscript(bytes);
      fs::remove(path(name));
    }
    return files;
  };
  const int once = playheadless(scratch, "rec.dem");
  const std::string onceerr = readfile(path("err.txt"));
  std::map<std::string, std::string> a = written();
  const int twice = playheadless(scratch, "twice.dem");
  const std::string twiceerr = readfile(path("err.txt"));
  std::map<std::string, std::string> b = written();
  EXPECT_EQ(once, 0) << onceerr;
  EXPECT_EQ(twice, once) << twiceerr;
  EXPECT_EQ(twiceerr, onceerr + onceerr);
  for (const char* f : {"out.fes", "out.lqd", "page.ps"}) EXPECT_EQ(a.count(f), 1u) << f;
  for (const char* f : {"out.txt", "err.txt"}) a.erase(f), b.erase(f);
  for (const auto& [name, bytes] : a) EXPECT_EQ(b[name], bytes) << name;
  EXPECT_EQ(a.size(), b.size());
}

// The first line of a recording begun on an empty program leaves the view as a fresh
// program has it, projection included, and the view pages' values with it, whatever the run
// did to the view before; the page the recording then writes shows the plate at the
// slant of the fresh program's camera (it showed a turned view from above: the view record
// was emptied, not set up as the start sets it).
TEST_F(JournalFidelity, StartLineLeavesTheViewOfAFreshProgram) {
  const ViewRecord fresh = mainview;
  ASSERT_NE(viewcmd, nullptr);
  ASSERT_TRUE(viewcmd->camera && viewcmd->rotation);
  const CameraPageValues camera = *viewcmd->camera;
  const RotationPageValues rotation = *viewcmd->rotation;
  const std::string plot = "#plotstruct _1 1 1 1.00 0 0 _2 0 0 0 0 0 0 _3 2 1 0 _4 m_elem \n";
  play(writedemo("turn.dem", kPlate + plot + "#drehung $x 4 \n#drehung $s _1 12 9 10 18 _2 90 120 60 \n"
                                               "#kamera $s _1 10 12 10 _2 270 45 80 \n"));
  ASSERT_FALSE(mainview == fresh);
  play(writedemo("start.dem", "#demovers 60\n#changestruct _1 1 _2 1 \n"));
  EXPECT_TRUE(mainview == fresh);
  EXPECT_TRUE(static_cast<const CameraPageValues&>(*viewcmd->camera) == camera);
  EXPECT_TRUE(static_cast<const RotationPageValues&>(*viewcmd->rotation) == rotation);

  play(writedemo("page.dem", kPlate + plot + "#postscript _1 1 _2 1 0 _3 ./slant.ps \n" + plot + "#postscript _1 0 \n"));
  // The plate's corners seen along the fresh camera's direction (a parallel projection:
  // the perspective changes the proportions a little): height over width of the picture.
  constexpr double kDegree = 3.14159265358979 / 180;
  const double phi = fresh.phi * kDegree, psi = fresh.psi * kDegree;
  const double eye[3] = {std::cos(phi) * std::sin(psi), std::sin(phi) * std::sin(psi), std::cos(psi)};
  double right[3] = {eye[1] * fresh.up[2] - eye[2] * fresh.up[1], eye[2] * fresh.up[0] - eye[0] * fresh.up[2],
                     eye[0] * fresh.up[1] - eye[1] * fresh.up[0]};  // up x eye, unnormed
  const double up[3] = {eye[1] * right[2] - eye[2] * right[1], eye[2] * right[0] - eye[0] * right[2],
                        eye[0] * right[1] - eye[1] * right[0]};  // eye x right
  double lo[2] = {1e30, 1e30}, hi[2] = {-1e30, -1e30};
  for (int32_t j = 1; j <= festruct.nodecount; ++j) {
    const float* c = festruct.coord(j);
    const double along[2] = {c[0] * right[0] + c[1] * right[1] + c[2] * right[2], c[0] * up[0] + c[1] * up[1] + c[2] * up[2]};
    for (int k = 0; k < 2; ++k) lo[k] = std::min(lo[k], along[k]), hi[k] = std::max(hi[k], along[k]);
  }
  const double expected = (hi[1] - lo[1]) / (hi[0] - lo[0]);
  // The page's picture: the points of its faces and edges.
  const std::string page = readfile(path("slant.ps"));
  const std::string image = page.substr(page.rfind(" scale \n"));
  const std::regex point(R"((-?[0-9]+) (-?[0-9]+) [ml]\b)");
  double plo[2] = {1e30, 1e30}, phi2[2] = {-1e30, -1e30};
  for (auto it = std::sregex_iterator(image.begin(), image.end(), point); it != std::sregex_iterator(); ++it)
    for (int k = 0; k < 2; ++k) {
      const double v = std::stod((*it)[k + 1]);
      plo[k] = std::min(plo[k], v), phi2[k] = std::max(phi2[k], v);
    }
  ASSERT_GT(phi2[0], plo[0]);
  EXPECT_NEAR((phi2[1] - plo[1]) / (phi2[0] - plo[0]), expected, 0.3 * expected) << image;
}

// A recording begun on a model in memory starts with the plain line and plays on what is
// there; so do the lines of older files, which know no "_2".
TEST_F(JournalFidelity, RecordingBegunOnAModelKeepsWhatIsThere) {
  play(writedemo("plate.dem", kPlate));
  ASSERT_FALSE(modelisempty());
  startrecording(path("rec.dem"));
  if (HasFatalFailure()) return;
  stoprecording();
  EXPECT_EQ(readfile(path("rec.dem")), "#demovers 60\n#changestruct _1 2 \n");
  play(path("rec.dem"));
  EXPECT_EQ(festruct.elemcount, 4);
  play(writedemo("start.dem", "#demovers 60\n#changestruct _1 2 _2 1 \n"));
  EXPECT_TRUE(modelisempty());
}

}  // namespace
