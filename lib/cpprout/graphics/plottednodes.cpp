#include "cpprout/graphics/plottednodes.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/facenormals.h"
#include "cpprout/graphics/farpoints.h"
#include "cpprout/graphics/keptdrawing.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/plotseams.h"
#include "cpprout/graphics/primitives.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/stencilplot.h"
#include "cpprout/graphics/surface.h"
#include "cpprout/graphics/view.h"
#include "cpprout/model/structure.h"
#include "platform/glsurface.h"

namespace {

StructureContainer& plottedstruct() {
  return plotparams.structtype == 3 ? scratchstruct : plotparams.structtype == 2 ? festruct : macrostruct;
}

int32_t countflags(const int32_t* flags, int32_t n) {
  int32_t c = 0;
  for (int32_t i = 1; i <= n; ++i) c += flags[i] > 0 ? 1 : 0;
  return c;
}

bool plottedelement(int32_t i) {
  if (plotparams.plotted.empty()) return true;
  return static_cast<int32_t>(plotparams.plotted.size()) > i && plotparams.plotted[i] > 0;
}

bool selected(const StructureContainer& s, int32_t i) {
  return static_cast<int32_t>(s.elemselect.size()) > i && s.elemselect[i] > 0;
}

}  // namespace

void drawshownlists() {
  glClearColor(colourtable[backgroundcolour][0] / 255.0f, colourtable[backgroundcolour][1] / 255.0f,
               colourtable[backgroundcolour][2] / 255.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  callshownlists();
  if (glIsList(kAxesList)) callfixedlist(kAxesList);
  glFinish();
}

int32_t getplottedelems(int32_t* flags, int32_t count, int32_t type) {
  if (type != plotparams.structtype || plotparams.plotted.empty()) {
    msgid(63524);
    return 0;
  }
  std::fill(flags, flags + count + 1, 0);
  const int32_t plotted = static_cast<int32_t>(plotparams.plotted.size()) - 1;
  const int32_t n = std::min({count, plotparams.elemcount, plotted});
  std::copy(plotparams.plotted.begin(), plotparams.plotted.begin() + n + 1, flags);
  return countflags(flags, n);
}

int32_t markfeaturenodes(const int32_t* elemflags, int32_t elemcount, int32_t* nodeflags,
                         int32_t nodecount) {
  if (elemflags == nullptr) return 0;
  std::fill(nodeflags, nodeflags + nodecount + 1, 0);
  const StructureContainer& s = plotparams.structtype == 1 ? macrostruct : festruct;
  if (!facesvalid(s) || plotparams.edgeangle <= 0) return 0;
  if (s.facepointnums.size() < 4 * static_cast<size_t>(s.facecount) ||
      s.faceedgecodes.size() < 4 * static_cast<size_t>(s.facecount) ||
      s.faceelem.size() < static_cast<size_t>(s.facecount))
    return 0;
  const int32_t threshold = edgeanglethreshold(plotparams.edgeangle);
  for (int32_t f = 0; f < s.facecount; ++f) {
    const int32_t e = s.faceelem[f];
    if (e < 1 || e > elemcount || elemflags[e] <= 0) continue;
    const int32_t* nodes = &s.facepointnums[4 * static_cast<size_t>(f)];
    const int32_t* codes = &s.faceedgecodes[4 * static_cast<size_t>(f)];
    // A triangle's third side closes to its first corner.
    const int32_t sides = nodes[3] == 0 ? 3 : 4;
    for (int32_t j = 0; j < sides; ++j) {
      if (codes[j] <= threshold) continue;
      for (int32_t nd : {nodes[j], nodes[(j + 1) % sides]})
        if (nd >= 1 && nd <= nodecount) nodeflags[nd] = 1;
    }
  }
  return countflags(nodeflags, nodecount);
}

namespace {

// Whether the plot of type shows the structure s in a hidden-line style (1 or 3), so that
// what its faces hide can be read from the depth of the picture.
bool hiddenlinepicture(int32_t type, const StructureContainer& s) {
  const int32_t style = plotparams.style;
  return type == plotparams.structtype && (style == 1 || style == 3) && plotparams.elemcount == s.elemcount &&
         glsurface != nullptr;
}

// A point the projection clipped away: projectpoints leaves its window coordinates and
// depth 0, which would read as a point in front of everything at the window's corner.
bool clipped(const int32_t* window) { return window[0] == 0 && window[1] == 0 && window[2] == 0; }

// The depth of the page's own picture: a page keeps no display list, and the window's lists
// hold the screen's picture (or none), so the faces the page's face plot fills (the outer
// faces of its plotted elements) are filled here in the view, depth only.
void drawpagedepth() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  StructureContainer& s = plottedstruct();
  if (buildsurface(plotparams.structtype) < 1 || !glIsList(kViewList)) return;
  const int32_t points = static_cast<int32_t>(s.coords.size() / 3) - 1;
  if (s.facepointnums.size() < 4 * static_cast<size_t>(s.facecount) ||
      s.faceelem.size() < static_cast<size_t>(s.facecount))
    return;
  glPushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT | GL_POLYGON_BIT);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  callfixedlist(kViewList);
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  const FarReach far = farreach();
  for (int32_t f = 0; f < s.facecount; ++f) {
    if (!plottedelement(s.faceelem[static_cast<size_t>(f)])) continue;
    const int32_t* corners = &s.facepointnums[4 * static_cast<size_t>(f)];
    if (corners[2] <= 0) continue;  // a beam's line hides nothing
    glBegin(GL_POLYGON);
    for (int32_t k = 0; k < 4 && corners[k] >= 1 && corners[k] <= points; ++k)
      modelvertex(far, &s.coords[3 * static_cast<size_t>(corners[k])]);
    glEnd();
  }
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glPopAttrib();
}

