// Properties over generated drawings, written here as DXF text: polylines with arc segments
// (bulges) keep every vertex they draw as a node of what they become; and a drawing with one
// code line spoiled (no group code on it) reads nothing and names that line.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "exchange/dxffixture.h"
#include "support/property.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// What a side's bulge is, for the edges the generator must reach.
enum Side { zero, tiny, outward, inward, semicircle };

// One polyline on a circle of radius scale about (cx, cy): its vertices in the order drawn,
// each with the bulge of the side that starts at it (the last one's closes an outline).
struct Drawing {
  bool light = true;      // LWPOLYLINE, else POLYLINE with VERTEX records
  bool closed = true;
  int closing = 0;        // a closed one: 0 by its flag, 1 its flag and the first vertex again,
                          // 2 the first vertex again alone
  bool clockwise = false;
  int kind = 0;           // polygon kind: 0 T45, 1 T105, 2 T400
  double scale = 1, cx = 0, cy = 0;
  std::vector<double> x, y, bulge;
  std::vector<int> sides;  // the Side of each bulge
  std::vector<double> angles;  // the corner angle inside the polygon at each vertex (degrees)
};

void showValue(const Drawing& d, std::ostream& os) {
  os << (d.light ? "LWPOLYLINE" : "POLYLINE") << (d.closed ? " closed" : " open") << " closing " << d.closing
     << (d.clockwise ? " clockwise" : "") << " kind " << d.kind << " scale " << d.scale << " at " << d.cx << " "
     << d.cy << "\n";
  for (size_t i = 0; i < d.x.size(); ++i) os << "  " << d.x[i] << " " << d.y[i] << " bulge " << d.bulge[i] << "\n";
}

// A number as the drawing writes it, and as a float reads it back.
std::string number(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%.9g", v);
  return text;
}

// The raw draw of a drawing.
struct Raw {
  int n = 3;
  bool closed = true, light = true, clockwise = false;
  int closing = 0, kind = 0, scale = 0, offset = 0;
  std::vector<int> weights, sides, fractions;
};

