// Nodes of a surface mesh on the roof of two patches (u 0..2, v 0..1; x = u, y = 2v) with
// its FACE of four boundary curves: the coincidence test, the division of the boundary
// (again: the same nodes), the patch corners beside it, the crossings of the boundary with
// the break lines, node pairs, and the nearest boundary point of a neighbour's node.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "cpprout/framework/state.h"
#include "cpprout/vdafs/surfnodes.h"
#include "cpprout/vdafs/vdareader.h"
#include "support/graphicsfixture.h"
#include "support/property.h"
#include "vdafixture.h"

namespace {

const char* kRoof =
    "ROOF = SURF / 2, 1, 0, 1, 2, 0, 1,\n"
    "  3, 2, 0, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 1, -0.5, 0, 0, 0,\n"
    "  3, 2, 1, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0.5, 0, -0.5, 0, 0, 0\n"
    "B1 = CONS / ROOF, RIDGE, 0, 1, 1, 0, 1, 2, 0, 2, 0, 0\n"
    "B2 = CONS / ROOF, RIDGE, 0, 1, 1, 0, 1, 2, 2, 0, 0, 1\n"
    "B3 = CONS / ROOF, RIDGE, 0, 1, 1, 0, 1, 2, 2, -2, 1, 0\n"
    "B4 = CONS / ROOF, RIDGE, 0, 1, 1, 0, 1, 2, 0, 0, 1, -1\n"
    "F1 = FACE / ROOF, 1, 4, B1, 0, 1, B2, 0, 1, B3, 0, 1, B4, 0, 1\n"
    "RIDGE = CURVE / 1, 0, 1, 2, 0, 1, 0, 0, 0, 0\n";

// The node plots of the generation draw on the headless GL surface.
class SurfNodes : public vktest::GraphicsFixture {
 protected:
  void SetUp() override {
    vktest::GraphicsFixture::SetUp();
    if (HasFatalFailure()) return;
    resetvdafsstate();
    ASSERT_EQ(readvdatext(kRoof).result, FileResult::ok);
    vdastore.active = 1;
  }
  void TearDown() override {
    journalstate = JournalState::idle;
    resetvdafsstate();
    vktest::GraphicsFixture::TearDown();
  }
  static VdaSurf& roof() { return *vdastore.table[1].as<VdaSurf>(); }
  // The (u, v) of every node, sorted.
  static std::vector<std::pair<float, float>> params() {
    std::vector<std::pair<float, float>> out;
    for (int32_t i = 1; i <= roof().nodecount; ++i) out.emplace_back(roof().nodes[i].u, roof().nodes[i].v);
    std::sort(out.begin(), out.end());
    return out;
  }
  using Params = std::vector<std::pair<float, float>>;
};

// New nodes closer than a 300th of the ranges: of two in one call only the later stays; one
// on a node of the mesh is left out, or takes its place when the call names a curve.
TEST_F(SurfNodes, CoincidingNodesAreDroppedOrReplaced) {
  VdaSurf& s = roof();
  const float uv[6] = {0.5f, 0.5f, 0.5f + 0.006f, 0.5f, 1.5f, 0.5f};  // du = 2 / 300
  const float xyz[9] = {1, 1, 1, 2, 2, 2, 3, 3, 3};
  std::vector<int32_t> marks;
  marknodeduplicates(s, uv, 3, marks);
  EXPECT_EQ(marks, (std::vector<int32_t>{1, 0, 0}));
  EXPECT_EQ(addsurfnodes(s, xyz, uv, 3, 3, nullptr, 0), 2);
  EXPECT_EQ(s.nodecount, 2);
  EXPECT_EQ(s.nodes[1].x, 2.0f);
  const float again[2] = {1.5f, 0.501f}, at[3] = {9, 9, 9}, t = 0.25f;
  EXPECT_EQ(addsurfnodes(s, at, again, 1, 1, nullptr, 0), 0);
  EXPECT_EQ(s.nodes[2].x, 3.0f);
  EXPECT_EQ(addsurfnodes(s, at, again, 1, 1, &t, 4), 0);
  EXPECT_EQ(s.nodecount, 2);
  EXPECT_EQ(s.nodes[2].x, 9.0f);
  EXPECT_EQ(s.nodes[2].value, 4);
  EXPECT_EQ(s.nodes[2].ref, 0.25f);
  EXPECT_GE(s.nodecapacity, s.nodecount);
}

// Dividing the boundary without intermediate nodes gives the four corners (each replaced
// by the next curve that reaches it); the patch corners then add only the two on the
// break line u = 1; dividing again changes no count. With one intermediate node per curve
// every curve's middle is added.
TEST_F(SurfNodes, BoundaryAndPatchCorners) {
  nodesonfaceboundary(0, 1);
  EXPECT_EQ(params(), (Params{{0, 0}, {0, 1}, {2, 0}, {2, 1}}));
  for (int32_t i = 1; i <= 4; ++i) EXPECT_EQ(roof().nodes[i].origin, 1);
  nodesatsegmentcorners(2);
  EXPECT_EQ(params(), (Params{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}}));
  nodesonfaceboundary(0, 1);
  EXPECT_EQ(roof().nodecount, 6);
  nodesonfaceboundary(1, 1);
  EXPECT_EQ(params(), (Params{{0, 0}, {0, 0.5f}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 0.5f}, {2, 1}}));
  // The nodes lie on the roof: z = x - x^2 / 2 up to the ridge at x = 1.
  for (int32_t i = 1; i <= roof().nodecount; ++i) {
    const VdaMeshNode& n = roof().nodes[i];
    const float x = n.x, z = x <= 1 ? x - 0.5f * x * x : 0.5f - 0.5f * (x - 1) * (x - 1);
    EXPECT_NEAR(n.z, z, 1e-5) << i;
    EXPECT_NEAR(n.y, 2 * n.v, 1e-6) << i;
  }
}

