/*
 * Plots the flagged rows or columns of a value table as curves in a gridded frame, as OpenGL calls
 * recorded in a display list or as PostScript output. The layout is worked out once in chart
 * units, and ChartPen sends each line and text to the side in use, so both share the same drawing
 * steps. The free functions settle grid, width, decimals and colours from their arguments alone.
 * arraychart uses them in order: flags and colours, window box, axes and grid, then value range,
 * curves, legend and value labels.
 */
#include "cpprout/post/arraychart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "cpprout/framework/messages.h"
#include "cpprout/framework/numberscan.h"
#include "cpprout/framework/numlist.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/chartdraw.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/primitives.h"
#include "cpprout/graphics/psprimitives.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/view.h"
#include "cpprout/post/arrayview.h"

namespace {

constexpr uint16_t kGridStipple = 0x8888;
constexpr int32_t kDashGrid = 6;

// One drawing side: OpenGL into the open list, or PostScript in window pixels. The box is
// where the chart's box (x -0.5 .. u + r, y -0.3 .. 1.3) lands in the window.
class ChartPen {
 public:
  // The box is copied, so its window rectangle must be final before the pen is made.
  ChartPen(bool ps, const ChartFrame& box) : ps_(ps), box_(box) {}
  void width(int32_t w) {
    if (ps_) pslinewidth(w);
    else chartlinewidth(w);
  }
  // pattern: 0 solid, else a stipple pattern (OpenGL) and dash index (PostScript).
  void line(float xa, float ya, float xb, float yb, int32_t colour, uint16_t stipple, int32_t dash) {
    if (ps_) {
      psdash(dash);
      int32_t a[3], b[3];
      window(xa, ya, a);
      window(xb, yb, b);
      psline(a, b, colour);
      // The dash is put back to solid at once, so that a later line starts from a known state.
      if (dash != 0) psdash(0);
      return;
    }
    chartline(xa, ya, xb, yb, colour, stipple);
  }
  // alignment (PostScript) 0 left, 2 right; OpenGL texts start at the point.
  void text(float x, float y, const char* s, int32_t colour, int32_t alignment) {
    if (ps_) {
      pscolor(colour);
      int32_t p[3];
      window(x, y, p);
      pstext(p[0], p[1], s, alignment, 0);
      return;
    }
    charttext(x, y, s, colour);
  }

 private:
  // Maps chart units linearly to window pixels, cutting off fractions. With x0 -0.5, x1 2, vx 0
  // and vw 1000, x = 0 lands at 0.5 / 2.5 * 1000 = 200.
  void window(float x, float y, int32_t* out) const {
    out[0] = box_.vx + static_cast<int32_t>((x - box_.x0) / (box_.x1 - box_.x0) * static_cast<float>(box_.vw));
    out[1] = box_.vy + static_cast<int32_t>((y - box_.y0) / (box_.y1 - box_.y0) * static_cast<float>(box_.vh));
    out[2] = 0;
  }
  bool ps_;
  ChartFrame box_;
};

}  // namespace

std::vector<ChartGridEntry> chartgrid(int32_t n, float u) {
  std::vector<ChartGridEntry> grid{{0.0f, 1}};
  // A single position has no step; returning here also keeps n - 1 from being a zero divisor.
  if (n < 2) return grid;
  const float step = u / static_cast<float>(n - 1);
  for (int32_t i = 1; i < n; ++i) {
    const float x = static_cast<float>(i) * step;
    if (n <= 10) grid.push_back({x, i + 1});
    else if (n <= 20) grid.push_back({x, i % 2 == 0 ? i + 1 : 0});
    else if (n <= 30) grid.push_back({x, i % 5 == 0 ? i + 1 : 0});
    else if (i % 5 == 4) grid.push_back({x, n <= 50 || i % 10 == 9 ? i + 1 : 0});
  }
  // Needed when n is no multiple of the label spacing. With n = 33 and u = 1.5 the loop's last
  // entry is label 30 at about 1.36, so 33 is added at 1.5; with n = 50 the loop already ends at
  // u.
  if (u - grid.back().x > 0.01f) grid.push_back({u, n});
  return grid;
}

float chartwidth(const std::string& blh) {
  float u = 1.5f;
  float v[3] = {};
  if (parsefloats(blh.c_str(), v, 3) == 3 && v[2] > 0.1f) u = v[0] / v[2];
  // Written as a negated range test so that a NaN width also falls back to 1.5.
  if (!(u >= 0.1f && u <= 30.0f)) u = 1.5f;
  return u;
}

