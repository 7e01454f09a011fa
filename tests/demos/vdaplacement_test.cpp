// FE nodes smoothed onto VDAFS surfaces of several patches, run as a user runs a demo
// headless: every GRID of the written deck is judged against the surface's own formula,
// worked out here; a node that cannot be placed fails the run, named with its reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/appfixture.h"
#include "support/demohelpers.h"
#include "support/files.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

namespace {

struct Grid {
  int id = 0;
  double x = 0, y = 0, z = 0;
};

// A free-field number as the deck writes it: blank for 0, "1.5-3" for 1.5e-3.
double decknumber(std::string text) {
  text.erase(0, text.find_first_not_of(' '));
  text.erase(text.find_last_not_of(' ') + 1);
  if (text.empty()) return 0.0;
  const size_t sign = text.find_first_of("+-", 1);
  if (sign != std::string::npos && text[sign - 1] != 'E' && text[sign - 1] != 'e') text.insert(sign, "E");
  return std::strtod(text.c_str(), nullptr);
}

// The GRID cards of a deck: "GRID, id, cp, x, y, z" (fields left off are 0).
std::vector<Grid> gridsof(const std::string& deck) {
  std::vector<Grid> grids;
  std::istringstream in(deck);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("GRID,", 0) != 0) continue;
    std::vector<std::string> fields;
    std::stringstream words(line);
    for (std::string f; std::getline(words, f, ',');) fields.push_back(f);
    fields.resize(std::max<size_t>(fields.size(), 6));
    grids.push_back({std::atoi(fields[1].c_str()), decknumber(fields[3]), decknumber(fields[4]), decknumber(fields[5])});
  }
  return grids;
}

// The three surfaces of the case (SURFACES.md): S1 z = 0 over x, y in 0..10; S2 z = 5 a^2,
// a = (x - 10) / 10, over x in 10..20; S3 z = 3 b^2 + 2 a b, a = x / 10, b = (y - 10) / 10,
// over y in 10..20. Edges they share have z = 0 on both.
double casez(double x, double y) {
  if (y > 10) {
    const double a = x / 10, b = (y - 10) / 10;
    return 3 * b * b + 2 * a * b;
  }
  if (x > 10) {
    const double a = (x - 10) / 10;
    return 5 * a * a;
  }
  return 0.0;
}

