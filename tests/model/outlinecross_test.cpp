// The one exact test of whether an outline crosses or touches itself: orientation, two
// segments, a closed outline, each judged here again in integers (every double of the cases
// is an integer times a power of two, so 128-bit integers hold every product exactly).
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "cpprout/model/outlinecross.h"
#include "support/property.h"

namespace {

using Int = __int128;

// The points as integers: each coordinate times 2^shift, the shift that makes every one of
// them whole (false when they span too many powers of two for 128-bit products).
bool asintegers(const std::vector<PlanePoint>& p, std::vector<std::array<Int, 2>>& out) {
  int shift = -2000, top = -2000;
  for (const PlanePoint& q : p)
    for (const double v : q) {
      if (v == 0) continue;
      int e = 0;
      const auto mantissa = static_cast<uint64_t>(std::fabs(std::ldexp(std::frexp(v, &e), 53)));
      shift = std::max(shift, 53 - e - std::countr_zero(mantissa));  // its lowest bit made 2^0
      top = std::max(top, e);
    }
  if (shift == -2000) shift = top = 0;
  if (top + shift > 60) return false;
  out.clear();
  for (const PlanePoint& q : p)
    out.push_back({static_cast<Int>(std::ldexp(q[0], shift)), static_cast<Int>(std::ldexp(q[1], shift))});
  return true;
}

int isign(Int v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }
int iorient(const std::array<Int, 2>& a, const std::array<Int, 2>& b, const std::array<Int, 2>& c) {
  return isign((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]));
}
bool ibetween(Int a, Int b, Int c) { return (a <= c && c <= b) || (b <= c && c <= a); }
bool ionsegment(const std::array<Int, 2>& a, const std::array<Int, 2>& b, const std::array<Int, 2>& c) {
  return iorient(a, b, c) == 0 && ibetween(a[0], b[0], c[0]) && ibetween(a[1], b[1], c[1]);
}

// The outline judged in integers: the points that make edges, then every corner and every
// pair of edges that are not neighbours.
Meet judged(const std::vector<std::array<Int, 2>>& all) {
  std::vector<std::array<Int, 2>> p;
  for (const auto& q : all)
    if (p.empty() || p.back() != q) p.push_back(q);
  while (p.size() > 1 && p.back() == p.front()) p.pop_back();
  const size_t n = p.size();
  if (n < 3) return Meet::apart;
  Meet found = Meet::apart;
  for (size_t i = 0; i < n; ++i) {
    const auto &a = p[(i + n - 1) % n], &b = p[i], &c = p[(i + 1) % n];
    // Back along the edge it came by: c lies on the segment a-b, or a on b-c.
    if (ionsegment(a, b, c) || ionsegment(b, c, a)) found = Meet::touch;
  }
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;
      const auto &a = p[i], &b = p[(i + 1) % n], &c = p[j], &d = p[(j + 1) % n];
      if (iorient(a, b, c) * iorient(a, b, d) < 0 && iorient(c, d, a) * iorient(c, d, b) < 0) return Meet::cross;
      if (ionsegment(a, b, c) || ionsegment(a, b, d) || ionsegment(c, d, a) || ionsegment(c, d, b)) found = Meet::touch;
    }
  return found;
}

const char* name(Meet m) { return m == Meet::cross ? "cross" : m == Meet::touch ? "touch" : "apart"; }

}  // namespace