Drawing make(const Raw& r) {
  Drawing d;
  d.light = r.light;
  d.closed = r.closed;
  d.closing = r.closed ? r.closing : 0;
  d.clockwise = r.clockwise;
  d.kind = r.closed ? r.kind : r.kind % 2;  // an open line is no polygon
  const double scales[] = {1e-3, 0.2, 1, 20, 5e3};
  d.scale = scales[r.scale];
  d.cx = d.scale * (r.offset == 0 ? 0.0 : r.offset == 1 ? 3.0 : -7.5);
  d.cy = d.scale * (r.offset == 2 ? 2.0 : 0.0);
  const int n = r.n;
  const int sides = r.closed ? n : n - 1;
  // The gaps between the vertices on the circle: a whole turn closed, at most 300 degrees open.
  double total = 0;
  for (int i = 0; i < sides; ++i) total += r.weights[static_cast<size_t>(i)];
  const double span = r.closed ? 2 * kPi : 2 * kPi * (0.4 + 0.43 * r.fractions[0] / 1000.0);
  std::vector<double> theta = {2 * kPi * r.fractions[1] / 1000.0}, gap;
  for (int i = 0; i < sides; ++i) {
    gap.push_back(span * r.weights[static_cast<size_t>(i)] / total);
    if (i + 1 < n) theta.push_back(theta.back() + gap.back());
  }
  // The polygon's angle at each vertex (an open line's ends take none).
  std::vector<double> alpha(static_cast<size_t>(n), kPi);
  for (int i = 0; i < n; ++i) {
    const bool end = !r.closed && (i == 0 || i == n - 1);
    if (!end) alpha[static_cast<size_t>(i)] = kPi - (gap[static_cast<size_t>((i + sides - 1) % sides)] + gap[static_cast<size_t>(i % sides)]) / 2;
  }
  std::vector<double> x, y, b;
  for (int i = 0; i < n; ++i) {
    x.push_back(d.cx + d.scale * std::cos(theta[static_cast<size_t>(i)]));
    y.push_back(d.cy + d.scale * std::sin(theta[static_cast<size_t>(i)]));
  }
  // Bulges of the sides drawn counter-clockwise: positive bows out, negative in (as far as
  // the angles at both ends allow, so that arcs meeting there do not cross).
  for (int i = 0; i < n; ++i) {
    const int side = i < sides ? r.sides[static_cast<size_t>(i)] : zero;
    const double u = r.fractions[static_cast<size_t>(i + 2)] / 1000.0;
    const double least = std::min(alpha[static_cast<size_t>(i)], alpha[static_cast<size_t>((i + 1) % n)]);
    double v = 0;
    switch (side) {
      case tiny: v = (u < 0.5 ? 1 : -1) * std::pow(10.0, -5 - 7 * u); break;
      case outward: v = 0.01 + 0.29 * u; break;
      case inward: v = -std::min(0.2, std::tan(least / 5)) * (0.2 + 0.8 * u); break;
      case semicircle: v = 0.95 + 0.05 * u; break;
      default: break;
    }
    b.push_back(v);
    d.sides.push_back(i < sides ? side : zero);
  }
  // The true corner angle inside at each vertex: the polygon's, opened by the arcs that bow
  // out and closed by those that bow in (each side's tangent turns by 2 atan(bulge)).
  for (int i = 0; i < n; ++i) {
    const bool end = !r.closed && (i == 0 || i == n - 1);
    const double in = b[static_cast<size_t>((i + n - 1) % n)], out = b[static_cast<size_t>(i)];
    d.angles.push_back(end ? 180 : (alpha[static_cast<size_t>(i)] + 2 * std::atan(in) + 2 * std::atan(out)) * 180 / kPi);
  }
  if (r.clockwise) {
    // The same polyline drawn the other way: each side runs backwards, its bulge negated.
    std::vector<double> rx(x.rbegin(), x.rend()), ry(y.rbegin(), y.rend()), rb(static_cast<size_t>(n), 0.0);
    std::vector<int> rs(static_cast<size_t>(n), zero);
    for (int j = 0; j < n; ++j) {
      const int from = r.closed ? (j + 1 < n ? n - 2 - j : n - 1) : n - 2 - j;
      if (from < 0) continue;
      rb[static_cast<size_t>(j)] = -b[static_cast<size_t>(from)];
      rs[static_cast<size_t>(j)] = d.sides[static_cast<size_t>(from)];
    }
    x = rx;
    y = ry;
    b = rb;
    d.sides = rs;
    std::reverse(d.angles.begin(), d.angles.end());
  }
  if (r.closed && d.closing > 0) {
    // The first vertex again: the closing side's bulge stays with the vertex before it.
    x.push_back(x[0]);
    y.push_back(y[0]);
    b.push_back(0);
    d.sides.push_back(zero);
  }
  d.x = x;
  d.y = y;
  d.bulge = b;
  return d;
}

rc::Gen<Drawing> drawings() {
  return rc::gen::mapcat(rc::gen::pair(rc::gen::arbitrary<bool>(), property::between(2, 12)), [](std::pair<bool, int> c) {
    const bool closed = c.first;
    const int n = std::max(c.second, closed ? 3 : 2);
    const size_t count = static_cast<size_t>(n);
    return rc::gen::map(
        rc::gen::tuple(rc::gen::arbitrary<bool>(), rc::gen::arbitrary<bool>(), property::between(0, 2),
                       property::between(0, 2), property::between(0, 4), property::between(0, 2),
                       rc::gen::container<std::vector<int>>(count, property::between(10, 30)),
                       rc::gen::container<std::vector<int>>(
                           count, rc::gen::weightedOneOf<int>({{2, rc::gen::just<int>(zero)},
                                                               {1, rc::gen::just<int>(tiny)},
                                                               {2, rc::gen::just<int>(outward)},
                                                               {2, rc::gen::just<int>(inward)},
                                                               {2, rc::gen::just<int>(semicircle)}})),
                       rc::gen::container<std::vector<int>>(count + 2, property::between(0, 1000))),
        [=](const auto& t) {
          Raw r;
          r.n = n;
          r.closed = closed;
          std::tie(r.light, r.clockwise, r.closing, r.kind, r.scale, r.offset, r.weights, r.sides, r.fractions) = t;
          return make(r);
        });
  });
}

bool has(const Drawing& d, int side) { return std::find(d.sides.begin(), d.sides.end(), side) != d.sides.end(); }

