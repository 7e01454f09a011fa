// Hidden-surface computation: view set-up, screen groups with cut faces, visible pieces of
// scenes checked against independent oracles (union area by slabs, frontmost face at sample
// points), and the run frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cpprout/intersection/kvl000.h"
#include "cpprout/intersection/kvlgroups.h"
#include "cpprout/intersection/kvlview.h"
#include "cpprout/intersection/state.h"
#include "support/facesubtraction.h"
#include "support/property.h"

namespace {

struct V3 {
  double x, y, z;
};
using Face = std::vector<V3>;  // 3 or 4 corners

struct Scene {
  std::vector<float> coords;
  std::vector<int32_t> faces, codes;
  void add(const Face& f, int32_t c0 = 0) {
    int32_t nodes[4] = {0, 0, 0, 0};
    for (size_t k = 0; k < f.size(); ++k) {
      coords.push_back(float(f[k].x));
      coords.push_back(float(f[k].y));
      coords.push_back(float(f[k].z));
      nodes[k] = static_cast<int32_t>(coords.size() / 3);
    }
    for (int k = 0; k < 4; ++k) {
      faces.push_back(nodes[k]);
      codes.push_back(c0 > 0 ? c0 + k : 0);
    }
  }
  HiddenSurfaceOutput run(float ex, float ey, float ez, int32_t groupsize = 0, bool withcodes = false,
                          const int32_t* values = nullptr, GroupStep step = processgroup) const {
    HiddenSurfaceInput in;
    in.eye[0] = ex;
    in.eye[1] = ey;
    in.eye[2] = ez;
    in.nodecount = static_cast<int32_t>(coords.size() / 3);
    in.facecount = static_cast<int32_t>(faces.size() / 4);
    in.groupsize = groupsize;
    in.keepview = 1;
    in.coords = coords.data();
    in.faces = faces.data();
    in.edgecodes = withcodes ? codes.data() : nullptr;
    in.facevalues = values;
    HiddenSurfaceOutput out;
    kvl000(in, out, step);
    return out;
  }
};

struct P2 {
  double x, y;
};

std::vector<P2> outface(const HiddenSurfaceOutput& o, int32_t i) {
  std::vector<P2> p;
  for (int k = 0; k < 4; ++k) {
    const int32_t n = o.faces[4 * i + k];
    if (n > 0) p.push_back({o.coords[3 * (n - 1)], o.coords[3 * (n - 1) + 1]});
  }
  return p;
}

double area(const std::vector<P2>& p) {
  double s = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const P2 &a = p[i], &b = p[(i + 1) % p.size()];
    s += a.x * b.y - b.x * a.y;
  }
  return s / 2;
}

double totalarea(const HiddenSurfaceOutput& o, int32_t source = 0) {
  double s = 0;
  for (int32_t i = 0; i < o.facecount; ++i)
    if (source == 0 || o.sourcefaces[i] == source) s += std::fabs(area(outface(o, i)));
  return s;
}

// Distance of q from the segment a-b.
double segdist(const P2& a, const P2& b, const P2& q) {
  const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
  double t = l2 > 0 ? ((q.x - a.x) * dx + (q.y - a.y) * dy) / l2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(q.x - a.x - t * dx, q.y - a.y - t * dy);
}

// 1 inside, 0 near the boundary (within eps), -1 outside, for a convex polygon either way
// round.
int32_t inside(const std::vector<P2>& p, const P2& q, double eps) {
  double sign = 0;
  bool in = true;
  const double a = area(p);
  for (size_t i = 0; i < p.size(); ++i) {
    const P2 &u = p[i], &v = p[(i + 1) % p.size()];
    if (segdist(u, v, q) <= eps) return 0;
    const double c = (v.x - u.x) * (q.y - u.y) - (v.y - u.y) * (q.x - u.x);
    sign = a >= 0 ? c : -c;
    if (sign < 0) in = false;
  }
  return in ? 1 : -1;
}

// Triangles of the scene (picture x, y; eye on +z, so the picture is model x, y).
std::vector<std::vector<P2>> triangles(const std::vector<Face>& faces) {
  std::vector<std::vector<P2>> t;
  for (const Face& f : faces)
    for (size_t k = 1; k + 1 < f.size(); ++k)
      t.push_back({{f[0].x, f[0].y}, {f[k].x, f[k].y}, {f[k + 1].x, f[k + 1].y}});
  return t;
}

