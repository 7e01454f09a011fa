#include "cpprout/graphics/view.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "cpprout/framework/waitcursor.h"
#include "cpprout/framework/shellseams.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/farpoints.h"
#include "cpprout/graphics/keptdrawing.h"
#include "cpprout/graphics/palette.h"
#include "cpprout/graphics/windowlogic.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/primitives.h"
#include "cpprout/graphics/state.h"
#include "cpprout/model/geometry.h"
#include "cpprout/model/structure.h"
#include "platform/glsurface.h"

namespace {

constexpr double kPi = 3.1416;  // the value the view angles have always been converted with
// The least extent of a fitted box; a box no larger has no size of its own.
constexpr float kNoExtent = 0.00001f;

ViewRecord& view() {
  if (currentview == nullptr) currentview = &mainview;
  return *currentview;
}

void refreshpages(bool camera) {
  if (camera) graphicshooks.refreshcamerapage();
  graphicshooks.refreshrotationpage();
}

// Translation before the rotations, by axis case (see parallelview).
void caserotations(const ViewRecord& v) {
  const float r1 = static_cast<float>(v.rot[0]);
  const float r2 = static_cast<float>(v.rot[1]);
  const float r3 = static_cast<float>(v.rot[2]);
  switch (v.axiscase) {
    case 1:
      glRotatef(r3, 0, 0, 1);
      glRotatef(r2, 0, 1, 0);
      glRotatef(r1, 1, 0, 0);
      break;
    case 2:
      glRotatef(r2, 0, 0, 1);
      glRotatef(-r3, 0, 1, 0);
      glRotatef(r1, 1, 0, 0);
      glRotatef(90, 1, 0, 0);
      break;
    case 3:
      glRotatef(r1, 0, 0, 1);
      glRotatef(r2, 0, 1, 0);
      glRotatef(-r3, 1, 0, 0);
      glRotatef(-90, 0, 1, 0);
      break;
    case 4:
      glRotatef(-r3, 0, 0, 1);
      glRotatef(-r2, 0, 1, 0);
      glRotatef(r1, 1, 0, 0);
      glRotatef(180, 1, 0, 0);
      break;
    case 5:
      glRotatef(-r2, 0, 0, 1);
      glRotatef(r3, 0, 1, 0);
      glRotatef(r1, 1, 0, 0);
      glRotatef(-90, 1, 0, 0);
      break;
    case 6:
      glRotatef(-r1, 0, 0, 1);
      glRotatef(r2, 0, 1, 0);
      glRotatef(r3, 1, 0, 0);
      glRotatef(90, 0, 1, 0);
      break;
    default:
      break;
  }
}

// The eye distance at which the perspective of v (its angles, up vector and field of view,
// the window w x h) holds every corner of the fitted box, with a small margin; at least
// `distance`. The distance of the fit is a fixed multiple of the largest extent, and a box
// seen along a diagonal reaches farther out than that from the axis: its nearest corners
// left the picture (and with them whole faces of a page).
double holdingdistance(const ViewRecord& v, double distance, double w, double h) {
  const double fovy = std::clamp(v.zoom / 4.0, 0.2, 35.0);
  const double t = std::tan(fovy * kPi / 360.0) * 0.98;
  const double phi = std::clamp(v.phi, -180.0f, 180.0f) * kPi / 180.0;
  const double psi = std::clamp(v.psi, 0.0f, 180.0f) * kPi / 180.0;
  // Towards the eye, and the picture's right and up directions, as gluLookAt makes them.
  const double back[3] = {std::cos(phi) * std::sin(psi), std::sin(phi) * std::sin(psi), std::cos(psi)};
  double up[3] = {v.up[0], v.up[1], v.up[2]};
  if (v.psi < 1.0f && v.up[0] == 0.0f && v.up[1] == 0.0f && v.up[2] == 1.0f) {
    up[1] = 1.0;
    up[2] = 0.0;
  }
  double right[3] = {up[1] * back[2] - up[2] * back[1], up[2] * back[0] - up[0] * back[2],
                     up[0] * back[1] - up[1] * back[0]};
  const double length = std::sqrt(right[0] * right[0] + right[1] * right[1] + right[2] * right[2]);
  if (!(length > 1e-12) || !(t > 0.0) || !(w > 0.0) || !(h > 0.0)) return distance;
  for (double& r : right) r /= length;
  const double upright[3] = {back[1] * right[2] - back[2] * right[1], back[2] * right[0] - back[0] * right[2],
                             back[0] * right[1] - back[1] * right[0]};
  const double aspect = w / h;
  for (int corner = 0; corner < 8; ++corner) {
    double p[3];
    for (int k = 0; k < 3; ++k) p[k] = v.box[2 * k + ((corner >> k) & 1)] - v.target[k];
    const double x = p[0] * right[0] + p[1] * right[1] + p[2] * right[2];
    const double y = p[0] * upright[0] + p[1] * upright[1] + p[2] * upright[2];
    const double z = p[0] * back[0] + p[1] * back[1] + p[2] * back[2];
    // The corner's distance in front of the eye is distance - z.
    distance = std::max({distance, z + std::fabs(y) / t, z + std::fabs(x) / (t * aspect)});
  }
  return distance;
}

}  // namespace

