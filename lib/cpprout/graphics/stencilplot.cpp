#include "cpprout/graphics/stencilplot.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "cpprout/framework/shellseams.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/facenormals.h"
#include "cpprout/graphics/keptdrawing.h"
#include "cpprout/graphics/meshcolours.h"
#include "cpprout/graphics/outerfaces.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/primitives.h"
#include "cpprout/graphics/psprimitives.h"
#include "cpprout/graphics/shading.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/view.h"
#include "cpprout/model/elemtypes.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"

void resetfaceplotstate() { graphicsstate.faceplotstate = FacePlotState{}; }

namespace {

const float* point(const float* coords, int32_t p) { return coords + 3 * static_cast<size_t>(p); }

// Colour of a layer, 1 when the layer is not in the table; the last layer looked up is
// remembered so that runs of faces of one layer need no search.
struct LayerColour {
  int32_t layer = -1;
  int32_t colour = 1;
  int32_t of(int32_t id) {
    if (id == layer) return colour;
    layer = id;
    const int32_t slot = findlayerid(id);
    colour = slot < 0 ? 1 : layertab[slot].colour;
    return colour;
  }
};

// Fill colour of the element by the plot's colour mode (start: the colour of mode 2).
int32_t elementcolour(const StructureContainer& s, int32_t e, int32_t start, LayerColour& lc) {
  switch (plotparams.colormode) {
    case kColorFromElement:
      return e < static_cast<int32_t>(s.elemcolor.size()) ? s.elemcolor[e] : start;
    case kColorGroupIds: return s.row(e)[3];
    case kColorFromLayer:
      return lc.of(e < static_cast<int32_t>(s.elemlayer.size()) ? s.elemlayer[e] : 0);
    default: return start;
  }
}

// The starting colour of the hidden-line plots: 0, in colour mode 2 the fixed index (0
// while the background is 1 gives 1).
int32_t startcolour() {
  if (plotparams.colormode != kColorIndex) return 0;
  const int32_t c = plotparams.colorindex;
  return (c == 0 && backgroundcolour == 1) ? 1 : c;
}

void stencilsetup() {
  glEnable(GL_STENCIL_TEST);
  glClear(GL_STENCIL_BUFFER_BIT);
  glStencilFunc(GL_ALWAYS, 0, 1);
  glStencilOp(GL_INVERT, GL_INVERT, GL_INVERT);
}

void cullsetup() {
  if (!faceculling.enabled) return;
  glCullFace(faceculling.frontface ? GL_FRONT : GL_BACK);
  if (!faceculling.solidonly) glEnable(GL_CULL_FACE);
}

// Opens the list named listname with the view and the states both solid plots draw in;
// endstates takes them back.
void beginfacelist() {
  currentlistid = listid(listname);
  beginlist(static_cast<uint32_t>(currentlistid));
  callfixedlist(kViewList);
  glEnable(GL_DEPTH_TEST);
  if (plotparams.linewidth > 1) glLineWidth(static_cast<float>(plotparams.linewidth));
  stencilsetup();
  cullsetup();
}

// Culling of one face when only solid elements are culled.
void cullface(GlCalls& gl, int32_t elementtype) {
  if (!faceculling.enabled || !faceculling.solidonly) return;
  gl.enable(GL_CULL_FACE, elementtype >= 50);
}

void endstates(GlCalls& gl) {
  gl.linewidth(static_cast<float>(plotparams.linewidth));
  gl.enable(GL_DEPTH_TEST, false);
  gl.enable(GL_STENCIL_TEST, false);
  gl.enable(GL_CULL_FACE, false);
}

void unitnormal(const float* coords, const int32_t* face, float* n) {
  const float* a = point(coords, face[0]);
  const float* b = point(coords, face[1]);
  const float* c = point(coords, face[2]);
  const float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const float v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
  n[0] = u[1] * v[2] - u[2] * v[1];
  n[1] = u[2] * v[0] - u[0] * v[2];
  n[2] = u[0] * v[1] - u[1] * v[0];
  const float l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  if (l > 0.00001f)
    for (int k = 0; k < 3; ++k) n[k] /= l;
}

// The visible sides of one face, two vertices each, inside a run of lines.
void sidevertices(GlCalls& gl, const float* coords, const int32_t* face, const int32_t* codes, int32_t sides) {
  for (int32_t i = 0; i < sides; ++i) {
    if (codes[i] < 0) continue;
    const int32_t j = (i == sides - 1 && sides > 1) ? 0 : i + 1;
    gl.vertex(point(coords, face[i]));
    gl.vertex(point(coords, face[j]));
  }
}

// The visible sides of one face as lines (the stencil set by the caller).
void drawsides(GlCalls& gl, const float* coords, const int32_t* face, const int32_t* codes, int32_t sides) {
  gl.begin(GL_LINES);
  sidevertices(gl, coords, face, codes, sides);
  gl.end();
}

// One face of n corners as triangles (0, 1, 2) and (2, 3, 0) inside a run of triangles,
// coloured and lit by the fill mode.
void fillvertices(GlCalls& gl, int32_t mode, const float* coords, const int32_t* face, int32_t n,
                  const int32_t* colours, const float* normals) {
  if (mode == 0 || ((mode == 2 || mode == 3) && colorson)) gl.color(colours[0]);
  if (mode == 2) gl.normal(normals);
  static constexpr int32_t kCorners[2][6] = {{0, 1, 2, -1, -1, -1}, {0, 1, 2, 2, 3, 0}};
  for (int32_t k = 0; k < (n == 4 ? 6 : 3); ++k) {
    const int32_t c = kCorners[n == 4][k];
    if (mode == 1) gl.color(colours[c]);
    if (mode == 3) gl.normal(normals + 3 * c);
    gl.vertex(point(coords, face[c]));
  }
}

// One face as triangles (the stencil set by the caller).
void drawfill(GlCalls& gl, int32_t mode, const float* coords, const int32_t* face, int32_t n,
              const int32_t* colours, const float* normals) {
  gl.begin(GL_TRIANGLES);
  fillvertices(gl, mode, coords, face, n, colours, normals);
  gl.end();
}

// The sides in colour; on the screen, with fill 0 or more (the colour the face is filled
// in), in the colour that stands out from the fill (screensides) instead.
void faceedges(GlCalls& gl, const float* coords, const int32_t* face, const int32_t* codes,
               int32_t sides, int32_t colour, int32_t stencil, int32_t fill = -1) {
  if (codes == nullptr) return;
  if (postscriptmode) {
    for (int32_t i = 0; i < sides; ++i) {
      if (codes[i] < 0) continue;
      const int32_t j = (i == sides - 1 && sides > 1) ? 0 : i + 1;
      faceplothooks.psline3d(point(coords, face[i]), point(coords, face[j]), colour);
    }
    return;
  }
  if (fill >= 0)
    gl.rgb(screensides(fill));
  else
    gl.color(colour);
  if (stencil >= 0) {
    gl.stencilfunc(GL_ALWAYS, stencil, 1);
    gl.stencilop(GL_REPLACE, GL_REPLACE, GL_REPLACE);
  }
  drawsides(gl, coords, face, codes, sides);
}

void fill(GlCalls& gl, int32_t mode, const float* coords, const int32_t* face,
          const int32_t* colours, const float* normals) {
  const int32_t n = face[3] == 0 ? 3 : 4;
  gl.stencilfunc(GL_EQUAL, 0, 1);
  gl.stencilop(GL_KEEP, GL_KEEP, GL_KEEP);
  gl.polygonmode(GL_FRONT_AND_BACK, GL_FILL);
  drawfill(gl, mode, coords, face, n, colours, normals);
}

}  // namespace