// Area of the union of triangles by vertical slabs: between two neighbouring event
// abscissae no edges cross, so the covered length is linear in x and the slab's area is its
// width times the covered length at its middle.
double unionarea(const std::vector<std::vector<P2>>& tris) {
  std::vector<double> xs;
  std::vector<std::pair<P2, P2>> edges;
  for (const auto& t : tris)
    for (int k = 0; k < 3; ++k) {
      xs.push_back(t[k].x);
      edges.push_back({t[k], t[(k + 1) % 3]});
    }
  for (size_t i = 0; i < edges.size(); ++i)
    for (size_t j = i + 1; j < edges.size(); ++j) {
      const P2 a = edges[i].first, b = edges[i].second, c = edges[j].first, d = edges[j].second;
      const double den = (b.x - a.x) * (d.y - c.y) - (b.y - a.y) * (d.x - c.x);
      if (std::fabs(den) < 1e-12) continue;
      const double t = ((c.x - a.x) * (d.y - c.y) - (c.y - a.y) * (d.x - c.x)) / den;
      const double u = ((c.x - a.x) * (b.y - a.y) - (c.y - a.y) * (b.x - a.x)) / den;
      if (t > 0 && t < 1 && u > 0 && u < 1) xs.push_back(a.x + t * (b.x - a.x));
    }
  std::sort(xs.begin(), xs.end());
  double total = 0;
  for (size_t i = 0; i + 1 < xs.size(); ++i) {
    const double w = xs[i + 1] - xs[i];
    if (w <= 1e-12) continue;
    const double xm = (xs[i] + xs[i + 1]) / 2;
    std::vector<std::pair<double, double>> iv;
    for (const auto& t : tris) {
      double lo = 1e300, hi = -1e300;
      for (int k = 0; k < 3; ++k) {
        const P2 &a = t[k], &b = t[(k + 1) % 3];
        if ((a.x - xm) * (b.x - xm) > 0 || a.x == b.x) continue;
        const double y = a.y + (xm - a.x) / (b.x - a.x) * (b.y - a.y);
        lo = std::min(lo, y);
        hi = std::max(hi, y);
      }
      if (lo < hi) iv.push_back({lo, hi});
    }
    std::sort(iv.begin(), iv.end());
    double len = 0, cur = -1e300, end = -1e300;
    for (const auto& v : iv) {
      if (v.first > end) {
        if (end > cur) len += end - cur;
        cur = v.first;
        end = v.second;
      } else {
        end = std::max(end, v.second);
      }
    }
    if (end > cur) len += end - cur;
    total += w * len;
  }
  return total;
}

// Depth (model z) of a planar face at (x, y); false when outside its picture.
bool depthat(const Face& f, double x, double y, double& z) {
  for (size_t k = 1; k + 1 < f.size(); ++k) {
    const V3 &a = f[0], &b = f[k], &c = f[k + 1];
    const double det = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (std::fabs(det) < 1e-12) continue;
    const double u = ((x - a.x) * (c.y - a.y) - (c.x - a.x) * (y - a.y)) / det;
    const double v = ((b.x - a.x) * (y - a.y) - (x - a.x) * (b.y - a.y)) / det;
    if (u >= 0 && v >= 0 && u + v <= 1) {
      z = a.z + u * (b.z - a.z) + v * (c.z - a.z);
      return true;
    }
  }
  return false;
}

// At random sample points away from all edges: exactly one result face covers the point
// when some input face does, none otherwise, and it comes from the frontmost input face.
void checkownership(const std::vector<Face>& faces, const HiddenSurfaceOutput& o, double lo,
                    double hi, uint32_t seed, double eps) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(lo, hi);
  std::vector<std::vector<P2>> pieces;
  for (int32_t i = 0; i < o.facecount; ++i) pieces.push_back(outface(o, i));
  std::vector<std::vector<P2>> inputs;
  for (const Face& f : faces) {
    std::vector<P2> p;
    for (const V3& v : f) p.push_back({v.x, v.y});
    inputs.push_back(p);
  }
  int32_t tested = 0;
  for (int s = 0; s < 3000; ++s) {
    const P2 q{u(rng), u(rng)};
    bool nearedge = false;
    int32_t front = 0;
    double best = -1e300;
    for (size_t i = 0; i < faces.size() && !nearedge; ++i) {
      const int32_t in = inside(inputs[i], q, eps);
      if (in == 0) nearedge = true;
      double z;
      if (in > 0 && depthat(faces[i], q.x, q.y, z)) {
        if (std::fabs(z - best) < 1e-3) nearedge = true;  // two planes meet here
        if (z > best) {
          best = z;
          front = static_cast<int32_t>(i) + 1;
        }
      }
    }
    int32_t covering = 0, source = 0;
    for (size_t i = 0; i < pieces.size() && !nearedge; ++i) {
      const int32_t in = inside(pieces[i], q, eps);
      if (in == 0) nearedge = true;
      if (in > 0) {
        ++covering;
        source = o.sourcefaces[i];
      }
    }
    if (nearedge) continue;
    ++tested;
    ASSERT_EQ(covering, front > 0 ? 1 : 0) << q.x << ' ' << q.y;
    if (front > 0) {
      ASSERT_EQ(source, front) << q.x << ' ' << q.y;
    }
  }
  EXPECT_GT(tested, 1000);
}

