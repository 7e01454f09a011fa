// The lines of the graphics commands with a value more or less in a group, or a group their
// action does not write: each is refused naming the group (or the field) and both counts,
// fails the run and changes nothing the command keeps (background, palette, texts, light,
// plot settings, legend, view, pages). The typed fields whose counts are
// fixed refuse what the lines refuse, with the same message.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "cpprout/commands/dispatcher.h"
#include "cpprout/framework/journal.h"
#include "cpprout/graphics/displaytext.h"
#include "cpprout/graphics/lightsource.h"
#include "cpprout/graphics/plotnum.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/plotstruct.h"
#include "cpprout/graphics/postcolor.h"
#include "cpprout/graphics/postscript.h"
#include "cpprout/graphics/services.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/view.h"
#include "cpprout/graphics/viewcmd.h"
#include "cpprout/model/structure.h"
#include "mfcrout/glwindow.h"
#include "platform/dialogs.h"
#include "support/appfixture.h"
#include "support/demohelpers.h"
#include "support/dialoghelpers.h"
#include "support/linejudge.h"
#include "support/messagecapture.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

namespace {

// Fixture for both tests. SetUp replays a demo that gives the plot, one text and the node and
// element numbers known values; state() writes all that the commands keep into one string, and a
// refused line or field passes when that string is the same before and after it.
class GraphicsLines : public AppFixture {
 protected:
  // The view command and the graphics window are reset before the base fixture starts the program
  // and again in TearDown, so no camera or window from another test reaches the state() compared
  // here.
  void SetUp() override {
    resetviewcommand();
    destroygraphicswindow();
    AppFixture::SetUp();
    // A fatal assertion in the base SetUp only leaves that function. Without this test the copy
    // and the replay would go on in a fixture that is only half set up.
    if (HasFatalFailure()) return;
    installgraphicshooks();
    fs::copy_file(std::string(VORNIKA_SOURCE_DIR) + "/examples/plate.fes", scratch + "/plate.fes");
    // These values differ from those in the cases below, for example "#plotnum _1 1 1 0.7" here
    // against "_1 5 2 0.5" there, so a refused line that was taken even in part shows up in
    // state().
    replay("load.dem",
           "#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./plate \n"
           "#plotstruct _1 0 1 1.00 0 0 _2 0 0 0 0 0 0 _3 2 2 1 _4 m_elem \n"
           "#displaytext $t _1 1 0 2 1 _2 10 10 0 _3 \n one \n#plotnum _1 1 1 0.7 \n");
    // Guards the comparison itself: had the demo not loaded its four elements or not made its
    // text, the refused lines would have little to damage and "unchanged" would prove little.
    ASSERT_EQ(festruct.elemcount, 4);
    ASSERT_EQ(textlist.size(), 1u);
  }
  // Dialog answers still queued are dropped last, so that they can not answer a question in the
  // next test.
  void TearDown() override {
    AppFixture::TearDown();
    resetviewcommand();
    destroygraphicswindow();
    platform::clearqueueddialoganswers();
  }
  // The version line goes in front here, so callers pass only the command lines. A line may hold
  // line breaks of its own, as #displaytext does for the text after _3.
  void replay(const std::string& name, const std::string& lines) { play(writedemo(name, "#demovers 60\n" + lines)); }
  // Both lambdas hold a pointer to the fixture, so the judge can be used only while the fixture
  // lives.
  const LineJudge judge{.replay = [this](const std::string& lines) { replay("case.dem", lines); },
                        .unchanged = watching([this] { return state(); })};

