// Every reader of outside files over every family of hostile input it can meet, read as a
// replayed journal line reads it (the YUK reading, which has none, through its command):
// what a reading cannot use (a corner that names no node, an element without length or
// area, a repeated ID, an outline that crosses or touches itself, records that name nothing)
// is left out and counted in one message while the rest is read; a reading that keeps
// nothing fails and leaves the model as it was; a count the file cannot hold takes no memory.
// Families a format cannot express are not in its table (a NASTRAN deck has no counts, a
// Vertices/Faces text no IDs, a DXF drawing gives its elements IDs of its own).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "cpprout/exchange/yukcmd.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/state.h"
#include "cpprout/model/state.h"
#include "cpprout/post/state.h"
#include "cpprout/vdafs/state.h"
#include "support/appfixture.h"
#include "support/dialoghelpers.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

namespace {

const std::string kExamples = std::string(VORNIKA_SOURCE_DIR) + "/examples";

enum Target { kMacro = 1, kFe = 2, kResults = 3, kVdafs = 4 };

// One hostile input of a reader and what its reading must end with: a hint naming what was
// left out and kept elements (or records, or entities) of the target, or a failure that
// changes nothing (kept < 0).
struct Hostile {
  const char* reader;
  std::string family;
  Target target;
  std::string file;     // the input's name in the scratch folder
  std::string text;     // its contents
  std::string read;     // the journal lines that read it; empty: the YUK reading of the file
  std::string said;     // a part of the message
  int32_t kept;         // what the target holds afterwards; -1: as before the reading
  bool count = false;   // a count the file cannot hold: the reading takes no memory for it
  std::function<void()> check = {};  // what the reading must have read, computed apart
};

// Bytes of the process's resident memory at the top since the last reset (VmHWM), or -1
// when the system does not tell.
int64_t peakbytes() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6)) * 1024;
  return -1;
}
int64_t residentbytes() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stoll(line.substr(6)) * 1024;
  return -1;
}
// Starts a new top of the resident memory (false when the system does not let it).
bool resetpeak() {
  std::ofstream out("/proc/self/clear_refs");
  out << "5";
  return static_cast<bool>(out.flush());
}

// Whether the structure holds what every reading must leave: each ID once, every corner a
// node, every line of some length, every face of some area and a face of four corners whose
// sides do not cross; judged here from the coordinates, not by the program's own test.
bool soundelements(const StructureContainer& s) {
  std::vector<int32_t> ids;
  const auto at = [&s](int32_t e, int32_t k) { return s.coord(std::abs(s.row(e)[4 + k])); };
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    const int32_t* row = s.row(e);
    const int32_t type = row[1], corners = type / 10 == 2 ? 2 : type / 10 == 3 ? 3 : type / 10 == 4 ? 4 : 0;
    ids.push_back(row[0]);
    for (int32_t k = 0; k < corners; ++k)
      if (row[4 + k] == 0 || std::abs(row[4 + k]) > s.nodecount) return false;
    if (corners == 2 && at(e, 0)[0] == at(e, 1)[0] && at(e, 0)[1] == at(e, 1)[1] && at(e, 0)[2] == at(e, 1)[2])
      return false;
    if (corners < 3) continue;
    // Twice the vector area, and for a quadrilateral the signed turns at its corners, seen
    // along it: a face that crosses itself turns both ways.
    double n[3] = {0, 0, 0};
    for (int32_t k = 0; k < corners; ++k) {
      const float *p = at(e, k), *q = at(e, (k + 1) % corners);
      n[0] += (p[1] - q[1]) * (p[2] + q[2]);
      n[1] += (p[2] - q[2]) * (p[0] + q[0]);
      n[2] += (p[0] - q[0]) * (p[1] + q[1]);
    }
    if (std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) < 1e-9) return false;
    for (int32_t k = 0; corners == 4 && k < 4; ++k) {
      const float *a = at(e, (k + 3) % 4), *b = at(e, k), *c = at(e, (k + 1) % 4);
      const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v[3] = {c[0] - b[0], c[1] - b[1], c[2] - b[2]};
      const double t[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
      if (t[0] * n[0] + t[1] * n[1] + t[2] * n[2] < 0 && k % 2 == 0) {
        // Two turns of opposite sense on opposite corners: a bow-tie.
        const float *a2 = at(e, (k + 1) % 4), *b2 = at(e, (k + 2) % 4), *c2 = at(e, (k + 3) % 4);
        const double u2[3] = {b2[0] - a2[0], b2[1] - a2[1], b2[2] - a2[2]}, v2[3] = {c2[0] - b2[0], c2[1] - b2[1], c2[2] - b2[2]};
        const double t2[3] = {u2[1] * v2[2] - u2[2] * v2[1], u2[2] * v2[0] - u2[0] * v2[2], u2[0] * v2[1] - u2[1] * v2[0]};
        if (t2[0] * n[0] + t2[1] * n[1] + t2[2] * n[2] > 0) return false;
      }
    }
  }
  std::sort(ids.begin(), ids.end());
  return std::adjacent_find(ids.begin(), ids.end()) == ids.end();
}

// --- The inputs -------------------------------------------------------------------------

