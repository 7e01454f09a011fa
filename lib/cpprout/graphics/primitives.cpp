#include "cpprout/graphics/primitives.h"

#include <GL/gl.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "cpprout/framework/parallel.h"
#include "cpprout/framework/shellseams.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/facenormals.h"
#include "cpprout/graphics/farpoints.h"
#include "cpprout/graphics/fonts.h"
#include "cpprout/graphics/keptdrawing.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/plotseams.h"
#include "cpprout/graphics/psprimitives.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/view.h"
#include "cpprout/model/structure.h"

namespace {

const float* pt(const float* points, int32_t i) { return points + 3 * static_cast<std::ptrdiff_t>(i); }
bool flagged(const int32_t* flags, int32_t i) { return flags == nullptr || flags[i] > 0; }

// Registers the named list (a copy: the registry may rename an empty name) and opens it.
int32_t opennamed(const char* name) {
  char buf[kListNameSize] = {};
  if (name != nullptr) std::snprintf(buf, sizeof buf, "%s", name);
  currentlistid = registerlist(buf, 1);
  beginlist(static_cast<uint32_t>(currentlistid));
  return currentlistid;
}

void closeandredraw() {
  endlist();
  redraw();
}

void setlistnamebuf(const char* name) {
  std::memset(listname, 0, sizeof listname);
  if (name != nullptr) std::snprintf(listname, sizeof listname, "%s", name);
}

}  // namespace

float plotlinewidth() { return static_cast<float>(std::max(plotparams.linewidth, 1)); }

void setcolor(int32_t index) {
  if (index < 0 || index > 255) index = 1;
  // --- PostScript output: the colour goes into the file -----------------------------
  if (postscriptmode) {
    pscolor(index);
    return;
  }
  setwindowcolor(index);
}

void setwindowcolor(int32_t index) {
  if (index < 0 || index > 255) index = 1;
  glColor3f(colourtable[index][0] / 255.0f, colourtable[index][1] / 255.0f,
            colourtable[index][2] / 255.0f);
}

void setfontcolor(int32_t font) {
  font = std::clamp(font, 0, kFontSlots - 1);
  const int32_t rgb = fontcolours[font];
  if (rgb == 0) {
    setcolor(drawcolour);
    return;
  }
  colourtable[255][0] = static_cast<uint8_t>(rgb & 0xFF);
  colourtable[255][1] = static_cast<uint8_t>((rgb >> 8) & 0xFF);
  colourtable[255][2] = static_cast<uint8_t>((rgb >> 16) & 0xFF);
  setcolor(255);
}

void projectpoints(const float* points, const int32_t* flags, int32_t* out, int32_t count,
                   int32_t useflags, float* exact) {
  if (count <= 0) return;
  for (int32_t i = 1; i <= count; ++i) out[3 * i] = out[3 * i + 1] = out[3 * i + 2] = 0;
  if (exact != nullptr) std::fill(exact + 3, exact + 3 * (static_cast<std::size_t>(count) + 1), 0.0f);
  // Per point a pass-through token (2 floats) and a 3D point token (4 floats).
  std::vector<GLfloat> buffer(6 * static_cast<std::size_t>(count) + 6, 0.0f);
  glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
  glRenderMode(GL_FEEDBACK);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  if (glIsList(kViewList)) callfixedlist(kViewList);
  const FarReach far = farreach();
  for (int32_t i = 1; i <= count; ++i) {
    if (useflags && !flagged(flags, i)) continue;
    glPassThrough(static_cast<GLfloat>(i));
    glBegin(GL_POINTS);
    modelvertex(far, pt(points, i));
    glEnd();
  }
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  const GLint used = glRenderMode(GL_RENDER);
  int32_t current = 0;
  for (GLint k = 0; k < used && k < static_cast<GLint>(buffer.size());) {
    const GLint token = static_cast<GLint>(buffer[k]);
    if (token == GL_PASS_THROUGH_TOKEN && k + 1 < used) {
      current = static_cast<int32_t>(buffer[k + 1]);
      k += 2;
    } else if (token == GL_POINT_TOKEN && k + 3 < used) {
      if (current >= 1 && current <= count) {
        out[3 * current] = static_cast<int32_t>(buffer[k + 1]);
        out[3 * current + 1] = static_cast<int32_t>(buffer[k + 2]);
        out[3 * current + 2] = static_cast<int32_t>(buffer[k + 3] * 1000000.0f);
        if (exact != nullptr) {
          exact[3 * current] = buffer[k + 1];
          exact[3 * current + 1] = buffer[k + 2];
          exact[3 * current + 2] = buffer[k + 3] * 1000000.0f;
        }
      }
      k += 4;
    } else {
      break;  // no other token is drawn here
    }
  }
}

