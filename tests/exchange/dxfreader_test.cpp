// The result-buffer pool and the DXF reader: layer lists, the positioning at the entities,
// and the entities handed out as chains (what they keep, what ends them, what is reported).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cpprout/exchange/resbufpool.h"
#include "cpprout/exchange/state.h"
#include "exchange/dxffixture.h"

namespace {

// One chain as the reader handed it out: its name, layer and group codes in order.
struct Chain {
  std::string name, layer;
  std::vector<int> codes;
  std::vector<double> first;  // the first point group's coordinates
  int bad = 0;                 // values of the entity's kept groups that did not read
  int badcode = 0;             // the code of the last of them
};

Chain describe(const ResultBuffer* c) {
  Chain out;
  for (const ResultBuffer* g = c; g; g = g->next) {
    out.codes.push_back(g->code);
    if (g->code == 0 && out.name.empty()) out.name = g->value.text;
    if (g->code == 8 && out.layer.empty()) out.layer = g->value.text;
    if (g->code >= 10 && g->code <= 13 && out.first.empty()) out.first.assign(g->value.point, g->value.point + 3);
  }
  return out;
}

class DxfReaderTest : public DxfTest {
 protected:
  // Every entity of the file as nextdxfentity hands it out.
  std::vector<Chain> chains(const std::string& text) {
    DxfReader r;
    r.reported = &names;
    r.continueafterinsert = [this] {
      ++questions;
      return answer;
    };
    EXPECT_TRUE(r.finddxfentities(write("d.dxf", text)));
    std::vector<Chain> out;
    for (int guard = 0; guard < 1000; ++guard) {
      const int32_t bad = r.badvalues;
      const DxfStep s = r.nextdxfentity(false);
      if (s == DxfStep::end) break;
      if (s != DxfStep::entity) continue;
      out.push_back(describe(resbufchain()));
      out.back().bad = r.badvalues - bad;
      out.back().badcode = r.badcode;
    }
    return out;
  }
  int questions = 0;
  bool answer = true;
};

TEST_F(DxfReaderTest, PoolReusesGrowsAndLinks) {
  freeresbufpool();  // no pool: nothing happens
  EXPECT_EQ(resbufpool.capacity, 0);
  initresbufpool(200);
  appendshort(62, 5);
  initresbufpool(100);
  EXPECT_EQ(resbufpool.capacity, 200);
  EXPECT_EQ(resbufpool.used, 0);
  EXPECT_EQ(resbufpool.block[0].code, 0);  // zeroed
  EXPECT_EQ(resbufpool.block[0].value.i, 0);
  const float p[3] = {1, 2, 3};
  appendpoint(10, p);
  EXPECT_EQ(resbufpool.block[0].next, nullptr);
  appendreal(40, 2.5f);
  EXPECT_EQ(resbufpool.block[0].next, &resbufpool.block[1]);
  // Past the capacity the pool grows and the chain stays whole and in order.
  for (int k = 0; k < 400; ++k) appendshort(static_cast<int16_t>(70 + k % 5), static_cast<int16_t>(k));
  EXPECT_GE(resbufpool.capacity, 402);
  int n = 0;
  const ResultBuffer* last = nullptr;
  for (const ResultBuffer* g = resbufchain(); g; g = g->next, ++n) {
    if (n >= 2) {
      EXPECT_EQ(g->value.i, n - 2);
    }
    last = g;
  }
  EXPECT_EQ(n, 402);
  EXPECT_EQ(last, &resbufpool.block[401]);
  EXPECT_EQ(resbufpool.block[0].value.point[1], 2.0);
  freeresbufpool();
  EXPECT_EQ(resbufpool, ResultBufferPool{});
}

TEST_F(DxfReaderTest, LayersOfTheTables) {
  const std::string records =
      pairs({{0, "LAYER"}, {2, "Walls"}, {70, "0"}, {62, "7"}, {6, "CONTINUOUS"},
             {0, "LAYER"}, {2, "Hidden"}, {62, "-1"},
             {0, "LAYER"}, {2, "Two words"},
             {0, "LAYER"}, {62, "5"}, {2, "ColourFirst"},
             {0, "LAYER"}, {2, std::string(60, 'x')}});
  const std::string text = pairs({{0, "SECTION"}, {2, "HEADER"}, {9, "$TABLES"}, {1, "TABLES"}, {0, "ENDSEC"}}) +
                           layertable(records) + pairs({{0, "SECTION"}, {2, "ENTITIES"}, {0, "LAYER"}, {2, "NotATable"},
                                                        {0, "ENDSEC"}, {0, "EOF"}});
  const std::string file = write("l.dxf", text);
  const std::vector<DxfLayer> l = readdxflayers(file, 200);
  ASSERT_EQ(l.size(), 5u);
  const std::vector<std::pair<std::string, int>> expected = {
      {"Walls", 7}, {"Hidden", 1}, {"Two", 1}, {"ColourFirst", 5}, {std::string(39, 'x'), 1}};
  for (size_t i = 0; i < l.size(); ++i) {
    EXPECT_EQ(l[i].name, expected[i].first) << i;
    EXPECT_EQ(l[i].colour, expected[i].second) << i;
  }
  EXPECT_EQ(readdxflayers(file, 2).size(), 2u);
  EXPECT_TRUE(readdxflayers(write("n.dxf", drawing(line(0, 0, 1, 1), "")), 200).empty());
  EXPECT_TRUE(readdxflayers(path("missing.dxf"), 200).empty());
}

TEST_F(DxfReaderTest, EntitiesAreFoundOrNot) {
  DxfReader r;
  EXPECT_FALSE(r.finddxfentities(""));
  EXPECT_FALSE(r.finddxfentities(path("missing.dxf")));
  EXPECT_FALSE(r.finddxfentities(write("t.dxf", layertable(pairs({{0, "LAYER"}, {2, "A"}})) + pairs({{0, "EOF"}}))));
  // ENTITIES as the value of another group does not count.
  EXPECT_FALSE(r.finddxfentities(write("v.dxf", pairs({{0, "SECTION"}, {2, "BLOCKS"}, {8, "ENTITIES"}, {0, "EOF"}}))));
  ASSERT_TRUE(r.finddxfentities(write("e.dxf", drawing(line(0, 0, 1, 1)))));
  EXPECT_EQ(r.currentline(), "ENTITIES");
}

TEST_F(DxfReaderTest, PointsKeepTheirGroupsAndShortPointsLeaveTheNextCode) {
  // A LINE whose first point has no z: the code after its 20 is still read.
  const std::vector<Chain> c = chains(drawing(
      pairs({{0, "LINE"}, {5, "2A"}, {8, "Walls first"}, {10, "1.5"}, {20, "-2"}, {11, "3"}, {21, "4"}, {31, "5"},
             {62, "3"}, {39, "2.5"}, {999, "comment"}})));
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0].name, "LINE");
  EXPECT_EQ(c[0].layer, "Walls");
  EXPECT_EQ(c[0].codes, (std::vector<int>{0, 8, 10, 11, 62, 39}));
  EXPECT_EQ(c[0].first, (std::vector<double>{1.5, -2, 0}));
}

