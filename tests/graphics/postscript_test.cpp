// PostScript output: the operator text of each primitive, the sheet layout and page set-up,
// the dialog driven by control id, face ordering, printing, and Ghostscript rendering
// every file written.
#include <gtest/gtest.h>

#include <vector>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "cpprout/commands/dispatcher.h"
#include "cpprout/graphics/services.h"
#include "cpprout/framework/shellseams.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/colorbar.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/graphics/postscript.h"
#include "cpprout/graphics/psprimitives.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/viewcmd.h"
#include "platform/dialogs.h"
#include "support/files.h"
#include "support/graphicsfixture.h"
#include "support/hookprobe.h"
#include "support/noboxes.h"
#include "support/pagesheets.h"
#include "support/property.h"
#include "support/pscapture.h"

namespace {

using vktest::GraphicsFixture;
namespace fs = std::filesystem;

bool havegs() { return std::system("command -v gs >/dev/null 2>&1") == 0; }

// Renders the file with Ghostscript; true when it reports no error.
bool renders(const std::string& p) {
  const std::string cmd = "gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=nullpage '" + p + "' >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

class PostscriptTest : public GraphicsFixture {
 protected:
  void SetUp() override {
    GraphicsFixture::SetUp();
    if (HasFatalFailure()) return;
    resetpostscript();
    resetgraphictexts();
    installgraphicshooks();
    installlibraryhooks();  // as the program fills them at start-up
    dir = fs::temp_directory_path() / ("vk_ps_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    backgroundcolour = 1;
  }
  void TearDown() override {
    closecapture();
    resetpostscript();
    resetgraphictexts();
    postscriptmode = 0;
    fs::remove_all(dir);
    GraphicsFixture::TearDown();
  }
  std::string path(const char* name) const { return (dir / name).string(); }

  // An open output stream without the dialog, for the primitives.
  void capture() { ps.open(); }
  // What the primitives wrote since the last call.
  std::string taken() { return ps.taken(); }
  void closecapture() { ps.close(); }
  fs::path dir;
  vktest::PostscriptCapture ps;
};

TEST_F(PostscriptTest, ColourOperators) {
  capture();
  const uint8_t saved[3][3] = {{colourtable[20][0], colourtable[20][1], colourtable[20][2]},
                               {colourtable[21][0], colourtable[21][1], colourtable[21][2]},
                               {colourtable[22][0], colourtable[22][1], colourtable[22][2]}};
  auto set = [](int i, uint8_t r, uint8_t g, uint8_t b) {
    colourtable[i][0] = r;
    colourtable[i][1] = g;
    colourtable[i][2] = b;
  };
  set(20, 200, 201, 199);
  set(21, 255, 0, 0);
  set(22, 0, 0, 0);
  pscolor(20);
  pscolor(20);
  EXPECT_EQ(taken(), "0.78 sg ");  // one operator for two calls
  pscolor(21);
  EXPECT_EQ(taken(), "1.00 0.00 0.00 rgb ");
  backgroundcolour = 0;
  lastpscolour = -1;  // as after a page start
  pscolor(20);
  EXPECT_EQ(taken(), "0.22 sg ");
  pscolor(22);
  EXPECT_EQ(taken(), "1.00 sg ");  // black on a black background is drawn white
  // On paper the background is white: white ink is drawn black whatever the background.
  pscolor(1);
  EXPECT_EQ(taken(), "0.00 sg ");
  for (int32_t background : {1, 14}) {
    backgroundcolour = background;
    lastpscolour = -1;
    pscolor(1);
    EXPECT_EQ(taken(), "0.00 sg ") << background;
    lastpscolour = -1;
    psrgb(255, 255, 255);  // a text without a colour of its own
    EXPECT_EQ(taken(), "0.00 sg ") << background;
    lastpscolour = -1;
    pscolor(22);
    EXPECT_EQ(taken(), "0.00 sg ") << background;
  }
  for (int i = 0; i < 3; ++i) set(20 + i, saved[i][0], saved[i][1], saved[i][2]);
}

TEST_F(PostscriptTest, LinePolygonTextDashFont) {
  capture();
  const int32_t a[3] = {10, 10, 0}, b[3] = {20, 30, 0}, edge[3] = {0, 50, 0}, right[3] = {128, 5, 0};
  lastpscolour = 0;  // black: the lines below need no colour operator
  backgroundcolour = 1;
  colourtable[1][0] = colourtable[1][1] = colourtable[1][2] = 0;
  psline(a, b, 1);
  EXPECT_EQ(taken(), "n 10 10 m 20 30 l o\n");
  psline(a, edge, 1);
  psline(right, b, 1);
  EXPECT_EQ(taken(), "");  // an end on the window border writes nothing
  const int32_t tri[9] = {10, 10, 0, 40, 10, 0, 40, 40, 0};
  pspolygon(tri, 3, 1, 1, 1, 1, 0);
  EXPECT_EQ(taken(), "n 10 10 m\n40 10 l\n40 40 l\nc fill\nn 10 10 m\n40 10 l\n40 40 l\nc s o\n");
  pspolygon(tri, 3, 0, 0, 1, -1, 0);
  EXPECT_EQ(taken(), "n 10 10 m\n40 10 l\n40 40 l\no\n");
  pstext(50, 60, "a(b)c\\", 1, 1);
  EXPECT_EQ(taken(), "(a\\(b\\)c\\\\)\nsw 2 div 50 exch sub 60 m\nshow\n");
  pstext(50, 60, "r", 2, 1);
  EXPECT_EQ(taken(), "(r)\nsw 50 exch sub 60 m\nshow\n");
  pstext(5, 7, "l", 0, 1);
  EXPECT_EQ(taken(), "(l)\n5 7 m\nshow\n");
  pstext(50, glheight - 5, "clipped", 0, 1);
  EXPECT_EQ(taken(), "");
  psdash(12);
  psdash(7);
  EXPECT_EQ(taken(), "[2 2] 0 sd\n[6 4 2 4] 0 sd\n");
  pslinewidth(3);
  EXPECT_EQ(taken(), "3.00 lw\n");
  fontheights[2] = 24;
  fontcolours[2] = 0x0000FFFF;  // yellow
  postscriptcmd->pagescale = 0.05f;  // outside 0.1..100: counts as 1
  psfont(5);
  EXPECT_EQ(taken(), "1.00 1.00 0.00 rgb f 24 sf\n");
  postscriptcmd->pagescale = 0.5f;
  psfont(2);
  EXPECT_EQ(taken(), "f 48 sf\n");
}

// Texts and segments at positions beyond any window (a text placed at 1e20 % of the window,
// a position that is no number) are left out of the page and counted, and a font height
// beyond any window is written as one: none is turned into an integer it does not fit.
TEST_F(PostscriptTest, PositionsBeyondAnyWindowAreLeftOut) {
  capture();
  const std::string line = "far";
  const float far[][2] = {{1e20f, 10}, {-1e20f, 10}, {10, 3e38f}, {NAN, 10}, {10, INFINITY}};
  for (const auto& p : far) pstextlines(2, 1, p[0], p[1], 0, &line, 0);
  const float segments[12] = {0, 0, 0, 0, 0, 0, 10, 10, 0, 1e20f, 10, 0};
  pssegments(segments, 1, nullptr);
  const std::string t = taken();
  EXPECT_EQ(t.find("(far)"), std::string::npos) << t;
  EXPECT_EQ(t.find(" l o"), std::string::npos) << t;
  EXPECT_EQ(postscriptcmd->leftout[2], 5);
  EXPECT_EQ(postscriptcmd->leftout[1], 1);
  pstextlines(2, 1, 20, 20, 0, &line, 0);
  EXPECT_NE(taken().find("(far)\n20 20 m\nshow\n"), std::string::npos);
  psfont(1, 3e38f);
  EXPECT_EQ(taken(), "f 1000000 sf\n");
}

// PostScript mode without an open file (it failed or was closed): the primitives write
// nothing and change nothing; with the file the same calls write.
TEST_F(PostscriptTest, PrimitivesWriteNothingWithoutAFile) {
  const int32_t a[3] = {10, 10, 0}, b[3] = {20, 30, 0};
  capture();
  std::FILE* file = postscriptcmd->output;
  postscriptcmd->output = nullptr;
  psline(a, b, 1);
  pstext(10, 10, "x", 0, 0);
  psdash(1);
  pscolor(3);
  EXPECT_EQ(lastpscolour, -1);
  postscriptcmd->output = file;
  EXPECT_EQ(taken(), "");
  pscolor(3);
  psline(a, b, 1);
  EXPECT_NE(taken(), "");
}

TEST_F(PostscriptTest, SheetLayout) {
  auto sheet = [](int32_t count) {
    const PageCheck c = checkpage({0, "", "1.5 0.5 1.0 1.0", count, false});
    EXPECT_TRUE(c.page.has_value());
    return c.page.value_or(checkpage({}).page.value());
  };
  const PageGeometry four = sheet(4);
  // w = 190, h = 277: quarters with 4 mm gaps, numbered from the bottom, left first.
  EXPECT_EQ(four.image(1).x0, 15);
  EXPECT_EQ(four.image(1).y0, 10);
  EXPECT_EQ(four.image(1).x1, 108);
  EXPECT_EQ(four.image(1).y1, 146);
  EXPECT_EQ(four.image(2).x0, 112);
  EXPECT_EQ(four.image(2).x1, 205);
  EXPECT_EQ(four.image(3).y0, 150);
  EXPECT_EQ(four.image(3).x1, 108);
  EXPECT_EQ(four.image(4).x0, 112);
  EXPECT_EQ(four.image(4).y0, 150);
  EXPECT_EQ(four.image(4).y1, 287);
  const PageGeometry five = sheet(5);
  EXPECT_EQ(five.image(3).y1, 10 + 2 * 277 / 3 - 2);
  EXPECT_EQ(five.image(5).y0, five.image(3).y1 + 4);
  EXPECT_EQ(five.image(5).x0, 15);
  EXPECT_EQ(five.image(5).x1, 205);
  const PageGeometry nine = sheet(9);  // counts are taken as 1..6
  EXPECT_EQ(nine.count(), 6);
  EXPECT_EQ(nine.image(6).x0, 112);
  EXPECT_EQ(nine.image(6).y1, 287);
  EXPECT_EQ(nine.image(7).x0, 112);  // a number past the layout takes the last image
}

TEST_F(PostscriptTest, PageScaleAndTranslation) {
  capture();
  glwidth = 800;
  glheight = 600;
  // A free sheet of 200 x 160 mm whose one image is 180 x 120 mm at (10, 20).
  postscriptcmd->sheet = checkpage({2, "20 16", "1 1 2 2", 1, false}).page;
  ASSERT_TRUE(postscriptcmd->sheet.has_value());
  postscriptcmd->pspage();
  const std::string t = taken();
  // The frame from (28, 56) to (538, 396) points, 510 x 340: 510/800 would make the picture
  // 382 high, so s = 340/600, cut to millionths; the picture (800 x 600 pixels, 453.3 x 340
  // points) centred in the frame.
  EXPECT_NE(t.find("\n56 56 translate \n0.566666 0.566666 scale \n"), std::string::npos) << t;
  EXPECT_NE(t.find("grestore\ngsave\n"), std::string::npos);
  EXPECT_NEAR(postscriptcmd->pagescale, 0.566666f, 1e-6);
  EXPECT_EQ(postscriptmode, 1);
  // A landscape sheet is turned as a whole before its first image: an image is only scaled
  // and moved into its place, the same as on a portrait sheet.
  postscriptcmd->pageformat = 1;
  postscriptcmd->pspage();
  const std::string turned = taken();
  EXPECT_EQ(turned.find("rotate"), std::string::npos) << turned;
  EXPECT_NE(turned.find("0.566666 0.566666 scale \n"), std::string::npos) << turned;
  // An image number past the layout takes the last image.
  postscriptcmd->pageformat = 0;
  postscriptcmd->sheet = checkpage({0, "", "1.5 0.5 1.0 1.0", 2, false}).page;
  postscriptcmd->imagenumber = 9;
  postscriptcmd->pspage();
  EXPECT_EQ(postscriptcmd->imagenumber, 2);
}

TEST_F(PostscriptTest, DialogWritesARenderableFile) {
  if (!havegs()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
  currentfile = path("model(1).fes");
  postscript(nullptr, 0);
  ASSERT_TRUE(postscriptcmd && postscriptcmd->dialog);
  platform::Dialog* d = postscriptcmd->dialog.get();
  auto press = [&](int32_t id) { d->callbacks().command(id); };
  EXPECT_EQ(postscriptcmd->filepath, path("model(1).ps"));
  EXPECT_TRUE(d->control(1892)->isenabled() == false);
  d->control(1534)->usertype("6");
  d->control(1246)->setcheck(1);
  press(1);
  ASSERT_NE(postscriptcmd->output, nullptr);
  EXPECT_EQ(postscriptmode, 1);
  EXPECT_FALSE(d->control(1)->isenabled());
  EXPECT_TRUE(d->control(1891)->isenabled());
  // A picture per image: a polygon, a text with parentheses, a dashed line.
  for (int image = 1; image <= 6; ++image) {
    d->control(1586)->usertype(std::to_string(image));
    press(1891);
    const int32_t quad[12] = {10, 10, 0, 100, 10, 0, 100, 100, 0, 10, 100, 0};
    pspolygon(quad, 4, 1, 1, 1, 2 + image, 1);
    pstext(64, 64, "Image (x) \\", 1, 1);
    psdash(image);
    const int32_t a[3] = {5, 5, 0}, b[3] = {120, 120, 0};
    psline(a, b, 1);
  }
  press(1894);  // output off
  EXPECT_EQ(postscriptmode, 0);
  EXPECT_FALSE(d->control(1891)->isenabled());
  press(1894);
  EXPECT_EQ(postscriptmode, 1);
  press(1892);
  EXPECT_EQ(postscriptmode, 0);
  EXPECT_EQ(postscriptcmd->output, nullptr);
  const std::string text = readfile(postscriptcmd->filepath);
  EXPECT_EQ(text.rfind("%!Adobe Postscript\n%%Creator: VORNIKA\n%%Title: ", 0), 0u);
  EXPECT_NE(text.find("(model\\(1\\).fes)"), std::string::npos);  // project title, escaped
  EXPECT_NE(text.find("/sw {dup stringwidth pop } def\ngsave\n"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 17), "showpage\nrestore\n");
  EXPECT_TRUE(renders(postscriptcmd->filepath));
}

TEST_F(PostscriptTest, ReopenEndsTheOldFileAndARefusedOpenChangesNothing) {
  if (!havegs()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
  postscript(nullptr, 0);
  platform::Dialog* d = postscriptcmd->dialog.get();
  auto press = [&](int32_t id) { d->callbacks().command(id); };
  postscriptcmd->filepath = path("first.ps");
  d->control(1288)->setcheck(1);  // free format
  d->control(1287)->setcheck(0);
  d->control(1000)->usertype("21 29.7");
  press(1);
  ASSERT_TRUE(postscriptcmd->sheet.has_value());
  EXPECT_EQ(postscriptcmd->sheet->width(), 210);
  EXPECT_EQ(postscriptcmd->sheet->height(), 297);
  EXPECT_EQ(postscriptcmd->sheet->margin(0), 15);
  EXPECT_EQ(postscriptcmd->sheet->margin(2), 10);
  press(1894);
  press(1894);  // on again: "Open file" is enabled
  postscriptcmd->filepath = path("second.ps");
  press(1);
  EXPECT_EQ(readfile(path("first.ps")).substr(readfile(path("first.ps")).size() - 17), "showpage\nrestore\n");
  EXPECT_TRUE(renders(path("first.ps")));
  // A refused open (the page size is wrong) changes nothing: the page open stays open and
  // takes the plots, its sheet as it was.
  press(1894);
  press(1894);
  std::FILE* open = postscriptcmd->output;
  d->control(1000)->usertype("0 29.7");
  clearrunfailures();
  press(1);
  EXPECT_EQ(runfailures(), 1);
  EXPECT_EQ(postscriptmode, 1);
  EXPECT_EQ(postscriptcmd->output, open);
  EXPECT_EQ(postscriptcmd->sheet->width(), 210);
  EXPECT_FALSE(fs::exists(path("second.ps")));
  // Small margins become 3 mm; with title and date off the top margin stays.
  d->control(1000)->usertype("21 29.7");
  d->control(1240)->usertype("0 0.2 0.5 2");
  d->control(1193)->setcheck(0);
  d->control(1889)->setcheck(0);
  press(1);
  EXPECT_EQ(postscriptcmd->sheet->margin(0), 3);
  EXPECT_EQ(postscriptcmd->sheet->margin(1), 3);
  EXPECT_EQ(postscriptcmd->sheet->margin(2), 5);
  EXPECT_EQ(postscriptcmd->sheet->margin(3), 20);
  press(1892);
  EXPECT_TRUE(renders(path("second.ps")));
}

TEST_F(PostscriptTest, FileThatCannotBeOpenedLeavesOutputAndShowsTheWindow) {
  postscript(nullptr, 0);
  platform::Dialog* d = postscriptcmd->dialog.get();
  auto press = [&](int32_t id) { d->callbacks().command(id); };
  postscriptcmd->filepath = path("good.ps");
  press(1);
  ASSERT_EQ(postscriptmode, 1);
  EXPECT_FALSE(surface().isvisible());  // hidden while the pictures go into the file
  press(1894);
  press(1894);
  postscriptcmd->filepath = path("no such folder/bad.ps");
  press(1);
  EXPECT_EQ(postscriptmode, 0);
  EXPECT_EQ(postscriptcmd->output, nullptr);
  EXPECT_TRUE(surface().isvisible());
  // The earlier file was ended before the failed attempt.
  const std::string good = readfile(path("good.ps"));
  ASSERT_GE(good.size(), 17u);
  EXPECT_EQ(good.substr(good.size() - 17), "showpage\nrestore\n");
}

// A legend on the page: its labels stand left of the boxes, each with its digits centred on
// the class bound it names (not half a class higher), and a bound a hair below 0 reads 0.
TEST_F(PostscriptTest, ColourBarLabelsStandBesideTheBoxesOnTheirBounds) {
  capture();
  fontheights[1] = 20;
  const int32_t colours[4] = {3, 4, 5, 6};
  const float values[5] = {-12345.678f, -2.5f, -1e-6f, 2.5f, 12345.678f};
  const int32_t flags[5] = {1, 1, 1, 1, 1};
  ColorBar bar;
  bar.x = 5;
  bar.y = 10;
  bar.size = 50;
  bar.colours = colours;
  bar.values = values;
  bar.labelflags = flags;
  bar.count = 5;
  bar.decimals = 2;
  for (const float scale : {1.0f, 0.5f}) {
    postscriptcmd->pagescale = scale;
    lastpscolour = -1;
    drawcolorbar(bar);
    const std::string page = taken();
    // The boxes: "n x0 y0 m x1 y0 l ..." with their left x and lower y.
    std::vector<int32_t> left, low;
    const std::regex box(R"((?:^|[ \n])n (-?\d+) (-?\d+) m\n)");
    for (std::sregex_iterator m(page.begin(), page.end(), box), end; m != end; ++m) {
      left.push_back(std::stoi((*m)[1]));
      low.push_back(std::stoi((*m)[2]));
    }
    ASSERT_EQ(left.size(), 4u) << page;
    const int32_t step = low[1] - low[0];
    ASSERT_GT(step, 0);
    // The labels: "(text)\nx y m\nshow".
    std::vector<std::string> texts;
    std::vector<int32_t> xs, ys;
    const std::regex label(R"(\(([^)]*)\)\n(-?\d+) (-?\d+) m\nshow)");
    for (std::sregex_iterator m(page.begin(), page.end(), label), end; m != end; ++m) {
      texts.push_back((*m)[1]);
      xs.push_back(std::stoi((*m)[2]));
      ys.push_back(std::stoi((*m)[3]));
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"-12345.68", "-2.50", "0.00", "2.50", "12345.68"})) << page;
    ASSERT_EQ(texts.size(), 5u);
    // The labels' height as the page sets it: the page's text height where the screen's
    // label column holds the widest label, smaller where it does not.
    std::smatch font;
    ASSERT_TRUE(std::regex_search(page, font, std::regex(R"(f (\d+) sf)"))) << page;
    const float height = std::stof(font[1]);
    EXPECT_LE(height, std::floor(20 / scale));
    EXPECT_GT(height, 1.0f);
    for (std::size_t k = 0; k < texts.size(); ++k) {
      // Times-Roman: digits half the height wide, the sign a third, the point a quarter.
      float em = 0;
      for (char c : texts[k]) em += c == '-' ? 0.333f : c == '.' ? 0.25f : 0.5f;
      EXPECT_LE(static_cast<float>(xs[k]) + em * height, static_cast<float>(left[0])) << texts[k] << ", scale " << scale;
      // Digits are about 0.7 of the height high: their middle on the bound below box k.
      const float middle = static_cast<float>(ys[k]) + 0.35f * height;
      EXPECT_NEAR(middle, static_cast<float>(low[0] + static_cast<int32_t>(k) * step), 1.0f)
          << texts[k] << ", scale " << scale;
    }
  }
}

TEST_F(PostscriptTest, FaceOrder) {
  capture();
  // Window points 1..6; faces 4 ints each.
  int32_t pts[21] = {0, 0, 0,
                     10, 10, 900000, 50, 10, 900000, 50, 50, 900000,   // far, counterclockwise
                     20, 20, 100000, 60, 20, 100000, 200, 60, 100000}; // near; node 6 outside
  int32_t faces[12] = {1, 2, 3, 0, 4, 3, 5, 0, 4, 5, 6, 0};
  int32_t codes[12] = {};
  int32_t origins[3], order[3];
  auto ordered = [&](int32_t* facelist) {
    PictureFaces picture{.points = pts, .pointcount = 6, .pointcapacity = 8, .faces = facelist,
                         .codes = codes, .origins = origins, .order = order, .facecount = 3,
                         .facecapacity = 5};
    return psfaceorder(picture);
  };
  postscriptcmd->faceorder = 1;
  int32_t count = ordered(faces);
  ASSERT_EQ(count, 2);  // the face with a node outside the window is dropped
  EXPECT_EQ(origins[0], 1);
  EXPECT_EQ(origins[1], 2);
  EXPECT_EQ(order[0], 0);  // the far face first
  EXPECT_EQ(order[1], 1);
  // "Only positive": the clockwise face 4, 3, 5 is dropped, a beam face stays.
  int32_t faces2[12] = {1, 2, 3, 0, 4, 3, 5, 0, 1, 4, 0, 0};
  postscriptcmd->normals = 1;
  postscriptcmd->faceorder = 0;
  count = ordered(faces2);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(origins[0], 1);
  EXPECT_EQ(origins[1], 3);
  postscriptcmd->normalsign = 1;
  int32_t faces3[12] = {1, 2, 3, 0, 4, 3, 5, 0, 1, 4, 0, 0};
  count = ordered(faces3);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(origins[0], 2);
  // Hidden-surface order: the far face comes back as the pieces the near one leaves
  // visible, farther pieces first, then the near face, the beam last.
  postscriptcmd->faceorder = 2;
  postscriptcmd->normals = 0;
  std::vector<int32_t> wp(pts, pts + 21);
  wp.resize(3 * 41, 0);
  std::vector<int32_t> f5 = {1, 2, 3, 0, 4, 3, 5, 0, 1, 4, 0, 0};
  f5.resize(4 * 20, 0);
  std::vector<int32_t> c5(4 * 20, 0), o5(20, 0), r5(20, 0);
  PictureFaces pieces{.points = wp.data(), .pointcount = 6, .pointcapacity = 40,
                      .faces = f5.data(), .codes = c5.data(), .origins = o5.data(),
                      .order = r5.data(), .facecount = 3, .facecapacity = 20};
  count = psfaceorder(pieces);
  ASSERT_GE(count, 3);
  EXPECT_GT(pieces.pointcount, 6);
  // (The near face comes in triangles when pieces of the far one end on its sides.)
  EXPECT_EQ(o5[count - 1], 3);
  EXPECT_EQ(o5[count - 2], 2);
  for (int32_t i = 0; i + 2 < count; ++i) EXPECT_TRUE(o5[i] == 1 || (o5[i] == 2 && o5[i + 1] == 2)) << i;
  for (int32_t i = 0; i < count; ++i) EXPECT_EQ(r5[i], i);
  // Faces of solids overlap whatever "No overlapping" promises: face order 0 gives the
  // same pieces as the hidden-surface order, in list order without the mark.
  postscriptcmd->faceorder = 0;
  for (const int32_t closed : {1, 0}) {
    std::vector<int32_t> w7(pts, pts + 21), f7 = {1, 2, 3, 0, 4, 3, 5, 0, 1, 4, 0, 0};
    w7.resize(3 * 41, 0);
    f7.resize(4 * 20, 0);
    std::vector<int32_t> c7(4 * 20, 0), o7(20, 0), r7(20, 0);
    PictureFaces solid{.points = w7.data(), .pointcount = 6, .pointcapacity = 40,
                       .faces = f7.data(), .codes = c7.data(), .origins = o7.data(),
                       .order = r7.data(), .facecount = 3, .facecapacity = 20, .closed = closed};
    const int32_t n7 = psfaceorder(solid);
    if (closed) {
      ASSERT_EQ(n7, count);
      for (int32_t i = 0; i < count; ++i) EXPECT_EQ(o7[i], o5[i]);
    } else {
      EXPECT_EQ(n7, 3);
      EXPECT_EQ(solid.pointcount, 6);
    }
  }
  postscriptcmd->faceorder = 2;
  // No room for the pieces: the order answers kHiddenFacesFailed and shows no box (the
  // PostScript command warns).
  std::vector<int32_t> w6(pts, pts + 21), f6 = {1, 2, 3, 0, 4, 3, 5, 0, 1, 4, 0, 0};
  std::vector<int32_t> c6(12, 0), o6(3, 0), r6(3, 0);
  PictureFaces full{.points = w6.data(), .pointcount = 6, .pointcapacity = 6,
                    .faces = f6.data(), .codes = c6.data(), .origins = o6.data(),
                    .order = r6.data(), .facecount = 3, .facecapacity = 3};
  EXPECT_EQ(printedby([&] { EXPECT_EQ(psfaceorder(full), kHiddenFacesFailed); }), "");
}

// A face page's picture is made of its faces' points alone: the structure's other nodes
// (a block's inner nodes) are neither projected nor carried into the hidden-surface run,
// and the page is the one drawn from the faces' points by themselves.
TEST_F(PostscriptTest, FacePageCarriesOnlyTheFacesPoints) {
  capture();
  fitbox(0, 10, 0, 10, 0, 10);
  postscriptcmd->faceorder = 2;
  // A far square and a nearer one covering some of it, counterclockwise (points 1..8).
  const float corners[8][3] = {{2, 2, 0}, {8, 2, 0}, {8, 8, 0}, {2, 8, 0},
                               {4, 4, 5}, {7, 4, 5}, {7, 7, 5}, {4, 7, 5}};
  const int32_t codes[8] = {};
  StructureContainer none;
  int32_t seen = -1;
  const auto real = graphicshooks.hiddenpicturefaces;
  standin(graphicshooks.hiddenpicturefaces) = [&](PictureFaces& p) {
    seen = p.pointcount;
    return real(p);
  };
  // The same faces among `spare` other nodes (inside the faces' box, so that the picture's
  // extent is the same), the face points spread over the node numbers.
  auto page = [&](int32_t spare) {
    const int32_t count = 8 + spare, step = spare / 8 + 1;
    std::vector<float> coords(3 * (static_cast<size_t>(count) + 1), 0.0f);
    for (int32_t k = 1; k <= count; ++k) {
      coords[3 * k] = 3.0f + static_cast<float>(k % 5);
      coords[3 * k + 1] = 3.0f + static_cast<float>(k % 4);
      coords[3 * k + 2] = static_cast<float>(k % 3);
    }
    int32_t faces[8];
    for (int32_t c = 0; c < 8; ++c) {
      faces[c] = 1 + c * step;
      std::copy(corners[c], corners[c] + 3, coords.begin() + 3 * faces[c]);
    }
    seen = -1;
    lastpscolour = -1;  // each page from its start
    psfaceplot(coords.data(), count, faces, codes, 2, none, nullptr);
    return taken();
  };
  const std::string alone = page(0);
  EXPECT_EQ(seen, 8);
  EXPECT_NE(alone.find(" m\n"), std::string::npos) << alone;
  for (const int32_t spare : {100, 5000}) {
    EXPECT_EQ(page(spare), alone) << spare;
    EXPECT_EQ(seen, 8) << spare;
  }
}

TEST_F(PostscriptTest, PrintRunsTheConfiguredCommand) {
  postscriptcmd.reset(new CmdPostscript);
  postscriptcmd->filepath = path("my sheet.ps");
  {
    std::ofstream ps(postscriptcmd->filepath);
    ps << "%!\n";
  }
  psinterfacedir = dir.string() + "/";
  {
    std::ofstream ini(path("voka_interface.ini"));
    ini << "YUK\nPrinter: \"cp % " << path("copy.ps") << "\" more\nPrinter: \"false %\"\n";
  }
  postscriptcmd->psprint();
  EXPECT_TRUE(fs::exists(path("copy.ps")));
  EXPECT_EQ(psprintcommand("Printer: \"lpr -P x %\""), "lpr -P x  % ");
  EXPECT_EQ(psprintcommand("Printer: \"lpr %-o opt\n"), "lpr  % -o opt");
  EXPECT_EQ(psprintcommand("Printer: \"lpr\""), "");
  EXPECT_EQ(psprintcommand("Printer: lpr %"), "");
}

// Lengths typed in cm become whole mm as their decimals say, cut toward zero, not as the
// nearest binary real does ("0.69999999" is 6 mm, where the float nearest to it times ten is
// 7); far lengths stay far, and words that are no lengths are none.
TEST(PageGeometry, TypedLengthsAreWholeMillimetresExactly) {
  const struct {
    const char* word;
    int64_t mm;
  } lengths[] = {{"0.7", 7},          {"0.69999999", 6}, {"1.257e1", 125},  {"12570e-3", 125}, {"0.012570e3", 125},
                 {"-0.35", -3},       {"-0", 0},         {"29.7", 297},     {"508", 5080},     {"5e-324", 0},
                 {"1e20", 1000000000000001}, {"-3.4e38", -1000000000000001}, {" 2.5 ", 25}, {"+1.", 10}, {".05", 0}};
  for (const auto& l : lengths) {
    int64_t mm = 42;
    EXPECT_TRUE(typedmillimetres(l.word, mm)) << l.word;
    EXPECT_EQ(mm, l.mm) << l.word;
  }
  for (const char* word : {"nan", "inf", "-inf", "1e39", "1,5", "abc", "", "1e", "0x10"}) {
    int64_t mm = 42;
    EXPECT_FALSE(typedmillimetres(word, mm)) << word;
  }
}

// A refused set-up names the first fault: a word of the page size, the free sheet's size, a
// word of the border, the room across, the room up. (The first row is the shrunk case of
// the property below, where the test's own judge took the border's word first.)
TEST(PageGeometry, RefusalsNameTheFirstFault) {
  const struct {
    int32_t format;
    const char* size;
    const char* border;
    int32_t count;
    PageFault fault;
  } cases[] = {
      {2, "-0.300 507.800", "-0.900 1e39 507.200 0.000", 1, PageFault::size},
      {2, "21 nan", "1e39", 1, PageFault::sizeword},
      {2, "21 29.7", "1 1 1 inf", 1, PageFault::borderword},
      {0, "nan", "15 15 15 15", 1, PageFault::across},
      {0, "", "1 1 14.2 14.2", 6, PageFault::up},
      {1, "", "1 1 1e20 1e20", 1, PageFault::up},
      {0, "", "10.2 10.2 1 1", 4, PageFault::none},
      {2, "0.1 0.1", "", 1, PageFault::across},
      {2, "508 508", "0 0 0 0", 1, PageFault::none},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.size) + " / " + c.border);
    const PageCheck check = checkpage({c.format, c.size, c.border, c.count, false});
    EXPECT_EQ(check.fault, c.fault);
    EXPECT_EQ(check.page.has_value(), c.fault == PageFault::none);
  }
}

// The lengths the sheets' generator types mean what the test takes them for, wherever they
// are aimed: the words the dialog reads as the test's mm (lengths past 1e15 mm read as far).
// The aims are the shrunk case of the sheets' property under the sanitizers: a free sheet of
// 1e20 cm aimed its margins past the integers.
TEST(PageSheetCases, LengthsAimedAnywhereMeanWhatTheTestTakes) {
  const int64_t far = int64_t{1} << 60, farread = 1000000000000001;
  for (const int64_t aim : {far - 297 - 3 - 6, -far, int64_t{0}, int64_t{5080}, int64_t{-60}, far}) {
    SCOPED_TRACE(aim);
    const rc::Gen<pagesheets::Length> g = pagesheets::lengthnear(aim);
    rc::Random random(static_cast<uint64_t>(aim) ^ 0x5eedu);
    for (int i = 0; i < 400; ++i) {
      const pagesheets::Length l = g(random.split()).value();
      int64_t mm = 0;
      ASSERT_EQ(typedmillimetres(l.word, mm), l.mm.has_value()) << l.word;
      if (l.mm) {
        EXPECT_EQ(mm, std::clamp(*l.mm, -farread, farread)) << l.word;
      }
    }
  }
}

// An image and the window whose picture goes into it.
struct Placed {
  PsRect image;  // mm
  int32_t gw = 1, gh = 1;
};

void showValue(const Placed& p, std::ostream& os) {
  os << "image (" << p.image.x0 << ", " << p.image.y0 << ") - (" << p.image.x1 << ", " << p.image.y1
     << ") mm, window " << p.gw << " x " << p.gh;
}

// Images anywhere on the largest sheet, from a mm to the sheet's side, and windows from one
// pixel to far beyond any desktop; the edges: an image of a mm each way, one as large as the
// sheet, a window of one pixel, one of 100,000 pixels, a window wide for its image and one
// tall for it.
property::Generator<Placed> placements() {
  using namespace rc;
  using C = const Placed&;
  const auto side = [](int32_t& from, int32_t& to) {
    const int32_t length = *gen::weightedOneOf<int32_t>(
        {{2, property::between(kLeastImage, kLargestSheet)}, {1, gen::element(kLeastImage, kLargestSheet)}});
    from = *property::between(0, kLargestSheet - length);
    to = from + length;
  };
  const auto pixels = [] {
    return gen::weightedOneOf<int32_t>({{2, property::between(1, 4000)}, {1, gen::element(1, 2, 100000)}});
  };
  return property::edged(
      gen::exec([=] {
        Placed p;
        side(p.image.x0, p.image.x1);
        side(p.image.y0, p.image.y1);
        p.gw = *pixels();
        p.gh = *pixels();
        return p;
      }),
      {{"an image of a mm each way", [](C p) { return p.image.x1 - p.image.x0 == 1 && p.image.y1 - p.image.y0 == 1; }},
       {"an image as large as the sheet",
        [](C p) { return p.image.x1 - p.image.x0 == kLargestSheet && p.image.y1 - p.image.y0 == kLargestSheet; }},
       {"a window of one pixel", [](C p) { return p.gw == 1 && p.gh == 1; }},
       {"a window of 100000 pixels", [](C p) { return p.gw == 100000 || p.gh == 100000; }},
       {"a window wide for its image", [](C p) {
          return int64_t{p.gw} * (p.image.y1 - p.image.y0) > int64_t{p.gh} * (p.image.x1 - p.image.x0);
        }},
       {"a window tall for its image", [](C p) {
          return int64_t{p.gw} * (p.image.y1 - p.image.y0) < int64_t{p.gh} * (p.image.x1 - p.image.x0);
        }}});
}

// The window's picture in an image: scaled by a positive scale (not mirrored), wholly inside
// the image's frame as the page draws it (points of mm, 72 to the inch, cut), and as large as
// the frame takes it: a millionth more would pass the frame one way. Judged by the frame computed here from the image's mm.
VORNIKA_PROPERTY(PageGeometryProperty, ThePictureLiesInsideItsFrame, 2000, placements(), (const Placed& p)) {
  const auto points = [](int64_t mm) { return mm * 72 * 10 / 254; };
  const int64_t x0 = points(p.image.x0), x1 = points(p.image.x1), y0 = points(p.image.y0), y1 = points(p.image.y1);
  const ImagePlacement place = placeimage(p.image, p.gw, p.gh);
  RC_ASSERT(place.millionths >= 1);
  // In millionths of a point: the picture's corners.
  const int64_t left = int64_t{place.x} * 1000000, bottom = int64_t{place.y} * 1000000;
  const int64_t right = left + p.gw * place.millionths, top = bottom + p.gh * place.millionths;
  RC_ASSERT(left >= x0 * 1000000 && bottom >= y0 * 1000000);
  RC_ASSERT(right <= x1 * 1000000 && top <= y1 * 1000000);
  const int64_t larger = place.millionths + 1;
  RC_ASSERT(p.gw * larger > (x1 - x0) * 1000000 || p.gh * larger > (y1 - y0) * 1000000);
  // The scale as the page writes it reads back as itself.
  RC_ASSERT(std::llround(std::stod(place.scaletext()) * 1e6) == place.millionths);
}

// The sheet of every generated page set-up: laid out with the images where the test's own
// layout of the page-set-up table puts them, every rectangle inside the sheet and a mm at
// least each way, exactly when that layout gives each image a mm; refused otherwise, for the
// reason the test finds first (a word of the page size that is no length, the free sheet's
// size, a word of the border that is no length, the room across, the room up). The dialog-driven property (tests/demos/pagesheet_test.cpp) types a
// few of these; this one judges many.
VORNIKA_PROPERTY(PageGeometryProperty, SheetsAreLaidOutAsTheTableSaysOrRefused, 3000, pagesheets::sheetcases(),
                 (const pagesheets::SheetCase& c)) {
  const std::string border = c.border(), size = c.sizetext();
  const PageCheck check = checkpage({c.format, size, border, c.count, c.title});
  if (!c.expected) {
    RC_ASSERT(!check.page.has_value());
    const bool sizewords = c.format != 2 || (c.size[0].mm && c.size[1].mm);
    if (!sizewords)
      RC_ASSERT(check.fault == PageFault::sizeword);
    else if (!c.sheet)
      RC_ASSERT(check.fault == PageFault::size);
    else if (!c.words)
      RC_ASSERT(check.fault == PageFault::borderword);
    else if (c.across < c.needacross)
      RC_ASSERT(check.fault == PageFault::across && check.need == c.needacross && check.sheet == c.w);
    else
      RC_ASSERT(check.fault == PageFault::up && check.need == c.needup && check.sheet == c.h);
    return;
  }
  RC_ASSERT(check.page.has_value());
  const PageGeometry& g = *check.page;
  RC_ASSERT(g.width() == c.w && g.height() == c.h && g.count() == c.count);
  for (int k = 0; k < 4; ++k) RC_ASSERT(g.margin(k) == c.taken[k]);
  for (int32_t k = 1; k <= c.count; ++k) {
    const PsRect& r = g.image(k);
    const PsRect& want = (*c.expected)[static_cast<size_t>(k - 1)];
    RC_ASSERT(r.x0 == want.x0 && r.y0 == want.y0 && r.x1 == want.x1 && r.y1 == want.y1);
    RC_ASSERT(r.x0 >= 0 && r.y0 >= 0 && r.x1 <= c.w && r.y1 <= c.h);
    RC_ASSERT(r.x1 - r.x0 >= 1 && r.y1 - r.y0 >= 1);
  }
}

}  // namespace