void numberformat(int32_t decimals, char* format) {
  std::memcpy(format, "%.0f", 5);
  format[2] = static_cast<char>('0' + std::clamp(decimals, 0, 9));
}

int32_t numbertext(double value, int32_t decimals, char* text) {
  // to_chars gives the digits printf gives in the C locale, without parsing a format per
  // number: a plot of a million labels spent more on that than on the labels.
  const auto r = std::to_chars(text, text + 63, value, std::chars_format::fixed, std::clamp(decimals, 0, 9));
  *r.ptr = '\0';
  return static_cast<int32_t>(r.ptr - text);
}

namespace {

// The text of a label as plotnumbers writes it; its length.
double floatlabel(const PrimitivePlot& a, int32_t i) {
  if (a.dvalues != nullptr) return a.dvalues[i];
  return a.fvalues != nullptr ? static_cast<double>(a.fvalues[i]) : 0.0;
}

int32_t labelof(const PrimitivePlot& a, int32_t i, char* text) {
  if (a.floats) return numbertext(floatlabel(a, i), a.decimals, text);
  const auto r = std::to_chars(text, text + 63, a.ivalues[i]);
  *r.ptr = '\0';
  return static_cast<int32_t>(r.ptr - text);
}

// The glyphs of a text at the raster position, one list call each: the same lists as
// glCallLists over its bytes with the font's list base, but compiled into a list without
// the GL library keeping a copy of each text in memory of its own.
void drawglyphs(const char* text, int32_t length, uint32_t base) {
  for (int32_t c = 0; c < length; ++c) callfixedlist(base + static_cast<unsigned char>(text[c]));
}

}  // namespace

void plotnumbers(const PrimitivePlot& args) {
  const float* points = args.points;
  const int32_t *ivalues = args.ivalues, *flags = args.flags;
  const float* fvalues = args.fvalues;
  const int32_t count = args.count, draw = args.draw, floats = args.floats;
  const int32_t nonzero = args.nonzero;
  const char* name = args.name;
  if (count <= 0 || points == nullptr) return;
  if (floats ? fvalues == nullptr && args.dvalues == nullptr : ivalues == nullptr) return;
  currentfont = std::clamp(currentfont, 0, 2);
  if (fontlists[currentfont] == 0) createfonts(currentfont, 1);
  const bool named = name != nullptr && name[0] != '\0';
  auto labelled = [&](int32_t i) {
    return flagged(flags, i) && !(nonzero && ivalues != nullptr && ivalues[i] == 0);
  };
  // --- PostScript output: the numbers at the projected points ------------------------
  if (postscriptmode) {
    std::vector<int32_t> window(3 * (static_cast<std::size_t>(count) + 1), 0);
    projectpoints(points, nullptr, window.data(), count, 0);
    setfontcolor(currentfont);
    psfont(currentfont);
    for (int32_t i = 1; i <= count && draw; ++i) {
      char text[64];
      if (!labelled(i)) continue;
      labelof(args, i, text);
      pstext(window[3 * i], window[3 * i + 1], text, 1, 1);
    }
    return;
  }
  if (named) {
    opennamed(name);
    callfixedlist(kViewList);
  }
  const auto base = static_cast<uint32_t>(fontlists[currentfont]);
  glListBase(base);
  setfontcolor(currentfont);
  const FarReach far = farreach();
  for (int32_t i = 1; i <= count && draw; ++i) {
    if (!labelled(i)) continue;
    char text[64];
    const int32_t length = labelof(args, i, text);
    modelrasterpos(far, pt(points, i));
    drawglyphs(text, length, base);
  }
  if (named) closeandredraw();
  glListBase(0);
}

