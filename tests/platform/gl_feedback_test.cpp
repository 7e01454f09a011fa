// Feedback mode with pass-through tokens projects points as gluProject does; this is how
// the drawing layer gets window coordinates of model points.
#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <vector>

#include "support/glfixture.h"

namespace {

using GlFeedback = vktest::GlFixture;

struct Projected {
  bool seen = false;
  float x = 0, y = 0, z = 0;
};

// Projects the points through the current matrices and viewport in feedback mode, each
// preceded by a pass-through token carrying its 1-based number.
std::vector<Projected> feedbackproject(const std::vector<std::array<float, 3>>& points) {
  std::vector<GLfloat> buffer(6 * points.size() + 6, 0.0f);
  glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
  glRenderMode(GL_FEEDBACK);
  for (std::size_t i = 0; i < points.size(); ++i) {
    glPassThrough(static_cast<GLfloat>(i + 1));
    glBegin(GL_POINTS);
    glVertex3fv(points[i].data());
    glEnd();
  }
  const GLint used = glRenderMode(GL_RENDER);
  std::vector<Projected> out(points.size() + 1);
  std::size_t current = 0;
  for (GLint k = 0; k < used;) {
    const GLint token = static_cast<GLint>(buffer[k]);
    if (token == GL_PASS_THROUGH_TOKEN) {
      current = static_cast<std::size_t>(buffer[k + 1]);
      k += 2;
    } else if (token == GL_POINT_TOKEN) {
      if (current >= 1 && current <= points.size())
        out[current] = {true, buffer[k + 1], buffer[k + 2], buffer[k + 3]};
      k += 4;
    } else {
      ADD_FAILURE() << "unexpected feedback token " << token;
      break;
    }
  }
  return out;
}

TEST_F(GlFeedback, PassThroughPointsMatchGluProject) {
  glViewport(2, 2, surfacewidth - 2, surfaceheight - 2);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(40.0, 1.0, 1.0, 100.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gluLookAt(3, 4, 10, 0, 0, 0, 0, 1, 0);
  glRotatef(25, 0, 0, 1);

  const std::vector<std::array<float, 3>> points = {
      {0, 0, 0}, {1, 0, 0}, {0, 1.5f, -1}, {-1, -1, 1}, {0.5f, 0.25f, 2},
      {0, 0, 50},  // behind the eye: clipped away, no token
  };
  const std::vector<Projected> fed = feedbackproject(points);

  GLdouble model[16], proj[16];
  GLint viewport[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, model);
  glGetDoublev(GL_PROJECTION_MATRIX, proj);
  glGetIntegerv(GL_VIEWPORT, viewport);
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    SCOPED_TRACE(i);
    GLdouble wx, wy, wz;
    ASSERT_TRUE(gluProject(points[i][0], points[i][1], points[i][2], model, proj, viewport,
                           &wx, &wy, &wz));
    ASSERT_TRUE(fed[i + 1].seen);
    EXPECT_NEAR(fed[i + 1].x, wx, 1e-2);
    EXPECT_NEAR(fed[i + 1].y, wy, 1e-2);
    EXPECT_NEAR(fed[i + 1].z, wz, 1e-5);
    EXPECT_GT(wz, 0.0);
    EXPECT_LT(wz, 1.0);
  }
  EXPECT_FALSE(fed[points.size()].seen);
  // The origin lies in the middle of the picture.
  EXPECT_NEAR(fed[1].x, 2 + (surfacewidth - 2) / 2.0, 0.5);
  EXPECT_NEAR(fed[1].y, 2 + (surfaceheight - 2) / 2.0, 0.5);
}

TEST_F(GlFeedback, FeedbackInsideDisplayListCall) {
  // Model lists call the view list first; feedback must see the matrices it sets.
  const GLuint view = 9901, points = 9902;
  glNewList(view, GL_COMPILE);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-10, 10, -10, 10, -10, 10);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEndList();
  glNewList(points, GL_COMPILE);
  glCallList(view);
  glPassThrough(7);
  glBegin(GL_POINTS);
  glVertex3f(5, -5, 0);
  glEnd();
  glEndList();

  GLfloat buffer[16] = {};
  glFeedbackBuffer(16, GL_3D, buffer);
  glRenderMode(GL_FEEDBACK);
  glCallList(points);
  const GLint used = glRenderMode(GL_RENDER);
  ASSERT_EQ(used, 6);
  EXPECT_EQ(static_cast<GLint>(buffer[0]), GL_PASS_THROUGH_TOKEN);
  EXPECT_EQ(buffer[1], 7.0f);
  EXPECT_EQ(static_cast<GLint>(buffer[2]), GL_POINT_TOKEN);
  EXPECT_NEAR(buffer[3], 0.75f * surfacewidth, 1e-3);
  EXPECT_NEAR(buffer[4], 0.25f * surfaceheight, 1e-3);
  EXPECT_NEAR(buffer[5], 0.5f, 1e-6);
  glDeleteLists(view, 2);
}

}  // namespace

namespace {

using GlSelection = vktest::GlFixture;

// Selection mode reports the names of what lies inside the pick region.
TEST_F(GlSelection, PickRegionHitsOnlyTheQuadUnderIt) {
  GLuint buffer[64] = {};
  glSelectBuffer(64, buffer);
  glRenderMode(GL_SELECT);
  glInitNames();
  glPushName(0);
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPickMatrix(30, 30, 4, 4, viewport);
  glOrtho(0, surfacewidth, 0, surfaceheight, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  const float quads[2][4] = {{20, 20, 40, 40}, {80, 80, 100, 100}};
  for (GLuint name = 1; name <= 2; ++name) {
    glLoadName(name);
    const float* q = quads[name - 1];
    glRectf(q[0], q[1], q[2], q[3]);
  }
  const GLint hits = glRenderMode(GL_RENDER);
  ASSERT_EQ(hits, 1);
  EXPECT_EQ(buffer[0], 1u);  // one name on the stack
  EXPECT_EQ(buffer[3], 1u);  // the first quad
}

}  // namespace