// The boundary crosses the break lines u = 0 and u = 1 and v = 0 (the last break of each
// direction is not used): five nodes. Without a FACE the mode does nothing.
TEST_F(SurfNodes, CrossingsOfTheBoundaryWithBreakLines) {
  nodesatconscrossings(4);
  EXPECT_EQ(params(), (Params{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}}));
  vdastore.table[6].as<VdaFace>()->surfname = "OTHER";  // the roof has no FACE now
  roof().nodecount = 0;
  nodesatconscrossings(4);
  EXPECT_EQ(roof().nodecount, 0);
}

// Node pairs from the replayed pick list: with no intermediate count one node half-way in
// the parameter plane; a pair naming no node of the mesh ends the generation.
TEST_F(SurfNodes, NodesBetweenReplayedPairs) {
  nodesatsegmentcorners(2);  // (0,0) (0,1) (1,0) (1,1) (2,0) (2,1) as nodes 1..6
  journalstate = JournalState::stepping;
  int32_t pairs[2 * kNodePairs] = {1, 6, 2, 3, 99, 1};
  int32_t count = 0;
  nodesbetweennodes(0, 3, pairs, count);
  EXPECT_EQ(roof().nodecount, 8);
  EXPECT_EQ(roof().nodes[7].u, 1.0f);
  EXPECT_EQ(roof().nodes[7].v, 0.5f);
  EXPECT_EQ(roof().nodes[8].u, 0.5f);
  EXPECT_EQ(roof().nodes[8].v, 0.5f);
  EXPECT_EQ(roof().nodes[8].origin, 3);
}

// A neighbour's node near the boundary y = 0 finds the boundary point under it; one in the
// middle of the roof lies farther than five thousandths of the roof's size.
TEST_F(SurfNodes, NearestBoundaryPointOfANeighboursNode) {
  const std::vector<BoundarySample> samples = faceboundarysamples();
  ASSERT_EQ(samples.size(), 4u * 15u);
  EXPECT_EQ(samples[20].first, 15);
  EXPECT_EQ(samples[20].last, 29);
  const float tol = activesurfextent() / 1000.0f;
  EXPECT_FLOAT_EQ(tol, 0.002f);
  const float x = 0.37f, near[3] = {x, -0.001f, x - 0.5f * x * x};
  float distance = 0;
  const BoundarySample c = nearestboundarypoint(samples, near, tol, distance);
  EXPECT_LE(distance, 5 * tol);
  EXPECT_NEAR(c.uv[0], x, 2e-3);
  EXPECT_EQ(c.uv[1], 0.0f);
  EXPECT_EQ(c.cons, 2);
  const float middle[3] = {1, 1, 0.5f};
  nearestboundarypoint(samples, middle, tol, distance);
  EXPECT_GT(distance, 5 * tol);
}

}  // namespace

// --- The coincidence marks over generated pairs ------------------------------------------------