// Picks the decimals from the larger magnitude, then prints the six labels that way and reads them
// back. The range 0..10 starts with 2 decimals, prints 0.00, 2.00 and so on, and ends with 0; the
// range 0..1 prints 0.20 and keeps 2.
int32_t chartlabeldecimals(float e, float f) {
  const float a = std::max(std::fabs(e), std::fabs(f));
  int32_t n = 2;
  if (a >= 1000) n = 0;
  else if (a >= 100) n = 1;
  else if (a < 0.001f) n = 6;
  bool whole = true;
  for (int32_t i = 0; i <= 5 && whole; ++i) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", n, static_cast<double>(e + static_cast<float>(i) * (f - e) / 5));
    double back = 0;
    whole = scandouble(buf, back) == NumberScan::ok && back == std::floor(back);
  }
  return whole ? 0 : n;
}

std::vector<int32_t> chartcolours(const std::vector<int32_t>& flags, const std::string& colours) {
  std::vector<int32_t> out(flags.size(), 0);
  // One element more than the flags, so the buffer is not empty even without flags.
  std::vector<int32_t> given(flags.size() + 1, 0);
  const int32_t count = colours.empty() ? 0 : parseints(colours.c_str(), given.data(), static_cast<int32_t>(flags.size()));
  int32_t k = 0;
  for (size_t i = 0; i < flags.size(); ++i) {
    if (!flags[i]) continue;
    // Colours are used up by flagged indices only, and the running number takes over when the text
    // is exhausted: flags 0, 1, 1 with the text "5" give 0, 5, 2. The lower clamp keeps the
    // negated value a valid index into the stipple table.
    out[i] = k < count ? std::max(given[static_cast<size_t>(k)], -(kStippleCount - 1)) : k + 1;
    ++k;
  }
  return out;
}