// The depth of the picture as shown, read back before any swap (afterwards the buffer is
// undefined); the window is drawn again afterwards. While a page takes the plots, the
// picture is the page's.
class ShownDepth {
 public:
  ShownDepth() {
    glsurface->makecurrent();
    if (postscriptmode)
      drawpagedepth();
    else
      drawshownlists();
    glFinish();
    w = glsurface->width();
    h = glsurface->height();
    depth.resize(static_cast<size_t>(std::max(w, 0)) * static_cast<size_t>(std::max(h, 0)));
    read = !depth.empty();
    if (read) {
      while (glGetError() != GL_NO_ERROR) {
      }
      glPixelStorei(GL_PACK_ALIGNMENT, 1);
      glReadPixels(0, 0, w, h, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
      read = glGetError() == GL_NO_ERROR;
    }
  }
  ~ShownDepth() { redraw(); }
  ShownDepth(const ShownDepth&) = delete;
  ShownDepth& operator=(const ShownDepth&) = delete;
  // Whether a projected point (window x, y and depth in millionths, as projectpoints gives
  // them) shows: nothing lies clearly in front of it at its pixel, or with reach 1 at the
  // pixels around it as well, the farthest of them taken. A point on a face has the face's
  // depth, and the outlines drawn over it share that depth up to rounding, so the comparison
  // allows a small tolerance rather than asking for a colour of its own, which an edge may
  // win at equal depth. A point inside a face seen at a slant may lie more than that behind
  // the depth of its own pixel's centre; around it the face reaches at least as far back.
  bool shows(const int32_t* window, int32_t reach = 0) const {
    const int32_t x = window[0], y = window[1];
    if (!read || x < 0 || y < 0 || x >= w || y >= h || clipped(window)) return false;
    float farthest = 0.0f;
    for (int32_t v = std::max(y - reach, 0); v <= std::min(y + reach, h - 1); ++v)
      for (int32_t u = std::max(x - reach, 0); u <= std::min(x + reach, w - 1); ++u)
        farthest = std::max(farthest, depth[static_cast<size_t>(v) * static_cast<size_t>(w) + static_cast<size_t>(u)]);
    // Window depth runs from 0 (near) to 1 (far); projected depths come in millionths.
    constexpr float kDepthTolerance = 0.001f;
    const float z = static_cast<float>(window[2]) * 1e-6f;
    return z <= farthest + kDepthTolerance;
  }

 private:
  std::vector<float> depth;
  int32_t w = 0, h = 0;
  bool read = false;
};

}  // namespace

