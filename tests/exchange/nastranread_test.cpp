// The bulk-data reader: the three field formats and their continuations, the cards it
// reads, and decks that must be refused or reported without harm to the structure.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "cpprout/exchange/nastranread.h"
#include "cpprout/model/coorsys.h"
#include "meshreadfixture.h"

namespace {

// A fixed-field line: the name in 8 columns, then each field right-aligned in width columns.
std::string fixed(const std::string& name, const std::vector<std::string>& fields, int width = 8) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%-8s", name.c_str());
  std::string line = buf;
  for (const std::string& f : fields) {
    std::snprintf(buf, sizeof buf, "%*s", width, f.c_str());
    line += buf;
  }
  return line + "\n";
}

const char* kGrids4 =
    "GRID,1,,0.,0.,0.\n"
    "GRID,2,,1.,0.,0.\n"
    "GRID,3,,1.,1.,0.\n"
    "GRID,4,,0.,1.,0.\n";

// Grid points 1..20 at (n, n^2, n^3): no three on one line, no four in one plane, so that
// no element on distinct points is flat.
std::string hexgrids() {
  std::string s;
  for (int n = 1; n <= 20; ++n)
    s += "GRID," + std::to_string(n) + ",," + std::to_string(n) + ".," + std::to_string(n * n) + ".," +
         std::to_string(n * n * n) + ".\n";
  return s;
}

using NastranRead = MeshReadTest;

TEST_F(NastranRead, OneQuadrilateralInEveryFieldFormat) {
  const std::vector<std::pair<const char*, std::string>> decks = {
      {"free", std::string(kGrids4) + "CQUAD4, 5, 1, 1, 2, 3, 4\n"},
      {"small", std::string(kGrids4) + fixed("CQUAD4", {"5", "1", "1", "2", "3", "4"})},
      {"large", std::string(kGrids4) + fixed("CQUAD4*", {"5", "1", "1", "2"}, 16) + fixed("*", {"3", "4"}, 16)},
      {"tabs", std::string(kGrids4) + "CQUAD4\t5\t1\t1\t2\t3\t4\n"},
      {"lower case, CR-LF", "grid,1,,0.,0.,0.\r\ngrid,2,,1.,0.,0.\r\ngrid,3,,1.,1.,0.\r\ngrid,4,,0.,1.,0.\r\ncquad4,5,1,1,2,3,4\r\n"},
  };
  for (const auto& [what, text] : decks) {
    SCOPED_TRACE(what);
    resetmodelstate();
    ASSERT_EQ(readnastran(writefile("q.dat", text)), FileResult::ok);
    const StructureContainer& s = *currentstruct;
    ASSERT_EQ(s.elemcount, 1);
    ASSERT_EQ(s.nodecount, 4);
    EXPECT_EQ(element(s, 1), (std::vector<int32_t>{5, 40, 11, 0, 1, 2, 3, 4}));
    EXPECT_EQ(nodeat(s, 3), (std::array<float, 3>{1, 1, 0}));
  }
}