// A unit square's four corners as GRID cards 1..4, and what the families add.
const std::string kGrids = "GRID,1,,0.,0.,0.\nGRID,2,,1.,0.,0.\nGRID,3,,1.,1.,0.\nGRID,4,,0.,1.,0.\n"
                           "GRID,5,,0.,0.,0.\nGRID,6,,2.,0.,0.\n";
const std::string kNastranRead = "#demovers 60\n#changestruct _1 2 \n#nastran $r _2 ./f.dat \n";

std::vector<Hostile> nastran() {
  const std::string quad = "CQUAD4,1,1,1,2,3,4\n";
  return {
      {"NASTRAN", "a blank corner", kFe, "f.dat", kGrids + quad + "CTRIA3,2,1,1,2,\n", kNastranRead,
       "f.dat: 1 elements were left out: 1 have a blank corner", 1},
      {"NASTRAN", "a corner that is no GRID", kFe, "f.dat", kGrids + quad + "CTRIA3,2,1,1,2,77\n", kNastranRead,
       "(first: element 2, node 77)", 1},
      {"NASTRAN", "a rod of two GRIDs at one point", kFe, "f.dat", kGrids + quad + "CROD,2,1,1,5\n", kNastranRead,
       "1 have no length, area or volume (first: CROD 2)", 1},
      {"NASTRAN", "a triangle on one line", kFe, "f.dat", kGrids + quad + "CTRIA3,2,1,1,2,6\n", kNastranRead,
       "1 have no length, area or volume (first: CTRIA3 2)", 1},
      {"NASTRAN", "a repeated ID", kFe, "f.dat", kGrids + quad + "CTRIA3,1,1,1,2,3\n", kNastranRead,
       "1 elements repeat the ID of an earlier element (1): they were given new IDs from 2 on", 2},
      {"NASTRAN", "a quadrilateral that crosses itself", kFe, "f.dat", kGrids + quad + "CQUAD4,2,1,1,3,2,4\n",
       kNastranRead, "1 have an outline that crosses or touches itself (first: CQUAD4 2)", 1},
      {"NASTRAN", "grid points alone", kFe, "f.dat", kGrids, kNastranRead, "f.dat holds no element that can be read", -1},
      {"NASTRAN", "nothing but what is left out", kFe, "f.dat", kGrids + "CTRIA3,2,1,1,2,6\nCROD,3,1,1,5\n", kNastranRead,
       "f.dat holds no element that can be read", -1},
  };
}

// The node of an ID in the FE structure, null when it has none.
const float* fenode(int32_t id) {
  for (int32_t v = 1; v <= festruct.nodecount; ++v)
    if (festruct.nodeids[static_cast<size_t>(v)] == id) return festruct.coord(v);
  return nullptr;
}
// A check that the FE node of an ID stands at x (a Fortran number, converted here by the C
// library with its exponent written out), y and z.
std::function<void()> nodeat(int32_t id, const char* fortranx, float y, float z) {
  std::string x = fortranx;
  const size_t sign = x.find_first_of("+-", 1);
  if (sign != std::string::npos && x[sign - 1] != 'E' && x[sign - 1] != 'e') x.insert(sign, "e");
  const float expected = static_cast<float>(std::strtod(x.c_str(), nullptr));
  return [id, expected, y, z] {
    const float* p = fenode(id);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[0], expected);
    EXPECT_EQ(p[1], y);
    EXPECT_EQ(p[2], z);
  };
}

// Numbers that are none: text behind a number, a word among numbers, an ID beyond int32;
// and the Fortran exponent with its sign alone, which the formats define. NASTRAN refuses
// the card and reads the rest.
std::vector<Hostile> nastrannumbers() {
  const std::string quad = "CQUAD4,1,1,1,2,3,4\n";
  return {
      {"NASTRAN", "text behind a corner", kFe, "f.dat", kGrids + quad + "CTRIA3,2,1,1,2,3x\n", kNastranRead,
       "1 cards refused: an ID or a value is invalid or the points do not fit the card (first: CTRIA3 2)", 1},
      {"NASTRAN", "text behind a coordinate", kFe, "f.dat", kGrids + quad + "GRID,7,,1.5abc,0.,0.\nCTRIA3,2,1,1,2,7\n",
       kNastranRead, "(first: GRID 7)", 1},
      {"NASTRAN", "an element ID beyond int32", kFe, "f.dat", kGrids + quad + "CTRIA3,4294967298,1,1,2,3\n",
       kNastranRead, "(first: CTRIA3 4294967298)", 1},
      {"NASTRAN", "an inner-sign exponent", kFe, "f.dat", kGrids + quad + "GRID,7,,-1.-1,1.,0.\nCTRIA3,2,1,1,2,7\n",
       kNastranRead, "", 2, false, nodeat(7, "-1.-1", 1, 0)},
      {"NASTRAN", "an exponent with D", kFe, "f.dat", kGrids + quad + "GRID,7,,1.5D-3,1.,0.\nCTRIA3,2,1,1,2,7\n",
       kNastranRead, "", 2, false, nodeat(7, "1.5-3", 1, 0)},
  };
}