int32_t visiblenodes(int32_t type, int32_t* nodeflags, int32_t nodecount) {
  StructureContainer& s = plottedstruct();
  if (!hiddenlinepicture(type, s) || nodecount < s.nodecount) return countflags(nodeflags, nodecount);
  const int32_t n = std::min(nodecount, s.nodecount);
  const ShownDepth shown;
  std::vector<int32_t> window(3 * (static_cast<size_t>(n) + 1), 0);
  projectpoints(s.coords.data(), nodeflags, window.data(), n, 1);
  int32_t count = 0;
  for (int32_t i = 1; i <= n; ++i) {
    if (nodeflags[i] <= 0) continue;
    nodeflags[i] = shown.shows(&window[3 * static_cast<size_t>(i)]) ? 1 : 0;
    count += nodeflags[i];
  }
  for (int32_t i = n + 1; i <= nodecount; ++i) nodeflags[i] = 0;
  return count;
}

namespace {

// The area of the window polygon of n corners (window coordinates, 3 ints per corner).
double windowarea(const int32_t* corners, int32_t n) {
  double twice = 0.0;
  for (int32_t k = 0; k < n; ++k) {
    const int32_t* a = corners + 3 * k;
    const int32_t* b = corners + 3 * ((k + 1) % n);
    twice += static_cast<double>(a[0]) * b[1] - static_cast<double>(b[0]) * a[1];
  }
  return std::fabs(twice) / 2.0;
}

}  // namespace

