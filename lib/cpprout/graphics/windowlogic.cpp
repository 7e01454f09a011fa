/*
 * Keeps the state that links mouse, keys and size changes to the current view and to a running
 * pick. A pick is a small state machine in pickmode: 11 to 15 wait for the first point, 1 to 5
 * collect further ones, and 0 means none runs. While it is nonzero, moves go to the pick instead
 * of turning the view. Handled pick messages change the shared points, markers and band and then
 * force a redraw, in which drawpickoverlay reads them back. setpicklimit has to size the point
 * array beforehand, since points outside it are dropped.
 */
#include "cpprout/graphics/windowlogic.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>

#include "cpprout/framework/messages.h"
#include "cpprout/framework/shellseams.h"
#include "cpprout/graphics/farpoints.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/view.h"
#include "cpprout/graphics/viewcmd.h"

namespace {

// Makes mainview the current view when none is set, so the functions below can use the reference
// without a test.
ViewRecord& view() {
  if (currentview == nullptr) currentview = &mainview;
  return *currentview;
}

// Corrects by a single half turn, so 95 becomes -85. The result lies in -90..90 only for sums
// within -270..270.
int32_t wrap90(int32_t a) {
  if (a < -90) a += 180;
  if (a > 90) a -= 180;
  return a;
}

// Points lie as x, y pairs, so point 3 fills entries 6 and 7. The sign test is needed because a
// negative index turns into a huge unsigned one.
void storepoint(int32_t index, int32_t x, int32_t y) {
  const std::size_t k = 2 * static_cast<std::size_t>(index);
  if (index < 0 || k + 1 >= pickedpoints.size()) return;  // never past the room set up
  pickedpoints[k] = x;
  pickedpoints[k + 1] = y;
}
int32_t pointx(int32_t index) {
  const std::size_t k = 2 * static_cast<std::size_t>(index);
  return index >= 0 && k + 1 < pickedpoints.size() ? pickedpoints[k] : 0;
}
int32_t pointy(int32_t index) {
  const std::size_t k = 2 * static_cast<std::size_t>(index);
  return index >= 0 && k + 1 < pickedpoints.size() ? pickedpoints[k + 1] : 0;
}

void addmarker(int32_t x, int32_t y) {
  pickmarkers.push_back(x);
  pickmarkers.push_back(y);
}
void addline(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  picklines.insert(picklines.end(), {x1, y1, x2, y2});
}

// The hook's return value serves as the new pickcount after a node pick; pickkey passes -1 after
// taking a node back and ignores the result.
int32_t nearestnode(int32_t index) {
  return graphicshooks.picknearestnode(index);
}

// Repaints the picture with the overlay in its new state.
void refreshpick() {
  // The pick may just have ended, and with pickmode 0 drawpickoverlay would wipe the overlay. The
  // flag keeps it for this one redraw; the next ordinary redraw clears it.
  pickrefreshing = 1;
  redraw();
  pickrefreshing = 0;
}

bool nodemode(int32_t mode) { return mode == 3 || mode == 4 || mode == 13 || mode == 14; }

// Right or middle button: the end of the pick.
void endpick() {
  // Modes other than 1 keep their points as they are; a polygon gets its first point again at the
  // end, and the count grows only if that point had room.
  cursorshown = 0;
  if (pickmode == 1) {
    storepoint(pickcount, pointx(0), pointy(0));  // the polygon is closed
    if (2 * static_cast<std::size_t>(pickcount) + 1 < pickedpoints.size()) ++pickcount;
  }
  pickmode = 0;
  bandkind = 0;
}

void leftrelease(int32_t x, int32_t y) {
  const int32_t mode = pickmode;
  // The first point of a line, rectangle or mode 15 pick anchors the rubber band there, with zero
  // length at first, and moves the mode from 11, 12 or 15 to 1, 2 or 5.
  if (mode == 11 || mode == 12 || mode == 15) {
    bandanchor[0] = bandend[0] = x;
    bandanchor[1] = bandend[1] = y;
    bandkind = mode;
    storepoint(0, x, y);
    pickcount = 1;
    pickmode = mode - 10;
    return;
  }
  if (mode == 13 || mode == 14) {
    storepoint(0, x, y);
    // A negative pickwanted asks for one plain point: it is stored and the pick ends without a
    // node search.
    if (pickwanted < 0) {
      pickcount = 1;
      pickmode = 0;
      return;
    }
    pickcount = nearestnode(0);
    addmarker(x, y);
    pickmode = mode - 10;
    // Mode 14 is finished as soon as the search reports a count above 0; otherwise it goes on as
    // mode 4 and later clicks try again.
    if (mode == 14) {
      cursorshown = 0;
      if (pickcount > 0) pickmode = 0;
    }
    return;
  }
  if (mode < 1 || mode > 5) return;
  cursorshown = 0;
  if (pickcount > picklimit) return;
  // Taken before the count changes, since the polygon branch below needs the point before the new
  // one to draw its edge.
  const int32_t previous = pickcount - 1;
  storepoint(pickcount, x, y);
  if (mode == 3 || mode == 4) {
    addmarker(x, y);
    pickcount = nearestnode(pickcount);
  } else {
    ++pickcount;
  }
  const bool ending = pickcount >= picklimit;
  if (bandkind == 15) addmarker(x, y);
  // The band starts afresh at the new point, so the next segment stretches from there.
  if (bandkind == 11 || bandkind == 12 || bandkind == 15) {
    bandanchor[0] = bandend[0] = x;
    bandanchor[1] = bandend[1] = y;
  }
  // The second click completes the rectangle from two opposite corners. Setting pickmode to 0 here
  // also keeps the endpick call below from running.
  if (pickmode == 2) {
    const int32_t x0 = pointx(0), y0 = pointy(0), x1 = pointx(1), y1 = pointy(1);
    addline(x0, y0, x1, y0);
    addline(x1, y0, x1, y1);
    addline(x1, y1, x0, y1);
    addline(x0, y1, x0, y0);
    pickmode = 0;
    bandkind = 0;
    cursorshown = 0;
  } else if (pickmode == 1) {
    if (previous >= 0) addline(pointx(previous), pointy(previous), x, y);
    // When the limit is reached no further click follows, so the closing edge is drawn together
    // with the last one.
    if (ending) addline(x, y, pointx(0), pointy(0));
  }
  if (ending && pickmode != 0) endpick();
}

}  // namespace

