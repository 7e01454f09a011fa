// Load areas of surface loads on the FE structure: which quadrilaterals a plane area takes
// (limits on node rows, limits refused, elements off the plane), the curved areas with their
// angle check, the parallel-edge filter, picked rectangles and polygons, node compaction
// and the ID lookup.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "cpprout/framework/messages.h"
#include "cpprout/loads/loadareas.h"
#include "loads/loadsfixture.h"

namespace {

class LoadAreas : public LoadsTest {
 protected:
  // nx x ny unit quadrilaterals in the plane z = 0, node (i, j) at position 1 + i + (nx + 1) j
  // with ID 1000 + position; extra elements may follow.
  void plate(int32_t nx, int32_t ny, int32_t extra = 2) {
    createstruct(nx * ny + extra + 5, 12, (nx + 1) * (ny + 1) + 10, 2);
    currentstruct = &festruct;
    currentstructtype = kFeStruct;
    StructureContainer& s = festruct;
    for (int32_t j = 0; j <= ny; ++j)
      for (int32_t i = 0; i <= nx; ++i) addnode(s, 1001 + i + (nx + 1) * j, float(i), float(j), 0.0f);
    for (int32_t j = 0; j < ny; ++j)
      for (int32_t i = 0; i < nx; ++i) {
        const int32_t a = 1 + i + (nx + 1) * j;
        addrow(s, 100 + s.elemcount + 1, 40, {a, a + 1, a + nx + 2, a + nx + 1});
      }
    s.elemselect.assign(static_cast<size_t>(s.elemcapacity) + 1, 1);
  }
  static std::vector<int32_t> ids(const LoadArea& a) {
    std::vector<int32_t> out;
    for (int32_t k = 0; k < a.rows.count; ++k) out.push_back(a.rows.row(k)[2]);
    return out;
  }
  // The text of id in the message window (which shows a text from behind its stars).
  static bool shown(int32_t id) {
    const std::string text = loadtext(id);
    return messagewindowtext().find(text.substr(text.find_first_not_of("* "))) != std::string::npos;
  }
};

TEST_F(LoadAreas, PlaneAreaTakesTheElementsItCovers) {
  plate(4, 2);
  const int32_t sys[3] = {1, 5, 11};  // (0,0), (4,0), (0,2)
  struct Case {
    const char* name;
    float limits[4];
    int32_t kind;
    std::vector<int32_t> elements;
  };
  const Case cases[] = {
      {"all, relative", {0, 1, 0, 1}, 1, {101, 102, 103, 104, 105, 106, 107, 108}},
      {"right limit on the node row x = 2", {0, 2, 0, 2}, 0, {101, 102, 105, 106}},
      {"inside one element", {0.2f, 0.4f, 0.2f, 0.4f}, 0, {101}},
      {"upper row only, relative up to 1.01", {0, 1.01f, 0.5f, 1.01f}, 1, {105, 106, 107, 108}},
  };
  for (const Case& c : cases) {
    const LoadArea a = planeloadarea(sys, c.limits, c.kind, 12);
    EXPECT_EQ(ids(a), c.elements) << c.name;
    EXPECT_EQ(a.result, static_cast<int32_t>(c.elements.size())) << c.name;
    EXPECT_FLOAT_EQ(a.dx, 4);
    EXPECT_FLOAT_EQ(a.dy, 2);
  }
  resetmessages();
  const float beyond[4] = {0, 1.02f, 0, 1};
  EXPECT_EQ(planeloadarea(sys, beyond, 1, 12).result, -1);
  EXPECT_TRUE(shown(63590));
}

TEST_F(LoadAreas, PlaneAreaTakesTrianglesAndLeavesElementsOffThePlane) {
  plate(2, 1);
  StructureContainer& s = festruct;
  // A quadrilateral raised by 0.1 (more than dx / 50 = 0.04) over the first cell, a triangle.
  const int32_t a = s.nodecount + 1;
  addnode(s, 2001, 0, 0, 0.1f);
  addnode(s, 2002, 1, 0, 0.1f);
  addnode(s, 2003, 1, 1, 0.1f);
  addnode(s, 2004, 0, 1, 0.1f);
  addrow(s, 201, 40, {a, a + 1, a + 2, a + 3});
  addrow(s, 202, 30, {1, 2, 5});
  const int32_t sys[3] = {1, 3, 4};
  const float limits[4] = {0, 1, 0, 1};
  EXPECT_EQ(ids(planeloadarea(sys, limits, 1, 12)), (std::vector<int32_t>{101, 102, 202}));
  // Only the selected elements count.
  s.elemselect[1] = 0;
  EXPECT_EQ(ids(planeloadarea(sys, limits, 1, 12)), (std::vector<int32_t>{102, 202}));
  // Nothing: 63592.
  s.elemselect[4] = 0;
  resetmessages();
  const float outside[4] = {0.1f, 0.4f, 0.1f, 0.4f};
  EXPECT_EQ(planeloadarea(sys, outside, 1, 12).result, 0);
  EXPECT_TRUE(shown(63592));
}

TEST_F(LoadAreas, CurvedAreasCheckTheirAngles) {
  // Cylinder R 5 about the z axis, 0..60 degrees (4 columns), z 0..2; system 3 cylindrical.
  createstruct(20, 12, 40, 2);
  currentstruct = &festruct;
  StructureContainer& s = festruct;
  for (int32_t j = 0; j <= 2; ++j)
    for (int32_t i = 0; i <= 4; ++i) {
      const double t = 3.14159265358979 / 3 * i / 4;
      addnode(s, 1 + i + 5 * j, float(5 * std::cos(t)), float(5 * std::sin(t)), float(j));
    }
  for (int32_t j = 0; j < 2; ++j)
    for (int32_t i = 0; i < 4; ++i) {
      const int32_t a = 1 + i + 5 * j;
      addrow(s, s.elemcount + 1, 40, {a, a + 1, a + 6, a + 5});
    }
  s.elemselect.assign(21, 1);
  definesystem(3, 2);
  const float limits[4] = {0, 1, 0, 1};
  const int32_t sys[3] = {1, 5, 11};
  LoadArea a = cylinderloadarea(sys, 3, limits, 1, 12);
  EXPECT_EQ(a.result, 8);
  EXPECT_NEAR(a.radius, 5, 1e-4);
  EXPECT_EQ(offaxes(a.coords.data(), a.rows, a.tolerance, LoadSurface::cylinder), std::vector<int32_t>(8, 0));
  // Without a coordinate system, or with node 2 beyond 175 degrees.
  resetmessages();
  EXPECT_EQ(cylinderloadarea(sys, 0, limits, 1, 12).result, 0);
  EXPECT_TRUE(shown(63592));
  addnode(s, 99, float(5 * std::cos(178 * 3.14159265358979 / 180)), float(5 * std::sin(178 * 3.14159265358979 / 180)), 0);
  const int32_t wide[3] = {1, s.nodecount, 11};
  resetmessages();
  EXPECT_EQ(cylinderloadarea(wide, 3, limits, 1, 12).result, 0);
  EXPECT_TRUE(shown(63594));
}

TEST_F(LoadAreas, ParallelFilterCompactionAndLookup) {
  plate(2, 1);
  const int32_t sys[3] = {1, 3, 4};
  const float limits[4] = {0, 1, 0, 1};
  LoadArea a = planeloadarea(sys, limits, 1, 12);
  ASSERT_EQ(a.result, 2);
  // Skew the second element's corner 3 (node 6) by a quarter: it no longer follows the axes.
  a.coords[3 * 6] += 0.25f;
  EXPECT_EQ(offaxes(a.coords.data(), a.rows, a.tolerance, LoadSurface::plane), (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(a.rows.row(0)[2], 101);
  // The nodes the first row uses, renumbered.
  const int32_t first[2] = {1, 0};
  std::vector<float> out;
  std::vector<int32_t> newtoold, oldtonew;
  EXPECT_EQ(compactloadnodes(a.rows, first, festruct.coords.data(), festruct.nodecount, out, newtoold, oldtonew), 4);
  EXPECT_EQ(newtoold, (std::vector<int32_t>{0, 1, 2, 4, 5}));
  EXPECT_EQ(oldtonew[5], 4);
  EXPECT_EQ(oldtonew[3], 0);
  EXPECT_EQ(std::vector<int32_t>(a.rows.row(0) + 4, a.rows.row(0) + 8), (std::vector<int32_t>{1, 2, 4, 3}));
  EXPECT_FLOAT_EQ(out[3 * 4], 1);  // node 5 at (1, 1)
  EXPECT_FLOAT_EQ(out[3 * 4 + 1], 1);
  int32_t known[3] = {1003, 1001, 1006};
  EXPECT_EQ(feidstoindices(known, 3), 3);
  EXPECT_EQ(known[0], 3);
  EXPECT_EQ(known[2], 6);
  int32_t unknown[2] = {1002, 77};
  EXPECT_EQ(feidstoindices(unknown, 2), -1);
}

TEST_F(LoadAreas, PickedRectanglesAndPolygons) {
  const float system[9] = {0, 0, 0, 4, 0, 0, 0, 2, 0};
  const float picked[6] = {3, 1.5f, 0, 1, 0.5f, 0};
  float limits[4];
  ASSERT_EQ(pickedrectangleplane(system, picked, limits), 1);
  EXPECT_FLOAT_EQ(limits[0], 0.25f);
  EXPECT_FLOAT_EQ(limits[1], 0.75f);
  EXPECT_FLOAT_EQ(limits[2], 0.25f);
  EXPECT_FLOAT_EQ(limits[3], 0.75f);
  const float far[6] = {5, 1, 0, 1, 1, 0};
  resetmessages();
  EXPECT_EQ(pickedrectangleplane(system, far, limits), 0);
  EXPECT_TRUE(shown(63597));
  // The same square picked both ways round; an L shape.
  const float ccw[12] = {1, 0.5f, 0, 3, 0.5f, 0, 3, 1.5f, 0, 1, 1.5f, 0};
  const float cw[12] = {1, 0.5f, 0, 1, 1.5f, 0, 3, 1.5f, 0, 3, 0.5f, 0};
  float a[20], b[20];
  EXPECT_EQ(pickedpolygonplane(system, ccw, 4, a), 5);
  EXPECT_EQ(pickedpolygonplane(system, cw, 4, b), 5);
  // The reversed polygon starts at the last pick; both run counter-clockwise.
  EXPECT_FLOAT_EQ(a[2], 0.75f);
  EXPECT_FLOAT_EQ(b[2], 0.75f);
  const float lshape[18] = {0, 0, 0, 4, 0, 0, 4, 1, 0, 2, 1, 0, 2, 2, 0, 0, 2, 0};
  resetmessages();
  EXPECT_EQ(pickedpolygonplane(system, lshape, 6, a), -1);
  EXPECT_TRUE(shown(63598));
  const float outside[9] = {0, 0, 0, 5, 0, 0, 4, 2, 0};
  EXPECT_EQ(pickedpolygonplane(system, outside, 3, a), -2);
}

}  // namespace
