// Drawing primitives, fonts and projection of points on the headless GL context.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/font.h"
#include "cpprout/graphics/fonts.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/plotseams.h"
#include "cpprout/graphics/primitives.h"
#include "cpprout/graphics/state.h"
#include "cpprout/model/structure.h"
#include "platform/boxes.h"
#include "support/graphicsfixture.h"
#include "support/hookprobe.h"

namespace {

using vktest::GraphicsFixture;

// Draws through the plotting calls and then checks what they leave behind: projected coordinates,
// OpenGL state, pixels read back from the window, or the vertex, colour and text arrays kept
// beside a display list. The fixture fits a box of -10 to 10 on each axis into the viewport before
// each test, and the fixed pixel rectangles below depend on that scale. Per-item input arrays
// count from 1, so their entry 0 is a filler. Settings travel through globals such as plotparams,
// fontlists, inifontslots and keptdrawings, so tests set them before drawing and several clear old
// lists or put values back.
class PrimitivesTest : public GraphicsFixture {
 protected:
  void SetUp() override {
    GraphicsFixture::SetUp();
    glViewport(2, 2, glwidth - 2, glheight - 2);
    fitbox(-10, 10, -10, 10, -10, 10);
  }
};

TEST_F(PrimitivesTest, ProjectPointsMatchesGluProject) {
  const float points[] = {0, 0, 0, 1, 2, 3, -4, 5, 0, 4, -4, 2, 1000, 1000, 1000};
  // Point 3 is unflagged and point 4 lies far outside the fitted box. These are the two cases that
  // must give 0.
  int32_t flags[] = {0, 1, 1, 0, 1};
  // The -7 filler tells a 0 that was written from an entry that was not touched.
  std::vector<int32_t> out(3 * 5, -7);
  projectpoints(points, flags, out.data(), 4, 1);
  const vktest::ViewMatrices m = vktest::viewmatrices();
  for (int i = 1; i <= 4; ++i) {
    // The reference projection is skipped for these points, since their expected result is 0 and
    // not a window position.
    if (flags[i] <= 0 || i == 4) {  // unflagged, or beyond the far plane
      EXPECT_EQ(out[3 * i], 0) << i;
      continue;
    }
    const vktest::Projected w = vktest::project(m, points[3 * i], points[3 * i + 1], points[3 * i + 2]);
    EXPECT_NEAR(out[3 * i], static_cast<int>(w.x), 1) << i;
    EXPECT_NEAR(out[3 * i + 1], static_cast<int>(w.y), 1) << i;
    // Depth comes back as an integer in millionths, so a depth of 0.5 is expected as 500000, give
    // or take 2.
    EXPECT_NEAR(out[3 * i + 2], w.depth * 1e6, 2) << i;
  }
  // A point outside the view is clipped away and keeps 0.
  const float far[] = {0, 0, 0, 1e6f, 1e6f, 1e6f};
  // Point 1 starts as 5, 5, 5, so the zeros expected below must have been stored by the call.
  int32_t o2[6] = {1, 1, 1, 5, 5, 5};
  projectpoints(far, nullptr, o2, 1, 0);
  EXPECT_EQ(o2[3], 0);
  EXPECT_EQ(o2[4], 0);
}

TEST_F(PrimitivesTest, ColourOutsideThePaletteDrawsInColourOne) {
  // One index lies past the last palette entry, 255, and one before the first, so both ends of the
  // range check are exercised.
  for (int32_t index : {300, -1}) {
    // Starting from black means that the 1.0 components can only come from setcolor.
    glColor3f(0, 0, 0);
    setcolor(index);
    GLfloat c[4];
    glGetFloatv(GL_CURRENT_COLOR, c);
    EXPECT_EQ(c[0], 1.0f) << index;
    EXPECT_EQ(c[2], 1.0f) << index;
  }
  setcolor(2);
  GLfloat c[4];
  glGetFloatv(GL_CURRENT_COLOR, c);
  EXPECT_EQ(c[1], 0.0f);
}

TEST_F(PrimitivesTest, FontColourGoesThroughEntry255) {
  // The lowest byte is red and the third is blue: 0x00FF8040 gives 0x40 in component 0 and 0xFF in
  // component 2 of entry 255.
  fontcolours[1] = 0x00FF8040;
  setfontcolor(1);
  EXPECT_EQ(colourtable[255][0], 0x40);
  EXPECT_EQ(colourtable[255][2], 0xFF);
  fontcolours[1] = 0;  // black counts as no colour: the drawing colour
  // The 9 is a marker. It must survive, which shows that a zero font colour leaves entry 255 alone
  // and does not write black into it.
  colourtable[255][0] = 9;
  setfontcolor(1);
  GLfloat c[4];
  glGetFloatv(GL_CURRENT_COLOR, c);
  EXPECT_EQ(c[0], 1.0f);
  EXPECT_EQ(colourtable[255][0], 9);
}

TEST_F(PrimitivesTest, PointSizeDefaultsAndNegativeSizesDrawSquares) {
  const float points[] = {0, 0, 0, 0, 0, 0};
  // With 0 here and 0.0 passed to both calls, no size is given anywhere. The default of 5 is then
  // used for drawing and also stored back in plotparams.
  plotparams.pointsize = 0;
  plotpoints("marks", 1, points, nullptr, 1, 1, 0.0f);
  plotpoints("marks", -1, points, nullptr, 0, 1, 0.0f);
  EXPECT_EQ(plotparams.pointsize, 5.0f);
  GLfloat size;
  glGetFloatv(GL_POINT_SIZE, &size);
  EXPECT_EQ(size, 5.0f);
  EXPECT_GT(countdiffering(60, 60, 10, 10, {0, 0, 0}), 0);
  // Half-side 5 of 20 model units across about 100 pixels: a hollow square.
  deletelists(nullptr, 1, 0);
  // A negative size is a half-side in model units, not pixels: 5 / 20 * 100 puts the edges about
  // 25 pixels from the centre. The 6 by 6 pixel area in the middle therefore stays black, while
  // the 70 by 70 area takes in the outline.
  plotpoints("marks", 1, points, nullptr, 1, 1, -5.0f);
  plotpoints("marks", -1, points, nullptr, 0, 1, 0.0f);
  EXPECT_EQ(countdiffering(62, 62, 6, 6, {0, 0, 0}), 0);  // the centre stays empty
  EXPECT_GT(countdiffering(30, 30, 70, 70, {0, 0, 0}), 40);
}

TEST_F(PrimitivesTest, DecimalsAreClamped) {
  char f[8];
  // Requests are held to 0 through 9: 12 becomes 9 and -3 becomes 0, while 4 passes unchanged.
  for (auto [decimals, expected] : {std::pair{12, "%.9f"}, {-3, "%.0f"}, {4, "%.4f"}}) {
    numberformat(decimals, f);
    EXPECT_STREQ(f, expected);
  }
}

// The texts of float labels are those of the "%.Nf" format, ties and signs included.
TEST_F(PrimitivesTest, NumberTextsAreThoseOfTheFormat) {
  auto expectsame = [](double value, int32_t decimals) {
    // 64 bytes hold the longest case: -3.4028235e38 with 9 decimals needs a sign, 39 digits, the
    // point, 9 decimals and the terminator, 51 bytes in all.
    char format[8], expected[64], text[64];
    numberformat(decimals, format);
    std::snprintf(expected, sizeof expected, format, value);
    // The returned length leaves out the terminator, though the text must still be terminated for
    // the string comparison.
    const int32_t length = numbertext(value, decimals, text);
    EXPECT_STREQ(text, expected) << value << " " << decimals;
    EXPECT_EQ(length, static_cast<int32_t>(std::strlen(expected)));
  };
  // 0.5, 1.5, 2.5, 0.125 and 0.375 are exact in binary, so they are true ties at 0 or 2 decimals.
  // Negative zero must keep its sign, and 9.9999995 at 3 decimals carries through every digit to
  // 10.000.
  const double values[] = {0.0, -0.0, 0.5, 1.5, 2.5, -2.5, 0.125, 0.375, 1.005f, 999.995f, 0.045f, -3.14159f,
                           1e-7, 123456789.0f, 3.4028235e38f, -3.4028235e38f, 1.0 / 3.0, 9.9999995};
  for (double v : values)
    for (int32_t decimals : {-3, 0, 1, 2, 3, 6, 9, 12}) expectsame(v, decimals);
  // The fixed seed repeats the same sequence on every run, so a failing value can be reproduced.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> mantissa(-1.0f, 1.0f);
  // Doubling the exponent spreads magnitudes over powers of two from -16 to 24, that is from tiny
  // fractions up to about 16.7 million.
  std::uniform_int_distribution<int> exponent(-8, 12), digits(0, 9);
  for (int k = 0; k < 20000; ++k)
    expectsame(static_cast<double>(std::ldexp(mantissa(random), exponent(random) * 2)), digits(random));
}

// Arrows of a complete list with their lengths give the picture of the plain drawing: the
// flagged arrows as lines in their colours (one outside the palette in colour 1), a point
// at each start and the number at each end, the unflagged arrow nowhere.
TEST_F(PrimitivesTest, ArrowPictureEqualsThePlainDrawing) {
  const float points[] = {0, 0, 0, -6, -6, 0, 2, -5, 0, -7, 4, 0, 5, 5, 0};
  const float vectors[] = {0, 0, 0, 4, 1, 0, 3, 3, 0, 0, -3, 0, -2, -6, 0};
  const int32_t flags[] = {0, 1, 1, 1, 0};
  const int32_t colours[] = {0, 2, 300, 4, 5};
  const float lengths[] = {0, 4.123f, 2.125f, 1.5f, 6.3f};
  const float scale = 1.5f;
  currentfont = 0;
  fontlists[0] = 0;
  plotparams.pointsize = 3.0f;
  deletelists(nullptr, 1, 0);
  // The picture is shown once, with or without the numbers.
  int32_t shown = 0;
  const auto keephook = graphicshooks.filllayerlist;
  standin(graphicshooks.filllayerlist) = [&shown] { ++shown; };
  setlistname("m_vektoren");
  // Decimals of -1 leave the numbers out, although lengths are passed. This differs from
  // numberformat, which turns a negative count into 0 decimals.
  plotvectors({.points = points, .vectors = vectors, .scale = scale, .flags = flags, .first = 1, .last = 4,
               .fvalues = lengths, .decimals = -1, .colours = colours, .colourperitem = 1, .width = 3, .mode = 0});
  EXPECT_EQ(shown, 1) << "without numbers";
  shown = 0;
  deletelists(nullptr, 1, 0);
  setlistname("m_vektoren");
  plotvectors({.points = points, .vectors = vectors, .scale = scale, .flags = flags, .first = 1, .last = 4,
               .fvalues = lengths, .decimals = 2, .colours = colours, .colourperitem = 1, .width = 3, .mode = 0});
  EXPECT_EQ(shown, 1) << "with numbers";
  standin(graphicshooks.filllayerlist) = keephook;
  // The numbers go into a list of their own, m_num, and not into m_vektoren. The slot must be
  // valid before it is used as an index into glnames.
  const int32_t numslot = findnameslot("m_num", 0);
  ASSERT_GE(numslot, 0);
  // The numbers are kept beside their list, one label per flagged arrow.
  size_t labels = 0;
  // A kept drawing is tied to its named list by the OpenGL list id, not by the name.
  for (const KeptDrawing& k : keptdrawings)
    if (k.list == static_cast<int32_t>(glnames[numslot].id)) labels = k.labels.ends.size();
  EXPECT_EQ(labels, 3u);
  std::vector<uint8_t> arrows(3 * static_cast<size_t>(surfacewidth) * surfaceheight);
  glReadPixels(0, 0, surfacewidth, surfaceheight, GL_RGB, GL_UNSIGNED_BYTE, arrows.data());

  deletelists(nullptr, 1, 0);
  // The reference picture is built by hand in immediate mode: lines first, then start points, then
  // numbers. Where these overlap, the order can decide which colour remains.
  beginplotlist("plain");
  glLineWidth(3);
  glBegin(GL_LINES);
  for (int32_t j = 1; j <= 3; ++j) {
    // Colour 300 of arrow 2 goes through setcolor here too, so the reference also falls back to
    // colour 1.
    setcolor(colours[j]);
    const float* p = points + 3 * j;
    const float* v = vectors + 3 * j;
    glVertex3fv(p);
    glVertex3f(p[0] + v[0] * scale, p[1] + v[1] * scale, p[2] + v[2] * scale);
  }
  glEnd();
  glLineWidth(plotlinewidth());
  glPointSize(3);
  glBegin(GL_POINTS);
  for (int32_t j = 1; j <= 3; ++j) {
    setcolor(colours[j]);
    glVertex3fv(points + 3 * j);
  }
  glEnd();
  // Each byte of the text is added to this base to pick a character's list, so the digits are
  // drawn with the same glyph lists as font 0.
  glListBase(static_cast<GLuint>(fontlists[0]));
  // The colour has to be set before glRasterPos3f, because OpenGL latches the current colour into
  // the raster position at that call.
  setfontcolor(0);
  for (int32_t j = 1; j <= 3; ++j) {
    const float* p = points + 3 * j;
    const float* v = vectors + 3 * j;
    char text[64];
    // The texts are 4.12, 2.12 and 1.50. The value 2.125 is an exact tie and goes to the even
    // digit.
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(lengths[j]));
    glRasterPos3f(p[0] + v[0] * scale, p[1] + v[1] * scale, p[2] + v[2] * scale);
    glCallLists(static_cast<GLsizei>(std::strlen(text)), GL_UNSIGNED_BYTE, text);
  }
  // A base left in place would shift the list numbers of later glCallLists calls.
  glListBase(0);
  endplotlist();
  std::vector<uint8_t> plain(arrows.size());
  glReadPixels(0, 0, surfacewidth, surfaceheight, GL_RGB, GL_UNSIGNED_BYTE, plain.data());
  int32_t differing = 0, lit = 0;
  // Steps by whole pixels of three bytes, so a pixel that differs in several components counts
  // once.
  for (size_t k = 0; k < plain.size(); k += 3) {
    differing += std::memcmp(&plain[k], &arrows[k], 3) != 0 ? 1 : 0;
    lit += plain[k] || plain[k + 1] || plain[k + 2] ? 1 : 0;
  }
  EXPECT_EQ(differing, 0);
  // Two empty pictures would also be equal, so this makes sure that something was drawn.
  EXPECT_GT(lit, 300);  // lines, points and twelve digits at least
}