void setpicklimit(int32_t limit) {
  // Two spare pairs follow the limit, which leaves room for the closing point: a limit of 4 gives
  // 12 numbers. A negative limit counts as 0, and earlier points are zeroed.
  picklimit = std::max(limit, 0);
  pickedpoints.assign(2 * (static_cast<std::size_t>(picklimit) + 2), 0);
}

void clearpickoverlay() {
  cursorshown = 0;
  pickmarkers.clear();
  picklines.clear();
}

void resizegraphics(int32_t cx, int32_t cy) {
  ViewRecord& v = view();
  const int32_t dx = cx - lastresize[0];
  const int32_t dy = cy - lastresize[1];
  // A minimised window has no size to scale by; the next real resize rebuilds the scale.
  if (cx > 0 && cy > 0 && glwidth > 0 && glheight > 0) {
    // The side that changed more sets the factor, old size over new: going from 800 to 1000 wide
    // multiplies the scale by 0.8. This must come before glwidth and glheight take the new size.
    if (std::abs(dx) >= std::abs(dy))
      v.scale *= static_cast<float>(glwidth) / static_cast<float>(cx);
    else
      v.scale *= static_cast<float>(glheight) / static_cast<float>(cy);
  }
  glwidth = cx;
  glheight = cy;
  v.refscale = v.scale;
  if (glsurface != nullptr) glViewport(2, 2, glwidth - 2, glheight - 2);
  if (v.projection == 2)
    parallelview(1);
  else
    perspective(0);
  lastresize[0] = cx;
  lastresize[1] = cy;
}