// Group points are whole units of a scale of 32000 over the group's extent, truncated: a
// corner moves by less than extent / 32000, so an area by less than its perimeter times that.
double roundingof(double perimeter, double extent) { return perimeter * extent / 32000; }

Face square(double x0, double y0, double s, double z) {
  return {{x0, y0, z}, {x0 + s, y0, z}, {x0 + s, y0 + s, z}, {x0, y0 + s, z}};
}

TEST(HiddenSurface, DisjointFacesAllReturnedWhole) {
  Scene sc;
  const std::vector<Face> faces = {square(0, 0, 10, 0), square(20, 0, 10, 5), square(0, 20, 10, -5)};
  for (const Face& f : faces) sc.add(f);
  const int32_t values[3] = {7, 8, 9};
  const auto o = sc.run(0, 0, 1000, 0, false, values);
  ASSERT_EQ(o.facecount, 3);
  EXPECT_TRUE(o.edgecodes.empty());
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(std::fabs(area(outface(o, i))), 100.0, roundingof(40, 30));
    EXPECT_EQ(o.facevalues[i], values[o.sourcefaces[i] - 1]);
  }
}

TEST(HiddenSurface, TwoOverlappingSquaresTileWhatIsVisible) {
  for (int order = 0; order < 2; ++order) {
    Scene sc;
    const Face front = square(0, 0, 10, 1), back = square(5, 5, 10, 0);
    if (order == 0) {
      sc.add(front, 10);
      sc.add(back, 20);
    } else {
      sc.add(back, 20);
      sc.add(front, 10);
    }
    const int32_t fi = order == 0 ? 1 : 2, bi = 3 - fi;
    const auto o = sc.run(0, 0, 1000, 0, true);
    const double r = roundingof(40, 15);
    EXPECT_NEAR(totalarea(o, fi), 100.0, r);
    EXPECT_NEAR(totalarea(o, bi), 75.0, r);
    EXPECT_NEAR(totalarea(o), 175.0, 2 * r);
    // Exactly: what the back face shows is its area less the front face's overlap, and the
    // pieces tile that without gaps or overlaps (no second rounding in the cut).
    EXPECT_NEAR(totalarea(o), totalarea(o, fi) + totalarea(o, bi), 1e-9);
    // The front face is untouched; the back one keeps its codes on its own sides, cut
    // sides get -1.
    int32_t cuts = 0;
    for (int32_t i = 0; i < o.facecount; ++i)
      for (int k = 0; k < 4; ++k) {
        const int32_t c = o.edgecodes[4 * i + k];
        if (o.faces[4 * i + k] == 0) continue;
        if (o.sourcefaces[i] == fi) {
          EXPECT_TRUE(c >= 10 && c <= 13) << c;
        } else {
          EXPECT_TRUE(c == -1 || (c >= 20 && c <= 23)) << c;
        }
        cuts += c == -1;
      }
    EXPECT_GT(cuts, 0);
    checkownership({order == 0 ? front : back, order == 0 ? back : front}, o, -2, 17, 3, 0.05);
  }
}

TEST(HiddenSurface, BuriedFaceIsDropped) {
  Scene sc;
  sc.add(square(0, 0, 10, 5));
  sc.add(square(2, 2, 3, 0));
  const auto o = sc.run(0, 0, 1000);
  for (int32_t i = 0; i < o.facecount; ++i) EXPECT_EQ(o.sourcefaces[i], 1);
  EXPECT_NEAR(totalarea(o), 100.0, 1e-3);
}

TEST(HiddenSurface, PenetratingFacesAreCutAlongTheirMeetingLine) {
  // A tilted square passes through a flat one: each shows where it is nearer.
  Scene sc;
  const Face flat = square(0, 0, 10, 0);
  const Face tilted = {{2, 2, -4}, {12, 2, 4}, {12, 8, 4}, {2, 8, -4}};
  sc.add(flat);
  sc.add(tilted);
  const auto o = sc.run(0, 0, 1000);
  const double unionarea = 100 + 10 * 6 - 8 * 6;
  EXPECT_NEAR(totalarea(o), unionarea, 1e-2);
  // The tilted face is in front for x > 7.
  EXPECT_NEAR(totalarea(o, 2), 5 * 6, 1e-2);
  checkownership({flat, tilted}, o, -1, 13, 5, 0.05);
}

