#include "cpprout/graphics/structplot.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cpprout/framework/largepages.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/shellseams.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/edgegeometry.h"
#include "cpprout/graphics/edgelist.h"
#include "cpprout/graphics/farpoints.h"
#include "cpprout/graphics/keptdrawing.h"
#include "cpprout/graphics/facenormals.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/plotseams.h"
#include "cpprout/graphics/primitives.h"
#include "cpprout/graphics/psprimitives.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/stencilplot.h"
#include "cpprout/graphics/surface.h"
#include "cpprout/graphics/view.h"
#include "cpprout/model/elemtypes.h"
#include "cpprout/model/structure.h"

namespace {

constexpr int32_t kReportedTypes = 19;
constexpr int32_t kRowWords = 64;

// Registers the pass's list, shows it and opens it with the view first (GL only).
void beginpass(const PlotPass& pass) {
  char name[kListNameSize] = {};
  std::snprintf(name, sizeof name, "%s", pass.name.c_str());
  setlistname(name);
  currentlistid = registerlist(name, 1);
  if (postscriptmode) return;
  beginlist(static_cast<uint32_t>(currentlistid));
  callfixedlist(kViewList);
}

void endpass() {
  if (postscriptmode) {
    // As the stipple ends with the list, the dash pattern ends with the plot: what is
    // drawn into the same image afterwards is solid again.
    if (plotparams.linestyle != 0) psdash(0);
    return;
  }
  glDisable(GL_LINE_STIPPLE);
  endlist();
}

// Line style and width of the edge plots inside the open list, or in the PostScript file.
void linesettings() {
  if (postscriptmode) {
    pslinewidth(plotparams.linewidth);
    pscolor(currentcolour);
    if (plotparams.linestyle != 0) psdash(plotparams.linestyle);
    return;
  }
  if (plotparams.linestyle != 0) {
    glLineStipple(1, plotparams.stipples[plotparams.linestyle]);
    glEnable(GL_LINE_STIPPLE);
  }
  glLineWidth(static_cast<float>(std::max(plotparams.linewidth, 1)));
}

bool inpass(const StructureContainer& s, int32_t i, const PlotPass& pass) {
  if (pass.layer == kAllLayers) return true;
  const int32_t layer = static_cast<int32_t>(s.elemlayer.size()) > i ? s.elemlayer[i] : 0;
  return layer == pass.layer;
}

bool visible(const StructureContainer& s, int32_t i) {
  return static_cast<int32_t>(s.elemselect.size()) > i && s.elemselect[i] > 0;
}

// Every node entry of the row names an existing node (a damaged row is not drawn).
bool nodesvalid(const int32_t* row, int32_t words, int32_t nodecount) {
  for (int32_t w = 4; w < words; ++w)
    if (std::abs(row[w]) > nodecount) return false;
  return true;
}

// A quadratic row with one mid node per edge becomes the edge-node form: each mid node is
// negated (it ends its edge's list) and the type becomes family x 10 + 5.
void toedgenodes(int32_t* row, int32_t words) {
  const int32_t type = row[1];
  if (type >= 100) return;
  if (type % 10 == 2 || type % 10 == 6) {
    const int32_t family = type / 10;
    int32_t edges = 0, corners = 0;
    switch (family) {
      case 2: edges = 1, corners = 2; break;
      case 3: edges = 3, corners = 3; break;
      case 4: edges = 4, corners = 4; break;
      case 6: edges = 9, corners = 6; break;
      case 7: edges = 6, corners = 4; break;
      case 8: edges = 12, corners = 8; break;
      default: return;
    }
    for (int32_t e = 0; e < edges && 4 + corners + e < words; ++e) {
      int32_t& v = row[4 + corners + e];
      v = -std::abs(v);
    }
    row[1] = family * 10 + 5;
  } else if (type % 10 == 3 || type % 10 == 7) {
    toedgenodeform(row, words);
  }
}

// One polyline of count points from points[3 * first] (1-based store) into the PostScript
// file, open and outlined in the current colour.
void pspolyline(const float* points, int32_t first, int32_t count) {
  pspolyline3d(points + 3 * static_cast<std::ptrdiff_t>(first), count, 0, 0, 1, currentcolour);
}

// The point store of an edge plot, reused for every element of the plot.
struct EdgeBuffers {
  std::vector<float> points = std::vector<float>(3 * (kElementPointCapacity + 1));
  std::vector<float> segments = std::vector<float>(3 * (kElementPointCapacity + 1));
  float corners[3 * 9] = {};
  int32_t polylines[2 * kPolylineCapacity] = {};
};

// Draws element i of s (its row already in row); false for a type the plot cannot draw.
bool drawelement(const StructureContainer& s, int32_t* row, int32_t words, EdgeBuffers& b) {
  const float* coords = s.coords.data();
  const float shrink = plotparams.shrink;
  const int32_t fine = plotparams.nosmoothing != 0 ? 1 : 0;
  const int32_t type = row[1];
  float* pts = b.points.data();
  const int32_t family = type < 100 ? type / 10 : 0;
  switch (type) {
    case 30: case 40: case 32: case 42: case 35: case 45: {
      const int32_t n = shelledges(type, b.corners, pts, row, coords, words, fine);
      drawelementpolyline(pts, n, b.corners, family == 3 ? 3 : 4, shrink);
      if (postscriptmode) pspolyline(pts, 1, n);
      return true;
    }
    case 20: case 22: case 25: {
      const int32_t n = beamedges(type, b.corners, pts, row, coords, words);
      drawelementpolyline(pts, n, b.corners, 2, shrink);
      if (postscriptmode) pspolyline(pts, 1, n);
      return true;
    }
    case 1: {
      if (postscriptmode) return true;  // point elements are drawn on the screen only
      const int32_t nd = std::abs(row[4]);
      if (nd == 0) return true;
      const float* p = coords + 3 * static_cast<std::ptrdiff_t>(nd);
      const float size = plotparams.pointsize;
      if (size > 0.0f) {
        glPointSize(size);
        glBegin(GL_POINTS);
        modelvertex(farreach(), p);
        glEnd();
      } else {
        drawsquare(p, size);
      }
      return true;
    }
    case 400: {
      const int32_t n = curvedpolygonoutline(coords, row, words, pts);
      drawelementpolyline(pts, n, nullptr, 0, 1.0f);
      if (postscriptmode) pspolyline(pts, 1, n);
      return true;
    }
    default: break;
  }
  if (family == 8 || family == 6 || family == 7) {
    SolidEdges edges{.type = type, .row = row, .rowwords = words, .coords = coords,
                     .fine = fine, .tableflag = 1, .corners = b.corners, .points = pts,
                     .polylines = b.polylines};
    const int32_t n = family == 8   ? hexaedges(edges)
                      : family == 6 ? prismedges(edges)
                                    : tetraedges(edges);
    const int32_t lines = edges.polylinecount;
    drawsolidpolylines(pts, n, b.polylines, lines, b.corners, family == 8 ? 8 : family == 6 ? 6 : 4,
                       shrink);
    if (postscriptmode)
      for (int32_t p = 0; p < lines; ++p) pspolyline(pts, b.polylines[2 * p + 1], b.polylines[2 * p]);
    return true;
  }
  if (type > 100) {
    PolygonOutline outline{.coords = coords, .row = row, .rowwords = words,
                           .shrink = shrink < 0.999f ? shrink : 1.0f, .points = pts,
                           .segments = b.segments.data()};
    polygonoutline(outline);
    const int32_t n = outline.pointcount, segs = outline.segmentcount;
    drawpolygonoutline(pts, n, b.segments.data(), segs);
    if (postscriptmode) {
      pspolyline(pts, 1, n);
      if (segs > 0) {
        pspolyline(pts, n + 1, n);  // the extruded copy of the outline
        for (int32_t k = 1; k <= segs; ++k) pspolyline(b.segments.data(), 2 * k - 1, 2);
      }
    }
    return true;
  }
  return false;
}

// Node pairs as lines on the page in the current colour, every node projected once.
void pssides(const StructureContainer& s, const std::vector<int32_t>& pairs) {
  if (pairs.size() < 2) return;
  std::vector<int32_t> window(3 * (static_cast<size_t>(s.nodecount) + 1), 0);
  projectpoints(s.coords.data(), nullptr, window.data(), s.nodecount, 0);
  for (size_t k = 0; k + 1 < pairs.size(); k += 2) pslineindexed(window.data(), pairs[k], pairs[k + 1], currentcolour);
}

// The colour a pass of the edge plots starts with; on the screen it is set at once, in
// PostScript it is written with the line settings.
void startcolour() {
  if (plotparams.colormode == kColorIndex)
    currentcolour = plotparams.colorindex != 0 ? plotparams.colorindex : drawcolour;
  else
    currentcolour = drawcolour;
  if (!postscriptmode) setcolor(currentcolour);
}

void usecolour(int32_t colour) {
  if (colour == currentcolour) return;
  currentcolour = colour;
  setcolor(colour);
}

// Types whose outline in the edge plot is straight sides between corners: beams, triangles,
// quadrilaterals and the solids, linear (higher orders are traced along curves).
bool linearsides(int32_t type) {
  return type == 20 || type == 30 || type == 40 || type == 60 || type == 70 || type == 80;
}

// The number of elements the pass draws when they all have one colour (their straight
// sides can then be drawn in any order, from one vertex array), else -1.
int32_t onecolour(const StructureContainer& s, const PlotPass& pass) {
  int32_t colour = -1, count = 0;
  for (int32_t i = 1; i <= s.elemcount; ++i) {
    if (!visible(s, i) || !inpass(s, i, pass)) continue;
    const int32_t c = elementplotcolour(s, i);
    if (colour >= 0 && c != colour) return -1;
    colour = c;
    ++count;
  }
  return count;
}

}  // namespace