TEST(OutlineCrossing, SegmentsAndOutlinesByCase) {
  const double a[2] = {0, 0}, b[2] = {2, 0}, mid[2] = {1, 0}, up[2] = {1, 1}, down[2] = {1, -1}, far[2] = {3, 0},
               farther[2] = {4, 0};
  EXPECT_EQ(segmentsmeet(a, b, up, down), Meet::cross);
  EXPECT_EQ(segmentsmeet(a, b, mid, up), Meet::touch);        // an end on the other
  EXPECT_EQ(segmentsmeet(a, b, up, far), Meet::apart);
  EXPECT_EQ(segmentsmeet(a, far, mid, farther), Meet::touch);  // a run along each other
  EXPECT_EQ(segmentsmeet(a, b, far, farther), Meet::apart);    // on one line, apart
  EXPECT_EQ(segmentsmeet(mid, mid, a, b), Meet::touch);        // no length, on the other
  const struct {
    const char* what;
    std::vector<PlanePoint> outline;
    Meet meet;
  } cases[] = {
      {"a square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, Meet::apart},
      {"a bow-tie", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, Meet::cross},
      {"a straight run along an edge", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {0, 1}}, Meet::apart},
      {"a corner given twice", {{0, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 1}, {0, 0}}, Meet::apart},
      {"a spike turning back", {{0, 0}, {2, 0}, {2, 2}, {1, 2}, {1, 3}, {1, 2.5}, {0, 2}}, Meet::touch},
      {"a slit, run along twice", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {2, 1}, {2, 2}, {0, 2}}, Meet::touch},
      {"two loops meeting at a point", {{0, 0}, {1, 1}, {2, 0}, {2, 2}, {1, 1}, {0, 2}}, Meet::touch},
      {"a trapezoid", {{0, 0}, {50, 0}, {35, 20}, {15, 20}}, Meet::apart},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(name(outlinemeet(c.outline)), name(c.meet));
  }
}

namespace {

// Three points: a, b = a + s d and c = a + t d + e, e a unit (or nothing) beside the line,
// far along it, where the products of doubles lose many more bits than the answer has; all
// scaled by 2^scale.
struct Triple {
  std::vector<PlanePoint> p;
  int64_t ex = 0, ey = 0, s = 1;
  int scale = 0;
};
void showValue(const Triple& t, std::ostream& os) {
  for (const PlanePoint& q : t.p) os << " (" << q[0] << ", " << q[1] << ")";
}

property::Generator<Triple> triples() {
  const auto big = [](int bits) { return property::between<int64_t>(-(int64_t{1} << bits), int64_t{1} << bits); };
  return property::edged(
      rc::gen::apply(
          [](int64_t ax, int64_t ay, int64_t dx, int64_t dy, int64_t s, int64_t t, int64_t ex, int64_t ey, int scale) {
            const auto point = [scale](int64_t x, int64_t y) {
              return PlanePoint{std::ldexp(static_cast<double>(x), scale), std::ldexp(static_cast<double>(y), scale)};
            };
            return Triple{{point(ax, ay), point(ax + s * dx, ay + s * dy), point(ax + t * dx + ex, ay + t * dy + ey)},
                          ex, ey, s, scale};
          },
          big(40), big(40), big(26), big(26), rc::gen::oneOf(rc::gen::element<int64_t>(1, -1, 2, -3), big(10)), big(30),
          property::between<int64_t>(-1, 1), property::between<int64_t>(-1, 1), property::between(-60, 60)),
      {{"c on the line of a and b", [](const Triple& t) { return t.ex == 0 && t.ey == 0; }},
       {"c a unit beside it", [](const Triple& t) { return t.ex != 0 || t.ey != 0; }},
       {"b next to a along the line", [](const Triple& t) { return t.s == 1 || t.s == -1; }},
       {"scaled down to 2^-60", [](const Triple& t) { return t.scale == -60; }},
       {"scaled up to 2^60", [](const Triple& t) { return t.scale == 60; }}});
}

}  // namespace

VORNIKA_PROPERTY(OutlineCrossing, OrientationIsExact, 400, triples(), (const Triple& t)) {
  std::vector<std::array<Int, 2>> in;
  RC_ASSERT(asintegers(t.p, in));
  const int want = iorient(in[0], in[1], in[2]);
  RC_TAG(want == 0 ? "on the line" : "beside it");
  RC_ASSERT(orientation(t.p[0].data(), t.p[1].data(), t.p[2].data()) == want);
}

