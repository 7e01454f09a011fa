// PATRAN neutral files: the packets the writer makes from a transfer record, the reader's
// way back to the FE structure, and files that must be refused without harm.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cpprout/exchange/patranread.h"
#include "cpprout/exchange/patranwrite.h"
#include "cpprout/exchange/state.h"
#include "cpprout/model/coorsys.h"
#include "exchangefixture.h"
#include "meshreadfixture.h"

namespace {

std::vector<std::string> linesof(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}
// The packet types of a file in order (every header line is found by walking the KC counts).
std::vector<int> packettypes(const std::string& text) {
  const std::vector<std::string> l = linesof(text);
  std::vector<int> types;
  for (size_t i = 0; i < l.size();) {
    types.push_back(std::stoi(l[i].substr(0, 2)));
    i += 1 + static_cast<size_t>(std::stoi(l[i].substr(18, 8)));
  }
  return types;
}

const std::time_t kNoon = 1765713903;  // Sun Dec 14 12:05:03 2025 UTC

class PatranTest : public ExchangeTest {
 protected:
  // The fixture's structure with a frame, a restriction, loads, a material and a section,
  // saved and taken into a record as the patran command does.
  TransferRecord savedrecord() {
    buildstructure(false, false);
    CoordSystem& cs = coorsystab.sys[0];
    cs = CoordSystem();
    cs.number = 7;
    cs.kind = 2;
    const float o[3] = {1, 2, 3}, e1[3] = {0, 1, 0}, e2[3] = {-1, 0, 0}, e3[3] = {0, 0, 1};
    for (int k = 0; k < 3; ++k) {
      cs.p1[k] = o[k];
      cs.e1[k] = e1[k];
      cs.e2[k] = e2[k];
      cs.e3[k] = e3[k];
      cs.p2[k] = o[k] + e1[k];
      cs.p3[k] = o[k] + e2[k];
    }
    addrestriction({101, 103}, 135);
    addnodeload({105}, 1, 0, {1, 2, 3, 1, 0, 0});
    addnodeload({106}, 1, 2, {0.5f, 0, 0, 1, 0, 0});  // prescribed displacement: no packet 7
    addelemload({11, 12}, 1, 10, {5.0f});
    addmaterial(1, 1, {2.1e5, 0.3, 7.85e-9});
    addsection(1, 1, 1021, {11, 12}, {0.25f});
    const std::string fes = savestructure();
    saveloads();
    TransferRecord rec;
    EXPECT_EQ(getdata_structure(fes.c_str(), rec, 0), FileResult::ok);
    return rec;
  }
};

TEST_F(PatranTest, RoundTripGivesTheSameStructure) {
  const TransferRecord rec = savedrecord();
  const StructureContainer before = festruct;
  const std::string out = path("model.pat");
  ASSERT_EQ(writepatran(out, rec, "model.fes", 0, 0, &kNoon), FileResult::ok);
  resetmodelstate();
  resetmessages();
  ASSERT_EQ(readpatran(out), FileResult::ok);
  const StructureContainer& s = festruct;
  ASSERT_EQ(s.elemcount, before.elemcount);
  ASSERT_EQ(s.nodecount, before.nodecount);
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    std::vector<int32_t> want = elementbyids(before, e);
    want[2] = want[3] = 1;  // mechanical type and group are not carried
    EXPECT_EQ(elementbyids(s, e), want);
  }
  // The beam keeps its orientation node in its third entry.
  EXPECT_EQ(s.nodeids[s.row(8)[6]], 107);
  for (int32_t n = 1; n <= before.nodecount; ++n)
    EXPECT_EQ(nodecoords(s, before.nodeids[n]), nodecoords(before, before.nodeids[n]));
  const int32_t slot = coorsysslot(7);
  ASSERT_EQ(slot, 0);
  const CoordSystem& cs = coorsystab.sys[slot];
  EXPECT_EQ(cs.kind, 2);
  const float want[3][3] = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(cs.e1[k], want[0][k], 1e-6);
    EXPECT_NEAR(cs.e2[k], want[1][k], 1e-6);
    EXPECT_NEAR(cs.e3[k], want[2][k], 1e-6);
  }
  // The load packets are passed over, the rest read: their counts as the file holds them.
  const std::vector<int> types = packettypes(readfile(out));
  const std::string& m = messagewindowtext();
  for (int t : {6, 7}) {
    const std::string said = std::to_string(std::count(types.begin(), types.end(), t)) + " packets of type " +
                             std::to_string(t) + (t == 6 ? " (element loads)" : " (node loads)") + " are not read";
    EXPECT_NE(m.find(said), std::string::npos) << m;
  }
  EXPECT_EQ(m.find("can not be read"), std::string::npos) << m;
  EXPECT_FALSE(sawmessage(64928));  // the summary counts what the file holds

  // The record the reader collects holds the packets as written.
  TransferRecord back;
  SettleReport settled;
  ASSERT_EQ(readpatranrecord(out, back, settled), FileResult::ok);
  ASSERT_EQ(back.materials.size(), 1u);
  EXPECT_EQ(back.materials[0].number, 1);
  EXPECT_NEAR(back.materials[0].values[0], 2.1e5, 1e-1);
  EXPECT_NEAR(back.materials[0].values[2], 7.85e-9, 1e-15);
  ASSERT_EQ(back.properties.size(), 1u);
  EXPECT_EQ(back.properties[0].type, 1021);
  EXPECT_FLOAT_EQ(back.properties[0].values[0], 0.25f);
}

