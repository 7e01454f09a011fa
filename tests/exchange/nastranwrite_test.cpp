// The NASTRAN bulk-data writer: field conventions, the cards of nodes, constraints, frames
// and loads, and a whole deck of a mixed structure read back field by field.
#include <gtest/gtest.h>

#include <array>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cpprout/exchange/nastrancards.h"
#include "cpprout/exchange/nastranread.h"
#include "cpprout/exchange/nastranwrite.h"
#include "cpprout/model/elemtypes.h"
#include "cpprout/exchange/patranwrite.h"
#include "cpprout/exchange/state.h"
#include "cpprout/exchange/transfer.h"
#include "exchange/exchangefixture.h"

namespace {

// A free-field card split into its fields (comma-separated, blanks trimmed), continuation
// lines joined; comment lines skipped.
struct Card {
  std::vector<std::string> fields;
  int lines = 1;
};
std::string trim(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}
std::vector<std::string> splitfields(const std::string& line) {
  std::vector<std::string> f;
  std::stringstream ss(line);
  std::string item;
  while (std::getline(ss, item, ',')) f.push_back(trim(item));
  if (!line.empty() && line.back() == ',') f.push_back("");  // the field after the last comma
  return f;
}
// Cards of the bulk section (after BEGIN BULK, or the whole text when there is none).
std::vector<Card> parsecards(const std::string& text) {
  std::vector<Card> cards;
  std::stringstream ss(text);
  std::string line;
  while (std::getline(ss, line)) {
    if (line.empty() || line[0] == '$') continue;
    std::vector<std::string> f = splitfields(line);
    if (!f.empty() && f[0].empty() && !cards.empty()) {
      // Continuation: the fields after the empty first field.
      std::vector<std::string>& prev = cards.back().fields;
      if (!prev.empty() && prev.back().empty()) prev.pop_back();
      prev.insert(prev.end(), f.begin() + 1, f.end());
      ++cards.back().lines;
      continue;
    }
    cards.push_back({f, 1});
  }
  for (Card& c : cards)
    if (!c.fields.empty() && c.fields.back().empty()) c.fields.pop_back();
  return cards;
}
std::vector<Card> named(const std::vector<Card>& cards, const std::string& name) {
  std::vector<Card> out;
  for (const Card& c : cards)
    if (!c.fields.empty() && c.fields[0] == name) out.push_back(c);
  return out;
}

std::string field(double v, bool markers = true) {
  std::string s;
  NastranFields f(s);
  f.real(v, markers);
  return s;
}

TEST(NastranFields, RealFieldsKeepTheirPrecision) {
  const struct {
    double v;
    const char* text;
  } cases[] = {
      // As many digits as eight characters hold, fixed point while that holds most.
      {123456, "123456.0,"},  {0.5, "0.500000,"},        {1500, "1500.000,"},
      {250, "250.0000,"},     {12.3456789, "12.34568,"}, {-99999, "-99999.0,"},
      {0, " ,"},              {-0.0, " ,"},              {4.0 / 3, "1.333333,"},
      {1234.5678, "1234.568,"}, {999996, "999996.0,"}, {9.9999999, "10.00000,"},
      // The exponent shorthand where it holds more digits.
      {0.00005, "5.0000-5,"}, {0.000123456, "1.2346-4,"}, {1.5e9, "1.5000+9,"},
      {3e20, "3.000+20,"},    {1.23e-8, "1.2300-8,"},    {5e-6, "5.0000-6,"},
      {-5e-5, "-5.000-5,"},   {-2.5e-12, "-2.50-12,"},   {1e6, "1.0000+6,"},
      // Where the digits need more room than those give: the fewest characters, the zero in
      // front of the point left out or the point moved into the mantissa, never more than
      // the 8 characters.
      {1.0 / 3, ".3333333,"}, {-0.123456789, "-.123457,"}, {0.0123456789, ".0123457,"},
      {9.99996e6, "9999960.,"}, {-123456.7, "-123457.,"}, {1.2345e-10, ".12345-9,"},
      {1.2345e13, "12345.+9,"}, {-1.2345e14, "-1.23+14,"}, {-1.2345e12, "-1234.+9,"},
  };
  for (const auto& c : cases) EXPECT_EQ(field(c.v), c.text) << c.v;
  // A value read back from its text is the written value to half a unit of its last digit.
  for (const double v : {1.0 / 3, 4.0 / 3, 7.0 / 3e3, 2.0 / 3e-6, -1.0 / 7e5, 98765.4321}) {
    std::string t = nastranrealtext(v);
    const size_t e = t.find_first_of("+-", 1);
    const int exponent = e == std::string::npos ? 0 : std::stoi(t.substr(e));
    const int decimals = static_cast<int>((e == std::string::npos ? t.size() : e) - t.find('.') - 1);
    if (e != std::string::npos) t.insert(e, "e");
    const double unit = std::pow(10.0, exponent - decimals);
    EXPECT_LE(std::fabs(std::stod(t) - static_cast<float>(v)), 0.5001 * unit) << v << " " << t;
    EXPECT_GE(t.size(), 8u) << t;  // the field is used to its end
  }
}

TEST(NastranFields, FieldWrittenInPlaceIsTheGeneralText) {
  auto expectsame = [](float v) {
    char text[kNastranRealChars];
    const std::string quick(text, nastranrealchars(v, text));
    ASSERT_EQ(quick, nastranrealtext(v)) << std::hexfloat << v;
  };
  // Powers of ten and their neighbours (where the leading digit and the field's layout
  // change), rounding carries, ties of the last decimal, negative zero, extremes.
  const float up = std::numeric_limits<float>::infinity();
  for (int e = -46; e <= 39; ++e) {
    const float p = static_cast<float>(std::pow(10.0, e));
    float below = p, above = p;
    for (int k = 0; k < 4; ++k) {
      below = std::nextafter(below, 0.0f);
      above = std::nextafter(above, up);
    }
    for (float x = below; x <= above && std::isfinite(x); x = std::nextafter(x, up))
      for (const float s : {1.0f, -1.0f}) {
        expectsame(s * x);
        expectsame(s * x * 9.9999995f);
        expectsame(s * x * 0.99999995f);
      }
  }
  for (const float v : {-0.0f, 9.9999995f, 99999.995f, 999999.5f, 99999.95f, -9999.9995f,
                        12345.125f, 12345.375f, -12345.125f, 0.0999999f, 0.00999999f,
                        0.015625f, 1.0f / 3, 5.0e5f, -5.0e4f, 3.0e38f, 1.0e-45f, 1.2e-38f,
                        std::numeric_limits<float>::infinity(), std::nanf("")})
    expectsame(v);
  // Random bit patterns over the whole range, and values of a mesh's coordinates.
  uint64_t state = 0x9e3779b97f4a7c15ull;
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  for (int k = 0; k < 200000; ++k) {
    const uint32_t bits = static_cast<uint32_t>(next());
    float v;
    std::memcpy(&v, &bits, sizeof v);
    expectsame(v);
    const double scale = std::pow(10.0, static_cast<int>(next() % 10) - 3);
    expectsame(static_cast<float>(static_cast<double>(next() % 2000001) * 1e-6 * scale - scale));
  }
}

// ID and integer fields written in place: the decimal text at every change of the digit
// count, the extremes, and the markers of the integer field.
TEST(NastranFields, IntegerFieldsWrittenInPlace) {
  std::vector<int64_t> values = {0, 1, -1, 9, -9, INT32_MAX, INT32_MIN, INT64_MAX, INT64_MIN};
  for (int64_t p = 10; p <= INT64_MAX / 10; p *= 10)
    for (int64_t v : {p - 1, p, p + 1, 3 * p + 7}) values.insert(values.end(), {v, -v});
  for (const int64_t v : values) {
    SCOPED_TRACE(v);
    char text[kNastranFieldChars];
    EXPECT_EQ(std::string(text, nastranidfield(text, v)), " " + std::to_string(v) + ",");
    std::string general;
    NastranFields(general).integer(static_cast<double>(v));
    if (v > -(int64_t{1} << 53) && v < (int64_t{1} << 53)) {  // exact as a double
      EXPECT_EQ(std::string(text, nastranintfield(text, v)), general);
    }
  }
  char text[kNastranFieldChars];
  for (const auto& [v, field] : std::vector<std::pair<int64_t, std::string>>{{-99, " ,"}, {-88, " YES,"}, {-89, " NO,"}, {-98, " -98,"}})
    EXPECT_EQ(std::string(text, nastranintfield(text, v)), field);
}

TEST(NastranFields, MarkersOnlyInMarkerSlotsAndByExactValue) {
  EXPECT_EQ(field(-99), " ,");
  EXPECT_EQ(field(-88), " YES,");
  EXPECT_EQ(field(-89), " NO,");
  // Values that merely truncate to a marker are numbers.
  EXPECT_EQ(field(-99.5), "-99.5000,");
  EXPECT_EQ(field(-88.25), "-88.2500,");
  // A coordinate or force slot never carries markers.
  EXPECT_EQ(field(-99, false), "-99.0000,");
  EXPECT_EQ(field(-88, false), "-88.0000,");
  std::string s;
  NastranFields f(s);
  const double ints[] = {0, -99, -88, -89, 7.9, -3.5, 16777217};
  f.nastranints(ints, 7, true, true);
  EXPECT_EQ(s, "     , , , YES, NO, 7, -3, 16777217,\n");
  s.clear();
  const double mixed[] = {1.5, 2, 0, -99};
  const bool flags[] = {false, true, true, false};
  f.nastranmixed(mixed, flags, 4, false, false);
  EXPECT_EQ(s, "1.500000, 2, , ,");
}

TEST(NastranFields, RowsOfEightBehindTheFirstLine) {
  std::string s;
  NastranFields f(s);
  std::vector<double> v(17, 1.0);
  f.nastranrows(v.data(), 17, 7, false);
  const std::vector<Card> cards = parsecards("X," + s);
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_EQ(cards[0].lines, 3);
  EXPECT_EQ(cards[0].fields.size(), 18u);
  s.clear();
  f.nastranrows(v.data(), 0, 7, true);
  EXPECT_EQ(s, "     ,\n");
}

// Nodes, loads and constraints straight into a record.
TransferRecord smallrecord() {
  TransferRecord rec;
  for (int32_t i = 1; i <= 9; ++i) {
    TransferNode n;
    n.id = i;
    n.xyz[0] = static_cast<float>(i);
    rec.nodes.push_back(n);
  }
  rec.nodes[6].xyz[0] = 1.0f;
  rec.nodes[6].xyz[1] = 2.5f;
  rec.nodecount = 9;
  return rec;
}

TEST(NastranWrite, GridAndSpc1Cards) {
  TransferRecord rec = smallrecord();
  for (int i : {0, 1, 2, 3, 4, 8}) rec.nodes[static_cast<size_t>(i)].dofs = 123;
  rec.nodes[4].system = 3;
  NastranDeck d = nastrandeck(rec, "m.fes", 0, 0, 1, 0);
  EXPECT_NE(d.main.find("GRID, 7, 0,1.000000,2.500000\n"), std::string::npos);
  EXPECT_NE(d.main.find("GRID, 5, 0,5.000000\n"), std::string::npos);
  EXPECT_NE(d.main.find("SPC=100\n$\n$\nBEGIN BULK\n"), std::string::npos);
  EXPECT_NE(d.main.find("$\n$ constraints\n$\nSPC1, 100, 123, 1, THRU, 5\nSPC1, 100, 123,9\n"),
            std::string::npos);
  // Without SPC1 the GRID cards carry the system and the digits.
  d = nastrandeck(rec, "m.fes", 0, 0, 0, 0);
  EXPECT_NE(d.main.find("GRID, 5, 0,5.000000, , , 3, 123\n"), std::string::npos);
  EXPECT_EQ(d.main.find("SPC1"), std::string::npos);
  // Eight scattered nodes: six IDs on the first line, two behind the SPC1 marker.
  TransferRecord many = smallrecord();
  for (int i = 0; i < 8; ++i) many.nodes[static_cast<size_t>(i)].id = 10 * (i + 1);
  for (int i = 0; i < 8; ++i) many.nodes[static_cast<size_t>(i)].dofs = 456;
  d = nastrandeck(many, "m.fes", 0, 0, 1, 0);
  EXPECT_NE(d.main.find("SPC1, 100, 456,10,20,30,40,50,60\n   ,70,80\n"), std::string::npos) << d.main;
}

// The trimming of card lines, line by line as a plain reference would do it: each line
// copied out, its empty fields at the end and the comma of its last field cut, comments
// and the text before offset kept.
std::string trimmedbylines(const std::string& text, size_t offset) {
  std::string out = text.substr(0, offset);
  size_t pos = offset;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    const bool newline = end != std::string::npos;
    if (!newline) end = text.size();
    std::string line = text.substr(pos, end - pos);
    const size_t first = line.find_first_not_of(' ');
    if (first != std::string::npos && line[first] != '$') {
      const size_t comma = line.find(',');
      const size_t keep = comma == std::string::npos ? line.size() : comma + 1;
      size_t cut = line.size();
      while (cut > keep && (line[cut - 1] == ' ' || line[cut - 1] == ',')) --cut;
      line.erase(cut);
      if (line[first] != ',' && line.back() == ',') line.pop_back();
    }
    out += line;
    if (newline) out += '\n';
    pos = end + (newline ? 1 : 0);
  }
  return out;
}

