// Bitmap fonts: glyphs rasterised into display lists light pixels exactly where the text
// is drawn and move the raster position by the text extent.
#include <GL/gl.h>

#include "platform/glfont.h"
#include "support/glfixture.h"

namespace {

using GlFont = vktest::GlFixture;

// Sets only the face and the height; the other fields keep their FontSpec defaults, so the tests'
// fonts differ in nothing else.
platform::FontSpec timesfont(int height) {
  platform::FontSpec spec;
  spec.facename = "Times New Roman";
  spec.pixelheight = height;
  return spec;
}

// The raster position is kept in window coordinates. It can be compared with the x given to
// glRasterPos2i only after pixelprojection.
float rasterx() {
  GLfloat pos[4] = {};
  glGetFloatv(GL_CURRENT_RASTER_POSITION, pos);
  return pos[0];
}

TEST_F(GlFont, FaceNamesResolveToTheMetricCompatibleFonts) {
  // The expected families must be installed, or this test fails. Their glyph advances match those
  // of the named faces, so text keeps its width.
  const std::pair<const char*, const char*> cases[] = {
      {"Times New Roman", "Liberation Serif"},
      {"Arial", "Liberation Sans"},
  };
  for (const auto& [face, family] : cases) {
    platform::FontSpec spec = timesfont(16);
    spec.facename = face;
    EXPECT_EQ(platform::resolvedfontfamily(spec), family) << face;
  }
  // A face name nobody has still gives a font that draws.
  platform::FontSpec unknown = timesfont(16);
  unknown.facename = "No Such Face 4711";
  EXPECT_FALSE(platform::resolvedfontfamily(unknown).empty());
  EXPECT_GT(platform::textextent(unknown, "abc"), 0);
}

TEST_F(GlFont, StringLightsPixelsOnlyWhereDrawn) {
  const std::uint32_t base = 1000 + 200 * 1;
  const platform::FontSpec spec = timesfont(16);
  platform::FontMetrics metrics;
  std::string error;
  ASSERT_TRUE(platform::buildbitmapfont(spec, base, &metrics, &error)) << error;
  EXPECT_GT(metrics.ascent, 8);
  EXPECT_GT(metrics.descent, 1);
  EXPECT_EQ(metrics.height, metrics.ascent + metrics.descent);
  EXPECT_GT(metrics.averagewidth, 2);
  for (int code = 0; code < platform::bitmapfontlistcount; ++code)
    ASSERT_TRUE(glIsList(base + code)) << code;

  pixelprojection();
  const std::string text = "Hg |W";
  // The bounds keep the text, which starts at x 20, from reaching x 100.
  const int extent = platform::textextent(spec, text);
  ASSERT_GT(extent, 20);
  ASSERT_LT(extent, 80);
  const int x0 = 20, baseline = 60;
  // The colour must come before glRasterPos2i, which stores the current colour for the bitmaps
  // that follow. A later glColor3ub would not change this text.
  glColor3ub(255, 255, 0);
  glRasterPos2i(x0, baseline);
  platform::drawbitmaptext(base, text);
  EXPECT_FLOAT_EQ(rasterx(), static_cast<float>(x0 + extent));

  // Lit pixels are the text colour and lie inside the text's cell.
  const int top = baseline + metrics.ascent, bottom = baseline - metrics.descent;
  // Equal counts over the whole surface and over the cell mean that nothing is lit outside it. The
  // cell gets two pixels more on each side, as glyphs may overhang their advance.
  const int lit = countdiffering(0, 0, surfacewidth, surfaceheight, {0, 0, 0});
  const int litincell = countdiffering(x0 - 2, bottom, extent + 4, top - bottom, {0, 0, 0});
  EXPECT_GT(lit, 40);
  EXPECT_EQ(litincell, lit);
  // A black pixel differs only from yellow and a yellow one only from black, so each adds one to
  // the sum. A blended pixel would add two and push the sum above the area of the cell.
  EXPECT_EQ(countdiffering(x0 - 2, bottom, extent + 4, top - bottom, {255, 255, 0}) +
                countdiffering(x0 - 2, bottom, extent + 4, top - bottom, {0, 0, 0}),
            (extent + 4) * (top - bottom));
  // 'g' reaches below the baseline, 'H' and '|' above its middle.
  EXPECT_GT(countdiffering(x0, bottom, extent, baseline - bottom, {0, 0, 0}), 0);
  EXPECT_GT(countdiffering(x0, baseline + metrics.ascent / 2, extent,
                           top - baseline - metrics.ascent / 2, {0, 0, 0}),
            0);
  platform::freebitmapfont(base);
  EXPECT_FALSE(glIsList(base));
  EXPECT_FALSE(glIsList(base + 127));
}

TEST_F(GlFont, ControlAndHighCodesStayInsideTheFont) {
  const std::uint32_t base = 1000;
  const platform::FontSpec spec = timesfont(13);
  ASSERT_TRUE(platform::buildbitmapfont(spec, base, nullptr));
  // A decoy list where code 200 would land if high codes were called unfiltered.
  glNewList(base + 200, GL_COMPILE);
  // An empty bitmap draws nothing but moves the raster position by 1000, which makes a stray call
  // visible. Without the decoy, calling an undefined list would be silently ignored.
  glBitmap(0, 0, 0, 0, 1000, 0, nullptr);
  glEndList();
  pixelprojection();

  glRasterPos2i(10, 10);
  platform::drawbitmaptext(base, std::string("\t\n\x01", 3));
  EXPECT_FLOAT_EQ(rasterx(), 10.0f);
  EXPECT_EQ(countdiffering(0, 0, surfacewidth, surfaceheight, {0, 0, 0}), 0);
  EXPECT_EQ(platform::textextent(spec, "\t\n"), 0);

  glRasterPos2i(10, 10);
  // The byte 0xc8 is code 200, and negative where char is signed. Drawing and measuring must both
  // replace it with '?', or the raster position and the extent would disagree.
  platform::drawbitmaptext(base, "\xc8");
  const int question = platform::textextent(spec, "?");
  EXPECT_GT(question, 0);
  EXPECT_EQ(platform::textextent(spec, "\xc8"), question);
  EXPECT_FLOAT_EQ(rasterx(), static_cast<float>(10 + question));
  EXPECT_GT(countdiffering(0, 0, surfacewidth, surfaceheight, {0, 0, 0}), 0);
  // The decoy was made by the test and not by buildbitmapfont, so it is deleted separately.
  glDeleteLists(base + 200, 1);
  platform::freebitmapfont(base);
}

// No lists are built here: metrics and extents come from the FontSpec alone.
TEST_F(GlFont, LargerFontIsWiderAndTaller) {
  const platform::FontSpec small = timesfont(13), large = timesfont(24);
  const platform::FontMetrics ms = platform::fontmetrics(small), ml = platform::fontmetrics(large);
  EXPECT_GT(ml.height, ms.height);
  EXPECT_GT(platform::textextent(large, "1234"), platform::textextent(small, "1234"));
  EXPECT_EQ(platform::textextent(small, ""), 0);
}

}  // namespace
