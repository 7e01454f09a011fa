#include "cpprout/graphics/colorbar.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "cpprout/framework/state.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/farpoints.h"
#include "cpprout/graphics/fonts.h"
#include "cpprout/graphics/keptdrawing.h"
#include "cpprout/graphics/primitives.h"
#include "cpprout/graphics/psprimitives.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/view.h"
#include "platform/glfont.h"

namespace {
// The least width of the label column and the space between the widest label and the boxes.
constexpr int32_t kLabelColumn = 40;
constexpr int32_t kLabelGap = 4;
constexpr int32_t kBoxWidth = 30;

platform::FontSpec labelfont() {
  const FontDescription d = fontdescription(1);
  platform::FontSpec spec;
  spec.facename = d.face;
  spec.pixelheight = d.pixelheight;
  return spec;
}
}  // namespace

std::string colorbarlabel(float value, int32_t decimals) {
  char format[8] = "%.0f";
  if (decimals >= 1 && decimals <= 8) format[2] = static_cast<char>('0' + decimals);
  char text[64];
  std::snprintf(text, sizeof text, format, static_cast<double>(value));
  // A tiny negative bound (sums of class steps rarely meet 0 exactly) shows as 0.
  if (text[0] == '-' && std::strspn(text + 1, "0.") == std::strlen(text + 1)) return text + 1;
  return text;
}

int32_t colorbarlabelwidth(const ColorBar& bar) {
  if (!bar.labels || bar.values == nullptr || bar.labelflags == nullptr) return 0;
  const platform::FontSpec font = labelfont();
  int32_t widest = 0;
  for (int32_t k = 0; k < bar.count; ++k)
    if (bar.labelflags[k])
      widest = std::max(widest, platform::textextent(font, colorbarlabel(bar.values[k], bar.decimals)));
  return widest;
}

int32_t colorbarlabelplace(const ColorBar& bar, int32_t k, int32_t step) {
  return k * step + (bar.entrylabels ? step / 2 : 0);
}

// Digits are about seven tenths of the font's pixel height high.
int32_t colorbarlabeldrop() { return (labelfont().pixelheight * 35 + 50) / 100; }

ColorBarBox colorbarbox(const ColorBar& bar, int32_t width, int32_t height, int32_t labelwidth) {
  ColorBarBox b;
  b.x = bar.x * width / 100;
  b.y = bar.y * height / 100;
  if (!bar.horizontal) {
    b.height = bar.size * height / 100;
    b.column = bar.labels ? std::max(kLabelColumn, labelwidth + kLabelGap) : 0;
    b.width = b.column + kBoxWidth;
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
    pscolorbar(bar);
    return;
  }
  // The font's lists cannot be built while the bar's list is being compiled.
  const bool labelled = bar.labels && bar.values != nullptr && bar.labelflags != nullptr;
  if (labelled && fontlists[1] == 0) createfonts(1, 1);
  const ColorBarBox b = colorbarbox(bar, glwidth, glheight, labelled ? colorbarlabelwidth(bar) : 0);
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
  flat::rect(WindowPoint::pixel(0, 0), WindowPoint::pixel(b.width, b.height));
  const int32_t n = bar.count;
  const int32_t hb = b.height / n, wb = b.width / n;
  for (int32_t k = 0; k < n - 1; ++k) {
    setcolor(bar.colours[k]);
    if (!bar.horizontal)
      flat::rect(WindowPoint::pixel(b.column, k * hb), WindowPoint::pixel(b.width, k * hb + hb));
    else
      flat::rect(WindowPoint::pixel(k * wb, bar.labels ? b.height / 2 : 0), WindowPoint::pixel(k * wb + wb, b.height));
  }
  if (labelled) {
    setcolor(drawcolour);
    glListBase(static_cast<GLuint>(fontlists[1]));
    const int32_t drop = colorbarlabeldrop();
    for (int32_t k = 0; k < n; ++k) {
      if (!bar.labelflags[k]) continue;
      const std::string text = colorbarlabel(bar.values[k], bar.decimals);
      if (!bar.horizontal) {
        // From a corner of the bar, which is always a valid raster position, to the label's
        // place, which may lie below the bar's lowest bound: a move by a blank bitmap (a
        // bitmap of no size is not kept in a list everywhere).
        static const GLubyte blank[4] = {};
        flat::rasterpos(WindowPoint::pixel(0, 0));
        glBitmap(1, 1, 0, 0, 0, static_cast<float>(colorbarlabelplace(bar, k, hb) - drop), blank);
      } else {
        flat::rasterpos(WindowPoint::pixel(k * wb, 0));
      }
      callglyphs(text.data(), text.size());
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
  callfixedlist(kViewList);
  if (depth) glEnable(GL_DEPTH_TEST);
}

void endresultlist() {
  glDisable(GL_DEPTH_TEST);
  endlist();
  redraw();
}
