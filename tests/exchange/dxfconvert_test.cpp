// Drawing entities into elements: the converters, the reading loop's filters, colours and
// progress, and the finishing of the scratch structure, on drawings written by an
// independent DXF writer (data/*.dxf) and by hand.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "cpprout/exchange/state.h"
#include "cpprout/graphics/state.h"
#include "exchange/dxffixture.h"

namespace {

std::vector<int32_t> entries(const int32_t* row, int32_t count) { return std::vector<int32_t>(row + 4, row + 4 + count); }

// A gzip file's contents (through the gzip program).
std::string gunzip(const std::string& path) {
  std::string out;
  if (std::FILE* p = ::popen(("gzip -dc '" + path + "'").c_str(), "r")) {
    char buffer[65536];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, got);
    ::pclose(p);
  }
  return out;
}

// The layer slot of a name.
const LayerEntry* layernamed(const char* name) {
  for (const LayerEntry& l : layertab)
    if (std::string(l.name) == name) return &l;
  return nullptr;
}

class DxfConvertTest : public DxfTest {
 protected:
  // A chain built as the reader builds it.
  struct ChainBuilder {
    explicit ChainBuilder(int32_t kind) {
      initresbufpool(100);
      appendentity(kind, "0");
    }
    ChainBuilder& point(int16_t code, float x, float y, float z) {
      const float p[3] = {x, y, z};
      appendpoint(code, p);
      return *this;
    }
    ChainBuilder& real(int16_t code, float v) {
      appendreal(code, v);
      return *this;
    }
    const ResultBuffer* chain() const { return resbufchain(); }
  };
};

TEST_F(DxfConvertTest, EntitiesOfAnIndependentWriter) {
  ASSERT_EQ(readall(fixture("entities.dxf")), 12);
  const StructureContainer& s = scratchstruct;
  EXPECT_EQ(s.nodecount, 35);  // the unused fourth corner of the triangular face is gone
  const std::vector<int32_t> types = {20, 40, 1, 22, 22, 22, 22, 22, 40, 40, 30, 40};
  for (int32_t e = 1; e <= 12; ++e) EXPECT_EQ(row(e)[1], types[static_cast<size_t>(e - 1)]) << e;
  // The thick line: its second pair of points lies 2.5 above the first.
  expectpoint(node(2, 3), 10, 5, 2.5);
  expectpoint(node(2, 4), 0, 5, 2.5);
  expectpoint(node(3, 1), 1, 2, 3);
  // The circle with extrusion (0, 0, -1): x mirrored (x axis (-1, 0, 0)).
  expectpoint(node(4, 1), -7, 5, 0);
  expectpoint(node(4, 3), -5, 7, 0);
  expectpoint(node(4, 2), -3, 5, 0);
  expectpoint(node(5, 3), -5, 3, 0);
  EXPECT_EQ(row(4)[4], row(5)[5]);  // the two halves share their ends
  // The arc from 0 to 90 degrees; the one from 0 to 2 degrees is short, not 2 radians.
  expectpoint(node(6, 1), 1, 0, 0);
  expectpoint(node(6, 3), 0.7071068, 0.7071068, 0);
  expectpoint(node(6, 2), 0, 1, 0);
  expectpoint(node(7, 2), 20 + 2 * std::cos(2 * M_PI / 180), 2 * std::sin(2 * M_PI / 180), 0);
  // 270 to 90 degrees spans exactly a half circle: three points.
  expectpoint(node(8, 1), 30, -1, 0);
  expectpoint(node(8, 3), 31, 0, 0);
  expectpoint(node(8, 2), 30, 1, 0);
  // SOLID and TRACE: corners 1, 2, 4, 3 make the outline.
  expectpoint(node(9, 3), 4, 14, 0);
  expectpoint(node(9, 4), 0, 14, 0);
  expectpoint(node(10, 3), 14, 12, 0);
  expectpoint(node(11, 3), 5, 25, 1);
  // Colours: none given 2, 3 given 4, 7 given 1.
  EXPECT_EQ(s.elemcolor[1], 2);
  EXPECT_EQ(s.elemcolor[2], 4);
  EXPECT_EQ(s.elemcolor[6], 1);
  // Layers: program layers of the drawing's names.
  ASSERT_NE(layernamed("Walls"), nullptr);
  ASSERT_NE(layernamed("Floor"), nullptr);
  EXPECT_EQ(s.elemlayer[1], layernamed("Walls")->id);
  EXPECT_EQ(s.elemlayer[3], layernamed("Floor")->id);
  EXPECT_EQ(capture.count("not implemented"), 0) << capture.text();
  EXPECT_EQ(capture.count("DXF file read  35 Nodes  12 Elements"), 1) << capture.text();
  // IDs run from 1 in reading order.
  for (int32_t e = 1; e <= 12; ++e) EXPECT_EQ(row(e)[0], e);
}