TEST(NastranWrite, TrimmedLinesKeepTheirCards) {
  struct Case {
    const char* text;
    size_t offset;
    const char* want;
  };
  const Case cases[] = {
      {"GRID, 4, 0, ,40.00000, , , \n", 0, "GRID, 4, 0, ,40.00000\n"},
      {"CHEXA, 1, 1, 2, 3, 4, 5, 6,\n     , 7, 8, , ,\n", 0, "CHEXA, 1, 1, 2, 3, 4, 5, 6\n     , 7, 8\n"},
      {"     , , , ,\n", 0, "     ,\n"},                       // a continuation keeps its marker
      {"ENDDATA,\n", 0, "ENDDATA\n"},                             // a name alone loses its comma...
      {"ENDDATA, , ,", 0, "ENDDATA"},                             // ...also without a newline
      {"$ comment, , ,\n  $ too, ,\n", 0, "$ comment, , ,\n  $ too, ,\n"},
      {"   \n\n", 0, "   \n\n"},                                  // blank lines stay
      {"TITLE=a, b, ,\nGRID, 1, , ,\n", 14, "TITLE=a, b, ,\nGRID, 1\n"},  // before offset: kept
      {"PARAM,POST,0, ,\r\n", 0, "PARAM,POST,0, ,\r\n"},          // nothing blank at the very end
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    trimtrailingfields(text, c.offset);
    EXPECT_EQ(text, c.want) << c.text;
    EXPECT_EQ(text, trimmedbylines(c.text, c.offset)) << c.text;
  }
  // Seeded texts of the characters that matter against the line-by-line reference.
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  const char alphabet[] = {' ', ' ', ',', ',', 'A', '1', '$', '\n', '\r'};
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    const size_t n = next() % 40;
    for (size_t k = 0; k < n; ++k) text += alphabet[(next() >> 8) % sizeof alphabet];
    const size_t offset = text.empty() ? 0 : (next() >> 8) % (text.size() + 1);
    const std::string want = trimmedbylines(text, offset);
    trimtrailingfields(text, offset);
    ASSERT_EQ(text, want) << "round " << round;
  }
}

