#include "cpprout/graphics/psprimitives.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <stdexcept>
#include <vector>

#include "cpprout/framework/journal.h"
#include "cpprout/framework/shellseams.h"
#include "cpprout/graphics/colorbar.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/meshcolours.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/postscript.h"
#include "cpprout/graphics/primitives.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/stencilplot.h"
#include "cpprout/graphics/structplot.h"
#include "cpprout/graphics/surface.h"
#include "cpprout/graphics/view.h"
#include "cpprout/model/maintenance.h"
#include "cpprout/model/structure.h"

namespace {

// The page being written, while the output is on (or the sheet itself is begun): a plot
// made while the output is switched off goes to the window alone, so that what a page holds
// depends on the output switch only, never on what was drawn in the window meanwhile.
std::FILE* psfile() {
  const CmdPostscript* c = postscriptcmd.get();
  if (c == nullptr || (postscriptmode == 0 && !c->opening)) return nullptr;
  return c->output;
}

bool inside(const int32_t* p) { return p[0] > 0 && p[0] < glwidth && p[1] > 0 && p[1] < glheight; }

// A window position given as a real, in the page's whole units (cut toward zero); false for
// one that is no finite number or lies beyond any window: it is outside the picture.
bool windowunit(float v, int32_t& unit) {
  if (!(v > -1e9f && v < 1e9f)) return false;
  unit = static_cast<int32_t>(v);
  return true;
}

float pagescale() {
  const float s = postscriptcmd != nullptr ? postscriptcmd->pagescale : 1.0f;
  return s < 0.1f || s > 100.0f ? 1.0f : s;
}

// The width of a number's text in the page's font (Times-Roman) of the given height:
// digits are half the height wide, a sign a third, a point a quarter.
float pagenumberwidth(const std::string& text, float height) {
  float em = 0;
  for (char c : text) em += c == '-' ? 0.333f : c == '.' ? 0.25f : c == '+' ? 0.564f : 0.5f;
  return em * height;
}

// Nodes of a face up to the first 0 (at most four).
int32_t facenodes(const int32_t* face) {
  int32_t n = 0;
  while (n < 4 && face[n] > 0) ++n;
  return n;
}

// Drops the faces for which drop(face index) holds; faces, codes and origins move down
// together in their order. Returns the new count.
template <typename Drop>
int32_t compactfaces(int32_t* faces, int32_t* codes, int32_t* origins, int32_t count, Drop drop) {
  int32_t kept = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (drop(i)) continue;
    if (kept != i) {
      std::copy(faces + 4 * i, faces + 4 * i + 4, faces + 4 * kept);
      std::copy(codes + 4 * i, codes + 4 * i + 4, codes + 4 * kept);
      origins[kept] = origins[i];
    }
    ++kept;
  }
  return kept;
}

}  // namespace

void psproject(const float* point, int32_t* out) {
  const float pts[6] = {0, 0, 0, point[0], point[1], point[2]};
  int32_t o[6] = {};
  projectpoints(pts, nullptr, o, 1, 0);
  out[0] = o[3];
  out[1] = o[4];
  out[2] = o[5];
}

// --- Colours, widths, dashes ----------------------------------------------------------------

void psgray(float level) {
  std::FILE* f = psfile();
  if (f == nullptr) return;
  std::fprintf(f, "%.2f sg ", static_cast<double>(static_cast<float>(paperlevel(level))));
}

void psrgb(int32_t r, int32_t g, int32_t b) {
  std::FILE* f = psfile();
  if (f == nullptr) return;
  const int32_t key = r + 256 * g + 65536 * b;
  if (key == lastpscolour) return;
  lastpscolour = key;
  if (r + g + b == 0 || (std::abs(r - b) < 3 && std::abs(r - g) < 3)) {
    psgray(static_cast<float>(r + g + b) / 765.0f);
    return;
  }
  std::fprintf(f, "%.2f %.2f %.2f rgb ", r / 255.0, g / 255.0, b / 255.0);
}

