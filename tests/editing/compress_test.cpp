#include <gtest/gtest.h>

#include <functional>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "cpprout/editing/compressnodes.h"
#include "meshfixture.h"
#include "support/noboxes.h"

namespace {

class Compression : public EditingTest {};

std::vector<float> pointlist(const std::vector<float>& xyz) {
  std::vector<float> c{0, 0, 0};
  c.insert(c.end(), xyz.begin(), xyz.end());
  return c;
}

// Brute-force partner map: node p merges into the nearest earlier kept node within tol.
std::vector<int32_t> oracle(const std::vector<float>& c, int32_t n, float tol) {
  std::vector<int32_t> partner(n + 1, 0);
  std::vector<int32_t> kept;
  for (int32_t p = 1; p <= n; ++p) {
    int32_t best = 0;
    float bestd = 0;
    for (int32_t q : kept) {
      const float dx = c[3 * q] - c[3 * p], dy = c[3 * q + 1] - c[3 * p + 1],
                  dz = c[3 * q + 2] - c[3 * p + 2];
      const float d = dx * dx + dy * dy + dz * dz;
      if (d <= tol * tol && (best == 0 || d < bestd)) best = q, bestd = d;
    }
    if (best) partner[p] = best, partner[best] = -p;
    else kept.push_back(p);
  }
  return partner;
}

TEST_F(Compression, PairSearchCases) {
  std::vector<int32_t> partner(8);
  // Exactly one tolerance apart merges; slightly farther does not.
  auto c = pointlist({0.5f, 0, 0, 0.75f, 0, 0, 2, 0, 0, 2.2500002f, 0, 0});
  EXPECT_EQ(findcoincidentnodes(c.data(), partner.data(), 4, 0.25f, nullptr, 0), 1);
  EXPECT_EQ(partner[2], 1);
  EXPECT_EQ(partner[1], -2);
  EXPECT_EQ(partner[4], 0);
  // Three nodes near the first: all map to it, and it names the last of them.
  c = pointlist({0, 0, 0, 0.01f, 0, 0, 0, 0.01f, 0, 0, 0, 0.01f, 5, 5, 5});
  EXPECT_EQ(findcoincidentnodes(c.data(), partner.data(), 5, 0.05f, nullptr, 0), 3);
  EXPECT_EQ(partner[2], 1);
  EXPECT_EQ(partner[3], 1);
  EXPECT_EQ(partner[4], 1);
  EXPECT_EQ(partner[1], -4);
  // Only flagged nodes take part.
  const std::vector<int32_t> flags{0, 1, 0, 1, 1, 1};
  EXPECT_EQ(findcoincidentnodes(c.data(), partner.data(), 5, 0.05f, flags.data(), 1), 2);
  EXPECT_EQ(partner[2], 0);
}

TEST_F(Compression, AgreesWithBruteForce) {
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> d(0, 1);
  for (int32_t n : {10, 200, 1500}) {
    std::vector<float> c{0, 0, 0};
    for (int32_t k = 0; k < 3 * n; ++k) c.push_back(d(rng));
    const float tol = 0.3f / std::cbrt(float(n));
    std::vector<int32_t> partner(n + 1);
    const int32_t found = findcoincidentnodes(c.data(), partner.data(), n, tol, nullptr, 0);
    const auto expect = oracle(c, n, tol);
    EXPECT_EQ(partner, expect);
    int32_t count = 0;
    for (int32_t p = 1; p <= n; ++p) count += expect[p] > 0;
    EXPECT_EQ(found, count);
  }
}

// Spreads that defeat cells laid over the bounding box: one far outlier, two distant
// clusters, everything on one point, and a tolerance wider than the whole box.
TEST_F(Compression, UnevenSpreadsAgreeWithBruteForce) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> d(0, 1);
  const int32_t n = 1200;
  const float tol = 0.3f / std::cbrt(float(n));
  struct Case {
    const char* what;
    std::function<void(std::vector<float>&)> make;
    float tol;
  } cases[] = {
      {"outlier", [&](std::vector<float>& c) {
         for (int32_t k = 0; k < 3 * (n - 1); ++k) c.push_back(d(rng));
         c.insert(c.end(), {1000, 1000, 1000});
       }, tol},
      {"two clusters", [&](std::vector<float>& c) {
         for (int32_t k = 0; k < n; ++k) {
           const float off = k % 2 ? 5000.0f : 0.0f;
           c.insert(c.end(), {off + d(rng), d(rng), d(rng)});
         }
       }, tol},
      {"one point", [&](std::vector<float>& c) {
         for (int32_t k = 0; k < n; ++k) c.insert(c.end(), {2, 3, 4});
       }, 0.0f},
      {"tolerance beyond the box", [&](std::vector<float>& c) {
         for (int32_t k = 0; k < 3 * n; ++k) c.push_back(d(rng));
       }, 10.0f},
      {"zero tolerance, duplicates", [&](std::vector<float>& c) {
         for (int32_t k = 0; k < n; ++k) {
           const float x = float(k % 50);
           c.insert(c.end(), {x, -x, 0});
         }
       }, 0.0f},
  };
  for (auto& k : cases) {
    SCOPED_TRACE(k.what);
    std::vector<float> c{0, 0, 0};
    k.make(c);
    std::vector<int32_t> partner(n + 1);
    const int32_t found = findcoincidentnodes(c.data(), partner.data(), n, k.tol, nullptr, 0);
    const auto expect = oracle(c, n, k.tol);
    EXPECT_EQ(partner, expect);
    int32_t count = 0;
    for (int32_t p = 1; p <= n; ++p) count += expect[p] > 0;
    EXPECT_EQ(found, count);
  }
}