// A deck far larger than one spilled piece, handed on in pieces, is the deck made whole:
// every piece ends at a card and is trimmed as the whole text would be.
TEST(NastranWrite, DeckInPiecesIsTheWholeDeck) {
  TransferRecord rec;
  const int32_t nodes = 150000;
  for (int32_t i = 1; i <= nodes; ++i) {
    TransferNode n;
    n.id = 3 * i;
    n.xyz[0] = static_cast<float>(i % 97) * 0.37f;  // every 97th x is 0: an empty field
    n.xyz[1] = i % 5 == 0 ? 0.0f : -1.5e-7f * static_cast<float>(i);
    n.xyz[2] = i % 3 == 0 ? 0.0f : 1.0e6f / static_cast<float>(i);
    n.dofs = i % 7 == 0 ? 123 : (i % 11 == 0 ? 456 : 0);
    n.system = i % 13 == 0 ? 2 : 0;
    rec.nodes.push_back(n);
  }
  struct Shape {
    int32_t shape, count, mech;
  };
  const Shape shapes[] = {{8, 8, 60}, {4, 4, 21}, {3, 3, 21}, {2, 2, 110}, {7, 6, 60}, {5, 4, 60}};
  for (int32_t e = 1; e <= 150000; ++e) {
    const Shape& sh = shapes[e % 6];
    TransferElement t;
    t.id = e;
    t.shape = sh.shape;
    t.nodecount = sh.count;
    t.mech = sh.mech;
    for (int32_t k = 0; k < sh.count; ++k) t.nodes[k] = 1 + (e * 7 + k * 13) % nodes;
    rec.elements.push_back(t);
  }
  rec.nodecount = static_cast<int32_t>(rec.nodes.size());
  rec.elemcount = static_cast<int32_t>(rec.elements.size());
  for (int32_t geometry : {0, 1})
    for (int32_t spc1 : {0, 1}) {
      const NastranDeck whole = nastrandeck(rec, "big.fes", geometry, 0, spc1, 0);
      ASSERT_GT(whole.main.size(), size_t{10} << 20);  // several pieces
      std::string joined;
      int32_t pieces = 0;
      const NastranDeck streamed = nastrandeck(rec, "big.fes", geometry, 0, spc1, 0, [&](std::string& piece) {
        ASSERT_TRUE(piece.empty() || piece.back() == '\n' || piece.ends_with("ENDDATA"));
        joined += piece;
        ++pieces;
      });
      EXPECT_GT(pieces, 2);
      EXPECT_TRUE(streamed.main.empty());
      EXPECT_TRUE(joined == whole.main) << "geometry " << geometry << " spc1 " << spc1;
    }
}