TEST_F(DxfReaderTest, KindsReportsAndTheEndOfTheEntities) {
  const std::string body =
      pairs({{0, "TRACE"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}, {12, "0"}, {22, "1"}, {13, "1"}, {23, "1"},
             {0, "HATCH"}, {8, "0"}, {0, "TEXT"}, {8, "0"}, {0, "VIEWPORT"}, {0, "HATCH"}, {8, "0"},
             {0, "MTEXT"}, {8, "0"}, {0, "POINT"}, {8, "L2"}, {10, "7"}, {20, "8"}, {30, "9"}});
  // After the section: no more entities, and nothing of the objects is reported.
  const std::string tail = pairs({{0, "SECTION"}, {2, "OBJECTS"}, {0, "LAYOUT"}, {0, "POINT"}, {8, "0"}, {0, "ENDSEC"}});
  const std::vector<Chain> c = chains(drawing(body) + tail);
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[0].name, "SOLID");
  EXPECT_EQ(c[0].codes, (std::vector<int>{0, 8, 10, 11, 12, 13}));
  EXPECT_EQ(c[1].name, "POINT");
  EXPECT_EQ(c[1].layer, "L2");
  EXPECT_EQ(capture.count("DXF-type HATCH is not implemented"), 1) << capture.text();
  EXPECT_EQ(capture.count("DXF-type MTEXT is not implemented"), 1) << capture.text();
  EXPECT_EQ(capture.count("not implemented"), 2) << capture.text();
}

