// Generated page set-ups of the PostScript dialog and the test's own answer to them: the
// lengths typed into its fields (as cm, in many forms, near the bounds that matter) and the
// sheet laid out from the page-set-up table, computed here, apart from the program.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cpprout/graphics/pagegeometry.h"
#include "support/property.h"

namespace pagesheets {

// A length as the test means it, and the word typed for it.
struct Length {
  std::string word;
  std::optional<int64_t> mm;  // whole mm, cut toward zero; nothing: the field takes no such word
};

inline void showValue(const Length& l, std::ostream& os) {
  os << '"' << l.word << "\" (" << (l.mm ? std::to_string(*l.mm) + " mm" : std::string("no length")) << ")";
}

// The page's points of mm, as the sheet is drawn: 72 to the inch, cut toward zero.
inline int64_t points(int64_t mm) { return mm * 72 * 10 / 254; }

// The lengths of a field near mm, or anywhere: hundredths of a mm written as cm in three
// forms ("12.570", "12570e-3", "0.012570e3"), whole cm, 0 and -0, negatives, lengths far beyond any sheet, the least margin's
// bound (0.3 cm) and words no field takes ("nan", "inf", a number beyond the reals).
// Lengths aimed beyond this many mm are aimed at it: far beyond any sheet, and far inside the
// integers when the generator works in hundredths (a free sheet of 1e20 cm aims its margins
// at lengths that would pass them).
inline constexpr int64_t kFarAim = 10000000;  // 10 km

inline rc::Gen<Length> lengthnear(int64_t mm) {
  using namespace rc;
  mm = std::clamp(mm, -kFarAim, kFarAim);
  const auto written = [](int64_t hundredths) {
    // hundredths of a mm: the word in cm, one of three forms.
    return gen::map(property::between(0, 2), [hundredths](int form) {
      const bool negative = hundredths < 0;
      const int64_t a = negative ? -hundredths : hundredths;  // thousandths of a cm
      char text[64];
      if (form == 0)
        std::snprintf(text, sizeof text, "%s%lld.%03lld", negative ? "-" : "", static_cast<long long>(a / 1000),
                      static_cast<long long>(a % 1000));
      else if (form == 1)
        std::snprintf(text, sizeof text, "%s%llde-3", negative ? "-" : "", static_cast<long long>(a));
      else {
        // "0." and the digits, at least six: the exponent moves the point to the cm.
        char digits[32];
        const int n = std::snprintf(digits, sizeof digits, "%06lld", static_cast<long long>(a));
        std::snprintf(text, sizeof text, "%s0.%se%d", negative ? "-" : "", digits, n - 3);
      }
      // The length the word means, as the test cuts it: whole mm toward zero.
      return Length{text, negative ? -(a / 100) : a / 100};
    });
  };
  // Hundredths that cut to mm exactly: mm and a fraction of it.
  const auto exact = gen::map(property::between<int64_t>(0, 99), [mm](int64_t f) { return mm * 100 + (mm < 0 ? -f : f); });
  return gen::weightedOneOf<Length>({
      {12, gen::mapcat(exact, written)},
      {4, gen::mapcat(property::between<int64_t>(mm * 100 - 300, mm * 100 + 300), written)},
      {2, gen::mapcat(property::between<int64_t>(-20000, 600000), written)},
      {1, gen::element(Length{"0", 0}, Length{"-0", 0}, Length{"0.3", 3}, Length{"0.29999", 2}, Length{"0.30001", 3},
                   Length{"-5", -50}, Length{"1e20", int64_t{1} << 60}, Length{"-1e20", -(int64_t{1} << 60)},
                   Length{"3.4e38", int64_t{1} << 60}, Length{"1e-40", 0}, Length{"nan", std::nullopt},
                   Length{"inf", std::nullopt}, Length{"-inf", std::nullopt}, Length{"1e39", std::nullopt})}});
}

// The sheet as the test lays it out from the page-set-up table: the images' rectangles in mm,
// or nothing when an image has less than a mm across or up.
inline std::optional<std::vector<PsRect>> layout(int64_t w, int64_t h, const int64_t* m, int32_t count) {
  const int64_t left = m[0], right = m[1], top = m[2], bottom = m[3];
  const int64_t x0 = left, y0 = bottom, x1 = w - right, y1 = h - top;
  const int64_t cw = x1 - x0, ch = y1 - y0;
  // Columns: the full width, or halves with 4 mm between them.
  const int64_t half = x0 + cw / 2 - 2;
  // Rows: halves or thirds from the bottom.
  std::vector<std::pair<int64_t, int64_t>> rows;
  if (count == 1) rows = {{y0, y1}};
  else if (count <= 4) rows = {{y0, y0 + ch / 2 - 2}, {y0 + ch / 2 + 2, y1}};
  else rows = {{y0, y0 + ch / 3 - 2}, {y0 + ch / 3 + 2, y0 + 2 * ch / 3 - 2}, {y0 + 2 * ch / 3 + 2, y1}};
  std::vector<PsRect> r;
  for (int32_t k = 0; k < count; ++k) {
    const auto [a, b] = rows[static_cast<size_t>(count == 2 ? k : k / 2)];
    int64_t l = x0, rr = x1;
    if (count >= 3 && !(k == count - 1 && count % 2 == 1)) {
      if (k % 2 == 0) rr = half;
      else l = half + 4;
    }
    if (rr - l < 1 || b - a < 1) return std::nullopt;
    r.push_back(PsRect{static_cast<int32_t>(l), static_cast<int32_t>(a), static_cast<int32_t>(rr), static_cast<int32_t>(b)});
  }
  return r;
}


// One generated page set-up, and the test's own answer to it.
struct SheetCase {
  int32_t count = 1, format = 0;
  bool title = false;
  Length size[2] = {{"21", 210}, {"29.7", 297}};
  Length margin[4];
  // The answer: the sheet, the margins as the set-up takes them, what they leave across and
  // up and the least the images need, and the images' rectangles (nothing: refused).
  int64_t w = 0, h = 0, taken[4] = {};
  bool words = true, sheet = true;
  int64_t across = 0, up = 0, needacross = 0, needup = 0;
  std::optional<std::vector<PsRect>> expected;