TEST(NastranWrite, HeaderDateAndFileFrames) {
  TransferRecord rec = smallrecord();
  TransferNodeLoad a;
  a.node = 2;
  a.loadset = 7;
  a.comp[0] = 1.0f;
  TransferNodeLoad b = a;
  b.loadset = 3;
  TransferElemLoad e;
  e.loadset = 3;
  e.kind = 13;
  rec.elemloads = {e};
  rec.nodeloads = {a, b, a};
  const std::time_t t = 1781420701;  // Sun Jun 14 07:05:01 2026 UTC
  EXPECT_EQ(headerdate(t), "Sun Jun 14 07:05:01 2026");
  const NastranDeck d = nastrandeck(rec, "/p/model.fes", 0, 0, 0, t);
  EXPECT_EQ(d.main.rfind("$ Project file: /p/model\n$ Date:  Sun Jun 14 07:05:01 2026\n$\nSOL 101\nCEND\n$\n"
                         "TITLE=/p/model\nECHO=BOTH\nDISP=ALL\nFORCE=ALL\nSPCF=ALL\nSTRESS=ALL\n"
                         "SUBCASE 1\nSUBTITLE = Load case  1\nLOAD=3\n"
                         "SUBCASE 2\nSUBTITLE = Load case  2\nLOAD=7\n$\n$\nBEGIN BULK\n", 0),
            0u);
  EXPECT_EQ(d.main.substr(d.main.size() - 9), "$\nENDDATA");
  // Geometry only: no header, no BEGIN BULK, no ENDDATA.
  const NastranDeck g = nastrandeck(rec, "/p/model.fes", 1, 0, 1, t);
  EXPECT_EQ(g.main.rfind("$\n$ node data\n$\n", 0), 0u);
  EXPECT_EQ(g.main.find("BEGIN BULK"), std::string::npos);
  EXPECT_EQ(g.main.find("ENDDATA"), std::string::npos);
  EXPECT_NE(g.main.find("$\n$ constraints\n$\n$\n$ element data"), std::string::npos);
  EXPECT_EQ(g.main.find("FORCE,"), std::string::npos);
  EXPECT_EQ(nastransibling("/a.b/model.dat", ".nprop"), "/a.b/model.nprop");
  EXPECT_EQ(nastransibling("/a.b/model", ".nload"), "/a.b/model.nload");
}