// A drag over the full width or height counts as 180 degrees, in whole degrees: 100 pixels in a
// 900 pixel window give 20. Steps that are too small return without moving lastmouse, so slow
// movement adds up until it counts.
void rotateview(int32_t x, int32_t y) {
  ViewRecord& v = view();
  if (glwidth < 1 || glheight < 1) return;
  if (v.projection == 2) {
    const int32_t sx = (x - lastmouse[0]) * 180 / glwidth;
    const int32_t sy = (y - lastmouse[1]) * 180 / glheight;
    const int32_t nsx = (lastmouse[0] - x) * 180 / glwidth;
    const int32_t nsy = (lastmouse[1] - y) * 180 / glheight;
    if (std::abs(sx) + std::abs(sy) < 5) return;
    int32_t d[3] = {0, 0, 0};
    // axiscase selects which two rotation angles the horizontal and vertical drag change, and with
    // which sign. An unlisted case leaves the angles alone.
    switch (v.axiscase) {
      case 1: d[0] = sy; d[1] = sx; break;
      case 2: d[0] = sy; d[2] = sx; break;
      case 3: d[1] = sx; d[2] = nsy; break;
      case 4: d[0] = nsy; d[1] = nsx; break;
      case 5: d[0] = nsy; d[2] = sx; break;
      case 6: d[1] = sx; d[2] = nsy; break;
      default: break;
    }
    for (int k = 0; k < 3; ++k) v.rot[k] = wrap90(v.rot[k] + d[k]);
    lastmouse[0] = x;
    lastmouse[1] = y;
    dragturned = 1;
    parallelview(0);
    graphicshooks.refreshrotationpage();
    return;
  }
  const int32_t ax = (x - lastmouse[0]) * 180 / glwidth;
  const int32_t ay = (y - lastmouse[1]) * 180 / glheight;
  if (std::abs(ax) + std::abs(ay) < 5) return;
  // phi wraps by a full turn, so 170 plus 20 becomes -170. psi moves at half speed and wraps by a
  // half turn: 5 with a vertical step of -20 gives -5, hence 175.
  v.phi += static_cast<float>(ax);
  if (v.phi < -180.0f) v.phi += 360.0f;
  if (v.phi > 180.0f) v.phi -= 360.0f;
  v.psi += static_cast<float>(ay) / 2.0f;
  if (v.psi < 0.0f) v.psi += 180.0f;
  if (v.psi > 180.0f) v.psi -= 180.0f;
  lastmouse[0] = x;
  lastmouse[1] = y;
  dragturned = 1;
  perspective(0);
  graphicshooks.refreshcamerapage();
}

void graphicsleftdown(int32_t x, int32_t y) {
  lastmouse[0] = x;
  lastmouse[1] = y;
  rotating = 1;
}

void graphicsleftup(int32_t x, int32_t y) {
  rotating = 0;
  // The whole drag is journalled once at its end, and only if at least one step turned the view.
  if (dragturned) {
    dragturned = 0;
    journaldragview();
  }
  pickhandler(pickleftup, x, y);
  // Once the wanted number of results is there, the release also acts as a right click. If the
  // left click already ended the pick, pickhandler returns at once.
  if (pickresultcount == pickwanted) pickhandler(pickrightup, x, y);
}

void graphicsrightup(int32_t x, int32_t y) { pickhandler(pickrightup, x, y); }
void graphicsmiddleup(int32_t x, int32_t y) { pickhandler(pickmiddleup, x, y); }

void graphicsmousemove(int32_t x, int32_t y) {
  if (pickmode != 0) {
    if (graphicshooks.activatewindow) graphicshooks.activatewindow();
    pickhandler(pickmousemove, x, y);
    return;
  }
  if (rotating) rotateview(x, y);
}

void pickhandler(int32_t message, int32_t x, int32_t y) {
  if (pickmode == 0) return;
  if (graphicshooks.activatewindow) graphicshooks.activatewindow();
  switch (message) {
    case pickmousemove:
      // Moves can be reported outside the drawing area, so the cursor is held at its edge. The
      // inner max keeps the upper bound at 0 or more when the window has no size, as std::clamp
      // requires.
      x = std::clamp(x, 0, std::max(glwidth - 1, 0));
      y = std::clamp(y, 0, std::max(glheight - 1, 0));
      cursorshown = 1;
      cursorpos[0] = x;
      cursorpos[1] = y;
      if (bandkind != 0 && (x != bandend[0] || y != bandend[1])) {
        bandend[0] = x;
        bandend[1] = y;
      }
      break;
    case pickleftup:
      leftrelease(x, y);
      break;
    case pickrightup:
    case pickmiddleup:
      endpick();
      break;
    default:
      return;
  }
  refreshpick();
}