TEST_F(DxfConvertTest, ArcsCirclesAndThickness) {
  struct Case {
    const char* what;
    std::vector<float> angles;  // start, end; none: a circle
    float thickness;
    std::vector<std::vector<int32_t>> rows;
    int32_t points;
  };
  const Case cases[] = {
      {"quarter", {0, 90}, 0, {{1, 3, 2}}, 3},
      {"three quarters", {0, 270}, 0, {{1, 3, 2}, {3, 5, 4}}, 5},
      {"thick quarter", {0, 90}, 2, {{1, 3, 6, 4, 2, 0, 5, 0}}, 6},
      {"circle", {}, 0, {{1, 3, 2}, {3, 1, 4}}, 4},
      {"thick circle", {}, 1, {{1, 3, 7, 5, 2, 0, 6, 0}, {3, 1, 5, 7, 4, 0, 8, 0}}, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool circle = c.angles.empty();
    ChainBuilder b(circle ? kDxfCircle : kDxfArc);
    b.point(10, 1, 1, 0).real(40, 2);
    if (!circle) b.real(50, c.angles[0]).real(51, c.angles[1]);
    if (c.thickness != 0) b.real(39, c.thickness);
    DxfEntity ent;
    convertarc(b.chain(), circle, ent);
    ASSERT_EQ(ent.nrows, static_cast<int32_t>(c.rows.size()));
    EXPECT_EQ(ent.npoints, c.points);
    for (int32_t j = 1; j <= ent.nrows; ++j) {
      const std::vector<int32_t>& want = c.rows[static_cast<size_t>(j - 1)];
      EXPECT_EQ(ent.row(j)[1], c.thickness != 0 ? 42 : 22);
      EXPECT_EQ(entries(ent.row(j), static_cast<int32_t>(want.size())), want);
    }
    if (c.thickness != 0) expectpoint(ent.point(c.points), ent.point(c.points / 2)[0], ent.point(c.points / 2)[1], c.thickness);
  }
  // Three quarters: the middle point at 135 degrees.
  ChainBuilder b(kDxfArc);
  b.point(10, 0, 0, 0).real(40, 1).real(50, 0).real(51, 270);
  DxfEntity ent;
  convertarc(b.chain(), false, ent);
  expectpoint(ent.point(3), -0.7071068, 0.7071068, 0);
}

TEST_F(DxfConvertTest, LinesSolidsAndFaces) {
  DxfEntity ent;
  // A line with a thickness and no extrusion direction: along z.
  ChainBuilder line(kDxfLine);
  line.point(10, 0, 0, 0).point(11, 4, 0, 0).real(39, 10).real(38, 3);
  convertline(line.chain(), ent);
  ASSERT_EQ(ent.nrows, 1);
  EXPECT_EQ(entries(ent.row(1), 4), (std::vector<int32_t>{1, 2, 3, 4}));
  expectpoint(ent.point(1), 0, 0, 3);  // the elevation
  expectpoint(ent.point(3), 4, 0, 13);
  // One point only: nothing.
  ent.clear();
  ChainBuilder half(kDxfLine);
  half.point(10, 0, 0, 0);
  convertline(half.chain(), ent);
  EXPECT_EQ(ent.nrows, 0);
  // A thick solid along a tilted extrusion direction of length 2.
  ent.clear();
  ChainBuilder solid(kDxfSolid);
  solid.point(10, 0, 0, 0).point(11, 1, 0, 0).point(12, 0, 1, 0).point(13, 1, 1, 0).real(39, 3).point(210, 0, 2, 0);
  convertsolid(solid.chain(), ent);
  ASSERT_EQ(ent.nrows, 1);
  EXPECT_EQ(ent.row(1)[1], 80);
  EXPECT_EQ(entries(ent.row(1), 8), (std::vector<int32_t>{1, 2, 4, 3, 5, 6, 8, 7}));
  expectpoint(ent.point(8), 1, 4, 0);
  // A solid without its fourth corner is a triangle drawn as a quadrilateral.
  ent.clear();
  ChainBuilder three(kDxfSolid);
  three.point(10, 0, 0, 0).point(11, 1, 0, 0).point(12, 0, 1, 0);
  convertsolid(three.chain(), ent);
  expectpoint(ent.point(4), 0, 1, 0);
  // Faces: two points nothing; a fourth corner near the third (below a ten-thousandth of
  // the diagonal) a triangle.
  const struct {
    int32_t points;
    float dx;
    int32_t type;
  } faces[] = {{2, 0, 0}, {3, 0, 30}, {4, 0.001f, 30}, {4, 0.01f, 40}};
  for (const auto& f : faces) {
    ent.clear();
    ChainBuilder face(kDxf3dface);
    const float corners[4][3] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {10 - f.dx, 10, 0}};
    for (int32_t k = 0; k < f.points; ++k) face.point(static_cast<int16_t>(10 + k), corners[k][0], corners[k][1], corners[k][2]);
    convert3dface(face.chain(), ent);
    EXPECT_EQ(ent.nrows > 0 ? ent.row(1)[1] : 0, f.type) << f.points << " " << f.dx;
  }
}