TEST(NastranWrite, LoadCards) {
  TransferRecord rec = smallrecord();
  for (int32_t k = 1; k <= 20; ++k) {
    TransferElement e;
    e.id = k < 10 ? 9 + k : k;  // 10..18, then 10+ ... IDs 10-18, 10..20 mixed below
    e.shape = 4;
    e.nodecount = 4;
    rec.elements.push_back(e);
  }
  for (int32_t k = 0; k < 20; ++k) rec.elements[static_cast<size_t>(k)].id = 10 + k;
  rec.elemcount = 20;
  TransferElemLoad p2;
  p2.loadset = 3;
  p2.kind = 12;
  p2.values[0] = 1.5f;
  for (int k = 0; k < 7; ++k) p2.values[1 + k] = static_cast<float>(1 + k);  // IDs 10..16
  p2.values[8] = 11.0f;                                                      // ID 20
  TransferElemLoad p;
  p.loadset = 1;
  p.kind = 10;
  p.values[0] = -2.0f;
  p.values[1] = 1, p.values[2] = 2, p.values[3] = 3, p.values[4] = 0;
  TransferElemLoad p4;
  p4.loadset = 2;
  p4.kind = 14;
  p4.element = 12;
  p4.values[0] = 4.0f;
  p4.values[4] = 9.0f;
  p4.values[6] = 2.0f;
  p4.values[8] = 1.0f;
  TransferElemLoad p1;
  p1.loadset = 5;
  p1.kind = 11;
  p1.values[0] = 3;
  p1.values[1] = 9;  // outside 1..4: LE
  p1.values[3] = 2.5f;
  p1.values[6] = 2;
  p1.values[7] = 99;  // outside the record: skipped
  p1.values[8] = 4;
  rec.elemloads = {p2, p, p4, p1};
  TransferNodeLoad spc;
  spc.node = 5;
  spc.loadset = 1;
  spc.type = 2;
  spc.comp[0] = 0.1f;
  spc.comp[2] = 0.3f;
  TransferNodeLoad spcd = spc;
  spcd.type = 5;
  spcd.comp[1] = 0.2f;
  TransferNodeLoad force;
  force.node = 6;
  force.loadset = 4;
  force.system = 2;
  force.scale = 2.0f;
  force.comp[1] = -99.0f;  // a force of -99 is a number
  TransferNodeLoad tiny = force;
  tiny.comp[1] = 1e-9f;
  TransferNodeLoad none = force;
  none.comp[1] = 0.0f;
  rec.nodeloads = {spc, spcd, force, tiny, none};
  const NastranDeck d = nastrandeck(rec, "m", 0, 1, 0, 0);
  EXPECT_TRUE(d.main.find("PLOAD") == std::string::npos);
  const std::string& l = d.loads;
  EXPECT_NE(l.find("PLOAD2, 3,1.500000, 10, THRU, 16\nPLOAD2, 3,1.500000, 20\n"), std::string::npos);
  EXPECT_NE(l.find("PLOAD, 1,-2.00000, 1, 2, 3\n"), std::string::npos);
  EXPECT_NE(l.find("PLOAD4, 2, 12,4.000000, , , , 9\n     , 2, ,1.000000\n"), std::string::npos);
  EXPECT_NE(l.find("PLOAD1, 5, 11, FZ, LE, ,2.500000\nPLOAD1, 5, 13, FZ, LE,"), std::string::npos);
  EXPECT_EQ(named(parsecards(l), "PLOAD1").size(), 2u);
  EXPECT_NE(l.find("SPC, 1, 5, 1,0.100000, 5, 3,0.300000\n"), std::string::npos);
  EXPECT_NE(l.find("SPCD, 1, 5, 4,0.100000, 5, 5,0.200000\nSPCD, 1, 5, 6,0.300000\n"),
            std::string::npos);
  EXPECT_NE(l.find("FORCE, 4, 6, 2,2.000000, ,-99.0000\n"), std::string::npos);
  // A small force is written (a fine mesh's are small in any unit); one of 0 writes nothing.
  EXPECT_EQ(named(parsecards(l), "FORCE").size(), 2u);
  // Separate files: the main deck ends with the frames, none holds ENDDATA.
  EXPECT_EQ(d.main.substr(d.main.size() - 24), "$\n$ coordinate frames\n$\n");
  EXPECT_EQ(d.properties, "$\n$ material properties\n$\n$\n$ element properties\n$\n");
  EXPECT_EQ(l.find("ENDDATA"), std::string::npos);
}

// Cards of single elements with their property and cross-section records.
class ElementCardsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int32_t i = 1; i <= 9; ++i) {
      TransferNode n;
      n.id = i;
      n.xyz[0] = static_cast<float>(i);
      rec.nodes.push_back(n);
    }
    rec.nodes[8].id = 9;
  }
  TransferElement& add(int32_t id, int32_t shape, int32_t mech, std::vector<int32_t> nodes) {
    TransferElement e;
    e.id = id;
    e.shape = shape;
    e.mech = mech;
    e.nodecount = static_cast<int32_t>(nodes.size());
    for (size_t k = 0; k < nodes.size(); ++k) e.nodes[k] = nodes[k];
    rec.elements.push_back(e);
    return rec.elements.back();
  }
  void prop(int32_t id, int32_t material, int32_t type, std::vector<float> values) {
    TransferProperty p;
    p.id = id;
    p.material = material;
    p.type = type;
    p.valuecount = static_cast<int32_t>(values.size());
    for (size_t k = 0; k < values.size(); ++k) p.values[k] = values[k];
    rec.properties.push_back(p);
  }
  std::string elements() {
    std::vector<TransferProperty> props = rec.properties;
    normalisepropertytypes(props);
    std::string s;
    NastranFields f(s);
    nastranelements(f, rec, props, false);
    return s;
  }
  TransferRecord rec;
};