TEST_F(PatranTest, PacketsAsWritten) {
  const TransferRecord rec = savedrecord();
  const std::string out = path("model.pat");
  ASSERT_EQ(writepatran(out, rec, "dir/model.fes", 0, 0, &kNoon), FileResult::ok);
  const std::string text = readfile(out);
  const std::vector<std::string> l = linesof(text);
  ASSERT_GE(l.size(), 8u);
  EXPECT_EQ(l[0], "25       0       0       1");
  EXPECT_EQ(l[1], "dir/model");
  EXPECT_EQ(l[2], "26       0       0       1      15       9       1       1       1");
  EXPECT_EQ(l[3], "Sun Dec 14 12:05:03 2025");
  EXPECT_EQ(l[4], " 1     101       0       2");
  EXPECT_EQ(l[5], "       0.0000000       0.0000000       0.0000000");
  EXPECT_EQ(l[6], "0G       6       0       0  101010");  // restricted digits 1, 3, 5
  EXPECT_EQ(l[9], "0G       6       0       0  000000");
  EXPECT_NE(text.find(" 5       7       2       4\n  1.0000000e+000  2.0000000e+000"), std::string::npos);
  // Node load of type 2 writes no packet 7; the hexahedra have KC 2, no data lines.
  std::vector<int> types = packettypes(text);
  EXPECT_EQ(std::count(types.begin(), types.end(), 7), 1);
  EXPECT_EQ(std::count(types.begin(), types.end(), 2), 9);
  EXPECT_NE(text.find(" 2      16       8       2       0       0\n"), std::string::npos);
  EXPECT_NE(text.find(" 2      18       2       2       0       7\n"), std::string::npos);  // beam: N2 = orientation node

  // Geometry only: packets 25, 26, 1, 2 and 5; separate files: siblings beside the main file.
  ASSERT_EQ(writepatran(out, rec, "model.fes", 1, 1, &kNoon), FileResult::ok);
  types = packettypes(readfile(out));
  for (int t : types) EXPECT_TRUE(t == 25 || t == 26 || t == 1 || t == 2 || t == 5) << t;
  EXPECT_FALSE(std::filesystem::exists(path("model.pprop")));
  ASSERT_EQ(writepatran(out, rec, "model.fes", 0, 1, &kNoon), FileResult::ok);
  EXPECT_EQ(packettypes(readfile(path("model.pprop"))), (std::vector<int>{3, 4}));
  EXPECT_EQ(packettypes(readfile(path("model.pload"))), (std::vector<int>{6, 6, 7}));
  EXPECT_EQ(writepatran(path("no/such/dir/x.pat"), rec, "model.fes", 0, 0, &kNoon), FileResult::cannotopen);
}

