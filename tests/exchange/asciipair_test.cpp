// The ASCII element and node file pair: writing and reading back, the width line, polygon
// records, the decimals of the node file, isolated nodes, ID ranges, and every refusal
// leaving the structures as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cpprout/exchange/asciipair.h"
#include "cpprout/framework/state.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"
#include "exchangefixture.h"

namespace {

class AsciiPair : public ExchangeTest {
 protected:
  void writetext(const std::string& leaf, const std::string& text) {
    std::ofstream(path(leaf), std::ios::binary) << text;
  }
  // A pair "<base>.efe"/"<base>.efp" from the texts.
  std::string pair(const std::string& base, const std::string& efe, const std::string& efp) {
    writetext(base + ".efe", efe);
    writetext(base + ".efp", efp);
    return path(base);
  }
  // Reads the pair into an empty FE structure as the command does (isolated nodes removed).
  FileResult load(const std::string& name) {
    AsciiReadReport r;
    ReadMesh mesh;
    const FileResult result = readfilepair(name, mesh, r);
    report = r;
    if (result != FileResult::ok) return result;
    settleisolatednodes(mesh, true);
    appendasciimesh(std::move(mesh), AsciiAppend{.target = 2}, settled);
    return result;
  }
  // Element e of the FE structure as ID, type, mech, group and node IDs (sign kept).
  static std::vector<int32_t> element(int32_t e) {
    const StructureContainer& s = festruct;
    const int32_t* r = s.row(e);
    std::vector<int32_t> v(r, r + 4);
    for (int32_t w = 4; w < s.rowwidth && r[w] != 0; ++w) v.push_back(r[w] < 0 ? -s.nodeids[-r[w]] : s.nodeids[r[w]]);
    return v;
  }
  AsciiReadReport report;
  SettleReport settled;
};

const std::string kNodes = "1 0 0 0\n2 1 0 0\n3 1 1 0\n4 0 1 0\n";

// A structure of every kind of record: quadrilaterals, a triangle, a closed polygon, a beam,
// a flagged node; node IDs are not their indices. Written and read back into an empty FE
// structure, it gives the same elements and nodes, and the polygon is written with its
// closing entry, the next element's ID right behind it.
TEST_F(AsciiPair, WrittenPairReadsBackTheSameStructure) {
  createstruct(10, 45, 20, 2);
  StructureContainer& s = festruct;
  for (int32_t n = 1; n <= 7; ++n) addnode(s, 4 + n, 0.5f * n, n % 3 * 1.25f, -0.75f);  // IDs 5..11
  const auto row = [&](int32_t id, int32_t code, int32_t mech, int32_t group, std::initializer_list<int32_t> nodes) {
    const int32_t e = addrow(s, id, code, nodes);
    s.editrow(e)[2] = mech;
    s.editrow(e)[3] = group;
    s.elemselect[e] = 1;
  };
  row(10, 40, 21, 3, {1, 3, 4, 2});  // a convex quadrilateral (1, 2, 3, 4 would cross itself)
  row(11, 105, 0, 3, {1, 2, 3, 1});  // nodes with the IDs 5, 6, 7, closed
  row(12, 30, 11, 4, {-5, 6, 7});
  row(13, 20, 111, 4, {6, 7});
  const std::vector<std::vector<int32_t>> before = {{10, 40, 21, 3, 5, 7, 8, 6}, {11, 105, 0, 3, 5, 6, 7, 5},
                                                    {12, 30, 11, 4, -9, 10, 11}, {13, 20, 111, 4, 10, 11}};
  std::string written, failed;
  ElementKinds leftout;
  ASSERT_EQ(ascii_write(path("pair.efe"), 2, written, failed, leftout), FileResult::ok);
  EXPECT_EQ(written, path("pair.efp"));
  const std::string efe = readfile(path("pair.efe"));
  EXPECT_EQ(efe.substr(0, 72), "      10       40       21        3        5        7        8        6\n");
  EXPECT_NE(efe.find("        5        6        7        5\n      12 "), std::string::npos) << efe;
  EXPECT_NE(efe.find("      12       30       11        4       -9       10       11 \n"), std::string::npos) << efe;

  resetmodelstate();
  ASSERT_EQ(load(path("pair.efp")), FileResult::ok);
  ASSERT_EQ(festruct.elemcount, 4);
  for (int32_t e = 1; e <= 4; ++e) EXPECT_EQ(element(e), before[e - 1]) << e;
  ASSERT_EQ(festruct.nodecount, 7);
  for (int32_t n = 1; n <= 7; ++n) {
    EXPECT_EQ(festruct.nodeids[n], 4 + n);
    EXPECT_FLOAT_EQ(festruct.coord(n)[0], 0.5f * n);
    EXPECT_FLOAT_EQ(festruct.coord(n)[1], n % 3 * 1.25f);
  }
  EXPECT_EQ(capture.count("ASCII file read:  4 elements"), 1);
}

// The width line: a single number gives every record that many values, whatever its type;
// two numbers are element data; a width outside 5..45 is refused.
TEST_F(AsciiPair, FirstLineWidth) {
  struct Case {
    const char* efe;
    FileResult result;
    std::vector<int32_t> first;  // the first element as read
  };
  const Case cases[] = {
      {"12\n1 40 0 0 1 2 3 4 0 0 0 0\n2 30 0 0 2 3 4 0 0 0 0 0\n", FileResult::ok, {1, 40, 0, 0, 1, 2, 3, 4}},
      {"1 40 0 7 1 2 3 4\n", FileResult::ok, {1, 40, 0, 7, 1, 2, 3, 4}},
      {"  8\r\n1 40 0 0 1 2 3 4\n", FileResult::ok, {1, 40, 0, 0, 1, 2, 3, 4}},
      {"1\t40\t0\t7\t1\t2\t3\t4\n", FileResult::ok, {1, 40, 0, 7, 1, 2, 3, 4}},
      {"4\n1 40 0 0 1 2 3 4\n", FileResult::damaged, {}},
      {"46\n1 40 0 0 1 2 3 4\n", FileResult::damaged, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.efe);
    resetmodelstate();
    EXPECT_EQ(load(pair("w", c.efe, kNodes)), c.result);
    if (c.result != FileResult::ok) {
      EXPECT_EQ(report.fault, AsciiFault::badwidth);
      EXPECT_EQ(festruct.elemcount, 0);
      continue;
    }
    ASSERT_GE(festruct.elemcount, 1);
    EXPECT_EQ(element(1), c.first);
  }
  // With width 12 the triangle's record is 12 values long: the second element is read whole.
  resetmodelstate();
  ASSERT_EQ(load(pair("w", cases[0].efe, kNodes)), FileResult::ok);
  EXPECT_EQ(festruct.elemcount, 2);
  EXPECT_EQ(element(2), (std::vector<int32_t>{2, 30, 0, 0, 2, 3, 4}));
}

// Decimals of the node file: 8 below 10, then 7 - floor(log10(largest)), at least 0.
TEST_F(AsciiPair, NodeFileDecimalsFollowTheLargestCoordinate) {
  struct Case {
    float largest;
    const char* line;  // the node line of that coordinate
  };
  const Case cases[] = {
      {9.99f, "        1   9.98999977   0.00000000   0.00000000\n"},
      {99.9f, "        1    99.900002     0.000000     0.000000\n"},
      {50.0f, "        1    50.000000     0.000000     0.000000\n"},
      {-500.0f, "        1   -500.00000      0.00000      0.00000\n"},
      {2.5e7f, "        1     25000000            0            0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.largest);
    resetmodelstate();
    createstruct(5, 8, 5, 2);
    addnode(festruct, 1, c.largest, 0, 0);
    addrow(festruct, 1, 1, {1});
    festruct.elemselect[1] = 1;
    std::string written, failed;
    ElementKinds leftout;
    ASSERT_EQ(ascii_write(path("d"), 2, written, failed, leftout), FileResult::ok);
    EXPECT_EQ(readfile(path("d.efp")), c.line);
  }
}

// Every refusal names its cause and leaves the FE structure as it was; the mesh holds
// nothing afterwards.
TEST_F(AsciiPair, DamagedPairsChangeNothing) {
  struct Case {
    const char* what;
    const char* efe;
    const char* efp;
    FileResult result;
    AsciiFault fault;
    int32_t value, element, node;
    int32_t line = 0;  // nonumber: the line and the word
    const char* word = "";
  };
  const Case cases[] = {
      {"unknown type", "1 40 0 0 1 2 3 4\n2 99 0 0 1 2 3 4\n", kNodes.c_str(), FileResult::damaged, AsciiFault::badtype, 99, 2, 0},
      {"record cut short", "1 40 0 0 1 2 3\n", kNodes.c_str(), FileResult::damaged, AsciiFault::incomplete, 0, 1, 0},
      {"word in a record", "1 40 0 0 1 2 x 4\n", kNodes.c_str(), FileResult::damaged, AsciiFault::nonumber, 0, 0, 0, 1, "x"},
      {"text behind a node entry", "1 40 0 0 1 2 3 4\n2 40 0 0\n 1 2 3x 4\n", kNodes.c_str(), FileResult::damaged,
       AsciiFault::nonumber, 0, 0, 0, 3, "3x"},
      {"an ID beyond int32", "1 40 0 0 1 2 3 4\n4294967297 40 0 0 1 2 3 4\n", kNodes.c_str(), FileResult::damaged,
       AsciiFault::nonumber, 0, 0, 0, 2, "4294967297"},
      {"an ID alone at the end", "1 40 0 0 1 2 3 4\n2\n", kNodes.c_str(), FileResult::damaged, AsciiFault::incomplete, 0, 2, 0},
      {"coordinate with text behind it", "1 40 0 0 1 2 3 4\n", "1 0 0 0\n2 1,5 0 0\n", FileResult::damaged,
       AsciiFault::nonumber, 0, 0, 0, 2, "1,5"},
      {"width line with text behind its number", "12x\n1 40 0 0 1 2 3 4\n", kNodes.c_str(), FileResult::damaged,
       AsciiFault::nonumber, 0, 0, 0, 1, "12x"},
      {"node IDs missing", "1 40 0 0 1 2 3 9\n2 40 0 0 9 8 3 8\n", kNodes.c_str(), FileResult::damaged, AsciiFault::missingnodes, 2, 0, 0},
      {"coordinate no number", "1 40 0 0 1 2 3 4\n", "1 0 0 0\n2 nan 0 0\n", FileResult::damaged, AsciiFault::badnode, 0, 0, 2},
      {"coordinate too large", "1 40 0 0 1 2 3 4\n", "1 0 0 0\n2 1e39 0 0\n", FileResult::damaged, AsciiFault::badnode, 0, 0, 2},
      {"no elements", "\n", kNodes.c_str(), FileResult::empty, AsciiFault::noelements, 0, 0, 0},
      {"a word where elements stand", "x\n", kNodes.c_str(), FileResult::damaged, AsciiFault::nonumber, 0, 0, 0, 1, "x"},
      {"no nodes", "1 40 0 0 1 2 3 4\n", "", FileResult::empty, AsciiFault::nonodes, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    resetmodelstate();
    createstruct(5, 8, 5, 2);
    addnode(festruct, 1, 0, 0, 0);
    addrow(festruct, 77, 1, {1});
    const StructureContainer kept = festruct;
    AsciiReadReport r;
    ReadMesh mesh;
    EXPECT_EQ(readfilepair(pair("bad", c.efe, c.efp), mesh, r), c.result);
    EXPECT_EQ(r.fault, c.fault);
    EXPECT_EQ(r.value, c.value);
    EXPECT_EQ(r.element, c.element);
    EXPECT_EQ(r.node, c.node);
    EXPECT_EQ(r.line, c.line);
    EXPECT_EQ(r.word, c.word);
    EXPECT_EQ(mesh.elemcount(), 0);
    EXPECT_EQ(mesh.nodecount(), 0);
    EXPECT_TRUE(festruct == kept);
  }
  AsciiReadReport r;
  ReadMesh mesh;
  std::filesystem::remove(path("bad.efp"));
  EXPECT_EQ(readfilepair(path("bad.efe"), mesh, r), FileResult::cannotopen);
  EXPECT_EQ(r.file, path("bad.efp"));
}

// Nodes no element uses: with IDs 1..N in file order they are kept for the question, and
// either removed or given single-point elements; with other IDs they go at once.
TEST_F(AsciiPair, IsolatedNodes) {
  const std::string efe = "5 40 2 7 1 2 3 4\n";
  const std::string nodes = kNodes + "5 9 9 9\n";
  for (const bool remove : {true, false}) {
    SCOPED_TRACE(remove);
    resetmodelstate();
    AsciiReadReport r;
    ReadMesh mesh;
    ASSERT_EQ(readfilepair(pair("iso", efe, nodes), mesh, r), FileResult::ok);
    EXPECT_EQ(r.isolated, 1);
    EXPECT_EQ(settleisolatednodes(mesh, remove), 1);
    if (remove) {
      EXPECT_EQ(mesh.nodecount(), 4);
      EXPECT_EQ(mesh.elemcount(), 1);
      EXPECT_EQ(capture.count("1 nodes deleted"), 1);
    } else {
      ASSERT_EQ(mesh.elemcount(), 2);
      EXPECT_EQ(std::vector<int32_t>(mesh.rows.begin() + mesh.stride, mesh.rows.begin() + mesh.stride + 5),
                (std::vector<int32_t>{6, 1, 3, 8, 5}));
    }
  }
  resetmodelstate();
  AsciiReadReport r;
  ReadMesh mesh;
  ASSERT_EQ(readfilepair(pair("iso", "5 40 2 7 11 12 13 14\n", "11 0 0 0\n12 1 0 0\n15 5 5 5\n13 1 1 0\n14 0 1 0\n"), mesh, r),
            FileResult::ok);
  EXPECT_EQ(r.isolated, 0);
  EXPECT_EQ(mesh.nodecount(), 4);
}

// The four ranges select by element ID, type code, group ID and mechanical type ID; an
// element stays when it matches any active range, and nodes no element uses go with the
// others.
TEST_F(AsciiPair, IdRangesKeepMatchingElements) {
  // ID, type, mech, group: 1 40 21 7 / 2 30 11 8 / 3 40 21 9 / 4 30 12 7
  const std::string efe = "1 40 21 7 1 2 5 4\n2 30 11 8 2 3 5\n3 40 21 9 4 5 8 7\n4 30 12 7 5 6 9\n";
  std::string nodes;
  for (int32_t n = 1; n <= 9; ++n) nodes += std::to_string(n) + " " + std::to_string(n % 3) + " " + std::to_string(n / 3) + " 0\n";
  struct Case {
    const char* what;
    AsciiIdRange ranges[kAsciiRanges];
    std::vector<int32_t> ids;
    int32_t nodes;
  };
  const Case cases[] = {
      {"none active", {}, {1, 2, 3, 4}, 9},
      {"IDs 2 to 3", {{2, 3}}, {2, 3}, 6},
      {"type 30", {{}, {30, 0}}, {2, 4}, 5},
      {"group 7", {{}, {}, {7, 7}}, {1, 4}, 6},
      {"groups 9 down to 7: only 9", {{}, {}, {9, 7}}, {3}, 4},
      {"mech 21 or ID 4", {{4, 4}, {}, {}, {21, 21}}, {1, 3, 4}, 8},
      {"nothing matches", {{100, 200}}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    resetmodelstate();
    AsciiReadReport r;
    ReadMesh mesh;
    ASSERT_EQ(readfilepair(pair("r", efe, nodes), mesh, r), FileResult::ok);
    EXPECT_EQ(keepidranges(mesh, c.ranges), static_cast<int32_t>(c.ids.size()));
    std::vector<int32_t> ids;
    for (int32_t e = 0; e < mesh.elemcount(); ++e) ids.push_back(mesh.rows[static_cast<size_t>(e * mesh.stride)]);
    EXPECT_EQ(ids, c.ids);
    EXPECT_EQ(mesh.nodecount(), c.nodes);
    for (size_t w = 0; w < mesh.rows.size(); ++w)
      if (w % static_cast<size_t>(mesh.stride) >= 4) {
        EXPECT_LE(mesh.rows[w], mesh.nodecount());
      }
  }
}

// Appending to a structure: clashing IDs are renumbered, coincident nodes merge, the new
// elements may get one group; replacing frees the structure first.
TEST_F(AsciiPair, AppendRenumbersMergesAndGroups) {
  const std::string name = pair("a", "1 40 21 7 1 2 3 4\n", kNodes);
  ASSERT_EQ(load(name), FileResult::ok);
  AsciiReadReport r;
  ReadMesh mesh;
  ASSERT_EQ(readfilepair(name, mesh, r), FileResult::ok);
  EXPECT_EQ(appendasciimesh(std::move(mesh), AsciiAppend{.target = 2, .newgroup = true, .group = 12}, settled), 2);
  ASSERT_EQ(festruct.elemcount, 2);
  EXPECT_EQ(festruct.row(2)[0], 2);
  EXPECT_EQ(festruct.row(2)[3], 12);
  EXPECT_EQ(festruct.row(1)[3], 7);
  EXPECT_EQ(festruct.nodecount, 4);
  ASSERT_EQ(readfilepair(name, mesh, r), FileResult::ok);
  EXPECT_EQ(appendasciimesh(std::move(mesh), AsciiAppend{.target = 2, .replace = true}, settled), 1);
  EXPECT_EQ(festruct.elemcount, 1);
  EXPECT_EQ(festruct.row(1)[0], 1);
}

// An element ID of 0 or below (or above kMaxElementId) reaches no structure: when the pair
// holds one, its elements are numbered from 1 in file order (behind the structure's largest
// when appended, as clashing IDs are); IDs all above the structure's largest stay.
TEST_F(AsciiPair, IdsOutOfTheirRangeAreNumberedInFileOrder) {
  const struct {
    const char* what;
    bool append;  // behind an element of ID 10
    std::vector<int32_t> ids, want;
  } cases[] = {
      {"two of -5", false, {-5, -5}, {1, 2}},
      {"0 among positive ones", false, {7, 0, 3}, {1, 2, 3}},
      {"the smallest int32", false, {INT32_MIN, 9}, {1, 2}},
      {"above the largest an element may have", false, {3, INT32_MAX}, {1, 2}},
      {"all positive", false, {4, 6, 2}, {4, 6, 2}},
      {"-5 appended", true, {-5, 20}, {11, 12}},
      {"above the structure's largest", true, {20, 22}, {20, 22}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    resetmodelstate();
    if (c.append) {
      ASSERT_EQ(load(pair("held", "10 30 0 0 1 2 3\n", kNodes)), FileResult::ok);
    }
    // Each row a quadrilateral of its own place, its group its place in the file.
    std::string efe, efp;
    for (size_t k = 0; k < c.ids.size(); ++k) {
      const int32_t n = 10 * static_cast<int32_t>(k) + 11;
      efe += std::to_string(c.ids[k]) + " 40 0 " + std::to_string(k + 1);
      for (int32_t q = 0; q < 4; ++q) efe += " " + std::to_string(n + q);
      efe += "\n";
      const std::string x0 = std::to_string(2 * k), x1 = std::to_string(2 * k + 1);
      efp += std::to_string(n) + " " + x0 + " 0 0\n" + std::to_string(n + 1) + " " + x1 + " 0 0\n" +
             std::to_string(n + 2) + " " + x1 + " 1 0\n" + std::to_string(n + 3) + " " + x0 + " 1 0\n";
    }
    AsciiReadReport r;
    ReadMesh mesh;
    ASSERT_EQ(readfilepair(pair("ids", efe, efp), mesh, r), FileResult::ok);
    SettleReport said;
    const int32_t held = c.append ? 1 : 0;
    ASSERT_EQ(appendasciimesh(std::move(mesh), AsciiAppend{.target = 2, .replace = !c.append}, said),
              held + static_cast<int32_t>(c.ids.size()));
    for (size_t k = 0; k < c.ids.size(); ++k) {
      const std::vector<int32_t> e = element(held + static_cast<int32_t>(k) + 1);
      EXPECT_EQ(e[0], c.want[k]);
      EXPECT_EQ(e[3], static_cast<int32_t>(k) + 1);
    }
    const bool numbered =
        std::any_of(c.ids.begin(), c.ids.end(), [](int32_t id) { return id <= 0 || id > kMaxElementId; });
    EXPECT_EQ(said.numbered, numbered ? static_cast<int32_t>(c.ids.size()) : 0);
    if (numbered) {
      EXPECT_EQ(said.numberedfrom, c.want[0]);
    }
  }
}

// Only the selected elements and the nodes they use are written; with none selected
// nothing is written at all.
TEST_F(AsciiPair, WritesTheSelection) {
  ASSERT_EQ(load(pair("s", "1 40 0 0 1 2 3 4\n2 30 0 0 2 5 3\n", kNodes + "5 2 0 0\n")), FileResult::ok);
  StructureContainer& s = festruct;
  std::string written, failed;
  ElementKinds leftout;
  EXPECT_EQ(ascii_write(path("none"), 2, written, failed, leftout), FileResult::empty);
  EXPECT_FALSE(std::filesystem::exists(path("none.efe")));
  EXPECT_FALSE(std::filesystem::exists(path("none.efp")));
  s.elemselect[2] = 1;
  ASSERT_EQ(ascii_write(path("two"), 2, written, failed, leftout), FileResult::ok);
  EXPECT_EQ(readfile(path("two.efe")), "       2       30        0        0        2        5        3 \n");
  EXPECT_EQ(readfile(path("two.efp")),
            "        2   1.00000000   0.00000000   0.00000000\n"
            "        3   1.00000000   1.00000000   0.00000000\n"
            "        5   2.00000000   0.00000000   0.00000000\n");
  EXPECT_EQ(s.nodeselect[1], 0);  // a part written marks no node of the structure
  s.elemselect[1] = 1;
  ASSERT_EQ(ascii_write(path("all"), 2, written, failed, leftout), FileResult::ok);
  for (int32_t n = 1; n <= s.nodecount; ++n) EXPECT_EQ(s.nodeselect[n], 1);
  const std::string all = readfile(path("all.efp"));
  EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 5);
  // A file that cannot be made is named.
  EXPECT_EQ(ascii_write(path("nofolder/x"), 2, written, failed, leftout), FileResult::cannotopen);
  EXPECT_EQ(failed, path("nofolder/x.efe"));
  // A selected element of a type without a record is not passed by: nothing is written, and
  // the refusal names it.
  s.editrow(2)[1] = 99;
  EXPECT_EQ(ascii_write(path("all"), 2, written, failed, leftout), FileResult::refused);
  EXPECT_EQ(readfile(path("all.efp")), all);
  EXPECT_EQ(leftout.ids, std::vector<int32_t>{2});
  ASSERT_EQ(leftout.kinds.size(), 1u);
  EXPECT_EQ(leftout.kinds[0].typecode, 99);
}

// An element whose ID is 0 or below is no element of a file: the pair is refused, nothing
// is written, and the refusal names the element.
TEST_F(AsciiPair, AnIdOfZeroOrBelowIsNotWritten) {
  ASSERT_EQ(load(pair("s", "1 40 0 0 1 2 3 4\n2 30 0 0 2 5 3\n", kNodes + "5 2 0 0\n")), FileResult::ok);
  StructureContainer& s = festruct;
  for (const int32_t id : {0, -5, INT32_MIN}) {
    SCOPED_TRACE(id);
    s.editrow(2)[0] = id;
    for (int32_t e = 1; e <= s.elemcount; ++e) s.elemselect[e] = 1;
    std::string written, failed;
    ElementKinds leftout;
    EXPECT_EQ(ascii_write(path("w"), 2, written, failed, leftout), FileResult::refused);
    EXPECT_FALSE(std::filesystem::exists(path("w.efe")));
    EXPECT_FALSE(std::filesystem::exists(path("w.efp")));
    EXPECT_EQ(leftout.ids, std::vector<int32_t>{id});
    ASSERT_EQ(leftout.kinds.size(), 1u);
    EXPECT_EQ(leftout.kinds[0].why, LeftOutWhy::noid);
    EXPECT_EQ(leftout.kinds[0].typecode, 30);
  }
}

}  // namespace
