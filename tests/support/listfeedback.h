// What one named display list draws, read back through GL feedback (GL_3D): its line
// segments and points in window coordinates, and the bitmaps (characters of texts) with
// where each stands. The matrices in force stay as they were.
#pragma once
#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <vector>

#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/keptdrawing.h"
#include "cpprout/graphics/state.h"

namespace vktest {

struct ListFeedback {
  std::vector<std::array<float, 6>> lines;
  std::vector<std::array<float, 3>> points;
  int bitmaps = 0;
  // Where each bitmap (character) stands: the raster position, window x, y and depth.
  std::vector<std::array<float, 3>> bitmapat;
};

// What the GL list of that id draws (nothing for an id that is no list).
inline ListFeedback listfeedbackid(GLuint id) {
  ListFeedback f;
  if (!glIsList(id)) return f;
  std::vector<GLfloat> buf(1 << 20);
  glFeedbackBuffer(static_cast<GLsizei>(buf.size()), GL_3D, buf.data());
  glRenderMode(GL_FEEDBACK);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  calllist(static_cast<int32_t>(id));  // with what the list keeps beside it
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  const GLint used = glRenderMode(GL_RENDER);
  for (GLint k = 0; k < used;) {
    const GLint token = static_cast<GLint>(buf[k]);
    if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
      f.lines.push_back({buf[k + 1], buf[k + 2], buf[k + 3], buf[k + 4], buf[k + 5], buf[k + 6]});
      k += 7;
    } else if (token == GL_POINT_TOKEN) {
      f.points.push_back({buf[k + 1], buf[k + 2], buf[k + 3]});
      k += 4;
    } else if (token == GL_BITMAP_TOKEN || token == GL_DRAW_PIXEL_TOKEN || token == GL_COPY_PIXEL_TOKEN) {
      ++f.bitmaps;
      if (token == GL_BITMAP_TOKEN) f.bitmapat.push_back({buf[k + 1], buf[k + 2], buf[k + 3]});
      k += 4;
    } else if (token == GL_POLYGON_TOKEN) {
      k += 2 + 3 * static_cast<GLint>(buf[k + 1]);
    } else if (token == GL_PASS_THROUGH_TOKEN) {
      k += 2;
    } else {
      break;
    }
  }
  return f;
}

// Nothing for a name that is not registered.
inline ListFeedback listfeedback(const char* name) {
  const int32_t slot = findnameslot(name, 0);
  if (slot < 0) return ListFeedback();
  return listfeedbackid(static_cast<GLuint>(glnames[slot].id));
}

}  // namespace vktest