void plotfaceedges(const float* coords, const int32_t* face, const int32_t* codes,
                   int32_t sides, int32_t colour, int32_t stencil) {
  GlCalls gl;
  faceedges(gl, coords, face, codes, sides, colour, stencil);
}

void fillface(int32_t mode, const float* coords, const int32_t* face, const int32_t* colours,
              const float* normals) {
  GlCalls gl;
  fill(gl, mode, coords, face, colours, normals);
}

void stencilplot(const FacePlot& plot, const StructureContainer& s) {
  const float* coords = plot.coords;
  const int32_t *faces = plot.faces, *faceelem = plot.faceelem, *layerids = plot.layerids;
  int32_t* codes = plot.codes;
  const int32_t count = plot.count, layerindex = plot.layerindex;
  int32_t style = plotparams.style;
  const bool values = style == kStyleResults && !facevalues.nodevalues.empty();
  if (style == kStyleResults && !values) style = kStyleShading;

  registerlist(listname, 1);
  beginfacelist();
  if (style == kStyleShading) {
    face_normals(plotparams.edgeangle);
    beginshading(colorson != 0);
  }
  glPolygonOffset(1.0f, 1.0f);
  glEnable(GL_POLYGON_OFFSET_FILL);
  const bool lit = style == kStyleShading;

  const int32_t start = currentcolour;
  const bool layerfilter = layerids != nullptr && plotparams.elemlayer != 0;
  const int32_t layer = layerfilter ? layerids[layerindex] : 0;
  auto inlayer = [&](int32_t e) {
    return !layerfilter ||
           (e < static_cast<int32_t>(s.elemlayer.size()) && s.elemlayer[e] == layer);
  };
  // The structure's normals are taken only for its own points as they stand: normals
  // computed for another state of it, or points drawn in place of its own (the frames of a
  // vibration), get the normals of the faces drawn.
  const bool normalscurrent = coords == s.coords.data() && s.normalrevision == s.revision();
  const bool facenormalsok = normalscurrent && s.facenormals.size() >= 3 * static_cast<size_t>(count);
  const bool nodenormalsok = normalscurrent && !s.nodenormals.empty();
  LayerColour lc;
  // The faces' calls are kept beside the list (a PostScript page takes them at once).
  GlCalls gl = postscriptmode ? GlCalls() : keepcalls(currentlistid);
  auto drawn = [&](int32_t f) {
    const int32_t* face = faces + 4 * f;
    const int32_t e = faceelem[f];
    // A face without a valid element is not drawn: its colour and culling are unknown.
    return face[2] != 0 && e >= 1 && e <= s.elemcount && inlayer(e);
  };
  // Every fill first, then every visible side: one run of triangles and one of lines,
  // whatever the number of faces (a change of state between two faces ends a draw). The
  // fills lie a little behind their own planes, so a side wins the depth comparison against
  // the faces it bounds and shows wherever no fill lies in front of it.
  gl.polygonmode(GL_FRONT_AND_BACK, GL_FILL);
  if (lit) gl.enable(GL_LIGHTING, true);
  // Culling that changes with the element type ends the run of triangles where it changes.
  const bool cullbytype = faceculling.enabled && faceculling.solidonly;
  int32_t culled = -1;  // the element type class the culling is set for (solid or not)
  bool open = false;
  for (int32_t f = 0; f < count; ++f) {
    if (!drawn(f)) continue;
    const int32_t* face = faces + 4 * f;
    const int32_t e = faceelem[f];
    const int32_t n = face[3] == 0 ? 3 : 4;
    const int32_t type = s.row(e)[1];
    if (cullbytype && (type >= 50 ? 1 : 0) != culled) {
      if (open) gl.end();
      cullface(gl, type);
      culled = type >= 50 ? 1 : 0;
      open = false;
    }
    if (!open) {
      gl.begin(GL_TRIANGLES);
      open = true;
    }
    int32_t colours[4];
    colours[0] = values ? start : elementcolour(s, e, start, lc);
    if (values) {
      const bool has = e < static_cast<int32_t>(facevalues.elemhasvalues.size()) &&
                       facevalues.elemhasvalues[e] > 0;
      for (int32_t k = 0; k < 4; ++k) {
        const int32_t p = face[k];
        if (has && p > 0 && p < static_cast<int32_t>(facevalues.nodevalues.size()))
          colours[k] = faceplothooks.valuecolorindex(facevalues.nodevalues[p]);
        else
          colours[k] = facevalues.novaluecolour;
      }
      fillvertices(gl, 1, coords, face, n, colours, nullptr);
    } else if (style == kStyleShading && normalsmode == 0) {
      float nrm[3];
      if (facenormalsok) std::copy(s.facenormals.begin() + 3 * f, s.facenormals.begin() + 3 * f + 3, nrm);
      else unitnormal(coords, face, nrm);
      fillvertices(gl, 2, coords, face, n, colours, nrm);
    } else if (style == kStyleShading) {
      float nrm[12] = {};
      const int32_t entry =
          normalscurrent && f < static_cast<int32_t>(s.facecornerentry.size()) ? s.facecornerentry[f] : 0;
      if (entry > 0 && s.cornernormals.size() >= 12 * static_cast<size_t>(entry + 1)) {
        std::copy(s.cornernormals.begin() + 12 * entry, s.cornernormals.begin() + 12 * entry + 12, nrm);
      } else {
        for (int32_t k = 0; k < n; ++k) {
          const size_t p = static_cast<size_t>(face[k]);
          if (nodenormalsok && 3 * p + 2 < s.nodenormals.size())
            std::copy(s.nodenormals.begin() + 3 * p, s.nodenormals.begin() + 3 * p + 3, nrm + 3 * k);
          else
            unitnormal(coords, face, nrm + 3 * k);
        }
      }
      fillvertices(gl, 3, coords, face, n, colours, nrm);
    } else {
      fillvertices(gl, 0, coords, face, n, colours, nullptr);
    }
  }
  if (open) gl.end();
  if (lit) gl.enable(GL_LIGHTING, false);
  // Outlines are drawn unlit, in their own colour; the sides of a face filled in the
  // structure's colours stand out from its fill (meshcolours.h).
  const bool mesh = !values && style != kStyleShading;
  std::array<uint8_t, 3> sidecolour = {colourtable[drawcolour][0], colourtable[drawcolour][1],
                                       colourtable[drawcolour][2]};
  gl.color(drawcolour);
  gl.begin(GL_LINES);
  LayerColour sidelc;
  for (int32_t f = 0; f < count; ++f) {
    if (!drawn(f)) continue;
    if (mesh) {
      const std::array<uint8_t, 3> wanted = screensides(elementcolour(s, faceelem[f], start, sidelc));
      if (wanted != sidecolour) gl.rgb(wanted);
      sidecolour = wanted;
    }
    sidevertices(gl, coords, faces + 4 * f, codes + 4 * f, faces[4 * f + 3] == 0 ? 3 : 4);
  }
  gl.end();
  // Beams last and wider, so that they show over the faces.
  gl.linewidth(3);
  for (int32_t f = 0; f < count; ++f) {
    const int32_t* face = faces + 4 * f;
    if (face[2] != 0 || face[0] == 0 || faceelem[f] < 1 || faceelem[f] > s.elemcount ||
        !inlayer(faceelem[f]))
      continue;
    codes[4 * f] = 0;
    faceedges(gl, coords, face, codes + 4 * f, 1, drawcolour, -1);
  }
  gl.linewidth(1);
  if (lit) endshading(gl);
  gl.enable(GL_POLYGON_OFFSET_FILL, false);
  gl.polygonoffset(0.0f, 0.0f);
  endstates(gl);
  endlist();
  glLineWidth(static_cast<float>(plotparams.linewidth));
}