int32_t visibleelements(int32_t type, int32_t* elemflags, int32_t elemcount, float* shownat) {
  StructureContainer& s = plottedstruct();
  if (!hiddenlinepicture(type, s) || elemcount < s.elemcount || !s.hasrows())
    return countflags(elemflags, elemcount);
  const int32_t n = s.elemcount;
  const float* centres = elementcenters(s, type);
  // The points looked at, 1-based: each flagged element's centre, then the centre of each
  // outer face of a flagged element; owner gives the element of each point, and face the
  // outer face of a face's centre (-1 for an element's centre).
  std::vector<float> points(3, 0.0f);
  std::vector<int32_t> owner(1, 0), face(1, -1);
  for (int32_t e = 1; e <= n; ++e) {
    if (elemflags[e] <= 0) continue;
    points.insert(points.end(), centres + 3 * static_cast<size_t>(e), centres + 3 * static_cast<size_t>(e) + 3);
    owner.push_back(e);
    face.push_back(-1);
  }
  const int32_t coordpoints = static_cast<int32_t>(s.coords.size() / 3) - 1;
  const bool faces = s.facecount > 0 && s.facepointnums.size() >= 4 * static_cast<size_t>(s.facecount) &&
                     s.faceelem.size() >= static_cast<size_t>(s.facecount);
  // The corners of the faces looked at, four per face (a missing one repeats the first), so
  // that a number can stand on the face seen largest.
  std::vector<float> corners(3, 0.0f);
  for (int32_t f = 0; faces && f < s.facecount; ++f) {
    const int32_t e = s.faceelem[static_cast<size_t>(f)];
    if (e < 1 || e > n || elemflags[e] <= 0) continue;
    const int32_t* ends = &s.facepointnums[4 * static_cast<size_t>(f)];
    float c[3] = {0, 0, 0};
    int32_t m = 0;
    for (int32_t k = 0; k < 4; ++k) {
      if (ends[k] < 1 || ends[k] > coordpoints) continue;
      for (int32_t a = 0; a < 3; ++a) c[a] += s.coords[3 * static_cast<size_t>(ends[k]) + static_cast<size_t>(a)];
      ++m;
    }
    if (m == 0) continue;
    for (float& v : c) points.push_back(v / static_cast<float>(m));
    owner.push_back(e);
    face.push_back(f);
    const int32_t firstcorner = ends[0] >= 1 && ends[0] <= coordpoints ? ends[0] : 0;
    for (int32_t k = 0; k < 4; ++k) {
      const int32_t nd = ends[k] >= 1 && ends[k] <= coordpoints ? ends[k] : firstcorner;
      for (int32_t a = 0; a < 3; ++a) corners.push_back(s.coords[3 * static_cast<size_t>(nd) + static_cast<size_t>(a)]);
    }
  }
  const int32_t count = static_cast<int32_t>(owner.size()) - 1;
  const int32_t facepoints = static_cast<int32_t>(corners.size() / 3) - 1;
  const ShownDepth shown;
  std::vector<int32_t> window(3 * (static_cast<size_t>(count) + 1), 0);
  projectpoints(points.data(), nullptr, window.data(), count, 0);
  std::vector<int32_t> cornerwindow(3 * (static_cast<size_t>(facepoints) + 1), 0);
  if (shownat != nullptr && facepoints > 0) projectpoints(corners.data(), nullptr, cornerwindow.data(), facepoints, 0);
  std::fill(elemflags, elemflags + elemcount + 1, 0);
  // The window area of the face each element's number stands on so far (-1: its centre).
  std::vector<double> largest(static_cast<size_t>(n) + 1, -2.0);
  int32_t facecorner = 0;  // the first corner (0-based, four per face) of the next face point
  for (int32_t i = 1; i <= count; ++i) {
    const int32_t e = owner[static_cast<size_t>(i)];
    const bool facepoint = face[static_cast<size_t>(i)] >= 0;
    const int32_t* w = &window[3 * static_cast<size_t>(i)];
    const int32_t* cw = facepoint ? &cornerwindow[3 * (static_cast<size_t>(facecorner) + 1)] : nullptr;
    if (facepoint) facecorner += 4;
    if (!shown.shows(w, 1)) continue;
    elemflags[e] = 1;
    if (shownat == nullptr) continue;
    // A number stands where its element is seen: on the outer face of it that the window
    // shows largest, or at its centre when no face of it shows (a beam, an element left
    // without outer faces); never at the centre of a solid, which lies behind its faces.
    // A face cut by the window's edge counts by its centre alone.
    bool whole = facepoint;
    for (int32_t k = 0; whole && k < 4; ++k) whole = !clipped(cw + 3 * k);
    const double area = !facepoint ? -1.0 : whole ? windowarea(cw, 4) : 0.0;
    if (area <= largest[static_cast<size_t>(e)]) continue;
    largest[static_cast<size_t>(e)] = area;
    const float* p = &points[3 * static_cast<size_t>(i)];
    std::copy(p, p + 3, shownat + 3 * static_cast<size_t>(e));
  }
  return countflags(elemflags, elemcount);
}

int32_t markplottednodes(int32_t* nodeflags, int32_t nodecount, int32_t type) {
  StructureContainer& s = plottedstruct();
  if ((type == 1 || type == 2) &&
      (type != plotparams.structtype || plotparams.plotted.empty() || s.elemcount < plotparams.elemcount)) {
    msgid(63524);
    return 0;
  }
  std::fill(nodeflags, nodeflags + nodecount + 1, 0);
  const int32_t style = plotparams.style;
  const bool surfaces = style == 1 || style == 3 || style == 5;
  if ((surfaces && plotparams.edgeangle > 3) || style == 2) {
    markfeaturenodes(s.elemselect.empty() ? nullptr : s.elemselect.data(), s.elemcount, nodeflags,
                     nodecount);
  } else if (s.hasrows()) {
    for (int32_t i = 1; i <= s.elemcount; ++i) {
      if (!plottedelement(i)) continue;
      const int32_t* row = s.row(i);
      for (int32_t w = 4; w < s.rowwidth; ++w) {
        const int32_t nd = std::abs(row[w]);
        if (nd >= 1 && nd <= nodecount) nodeflags[nd] = 1;
      }
    }
  }
  if (surfaces) visiblenodes(type, nodeflags, nodecount);
  return countflags(nodeflags, nodecount);
}