StructureContainer* plottedcontainer(int32_t type) {
  switch (type) {
    case 1: return &macrostruct;
    case 2: return &festruct;
    case 3: return &scratchstruct;
    default: return nullptr;
  }
}

int32_t elementplotcolour(const StructureContainer& s, int32_t i) {
  int32_t c = 0;
  switch (plotparams.colormode) {
    case kColorFromElement:
      c = static_cast<int32_t>(s.elemcolor.size()) > i ? s.elemcolor[i] : 0;
      break;
    case kColorGroupIds:
      c = s.row(i)[3];
      break;
    case kColorFromLayer: {
      const int32_t layer = static_cast<int32_t>(s.elemlayer.size()) > i ? s.elemlayer[i] : 0;
      const int32_t slot = findlayerid(layer);
      if (slot < 0) return drawcolour;
      c = layertab[slot].colour;
      break;
    }
    default:
      c = plotparams.colorindex;
      break;
  }
  if (c == 0 || c == backgroundcolour) return drawcolour;
  return c;
}

std::vector<PlotPass> plotpasses(const StructureContainer& s, int32_t hiddenline) {
  const std::string base = plotlistname(plotparams);
  setlistname(base.c_str());
  if (!plotparams.samepicture) keeponlylist(base.c_str());
  std::vector<PlotPass> passes;
  if (plotparams.elemlayer && !quickviewon) {
    if (hiddenline) msgid(63482);
    int32_t ids[kLayerSlots];
    const int32_t n = collectlayers(s, ids, 0);
    for (int32_t k = 0; k < n; ++k) {
      PlotPass p;
      p.layer = ids[k];
      char name[kListNameSize + 16];
      std::snprintf(name, sizeof name, "%s_%d", base.c_str(), ids[k]);
      p.name = name;
      if (!plotparams.layernaming) {
        const int32_t slot = findlayerid(ids[k]);
        if (slot >= 0 && layertab[slot].name[0] != '\0') p.name = layertab[slot].name;
      }
      if (p.name.size() >= static_cast<size_t>(kListNameSize)) p.name.resize(kListNameSize - 1);
      passes.push_back(p);
    }
  } else {
    passes.push_back(PlotPass{base, kAllLayers});
  }
  return passes;
}