void plotsolidsurface() {
  StructureContainer& s = currentstructtype == kFeStruct ? festruct : macrostruct;
  currentcolour = startcolour();
  std::snprintf(listname, sizeof listname, "%s", plotlistname(plotparams));
  if (!plotparams.samepicture) keeponlylist(listname);
  beginfacelist();
  const float shrink = plotparams.shrink;
  const int32_t allvisible[4] = {0, 0, 0, 0};
  LayerColour lc;
  const bool flagsok = static_cast<int32_t>(s.elemselect.size()) > s.elemcount;
  for (int32_t e = 1; e <= s.elemcount && s.hasrows() && flagsok; ++e) {
    if (s.elemselect[e] <= 0) continue;
    const int32_t* row = s.row(e);
    const int32_t family = row[1] / 10;
    const ElementTypeRecord* type = elemtyperecord(family * 10);
    if (row[1] > 100 || type == nullptr) continue;
    // Corners with local numbers 1..k, shrunk toward their mean.
    float local[3 * 9] = {};
    int32_t k = 0;
    for (int32_t q = 0; q < type->corners && 4 + q < s.rowwidth; ++q) {
      const int32_t v = std::abs(row[4 + q]);
      if (v == 0 || v > s.nodecount) continue;
      ++k;
      std::copy(s.coord(v), s.coord(v) + 3, local + 3 * k);
    }
    if (k == 0) continue;
    float c[3] = {0, 0, 0};
    for (int32_t q = 1; q <= k; ++q)
      for (int a = 0; a < 3; ++a) c[a] += local[3 * q + a] / static_cast<float>(k);
    for (int32_t q = 1; q <= k; ++q)
      for (int a = 0; a < 3; ++a) local[3 * q + a] = c[a] + (local[3 * q + a] - c[a]) * shrink;
    int32_t facelist[6][4] = {};
    int32_t nf = 0;
    switch (family) {
      case 2: nf = 1; facelist[0][0] = 1; facelist[0][1] = 2; break;
      case 3: nf = 1; facelist[0][0] = 1; facelist[0][1] = 2; facelist[0][2] = 3; break;
      case 4: nf = 1; for (int32_t q = 0; q < 4; ++q) facelist[0][q] = q + 1; break;
      case 6: nf = 5; std::copy(&kWedgeFaces[0][0], &kWedgeFaces[0][0] + 20, &facelist[0][0]); break;
      case 7: nf = 4; std::copy(&kTetraFaces[0][0], &kTetraFaces[0][0] + 16, &facelist[0][0]); break;
      case 8: nf = 6; std::copy(&kHexaFaces[0][0], &kHexaFaces[0][0] + 24, &facelist[0][0]); break;
      default: continue;
    }
    // A face naming a corner the row left empty is skipped.
    int32_t colour[1] = {elementcolour(s, e, currentcolour, lc)};
    GlCalls now;
    cullface(now, row[1]);
    for (int32_t f = 0; f < nf; ++f) {
      const int32_t* face = facelist[f];
      bool ok = true;
      for (int32_t q = 0; q < 4; ++q) ok = ok && face[q] <= k;
      if (!ok) continue;
      if (face[2] != 0) {
        const int32_t n = face[3] == 0 ? 3 : 4;
        faceedges(now, local, face, allvisible, n, drawcolour, 1, colour[0]);
        fillface(0, local, face, colour, nullptr);
        faceedges(now, local, face, allvisible, n, drawcolour, 0, colour[0]);
      } else {
        glLineWidth(3);
        plotfaceedges(local, face, allvisible, 1, drawcolour, -1);
        glLineWidth(1);
      }
    }
  }
  GlCalls now;
  endstates(now);
  endlist();
  glLineWidth(static_cast<float>(plotparams.linewidth));
  redraw();
}