TEST_F(ElementCardsTest, ShellSolidAndBarCards) {
  add(7, 2, 111, {1, 2, 9, 0, 0}).section = 3;
  add(12, 4, 21, {1, 2, 3, 4}).property = 5;
  add(13, 4, 0, {1, 2, 3, 4});
  add(14, 8, 60, {1, 2, 3, 4, 5, 6, 7, 8});
  add(15, 8, 61, {1, 2, 3, 4, 5, 6, 7, 8}).property = 4;
  add(16, 2, 104, {1, 2});
  add(17, 4, 23, {1, 2, 3, 4}).property = 5;  // normalised 21: the shell property serves
  // Twenty slots over three lines, empty slots (0, a node outside the record) inside and at
  // the end; then a bar whose orientation slot the solid before had filled.
  add(18, 8, 60, {1, 2, 3, 4, 5, 6, 7, 8, 0, 1, 2, 3, 4, 5, 6, 7, 99, 0, 0, 0});
  add(19, 2, 111, {1, 2}).section = 3;
  prop(5, 1, 1021, {2.0f});
  prop(3, 1, 111, {});
  const std::string s = elements();
  EXPECT_NE(s.find("CBAR, 7, , 1, 2, 9, , , ,\n"), std::string::npos);  // PID 0 is empty
  EXPECT_NE(s.find("CQUAD4, 12, 5, 1, 2, 3, 4,\n"), std::string::npos);
  EXPECT_EQ(s.find("CQUAD4, 13"), std::string::npos);  // mechanical type 0
  // Solid cards come trimmed as the deck writes them.
  EXPECT_NE(s.find("CHEXA, 14, 1,  1, 2, 3, 4, 5, 6\n     , 7, 8\n"), std::string::npos);
  EXPECT_NE(s.find("CHEXA, 18, 1,  1, 2, 3, 4, 5, 6\n     , 7, 8, , 1, 2, 3, 4, 5\n     , 6, 7\nCBAR, 19, , 1, 2, , , , ,\n"),
            std::string::npos);
  EXPECT_NE(s.find("CHEXA, 15, 4,"), std::string::npos);
  EXPECT_NE(s.find("CELAS2, 16, , 1, , 2, , , ,\n"), std::string::npos);
  EXPECT_NE(s.find("CQUAD, 17, 5,"), std::string::npos);  // units digit 3
  // Without a cross-section record the orientation node is not written.
  rec.properties.pop_back();
  EXPECT_NE(elements().find("CBAR, 7, , 1, 2, , , , ,\n"), std::string::npos);
}

TEST_F(ElementCardsTest, BeamOffsetsAndShellData) {
  // A bar with offsets (units digit 9): orientation node 3, offset vectors from nodes 4, 5.
  add(1, 2, 119, {1, 2, 3, 5, 7}).section = 8;
  prop(8, 1, 119, std::vector<float>(12, 0.0f));
  // A shell with THETA, ZOFFS and four thicknesses.
  add(2, 4, 21, {1, 2, 3, 4}).section = 9;
  prop(9, 1, 21, {30.0f, 0.5f, 1, 2, 3, 4});
  // CTRIA6 without cross section.
  add(3, 3, 11, {1, 2, 3, 4, 5, 6});
  const std::string s = elements();
  const std::vector<Card> bars = named(parsecards(s), "CBAR");
  ASSERT_EQ(bars.size(), 1u);
  ASSERT_EQ(bars[0].lines, 2);
  ASSERT_GE(bars[0].fields.size(), 17u);
  EXPECT_EQ(bars[0].fields[5], "3");
  EXPECT_EQ(bars[0].fields[11], "-4.00000");  // node 1 - node 5 in x
  EXPECT_EQ(bars[0].fields[14], "-5.00000");  // node 2 - node 7 in x
  EXPECT_NE(s.find("CQUAD4, 2, 0, 1, 2, 3, 4,30.00000,0.500000,\n     , , ,1.000000,2.000000,3.000000,4.000000,\n"),
            std::string::npos);
  EXPECT_NE(s.find("CTRIA6, 3, 0, 1, 2, 3, 4, 5, 6,\n     ,   ,\n"), std::string::npos);
}

TEST(NastranCards, MaterialAndPropertyCards) {
  TransferRecord rec;
  TransferMaterial m1;
  m1.number = 1;
  m1.type = 1;
  m1.values[0] = 2.1e5;
  m1.values[2] = 0.3;
  m1.values[10] = 7;
  TransferMaterial m6;
  m6.number = 6;
  m6.type = 6;  // no card
  TransferMaterial m8;
  m8.number = 8;
  m8.type = 8;
  for (int k = 0; k < 10; ++k) m8.values[k] = k + 1;
  rec.materials = {m1, m6, m8};
  std::string s;
  NastranFields f(s);
  nastranmaterials(f, rec);
  EXPECT_EQ(s,
            "MAT1, 1,210000.0, ,0.300000, , , , ,\n     , , , , 7,\n"
            "MAT8, 8,1.000000,2.000000,3.000000,4.000000,5.000000,6.000000,7.000000,\n"
            "     ,8.000000,9.000000,10.00000,\n");
  std::vector<TransferProperty> props(4);
  props[0].id = 5, props[0].material = 1, props[0].type = 1023, props[0].valuecount = 1;
  props[0].values[0] = 2.0f;
  props[1].id = 6, props[1].material = 2, props[1].type = 1061, props[1].valuecount = 5;
  props[1].values[4] = 1.0f;
  props[2].id = 7, props[2].material = 3, props[2].type = 1114, props[2].valuecount = 8;
  props[2].values[1] = 7.0f;  // BAR
  props[2].values[6] = 0.5f, props[2].values[7] = 0.25f;
  props[3].id = 8, props[3].type = 500;  // a cross-section type: no card
  normalisepropertytypes(props);
  s.clear();
  nastranproperties(f, props);
  EXPECT_EQ(s,
            "PSHELL, 5, 1,2.000000, 1, , 1, , ,\n"
            "PSOLID, 6, 2, , , , , PFLUID, \n"
            "PBARL, 7, 3, ,BAR,\n     ,0.500000,0.250000,\n");
}

// The whole deck of the fixture's mixed structure with loads, read back card by card.
using NastranDeckTest = ExchangeTest;

