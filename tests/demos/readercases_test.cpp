// Files users sent in that the readers and the mesher got wrong, each replayed headless as
// it came (data/readers): the elements the run saves as an ASCII pair are judged here by
// their own geometry (areas, lengths, node places), beside what the run said and its exit
// status.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/appfixture.h"
#include "support/demohelpers.h"
#include "support/elementcheck.h"
#include "support/files.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

namespace {

struct Point {
  double x = 0, y = 0, z = 0;
};

// An ASCII pair as the run wrote it: rows of integers (ID, type, mechanical type, group,
// node IDs) and nodes by ID.
struct Pair {
  std::vector<std::vector<long>> rows;
  std::map<long, Point> nodes;
  bool read = false;
};

Pair readpair(const fs::path& efp) {
  Pair p;
  fs::path efe = efp;
  efe.replace_extension(".efe");
  if (!fs::exists(efp) || !fs::exists(efe)) return p;
  std::istringstream elements(readfile(efe));
  for (std::string line; std::getline(elements, line);) {
    std::istringstream words(line);
    std::vector<long> row;
    for (long v = 0; words >> v;) row.push_back(v);
    if (!row.empty()) p.rows.push_back(row);
  }
  std::istringstream nodes(readfile(efp));
  for (std::string line; std::getline(nodes, line);) {
    std::istringstream words(line);
    long id = 0;
    Point q;
    if (words >> id >> q.x >> q.y >> q.z) p.nodes.emplace(id, q);
  }
  p.read = true;
  return p;
}

// The corners of a row of a line, triangle or quadrilateral (types 20, 30, 40); empty for
// another type or a corner that names no node.
std::vector<Point> corners(const Pair& p, const std::vector<long>& row) {
  std::vector<Point> out;
  if (row.size() < 4 || (row[1] != 20 && row[1] != 30 && row[1] != 40)) return out;
  const size_t n = static_cast<size_t>(row[1] / 10);
  for (size_t k = 0; k < n && 4 + k < row.size(); ++k) {
    const auto at = p.nodes.find(row[4 + k]);
    if (at == p.nodes.end()) return {};
    out.push_back(at->second);
  }
  return out.size() == n ? out : std::vector<Point>{};
}

// The signed area of a plane outline in x, y (positive counter-clockwise).
double area(const std::vector<Point>& outline) {
  std::vector<std::pair<double, double>> xy;
  for (const Point& p : outline) xy.emplace_back(p.x, p.y);
  return elementcheck::polygonarea(xy);
}

class ReaderCases : public AppFixture {
 protected:
  // Copies the case's files (a file or folder of data/readers) into the scratch folder and
  // plays demo there; its exit status, standard error in err.
  int run(const std::string& folder, const std::vector<std::string>& files, const std::string& demo) {
    const fs::path from = fs::path(VORNIKA_TEST_DATA) / "readers" / folder;
    for (const std::string& f : files) fs::copy_file(from / f, fs::path(scratch) / f, fs::copy_options::overwrite_existing);
    for (const char* old : {"out.efp", "out.efe", "fe.efp", "fe.efe"}) fs::remove(fs::path(scratch) / old);
    const int status = playheadless(scratch, demo);
    err = readfile(fs::path(scratch) / "err.txt");
    return status;
  }
  std::string err;
};

// A quadrilateral 1 x 1e-5 beside a unit one, read as an ASCII pair and from a NASTRAN deck:
// the pair's nodes are merged before the element rule judges, so the thin one stays whole on
// its four nodes, as the deck gives it.
TEST_F(ReaderCases, ThinQuadrilateralBesideAUnitOneStaysWhole) {
  for (const char* demo : {"ascii.dem", "nastran.dem"}) {
    SCOPED_TRACE(demo);
    EXPECT_EQ(run("ascii_thin", {"ascii.dem", "nastran.dem", "deck.dat", "in.efe", "in.efp"}, demo), 0) << err;
    EXPECT_EQ(err, "");
    const Pair p = readpair(fs::path(scratch) / "out.efp");
    ASSERT_TRUE(p.read);
    ASSERT_EQ(p.rows.size(), 2u);
    std::vector<double> areas;
    for (const std::vector<long>& row : p.rows) {
      ASSERT_EQ(row[1], 40);
      const std::vector<Point> c = corners(p, row);
      ASSERT_EQ(c.size(), 4u);
      areas.push_back(std::abs(area(c)));
    }
    std::sort(areas.begin(), areas.end());
    EXPECT_NEAR(areas[0], 1e-5, 1e-9);
    EXPECT_NEAR(areas[1], 1.0, 1e-6);
  }
}

// One node ID twice in the node file: the first definition stands, and the run says so as
// NASTRAN and PATRAN readings do.
TEST_F(ReaderCases, NodeIdTwiceInAnAsciiPairIsSaid) {
  EXPECT_EQ(run("", {"ascii_dupnode.dem", "ascii_dupnode.efe", "ascii_dupnode.efp"}, "ascii_dupnode.dem"), 0);
  EXPECT_NE(err.find("duplicate node IDs: the first definition is kept"), std::string::npos) << err;
  const Pair p = readpair(fs::path(scratch) / "out.efp");
  ASSERT_TRUE(p.read);
  ASSERT_EQ(p.rows.size(), 2u);
  ASSERT_EQ(p.nodes.count(2), 1u);
  EXPECT_EQ(p.nodes.at(2).x, 1.0);
  EXPECT_EQ(p.nodes.at(2).y, 0.0);
  for (const std::vector<long>& row : p.rows) EXPECT_GT(std::abs(area(corners(p, row))), 0.4);
}

// A rod a millionth long beside a unit triangle is kept, as a triangle that small would be.
TEST_F(ReaderCases, ShortRodBesideATriangleIsKept) {
  EXPECT_EQ(run("", {"rod_short.dem", "rod_short.dat"}, "rod_short.dem"), 0) << err;
  EXPECT_EQ(err, "");
  const Pair p = readpair(fs::path(scratch) / "out.efp");
  ASSERT_TRUE(p.read);
  ASSERT_EQ(p.rows.size(), 2u);
  const std::vector<Point> rod = corners(p, p.rows[0]);
  ASSERT_EQ(rod.size(), 2u);
  EXPECT_EQ(p.rows[0][0], 7);
  EXPECT_NEAR(std::hypot(rod[1].x - rod[0].x, rod[1].y - rod[0].y, rod[1].z - rod[0].z), 1e-6, 1e-12);
  EXPECT_NEAR(std::abs(area(corners(p, p.rows[1]))), 0.5, 1e-7);
}

// Element IDs the way a written NASTRAN deck (the ID behind each element card's name) and
// a PATRAN neutral file (packet 2's ID) carry them, in file order.
std::vector<long> nastranelementids(const std::string& deck) {
  std::vector<long> ids;
  std::istringstream in(deck);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("CQUAD", 0) != 0 && line.rfind("CTRIA", 0) != 0) continue;
    const size_t comma = line.find(',');
    if (comma != std::string::npos) ids.push_back(std::stol(line.substr(comma + 1)));
  }
  return ids;
}
std::vector<long> patranelementids(const std::string& file) {
  std::vector<long> ids;
  std::istringstream in(file);
  for (std::string line; std::getline(in, line);)
    if (line.size() >= 10 && line.compare(0, 2, " 2") == 0) ids.push_back(std::stol(line.substr(2, 8)));
  return ids;
}