void pscolor(int32_t index) {
  if (index < 0 || index > 255) index = 1;
  psrgb(colourtable[index][0], colourtable[index][1], colourtable[index][2]);
}

void pslinewidth(int32_t width) {
  if (std::FILE* f = psfile()) std::fprintf(f, "%.2f lw\n", static_cast<double>(width));
}

void psdash(int32_t pattern) {
  static constexpr const char* kPatterns[10] = {
      "[] 0 sd",    "[2 2] 0 sd",     "[4 4] 0 sd",          "[6 2] 0 sd",    "[2 6] 0 sd",
      "[8 8] 0 sd", "[1 4] 0 sd",     "[6 4 2 4] 0 sd",      "[6 2 2 2 2 2] 0 sd", "[8 2 4 2] 0 sd"};
  if (pattern < 0 || pattern > 9) pattern = 1;
  if (std::FILE* f = psfile()) std::fprintf(f, "%s\n", kPatterns[pattern]);
}

// --- Lines, polygons, texts ---------------------------------------------------------------

void psleftout(int32_t faces, int32_t lines, int32_t labels) {
  CmdPostscript* c = postscriptcmd.get();
  if (c == nullptr || psfile() == nullptr) return;
  c->leftout[0] += faces;
  c->leftout[1] += lines;
  c->leftout[2] += labels;
}

void psline(const int32_t* a, const int32_t* b, int32_t colour) {
  std::FILE* f = psfile();
  if (f == nullptr) return;
  if (!inside(a) || !inside(b)) {
    psleftout(0, 1, 0);
    return;
  }
  pscolor(colour);
  std::fprintf(f, "n %d %d m %d %d l o\n", a[0], a[1], b[0], b[1]);
}

void pslineindexed(const int32_t* points, int32_t i, int32_t j, int32_t colour) {
  psline(points + 3 * i, points + 3 * j, colour);
}

void psline3d(const float* points, int32_t i, int32_t j, int32_t colour) {
  if (psfile() == nullptr) return;
  int32_t a[3], b[3];
  psproject(points + 3 * i, a);
  psproject(points + 3 * j, b);
  psline(a, b, colour);
}

namespace {

// A clipped line through count window points (closed: back to the first) that has a point
// outside the window: its sides with both ends inside go onto the page as the runs they
// form, each other side is left out and counted.
void pspartlines(std::FILE* f, const int32_t* points, int32_t count, bool closed) {
  const int32_t sides = closed ? count : count - 1;
  auto kept = [&](int32_t k) { return inside(points + 3 * k) && inside(points + 3 * ((k + 1) % count)); };
  // A closed line is walked from a side that is left out, so that no run is cut in two.
  int32_t start = 0;
  if (closed)
    while (start < sides && kept(start)) ++start;
  int32_t run = 0, out = 0;
  for (int32_t j = 0; j < sides; ++j) {
    const int32_t k = (start + j) % count;
    if (!kept(k)) {
      ++out;
      if (run > 0) std::fputs("o\n", f);
      run = 0;
      continue;
    }
    const int32_t* a = points + 3 * k;
    const int32_t* b = points + 3 * ((k + 1) % count);
    if (run == 0) std::fprintf(f, "n %d %d m\n", a[0], a[1]);
    std::fprintf(f, "%d %d l\n", b[0], b[1]);
    ++run;
  }
  if (run > 0) std::fputs("o\n", f);
  psleftout(0, out, 0);
}

}  // namespace

