// The driver: closing, splitting, capacity and resume, and whole loops.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "fronthelp.h"
#include "meshcheck.h"
#include "cpprout/freemesh/services.h"

namespace {
struct DriverRun {
  std::vector<float> coords;
  std::vector<int32_t> tris;
  int32_t nodes = 0, ntri = 0;
  FrontNode* front = nullptr;
  explicit DriverRun(const std::vector<std::pair<double, double>>& pts) {
    coords.assign(3, 0.0f);
    std::vector<int32_t> ids;
    for (auto [x, y] : pts) {
      coords.insert(coords.end(), {(float)x, (float)y, 0.0f});
      ids.push_back((int32_t)ids.size() + 1);
    }
    nodes = (int32_t)ids.size();
    front = buildfront(coords, ids.data(), nodes);
  }
  int32_t step(int32_t nodecap, int32_t tricap, float S, FrontNode*& out, FrontNode*& a, FrontNode*& b) {
    FrontMeshStep run{.arrays = {.coords = &coords, .nodecount = nodes, .nodecap = nodecap,
                                 .tris = &tris, .tricount = ntri, .tricap = tricap},
                      .front = front, .size = S};
    const int32_t result = freemesh2d(run);
    nodes = run.arrays.nodecount;
    ntri = run.arrays.tricount;
    out = run.frontout;
    a = run.first;
    b = run.second;
    return result;
  }
};
}  // namespace

TEST(FreeMesh2d, SmallFrontsCloseAtOnce) {
  struct Case {
    std::vector<std::pair<double, double>> pts;
    int32_t triangles;
  } cases[] = {
      {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 2},                  // square of four nodes
      {{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}}, 4},  // 2 by 1 rectangle
  };
  for (auto& k : cases) {
    DriverRun r(k.pts);
    FrontNode *out = r.front, *a = nullptr, *b = nullptr;
    int32_t n0 = r.nodes;
    EXPECT_EQ(r.step(100, 100, 1.0f, out, a, b), kMeshClosed);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(r.ntri, k.triangles);
    EXPECT_EQ(r.nodes, n0);
  }
}

TEST(FreeMesh2d, CapacityStopsEarlyAndResumes) {
  std::vector<std::pair<double, double>> pts;
  std::vector<double> loop = rectangleloop(6, 6, 6, 6);
  for (size_t i = 0; i < loop.size(); i += 2) pts.push_back({loop[i], loop[i + 1]});
  DriverRun r(pts);
  FrontNode *out = nullptr, *a = nullptr, *b = nullptr;
  ASSERT_EQ(r.step(1000, 20, 1.0f, out, a, b), kMeshCapacity);
  ASSERT_NE(out, nullptr);
  EXPECT_LE(r.ntri, 20 - 10 + 6);
  EXPECT_GT(r.ntri, 20 - 10);
  // Resume with room to spare; every pending front is meshed in turn.
  std::vector<FrontNode*> pending{out};
  while (!pending.empty()) {
    r.front = pending.back();
    pending.pop_back();
    int32_t res = r.step(1000, 1000, 1.0f, out, a, b);
    if (res == kMeshSplit) {
      if (b) pending.push_back(b);
      if (a) pending.push_back(a);
    }
    ASSERT_NE(res, kMeshCapacity);
  }
  // The pieces meshed before and after the stop form one conforming mesh of the loop.
  EXPECT_EQ(checkmesh(loop, r.coords, r.nodes, r.tris, r.ntri), "");
}

TEST(FreeMesh2d, SlitWithTwinnedBanksIsMeshedOnBothSides) {
  // A 2 x 2 square with a slit from the middle of the top edge down to (1, 1), opened by
  // d as the polygon mesher opens it: the banks at 1 +- d, the tip a single node. The
  // gap is far narrower than the size, so only the twins keep the mesher from joining
  // the banks across it.
  const double d = 0.002, h = 0.2;
  std::vector<std::pair<double, double>> pts;
  for (int32_t i = 0; i < 10; ++i) pts.push_back({h * i, 0});
  for (int32_t i = 0; i < 10; ++i) pts.push_back({2, h * i});
  for (int32_t i = 0; i < 5; ++i) pts.push_back({2 - h * i, 2});
  const int32_t bank1 = (int32_t)pts.size() + 1;  // node of the right bank at the mouth
  for (int32_t i = 0; i < 5; ++i) pts.push_back({1 + d, 2 - h * i});
  pts.push_back({1, 1});
  const int32_t bank2 = (int32_t)pts.size() + 1;  // node of the left bank next to the tip
  for (int32_t i = 4; i >= 0; --i) pts.push_back({1 - d, 2 - h * i});
  for (int32_t i = 1; i < 5; ++i) pts.push_back({1 - h * i, 2});
  for (int32_t i = 0; i < 10; ++i) pts.push_back({0, 2 - h * i});
  std::vector<double> loop;
  for (auto [x, y] : pts) loop.insert(loop.end(), {x, y});
  DriverRun r(pts);
  ASSERT_NE(r.front, nullptr);
  // Bank points facing each other at the same height are twins; the tip has none.
  for (int32_t i = 0; i < 5; ++i) {
    FrontNode* a = findfrontnode(r.front, bank1 + i);
    FrontNode* b = findfrontnode(r.front, bank2 + 4 - i);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(r.coords[3 * (bank1 + i) + 1], r.coords[3 * (bank2 + 4 - i) + 1]);
    linktwins(a, b);
  }
  std::vector<FrontNode*> pending{r.front};
  int32_t steps = 0;
  while (!pending.empty() && ++steps < 1000) {
    r.front = pending.back();
    pending.pop_back();
    FrontNode *out = nullptr, *a = nullptr, *b = nullptr;
    const int32_t res = r.step(5000, 5000, (float)h, out, a, b);
    ASSERT_NE(res, kMeshCapacity);
    if (res == kMeshSplit) {
      if (b) pending.push_back(b);
      if (a) pending.push_back(a);
    }
  }
  ASSERT_TRUE(pending.empty());
  EXPECT_EQ(checkmesh(loop, r.coords, r.nodes, r.tris, r.ntri), "");
}