// An ASCII pair whose two quadrilaterals both have the ID -5: every element is numbered from
// 1 in file order (the one on nodes 1-4 first), and the decks written of the saved
// structure carry those IDs.
TEST_F(ReaderCases, IdsOfZeroOrBelowAreNumberedFromOne) {
  EXPECT_EQ(run("", {"ascii_dupelem_neg.dem", "ascii_dupelem_neg.efe", "ascii_dupelem_neg.efp"}, "ascii_dupelem_neg.dem"),
            0)
      << err;
  EXPECT_NE(err.find("2 elements have an ID outside 1 to 2147483646 (the first: -5)"), std::string::npos) << err;
  const Pair p = readpair(fs::path(scratch) / "out.efp");
  ASSERT_TRUE(p.read);
  ASSERT_EQ(p.rows.size(), 2u);
  for (size_t k = 0; k < 2; ++k) {
    EXPECT_EQ(p.rows[k][0], static_cast<long>(k) + 1);
    for (const Point& q : corners(p, p.rows[k])) EXPECT_TRUE(q.x >= 2.0 * k && q.x <= 2.0 * k + 1) << q.x;
  }
  EXPECT_EQ(nastranelementids(readfile(fs::path(scratch) / "o.dat")), (std::vector<long>{1, 2}));
  EXPECT_EQ(patranelementids(readfile(fs::path(scratch) / "o.pat")), (std::vector<long>{1, 2}));
}

