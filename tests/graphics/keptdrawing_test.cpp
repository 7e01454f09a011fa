// Drawing kept beside a GL list: drawn right after the list wherever the list is called,
// recorded calls made as they were recorded, and gone with the list.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/edgelist.h"
#include "cpprout/graphics/framelists.h"
#include "cpprout/graphics/keptdrawing.h"
#include "cpprout/graphics/primitives.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/view.h"
#include "support/graphicsfixture.h"

namespace {

class KeptDrawingTest : public vktest::GraphicsFixture {
 protected:
  // A registered list that sets a pixel projection and the colour of index 3; it keeps
  // one horizontal line across the surface at y = 20.5.
  int32_t linelist(const char* name) {
    char buf[kListNameSize] = {};
    std::strncpy(buf, name, kListNameSize - 1);
    const int32_t id = registerlist(buf, 1);
    beginlist(static_cast<uint32_t>(id));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, surfacewidth, 0, surfaceheight, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    setcolor(3);
    endlist();
    const std::vector<float> points = {0, 0, 0, 0.0f, 20.5f, 0, 128.0f, 20.5f, 0};
    EXPECT_TRUE(keeplines(id, points, {1, 2}));
    return id;
  }
  void clear() {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
  bool lineshown() {
    glFinish();
    return countdiffering(0, 20, surfacewidth, 1, {0, 0, 0}) > 100;
  }
};

TEST_F(KeptDrawingTest, KeptLinesFollowTheListUntilItIsCompiledAgainOrDeleted) {
  const int32_t id = linelist("m_elem");
  EXPECT_FALSE(keeplines(id, {}, {})) << "no line: nothing kept";
  EXPECT_TRUE(keptdrawings.empty());
  linelist("m_elem");
  clear();
  glCallList(static_cast<GLuint>(id));
  EXPECT_FALSE(lineshown()) << "the list alone does not hold the line";
  clear();
  callshownlists();
  EXPECT_TRUE(lineshown());
  EXPECT_EQ(pixel(5, 20)[0], colourtable[3][0]) << "in the colour the list left";
  EXPECT_FALSE(glIsEnabled(GL_LINE_STIPPLE));

  glnames[findnameslot("m_elem", 0)].state = 1;  // hidden lists draw nothing
  clear();
  callshownlists();
  EXPECT_FALSE(lineshown());

  beginlist(static_cast<uint32_t>(id));  // compiled anew
  endlist();
  EXPECT_TRUE(keptdrawings.empty());
  linelist("m_elem");
  deletelists("m_elem", 1, 0);
  EXPECT_TRUE(keptdrawings.empty());
}

TEST_F(KeptDrawingTest, RecordedCallsAreMadeAfterTheListAsRecorded) {
  const int32_t id = linelist("m_shade");
  GlCalls gl = keepcalls(id);  // replaces the kept line
  ASSERT_TRUE(gl.recording());
  gl.color(5);
  gl.linewidth(3);
  gl.begin(GL_LINES);
  const float a[3] = {0, 60.5f, 0}, b[3] = {128, 60.5f, 0};
  gl.vertex(a);
  gl.vertex(b);
  gl.end();
  gl.linewidth(1);
  // Recording draws nothing at once.
  clear();
  glFinish();
  EXPECT_EQ(countdiffering(0, 0, surfacewidth, surfaceheight, {0, 0, 0}), 0);
  calllist(id);
  glFinish();
  EXPECT_EQ(countdiffering(0, 20, surfacewidth, 1, {0, 0, 0}), 0) << "the kept line was replaced";
  for (int y : {59, 60, 61}) EXPECT_EQ(pixel(64, y)[0], colourtable[5][0]) << "three pixels wide at " << y;
  EXPECT_EQ(pixel(64, 63)[0], 0);
  GLfloat width = 0;
  glGetFloatv(GL_LINE_WIDTH, &width);
  EXPECT_EQ(width, 1.0f);
}

// Lines drawn a few per call, each call finished before the next, leave the colours and the
// depths of one call: a fan of crossing lines at different depths, split at every count,
// odd ones included (a split inside a node pair would draw other lines).
TEST_F(KeptDrawingTest, LinesDrawnInSeveralCallsGiveThePixelsOfOneCall) {
  std::vector<float> points = {0, 0, 0};
  std::vector<int32_t> pairs;
  for (int k = 0; k < 40; ++k) {
    const float t = static_cast<float>(k) / 40.0f;
    points.insert(points.end(), {2.0f + 120.0f * t, 3.5f, t - 0.5f, 125.0f - 110.0f * t, 120.5f, 0.5f - t});
    pairs.insert(pairs.end(), {2 * k + 1, 2 * k + 2});
  }
  const auto draw = [&](size_t linespercall) {
    clear();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, surfacewidth, 0, surfaceheight, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    glLineWidth(2);
    setcolor(3);
    drawnodepairs(points.data(), points.size() / 3, pairs, FarCopy(), linespercall);
    glFinish();
    std::vector<uint8_t> rgb(3 * surfacewidth * surfaceheight);
    std::vector<float> depth(static_cast<size_t>(surfacewidth) * surfaceheight);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, surfacewidth, surfaceheight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    glReadPixels(0, 0, surfacewidth, surfaceheight, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
    glDisable(GL_DEPTH_TEST);
    glLineWidth(1);
    return std::make_pair(rgb, depth);
  };
  const auto whole = draw(kLinesPerCall);
  EXPECT_GT(countdiffering(0, 0, surfacewidth, surfaceheight, {0, 0, 0}), 1000);
  for (size_t count : {1, 3, 7, 39}) {
    const auto split = draw(count);
    EXPECT_TRUE(split.first == whole.first) << count << " lines per call: colours";
    EXPECT_TRUE(split.second == whole.second) << count << " lines per call: depths";
  }
}

TEST_F(KeptDrawingTest, FrameListsDropWhatTheyKept) {
  const int32_t id = framelistid(2);
  beginlist(static_cast<uint32_t>(id));
  endlist();
  GlCalls gl = keepcalls(id);
  gl.clearstencil();
  keepcalls(framelistid(5)).clearstencil();
  keepcalls(7).clearstencil();  // not a frame list
  ASSERT_EQ(keptdrawings.size(), 3u);
  deleteframelists(4);
  ASSERT_EQ(keptdrawings.size(), 2u);
  deleteframelists(10);
  ASSERT_EQ(keptdrawings.size(), 1u);
  EXPECT_EQ(keptdrawings.front().list, 7);
}

}  // namespace