TEST(FreeMesh2d, SharpCornerIsCutFirst) {
  // A 20 degree corner at node 1 with nothing in the way: the first step cuts it.
  double a = 20 * M_PI / 180;
  DriverRun r({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1.5}, {2, 1.5}, {3 * std::cos(a), 3 * std::sin(a)},
         {2 * std::cos(a), 2 * std::sin(a)}, {std::cos(a), std::sin(a)}});
  FrontNode *out = nullptr, *x = nullptr, *y = nullptr;
  // Room for one step only: the driver stops before the second.
  r.step(1000, 10, 1.0f, out, x, y);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(r.ntri, 1);
  EXPECT_EQ(r.tris[0], 1);
  EXPECT_EQ(findfrontnode(out, 1), nullptr);
  deletefront(out);
}

TEST(MeshLoop, RegionsAreTiledConformingly) {
  std::vector<double> graded;  // bottom edge spacing growing 1.3 times per step
  {
    double x = 0, h = 0.05;
    while (x < 4 - 1e-9) {
      graded.insert(graded.end(), {x, 0.0});
      x += h;
      h = std::min(h * 1.3, 4 - x);
    }
    for (int32_t i = 0; i < 8; ++i) graded.insert(graded.end(), {4.0, 2.0 * i / 8});
    for (int32_t i = 0; i < 8; ++i) graded.insert(graded.end(), {4.0 - 0.5 * i, 2.0});
    for (int32_t i = 0; i < 8; ++i) graded.insert(graded.end(), {0.0, 2.0 - 0.25 * i});
  }
  std::vector<double> slot = {0, 0, 2, 0, 2, 3, 1.05, 3, 1.05, 0.5, 0.95, 0.5, 0.95, 3, 0, 3};
  std::vector<double> spiral;
  {
    // A thick spiral band: outer arm outward, inner arm back.
    int32_t n = 80;
    for (int32_t i = 0; i <= n; ++i) {
      double t = 3 * M_PI * i / n, r = 1 + 0.35 * t;
      spiral.insert(spiral.end(), {r * std::cos(t), r * std::sin(t)});
    }
    for (int32_t i = n; i >= 0; --i) {
      double t = 3 * M_PI * i / n, r = 0.5 + 0.35 * t;
      spiral.insert(spiral.end(), {r * std::cos(t), r * std::sin(t)});
    }
  }
  std::vector<double> clockwise = rectangleloop(1, 1, 5, 5);
  for (size_t i = 0; i < clockwise.size() / 2; i += 2) std::swap(clockwise[i], clockwise[clockwise.size() - 2 - i]),
                                                      std::swap(clockwise[i + 1], clockwise[clockwise.size() - 1 - i]);
  struct Case {
    const char* what;
    std::vector<double> loop;
    float S;
    double minangle;
  } cases[] = {
      {"unit square", rectangleloop(1, 1, 20, 20), 0.05f, 30},
      {"square, coarse boundary", rectangleloop(1, 1, 3, 3), 0.1f, 10},
      {"L-shape", lshapeloop(10), 0.1f, 20},
      {"triangle", {0, 0, 1, 0, 0.3, 0.8}, 1.0f, 20},
      {"four points", {0, 0, 1, 0, 1, 1, 0, 1}, 1.0f, 40},
      {"graded spacing", graded, 0.25f, 8},
      {"narrow slot", slot, 0.1f, 8},
      {"spiral", spiral, 0.2f, 5},
      {"clockwise", clockwise, 0.2f, 30},
  };
  for (const Case& k : cases) {
    MeshCheck r = meshandcheck(k.loop, k.S);
    EXPECT_EQ(r.fault, "") << k.what;
    EXPECT_GE(r.minangle, k.minangle) << k.what;
  }
}