void plotsegments(const PrimitivePlot& args) {
  const float* segments = args.points;
  const int32_t *flags = args.flags, *colours = args.colours;
  const int32_t first = args.first, last = args.last, markercolour = args.markercolour;
  const int32_t persegment = args.colourperitem, width = args.width, mode = args.mode;
  auto colourof = [&](int32_t k) { return colours != nullptr ? colours[k] : drawcolour; };
  // --- PostScript output: each flagged segment as a projected line --------------------
  if (postscriptmode) {
    if (last < first) return;  // a closing call without segments: no colour to read
    pscolor(colourof(first));
    pslinewidth(std::max(width, 1));
    for (int32_t k = first; k <= last; ++k) {
      if (!flagged(flags, k)) continue;
      if (persegment && mode <= 1) {
        pscolor(colourof(k));
        pslinewidth(std::max(width, 1));
      }
      psline3d(segments + 6 * static_cast<std::ptrdiff_t>(k), 0, 1, persegment ? colourof(k) : colourof(first));
    }
    pslinewidth(static_cast<int32_t>(plotlinewidth()));
    return;
  }
  // A complete list of point markers (or none) is kept beside the list: a million arrows
  // compiled into it cost the GL library many times their drawing. Same calls, same order.
  if (mode == 0 && (markercolour == 0 || plotparams.pointsize > 0.0f)) {
    opentemplist();
    callfixedlist(kViewList);
    KeptColoured k;
    k.linewidth = static_cast<float>(std::max(width, 1));
    k.afterwidth = plotlinewidth();
    k.pointsize = plotparams.pointsize;
    // Sized once: a million arrows grown vertex by vertex copied and touched every array
    // twice over.
    std::size_t drawn = 0;
    for (int32_t j = first; j <= last; ++j) drawn += flagged(flags, j) ? 1 : 0;
    const std::size_t vertices = drawn * (markercolour != 0 ? 3 : 2);
    k.points.reserve(3 * vertices);
    k.colours.reserve(3 * vertices);
    auto add = [&k](const float* p, int32_t colour) {
      if (colour < 0 || colour > 255) colour = 1;
      k.points.push_back(p[0]);
      k.points.push_back(p[1]);
      k.points.push_back(p[2]);
      k.colours.push_back(colourtable[colour][0]);
      k.colours.push_back(colourtable[colour][1]);
      k.colours.push_back(colourtable[colour][2]);
    };
    for (int32_t pass = 0; pass < 2; ++pass) {
      if (pass == 1) k.linevertices = static_cast<uint32_t>(k.points.size() / 3);
      if (pass == 1 && markercolour == 0) break;
      for (int32_t j = first; j <= last; ++j) {
        if (!flagged(flags, j)) continue;
        const float* p = segments + 6 * static_cast<std::ptrdiff_t>(j);
        if (pass == 0) {
          add(p, persegment ? colourof(j) : colourof(first));
          add(p + 3, persegment ? colourof(j) : colourof(first));
        } else {
          add(p, persegment ? colourof(j) : markercolour);
        }
      }
    }
    if (k.points.empty()) {
      setcolor(colourof(first));
    } else {
      keepcoloured(currentlistid, std::move(k));
    }
    closeandredraw();
    glLineWidth(plotlinewidth());
    return;
  }
  if (mode <= 1) {
    opentemplist();
    callfixedlist(kViewList);
    setcolor(colourof(first));
    glLineWidth(static_cast<float>(std::max(width, 1)));
  }
  const FarReach far = farreach();
  glBegin(GL_LINES);
  for (int32_t k = first; k <= last; ++k) {
    if (!flagged(flags, k)) continue;
    if (persegment && mode <= 1) setcolor(colourof(k));
    modelvertex(far, segments + 6 * static_cast<std::ptrdiff_t>(k));
    modelvertex(far, segments + 6 * static_cast<std::ptrdiff_t>(k) + 3);
  }
  glEnd();
  glLineWidth(plotlinewidth());
  if (markercolour != 0) {
    const float size = plotparams.pointsize;
    if (size > 0.0f) glPointSize(size);
    for (int32_t k = first; k <= last; ++k) {
      if (!flagged(flags, k)) continue;
      setcolor(persegment ? colourof(k) : markercolour);
      const float* p = segments + 6 * static_cast<std::ptrdiff_t>(k);
      if (size > 0.0f) {
        glBegin(GL_POINTS);
        modelvertex(far, p);
        glEnd();
      } else {
        drawsquare(p, size);
      }
    }
  }
  // The new segments appear through a full redraw: the back buffer is not kept between
  // frames, so drawing only the new list over it would lose the rest of the picture.
  if (mode == 0 || mode == 3) {
    closeandredraw();
    glLineWidth(plotlinewidth());
  }
}