const float* elementcenters(StructureContainer& s, int32_t type) {
  if (plotparams.centretype == type && plotparams.centrecount == s.elemcount &&
      plotparams.centrerevision == s.revision() &&
      static_cast<int32_t>(plotparams.centres.size()) >= 3 * (s.elemcount + 1))
    return plotparams.centres.data();
  plotparams.centres.assign(3 * (static_cast<size_t>(std::max(s.elemcount, 0)) + 1), 0.0f);
  for (int32_t i = 1; i <= s.elemcount && s.hasrows(); ++i) {
    const int32_t* row = s.row(i);
    float* out = plotparams.centres.data() + 3 * static_cast<size_t>(i);
    if (row[1] > 100) {
      polygoncenter(row, s.rowwidth, s.coords.data(), s.nodecount, out);
      continue;
    }
    const int32_t corners = std::min(std::max(row[1] / 10 == 7 ? 4 : row[1] / 10, 1), s.rowwidth - 4);
    double c[3] = {};
    int32_t m = 0;
    for (int32_t w = 4; w < 4 + corners; ++w) {
      const int32_t nd = std::abs(row[w]);
      if (nd < 1 || nd > s.nodecount) continue;
      for (int k = 0; k < 3; ++k) c[k] += s.coord(nd)[k];
      ++m;
    }
    for (int k = 0; k < 3 && m > 0; ++k) out[k] = static_cast<float>(c[k] / m);
  }
  plotparams.centrecount = s.elemcount;
  plotparams.centretype = type;
  plotparams.centrerevision = s.revision();
  return plotparams.centres.data();
}

void polygoncenter(const int32_t* row, int32_t rowwidth, const float* coords, int32_t nodecount, float* out) {
  out[0] = out[1] = out[2] = 0.0f;
  const int32_t first = std::abs(row[4]);
  double c[3] = {};
  int32_t m = 0;
  for (int32_t w = 4; w <= std::min(43, rowwidth - 1); ++w) {
    const int32_t nd = std::abs(row[w]);
    if (w > 4 && (nd == 0 || nd == first)) break;
    if (nd < 1 || nd > nodecount) continue;
    for (int k = 0; k < 3; ++k) c[k] += coords[3 * static_cast<size_t>(nd) + k];
    ++m;
  }
  for (int k = 0; k < 3 && m > 0; ++k) out[k] = static_cast<float>(c[k] / m);
}

int32_t plotflaggednodes(const float* coords, const int32_t* flags, int32_t count, const char* name,
                         int32_t sizecode, int32_t colour) {
  abortflag = 0;
  setlistname(name);
  const float size = plotparams.pointsize;
  plotparams.pointsize = sizecode < 2 ? 1.0f : 2.0f;
  plottempnodes(coords, flags, count, colour);
  plotparams.pointsize = size;
  return flags ? countflags(flags, count) : std::max(count, 0);
}

void plotidnumbers(const IdNumbers& n) {
  abortflag = 0;
  if (currentfont < 0 || currentfont > 2) currentfont = 1;
  char name[kListNameSize] = {};
  std::copy(listname, listname + kListNameSize - 1, name);
  plotnumbers({.points = n.points, .flags = n.flags, .count = n.count, .ivalues = n.ivalues,
               .fvalues = n.fvalues, .floats = n.realmode, .decimals = n.decimals, .name = name});
}