// Faces of two bodies lying against each other in one plane: the eye sees both where they
// overlap, so neither hides anything of the other, and every side of each is a line of the
// picture (a side of one lying inside the other included). In the test's own terms: each
// face keeps its whole area, and the pieces' sides of each side code add up to that side's
// length.
struct OnePlane {
  double a = 0, b = 0, c = 0;  // the plane z = a x + b y + c
  double turn = 0;             // degrees the picture is turned by about the origin
  double behind = 0;           // the second face moved back by this
  double x[2], y[2], w[2], h[2];
  Face face(int i) const {
    const double ct = std::cos(turn * M_PI / 180), st = std::sin(turn * M_PI / 180);
    Face f;
    for (auto [u, v] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}}) {
      const double px = x[i] + u * w[i], py = y[i] + v * h[i];
      const double qx = ct * px - st * py, qy = st * px + ct * py;
      f.push_back({qx, qy, a * qx + b * qy + c - (i == 1 ? behind : 0)});
    }
    return f;
  }
};

// Total length of the pieces' sides that carry code c.
double codedlength(const HiddenSurfaceOutput& o, int32_t c) {
  double s = 0;
  for (int32_t i = 0; i < o.facecount; ++i) {
    const std::vector<P2> p = outface(o, i);
    for (size_t k = 0; k < p.size(); ++k)
      if (o.edgecodes[4 * static_cast<size_t>(i) + k] == c) s += std::hypot(p[(k + 1) % p.size()].x - p[k].x, p[(k + 1) % p.size()].y - p[k].y);
  }
  return s;
}

// What a run shows of two faces in one plane against what the eye sees of them: an empty
// text when each keeps its area and every one of its sides.
std::string oneplaneverdict(const OnePlane& sc) {
  Scene run;
  run.add(sc.face(0), 10);
  run.add(sc.face(1), 20);
  const HiddenSurfaceOutput o = run.run(0, 0, 1000, 0, true);
  std::ostringstream why;
  double extent = 0;
  for (int i = 0; i < 2; ++i) extent = std::max({extent, std::fabs(sc.x[i]) + sc.w[i], std::fabs(sc.y[i]) + sc.h[i]});
  extent *= 2;
  for (int i = 0; i < 2; ++i) {
    const double want = sc.w[i] * sc.h[i], got = totalarea(o, i + 1);
    if (std::fabs(got - want) > roundingof(2 * (sc.w[i] + sc.h[i]), extent) + 1e-3)
      why << "face " << i + 1 << " shows " << got << " of " << want << "; ";
    for (int k = 0; k < 4; ++k) {
      const double side = k % 2 == 0 ? sc.w[i] : sc.h[i], drawn = codedlength(o, 10 * (i + 1) + k);
      if (std::fabs(drawn - side) > 4 * extent / 32000 + 1e-3)
        why << "side " << 10 * (i + 1) + k << " drawn along " << drawn << " of " << side << "; ";
    }
  }
  return why.str();
}