void setviewstartvalues(ViewRecord& v) {
  v.up[0] = 0.0f;
  v.up[1] = 0.0f;
  v.up[2] = 1.0f;
  v.phi = 45.0f;
  v.psi = 30.0f;
  v.zoom = 100.0f;
}

void beginlist(uint32_t id) {
  dropkept(static_cast<int32_t>(id));
  glNewList(id, GL_COMPILE);
}
void endlist() { glEndList(); }

float boxextent(const float* box) {
  float largest = 0.0f;
  for (int k = 0; k < 3; ++k) {
    const float e = box[2 * k + 1] - box[2 * k];
    if (!std::isfinite(e)) return std::numeric_limits<float>::infinity();
    largest = std::max(largest, e);
  }
  return largest;
}

void boxselected(StructureContainer& s) {
  currentview = arrayviewshown ? &arrayplotview : &mainview;
  if (s.elemcount <= 0 || !s.hasrows()) return;
  const int32_t* visible = nullptr;
  if (plotparams.elemcount == s.elemcount &&
      static_cast<int32_t>(plotparams.plotted.size()) > s.elemcount) {
    visible = plotparams.plotted.data();
  } else {
    if (static_cast<int32_t>(s.elemselect.size()) < s.elemcount + 1)
      s.elemselect.assign(s.elemcount + 1, 0);
    for (int32_t i = 1; i <= s.elemcount; ++i) s.elemselect[i] = 1;
    visible = s.elemselect.data();
  }
  selectionbbox(s.coords.data(), s.nodecount, s.rowblock.data(), s.rowwidth, visible,
                s.elemcount, currentview->box);
  fitview();
}

void fitviewifnone(StructureContainer& s) {
  const ViewRecord& v = currentview != nullptr ? *currentview : mainview;
  if (!(v.box[1] - v.box[0] > 0 || v.box[3] - v.box[2] > 0 || v.box[5] - v.box[4] > 0)) boxselected(s);
}

void fitview() {
  ViewRecord& v = view();
  const float previous = v.largest;
  v.largest = 0.0f;
  for (int k = 0; k < 3; ++k) {
    const float lo = v.box[2 * k];
    const float hi = v.box[2 * k + 1];
    v.extent[k] = std::max((hi - lo) * 1.3f, kNoExtent);
    v.centre[k] = (hi + lo) / 2.0f;
    v.largest = std::max(v.largest, v.extent[k]);
  }
  // A box without extent (one node, or every node in one place) has no size to fit: the
  // view that was built stays. Without one the window would stay black: then the box gets a
  // size of its own, a tenth of its distance from the origin and at least one unit, with the
  // point in the middle.
  if (v.largest <= kNoExtent && previous <= kNoExtent) {
    float size = 1.0f;
    for (const float c : v.centre) size = std::max(size, 0.1f * std::fabs(c));
    for (float& e : v.extent) e = size;
    v.largest = size;
  }
  for (float& e : v.extent) e = std::max(e, v.largest / 2.0f);
  const float w = static_cast<float>(std::max(glwidth, 1));
  const float h = static_cast<float>(std::max(glheight, 1));
  float s = 1.2f * v.extent[0] / w;
  if (1.2f * v.extent[1] > h * s) s = 1.2f * v.extent[1] / h;
  if (1.2f * v.extent[2] > h * s) s = 1.2f * v.extent[2] / h;
  if (1.2f * v.extent[1] > w * s) s = 1.2f * v.extent[1] / w;
  if (1.2f * v.extent[2] > w * s) s = 1.2f * v.extent[2] / w;
  v.scale = s;
  v.refscale = s;
  for (int k = 0; k < 3; ++k) v.target[k] = v.centre[k];
  v.zoom = 100.0f;
  v.distance = static_cast<float>(v.largest * 0.5 / std::tan(v.zoom * kPi / 1440.0));
  if (v.projection != 2) v.distance = static_cast<float>(holdingdistance(v, v.distance, w, h));
  refreshpages(true);
  if (v.projection == 2)
    parallelview(-1);
  else
    perspective(-1);
}

