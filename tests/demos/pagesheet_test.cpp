// The page's file and its sheet, driven through the PostScript dialog by control id as a
// user would and replayed from the journal the session wrote: an older file of the page's
// name is replaced only when the user agrees, and a sheet whose size or margins leave the
// images no room is refused, typed or replayed, before anything is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cpprout/commands/dispatcher.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/messages.h"
#include "cpprout/graphics/pagegeometry.h"
#include "cpprout/graphics/plotstruct.h"
#include "cpprout/graphics/postscript.h"
#include "cpprout/graphics/state.h"
#include "platform/boxes.h"
#include "platform/dialogs.h"
#include "support/demohelpers.h"
#include "support/dialoghelpers.h"
#include "support/messagecapture.h"
#include "support/pagesheets.h"
#include "support/pictureappfixture.h"
#include "support/property.h"

namespace {

namespace fs = std::filesystem;
using namespace pagesheets;

// The radio buttons of the page formats: A4 upright, A4 landscape, width and height.
constexpr int32_t kFormats[3] = {1287, 1002, 1288};
const std::string kOlder = "%!PS-Adobe-3.0\n% an older page\n";
// The plate's faces, as the plot dialog's "Plot" journals them.
const std::string kFaces = "#plotstruct _1 1 3 1.00 0 0 _2 0 0 0 0 0 0 _3 1 1 1 _4 m_elem \n";

class PageFileDemo : public PictureAppFixture {
 protected:
  void SetUp() override {
    PictureAppFixture::SetUp();
    if (HasFatalFailure()) return;
    fs::copy_file(std::string(VORNIKA_SOURCE_DIR) + "/examples/plate.fes", path("plate.fes"));
    play(writedemo("load.dem", "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./plate \n" + kFaces));
  }
  void TearDown() override {
    platform::clearheadlessanswers();
    platform::clearqueueddialoganswers();
    PictureAppFixture::TearDown();
  }
  std::string path(const std::string& name) const { return scratch + "/" + name; }
  // The PostScript dialog as the menu opens it, without the date (a replay would differ in
  // it); null (a failed test) when it did not open.
  platform::Dialog* opendialog() {
    runcommand(73, 0, nullptr);
    if (postscriptcmd == nullptr || !postscriptcmd->dialog) {
      ADD_FAILURE() << "the PostScript dialog did not open";
      return nullptr;
    }
    platform::Dialog* d = postscriptcmd->dialog.get();
    d->control(1889)->setcheck(0);
    return d;
  }
  // The plate's faces through the plot dialog's "Plot of surfaces".
  static void plotfaces() {
    runcommand(10, 0, nullptr);
    ASSERT_TRUE(plotstructcmd != nullptr && plotstructcmd->dialog);
    click(plotstructcmd->dialog.get(), 1042);
    click(plotstructcmd->dialog.get(), 1);
  }
  void older(const std::string& name) { std::ofstream(path(name)) << kOlder; }
  // The questions the boxes put up.
  static int questions(const MessageCapture& c, const std::string& file) {
    return countlines(c.boxes(), file + " already exists.\r\nDo you want to replace it?");
  }
};

// "New file title", the user says No to the file dialog's question and leaves it (Escape),
// then "Open file" under the name the dialog still shows (the project title's page): the
// question comes, No writes nothing and says so, a plot goes to the window and "Close file"
// closes nothing. Yes then writes the page. The journal holds only the open the user agreed
// to: its replay (where questions answer yes) writes the same page over the older file, as
// the desktop did, and a headless run of it ends with status 0.
TEST_F(PageFileDemo, AFileTheUserDeclinedToReplaceIsNeverWritten) {
  older("plate.ps");
  platform::Dialog* d = opendialog();
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(postscriptcmd->filepath, path("plate.ps"));
  startrecording(path("declined.dem"));
  platform::DialogAnswer escape;
  escape.accept = false;
  platform::queuedialoganswer(escape);
  d->control(1017)->click();  // "New file title": left without a name
  {
    MessageCapture capture;
    clearrunfailures();
    platform::queueheadlessanswer(platform::answerno);
    d->control(1)->click();  // "Open file"
    EXPECT_EQ(questions(capture, path("plate.ps")), 1) << capture.text();
    EXPECT_EQ(capture.count(path("plate.ps") + " already exists and is kept: no page is written"), 1) << capture.text();
    EXPECT_EQ(runfailures(), 0);
  }
  EXPECT_EQ(postscriptcmd->output, nullptr);
  EXPECT_EQ(postscriptmode, 0);
  EXPECT_TRUE(d->control(1)->isenabled());
  plotfaces();
  d->callbacks().command(1892);  // "Close file", as the user pressed it
  EXPECT_EQ(readfile(path("plate.ps")), kOlder);
  // A second "Open file" asks again: Yes.
  {
    MessageCapture capture;
    platform::queueheadlessanswer(platform::answeryes);
    d->control(1)->click();
    EXPECT_EQ(questions(capture, path("plate.ps")), 1) << capture.text();
  }
  ASSERT_EQ(postscriptmode, 1);
  plotfaces();
  d->control(1892)->click();
  stoprecording();
  const std::string page = undatedpostscript(readfile(path("plate.ps")));
  ASSERT_NE(page.find("c fill\n"), std::string::npos) << page;
  const std::string journal = readfile(path("declined.dem"));
  EXPECT_EQ(countof(journal, "#postscript _1 1 "), 1) << journal;
  EXPECT_EQ(countof(journal, "#postscript _1 0 \n"), 1) << journal;
  // The replay, in process and headless, over the older file.
  older("plate.ps");
  resetpostscript();
  clearrunfailures();
  play(path("declined.dem"));
  EXPECT_EQ(runfailures(), 0);
  EXPECT_EQ(undatedpostscript(readfile(path("plate.ps"))), page);
  older("plate.ps");
  writedemo("headless.dem", "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./plate \n" + kFaces +
                                journal.substr(journal.find('\n') + 1));
  EXPECT_EQ(playheadless(scratch, "headless.dem"), 0) << readfile(path("err.txt"));
  EXPECT_EQ(undatedpostscript(readfile(path("plate.ps"))), page);
}

// The file dialog asks before the name chosen replaces a file: "Open file" writes that name
// without a second question, once; a later page of the name is asked about again. A name
// the dialog did not ask about (chosen as "other.eps", written as "other.ps") is asked about.
TEST_F(PageFileDemo, TheNameTheFileDialogAskedAboutIsAskedOnce) {
  older("chosen.ps");
  older("other.ps");
  platform::Dialog* d = opendialog();
  ASSERT_NE(d, nullptr);
  queuepath(path("chosen.ps"));
  d->control(1017)->click();
  {
    MessageCapture capture;
    d->control(1)->click();
    EXPECT_EQ(questions(capture, path("chosen.ps")), 0) << capture.text();
  }
  ASSERT_EQ(postscriptmode, 1);
  d->control(1892)->click();
  const std::string first = readfile(path("chosen.ps"));
  EXPECT_NE(first, kOlder);
  {
    MessageCapture capture;
    platform::queueheadlessanswer(platform::answerno);
    d->control(1)->click();
    EXPECT_EQ(questions(capture, path("chosen.ps")), 1) << capture.text();
  }
  EXPECT_EQ(postscriptmode, 0);
  EXPECT_EQ(readfile(path("chosen.ps")), first);
  queuepath(path("other.eps"));
  d->control(1017)->click();
  ASSERT_EQ(postscriptcmd->filepath, path("other.ps"));
  {
    MessageCapture capture;
    platform::queueheadlessanswer(platform::answerno);
    d->control(1)->click();
    EXPECT_EQ(questions(capture, path("other.ps")), 1) << capture.text();
  }
  EXPECT_EQ(postscriptmode, 0);
  EXPECT_EQ(readfile(path("other.ps")), kOlder);
}

// A journal line of the page set-up as the desktop writes it: count, format, the first
// image, the file, frame and title on, the rest off, the border and the page size.
std::string openline(int32_t count, int32_t format, const std::string& file, const std::string& border,
                     const std::string& size, bool title = true) {
  return "#postscript _1 1 _2 " + std::to_string(count) + " " + std::to_string(format) + " 1 _3 " + file + " _4 1 " +
         (title ? "1" : "0") + " 0 0 0 0 0 0 _5 " + (border.empty() ? "" : encodejournalword(border) + " ") + "_6 " +
         (size.empty() ? "" : encodejournalword(size) + " ") + "_7 \n";
}

// Sheets that leave the images no room, typed into the dialog and replayed: refused with a
// message that names what is wrong, nothing written (an older file of the name stays),
// nothing changed (a page already open stays open and takes the plots), no journal line; a
// headless replay says it on standard error and ends with status 1. (The default sheet with
// margins of 15 cm was written as a success, its frame from x 425 to 170 and the picture
// mirrored; margins of 1e20 cm made every coordinate -2147483648.)
TEST_F(PageFileDemo, SheetsWithoutRoomAreRefusedTypedAndReplayed) {
  struct Case {
    const char* border;
    int32_t format;
    const char* size;
    int32_t count;
    const char* said;
  };
  const Case cases[] = {
      {"15 15 15 15", 0, "", 1, "left and right margins leave nothing of the sheet's width of 210 mm"},
      {"1e20 1e20 1e20 1e20", 0, "", 1, "left and right margins leave nothing"},
      {"1.5 0.5 1e20 1", 1, "", 1, "top and bottom margins leave nothing of the sheet's height of 210 mm"},
      // Three rows of images need 14 mm: 297 - 142 - 142 leaves 13.
      {"1.5 0.5 14.2 14.2", 0, "", 6, "leave 13 mm of the sheet's height of 297 mm, and 6 images need at least 14 mm"},
      // Two columns need 6 mm: 210 - 103 - 103 leaves 4.
      {"10.3 10.3 1 1", 0, "", 4, "leave 4 mm of the sheet's width of 210 mm, and 4 images need at least 6 mm"},
      {"", 2, "0 29.7", 1, "Page size \"0 29.7\" refused"},
      {"", 2, "-21 29.7", 1, "Page size \"-21 29.7\" refused"},
      {"", 2, "508.1 10", 1, "Page size \"508.1 10\" refused"},
      {"", 2, "1e20 1e20", 1, "Page size \"1e20 1e20\" refused"},
      {"", 2, "21", 1, "Page size \"21\" refused"},
      {"1.5 0.5 1 1 2", 0, "", 1, "Border takes at most 4 numbers, but \"1.5 0.5 1 1 2\" holds 5"},
      {"", 2, "21 29.7 1", 1, "Page size takes at most 2 numbers, but \"21 29.7 1\" holds 3"},
  };
  platform::Dialog* d = opendialog();
  ASSERT_NE(d, nullptr);
  // A page open beside: a refused set-up leaves it open, taking the plots.
  postscriptcmd->filepath = path("open.ps");
  d->control(1)->click();
  ASSERT_EQ(postscriptmode, 1);
  d->control(1894)->click();
  d->control(1894)->click();  // on again: "Open file" is enabled
  std::FILE* const open = postscriptcmd->output;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.border) + " / " + c.size);
    older("bad.ps");
    postscriptcmd->filepath = path("bad.ps");
    for (int k = 0; k < 3; ++k) d->control(kFormats[k])->setcheck(k == c.format ? 1 : 0);
    d->control(1000)->usertype(c.size);
    d->control(1240)->usertype(c.border);
    d->control(1534)->usertype(std::to_string(c.count));
    startrecording(path("typed.dem"));
    MessageCapture capture;
    clearrunfailures();
    d->control(1)->click();
    stoprecording();
    EXPECT_EQ(runfailures(), 1);
    EXPECT_EQ(capture.count(c.said), 1) << capture.text();
    EXPECT_EQ(capture.count("no page is written"), 1) << capture.text();
    EXPECT_EQ(postscriptcmd->output, open);
    EXPECT_EQ(postscriptmode, 1);
    EXPECT_EQ(countof(readfile(path("typed.dem")), "#postscript"), 0) << readfile(path("typed.dem"));
    EXPECT_EQ(readfile(path("bad.ps")), kOlder);
    // Replayed headless.
    writedemo("bad.dem", "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./plate \n" +
                             openline(c.count, c.format, "./bad.ps", c.border, c.size) + kFaces + "#postscript _1 0 \n");
    EXPECT_EQ(playheadless(scratch, "bad.dem"), 1);
    const std::string err = readfile(path("err.txt"));
    EXPECT_EQ(countof(err, c.said), 1) << err;
    EXPECT_EQ(readfile(path("bad.ps")), kOlder);
  }
  d->control(1892)->click();
  const std::string page = readfile(path("open.ps"));
  EXPECT_EQ(countof(page, "grestore\ngsave\n"), 1) << page;
}