std::string patranheader(int it, int id, int iv, int kc) {
  char buf[80];
  std::snprintf(buf, sizeof buf, "%2d%8d%8d%8d%8d%8d\n", it, id, iv, kc, 0, 0);
  return buf;
}
std::string patrannode(int id, double x, double y) {
  char buf[80];
  std::snprintf(buf, sizeof buf, "%16.7f%16.7f%16.7f\n", x, y, 0.0);
  return patranheader(1, id, 0, 2) + buf + "0G       6       0       0  000000\n";
}
std::string patranelement(int id, int shape, const std::vector<int>& nodes) {
  char buf[80];
  std::snprintf(buf, sizeof buf, "%8d%8d%8d%8d\n", static_cast<int>(nodes.size()), 0, 0, 0);
  std::string s = patranheader(2, id, shape, 2) + buf;
  for (const int n : nodes) {
    std::snprintf(buf, sizeof buf, "%8d", n);
    s += buf;
  }
  return s + "\n";
}

std::string patranfield(const char* text) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%16s", text);
  return buf;
}
// A node whose x is written as it stands in the file.
std::string patrannodex(int id, const char* x, double y) {
  char buf[80];
  std::snprintf(buf, sizeof buf, "%16.7f%16.7f\n", y, 0.0);
  return patranheader(1, id, 0, 2) + patranfield(x) + buf + "0G       6       0       0  000000\n";
}

// PATRAN reads Fortran's exponents; a word that is no number damages the file.
std::vector<Hostile> patrannumbers() {
  const std::string quad = patrannode(1, 0, 0) + patrannode(2, 1, 0) + patrannode(3, 1, 1) + patrannode(4, 0, 1) +
                           patranelement(1, 4, {1, 2, 3, 4});
  const std::string read = "#demovers 60\n#changestruct _1 2 \n#patran $r _2 ./f.pat \n";
  const auto with = [&quad](const char* x) { return quad + patrannodex(5, x, 1) + patranelement(2, 3, {1, 2, 5}); };
  return {
      {"PATRAN", "text behind a coordinate", kFe, "f.pat", with("1.5abc"), read, "\"1.5abc\" is no number", -1},
      {"PATRAN", "a word among the coordinates", kFe, "f.pat", with("abc"), read, "\"abc\" is no number", -1},
      {"PATRAN", "an inner-sign exponent", kFe, "f.pat", with("-1.5000-01"), read, "", 2, false, nodeat(5, "-1.5000-01", 1, 0)},
      {"PATRAN", "a short inner-sign exponent", kFe, "f.pat", with("-1.-1"), read, "", 2, false, nodeat(5, "-1.-1", 1, 0)},
      {"PATRAN", "a positive inner-sign exponent", kFe, "f.pat", with("2.0+1"), read, "", 2, false, nodeat(5, "2.0+1", 1, 0)},
      // A tail behind the exponent makes no second value: the field is no number.
      {"PATRAN", "an exponent with a tail", kFe, "f.pat", with("1.0E0-2"), read, "field 1 (columns 1 to 16): \"1.0E0-2\" is no number", -1},
      {"PATRAN", "a Fortran exponent with a tail", kFe, "f.pat", with("1.5D0+3"), read, "\"1.5D0+3\" is no number", -1},
      {"PATRAN", "two inner-sign exponents", kFe, "f.pat", with("1.0-2-3"), read, "\"1.0-2-3\" is no number", -1},
  };
}

std::vector<Hostile> patran() {
  const std::string nodes = patrannode(1, 0, 0) + patrannode(2, 1, 0) + patrannode(3, 1, 1) + patrannode(4, 0, 1) +
                            patrannode(5, 2, 0);
  const std::string quad = nodes + patranelement(1, 4, {1, 2, 3, 4});
  const std::string read = "#demovers 60\n#changestruct _1 2 \n#patran $r _2 ./f.pat \n";
  return {
      {"PATRAN", "a node list holding 0", kFe, "f.pat", quad + patranelement(6, 3, {1, 2, 0}), read,
       "f.pat: 1 elements were left out: 1 have a blank corner or name a node that is not there (first: element 6, node 0)", 1},
      {"PATRAN", "a node the file lacks", kFe, "f.pat", quad + patranelement(6, 3, {1, 2, 99}), read,
       "(first: element 6, node 99)", 1},
      {"PATRAN", "a triangle on one line", kFe, "f.pat", quad + patranelement(6, 3, {1, 2, 5}), read,
       "1 have no length, area or volume", 1},
      {"PATRAN", "a repeated ID", kFe, "f.pat", quad + patranelement(1, 3, {1, 2, 3}), read,
       "1 elements repeat the ID of an earlier element (1)", 2},
      {"PATRAN", "a quadrilateral that crosses itself", kFe, "f.pat", quad + patranelement(6, 4, {1, 3, 2, 4}), read,
       "1 have an outline that crosses or touches itself", 1},
      {"PATRAN", "nodes alone", kFe, "f.pat", nodes, read, "f.pat holds no element that can be read", -1},
      {"PATRAN", "a packet of 99999999 lines in a small file", kFe, "f.pat", nodes + patranheader(2, 7, 3, 99999999), read,
       "f.pat is damaged in line", -1, true},
      {"PATRAN", "a summary announcing 99999999 nodes in a small file", kFe, "f.pat",
       "26       0       0       199999999       1\ndate\n" + quad, read,
       "f.pat: the count of nodes 99999999 is more than the file can hold", 1, true},
  };
}