void perspective(int32_t mode) {
  ViewRecord& v = view();
  if (glheight < 1 || v.largest <= kNoExtent) return;
  v.distance = std::max(v.distance, 0.7f * v.largest);
  const double w = glwidth;
  const double h = glheight;
  const double aspect = w / h;
  double nearz = v.distance - 1.5 * v.largest;
  if (nearz < 0.0) nearz = v.distance * 0.01;
  const double farz = v.distance + 1.5 * v.largest;
  v.phi = std::clamp(v.phi, -180.0f, 180.0f);
  v.psi = std::clamp(v.psi, 0.0f, 180.0f);
  const float fovy = std::clamp(v.zoom / 4.0f, 0.2f, 35.0f);
  v.zoom = 4.0f * fovy;
  if (mode <= 0)
    v.scale = static_cast<float>(2.0 * v.distance * std::tan(fovy * kPi / 360.0) / (w * 0.9));
  const double phi = v.phi * kPi / 180.0;
  const double psi = v.psi * kPi / 180.0;
  v.eye[0] = v.target[0] + v.distance * std::cos(phi) * std::sin(psi);
  v.eye[1] = v.target[1] + v.distance * std::sin(phi) * std::sin(psi);
  v.eye[2] = v.target[2] + v.distance * std::cos(psi);
  double up[3] = {v.up[0], v.up[1], v.up[2]};
  // Looking straight down the z axis, z cannot be the up direction.
  if (v.psi < 1.0f && v.up[0] == 0.0f && v.up[1] == 0.0f && v.up[2] == 1.0f) {
    up[1] = 1.0;
    up[2] = 0.0;
  }
  beginlist(kViewList);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(fovy, aspect, nearz, farz);
  v.projection = 1;
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gluLookAt(v.eye[0], v.eye[1], v.eye[2], v.target[0], v.target[1], v.target[2], up[0], up[1],
            up[2]);
  endlist();
  refreshpages(true);
  drawaxes();
  if (mode >= 0) redraw();
}

void parallelview(int32_t mode) {
  ViewRecord& v = view();
  if (glheight < 1 || v.largest <= kNoExtent) return;
  const float w = static_cast<float>(glwidth);
  const float h = static_cast<float>(glheight);
  if (mode > 0 || v.scale == 0.0f) {
    float s = v.extent[0] / w;
    if (h * s < v.extent[1]) s = v.extent[1] / h;
    v.scale = s;
    v.refscale = s;
  }
  v.projection = 2;
  if (v.distance > 0.0f)
    v.zoom = static_cast<float>(8.0 * std::atan(v.scale * 0.5 * w / v.distance) * 180.0 / kPi);
  if (v.axiscase < 1 || v.axiscase > 6) v.axiscase = 1;
  const float* t = v.target;
  const float* c = v.centre;
  const float big = v.largest;
  float a = 0, b = 0, n = 0, tr[3] = {};
  switch (v.axiscase) {
    case 1: a = t[0]; b = t[1]; n = t[2]; tr[0] = c[0]; tr[1] = c[1]; tr[2] = -c[2]; break;
    case 2: a = t[0]; b = 2 * c[2] - t[2]; n = t[1]; tr[0] = c[0]; tr[1] = c[2]; tr[2] = -c[1]; break;
    case 3: a = 2 * c[2] - t[2]; b = t[1]; n = t[0]; tr[0] = c[2]; tr[1] = c[1]; tr[2] = -c[0]; break;
    case 4: a = t[0]; b = 2 * c[1] - t[1]; n = t[2]; tr[0] = c[0]; tr[1] = c[1]; tr[2] = -c[2]; break;
    case 5: a = t[0]; b = t[2]; n = t[1]; tr[0] = c[0]; tr[1] = c[2]; tr[2] = -c[1]; break;
    default: a = t[2]; b = t[1]; n = t[0]; tr[0] = c[2]; tr[1] = c[1]; tr[2] = -c[0]; break;
  }
  const float ws = w * v.scale;
  const float hs = h * v.scale;
  const float left = a - ws / 2, bottom = b - hs / 2;
  const float nearz = n - 5 * big;
  beginlist(kViewList);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(left, left + ws, bottom, bottom + hs, nearz, nearz + 10 * big);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(tr[0], tr[1], tr[2]);
  caserotations(v);
  glTranslatef(-c[0], -c[1], -c[2]);
  endlist();
  refreshpages(false);
  drawaxes();
  redraw();
}