void arraychart(const ArrayData& a, const std::string& indices, const std::string& colours, int32_t yz,
                const std::string& zrange, const std::string& blh) {
  if (a.empty() || a.columns < 2) return;
  const bool ps = postscriptmode != 0;
  pscolor(0);
  std::vector<int32_t> flags;
  arrayindexflags(a.columns, a.rows, indices, flags);
  const int32_t m = static_cast<int32_t>(std::count(flags.begin(), flags.end(), 1));
  const std::vector<int32_t> colour = chartcolours(flags, colours);
  if (!ps) {
    char name[kListNameSize] = "m_arrayview";
    registerlist(name, 1);
    beginlist(static_cast<uint32_t>(listid(name)));
  }
  const float u = chartwidth(blh), v = 1.0f;
  // Several curves need the wider right margin, because the legend reaches to u + 0.4.
  const float r = m > 1 ? 0.5f : 0.2f;
  ChartFrame box{-0.5f, u + r, -0.3f, 1.3f};
  const float A = 1.02f * u + 1;
  const int32_t w = glwidth, h = glheight;
  // Fits the box, 1.6 units high, into the window and centres it in the direction with room to
  // spare. For u = 1.5, A is 2.53; a window of 800 x 600 is higher than the 506 needed, so t =
  // 252, vy = 48 and vh = 504.
  if (static_cast<float>(h) >= static_cast<float>(w) * 1.6f / A) {
    const int32_t t = static_cast<int32_t>(0.8f * static_cast<float>(w) / A);
    box.vx = 0;
    box.vw = w;
    box.vy = h / 2 - t;
    box.vh = 2 * t;
  } else {
    const int32_t t = static_cast<int32_t>(A * 0.5f * static_cast<float>(h) / 1.6f);
    box.vy = 0;
    box.vh = h;
    box.vx = w / 2 - t;
    box.vw = 2 * t;
  }
  // A tiny window may round the box to nothing; one pixel is the least size kept.
  box.vw = std::max(box.vw, 1);
  box.vh = std::max(box.vh, 1);
  if (!ps) chartframebegin(box);
  ChartPen pen(ps, box);
  // Axes and the horizontal grid.
  pen.width(3);
  pen.line(0, 0, u + 0.1f, 0, 1, 0, 0);
  pen.line(0, 0, 0, v + 0.1f, 1, 0, 0);
  pen.width(1);
  // Lines stand 0.05 apart. Each fourth one is solid, which puts the solid lines at the heights of
  // the value labels, 0.2 apart.
  for (int32_t k = 1; k <= 20; ++k) {
    const float y = static_cast<float>(k) * v / 20;
    const bool solid = k % 4 == 0;
    pen.line(0, y, u, y, 1, solid ? 0 : kGridStipple, solid ? 0 : kDashGrid);
  }
  // The vertical grid with the index labels.
  const int32_t n = yz ? a.rows : a.columns;
  const std::vector<ChartGridEntry> grid = chartgrid(n, u);
  if (ps) psfont(0);
  for (size_t i = 0; i < grid.size(); ++i) {
    const ChartGridEntry& g = grid[i];
    // Entry 0 lies on the vertical axis, which is drawn already, so it gets only its label.
    if (i > 0) pen.line(g.x, 0, g.x, v, 1, g.label ? 0 : kGridStipple, g.label ? 0 : kDashGrid);
    if (g.label) {
      char text[16];
      std::snprintf(text, sizeof text, "%d", g.label);
      pen.text(g.x - 0.02f, -0.1f, text, 1, 0);
    }
  }
  // Value range of the curves, widened by the z-range text.
  float e = 1e20f, f = -1e20f;
  float z[2] = {};
  const int32_t zn = parsefloats(zrange.c_str(), z, 2);
  if (zn >= 1) e = std::min(e, z[0]);
  if (zn >= 2) f = std::max(f, z[1]);
  const int32_t curves = yz ? a.columns : a.rows;
  auto value = [&](int32_t curve, int32_t j) { return yz ? a.at(j, curve) : a.at(curve, j); };
  for (int32_t c = 0; c < curves; ++c)
    if (flags[static_cast<size_t>(c)])
      for (int32_t j = 0; j < n; ++j) {
        e = std::min(e, value(c, j));
        f = std::max(f, value(c, j));
      }
  // A flat range, or one left inverted because no curve is flagged, draws no curves, legend or
  // value labels; the divisions by f - e below rely on this.
  if (f - e >= 0.00001f) {
    pen.width(ps ? 2 : 3);
    const float G = u + 0.07f, I = G + 0.13f, J = I + 0.2f;
    float K = 0.95f;
    for (int32_t c = 0; c < curves; ++c) {
      if (!flags[static_cast<size_t>(c)]) continue;
      const int32_t g = colour[static_cast<size_t>(c)];
      // Negative values choose a line pattern and are drawn in colour 1, as are 0 and values above
      // 255.
      const int32_t drawing = g >= 1 && g <= 255 ? g : 1;
      const uint16_t stipple = g < 0 ? plotparams.stipples[-g] : 0;
      const int32_t dash = g < 0 ? -g : 0;
      for (int32_t j = 0; j + 1 < n; ++j) {
        const float xa = static_cast<float>(j) * u / static_cast<float>(n - 1);
        const float xb = static_cast<float>(j + 1) * u / static_cast<float>(n - 1);
        // Values are scaled so that e lies at height 0 and f at 1: in the range 0..10 a value of 4
        // is drawn at 0.4.
        pen.line(xa, (value(c, j) - e) * v / (f - e), xb, (value(c, j + 1) - e) * v / (f - e), drawing, stipple, dash);
      }
      // The legend runs down from 0.95 in steps of 0.1 and stops after nine entries; further
      // curves are still drawn, without a legend entry.
      if (m > 1 && K > 0.1f) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", c + 1);
        pen.text(G, K, text, 1, 0);
        pen.line(I, K, J, K, drawing, stipple, dash);
        K -= 0.1f;
      }
    }
    pen.width(1);
    const int32_t decimals = chartlabeldecimals(e, f);
    // PostScript labels end at their point and can sit close to the axis; OpenGL labels start
    // there and must begin further left to leave room for the digits.
    const float offset = ps ? 0.04f : (u > 1.8f ? 0.3f : 0.2f);
    for (int32_t i = 0; i <= 5; ++i) {
      char text[64];
      std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(e + static_cast<float>(i) * (f - e) / 5));
      pen.text(-offset, static_cast<float>(i) * v / 5, text, 1, ps ? 2 : 0);
    }
  }
  if (!ps) {
    // The frame is ended while the list is still open, so that its closing calls are recorded too;
    // only then is the list closed and the window redrawn.
    chartframeend(w, h);
    endlist();
    redraw();
    chartlinewidth(1);
    setcolor(1);
  } else {
    pslinewidth(1);
    msgid(63652);
  }
}
