// The vectorfield command end to end on the plate of the examples: a session recorded
// through the sheet's pages (driven by control id) replays to the same PostScript file and
// vector field; replayed lines of each page; the one-load-case rule of the Load case page;
// the legend's round trip; the two element selections of the Elem Selection page; the
// refusals and the delay of the Vibration page; the sheet's pages, help and page ids.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <map>
#include <fstream>
#include <string>
#include <vector>

#include "cpprout/commands/dispatcher.h"
#include "cpprout/framework/demosession.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/framelists.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/postscript.h"
#include "cpprout/graphics/services.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/viewcmd.h"
#include "cpprout/model/state.h"
#include "cpprout/post/poststore.h"
#include "cpprout/post/state.h"
#include "cpprout/post/vectorfield.h"
#include "cpprout/post/vectorfieldcmd.h"
#include "cpprout/selection/services.h"
#include "mfcrout/glwindow.h"
#include "platform/boxes.h"
#include "platform/dialogs.h"
#include "platform/helpviewer.h"
#include "support/appfixture.h"
#include "support/demohelpers.h"
#include "support/dialoghelpers.h"
#include "support/files.h"
#include "support/hookprobe.h"
#include "support/messagecapture.h"
#include "support/pictureappfixture.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

namespace {

enum Page { kPlot, kDeformation, kVibration, kSelection, kLoadCase, kText };

const char* kLoad =
    "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./plate \n"
    "#postdata $l _1 0 _2 ./plate_displacement.txt \n#postdata $l _1 0 _2 ./plate_principal.txt \n"
    // A view that holds the whole plate: PostScript leaves out what lies outside the window.
    "#plotstruct _1 0 1 1.00 0 0 _2 0 0 30 0 0 0 _3 2 1 1 _4 m_elem \n#drehung $s _1 10 10 10 15 _2 120 90 60 \n";

class VectorfieldDemo : public PictureAppFixture {
 protected:
  void SetUp() override {
    PictureAppFixture::SetUp();
    if (HasFatalFailure()) return;
    const std::string examples = std::string(VORNIKA_SOURCE_DIR) + "/examples/";
    for (const char* f : {"plate.fes", "plate_displacement.txt", "plate_principal.txt", "vectorfield.dem"})
      fs::copy_file(examples + f, path(f), fs::copy_options::overwrite_existing);
  }
  void TearDown() override {
    journalstate = JournalState::idle;
    PictureAppFixture::TearDown();
  }
  std::string path(const std::string& name) const { return scratch + "/" + name; }
  void load() {
    play(writedemo("load.dem", kLoad));
    ASSERT_EQ(festruct.elemcount, 4);
    ASSERT_EQ(poststore.setcount(), 2);
  }
  void replay(const std::string& name, const std::string& lines) { play(writedemo(name, "#demovers 60\n" + lines)); }
  void opensheet() {
    runcommand(kVectorfieldCode, 0, nullptr);
    ASSERT_NE(vectorfieldcmd, nullptr);
    ASSERT_TRUE(vectorfieldcmd->sheet);
    ASSERT_EQ(vectorfieldcmd->sheet->pagecount(), kVectorPages);
  }
  platform::Dialog* page(int index) { return vectorfieldcmd->sheet->page(index); }
  void activate(int index) { vectorfieldcmd->sheet->activatepage(index); }
  static bool haslist(const char* name) { return findnameslot(name, 0) >= 0; }
  // Three node-vector load cases 5, 7 and 9 besides the plate's two.
  void threecases() {
    for (int id : {5, 7, 9}) {
      std::string text = "1 1 " + std::to_string(id) + "\ncase " + std::to_string(id) + "\n\n";
      for (int n = 1; n <= 9; ++n) text += std::to_string(n) + " 0 0 0." + std::to_string(id) + "\n";
      writedemo("c" + std::to_string(id) + ".txt", text);
    }
    replay("cases.dem", std::string(kLoad).substr(13) + "#postdata $f \n#postdata $l _1 0 _2 ./c5.txt \n" +
                            "#postdata $l _1 0 _2 ./c7.txt \n#postdata $l _1 0 _2 ./c9.txt \n");
    ASSERT_EQ(poststore.setcount(), 3);
  }
  static std::vector<float> factors() { return vectorstate.vectorfactors; }
  // Opens a page of images as the PostScript dialog does, without the date (a replay would
  // differ in it), the user answering Yes should it replace a file: its dialog, null (a
  // failed test) when it did not open.
  platform::Dialog* openpage(const std::string& file, const char* images) {
    runcommand(73, 0, nullptr);
    if (postscriptcmd == nullptr || !postscriptcmd->dialog) {
      ADD_FAILURE() << "the PostScript dialog did not open";
      return nullptr;
    }
    platform::Dialog* ps = postscriptcmd->dialog.get();
    postscriptcmd->filepath = path(file);
    ps->control(1534)->usertype(images);
    ps->control(1889)->setcheck(0);
    if (fs::exists(path(file))) platform::queueheadlessanswer(platform::answeryes);
    ps->control(1)->click();
    EXPECT_EQ(postscriptmode, 1);
    return ps;
  }
};

// Arrows and the deformed plate onto a PostScript page, a legend, another load case, the
// elements, and a vibration, all through the sheet: the journal replays to the same page and
// the same field.
TEST_F(VectorfieldDemo, RecordedSessionReplaysToTheSameFiles) {
  load();
  if (HasFatalFailure()) return;
  opensheet();
  if (HasFatalFailure()) return;
  startrecording(path("session.dem"));
  platform::Dialog* ps = openpage("session.ps", "2");
  ASSERT_NE(ps, nullptr);

  activate(kPlot);
  page(kPlot)->control(1307)->usertype("0.0000003");  // below what "%f" would keep
  page(kPlot)->control(1563)->setcheck(1);
  page(kPlot)->control(1564)->usertype("3");
  page(kPlot)->control(1504)->usertype("4 5");
  click(page(kPlot), 1140);
  page(kPlot)->control(1307)->usertype("5");
  click(page(kPlot), 1140);
  activate(kDeformation);
  click(page(kDeformation), 1287);  // Edge plot
  click(page(kDeformation), 1291);  // Color index
  page(kDeformation)->control(1818)->usertype("1");
  page(kDeformation)->control(1817)->usertype("0");
  page(kDeformation)->control(1566)->setcheck(1);
  page(kDeformation)->control(1569)->usertype("3 6");
  page(kDeformation)->control(1816)->usertype("0 1");
  page(kDeformation)->control(1819)->usertype("2");
  click(page(kDeformation), 1140);
  ps->control(1891)->click();  // the next image
  activate(kText);
  page(kText)->control(1553)->usertype("Two words");
  page(kText)->control(1552)->usertype("5 90");
  page(kText)->control(1443)->usertype("2");
  page(kText)->control(1507)->setcheck(1);
  click(page(kText), 1554);
  activate(kLoadCase);
  click(page(kLoadCase), 1030);  // New
  page(kLoadCase)->control(1548)->usertype("5");
  page(kLoadCase)->control(1549)->usertype("1");
  click(page(kLoadCase), 1496);  // Load ID 5
  page(kLoadCase)->control(1818)->usertype("3");
  click(page(kLoadCase), 1140);
  activate(kSelection);
  click(page(kSelection), 1022);  // the structure plot: all
  click(page(kSelection), 1140);
  ps->control(1892)->click();
  ASSERT_EQ(postscriptmode, 0);
  activate(kLoadCase);
  click(page(kLoadCase), 1030);
  page(kLoadCase)->control(1548)->usertype("3");
  click(page(kLoadCase), 1496);
  activate(kVibration);
  page(kVibration)->control(1575)->usertype("2");
  page(kVibration)->control(1573)->usertype("1.5");
  page(kVibration)->control(1574)->usertype("2");
  click(page(kVibration), 1017);
  EXPECT_EQ(textof(page(kVibration), 1575), "12");  // fewer than 3 images become 12
  EXPECT_EQ(animationframes.framecount, 12);
  EXPECT_TRUE(page(kVibration)->control(1580)->isenabled());
  stoprecording();

  const std::string journal = readfile(path("session.dem"));
  EXPECT_EQ(countof(journal, "#vectorfield 371 _1 1 0 2 1 3 0 0 1 0 _2 0 3e-07 0 _3 4,5 _4 \n"), 1)
      << journal;
  EXPECT_EQ(countof(journal, "#vectorfield 372 _1 0 2 1 1 0 2 _2 3,6 _3 0,1 \n"), 1) << journal;
  EXPECT_EQ(countof(journal, "#vectorfield 376 $t _1 1 2 _2 5,90 \n _4 Two&words \n"), 1) << journal;
  EXPECT_EQ(countof(journal, "#vectorfield 375 $s 3 _1 5 1 _2 \n"), 1) << journal;
  EXPECT_EQ(countof(journal, "#vectorfield 375 $p _1 0 3 \n"), 1) << journal;
  EXPECT_EQ(countof(journal, "#vectorfield 374 $a _1 1 \n"), 1) << journal;
  // The closed page gave the screen its picture's plot settings back: edge angle 30 again.
  EXPECT_EQ(countof(journal, "#vectorfield 373 $p _1 1 0 12 2 0 1.5 30 _2 0,0 \n"), 1) << journal;
  // The header's creation time is the only line that may differ.
  auto undated = [this] { return undatedpostscript(readfile(path("session.ps"))); };
  const std::string recorded = undated();
  ASSERT_FALSE(recorded.empty());
  const VectorFieldState field = vectorstate;
  const LoadCaseLegend legend = loadcaselegend;

  // The replay from the same start: the structure and the results read again (which clears
  // the vector field), no legend.
  fs::remove(path("session.ps"));
  vectorfieldcmd->close();
  loadcaselegend = LoadCaseLegend();
  deletetext(-1, 1);
  play(path("load.dem"));
  ASSERT_TRUE(vectorstate.nodevectors.empty());
  play(path("session.dem"));
  EXPECT_EQ(runfailures(), 0);
  EXPECT_EQ(undated(), recorded);
  EXPECT_EQ(vectorstate.nodevectors, field.nodevectors);
  EXPECT_EQ(vectorstate.vectorfactors, field.vectorfactors);
  EXPECT_EQ(vectorstate.multiplier, field.multiplier);
  EXPECT_EQ(vectorstate.images, 12);
  EXPECT_EQ(loadcaselegend, legend);
}

// A Deformation line replayed without the show flag sets the plot block and the field and
// plots, without the sheet; a superimposed Vectorplot line counts once, as its plot did.
TEST_F(VectorfieldDemo, ReplayedPlotLines) {
  load();
  if (HasFatalFailure()) return;
  replay("v.dem", "#vectorfield 371 _1 1 0 2 0 2 1 0 1 0 _2 0 1.5 0 _3 2 _4 \n");
  EXPECT_EQ(vectorstate.superimpose, 1);
  EXPECT_TRUE(haslist("m_vektor_2"));
  EXPECT_EQ(vectorstate.colours[0], 2);
  EXPECT_EQ(vectorstate.colours[1], 0);
  EXPECT_FLOAT_EQ(vectorstate.multiplier, 1.5f);
  replay("d.dem", "#vectorfield 372 _1 1 2 3 1 30 2.5 _2 1,2 _3 0,1 \n");
  EXPECT_EQ(plotparams.style, 1);
  EXPECT_EQ(plotparams.colormode, 2);
  EXPECT_EQ(plotparams.colorindex, 3);
  EXPECT_EQ(plotparams.edgeangle, 30);
  const VectorFieldState& v = vectorstate;
  EXPECT_EQ(v.deformsuperimpose, 1);
  EXPECT_FLOAT_EQ(v.multiplier, 2.5f);
  EXPECT_EQ(v.undeformedcolour, 1);
  EXPECT_EQ(v.deformedcolour, 2);
  EXPECT_EQ(v.undeformedline, 0);
  EXPECT_EQ(v.deformedline, 1);
  EXPECT_EQ(v.plotmode, 2);
  EXPECT_TRUE(haslist("m_deform"));
  EXPECT_EQ(vectorfieldcmd->sheet, nullptr);
  EXPECT_EQ(activepostsheet, 2);
  EXPECT_EQ(runfailures(), 0);
}

// A plot that draws nothing says why and fails the run: shaded deformation of the principal
// stresses (two vectors per element, no node vectors), any plot without result data.
TEST_F(VectorfieldDemo, PlotsThatDrawNothingFail) {
  load();
  if (HasFatalFailure()) return;
  MessageCapture capture;
  replay("p.dem", "#vectorfield 375 $n \n#vectorfield 375 $s 3 _1 5 1 _2  \n#vectorfield 372 _1 3 2 1 0 30 1 _2 1,2 _3 0,0 \n");
  EXPECT_EQ(capture.count("No node vectors active"), 1);
  EXPECT_EQ(runfailures(), 1);
  EXPECT_FALSE(haslist("m_deform"));
  replay("none.dem", "#postdata $f \n#vectorfield 371 _1 1 0 2 0 2 0 0 1 0 _2 0 1 0 _3 2 _4 \n");
  EXPECT_EQ(runfailures(), 2);
  EXPECT_FALSE(haslist("m_vektoren"));
  clearrunfailures();
}

// A vector field shows one load case: a second factor is set back with message 63615.
TEST_F(VectorfieldDemo, LoadCasePageKeepsOneLoadCase) {
  threecases();
  if (HasFatalFailure()) return;
  MessageCapture capture;
  replay("id7.dem", "#vectorfield 375 $n \n#vectorfield 375 $s 3 _1 7 1 _2  \n");
  EXPECT_EQ(factors(), (std::vector<float>{0, 1, 0}));
  EXPECT_EQ(capture.count("no superposition"), 0);
  EXPECT_NEAR(nodevector(1)[2], 0.7f, 1e-6f);
  replay("id5.dem", "#vectorfield 375 $n \n#vectorfield 375 $s 3 _1 5 2 _2  \n#vectorfield 375 $s 3 _1 7 1 _2  \n");
  EXPECT_EQ(factors(), (std::vector<float>{2, 0, 0}));
  EXPECT_EQ(capture.count("With vector fields no superposition is implemented"), 1);
  replay("all.dem", "#vectorfield 375 $n \n#vectorfield 375 $s 1 _1 0 3 _2  \n");
  EXPECT_EQ(factors(), (std::vector<float>{3, 0, 0}));
  EXPECT_EQ(capture.count("no superposition"), 2);
  // A range: the first ID of it; a range that is not two numbers changes nothing.
  replay("range.dem", "#vectorfield 375 $n \n#vectorfield 375 $s 2 _1 0 1 _2 6,9 \n#vectorfield 375 $s 2 _1 0 4 _2 7 \n");
  EXPECT_EQ(factors(), (std::vector<float>{0, 1, 0}));
  // After New every factor is 0, and the field keeps its vectors until one is set: the plot
  // (superimposed, so into a list of its own) draws them.
  replay("new.dem", "#vectorfield 375 $n \n#vectorfield 375 $p _1 1 2 \n");
  EXPECT_EQ(factors(), (std::vector<float>{0, 0, 0}));
  EXPECT_NEAR(nodevector(1)[2], 0.7f, 1e-6f);
  EXPECT_EQ(vectorstate.colours[0], 2);
  EXPECT_EQ(vectorstate.superimpose, 1);
  EXPECT_TRUE(haslist("m_vektor_2"));
  EXPECT_EQ(runfailures(), 0);
}

// The legend's text travels as one word with "&" for its blanks and comes back with blanks;
// "Activate" off and "Apply" removes every graphic text from the picture.
TEST_F(VectorfieldDemo, LegendRoundTrip) {
  load();
  if (HasFatalFailure()) return;
  opensheet();
  if (HasFatalFailure()) return;
  startrecording(path("legend.dem"));
  activate(kText);
  page(kText)->control(1553)->usertype("Three word legend");
  page(kText)->control(1552)->usertype("10 80");
  page(kText)->control(1443)->usertype("2");
  page(kText)->control(1507)->setcheck(1);
  click(page(kText), 1554);
  stoprecording();
  const std::string journal = readfile(path("legend.dem"));
  EXPECT_EQ(countof(journal, "#vectorfield 376 $t _1 1 2 _2 10,80 \n _4 Three&word&legend \n"), 1) << journal;
  EXPECT_TRUE(haslist("textgr_-1"));
  loadcaselegend = LoadCaseLegend();
  deletetext(-1, 1);
  play(path("legend.dem"));
  EXPECT_EQ(loadcaselegend.legendtext, "Three word legend");
  EXPECT_EQ(loadcaselegend.legendpos[0], 10);
  EXPECT_EQ(loadcaselegend.legendpos[1], 80);
  ASSERT_NE(findtext(-1), nullptr);
  EXPECT_EQ(findtext(-1)->text, "Three word legend");
  // Another graphic text beside the legend: both go when the legend is switched off.
  const float pos[3] = {50, 50, 0};
  addtext(5, 0, pos, 1, "other", 1);
  plottext(5, 1);
  ASSERT_TRUE(haslist("textgr_5"));
  activate(kText);
  page(kText)->control(1507)->setcheck(0);
  click(page(kText), 1794);
  EXPECT_FALSE(haslist("textgr_5"));
  EXPECT_FALSE(haslist("textgr_-1"));
  // "Actual load case" takes the title of the load case shown.
  click(page(kText), 1556);
  EXPECT_EQ(loadcaselegend.legendtext, "Displacement");
  EXPECT_EQ(loadcaselegend.legendon, 1);
  EXPECT_TRUE(haslist("textgr_-1"));
}

// The vector field's elements are always part of the structure plot's.
TEST_F(VectorfieldDemo, ElemSelectionKeepsTheFieldInsideTheStructurePlot) {
  load();
  if (HasFatalFailure()) return;
  StructureContainer& fe = festruct;
  for (int32_t e = 1; e <= 4; ++e) fe.editrow(e)[3] = e;  // group IDs 1..4
  selectall(2);
  opensheet();
  if (HasFatalFailure()) return;
  activate(kSelection);
  EXPECT_TRUE(vectorstate.elemflags.empty());  // every element carries the field
  EXPECT_EQ(textof(page(kSelection), 1053), "4");
  EXPECT_EQ(textof(page(kSelection), 1054), "4");
  // Structure plot: groups 1 and 2; vector field "All": exactly those two.
  settextof(page(kSelection), 1025, "1 2");
  click(page(kSelection), 1320);
  EXPECT_EQ(textof(page(kSelection), 1053), "2");
  click(page(kSelection), 1023);
  EXPECT_EQ(vectorstate.elemflags, (std::vector<int32_t>{0, 1, 1, 0, 0}));
  EXPECT_EQ(textof(page(kSelection), 1054), "2");
  EXPECT_EQ(countselected(fe), 2);
  // Vector field: groups 3 and 4, outside the structure plot: no element; the structure
  // plot's selection stays.
  settextof(page(kSelection), 1026, "3 4");
  click(page(kSelection), 1321);
  EXPECT_EQ(vectorstate.elemflags, (std::vector<int32_t>{0, 0, 0, 0, 0}));
  EXPECT_EQ(textof(page(kSelection), 1054), "0");
  EXPECT_EQ(fe.elemselect[1] + fe.elemselect[2] + fe.elemselect[3] + fe.elemselect[4], 2);
  // A stored set: S1 holds elements 1 and 3; the vector field "All" keeps them.
  fe.elemselect = {0, 1, 0, 1, 0};
  saveselectionset(fe, 0, 1);
  click(page(kSelection), 1381);
  click(page(kSelection), 1023);
  EXPECT_EQ(vectorstate.elemflags, (std::vector<int32_t>{0, 1, 0, 1, 0}));
  // The structure plot's group line replays the whole list.
  startrecording(path("groups.dem"));
  settextof(page(kSelection), 1025, "2 4");
  click(page(kSelection), 1320);
  stoprecording();
  EXPECT_EQ(countof(readfile(path("groups.dem")), "#vectorfield 374 $g _1 1 _2 2,4 \n"), 1);
  selectall(2);
  play(path("groups.dem"));
  EXPECT_EQ(std::vector<int32_t>(fe.elemselect.begin(), fe.elemselect.begin() + 5),
            (std::vector<int32_t>{0, 0, 1, 1, 1}));
  // A replayed "All" gives the structure plot every element, as the button did.
  plotparams.plotted = {0, 1, 0, 0, 0};
  replay("all.dem", "#vectorfield 374 $a _1 1 \n");
  EXPECT_EQ(plotparams.plotted, (std::vector<int32_t>{0, 1, 1, 1, 1}));
}

// Sequences need node vectors in every load case, an amplitude of 0 makes nothing, and a
// continuous playback with a short step time shortens the delay.
TEST_F(VectorfieldDemo, VibrationRefusalsAndDelay) {
  load();
  if (HasFatalFailure()) return;
  MessageCapture capture;
  replay("prepare.dem", "#vectorfield 377 \n");  // the field as every run prepares it
  const VectorFieldState before = vectorstate;
  replay("seq.dem", "#vectorfield 373 $p _1 2 0 12 1 0 1 0 _2 3,5 \n");
  EXPECT_EQ(capture.count("Not all load cases are of type 1"), 1);
  EXPECT_EQ(animationframes.framecount, 0);
  replay("amp.dem", "#vectorfield 373 $p _1 1 0 12 1 0 0 0 _2 0,0 \n");
  EXPECT_EQ(capture.count("Amplitude must be > 0"), 1);
  EXPECT_EQ(animationframes.framecount, 0);
  // Refused: the field keeps its multiplier and sequence; both count as failures.
  EXPECT_EQ(vectorstate, before);
  EXPECT_EQ(runfailures(), 2);
  replay("many.dem", "#vectorfield 373 $p _1 1 0 1001 1 0 1 0 _2 0,0 \n");
  EXPECT_EQ(capture.count("At most 1000 images"), 1);
  EXPECT_EQ(animationframes.framecount, 0);
  EXPECT_EQ(runfailures(), 3);
  clearrunfailures();
  // One load case: one frame, made and shown (the playback drops the frames at its end).
  std::vector<int32_t> shown;
  standin(animationframes.showframe) = [&shown](int32_t list) { shown.push_back(list); };
  replay("ok.dem", "#vectorfield 373 $p $s _1 2 0 12 1 0 1 0 _2 3,3 \n");
  EXPECT_EQ(shown, (std::vector<int32_t>{framelistid(0)}));
  EXPECT_EQ(capture.count("Amplitude must be > 0"), 1);
  const struct {
    int32_t step, recorded, played;
  } cases[] = {{250, 400, 400}, {150, 400, 200}, {80, 400, 0}};
  ensuredemosession();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    VectorPageVibration& v = *vectorfieldcmd->vibrationpage;
    v.delay = c.recorded;
    v.cycles = 0;  // nothing to wait for
    v.runmode = 1;
    journalstate = JournalState::continuous;
    demosession->delay = c.step;
    v.showvibration();
    journalstate = JournalState::idle;
    v.runmode = 0;
    EXPECT_EQ(vectorstate.delay, c.played);
  }
}