void pspolygon(const int32_t* points, int32_t count, int32_t closed, int32_t filled,
               int32_t outlined, int32_t colour, int32_t clip) {
  std::FILE* f = psfile();
  if (f == nullptr || count < 2) return;
  if (clip)
    for (int32_t i = 0; i < count; ++i)
      if (!inside(points + 3 * i)) {
        // A face goes whole or not at all; of a line, what lies inside.
        if (filled) {
          psleftout(1, 0, 0);
          return;
        }
        if (colour == 0) colour = 1;
        if (colour >= 0) pscolor(colour);
        if (outlined) pspartlines(f, points, count, closed != 0);
        return;
      }
  if (colour == 0 && !filled) colour = 1;
  if (colour == kPaperWhite) {
    std::fputs("1.00 sg ", f);
    lastpscolour = -1;
  } else if (colour >= 0) {
    pscolor(colour);
  }
  auto path = [&] {
    std::fprintf(f, "n %d %d m\n", points[0], points[1]);
    for (int32_t i = 1; i < count; ++i) std::fprintf(f, "%d %d l\n", points[3 * i], points[3 * i + 1]);
  };
  path();
  if (closed || filled) std::fputs("c ", f);
  if (filled)
    std::fputs("fill", f);
  else if (outlined)
    std::fputs("o", f);
  std::fputs("\n", f);
  if (filled && outlined) {
    pscolor(1);
    path();
    std::fputs("c s o\n", f);
  }
}

void pspolyline3d(const float* points, int32_t count, int32_t closed, int32_t filled,
                  int32_t outlined, int32_t colour) {
  if (psfile() == nullptr || count < 2) return;
  // One projection for the whole polyline (the projection counts its points from 1).
  std::vector<float> model(3 * (static_cast<std::size_t>(count) + 1), 0.0f);
  std::copy(points, points + 3 * static_cast<std::ptrdiff_t>(count), model.begin() + 3);
  std::vector<int32_t> w(3 * (static_cast<std::size_t>(count) + 1), 0);
  projectpoints(model.data(), nullptr, w.data(), count, 0);
  if (colour == 0 && !filled) colour = 1;
  pspolygon(w.data() + 3, count, closed, filled, outlined, colour, 1);
}

void pstext(int32_t x, int32_t y, const char* text, int32_t alignment, int32_t clip) {
  std::FILE* f = psfile();
  if (f == nullptr || text == nullptr) return;
  if (clip && (x <= 0 || y <= 0 || x > glwidth - 10 || y > glheight - 10)) {
    psleftout(0, 0, 1);
    return;
  }
  std::fprintf(f, "(%s)\n", psescape(text).c_str());
  if (alignment == 0) {
    std::fprintf(f, "%d %d m\nshow\n", x, y);
    return;
  }
  std::fputs("sw ", f);
  if (alignment == 1) std::fputs("2 div ", f);
  std::fprintf(f, "%d exch sub %d m\nshow\n", x, y);
}