std::string dxfgroups(const std::vector<std::pair<int, std::string>>& pairs) {
  std::string out;
  for (const auto& [code, value] : pairs) out += std::to_string(code) + "\n" + value + "\n";
  return out;
}
std::string drawing(const std::string& entities) {
  return "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n1\n0\nLAYER\n2\n0\n62\n7\n0\nENDTAB\n0\nENDSEC\n"
         "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
}
std::string dxfline(double x1, double y1, double x2, double y2) {
  return dxfgroups({{0, "LINE"}, {8, "0"}, {10, std::to_string(x1)}, {20, std::to_string(y1)}, {30, "0"},
                    {11, std::to_string(x2)}, {21, std::to_string(y2)}, {31, "0"}});
}
std::string closedpolyline(const std::vector<std::pair<double, double>>& points) {
  std::string out = dxfgroups({{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {70, "1"}});
  for (const auto& [x, y] : points)
    out += dxfgroups({{0, "VERTEX"}, {8, "0"}, {10, std::to_string(x)}, {20, std::to_string(y)}, {30, "0"}});
  return out + dxfgroups({{0, "SEQEND"}, {8, "0"}});
}

std::vector<Hostile> dxf() {
  const std::string read = "#demovers 60\n#changestruct _1 1 \n#getautocad $f _4 ./f.dxf \n"
                           "#getautocad $l _1 1 1 1 _2 50 160 0 1 _3 0 0 40 0.000000 _4 ./f.dxf _5 1 0 _7 0 \n";
  const std::string good = dxfline(10, 10, 20, 10);
  // A polyface mesh of three vertices whose face names vertex 0.
  std::string polyface = dxfgroups({{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {70, "64"}, {71, "3"}, {72, "1"}});
  for (int k = 0; k < 3; ++k)
    polyface += dxfgroups({{0, "VERTEX"}, {8, "0"}, {70, "192"}, {10, std::to_string(k % 2)}, {20, std::to_string(k / 2)}});
  polyface += dxfgroups({{0, "VERTEX"}, {8, "0"}, {70, "128"}, {71, "1"}, {72, "2"}, {73, "0"}, {0, "SEQEND"}});
  const auto face3d = [](const std::vector<std::pair<const char*, const char*>>& corners) {
    std::vector<std::pair<int, std::string>> g = {{0, "3DFACE"}, {8, "0"}};
    for (int k = 0; k < 4; ++k) g.insert(g.end(), {{10 + k, corners[k].first}, {20 + k, corners[k].second}, {30 + k, "0"}});
    return dxfgroups(g);
  };
  const std::string face = face3d({{"0", "0"}, {"1", "0"}, {"2", "0"}, {"2", "0"}});
  const std::string bowtie = face3d({{"0", "0"}, {"4", "4"}, {"4", "0"}, {"0", "4"}});
  // A polygon mesh that announces 30000 x 30000 vertices and brings four.
  std::string mesh = dxfgroups({{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {70, "16"}, {71, "30000"}, {72, "30000"}});
  for (int k = 0; k < 4; ++k)
    mesh += dxfgroups({{0, "VERTEX"}, {8, "0"}, {70, "64"}, {10, std::to_string(k % 2)}, {20, std::to_string(k / 2)}});
  mesh += dxfgroups({{0, "SEQEND"}, {8, "0"}});
  const std::string crossing = "1 have an outline that crosses or touches itself";
  return {
      {"DXF", "a face naming vertex 0", kMacro, "f.dxf", drawing(good + polyface), read,
       "1 faces of polyface meshes name vertices the mesh does not have", 1},
      {"DXF", "a line of length 0", kMacro, "f.dxf", drawing(good + dxfline(5, 5, 5, 5)), read,
       "f.dxf: 1 elements were left out: 1 have no length, area or volume", 1},
      {"DXF", "a 3DFACE on collinear corners", kMacro, "f.dxf", drawing(good + face), read,
       "1 have no length, area or volume", 1},
      {"DXF", "a closed polyline of collinear vertices", kMacro, "f.dxf",
       drawing(good + closedpolyline({{0, 0}, {1, 0}, {2, 0}})), read, "1 have no length, area or volume", 1},
      {"DXF", "a square with a spike that doubles back", kMacro, "f.dxf",
       drawing(good + closedpolyline({{0, 0}, {2, 0}, {2, 2}, {1, 2}, {1, 3}, {1, 2}, {0, 2}})), read, crossing, 1},
      {"DXF", "an outline that passes one point twice", kMacro, "f.dxf",
       drawing(good + closedpolyline({{0, 0}, {1, 0}, {0, 2}, {1, 2}, {0, 2}})), read, crossing, 1},
      {"DXF", "a 3DFACE that crosses itself", kMacro, "f.dxf", drawing(good + bowtie), read, crossing, 1},
      {"DXF", "a polygon mesh of 30000 x 30000 vertices with four", kMacro, "f.dxf", drawing(good + mesh), read,
       "1 polygon meshes hold fewer vertices than M x N", 1, true},
      {"DXF", "nothing but what is left out", kMacro, "f.dxf", drawing(dxfline(5, 5, 5, 5) + face), read,
       "No entities from AutoCAD read", -1},
  };
}

// A DXF value with text behind it, or an integer beyond int32: the entity is left out and
// counted, the rest read.
std::vector<Hostile> dxfnumbers() {
  const std::string read = "#demovers 60\n#changestruct _1 1 \n#getautocad $f _4 ./f.dxf \n"
                           "#getautocad $l _1 1 1 1 _2 50 160 0 1 _3 0 0 40 0.000000 _4 ./f.dxf _5 1 0 _7 0 \n";
  const std::string good = dxfline(10, 10, 20, 10);
  const auto line = [](const char* x) {
    return dxfgroups({{0, "LINE"}, {8, "0"}, {10, x}, {20, "0"}, {30, "0"}, {11, "1"}, {21, "0"}, {31, "0"}});
  };
  const auto lwpolyline = [](const char* count, const char* flags) {
    return dxfgroups({{0, "LWPOLYLINE"}, {8, "0"}, {90, count}, {70, flags}, {10, "0"}, {20, "0"}, {10, "1"},
                      {20, "0"}, {10, "0"}, {20, "1"}});
  };
  const auto circle = [](const char* radius) {
    return dxfgroups({{0, "CIRCLE"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {40, radius}});
  };
  const std::string said = "1 entities were not read: a coordinate or other number of theirs is no number";
  std::vector<Hostile> cases;
  for (const char* x : {"4.5abc", "1,5", "1.0E", "90deg"})
    cases.push_back({"DXF", std::string("a coordinate ") + x, kMacro, "f.dxf", drawing(good + line(x)), read,
                     said + ", not finite or beyond 1e20 in magnitude (first: LINE, group 10)", 1});
  cases.push_back({"DXF", "flags 2x", kMacro, "f.dxf", drawing(good + lwpolyline("3", "2x")), read,
                   "(first: LWPOLYLINE, group 70)", 1});
  cases.push_back({"DXF", "a vertex count beyond int32", kMacro, "f.dxf", drawing(good + lwpolyline("4294967303", "1")),
                   read, "(first: LWPOLYLINE, group 90)", 1});
  cases.push_back({"DXF", "a radius 5x", kMacro, "f.dxf", drawing(good + circle("5x")), read,
                   "(first: CIRCLE, group 40)", 1});
  return cases;
}

std::vector<Hostile> asciipair() {
  const std::string nodes = "1 0 0 0\n2 1 0 0\n3 1 1 0\n4 0 1 0\n5 0 0 0\n6 2 0 0\n";
  const std::string quad = "1 40 1 1 1 2 3 4\n";
  const std::string read = "#demovers 60\n#changestruct _1 2 \n#loadascii _1 0 0 0 0 0 0 0 0 _2 ./f.efp \n";
  const auto pair = [&nodes](const std::string& elements) { return elements + '\0' + nodes; };
  return {
      {"ASCII pair", "a blank corner", kFe, "f", pair(quad + "2 30 1 1 1 2 0\n"), read,
       "f.efe: 1 elements were left out: 1 have a blank corner", 1},
      {"ASCII pair", "a line between two nodes at one point", kFe, "f", pair(quad + "2 20 1 1 1 5\n"), read,
       "1 have no length, area or volume", 1},
      {"ASCII pair", "a triangle on one line", kFe, "f", pair(quad + "2 30 1 1 1 2 6\n"), read,
       "1 have no length, area or volume", 1},
      {"ASCII pair", "a repeated ID", kFe, "f", pair(quad + "1 30 1 1 1 2 3\n"), read,
       "1 elements repeat the ID of an earlier element (1)", 2},
      {"ASCII pair", "a quadrilateral that crosses itself", kFe, "f", pair(quad + "2 40 1 1 1 3 2 4\n"), read,
       "1 have an outline that crosses or touches itself", 1},
      {"ASCII pair", "a polygon with a spike", kFe, "f", pair(quad + "2 105 1 1 1 2 6 2 3 1\n"), read,
       "1 have an outline that crosses or touches itself", 1},
      {"ASCII pair", "nothing but what is left out", kFe, "f", pair("2 30 1 1 1 2 6\n"), read,
       "f.efe holds no element that can be read", -1},
  };
}

// The ASCII pair, Vertices/Faces and YUK texts: a word that is no number, or an ID beyond
// int32, refuses the file at its line.
std::vector<Hostile> textnumbers() {
  const std::string nodes = "1 0 0 0\n2 1 0 0\n3 1 1 0\n4 0 1 0\n";
  const std::string asciiread = "#demovers 60\n#changestruct _1 2 \n#loadascii _1 0 0 0 0 0 0 0 0 _2 ./f.efp \n";
  const std::string vfread = "#demovers 60\n#changestruct _1 2 \n#leserst _1 0 0 0 0 0 0 0 0 _2 ./f.txt \n";
  const std::string yuknodes = "NODE 1 0 0 0 0\nNODE 2 0 1 0 0\nNODE 3 0 1 1 0\n";
  return {
      {"ASCII pair", "text behind a coordinate", kFe, "f", "1 40 1 1 1 2 3 4\n" + std::string(1, '\0') +
       "1 0 0 0\n2 1 0 0\n3 1.5abc 1 0\n4 0 1 0\n", asciiread, "f.efp, line 3: \"1.5abc\" is no number", -1},
      {"ASCII pair", "a word among the corners", kFe, "f", "1 40 1 1 1 abc 3 4\n" + std::string(1, '\0') + nodes,
       asciiread, "f.efe, line 1: \"abc\" is no number", -1},
      {"ASCII pair", "an element ID beyond int32", kFe, "f", "4294967297 40 1 1 1 2 3 4\n" + std::string(1, '\0') + nodes,
       asciiread, "f.efe, line 1: 4294967297 lies beyond the range of its field", -1},
      {"Vertices/Faces", "text behind a coordinate", kFe, "f.txt", "Vertices\n3\n0 0 0\n1 4.5abc 0\n0 1 0\nFaces\n1\n1 1 1 2 3\n",
       vfread, "f.txt, line 4: \"4.5abc\" is no number", -1},
      {"Vertices/Faces", "a count with text behind it", kFe, "f.txt", "Vertices\n3x\n0 0 0\n1 0 0\n0 1 0\n", vfread,
       "f.txt, line 2: \"3x\" is no number", -1},
      {"Vertices/Faces", "a corner beyond int32", kFe, "f.txt", "Vertices\n3\n0 0 0\n1 0 0\n0 1 0\nFaces\n1\n1 1 1 2 4294967299\n",
       vfread, "f.txt, line 8: 4294967299 lies beyond the range of its field", -1},
      {"YUK", "text behind a coordinate", kFe, "f.yuk", "NODE 1 0 0 0 0\nNODE 2 0 1 0 0\nNODE 3 0 1 1.5abc 0\nTRI 1 1 1 1 2 3\n",
       "", "f.yuk, line 3: \"1.5abc\" is no number", -1},
      {"YUK", "an element ID beyond int32", kFe, "f.yuk", yuknodes + "TRI 4294967297 1 1 1 2 3\n", "",
       "f.yuk, line 4: 4294967297 lies beyond the range of its field", -1},
  };
}

std::vector<Hostile> vertfaces() {
  const std::string vertices = "Vertices\n5\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n2 0 0\n";
  const std::string read = "#demovers 60\n#changestruct _1 2 \n#leserst _1 0 0 0 0 0 0 0 0 _2 ./f.txt \n";
  return {
      {"Vertices/Faces", "a corner 0", kFe, "f.txt", vertices + "Faces\n2\n1 1 1 2 3\n1 1 1 2 0\n", read,
       "f.txt: 1 elements were left out: 1 have a blank corner or name a node that is not there (first: element 2, node 0)", 1},
      {"Vertices/Faces", "a corner beyond the vertices", kFe, "f.txt", vertices + "Faces\n2\n1 1 1 2 3\n1 1 1 2 9\n", read,
       "(first: element 2, node 9)", 1},
      {"Vertices/Faces", "a face on one line", kFe, "f.txt", vertices + "Faces\n2\n1 1 1 2 3\n1 1 1 2 5\n", read,
       "1 have no length, area or volume", 1},
      {"Vertices/Faces", "nothing but what is left out", kFe, "f.txt", vertices + "Faces\n1\n1 1 1 2 5\n", read,
       "f.txt holds no element that can be read", -1},
      {"Vertices/Faces", "50000000 vertices in a small text", kFe, "f.txt", "Vertices\n50000000\n0 0 0\n", read,
       "the count of lines 50000000 is more than the file can hold", -1, true},
  };
}

std::vector<Hostile> yuk() {
  const std::string nodes = "NODE 1 0 0 0 0\nNODE 2 0 1 0 0\nNODE 3 0 1 1 0\nNODE 4 0 0 1 0\nNODE 5 0 2 0 0\n";
  const std::string points = "PN 1,0,0,0\nPN 2,1,0,0\nPN 3,1,1,0\nPN 4,0,1,0\n";
  return {
      {"YUK", "a corner 0", kFe, "f.yuk", nodes + "TRI 1 1 1 1 2 3\nTRI 2 1 1 1 2 0\n", "",
       "f.yuk: 1 elements were left out: 1 have a blank corner or name a node that is not there (first: element 2, node 0)", 1},
      {"YUK", "a triangle on one line", kFe, "f.yuk", nodes + "TRI 1 1 1 1 2 3\nTRI 2 1 1 1 2 5\n", "",
       "1 have no length, area or volume", 1},
      {"YUK", "a repeated ID", kFe, "f.yuk", nodes + "TRI 1 1 1 1 2 3\nTRI 1 1 1 1 3 4\n", "",
       "1 elements repeat the ID of an earlier element (1)", 2},
      {"YUK", "a quadrilateral that crosses itself", kMacro, "f.ses", points + "SN 1,1,2,3,4\nSN 2,1,3,2,4\n", "",
       "1 have an outline that crosses or touches itself", 1},
      {"YUK", "nothing but what is left out", kFe, "f.yuk", nodes + "TRI 2 1 1 1 2 5\n", "",
       "f.yuk holds no element that can be read", -1},
  };
}

std::vector<Hostile> results() {
  const std::string read = "#demovers 60\n#postdata $l _1 0 _2 ./f.txt \n";
  return {
      {"result file", "a record of a node the structure lacks", kResults, "f.txt", "0 1 7\nt\n\n1 1.0\n99999 2.0\n", read,
       "f.txt: 1 records were left out: 1 name a node or element that the FE structure does not have (first: ID 99999)", 1},
      {"result file", "a repeated ID", kResults, "f.txt", "0 1 7\nt\n\n1 1.0\n1 2.0\n", read,
       "1 repeat the ID of an earlier record, which stands (first: ID 1)", 1},
      {"result file", "nothing that names a node", kResults, "f.txt", "0 1 7\nt\n\n99999 2.0\n", read,
       "1 of its 1 records name no node of the FE structure (the first: ID 99999), 0 name one", -1},
      {"result file", "50000000 values per element in 23 bytes", kResults, "f.txt", "3 50000000 7\nt\n\n1 1 2\n", read,
       "the values per record 50000000 is more than the file can hold", -1, true},
      {"result file", "400000 values per element, a format of one value, 25000 records", kResults, "f.txt",
       "3 400000 7\nt\n(I5,F10.3)\n" + [] {
         std::string records = "    2     2.000\n";
         for (int k = 0; k < 25000; ++k) records += "    1     1.000\n";
         return records;
       }(),
       read, "repeat the ID of an earlier record", 2, true,
       [] {
         // Element 2 holds its one value and zeros where the format reads none.
         for (const ResultSet& s : poststore.sets)
           if (s.loadcase == 7) {
             ASSERT_EQ(s.valuecount, 400000);
             EXPECT_EQ(s.value(2, 0), 2.0f);
             EXPECT_EQ(s.value(1, 0), 1.0f);
             EXPECT_EQ(s.value(2, 1), 0.0f);
             ASSERT_EQ(s.values.size(), 5u * 400000u);
             EXPECT_EQ(s.value(2, 399999), 0.0f);
             return;
           }
         ADD_FAILURE() << "no load case 7";
       }},
  };
}

// A value with text behind it leaves its record out (counted); Fortran's exponents read; a
// load case beyond int32 refuses the file.
std::vector<Hostile> resultnumbers() {
  const std::string read = "#demovers 60\n#postdata $l _1 0 _2 ./f.txt \n";
  const auto valueof = [](int32_t node, float expected) {
    return [node, expected] {
      for (const ResultSet& s : poststore.sets)
        if (s.loadcase == 7) {
          ASSERT_GT(s.values.size(), static_cast<size_t>(node));
          EXPECT_EQ(s.values[static_cast<size_t>(node)], expected);
          return;
        }
      ADD_FAILURE() << "no load case 7";
    };
  };
  return {
      {"result file", "a value with text behind it", kResults, "f.txt", "0 1 7\nt\n\n1 1.0abc\n2 2.0\n", read,
       "1 records skipped: a value is not a number (first in line 4: \"1.0abc\")", 1},
      {"result file", "an inner-sign exponent", kResults, "f.txt", "0 1 7\nt\n\n1 -1.5000-01\n2 2.0\n", read, "", 2,
       false, valueof(1, static_cast<float>(std::strtod("-1.5000e-01", nullptr)))},
      {"result file", "load case 2147483648", kResults, "f.txt", "0 1 2147483648\nt\n\n1 1.0\n", read,
       "f.txt, line 1: 2147483648 lies beyond the range of its field", -1},
      {"result file", "a node ID beyond int32", kResults, "f.txt", "0 1 7\nt\n\n1 1.0\n4294967297 2.0\n", read,
       "1 records skipped: a value is not a number (first in line 5: \"4294967297\")", 1},
  };
}

std::vector<Hostile> vdafs() {
  const std::string read = "#demovers 60\n#VDAFS 760 _1 1 _2 ./f.vda \n";
  return {
      {"VDAFS", "a repeated name", kVdafs, "f.vda", "P1 = POINT / 1, 2, 3\nP1 = POINT / 4, 5, 6\n", read,
       "f.vda: 1 statements repeat the name of an entity of their kind", 1},
      {"VDAFS", "no statement", kVdafs, "f.vda", "nothing of VDAFS here\n", read, "No VDAFS entity found in file", -1},
      {"VDAFS", "a PSET of 50000000 points in a small file", kVdafs, "f.vda", "S1 = PSET / 50000000, 1, 2, 3\n", read,
       "statement S1 in line 1 can not be read", -1, true},
      {"VDAFS", "a CURVE of 50000000 segments in a small file", kVdafs, "f.vda",
       "C1 = CURVE / 50000000, 0, 1, 2, 1, 2, 3, 4, 5, 6\n", read, "statement C1 in line 1 can not be read", -1, true},
      {"VDAFS", "a SURF of 40000 x 40000 patches in a small file", kVdafs, "f.vda",
       "S1 = SURF / 40000, 40000, 0, 1, 0, 1, 1, 1, 0, 0, 0\n", read, "statement S1 in line 1 can not be read", -1,
       true},
      {"VDAFS", "a FACE of 50000000 loops in a small file", kVdafs, "f.vda",
       "F1 = FACE / S1, 50000000, 1, CO1, 0, 1\n", read, "statement F1 in line 1 can not be read", -1, true},
      {"VDAFS", "a loop of 50000000 curves in a small file", kVdafs, "f.vda",
       "F1 = FACE / S1, 1, 50000000, CO1, 0, 1\n", read, "statement F1 in line 1 can not be read", -1, true},
      {"VDAFS", "text behind a coordinate", kVdafs, "f.vda", "P1 = POINT / 1, 2.5abc, 3\n", read,
       "statement P1 in line 1 can not be read: \"2.5abc\" is no number", -1},
      {"VDAFS", "a count beyond int32", kVdafs, "f.vda", "S1 = PSET / 4294967297, 1, 2, 3\n", read,
       "statement S1 in line 1 can not be read: \"4294967297\" is no number", -1},
  };
}

class HostileReads : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    for (const char* f : {"plate.fes", "plate_temperature.txt", "box810.mes", "vdafs.vda"})
      fs::copy_file(kExamples + "/" + f, scratch + "/" + f);
  }
  // The model the reading goes into: the plate (FE, current) and its temperatures, the
  // macro structure of the example, or the example's VDAFS entities.
  void baseline(Target target) {
    std::string demo = "#demovers 60\n";
    if (target == kVdafs) demo += "#VDAFS 760 _1 1 _2 ./vdafs.vda \n";
    else if (target == kMacro) demo += "#changestruct _1 1 \n#loadstruct _1 1 _2 0 0 _3 ./box810 \n";
    else demo += "#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./plate \n";
    if (target == kResults) demo += "#postdata $l _1 0 _2 ./plate_temperature.txt \n";
    play(writedemo("base.dem", demo));
  }
  void readyuk(const std::string& file) {
    const JournalState was = journalstate;
    journalstate = JournalState::stepping;  // the question before the structure goes: yes
    queuepath(scratch + "/" + file);
    yukin(nullptr, 0);
    journalstate = was;
  }
};

int32_t holds(Target target) {
  switch (target) {
    case kMacro: return macrostruct.elemcount;
    case kFe: return festruct.elemcount;
    case kVdafs: return vdastore.count;
    case kResults: break;
  }
  // The data set the file makes: its load case is 7.
  for (const ResultSet& s : poststore.sets)
    if (s.loadcase == 7) return static_cast<int32_t>(std::count(s.present.begin(), s.present.end(), 1));
  return 0;
}

}  // namespace

TEST_F(HostileReads, EveryReaderOverEveryFamily) {
  std::vector<Hostile> cases;
  for (const auto& table : {nastran(), nastrannumbers(), patran(), patrannumbers(), dxf(), dxfnumbers(), asciipair(),
                             textnumbers(), vertfaces(), yuk(), results(), resultnumbers(), vdafs()})
    cases.insert(cases.end(), table.begin(), table.end());
  const bool measured = resetpeak() && peakbytes() > 0;
  for (const Hostile& c : cases) {
    SCOPED_TRACE(std::string(c.reader) + ": " + c.family);
    baseline(c.target);
    const StructureContainer macro = macrostruct, fe = festruct;
    const std::vector<ResultSet> sets = poststore.sets;
    const int32_t entities = vdastore.count;
    // An ASCII pair is its element file, a zero byte, and its node file.
    const size_t zero = c.text.find('\0');
    if (zero != std::string::npos) {
      std::ofstream(scratch + "/" + c.file + ".efe", std::ios::binary) << c.text.substr(0, zero);
      std::ofstream(scratch + "/" + c.file + ".efp", std::ios::binary) << c.text.substr(zero + 1);
    } else {
      std::ofstream(scratch + "/" + c.file, std::ios::binary) << c.text;
    }
    clearrunfailures();
    messages.clear();
    const int64_t before = residentbytes();
    if (measured) resetpeak();
    if (c.read.empty()) {
      readyuk(c.file);
    } else {
      play(writedemo("read.dem", c.read));
    }
    if (measured && c.count) {
      EXPECT_LT(peakbytes() - before, int64_t{64} << 20) << "memory taken for a count";
    }
    if (!c.said.empty()) {
      EXPECT_GE(countmessages(c.said), 1) << ::testing::PrintToString(messages);
    }
    if (c.kept < 0) {
      EXPECT_GE(runfailures(), 1);
      EXPECT_TRUE(macrostruct == macro && festruct == fe && poststore.sets == sets && vdastore.count == entities);
      continue;
    }
    EXPECT_EQ(runfailures(), 0);
    EXPECT_EQ(holds(c.target), c.kept);
    if (c.target == kMacro || c.target == kFe) {
      EXPECT_TRUE(soundelements(c.target == kMacro ? macrostruct : festruct));
    }
    if (c.check) c.check();
  }
}