namespace {

// The complete-list case of plotvectors (mode 0, markers as points): what plotsegments
// keeps for the segments with markers in colour 1, then what plotnumbers compiles into
// "m_num" ("m_num1") for the ends.
void keptarrows(const PrimitivePlot& a, float scale) {
  const int32_t first = a.first, last = a.last;
  const bool persegment = a.colourperitem != 0;
  auto colourof = [&](int32_t j) { return a.colours != nullptr && persegment ? a.colours[j] : drawcolour; };
  auto endof = [&](int32_t j, float (&end)[3]) {
    const float *p = pt(a.points, j), *v = pt(a.vectors, j);
    for (int k = 0; k < 3; ++k) end[k] = p[k] + v[k] * scale;
  };
  // The arrays are made on the cores, a range of arrows by each: the flagged arrows of each
  // range counted first, so that each range knows where its arrows (and numbers) go.
  constexpr size_t kGrain = 65536;
  const size_t items = last >= first ? static_cast<size_t>(last - first) + 1 : 0;
  const size_t ranges = items == 0 ? 0 : (items - 1) / kGrain + 1;
  std::vector<size_t> before(ranges + 1, 0), textbefore(ranges + 1, 0);
  const bool labels = a.decimals >= 0;
  auto textof = [&](int32_t j, char* text) { return numbertext(floatlabel(a, j), a.decimals, text); };
  parallelranges(items, kGrain, [&](size_t from, size_t to) {
    size_t n = 0, bytes = 0;
    for (size_t i = from; i < to; ++i) {
      const int32_t j = first + static_cast<int32_t>(i);
      if (!flagged(a.flags, j)) continue;
      ++n;
      char text[64];
      if (labels) bytes += static_cast<size_t>(textof(j, text));
    }
    before[from / kGrain + 1] = n;
    textbefore[from / kGrain + 1] = bytes;
  });
  for (size_t r = 0; r < ranges; ++r) {
    before[r + 1] += before[r];
    textbefore[r + 1] += textbefore[r];
  }
  const size_t count = before[ranges];
  if (count == 0) return;
  int32_t firstdrawn = first;
  while (!flagged(a.flags, firstdrawn)) ++firstdrawn;
  opentemplist();
  callfixedlist(kViewList);
  KeptColoured k;
  k.linewidth = static_cast<float>(std::max(a.width, 1));
  k.afterwidth = plotlinewidth();
  k.pointsize = plotparams.pointsize;
  // Each arrow's line (its point, then its end), then each arrow's point as a marker.
  k.points.resize(9 * count);
  k.colours.resize(9 * count);
  k.linevertices = static_cast<uint32_t>(2 * count);
  auto put = [&k](size_t vertex, const float* p, int32_t colour) {
    if (colour < 0 || colour > 255) colour = 1;
    std::copy(p, p + 3, k.points.data() + 3 * vertex);
    std::copy(colourtable[colour], colourtable[colour] + 3, k.colours.data() + 3 * vertex);
  };
  const int32_t common = colourof(firstdrawn);
  KeptLabels texts;
  if (labels) {
    texts.at.resize(3 * count);
    texts.ends.resize(count);
    texts.bytes.resize(textbefore[ranges]);
  }
  parallelranges(items, kGrain, [&](size_t from, size_t to) {
    size_t at = before[from / kGrain], byte = textbefore[from / kGrain];
    for (size_t i = from; i < to; ++i) {
      const int32_t j = first + static_cast<int32_t>(i);
      if (!flagged(a.flags, j)) continue;
      const int32_t colour = persegment ? colourof(j) : common;
      float end[3];
      endof(j, end);
      put(2 * at, pt(a.points, j), colour);
      put(2 * at + 1, end, colour);
      put(2 * count + at, pt(a.points, j), persegment ? colourof(j) : 1);
      if (labels) {
        char text[64];
        const int32_t length = textof(j, text);
        std::copy(end, end + 3, texts.at.data() + 3 * at);
        std::copy(text, text + length, texts.bytes.data() + byte);
        byte += static_cast<size_t>(length);
        texts.ends[at] = static_cast<uint32_t>(byte);
      }
      ++at;
    }
  });
  keepcoloured(currentlistid, std::move(k));
  // With numbers the picture is shown once, when their list is made too: shown here as
  // well, the arrows would be drawn twice.
  if (!labels) closeandredraw();
  else endlist();
  glLineWidth(plotlinewidth());
  if (!labels) return;
  currentfont = std::clamp(currentfont, 0, 2);
  if (fontlists[currentfont] == 0) createfonts(currentfont, 1);
  opennamed(a.suffix ? "m_num1" : "m_num");
  callfixedlist(kViewList);
  const auto base = static_cast<uint32_t>(fontlists[currentfont]);
  glListBase(base);
  setfontcolor(currentfont);
  // The labels are kept beside the list: compiled into it, a million of them cost the GL
  // library more memory and time than the arrows (a call per glyph).
  texts.base = base;
  keeplabels(currentlistid, std::move(texts));
  closeandredraw();
  glListBase(0);
}

}  // namespace