// Arrows enough for several ranges of the arrays' making, some not flagged: each flagged
// arrow in its place, in its order (lines, then markers; numbers after each other).
TEST_F(PrimitivesTest, ManyArrowsKeepTheirPlaces) {
  constexpr int32_t kArrows = 70000;
  std::vector<float> points(3 * (kArrows + 1)), vectors(3 * (kArrows + 1)), lengths(kArrows + 1);
  std::vector<int32_t> flags(kArrows + 1), colours(kArrows + 1);
  for (int32_t j = 1; j <= kArrows; ++j) {
    for (int32_t c = 0; c < 3; ++c) {
      // Far outside the view: the picture is not what is asked here, and off the window
      // the numbers cost the drawing next to nothing.
      points[3 * j + c] = 1e5f + static_cast<float>(j % 97) * 0.1f + static_cast<float>(c);
      vectors[3 * j + c] = static_cast<float>(j % 13) * 0.01f - static_cast<float>(c);
    }
    // Every third arrow is dropped, which leaves 46667 of 70000. Output positions therefore drift
    // away from input indices, and a range that starts at the wrong offset would show.
    flags[j] = j % 3 != 0;
    colours[j] = j % 300;  // beyond the palette: colour 1
    lengths[j] = static_cast<float>(j) * 0.01f;
  }
  plotparams.pointsize = 2.0f;
  currentfont = 0;
  deletelists(nullptr, 1, 0);
  setlistname("m_vektoren");
  const float scale = 1.5f;
  plotvectors({.points = points.data(), .vectors = vectors.data(), .scale = scale, .flags = flags.data(),
               .first = 1, .last = kArrows, .fvalues = lengths.data(), .decimals = 2, .colours = colours.data(),
               .colourperitem = 1, .width = 3, .mode = 0});
  const KeptColoured* arrows = nullptr;
  const KeptLabels* numbers = nullptr;
  for (const KeptDrawing& k : keptdrawings) {
    if (k.list == glnames[findnameslot("m_vektoren", 0)].id) arrows = &k.coloured;
    if (k.list == glnames[findnameslot("m_num", 0)].id) numbers = &k.labels;
  }
  ASSERT_TRUE(arrows != nullptr && numbers != nullptr);
  // Skips the filler at entry 0 and gives the number of arrows expected in the kept arrays.
  const auto count = static_cast<size_t>(std::count_if(flags.begin() + 1, flags.end(), [](int32_t f) { return f > 0; }));
  ASSERT_EQ(arrows->linevertices, 2 * count);
  // Three vertices per arrow, start, end and marker, with three coordinates each make 9 floats.
  ASSERT_EQ(arrows->points.size(), 9 * count);
  ASSERT_EQ(numbers->ends.size(), count);
  size_t at = 0, mismatches = 0;
  for (int32_t j = 1; j <= kArrows; ++j) {
    if (!flags[j]) continue;
    const float* p = &points[3 * j];
    float end[3];
    for (int32_t c = 0; c < 3; ++c) end[c] = p[c] + vectors[3 * j + c] * scale;
    const uint8_t* rgb = colourtable[colours[j] > 255 ? 1 : colours[j]];
    // Line vertices come in pairs at the front and the markers follow after all of them. The
    // second flagged arrow (at = 1) has its line at vertices 2 and 3 and its marker at 93334 + 1 =
    // 93335.
    for (size_t v : {2 * at, 2 * at + 1, 2 * count + at}) {
      const float* want = v == 2 * at + 1 ? end : p;
      // The comparison is exact, so the expected end above has to be computed in float with the
      // same product and sum as the drawing.
      mismatches += !std::equal(want, want + 3, arrows->points.begin() + 3 * v);
      mismatches += !std::equal(rgb, rgb + 3, arrows->colours.begin() + 3 * v);
    }
    char text[64];
    const int32_t length = std::snprintf(text, sizeof text, "%.2f", static_cast<double>(lengths[j]));
    // The ends are running byte offsets into one joined text. The first two labels, 0.01 and 0.02,
    // end at 4 and 8, so the second takes bytes 4 to 7.
    const size_t from = at == 0 ? 0 : numbers->ends[at - 1];
    mismatches += std::string(numbers->bytes.begin() + from, numbers->bytes.begin() + numbers->ends[at]) !=
                   std::string(text, text + length);
    mismatches += !std::equal(end, end + 3, numbers->at.begin() + 3 * at);
    // Advances for flagged arrows only, so it is the output position while j is the input index.
    ++at;
  }
  EXPECT_EQ(mismatches, 0u);
}

