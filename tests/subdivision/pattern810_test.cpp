// Pattern 810: a box hexahedron of the macro structure cut by axis-parallel inner surfaces
// becomes a grid of hexahedra. Checked by counts per axis, conformity (every inner face
// shared by exactly two elements), positive volumes that add up to the box, and the
// refusals with their messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "cpprout/model/structure.h"
#include "cpprout/subdivision/pattern810.h"
#include "macrofixture.h"
#include "support/elementcheck.h"

namespace {

class Pattern810 : public MacroTest {
 protected:
  // The macro structure: the box (x0..x1, y0..y1, z0..z1) as element ID 1 (type 80),
  // group 1, then the surfaces added by plane().
  static void box(float x1, float y1, float z1, float x0 = 0, float y0 = 0, float z0 = 0) {
    hexabox(x1, y1, z1, x0, y0, z0);
    macrostruct.editrow(1)[3] = 1;
  }
  // A quadrilateral (type 40, group) across axis at position c, spanning 1..9 on the other
  // two axes.
  static void plane(int32_t axis, float c, int32_t group = 0, int32_t type = 40) {
    StructureContainer& s = macrostruct;
    const float uv[4][2] = {{1, 1}, {9, 1}, {9, 9}, {1, 9}};
    const int32_t first = s.nodecount + 1;
    for (const auto& q : uv) {
      float p[3];
      p[axis] = c;
      p[(axis + 1) % 3] = q[0];
      p[(axis + 2) % 3] = q[1];
      addnode(s, s.nodecount + 1, p[0], p[1], p[2]);
    }
    const int32_t e = addrow(s, s.elemcount + 1, type, {first, first + 1, first + 2, first + 3});
    s.editrow(e)[3] = group;
  }
  // Checks the FE structure: every element positive, the volumes add up to the box, the
  // faces conform. Returns the total volume.
  static double checkgrid(int32_t f, int32_t g, int32_t h) {
    const StructureContainer& s = festruct;
    EXPECT_EQ(s.elemcount, f * g * h);
    EXPECT_EQ(s.nodecount, (f + 1) * (g + 1) * (h + 1));
    double total = 0;
    std::map<std::array<int32_t, 4>, int32_t> faces;
    const int32_t local[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    for (int32_t e = 1; e <= s.elemcount; ++e) {
      const int32_t* r = s.row(e);
      EXPECT_EQ(r[1], 80);
      elementcheck::P3 p[8];
      for (int32_t k = 0; k < 8; ++k) {
        const float* c = s.coord(r[4 + k]);
        p[k] = {c[0], c[1], c[2]};
      }
      const int32_t ring[6] = {1, 2, 3, 7, 4, 5};
      double v = 0;
      for (int32_t k = 0; k < 6; ++k) {
        const double t = elementcheck::tetvolume(p[0], p[ring[k]], p[ring[(k + 1) % 6]], p[6]);
        EXPECT_GT(t, 0) << "element " << e;
        v += t;
      }
      total += v;
      for (const auto& q : local) {
        std::array<int32_t, 4> key = {r[4 + q[0]], r[4 + q[1]], r[4 + q[2]], r[4 + q[3]]};
        std::sort(key.begin(), key.end());
        ++faces[key];
      }
    }
    int32_t outer = 0;
    for (const auto& [key, count] : faces) {
      EXPECT_LE(count, 2);
      outer += count == 1;
    }
    EXPECT_EQ(outer, 2 * (f * g + g * h + f * h));
    return total;
  }
  static int32_t run(float length, int32_t group, int32_t& status) {
    return mesh810(length, group, grid810store, status);
  }
};

TEST_F(Pattern810, OneSurfaceSplitsItsAxis) {
  box(10, 10, 10);
  plane(0, 5);
  int32_t status = -1;
  EXPECT_EQ(run(2.5f, 0, status), 64);
  EXPECT_EQ(status, 0);
  const Grid810Record& r = grid810store.records.at(0);
  EXPECT_EQ(r.elemid, 1);
  EXPECT_EQ((std::vector<int32_t>{r.elems[0], r.elems[1], r.elems[2]}), (std::vector<int32_t>{4, 4, 4}));
  EXPECT_EQ(r.segments[0], 2);
  EXPECT_EQ(r.segments[1], 1);  // no surface across y: one segment over the box
  EXPECT_NEAR(checkgrid(4, 4, 4), 1000.0, 1e-2);
  // The surface's plane is a grid plane; node IDs are positions.
  int32_t onplane = 0;
  for (int32_t n = 1; n <= festruct.nodecount; ++n) {
    EXPECT_EQ(festruct.nodeids[n], n);
    onplane += festruct.coord(n)[0] == 5.0f;
  }
  EXPECT_EQ(onplane, 25);
}

TEST_F(Pattern810, SegmentLengthsGiveElementCounts) {
  struct Case {
    float cut;       // x of the one surface in a box 0..10 (0: none)
    float length;
    int32_t alongx;  // elements along x
  };
  // 1.4 lengths: two elements (then 7.2: four); 1.25 lengths: one (then 7.5: four); within
  // 1 % of the upper face: no extra segment (10: five); no surface (10 / 3: three).
  const Case cases[] = {{2.8f, 2.0f, 2 + 4}, {2.5f, 2.0f, 1 + 4}, {9.95f, 2.0f, 5}, {0, 3.0f, 3}};
  for (const Case& c : cases) {
    box(10, 6, 4, 0, 0, 0);
    if (c.cut > 0) plane(0, c.cut);
    int32_t status = -1;
    const int32_t n = run(c.length, 0, status);
    ASSERT_EQ(status, 0) << c.cut;
    const Grid810Record& r = grid810store.records.at(0);
    EXPECT_EQ(r.elems[0], c.alongx) << c.cut;
    EXPECT_EQ(n, r.elems[0] * r.elems[1] * r.elems[2]);
    EXPECT_NEAR(checkgrid(r.elems[0], r.elems[1], r.elems[2]), 240.0, 1e-2) << c.cut;
  }
}

TEST_F(Pattern810, RefusalsGenerateNothing) {
  struct Case {
    const char* what;
    int32_t status;
  };
  auto setup = [](int32_t k) {
    box(10, 10, 10);
    switch (k) {
      case 0: plane(0, 0.05f); break;                      // within 1 % of the lower face
      case 1: addrow(macrostruct, 9, 80, {1, 2, 3, 4, 5, 6, 7, 8}); break;
      case 2: addrow(macrostruct, 9, 30, {1, 2, 3}); macrostruct.editrow(2)[3] = 7; break;
      case 3: plane(0, 12); break;                         // outside the box
      case 4: plane(2, 5, 0, 400); macrostruct.editcoord(macrostruct.nodecount)[2] = 6; break;
      case 5: macrostruct.editrow(1)[1] = 40; break;           // no box
      default: break;
    }
  };
  const Case cases[] = {{"short segment", 63788}, {"two boxes", 63781}, {"other type", 63782},
                        {"outside", 63789},       {"not parallel", 63783}, {"no box", 63786}};
  for (int32_t k = 0; k < 6; ++k) {
    setup(k);
    createstruct(1, 8, 1, 2);
    int32_t status = 0;
    EXPECT_EQ(run(2.5f, 3 * (k == 2), status), 0) << cases[k].what;
    EXPECT_EQ(status, cases[k].status) << cases[k].what;
    EXPECT_EQ(festruct.elemcount, 0) << cases[k].what;
    EXPECT_EQ(festruct.elemcapacity, 1) << cases[k].what;  // the FE structure is untouched
  }
  // The box alone with length 0.04 along 10: more than 200 elements along an axis.
  box(10, 10, 10);
  int32_t status = 0;
  EXPECT_EQ(run(0.04f, 0, status), 0);
  EXPECT_EQ(status, 63787);
}

TEST_F(Pattern810, GroupChoosesTheSurfaces) {
  box(10, 10, 10);
  plane(0, 5, 3);
  plane(1, 5, 4);
  plane(2, 2, 3);
  int32_t status = 0;
  run(5.0f, 3, status);
  ASSERT_EQ(status, 0);
  const Grid810Record& r = grid810store.records.at(0);
  // x cut at 5 (two segments of 5: one element each), y uncut (10: two elements), z cut at
  // 2 and the rest 8 (one and two elements).
  EXPECT_EQ((std::vector<int32_t>{r.elems[0], r.elems[1], r.elems[2]}), (std::vector<int32_t>{2, 2, 3}));
  EXPECT_NEAR(checkgrid(2, 2, 3), 1000.0, 1e-2);
  run(5.0f, 0, status);  // every surface
  EXPECT_EQ(grid810store.records.at(0).elems[1], 2);
  EXPECT_EQ(festruct.elemcount, 2 * 2 * 3);
}

}  // namespace
