/*
 * Lines and texts go between a begin and an end call: begin pushes both matrices and loads an
 * orthographic projection over the chart's box, and end pops them, so the calls must pair. Colour
 * and line width stay set in GL afterwards.
 */
#include "cpprout/graphics/chartdraw.h"

#include <GL/gl.h>

#include <cstring>

#include "cpprout/graphics/farpoints.h"
#include "cpprout/graphics/fonts.h"
#include "cpprout/graphics/keptdrawing.h"
#include "cpprout/graphics/primitives.h"
#include "cpprout/graphics/state.h"

void chartframebegin(const ChartFrame& frame) {
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(frame.x0, frame.x1, frame.y0, frame.y1, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glViewport(frame.vx, frame.vy, frame.vw, frame.vh);
}

void chartframeend(int32_t w, int32_t h) {
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glViewport(2, 2, w - 2, h - 2);
}

void chartlinewidth(int32_t width) { glLineWidth(static_cast<float>(width)); }

void chartline(float xa, float ya, float xb, float yb, int32_t colour, uint16_t stipple) {
  setcolor(colour);
  if (stipple != 0) {
    // With a factor of 1 each bit covers one pixel: 0x00FF draws eight pixels and leaves eight
    // blank.
    glLineStipple(1, stipple);
    glEnable(GL_LINE_STIPPLE);
  }
  glBegin(GL_LINES);
  flat::vertex(WindowPoint::chart(xa, ya));
  flat::vertex(WindowPoint::chart(xb, yb));
  glEnd();
  if (stipple != 0) glDisable(GL_LINE_STIPPLE);
}

void charttext(float x, float y, const char* text, int32_t colour) {
  setcolor(colour);
  if (fontlists[0] == 0) createfonts(0, 1);
  flat::rasterpos(WindowPoint::chart(x, y));
  // Glyph lists are numbered from this base, which goes back to 0 afterwards for later list calls.
  glListBase(static_cast<GLuint>(fontlistbase(0)));
  callglyphs(text, std::strlen(text));
  glListBase(0);
}