TEST_F(NastranDeckTest, MixedStructureReadsBack) {
  buildstructure(false, false);
  savestructure();
  addrestriction({110, 111, 112}, 123);
  addnodeload({109}, 1, 0, {0, 0, -10, 1, 0, 0});
  addelemload({11, 12}, 2, 10, {0.5f});
  addsection(5, 1, 1021, {11, 12, 13, 14}, {2.0f});
  addsection(2, 1, 1011, {15}, {});
  addsection(3, 1, 111, {18}, {});
  addsection(4, 1, 1110, {18}, {1, 2, 3, 4});
  addsection(9, 1, 202, {19}, {0, 12.5f});
  addmaterial(1, 1, {2.1e5, 0, 0.3});
  saveloads();
  nastranmode = 1;
  TransferRecord rec;
  ASSERT_EQ(getdata_structure(path("model.fes").c_str(), rec, 0), FileResult::ok);
  const std::string deck = path("model.dat");
  nastranclock = [] { return std::time_t{0}; };
  ASSERT_EQ(writenastran(deck.c_str(), rec, path("model.fes").c_str(), 0, 0, 1), FileResult::ok);
  const std::string text = readfile(deck);
  EXPECT_NE(text.find("$ Date:  Thu Jan 01 00:00:00 1970\n"), std::string::npos);
  const std::vector<Card> cards = parsecards(text.substr(text.find("BEGIN BULK")));
  // Every node once, with its ID; every element once with mapped node IDs.
  const std::vector<Card> grids = named(cards, "GRID");
  ASSERT_EQ(grids.size(), 15u);
  std::set<std::string> gridids;
  for (const Card& g : grids) gridids.insert(g.fields[1]);
  EXPECT_EQ(gridids.size(), 15u);
  EXPECT_EQ(grids[0].fields[1], "101");
  const std::vector<Card> quads = named(cards, "CQUAD4");
  ASSERT_EQ(quads.size(), 4u);
  EXPECT_EQ(quads[0].fields, (std::vector<std::string>{"CQUAD4", "11", "5", "101", "102", "105", "104"}));
  const std::vector<Card> trias = named(cards, "CTRIA3");
  ASSERT_EQ(trias.size(), 1u);
  EXPECT_EQ(trias[0].fields, (std::vector<std::string>{"CTRIA3", "15", "2", "103", "106", "105"}));
  const std::vector<Card> hexas = named(cards, "CHEXA");
  ASSERT_EQ(hexas.size(), 2u);
  EXPECT_EQ(hexas[0].lines, 2);
  EXPECT_EQ(hexas[0].fields.size(), 11u);
  EXPECT_EQ(hexas[0].fields[3], "110");
  const std::vector<Card> bars = named(cards, "CBAR");
  ASSERT_EQ(bars.size(), 1u);
  EXPECT_EQ(bars[0].fields[1], "18");
  EXPECT_EQ(bars[0].fields[2], "4");
  EXPECT_EQ(bars[0].fields[5], "107");  // orientation node ID
  const std::vector<Card> masses = named(cards, "CONM2");
  ASSERT_EQ(masses.size(), 1u);
  EXPECT_EQ(masses[0].fields[2], "109");
  EXPECT_EQ(masses[0].fields[4], "12.50000");
  EXPECT_EQ(named(cards, "SPC1")[0].fields, (std::vector<std::string>{"SPC1", "100", "123", "110", "THRU", "112"}));
  EXPECT_EQ(named(cards, "PLOAD").size(), 2u);
  EXPECT_EQ(named(cards, "PLOAD")[0].fields[3], "101");
  EXPECT_EQ(named(cards, "FORCE")[0].fields[2], "109");
  EXPECT_EQ(named(cards, "PSHELL").size(), 1u);
  EXPECT_EQ(named(cards, "PLPLANE").size(), 1u);
  EXPECT_EQ(named(cards, "PBAR").size(), 1u);
  EXPECT_EQ(named(cards, "MAT1").size(), 1u);
  EXPECT_EQ(text.substr(text.size() - 9), "$\nENDDATA");
  // The deck is what nastrandeck gives.
  EXPECT_EQ(text, nastrandeck(rec, path("model.fes").c_str(), 0, 0, 1, 0).main);
  // A directory in place of the file: nothing written.
  EXPECT_EQ(writenastran(dir.string().c_str(), rec, "m", 0, 0, 0), FileResult::cannotwrite);
}