namespace {

struct Outline {
  std::vector<PlanePoint> points;
};
void showValue(const Outline& o, std::ostream& os) {
  for (const PlanePoint& p : o.points) os << " (" << p[0] << ", " << p[1] << ")";
}

// Outlines as models hold them: corners of floats, slanted edges with points along them
// rounded to floats (a straight edge's pieces), points repeated, corners on other corners;
// at a scale from thousandths to thousands.
rc::Gen<Outline> outlinepoints() {
  return rc::gen::exec([] {
    const int corners = *property::between(3, 6);
    const double scale = std::ldexp(1.0, *property::between(-10, 10));
    std::vector<PlanePoint> c;
    for (int k = 0; k < corners; ++k) {
      if (k > 0 && *property::between(0, 7) == 0) {
        c.push_back(c[static_cast<size_t>(*property::between(0, k - 1))]);  // on an earlier corner
        continue;
      }
      c.push_back({*property::between(-50, 50) * scale, *property::between(-50, 50) * scale});
    }
    Outline o;
    for (int k = 0; k < corners; ++k) {
      const PlanePoint& a = c[static_cast<size_t>(k)];
      const PlanePoint& b = c[static_cast<size_t>((k + 1) % corners)];
      o.points.push_back(a);
      const int along = *property::between(0, 3);
      for (int i = 1; i <= along; ++i) {
        const double f = static_cast<double>(i) / (along + 1);
        o.points.push_back({static_cast<float>(a[0] + f * (b[0] - a[0])), static_cast<float>(a[1] + f * (b[1] - a[1]))});
        if (*property::between(0, 9) == 0) o.points.push_back(o.points.back());
      }
    }
    return o;
  });
}

Meet judgedoutline(const Outline& o) {
  std::vector<std::array<Int, 2>> in;
  return asintegers(o.points, in) ? judged(in) : Meet::apart;
}

// A point along a slanted edge that the floats hold off its line.
bool offitsedge(const Outline& o) {
  std::vector<std::array<Int, 2>> in;
  if (!asintegers(o.points, in)) return false;
  for (size_t i = 0; i + 2 < in.size(); ++i)
    if (in[i][0] != in[i + 2][0] && in[i][1] != in[i + 2][1] && iorient(in[i], in[i + 1], in[i + 2]) != 0 &&
        judged(in) == Meet::apart)
      return true;
  return false;
}

property::Generator<Outline> outlines() {
  return property::edged(outlinepoints(),
                         {{"an outline that crosses itself", [](const Outline& o) { return judgedoutline(o) == Meet::cross; }},
                          {"one that touches itself", [](const Outline& o) { return judgedoutline(o) == Meet::touch; }},
                          {"one that neither crosses nor touches", [](const Outline& o) { return judgedoutline(o) == Meet::apart; }},
                          {"a point of a slanted edge the floats hold off it", offitsedge},
                          {"a point given twice in a row", [](const Outline& o) {
                             for (size_t i = 1; i < o.points.size(); ++i)
                               if (o.points[i] == o.points[i - 1]) return true;
                             return false;
                           }}});
}

}  // namespace

// Every outline gets the verdict its points give in integers: pieces of one straight edge,
// whose points the floats hold a little off the edge, neither cross nor touch.
VORNIKA_PROPERTY(OutlineCrossing, OutlinesAsTheIntegersJudgeThem, 300, outlines(), (const Outline& o)) {
  std::vector<std::array<Int, 2>> in;
  RC_ASSERT(asintegers(o.points, in));
  const Meet want = judged(in);
  RC_TAG(name(want));
  RC_ASSERT(name(outlinemeet(o.points)) == std::string(name(want)));
}