void psfont(int32_t slot, float height) {
  std::FILE* f = psfile();
  if (f == nullptr) return;
  if (slot < 0 || slot > 2) slot = 2;
  const int32_t rgb = fontcolours[slot];
  if (rgb != 0)
    psrgb(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
  else
    psrgb(255, 255, 255);
  if (!(height > 0.0f)) height = static_cast<float>(fontheights[slot]) / pagescale();
  // Whole units of the image, at most far beyond any window.
  std::fprintf(f, "f %d sf\n", static_cast<int32_t>(std::min(height, 1e6f)));
}

void pstextlines(int32_t slot, int32_t count, float x, float y, float z, const std::string* lines,
                 int32_t project) {
  if (psfile() == nullptr) return;
  if (project) {
    const float p[3] = {x, y, z};
    int32_t w[3];
    psproject(p, w);
    x = static_cast<float>(w[0]);
    y = static_cast<float>(w[1]);
  }
  // Otherwise x and y are window pixels already, the unit the page set-up scales.
  psfont(slot);
  const int32_t s = slot < 0 || slot > 2 ? 2 : slot;
  for (int32_t i = 0; i < count; ++i) {
    if (lines[i].empty()) continue;
    int32_t wx = 0, wy = 0;
    if (windowunit(x, wx) && windowunit(y, wy))
      pstext(wx, wy, lines[i].c_str(), 0, 1);
    else
      psleftout(0, 0, 1);
    y -= static_cast<float>(fontheights[s]);
  }
}

// --- Faces --------------------------------------------------------------------------------

void psfaceedges(const int32_t* points, const int32_t* face, const int32_t* codes) {
  const int32_t n = facenodes(face);
  if (n == 2) {
    pslineindexed(points, face[0], face[1], 1);
    return;
  }
  for (int32_t k = 0; k < n; ++k)
    if (codes[k] >= 0) pslineindexed(points, face[k], face[(k + 1) % n], 1);
}

void psface(const int32_t* points, const int32_t* face, const int32_t* codes, int32_t colour) {
  if (psfile() == nullptr || face[2] <= 0) return;
  const int32_t n = facenodes(face);
  int32_t w[12];
  for (int32_t k = 0; k < n; ++k) std::copy(points + 3 * face[k], points + 3 * face[k] + 3, w + 3 * k);
  pspolygon(w, n, 1, 1, 0, colour, 1);
  psfaceedges(points, face, codes);
}

namespace {
// The window points of the nodes of one face, as points 1..4 of a small array.
void projectface(const float* points, const int32_t* face, int32_t* w, int32_t* local) {
  for (int32_t k = 0; k < 4; ++k) {
    local[k] = face[k] > 0 ? k + 1 : 0;
    if (face[k] > 0) psproject(points + 3 * face[k], w + 3 * (k + 1));
  }
}
}  // namespace

void psface3d(const float* points, const int32_t* face, const int32_t* codes, int32_t colour) {
  if (psfile() == nullptr || face[2] <= 0) return;
  int32_t w[15] = {};
  int32_t local[4];
  projectface(points, face, w, local);
  psface(w, local, codes, colour);
}

void psfaceedges3d(const float* points, const int32_t* face, const int32_t* codes) {
  if (psfile() == nullptr) return;
  int32_t w[15] = {};
  int32_t local[4];
  projectface(points, face, w, local);
  psfaceedges(w, local, codes);
}

int32_t psfaceorder(PictureFaces& picture) {
  int32_t *points = picture.points, *faces = picture.faces, *codes = picture.codes;
  int32_t *origins = picture.origins, *order = picture.order;
  int32_t& pointcount = picture.pointcount;
  const int32_t facecount = picture.facecount;
  for (int32_t i = 0; i < facecount; ++i) origins[i] = i + 1;
  auto outside = [&](int32_t node) {
    if (node <= 0) return false;
    const int32_t* p = points + 3 * node;
    return p[0] < 1 || p[0] > glwidth || p[1] < 1 || p[1] > glheight;
  };
  // A face with a corner outside the window is left out whole, not cut at the picture's
  // edge as the screen cuts it: the page keeps what lies wholly inside, and says how much
  // it left out.
  int32_t n = compactfaces(faces, codes, origins, facecount, [&](int32_t i) {
    for (int k = 0; k < 4; ++k)
      if (outside(faces[4 * i + k])) return true;
    return false;
  });
  if (n < facecount) hint(65774, facecount - n);
  const CmdPostscript* c = postscriptcmd.get();
  if (c != nullptr && c->normals) {
    n = compactfaces(faces, codes, origins, n, [&](int32_t i) {
      const int32_t* f = faces + 4 * i;
      if (facenodes(f) < 3) return false;
      const int32_t* p1 = points + 3 * f[0];
      const int32_t* p2 = points + 3 * f[1];
      const int32_t* p3 = points + 3 * f[2];
      const int64_t cross = static_cast<int64_t>(p2[0] - p1[0]) * (p3[1] - p1[1]) -
                            static_cast<int64_t>(p2[1] - p1[1]) * (p3[0] - p1[0]);
      return c->normalsign == 0 ? cross < 0 : cross > 0;
    });
  }
  int32_t mode = c != nullptr ? c->faceorder : 0;
  if (mode == 0 && picture.closed) mode = 2;
  if (mode == 2) {
    // The faces are replaced by their visible pieces, already in drawing order; the arrays
    // may have grown for them.
    PictureFaces kept = picture;
    kept.facecount = n;
    const int32_t m = graphicshooks.hiddenpicturefaces(kept);
    picture = std::move(kept);
    if (m < 0) return kHiddenFacesFailed;
    for (int32_t i = 0; i < m; ++i) picture.order[i] = i;
    picture.facecount = m;
    picture.pieces = true;
    return m;
  }
  picture.facecount = n;
  if (mode == 0) {
    for (int32_t i = 0; i < n; ++i) order[i] = i;
    return n;
  }
  std::vector<IdPair> pairs(static_cast<std::size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    const int32_t* f = faces + 4 * i;
    int64_t key = 0;
    for (int k = 0; k < 4; ++k) key += points[3 * (f[k] > 0 ? f[k] : f[0]) + 2];
    pairs[static_cast<std::size_t>(i)].id = static_cast<int32_t>(key);
    pairs[static_cast<std::size_t>(i)].index = i;
  }
  if (n > 0) sortidpairs(pairs.data(), n);
  for (int32_t i = 0; i < n; ++i) order[i] = pairs[static_cast<std::size_t>(n - 1 - i)].index;
  (void)pointcount;
  return n;
}

void PictureStore::room(PictureFaces& picture, int32_t points, int32_t count) {
  faces.resize(4 * static_cast<std::size_t>(count), 0);
  codes.resize(4 * static_cast<std::size_t>(count), 0);
  origin.resize(static_cast<std::size_t>(count) + 2, 0);
  order.resize(static_cast<std::size_t>(count) + 2, 0);
  window.resize(3 * (static_cast<std::size_t>(points) + 1), 0);
  picture.points = window.data();
  picture.faces = faces.data();
  picture.codes = codes.data();
  picture.origins = origin.data();
  picture.order = order.data();
  picture.pointcapacity = points;
  picture.facecapacity = count;
}

PictureFaces PictureStore::picture(int32_t pointcount, int32_t facecount, int32_t pointcapacity,
                                   int32_t facecapacity, const float* exact, bool closed) {
  PictureFaces p{.pointcount = pointcount, .exact = exact, .facecount = facecount, .closed = closed ? 1 : 0};
  room(p, pointcapacity, facecapacity);
  p.grow = [this](PictureFaces& q, int32_t points, int32_t count) { room(q, points, count); };
  return p;
}

bool closedsurface(const StructureContainer& s, const int32_t* faceelem, int32_t facecount) {
  if (faceelem == nullptr || !s.hasrows()) return false;
  for (int32_t i = 0; i < facecount; ++i) {
    const int32_t elem = faceelem[i];
    if (elem >= 1 && elem <= s.elemcount && s.row(elem)[1] >= 50 && s.row(elem)[1] <= 99) return true;
  }
  return false;
}

namespace {

// The points the faces name (numbers 1..pointcount), renumbered 1..m in the order of their
// numbers, and their coordinates as points 1..m of `kept`; the faces' corners are renumbered
// in place. The page's picture is made of the surface alone: a block's inner nodes would
// otherwise be projected, carried into the hidden-surface run and given room for its pieces.
int32_t facepoints(const float* coords, int32_t pointcount, int32_t* faces, int32_t facecount,
                   std::vector<float>& kept) {
  std::vector<int32_t> slot(static_cast<std::size_t>(pointcount) + 1, 0);
  const std::size_t corners = 4 * static_cast<std::size_t>(facecount);
  for (std::size_t c = 0; c < corners; ++c)
    if (faces[c] > 0 && faces[c] <= pointcount) slot[static_cast<std::size_t>(faces[c])] = 1;
  int32_t m = 0;
  for (int32_t k = 1; k <= pointcount; ++k)
    if (slot[static_cast<std::size_t>(k)] != 0) slot[static_cast<std::size_t>(k)] = ++m;
  kept.assign(3 * (static_cast<std::size_t>(m) + 1), 0.0f);
  for (int32_t k = 1; k <= pointcount; ++k)
    if (const int32_t to = slot[static_cast<std::size_t>(k)]; to != 0)
      std::copy(coords + 3 * static_cast<std::size_t>(k), coords + 3 * static_cast<std::size_t>(k) + 3,
                kept.begin() + 3 * static_cast<std::ptrdiff_t>(to));
  for (std::size_t c = 0; c < corners; ++c)
    if (faces[c] > 0 && faces[c] <= pointcount) faces[c] = slot[static_cast<std::size_t>(faces[c])];
  return m;
}

void facepage(const float* coords, int32_t pointcount, const int32_t* faces, const int32_t* codes,
              int32_t facecount, const StructureContainer& s, const int32_t* faceelem) {
  const int32_t colourmode = plotparams.colormode;
  const int32_t width = plotparams.linewidth > 0 ? plotparams.linewidth : 1;
  const bool closed = closedsurface(s, faceelem, facecount);
  std::vector<int32_t> f(faces, faces + 4 * static_cast<std::size_t>(facecount));
  std::vector<float> surfacecoords;
  pointcount = facepoints(coords, pointcount, f.data(), facecount, surfacecoords);
  // The hidden-surface order replaces faces by their pieces: room for them and their points.
  const int32_t order = postscriptcmd != nullptr ? postscriptcmd->faceorder : 0;
  const bool pieces = order == 2 || (order == 0 && closed);
  const int32_t facecap = pieces ? 8 * facecount + 1000 : facecount + 2;
  const int32_t pointcap = pieces ? 8 * pointcount + 4000 : pointcount + 2;
  PictureStore store;
  store.faces = std::move(f);
  store.codes.assign(codes, codes + 4 * static_cast<std::size_t>(facecount));
  std::vector<float> exact(3 * (static_cast<std::size_t>(pointcount) + 1));
  PictureFaces picture = store.picture(pointcount, facecount, pointcap, facecap, exact.data(), closed);
  projectpoints(surfacecoords.data(), nullptr, store.window.data(), pointcount, 0, exact.data());
  const int32_t n = psfaceorder(picture);
  if (n == kHiddenFacesFailed) {
    // The page cannot show the picture: it goes, with the reason.
    if (postscriptcmd != nullptr) postscriptcmd->hiddenfacesfailed(picture.failure, picture.limit);
    return;
  }
  pslinewidth(width);
  auto twonode = [&](int32_t a, int32_t b) {
    pslinewidth(5);
    pslineindexed(store.window.data(), a, b, drawcolour);
    pslinewidth(width);
  };
  auto facecolour = [&](int32_t elem) {
    const bool valid = elem >= 1 && elem <= s.elemcount;
    if (colourmode == kColorFromElement && valid)
      return static_cast<int32_t>(s.elemcolor.size()) > elem ? s.elemcolor[elem] : 0;
    if (colourmode == kColorFromLayer && valid) {
      const int32_t layer = static_cast<int32_t>(s.elemlayer.size()) > elem ? s.elemlayer[elem] : 0;
      const int32_t slot = findlayerid(layer);
      return slot >= 0 ? layertab[slot].colour : drawcolour;
    }
    if (colourmode == kColorGroupIds && valid && s.hasrows()) return s.row(elem)[3];
    return currentcolour;
  };
  auto face = [&](int32_t k) { return store.faces.data() + 4 * store.order[static_cast<std::size_t>(k)]; };
  auto fill = [&](int32_t k) {
    const int32_t* corners = face(k);
    const int32_t nodes = facenodes(corners);
    if (corners[2] <= 0 || nodes == 2) return;
    const int32_t i = store.order[static_cast<std::size_t>(k)];
    const int32_t elem = faceelem != nullptr ? faceelem[store.origin[static_cast<std::size_t>(i)] - 1] : 0;
    int32_t poly[12];
    for (int32_t j = 0; j < nodes; ++j) {
      const int32_t* p = store.window.data() + 3 * corners[j];
      std::copy(p, p + 3, poly + 3 * j);
    }
    const int32_t colour = facecolour(elem);
    pspolygon(poly, nodes, 1, 1, 0, paperwhitefill(colour) ? kPaperWhite : colour, 0);
  };
  auto lines = [&](int32_t k) {
    const int32_t* corners = face(k);
    const int32_t* code = store.codes.data() + 4 * store.order[static_cast<std::size_t>(k)];
    const int32_t nodes = facenodes(corners);
    if (linepiece(corners, faces, store.origin[static_cast<std::size_t>(store.order[static_cast<std::size_t>(k)])])) {
      if (code[0] >= 0) pslineindexed(store.window.data(), corners[0], corners[1], 1);
      return;
    }
    if (corners[2] <= 0 || nodes == 2) {
      twonode(corners[0], corners[1]);
      return;
    }
    for (int32_t j = 0; j < nodes; ++j)
      if (code[j] >= 0) pslineindexed(store.window.data(), corners[j], corners[(j + 1) % nodes], 1);
  };
  pspaintfaces(n, picture.pieces, fill, lines);
}

}  // namespace

void psfaceplot(const float* coords, int32_t pointcount, const int32_t* faces,
                const int32_t* codes, int32_t facecount, const StructureContainer& s,
                const int32_t* faceelem) {
  if (psfile() == nullptr || facecount < 1) return;
  try {
    facepage(coords, pointcount, faces, codes, facecount, s, faceelem);
  } catch (const std::bad_alloc&) {
    if (postscriptcmd != nullptr) postscriptcmd->hiddenfacesfailed(PictureFailure::nomemory, 0);
  } catch (const std::length_error&) {
    if (postscriptcmd != nullptr) postscriptcmd->hiddenfacesfailed(PictureFailure::nomemory, 0);
  }
}

void pssurfaceplot() {
  if (psfile() == nullptr) return;
  const int32_t type = plotparams.structtype;
  StructureContainer* s = type == 1 ? &macrostruct : type == 2 ? &festruct : type == 3 ? &scratchstruct : nullptr;
  if (s == nullptr) return;
  const int32_t count = buildsurface(type);
  if (count < 1 || s->facepointnums.empty() || s->faceedgecodes.empty()) return;
  currentcolour = 0;
  if (plotparams.colormode == kColorIndex) {
    currentcolour = plotparams.colorindex;
    if (currentcolour == 0 && backgroundcolour == 1) currentcolour = 1;
  }
  std::vector<int32_t> codes;
  if (plotparams.edgeangle >= 1) codes = markfeatureedges(plotparams.edgeangle);
  if (codes.empty()) codes = s->faceedgecodes;
  const int32_t points = std::max(s->nodecount, s->facepoints);
  psfaceplot(s->coords.data(), points, s->facepointnums.data(), codes.data(), count, *s,
             s->faceelem.empty() ? nullptr : s->faceelem.data());
}

// --- Triad, colour bar, segments -------------------------------------------------------------

void psaxes() {
  if (psfile() == nullptr || postscriptcmd == nullptr || !postscriptcmd->axes) return;
  const ViewRecord& v = currentview != nullptr ? *currentview : mainview;
  const float l = v.largest / 10.0f;
  const float* c = v.centre;
  const float pts[15] = {0, 0, 0, c[0], c[1], c[2], c[0] + l, c[1], c[2],
                         c[0], c[1] + l, c[2], c[0], c[1], c[2] + l};
  int32_t w[15] = {};
  projectpoints(pts, nullptr, w, 4, 0);
  int32_t x0 = w[3], x1 = w[3], y0 = w[4], y1 = w[4];
  for (int32_t k = 2; k <= 4; ++k) {
    x0 = std::min(x0, w[3 * k]);
    x1 = std::max(x1, w[3 * k]);
    y0 = std::min(y0, w[3 * k + 1]);
    y1 = std::max(y1, w[3 * k + 1]);
  }
  if (!(x0 > 0 && y0 > 0 && x1 <= glwidth && y1 <= glheight)) return;
  const int32_t d = std::max(x1 - x0, y1 - y0);
  if (d == 0) return;
  const int32_t origin[3] = {30, 30, 0};
  auto axis = [&](int32_t k) {
    const int32_t end[3] = {30 + (w[3 * k] - w[3]) * 30 / d, 30 + (w[3 * k + 1] - w[4]) * 30 / d, 0};
    psline(origin, end, 1);
  };
  pslinewidth(2);
  axis(2);
  axis(3);
  pslinewidth(1);
  axis(4);
}

void pscolorbar(const ColorBar& bar) {
  const int32_t count = bar.count;
  if (psfile() == nullptr || count < 2 || bar.colours == nullptr) return;
  // The bar stands where the screen has it, in the window's pixels that the page scales into
  // its image: inside the image whatever the sheet's format and number of images, beside
  // the model as on the screen.
  const bool labelled = bar.labels && bar.values != nullptr && bar.labelflags != nullptr;
  const ColorBarBox b = colorbarbox(bar, glwidth, glheight, labelled ? colorbarlabelwidth(bar) : 0);
  // The labels keep the height of the page's texts where the screen's label column holds
  // the widest of them; where it does not (an image smaller than the window), they are
  // made as small as it needs.
  float height = static_cast<float>(fontheights[1]) / pagescale();
  if (labelled && !bar.horizontal) {
    float widest = 0;
    for (int32_t i = 0; i < count; ++i)
      if (bar.labelflags[i] != 0) widest = std::max(widest, pagenumberwidth(colorbarlabel(bar.values[i], bar.decimals), 1.0f));
    const float room = static_cast<float>(b.column - 4);
    if (widest > 0 && widest * height > room) height = std::max(room / widest, 1.0f);
  }
  const int32_t n = count;
  const int32_t hb = b.height / n, wb = b.width / n;
  // The boxes are filled in their palette colours as the faces of the field plots are (see
  // psgray): with the black screen background a grey is turned round on the white paper, so
  // the box above the classes, white on the screen by default, is black on the page, as the
  // faces of values above the range are, and a box in the background colour stays unseen.
  for (int32_t k = 0; k < n - 1; ++k) {
    int32_t x0, x1, y0, y1;
    if (!bar.horizontal) {
      x0 = b.x + b.column;
      x1 = b.x + b.width;
      y0 = b.y + k * hb;
      y1 = y0 + hb;
    } else {
      x0 = b.x + k * wb;
      x1 = x0 + wb;
      y0 = b.y + (bar.labels ? b.height / 2 : 0);
      y1 = b.y + b.height;
    }
    const int32_t box[12] = {x0, y0, 0, x1, y0, 0, x1, y1, 0, x0, y1, 0};
    pspolygon(box, 4, 1, 1, 0, bar.colours[k], 0);
  }
  pscolor(1);
  psfont(1, height);
  if (!labelled) return;
  // Digits are about seven tenths of the font's height high: half of that below the place.
  const int32_t drop = static_cast<int32_t>(height * 0.35f + 0.5f);
  for (int32_t k = 0; k < n; ++k) {
    if (bar.labelflags[k] == 0) continue;
    const std::string text = colorbarlabel(bar.values[k], bar.decimals);
    if (!bar.horizontal)
      pstext(b.x, b.y + colorbarlabelplace(bar, k, hb) - drop, text.c_str(), 0, 0);
    else
      pstext(b.x + k * wb, b.y, text.c_str(), 0, 0);
  }
}

void pssegments(const float* segments, int32_t count, const int32_t* colours) {
  if (psfile() == nullptr) return;
  // The scalar-field sheet's edge line width is not available here: width 1.
  for (int32_t k = 1; k <= count; ++k) {
    const float* p = segments + 6 * static_cast<std::ptrdiff_t>(k);
    int32_t a[3], b[3];
    bool whole = true;
    for (int i = 0; i < 3; ++i) whole = windowunit(p[i], a[i]) && windowunit(p[3 + i], b[i]) && whole;
    if (!whole) {
      psleftout(0, 1, 0);
      continue;
    }
    psline(a, b, colours != nullptr ? colours[k] : 1);
  }
}