TEST_F(PrimitivesTest, TempNodesGoToTheTemporaryList) {
  const float points[] = {0, 0, 0, 1, 1, 1, 2, 2, 2};
  plotparams.pointsize = 4;
  plottempnodes(points, nullptr, 2, 3);
  EXPECT_GE(findnameslot("m_temp", 0), 0);
  // A list name set beforehand takes the place of the default m_temp.
  setlistname("picked");
  plottempnodes(points, nullptr, 2, 3);
  EXPECT_GE(findnameslot("picked", 0), 0);
}

TEST_F(PrimitivesTest, SegmentsAppearWithTheRestOfThePicture) {
  // A segment takes six floats, so segment 1 starts at the seventh and runs from x = -8 to x = 8.
  // That is 16 of 20 units, or about 80 pixels across.
  const float segs[] = {0, 0, 0, 0, 0, 0, -8, 0, 0, 8, 0, 0};
  plotsegments({.points = segs, .first = 1, .last = 1, .width = 2});
  EXPECT_GE(findnameslot("m_temp", 0), 0);
  EXPECT_GT(countdiffering(20, 55, 90, 20, {0, 0, 0}), 20);
}

TEST_F(PrimitivesTest, InitPlotTakesTheSelection) {
  StructureContainer& s = macrostruct;
  // The structure is a global, so a full copy is kept and put back at the end.
  StructureContainer keep = s;
  s.elemcount = 3;
  // Element 2 is the one not selected, and its 0 must turn up at the same index in the plotted
  // set.
  s.elemselect = {0, 1, 0, 1};
  // initplot fills in the selection and its defaults only while this set is empty.
  plotparams.plotted.clear();
  initplot(1);
  EXPECT_EQ(plotparams.elemcount, 3);
  ASSERT_EQ(plotparams.plotted.size(), 4u);
  EXPECT_EQ(plotparams.plotted[2], 0);
  EXPECT_EQ(plotparams.linewidth, 2);
  EXPECT_STREQ(plotparams.listname, "m_elem");
  EXPECT_EQ(currentview->projection, 1);
  // 9 differs from the default of 2, so a second initialisation would be noticed.
  plotparams.linewidth = 9;
  initplot(1);  // a plotted set exists: nothing changes
  EXPECT_EQ(plotparams.linewidth, 9);
  s = keep;
}

