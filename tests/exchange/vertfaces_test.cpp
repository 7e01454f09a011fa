// Vertices/Faces texts and YUK files: what they make of the structure, and every text that
// cannot be used leaving the structures as they were.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "cpprout/exchange/readmesh.h"
#include "cpprout/exchange/vertfaces.h"
#include "cpprout/exchange/yuk.h"
#include "cpprout/model/structure.h"
#include "exchangefixture.h"

namespace {

class MeshTexts : public ExchangeTest {
 protected:
  std::string text(const std::string& leaf, const std::string& contents) {
    std::ofstream(path(leaf), std::ios::binary) << contents;
    return path(leaf);
  }
  // The macro structure with one quadrilateral, so that a text that fails can be seen to
  // leave it alone.
  void onequad() {
    createstruct(5, 8, 10, 1);
    for (int32_t n = 1; n <= 4; ++n) addnode(macrostruct, n, n % 2, n / 2, 0);
    addrow(macrostruct, 9, 40, {1, 2, 4, 3});
  }
};

// The counts stand on the lines after "Vertices" and "Faces" (a number on the key line is
// not the count); commas count as blanks; faces give mechanical type, group and corners.
TEST_F(MeshTexts, VerticesAndFacesMakeTheStructure) {
  const std::string name = text("vf.txt",
                                "model 7\n"
                                "Vertices 99\n"
                                "4\n"
                                "0.0 0.0 0.0\n"
                                "1.0,2.0,3.0\n"
                                "  0 1 0  extra words\n"
                                "1,1,1\n"
                                "the Faces\n"
                                "2\n"
                                "1,2,1,2,3\n"
                                "5 6 2 4 3\n");
  VertFacesReport r;
  const FileCount read = read_vertfaces(name, 2, r);
  EXPECT_EQ(read.result, FileResult::ok);
  EXPECT_EQ(read.count, 2);
  const StructureContainer& s = festruct;
  ASSERT_EQ(s.nodecount, 4);
  ASSERT_EQ(s.elemcount, 2);
  EXPECT_EQ(std::vector<float>(s.coord(2), s.coord(2) + 3), (std::vector<float>{1, 2, 3}));
  for (int32_t n = 1; n <= 4; ++n) EXPECT_EQ(s.nodeids[n], n);
  EXPECT_EQ(std::vector<int32_t>(s.row(1), s.row(1) + 8), (std::vector<int32_t>{1, 30, 1, 2, 1, 2, 3, 0}));
  EXPECT_EQ(std::vector<int32_t>(s.row(2), s.row(2) + 8), (std::vector<int32_t>{2, 30, 5, 6, 2, 4, 3, 0}));
}

// A face on one point or on one line of vertices is no element: left out and counted.
TEST_F(MeshTexts, FlatFacesAreLeftOut) {
  const std::string name = text("flat.txt", "Vertices\n4\n0 0 0\n1 0 0\n2 0 0\n0 1 0\nFaces\n3\n"
                                            "1 1 1 2 4\n1 1 1 2 3\n1 1 2 2 2\n");
  VertFacesReport r;
  const FileCount read = read_vertfaces(name, 2, r);
  ASSERT_EQ(read.result, FileResult::ok);
  EXPECT_EQ(read.count, 1);
  ASSERT_EQ(festruct.elemcount, 1);
  EXPECT_EQ(festruct.row(1)[0], 1);
  EXPECT_EQ(r.settled.flat, 2);
  EXPECT_EQ(r.settled.firstflat[0], 2);
}

TEST_F(MeshTexts, UnusableVerticesAndFacesChangeNothing) {
  struct Case {
    const char* what;
    const char* text;
    VertFacesFault fault;
    int32_t line;
  };
  const Case cases[] = {
      {"no vertices line", "4\n0 0 0\n", VertFacesFault::nocount, 2},
      {"vertex count 0", "Vertices\n0\n", VertFacesFault::nocount, 2},
      {"count no number", "Vertices\nfour\n", VertFacesFault::nonumber, 2},
      {"count with text behind it", "Vertices\n3x\n", VertFacesFault::nonumber, 2},
      {"count beyond int32", "Vertices\n4294967299\n", VertFacesFault::nonumber, 2},
      {"short vertex line", "Vertices\n2\n0 0 0\n1 1\nFaces\n1\n0 0 1 2 2\n", VertFacesFault::badline, 4},
      {"vertex not finite", "Vertices\n1\n0 nan 0\n", VertFacesFault::nonumber, 3},
      {"vertex with text behind a number", "Vertices\n1\n0 4.5abc 0\n", VertFacesFault::nonumber, 3},
      {"face corner with text behind it", "Vertices\n3\n0 0 0\n1 0 0\n0 1 0\nFaces\n1\n0 0 1 2x 3\n",
       VertFacesFault::nonumber, 8},
      {"text ends in the vertices", "Vertices\n3\n0.0 0.0 0.0\n1.0 1.0 1.0\n", VertFacesFault::badline, 5},
      {"no faces line", "Vertices\n1\n0 0 0\n", VertFacesFault::nocount, 3},
      {"short face line", "Vertices\n3\n0 0 0\n1 0 0\n0 1 0\nFaces\n1\n0 0 1 2    \n", VertFacesFault::badline, 8},
      {"the only face names no vertex", "Vertices\n3\n0 0 0\n1 0 0\n0 1 0\nFaces\n1\n0 0 1 2 4\n", VertFacesFault::nofaces, 8},
      {"the only face flat", "Vertices\n3\n0 0 0\n1 0 0\n2 0 0\nFaces\n1\n0 0 1 2 3\n", VertFacesFault::nofaces, 8},
      {"more vertices than the text holds", "Vertices\n5000000\n0 0 0\n", VertFacesFault::toolarge, 2},
      {"more faces than the text holds", "Vertices\n3\n0 0 0\n1 0 0\n0 1 0\nFaces\n4000\n0 0 1 2 3\n", VertFacesFault::toolarge, 7},
  };
  onequad();
  const StructureContainer kept = macrostruct;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VertFacesReport r;
    EXPECT_NE(read_vertfaces(text("bad.txt", c.text), 1, r).result, FileResult::ok);
    EXPECT_EQ(r.fault, c.fault);
    EXPECT_EQ(r.line, c.line);
    EXPECT_TRUE(macrostruct == kept);
  }
  VertFacesReport r;
  read_vertfaces(text("bad.txt", "Vertices\n3\n0 0 0\n1 0 0\n0 1 0\nFaces\n1\n0 0 1 2 4\n"), 1, r);
  EXPECT_EQ(r.settled.nonode, 1);
  EXPECT_EQ(r.settled.nonodeelem, 1);
  EXPECT_EQ(r.settled.nonodenode, 4);
  read_vertfaces(text("bad.txt", "Vertices\n5000000\n0 0 0\n"), 1, r);
  EXPECT_EQ(r.vertices, 5000000);
  EXPECT_EQ(r.most, 1);  // the 7 bytes behind the count hold one vertex line
  EXPECT_EQ(read_vertfaces(path("none.txt"), 1, r).result, FileResult::cannotopen);
}