void plotelements() {
  StructureContainer* sp = plottedcontainer(plotparams.structtype);
  if (sp == nullptr || sp->elemcount <= 0 || !sp->hasrows()) return;
  StructureContainer& s = *sp;
  if (plotparams.linestyle > 9) plotparams.linestyle = 1;
  if (plotparams.linestyle < 0) plotparams.linestyle = 0;
  const std::vector<PlotPass> passes = plotpasses(s, 0);
  const int32_t words = std::min(s.rowwidth, kRowWords);
  int32_t reported[kReportedTypes];
  int32_t reportedcount = 0;
  EdgeBuffers buffers;
  int32_t row[kRowWords];
  std::vector<int32_t> linear;
  for (const PlotPass& pass : passes) {
    beginpass(pass);
    startcolour();
    linesettings();
    // Lines of one colour, not shrunk: the straight sides of linear elements are collected
    // and drawn at the end of the pass, a side shared by elements once. Dashed above all: a
    // side drawn twice, walked from either end, has the dashes of one fill the gaps of the
    // other, and a dashed mesh looks solid inside. Colours overwrite each other in drawing
    // order, so other plots draw element by element, and so does the page with solid lines
    // (where a side drawn twice looks as one).
    const bool solid = plotparams.linestyle == 0;
    const int32_t uniform = (postscriptmode && solid) || plotparams.shrink < 0.98f ? -1 : onecolour(s, pass);
    const bool shared = uniform >= 0;
    if (shared) reservetofill(linear, static_cast<size_t>(uniform));
    for (int32_t i = 1; i <= s.elemcount; ++i) {
      if (!visible(s, i) || !inpass(s, i, pass)) continue;
      if (!nodesvalid(s.row(i), words, s.nodecount)) continue;
      usecolour(elementplotcolour(s, i));
      // Straight sides go to the shared lines as the element's row has them.
      if (shared && linearsides(s.row(i)[1])) {
        linear.push_back(i);
        continue;
      }
      std::copy(s.row(i), s.row(i) + words, row);
      simplifystraightmids(row, s.coords.data());
      if (!plotparams.nosmoothing) toedgenodes(row, words);
      if (drawelement(s, row, words, buffers)) continue;
      const int32_t type = s.row(i)[1];
      if (std::find(reported, reported + reportedcount, type) != reported + reportedcount) continue;
      if (reportedcount >= kReportedTypes) continue;
      reported[reportedcount++] = type;
      msgidf(63227, type);
    }
    // The shared sides are kept beside the list and drawn after it: compiled into it they
    // would cost the GL library more than the rest of the plot (the list's last call, the
    // end of the stipple, then follows them). Straight runs of sides are drawn as one line:
    // the GL library's cost goes by the line, not by the pixel.
    std::vector<int32_t> sides = shared ? straightlinearsides(s, linear) : std::vector<int32_t>();
    linear.clear();
    if (postscriptmode) {
      pssides(s, sides);
      endpass();
      continue;
    }
    const bool kept = shared && keeplines(currentlistid, s.coords, std::move(sides));
    if (kept) endlist();
    else endpass();
  }
  if (!postscriptmode) redraw();
}