TEST_F(PatranTest, WriterDetails) {
  TransferRecord rec;
  TransferNode a, b;
  a.id = 1;
  b.id = 2;
  b.xyz[0] = 1.5e9f;  // too wide for fixed point in 16 columns
  // Fixed point that would fill all 16 columns runs into the field before it: the exponent
  // form keeps a blank in front (a node at x = 4e7 once made the file unreadable).
  a.xyz[0] = 4.0e7f;
  a.xyz[1] = 9999999.0f;
  a.xyz[2] = -1.25e7f;
  rec.nodes = {a, b};
  TransferElement hex;
  hex.id = 3;
  hex.shape = 8;
  hex.nodecount = 20;
  for (int k = 0; k < 20; ++k) hex.nodes[k] = 1 + k % 2;
  rec.elements = {hex};
  TransferCoordSystem flat;  // plane point on the axis: skipped
  flat.number = 4;
  flat.kind = 1;
  flat.axis[2] = 1;
  flat.plane[2] = 2;
  rec.coorsystems = {flat};
  rec.nodecount = 2;
  rec.elemcount = 1;
  rec.coorsyscount = 1;
  const std::string out = path("d.pat");
  ASSERT_EQ(writepatran(out, rec, "d", 0, 0, &kNoon), FileResult::ok);
  const std::string text = readfile(out);
  EXPECT_NE(text.find("  1.5000000e+009       0.0000000"), std::string::npos) << text;
  EXPECT_NE(text.find("  4.0000000e+007 9999999.0000000 -1.2500000e+007\n"), std::string::npos) << text;
  EXPECT_EQ(packettypes(text), (std::vector<int>{25, 26, 1, 1, 2}));
  EXPECT_NE(text.find(" 2       3       8       3       0       0\n"), std::string::npos);  // KC 3
  // A hexahedron on two points is no element: left out, and said; the file then keeps no
  // element, so nothing is read. The record holds the nodes as written.
  EXPECT_EQ(readpatran(out), FileResult::empty);
  EXPECT_TRUE(sawmessage(65921));
  EXPECT_TRUE(sawmessage(65929));
  EXPECT_EQ(festruct.elemcount, 0);
  TransferRecord back;
  SettleReport settled;
  ASSERT_EQ(readpatranrecord(out, back, settled), FileResult::ok);
  ASSERT_EQ(back.nodes.size(), 2u);
  EXPECT_FLOAT_EQ(back.nodes[1].xyz[0], 1.5e9f);
  EXPECT_EQ(std::vector<float>(back.nodes[0].xyz, back.nodes[0].xyz + 3), (std::vector<float>{4.0e7f, 9999999.0f, -1.25e7f}));
  // An ID wider than the format's 8 columns would shift the columns behind it.
  rec.nodes[1].id = 100000000;
  EXPECT_EQ(writepatran(path("wide.pat"), rec, "d", 0, 0, &kNoon), FileResult::toolarge);
  EXPECT_FALSE(std::filesystem::exists(path("wide.pat")));
}

// Far coordinates: the fixed-point text of -1e6 and below fills all 16 columns and would
// touch the field before it (such a file was once refused whole by its own reader); every
// field keeps a blank before its value, and every value reads back.
TEST_F(PatranTest, EveryFieldKeepsABlankBeforeItsValue) {
  TransferRecord rec;
  TransferNode a, b;
  a.id = 1;
  b.id = 2;
  const float far[2][3] = {{-1.0e6f, -2.0e6f, -9999999.0f}, {-999999.5f, 1.0e6f, -1.0e-3f}};
  std::copy_n(far[0], 3, a.xyz);
  std::copy_n(far[1], 3, b.xyz);
  rec.nodes = {a, b};
  rec.nodecount = 2;
  const std::string out = path("far.pat");
  ASSERT_EQ(writepatran(out, rec, "far", 1, 0, &kNoon), FileResult::ok);
  const std::vector<std::string> lines = linesof(readfile(out));
  int checked = 0;
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i].rfind(" 1", 0) != 0) continue;  // node headers: the coordinates follow
    const std::string& l = lines[i + 1];
    ASSERT_EQ(l.size(), 48u) << l;
    // Split at blanks, as a reader of free fields does, the line holds three values, each
    // the text of its own 16 columns.
    std::istringstream words(l);
    std::vector<std::string> split;
    for (std::string w; words >> w;) split.push_back(w);
    ASSERT_EQ(split.size(), 3u) << l;
    for (size_t k = 0; k < 3; ++k) {
      EXPECT_EQ(l[16 * k], ' ') << l;
      EXPECT_EQ(l.substr(16 * k, 16).find(split[k]), 16 - split[k].size()) << l;
      EXPECT_EQ(std::strtof(split[k].c_str(), nullptr), far[checked][k]) << split[k];
    }
    ++checked;
  }
  EXPECT_EQ(checked, 2);
  TransferRecord back;
  SettleReport settled;
  ASSERT_EQ(readpatranrecord(out, back, settled), FileResult::ok);
  ASSERT_EQ(back.nodes.size(), 2u);
  for (size_t n = 0; n < 2; ++n)
    EXPECT_EQ(std::vector<float>(back.nodes[n].xyz, back.nodes[n].xyz + 3), std::vector<float>(far[n], far[n] + 3));
}