TEST(HiddenSurface, FacesInOnePlaneHideNothingOfEachOther) {
  struct Case {
    const char* name;
    OnePlane scene;
  };
  const Case cases[] = {
      // Two squares in the picture's plane, the second moved by 0.4 of its width.
      {"flat", {0, 0, 0, 0, 0, {0, 4}, {0, 0}, {10, 10}, {10, 10}}},
      // Shifted both ways: each has a corner inside the other.
      {"flat, corners inside", {0, 0, 0, 0, 0, {0, 4}, {0, 3}, {10, 10}, {10, 10}}},
      // A plane at a slant, turned: the planes' depths, from corners rounded to whole units,
      // differ by more than a unit.
      {"slanted", {0.6, 0.3, 1, 30, 0, {0, 1}, {0, 1}, {10, 8}, {10, 8}}},
      // Steep: a unit across is several units in depth.
      {"steep", {2.5, -1.5, 0, 10, 0, {0, 1}, {0, 2}, {10, 10}, {10, 6}}},
      // The second lies wholly inside the first.
      {"inside", {0.4, 0.2, 0, 0, 0, {0, 2}, {0, 2}, {10, 4}, {10, 5}}},
      // The property's shrunk cases. Small squares on a steep plane, a corner of each inside
      // the other:
      {"property 1", {-3, -3, -5, 0, 0, {0, -1}, {0, -1}, {2, 2}, {2, 2}}},
      {"property 2", {-1.2, -2.6, -5, 30, 0, {0, -3}, {0, -1}, {4, 6}, {8, 2}}},
      // a narrow face and a wide one: the narrow one's plane, drawn out to the wide one's far
      // corners, leaves the tie (the planes are compared where the faces overlap).
      {"property 3", {-2.1, -2, -5, 185, 0, {0, -9}, {0, 2}, {2, 10}, {9, 4}}},
      // parallel planes 5.3 units apart from the cut corners of both (a tie of twice the
      // rounding let the second lose a corner of its overlap).
      {"property 4", {-2.2, -0.4, -5, 13, 0, {0, 2}, {0, -3}, {4, 4}, {8, 4}}},
  };
  for (const Case& c : cases) EXPECT_EQ(oneplaneverdict(c.scene), "") << c.name;
  // Moved back (by a tenth, and by a 2,000th, of about the depth the slanted plane spans: a
  // few times what cutting corners to whole units of a group's 32,000 moves a plane by): the
  // first hides the overlap, sides of the second there included.
  for (const double behind : {0.1, 0.0005}) {
    OnePlane back = cases[2].scene;
    back.behind = behind * 9;
    EXPECT_NE(oneplaneverdict(back), "") << behind;
  }
}

// Two rectangles on a plane z = a x + b y + c, the picture turned, the second overlapping
// the first; the edges: the picture's plane itself, the steepest slants, both ends of the
// sizes, the second wholly inside the first, an overlap one unit across.
property::Generator<OnePlane> oneplanes() {
  const auto gen = rc::gen::exec([] {
    OnePlane sc;
    // The picture's plane and the steepest slants often.
    const auto slant = rc::gen::oneOf(property::between(-30, 30), rc::gen::element(-30, 0, 30));
    sc.a = *slant / 10.0;
    sc.b = *slant / 10.0;
    sc.c = *property::between(-5, 5);
    sc.turn = *property::between(0, 359);
    for (int i = 0; i < 2; ++i) {
      sc.w[i] = *property::between(2, 12);
      sc.h[i] = *property::between(2, 12);
    }
    sc.x[0] = sc.y[0] = 0;
    sc.x[1] = *property::between(static_cast<int>(1 - sc.w[1]), static_cast<int>(sc.w[0]) - 1);
    sc.y[1] = *property::between(static_cast<int>(1 - sc.h[1]), static_cast<int>(sc.h[0]) - 1);
    return sc;
  });
  using S = const OnePlane&;
  return property::edged(
      gen, {{"the picture's plane", [](S sc) { return sc.a == 0 && sc.b == 0; }},
            {"the steepest slant", [](S sc) { return std::fabs(sc.a) == 3 || std::fabs(sc.b) == 3; }},
            {"a side of 2", [](S sc) { return std::min({sc.w[0], sc.h[0], sc.w[1], sc.h[1]}) == 2; }},
            {"a side of 12", [](S sc) { return std::max({sc.w[0], sc.h[0], sc.w[1], sc.h[1]}) == 12; }},
            {"the second inside the first",
             [](S sc) { return sc.x[1] >= 0 && sc.y[1] >= 0 && sc.x[1] + sc.w[1] <= sc.w[0] && sc.y[1] + sc.h[1] <= sc.h[0]; }},
            {"an overlap one unit across",
             [](S sc) { return sc.x[1] == 1 - sc.w[1] || sc.x[1] == sc.w[0] - 1 || sc.y[1] == 1 - sc.h[1] || sc.y[1] == sc.h[0] - 1; }}});
}

VORNIKA_PROPERTY(HiddenSurfaceProperty, FacesInOnePlaneKeepTheirAreasAndSides, 300, oneplanes(), (const OnePlane& sc)) {
  RC_LOG() << "plane " << sc.a << " " << sc.b << " " << sc.c << " turn " << sc.turn << " second at " << sc.x[1] << " "
           << sc.y[1] << " sizes " << sc.w[0] << "x" << sc.h[0] << " " << sc.w[1] << "x" << sc.h[1] << "\n";
  RC_ASSERT(oneplaneverdict(sc) == "");
}