// A vibration refused on the desktop writes no line: its replay would fail where the
// session did nothing. The refusal stands in the message window and in a box.
TEST_F(VectorfieldDemo, RefusedVibrationWritesNoLine) {
  load();
  if (HasFatalFailure()) return;
  opensheet();
  if (HasFatalFailure()) return;
  MessageCapture capture;
  startrecording(path("refused.dem"));
  activate(kVibration);
  page(kVibration)->control(1573)->usertype("0");
  click(page(kVibration), 1017);
  stoprecording();
  EXPECT_EQ(countlines(capture.messages(), "Amplitude must be > 0"), 1) << capture.text();
  EXPECT_EQ(countlines(capture.boxes(), "Amplitude must be > 0"), 1) << capture.text();
  EXPECT_EQ(animationframes.framecount, 0);
  EXPECT_EQ(countof(readfile(path("refused.dem")), "#vectorfield 373"), 0) << readfile(path("refused.dem"));
}

// A deformed picture beyond what a picture can take, plotted on the desktop into an open
// page, ends as its replay does: a box says why, the journal gets no line for the refused
// picture but the page's drop, the page is not written and the older file of its name stays.
// The recording replayed without a desktop leaves the same files. (The desktop said nothing,
// journalled the picture and closed a page of frame and title only; its replay refused.)
TEST_F(VectorfieldDemo, ARefusedDeformationIntoAPageEndsAsItsReplay) {
  load();
  if (HasFatalFailure()) return;
  opensheet();
  if (HasFatalFailure()) return;
  const std::string old = "%!PS-Adobe-3.0\n% an older page\n";
  { std::ofstream(path("deformed.ps")) << old; }
  MessageCapture capture;
  startrecording(path("refused.dem"));
  platform::Dialog* ps = openpage("deformed.ps", "1");
  ASSERT_NE(ps, nullptr);
  activate(kDeformation);
  click(page(kDeformation), 1287);  // Edge plot
  page(kDeformation)->control(1819)->usertype("1e30");
  click(page(kDeformation), 1140);
  ps->control(1892)->click();  // Close file: there is none any more
  stoprecording();
  EXPECT_EQ(countlines(capture.boxes(), "The deformed structure is not drawn"), 1) << capture.text();
  EXPECT_EQ(countlines(capture.boxes(), "deformed.ps is not written"), 1) << capture.text();
  EXPECT_EQ(readfile(path("deformed.ps")), old);
  const std::string journal = readfile(path("refused.dem"));
  EXPECT_EQ(countof(journal, "#vectorfield 372"), 0) << journal;
  EXPECT_EQ(countof(journal, "#postscript _1 5 \n"), 1) << journal;
  EXPECT_EQ(countof(journal, "#postscript _1 0"), 0) << journal;
  // The replay without a desktop, in the same folder: every file as the desktop left it.
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(scratch))
    if (e.is_regular_file()) files[e.path().filename().string()] = readfile(e.path().string());
  writedemo("replay.dem", std::string(kLoad) + journal.substr(journal.find('\n') + 1));
  const std::string run = "cd \"" + scratch + "\" && env -u DISPLAY QT_QPA_PLATFORM=offscreen " +
                          std::string(VORNIKA_BINARY_DIR) + "/app/vornika replay.dem >/dev/null 2>&1";
  const int status = std::system(run.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  for (const auto& [name, bytes] : files) EXPECT_EQ(readfile(path(name)), bytes) << name;
}