// A material's doubles in their 16 columns: every one with its decimal point, which a
// Fortran reader needs (210000 written without one was read by a format of nine decimals as
// 2.1e-4); the fewest digits that give the double back where 15 columns hold them, else the
// double rounded to the most digits they hold.
TEST_F(PatranTest, MaterialDoublesKeepTheirPoint) {
  TransferRecord rec;
  TransferMaterial m;
  m.number = 1;
  m.type = 1;
  const double values[] = {210000, 0.3, 7.85e-9, 1.0 / 3, 0.1 + 0.2, -1e-300, 1e-7, 1e20};
  std::copy(std::begin(values), std::end(values), m.values);
  rec.materials = {m};
  rec.materialcount = 1;
  ASSERT_EQ(writepatran(path("m.pat"), rec, "m", 0, 1, &kNoon), FileResult::ok);
  const std::vector<std::string> lines = linesof(readfile(path("m.pprop")));
  ASSERT_EQ(lines.size(), 21u);
  EXPECT_EQ(lines[1], "        210000.0             0.3       7.85e-009 .33333333333333             0.3");
  EXPECT_EQ(lines[2], "       -1.0e-300        1.0e-007        1.0e+020             0.0             0.0");
}

// A hand-made file: a packet-2 header with the given fields.
std::string header(int it, int id, int iv, int kc, int n1 = 0, int n2 = 0) {
  char buf[80];
  std::snprintf(buf, sizeof buf, "%2d%8d%8d%8d%8d%8d\n", it, id, iv, kc, n1, n2);
  return buf;
}
std::string propertyheader(int values) {
  char buf[80];
  std::snprintf(buf, sizeof buf, "%2d%8d%8d%8d%8d%8d%8d%8d\n", 4, 1, 1, 1, 0, 0, 0, values);
  return buf;
}
std::string nodepacket(int id, double x, double y, double z) {
  char buf[80];
  std::snprintf(buf, sizeof buf, "%16.7f%16.7f%16.7f\n", x, y, z);
  return header(1, id, 0, 2) + buf + "0G       6       0       0  000000\n";
}
// Values in the data lines' fields of 16 columns, five to a line.
std::string reallines(const std::vector<double>& values) {
  std::string s;
  char buf[40];
  for (size_t k = 0; k < values.size(); ++k) {
    std::snprintf(buf, sizeof buf, "%16.7f", values[k]);
    s += buf;
    if ((k + 1) % 5 == 0 || k + 1 == values.size()) s += "\n";
  }
  return s;
}
std::string elementpacket(int id, int shape, std::vector<int> nodes) {
  const int n = static_cast<int>(nodes.size());
  std::string s = header(2, id, shape, (n + 9) / 10 + 1);
  char buf[80];
  std::snprintf(buf, sizeof buf, "%8d%8d%8d%8d\n", n, 0, 0, 0);
  s += buf;
  for (int k = 0; k < n; ++k) {
    std::snprintf(buf, sizeof buf, "%8d", nodes[static_cast<size_t>(k)]);
    s += buf;
    if ((k + 1) % 10 == 0 || k + 1 == n) s += "\n";
  }
  return s;
}

using PatranRead = MeshReadTest;