void drawaxes() {
  ViewRecord& v = view();
  beginlist(kAxesList);
  glPushAttrib(GL_COLOR_BUFFER_BIT | GL_LINE_BIT | GL_ENABLE_BIT);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glViewport(5, 5, 55, 55);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  if (v.projection == 2) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-2, 2, -2, 2, -2, 2);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    caserotations(v);
  } else {
    double d[3] = {v.eye[0] - v.target[0], v.eye[1] - v.target[1], v.eye[2] - v.target[2]};
    double len2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    double len = len2 < 1e-8 ? 1.0 : std::sqrt(len2);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(0.11, 1.0, 1990.0, 2010.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    double up[3] = {v.up[0], v.up[1], v.up[2]};
    if (v.psi < 1.0f && v.up[0] == 0.0f && v.up[1] == 0.0f && v.up[2] == 1.0f) {
      up[1] = 1.0;
      up[2] = 0.0;
    }
    gluLookAt(2000 * d[0] / len, 2000 * d[1] / len, 2000 * d[2] / len, 0, 0, 0, up[0], up[1],
              up[2]);
  }
  // The triad is the window's alone: rebuilt while the plots go to a page (a view that is
  // fitted or resized), it keeps its colours and writes nothing into the page.
  glLineWidth(3);
  setwindowcolor(axiscolourxy);
  glBegin(GL_LINES);
  flat::vertex(WindowPoint::triad(0, 0, 0));
  flat::vertex(WindowPoint::triad(1.5f, 0, 0));
  flat::vertex(WindowPoint::triad(0, 0, 0));
  flat::vertex(WindowPoint::triad(0, 1.5f, 0));
  glEnd();
  setwindowcolor(axiscolourz);
  glBegin(GL_LINES);
  flat::vertex(WindowPoint::triad(0, 0, 0));
  flat::vertex(WindowPoint::triad(0, 0, 1.5f));
  glEnd();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glPopAttrib();
  glViewport(2, 2, glwidth - 2, glheight - 2);
  endlist();
}

void redraw() {
  // While a page is written the window is hidden, also when a picture is drawn for it.
  if (postscriptmode || graphicsstate.postscriptoutput.forwindow || glsurface == nullptr) return;
  if (!quickviewon) waitcursor(1);
  glsurface->makecurrent();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!glsurface->isvisible()) glsurface->show();
  callshownlists();
  if (!(arrayviewshown && (arrayplotkind == 3 || arrayplotkind == 6))) callfixedlist(kAxesList);
  drawpickoverlay();
  glFlush();
  glsurface->swap();
  if (!quickviewon) waitcursor(0);
  graphicshooks.filllayerlist();
}

void shortentitlepath(const char* path, char* out, int32_t size) {
  if (size <= 0) return;
  // A structure that has no file yet says so, not that its file is unknown.
  std::string p = (path != nullptr && path[0] != '\0') ? path : languageflag ? "not saved yet" : "noch nicht gespeichert";
  std::string shown = p;
  if (p.size() > 35) {
    std::size_t pos = 0;
    for (;;) {
      const std::size_t q = p.find_first_of("\\/", pos + 1);
      if (q == std::string::npos) break;  // no separator leaves it short enough: all of it
      if (p.size() - q <= 35) {
        shown = p.substr(q + 1);
        break;
      }
      pos = q;
    }
  }
  const std::size_t dot = shown.rfind('.');
  if (dot != std::string::npos && shown.size() - dot < 5 &&
      shown.find_first_of("\\/", dot) == std::string::npos)
    shown.erase(dot);
  std::snprintf(out, static_cast<std::size_t>(size), "%s", shown.c_str());
}

void setwindowtitle() {
  if (currentstructtype == kNoStruct) return;
  const int32_t n = currentstruct != nullptr ? currentstruct->elemcount : 0;
  const bool fe = currentstructtype == kFeStruct;
  const char* kind = languageflag ? (fe ? "FE-Structure:" : "Macro-Structure:")
                                  : (fe ? "FE-Struktur:" : "Makro-Struktur:");
  const std::string& other = loadedother[fe ? 2 : 1];
  const bool samefiles = currentfile == titlefile && other == titleother;
  if (n == titlecount && currentstructtype == titletype && samefiles) return;
  if (n != titlecount || currentstructtype != titletype) {
    char title[120];
    std::snprintf(title, sizeof title, "%s %d %s", kind, n, languageflag ? "Elements" : "Elemente");
    if (glsurface != nullptr) glsurface->settitle(title);
    titlecount = n;
  }
  if (samefiles && currentstructtype == titletype) return;
  titlefile = currentfile;
  titleother = other;
  char shown[300];
  shortentitlepath(currentfile.c_str(), shown, sizeof shown);
  char title[700];
  std::snprintf(title, sizeof title, "%s  %s", kind, shown);
  // A structure loaded with "Another file" says where it came from; the project title
  // stays named, since saving goes there.
  if (!other.empty()) {
    char from[300];
    shortentitlepath(other.c_str(), from, sizeof from);
    std::snprintf(title, sizeof title, "%s  %s  (%s %s)", kind, shown, languageflag ? "loaded from" : "geladen aus",
                  from);
  }
  if (graphicshooks.setmaintitle) graphicshooks.setmaintitle(title);
  titletype = currentstructtype;
}