TEST_F(DxfReaderTest, TheLastEntityIsKeptAtEveryEnd) {
  const std::string point = pairs({{0, "POINT"}, {8, "0"}, {10, "1"}, {20, "2"}, {30, "3"}});
  const std::string head = pairs({{0, "SECTION"}, {2, "ENTITIES"}});
  for (const std::string& text : {head + point + pairs({{0, "ENDSEC"}}), head + point + pairs({{0, "EOF"}}),
                                  head + point, head + point.substr(0, point.size() - 1),
                                  head + point + pairs({{0, "ENDSEC"}, {0, "EOF"}})}) {
    const std::vector<Chain> c = chains(text);
    ASSERT_EQ(c.size(), 1u) << text;
    EXPECT_EQ(c[0].first, (std::vector<double>{1, 2, 3})) << text;
  }
}

TEST_F(DxfReaderTest, LineEndsBlanksAndLongLines) {
  // Carriage returns, codes right-aligned with blanks, and a value longer than a line holds.
  std::string text = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nPOINT\r\n  8\r\n" + std::string(600, 'L') +
                     "\r\n 10\r\n4.0\r\n 20\r\n5.0\r\n 30\r\n6.0\r\n  0\r\nEOF\r\n";
  const std::vector<Chain> c = chains(text);
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0].layer, std::string(39, 'L'));
  EXPECT_EQ(c[0].first, (std::vector<double>{4, 5, 6}));
  // Numbers that do not read keep what they had and are counted (the point once, by the
  // code of its first such value).
  const std::vector<Chain> d = chains(drawing(pairs({{0, "POINT"}, {8, "0"}, {10, "x1"}, {20, "nan"}, {30, "1e30"},
                                                     {999, "junk"}, {0, "POINT"}, {8, "0"}, {10, "2"}})));
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0].first, (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(d[0].bad, 1);
  EXPECT_EQ(d[0].badcode, 10);
  EXPECT_EQ(d[1].first, (std::vector<double>{2, 0, 0}));
  EXPECT_EQ(d[1].bad, 0);
}

// Which values of the kept number groups read: a real is the whole value (blanks around it)
// within 1e20 (one below the float range reads as 0), counts and flags are whole 16-bit
// integers but the 32-bit vertex count; text behind a number makes it none.
// Values of groups the chain does not keep (before its layer, or of no use) are not looked
// at.
TEST_F(DxfReaderTest, ValuesThatDoNotReadAreCounted) {
  const struct {
    Group group;
    int bad;
  } cases[] = {
      {{30, "1e-60"}, 0},  {{30, " -2.5e3 "}, 0}, {{30, "1.5abc"}, 1}, {{30, "1,5"}, 1},   {{30, "1.0E"}, 1},
      {{30, "90deg"}, 1},  {{70, "2x"}, 1},       {{90, "4294967303"}, 1}, {{30, "1.5-3"}, 1},
      {{30, "1e20"}, 0},   {{30, "2e20"}, 1},
      {{30, "inf"}, 1},    {{30, "-nan"}, 1},    {{30, "1e400"}, 1},   {{30, ""}, 1},      {{30, "--1"}, 1},
      {{39, "nan"}, 1},    {{62, "40000"}, 1},   {{62, "-256"}, 0},    {{62, "blue"}, 1},  {{90, "100000"}, 0},
      {{70, "x"}, 1},      {{5, "nan"}, 0},      {{999, "junk"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.group.code) + " " + c.group.value);
    // The group in a POINT (its z when 30) or, for the vertex count, in an LWPOLYLINE.
    const std::string entity =
        c.group.code == 90 || c.group.code == 70
            ? pairs({{0, "LWPOLYLINE"}, {8, "0"}, c.group, {10, "1"}, {20, "2"}})
            : pairs({{0, "POINT"}, {8, "0"}, {10, "1"}, {20, "2"}}) + pairs({c.group});
    const std::vector<Chain> d = chains(drawing(entity + pairs({{0, "POINT"}, {10, "nan"}, {8, "0"}, {10, "3"}})));
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].bad, c.bad);
    if (c.bad > 0) {
      EXPECT_EQ(d[0].badcode, c.group.code);
    }
    // A value before the layer group belongs to no chain.
    EXPECT_EQ(d[1].bad, 0);
  }
}