namespace {

// Four points of floats, a + u, a + v and a + s u + t v + e, e a unit (or nothing) off the
// plane of the first three, each coordinate an integer below 2^24 times 2^scale: the floats
// hold them exactly, and 128-bit integers their products of three. Far: u and v a few units
// long and d a million of them along, where the volume is a unit beside products of 2^60,
// beyond what the rounded determinant can tell.
struct Quad {
  std::array<std::array<float, 3>, 4> p;
  std::array<int64_t, 3> e{};
  bool far = false;
  int scale = 0;
};
void showValue(const Quad& q, std::ostream& os) {
  for (const auto& p : q.p) os << " (" << p[0] << ", " << p[1] << ", " << p[2] << ")";
}

property::Generator<Quad> quads() {
  const auto vec = [](int bits) {
    return rc::gen::container<std::array<int64_t, 3>>(property::between<int64_t>(-(int64_t{1} << bits), int64_t{1} << bits));
  };
  const auto none = rc::gen::just(std::array<int64_t, 3>{});
  return property::edged(
      rc::gen::mapcat(rc::gen::arbitrary<bool>(), [=](bool far) {
        const int sides = far ? 2 : 9;
        const int64_t along = far ? int64_t{1} << 20 : 1000;
        return rc::gen::apply(
            [far](std::array<int64_t, 3> a, std::array<int64_t, 3> u, std::array<int64_t, 3> v, int64_t s, int64_t t,
                  std::array<int64_t, 3> e, int scale) {
              Quad q{.p = {}, .e = e, .far = far, .scale = scale};
              for (int d = 0; d < 3; ++d) {
                const int64_t c[4] = {a[d], a[d] + u[d], a[d] + v[d], a[d] + s * u[d] + t * v[d] + e[d]};
                for (int k = 0; k < 4; ++k) q.p[k][d] = std::ldexp(static_cast<float>(c[k]), scale);
              }
              return q;
            },
            vec(21), vec(sides), rc::gen::oneOf(vec(sides), none), property::between<int64_t>(-along, along),
            property::between<int64_t>(-along, along), rc::gen::oneOf(vec(0), none),
            rc::gen::oneOf(rc::gen::element(-120, 0, 100), property::between(-120, 100)));
      }),
      {{"d in the plane", [](const Quad& q) { return q.e == std::array<int64_t, 3>{}; }},
       {"d a unit off it", [](const Quad& q) { return q.e != std::array<int64_t, 3>{}; }},
       {"a unit off it, far along", [](const Quad& q) { return q.far && q.e != std::array<int64_t, 3>{}; }},
       {"a, b and d on one line", [](const Quad& q) { return q.p[2] == q.p[0] && q.e == std::array<int64_t, 3>{}; }},
       {"scaled down to 2^-120", [](const Quad& q) { return q.scale == -120; }},
       {"scaled up to 2^100", [](const Quad& q) { return q.scale == 100; }}});
}

std::array<Int, 3> integers(const std::array<float, 3>& p, int scale) {
  return {static_cast<Int>(std::ldexp(p[0], -scale)), static_cast<Int>(std::ldexp(p[1], -scale)),
          static_cast<Int>(std::ldexp(p[2], -scale))};
}

}  // namespace

// The side of a plane a point lies on, and whether three points lie on one line, as the
// integers give them: d in the plane of a, b and c far along it or a unit off it, scaled to
// the ends of the floats.
VORNIKA_PROPERTY(OutlineCrossing, VolumeAndLineAreExact, 400, quads(), (const Quad& q)) {
  std::array<std::array<Int, 3>, 4> n;
  for (int k = 0; k < 4; ++k) n[k] = integers(q.p[k], q.scale);
  std::array<std::array<Int, 3>, 3> d;  // b - a, c - a, d - a
  for (int k = 0; k < 3; ++k)
    for (int j = 0; j < 3; ++j) d[k][j] = n[k + 1][j] - n[0][j];
  const Int volume = d[0][0] * (d[1][1] * d[2][2] - d[1][2] * d[2][1]) - d[0][1] * (d[1][0] * d[2][2] - d[1][2] * d[2][0]) +
                     d[0][2] * (d[1][0] * d[2][1] - d[1][1] * d[2][0]);
  RC_TAG(volume == 0 ? "in the plane" : "off it");
  RC_ASSERT(orientation3(q.p[0].data(), q.p[1].data(), q.p[2].data(), q.p[3].data()) == isign(volume));
  // a, b and d on one line: their cross product is none.
  const Int cross[3] = {d[0][1] * d[2][2] - d[0][2] * d[2][1], d[0][2] * d[2][0] - d[0][0] * d[2][2],
                        d[0][0] * d[2][1] - d[0][1] * d[2][0]};
  double a[3], b[3], c[3];
  for (int j = 0; j < 3; ++j) a[j] = q.p[0][j], b[j] = q.p[1][j], c[j] = q.p[3][j];
  RC_ASSERT(collinear(a, b, c) == (cross[0] == 0 && cross[1] == 0 && cross[2] == 0));
}