  // What the graphics commands keep, as one text to compare.
  std::string state() const {
    // A setting is watched only if it is printed here: a new field that a graphics command keeps
    // must be added, or a refused line could change it unnoticed. Numbers are compared as printed,
    // with the stream's default of six significant digits.
    std::ostringstream o;
    // The palette as a sum weighted by place: any entry changed changes it.
    uint64_t palette = 0;
    // The order of the entries counts too: 1 followed by 2 gives 1 * 1000003 + 2 = 1000005, while
    // 2 followed by 1 gives 2000007, so two swapped colours are noticed.
    for (int32_t k = 0; k < 256; ++k)
      for (int32_t c = 0; c < 3; ++c) palette = palette * 1000003u + colourtable[k][c];
    o << "background " << backgroundcolour << "\npalette " << palette;
    o << "\ntexts";
    // Each text adds its own piece, so a text added or removed changes the result as surely as an
    // edited one.
    for (const GraphicText& t : textlist)
      o << ' ' << t.groupid << ':' << t.active << ':' << t.coordmode << ':' << t.fontslot << ':' << t.pos[0] << ','
        << t.pos[1] << ',' << t.pos[2] << ':' << t.text;
    o << "\nlight " << lightposition[0] << ' ' << lightposition[1] << ' ' << lightposition[2] << ' '
      << lightposition[3] << ' ' << normalsmode << ' ' << colorson;
    const PlotParams& p = plotparams;
    o << "\nplot " << p.style << ' ' << p.colorindex << ' ' << p.shrink << ' ' << p.elemlayer << ' ' << p.nosmoothing
      << ' ' << p.edgeangle << ' ' << p.linestyle << ' ' << p.linewidth << ' ' << p.colormode << ' ' << p.pointsize
      << ' ' << plotlistname(p);
    // Without a command object the line is left out. One created or removed by a refused line
    // therefore also counts as a change.
    if (plotnumcmd) o << "\nids " << plotnumcmd->font << ' ' << plotnumcmd->length;
    o << "\nlegend " << legendposition[0] << ' ' << legendposition[1] << ' ' << legendposition[2];
    // The pointer is followed without a test for null, so state() may be called only when there is
    // a current view.
    const ViewRecord& v = *currentview;
    o << "\nview " << v.target[0] << ' ' << v.target[1] << ' ' << v.target[2] << ' ' << v.up[0] << ' ' << v.up[1] << ' '
      << v.up[2] << ' ' << v.distance << ' ' << v.phi << ' ' << v.psi << ' ' << v.zoom << ' ' << v.axiscase << ' '
      << v.rot[0] << ' ' << v.rot[1] << ' ' << v.rot[2] << ' ' << v.scale << ' ' << v.refscale << ' ' << v.projection;
    // The #postscript cases name ./x.ps, so a refused one that had already created its page file
    // is caught here, even if the mode was put back.
    o << "\npage " << postscriptmode << ' ' << fs::exists(scratch + "/x.ps");
    return o.str();
  }
};

TEST_F(GraphicsLines, ALineWithAValueMoreOrLessOrAStrayGroupIsRefusedAndChangesNothing) {
  // Blanks separate the values of a group and commas the numbers inside one value, which gives two
  // kinds of message. In "#lightsource _1 1 0 _2 1,2,3,1,5" group _2 holds one value, so the group
  // count passes and the field itself is refused: 5 numbers where 4 are allowed. "#defcolor $h _1
  // 1 3 2 2 9" fails earlier, with 5 values in a group of 4.
  const struct {
    const char* line;
    const char* said;  // null: a sound line, which changes what the refused ones leave
  } cases[] = {
      {"#defcolor $h _1 1 3 2 2 9 ", "group _1 holds 5 values, but takes 4"},
      {"#defcolor $h _1 1 3 2 ", "group _1 holds 3 values, but takes 4"},
      {"#defcolor $h _1 1 3 2 2 _2 1 ", "group _2 is no group of this line"},
      {"#displaytext $a 1 2 ", "the words before the first group (group ID) holds 2 values, but takes 1"},
      {"#displaytext $c 1 0 1 ", "(group ID, active) holds 3 values, but takes 2"},
      {"#displaytext $t _1 5 0 2 _2 10 10 0 _3 \n five ", "group _1 holds 3 values, but takes 4"},
      {"#displaytext $t _1 5 0 2 1 _2 10 10 0 0 _3 \n five ", "group _2 (position) holds 4 values, but takes 3"},
      {"#displaytext $e _1 3 ", "group _1 is no group of this line"},
      {"#lightsource _1 1 0 0 _2 1,2,3 ", "group _1 holds 3 values, but takes 2"},
      {"#lightsource _1 1 _2 1,2,3 ", "group _1 holds 1 values, but takes 2"},
      {"#lightsource _1 1 0 _2 1,2,3,1,5 ", "Light position takes at most 4 numbers, but \"1,2,3,1,5\" holds 5"},
      {"#lightsource _1 1 0 _2 1,2,3 _3 4 ", "group _3 is no group of this line"},
      {"#plotnum _1 5 2 0.5 3 ", "group _1 holds 4 values, but takes 3"},
      {"#plotnum _1 5 2 ", "group _1 holds 2 values, but takes 3"},
      {"#plotnum _1 5 2 0.5 _2 1 ", "group _2 is no group of this line"},
      {"#plotstruct _1 2 1 0.5 0 0 0 _2 0 0 30 0 0 0 _3 2 2 0 _4 m_elem ", "group _1 holds 6 values, but takes 5"},
      {"#plotstruct _1 2 1 0.5 0 0 _2 0 0 30 0 0 _3 2 2 0 _4 m_elem ", "group _2 holds 5 values, but takes 6"},
      {"#plotstruct _1 2 1 0.5 0 0 _2 0 0 30 0 0 0 _3 2 2 0 _4 m_elem other ",
       "group _4 (list name) holds 2 values, but takes 1"},
      {"#plotstruct _1 2 1 0.5 0 0 _2 0 0 30 0 0 0 _3 2 2 0 _4 m_elem _5 0 0 1 ",
       "group _5 holds 3 values, but takes 4"},
      {"#plotstruct _1 2 1 0.5 0 0 _6 1 ", "group _6 is no group of this line"},
      {"#plotstruct $l _1 2 1 0.5 0 0 ", "group _1 is no group of this line"},
      {"#postcolor _1 1 0 0 _2 2,20 _3 5,255,0,0 _4 2,10,50 ", "group _1 holds 3 values, but takes 2"},
      {"#postcolor _1 1 0 _2 2,20 _3 5,255,0,0,7 _4 2,10,50 ",
       "Parameters ixf, r, g, b takes 4 numbers, but \"5,255,0,0,7\" holds 5"},
      {"#postcolor _1 1 0 _2 2,20 _3 5,255,0 _4 2,10,50 ",
       "Parameters ixf, r, g, b takes 4 numbers, but \"5,255,0\" holds 3"},
      {"#postcolor _1 2 0 _2 2,20 _3 30 _4 2,10,50 ",
       "Parameters ixc1, m, bmin, bmax takes 2 to 4 numbers, but \"30\" holds 1"},
      {"#postcolor _1 1 0 _2 2,20,3 _3 5,255,0,0 _4 2,10,50 ",
       "Indices ixc1, m takes 2 numbers, but \"2,20,3\" holds 3"},
      {"#postcolor _1 4 0 _2 2,20 _3 100,50 _4 2,10,50,4 ",
       "Position x,y,h takes at most 3 numbers, but \"2,10,50,4\" holds 4"},
      {"#postcolor _1 4 0 _2 2,20 _3 100,50 _4 2,10,50 _5 1 ", "group _5 is no group of this line"},
      {"#postscript _1 1 _2 1 0 1 1 _3 ./x.ps ", "group _2 holds 4 values, but takes 2 or 3"},
      {"#postscript _1 1 _2 1 0 1 _3 ./x.ps _4 0 0 0 0 2 0 0 ", "group _4 holds 7 values, but takes 8"},
      {"#postscript _1 1 _2 1 0 1 _3 ./x.ps ./y.ps ", "group _3 (a file name) holds 2 values, but takes 1"},
      {"#postscript _1 1 1 _2 1 0 1 _3 ./x.ps ", "group _1 holds 2 values, but takes 1"},
      {"#postscript _1 3 ", "group _2 is missing"},
      {"#postscript _1 0 _2 1 ", "group _2 is no group of this line"},
      {"#kamera $s _1 20 10 10 10 _2 270 45 100 ", "group _1 holds 4 values, but takes 3"},
      {"#kamera $s _1 20 10 _2 270 45 100 ", "group _1 holds 2 values, but takes 3"},
      {"#kamera $p _1 10 10 10 _2 180 30 60 _3 1 0.0 250.0 ", "group _3 holds 3 values, but takes 4"},
      {"#kamera $p _1 10 10 10 _2 180 30 60 _3 1 0.0 250.0 0,0,1,0 ",
       "Up vector takes at most 3 numbers, but \"0,0,1,0\" holds 4"},
      {"#kamera $m _4 30 60 90 ", "group _4 holds 3 values, but takes 2"},
      {"#kamera $s _1 20 10 10 _2 270 45 100 _3 1 0.0 250.0 _ ", "group _3 is no group of this line"},
      {"#drehung $s _1 10 10 10 _2 120 90 60 ", "group _1 holds 3 values, but takes 4"},
      {"#drehung $s _1 10 10 10 15 _2 120 90 60 30 ", "group _2 holds 4 values, but takes 3"},
      {"#drehung $x 4 5 ", "the words before the first group (view plane) holds 2 values, but takes 1"},
      {"#drehung $m _4 30 -25 ", "group _4 holds 2 values, but takes 3"},
      {"#drehung $p _1 10 10 10 15 _2 90 90 90 _3 1 1 ", "group _3 holds 2 values, but takes 3"},
      {"#drehung $m _4 30 -25 10 _1 10 10 10 15 ", "group _1 is no group of this line"},
      {"#defcolor $h _1 1 3 2 2 ", nullptr},
      {"#displaytext $t _1 5 0 2 1 _2 10 10 0 _3 \n five ", nullptr},
      {"#lightsource _1 1 0 _2 1,2,3,1 ", nullptr},
      {"#plotnum _1 5 2 0.5 ", nullptr},
      {"#plotstruct _1 2 1 0.5 0 0 _2 0 0 30 0 0 0 _3 2 2 0 _4 m_elem ", nullptr},
      {"#postcolor _1 1 0 _2 2,20 _3 5,255,0,0 _4 2,10,50 ", nullptr},
      {"#kamera $s _1 20 10 10 _2 270 45 100 ", nullptr},
      {"#drehung $x 4 ", nullptr},
      {"#postscript _1 1 _2 1 0 1 _3 ./x.ps _4 0 0 0 0 2 0 0 0 ", nullptr},
  };
  // All cases run in one program without a new SetUp between them, so what a sound line changes
  // stays for the next case. The refused lines come first and meet the state from SetUp. The sound
  // lines, one for each of the nine commands, then show that state() does notice the work of that
  // command.
  for (const auto& c : cases) judge(c.line, c.said);
}

// Typed, the fields of a fixed count refuse what their lines refuse: the light position, a
// graphic text's position, the formula's parameters, the indices and the legend's place of
// the palette, the up vector and the eye point of the camera.
TEST_F(GraphicsLines, TypedFieldsOfAFixedCountRefuseTheirCounts) {
  // Taken once, before the first dialog opens, and compared only at the end, so opening and
  // leaving the dialogs must not change anything either.
  const std::string before = state();
  MessageCapture capture;
  runcommand(11, 0, nullptr);
  platform::Dialog* light = lightsourcecmd->dialog.get();
  // Five numbers where at most four fit. The refusal must leave the dialog open, since the click
  // on control 2 below still uses the same pointer.
  settextof(light, 1500, "1 2 3 1 5");
  click(light, 1);
  EXPECT_EQ(capture.count("Light position takes at most 4 numbers, but \"1 2 3 1 5\" holds 5"), 1) << capture.text();
  click(light, 2);

  runcommand(39, 0, nullptr);
  platform::Dialog* texts = displaytextcmd->dialog.get();
  // The text is filled in as well, so if the position were accepted, "two" would join the text
  // list and the comparison at the end would fail.
  settextof(texts, 1527, "two");
  settextof(texts, 1528, "10 10 0 5");
  click(texts, 1017);
  EXPECT_EQ(capture.count("Position (x,y,z) takes at most 3 numbers, but \"10 10 0 5\" holds 4"), 1) << capture.text();
  click(texts, 2);

  runcommand(59, 0, nullptr);
  platform::Dialog* colours = postcolorcmd->dialog.get();
  // Three refusals in one dialog. Each field gets a fitting count again before the next is
  // spoiled, so each press meets one wrong field: 3 of 4 parameters, then 4 numbers where at most
  // 3 fit, then 1 of 2 indices. A field left wrong could raise its message again and spoil the
  // counts of exactly 1.
  settextof(colours, 1249, "5 255 0");
  click(colours, 1);
  settextof(colours, 1249, "5 255 0 0");
  settextof(colours, 1522, "2 10 50 7");
  click(colours, 1);
  settextof(colours, 1522, "2 10 50");
  settextof(colours, 1517, "2");
  click(colours, 1);
  EXPECT_EQ(capture.count("Parameters ixf, r, g, b takes 4 numbers, but \"5 255 0\" holds 3"), 1) << capture.text();
  EXPECT_EQ(capture.count("Position x,y,h takes at most 3 numbers, but \"2 10 50 7\" holds 4"), 1) << capture.text();
  EXPECT_EQ(capture.count("Indices ixc1, m takes 2 numbers, but \"2\" holds 1"), 1) << capture.text();
  click(colours, 2);

  // The camera fields are on the first page of a sheet, so the page is fetched from the sheet
  // rather than from a dialog of the command.
  runcommand(58, 1, nullptr);
  platform::Dialog* camera = viewcmd->sheet->page(0);
  settextof(camera, 1416, "0 0 1 0");
  click(camera, 1);
  // The up vector is made valid again before the eye point is tried through its own button, so
  // that its message is counted once. The eye point needs exactly 3 numbers, so here too few are
  // refused, whereas the up vector above had too many.
  settextof(camera, 1416, "0 0 1");
  settextof(camera, 1693, "1 2");
  click(camera, 2064);
  EXPECT_EQ(capture.count("Up vector takes at most 3 numbers, but \"0 0 1 0\" holds 4"), 1) << capture.text();
  EXPECT_EQ(capture.count("Eye point takes 3 numbers, but \"1 2\" holds 2"), 1) << capture.text();
  // One comparison covers all four dialogs: a value taken from any of the refused fields into what
  // state() prints would show here.
  EXPECT_EQ(state(), before);
}

}  // namespace
