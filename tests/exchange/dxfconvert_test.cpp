// Drawing entities into elements: the converters, the reading loop's filters, colours and
// progress, and the finishing of the scratch structure, on drawings written by an
// independent DXF writer (data/*.dxf) and by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cpprout/exchange/state.h"
#include "cpprout/graphics/state.h"
#include "exchange/dxffixture.h"

namespace {

std::vector<int32_t> entries(const int32_t* row, int32_t count) { return std::vector<int32_t>(row + 4, row + 4 + count); }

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

TEST_F(DxfConvertTest, ArcSegmentsEndTheReading) {
  ASSERT_EQ(readall(fixture("bulge.dxf")), 1);
  EXPECT_EQ(row(1)[1], 20);
  EXPECT_EQ(capture.count("Polyline contains arc-segments"), 1) << capture.text();
  EXPECT_EQ(capture.count("Only polylines with line segments can be read"), 1) << capture.text();
  // A bulge of a lightweight polyline is an arc segment too.
  const std::string lw = pairs({{0, "LWPOLYLINE"}, {8, "0"}, {90, "3"}, {70, "1"}, {10, "0"}, {20, "0"}, {42, "0.5"},
                                {10, "1"}, {20, "0"}, {10, "1"}, {20, "1"}});
  EXPECT_EQ(readall(write("lw.dxf", drawing(lw + line(5, 5, 6, 6)))), 0);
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