TEST_F(PatranRead, ElementsByShapeAndNodeCount) {
  std::string file = header(25, 0, 0, 1) + "title\n" + header(26, 0, 0, 1) + "date\n";
  for (int n = 1; n <= 20; ++n) file += nodepacket(10 * n, n, n * n, n * n * n);  // no four in a plane
  std::vector<int> twenty;
  for (int n = 1; n <= 20; ++n) twenty.push_back(10 * n);
  file += elementpacket(1, 8, twenty);                                                 // hexahedron, 20 nodes
  file += elementpacket(2, 4, {10, 20, 30, 40, 50, 60, 70, 80, 90});                   // 9-node quadrilateral
  file += elementpacket(3, 2, {10, 20});                                               // a bar of 2 nodes: no type
  file += elementpacket(4, 2, {10, 20, 30, 0, 0});                                     // line with orientation node
  file += elementpacket(5, 3, {10, 20, 999});                                          // node 999 is not in the file
  file += header(42, 1, 0, 2) + "x\ny\n" + header(42, 2, 0, 0);                        // unknown type, twice
  ASSERT_EQ(readpatran(writefile("e.pat", file)), FileResult::ok);
  const StructureContainer& s = festruct;
  ASSERT_EQ(s.elemcount, 3);
  std::vector<int32_t> hex = {1, 82, 1, 1};
  for (int n : twenty) hex.push_back(n);
  EXPECT_EQ(element(s, 1), hex);
  EXPECT_EQ(element(s, 2), (std::vector<int32_t>{2, 46, 1, 1, 10, 20, 30, 40, 50, 60, 70, 80, 90}));
  EXPECT_EQ(element(s, 3), (std::vector<int32_t>{4, 20, 1, 1, 10, 20}));
  EXPECT_EQ(s.nodeids[s.row(3)[6]], 30);
  const std::string& m = messagewindowtext();
  EXPECT_NE(m.find("1 elements not read: shape 2 with 2 nodes is no element type (first: element 3)"), std::string::npos) << m;
  EXPECT_NE(m.find("e.pat: 1 elements were left out: 1 have a blank corner or name a node that is not there (first: "
                   "element 5, node 999)"),
            std::string::npos) << m;
  EXPECT_EQ(m.find("Packet type 42"), m.rfind("Packet type 42"));
  // The summary announced no nodes and elements.
  EXPECT_TRUE(saw(64928));
}

// As in a NASTRAN deck: flat elements (a hexahedron whose top is its bottom, a tetrahedron
// on three nodes, a quadrilateral on four nodes at one place) are left out and said, and
// repeated element IDs are renumbered above the largest, in file order, and named.
TEST_F(PatranRead, FlatElementsAndRepeatedIds) {
  std::string file = header(26, 0, 0, 1) + "date\n";
  for (int n = 0; n < 8; ++n) file += nodepacket(n + 1, n % 2, n / 2 % 2, n / 4);
  for (int n = 9; n <= 12; ++n) file += nodepacket(n, 5, 5, 5);
  file += elementpacket(1, 8, {1, 2, 4, 3, 1, 2, 4, 3}) + elementpacket(2, 5, {1, 2, 3, 3}) +
          elementpacket(3, 4, {9, 10, 11, 12}) + elementpacket(4, 8, {1, 2, 4, 3, 5, 6, 8, 7}) +
          elementpacket(4, 4, {1, 2, 4, 3}) + elementpacket(7, 3, {5, 6, 8}) + elementpacket(7, 3, {1, 2, 4});
  ASSERT_EQ(readpatran(writefile("flat.pat", file)), FileResult::ok);
  const StructureContainer& s = festruct;
  ASSERT_EQ(s.elemcount, 4);
  const int32_t ids[4] = {4, 8, 7, 9}, types[4] = {80, 40, 30, 30};
  for (int32_t e = 1; e <= 4; ++e) {
    EXPECT_EQ(s.row(e)[0], ids[e - 1]) << e;
    EXPECT_EQ(s.row(e)[1], types[e - 1]) << e;
  }
  const std::string& m = messagewindowtext();
  EXPECT_NE(m.find("flat.pat: 3 elements were left out: 3 have no length, area or volume (first: element 1)"),
            std::string::npos) << m;
  EXPECT_NE(m.find("2 elements repeat the ID of an earlier element (4, 7): they were given new IDs from 8 on"),
            std::string::npos) << m;
}