// Random triangles; passing through each other unless layered, when every triangle keeps
// to a depth slab of its own (tilted within it).
std::vector<Face> randomscene(uint32_t seed, int32_t count, bool layered = false) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> pos(0, 100), size(5, 30), depth(-20, 20), within(0, 0.9);
  std::vector<Face> faces;
  for (int32_t i = 0; i < count; ++i) {
    const double cx = pos(rng), cy = pos(rng), r = size(rng);
    const double a = std::uniform_real_distribution<double>(0, 6.28)(rng);
    Face f;
    for (int k = 0; k < 3; ++k) {
      const double t = a + k * 2.0944 + std::uniform_real_distribution<double>(-0.4, 0.4)(rng);
      f.push_back({cx + r * std::cos(t), cy + r * std::sin(t), layered ? i * 40.0 / count + within(rng) : depth(rng)});
    }
    faces.push_back(f);
  }
  if (layered) std::shuffle(faces.begin(), faces.end(), rng);
  return faces;
}

// Faces passing through each other (even seeds) and layered ones (odd seeds).
TEST(HiddenSurface, RandomScenesMatchUnionAreaAndFrontmostFace) {
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    const bool outline = seed % 2 == 1;
    const auto faces = randomscene(seed, 25, outline);
    Scene sc;
    for (const Face& f : faces) sc.add(f);
    const GroupStep step = processgroup;
    const auto o = sc.run(0, 0, 1000, 0, false, nullptr, step);
    const double u = unionarea(triangles(faces));
    EXPECT_NEAR(totalarea(o), u, 2e-4 * u) << seed;
    for (int32_t f = 1; f <= 25; ++f)
      EXPECT_LE(totalarea(o, f), std::fabs(area(triangles({faces[f - 1]})[0])) + roundingof(200, 160));
    checkownership(faces, o, -30, 130, seed, 0.05);
    // Same input, same output.
    const auto again = sc.run(0, 0, 1000, 0, false, nullptr, step);
    EXPECT_EQ(again.faces, o.faces);
    EXPECT_EQ(again.coords, o.coords);
    EXPECT_EQ(again.sourcefaces, o.sourcefaces);
  }
}

TEST(HiddenSurface, SmallGroupsGiveTheSameVisibleArea) {
  const auto faces = randomscene(42, 60, true);
  Scene sc;
  for (const Face& f : faces) sc.add(f);
  const auto whole = sc.run(0, 0, 1000, 2000);
  const auto split = sc.run(0, 0, 1000, 4);
  const double u = unionarea(triangles(faces));
  EXPECT_NEAR(totalarea(whole), u, 2e-4 * u);
  EXPECT_NEAR(totalarea(split), u, 1e-3 * u);
  EXPECT_GT(split.facecount, whole.facecount);
  checkownership(faces, split, -30, 130, 9, 0.1);
}

TEST(HiddenSurface, GroupSizeOfARun) {
  EXPECT_EQ(effectivegroupsize(0, 100000), 2000);
  EXPECT_EQ(effectivegroupsize(0, 1000000), 2500);
  EXPECT_EQ(effectivegroupsize(50, 1000), 50);
}

// View set-up.
TEST(KvlView, EyeOnTheZAxisMakesNoSetUp) {
  std::vector<float> p = {0, 0, 0, 1, 2, 3, 4, 5, 6};
  for (float ez : {1000.0f, -1000.0f}) {
    const float eye[3] = {0, 0, ez};
    EXPECT_EQ(kvlviewsetup(p.data(), 2, eye, 0), 0);
  }
  EXPECT_EQ(p[3], 1);
  const float side[3] = {0.5f, 0, 0};
  EXPECT_EQ(kvlviewsetup(p.data(), 2, side, 0), 1);
  for (int k = 0; k < 9; ++k) EXPECT_EQ(kvlviewblock.matrix[k], (k % 4 == 0) ? 1.0f : 0.0f);
}

TEST(KvlView, EyeOnTheXAxis) {
  float m[9];
  const float eye[3] = {100000, 0, 0};
  viewmatrix(eye, m, 1);
  // Columns: picture x = model y, picture y = model z, depth = model x.
  const float expect[9] = {0, 0, 1, 1, 0, 0, 0, 1, 0};
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(m[k], expect[k], 1e-6);
}