void plotfaces(const FacePlot& plot) {
  const float* coords = plot.coords;
  const int32_t *faces = plot.faces, *codes = plot.codes;
  const int32_t count = plot.count, colour = plot.colour, openlist = plot.openlist;
  const int32_t closelist = plot.closelist, width = plot.width, depthtest = plot.depthtest;
  const char* name = plot.name;
  if (openlist && !postscriptmode) {
    std::snprintf(listname, sizeof listname, "%s", name ? name : "");
    registerlist(listname, 1);
    currentlistid = listid(listname);
    beginlist(static_cast<uint32_t>(currentlistid));
    callfixedlist(kViewList);
    if (depthtest) glEnable(GL_DEPTH_TEST);
    stencilsetup();
  }
  if (!postscriptmode) glLineWidth(static_cast<float>(width));
  const int32_t colours[1] = {colour};
  for (int32_t f = 0; f < count; ++f) {
    const int32_t* face = faces + 4 * f;
    if (face[2] == 0) continue;
    if (postscriptmode) {
      faceplothooks.psface3d(coords, face, codes + 4 * f, paperwhitefill(colour) ? kPaperWhite : colour);
      continue;
    }
    const int32_t n = face[3] == 0 ? 3 : 4;
    GlCalls gl;
    faceedges(gl, coords, face, codes + 4 * f, n, drawcolour, 1, colour);
    fillface(0, coords, face, colours, nullptr);
    faceedges(gl, coords, face, codes + 4 * f, n, drawcolour, 0, colour);
  }
  if (width > 1 && !postscriptmode) glLineWidth(1);
  if (closelist && !postscriptmode) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    endlist();
  }
}