  std::string border() const {
    std::string text;
    for (const Length& m : margin) text += (text.empty() ? "" : " ") + m.word;
    return text;
  }
  std::string sizetext() const { return format == 2 ? size[0].word + " " + size[1].word : std::string(); }
  bool anymargin(bool (*on)(const Length&)) const { return std::any_of(margin, margin + 4, on); }
  bool laidout() const { return words && sheet; }
};

inline void showValue(const SheetCase& c, std::ostream& os) {
  os << c.count << " images, format " << c.format << (c.title ? ", title" : "") << ", size \"" << c.sizetext()
     << "\", border \"" << c.border() << "\"";
}

// The least room (mm) whose parts the test's layout gives a mm each, across or up.
inline int64_t leastroom(int32_t count, bool across) {
  for (int64_t room = 1;; ++room) {
    const int64_t m[4] = {0, 0, 0, 0};
    if (layout(across ? room : 1000, across ? 1000 : room, m, count)) return room;
  }
}

// The test's answer to a case.
inline void judge(SheetCase& c) {
  c.w = c.format == 1 ? 297 : c.format == 2 ? c.size[0].mm.value_or(0) : 210;
  c.h = c.format == 1 ? 210 : c.format == 2 ? c.size[1].mm.value_or(0) : 297;
  c.words = std::all_of(c.margin, c.margin + 4, [](const Length& m) { return m.mm.has_value(); }) &&
            (c.format != 2 || (c.size[0].mm && c.size[1].mm));
  for (int k = 0; k < 4; ++k) c.taken[k] = std::max<int64_t>(c.margin[k].mm.value_or(0), 3);
  if (c.title) c.taken[2] = std::max<int64_t>(c.taken[2], 7);
  c.sheet = c.w >= 1 && c.h >= 1 && c.w <= 5080 && c.h <= 5080;
  c.across = c.w - c.taken[0] - c.taken[1];
  c.up = c.h - c.taken[2] - c.taken[3];
  c.needacross = leastroom(c.count, true);
  c.needup = leastroom(c.count, false);
  c.expected = c.words && c.sheet ? layout(c.w, c.h, c.taken, c.count) : std::nullopt;
}

// Page set-ups: one to six images on the three formats, free sheets near 0, 1 mm, A4 and the
// largest, the left and top margins near the exact room the images need (a mm more, that
// room, a mm less) beside margins from 0.3 cm to 6 cm. The edges: each format, one and six
// images, free sheets of 0, 5080 and 5081 mm, margins of 0, negative, at the least margin's
// bound, beyond any sheet and no length at all, and the margins leaving exactly the room the
// images need across and up, and a mm less.
inline property::Generator<SheetCase> sheetcases() {
  using namespace rc;
  using C = const SheetCase&;
  auto margins = [](bool (*on)(const Length&)) { return [on](C c) { return c.anymargin(on); }; };
  auto freesheet = [](int64_t mm) {
    return [mm](C c) { return c.format == 2 && (c.size[0].mm == mm || c.size[1].mm == mm); };
  };
  auto bound = [](bool across, int64_t less) {
    return [across, less](C c) {
      return c.words && c.sheet && (across ? c.across == c.needacross - less : c.up == c.needup - less);
    };
  };
  return property::edged(
      gen::exec([] {
        SheetCase c;
        c.count = *property::between(1, 6);
        c.format = *property::between(0, 2);
        c.title = *gen::arbitrary<bool>();
        if (c.format == 2)
          for (Length& s : c.size) s = *lengthnear(*gen::element<int64_t>(0, 1, 9, 210, 5080, 5081));
        const int64_t w = c.format == 1 ? 297 : c.format == 2 ? c.size[0].mm.value_or(0) : 210;
        const int64_t h = c.format == 1 ? 210 : c.format == 2 ? c.size[1].mm.value_or(0) : 297;
        const int64_t right = *property::between<int64_t>(3, 60), bottom = *property::between<int64_t>(3, 60);
        c.margin[0] = *lengthnear(w - right - leastroom(c.count, true) - *property::between(-1, 1));
        c.margin[1] = *lengthnear(right);
        c.margin[2] = *lengthnear(h - bottom - leastroom(c.count, false) - *property::between(-1, 1));
        c.margin[3] = *lengthnear(bottom);
        judge(c);
        return c;
      }),
      {{"A4 upright", [](C c) { return c.format == 0; }},
       {"A4 landscape", [](C c) { return c.format == 1; }},
       {"a free sheet", [](C c) { return c.format == 2; }},
       {"one image", [](C c) { return c.count == 1; }},
       {"six images", [](C c) { return c.count == 6; }},
       {"a free sheet of 0 mm", freesheet(0)},
       {"a free sheet of 5080 mm", freesheet(5080)},
       {"a free sheet of 5081 mm", freesheet(5081)},
       {"a margin of 0", margins([](const Length& m) { return m.mm == 0; })},
       {"a negative margin", margins([](const Length& m) { return m.mm.value_or(0) < 0; })},
       {"a margin at the least margin's bound", margins([](const Length& m) { return m.word == "0.3"; })},
       {"a margin beyond any sheet", margins([](const Length& m) { return m.mm.value_or(0) > 1000000; })},
       {"a margin that is no length", margins([](const Length& m) { return !m.mm.has_value(); })},
       {"the exact room across", bound(true, 0)},
       {"a mm less than the room across", bound(true, 1)},
       {"the exact room up", bound(false, 0)},
       {"a mm less than the room up", bound(false, 1)},
       {"laid out", [](C c) { return c.expected.has_value(); }}});
}

}  // namespace pagesheets