TEST_F(PatranRead, CountsOfTheSummaryOnlyAnnounce) {
  // A summary that announces a billion nodes and fewer elements than follow, packets before
  // it, and a node ID defined twice.
  std::string file = nodepacket(1, 0, 0, 0) + header(26, 0, 0, 1, 99999999, 1) + "date\n";
  file += nodepacket(2, 1, 0, 0) + nodepacket(3, 1, 1, 0) + nodepacket(2, 5, 5, 5);
  file += elementpacket(1, 3, {1, 2, 3}) + elementpacket(2, 3, {3, 2, 1});
  ASSERT_EQ(readpatran(writefile("c.pat", file)), FileResult::ok);
  EXPECT_EQ(festruct.elemcount, 2);
  EXPECT_EQ(festruct.nodecount, 3);
  EXPECT_EQ(nodecoords(festruct, 2), (std::array<float, 3>{1, 0, 0}));
  EXPECT_TRUE(saw(64928));
  EXPECT_TRUE(saw(64929));
  EXPECT_TRUE(saw(64936));
  // The billion nodes take no room: the size rule passes the count over, and says so.
  EXPECT_NE(messagewindowtext().find("c.pat: the count of nodes 99999999 is more than the file can hold (at most "),
            std::string::npos) << messagewindowtext();
  TransferRecord rec;
  SettleReport settled;
  ASSERT_EQ(readpatranrecord(path("c.pat"), rec, settled), FileResult::ok);
  EXPECT_EQ(rec.nodes.size(), 4u);
  EXPECT_LT(rec.nodes.capacity(), 64u);
  // A count the file can hold reserves its room at once.
  resetmessages();
  const std::string announced = header(26, 0, 0, 1, 3, 1) + "date\n" + nodepacket(1, 0, 0, 0) + nodepacket(2, 1, 0, 0) +
                                nodepacket(3, 0, 1, 0) + elementpacket(1, 3, {1, 2, 3});
  ASSERT_EQ(readpatranrecord(writefile("a.pat", announced), rec, settled), FileResult::ok);
  EXPECT_EQ(rec.nodes.size(), 3u);
  EXPECT_EQ(rec.nodes.capacity(), 3u);
  EXPECT_EQ(messagewindowtext().find("more than the file can hold"), std::string::npos) << messagewindowtext();
}