TEST_F(NastranRead, HexahedronContinuations) {
  std::vector<std::string> g;
  for (int n = 1; n <= 20; ++n) g.push_back(std::to_string(n));
  auto part = [&](int from, int to) { return std::vector<std::string>(g.begin() + from, g.begin() + to); };
  std::vector<std::string> first = {"7", "1"};
  for (const std::string& s : part(0, 6)) first.push_back(s);
  const std::vector<std::pair<const char*, std::string>> decks = {
      {"small, blank", fixed("CHEXA", first) + fixed("", part(6, 14)) + fixed("", part(14, 20))},
      {"small, +", fixed("CHEXA", first) + fixed("+", part(6, 14)) + fixed("+", part(14, 20))},
      {"small, + with comment", fixed("CHEXA", first) + "$ comment\n" + fixed("+C1", part(6, 14)) + fixed("+C2", part(14, 20))},
      {"free, + and ,", "CHEXA,7,1,1,2,3,4,5,6,+A\n+A,7,8,9,10,11,12,13,14\n,15,16,17,18,19,20\n"},
      {"large, *", fixed("CHEXA*", {"7", "1", "1", "2"}, 16) + fixed("*", part(2, 6), 16) + fixed("*", part(6, 10), 16) +
                       fixed("*", part(10, 14), 16) + fixed("*", part(14, 18), 16) + fixed("*", part(18, 20), 16)},
  };
  for (const auto& [what, text] : decks) {
    SCOPED_TRACE(what);
    resetmodelstate();
    ASSERT_EQ(readnastran(writefile("h.dat", hexgrids() + text)), FileResult::ok);
    const StructureContainer& s = *currentstruct;
    ASSERT_EQ(s.elemcount, 1);
    std::vector<int32_t> want = {7, 82, 60, 0};
    for (int n = 1; n <= 20; ++n) want.push_back(n);
    EXPECT_EQ(element(s, 1), want);
  }
  resetmodelstate();
  ASSERT_EQ(readnastran(writefile("h8.dat", hexgrids() + "CHEXA,8,1,1,2,3,4,5,6\n,7,8\n")), FileResult::ok);
  EXPECT_EQ(element(*currentstruct, 1), (std::vector<int32_t>{8, 80, 60, 0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(NastranRead, ElementCardsOfTheTable) {
  struct Case {
    std::string card;
    std::vector<int32_t> want;  // ID, type, mechanical type, group, node IDs
  };
  const std::vector<Case> cases = {
      {"CTRIA3,1,1,1,2,3", {1, 30, 11, 0, 1, 2, 3}},
      {"CTRIA6,2,1,1,2,3,4,5,6", {2, 32, 11, 0, 1, 2, 3, 4, 5, 6}},
      {"CTRIA6,3,1,1,2,3", {3, 30, 11, 0, 1, 2, 3}},
      {"CTRIAR,4,1,1,2,3", {4, 30, 22, 0, 1, 2, 3}},
      {"CTRIAX6,5,1,1,4,2,5,3,6", {5, 32, 14, 0, 1, 2, 3, 4, 5, 6}},  // corners and edge nodes alternate
      {"CQUAD8,6,1,1,2,3,4,5,6\n,7,8,0.1,0.1", {6, 42, 11, 0, 1, 2, 3, 4, 5, 6, 7, 8}},
      {"CQUAD,7,1,1,2,3,4,5,6\n,7,8,9", {7, 46, 13, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"CQUADR,8,1,1,2,3,4", {8, 40, 22, 0, 1, 2, 3, 4}},
      {"CSHEAR,9,2,1,2,3,4", {9, 40, 41, 0, 1, 2, 3, 4}},
      {"CTETRA,10,1,1,2,3,4", {10, 70, 60, 0, 1, 2, 3, 4}},
      {"CTETRA,11,1,1,2,3,4,5,6\n,7,8,9,10", {11, 72, 60, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"CPENTA,12,1,1,2,3,4,5,6", {12, 60, 60, 0, 1, 2, 3, 4, 5, 6}},
      {"CBAR,13,3,1,2,0.,1.,0.", {13, 20, 110, 0, 1, 2}},
      {"CBEAM,14,3,1,2,0.,1.,0.", {14, 20, 120, 0, 1, 2}},
      {"CONROD,15,1,2,5,0.1", {15, 20, 101, 0, 1, 2}},
      {"RBAR,16,1,2,123456", {16, 20, 150, 0, 1, 2}},
      {"CELAS1,17,5,1,1,2,1", {17, 20, 103, 0, 1, 2}},
      {"CDAMP2,18,0.5,1,3,2,3", {18, 20, 106, 0, 1, 2}},
      {"CONM2,19,4,0,5.0", {19, 1, 202, 0, 4}},
      {"CROD,20,1,1,2", {20, 20, 102, 0, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    resetmodelstate();
    ASSERT_EQ(readnastran(writefile("e.dat", hexgrids() + c.card + "\n")), FileResult::ok);
    ASSERT_EQ(currentstruct->elemcount, 1);
    EXPECT_EQ(element(*currentstruct, 1), c.want);
  }
}

TEST_F(NastranRead, GridValuesAndIds) {
  ASSERT_EQ(readnastran(writefile("g.dat",
                                  "GRID,1,,1.5+3,-2.-4,1.0E+2\n" +
                                      fixed("GRID", {"16777217", "", "7.", "-1.25D1", ".5"}) +
                                      "CROD,1,1,1,16777217\n")), FileResult::ok);
  const StructureContainer& s = *currentstruct;
  ASSERT_EQ(s.nodecount, 2);
  const auto a = nodeat(s, 1);
  EXPECT_FLOAT_EQ(a[0], 1500.0f);
  EXPECT_FLOAT_EQ(a[1], -2e-4f);
  EXPECT_FLOAT_EQ(a[2], 100.0f);
  EXPECT_EQ(nodeat(s, 16777217), (std::array<float, 3>{7.0f, -12.5f, 0.5f}));
  EXPECT_EQ(element(s, 1), (std::vector<int32_t>{1, 20, 102, 0, 1, 16777217}));
}

TEST_F(NastranRead, NodeNumberingDecidesWhichNodesStay) {
  // IDs 1..N in order: a node without elements stays.
  ASSERT_EQ(readnastran(writefile("a.dat", std::string(kGrids4) + "GRID,5,,9.,9.,9.\nCQUAD4,1,1,1,2,3,4\n")),
            FileResult::ok);
  EXPECT_EQ(currentstruct->nodecount, 5);
  // Any other numbering: only the nodes of elements stay, and references become indices.
  resetmodelstate();
  ASSERT_EQ(readnastran(writefile("b.dat", "GRID,40,,0.,0.,0.\nGRID,10,,1.,0.,0.\nGRID,99,,5.,5.,5.\n"
                                           "GRID,30,,1.,1.,0.\nCTRIA3,1,1,10,30,40\n")),
            FileResult::ok);
  const StructureContainer& s = *currentstruct;
  EXPECT_EQ(s.nodecount, 3);
  EXPECT_EQ(element(s, 1), (std::vector<int32_t>{1, 30, 11, 0, 10, 30, 40}));
  EXPECT_EQ(nodeat(s, 30), (std::array<float, 3>{1, 1, 0}));
}

TEST_F(NastranRead, ExactNamesAndCardsNotRead) {
  const std::string deck =
      "SOL 101\nCEND\nTITLE = case control is no bulk data\nBEGIN BULK\n"
      "PARAM,POST,-1\nPSHELL,1,1,0.1\nMAT1,1,2.1+5,,0.3\n"
      "GRIDB,7,,9.,9.,9.\nCQUAD4X,2,1,1,2,3,4\nCORD1R,5,1,2,3\n" +
      std::string(kGrids4) + "CQUAD4,1,1,1,2,3,4\nENDDATA\nGRID,9,,0.,0.,0.\n";
  ASSERT_EQ(readnastran(writefile("x.dat", deck)), FileResult::ok);
  EXPECT_EQ(currentstruct->nodecount, 4);  // neither GRIDB nor the GRID behind ENDDATA
  EXPECT_EQ(currentstruct->elemcount, 1);
  const std::string& m = messagewindowtext();
  EXPECT_NE(m.find("6 cards not read (PARAM, PSHELL, MAT1, GRIDB, CQUAD4X, CORD1R)"), std::string::npos) << m;
  EXPECT_EQ(m.find("SOL"), std::string::npos);
}

TEST_F(NastranRead, CoordinateSystems) {
  clearcoorsystab();
  const std::string deck = std::string(kGrids4) +
                           "CORD2R,3,,1.,2.,3.,1.,2.,4.\n,2.,2.,3.\n"      // z up, x along global x
                           "CORD2C,4,,0.,0.,0.,0.,0.,1.\n,0.,0.,2.\n"      // plane point on the axis
                           "CORD2S,5,,0.,0.,0.,0.,0.,1.\n" + fixed("CORD2S", {"6", "", "0.", "0.", "0.", "1.", "0.", "0."}) +
                           fixed("+", {"0.", "1.", "0."}) + "CQUAD4,1,1,1,2,3,4\n";
  coorsystab.sys[5].number = 3;  // an older system 3 is redefined, not doubled
  coorsystab.sys[5].kind = 2;
  ASSERT_EQ(readnastran(writefile("c.dat", deck)), FileResult::ok);
  const int32_t r = coorsysslot(3);
  ASSERT_EQ(r, 5);
  EXPECT_EQ(std::count_if(std::begin(coorsystab.sys), std::end(coorsystab.sys),
                          [](const CoordSystem& c) { return c.number == 3; }),
            1);
  const CoordSystem& a = coorsystab.sys[r];
  EXPECT_EQ(a.kind, 1);
  const float want[4][3] = {{1, 2, 3}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int k = 0; k < 3; ++k) {
    EXPECT_FLOAT_EQ(a.p1[k], want[0][k]);
    EXPECT_NEAR(a.e1[k], want[1][k], 1e-6);
    EXPECT_NEAR(a.e2[k], want[2][k], 1e-6);
    EXPECT_NEAR(a.e3[k], want[3][k], 1e-6);
    EXPECT_NEAR(a.p2[k], a.p1[k] + a.e1[k], 1e-6);
    EXPECT_NEAR(a.p3[k], a.p1[k] + a.e2[k], 1e-6);
  }
  EXPECT_LT(coorsysslot(4), 0);  // degenerate: refused
  EXPECT_LT(coorsysslot(5), 0);  // no third point
  const int32_t s6 = coorsysslot(6);
  ASSERT_GE(s6, 0);
  EXPECT_EQ(coorsystab.sys[s6].kind, 3);
  EXPECT_TRUE(saw(64931));
}

// More systems than the table holds, and repeated numbers: the first of a number counts,
// the table takes what fits (the rest are counted), and a refused card is named by its ID
// as the deck writes it, also one beyond the integer range.
TEST_F(NastranRead, ManySystemsAndRefusedIdsAsWritten) {
  clearcoorsystab();
  std::string deck = std::string(kGrids4) + "CQUAD4,1,1,1,2,3,4\nGRID,2147483648,,0.,0.,0.\n";
  for (int32_t k = 1; k <= kCoorUserSlots + 10; ++k)
    deck += "CORD2R," + std::to_string(k) + ",,0.,0.,0.,0.,0.,1.\n,1.,0.,0.\n";
  deck += "CORD2R,7,,5.,0.,0.,5.,0.,1.\n,6.,0.,0.\n";  // 7 again: refused
  ASSERT_EQ(readnastran(writefile("s.dat", deck)), FileResult::ok);
  const std::string& m = messagewindowtext();
  EXPECT_NE(m.find("2 cards refused"), std::string::npos) << m;
  EXPECT_NE(m.find("(first: GRID 2147483648)"), std::string::npos) << m;
  EXPECT_NE(m.find("10 coordinate systems of the file dropped"), std::string::npos) << m;
  ASSERT_GE(coorsysslot(7), 0);
  EXPECT_FLOAT_EQ(coorsystab.sys[coorsysslot(7)].p1[0], 0.0f);  // the first system 7
  EXPECT_GE(coorsysslot(kCoorUserSlots), 0);
  EXPECT_LT(coorsysslot(kCoorUserSlots + 1), 0);
}

TEST_F(NastranRead, HostileDecksAreRefusedOrReported) {
  // A structure that must survive every refused file.
  ASSERT_EQ(readnastran(writefile("good.dat", std::string(kGrids4) + "CQUAD4,1,1,1,2,3,4\n")), FileResult::ok);
  const std::vector<int32_t> before = element(*currentstruct, 1);
  for (const char* text : {"", "$ only a comment\n", "\x01\x02\xff garbage\n", "GRID,0,,1.,1.,1.\n",
                           "GRID,1,,1.+99999,0.,0.\n", "GRID,99999999999,,0.,0.,0.\n", "CQUAD4,1,1,1,2,3,4\n"}) {
    SCOPED_TRACE(text);
    resetmessages();
    EXPECT_EQ(readnastran(writefile("bad.dat", text)), FileResult::empty);
    EXPECT_TRUE(saw(64938));
    EXPECT_EQ(element(*currentstruct, 1), before);
  }
  resetmessages();
  EXPECT_EQ(readnastran(path("missing.dat")), FileResult::cannotopen);
  EXPECT_TRUE(saw(63239));
  EXPECT_EQ(element(*currentstruct, 1), before);
  EXPECT_EQ(readnastran("x"), FileResult::cannotopen);
}

// A deck as analysis programs write it (small fields, "+" continuations carrying the
// thicknesses, IDs not 1..N) with quadratic elements whose mid-side nodes are partly blank:
// every element and every grid point is read. An element whose last mid-side slot is blank
// is read without mid-side nodes; one with its last mid-side node given keeps the others
// blank (straight edges).
TEST_F(NastranRead, BlankMidsideNodesKeepTheElementAndItsNodes) {
  std::string deck;
  const float xy[15][2] = {{0, 0}, {2, 0}, {4, 0}, {0, 2}, {2, 2}, {4, 2}, {0, 4}, {2, 4}, {4, 4},
                           {1, 0}, {2, 1}, {1, 2}, {3, 2}, {4, 3}, {3, 4}};
  for (int k = 0; k < 15; ++k)
    deck += fixed("GRID", {std::to_string(101 + k), "", std::to_string(int(xy[k][0])) + ".",
                           std::to_string(int(xy[k][1])) + ".", "0."});
  auto quad8 = [](const char* id, std::vector<std::string> nodes) {
    std::vector<std::string> first = {id, "1"};
    first.insert(first.end(), nodes.begin(), nodes.begin() + 6);
    first.push_back(std::string("+Q") + id);
    return fixed("CQUAD8", first) + fixed(std::string("+Q") + id, {nodes[6], nodes[7], ".1", ".1", ".1", ".1"});
  };
  deck += quad8("1", {"101", "102", "105", "104", "110", "111", "112", ""});   // last one blank
  deck += quad8("2", {"102", "103", "106", "105", "", "", "113", "111"});      // first ones blank
  deck += quad8("3", {"105", "106", "109", "108", "", "114", "115", ""});      // last one blank
  deck += quad8("4", {"104", "105", "108", "107", "", "", "", ""});            // all blank
  deck += fixed("CTRIA6", {"5", "1", "107", "108", "104", "", "", ""});
  ASSERT_EQ(readnastran(writefile("public.bdf", deck)), FileResult::ok);
  const StructureContainer& s = *currentstruct;
  ASSERT_EQ(s.elemcount, 5);
  EXPECT_EQ(s.nodecount, 15);  // the mid-side nodes of the lowered elements stay
  EXPECT_EQ(elementbyids(s, 1), (std::vector<int32_t>{1, 40, 11, 0, 101, 102, 105, 104}));
  EXPECT_EQ(elementbyids(s, 2), (std::vector<int32_t>{2, 42, 11, 0, 102, 103, 106, 105, 0, 0, 113, 111}));
  EXPECT_EQ(elementbyids(s, 3), (std::vector<int32_t>{3, 40, 11, 0, 105, 106, 109, 108}));
  EXPECT_EQ(elementbyids(s, 4), (std::vector<int32_t>{4, 40, 11, 0, 104, 105, 108, 107}));
  EXPECT_EQ(elementbyids(s, 5), (std::vector<int32_t>{5, 30, 11, 0, 107, 108, 104}));
  EXPECT_EQ(nodecoords(s, 114), (std::array<float, 3>{4, 3, 0}));
  const std::string& m = messagewindowtext();
  EXPECT_NE(m.find("5 elements have blank mid-side nodes"), std::string::npos) << m;
  EXPECT_NE(m.find("(first: CQUAD8 1)"), std::string::npos) << m;
  EXPECT_EQ(m.find("refused"), std::string::npos) << m;
  // A blank corner still makes no element: it is left out by the settling of the reading.
  resetmodelstate();
  resetmessages();
  // Nor does a blank slot of the nine-node quadrilateral, whose every node is a corner.
  ASSERT_EQ(readnastran(writefile("corner.bdf", hexgrids() + "CTRIA6,1,1,1,,3,4,5,6\nCTRIA3,2,1,1,2,3\n"
                                                             "CQUAD,3,1,1,2,3,4,,6\n,7,8,9\n")), FileResult::ok);
  EXPECT_EQ(currentstruct->elemcount, 1);
  EXPECT_NE(messagewindowtext().find("corner.bdf: 2 elements were left out: 2 have a blank corner or name a node that "
                                     "is not there (first: element 1, node 0)"),
            std::string::npos)
      << messagewindowtext();
}

TEST_F(NastranRead, ElementsThatDoNotFitAreSkippedAndCounted) {
  const std::string deck = hexgrids() +
                           "CHEXA,1,1,1,2,3,4,5,6\n,7,8,9,10,11,12\n"   // mid-side nodes 13..20 blank
                           "CHEXA,2,1,1,2,3,4,5,6\n"                    // 6 nodes: no wedge either
                           "CQUAD4,3,1,1,2,0,4\n"                       // a corner missing
                           "CQUAD4,4,1,1,-2,3,4\n"                      // a negative point
                           "CELAS2,5,1.,1,1\n"                          // grounded spring
                           "CTRIA3,6,1,1,2,77\n"                        // 77 is no GRID (e.g. SPOINT)
                           "CTRIA3,7,1,1,2,3\n"
                           "CTRIA3,0,1,1,2,3\n"                         // ID 0
                           "INCLUDE 'more grids.bdf'\n";
  ASSERT_EQ(readnastran(writefile("f.dat", deck)), FileResult::ok);
  const StructureContainer& s = *currentstruct;
  ASSERT_EQ(s.elemcount, 2);
  EXPECT_EQ(element(s, 1), (std::vector<int32_t>{1, 80, 60, 0, 1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(element(s, 2), (std::vector<int32_t>{7, 30, 11, 0, 1, 2, 3}));
  const std::string& m = messagewindowtext();
  EXPECT_NE(m.find("1 cards refused"), std::string::npos) << m;
  EXPECT_NE(m.find("(first: CTRIA3 0)"), std::string::npos) << m;
  EXPECT_NE(m.find("1 elements have blank mid-side nodes"), std::string::npos) << m;
  // The six-node hexahedron, the blank and the negative corner, the grounded spring and the
  // point that is no grid point: each an element with a corner that names no grid point.
  EXPECT_NE(m.find("f.dat: 5 elements were left out: 5 have a blank corner or name a node that is not there "
                   "(first: element 2, node 0)"),
            std::string::npos) << m;
  EXPECT_NE(m.find("INCLUDE file more grids.bdf is not read"), std::string::npos) << m;
}

TEST_F(NastranRead, DuplicateGridsLocalSystemsAndLongLines) {
  const std::string deck = "GRID,2,,0.,0.,0.\nGRID,1,5,1.,0.,0.\nGRID,2,,7.,7.,7.\nGRID,3,,1.,1.,0.\n"
                           "CTRIA3,1,1,1,2,3," + std::string(3000, ' ') + "\n";
  ASSERT_EQ(readnastran(writefile("d.dat", deck)), FileResult::ok);
  const StructureContainer& s = *currentstruct;
  EXPECT_EQ(s.nodecount, 3);
  EXPECT_EQ(nodeat(s, 2), (std::array<float, 3>{0, 0, 0}));
  EXPECT_TRUE(saw(64936));
  EXPECT_TRUE(saw(64934));
  EXPECT_TRUE(saw(64937));
}

// A real field with text behind its number refuses its GRID in every field format, as an
// integer field with text refuses its card; NASTRAN's own forms read as they are.
TEST_F(NastranRead, RealFieldsWithTextBehindTheNumber) {
  // GRID 5 with x as given, in free, small and large field.
  const auto grid5 = [](const std::string& x, int format) {
    if (format == 0) return "GRID,5,," + x + ",0.,0.\n";
    if (format == 1) return fixed("GRID", {"5", "", x, "0.", "0."});
    return fixed("GRID*", {"5", "", x, "0."}, 16) + fixed("*", {"0."}, 16);
  };
  // The field and the x it reads as; NaN: the field is no number and refuses its GRID.
  const float refused = std::nanf("");
  const std::pair<const char*, float> fields[] = {
      {"1.5abc", refused}, {"1-2-3", refused},   {"0x1p200", refused}, {"1.0E", refused},
      {"2.5.1", refused},  {"1.5-3", 1.5e-3f},   {"1.5+3", 1500.0f},   {"1.5D-3", 1.5e-3f},
      {"-.5E2", -50.0f},   {".5", 0.5f},         {"7", 7.0f}};
  const char* formats[] = {"free", "small", "large"};
  for (int format = 0; format < 3; ++format) {
    for (const auto& [text, x] : fields) {
      SCOPED_TRACE(std::string(formats[format]) + " " + text);
      resetmodelstate();
      resetmessages();
      ASSERT_EQ(readnastran(writefile("g.dat", kGrids4 + grid5(text, format) + "CQUAD4,1,1,1,2,3,4\n")),
                FileResult::ok);
      const std::string& m = messagewindowtext();
      if (std::isnan(x)) {
        EXPECT_EQ(currentstruct->nodecount, 4);
        EXPECT_NE(m.find("1 cards refused"), std::string::npos) << m;
        EXPECT_NE(m.find("(first: GRID 5)"), std::string::npos) << m;
      } else {
        ASSERT_EQ(currentstruct->nodecount, 5);
        EXPECT_EQ(nodeat(*currentstruct, 5), (std::array<float, 3>{x, 0, 0}));
        EXPECT_EQ(m.find("refused"), std::string::npos) << m;
      }
    }
  }
}

// Elements without volume or area are left out as those on one or two grid points are: a
// hexahedron whose top is its bottom, a tetrahedron on three grid points, a quadrilateral on
// four grid points at one place. Repeated element IDs are renumbered above the largest, in
// file order, and named; the first keeps its ID.
TEST_F(NastranRead, FlatElementsAndRepeatedIds) {
  std::string deck;
  for (int n = 0; n < 8; ++n)
    deck += "GRID," + std::to_string(n + 1) + ",," + std::to_string(n % 2) + ".," + std::to_string(n / 2 % 2) + ".," +
            std::to_string(n / 4) + ".\n";
  for (int n = 9; n <= 12; ++n) deck += "GRID," + std::to_string(n) + ",,5.,5.,5.\n";
  deck += "CHEXA,1,1,1,2,4,3,1,2\n,4,3\n"       // top = bottom
          "CTETRA,2,1,1,2,3,3\n"                 // three grid points
          "CQUAD4,3,1,9,10,11,12\n"              // four grid points at one place
          "CTRIA3,6,1,1,2,2\n"                   // two grid points (left out on its card)
          "CHEXA,4,1,1,2,4,3,5,6\n,8,7\n"
          "CQUAD4,4,1,1,2,4,3\n"                 // repeats 4
          "CTRIA3,7,1,5,6,8\n"
          "CTRIA3,7,1,1,2,4\n"                   // repeats 7
          "CTRIA3,4,1,1,2,4\n";                  // repeats 4 again
  ASSERT_EQ(readnastran(writefile("flat.dat", deck)), FileResult::ok);
  const StructureContainer& s = *currentstruct;
  ASSERT_EQ(s.elemcount, 5);
  // The kept elements in file order; the repeated ones take 8, 9, 10 (the largest was 7).
  const int32_t ids[5] = {4, 8, 7, 9, 10};
  const int32_t types[5] = {80, 40, 30, 30, 30};
  for (int32_t e = 1; e <= 5; ++e) {
    EXPECT_EQ(s.row(e)[0], ids[e - 1]) << e;
    EXPECT_EQ(s.row(e)[1], types[e - 1]) << e;
  }
  const std::string& m = messagewindowtext();
  // One message for what the settling left out; the first in file order named by its card.
  EXPECT_NE(m.find("flat.dat: 4 elements were left out: 4 have no length, area or volume (first: CHEXA 1)"),
            std::string::npos) << m;
  EXPECT_NE(m.find("3 elements repeat the ID of an earlier element (4, 7, 4): they were given new IDs from 8 on"),
            std::string::npos) << m;
}

// A line between two grid points at one place has no length: rods, tubes, bars and beams
// are left out and counted; springs, dampers, gaps, viscous dampers and rigid bars may join
// two points at one place and are kept. A line from a grid point to itself is left out
// whatever its card.
TEST_F(NastranRead, LinesBetweenGridPointsAtOnePlace) {
  const std::string grids = "GRID,1,,0.,0.,0.\nGRID,2,,1.,0.,0.\nGRID,3,,1.,1.,0.\nGRID,5,,0.,0.,0.\n";
  const struct {
    const char* card;  // element 2, between the grid points 1 and 5 at one place
    bool kept;
  } cases[] = {
      {"CROD,2,1,1,5", false},        {"CONROD,2,1,5,7,0.1", false}, {"CTUBE,2,1,1,5", false},
      {"CBAR,2,3,1,5,0.,1.,0.", false}, {"CBEAM,2,3,1,5,0.,1.,0.", false},
      {"CELAS1,2,5,1,1,5,1", true},   {"CELAS2,2,1.,1,1,5,1", true}, {"CDAMP1,2,5,1,1,5,1", true},
      {"CDAMP2,2,1.,1,1,5,1", true},  {"CGAP,2,1,1,5,0.,1.,0.", true}, {"CVISC,2,1,1,5", true},
      {"RBAR,2,1,5,123456", true},    {"CELAS1,2,5,1,1,1,1", false},  {"CBAR,2,3,1,1,0.,1.,0.", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.card);
    resetmodelstate();
    resetmessages();
    ASSERT_EQ(readnastran(writefile("l.dat", grids + "CTRIA3,1,1,1,2,3\n" + c.card + "\n")), FileResult::ok);
    const StructureContainer& s = *currentstruct;
    ASSERT_EQ(s.elemcount, c.kept ? 2 : 1);
    EXPECT_EQ(s.row(s.elemcount)[0], c.kept ? 2 : 1);
    EXPECT_EQ(messagewindowtext().find("1 have no length, area or volume") != std::string::npos, !c.kept)
        << messagewindowtext();
  }
}

// The solids of corners alone are plain elements, not elements with blank mid-side nodes;
// a solid with some of its mid-side nodes is. The constraints of GRID cards (PS) are said to
// be left out; the grid points are read.
TEST_F(NastranRead, PlainSolidsAndGridConstraints) {
  std::string deck = hexgrids();
  for (const char* grid : {"GRID,1,", "GRID,2,", "GRID,3,"}) deck.insert(deck.find('\n', deck.find(grid)), ", 0, 123456");
  deck += "CHEXA,1,1,1,2,3,4,5,6\n,7,8\n"
          "CPENTA,2,1,1,2,3,4,5,6\n"
          "CTETRA,3,1,1,2,3,5\n"
          "CQUAD,4,1,1,2,3,4\n"
          "CHEXA,5,1,1,2,3,4,5,6\n,7,8,9,10,11,12\n";  // four of its mid-side nodes
  ASSERT_EQ(readnastran(writefile("solids.dat", deck)), FileResult::ok);
  ASSERT_EQ(currentstruct->elemcount, 5);
  const std::string& m = messagewindowtext();
  EXPECT_NE(m.find("1 elements have blank mid-side nodes"), std::string::npos) << m;
  EXPECT_NE(m.find("(first: CHEXA 5)"), std::string::npos) << m;
  EXPECT_NE(m.find("3 GRID cards hold constraints (PS) that are not read"), std::string::npos) << m;
}

TEST(NastranFields, RealAndIntegerFields) {
  struct Case {
    const char* text;
    int32_t i;
    double r;
  };
  // A field that is no number reads as NaN, so that the card that needs it is refused.
  const double none = std::nan("");
  const Case cases[] = {
      {"12", 12, 12.0},       {"  7  ", 7, 7.0},     {"+5", 0, 5.0},           {"-3", 0, -3.0},
      {"1.5", 0, 1.5},        {"1.5+3", 0, 1500.0},  {"-2.-4", 0, -2e-4},      {"1.5E3", 0, 1500.0},
      {"1.5e-3", 0, 1.5e-3},  {"2.D+1", 0, 20.0},    {".25", 0, 0.25},         {"ABC", 0, none},
      {"", 0, 0.0},           {"1.0E", 0, none},     {"1.-400", 0, 0.0},       {"nan", 0, none},
      {"NaN", 0, none},       {"inf", 0, none},      {"-inf", 0, none},        {"+", 0, none},
      {".", 0, none},
      // Text behind the number: no number, as in an integer field.
      {"1.5abc", 0, none},    {"1-2-3", 0, none},    {"0x1p200", 0, none},     {"12abc", 0, none},
      {"1.5E+", 0, none},     {"1.5 3", 0, none},    {"1.5D-3", 0, 1.5e-3},    {"-.5E2", 0, -50.0},
      {".5", 0, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string line = std::string("X,") + c.text;
    std::FILE* f = std::tmpfile();
    NastranLines in(f);
    NastranCard card;
    nastranfields(line, card, in, kNastranInts | kNastranReals);
    EXPECT_EQ(card.ints[0], c.i);
    if (std::isnan(c.r)) {
      EXPECT_TRUE(std::isnan(card.reals[0])) << card.reals[0];
    } else {
      EXPECT_DOUBLE_EQ(card.reals[0], c.r);
    }
    std::fclose(f);
  }
}

// Fields of every notation the decks use, against the C library's conversion of the same
// number: a real must come out bit for bit the same whatever path parses it (short fields,
// long mantissas, exponents near and beyond the range of exact powers of ten).
TEST(NastranFields, RealsMatchTheCLibraryBitForBit) {
  std::mt19937 random(42);
  auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  std::FILE* f = std::tmpfile();
  NastranLines in(f);
  NastranCard card;
  for (int i = 0; i < 20000; ++i) {
    std::string digits;
    const int count = 1 + pick(18);
    for (int k = 0; k < count; ++k) digits += static_cast<char>('0' + pick(10));
    const int point = pick(count + 2) - 1;  // -1: no point
    std::string mantissa = point < 0 ? digits : digits.substr(0, point) + "." + digits.substr(point);
    const char* sign = pick(3) == 0 ? "-" : pick(2) == 0 ? "+" : "";
    const int exponent = pick(4) == 0 ? 0 : pick(70) - 35;
    static const char* const marks[] = {"E", "e", "D", "d", ""};
    const char* mark = exponent == 0 ? nullptr : marks[pick(5)];
    std::string field = sign;
    field += mantissa;
    std::string c = field;
    if (mark) {
      field += mark;
      if (exponent > 0 && *mark == '\0') field += '+';
      field += std::to_string(exponent);
      c += 'e';
      c += std::to_string(exponent);
    }
    SCOPED_TRACE(field);
    const bool integer = *sign == '\0' && point < 0 && !mark && count <= 10 && std::stoll(digits) <= INT32_MAX;
    // At the line's end and followed by further fields (the field's bytes are then read
    // eight at a time), and in either place the field behind it read as well.
    for (const std::string& line : {"X," + field, "X," + field + ", 12345678901,3.25, 7", "X, 7," + field}) {
      nastranfields(line, card, in, kNastranInts | kNastranReals);
      const int at = line[2] == ' ' ? 1 : 0;
      EXPECT_EQ(card.reals[at], std::strtod(c.c_str(), nullptr));
      EXPECT_EQ(card.ints[at], integer ? static_cast<int32_t>(std::stoll(digits)) : 0);
      if (line.size() > field.size() + 10 && at == 0) {
        EXPECT_EQ(card.reals[1], 12345678901.0);
        EXPECT_EQ(card.ints[1], 0);
        EXPECT_EQ(card.reals[2], 3.25);
        EXPECT_EQ(card.ints[3], 7);
        EXPECT_EQ(card.ints[4], 0);  // behind the last field
      }
      if (at == 1) {
        EXPECT_EQ(card.reals[3], 0.0);  // the line before held a field there
      }
    }
  }
  std::fclose(f);
}

// A free field is read as the same field in fixed columns, whichever path parses it: in
// both modes, for fields of digits, points, signs, exponents and blanks (a NUL reads as a
// blank), bit for bit (a NaN or -0 too).
TEST(NastranFields, FreeAndFixedFieldsReadAlike) {
  std::mt19937 random(7);
  const std::string alphabet = std::string("0123456789  .+-E1000", 20) + '\0';
  std::FILE* f = std::tmpfile();
  NastranLines in(f);
  NastranCard free, fixed;
  auto bits = [](double v) {
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
  };
  std::vector<std::string> fields = {"1234567890123456", "2147483648", "2147483647",
                                     "0002147483647", "-0", "-0.0", "0.0000000000000",
                                     "123456789012345.", "0.0000000000001", "0.00000000000001"};
  for (int i = 0; i < 30000; ++i) {
    std::string field(1 + random() % 8, ' ');
    for (char& c : field) c = alphabet[random() % alphabet.size()];
    fields.push_back(field);
  }
  for (const std::string& field : fields) {
    const bool large = field.size() > 8;
    std::string columns = field;
    columns.resize(large ? 16 : 8, ' ');
    for (const int32_t mode : {kNastranInts, kNastranInts | kNastranReals}) {
      SCOPED_TRACE("\"" + field + "\" mode " + std::to_string(mode));
      nastranfields((large ? "X*," : "X,") + field, free, in, mode);
      nastranfields((large ? "X*      " : "X       ") + columns, fixed, in, mode);
      EXPECT_EQ(free.ints[0], fixed.ints[0]);
      EXPECT_EQ(bits(free.reals[0]), bits(fixed.reals[0]));
      EXPECT_EQ(free.idtext, fixed.idtext);
    }
  }
  // Longer than any fixed field: a real beyond int32 (no integer), leading zeros, a small
  // value.
  const std::string ones(41, '1');
  nastranfields("X," + ones, free, in, kNastranInts | kNastranReals);
  EXPECT_EQ(free.reals[0], std::strtod(ones.c_str(), nullptr));
  EXPECT_EQ(free.ints[0], 0);
  EXPECT_TRUE(free.badint(0));
  nastranfields("X, " + std::string(30, '0') + "7 ,", free, in, kNastranInts | kNastranReals);
  EXPECT_EQ(free.reals[0], 7.0);
  EXPECT_EQ(free.ints[0], 7);
  EXPECT_FALSE(free.badint(0));
  const std::string small = "0." + std::string(24, '0') + "5";
  nastranfields("X," + small, free, in, kNastranInts | kNastranReals);
  EXPECT_EQ(free.reals[0], std::strtod(small.c_str(), nullptr));
  std::fclose(f);
}

}  // namespace