void plotsurfaceedges() {
  StructureContainer* sp = currentstruct;
  if (sp == nullptr || sp->elemcount <= 0 || !sp->hasrows()) return;
  StructureContainer& s = *sp;
  buildsurface(currentstructtype);
  if (s.facecount <= 0 || s.facepointnums.empty() || s.faceedgecodes.empty()) return;
  const int32_t threshold = plotparams.edgeangle > 0 ? edgeanglethreshold(plotparams.edgeangle) : 0;
  if (plotparams.linewidth == 0) plotparams.linewidth = 2;
  if (plotparams.linestyle > 9) plotparams.linestyle = 1;
  const std::vector<PlotPass> passes = plotpasses(s, 0);
  const float* coords = s.coords.data();
  const int32_t points = std::max(s.facepoints, s.nodecount);
  const int32_t coordpoints = static_cast<int32_t>(s.coords.size() / 3) - 1;
  const int32_t usable = std::min(points, coordpoints);
  // PostScript: every point is projected once into window points; each side is then a
  // line between two of them, as psline3d would draw it.
  std::vector<int32_t> window;
  if (postscriptmode && usable > 0) {
    window.assign(3 * (static_cast<size_t>(usable) + 1), 0);
    projectpoints(coords, nullptr, window.data(), usable, 0);
  }
  const FarReach far = farreach();
  for (const PlotPass& pass : passes) {
    beginpass(pass);
    startcolour();
    linesettings();
    if (!postscriptmode) glBegin(GL_LINES);
    for (int32_t f = 0; f < s.facecount; ++f) {
      const int32_t e = s.faceelem[f];
      if (e < 1 || e > s.elemcount || !visible(s, e) || !inpass(s, e, pass)) continue;
      const int32_t* nodes = &s.facepointnums[4 * static_cast<size_t>(f)];
      const int32_t* codes = &s.faceedgecodes[4 * static_cast<size_t>(f)];
      const int32_t n = nodes[2] == 0 ? 2 : nodes[3] == 0 ? 3 : 4;
      bool valid = true;
      for (int32_t j = 0; j < n; ++j) valid = valid && nodes[j] >= 1 && nodes[j] <= usable;
      if (!valid) continue;
      const int32_t colour = elementplotcolour(s, e);
      if (colour != currentcolour) {
        // The colour cannot change between the vertices of one line.
        if (!postscriptmode) glEnd();
        usecolour(colour);
        if (!postscriptmode) glBegin(GL_LINES);
      }
      for (int32_t j = 0; j < (n == 2 ? 1 : n); ++j) {
        if (n != 2 && codes[j] < threshold) continue;
        const int32_t a = nodes[j];
        const int32_t b = nodes[(j + 1) % n];
        if (postscriptmode) {
          pslineindexed(window.data(), a, b, currentcolour);
          continue;
        }
        modelvertex(far, coords + 3 * static_cast<std::ptrdiff_t>(a));
        modelvertex(far, coords + 3 * static_cast<std::ptrdiff_t>(b));
      }
    }
    if (!postscriptmode) glEnd();
    endpass();
  }
  if (!postscriptmode) redraw();
}