// A face that names a vertex the text does not have (beyond the vertices, or 0) is left out
// and counted as one naming no node; the other faces are read.
TEST_F(MeshTexts, FacesNamingNoVertexAreLeftOut) {
  VertFacesReport r;
  const FileCount read = read_vertfaces(
      text("v.txt", "Vertices\n3\n0 0 0\n1 0 0\n0 1 0\nFaces\n3\n0 0 1 2 4\n0 0 0 2 3\n0 0 1 2 3\n"), 2, r);
  ASSERT_EQ(read.result, FileResult::ok);
  EXPECT_EQ(read.count, 1);
  EXPECT_EQ(festruct.row(1)[0], 3);
  EXPECT_EQ(r.settled.nonode, 2);
  EXPECT_EQ(r.settled.nonodeelem, 1);
}

// The triangle mesh: node IDs kept, corners by position, element IDs written as positions;
// what is written reads back the same.
TEST_F(MeshTexts, YukMeshWritesPositionsAndReadsBack) {
  createstruct(5, 8, 10, 2);
  StructureContainer& s = festruct;
  addnode(s, 17, 0, 0, 0);
  addnode(s, 3, 1.5f, 0, 0);
  addnode(s, 40, 0, 2.25f, -1);
  addnode(s, 41, 1.5f, 2.25f, -1);
  for (const int32_t id : {10, 20}) {
    const int32_t e = addrow(s, id, 30, id == 10 ? std::initializer_list<int32_t>{1, 2, 3} : std::initializer_list<int32_t>{2, 4, 3});
    s.editrow(e)[2] = 11;
    s.editrow(e)[3] = id / 10;
  }
  ASSERT_EQ(writeyukmesh(path("m.yuk"), s), FileResult::ok);
  const std::string written = readfile(path("m.yuk"));
  EXPECT_EQ(written.substr(0, written.find("NODE      40")),
            "---- Beginning of node data.\n"
            "NODE      17       0   0.000000e+00   0.000000e+00   0.000000e+00\n"
            "NODE       3       0   1.500000e+00   0.000000e+00   0.000000e+00\n");
  EXPECT_NE(written.find("TRI        1       1      11       1       2       3\n"
                         "TRI        2       2      11       2       4       3\n"
                         "---- End of file.\nENDF\n"),
            std::string::npos)
      << written;
  ReadMesh mesh;
  SettleReport r;
  FileNumberFault refused;
  ASSERT_EQ(readyukfile(path("m.yuk"), false, mesh, r, refused), FileResult::ok);
  EXPECT_EQ(mesh.nodeids, (std::vector<int32_t>{17, 3, 40, 41}));
  EXPECT_EQ(mesh.coords[3 * 3 + 1], 2.25f);
  ASSERT_EQ(mesh.elemcount(), 2);
  EXPECT_EQ(std::vector<int32_t>(mesh.rows.begin() + 8, mesh.rows.end()), (std::vector<int32_t>{2, 30, 11, 2, 2, 4, 3, 0}));
}

