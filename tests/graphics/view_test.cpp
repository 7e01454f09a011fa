// View record, projections, triad and redraw on the headless GL context.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/primitives.h"
#include "support/graphicsfixture.h"

namespace {

using vktest::GraphicsFixture;

using vktest::project;
using vktest::viewmatrices;
using Matrices = vktest::ViewMatrices;

class ViewTest : public GraphicsFixture {
 protected:
  void SetUp() override {
    GraphicsFixture::SetUp();
    // The viewport starts at pixel 2 and is 126 pixels wide in the window of 128. The expected
    // window positions below follow from this: its centre, for example, is 2 + 63 = 65.
    glViewport(2, 2, glwidth - 2, glheight - 2);
  }
};

TEST_F(ViewTest, FitBoxSetsExtentsScaleAndCamera) {
  fitbox(0, 10, 0, 20, 0, 5);
  const ViewRecord& v = *currentview;
  // Each side of the box grows by a factor of 1.3: 10 becomes 13 and 20 becomes 26. The depth of 5
  // would give only 6.5 and is therefore raised to 26 / 2 = 13.
  EXPECT_FLOAT_EQ(v.extent[0], 13.0f);
  EXPECT_FLOAT_EQ(v.extent[1], 26.0f);
  EXPECT_FLOAT_EQ(v.extent[2], 13.0f);  // raised to half the largest extent
  EXPECT_FLOAT_EQ(v.largest, 26.0f);
  EXPECT_FLOAT_EQ(v.centre[1], 10.0f);
  EXPECT_FLOAT_EQ(v.target[2], 2.5f);
  EXPECT_EQ(v.zoom, 100.0f);
  // The field of view is a quarter of the zoom in degrees, 25 for a zoom of 100, and 100 * pi /
  // 1440 is half of it in radians. The distance, about 58.6, is where the largest extent just
  // fills that angle.
  EXPECT_NEAR(v.distance, 26 * 0.5 / std::tan(100 * 3.1416 / 1440), 1e-3);
  // The perspective that ends the fit replaces the fitted scale by its own.
  const double fovy = 25.0;
  // The distance and the tangent cancel to the largest extent, so this is 26 / (128 * 0.9), about
  // 0.226 model units per pixel.
  EXPECT_NEAR(v.scale, 2 * v.distance * std::tan(fovy * 3.1416 / 360) / (128 * 0.9), 1e-5);
  EXPECT_FLOAT_EQ(v.refscale, 1.2f * 26.0f / 128.0f);
  EXPECT_EQ(v.projection, 1);
  EXPECT_TRUE(glIsList(kViewList));
  EXPECT_TRUE(glIsList(kAxesList));
}

TEST_F(ViewTest, SingleNodeKeepsThePreviousView) {
  fitbox(0, 10, 0, 10, 0, 10);
  const Matrices before = viewmatrices();
  fitbox(3, 3, 4, 4, 5, 5);
  // A box without size gets a tiny extent instead of zero, while the camera stays as the earlier
  // fit left it.
  for (float e : currentview->extent) EXPECT_FLOAT_EQ(e, 0.00001f);
  const Matrices after = viewmatrices();
  for (int k = 0; k < 16; ++k) {
    EXPECT_DOUBLE_EQ(before.model[k], after.model[k]);
    EXPECT_DOUBLE_EQ(before.proj[k], after.proj[k]);
  }
}

TEST_F(ViewTest, PerspectiveLooksFromTheCameraAngles) {
  fitbox(-5, 5, -5, 5, -5, 5);
  ViewRecord& v = *currentview;
  v.phi = 30;
  v.psi = 60;
  perspective(0);
  const double d = v.distance, rad = 3.1416 / 180;
  // phi turns about the z axis starting from x, and psi is measured down from z. With 30 and 60
  // degrees the eye has x = 0.75 d and z = 0.5 d; the target is the origin, so nothing is added.
  EXPECT_NEAR(v.eye[0], d * std::cos(30 * rad) * std::sin(60 * rad), 1e-3);
  EXPECT_NEAR(v.eye[2], d * std::cos(60 * rad), 1e-3);
  const Matrices m = viewmatrices();
  const auto centre = project(m, 0, 0, 0);
  EXPECT_NEAR(centre.x, 2 + 63, 1e-3);
  EXPECT_NEAR(centre.y, 2 + 63, 1e-3);
  // Up (z) is up on the screen; the eye's side is nearer than the far side.
  EXPECT_GT(project(m, 0, 0, 3).y, centre.y);
  // Dividing the eye position by d gives the unit direction towards the eye, so the two points lie
  // 3 units before and behind the target.
  const auto nearpt = project(m, v.eye[0] / d * 3, v.eye[1] / d * 3, v.eye[2] / d * 3);
  const auto farpt = project(m, -v.eye[0] / d * 3, -v.eye[1] / d * 3, -v.eye[2] / d * 3);
  EXPECT_LT(nearpt.depth, farpt.depth);
}

// The camera built by hand from the view words with GLU, against list 9901.
TEST_F(ViewTest, PerspectiveMatchesGluProjectOfTheCamera) {
  fitbox(-4, 6, -2, 2, 0, 3);
  ViewRecord& v = *currentview;
  v.phi = -120;
  v.psi = 70;
  v.zoom = 60;
  perspective(0);
  const double rad = 3.1416 / 180, d = v.distance, l = v.largest;
  // A zoom of 60 gives 60 / 4 = 15 degrees.
  const double fovy = 15.0;
  double nearp = d - 1.5 * l;
  // gluPerspective needs a near plane in front of the eye. When 1.5 times the largest extent
  // reaches behind the camera, one hundredth of the distance is used instead.
  if (nearp < 0) nearp = d * 0.01;
  const double eye[3] = {v.target[0] + d * std::cos(-120 * rad) * std::sin(70 * rad),
                         v.target[1] + d * std::sin(-120 * rad) * std::sin(70 * rad),
                         v.target[2] + d * std::cos(70 * rad)};
  Matrices want;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(fovy, double(glwidth) / glheight, nearp, d + 1.5 * l);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gluLookAt(eye[0], eye[1], eye[2], v.target[0], v.target[1], v.target[2], 0, 0, 1);
  // The wanted matrices are copied out of GL before the view under test is read, so the two sets
  // do not depend on each other.
  glGetDoublev(GL_MODELVIEW_MATRIX, want.model);
  glGetDoublev(GL_PROJECTION_MATRIX, want.proj);
  glGetIntegerv(GL_VIEWPORT, want.viewport);
  const Matrices got = viewmatrices();
  for (auto p : {std::array<double, 3>{-4, -2, 0}, {6, 2, 3}, {1, 0, 1.5}, {0, -1, 2}}) {
    const auto a = project(want, p[0], p[1], p[2]);
    const auto b = project(got, p[0], p[1], p[2]);
    EXPECT_NEAR(a.x, b.x, 0.05) << p[0] << " " << p[1] << " " << p[2];
    EXPECT_NEAR(a.y, b.y, 0.05);
    EXPECT_NEAR(a.depth, b.depth, 1e-4);
  }
  // The scale follows the field of view: model units per pixel at the target.
  EXPECT_NEAR(v.scale, 2 * d * std::tan(fovy * 3.1416 / 360) / (glwidth * 0.9), 1e-5);
}

TEST_F(ViewTest, PerspectiveClampsAndSwapsTheUpVectorLookingDown) {
  fitbox(-5, 5, -5, 5, -5, 5);
  ViewRecord& v = *currentview;
  v.zoom = 200;
  v.phi = 200;
  v.psi = 0;
  perspective(0);
  EXPECT_EQ(v.zoom, 140.0f);
  EXPECT_EQ(v.phi, 180.0f);
  // The view record keeps z as its up vector although y is up in the picture, so up alone does not
  // tell how the camera is turned when psi is 0.
  EXPECT_EQ(v.up[2], 1.0f);
  const Matrices m = viewmatrices();
  // An up vector along the line of sight has a zero cross product with it and gives no usable
  // camera matrix, which is why y has to take its place here.
  for (double e : m.model) EXPECT_TRUE(std::isfinite(e));
  // Looking down z with y up on the screen.
  EXPECT_GT(project(m, 0, 3, 0).y, project(m, 0, 0, 0).y + 1);
}

TEST_F(ViewTest, ParallelViewMatchesTheOrthographicBox) {
  fitbox(0, 10, 0, 20, 0, 5);
  ViewRecord& v = *currentview;
  // Any value other than 1 will do here; it shows that the call itself sets the case to 1.
  v.axiscase = 9;
  v.rot[0] = v.rot[1] = v.rot[2] = 0;
  parallelview(1);
  EXPECT_EQ(v.axiscase, 1);
  EXPECT_EQ(v.projection, 2);
  const float s = v.scale;
  // The larger ratio wins so that both directions fit: 26 / 128, about 0.203, against 13 / 128.
  EXPECT_FLOAT_EQ(s, std::max(13.0f / 128, 26.0f / 128));
  const Matrices m = viewmatrices();
  // The window spans 128 * s = 26 model units around the target. With the target at (5, 10) the
  // left edge is at -8 and the bottom at -3, so the point (10, 20, 5) lands at about x = 89.2 and
  // y = 113.5.
  const double left = v.target[0] - 128 * s / 2, bottom = v.target[1] - 128 * s / 2;
  for (auto p : {std::array<double, 3>{0, 0, 0}, {10, 20, 5}, {3, 7, 1}}) {
    const auto w = project(m, p[0], p[1], p[2]);
    EXPECT_NEAR(w.x, 2 + 126 * (p[0] - left) / (128 * s), 1e-3);
    EXPECT_NEAR(w.y, 2 + 126 * (p[1] - bottom) / (128 * s), 1e-3);
  }
  // A rotation of 90 degrees about z turns x into y.
  v.rot[2] = 90;
  parallelview(0);
  const Matrices r = viewmatrices();
  // The centre of the box is the pivot of the rotation, so the second point is judged relative to
  // it. At the scale above, its 5 units come to about 24 pixels, well over the 10 asked for.
  const auto a = project(r, v.centre[0], v.centre[1], v.centre[2]);
  const auto b = project(r, v.centre[0] + 5, v.centre[1], v.centre[2]);
  EXPECT_NEAR(b.x, a.x, 1e-3);
  EXPECT_GT(b.y, a.y + 10);
}

// A display list filling the whole viewport with a colour index.
int32_t filllist(const char* name, int32_t colour) {
  char buf[kListNameSize] = {};
  // The name, with its terminating zero, must fit into kListNameSize characters.
  std::strcpy(buf, name);
  const int32_t id = registerlist(buf, 1);
  beginlist(static_cast<uint32_t>(id));
  // The list loads its own identity matrices, so the rectangle from -1 to 1 fills the viewport
  // whatever view was set before it.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  setcolor(colour);
  glRectf(-1, -1, 1, 1);
  endlist();
  return id;
}

TEST_F(ViewTest, RedrawCallsShownListsInSlotOrderAndTheTriad) {
  fitbox(-1, 1, -1, 1, -1, 1);
  filllist("first", 4);   // green
  filllist("second", 6);  // blue
  redraw();
  // Both lists cover the whole viewport, so the one in the later slot decides the colour: blue
  // over green.
  EXPECT_EQ(pixel(100, 100)[2], 255);
  EXPECT_EQ(pixel(100, 100)[1], 0);
  // State 1 hides a list without deleting it, so the green one below comes to light.
  glnames[findnameslot("second", 0)].state = 1;
  redraw();
  EXPECT_EQ(pixel(100, 100)[1], 255);
  glnames[findnameslot("first", 0)].state = 1;
  redraw();
  // Only the triad: red x and y axes, cyan z axis, in the corner square.
  EXPECT_EQ(countdiffering(64, 64, 60, 60, {0, 0, 0}), 0);
  EXPECT_GT(countdiffering(5, 5, 55, 55, {0, 0, 0}), 20);
  // countdiffering counts the pixels that are not of the given colour; taking it from the 55 * 55
  // pixels of the square leaves those that are.
  EXPECT_GT(55 * 55 - countdiffering(5, 5, 55, 55, {255, 0, 0}), 10);   // x and y axes
  EXPECT_GT(55 * 55 - countdiffering(5, 5, 55, 55, {0, 255, 255}), 5);  // z axis
  EXPECT_TRUE(surface().isvisible());
}

TEST_F(ViewTest, RedrawDoesNothingInPostScriptMode) {
  fitbox(-1, 1, -1, 1, -1, 1);
  filllist("first", 4);
  redraw();
  glClearColor(0, 0, 0, 1);
  // The picture is wiped to black by hand. A redraw that still ran would bring the green list back
  // and set the green channel to 255 again.
  glClear(GL_COLOR_BUFFER_BIT);
  postscriptmode = 1;
  redraw();
  // The mode is a global, so it is reset before the check.
  postscriptmode = 0;
  EXPECT_EQ(pixel(100, 100)[1], 0);
}

TEST(ViewTitle, ShortensLongPaths) {
  struct Case {
    const char* path;
    const char* shown;
  } cases[] = {
      {"D:\\data\\a.mes", "D:\\data\\a"},
      {"", "not saved yet"},
      {"/home/user/projects/very/long/directory/name/bridge.mes", "long/directory/name/bridge"},
      {"D:\\projects\\customer\\bridge_2024\\model\\deck_variant_b.fes", "model\\deck_variant_b"},
      {"abcdefghijabcdefghijabcdefghijabcdefghij.mes", "abcdefghijabcdefghijabcdefghijabcdefghij"},
      {"/data/a.b/x", "/data/a.b/x"},
  };
  for (const Case& c : cases) {
    char out[200];
    // The extension goes first, but a dot in a directory name is none, as in /data/a.b/x. Then
    // whole leading directories are dropped: long/directory/name/bridge with 26 characters is
    // kept, while very/ in front would make 31. A name without separators stays whole even at 40
    // characters, and an empty path gives the fixed text.
    shortentitlepath(c.path, out, sizeof out);
    EXPECT_STREQ(out, c.shown) << c.path;
  }
}

}  // namespace
