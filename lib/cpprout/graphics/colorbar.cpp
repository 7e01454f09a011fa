#include "cpprout/graphics/colorbar.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstring>

#include "cpprout/framework/state.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/fonts.h"
#include "cpprout/graphics/primitives.h"
#include "cpprout/graphics/psprimitives.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/view.h"

ColorBarBox colorbarbox(const ColorBar& bar, int32_t width, int32_t height) {
  ColorBarBox b;
  b.x = bar.x * width / 100;
  b.y = bar.y * height / 100;
  if (!bar.horizontal) {
    b.height = bar.size * height / 100;
    b.width = bar.labels ? 70 : 30;
  } else {
    b.width = bar.size * width / 100;
    b.height = bar.labels ? 40 : 20;
  }
  if (b.y + b.height > height) b.y = height - b.height;
  if (b.x + b.width > width) b.x = width - b.width;
  return b;
}

void drawcolorbar(const ColorBar& bar) {
  if (bar.count < 2 || bar.colours == nullptr) return;
  if (postscriptmode) {
    pscolorbar(bar.x, bar.y, bar.size, bar.colours, bar.values, bar.labelflags, bar.count, bar.decimals,
               bar.labels, bar.horizontal);
    return;
  }
  const ColorBarBox b = colorbarbox(bar, glwidth, glheight);
  char name[kListNameSize] = "m_palette";
  currentlistid = registerlist(name, 1);
  beginlist(static_cast<uint32_t>(currentlistid));
  glViewport(b.x, b.y, b.width, b.height);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0, b.width, 0, b.height, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  setcolor(backgroundcolour);
  glRecti(0, 0, b.width, b.height);
  const int32_t n = bar.count;
  const int32_t hb = b.height / n, wb = b.width / n;
  for (int32_t k = 0; k < n - 1; ++k) {
    setcolor(bar.colours[k]);
    if (!bar.horizontal)
      glRecti(bar.labels ? 40 : 0, k * hb, b.width, k * hb + hb);
    else
      glRecti(k * wb, bar.labels ? b.height / 2 : 0, k * wb + wb, b.height);
  }
  if (bar.labels && bar.values != nullptr && bar.labelflags != nullptr) {
    if (fontlists[1] == 0) createfonts(1, 1);
    setcolor(drawcolour);
    glListBase(static_cast<GLuint>(fontlists[1]));
    char format[8] = "%.0f";
    if (bar.decimals >= 1 && bar.decimals <= 8) format[2] = static_cast<char>('0' + bar.decimals);
    for (int32_t k = 0; k < n; ++k) {
      if (!bar.labelflags[k]) continue;
      char text[40];
      std::snprintf(text, sizeof text, format, static_cast<double>(bar.values[k]));
      if (!bar.horizontal) glRasterPos2i(0, k * hb + hb / 2);
      else glRasterPos2i(k * wb, 0);
      glCallLists(static_cast<GLsizei>(std::strlen(text)), GL_UNSIGNED_BYTE, text);
    }
    glListBase(0);
  }
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glViewport(2, 2, glwidth - 2, glheight - 2);
  endlist();
  redraw();
}

void beginresultlist(const char* name, int32_t depth) {
  char buf[kListNameSize] = {};
  std::snprintf(buf, sizeof buf, "%s", name ? name : "");
  currentlistid = registerlist(buf, 1);
  beginlist(static_cast<uint32_t>(currentlistid));
  glCallList(kViewList);
  if (depth) glEnable(GL_DEPTH_TEST);
}

void endresultlist() {
  glDisable(GL_DEPTH_TEST);
  endlist();
  redraw();
}
