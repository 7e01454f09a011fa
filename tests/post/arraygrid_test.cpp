// The kernels behind the ArrayPlot page: the node grid of a patch of quadrilaterals, the
// chain of picked nodes, the row and column flags of an indices text, the 3D picture in the
// scratch structure and the layout rules of the 2D chart.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"
#include "cpprout/post/arraychart.h"
#include "cpprout/post/arraygrid.h"
#include "cpprout/post/arrayview.h"

namespace {

// A patch of nx x ny unit quadrilaterals in the x-y plane: node (i, j) = 1 + j (nx + 1) + i.
struct Patch {
  int32_t nx, ny;
  std::vector<float> coords;
  std::vector<GridQuad> quads;
  Patch(int32_t x, int32_t y) : nx(x), ny(y), coords(3 * static_cast<size_t>((x + 1) * (y + 1) + 1), 0.0f) {
    for (int32_t j = 0; j <= ny; ++j)
      for (int32_t i = 0; i <= nx; ++i) {
        coords[3 * static_cast<size_t>(node(i, j))] = static_cast<float>(i);
        coords[3 * static_cast<size_t>(node(i, j)) + 1] = static_cast<float>(j);
      }
    for (int32_t j = 0; j < ny; ++j)
      for (int32_t i = 0; i < nx; ++i) quads.push_back({node(i, j), node(i + 1, j), node(i + 1, j + 1), node(i, j + 1)});
  }
  int32_t node(int32_t i, int32_t j) const { return 1 + j * (nx + 1) + i; }
  int32_t nodecount() const { return (nx + 1) * (ny + 1); }
};

std::vector<int32_t> grid(Patch& p, int32_t c1, int32_t c2, int32_t& columns, int32_t& rows) {
  std::vector<int32_t> use;
  std::array<int32_t, 4> histogram{};
  EXPECT_TRUE(patchusecounts(p.quads, p.nodecount(), use, histogram));
  orientpatch(p.coords.data(), p.quads, use, c1, c2);
  return quadgridrows(p.coords.data(), p.quads, histogram, use, c1, c2, columns, rows);
}

// A 3 x 2 patch (4 x 3 nodes): corners at the ends of a long side give 4 columns and 3
// rows, of a short side 3 columns and 4 rows; a quadrilateral turned the other way is
// reversed first.
TEST(ArrayGrid, RowsOfAPatch) {
  Patch p(3, 2);
  int32_t columns = 0, rows = 0;
  std::vector<int32_t> t = grid(p, p.node(0, 0), p.node(3, 0), columns, rows);
  EXPECT_EQ(columns, 4);
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(t, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  Patch q(3, 2);
  std::swap(q.quads[4][1], q.quads[4][3]);
  t = grid(q, q.node(3, 0), q.node(3, 2), columns, rows);
  EXPECT_EQ(columns, 3);
  EXPECT_EQ(rows, 4);
  EXPECT_EQ(t, (std::vector<int32_t>{4, 8, 12, 3, 7, 11, 2, 6, 10, 1, 5, 9}));
}

// Patches that cannot be ordered are refused: two separate patches, a patch with a hole.
TEST(ArrayGrid, RefusedPatches) {
  std::vector<int32_t> use;
  std::array<int32_t, 4> histogram{};
  Patch two(1, 1);
  two.quads.push_back({5, 6, 7, 8});
  EXPECT_FALSE(patchusecounts(two.quads, 8, use, histogram));
  Patch ring(3, 3);
  ring.quads.erase(ring.quads.begin() + 4);  // the middle one
  EXPECT_FALSE(patchusecounts(ring.quads, ring.nodecount(), use, histogram));
  Patch one(1, 1);
  EXPECT_FALSE(patchusecounts(one.quads, 3, use, histogram));  // a node beyond the count
}

// The quadrilaterals of the selected elements: shells, the one node-selected face of
// bodies, and the refusals.
TEST(ArrayGrid, QuadrilateralsOfElements) {
  StructureContainer s;
  s.rowwidth = 12;
  s.elemcapacity = s.elemcount = 1;
  s.rowblock.assign(24, 0);
  s.elemselect = {0, 1};
  s.nodeselect.assign(9, 0);
  int32_t* row = s.editrow(1);
  row[1] = 81;
  for (int32_t k = 0; k < 8; ++k) row[4 + k] = k + 1;
  std::vector<GridQuad> quads;
  EXPECT_EQ(collectpatchquads(s, quads), 0);
  EXPECT_TRUE(quads.empty());  // no face selected: nothing
  for (int32_t n : {5, 6, 7, 8}) s.nodeselect[static_cast<size_t>(n)] = 1;
  EXPECT_EQ(collectpatchquads(s, quads), 0);
  EXPECT_EQ(quads, (std::vector<GridQuad>{{5, 6, 7, 8}}));
  for (int32_t n : {1, 2}) s.nodeselect[static_cast<size_t>(n)] = 1;
  EXPECT_EQ(collectpatchquads(s, quads), 63696);  // two faces
  row[1] = 61;  // a wedge: nodes 1, 2, 5, 4 form a quadrilateral face
  std::fill(s.nodeselect.begin(), s.nodeselect.end(), 0);
  for (int32_t n : {1, 2, 4, 5}) s.nodeselect[static_cast<size_t>(n)] = 1;
  EXPECT_EQ(collectpatchquads(s, quads), 0);
  EXPECT_EQ(quads, (std::vector<GridQuad>{{1, 2, 5, 4}}));
  row[1] = 31;  // a triangle
  EXPECT_EQ(collectpatchquads(s, quads), 63683);
}

// Nodes on a line at x = 5, 9 and 1, picked in that order, chain as 1, 5, 9.
TEST(ArrayGrid, NearestChain) {
  std::vector<float> coords = {0, 0, 0, 5, 0, 0, 9, 0, 0, 1, 0, 0};
  EXPECT_EQ(nearestchain(coords.data(), {1, 2, 3}), (std::vector<int32_t>{3, 1, 2}));
  EXPECT_EQ(nearestchain(coords.data(), {3, 2, 1}), (std::vector<int32_t>{3, 1, 2}));
}

// The indices text: empty, lists and ranges.
TEST(ArrayView, IndexFlags) {
  struct Case {
    int32_t columns, rows;
    const char* text;
    std::vector<int32_t> flags;
  };
  const Case cases[] = {
      {3, 2, "", {1, 1, 1}},
      {2, 5, "2 4", {0, 1, 0, 1, 0}},
      {10, 2, "1 -10 3", {1, 0, 0, 1, 0, 0, 1, 0, 0, 1}},
      {10, 2, "3 -4 5", {0, 0, 1, 1, 0, 0, 0, 0, 0, 0}},
      {10, 2, "7", {0, 0, 0, 0, 0, 0, 1, 0, 0, 0}},
      {4, 2, "0 -99", {1, 1, 1, 1}},
      {4, 2, "9 0", {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<int32_t> flags;
    const int32_t n = arrayindexflags(c.columns, c.rows, c.text, flags);
    EXPECT_EQ(flags, c.flags);
    EXPECT_EQ(n, static_cast<int32_t>(std::count(c.flags.begin(), c.flags.end(), 1)));
  }
}

// The picture of 3 rows x 4 columns: elements and nodes by kind, heights from the range
// and the size defaults.
TEST(ArrayView, PictureInTheScratchStructure) {
  ArrayData a{3, 4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10}};
  float range[2] = {};
  struct Case {
    int32_t kind;
    const char* indices;
    int32_t elements;
  };
  const Case cases[] = {{kArrayXYLines, "", 16}, {kArrayXLines, "", 23}, {kArrayXLines, "2", 17}, {kArrayYLines, "", 24}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_TRUE(arrayview3d(a, "", c.kind, c.indices, "", range));
    EXPECT_EQ(scratchstruct.elemcount, c.elements);
    EXPECT_EQ(scratchstruct.nodecount, 22);
  }
  EXPECT_FLOAT_EQ(scratchstruct.coord(11)[0], 1.0f);  // row 0, column 0 at (B, L)
  EXPECT_FLOAT_EQ(scratchstruct.coord(11)[1], 1.0f);
  EXPECT_FLOAT_EQ(scratchstruct.coord(22)[2], 0.7f);
  ASSERT_TRUE(arrayview3d(a, "2 1 0.05", kArrayXYLines, "", "-5 5", range));
  EXPECT_FLOAT_EQ(range[0], -5.0f);
  EXPECT_FLOAT_EQ(range[1], 10.0f);
  EXPECT_FLOAT_EQ(scratchstruct.coord(2)[0], 2.0f);
  EXPECT_FLOAT_EQ(scratchstruct.coord(5)[2], 0.7f);
  ASSERT_TRUE(arrayview3d(a, "0 0 0", kArrayXYLines, "", "0 1", range));  // three characters: ignored
  EXPECT_FLOAT_EQ(range[0], 0.0f);
  EXPECT_FLOAT_EQ(scratchstruct.coord(2)[0], 1.0f);
  const ArrayData flat{2, 2, {3, 3, 3, 3}};
  EXPECT_FALSE(arrayview3d(flat, "", kArraySurface, "", "", range));
  const ArrayData row{1, 4, {1, 2, 3, 4}};
  EXPECT_FALSE(arrayview3d(row, "", kArraySurface, "", "", range));
}

// The vertical grid of the chart by the number of index positions.
TEST(ArrayChart, VerticalGrid) {
  const std::vector<ChartGridEntry> eight = chartgrid(8, 1.4f);
  ASSERT_EQ(eight.size(), 8u);
  for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(eight[static_cast<size_t>(i)].label, i + 1);
  const std::vector<ChartGridEntry> fifteen = chartgrid(15, 1.5f);
  ASSERT_EQ(fifteen.size(), 15u);
  for (int32_t i = 0; i < 15; ++i) EXPECT_EQ(fifteen[static_cast<size_t>(i)].label, i % 2 == 0 ? i + 1 : 0);
  const std::vector<ChartGridEntry> sixty = chartgrid(60, 1.5f);
  ASSERT_EQ(sixty.size(), 13u);  // x 0, then columns 5, 10, ..., 60
  EXPECT_EQ(sixty[1].label, 0);
  EXPECT_EQ(sixty[2].label, 10);
  EXPECT_EQ(sixty.back().label, 60);
  // Long axes are not cut short: every fifth position up to 500.
  const std::vector<ChartGridEntry> long500 = chartgrid(500, 1.5f);
  EXPECT_EQ(long500.size(), 101u);
  EXPECT_EQ(long500.back().label, 500);
  EXPECT_FLOAT_EQ(long500.back().x, 1.5f);
}

TEST(ArrayChart, WidthLabelsAndColours) {
  EXPECT_FLOAT_EQ(chartwidth("3 1 1"), 3.0f);
  EXPECT_FLOAT_EQ(chartwidth("1 1 0.05"), 1.5f);
  EXPECT_FLOAT_EQ(chartwidth("100 1 1"), 1.5f);
  EXPECT_FLOAT_EQ(chartwidth(""), 1.5f);
  EXPECT_EQ(chartlabeldecimals(0, 50), 0);
  EXPECT_EQ(chartlabeldecimals(0, 1), 2);
  EXPECT_EQ(chartlabeldecimals(0, 0.0005f), 6);
  EXPECT_EQ(chartlabeldecimals(-1500.5f, 2), 0);
  EXPECT_EQ(chartcolours({1, 1, 0, 1}, ""), (std::vector<int32_t>{1, 2, 0, 3}));
  EXPECT_EQ(chartcolours({1, 1}, "3 -2"), (std::vector<int32_t>{3, -2}));
  // Patterns beyond the stipple table are taken as the last one.
  EXPECT_EQ(chartcolours({1, 0, 1}, "-20 7"), (std::vector<int32_t>{-9, 0, 7}));
}

}  // namespace