// Two grids touching along x = 4 merge their shared column; the result conforms, signs
// of references stay, kept nodes are farther apart than the tolerance, and a second run
// finds nothing.
TEST_F(Compression, TouchingMeshesMergeOnce) {
  Mesh a = gridmesh(4, 3, 0, false);
  const Mesh b = gridmesh(2, 3, 0, false);
  const int32_t offset = a.nodecount();
  for (int32_t v = 1; v <= b.nodecount(); ++v)
    a.addnode(b.coords[3 * v] + 4, b.coords[3 * v + 1], 0);
  for (auto e : b.elems) {
    for (auto& v : e) v += offset;
    a.elems.push_back(e);
  }
  StructureContainer& s = loadmesh(a, 2);
  s.editrow(5)[4] = -s.editrow(5)[4];
  const int32_t flaggednode = std::abs(s.row(5)[4]);
  const int32_t before = s.nodecount;
  std::vector<int32_t> map(before + 1, -1);
  // Not told to merge: the nodes found are counted, nothing changes, and nothing is asked.
  EXPECT_EQ(printedby([&] { EXPECT_EQ(compressnodes(2, 0.01f, kCompressApply, map.data(), 0), 4); }), "");
  EXPECT_EQ(s.nodecount, before);
  EXPECT_EQ(compressnodes(2, 0.01f, kCompressApply, map.data(), 0, true), 0);
  EXPECT_EQ(s.nodecount, before - 4);
  EXPECT_EQ(s.row(5)[4], -map[flaggednode]);
  EXPECT_EQ(map[offset + 1], map[5]);  // (4, 0) of the second grid is (4, 0) of the first
  for (int32_t v = 1; v <= before; ++v) EXPECT_GE(map[v], 1);
  EXPECT_EQ(unmatchededges(s), 2 * (6 + 3));
  for (int32_t p = 1; p <= s.nodecount; ++p)
    for (int32_t q = p + 1; q <= s.nodecount; ++q) {
      const float dx = s.coord(p)[0] - s.coord(q)[0], dy = s.coord(p)[1] - s.coord(q)[1];
      EXPECT_GT(dx * dx + dy * dy, 0.01f * 0.01f);
    }
  EXPECT_NE(messagewindowtext().find("4 nodes with identical coordinates deleted"),
            std::string::npos);
  resetmessages();
  compressnodes(2, 0.01f, kCompressApply, nullptr, 0);
  EXPECT_NE(messagewindowtext().find("No nodes with equal coordinates found"), std::string::npos);
}