std::vector<int32_t> markfeatureedges(int32_t angle) {
  const StructureContainer& s = plotparams.structtype == 1 ? macrostruct : festruct;
  if (s.facecount <= 0 || s.faceedgecodes.size() < 4 * static_cast<size_t>(s.facecount)) return {};
  const int32_t threshold = edgeanglethreshold(angle);
  std::vector<int32_t> codes(s.faceedgecodes.begin(), s.faceedgecodes.begin() + 4 * s.facecount);
  for (int32_t& c : codes)
    if (c < threshold) c = -1;
  return codes;
}

void plothiddenline() {
  // In PostScript the faces are ordered and written by the PostScript face plot.
  if (postscriptmode) {
    pssurfaceplot();
    return;
  }
  const int32_t type = plotparams.structtype;
  StructureContainer* sp = plottedcontainer(type);
  if (sp == nullptr || sp->elemcount <= 0 || !sp->hasrows()) return;
  StructureContainer& s = *sp;
  const int32_t faces = buildsurface(type);
  if (faces <= 0 || s.facepointnums.empty() || s.faceedgecodes.empty()) return;
  currentcolour = 0;
  if (plotparams.colormode == kColorIndex) {
    currentcolour = plotparams.colorindex;
    if (currentcolour == 0 && backgroundcolour == 1) currentcolour = 1;
  }
  std::vector<int32_t> feature;
  int32_t* codes = s.faceedgecodes.data();
  if (plotparams.edgeangle > 0) {
    feature = markfeatureedges(plotparams.edgeangle);
    if (!feature.empty()) codes = feature.data();
  }
  const std::vector<PlotPass> passes = plotpasses(s, 1);
  std::vector<int32_t> layerids;
  for (const PlotPass& p : passes) layerids.push_back(p.layer);
  const bool layered = passes.size() > 1 || passes.front().layer != kAllLayers;
  for (size_t k = 0; k < passes.size(); ++k) {
    setlistname(passes[k].name.c_str());
    if (plotparams.towindow)
      stencilplot({.coords = s.coords.data(), .faces = s.facepointnums.data(), .codes = codes,
                   .count = faces, .faceelem = s.faceelem.data(),
                   .layerids = layered ? layerids.data() : nullptr,
                   .layerindex = static_cast<int32_t>(k)},
                  s);
  }
  redraw();
  currentcolour = -1;
}
