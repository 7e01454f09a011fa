/*
 * The tests build small structures in the global tables, run one maintenance function on them and
 * check what became of rows, nodes and the data kept per element. Structures are chosen by number,
 * 1 for macro, 2 for FE and 3 for scratch, and rows and nodes count from 1. In a row, word 0 is
 * the ID, word 1 the type, word 3 the group, and the nodes start at word 4; a node entry may be
 * negative, and renumbering has to keep that sign. The edge scan is tested against its own slower
 * path, so both must change together.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "cpprout/framework/journal.h"
#include "cpprout/commands/release.h"
#include "cpprout/model/coorsys.h"
#include "cpprout/model/heldfiles.h"
#include "cpprout/model/maintenance.h"
#include "modelfixture.h"
#include "support/hookprobe.h"
#include "support/meshfixtures.h"

namespace {

class MaintenanceTest : public ModelTest {
 protected:
  // FE structure: a strip of n unit squares; node IDs 1..2n+2, element IDs 1..n.
  void strip(int32_t type, int32_t n) {
    // The room exceeds the strip on purpose: 2n + 2 nodes are used of 2n + 10, so a test can add
    // further nodes without growing the structure.
    createstruct(n + 10, 8, 2 * n + 10, type);
    meshfixtures::addstrip(structbytype(type), n, [](int32_t) {});
  }
};

TEST_F(MaintenanceTest, ResolveNodeRefsLeavesOrderedIdsAlone) {
  strip(2, 2);
  addnode(festruct, 7, 9, 9, 9);  // a node without element, ID = index
  // All seven IDs equal their positions, so there is nothing to map and the function leaves early.
  // That is why the unused node 7 survives here, while the next test sees an unused node dropped.
  resolvenoderefs(2);
  EXPECT_EQ(festruct.nodecount, 7);
  EXPECT_EQ(festruct.row(2)[6], 6);
}

TEST_F(MaintenanceTest, ResolveNodeRefsMapsIdsKeepsSignsAndDropsUnusedNodes) {
  createstruct(10, 8, 10, 2);
  // The nodes stand at positions 1 to 4 with IDs 30, 10, 99 and 20. Dropping 99 moves 20 to
  // position 3, so the row 10, -20, 30 becomes 2, -3, 1.
  addnode(festruct, 30, 3, 0, 0);
  addnode(festruct, 10, 1, 0, 0);
  addnode(festruct, 99, 9, 9, 9);  // unused
  addnode(festruct, 20, 2, 0, 0);
  addrow(festruct, 1, 30, {10, -20, 30});
  resolvenoderefs(2);
  ASSERT_EQ(festruct.nodecount, 3);
  EXPECT_EQ(festruct.nodeids[3], 20);
  EXPECT_EQ(festruct.row(1)[4], 2);
  EXPECT_EQ(festruct.row(1)[5], -3);
  EXPECT_EQ(festruct.row(1)[6], 1);
  // Following the new entry to its coordinate shows that IDs and coordinates moved together: x = 1
  // belongs to the node that had ID 10.
  EXPECT_EQ(festruct.coord(festruct.row(1)[4])[0], 1.0f);
}

TEST_F(MaintenanceTest, ResolveNodeRefsReleasesAStructureWithMissingNodes) {
  createstruct(10, 8, 10, 2);
  addnode(festruct, 5, 0, 0, 0);
  addnode(festruct, 6, 1, 0, 0);
  addrow(festruct, 1, 30, {5, 6, 77});
  addrow(festruct, 2, 30, {77, 6, 5});
  // Both rows name node 77, which does not exist. An entry without a position can not be kept, so
  // the structure is released with its rows.
  resolvenoderefs(2);
  EXPECT_FALSE(festruct.hasrows());
  EXPECT_EQ(festruct.elemcount, 0);
}

TEST_F(MaintenanceTest, DeleteMarked) {
  strip(2, 3);
  for (int32_t i = 1; i <= 3; ++i) festruct.elemselect[i] = 1;
  deletemarked(2, 0);
  EXPECT_FALSE(festruct.hasrows()) << "every element selected, group 0: released";

  // Deleting the middle square keeps every node; deleting the last drops two.
  strip(2, 3);
  // The colour marks the third element, so its arrival at position 2 shows that per-element data
  // closes the gap along with the row.
  festruct.elemcolor[3] = 33;
  festruct.elemselect[2] = 1;
  deletemarked(2, 0);
  EXPECT_EQ(festruct.elemcount, 2);
  // Squares 1 and 3 use nodes 1 to 4 and 5 to 8 between them, so no node becomes free.
  EXPECT_EQ(festruct.nodecount, 8);
  EXPECT_EQ(festruct.row(2)[0], 3);
  EXPECT_EQ(festruct.elemcolor[2], 33);
  // The marks are cleared after deleting. Otherwise the mark on position 2 would now belong to the
  // element that moved there, and a second call would delete it.
  EXPECT_EQ(festruct.elemselect[1] + festruct.elemselect[2], 0);
  // Position 2 now holds the element with ID 3. Without it just the four nodes of the first square
  // are in use.
  festruct.elemselect[2] = 1;
  deletemarked(2, 0);
  EXPECT_EQ(festruct.nodecount, 4);

  // With a group the left-over nodes become point elements of that group.
  strip(2, 2);
  festruct.elemselect[2] = 1;
  deletemarked(2, 5);
  // One square stays and its two unshared neighbours, nodes 5 and 6, each get a point element,
  // which makes three. No node is lost, so the count stays at 6.
  ASSERT_EQ(festruct.elemcount, 3);
  EXPECT_EQ(festruct.nodecount, 6);
  for (int32_t i = 2; i <= 3; ++i) {
    EXPECT_EQ(festruct.row(i)[1], 1);
    EXPECT_EQ(festruct.row(i)[3], 5);
    EXPECT_EQ(festruct.row(i)[0], i);  // largest remaining ID + 1, + 2
  }
  EXPECT_EQ(festruct.row(2)[4], 5);
  EXPECT_EQ(festruct.row(3)[4], 6);
}

TEST_F(MaintenanceTest, PurgeDeletesInTheGivenStructure) {
  strip(2, 3);
  strip(1, 3);
  // An ID of 0 is what makes an element invalid for the purge.
  festruct.editrow(2)[0] = 0;
  // The current structure is made a different one from the argument, so a purge that worked on the
  // current structure would be caught.
  currentstructtype = kMacroStruct;
  currentstruct = &macrostruct;
  EXPECT_EQ(purgeinvalidelems(2), 1);
  EXPECT_EQ(festruct.elemcount, 2);
  EXPECT_EQ(macrostruct.elemcount, 3) << "the current structure is not touched";
  // A second run finds nothing and returns 0, so calling it again does no harm.
  EXPECT_EQ(purgeinvalidelems(2), 0);
}

TEST_F(MaintenanceTest, SortElementsKeepsPerRowData) {
  strip(1, 3);
  // Colour, layer and division record are all computed from the ID, so after sorting each can be
  // checked against the ID in its own row, wherever the row went.
  int32_t ids[3] = {30, 10, 20};
  for (int32_t i = 1; i <= 3; ++i) {
    macrostruct.editrow(i)[0] = ids[i - 1];
    macrostruct.elemcolor[i] = ids[i - 1] + 1;
    macrostruct.elemlayer[i] = ids[i - 1] + 2;
    macrostruct.subdivrecord(i)[0] = ids[i - 1];
  }
  // Element sets hold IDs and not positions, so sorting must leave them as they are, including the
  // zeros at the end.
  macrostruct.elemsets[0] = {20, 30, 0, 0};
  sortelemsbyid(1);
  for (int32_t i = 1; i <= 3; ++i) {
    const int32_t id = macrostruct.row(i)[0];
    EXPECT_EQ(id, 10 * i);
    EXPECT_EQ(macrostruct.elemcolor[i], id + 1);
    EXPECT_EQ(macrostruct.elemlayer[i], id + 2);
    EXPECT_EQ(macrostruct.subdivrecord(i)[0], id);
  }
  // ID 10 was given to the second square, whose first node is 3. Finding 3 in row 1 shows that the
  // node entries came along with the ID.
  EXPECT_EQ(macrostruct.row(1)[4], 3) << "the rows moved whole";
  EXPECT_EQ(macrostruct.elemsets[0], (std::vector<int32_t>{20, 30, 0, 0}));
}

TEST_F(MaintenanceTest, SortNodesRenumbersTheRows) {
  createstruct(10, 8, 10, 2);
  addnode(festruct, 3, 3, 0, 0);
  addnode(festruct, 1, 1, 0, 0);
  addnode(festruct, 2, 2, 0, 0);
  // The entries are positions, not IDs: 1, -2, 3 mean the nodes with IDs 3, 1 and 2. After
  // sorting, these nodes stand at 3, 1 and 2, so the row becomes 3, -1, 2.
  addrow(festruct, 1, 30, {1, -2, 3});
  sortnodesbyid(2);
  EXPECT_EQ(festruct.nodeids[1], 1);
  EXPECT_EQ(festruct.coord(1)[0], 1.0f);
  EXPECT_EQ(festruct.row(1)[4], 3);
  EXPECT_EQ(festruct.row(1)[5], -1);
  EXPECT_EQ(festruct.row(1)[6], 2);
  // Each entry still points at the same point.
  EXPECT_EQ(festruct.coord(festruct.row(1)[4])[0], 3.0f);
}

TEST_F(MaintenanceTest, CollapseQuadrilateralsAndTriangles) {
  // Node 0 is unused, so six triples hold nodes 1 to 5.
  std::vector<float> coords(3 * 6, 0);
  auto put = [&](int n, float x, float y) {
    coords[3 * n] = x;
    coords[3 * n + 1] = y;
  };
  put(1, 0, 0);
  put(2, 1, 0);
  put(3, 1, 1);
  put(4, 1.001f, 1);  // 3-4 short
  put(5, 0, 0.001f);  // 5 near 1
  // A result of 1 means the row was refused and must come back unchanged. A result of 0 covers
  // both a collapsed row and one that had no short edge.
  struct Case {
    std::vector<int32_t> in;
    int32_t result;
    std::vector<int32_t> out;
  };
  const std::vector<Case> quads = {
      {{1, 40, 0, 0, 1, 2, 3, 4}, 0, {1, 40, 0, 0, 1, 2, 3, 4}},   // 3-4 is 0.001: not below
      {{1, 40, 0, 0, 1, 3, 4, 2}, 0, {1, 30, 0, 0, 4, 2, 1, 0}},   // edge 2-3 short
      {{1, 40, 0, 0, 1, 2, 5, 1}, 0, {1, 20, 0, 0, 1, 2, 0, 0}},   // 3-4 and 4-1: line 4-2
      {{1, 40, 0, 0, 5, 1, 5, 3}, 0, {1, 20, 0, 0, 1, 3, 0, 0}},   // 1-2 and 2-3: line 2-4
      {{1, 40, 0, 0, 2, 3, 4, 4}, 1, {1, 40, 0, 0, 2, 3, 4, 4}},   // 2-3 and 3-4: refused
      {{1, 40, 0, 0, 3, 4, 1, 5}, 1, {1, 40, 0, 0, 3, 4, 1, 5}},   // 1-2 and 3-4: opposite
  };
  for (const Case& c : quads) {
    std::vector<int32_t> row = c.in;
    // Only the first case starts with node 1 and ends with node 4. It gets the tolerance 0.0005,
    // so its edge of about 0.001 counts as long enough; with 0.01 in the other cases the same edge
    // is short.
    const float tol = c.in[7] == 4 && c.in[4] == 1 ? 0.0005f : 0.01f;
    EXPECT_EQ(collapsequad(row.data(), coords.data(), tol), c.result);
    EXPECT_EQ(row, c.out);
  }
  // Types follow the number of corners left: 40 for four, 30 for three, 20 for two. Here nodes 3
  // and 4 merge, the middle corner 3 is kept and the freed place is set to 0.
  std::vector<int32_t> tri = {1, 30, 0, 0, 2, 3, 4, 0};
  EXPECT_EQ(collapsetriangle(tri.data(), coords.data(), 0.01f), 0);
  EXPECT_EQ(tri, (std::vector<int32_t>{1, 20, 0, 0, 2, 3, 0, 0}));
  // Now the first edge, 1 to 5, is the short one. Again the middle corner survives, so the line
  // runs from 5 to 3.
  std::vector<int32_t> tri2 = {1, 30, 0, 0, 1, 5, 3, 0};
  EXPECT_EQ(collapsetriangle(tri2.data(), coords.data(), 0.01f), 0);
  EXPECT_EQ(tri2, (std::vector<int32_t>{1, 20, 0, 0, 5, 3, 0, 0}));
  std::vector<int32_t> fine = {1, 30, 0, 0, 1, 2, 3, 0};
  EXPECT_EQ(collapsetriangle(fine.data(), coords.data(), 0.01f), 0);
  EXPECT_EQ(fine[1], 30);
}

TEST_F(MaintenanceTest, ScanEdgeLengths) {
  strip(2, 3);
  // Node 8 moves from y = 1 to y = 2, which gives the third square an edge of length 2 while the
  // shortest edge stays 1.
  festruct.editcoord(8)[0] = 3.0f;  // element 3 stretched: edge 4-8 of length 2
  festruct.editcoord(8)[1] = 2.0f;
  std::vector<int32_t*> rows(4, nullptr);
  for (int32_t i = 1; i <= 3; ++i) rows[i] = festruct.editrow(i);
  // The flags start at 9, so a 0 afterwards was written by the scan and is not left over.
  std::vector<int32_t> flags(4, 9);
  EdgeLengthScan scan{.rows = rows.data(), .rowwidth = 8, .count = 3,
                      .coords = festruct.coords.data(), .nodecount = festruct.nodecount,
                      .flags = flags.data()};
  EXPECT_EQ(scanedgelengths(scan), 0);
  EXPECT_FLOAT_EQ(scan.minlen, 1.0f);
  EXPECT_FLOAT_EQ(scan.maxlen, 2.0f);
  // The extent is the larger span of the structure, 3 in x against 2 in y.
  EXPECT_FLOAT_EQ(scan.extent, 3.0f);
  EXPECT_EQ(flags[1], 0);
  // In mode 2 maxlen is an input: edges above 1.5 flag their element. Only the edge of 2
  // qualifies, since the slanted edge of the same square is about 1.41.
  scan.maxlen = 1.5f;
  scan.mode = 2;
  EXPECT_EQ(scanedgelengths(scan), 1);
  EXPECT_EQ(flags[3], 1);
  // Only selected elements are visited with the selection flag.
  std::vector<int32_t> sel = {0, 1, 1, 0};
  scan.selflags = sel.data();
  scan.useselection = 1;
  EXPECT_EQ(scanedgelengths(scan), 0);
}

// Coordinates that are not numbers (a damaged file) are passed over by the corner path as
// by the edge service: a row that meets one last keeps the shortest and longest edge met
// before it (here the first row's 0.01, the third row's 50), also on the same lane.
TEST(ScanEdgeLengthsTest, CornerPathPassesOverNotANumberAsTheEdgeService) {
  constexpr int32_t kWidth = 12;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<float> coords = {0,    0,  0,  //
                                     0,    0,  0,    0.01f, 0, 0,  1, 1, 0,  0, 1, 0,   // 1-4
                                     0,    0,  1,    1,     0, 1,  1, 1, 1,  0, 1, 1,   // 5-8
                                     0,    0,  2,    50,    0, 2,  20, 1, 2,  0, 1, 2};   // 9-12
  const std::vector<std::vector<int32_t>> rows = {{40, 1, 2, 3, 4},
                                                  {80, 1, 2, 3, 4, 5, 6, 7, 8},
                                                  {40, 9, 10, 11, 12},
                                                  {30, 2, 9, 4},
                                                  {40, 5, 6, 7, 8}};
  std::vector<int32_t> block((rows.size() + 1) * kWidth, 0);
  for (size_t e = 0; e < rows.size(); ++e) {
    int32_t* r = block.data() + (e + 1) * kWidth;
    // The block is laid out like a structure: an empty row 0, then ID, type and the nodes from
    // word 4. As k starts at 1, the first node lands in r[3 + 1].
    r[0] = static_cast<int32_t>(e + 1);
    r[1] = rows[e][0];
    for (size_t k = 1; k < rows[e].size(); ++k) r[3 + k] = rows[e][k];
  }
  // The NaN is tried in x, y and z in turn, because a comparison handled correctly in one axis
  // says nothing about the other two.
  for (int a = 0; a < 3; ++a) {
    SCOPED_TRACE(testing::Message() << "axis " << a);
    std::vector<float> c = coords;
    c[3 * 5 + a] = nan;  // node 5: the last row's first corner
    EdgeLengthScan fast{.block = block.data(), .rowwidth = kWidth,
                        .count = static_cast<int32_t>(rows.size()), .coords = c.data(),
                        .nodecount = 12};
    // The copy reads the same rows and coordinates. Setting generic alone switches the path, so a
    // difference in the results comes from the path.
    EdgeLengthScan generic = fast;
    generic.generic = 1;
    EXPECT_EQ(scanedgelengths(fast), scanedgelengths(generic));
    EXPECT_EQ(fast.minlen, generic.minlen);
    EXPECT_EQ(fast.maxlen, generic.maxlen);
    EXPECT_EQ(fast.extent, generic.extent);
    // Agreement between the paths would not be enough, as both could be wrong. The edge from node
    // 1 to 2 is 0.01 long and the one from 9 to 10 is 50, and both must survive the NaN met later.
    EXPECT_FLOAT_EQ(fast.minlen, 0.01f);
    EXPECT_FLOAT_EQ(fast.maxlen, 50.0f);
  }
}

// The quadrilateral and hexahedron rows are measured from their corners without the edge
// service: every mode must give what the service gives, on clean rows (one pass) and on
// rows with null, negative, out-of-range and coincident node numbers (tiny edges flagged).
TEST(ScanEdgeLengthsTest, CornerPathMatchesTheEdgeService) {
  constexpr int32_t kNodes = 40;
  std::vector<float> coords(3 * (kNodes + 1), 0.0f);
  // The seed is fixed, so every run builds the same rows and a failure can be repeated. The
  // unsigned product wraps without harm, and the shift by 8 discards the low bits, which are the
  // least random in such a generator.
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t range) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % range;
  };
  for (int32_t n = 1; n <= kNodes; ++n)
    for (int a = 0; a < 3; ++a) coords[3 * n + a] = static_cast<float>(next(1000)) / 7.0f - 50;
  // Nodes 39 and 40 sit on nodes 1 and 2 (the second within a hair): rows using both of
  // a pair have a tiny edge.
  for (int a = 0; a < 3; ++a) {
    // The clean rows draw nodes from 1 to 38 and so never meet these twins. Rows with tiny edges
    // arise only where degenerate entries are asked for.
    coords[3 * 39 + a] = coords[3 + a];
    coords[3 * 40 + a] = coords[6 + a] + (a == 0 ? 1e-6f : 0.0f);
  }
  struct Case {
    int32_t rowwidth;
    bool degenerate;  // entries from -3 to kNodes + 3 instead of distinct valid nodes
  };
  const Case cases[] = {{8, false}, {12, false}, {20, false}, {44, false},
                        {8, true},  {12, true},  {20, true},  {44, true}};
  const int32_t types[] = {40, 80, 30, 60, 42};
  for (const Case& c : cases) {
    constexpr int32_t kRows = 400;
    std::vector<int32_t> block(static_cast<size_t>(kRows + 1) * c.rowwidth, 0);
    std::vector<const int32_t*> rows(kRows + 1, nullptr);
    std::vector<int32_t> sel(kRows + 1, 0);
    for (int32_t i = 1; i <= kRows; ++i) {
      int32_t* row = block.data() + static_cast<size_t>(i) * c.rowwidth;
      rows[i] = row;
      row[0] = i;
      // Remainders 0 to 4 go through the type list, and the others get 40 or 80 again, so the
      // types with a corner path of their own come up more often.
      row[1] = i % 7 < 5 ? types[i % 7] : (i % 2 ? 40 : 80);
      for (int32_t w = 4; w < c.rowwidth; ++w) {
        const int32_t n = static_cast<int32_t>(next(kNodes - 2)) + 1;
        // A degenerate entry is 0 to 46 less 3, so it runs from -3 to 43 and covers null, negative
        // and too large numbers. In a clean row the first eight entries are consecutive values
        // modulo 38, which keeps them distinct; later ones are random.
        row[w] = c.degenerate ? static_cast<int32_t>(next(kNodes + 7)) - 3
                              : (w - 4 < 8 ? (i * 8 + w) % (kNodes - 2) + 1 : n);
        if (next(4) == 0) row[w] = -row[w];
      }
      if (c.degenerate && i % 5 == 0 && c.rowwidth >= 8) {
        // Either draw gives a tiny edge: with 1 in the second place the edge 39-1 joins coincident
        // nodes, with 40 it is the edge 40-2.
        row[4] = 39;
        row[5] = next(2) ? 1 : 40;
        row[6] = 2;
      }
      // The marks are -1, 0 or 1, so the two paths must also agree on how a negative mark is
      // treated.
      sel[i] = static_cast<int32_t>(next(3)) - 1;
    }
    for (int32_t useselection = 0; useselection <= 1; ++useselection)
      for (int32_t mode = 0; mode <= 2; ++mode) {
        SCOPED_TRACE(testing::Message() << "rowwidth " << c.rowwidth << " degenerate "
                                        << c.degenerate << " selection " << useselection
                                        << " mode " << mode);
        // Both flag arrays start at 7, so entries that the scan leaves alone are compared as well
        // and a stray write shows.
        std::vector<int32_t> fastflags(kRows + 1, 7), genericflags(kRows + 1, 7);
        // The fast scan reads the rows as one block, the reference through row pointers.
        EdgeLengthScan fast{.block = block.data(), .rowwidth = c.rowwidth, .count = kRows,
                            .coords = coords.data(), .nodecount = kNodes, .mode = mode,
                            .selflags = sel.data(), .useselection = useselection,
                            .flags = fastflags.data(), .minlen = 20.0f, .maxlen = 60.0f};
        // The copy is made before either scan runs, because minlen and maxlen carry the limits in
        // and the measured lengths out.
        EdgeLengthScan generic = fast;
        generic.block = nullptr;
        generic.rows = rows.data();
        generic.flags = genericflags.data();
        generic.generic = 1;
        const int32_t flagged = scanedgelengths(fast);
        EXPECT_EQ(flagged, scanedgelengths(generic));
        EXPECT_EQ(fast.minlen, generic.minlen);
        EXPECT_EQ(fast.maxlen, generic.maxlen);
        EXPECT_EQ(fast.extent, generic.extent);
        EXPECT_EQ(fastflags, genericflags);
        // The cases reach both outcomes: clean meshes measure without flags, degenerate
        // ones flag their tiny edges (a diagonal between coincident nodes still counts).
        if (mode == 0) {
          EXPECT_EQ(flagged > 0, c.degenerate);
          EXPECT_EQ(fast.minlen > 0, !c.degenerate);
          EXPECT_LT(fast.minlen, fast.maxlen);
        } else {
          EXPECT_GT(flagged, 0);
        }
        // Row by row, the extent, and which edges count before a tiny one ends the row,
        // show in the result.
        for (int32_t i = 1; i <= kRows; ++i) {
          // Flags are numbered from 1 like the rows, so a single row needs two entries and its
          // result is in the second.
          int32_t fastflag[2] = {7, 7}, genericflag[2] = {7, 7};
          EdgeLengthScan one = fast;
          one.rows = rows.data() + i - 1;
          one.count = 1;
          one.selflags = sel.data() + i - 1;
          one.flags = fastflag;
          // The copied scan may already hold lengths measured over the whole mesh, so the limits
          // are put back to their starting values.
          one.minlen = 20.0f;
          one.maxlen = 60.0f;
          EdgeLengthScan reference = one;
          reference.flags = genericflag;
          reference.generic = 1;
          const int32_t got = scanedgelengths(one), want = scanedgelengths(reference);
          if (got != want || one.minlen != reference.minlen || one.maxlen != reference.maxlen ||
              one.extent != reference.extent || fastflag[1] != genericflag[1]) {
            ADD_FAILURE() << "row " << i << " type " << rows[i][1] << ": flagged " << got
                          << "/" << want << " min " << one.minlen << "/" << reference.minlen
                          << " max " << one.maxlen << "/" << reference.maxlen << " extent "
                          << one.extent << "/" << reference.extent;
            // One differing row is enough for each combination of settings; going on could print
            // hundreds of messages with the same cause.
            break;
          }
        }
      }
  }
}

TEST_F(MaintenanceTest, ElementIdsToIndices) {
  strip(2, 3);
  festruct.editrow(1)[0] = 50;
  festruct.editrow(2)[0] = 40;
  festruct.editrow(3)[0] = 60;
  // The positions come from the IDs 50, 40 and 60: 60 becomes 3 and 50 becomes 1. A 0 stays 0,
  // while the unknown 41 becomes -1, so an empty entry and a missing element remain distinct.
  int32_t list[4] = {60, 0, 41, 50};
  EXPECT_EQ(elemidstoindices(2, list, 4), 4);
  EXPECT_EQ(std::vector<int32_t>(list, list + 4), (std::vector<int32_t>{3, 0, -1, 1}));
}

TEST_F(MaintenanceTest, RequireSelectionCountsTheCurrentStructure) {
  strip(1, 3);
  macrostruct.elemselect[2] = 1;
  EXPECT_EQ(requireselection(0), 1);
  // Both the pointer and the type number are switched, since they describe the same choice and
  // must agree. The mark in the macro structure then no longer counts.
  currentstruct = &festruct;
  currentstructtype = kFeStruct;
  EXPECT_EQ(requireselection(0), 0);
}

TEST_F(MaintenanceTest, DropMacroDivisionsRefillsSelectedRecords) {
  strip(1, 2);
  // Giving the second element type 30 makes the refill choose different values for the two
  // records: word 14 becomes 4000 for the first and 13400 for the second.
  macrostruct.editrow(2)[1] = 30;
  for (int32_t i = 1; i <= 2; ++i) {
    macrostruct.subdivrecord(i)[0] = i;
    macrostruct.subdivrecord(i)[5] = 77;
    macrostruct.elemselect[i] = 1;
  }
  // Dropping divisions has to change the content number, because a file saved before no longer
  // holds the same structure.
  const uint64_t before = structcontent(3);
  dropmacrodivis();
  EXPECT_EQ(macrostruct.subdivrecord(1)[5], 0);
  EXPECT_EQ(macrostruct.subdivrecord(1)[14], 4000);
  EXPECT_EQ(macrostruct.subdivrecord(2)[14], 13400);
  EXPECT_EQ(macrostruct.subdivrecord(2)[0], 2);
  EXPECT_NE(structcontent(3), before);
}

TEST_F(MaintenanceTest, DeleteAllDuringPlaybackReleasesEverythingAndJournalsNothing) {
  strip(1, 2);
  strip(2, 2);
  strip(3, 2);
  std::vector<std::string> journal;
  standin(modelhooks.journalline) = [&](int32_t code, const JournalFields&) {
    journal.push_back(std::to_string(code));
  };
  journalstate = JournalState::stepping;
  loescheall(nullptr, 0);
  EXPECT_FALSE(macrostruct.hasrows());
  EXPECT_FALSE(festruct.hasrows());
  EXPECT_FALSE(scratchstruct.hasrows());
  EXPECT_TRUE(journal.empty());
  // By now all three structures are released, so deleting the last elements also has to cope with
  // having none.
  loeschelast(nullptr, 0);
  EXPECT_TRUE(journal.empty());
}

}  // namespace

namespace {

TEST_F(MaintenanceTest, FreeAllLeavesNoDataAndNoCoordinateSystems) {
  strip(2, 3);
  strip(1, 2);
  const float pts[] = {0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0};  // 1-based points 1..3
  // The status starts at 1, so a 0 afterwards must have been set by the call.
  int32_t status = 1;
  sysfrom3points(pts, 7, 1, status);
  ASSERT_EQ(status, 0);
  // The system has to exist before freeall, or the -1 at the end, which means no slot, would prove
  // nothing.
  ASSERT_GE(coorsysslot(7), 0);

  freeall(0);
  EXPECT_EQ(festruct.elemcount, 0);
  EXPECT_EQ(macrostruct.elemcount, 0);
  EXPECT_FALSE(festruct.hasrows());
  EXPECT_EQ(coorsysslot(7), -1);
}

}  // namespace