// Merged corners delete the element; of two point elements on merged nodes the first stays.
// Mode 2 only marks.
TEST_F(Compression, CollapsedElementsAndShowMode) {
  Mesh m;
  for (auto [x, y] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {1.0, 0.001}, {5.0, 5.0},
                      {5.0, 5.0005}})
    m.addnode(x, y);
  m.elems = {{1, 2, 3}, {2, 4, 3}, {5}, {6}, {1, 3, 5}};
  StructureContainer& s = loadmesh(m, 3);
  const std::vector<int32_t> rows(s.rowblock.begin(), s.rowblock.end());
  std::vector<int32_t> marks(7, 0);
  compressnodes(3, 0.01f, kCompressShow, marks.data(), 0);
  EXPECT_EQ(s.rowblock, rows);
  EXPECT_EQ(s.nodecount, 6);
  EXPECT_EQ(marks, (std::vector<int32_t>{0, 0, 1, 0, 1, 1, 1}));
  compressnodes(3, 0.01f, kCompressSubdivision, nullptr, 0);
  EXPECT_EQ(s.elemcount, 3);
  EXPECT_EQ(s.nodecount, 4);
  EXPECT_EQ(s.row(1)[0], 1);
  EXPECT_EQ(s.row(2)[0], 3);  // the first point element stays
  EXPECT_EQ(s.row(3)[0], 5);
}

// A derived tolerance: an edge below extent / 10000 gives 63479; the tolerance stays
// within extent / 10000.
TEST_F(Compression, DerivedToleranceWarnsOnTinyEdges) {
  Mesh m;
  m.addnode(0, 0);
  m.addnode(100, 0);
  m.addnode(100, 0.001);
  m.addnode(0, 100);
  m.addnode(0.005, 100);  // within the tolerance, which is capped at extent / 10000 = 0.01
  m.elems = {{1, 2, 3}, {1, 3, 4}, {5}};
  StructureContainer& s = loadmesh(m, 3);
  compressnodes(3, 0, kCompressSubdivision, nullptr, 0);
  EXPECT_NE(messagewindowtext().find("smallest edge length is less than dmax/10000"),
            std::string::npos);
  // Nodes 3 and 5 merge into 2 and 4; the triangle 1, 2, 3 collapses and goes.
  EXPECT_EQ(s.nodecount, 3);
  EXPECT_EQ(s.elemcount, 2);
}

// Individual nodes: merging two nodes of one element removes it (not left degenerate);
// single nodes renumber the IDs 1..n.
TEST_F(Compression, IndividualAndSingleNodes) {
  Mesh m = gridmesh(2, 1, 0, false);
  m.addnode(9, 9);
  StructureContainer& s = loadmesh(m, 3);
  for (int32_t v = 1; v <= s.nodecount; ++v) s.nodeids[v] = 100 + v;
  EXPECT_EQ(removesinglenodes(3), 1);
  EXPECT_EQ(s.nodecount, 6);
  for (int32_t v = 1; v <= 6; ++v) EXPECT_EQ(s.nodeids[v], v);
  const int32_t pairs[2] = {1, 2};  // both corners of the first quad
  mergeindividualnodes(3, pairs, 1);
  ASSERT_EQ(s.elemcount, 2);
  EXPECT_EQ(s.row(1)[1], 30);  // the quad with two coincident corners became a triangle
  EXPECT_EQ(s.nodecount, 5);
  resetmessages();
  EXPECT_EQ(removesinglenodes(3), 0);
  EXPECT_NE(messagewindowtext().find("0 nodes deleted"), std::string::npos);
}

}  // namespace