namespace {

bool inpicture(const int32_t* w) { return w[0] > 0 && w[0] < glwidth && w[1] > 0 && w[1] < glheight; }

// The arrows on a page: segments 1..count (six floats each from segs[6]) in their colours,
// labelled at their ends with labels (none when it is empty). An arrow goes onto the page
// with its label when both its ends lie inside the picture; one with an end outside is left
// out with its label, and both are counted (psleftout).
void psarrows(const std::vector<float>& segs, const std::vector<int32_t>& colours, int32_t count,
              bool persegment, int32_t width, const std::vector<double>& labels, int32_t decimals) {
  // Both ends of every arrow in one projection: the starts 1..count, the ends after them.
  const std::size_t n = static_cast<std::size_t>(count);
  std::vector<float> ends(3 * (2 * n + 1), 0.0f);
  for (std::size_t k = 1; k <= n; ++k) {
    std::copy(segs.begin() + 6 * k, segs.begin() + 6 * k + 3, ends.begin() + 3 * k);
    std::copy(segs.begin() + 6 * k + 3, segs.begin() + 6 * k + 6, ends.begin() + 3 * (n + k));
  }
  std::vector<int32_t> w(3 * (2 * n + 1), 0);
  projectpoints(ends.data(), nullptr, w.data(), 2 * count, 0);
  auto start = [&](std::size_t k) { return w.data() + 3 * k; };
  auto end = [&](std::size_t k) { return w.data() + 3 * (n + k); };
  std::vector<std::size_t> drawn;
  for (std::size_t k = 1; k <= n; ++k)
    if (inpicture(start(k)) && inpicture(end(k))) drawn.push_back(k);
  const int32_t out = count - static_cast<int32_t>(drawn.size());
  psleftout(0, out, labels.empty() ? 0 : out);
  if (drawn.empty()) return;
  pscolor(colours[drawn.front()]);
  pslinewidth(std::max(width, 1));
  for (const std::size_t k : drawn) {
    if (persegment) {
      pscolor(colours[k]);
      pslinewidth(std::max(width, 1));
    }
    psline(start(k), end(k), persegment ? colours[k] : colours[drawn.front()]);
  }
  pslinewidth(static_cast<int32_t>(plotlinewidth()));
  if (labels.empty()) return;
  currentfont = std::clamp(currentfont, 0, 2);
  setfontcolor(currentfont);
  psfont(currentfont);
  for (const std::size_t k : drawn) {
    char text[64];
    numbertext(labels[k], decimals, text);
    pstext(end(k)[0], end(k)[1], text, 1, 0);
  }
}

}  // namespace