void pickkey(int32_t character) {
  // Recorded even when no pick runs; graphicskeyup sets it back to 0.
  lastkey = character;
  if (pickmode == 0) return;
  switch (character) {
    case '-':
      pickminus = 1;
      break;
    case 'e':
    case 'p':
    case 'r':
      if (plotparams.style == 1 || plotparams.style == 3) {
        msgid(63551);
        return;
      }
      // Set before pickhandler, which may end the pick. In mode 2 the key places the second corner
      // at the cursor; in other modes it acts as a right click.
      pickendkey = character;
      pickhandler(pickmode == 2 ? pickleftup : pickrightup, cursorpos[0], cursorpos[1]);
      break;
    case 'd':
      // Both counts drop before the hook is called, so it already sees the shortened pick.
      if (nodemode(pickmode) && picknodecount >= 1) {
        if (pickresultcount > 0) --pickresultcount;
        --picknodecount;
        nearestnode(-1);
      }
      break;
    case '0':
      // Enters a zero as a result in place of a node, as long as pickresults has room.
      if (nodemode(pickmode) && pickresultcount >= 0 &&
          pickresultcount < static_cast<int32_t>(pickresults.size()))
        pickresults[pickresultcount++] = 0;
      break;
    default:
      break;
  }
}

void graphicskeyup() { lastkey = 0; }

void drawpickoverlay() {
  if (pickmode == 0 && !pickrefreshing) {
    clearpickoverlay();
    return;
  }
  if (glwidth < 1 || glheight < 1) return;
  const bool band = bandkind != 0 && pickmode != 0;
  if (!cursorshown && !band && pickmarkers.empty() && picklines.empty()) return;
  // The saved bits cover the switches, colour, line width and viewport changed below, but not the
  // matrices, which are pushed separately.
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_VIEWPORT_BIT);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_LINE_STIPPLE);
  glDisable(GL_STENCIL_TEST);
  // The full window replaces the inset viewport set by resizegraphics, so that one unit is one
  // pixel and mouse points land where they were clicked.
  glViewport(0, 0, glwidth, glheight);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // Pixel centres, with y running down as the mouse reports it.
  glOrtho(-0.5, glwidth - 0.5, glheight - 0.5, -0.5, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glLineWidth(1.0f);
  glColor3f(1.0f, 1.0f, 1.0f);
  glBegin(GL_LINES);
  auto line = [](float x1, float y1, float x2, float y2) {
    flat::vertex(WindowPoint::pixel(x1, y1));
    flat::vertex(WindowPoint::pixel(x2, y2));
  };
  for (std::size_t k = 0; k + 3 < picklines.size(); k += 4)
    line(picklines[k], picklines[k + 1], picklines[k + 2], picklines[k + 3]);
  const float half = pickboxsize / 2.0f;
  for (std::size_t k = 0; k + 1 < pickmarkers.size(); k += 2) {
    const float mx = pickmarkers[k], my = pickmarkers[k + 1];
    line(mx - half, my, mx + half, my);
    line(mx, my - half, mx, my + half);
  }
  if (band) {
    const float ax = bandanchor[0], ay = bandanchor[1], ex = bandend[0], ey = bandend[1];
    // Only kind 12 stretches a rectangle; the other kinds draw a straight line from anchor to
    // mouse.
    if (bandkind == 12) {
      line(ax, ay, ex, ay);
      line(ex, ay, ex, ey);
      line(ex, ey, ax, ey);
      line(ax, ey, ax, ay);
    } else {
      line(ax, ay, ex, ey);
    }
  }
  if (cursorshown && pickmode != 0) {
    const float cx = cursorpos[0], cy = cursorpos[1];
    if (nodemode(pickmode)) {
      const float h = pickboxsize / 2.0f;
      line(cx - h, cy - h, cx + h, cy - h);
      line(cx + h, cy - h, cx + h, cy + h);
      line(cx + h, cy + h, cx - h, cy + h);
      line(cx - h, cy + h, cx - h, cy - h);
    } else {
      // The cross reaches a fifteenth of the window each way for rectangles and a quarter
      // otherwise, so 60 or 225 pixels at a width of 900, cut off at the window edges.
      const bool rect = pickmode == 2 || pickmode == 12;
      const float hx = static_cast<float>(rect ? glwidth / 15 : glwidth / 4);
      const float hy = static_cast<float>(rect ? glheight / 15 : glheight / 4);
      line(std::max(cx - hx, 0.0f), cy, std::min(cx + hx, glwidth - 1.0f), cy);
      line(cx, std::max(cy - hy, 0.0f), cx, std::min(cy + hy, glheight - 1.0f));
    }
  }
  glEnd();
  // Both stacks are popped so the picture's own matrices return, and modelview is left as the
  // current matrix mode.
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glPopAttrib();
}