// Borders longer than the field once held (29 characters) are taken whole, typed and
// replayed: the field cut them behind their third margin, which then counted as 0, and laid
// out a sheet of other margins, or took one that leaves no room. (Shrunk cases of the
// property below.)
TEST_F(PageFileDemo, LongBordersAreTakenWhole) {
  struct Case {
    const char* border;
    int32_t bottom;  // mm; 0: refused
  };
  const Case cases[] = {{"20400e-3 -20.000 28.700 400e-3", 4}, {"20400e-3 0.010 29100e-3 10000e-3", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.border);
    for (const bool typed : {true, false}) {
      fs::remove(path("long.ps"));
      resetpostscript();
      clearrunfailures();
      {
        MessageCapture quiet;
        if (typed) {
          platform::Dialog* d = opendialog();
          ASSERT_NE(d, nullptr);
          postscriptcmd->filepath = path("long.ps");
          d->control(1193)->setcheck(0);
          d->control(1240)->usertype(c.border);
          d->control(1)->click();
        } else {
          play(writedemo("long.dem", "#demovers 60\n" + openline(1, 0, "./long.ps", c.border, "", false)));
        }
      }
      ASSERT_NE(postscriptcmd, nullptr);
      if (c.bottom == 0) {
        EXPECT_EQ(runfailures(), 1);
        EXPECT_EQ(postscriptcmd->output, nullptr);
        continue;
      }
      ASSERT_TRUE(postscriptcmd->sheet.has_value());
      EXPECT_EQ(postscriptcmd->sheet->margin(3), c.bottom);
      EXPECT_EQ(postscriptcmd->sheet->image(1).y0, c.bottom);
      postscriptcmd->psclose();
    }
  }
}

