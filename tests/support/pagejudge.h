// The judge of pictures of bodies: a page (or the screen) against what the eye sees, worked
// out from the elements alone (support/pagescenes.h): a pixel well inside one face's picture
// must show that face's colour, no fill may be painted over a line that bounds it, and on a
// hidden-line page every side the eye sees is drawn and no side it cannot see. Beams (type
// 20) are lines of the picture: where the eye sees them they are drawn, where a face lies in
// front of them they are not.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cpprout/graphics/state.h"
#include "support/files.h"
#include "support/pagescenes.h"
#include "support/pictureappfixture.h"

namespace pagescenes {

// What a page paints, in order: filled paths and stroked ones, in window points.
struct Painted {
  bool fill = false;
  std::vector<std::array<double, 2>> points;
};

inline std::vector<Painted> pagepaints(const std::string& text) {
  std::vector<Painted> out;
  std::vector<std::array<double, 2>> path;
  std::vector<double> numbers;
  std::istringstream in(text.substr(std::min(text.size(), text.rfind(" scale \n"))));
  for (std::string word; in >> word;) {
    char* end = nullptr;
    const double v = std::strtod(word.c_str(), &end);
    if (end != word.c_str() && *end == '\0') {
      numbers.push_back(v);
      continue;
    }
    if (word == "n") path.clear();
    if ((word == "m" || word == "l") && numbers.size() >= 2) path.push_back({numbers[numbers.size() - 2], numbers.back()});
    if ((word == "fill" || word == "o") && path.size() >= 2) out.push_back({word == "fill", path});
    numbers.clear();
  }
  return out;
}

// Strokes painted before a fill that has a side along them: the fill covers half the line.
inline int64_t linesunderfills(const std::vector<Painted>& paints, std::string& first) {
  int64_t under = 0;
  auto along = [](const std::array<double, 2>& a, const std::array<double, 2>& b, const std::array<double, 2>& p,
                  const std::array<double, 2>& q) {
    // q - p lies on the line of a - b within half a unit, and overlaps it by more than a unit.
    const double dx = b[0] - a[0], dy = b[1] - a[1], len = std::hypot(dx, dy);
    if (len < 1) return false;
    auto off = [&](const std::array<double, 2>& r) { return std::fabs(dx * (r[1] - a[1]) - dy * (r[0] - a[0])) / len; };
    if (off(p) > 0.5 || off(q) > 0.5) return false;
    auto at = [&](const std::array<double, 2>& r) { return (dx * (r[0] - a[0]) + dy * (r[1] - a[1])) / len; };
    const double lo = std::max(0.0, std::min(at(p), at(q))), hi = std::min(len, std::max(at(p), at(q)));
    return hi - lo > 1;
  };
  for (size_t i = 0; i < paints.size(); ++i) {
    if (paints[i].fill) continue;
    const auto& s = paints[i].points;
    for (size_t k = 0; k + 1 < s.size(); ++k) {
      bool covered = false;
      for (size_t j = i + 1; j < paints.size() && !covered; ++j) {
        if (!paints[j].fill) continue;
        const auto& f = paints[j].points;
        for (size_t e = 0; e < f.size() && !covered; ++e) covered = along(s[k], s[k + 1], f[e], f[(e + 1) % f.size()]);
      }
      if (!covered) continue;
      if (under++ == 0) {
        char text[120];
        std::snprintf(text, sizeof text, "%.0f %.0f - %.0f %.0f", s[k][0], s[k][1], s[k + 1][0], s[k + 1][1]);
        first = text;
      }
    }
  }
  return under;
}

// Pixels well inside one face's picture whose colour is not the one expected there.
struct Colours {
  int64_t inside = 0, wrong = 0;
  std::string first;
};

inline bool near(const uint8_t* p, const uint8_t* e) {
  for (int k = 0; k < 3; ++k)
    if (std::abs(int(p[k]) - int(e[k])) > 40) return false;
  return true;
}

// What a scene's page (and screen) show against what the eye sees; failure() is empty when
// the pictures are right.
struct Verdict {
  bool drawn = false;      // the scene was drawn and its page rendered
  std::string unfit;       // why the scene cannot be judged (a node outside the window)
  Colours page, screen;
  int64_t under = 0;       // lines a later fill covers half of
  std::string underat;
  bool lines = false;      // the hidden-line tally was taken
  Tally tally;
  int64_t minimuminside = 2000;
  // Wrong pixels allowed inside faces: a generated scene's pieces, rounded to whole window
  // units, may leave a stray pixel where three of them meet; a face or band of the wrong
  // body, a crack or a strip covers far more.
  int64_t strays = 0, hiddenstrays = 0, screenstrays = 0;
  std::string failure() const {
    std::ostringstream o;
    if (!drawn) return "not drawn: " + unfit;
    if (page.inside < minimuminside) o << "the scene fills too little of the window; ";
    if (page.wrong > strays) o << "the page shows another face's colour at " << page.wrong << " pixels (" << page.first << "); ";
    if (under > 0) o << "a fill painted over a line it bounds: " << underat << "; ";
    if (lines && tally.worst < 0.97) o << "side " << tally.worstside << " is seen but drawn along " << tally.worst << "; ";
    if (lines && tally.hiddendrawn > hiddenstrays) o << tally.hiddendrawn << " samples of hidden sides drawn; ";
    if (screen.wrong > screenstrays) o << "the screen shows another face's colour at " << screen.wrong << " pixels (" << screen.first << "); ";
    return o.str();
  }
};

class PageJudge : public PictureAppFixture {
 protected:
  // The face the eye sees at each pixel centre of the window, -1 for none or where faces
  // of other colours lie within a tie of the nearest depth (bodies that touch).
  std::vector<int32_t> seenfaces(const Model& m, const std::vector<OuterFace>& faces, const std::vector<P3>& w,
                                 int edgeangle = 0) const {
    std::vector<int32_t> seen(static_cast<size_t>(glwidth) * glheight, -1);
    std::vector<double> depth(seen.size(), 1e300);
    std::vector<char> tied(seen.size(), 0);
    double dlo = 1e30, dhi = -1e30;
    for (const P3& p : w) {
      dlo = std::min(dlo, p[2]);
      dhi = std::max(dhi, p[2]);
    }
    const double tie = 1e-3 * (dhi - dlo);
    auto group = [&](int32_t f) { return m.elements[static_cast<size_t>(faces[static_cast<size_t>(f)].element)].group; };
    // Each face row by row: the pixel centres its picture holds, and its plane's depth there.
    for (size_t i = 0; i < faces.size(); ++i) {
      const std::vector<int32_t>& f = faces[i].nodes;
      const P3 &a = w[static_cast<size_t>(f[0] - 1)], &b = w[static_cast<size_t>(f[1] - 1)], &c = w[static_cast<size_t>(f[2] - 1)];
      const double ux = b[0] - a[0], uy = b[1] - a[1], vx = c[0] - a[0], vy = c[1] - a[1], d = ux * vy - uy * vx;
      if (std::fabs(d) < 1e-9) continue;
      double lo = 1e300, hi = -1e300;
      for (int32_t n : f) {
        lo = std::min(lo, w[static_cast<size_t>(n - 1)][1]);
        hi = std::max(hi, w[static_cast<size_t>(n - 1)][1]);
      }
      for (int y = std::max(0, int(std::ceil(lo - 0.5))); y <= std::min(glheight - 1, int(std::floor(hi - 0.5))); ++y) {
        const double yc = y + 0.5;
        double x0 = 1e300, x1 = -1e300;
        for (size_t k = 0; k < f.size(); ++k) {
          const P3 &p = w[static_cast<size_t>(f[k] - 1)], &q = w[static_cast<size_t>(f[(k + 1) % f.size()] - 1)];
          if ((p[1] - yc) * (q[1] - yc) > 0) continue;
          const double x = p[1] == q[1] ? p[0] : p[0] + (yc - p[1]) * (q[0] - p[0]) / (q[1] - p[1]);
          x0 = std::min({x0, x, p[1] == q[1] ? q[0] : x});
          x1 = std::max({x1, x, p[1] == q[1] ? q[0] : x});
        }
        for (int x = std::max(0, int(std::ceil(x0 - 0.5))); x <= std::min(glwidth - 1, int(std::floor(x1 - 0.5))); ++x) {
          const double s = ((x + 0.5 - a[0]) * vy - (yc - a[1]) * vx) / d, t = (ux * (yc - a[1]) - uy * (x + 0.5 - a[0])) / d;
          const double z = a[2] + s * (b[2] - a[2]) + t * (c[2] - a[2]);
          const size_t at = static_cast<size_t>(y) * glwidth + x;
          const bool other = seen[at] >= 0 && group(seen[at]) != group(static_cast<int32_t>(i));
          if (z >= depth[at]) {
            if (other && z < depth[at] + tie) tied[at] = 1;
            continue;
          }
          tied[at] = other && z > depth[at] - tie ? 1 : 0;
          depth[at] = z;
          seen[at] = static_cast<int32_t>(i);
        }
      }
    }
    // A side the eye sees that the picture draws (sidelines: every side at edge angle 0) is a
    // line of the picture even where its face is too thin to hold a pixel centre (a plate
    // seen nearly edge-on, the tip of a sharp corner): the pixels it passes through are no
    // face's inside.
    std::map<std::pair<int32_t, int32_t>, std::vector<int32_t>> holders;
    for (size_t i = 0; i < faces.size(); ++i)
      for (size_t k = 0; k < faces[i].nodes.size(); ++k) {
        const int32_t a = faces[i].nodes[k], b = faces[i].nodes[(k + 1) % faces[i].nodes.size()];
        holders[{std::min(a, b), std::max(a, b)}].push_back(static_cast<int32_t>(i));
      }
    for (const auto& [side, drawn] : sidelines(m, faces, edgeangle)) {
      const std::vector<int32_t>& by = holders[side];
      const P3 &a = w[static_cast<size_t>(side.first - 1)], &b = w[static_cast<size_t>(side.second - 1)];
      const int steps = 1 + static_cast<int>(4 * std::hypot(b[0] - a[0], b[1] - a[1]));
      for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const int x = static_cast<int>(a[0] + t * (b[0] - a[0])), y = static_cast<int>(a[1] + t * (b[1] - a[1]));
        if (x < 0 || y < 0 || x >= glwidth || y >= glheight) continue;
        const size_t at = static_cast<size_t>(y) * glwidth + x;
        // Seen where the face seen there holds it, or nothing lies in front of it.
        if (std::find(by.begin(), by.end(), seen[at]) != by.end() || a[2] + t * (b[2] - a[2]) <= depth[at] + tie / 10)
          tied[at] = 1;
      }
    }
    // A beam the eye sees is a line five pixels wide: the pixels within three of it are no
    // face's inside.
    for (const auto& [ia, ib] : beamsof(m)) {
      const P3 &a = w[static_cast<size_t>(ia - 1)], &b = w[static_cast<size_t>(ib - 1)];
      const int steps = 1 + static_cast<int>(4 * std::hypot(b[0] - a[0], b[1] - a[1]));
      for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps, z = a[2] + t * (b[2] - a[2]);
        const int x = static_cast<int>(a[0] + t * (b[0] - a[0])), y = static_cast<int>(a[1] + t * (b[1] - a[1]));
        if (x < 0 || y < 0 || x >= glwidth || y >= glheight || z > depth[static_cast<size_t>(y) * glwidth + x] + tie)
          continue;
        for (int v = std::max(0, y - 3); v <= std::min(glheight - 1, y + 3); ++v)
          for (int u = std::max(0, x - 3); u <= std::min(glwidth - 1, x + 3); ++u) tied[static_cast<size_t>(v) * glwidth + u] = 1;
      }
    }
    for (size_t at = 0; at < seen.size(); ++at)
      if (tied[at]) seen[at] = -2;
    return seen;
  }
  // Compares a picture with the faces seen: expected(face) gives the colour a face's pixels
  // must have, matches(pixel, colour) whether a pixel shows it.
  template <class Expected, class Matches>
  Colours compare(const std::vector<int32_t>& seen, int fine, Expected expected, Matches matches,
                  const std::function<const uint8_t*(int, int)>& pixel) const {
    Colours c;
    constexpr int kMargin = 3;
    for (int y = kMargin; y < glheight - kMargin; ++y)
      for (int x = kMargin; x < glwidth - kMargin; ++x) {
        const int32_t f = seen[static_cast<size_t>(y) * glwidth + x];
        if (f < 0) continue;
        // Faces of one colour that meet where the picture draws no line show as one.
        const uint8_t* want = expected(f);
        bool alone = true;
        for (int v = -kMargin; v <= kMargin && alone; ++v)
          for (int u = -kMargin; u <= kMargin && alone; ++u) {
            const int32_t g = seen[static_cast<size_t>(y + v) * glwidth + x + u];
            alone = g == f || (g >= 0 && std::equal(want, want + 3, expected(g)));
          }
        if (!alone) continue;
        ++c.inside;
        const uint8_t* p = pixel(x * fine + fine / 2, y * fine + fine / 2);
        if (matches(p, want)) continue;
        if (c.wrong++ == 0) {
          char text[120];
          std::snprintf(text, sizeof text, "pixel %d %d: %d %d %d", x, y, p[0], p[1], p[2]);
          c.first = text;
        }
      }
    return c;
  }
  // Judges a page of the model drawn in the current view (w: its nodes' window points, seen:
  // seenfaces): every pixel well inside a face's picture shows colourof(face), no fill covers
  // a line it bounds, and with lines every side and beam the eye sees is drawn and no hidden
  // one. False (r.unfit says why) when Ghostscript did not render the page.
  bool judgepage(const Model& m, const std::vector<P3>& w, const std::vector<int32_t>& seen, const std::string& page,
                 bool lines, const std::function<const uint8_t*(int32_t)>& colourof, Verdict& r, int edgeangle = 0) const {
    constexpr int kFine = 2;
    const Image picture = renderpage(page, scratch, glwidth, glheight, kFine);
    if (picture.w != glwidth * kFine) {
      r.unfit = "Ghostscript did not render the page";
      return false;
    }
    r.drawn = true;
    r.page = compare(seen, kFine, colourof, near, [&](int x, int y) { return picture.at(x, y); });
    r.under = linesunderfills(pagepaints(readfile(page)), r.underat);
    if (lines) {
      r.lines = true;
      r.tally = tally(m, w, blackpixels(renderpage(page, scratch, glwidth, glheight, 4), 4), edgeangle);
    }
    return true;
  }
};

}  // namespace pagescenes