TEST_F(PatranRead, DamagedFilesChangeNothing) {
  const std::string good = header(26, 0, 0, 1, 3, 1) + "date\n" + nodepacket(1, 0, 0, 0) + nodepacket(2, 1, 0, 0) +
                           nodepacket(3, 0, 1, 0) + elementpacket(9, 3, {1, 2, 3}) +
                           header(5, 4, 1, 4) + reallines({0, 0, 0, 0, 0, 1, 1, 0, 1, 0}) +
                           reallines({0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  ASSERT_EQ(readpatran(writefile("g.pat", good)), FileResult::ok);
  ASSERT_GE(coorsysslot(4), 0);
  const StructureContainer before = festruct;
  const CoordSystemTable systems = coorsystab;
  auto unchanged = [&] {
    EXPECT_EQ(festruct.elemcount, before.elemcount);
    EXPECT_EQ(festruct.nodecount, before.nodecount);
    EXPECT_EQ(festruct.rowblock, before.rowblock);
    EXPECT_EQ(coorsysslot(4), 0);
    EXPECT_EQ(coorsystab.sys[0].number, systems.sys[0].number);
  };
  const std::vector<std::string> lines = linesof(good);
  // Cut inside any packet: refused. Cut between packets: what is there is read.
  std::string cut;
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    cut += lines[i] + "\n";
    SCOPED_TRACE("cut after line " + std::to_string(i + 1));
    resetmessages();
    const FileResult r = readpatran(writefile("cut.pat", cut));
    if (r != FileResult::ok) {
      EXPECT_TRUE(r == FileResult::damaged || r == FileResult::empty);
      unchanged();
    }
    if (r == FileResult::ok) {  // put the good structure back
      ASSERT_EQ(readpatran(writefile("g.pat", good)), FileResult::ok);
    }
  }
  for (const std::string& bad : {std::string("garbage that is no header\n"), header(1, 1, 0, -1),
                                 header(1, 1, 0, 2) + "1.0 abc 2.0\n0G\n", header(1, 1, 0, 99999999) + "1 2 3\n",
                                 header(2, 1, 8, 3) + "      20       0       0\n       1\n",
                                 propertyheader(99999999) + "1 2 3 4 5\n",
                                 header(1, 1, 0, 2) + "nan 0 0\n0G\n", header(3, 1, 1, 20) + "1 2 3 4 5\n",
                                 // text behind a number, the last of the line too
                                 header(1, 1, 0, 2) + "1.5abc 0 0\n0G\n", header(1, 1, 0, 2) + "0 0 1.0xyz\n0G\n",
                                 header(1, 1, 0, 2) + "0x1p200 0 0\n0G\n"}) {
    SCOPED_TRACE(bad);
    resetmessages();
    EXPECT_EQ(readpatran(writefile("bad.pat", nodepacket(1, 0, 0, 0) + bad)), FileResult::damaged);
    EXPECT_TRUE(saw(64925));
    unchanged();
  }
  // A file that keeps no element (flat, naming a node the file lacks, of no known shape, a
  // blank corner, or nodes alone) reads nothing, and says so; so does one without nodes.
  const std::string apart = nodepacket(10, 0, 0, 0) + nodepacket(20, 1, 0, 0) + nodepacket(30, 2, 0, 0);
  for (const std::string& none : {apart + elementpacket(1, 3, {10, 20, 30}), apart + elementpacket(1, 3, {10, 20, 40}),
                                  apart + elementpacket(1, 9, {10, 20, 30}), apart + elementpacket(1, 3, {10, 20, 0}),
                                  apart, nodepacket(1, 0, 0, 0) + nodepacket(2, 1, 0, 0)}) {
    SCOPED_TRACE(none);
    resetmessages();
    EXPECT_EQ(readpatran(writefile("none.pat", none)), FileResult::empty);
    EXPECT_TRUE(saw(65929));
    unchanged();
  }
  resetmessages();
  EXPECT_EQ(readpatran(writefile("none.pat", header(25, 0, 0, 1) + "title\n")), FileResult::empty);
  EXPECT_TRUE(saw(64938));
  unchanged();
  resetmessages();
  EXPECT_EQ(readpatran(path("missing.pat")), FileResult::cannotopen);
  EXPECT_TRUE(saw(63239));
  unchanged();
}

// The reals of the data lines stand in columns of 16: a field that fills its columns reads
// beside its neighbours (files of the writer before it kept a blank in front), and a field
// that is no number refuses the file naming the field; it never lends a part of itself to
// the field after it.
TEST_F(PatranRead, RealsStandInColumnsOf16) {
  const std::string elements =
      nodepacket(2, -9.0e5, -2.0e6, 0) + nodepacket(3, -1.0e6, -1.9e6, 0) + elementpacket(1, 3, {1, 2, 3});
  // Values that fill their 16 columns: fixed point, and Fortran's inner-sign exponents.
  const std::string touching = header(1, 1, 0, 2) + "-1000000.0000000-2000000.0000000-1.50000000D+001\n" +
                               "0G       6       0       0  000000\n";
  ASSERT_EQ(readpatran(writefile("t.pat", touching + elements)), FileResult::ok) << messagewindowtext();
  EXPECT_EQ(nodeat(festruct, 1), (std::array<float, 3>{-1.0e6f, -2.0e6f, -15.0f}));
  const std::string inner = header(1, 1, 0, 2) + "-1.5000000000-01 2.5000000000+01            -1-3\n" +
                            "0G       6       0       0  000000\n";
  ASSERT_EQ(readpatran(writefile("i.pat", inner + elements)), FileResult::ok) << messagewindowtext();
  EXPECT_EQ(nodeat(festruct, 1), (std::array<float, 3>{-0.15f, 25.0f, -0.001f}));
  const StructureContainer before = festruct;
  // Fields with a tail behind the exponent (once read as two values, the fields behind
  // them shifted), or a zero byte among the digits (once read as the digits before it).
  struct Bad {
    std::string field, shown;
  };
  for (const Bad& bad : {Bad{"1.0E0-2", "1.0E0-2"}, Bad{"1.0E+00-1", "1.0E+00-1"}, Bad{"1.5D0+3", "1.5D0+3"},
                         Bad{"1.0-2-3", "1.0-2-3"}, Bad{std::string("2\0" "5", 3), "2<NUL>5"},
                         Bad{std::string("25\0", 3), "25<NUL>"}, Bad{"1.0E0 2", "1.0E0 2"}}) {
    SCOPED_TRACE(bad.shown);
    for (int field = 1; field <= 3; ++field) {
      resetmessages();
      std::string line = "       1.0000000       2.0000000       3.0000000";
      line.replace(16 * static_cast<size_t>(field - 1), 16, std::string(16 - bad.field.size(), ' ') + bad.field);
      const std::string file = header(1, 1, 0, 2) + line + "\n0G       6       0       0  000000\n" + elements;
      EXPECT_EQ(readpatran(writefile("b.pat", file)), FileResult::damaged);
      const std::string named = "b.pat, line 2, field " + std::to_string(field) + " (columns " +
                                std::to_string(16 * field - 15) + " to " + std::to_string(16 * field) + "): \"" +
                                bad.shown + "\" is no number: nothing has been read";
      EXPECT_NE(messagewindowtext().find(named), std::string::npos) << messagewindowtext();
      EXPECT_TRUE(festruct == before);
    }
  }
}

}  // namespace