TEST(MeshLoop, RandomStarPolygonsStayValid) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(0.3, 1.0);
  for (int32_t trial = 0; trial < 200; ++trial) {
    int32_t n = 5 + (int32_t)(rng() % 40);
    std::vector<double> p;
    double per = 0;
    for (int32_t i = 0; i < n; ++i) {
      double r = u(rng), a = 2 * M_PI * i / n;
      p.insert(p.end(), {r * std::cos(a), r * std::sin(a)});
    }
    for (int32_t i = 0; i < n; ++i) {
      int32_t j = (i + 1) % n;
      per += std::hypot(p[2 * j] - p[2 * i], p[2 * j + 1] - p[2 * i + 1]);
    }
    MeshCheck r = meshandcheck(p, (float)(per / n));
    EXPECT_EQ(r.fault, "") << "trial " << trial;
  }
}

TEST(MeshLoop, SameInputGivesTheSameMesh) {
  std::vector<double> loop = lshapeloop(40);
  MeshCheck a = meshandcheck(loop, 0.02f);
  MeshCheck b = meshandcheck(loop, 0.02f);
  EXPECT_EQ(a.fault, "");
  EXPECT_GT(a.triangles, 10000);
  EXPECT_EQ(a.coords, b.coords);
  EXPECT_EQ(a.tris, b.tris);
}

// The checker itself must see a broken mesh: a square of four loop nodes and a centre.
TEST(MeshLoop, CheckerSeesBrokenMeshes) {
  const std::vector<double> loop = {0, 0, 1, 0, 1, 1, 0, 1};
  std::vector<float> c = {0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0.5f, 0.5f, 0};
  const std::vector<int32_t> fan = {1, 2, 5, 2, 3, 5, 3, 4, 5, 4, 1, 5};
  EXPECT_EQ(checkmesh(loop, c, 5, fan, 4), "");
  EXPECT_NE(checkmesh(loop, c, 5, fan, 3), "") << "a hole";
  std::vector<float> extra = c;
  extra.insert(extra.end(), {0.25f, 0.25f, 0});
  EXPECT_NE(checkmesh(loop, extra, 6, fan, 4), "") << "a node of no triangle";
  const std::vector<int32_t> flipped = {1, 2, 5, 2, 3, 5, 3, 4, 5, 4, 5, 1};
  EXPECT_NE(checkmesh(loop, c, 5, flipped, 4), "") << "a clockwise triangle";
  std::vector<float> out = c;
  out[15] = 1.5f;  // the centre outside: triangles fold over the loop
  EXPECT_NE(checkmesh(loop, out, 5, fan, 4), "") << "a node outside";
  // Two triangles over the diagonal plus the fan: area and conformity both break.
  std::vector<int32_t> doubled = fan;
  doubled.insert(doubled.end(), {1, 2, 3, 1, 3, 4});
  EXPECT_NE(checkmesh(loop, c, 5, doubled, 6), "") << "overlapping triangles";
}

TEST(MeshLoop, UnusableLoopsAreRefused) {
  std::vector<float> c;
  std::vector<int32_t> t;
  int32_t n = 0, nt = 0;
  EXPECT_EQ(meshloop({0, 0, 1, 0}, 1.0f, c, n, t, nt), 1);
  EXPECT_EQ(meshloop({0, 0, 1, 0, 1, 0, 0, 1}, 1.0f, c, n, t, nt), 1);
  EXPECT_EQ(meshloop({0, 0, 1, 0, 0, 1}, 0.0f, c, n, t, nt), 1);
}

// Coordinates that are not finite numbers (from a damaged file) or a loop far too large for
// the size are refused as unusable, never with a hang or a runaway allocation.
TEST(MeshLoop, NonFiniteCoordinatesEndTheMeshing) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  const std::vector<std::vector<double>> loops = {
      {0, 0, inf, 0, 1, 1, 0, 1}, {0, 0, 1, 0, nan, 1, 0, 1}, {0, 0, 3e38, 0, 3e38, 3e38, 0, 1}};
  for (const auto& loop : loops) {
    std::vector<float> c;
    std::vector<int32_t> t;
    int32_t n = 0, nt = 0;
    EXPECT_EQ(meshloop(loop, 0.5f, c, n, t, nt), 1);
    EXPECT_EQ(nt, 0);
  }
  std::vector<float> c;
  std::vector<int32_t> t;
  int32_t n = 0, nt = 0;
  EXPECT_EQ(meshloop({0, 0, 1, 0, 1, 1, 0, 1}, std::nanf(""), c, n, t, nt), 1);
}