TEST(KvlView, RoundTripWithAndWithoutProjection) {
  for (int32_t persp = 0; persp <= 1; ++persp) {
    std::vector<float> p = {0, 0, 0, 1, 2, 3, -4, 5, 6, 7, -8, 9, 10, 11, -12};
    const std::vector<float> start = p;
    const float eye[3] = {300, 200, 100};
    ASSERT_EQ(kvlviewsetup(p.data(), 4, eye, persp), 1);
    EXPECT_EQ(kvlviewblock.perspective, persp);
    viewtransform(p.data(), p.data(), 4);
    for (size_t k = 3; k < p.size(); ++k) EXPECT_NEAR(p[k], start[k], 2e-4f * 15) << k;
  }
  // The projection is refused when the eye is too near: D = 100, a point 95 nearer.
  std::vector<float> q = {0, 0, 0, 0, 0, 95, 0, 0, 0};
  int32_t persp = 1;
  const float id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, centre[3] = {0, 0, 0};
  toviewcoordinates(q.data(), 2, id, centre, persp, 100.0f);
  EXPECT_EQ(persp, 0);
  EXPECT_EQ(q[5], 95.0f);
}

// Screen groups on a hand-made run.
void loadrun(const std::vector<float>& coords, const std::vector<int32_t>& faces, int32_t groupsize) {
  KvlRun& r = kvlrun;
  r = KvlRun{};
  const int32_t nn = static_cast<int32_t>(coords.size() / 3), nf = static_cast<int32_t>(faces.size() / 4);
  r.groupsize = groupsize;
  r.facecapacity = 2 * nf + 1;
  r.faces.assign(5 * (r.facecapacity + 1), 0);
  r.codes.assign(4 * (r.facecapacity + 1), 0);
  r.nodecapacity = 2 * nn + 2;
  r.coords.assign(3 * (r.nodecapacity + 2), 0.0f);
  r.splitheads.assign(4 * nn + 4 + 2 * r.nodecapacity, 0);
  r.splitcapacity = nf;
  r.splitentries.assign(4 * (nf + 1), 0);
  r.nodecount = nn;
  std::copy(coords.begin(), coords.end(), r.coords.begin() + 3);
  r.facecount = nf;
  for (int32_t f = 1; f <= nf; ++f) {
    for (int k = 0; k < 4; ++k) {
      r.faces[5 * f + k] = faces[4 * (f - 1) + k];
      r.codes[4 * f + k] = 100 * f + k;
    }
    r.faces[5 * f + 4] = f;
  }
}

double runfacearea(int32_t f) {
  std::vector<P2> p;
  for (int k = 0; k < 4; ++k) {
    const int32_t n = kvlrun.faces[5 * f + k];
    if (n > 0) p.push_back({kvlrun.coords[3 * n], kvlrun.coords[3 * n + 1]});
  }
  return area(p);
}

TEST(KvlGroups, CullingOrientationAndOneGroup) {
  // Face 1 counter-clockwise, face 2 clockwise, face 3 edge-on (all corners on a line).
  loadrun({0, 0, 0, 10, 0, 0, 10, 10, 0, 0, 10, 0, 20, 0, 0, 30, 0, 0, 40, 0, 0},
          {1, 2, 3, 4, 1, 4, 3, 2, 5, 6, 7, 5}, 2000);
  float t = 0;
  buildgroups(t);
  EXPECT_FLOAT_EQ(t, 0.0004f);
  ASSERT_EQ(kvlrun.facecount, 2);
  EXPECT_EQ(kvlrun.groupcount, 1);
  EXPECT_GT(runfacearea(1), 0);
  EXPECT_GT(runfacearea(2), 0);
  // The turned face swapped corners 2 and 4 and reversed its codes.
  EXPECT_EQ(kvlrun.faces[5 * 2 + 1], 2);
  EXPECT_EQ(kvlrun.codes[4 * 2 + 0], 203);
  EXPECT_EQ(kvlrun.codes[4 * 2 + 3], 200);
  kvlrun = KvlRun{};
}