// An entity holding a value that does not read (a coordinate, size, angle, direction,
// bulge, count or flag that is no number, not finite, beyond 1e20 or beyond its integer
// range) is left out whole, counted, the first named by its kind and group; the line after
// it is read.
TEST_F(DxfConvertTest, ValuesThatDoNotReadLeaveTheirEntityOut) {
  const std::string square = "10\n0\n20\n0\n10\n10\n20\n0\n10\n10\n20\n10\n10\n0\n20\n10\n";
  const std::string vertex = "0\nVERTEX\n8\n0\n10\n";
  const std::string lineto = pairs({{0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "10"}, {21, "0"}});
  const struct {
    std::string entity;
    const char* kind;
    int32_t code;
  } cases[] = {
      {pairs({{0, "3DFACE"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "10"}, {21, "0"}, {12, "10"}, {22, "10"}, {13, "nan"},
              {23, "10"}}),
       "3DFACE", 13},
      {pairs({{0, "SOLID"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "10"}, {21, "inf"}, {12, "0"}, {22, "10"}}), "SOLID", 21},
      {pairs({{0, "TRACE"}, {8, "0"}, {62, "red"}, {10, "0"}, {20, "0"}, {11, "10"}, {21, "0"}, {12, "0"}, {22, "10"}}),
       "SOLID", 62},
      {lineto + pairs({{31, "1e30"}}), "LINE", 31},
      {lineto + pairs({{31, "0"}, {39, "thick"}}), "LINE", 39},
      {lineto + pairs({{31, "0"}, {210, "0"}, {220, "nan"}, {230, "1"}}), "LINE", 220},
      {"0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1\n10\nnan\n" + square.substr(5), "LWPOLYLINE", 10},
      {"0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1\n" + square.substr(0, 16) + "42\ninf\n" + square.substr(16), "LWPOLYLINE", 42},
      {"0\nPOLYLINE\n8\n0\n66\n1\n70\n1\n" + vertex + "0\n20\n0\n" + vertex + "10\n20\n1e39\n" + vertex +
           "10\n20\n10\n0\nSEQEND\n8\n0\n",
       "POLYLINE", 20},
      {"0\nPOLYLINE\n8\n0\n66\n1\n70\n99999\n" + vertex + "0\n20\n0\n" + vertex + "10\n20\n0\n" + vertex +
           "10\n20\n10\n0\nSEQEND\n8\n0\n",
       "POLYLINE", 70},
      {pairs({{0, "POINT"}, {8, "0"}, {10, "1"}, {20, "2"}, {30, "-inf"}}), "POINT", 30},
      {pairs({{0, "CIRCLE"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {40, "nan"}}), "CIRCLE", 40},
      {pairs({{0, "ARC"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {40, "5"}, {50, "1e30"}, {51, "90"}}), "ARC", 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entity);
    capture.clear();
    ASSERT_EQ(readall(write("bad.dxf", drawing(c.entity + line(100, 100, 110, 100)))), 1);
    EXPECT_EQ(row(1)[1], 20);
    expectpoint(node(1, 1), 100, 100, 0);
    expectpoint(node(1, 2), 110, 100, 0);
    EXPECT_EQ(last.stats.badnumbers, 1);
    EXPECT_STREQ(dxfkindnames[last.stats.badkind], c.kind);
    EXPECT_EQ(last.stats.badcode, c.code);
    EXPECT_EQ(capture.count("DXF file: 1 entities were not read"), 1) << capture.text();
  }
}

// A code line that holds no group code, in place of the code of a vertex's x of a closed
// square drawn after a sound line: nothing of the drawing is read (neither the line before
// nor the square, which would lose its vertex, nor the line after), and the fault names the
// line and what it holds. Empty and blank lines, signs and numbers the format has no group
// for are no codes, as much as reals and bytes among the digits.
TEST_F(DxfConvertTest, AWordThatIsNoGroupCodeReadsNothing) {
  const std::string head = "0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1\n10\n0.0\n20\n0.0\n";
  const std::string rest = "\n1.0\n20\n0.0\n10\n1.0\n20\n1.0\n10\n0.0\n20\n1.0\n";
  const std::string codes[] = {std::string("1\0" "0", 3), std::string("10\0", 3), "10.0", "1\xff" "0", "\v", "1\v0",
                               "x10", "10 20", "", " ", "\t", "-0", "-10", "+10", "-1", "65546", "4294967306",
                               "99999999999999999999", "80", "89", "103", "150", "209", "482", "998", "1072"};
  for (const std::string& code : codes) {
    SCOPED_TRACE(code);
    capture.clear();
    // The tables take 20 lines, the section's head 4, the line 16, the square's head 12.
    const std::string text = drawing(line(7, 7, 8, 8) + head + code + rest + line(100, 100, 110, 100));
    ASSERT_EQ(readall(write("code.dxf", text)), 0);
    EXPECT_EQ(scratchstruct.hasrows() ? scratchstruct.elemcount : 0, 0);
    EXPECT_FALSE(last.read.has_value());
    EXPECT_EQ(last.stats.fault.kind, DxfFault::Kind::nocode);
    EXPECT_EQ(last.stats.fault.line, 53);
    EXPECT_EQ(last.stats.fault.text, code.substr(0, code.find_last_not_of(" \t") + 1));
    const std::string said = dxffaulttext(last.stats.fault, "code.dxf");
    EXPECT_NE(said.find("DXF file code.dxf: line 53 holds no group code"), std::string::npos) << said;
    EXPECT_NE(said.find("nothing has been read"), std::string::npos) << said;
    // The reading itself says nothing of it (the command refuses), nor anything left out.
    EXPECT_EQ(capture.count("DXF file"), 0) << capture.text();
  }
  // Blanks around a code are no part of it, nor are leading zeros; codes from the whole
  // table read (a comment, a handle, extended data), in the tables, in the header and
  // within an entity.
  const std::string odd = pairs({{999, "a comment"}, {5, "2F"}, {105, "A"}, {1071, "7"}, {1000, "x"}, {481, "F"}});
  for (const std::string& code : {std::string(" 10\t"), std::string("010"), std::string("  10")}) {
    SCOPED_TRACE(code);
    const std::string entities = line(7, 7, 8, 8) + head + code + rest + odd + line(100, 100, 110, 100);
    const std::string tables = pairs({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1009"}}) + odd +
                               pairs({{0, "ENDSEC"}}) + layertable(pairs({{0, "LAYER"}, {2, "0"}, {62, "7"}}) + odd);
    ASSERT_EQ(readall(write("code.dxf", drawing(entities, tables))), 3);
    EXPECT_EQ(row(2)[1], 40);
    EXPECT_FALSE(last.stats.fault);
  }
}

// An LWPOLYLINE whose vertex count is not the number of vertices it holds (one lost, one
// gained, none given) reads nothing: the fault names the line of its name and both counts.
TEST_F(DxfConvertTest, AVertexCountThatDisagreesReadsNothing) {
  const std::string square = "10\n0\n20\n0\n10\n1\n20\n0\n10\n1\n20\n1\n10\n0\n20\n1\n";
  const struct {
    std::string count;
    int32_t said;
  } cases[] = {{"90\n3\n", 3}, {"90\n5\n", 5}, {"90\n-4\n", -4}, {"90\n100000\n", 100000}, {"", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    // The tables take 20 lines, the section's head 4, the line 16: the name is on line 42.
    const std::string text = drawing(line(7, 7, 8, 8) + "0\nLWPOLYLINE\n8\n0\n" + c.count + "70\n1\n" + square +
                                     line(100, 100, 110, 100));
    ASSERT_EQ(readall(write("count.dxf", text)), 0);
    EXPECT_EQ(scratchstruct.hasrows() ? scratchstruct.elemcount : 0, 0);
    EXPECT_EQ(last.stats.fault.kind, DxfFault::Kind::vertexcount);
    EXPECT_EQ(last.stats.fault.line, 42);
    EXPECT_EQ(last.stats.fault.said, c.said);
    EXPECT_EQ(last.stats.fault.held, 4);
    const std::string said = dxffaulttext(last.stats.fault, "count.dxf");
    EXPECT_NE(said.find("LWPOLYLINE on line 42 says it has " + std::to_string(c.said) + " vertices (group 90) and holds 4"),
              std::string::npos)
        << said;
  }
  // The count that agrees, beyond the 16-bit range too: an open polyline of 33000 vertices
  // is a chain of line elements through every one of them.
  std::string many = "0\nLWPOLYLINE\n8\n0\n90\n33000\n70\n0\n";
  for (int k = 0; k < 33000; ++k) many += "10\n" + std::to_string(k) + "\n20\n" + std::to_string(k % 2) + "\n";
  EXPECT_EQ(readall(write("many.dxf", drawing(many))), (33000 - 1 + 8) / 9);
  EXPECT_FALSE(last.stats.fault);
  EXPECT_EQ(scratchstruct.nodecount, 33000);
}

TEST_F(DxfConvertTest, ColoursLayersAndTypesFilter) {
  const std::string tables = layertable(pairs({{0, "LAYER"}, {2, "Red"}, {62, "5"}, {0, "LAYER"}, {2, "Blue"}, {62, "6"}}));
  const std::string body =
      line(0, 0, 1, 0, "Red") + line(1, 0, 2, 0, "Blue") + line(2, 0, 3, 0, "Elsewhere") +
      pairs({{0, "LINE"}, {8, "Red"}, {62, "256"}, {10, "3"}, {20, "0"}, {11, "4"}, {21, "0"},
             {0, "POINT"}, {8, "Red"}, {10, "9"}, {20, "9"}});
  const std::string file = write("c.dxf", drawing(body, tables));
  definelayer(0, 5, "Red", 0);
  std::vector<DxfLayerEntry> layers = {{"Blue", 7, 0, 0}, {"Red", 6, 0, 1}};
  ASSERT_EQ(readall(file, {.layers = &layers}), 4);
  // Blue is not chosen; Elsewhere is not in the list and is read.
  EXPECT_EQ(scratchstruct.elemcolor[1], 2);
  EXPECT_EQ(scratchstruct.elemcolor[3], layernamed("Red")->colour);  // 256: by layer
  EXPECT_EQ(scratchstruct.elemlayer[2], layernamed("Elsewhere")->id);
  ASSERT_EQ(readall(file, {.selectionmode = 2, .typetext = "LI"}), 4);
  EXPECT_EQ(row(4)[1], 20);
  ASSERT_EQ(readall(file, {.selectionmode = 2, .typetext = "POINT"}), 1);
  EXPECT_EQ(row(1)[1], 1);
}

TEST_F(DxfConvertTest, ProgressAndNoLimitOfEntities) {
  std::string body;
  for (int i = 0; i < 1000; ++i) body += line(i, 0, i + 1, 0);
  int drained = 0;
  ASSERT_EQ(readall(write("p.dxf", drawing(body)), {.drain = [&drained] { ++drained; }}), 1000);
  EXPECT_EQ(capture.count("Entities read"), 3) << capture.text();
  EXPECT_EQ(capture.count("250 Entities read, 251 elements"), 1) << capture.text();
  EXPECT_EQ(capture.count("750 Entities read, 751 elements"), 1) << capture.text();
  EXPECT_EQ(drained, 3);
  EXPECT_EQ(scratchstruct.nodecount, 1001);  // the shared ends merged
  // More entities than a reading once took.
  std::string many = pairs({{0, "SECTION"}, {2, "ENTITIES"}});
  for (int i = 0; i < 100005; ++i) many += "0\nPOINT\n8\n0\n10\n" + std::to_string(i) + "\n";
  many += "0\nEOF\n";
  capture.clear();
  EXPECT_EQ(readall(write("m.dxf", many)), 100005);
  EXPECT_EQ(scratchstruct.nodecount, 100005);
}

TEST_F(DxfConvertTest, DegenerateElementsAreCollapsedOrDeleted) {
  // A quadrilateral face with two corners on one point becomes a triangle; a face on one
  // point goes with a message; points alone are never merged into one.
  const std::string body =
      pairs({{0, "3DFACE"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "10"}, {21, "0"}, {12, "10"}, {22, "10"}, {13, "0"}, {23, "10"},
             {0, "3DFACE"}, {8, "0"}, {10, "20"}, {20, "0"}, {11, "30"}, {21, "0"}, {12, "30"}, {22, "0"}, {13, "20"}, {23, "10"},
             {0, "3DFACE"}, {8, "0"}, {10, "40"}, {20, "0"}, {11, "40"}, {21, "0"}, {12, "40"}, {22, "0"}, {13, "40"}, {23, "0"}});
  ASSERT_EQ(readall(write("d.dxf", drawing(body))), 2);
  EXPECT_EQ(row(1)[1], 40);
  EXPECT_EQ(row(2)[1], 30);
  EXPECT_EQ(capture.count("1 elements with edge length < eps"), 1) << capture.text();
  std::string points;
  for (int i = 0; i < 5; ++i) points += pairs({{0, "POINT"}, {8, "0"}, {10, std::to_string(i * 1e-3)}});
  ASSERT_EQ(readall(write("pts.dxf", drawing(points))), 5);
  EXPECT_EQ(scratchstruct.nodecount, 5);
  // A given tolerance merges what lies within it.
  readall(write("pts.dxf", drawing(points)), {.eps = 0.0025f});
  EXPECT_LT(scratchstruct.nodecount, 5);
}

// Elements whose corners lie on one node go at the end of every reading, whether or not
// some other entity made nodes merge; the message counts them.
TEST_F(DxfConvertTest, ElementsOnOneNodeAlwaysGo) {
  struct Case {
    const char* what;
    std::string entities;
    int32_t elements, deleted;
  };
  const std::string point = pairs({{0, "POINT"}, {8, "0"}, {10, "1"}, {20, "1"}, {30, "0"}});
  const Case cases[] = {
      {"a line of length 0 beside a line", line(0, 0, 10, 0) + line(5, 5, 5, 5), 1, 1},
      {"the same, first", line(5, 5, 5, 5) + line(0, 0, 10, 0), 1, 1},
      {"beside a line short enough to merge", line(0, 0, 10, 0) + line(5, 5, 5, 5) + line(20, 0, 20, 0.00001), 1, 2},
      {"a point drawn twice", point + point + line(0, 0, 10, 0), 2, 1},
      {"nothing on one node", line(0, 0, 10, 0) + point, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    capture.clear();
    EXPECT_EQ(readall(write("z.dxf", drawing(c.entities))), c.elements);
    EXPECT_EQ(last.stats.settled.flat, c.deleted);
    for (int32_t e = 1; e <= scratchstruct.elemcount; ++e) {
      if (row(e)[1] == 20) {
        EXPECT_NE(row(e)[4], row(e)[5]) << e;
      }
    }
    EXPECT_EQ(capture.count("DXF file: " + std::to_string(c.deleted) + " elements were left out: " +
                            std::to_string(c.deleted) + " have no length, area or volume"),
              c.deleted > 0 ? 1 : 0)
        << capture.text();
  }
}

// Closed outlines drawn clockwise become elements as those drawn counter-clockwise, and
// run counter-clockwise too: the four clockwise rectangles of a real drawing among them.
TEST_F(DxfConvertTest, ClockwiseOutlinesBecomeCounterClockwiseElements) {
  const auto xyarea = [this](int32_t e) {
    double twice = 0;
    for (int32_t k = 1; k <= 4; ++k) {
      const float* p = node(e, k);
      const float* q = node(e, k % 4 + 1);
      twice += static_cast<double>(p[0]) * q[1] - static_cast<double>(q[0]) * p[1];
    }
    return twice / 2;
  };
  ASSERT_EQ(readall(fixture("3dface.dxf"), {.selectionmode = 2, .typetext = "LWPOLYLINE"}), 5);
  for (int32_t e = 1; e <= 5; ++e) {
    EXPECT_EQ(row(e)[1], 40) << e;
    EXPECT_GT(xyarea(e), 1e5) << e;
  }
  // The same rectangle both ways, and upside down (extrusion direction (0, 0, -1)): seen
  // from its extrusion direction it runs counter-clockwise, so its thickness makes a
  // hexahedron of positive volume.
  const std::string ccw = polyline({{0, 0}, {4, 0}, {4, 3}, {0, 3}}, true);
  const std::string cw = polyline({{0, 0}, {0, 3}, {4, 3}, {4, 0}}, true);
  ASSERT_EQ(readall(write("r.dxf", drawing(ccw + cw))), 2);
  EXPECT_EQ(entries(row(1), 4), (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(xyarea(2), 12);
  const std::string down = polyline({{0, 0}, {0, 3}, {4, 3}, {4, 0}}, true,
                                    pairs({{39, "2"}, {210, "0"}, {220, "0"}, {230, "-1"}}));
  ASSERT_EQ(readall(write("d.dxf", drawing(down))), 1);
  ASSERT_EQ(row(1)[1], 80);
  EXPECT_EQ(xyarea(1), -12);  // counter-clockwise seen from below
  expectpoint(node(1, 5), 0, 0, -2);
}

TEST_F(DxfConvertTest, PolylinesAndMeshesOfAnIndependentWriter) {
  ASSERT_EQ(readall(fixture("polylines.dxf")), 12);
  EXPECT_EQ(row(1)[1], 40);  // the closed rectangle
  expectpoint(node(1, 3), 4, 3, 0);
  EXPECT_EQ(row(2)[1], 42);  // corners at 1, 3, 5, 7 and mid nodes between them
  expectpoint(node(2, 2), 12, 0, 0);
  expectpoint(node(2, 5), 11, 0, 0);
  expectpoint(node(2, 8), 10, 1, 0);
  EXPECT_EQ(row(3)[1], 22);  // the open polyline of three points
  expectpoint(node(3, 3), 1, 11, 0);
  EXPECT_EQ(row(4)[1], 40);  // the 3D polyline that returns to its start
  expectpoint(node(4, 3), 3, 23, 2);
  // The polyface mesh: two quadrilaterals, the negative (invisible-edge) index read as its
  // vertex; they share an edge.
  EXPECT_EQ(row(5)[1], 40);
  EXPECT_EQ(row(6)[1], 40);
  EXPECT_EQ(row(5)[5], row(6)[4]);
  EXPECT_EQ(row(5)[6], row(6)[7]);
  expectpoint(node(5, 2), 1, 30, 0);
  // The polygon mesh of 3 x 4 points: 2 x 3 quadrilaterals.
  for (int32_t e = 7; e <= 12; ++e) EXPECT_EQ(row(e)[1], 40) << e;
  expectpoint(node(12, 3), 3, 42, 0.6);
  EXPECT_EQ(scratchstruct.nodecount, 4 + 8 + 3 + 4 + 6 + 12);
}

TEST_F(DxfConvertTest, LightweightPolylinesThicknessAndExtrusion) {
  ASSERT_EQ(readall(fixture("lwpolylines.dxf")), 2);
  // The triangle with thickness 5 is a wedge whose top lies 5 above.
  EXPECT_EQ(row(1)[1], 60);
  expectpoint(node(1, 3), 1, 2, 0);
  expectpoint(node(1, 6), 1, 2, 5);
  // Extrusion (0, 0, -1) and elevation 2: x and z mirrored.
  EXPECT_EQ(row(2)[1], 40);
  expectpoint(node(2, 2), -3, 0, -2);
  expectpoint(node(2, 3), -3, 1, -2);
  // R2000 files go on after their entities: nothing of that is reported.
  EXPECT_EQ(capture.count("not implemented"), 0) << capture.text();
}

// A polyline's arc segments (bulges) are arcs: the outline gets points on each arc, the
// element stays whole, and the reading goes on after it.
TEST_F(DxfConvertTest, ArcSegmentsAreReadAsArcs) {
  // The fixture: a line, a closed rectangle whose right side bulges by 0.5, a line.
  ASSERT_EQ(readall(fixture("bulge.dxf")), 3);
  EXPECT_EQ(last.stats.entities, 3);
  ASSERT_EQ(row(2)[1], 45);
  // Corners (0,0), (4,0), (4,3), (0,3); the right side carries the arc points, outside the
  // rectangle, on the circle through (4,0) and (4,3) of included angle 4 atan 0.5.
  expectpoint(node(2, 2), 4, 0, 0);
  expectpoint(node(2, 3), 4, 3, 0);
  EXPECT_EQ(row(2)[8], 0);  // no intermediate node on the bottom edge
  int32_t onarc = 0;
  for (int32_t w = 9; w < scratchstruct.rowwidth && row(2)[w] != 0; ++w) {
    const float* p = scratchstruct.coord(std::abs(row(2)[w]));
    EXPECT_GT(p[0], 4.0f);
    EXPECT_NEAR(std::hypot(p[0] - 2.875, p[1] - 1.5), 1.875, 1e-4);
    ++onarc;
    if (row(2)[w] < 0) break;
  }
  EXPECT_GE(onarc, 7);  // at most 15 degrees apart over 106 degrees
  EXPECT_EQ(capture.count("arc"), 0) << capture.text();

  // Lightweight polylines, open from (0,0) to (2,0) or closed by an arc from (0,2) back to
  // (0,0): every point of the element lies on the arc's circle, on the side the bulge's
  // sign says (positive: counter-clockwise from the first point).
  struct Case {
    const char* what;
    std::string entity;
    double cx, cy, r;
    int side;  // sign of y (open) or of -x (closed) of the arc points
  };
  const auto lw = [](const std::string& flags, std::initializer_list<Group> vertices) {
    std::string out = pairs({{0, "LWPOLYLINE"}, {8, "0"}, {90, std::to_string(vertices.size() / 2)}, {70, flags}});
    for (const Group& g : vertices) out += pairs({g});
    return out;
  };
  const Case cases[] = {
      {"half circle, positive", lw("0", {{10, "0"}, {20, "0"}, {42, "1"}, {10, "2"}, {20, "0"}}), 1, 0, 1, -1},
      {"half circle, negative", lw("0", {{10, "0"}, {20, "0"}, {42, "-1"}, {10, "2"}, {20, "0"}}), 1, 0, 1, 1},
      {"quarter circle", lw("0", {{10, "0"}, {20, "0"}, {42, "0.41421356"}, {10, "2"}, {20, "0"}}), 1, 1, std::sqrt(2.0), -1},
      {"closing arc of a square", lw("1", {{10, "0"}, {20, "0"}, {10, "2"}, {20, "0"}, {10, "2"}, {20, "2"},
                                            {10, "0"}, {20, "2"}, {42, "1"}}), 0, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(readall(write("lw.dxf", drawing(c.entity + line(5, 5, 6, 6)))), 2);
    const bool closed = c.entity.find("70\n1\n") != std::string::npos;
    int32_t off = 0;
    for (int32_t w = 4; w < scratchstruct.rowwidth; ++w) {
      if (row(1)[w] == 0) continue;  // an edge without intermediate nodes
      const float* p = scratchstruct.coord(std::abs(row(1)[w]));
      if (closed && p[0] > 1e-4f) continue;  // the square's own sides
      EXPECT_NEAR(std::hypot(p[0] - c.cx, p[1] - c.cy), c.r, 1e-4) << p[0] << " " << p[1];
      const float away = closed ? -p[0] : p[1];
      if (std::fabs(away) > 1e-3f) {
        EXPECT_EQ(away > 0 ? 1 : -1, c.side) << p[0] << " " << p[1];
        ++off;
      }
    }
    EXPECT_GE(off, 3);
  }
}

// Real drawings of other programs read whole: every entity of a kind that is read is
// converted (it becomes elements or is counted in a message); a bulged polyline once ended
// the reading after the first of them.
TEST_F(DxfConvertTest, RealDrawingsAreReadWhole) {
  // The entities of a kind the reader converts, counted in the file's ENTITIES section.
  const auto present = [](const std::string& text) {
    std::istringstream in(text);
    std::string code, value;
    bool entities = false;
    int32_t n = 0;
    while (std::getline(in, code) && std::getline(in, value)) {
      if (!value.empty() && value.back() == '\r') value.pop_back();
      if (std::stoi(code) != 0 && std::stoi(code) != 2) continue;
      if (std::stoi(code) == 2 && value == "ENTITIES") entities = true;
      if (std::stoi(code) == 0 && value == "ENDSEC") entities = false;
      if (std::stoi(code) == 0 && entities)
        for (const char* kind : {"POLYLINE", "LWPOLYLINE", "LINE", "POINT", "CIRCLE", "ARC", "SOLID", "TRACE", "3DFACE"})
          n += value == kind;
    }
    return n;
  };
  // Thirty polylines of an R12 drawing, most of them with arcs, each with a thickness and a
  // tilted extrusion, and a face: every one becomes an element, or is said to fit none (the
  // closed outlines of two vertices). An open one becomes a wall, which is no outline: it is
  // kept however it bends in space (walls once were refused as outlines crossing themselves).
  const std::string poli = readfile(fixture("POLI-ALL210_12.DXF"));
  const int32_t n = readall(fixture("POLI-ALL210_12.DXF"));
  EXPECT_EQ(last.stats.entities, present(poli));
  EXPECT_EQ(present(poli), 31);
  EXPECT_EQ(n + last.stats.unshaped, 31);
  EXPECT_EQ(last.stats.settled.elementsleftout(), 0);
  EXPECT_EQ(n, 23);
  // The first POLYLINE (five vertices, open) is the wall through its first and its last
  // vertex and the two moved by its thickness along its extrusion, here placed by the
  // arbitrary-axis rule from the file's own numbers.
  const auto groups = [&poli](size_t from, const std::string& code, int count) {
    std::istringstream in(poli.substr(from));
    std::string c, v;
    std::vector<double> out;
    while (static_cast<int>(out.size()) < count && std::getline(in, c) && std::getline(in, v))
      if (std::stoi(c) == std::stoi(code)) out.push_back(std::stod(v));
    return out;
  };
  const auto after = [&poli](const char* name, size_t from) { return poli.find('\n', poli.find(name, from)) + 1; };
  const size_t first = after("POLYLINE", 0);
  const std::vector<double> nz = {groups(first, "210", 1)[0], groups(first, "220", 1)[0], groups(first, "230", 1)[0]};
  const double thickness = groups(first, "39", 1)[0], elevation = groups(first, "30", 1)[0];
  const std::vector<double> xs = groups(after("VERTEX", first), "10", 5), ys = groups(after("VERTEX", first), "20", 5);
  const double nl = std::sqrt(nz[0] * nz[0] + nz[1] * nz[1] + nz[2] * nz[2]);
  const double az[3] = {nz[0] / nl, nz[1] / nl, nz[2] / nl};
  // Not near the z axis: the x axis of the object coordinates is (0, 0, 1) x az.
  ASSERT_FALSE(std::fabs(az[0]) < 1.0 / 64 && std::fabs(az[1]) < 1.0 / 64);
  double ax[3] = {-az[1], az[0], 0};
  const double al = std::hypot(ax[0], ax[1]);
  for (double& v : ax) v /= al;
  const double ay[3] = {az[1] * ax[2] - az[2] * ax[1], az[2] * ax[0] - az[0] * ax[2], az[0] * ax[1] - az[1] * ax[0]};
  const auto world = [&](double x, double y, double up) {
    std::array<double, 3> p{};
    for (int k = 0; k < 3; ++k) p[k] = x * ax[k] + y * ay[k] + elevation * az[k] + up * az[k];
    return p;
  };
  ASSERT_EQ(row(1)[1], 45);
  const std::array<double, 3> corners[4] = {world(xs[0], ys[0], 0), world(xs[4], ys[4], 0),
                                            world(xs[4], ys[4], thickness), world(xs[0], ys[0], thickness)};
  for (int32_t k = 0; k < 4; ++k) expectpoint(node(1, k + 1), corners[k][0], corners[k][1], corners[k][2], 1e-3);
  expectpoint(node(1, 1), 6.653, 6.0, 1.570, 1e-3);  // as the drawing's program shows it
  expectpoint(node(1, 2), 10.41, 1.544, 3.013, 1e-3);
  // A construction drawing (compressed): every line, arc, circle and polyline is read.
  const std::string details = gunzip(fixture("api-cw750-details.dxf.gz"));
  ASSERT_GT(details.size(), 1000000u);
  const std::string file = write("details.dxf", details);
  capture.clear();
  const int32_t read = readall(file);
  EXPECT_EQ(last.stats.entities, present(details));
  EXPECT_GT(read, 700);
  EXPECT_EQ(capture.count("not read: no element fits"), 1) << capture.text();
}

TEST_F(DxfConvertTest, PolyfaceAndMeshVerticesThatAreMissing) {
  // A polyface mesh of three vertices whose second face names vertex 7.
  const std::string vertex = "0\nVERTEX\n8\n0\n70\n192\n";
  std::string body = pairs({{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {70, "64"}, {71, "3"}, {72, "2"}});
  body += vertex + "10\n0\n20\n0\n" + vertex + "10\n1\n20\n0\n" + vertex + "10\n0\n20\n1\n";
  body += pairs({{0, "VERTEX"}, {8, "0"}, {70, "128"}, {71, "1"}, {72, "-2"}, {73, "3"},
                 {0, "VERTEX"}, {8, "0"}, {70, "128"}, {71, "1"}, {72, "2"}, {73, "7"}, {0, "SEQEND"}});
  // A polygon mesh of 3 x 3 that brings only 8 vertices.
  body += pairs({{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {70, "16"}, {71, "3"}, {72, "3"}});
  for (int k = 0; k < 8; ++k)
    body += pairs({{0, "VERTEX"}, {8, "0"}, {70, "64"}, {10, std::to_string(k % 3)}, {20, std::to_string(k / 3 + 5)}});
  body += pairs({{0, "SEQEND"}});
  ASSERT_EQ(readall(write("pf.dxf", drawing(body))), 1);
  EXPECT_EQ(row(1)[1], 30);
  EXPECT_EQ(capture.count("1 faces of polyface meshes"), 1) << capture.text();
  EXPECT_EQ(capture.count("1 polygon meshes hold fewer vertices"), 1) << capture.text();
}

}  // namespace

// A closed outline is judged by all its points, not by its corners only: where points that
// become mid-side nodes make it cross or touch itself, it is left out as any outline that
// does, in a lightweight polyline as in a polyline, lifted off z = 0 or not. The rectangle
// with a mid-side node on each long side is kept.
TEST_F(DxfConvertTest, OutlinesAreJudgedByAllTheirPoints) {
  using Points = std::vector<std::pair<double, double>>;
  const auto lw = [](const Points& points, const char* elevation) {
    std::string out = pairs({{0, "LWPOLYLINE"}, {8, "0"}, {90, std::to_string(points.size())}, {70, "1"}, {38, elevation}});
    for (const auto& [x, y] : points) out += pairs({{10, std::to_string(x)}, {20, std::to_string(y)}});
    return out;
  };
  struct Case {
    const char* what;
    Points points;
    bool kept;
  };
  const Case cases[] = {
      {"a thin rectangle, a point on each long side", {{0, 0}, {5, 0.05}, {10, 0}, {10, 1}, {5, 0.95}, {0, 1}}, true},
      {"a vertex of the top side on the bottom side", {{0, 0}, {10, 0}, {10, 1}, {5, 0}, {0, 1}}, false},
      {"a point passed twice", {{0, 0}, {5, 0}, {10, 0}, {10, 1}, {5, 0}, {0, 1}}, false},
      {"a bow tie through its crossing point", {{0, 0}, {5, 0.5}, {10, 1}, {10, 0}, {5, 0.5}, {0, 1}}, false},
      {"a bow tie of four corners", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, false},
      {"a bow tie of four corners, ten wide", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}, false},
      {"a square of four corners", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true},
  };
  for (const Case& c : cases)
    for (const char* elevation : {"0", "1", "0.5", "-1", "100"})
      for (const bool light : {true, false}) {
        SCOPED_TRACE(std::string(c.what) + (light ? ", LWPOLYLINE" : ", POLYLINE") + " at z = " + elevation);
        capture.clear();
        const std::string entity =
            light ? lw(c.points, elevation) : polyline(c.points, true, pairs({{10, "0"}, {20, "0"}, {30, elevation}}));
        const int32_t read = readall(write("o.dxf", drawing(entity + line(20, 0, 30, 0))));
        EXPECT_EQ(read, c.kept ? 2 : 1);
        EXPECT_EQ(last.stats.settled.crossing, c.kept ? 0 : 1);
        EXPECT_EQ(capture.count("1 have an outline that crosses or touches itself"), c.kept ? 0 : 1) << capture.text();
        if (c.kept) {
          EXPECT_EQ(row(1)[1], c.points.size() == 4 ? 40 : 42);
        }
      }
  // A bow tie tilted in space, as a 3D POLYLINE.
  capture.clear();
  std::string tilted = pairs({{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {70, "9"}});
  for (const auto& p : std::vector<std::array<const char*, 3>>{{"0", "0", "0"}, {"1", "1", "1"}, {"1", "0", "1"}, {"0", "1", "0"}})
    tilted += pairs({{0, "VERTEX"}, {8, "0"}, {10, p[0]}, {20, p[1]}, {30, p[2]}, {70, "32"}});
  tilted += pairs({{0, "SEQEND"}, {8, "0"}});
  EXPECT_EQ(readall(write("t.dxf", drawing(tilted + line(20, 0, 30, 0)))), 1);
  EXPECT_EQ(last.stats.settled.crossing, 1);
  EXPECT_EQ(capture.count("1 have an outline that crosses or touches itself"), 1) << capture.text();
}

// Entities numbered from the last element ID up (the ID behind a structure's largest): the
// IDs run out after one, and the rest are numbered by the settling, never past the range
// (the running ID overflowed an int there).
TEST_F(DxfConvertTest, EntitiesPastTheLastIdAreNumberedWithinTheRange) {
  std::string body;
  for (int i = 0; i < 3; ++i) body += line(i, 0, i + 1, 0);
  ASSERT_EQ(readall(write("last.dxf", drawing(body)), {.firstid = kMaxElementId}), 3);
  std::vector<int32_t> ids;
  for (int32_t e = 1; e <= scratchstruct.elemcount; ++e) ids.push_back(row(e)[0]);
  ASSERT_EQ(ids.size(), 3u);
  for (const int32_t id : ids) {
    EXPECT_GE(id, 1);
    EXPECT_LE(id, kMaxElementId);
  }
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}