void plotvectors(const PrimitivePlot& args) {
  const float *points = args.points, *vectors = args.vectors;
  const int32_t *flags = args.flags, *colours = args.colours;
  const int32_t first = args.first, last = args.last, colourperpoint = args.colourperitem;
  const int32_t decimals = args.decimals, width = args.width, mode = args.mode;
  const int32_t suffix = args.suffix;
  float scale = args.scale;
  const int32_t n = last - first + 1;
  if (n < 1 && mode < 3) return;
  if (scale == 0.0f) scale = 1.0f;
  // A complete list on the screen with kept markers: the arrows go straight into the kept
  // arrays and the numbers into the list, the same calls in the same order as the
  // segments and numbers below give, without the copies of every arrow in between.
  if (!postscriptmode && mode == 0 && plotparams.pointsize > 0.0f) {
    keptarrows(args, scale);
    return;
  }
  // The flagged arrows as segments 1..count (0 unused), and their ends with the numbers;
  // every array sized once and written in full.
  int32_t count = 0;
  for (int32_t j = first; j <= last; ++j) count += flagged(flags, j) ? 1 : 0;
  const std::size_t slots = static_cast<std::size_t>(count) + 1;
  const bool labels = decimals >= 0;
  std::vector<float> segs, ends;
  std::vector<double> endvalues;
  std::vector<int32_t> segcolours;
  segs.reserve(6 * slots);
  segcolours.reserve(slots);
  segs.assign(6, 0.0f);
  segcolours.push_back(0);
  if (labels) {
    ends.reserve(3 * slots);
    endvalues.reserve(slots);
    ends.assign(3, 0.0f);
    endvalues.push_back(0.0);
  }
  for (int32_t j = first; j <= last; ++j) {
    if (!flagged(flags, j)) continue;
    const float* p = pt(points, j);
    const float* v = pt(vectors, j);
    float end[3];
    for (int k = 0; k < 3; ++k) end[k] = p[k] + v[k] * scale;
    segs.insert(segs.end(), {p[0], p[1], p[2], end[0], end[1], end[2]});
    segcolours.push_back(colours != nullptr && colourperpoint ? colours[j] : drawcolour);
    if (labels) {
      ends.insert(ends.end(), {end[0], end[1], end[2]});
      endvalues.push_back(floatlabel(args, j));
    }
  }
  if (postscriptmode) {
    if (count > 0)
      psarrows(segs, segcolours, count, colourperpoint != 0 && mode <= 1, width, endvalues, decimals);
    return;
  }
  if (count > 0 || mode == 3)
    plotsegments({.points = segs.data(), .first = 1, .last = count, .colours = segcolours.data(),
                  .colourperitem = colourperpoint, .markercolour = 1, .width = width,
                  .mode = mode});
  if (decimals >= 0 && count > 0) {
    const char* name = mode == 0 ? (suffix ? "m_num1" : "m_num") : nullptr;
    plotnumbers({.points = ends.data(), .count = count, .dvalues = endvalues.data(), .floats = 1,
                 .decimals = decimals, .name = name});
  }
}

void drawsquare(const float* point, float size) {
  const float s = std::fabs(size);
  const FarReach far = farreach();
  const float corners[12] = {point[0] - s, point[1] - s, point[2], point[0] + s, point[1] - s, point[2],
                             point[0] + s, point[1] + s, point[2], point[0] - s, point[1] + s, point[2]};
  glBegin(GL_LINE_LOOP);
  for (int k = 0; k < 4; ++k) modelvertex(far, corners + 3 * k);
  glEnd();
}

void plotsquares(const PrimitivePlot& args) {
  const char* name = args.name;
  const float* points = args.points;
  const int32_t* flags = args.flags;
  const int32_t mode = args.mode, count = args.count, colour = args.colour, width = args.width;
  const int32_t kind = args.kind;
  const float size = args.size;
  if (mode < 0) {
    closeandredraw();
    return;
  }
  if (mode > 0) opennamed(name);
  setcolor(colour);
  glLineWidth(static_cast<float>(width < 1 ? 3 : width));
  for (int32_t i = 1; i <= count; ++i) {
    if (!flagged(flags, i)) continue;
    if (kind == 2 || kind == 3)
      drawsquare(pt(points, i), size);
    else if (kind != 1)
      break;
  }
}

void opentemplist() {
  if (listname[0] == '\0') setlistnamebuf("m_temp");
  currentlistid = registerlist(listname, 1);
  beginlist(static_cast<uint32_t>(currentlistid));
}

void setlistname(const char* name) { setlistnamebuf(name); }

void plotpoints(const char* name, int32_t mode, const float* points, const int32_t* flags,
                int32_t count, int32_t colour, float size) {
  if (plotparams.pointsize == 0.0f) plotparams.pointsize = 5.0f;
  if (size == 0.0f) size = plotparams.pointsize;
  if (mode >= 1) opennamed(name);
  if (mode >= 0 && count >= 1) {
    setcolor(colour);
    if (size > 0.0f) {
      const FarReach far = farreach();
      glPointSize(size);
      glBegin(GL_POINTS);
      for (int32_t i = 1; i <= count; ++i)
        if (flagged(flags, i)) modelvertex(far, pt(points, i));
      glEnd();
    } else {
      plotsquares({.points = points, .flags = flags, .count = count, .colour = colour, .width = 4,
                   .size = std::fabs(size), .kind = 2, .name = name, .mode = 0});
    }
  }
  if (mode < 0) closeandredraw();
}