TEST(KvlGroups, SplittingKeepsAreaAndSharesCutNodes) {
  // Two triangles of a square share the diagonal; group size 1 forces splits.
  loadrun({0, 0, 0, 10, 0, 0, 10, 10, 0, 0, 10, 0}, {1, 2, 3, 0, 1, 3, 4, 0}, 1);
  float t = 0;
  buildgroups(t);
  EXPECT_GT(kvlrun.groupcount, 1);
  EXPECT_LE(kvlrun.groupcount, 401);
  double total = 0;
  for (const FaceGroup& g : kvlrun.groups)
    for (int32_t f : g.list) {
      const double a = runfacearea(f);
      EXPECT_GT(a, 0);
      total += a;
      for (int k = 0; k < 4; ++k) {
        const int32_t n = kvlrun.faces[5 * f + k];
        if (n == 0) continue;
        EXPECT_GE(kvlrun.coords[3 * n], g.xmin - 1e-4f);
        EXPECT_LE(kvlrun.coords[3 * n], g.xmax + 1e-4f);
        EXPECT_GE(kvlrun.coords[3 * n + 1], g.ymin - 1e-4f);
        EXPECT_LE(kvlrun.coords[3 * n + 1], g.ymax + 1e-4f);
        // Sides on split lines are coded -1000, diagonals -1, own sides keep their codes.
        const int32_t c = kvlrun.codes[4 * f + k];
        EXPECT_TRUE(c == -1000 || c == -1 || (c >= 100 && c <= 203)) << c;
      }
    }
  EXPECT_NEAR(total, 100.0, 1e-3);
  // One node per place: cut points on the shared diagonal are made once.
  for (int32_t a = 1; a <= kvlrun.nodecount; ++a)
    for (int32_t b = a + 1; b <= kvlrun.nodecount; ++b)
      EXPECT_FALSE(kvlrun.coords[3 * a] == kvlrun.coords[3 * b] &&
                   kvlrun.coords[3 * a + 1] == kvlrun.coords[3 * b + 1])
          << a << ' ' << b;
  kvlrun = KvlRun{};
}

TEST(KvlGroups, SplitFaceCases) {
  struct Case {
    const char* name;
    std::vector<float> coords;
    std::vector<int32_t> face;
    size_t low, high;
  };
  const Case cases[] = {
      {"corners on the line go low", {0, 0, 0, 5, 0, 0, 5, 5, 0}, {1, 2, 3, 0}, 1, 0},
      {"triangle with one corner above", {0, 0, 0, 10, 0, 0, 0, 10, 0}, {1, 2, 3, 0}, 1, 1},
      {"quadrilateral with one corner above", {0, 0, 0, 10, 0, 0, 4, 4, 0, 0, 4, 0}, {1, 2, 3, 4}, 2, 1},
      {"quadrilateral across the middle", {0, 0, 0, 10, 0, 0, 10, 4, 0, 0, 4, 0}, {1, 2, 3, 4}, 1, 1},
      {"dart with corners 1 and 3 below", {0, 0, 0, 10, -6, 0, 4, 0, 0, 10, 6, 0}, {1, 2, 3, 4}, 2, 2},
      {"cut within 0.2 percent of a corner", {0, 0, 0, 5.005f, 0, 0, 0, 10, 0}, {1, 2, 3, 0}, 1, 0},
  };
  for (const Case& c : cases) {
    loadrun(c.coords, c.face, 1);
    const double before = runfacearea(1);
    std::vector<int32_t> low, high;
    splitface(1, 0, 5.0f, low, high);
    EXPECT_EQ(low.size(), c.low) << c.name;
    EXPECT_EQ(high.size(), c.high) << c.name;
    double after = 0;
    for (int32_t f : low) {
      after += runfacearea(f);
      for (int k = 0; k < 4; ++k) {
        const int32_t n = kvlrun.faces[5 * f + k];
        if (n) {
          EXPECT_LE(kvlrun.coords[3 * n], 5.0f + 0.02f) << c.name;
        }
      }
    }
    for (int32_t f : high) {
      after += runfacearea(f);
      for (int k = 0; k < 4; ++k) {
        const int32_t n = kvlrun.faces[5 * f + k];
        if (n) {
          EXPECT_GE(kvlrun.coords[3 * n], 5.0f - 1e-5f) << c.name;
        }
      }
    }
    EXPECT_NEAR(after, before, 1e-4) << c.name;
  }
  kvlrun = KvlRun{};
}

}  // namespace

namespace {

TEST(HiddenSurface, FacesWithUnusableCoordinatesOrNodesAreLeftOut) {
  Scene sc;
  sc.add(square(0, 0, 10, 0));
  sc.add(square(20, 0, 10, 0));
  sc.add(square(40, 0, 10, 0));
  sc.coords[3 * 4] = std::nanf("");         // a corner of the second square
  sc.coords[3 * 8 + 2] = 1e30f;             // a corner of the third square
  sc.coords.insert(sc.coords.end(), {std::nanf(""), 1e38f, -1e38f});  // a node of no face
  sc.faces.insert(sc.faces.end(), {1, 2, 99, 0});                      // a node beyond the count
  for (float ez : {1000.0f, 0.0f}) {
    const auto o = sc.run(0.3f, 0.2f, ez == 0 ? 1.0f : ez);
    ASSERT_GE(o.facecount, 1);
    for (int32_t i = 0; i < o.facecount; ++i) EXPECT_EQ(o.sourcefaces[i], 1);
    for (float c : o.coords) EXPECT_TRUE(std::isfinite(c));
  }
}

}  // namespace