namespace {

// New pairs and mesh nodes on a surface of the given parameter ranges.
struct MarkCase {
  double u0 = 0, u1 = 1, v0 = 0, v1 = 1;
  std::vector<std::pair<float, float>> fresh, mesh;
};

// The marks as the rule states them, pair by pair: every earlier unmarked new pair that
// coincides with a later one is marked 1; a surviving new pair coinciding with mesh nodes
// takes the last of them + 10.
std::vector<int32_t> marksbyhand(const MarkCase& c) {
  const float du = static_cast<float>(std::fabs(c.u1 - c.u0) / 300.0), dv = static_cast<float>(std::fabs(c.v1 - c.v0) / 300.0);
  auto near = [&](std::pair<float, float> a, std::pair<float, float> b) {
    return std::fabs(a.first - b.first) <= du && std::fabs(a.second - b.second) <= dv;
  };
  std::vector<int32_t> marks(c.fresh.size(), 0);
  for (size_t i = 0; i < c.fresh.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (marks[j] <= 0 && near(c.fresh[j], c.fresh[i])) marks[j] = 1;
  for (size_t i = 0; i < c.fresh.size(); ++i) {
    if (marks[i] > 0) continue;
    for (size_t k = 0; k < c.mesh.size(); ++k)
      if (near(c.fresh[i], c.mesh[k])) marks[i] = static_cast<int32_t>(k) + 11;
  }
  return marks;
}

property::Generator<MarkCase> markcases() {
  // Pairs on a lattice of a fifth of the tolerance (many coincide, many lie exactly on a
  // tolerance or on a cell's side), or anywhere in the ranges.
  const auto pairs = [](size_t n) {
    return rc::gen::container<std::vector<std::pair<float, float>>>(
        n, rc::gen::apply([](int a, int b) { return std::pair<float, float>(a / 1500.0f, b / 1500.0f); },
                          property::between(-30, 1530), property::between(-30, 1530)));
  };
  const rc::Gen<MarkCase> gen = rc::gen::apply(
      [](int scale, int offset, std::vector<std::pair<float, float>> fresh, std::vector<std::pair<float, float>> mesh,
         bool packed) {
        MarkCase c;
        const double s = std::pow(10.0, scale), o = offset * s;
        c.u0 = o, c.u1 = o + s, c.v0 = -o, c.v1 = -o + s;
        for (auto* list : {&fresh, &mesh})
          for (auto& p : *list) p = {static_cast<float>(o + p.first * s), static_cast<float>(-o + p.second * s)};
        if (packed)  // a curve divided far finer than the tolerance
          for (size_t k = 0; k < fresh.size(); ++k)
            fresh[k] = {static_cast<float>(o + k * 1e-4 * s), static_cast<float>(-o)};
        c.fresh = std::move(fresh);
        c.mesh = std::move(mesh);
        return c;
      },
      property::between(-3, 3), property::between(-2, 2),
      // No new node a tenth of the time.
      rc::gen::mapcat(rc::gen::weightedOneOf<size_t>({{1, rc::gen::just<size_t>(0)}, {9, property::between<size_t>(1, 300)}}),
                      pairs),
      rc::gen::mapcat(property::between<size_t>(0, 60), pairs),
      rc::gen::weightedElement<bool>({{4, false}, {1, true}}));
  using C = const MarkCase&;
  return property::edged(
      gen, {{"new nodes that coincide", [](C c) {
               const auto m = marksbyhand(c);
               return std::count(m.begin(), m.end(), 1) > 0;
             }},
            {"a new node on a mesh node", [](C c) {
               const auto m = marksbyhand(c);
               return std::any_of(m.begin(), m.end(), [](int32_t v) { return v >= 10; });
             }},
            {"a curve divided finer than the tolerance", [](C c) { return c.fresh.size() > 100 && c.fresh[1].second == c.fresh[0].second; }},
            {"ranges of a thousandth", [](C c) { return std::fabs(c.u1 - c.u0) < 0.01; }},
            {"ranges of a thousand", [](C c) { return std::fabs(c.u1 - c.u0) > 100; }},
            {"ranges off the origin", [](C c) { return c.u0 != 0; }},
            {"no new node", [](C c) { return c.fresh.empty(); }}});
}

}  // namespace

// The marks found in cells of the tolerances' size are the marks of the rule taken pair by
// pair.
VORNIKA_PROPERTY(SurfNodesProperty, MarksAreThoseOfEveryPairCompared, 200, markcases(), (const MarkCase& c)) {
  VdaSurf s;
  s.ubreaks = {c.u0, c.u1};
  s.vbreaks = {c.v0, c.v1};
  s.nodes.resize(c.mesh.size() + 1);
  s.nodecount = static_cast<int32_t>(c.mesh.size());
  for (size_t k = 0; k < c.mesh.size(); ++k) {
    s.nodes[k + 1].u = c.mesh[k].first;
    s.nodes[k + 1].v = c.mesh[k].second;
  }
  std::vector<float> uv;
  for (const auto& p : c.fresh) uv.insert(uv.end(), {p.first, p.second});
  std::vector<int32_t> marks;
  marknodeduplicates(s, uv.data(), static_cast<int32_t>(c.fresh.size()), marks);
  RC_ASSERT(marks == marksbyhand(c));
}