void plotnodenumbers(int32_t type, int32_t indexflag) {
  StructureContainer& s = type == 2 ? festruct : macrostruct;
  if (s.nodecount <= 0 || !s.hasrows()) return;
  std::vector<int32_t> shown(s.nodecount + 1, 0);
  if (markplottednodes(shown.data(), s.nodecount, type) <= 0) return;
  std::vector<int32_t> flags(s.nodecount + 1, 0);
  for (int32_t i = 1; i <= s.elemcount; ++i) {
    if (!selected(s, i) || !plottedelement(i)) continue;
    const int32_t* row = s.row(i);
    for (int32_t w = 4; w < s.rowwidth; ++w) {
      const int32_t nd = std::abs(row[w]);
      if (nd >= 1 && nd <= s.nodecount && shown[nd] > 0) flags[nd] = 1;
    }
  }
  std::vector<int32_t> values(s.nodecount + 1, 0);
  for (int32_t i = 1; i <= s.nodecount; ++i)
    values[i] = indexflag || static_cast<int32_t>(s.nodeids.size()) <= i ? i : s.nodeids[i];
  char name[kListNameSize] = {};
  std::copy(listname, listname + kListNameSize - 1, name);
  registerlist(name, 1);
  currentcolour = 1;
  plotnumbers({.points = s.coords.data(), .flags = flags.data(), .count = s.nodecount,
               .ivalues = values.data(), .name = name});
}

void plotelemnumbers(int32_t type, int32_t kind) {
  StructureContainer& s = type == 2 ? festruct : macrostruct;
  if (s.elemcount <= 0 || !s.hasrows()) return;
  if (kind == 8 && static_cast<int32_t>(s.elemlayer.size()) <= s.elemcount) return;
  if (kind == 9 && static_cast<int32_t>(s.elemcolor.size()) <= s.elemcount) return;
  std::vector<int32_t> plotted(s.elemcount + 1, 0);
  if (getplottedelems(plotted.data(), s.elemcount, type) <= 0) return;
  const float* centres = elementcenters(s, type);
  std::vector<int32_t> flags(s.elemcount + 1, 0), values(s.elemcount + 1, 0);
  const bool records = static_cast<int32_t>(s.subdivrecords.size()) >= kSubdivRecordWords * (s.elemcount + 1);
  for (int32_t i = 1; i <= s.elemcount; ++i) flags[i] = selected(s, i) && plotted[i] > 0 ? 1 : 0;
  // In the hidden-line styles only the elements the picture shows are numbered, as their
  // nodes are.
  const int32_t style = plotparams.style;
  std::vector<float> at;
  if (style == 1 || style == 3 || style == 5) {
    at.assign(centres, centres + 3 * (static_cast<size_t>(s.elemcount) + 1));
    visibleelements(type, flags.data(), s.elemcount, at.data());
    centres = at.data();
  }
  for (int32_t i = 1; i <= s.elemcount; ++i) {
    if (flags[i] <= 0) continue;
    const int32_t* row = s.row(i);
    switch (kind) {
      case 1: values[i] = row[0]; break;
      case 2: values[i] = row[3]; break;
      case 3: values[i] = row[2]; break;
      case 4:
        if (type == 1 && records) values[i] = s.subdivrecord(i)[row[1] > 104 ? 14 : 7] / 100;
        break;
      case 8: values[i] = s.elemlayer[i]; break;
      case 9: values[i] = s.elemcolor[i]; break;
      case 10: values[i] = i; break;
      default: values[i] = 0; break;
    }
  }
  char name[kListNameSize] = {};
  std::copy(listname, listname + kListNameSize - 1, name);
  registerlist(name, 1);
  currentcolour = 1;
  plotnumbers({.points = centres, .flags = flags.data(), .count = s.elemcount,
               .ivalues = values.data(), .name = name});
}