// Faces thin beside their length are read whole: a quadrilateral 1 x 1e-6 beside a unit one
// in an ASCII pair, a triangle 1e6 long and 1 high (area 5e5) beside one of area 0.5 in a
// NASTRAN deck.
TEST_F(ReaderCases, ThinSoundFacesAreRead) {
  const struct {
    const char* name;
    std::vector<std::string> files;
    double areas[2];  // ascending
  } cases[] = {{"ascii_thin6", {"ascii_thin6.efe", "ascii_thin6.efp"}, {1e-6, 1.0}},
               {"nas_sliver", {"nas_sliver.dat"}, {0.5, 5e5}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> files = c.files;
    const std::string demo = std::string(c.name) + ".dem";
    files.push_back(demo);
    EXPECT_EQ(run("", files, demo), 0) << err;
    EXPECT_EQ(err, "");
    const Pair p = readpair(fs::path(scratch) / "out.efp");
    ASSERT_TRUE(p.read);
    ASSERT_EQ(p.rows.size(), 2u);
    std::vector<double> areas;
    for (const std::vector<long>& row : p.rows) areas.push_back(std::abs(area(corners(p, row))));
    std::sort(areas.begin(), areas.end());
    for (size_t k = 0; k < 2; ++k) EXPECT_NEAR(areas[k], c.areas[k], 1e-6 * c.areas[k]);
  }
}

// A bow tie lifted to z = 1 beside a unit square: only the square is read, and the run says
// what it left out and why.
TEST_F(ReaderCases, DrawingsKeepOnlySoundOutlines) {
  EXPECT_EQ(run("", {"dxf_bowtie_z1.dem", "dxf_bowtie_z1.dxf"}, "dxf_bowtie_z1.dem"), 0) << err;
  EXPECT_NE(err.find("outline that crosses or touches itself"), std::string::npos) << err;
  const Pair p = readpair(fs::path(scratch) / "out.efp");
  ASSERT_TRUE(p.read);
  ASSERT_EQ(p.rows.size(), 1u);
  const std::vector<Point> square = corners(p, p.rows[0]);
  ASSERT_EQ(square.size(), 4u);
  EXPECT_NEAR(std::abs(area(square)), 1.0, 1e-6);
  for (const Point& q : square) {
    EXPECT_TRUE(q.x == 5 || q.x == 6) << q.x;
    EXPECT_EQ(q.z, 0.0);
  }
}

// The unit square (0,0) (1,0) (1,1) (0,1) whose vertex (1,0) has a code line that is no group
// code (empty, a NUL among its digits, -10, 10 + 2^16), beside a sound square: the square
// would lose its vertex, so nothing of the drawing is read. The reading, appended to the
// sound square of another drawing, is a failure naming the file and the line, and the
// structure keeps that square alone.
TEST_F(ReaderCases, DrawingsWithAWordThatIsNoGroupCodeReadNothing) {
  const struct {
    const char* name;
    const char* word;
  } cases[] = {{"dxf_code_empty", ""}, {"dxf_nul_code", "1\\x000"}, {"dxf_code_minus10", "-10"},
               {"dxf_code_65546", "65546"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = std::string(c.name) + ".dxf";
    std::ofstream(fs::path(scratch) / "spoiled.dem") <<
              "#demovers 60\n#changestruct _1 1 \n"
              "#getautocad $l _1 1 1 1 _2 50 160 0 1 _3 0 0 40 0.000000 _4 ./dxf_bowtie_z1.dxf _5 1 1 _6 0 _7 0 \n"
              "#getautocad $l _1 1 2 2 _2 50 160 0 0 _3 0 0 40 0.000000 _4 ./" + file + " _5 1 1 _6 0 _7 0 \n"
              "#saveascii _1 ./out.efp \n";
    EXPECT_EQ(run("", {file, "dxf_bowtie_z1.dxf"}, "spoiled.dem"), 1) << err;
    EXPECT_NE(err.find(file + ": line 35 holds no group code (\"" + c.word + "\")"), std::string::npos) << err;
    EXPECT_NE(err.find("nothing has been read"), std::string::npos) << err;
    const Pair p = readpair(fs::path(scratch) / "out.efp");
    ASSERT_TRUE(p.read);
    ASSERT_EQ(p.rows.size(), 1u);
    const std::vector<Point> square = corners(p, p.rows[0]);
    ASSERT_EQ(square.size(), 4u);
    for (const Point& q : square) EXPECT_TRUE(q.x == 5 || q.x == 6) << q.x;
    EXPECT_EQ(p.nodes.size(), 4u);
  }
}

// The node IDs of each element record of an element file as the run writes it (records
// wrap after eight values): the ID, type, mechanical type and group, then the type's node
// entries (a polygon's up to the entry that repeats its first).
std::vector<std::vector<long>> elementnodes(const fs::path& efe) {
  std::istringstream in(readfile(efe));
  std::vector<long> words;
  for (long v = 0; in >> v;) words.push_back(v);
  const std::map<long, size_t> entries = {{20, 2}, {22, 3}, {25, 10}, {30, 3}, {32, 6}, {35, 20},
                                          {40, 4}, {42, 8}, {45, 20}};
  std::vector<std::vector<long>> out;
  for (size_t at = 0; at + 4 <= words.size();) {
    const long type = words[at + 1];
    at += 4;
    std::vector<long> nodes;
    if (type == 105 || type == 400) {
      for (size_t k = 0; k < 40 && at < words.size(); ++k) {
        nodes.push_back(words[at++]);
        if (k > 0 && std::labs(nodes.back()) == std::labs(nodes.front())) break;
      }
    } else if (entries.count(type)) {
      for (size_t k = 0; k < entries.at(type) && at < words.size(); ++k) nodes.push_back(words[at++]);
    } else {
      break;  // a type this reading does not make: the judge below fails on the count
    }
    std::vector<long> ids;
    for (long v : nodes)
      if (v != 0) ids.push_back(std::labs(v));
    out.push_back(ids);
  }
  return out;
}

// The vertices (groups 10 and 20) of the first LWPOLYLINE of a drawing, read as pairs of
// lines from its text.
std::vector<Point> lwpolylinevertices(const std::string& text) {
  std::istringstream in(text);
  std::vector<Point> out;
  bool inside = false;
  for (std::string code, value; std::getline(in, code) && std::getline(in, value);) {
    const int c = std::stoi(code);
    if (c == 0) {
      if (inside) break;
      inside = value == "LWPOLYLINE";
    } else if (inside && c == 10) {
      out.push_back({std::stod(value), 0, 0});
    } else if (inside && c == 20) {
      out.back().y = std::stod(value);
    }
  }
  return out;
}

// Closed outlines with arc segments (bulges of -0.2 to 0.5 on a radius of 20, and of 0.5 and
// 0.414 on a radius of 0.2), read as T45, T105 and T400: every element holds every vertex
// the file draws as one of its nodes (an arc once pushed a vertex out of an edge's nodes).
TEST_F(ReaderCases, DrawnVerticesOfOutlinesWithBulgesAreNodes) {
  for (const char* name : {"dxf_bulge_vertex", "dxf_bulge_vertex2"}) {
    SCOPED_TRACE(name);
    const std::string file = std::string(name) + ".dxf";
    std::string demo = "#demovers 60\n#changestruct _1 1 \n";
    for (int kind = 0; kind < 3; ++kind)
      demo += "#getautocad $l _1 1 " + std::to_string(kind + 1) + " 1 _2 50 160 " + std::to_string(kind) +
              (kind == 0 ? " 1" : " 0") + " _3 0 0 40 0.000000 _4 ./" + file + " _5 2 0 _7 0 \n";
    std::ofstream(fs::path(scratch) / "bulges.dem") << demo << "#saveascii _1 ./out.efp \n";
    EXPECT_EQ(run("", {file}, "bulges.dem"), 0) << err;
    const std::vector<Point> drawn = lwpolylinevertices(readfile(fs::path(VORNIKA_TEST_DATA) / "readers" / file));
    ASSERT_EQ(drawn.size(), 5u);
    const Pair p = readpair(fs::path(scratch) / "out.efp");
    ASSERT_TRUE(p.read);
    const std::vector<std::vector<long>> elements = elementnodes(fs::path(scratch) / "out.efe");
    ASSERT_EQ(elements.size(), 3u);
    for (const std::vector<long>& nodes : elements) {
      for (const Point& v : drawn) {
        bool node = false;
        for (long id : nodes) {
          const auto at = p.nodes.find(id);
          ASSERT_NE(at, p.nodes.end()) << id;
          const double tolerance = 2e-6 * std::max(1.0, std::abs(v.x) + std::abs(v.y));
          node = node || (std::abs(at->second.x - v.x) <= tolerance && std::abs(at->second.y - v.y) <= tolerance);
        }
        EXPECT_TRUE(node) << v.x << " " << v.y;
      }
    }
  }
}

// The convex trapezoid (0,0) (50,0) (35,20) (15,20) as a polygon macro element, meshed edge
// by edge and continued regularly: meshed without a word, the mesh counter-clockwise and
// covering the trapezoid's 700.
TEST_F(ReaderCases, TrapezoidIsMeshedBothWays) {
  for (const char* demo : {"continue_regularly.dem", "each_edge_on_its_own.dem"}) {
    SCOPED_TRACE(demo);
    EXPECT_EQ(run("trapezoid", {demo}, demo), 0) << err;
    EXPECT_EQ(err, "");
    const Pair p = readpair(fs::path(scratch) / "fe.efp");
    ASSERT_TRUE(p.read);
    ASSERT_FALSE(p.rows.empty());
    double total = 0;
    for (const std::vector<long>& row : p.rows) {
      const std::vector<Point> c = corners(p, row);
      ASSERT_GE(c.size(), 3u);
      const double a = area(c);
      EXPECT_GT(a, 0) << row[0];
      total += a;
    }
    EXPECT_NEAR(total, 700.0, 1e-3);
  }
}

}  // namespace