TEST_F(PrimitivesTest, FontSlotsStartWithTheirDefaults) {
  // Empty ini slots make createfonts fall back on its built-in faces, heights and colours.
  for (IniFontSlot& f : inifontslots) f = IniFontSlot{};
  createfonts(1, 10);
  EXPECT_STREQ(fontnames[0], "Times New Roman");
  EXPECT_STREQ(fontnames[3], "Times-Roman");
  const int32_t heights[] = {13, 16, 24, 24, 24};
  for (int s = 0; s < 5; ++s) EXPECT_EQ(fontheights[s], heights[s]) << s;
  EXPECT_EQ(fontcolours[2], 0x00FFFF);
  EXPECT_EQ(fontlists[1], 1200);
  // Character lists are numbered from the slot's base, so A (65) is list 1265.
  EXPECT_TRUE(glIsList(1200 + 'A'));
  // Slots read from the ini file keep their face, height and colour.
  std::strcpy(inifontslots[0].face, "Liberation Sans");
  inifontslots[0].height = 20;
  inifontslots[0].colour = 0x0000FF;
  // Clearing the height shows that the 20 checked below is taken from the ini slot.
  fontheights[0] = 0;
  createfonts(0, 10);
  EXPECT_STREQ(fontnames[0], "Liberation Sans");
  EXPECT_EQ(fontheights[0], 20);
  for (IniFontSlot& f : inifontslots) f = IniFontSlot{};
}