// Coordinates that need every digit of a field: the deck read back by our reader gives the
// same nodes at the written precision and the same elements; where gmsh (and meshio) are
// installed, they read the same nodes and the hexahedra with eight nodes each.
TEST_F(NastranDeckTest, DecksReadBackWithTheirNodesAndElements) {
  buildstructure(true, false);
  StructureContainer& s = festruct;
  for (int32_t v = 1; v <= s.nodecount; ++v) {
    float* c = s.editcoord(v);
    c[0] = c[0] / 3.0f + 1234.5678f;
    c[1] = c[1] * 4.0f / 3.0f - 0.000123f;
    c[2] = c[2] / 7.0f + 1.0f / 3.0f;
  }
  std::map<int32_t, std::array<float, 3>> nodes;
  for (int32_t v = 1; v <= s.nodecount; ++v)
    nodes[s.nodeids[v]] = {s.coord(v)[0], s.coord(v)[1], s.coord(v)[2]};
  savestructure();
  addsection(5, 1, 1021, {1, 2, 3, 4}, {2.0f});
  addmaterial(1, 1, {2.1e5, 0, 0.3});
  saveloads();
  nastranmode = 1;
  TransferRecord rec;
  ASSERT_EQ(getdata_structure(path("model.fes").c_str(), rec, 0), FileResult::ok);
  const std::string deck = path("model.bdf");
  ASSERT_EQ(writenastran(deck.c_str(), rec, "model.fes", 0, 0, 0), FileResult::ok);
  const std::string text = readfile(deck);
  // No bulk line ends in a comma or an empty field.
  std::istringstream lines(text.substr(text.find("BEGIN BULK")));
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line[0] != '$' && line.find_first_not_of(' ') != line.find(',')) {
      EXPECT_NE(line.back(), ',') << line;
    }
  }
  // Seven significant digits: the written value is within half a unit of the 7th digit.
  auto near = [](float written, float want) {
    return std::fabs(written - want) <= 6e-7 * std::max(1.0f, std::fabs(want));
  };
  auto expectnodes = [&](const std::map<int32_t, std::array<float, 3>>& got, const char* who) {
    EXPECT_EQ(got.size(), nodes.size()) << who;
    for (const auto& [id, xyz] : got) {
      ASSERT_TRUE(nodes.count(id)) << who << " node " << id;
      for (int d = 0; d < 3; ++d)
        EXPECT_TRUE(near(xyz[d], nodes[id][d])) << who << " node " << id << " " << xyz[d] << " " << nodes[id][d];
    }
  };
  // Our reader.
  freestruct(2);
  ASSERT_EQ(readnastran(deck), FileResult::ok);
  const StructureContainer& r = *currentstruct;
  std::map<int32_t, std::array<float, 3>> ours;
  for (int32_t v = 1; v <= r.nodecount; ++v) ours[r.nodeids[v]] = {r.coord(v)[0], r.coord(v)[1], r.coord(v)[2]};
  expectnodes(ours, "ours");
  std::map<int32_t, std::vector<int32_t>> elements;
  for (int32_t e = 1; e <= r.elemcount; ++e) {
    std::vector<int32_t> ids;
    for (int32_t w = 4; w < 4 + elemtypenodes(r.row(e)[1]) && w < r.rowwidth; ++w)
      ids.push_back(r.nodeids[r.row(e)[w]]);
    elements[r.row(e)[0]] = ids;
  }
  EXPECT_EQ(elements[1], (std::vector<int32_t>{1, 2, 5, 4}));
  EXPECT_EQ(elements[5], (std::vector<int32_t>{3, 6, 5}));
  EXPECT_EQ(elements[6], (std::vector<int32_t>{10, 11, 14, 13, 1, 2, 5, 4}));
  EXPECT_EQ(elements[7], (std::vector<int32_t>{11, 12, 15, 14, 2, 3, 6, 5}));

  if (std::system("gmsh -version >/dev/null 2>&1") == 0) {
    const std::string out = path("model.msh");
    const std::string log = path("gmsh.log");
    const std::string cmd = "gmsh -0 " + deck + " -format msh2 -o " + out + " >" + log + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << readfile(log) << text;
    EXPECT_EQ(readfile(log).find("Error"), std::string::npos) << readfile(log);
    std::ifstream in(out);
    std::string line;
    std::map<int32_t, std::array<float, 3>> theirs;
    int hexahedra = 0, quads = 0;
    while (std::getline(in, line)) {
      if (line == "$Nodes") {
        int n = 0;
        in >> n;
        for (int k = 0; k < n; ++k) {
          int id = 0;
          double x = 0, y = 0, z = 0;
          in >> id >> x >> y >> z;
          theirs[id] = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
        }
      }
      if (line == "$Elements") {
        int n = 0;
        in >> n;
        std::getline(in, line);
        for (int k = 0; k < n && std::getline(in, line); ++k) {
          std::istringstream fields(line);
          int id = 0, type = 0;
          fields >> id >> type;
          hexahedra += type == 5;
          quads += type == 3;
        }
      }
    }
    // gmsh numbers the nodes it keeps itself: each is one of ours at the written precision.
    EXPECT_EQ(theirs.size(), nodes.size());
    for (const auto& [id, xyz] : theirs) {
      bool found = false;
      for (const auto& [ourid, want] : nodes)
        found = found || (near(xyz[0], want[0]) && near(xyz[1], want[1]) && near(xyz[2], want[2]));
      EXPECT_TRUE(found) << "gmsh node " << id << " " << xyz[0] << " " << xyz[1] << " " << xyz[2];
    }
    EXPECT_EQ(hexahedra, 2);
    EXPECT_EQ(quads, 4);
  }
  const std::string meshio = "python3 -c 'import meshio' >/dev/null 2>&1";
  if (std::system(meshio.c_str()) == 0) {
    const std::string script =
        "python3 -c \"import meshio,sys; m=meshio.read(sys.argv[1], file_format='nastran'); "
        "print(len(m.points)); [print(c.type, c.data.shape[1], len(c.data)) for c in m.cells]\" " +
        deck + " >" + path("meshio.txt") + " 2>&1";
    ASSERT_EQ(std::system(script.c_str()), 0) << readfile(path("meshio.txt"));
    const std::string said = readfile(path("meshio.txt"));
    EXPECT_EQ(said.rfind(std::to_string(nodes.size()) + "\n", 0), 0u) << said;
    EXPECT_NE(said.find("hexahedron 8 2"), std::string::npos) << said;
  }
}

}  // namespace