// --- Generated sheets ------------------------------------------------------------------------

// What the page's prologue draws before its first image: the frames, each a closed path
// of four points ("n x y m", "x y l" ...), and the first image's set-up.
struct WrittenSheet {
  std::vector<std::vector<std::pair<double, double>>> frames;
  double tx = 0, ty = 0, scale = 0;
};
WrittenSheet readsheet(const std::string& page) {
  WrittenSheet s;
  const size_t first = page.find("grestore\ngsave\n");
  std::istringstream in(page.substr(0, first));
  std::vector<double> numbers;
  for (std::string word; in >> word;) {
    if (word == "n") {
      s.frames.emplace_back();
    } else if ((word == "m" || word == "l") && numbers.size() >= 2 && !s.frames.empty()) {
      s.frames.back().push_back({numbers[numbers.size() - 2], numbers.back()});
    } else {
      std::istringstream number(word);
      double v = 0;
      if (number >> v && number.eof()) {
        numbers.push_back(v);
        continue;
      }
    }
    numbers.clear();
  }
  if (first != std::string::npos)
    std::sscanf(page.c_str() + first, "grestore\ngsave\n%lf %lf translate \n%lf", &s.tx, &s.ty, &s.scale);
  return s;
}

// Generated sheets typed into the dialog: every sheet the test's own layout gives room is
// written with its frames where that layout puts them, inside the sheet and none turned
// inside out, the picture not mirrored and wholly inside the first frame, and its journal
// line replays to the same page; every other sheet is refused, writes nothing and no line,
// and its line replayed is refused as well.
TEST_F(PageFileDemo, GeneratedSheetsAreLaidOutInsideOrRefused) {
  ASSERT_NE(opendialog(), nullptr);
  const int32_t gw = glwidth, gh = glheight;
  ASSERT_GT(gw, 0);
  property::check(
      sheetcases(),
      [&](const SheetCase& c) {
        const std::string border = c.border(), sizetext = c.sizetext();
        RC_TAG(c.expected ? "laid out" : "refused");
        fs::remove(path("gen.ps"));
        // The dialog as the menu opens it (a replay before left the command in its replay mode).
        platform::Dialog* d = opendialog();
        RC_ASSERT(d != nullptr);
        postscriptcmd->filepath = path("gen.ps");
        for (int k = 0; k < 3; ++k) d->control(kFormats[k])->setcheck(k == c.format ? 1 : 0);
        d->control(1000)->usertype(sizetext);
        d->control(1240)->usertype(border);
        d->control(1534)->usertype(std::to_string(c.count));
        d->control(1193)->setcheck(c.title ? 1 : 0);
        startrecording(path("gen.dem"));
        clearrunfailures();
        std::string said;
        {
          MessageCapture capture;
          d->control(1)->click();
          if (postscriptcmd->output != nullptr) d->control(1892)->click();
          said = capture.text();
        }
        stoprecording();
        RC_LOG() << said;
        const std::string journal = readfile(path("gen.dem"));
        if (!c.expected) {
          RC_ASSERT(!fs::exists(path("gen.ps")));
          RC_ASSERT(runfailures() >= 1);
          RC_ASSERT(countof(journal, "#postscript") == 0);
          // The line replayed is refused too.
          writedemo("genline.dem", "#demovers 60\n" + openline(c.count, c.format, "./gen.ps", border, sizetext, c.title) +
                                       "#postscript _1 0 \n");
          clearrunfailures();
          {
            MessageCapture quiet;
            play(path("genline.dem"));
          }
          RC_ASSERT(runfailures() >= 1);
          RC_ASSERT(!fs::exists(path("gen.ps")));
          return;
        }
        RC_ASSERT(runfailures() == 0);
        const std::string page = readfile(path("gen.ps"));
        const WrittenSheet s = readsheet(page);
        RC_ASSERT(s.frames.size() == static_cast<size_t>(c.count));
        const int64_t wp = points(c.w), hp = points(c.h);
        for (int32_t k = 0; k < c.count; ++k) {
          const PsRect& r = (*c.expected)[static_cast<size_t>(k)];
          const std::vector<std::pair<double, double>> want = {
              {points(r.x0), points(r.y0)}, {points(r.x1), points(r.y0)}, {points(r.x1), points(r.y1)}, {points(r.x0), points(r.y1)}};
          RC_ASSERT(s.frames[static_cast<size_t>(k)] == want);
          // Inside the sheet, not turned inside out.
          RC_ASSERT(want[0].first >= 0 && want[2].first <= static_cast<double>(wp) && want[0].first < want[2].first);
          RC_ASSERT(want[0].second >= 0 && want[2].second <= static_cast<double>(hp) && want[0].second < want[2].second);
        }
        // The picture: not mirrored, wholly inside the first frame.
        const auto& f = s.frames[0];
        RC_ASSERT(s.scale > 0.0);
        RC_ASSERT(s.tx >= f[0].first && s.ty >= f[0].second);
        RC_ASSERT(s.tx + gw * s.scale <= f[2].first + 1e-9 && s.ty + gh * s.scale <= f[2].second + 1e-9);
        // Its journal replays to the same page.
        RC_ASSERT(countof(journal, "#postscript _1 1 ") == 1);
        fs::remove(path("gen.ps"));
        clearrunfailures();
        play(path("gen.dem"));
        RC_ASSERT(runfailures() == 0);
        RC_ASSERT(undatedpostscript(readfile(path("gen.ps"))) == undatedpostscript(page));
      },
      80);
}

}  // namespace