// Every record the reader keeps, with text behind each of its numbers in turn (a point's
// x and z, a real, a count or flag): the value is counted as one that does not read, by its
// code, in the chain of that record alone.
TEST_F(DxfReaderTest, EveryRecordCountsTextBehindEachOfItsNumbers) {
  struct Record {
    const char* name;
    std::vector<int> points, reals, shorts;
  };
  const Record records[] = {
      {"POLYLINE", {10, 210}, {38, 39}, {62, 66, 70, 71, 72, 73, 74, 75}},
      {"VERTEX", {10}, {42}, {62, 70, 71, 72, 73, 74}},
      {"ARC", {10, 210}, {38, 39, 40, 50, 51}, {62}},
      {"POINT", {10, 210}, {38, 39}, {62}},
      {"LINE", {10, 11, 210}, {38, 39}, {62}},
      {"CIRCLE", {10, 210}, {38, 39, 40}, {62}},
      {"SOLID", {10, 11, 12, 13, 210}, {38, 39}, {62}},
      {"TRACE", {10, 11, 12, 13, 210}, {38, 39}, {62}},
      {"3DFACE", {10, 11, 12, 13}, {}, {62, 70}},
      {"LWPOLYLINE", {10, 210}, {38, 39, 42}, {70, 90}},
  };
  int tried = 0;
  for (const Record& r : records) {
    // The groups of one value that does not read: a point whole (x, y, z), its x or its z
    // with text behind it; another number alone.
    std::vector<std::pair<int, std::vector<Group>>> values;
    for (const int p : r.points) {
      values.push_back({p, {{p, "4.5abc"}, {p + 10, "2"}, {p + 20, "3"}}});
      values.push_back({p + 20, {{p, "1"}, {p + 10, "2"}, {p + 20, "1.0E"}}});
    }
    for (const int v : r.reals) values.push_back({v, {{v, "90deg"}}});
    for (const int v : r.shorts) values.push_back({v, {{v, "2x"}}});
    for (const auto& [code, groups] : values) {
      SCOPED_TRACE(std::string(r.name) + " " + std::to_string(code));
      // A vertex stands in a polyline; the record's chain is the one of its name.
      std::string record = pairs({{0, r.name}, {8, "0"}});
      for (const Group& g : groups) record += pairs({g});
      const std::string body = std::string(r.name) == "VERTEX"
                                   ? pairs({{0, "POLYLINE"}, {8, "0"}, {66, "1"}}) + record + pairs({{0, "SEQEND"}})
                                   : record;
      // The record's chain: the vertex's, else the one chain (a TRACE is handed out as SOLID).
      int bad = -1, badcode = 0;
      const std::vector<Chain> got = chains(drawing(body));
      for (const Chain& c : got)
        if (c.name == r.name || (got.size() == 1 && std::string(r.name) != "VERTEX")) {
          bad = c.bad;
          badcode = c.badcode;
        }
      EXPECT_EQ(bad, 1);
      EXPECT_EQ(badcode, code);
      ++tried;
    }
  }
  EXPECT_GE(tried, 60);
}