property::Generator<Drawing> drawnpolylines() {
  return property::edged(
      drawings(), {{"a bulge of 0", [](const Drawing& d) { return has(d, zero); }},
                   {"a bulge below 1e-5 (a straight side or an arc of the floats' resolution)",
                    [](const Drawing& d) { return has(d, tiny); }},
                   {"a positive bulge bowing out", [](const Drawing& d) { return has(d, outward); }},
                   {"a negative bulge bowing in", [](const Drawing& d) { return has(d, inward); }},
                   {"a near semicircle (bulge 0.95 or more)", [](const Drawing& d) { return has(d, semicircle); }},
                   {"a closed LWPOLYLINE", [](const Drawing& d) { return d.closed && d.light; }},
                   {"a closed POLYLINE", [](const Drawing& d) { return d.closed && !d.light; }},
                   {"an open LWPOLYLINE", [](const Drawing& d) { return !d.closed && d.light; }},
                   {"an open POLYLINE", [](const Drawing& d) { return !d.closed && !d.light; }},
                   {"closed by its first vertex again", [](const Drawing& d) { return d.closing > 0; }},
                   {"drawn clockwise", [](const Drawing& d) { return d.clockwise; }},
                   {"T105", [](const Drawing& d) { return d.kind == 1; }},
                   {"T400", [](const Drawing& d) { return d.kind == 2; }},
                   {"an open polyline of more vertices than a line element holds",
                    [](const Drawing& d) { return !d.closed && d.x.size() > 10; }},
                   {"a closed one of 12 vertices", [](const Drawing& d) { return d.closed && d.x.size() >= 12; }},
                   {"a radius of 1e-3", [](const Drawing& d) { return d.scale < 0.01; }},
                   {"a radius of 5e3 away from the origin", [](const Drawing& d) { return d.scale > 1e3 && d.cx != 0; }}});
}