// The surface script: the corners of the quadrilaterals numbered 1..k in node order, the
// decimals after the largest coordinate, the "DC DM DS" lines after the first one only.
TEST_F(MeshTexts, SurfaceScriptNumbersTheCorners) {
  createstruct(5, 8, 20, 1);
  StructureContainer& s = macrostruct;
  for (int32_t n = 1; n <= 12; ++n) addnode(s, 100 + n, static_cast<float>(n), n == 9 ? -50.0f : 0.5f, 0);
  addrow(s, 7, 40, {3, 5, 7, 9});
  addrow(s, 8, 30, {1, 2, 3});
  addrow(s, 6, 40, {9, 7, 11, 12});
  ASSERT_EQ(writesurfacescript(path("s.ses"), s), FileResult::ok);
  EXPECT_EQ(readfile(path("s.ses")),
            "DR 20,42,10\n"
            "PN 1,3.000,0.500,0.000\n"
            "PN 2,5.000,0.500,0.000\n"
            "PN 3,7.000,0.500,0.000\n"
            "PN 4,9.000,-50.000,0.000\n"
            "PN 5,11.000,0.500,0.000\n"
            "PN 6,12.000,0.500,0.000\n"
            "SN 7,1,2,3,4\nAG GROUP.1  0  S 1\nDC\nDM\nDS\n"
            "SN 6,4,3,5,6\nAG GROUP.1  0  S 2\n");
  ReadMesh mesh;
  SettleReport r;
  FileNumberFault refused;
  ASSERT_EQ(readyukfile(path("s.ses"), true, mesh, r, refused), FileResult::ok);
  EXPECT_EQ(mesh.nodeids, (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
  ASSERT_EQ(mesh.elemcount(), 2);
  EXPECT_EQ(std::vector<int32_t>(mesh.rows.begin(), mesh.rows.begin() + 8), (std::vector<int32_t>{7, 40, 0, 0, 1, 2, 3, 4}));
  // Decimals: 5 up to 10, then 3, 2 above 100, 0 above 10000.
  createstruct(5, 8, 10, 1);
  for (int32_t n = 1; n <= 4; ++n) addnode(s, n, n % 2, n / 2, 0);
  addrow(s, 1, 40, {1, 2, 4, 3});
  for (const auto& [largest, line] : std::vector<std::pair<float, std::string>>{
           {10.0f, "PN 1,10.00000,"}, {100.0f, "PN 1,100.000,"}, {100.5f, "PN 1,100.50,"}, {20000.0f, "PN 1,20000,"}}) {
    s.editcoord(1)[0] = largest;
    ASSERT_EQ(writesurfacescript(path("d.ses"), s), FileResult::ok);
    EXPECT_NE(readfile(path("d.ses")).find(line), std::string::npos) << largest;
  }
  createstruct(5, 8, 5, 1);
  addrow(macrostruct, 1, 30, {1, 2, 3});
  EXPECT_EQ(writesurfacescript(path("e.ses"), macrostruct), FileResult::empty);
}

// Elements whose corners name no node line are left out and counted, files without node or
// element lines are refused; lines are otherwise read as far as their fields go, a number
// glued to the key word included.
TEST_F(MeshTexts, YukFilesReadAsFarAsTheyGo) {
  struct Case {
    const char* what;
    bool surface;
    const char* text;
    FileResult result;
    int32_t elements, nonode, firstnode;
  };
  const Case cases[] = {
      {"corner beyond the nodes", false, "NODE 1 0 0 0 0\nNODE 2 0 1 0 0\nNODE 3 0 0 1 0\nTRI 1 1 1 1 2 4\nTRI 2 1 1 1 2 3\n", FileResult::ok, 1, 1, 4},
      {"corner missing", false, "NODE 1 0 0 0 0\nNODE 2 0 1 0 0\nTRI 1 1 1 1 2\n", FileResult::ok, 0, 1, 0},
      {"point beyond", true, "PN 1,0,0,0\nPN 2,1,0,0\nPN 3,1,1,0\nSN 1,1,2,3,7\n", FileResult::ok, 0, 1, 7},
      {"no element line", true, "DR 20,42,10\nPN 1,0,0,0\n", FileResult::empty, 0, 0, 0},
      {"no node line", false, "TRI 1 1 1 1 2 3\n", FileResult::empty, 0, 0, 0},
      {"glued ID, short node line", false, "NODE12345678 0 1.5\nNODE 2 0 1 0 0\nNODE 3\nTRI 1 1 1 1 2 3\n", FileResult::ok, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReadMesh mesh;
    SettleReport r;
    FileNumberFault refused;
    EXPECT_EQ(readyukfile(text("y.txt", c.text), c.surface, mesh, r, refused), c.result);
    if (c.result != FileResult::ok) continue;
    EXPECT_EQ(mesh.elemcount(), c.elements);
    EXPECT_EQ(r.nonode, c.nonode);
    EXPECT_EQ(r.nonodenode, c.firstnode);
    if (c.nonode > 0) continue;
    EXPECT_EQ(mesh.nodeids, (std::vector<int32_t>{12345678, 2, 3}));
    EXPECT_EQ(std::vector<float>(mesh.coords.begin(), mesh.coords.begin() + 3), (std::vector<float>{1.5f, 0, 0}));
  }
}

}  // namespace