// A code line without a group code ends every walk that meets it, wherever it stands: in
// the header (no entities are found, and the reason names the line; the layer list, found
// by its TABLE line, is read all the same), in a LAYER record (the list ends before it), in
// a record, after a point's x (the code a shorter point would leave), between a point's y
// and z. Blanks as the file's last line are only its end; a first line that holds no code
// makes a file no drawing.
TEST_F(DxfReaderTest, ACodeLineWithoutAGroupCodeEndsEveryWalk) {
  const std::string tables = layertable(pairs({{0, "LAYER"}, {2, "A"}, {0, "LAYER"}, {2, "B"}}));
  // The header with its end takes lines 1..6, the tables 22 more, the entities' head 4: the
  // point is on lines 33..38.
  const std::string header = pairs({{0, "SECTION"}, {2, "HEADER"}});
  const std::string point = "0\nPOINT\n8\n0\n10\n1\n";  // lines 31..36
  const struct {
    const char* what;
    std::string text;
    int64_t line;
    size_t layers, chains;
  } cases[] = {
      {"in the header", header + "-9\n$X\n" + pairs({{0, "ENDSEC"}}) + tables, 5, 2, 0},
      {"in a LAYER record", header + pairs({{0, "ENDSEC"}}) + tables.substr(0, tables.find("2\nB")) + "\n\n", 23, 1, 0},
      {"after a point's x", header + pairs({{0, "ENDSEC"}}) + tables + pairs({{0, "SECTION"}, {2, "ENTITIES"}}) + point +
                                "65556\n2\n30\n3\n0\nEOF\n",
       39, 2, 1},
      {"between y and z", header + pairs({{0, "ENDSEC"}}) + tables + pairs({{0, "SECTION"}, {2, "ENTITIES"}}) + point +
                              "20\n2\n -30\n3\n0\nEOF\n",
       41, 2, 1},
      {"in a record", header + pairs({{0, "ENDSEC"}}) + tables + pairs({{0, "SECTION"}, {2, "ENTITIES"}}) + point +
                          "20\n2\n30\n3\n62.0\n1\n0\nEOF\n",
       43, 2, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = write("c.dxf", c.text);
    EXPECT_EQ(readdxflayers(file, 200).size(), c.layers);
    DxfReader r;
    r.reported = &names;
    int error = 0;
    DxfNoCode nocode;
    if (c.chains == 0) {
      EXPECT_FALSE(r.finddxfentities(file));
      EXPECT_EQ(whydxfhasnolayers(file, error, &nocode), DxfLayerless::nocode);
      EXPECT_EQ(nocode.line, c.line);
    } else {
      ASSERT_TRUE(r.finddxfentities(file));
      EXPECT_EQ(r.nextdxfentity(false), DxfStep::entity);
      EXPECT_EQ(describe(resbufchain()).name, "POINT");
      // Nothing after it, however often asked.
      for (int k = 0; k < 3; ++k) EXPECT_NE(r.nextdxfentity(false), DxfStep::entity);
      int32_t code = 0;
      EXPECT_FALSE(r.readpair(code));
    }
    EXPECT_EQ(r.nocode().line, c.line);
  }
  int error = 0;
  EXPECT_EQ(whydxfhasnolayers(write("b.dxf", "AutoCAD Binary DXF\r\n\x1a"), error), DxfLayerless::nodrawing);
  // Blank last lines: the file's end, after a point's x or after a whole record.
  for (const std::string end : {"\n", " \n", "\t", "  "}) {
    const std::string head = pairs({{0, "SECTION"}, {2, "ENTITIES"}}) + "0\nPOINT\n8\n0\n10\n1\n";
    for (const std::string& t : {head + end, head + "20\n2\n" + end}) {
      DxfReader r;
      r.reported = &names;
      ASSERT_TRUE(r.finddxfentities(write("e.dxf", t)));
      while (r.nextdxfentity(false) == DxfStep::entity) {
      }
      EXPECT_FALSE(r.nocode()) << r.nocode().line;
    }
  }
}

TEST_F(DxfReaderTest, InsertAsksOnceAndNoEndsTheReading) {
  const std::string insert = pairs({{0, "INSERT"}, {8, "0"}, {2, "BLOCK"}});
  const std::string body = line(0, 0, 1, 0) + insert + line(1, 0, 2, 0) + insert + line(2, 0, 3, 0);
  EXPECT_EQ(chains(drawing(body)).size(), 3u);
  EXPECT_EQ(questions, 1);
  EXPECT_EQ(capture.count("DXF-type INSERT is not implemented"), 1) << capture.text();
  questions = 0;
  answer = false;
  EXPECT_EQ(chains(drawing(body)).size(), 1u);
  EXPECT_EQ(questions, 1);
}

TEST_F(DxfReaderTest, VerticesEndAtTheirSeqend) {
  DxfReader r;
  r.reported = &names;
  ASSERT_TRUE(r.finddxfentities(write("p.dxf", drawing(polyline({{0, 0}, {1, 0}}, false) + line(0, 0, 1, 1)))));
  ASSERT_EQ(r.nextdxfentity(false), DxfStep::entity);
  EXPECT_EQ(describe(resbufchain()).name, "POLYLINE");
  for (int k = 0; k < 2; ++k) {
    ASSERT_EQ(r.nextdxfentity(true), DxfStep::entity);
    EXPECT_EQ(describe(resbufchain()).name, "VERTEX");
    EXPECT_EQ(describe(resbufchain()).layer, "0");
  }
  EXPECT_EQ(r.nextdxfentity(true), DxfStep::none);
  EXPECT_EQ(r.currentline(), "SEQEND");
  ASSERT_EQ(r.nextdxfentity(false), DxfStep::entity);
  EXPECT_EQ(describe(resbufchain()).name, "LINE");
  EXPECT_EQ(r.nextdxfentity(false), DxfStep::end);
  EXPECT_EQ(capture.count("not implemented"), 0) << capture.text();
}

}  // namespace
