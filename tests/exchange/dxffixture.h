// DXF drawings for the reader and conversion tests: group pairs written as text, the
// fixtures written by an independent DXF writer (data/*.dxf, made by data/makedxf.py), and
// a reading of a whole drawing into the scratch structure.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "cpprout/exchange/dxfentities.h"
#include "cpprout/exchange/dxfpolyline.h"
#include "cpprout/exchange/dxfreader.h"
#include "cpprout/graphics/services.h"
#include "cpprout/model/state.h"
#include "exchange/exchangefixture.h"
#include "support/messagecapture.h"
#include "support/testpaths.h"

// One group pair.
struct Group {
  int code;
  std::string value;
};

// The pairs as DXF text: the code line, then the value line.
inline std::string pairs(std::initializer_list<Group> groups) {
  std::string out;
  for (const Group& g : groups) out += std::to_string(g.code) + "\n" + g.value + "\n";
  return out;
}

// A TABLES section with a LAYER table of the given records (already written as pairs).
inline std::string layertable(const std::string& records) {
  return pairs({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}, {70, "3"}}) + records +
         pairs({{0, "ENDTAB"}, {0, "ENDSEC"}});
}

// A drawing: the tables, then an ENTITIES section with the entities, then EOF.
inline std::string drawing(const std::string& entities, const std::string& tables = layertable(pairs({{0, "LAYER"}, {2, "0"}, {62, "7"}}))) {
  return tables + pairs({{0, "SECTION"}, {2, "ENTITIES"}}) + entities + pairs({{0, "ENDSEC"}, {0, "EOF"}});
}

// A LINE from (x1, y1, 0) to (x2, y2, 0) on the layer.
inline std::string line(double x1, double y1, double x2, double y2, const std::string& layer = "0") {
  return pairs({{0, "LINE"}, {8, layer}, {10, std::to_string(x1)}, {20, std::to_string(y1)}, {30, "0"},
                {11, std::to_string(x2)}, {21, std::to_string(y2)}, {31, "0"}});
}

// A 2D POLYLINE through the points (x, y), closed when asked.
inline std::string polyline(const std::vector<std::pair<double, double>>& points, bool closed,
                            const std::string& extra = "") {
  std::string out = pairs({{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {70, closed ? "1" : "0"}}) + extra;
  for (const auto& [x, y] : points)
    out += pairs({{0, "VERTEX"}, {8, "0"}, {10, std::to_string(x)}, {20, std::to_string(y)}, {30, "0"}});
  return out + pairs({{0, "SEQEND"}, {8, "0"}});
}

class DxfTest : public ExchangeTest {
 protected:
  void SetUp() override {
    ExchangeTest::SetUp();
    clearlayers();
  }
  void TearDown() override {
    clearlayers();
    ExchangeTest::TearDown();
  }
  // Writes the text as a file of the scratch folder; its path.
  std::string write(const std::string& name, const std::string& text) {
    std::ofstream(path(name), std::ios::binary) << text;
    return path(name);
  }
  static std::string fixture(const std::string& name) { return std::string(VORNIKA_TEST_DATA) + "/" + name; }

  // Reads every entity of the file into the scratch structure (what was read stored there,
  // settled); its element count.
  int32_t readall(const std::string& file, DxfReadOptions options = {}) {
    DxfReader reader;
    reader.reported = &names;
    EXPECT_TRUE(reader.finddxfentities(file)) << file;
    options.reader = &reader;
    freestruct(3);
    last = options;
    const int32_t n = readentities(options);
    if (options.read) {
      EXPECT_TRUE(storereadmesh(std::move(*options.read)));
    }
    last = options;
    last.reader = nullptr;
    return n;
  }
  // The scratch structure's row e; its node k (1-based among the node entries) as a point.
  const int32_t* row(int32_t e) const { return scratchstruct.row(e); }
  const float* node(int32_t e, int32_t k) const { return scratchstruct.coord(std::abs(scratchstruct.row(e)[3 + k])); }

  DxfNameList names;
  DxfReadOptions last;
  MessageCapture capture;
};

// The point as a vector, for comparisons with tolerance.
inline void expectpoint(const float* p, double x, double y, double z, double tolerance = 1e-4) {
  EXPECT_NEAR(p[0], x, tolerance);
  EXPECT_NEAR(p[1], y, tolerance);
  EXPECT_NEAR(p[2], z, tolerance);
}
