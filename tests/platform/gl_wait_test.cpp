// A headless surface made during the start-up waits for its context: GL calls that only set
// state are kept, and the first call that needs the context makes it after replaying them.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/glsurface.h"

namespace {

std::unique_ptr<platform::GraphicsSurface> waitingsurface() {
  platform::beginglstartup();
  auto s = platform::creategraphicssurface("waiting", 0, 0, 64, 48);
  platform::endglstartup();
  return s;
}

}  // namespace

TEST(GlWait, QueriesSeeTheStateThatWasKept) {
  ASSERT_TRUE(platform::headless());
  std::unique_ptr<platform::GraphicsSurface> s = waitingsurface();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(platform::headlesscontextpending());
  EXPECT_EQ(s->width(), 64);
  EXPECT_EQ(s->height(), 48);
  glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
  glViewport(1, 2, 30, 20);
  glEnable(GL_DEPTH_TEST);
  glClear(GL_COLOR_BUFFER_BIT);
  s->makecurrent();
  s->swap();
  EXPECT_TRUE(platform::headlesscontextpending());
  GLfloat clear[4] = {};
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  EXPECT_FALSE(platform::headlesscontextpending());
  EXPECT_FLOAT_EQ(clear[0], 0.25f);
  EXPECT_FLOAT_EQ(clear[2], 0.75f);
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[0], 1);
  EXPECT_EQ(viewport[1], 2);
  EXPECT_EQ(viewport[2], 30);
  EXPECT_EQ(viewport[3], 20);
  EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), GL_TRUE);
  // The kept clear reached the buffer of the context made at the query.
  std::vector<std::uint8_t> rgba;
  ASSERT_TRUE(s->readpixels(10, 10, 1, 1, rgba));
  EXPECT_NEAR(rgba[0], 64, 1);
  EXPECT_NEAR(rgba[1], 128, 1);
  EXPECT_NEAR(rgba[2], 191, 1);
}

TEST(GlWait, ReadingBackOrManyCallsMakeTheContext) {
  {
    std::unique_ptr<platform::GraphicsSurface> s = waitingsurface();
    std::vector<std::uint8_t> rgba;
    EXPECT_TRUE(s->readpixels(0, 0, 2, 2, rgba));
    EXPECT_FALSE(platform::headlesscontextpending());
  }
  {
    // A run that only ever sets state keeps a bounded number of calls.
    std::unique_ptr<platform::GraphicsSurface> s = waitingsurface();
    int calls = 0;
    while (platform::headlesscontextpending() && calls < 1000000) {
      glLineWidth(1.0f);
      ++calls;
    }
    EXPECT_FALSE(platform::headlesscontextpending());
    EXPECT_LT(calls, 1000000);
  }
  {
    // Gone before its context was made: nothing waits any more, and a surface made out of
    // the start-up has its context at once.
    std::unique_ptr<platform::GraphicsSurface> s = waitingsurface();
    s.reset();
    EXPECT_FALSE(platform::headlesscontextpending());
    s = platform::creategraphicssurface("at once", 0, 0, 16, 16);
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(platform::headlesscontextpending());
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 16);
  }
}

namespace {

// Clears the surface's buffer to a primary colour and reads one pixel back.
void expectclearedto(platform::GraphicsSurface& s, int channel, int x, int y) {
  GLfloat c[3] = {0.0f, 0.0f, 0.0f};
  c[channel] = 1.0f;
  glClearColor(c[0], c[1], c[2], 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  std::vector<std::uint8_t> rgba;
  ASSERT_TRUE(s.readpixels(x, y, 1, 1, rgba));
  for (int k = 0; k < 3; ++k) EXPECT_EQ(rgba[k], k == channel ? 255 : 0) << k;
}

}  // namespace

// The driver started on a second thread serves the first surface, waiting or made at once;
// a start nobody takes is released, and the next surface starts its own.
TEST(GlWait, ADriverStartedAheadServesTheFirstContext) {
  ASSERT_TRUE(platform::headless());
  platform::prestartheadlessgl();
  {
    std::unique_ptr<platform::GraphicsSurface> s = waitingsurface();
    ASSERT_NE(s, nullptr);
    expectclearedto(*s, 1, 3, 3);
    EXPECT_FALSE(platform::headlesscontextpending());
  }
  platform::prestartheadlessgl();
  platform::finishheadlessglprestart();
  platform::prestartheadlessgl();
  std::string error;
  std::unique_ptr<platform::GraphicsSurface> s = platform::createheadlesssurface("at once", 20, 10, &error);
  ASSERT_NE(s, nullptr) << error;
  expectclearedto(*s, 0, 19, 9);
  platform::finishheadlessglprestart();
}