// The polyline's entity text.
std::string entity(const Drawing& d) {
  const size_t n = d.x.size();
  const int flag = d.closed && d.closing < 2 ? 1 : 0;
  std::string out;
  const auto bulge = [&](size_t i) {
    // A bulge of 0 is written or left out in turn, as writers do either.
    return d.bulge[i] != 0 || i % 2 == 0 ? pairs({{42, number(d.bulge[i])}}) : std::string();
  };
  if (d.light) {
    out = pairs({{0, "LWPOLYLINE"}, {8, "0"}, {90, std::to_string(n)}, {70, std::to_string(flag)}});
    for (size_t i = 0; i < n; ++i) out += pairs({{10, number(d.x[i])}, {20, number(d.y[i])}}) + bulge(i);
    return out;
  }
  out = pairs({{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {70, std::to_string(flag)}, {10, "0"}, {20, "0"}, {30, "0"}});
  for (size_t i = 0; i < n; ++i)
    out += pairs({{0, "VERTEX"}, {8, "0"}, {10, number(d.x[i])}, {20, number(d.y[i])}, {30, "0"}}) + bulge(i);
  return out + pairs({{0, "SEQEND"}, {8, "0"}});
}

// The sides of the polyline drawn finely (64 pieces an arc), as the test sees them.
std::vector<std::vector<std::array<double, 2>>> finesides(const Drawing& d) {
  const size_t n = d.x.size();
  std::vector<std::vector<std::array<double, 2>>> out;
  const size_t sides = d.closed && d.closing == 0 ? n : n - 1;
  for (size_t i = 0; i < sides; ++i) {
    const size_t j = (i + 1) % n;
    const double ax = d.x[i], ay = d.y[i], bx = d.x[j], by = d.y[j], c = std::hypot(bx - ax, by - ay);
    std::vector<std::array<double, 2>> side = {{ax, ay}};
    if (std::fabs(d.bulge[i]) > 1e-4) {
      const double th = 4 * std::atan(d.bulge[i]), h = c / 2 / std::tan(th / 2);
      const double ox = (ax + bx) / 2 - (by - ay) / c * h, oy = (ay + by) / 2 + (bx - ax) / c * h;
      const double rr = std::hypot(ax - ox, ay - oy), a0 = std::atan2(ay - oy, ax - ox);
      for (int k = 1; k < 64; ++k) side.push_back({ox + rr * std::cos(a0 + th * k / 64), oy + rr * std::sin(a0 + th * k / 64)});
    }
    side.push_back({bx, by});
    out.push_back(side);
  }
  return out;
}

double segmentdistance(const std::array<double, 2>& a, const std::array<double, 2>& b, const std::array<double, 2>& p) {
  const double dx = b[0] - a[0], dy = b[1] - a[1], l = dx * dx + dy * dy;
  const double t = l > 0 ? std::clamp(((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / l, 0.0, 1.0) : 0.0;
  return std::hypot(a[0] + t * dx - p[0], a[1] + t * dy - p[1]);
}

// The distance of two segments: 0 where they cross.
double segmentgap(const std::array<double, 2>& a, const std::array<double, 2>& b, const std::array<double, 2>& c,
                  const std::array<double, 2>& e) {
  const auto side = [](const std::array<double, 2>& o, const std::array<double, 2>& p, const std::array<double, 2>& q) {
    return (p[0] - o[0]) * (q[1] - o[1]) - (p[1] - o[1]) * (q[0] - o[0]);
  };
  if (side(a, b, c) * side(a, b, e) < 0 && side(c, e, a) * side(c, e, b) < 0) return 0;
  return std::min({segmentdistance(a, b, c), segmentdistance(a, b, e), segmentdistance(c, e, a), segmentdistance(c, e, b)});
}

// Whether the polyline drawn finely stays clear of itself: sides that share no vertex keep a
// hundredth of the radius apart, the pieces of one side or of two neighbouring ones do not
// meet but where they join; and an outline's corners are wider than 20 degrees (its arcs'
// points, read coarser than drawn here, then stay clear too). An outline that crosses or
// nearly touches itself is left out by the reading as it should be: such drawings are not
// judged here.
bool clear(const Drawing& d) {
  if (d.closed)
    for (double a : d.angles)
      if (a <= 20) return false;
  const auto sides = finesides(d);
  const size_t m = sides.size();
  for (size_t i = 0; i < m; ++i)
    for (size_t j = i; j < m; ++j) {
      const bool same = i == j, before = j == i + 1, after = d.closed && i == 0 && j == m - 1 && m > 2;
      const double margin = same || before || after ? 1e-7 * d.scale : 0.01 * d.scale;
      const auto& s = sides[i];
      const auto& t = sides[j];
      for (size_t p = 0; p + 1 < s.size(); ++p)
        for (size_t q = same ? p + 2 : 0; q + 1 < t.size(); ++q) {
          // The two pieces that join at the vertex two sides share.
          if ((before && p + 2 == s.size() && q == 0) || (after && p == 0 && q + 2 == t.size())) continue;
          if (segmentgap(s[p], s[p + 1], t[q], t[q + 1]) < margin) return false;
        }
    }
  return true;
}

// A fresh scratch folder and model state per case.
class DrawingCase : public DxfTest {
 public:
  void TestBody() override {}
  void begin() { SetUp(); }
  void end() { TearDown(); }
  std::string file(const std::string& text) { return write("d.dxf", text); }
  using DxfTest::capture;
};

// Every vertex a polyline draws, as the file's own numbers give it, is a node of an element
// the reading makes of it, bulges or not, in a LWPOLYLINE or a POLYLINE, open or closed, with
// every polygon kind. An open polyline and a T400 polygon are always read; an outline read by
// its corners is, when its angles make three corners beyond doubt (at most four of them
// sharp) and its other vertices fit the edges between them (eight on one, or four corners):
// else it may be left out, but only with a message that says why (no element fits, or its
// vertices are more than one holds). What is wrong, or "".
std::string judged(const Drawing& d) {
  DrawingCase t;
  t.begin();
  DxfReader reader;
  DxfNameList names;
  reader.reported = &names;
  const bool found = reader.finddxfentities(t.file(drawing(entity(d))));
  DxfReadOptions o;
  o.reader = &reader;
  o.polyline.polygonkind = d.kind;
  freestruct(3);
  const int32_t read = found ? readentities(o) : 0;
  if (o.read) storereadmesh(std::move(*o.read));
  std::set<int32_t> nodes;
  for (int32_t e = 1; scratchstruct.hasrows() && e <= scratchstruct.elemcount; ++e)
    for (int32_t w = 4; w < scratchstruct.rowwidth; ++w)
      if (scratchstruct.row(e)[w] != 0) nodes.insert(std::abs(scratchstruct.row(e)[w]));
  std::vector<std::array<float, 3>> at;
  for (int32_t v : nodes) at.push_back({scratchstruct.coord(v)[0], scratchstruct.coord(v)[1], scratchstruct.coord(v)[2]});
  const std::string said = t.capture.text();
  t.end();
  if (!found || o.stats.fault) return "the drawing was not read at all";
  int sharp = 0, sharpest = 0;
  for (double a : d.angles) {
    sharp += a < 160 - 16 ? 1 : 0;
    sharpest += a < 25 ? 1 : 0;
  }
  const size_t vertices = d.x.size() - (d.closing > 0 ? 1 : 0);
  const bool mustread = !d.closed || d.kind == 2 || (sharp >= 3 && sharpest <= 4 && (sharp >= 4 || vertices <= 11));
  if (read == 0) {
    if (mustread) return "nothing was read: " + said;
    if (said.find("no element fits their outline") == std::string::npos &&
        said.find("more vertices than one element holds") == std::string::npos)
      return "left out without a word: " + said;
    return "";
  }
  for (size_t i = 0; i < d.x.size(); ++i) {
    const float x = std::strtof(number(d.x[i]).c_str(), nullptr), y = std::strtof(number(d.y[i]).c_str(), nullptr);
    const double tolerance = 4e-7 * (std::fabs(d.cx) + std::fabs(d.cy) + d.scale);
    bool node = false;
    for (const auto& p : at) node = node || (std::fabs(p[0] - x) <= tolerance && std::fabs(p[1] - y) <= tolerance && p[2] == 0);
    if (!node) return "vertex " + std::to_string(i + 1) + " (" + number(x) + ", " + number(y) + ") is no node";
  }
  return "";
}

VORNIKA_PROPERTY(DxfDrawings, DrawnVerticesAreNodes, 60, drawnpolylines(), (const Drawing& d)) {
  RC_PRE(clear(d));
  RC_ASSERT(judged(d) == "");
}

// The cases the property shrank to: an outline of radius 1e-3 whose arc points all came out
// as right corners when the corner angles depended on the drawing's scale (and so edges with
// more vertices than they hold); and a regular 12-gon with three corners whose other nine
// vertices lie on one edge, which is left out and said (the judge once took only "no
// element fits" for the reason).
TEST(DxfDrawings, OutlinesTheDrawnVerticesPropertyShrankTo) {
  const std::vector<double> cases[] = {{0, 0.01, 1e-5, 0.01, 0.95, 0.95, 0, 0, 0, 0.95},
                                       {0.95, 0, 0.1318, 0, 0.1318, 0, 0.1318, 0.01, 0.95, -0.04, 0.01, -0.04}};
  for (const std::vector<double>& bulges : cases) {
    SCOPED_TRACE(bulges.size());
    Drawing d;
    d.light = false;
    d.scale = 1e-3;
    const int n = static_cast<int>(bulges.size());
    for (int i = 0; i < n; ++i) {
      d.x.push_back(1e-3 * std::cos(2 * i * kPi / n));
      d.y.push_back(1e-3 * std::sin(2 * i * kPi / n));
      d.bulge.push_back(bulges[static_cast<size_t>(i)]);
      d.angles.push_back(180 - 360.0 / n + (2 * std::atan(bulges[static_cast<size_t>((i + n - 1) % n)]) +
                                            2 * std::atan(bulges[static_cast<size_t>(i)])) * 180 / kPi);
    }
    EXPECT_EQ(judged(d), "");
  }
}

// How a code line is spoiled: it holds no group code then.
enum Spoil { empty, blank, minuszero, negative, beyond, offset, gap, nul, real, plus, spoils };
const char* const kSpoilNames[spoils] = {"an empty line", "blanks alone", "-0", "a negative code",
                                         "a number beyond 1071", "a code + 2^16 times 1 to 3", "a number in a gap of the table",
                                         "a NUL among the digits", "a real", "a plus sign"};

// A generated drawing with one of the code lines the reading meets spoiled.
struct Spoiled {
  Drawing drawing;
  int spoil = empty;
  std::string text;   // the drawing's text, spoiled
  int64_t line = 0;   // the spoiled line (from 1)
  std::string word;   // what it holds
  int where = 0;      // 0 before the entities, 1 in the polyline, 2 the code after a point's x, 3 the ENDSEC's
};

void showValue(const Spoiled& s, std::ostream& os) {
  showValue(s.drawing, os);
  os << "line " << s.line << " spoiled with " << kSpoilNames[s.spoil] << ": \"";
  for (char c : s.word) os << (c == '\0' ? std::string("\\0") : std::string(1, c));
  os << "\"\n";
}

Spoiled spoil(const Drawing& d, int how, int pick, int value) {
  Spoiled s;
  s.drawing = d;
  s.spoil = how;
  std::vector<std::string> lines;
  std::string text = drawing(entity(d)), part;
  for (size_t from = 0, to; (to = text.find('\n', from)) != std::string::npos; from = to + 1)
    lines.push_back(text.substr(from, to - from));
  // The code lines the reading meets: every one up to the ENDSEC that ends the entities.
  size_t entities = 0, endsec = 0;
  for (size_t i = 1; i < lines.size(); i += 2) {
    if (lines[i] == "ENTITIES") entities = i;
    if (entities > 0 && endsec == 0 && lines[i] == "ENDSEC") endsec = i;
  }
  const size_t code = 2 * (static_cast<size_t>(pick) * ((endsec + 1) / 2) / 1001);
  const std::string was = lines[code];
  const int c = std::stoi(was);
  const int gaps[] = {80, 85, 89, 103, 104, 106, 109, 150, 159, 180, 209, 240, 269, 482, 998};
  switch (how) {
    case empty: s.word = ""; break;
    case blank: s.word = value % 2 ? "  " : "\t"; break;
    case minuszero: s.word = "-0"; break;
    case negative: s.word = "-" + std::to_string(c == 0 ? 1 + value % 5 : c); break;
    case beyond: s.word = std::to_string(1072 + value * 97); break;
    case offset: s.word = std::to_string(c + 65536 * (1 + value % 3)); break;
    case gap: s.word = std::to_string(gaps[value % std::size(gaps)]); break;
    case nul: s.word = was.substr(0, 1) + std::string(1, '\0') + was.substr(1); break;
    case real: s.word = was + ".0"; break;
    default: s.word = "+" + was; break;
  }
  lines[code] = s.word;
  s.line = static_cast<int64_t>(code) + 1;
  s.where = code + 1 == endsec ? 3 : code < entities ? 0 : code >= 2 && std::stoi(lines[code - 2]) == 10 ? 2 : 1;
  for (const std::string& l : lines) s.text += l + "\n";
  return s;
}

property::Generator<Spoiled> spoileddrawings() {
  return property::edged(
      rc::gen::map(rc::gen::tuple(drawings(), property::between(0, spoils - 1), property::between(0, 1000),
                                  property::between(0, 1000)),
                   [](const auto& t) { return spoil(std::get<0>(t), std::get<1>(t), std::get<2>(t), std::get<3>(t)); }),
      [] {
        std::vector<property::Edge<Spoiled>> edges;
        for (int k = 0; k < spoils; ++k)
          edges.push_back({kSpoilNames[k], [k](const Spoiled& s) { return s.spoil == k; }});
        edges.push_back({"before the entities", [](const Spoiled& s) { return s.where == 0; }});
        edges.push_back({"in the polyline", [](const Spoiled& s) { return s.where == 1; }});
        edges.push_back({"the code after a point's x", [](const Spoiled& s) { return s.where == 2; }});
        edges.push_back({"the code of the ENDSEC after the entities", [](const Spoiled& s) { return s.where == 3; }});
        return edges;
      }());
}

// A drawing with a code line that holds no group code reads nothing: the reading fails,
// naming that line and what it holds, whether the line stands before the entities (they are
// then not found) or among them, and nothing of the drawing is read.
VORNIKA_PROPERTY(DxfDrawings, ASpoiledCodeLineReadsNothing, 60, spoileddrawings(), (const Spoiled& s)) {
  DrawingCase t;
  t.begin();
  DxfReader reader;
  DxfNameList names;
  reader.reported = &names;
  const bool found = reader.finddxfentities(t.file(s.text));
  DxfReadOptions o;
  o.reader = &reader;
  o.polyline.polygonkind = s.drawing.kind;
  freestruct(3);
  const int32_t read = found ? readentities(o) : 0;
  const int32_t elements = scratchstruct.hasrows() ? scratchstruct.elemcount : 0;
  const DxfFault fault = found ? o.stats.fault
                               : DxfFault{.kind = reader.nocode() ? DxfFault::Kind::nocode : DxfFault::Kind::none,
                                          .line = reader.nocode().line, .text = reader.nocode().text};
  t.end();
  RC_ASSERT(found == (s.where > 0));
  RC_ASSERT(read == 0);
  RC_ASSERT(!o.read.has_value());
  RC_ASSERT(elements == 0);
  RC_ASSERT(fault.kind == DxfFault::Kind::nocode);
  RC_ASSERT(fault.line == s.line);
  RC_ASSERT(fault.text == s.word.substr(0, s.word.find_last_not_of(" \t") + 1));
  const std::string said = dxffaulttext(fault, "d.dxf");
  RC_ASSERT(said.find("d.dxf: line " + std::to_string(s.line) + " holds no group code") != std::string::npos);
}

}  // namespace