// The sheet: it opens on the page shown last; each page's Help opens its page; a line of a
// page id the sheet lacks prepares the command and does nothing else; without results the
// sheet opens with one message.
TEST_F(VectorfieldDemo, SheetPagesHelpAndPageIds) {
  load();
  if (HasFatalFailure()) return;
  replay("delete.dem", "#postdata $f \n");
  MessageCapture capture;
  opensheet();
  if (HasFatalFailure()) return;
  EXPECT_EQ(capture.count("There are no vector data loaded"), 1);
  activate(kLoadCase);
  vectorfieldcmd->close();
  EXPECT_EQ(dialogrunning, 0);
  runcommand(kVectorfieldCode, 0, nullptr);
  EXPECT_EQ(vectorfieldcmd->sheet->activepage(), kLoadCase);
  const char* pages[kVectorPages] = {"Vector_plot.htm",      "Deformation.htm", "Vibration.htm",
                                     "Element_select11.htm", "Load_case.htm",   "Color_bar.htm"};
  for (int index = 0; index < kVectorPages; ++index) {
    SCOPED_TRACE(index);
    resetmessages();
    activate(index);
    click(page(index), 1274);
    EXPECT_EQ(platform::lasthelpviewerpage(), std::string(":/help/en/") + pages[index]);
    EXPECT_EQ(messagewindowtext().find("No help"), std::string::npos);
  }
  load();
  if (HasFatalFailure()) return;
  replay("field.dem", "#vectorfield 375 $n \n");
  const VectorFieldState before = vectorstate;
  replay("none.dem", "#vectorfield 377 _1 1 \n");
  EXPECT_EQ(vectorstate, before);
  EXPECT_EQ(runfailures(), 0);
}

// The example demo draws arrows, the deformed plate, a vibration and the crosses of the
// principal stresses, and writes its PostScript page.
TEST_F(VectorfieldDemo, ExampleDemo) {
  play(path("vectorfield.dem"));
  EXPECT_EQ(runfailures(), 0);
  EXPECT_EQ(poststore.setcount(), 2);
  EXPECT_EQ(vectorstate.vectorkind, 7);
  const std::string ps = readfile(path("vectorfield.ps"));
  EXPECT_EQ(countof(ps, "showpage"), 1);
  EXPECT_EQ(loadcaselegend.legendtext, "Displacement of the plate");
}

}  // namespace