namespace {
// Node marks into the open list, in front of surfaces in the hidden-line and shaded styles.
void nodemarks(const float* points, const int32_t* flags, int32_t count, int32_t colour) {
  const int32_t style = plotparams.style;
  const bool depth = !vdafsactive && (style == 1 || style == 3 || style == 5);
  if (depth) glEnable(GL_DEPTH_TEST);
  setcolor(colour);
  const float size = plotparams.pointsize;
  if (size > 0.0f) {
    const FarReach far = farreach();
    glPointSize(size);
    glBegin(GL_POINTS);
    for (int32_t i = 1; i <= count; ++i)
      if (flagged(flags, i)) modelvertex(far, pt(points, i));
    glEnd();
  } else {
    for (int32_t i = 1; i <= count; ++i)
      if (flagged(flags, i)) drawsquare(pt(points, i), size);
  }
  // Switched off inside the list too, so that lists called after this one are not affected.
  if (depth) glDisable(GL_DEPTH_TEST);
}
}  // namespace

void plottempnodes(const float* points, const int32_t* flags, int32_t count, int32_t colour) {
  opentemplist();
  // With the view of its own, as every temporary plot: the markers must not depend on a
  // list before them having left its view in force (the first nodes of a new structure
  // have no such list).
  callfixedlist(kViewList);
  nodemarks(points, flags, count, colour);
  closeandredraw();
}

void plotnodesinlist(const char* name, int32_t mode, const float* points, const int32_t* flags,
                     int32_t count, int32_t colour) {
  if (mode < 0) {
    closeandredraw();
    return;
  }
  if (mode > 0) {
    opennamed(name);
    callfixedlist(kViewList);
  }
  nodemarks(points, flags, count, colour);
}

namespace {
// The common frame of the polyline primitives: open (mode > 0), draw, close (mode 2, < 0).
template <typename Draw>
void linesinlist(int32_t mode, int32_t colour, int32_t width, const char* name, Draw draw) {
  if (mode >= 0) {
    if (mode > 0) {
      setlistnamebuf(name);
      currentlistid = registerlist(listname, 1);
      beginlist(static_cast<uint32_t>(currentlistid));
      callfixedlist(kViewList);
    }
    setcolor(colour);
    glLineWidth(static_cast<float>(std::max(width, 1)));
    draw();
  }
  if (mode == 2 || mode < 0) {
    glLineWidth(plotlinewidth());
    glDisable(GL_LINE_STIPPLE);
    closeandredraw();
  }
}
void stipple(int32_t dashed) {
  if (dashed) {
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(1, 0x8888);
  } else {
    glDisable(GL_LINE_STIPPLE);
  }
}
}  // namespace

void plotnodepolyline(const float* points, const int32_t* nodes, int32_t count, int32_t mode,
                      int32_t colour, int32_t width, const char* name) {
  linesinlist(mode, colour, width, name, [&] {
    const FarReach far = farreach();
    glBegin(GL_LINES);
    for (int32_t i = 0; i < count; ++i) {
      modelvertex(far, pt(points, nodes[i]));
      modelvertex(far, pt(points, nodes[i + 1]));
    }
    glEnd();
  });
}

void plotpolyline(const float* points, int32_t count, int32_t mode, int32_t colour,
                  int32_t width, int32_t dashed, const char* name) {
  linesinlist(mode, colour, width, name, [&] {
    if (count <= 1) return;
    stipple(dashed);
    const FarReach far = farreach();
    glBegin(GL_LINE_STRIP);
    for (int32_t i = 0; i < count; ++i) modelvertex(far, points + 3 * static_cast<std::ptrdiff_t>(i));
    glEnd();
  });
}

void plotnodepairs(const PrimitivePlot& args) {
  const float* points = args.points;
  const int32_t* nodes = args.nodes;
  const int32_t count = args.count, mode = args.mode, colour = args.colour, width = args.width;
  const int32_t dashed = args.dashed;
  const char* name = args.name;
  linesinlist(mode, colour, width, name, [&] {
    stipple(dashed);
    const FarReach far = farreach();
    glBegin(GL_LINES);
    for (int32_t i = 0; i + 1 < count; i += 2) {
      modelvertex(far, pt(points, nodes[i]));
      modelvertex(far, pt(points, nodes[i + 1]));
    }
    glEnd();
  });
}

void plotsymbols(const char* name, int32_t mode, const float* points, const int32_t* flags,
                 int32_t count, int32_t font, char character) {
  if (mode < 0) {
    closeandredraw();
    return;
  }
  // The font's own lists are compiled first: never while the named list is being compiled.
  currentfont = std::clamp(font, 0, 2);
  if (fontlists[currentfont] == 0) createfonts(currentfont, 1);
  if (mode > 0) {
    opennamed(name);
    callfixedlist(kViewList);
  }
  glListBase(static_cast<GLuint>(fontlists[currentfont]));
  setfontcolor(currentfont);
  const unsigned char c = static_cast<unsigned char>(character) & 0x7F;
  const FarReach far = farreach();
  for (int32_t i = 1; i <= count; ++i) {
    if (!flagged(flags, i)) continue;
    modelrasterpos(far, pt(points, i));
    callglyphs(&c, 1);
  }
  glListBase(0);
}