class VdaPlacement : public AppFixture {
 protected:
  // The case's folder in the scratch folder, the surfaces file the demos read replaced by
  // the one named.
  void takecase(const std::string& vda) {
    fs::copy(fs::path(VORNIKA_TEST_DATA) / "vdafs" / "two_patch", scratch,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    for (const char* deck : {"three.dat", "road.dat"}) fs::remove(fs::path(scratch) / deck);
    if (vda != "three.vda")
      fs::copy_file(fs::path(scratch) / vda, fs::path(scratch) / "three.vda", fs::copy_options::overwrite_existing);
  }
  std::string err() const { return readfile(scratch + "/err.txt"); }
};

// The case's two demos, on S3 with its break at 0.5 (and at 0, 1, 2 for comparison): the run
// succeeds quietly and every GRID lies on its surface; both breaks give the same deck. The
// fault left nodes up to 0.038 (vda_mesh) and 0.75 (road) off S3 and still said the deck
// was written.
TEST_F(VdaPlacement, EveryGridOfTheCaseLiesOnItsSurface) {
  const struct {
    const char* demo;
    const char* deck;
    size_t grids;
    size_t ons3;
  } demos[] = {{"vda_mesh.dem", "three.dat", 3 * 121, 121}, {"road.dem", "road.dat", 483, 462}};
  for (const auto& d : demos) {
    std::map<std::string, std::vector<Grid>> decks;
    for (const char* vda : {"three.vda", "three_unitbreaks.vda"}) {
      SCOPED_TRACE(std::string(d.demo) + " on " + vda);
      takecase(vda);
      ASSERT_EQ(playheadless(scratch, d.demo), 0) << err();
      EXPECT_EQ(err(), "");
      const std::vector<Grid> grids = gridsof(readfile(scratch + "/" + d.deck));
      ASSERT_EQ(grids.size(), d.grids);
      size_t ons3 = 0;
      for (const Grid& g : grids) {
        EXPECT_NEAR(g.z, casez(g.x, g.y), 1e-4) << "GRID " << g.id << " at " << g.x << " " << g.y;
        EXPECT_TRUE(g.x >= -1e-4 && g.x <= 20 + 1e-4 && g.y >= -1e-4 && g.y <= 20 + 1e-4) << "GRID " << g.id;
        if (g.y > 10 + 1e-4) ++ons3;
      }
      EXPECT_EQ(ons3, d.ons3);
      decks[vda] = grids;
    }
    const std::vector<Grid>&a = decks["three.vda"], &b = decks["three_unitbreaks.vda"];
    ASSERT_EQ(a.size(), b.size());
    for (size_t k = 0; k < a.size(); ++k) {
      EXPECT_NEAR(a[k].x, b[k].x, 1e-4) << d.demo << " GRID " << a[k].id;
      EXPECT_NEAR(a[k].y, b[k].y, 1e-4) << d.demo << " GRID " << a[k].id;
      EXPECT_NEAR(a[k].z, b[k].z, 1e-4) << d.demo << " GRID " << a[k].id;
    }
  }
}

// A flat strip bent like a horseshoe (x = 4s - 2, y = (4s - 2)^2 + t, z = 0) under one
// macro quadrilateral across its ends: the FE nodes over the gap between its arms cannot be
// placed. The run fails (status 1) naming them and why, and says the rest were moved; the
// deck written after it holds the nodes as they are, those named off the strip.
TEST_F(VdaPlacement, NodesOffTheSurfaceFailTheRun) {
  const std::string vda =
      "SHOE = SURF / 1, 1,\n0, 1,\n0, 1,\n3, 2,\n-2, 4, 0, 0, 0, 0,\n4, -16, 16, 1, 0, 0,\n0, 0, 0, 0, 0, 0\n";
  writebytes(scratch + "/shoe.vda", std::vector<char>(vda.begin(), vda.end()));
  writedemo("shoe.dem",
            "#demovers 60\n#VDAFS 760 _1 1 _2 ./shoe.vda \n#VDAFS 762 _1 1 _2 1 _3 1 0 1 0 \n"
            "#VDAFS 762 _1 2 _2 1 _3 1 0 1 0 \n#VDAFS 763 _1 5  _2 40 1 3 3 0 0 _5 1\n#VDAFS 763 _1 0\n"
            "#VDAFS 763 _1 6  _3 1 3 4 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n#VDAFS 763 _1 7\n#VDAFS 763 _1 1 \n"
            "#VDAFS 764 _1 1\n#VDAFS 764 _1 2\n#ewahldlg $a \n#division 321 _1 1 1 2 0.500000 \n#ewahldlg $a \n"
            "#division 328 $d _1 0 0 0 0 1 0 0 0 0 0.000000 _2 0 0 30 \n#VDAFS 764 _1 3\n#VDAFS -1\n"
            "#changestruct _1 2 \n#savestruct _1 2 _2 0 _3 ./shoe \n#nastran _1 1 0 0 0 0 _2 ./shoe.dat \n");
  ASSERT_EQ(playheadless(scratch, "shoe.dem"), 1) << err();
  const std::vector<Grid> grids = gridsof(readfile(scratch + "/shoe.dat"));
  ASSERT_EQ(grids.size(), 27u);  // 8 x 2 quadrilaterals of 0.5 over the 4 x 1 rectangle
  // On the strip: y - x^2 in 0..1.
  std::map<int, bool> on;
  int off = 0;
  for (const Grid& g : grids) {
    EXPECT_EQ(g.z, 0.0) << g.id;
    on[g.id] = g.y - g.x * g.x >= -1e-4 && g.y - g.x * g.x <= 1 + 1e-4;
    off += on[g.id] ? 0 : 1;
  }
  const std::string text = err();
  const std::string head = "*** " + std::to_string(off) + " FE nodes could not be placed on their surface and keep "
                           "their position off it (the other " + std::to_string(27 - off) + " have been moved onto it): ";
  ASSERT_EQ(countof(text, head), 1) << text;
  // Each reason with its count and the IDs of the first ten; the counts add up, every node
  // named lies off the strip.
  const std::regex reason(R"((\d+) (with the normal of their macro element missing the surface|where the search along the normal of their macro element came no nearer to the surface than its tolerance)[^,]*, node IDs ([0-9 ]+)( \.\.\.)?)");
  int counted = 0, named = 0;
  for (std::sregex_iterator m(text.begin(), text.end(), reason), end; m != end; ++m) {
    counted += std::stoi((*m)[1]);
    std::istringstream ids((*m)[3]);
    int listed = 0;
    for (int id; ids >> id; ++listed) EXPECT_TRUE(on.count(id) == 1 && !on[id]) << "node " << id << " is no node off the strip";
    EXPECT_EQ(listed, std::min(std::stoi((*m)[1]), 10));
    named += listed;
  }
  EXPECT_EQ(counted, off) << text;
  EXPECT_GT(named, 0);
}

}  // namespace