TEST_F(PrimitivesTest, NumbersLightPixelsAtTheProjectedPoint) {
  const float points[] = {0, 0, 0, 5, 5, 0};
  const int32_t values[] = {0, 88};
  currentfont = 1;
  fontlists[1] = 0;
  plotnumbers({.points = points, .count = 1, .ivalues = values, .name = "m_num"});
  EXPECT_EQ(fontlists[1], 1200);  // built on first need
  int32_t at[6] = {};
  // Passing no flags projects every point, which gives the pixel where the text should start.
  projectpoints(points, nullptr, at, 1, 0);
  EXPECT_GT(countdiffering(at[3], at[4], 24, 20, {0, 0, 0}), 5);
  // The text runs to the right of the point, so an area up and to the left of it must stay black.
  EXPECT_EQ(countdiffering(at[3] - 30, at[4] + 25, 25, 25, {0, 0, 0}), 0);
}

TEST_F(PrimitivesTest, FontDialogSetsHeightFromPointsAndPostScriptUsesSlotThree) {
  platform::DialogAnswer a;
  a.font.face = "Liberation Serif";
  a.font.pointsize = 12;
  a.colour = 0x0000FF;
  a.font.colour = 0x0000FF;
  platform::queuedialoganswer(a);
  // The height in pixels is points * resolution / 72, here 12 * 96 / 72 = 16.
  screenresolution = 96;
  EXPECT_EQ(choosefont(0), 1);
  EXPECT_EQ(fontheights[0], 16);
  EXPECT_STREQ(fontnames[0], "Liberation Serif");
  EXPECT_EQ(inifontslots[0].height, 16);
  platform::queuedialoganswer(a);
  // In this mode the choice lands in slot 3 even though slot 1 is asked for. The height of 24 set
  // next makes the change to 16 visible.
  postscriptmode = 1;
  fontheights[3] = 24;
  choosefont(1);
  postscriptmode = 0;
  EXPECT_STREQ(fontnames[3], "Liberation Serif");
  EXPECT_EQ(fontheights[3], 16);
  // A cancelled dialog must return 0 and leave the height chosen earlier in place.
  platform::DialogAnswer cancel;
  cancel.accept = false;
  platform::queuedialoganswer(cancel);
  EXPECT_EQ(choosefont(0), 0);
  EXPECT_EQ(fontheights[0], 16);
  // choosefont also writes its choice into the ini slots, so they are emptied to keep it out of
  // later tests.
  for (IniFontSlot& f : inifontslots) f = IniFontSlot{};
}

}  // namespace