void plotmarkertexts(const char* name, int32_t mode, const float* points, const char* const* texts,
                     int32_t count, float size, float square, int32_t font, int32_t colour) {
  if (postscriptmode) return;
  // The font's own lists are compiled first: never while the named list is being compiled.
  currentfont = std::clamp(font, 0, 2);
  if (mode > 0 && fontlists[currentfont] == 0) createfonts(currentfont, 1);
  if (mode > 0) {
    opennamed(name);
    callfixedlist(kViewList);
  }
  if (mode >= 0 && count > 0 && points != nullptr) {
    setcolor(colour);
    setfontcolor(currentfont);
    if (size > 0.0f) glPointSize(size);
    const bool withtexts = texts != nullptr && fontlists[currentfont] != 0;
    glListBase(static_cast<GLuint>(fontlists[currentfont]));
    const FarReach far = farreach();
    for (int32_t i = 1; i <= count; ++i) {
      if (size > 0.0f) {
        glBegin(GL_POINTS);
        modelvertex(far, pt(points, i));
        glEnd();
      } else {
        drawsquare(pt(points, i), square);
      }
      const char* text = withtexts ? texts[i] : nullptr;
      if (text == nullptr || text[0] == '\0') continue;
      modelrasterpos(far, pt(points, i));
      callglyphs(text, std::strlen(text));
    }
    glListBase(0);
  }
  if (mode < 0) closeandredraw();
}

void initplot(int32_t type) {
  if (!plotparams.plotted.empty()) return;
  setplotparamdefaults(plotparams);
  StructureContainer& s = type == 2 ? festruct : macrostruct;
  plotparams.elemcount = s.elemcount;
  // A light that was never placed starts on the x axis, as far out as the view reaches.
  if (lightposition[0] == 0.0f && lightposition[1] == 0.0f && lightposition[2] == 0.0f &&
      currentview != nullptr)
    lightposition[0] = currentview->largest;
  if (s.elemcount > 0) {
    plotparams.plotted.assign(s.elemcount + 1, 0);
    for (int32_t i = 1; i <= s.elemcount && i < static_cast<int32_t>(s.elemselect.size()); ++i)
      plotparams.plotted[i] = s.elemselect[i];
    graphicshooks.countvisible();
    plotparams.centres.clear();
    plotparams.centrecount = 0;
    if (currentview == nullptr) currentview = &mainview;
    currentview->projection = 1;
  }
}

void beginplotlist(const char* name) {
  opennamed(name);
  callfixedlist(kViewList);
}

void endplotlist() { closeandredraw(); }

void plothatchedpolygon(const float* points, int32_t count, int32_t outline, int32_t colour) {
  if (points == nullptr || count < 2) return;
  setcolor(colour);
  drawcolour = colour;
  if (postscriptmode) {
    if (!outline) return;
    for (int32_t k = 0; k < count; ++k) {
      // One closing segment per corner: points k and k + 1 as a two-point list.
      const int32_t next = (k + 1) % count;
      const float seg[9] = {0, 0, 0, points[3 * k], points[3 * k + 1], points[3 * k + 2],
                            points[3 * next], points[3 * next + 1], points[3 * next + 2]};
      psline3d(seg, 1, 2, colour);
    }
    return;
  }
  // Eight groups of four rows, each row four equal bytes: a diagonal hatch.
  GLubyte pattern[128];
  const GLubyte rows[4] = {0x88, 0x44, 0x22, 0x11};
  for (int32_t r = 0; r < 32; ++r)
    for (int32_t b = 0; b < 4; ++b) pattern[4 * r + b] = rows[r % 4];
  glEnable(GL_POLYGON_STIPPLE);
  glPolygonStipple(pattern);
  const FarReach far = farreach();
  glBegin(GL_POLYGON);
  for (int32_t k = 0; k < count; ++k) modelvertex(far, points + 3 * k);
  glEnd();
  glDisable(GL_POLYGON_STIPPLE);
  if (outline) {
    glBegin(GL_LINE_LOOP);
    for (int32_t k = 0; k < count; ++k) modelvertex(far, points + 3 * k);
    glEnd();
  }
}
