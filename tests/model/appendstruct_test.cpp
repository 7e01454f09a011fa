#include <gtest/gtest.h>

#include <vector>

#include "cpprout/model/appendstruct.h"
#include "cpprout/model/maintenance.h"
#include "modelfixture.h"
#include "support/hookprobe.h"

namespace {

// An incoming structure: rows of width 12 and nodes, all 1-based.
struct Incoming {
  std::vector<std::vector<int32_t>> rowdata{{}};
  std::vector<float> coords{0, 0, 0};
  int32_t row(std::vector<int32_t> r) {
    r.resize(12, 0);
    rowdata.push_back(r);
    return static_cast<int32_t>(rowdata.size()) - 1;
  }
  int32_t node(float x, float y, float z) {
    coords.insert(coords.end(), {x, y, z});
    return static_cast<int32_t>(coords.size() / 3) - 1;
  }
  std::vector<int32_t*> pointers() {
    std::vector<int32_t*> p(rowdata.size(), nullptr);
    for (size_t i = 1; i < rowdata.size(); ++i) p[i] = rowdata[i].data();
    return p;
  }
  int32_t count() const { return static_cast<int32_t>(rowdata.size()) - 1; }
  int32_t nodes() const { return static_cast<int32_t>(coords.size() / 3) - 1; }
  void append(int32_t type, int32_t merge, float& tol, int32_t renumber) {
    std::vector<int32_t*> p = pointers();
    AppendStructure a{.type = type, .rows = p.data(), .inwidth = 12, .count = count(),
                      .coords = coords.data(), .nodecount = nodes(), .merge = merge,
                      .tolerance = tol, .renumber = renumber};
    appendstructure(a);
    tol = a.tolerance;
  }
};

// A strip of unit squares along x (or of the given element code) with IDs from firstid.
Incoming squares(int32_t n, int32_t firstid, float size = 1, float y0 = 0) {
  Incoming in;
  for (int32_t k = 0; k <= n; ++k) {
    in.node(k * size, y0, 0);
    in.node(k * size, y0 + size, 0);
  }
  for (int32_t k = 0; k < n; ++k)
    in.row({firstid + k, 40, 0, 0, 2 * k + 1, 2 * k + 3, 2 * k + 4, 2 * k + 2});
  return in;
}

using AppendTest = ModelTest;

TEST_F(AppendTest, NothingToAppendChangesNothing) {
  int titles = 0;
  standin(modelhooks.structurechanged) = [&](StructureEvent e, int32_t) { titles += e == StructureEvent::contentchanged; };
  Incoming empty;
  float tol = 0;
  empty.append(2, 1, tol, 1);
  EXPECT_FALSE(festruct.hasrows());
  EXPECT_EQ(titles, 0);
}

TEST_F(AppendTest, IdsShiftOnlyWhenRangesOverlap) {
  struct Case {
    int32_t targetmax, first;
    std::vector<int32_t> want;
    int32_t renumber = 1;
  };
  const std::vector<Case> cases = {
      {0, 1, {1, 2, 3}},        // empty target keeps IDs of 1 or more
      {0, 0, {1, 2, 3}},        // ... and renumbers from 1 when the smallest is 0
      {10, 5, {11, 12, 13}},    // overlap: largest + 1, + 2, ...
      {10, 20, {20, 21, 22}},   // above the target's range: kept
      {2147483643, 5, {2147483644, 2147483645, 2147483646}},  // up to the last element ID
      {2147483644, 5, {1, 2, 3}},  // past it: the smallest IDs the target does not hold
      {2147483646, 2147483645, {1, 2, 3}},
      // Without the flag clashing IDs stay, but an ID of 0 or below reaches no structure.
      {10, 5, {5, 6, 7}, 0},
      {0, -1, {1, 2, 3}, 0},
      {10, -2147483647 - 1, {11, 12, 13}, 0},
  };
  for (const Case& c : cases) {
    resetmodelstate();
    if (c.targetmax > 0) {
      Incoming t = squares(1, c.targetmax);
      float tol = 0;
      t.append(2, 0, tol, 0);
    }
    Incoming in = squares(3, c.first, 1, 5);
    float tol = 0;
    in.append(2, 0, tol, c.renumber);
    const int32_t base = festruct.elemcount - 3;
    for (int32_t k = 0; k < 3; ++k) {
      EXPECT_EQ(festruct.row(base + 1 + k)[0], c.want[k]) << c.first;
      EXPECT_EQ(in.rowdata[1 + k][0], c.want[k]) << "written into the source rows";
    }
  }
}

TEST_F(AppendTest, NodesMergeReferencesTranslateAndIdsBecomeIndices) {
  Incoming a = squares(2, 1);
  float tol = 0;
  a.append(2, 1, tol, 1);
  ASSERT_EQ(festruct.nodecount, 6);
  festruct.nodeids[1] = 77;
  // A second strip sharing the edge x = 2 with the first; its first row flags a node.
  Incoming b = squares(1, 1, 1);
  for (float& x : b.coords) x += 0;
  for (int32_t n = 1; n <= b.nodes(); ++n) b.coords[3 * n] += 2;
  b.rowdata[1][4] = -1;
  tol = 0;
  b.append(2, 1, tol, 1);
  EXPECT_EQ(festruct.elemcount, 3);
  EXPECT_EQ(festruct.nodecount, 8) << "two of the four nodes merged";
  const int32_t* r = festruct.row(3);
  EXPECT_EQ(r[0], 3);
  EXPECT_EQ(r[4], -5) << "a flagged reference stays negative";
  EXPECT_EQ(r[5], 7);
  EXPECT_EQ(r[6], 8);
  EXPECT_EQ(r[7], 6);
  for (int32_t n = 1; n <= festruct.nodecount; ++n) EXPECT_EQ(festruct.nodeids[n], n);
  EXPECT_EQ(festruct.elemselect[3], 0) << "new elements are not selected";
}

TEST_F(AppendTest, UnknownCodesAreSkippedAndBadReferencesLeftEmpty) {
  Incoming in = squares(1, 1);
  in.row({9, 99, 0, 0, 1, 2});
  in.row({10, 30, 0, 0, 1, 2, 50});
  float tol = 0;
  in.append(3, 0, tol, 0);
  EXPECT_EQ(scratchstruct.elemcount, 2);
  EXPECT_EQ(scratchstruct.row(2)[0], 10);
  EXPECT_EQ(scratchstruct.row(2)[6], 0);
}

TEST_F(AppendTest, MergeToleranceFromGivenAndIncomingEdges) {
  struct Case {
    float given, size;
    int32_t code;
    float want;
  };
  const std::vector<Case> cases = {
      {0.5f, 3.0f, 40, 0.5f},    // shortest 3: 3 / 3 = 1, bounded by the given 0.5
      {0.5f, 0.9f, 40, 0.3f},    // shortest 0.9: 0.3
      {0.5f, 3.0f, 41, 0.5f},    // units digit 1: no division
      {5.0f, 3.0f, 42, 0.2f},    // units digit 2: 1 / 5
      {5.0f, 3.0f, 41, 1.0f},
  };
  for (const Case& c : cases) {
    Incoming in = squares(2, 1, c.size);
    for (auto& r : in.rowdata)
      if (!r.empty()) r[1] = c.code;
    std::vector<int32_t*> p = in.pointers();
    EXPECT_FLOAT_EQ(mergetolerance(festruct, p.data(), 12, in.count(), in.coords.data(),
                                   in.nodes(), c.given),
                    c.want)
        << c.given << " " << c.size << " " << c.code;
  }
  // Through the service: a smaller tolerance is written back, a larger one is not.
  Incoming small = squares(2, 1, 0.9f);
  float tol = 0.5f;
  small.append(2, 1, tol, 1);
  EXPECT_FLOAT_EQ(tol, 0.3f);
  resetmodelstate();
  Incoming large = squares(2, 1, 3.0f);
  tol = 0.5f;
  large.append(2, 1, tol, 1);
  EXPECT_FLOAT_EQ(tol, 0.5f);
}

TEST_F(AppendTest, TargetToleranceComesFromItsEdgesAndHigherOrderDividesIt) {
  for (int32_t code : {40, 42, 41}) {
    resetmodelstate();
    Incoming t = squares(2, 1, 10.0f);
    for (auto& r : t.rowdata)
      if (!r.empty()) r[1] = code;
    float tol = 0;
    t.append(2, 0, tol, 0);
    // Target: shortest and longest edge 10, so T = min(10 / 5, 10 / 1000) = 0.01, divided
    // by 5 for any code with a units digit (also 1); incoming squares of 100 give 33.3.
    Incoming in = squares(1, 1, 100.0f);
    std::vector<int32_t*> p = in.pointers();
    const float got = mergetolerance(festruct, p.data(), 12, 1, in.coords.data(), in.nodes(), 0);
    EXPECT_FLOAT_EQ(got, code == 40 ? 0.01f : 0.002f) << code;
  }
}

TEST_F(AppendTest, AppendElementRowsSelectsEverythingAndGrows) {
  createstruct(10, 8, 10, 1);
  addrow(macrostruct, 1, 30, {1, 2, 3});
  std::vector<std::vector<int32_t>> data;
  for (int32_t k = 0; k < 400; ++k) data.push_back({100 + k, k == 5 ? 99 : 45, 0, 0, 1, 2, 3, 4});
  data.push_back({900, 65, 0, 0, 7});
  std::vector<const int32_t*> rows(1, nullptr);
  for (auto& d : data) {
    d.resize(44, 0);
    rows.push_back(d.data());
  }
  std::vector<int32_t> layers(data.size() + 1, 3), colours(data.size() + 1, 4);
  const int32_t n = appendelementrows(1, rows.data(), 44, static_cast<int32_t>(data.size()),
                                      layers.data(), colours.data());
  EXPECT_EQ(n, 401) << "one row with an unknown code skipped";
  EXPECT_GE(macrostruct.rowwidth, 44);
  for (int32_t i = 1; i <= n; ++i) EXPECT_EQ(macrostruct.elemselect[i], 1);
  EXPECT_EQ(macrostruct.row(1)[1], 30);
  EXPECT_EQ(macrostruct.row(n)[0], 900);
  EXPECT_EQ(macrostruct.elemlayer[n], 3);
  EXPECT_EQ(macrostruct.elemcolor[n], 4);

  // Into an empty container: room for 300 elements, width at least 12.
  const int32_t m = appendelementrows(3, rows.data(), 44, 3, layers.data(), colours.data());
  EXPECT_EQ(m, 3);
  EXPECT_EQ(scratchstruct.elemcapacity, 300);
  EXPECT_EQ(scratchstruct.rowwidth, 24);  // code 45: 20 entries + 4
}

TEST_F(AppendTest, CopystructAppendsWithNewIds) {
  Incoming a = squares(3, 1);
  float tol = 0;
  a.append(3, 0, tol, 0);
  Incoming b = squares(2, 1);
  b.append(2, 0, tol, 0);
  EXPECT_EQ(copystruct(2, 3, 0), 5);
  EXPECT_EQ(festruct.row(3)[0], 3);
  EXPECT_EQ(festruct.row(5)[0], 5);
  EXPECT_EQ(festruct.nodecount, 8) << "the shared strip merges";
  EXPECT_EQ(scratchstruct.row(1)[0], 3) << "new IDs written into the source";
  EXPECT_EQ(copystruct(2, 2, 0), 0);
  EXPECT_EQ(copystruct(2, 4, 0), 0);
}

}  // namespace
