// The example demos of the definition and editing commands played headless as the command
// line plays them; the files they save are read back and checked, and a second playback
// writes the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cpprout/framework/journal.h"
#include "cpprout/model/coorsys.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structfile.h"
#include "cpprout/model/structure.h"
#include "support/appfixture.h"
#include "support/files.h"
#include "support/solids.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

namespace {

class EditExamples : public AppFixture {
 protected:
  // Copies the demo and its inputs (the plate) into the scratch folder, plays the demo twice and
  // returns the bytes of each saved file (the same both times).
  void playexample(const std::string& demo, const std::vector<std::string>& saved,
                   const std::vector<std::string>& inputs = {"plate.fes"}) {
    std::vector<std::string> copied = inputs;
    copied.push_back(demo);
    for (const std::string& f : copied)
      fs::copy_file(std::string(VORNIKA_SOURCE_DIR) + "/examples/" + f, scratch + "/" + f,
                    fs::copy_options::overwrite_existing);
    std::vector<std::string> first;
    for (int round = 0; round < 2; ++round) {
      for (const std::string& f : saved) fs::remove(scratch + "/" + f);
      const int32_t failures = runfailures();
      play(scratch + "/" + demo);
      EXPECT_EQ(runfailures(), failures) << demo;
      EXPECT_EQ(countmessages("not available"), 0) << demo;
      for (size_t k = 0; k < saved.size(); ++k) {
        const std::string bytes = readfile(scratch + "/" + saved[k]);
        EXPECT_FALSE(bytes.empty()) << saved[k];
        if (round == 0) first.push_back(bytes);
        else EXPECT_EQ(bytes, first[k]) << saved[k] << " differs on the second playback";
      }
    }
  }
  // Reads a saved structure file into the structure of type.
  void readback(int32_t type, const std::string& name) {
    freestruct(type);
    ASSERT_EQ(readstructfile(type, (scratch + "/" + name).c_str(), 0, 0, 0, 0), FileResult::ok) << name;
  }
  static std::vector<int32_t> row(const StructureContainer& s, int32_t e, int32_t words) {
    return std::vector<int32_t>(s.row(e), s.row(e) + words);
  }
  static std::vector<float> node(const StructureContainer& s, int32_t n) {
    return {s.coord(n)[0], s.coord(n)[1], s.coord(n)[2]};
  }
};

// Nodes typed and divided, polygons that became 45, 32 and 42, a plain triangle, and the
// point elements gone with their nodes kept.
TEST_F(EditExamples, DefinitionBuildsAStructureFromNothing) {
  playexample("definition.dem", {"definition.fes"});
  readback(2, "definition.fes");
  const StructureContainer& s = festruct;
  ASSERT_EQ(s.nodecount, 12);
  EXPECT_EQ(node(s, 3), (std::vector<float>{1, 0, 0}));  // m = 2 between (0,0,0) and (3,0,0)
  EXPECT_EQ(node(s, 4), (std::vector<float>{2, 0, 0}));
  EXPECT_EQ(node(s, 7), (std::vector<float>{1.5f, 2.3f, 0}));
  ASSERT_EQ(s.elemcount, 4);
  EXPECT_EQ(row(s, 1, 10), (std::vector<int32_t>{21, 45, 1, 1, 1, 2, 6, 5, 3, -4}));
  EXPECT_EQ(row(s, 2, 10), (std::vector<int32_t>{22, 32, 1, 1, 6, 5, 8, 7, 0, 0}));
  EXPECT_EQ(row(s, 3, 12), (std::vector<int32_t>{23, 42, 1, 1, 2, 9, 10, 6, 0, 11, 0, 0}));
  EXPECT_EQ(row(s, 4, 7), (std::vector<int32_t>{24, 30, 1, 1, 6, 10, 12}));
}

// Element 4 deleted with its free corner kept on a point element of group 99999; then the
// point element and element 3 deleted with the nodes no element uses.
TEST_F(EditExamples, DeletionKeepsOrRemovesFreeNodes) {
  playexample("deleteelem.dem", {"plate_kept.fes", "plate_deleted.fes"});
  readback(2, "plate_kept.fes");
  ASSERT_EQ(festruct.elemcount, 4);
  EXPECT_EQ(festruct.nodecount, 9);
  EXPECT_EQ(row(festruct, 4, 5), (std::vector<int32_t>{4, 1, 0, 99999, 9}));  // ID above the largest left
  for (int32_t e = 1; e <= 3; ++e) EXPECT_EQ(festruct.row(e)[0], e);
  readback(2, "plate_deleted.fes");
  ASSERT_EQ(festruct.elemcount, 2);
  ASSERT_EQ(festruct.nodecount, 6);
  for (int32_t n = 1; n <= 6; ++n) EXPECT_LT(festruct.coord(n)[1], 41.0f) << n;  // the top row went
  EXPECT_EQ(row(festruct, 2, 8), (std::vector<int32_t>{2, 40, 0, 1, 2, 3, 6, 5}));
}

// The macro copy of the plate is exact; the appended two elements get the IDs 5 and 6 and
// reuse the plate's nodes.
TEST_F(EditExamples, MacroCopyExactThenAppended) {
  playexample("macro2fe.dem", {"plate_macro.mes"});
  readback(2, "plate.fes");
  readback(1, "plate_macro.mes");
  ASSERT_EQ(macrostruct.elemcount, 6);
  ASSERT_EQ(macrostruct.nodecount, 9);
  for (int32_t e = 1; e <= 4; ++e) EXPECT_EQ(row(macrostruct, e, 8), row(festruct, e, 8)) << e;
  for (int32_t n = 1; n <= 9; ++n) EXPECT_EQ(node(macrostruct, n), node(festruct, n)) << n;
  for (int32_t e = 5; e <= 6; ++e) {
    EXPECT_EQ(macrostruct.row(e)[0], e);
    EXPECT_EQ(row(macrostruct, e, 8).back(), festruct.row(e - 4)[7]);
  }
}

// 40 -> 42: every edge gets one mid-side node at its middle, shared by the two elements
// of an inner edge; node IDs are positions.
TEST_F(EditExamples, TypeConversionSharesMidSideNodes) {
  playexample("typ2typ.dem", {"plate_42.fes"});
  readback(2, "plate_42.fes");
  const StructureContainer& s = festruct;
  ASSERT_EQ(s.elemcount, 4);
  EXPECT_EQ(s.nodecount, 9 + 12);  // 12 edges of the plate
  std::map<std::pair<int32_t, int32_t>, int32_t> mids;
  for (int32_t e = 1; e <= 4; ++e) {
    ASSERT_EQ(s.row(e)[1], 42);
    for (int32_t k = 0; k < 4; ++k) {
      const int32_t a = s.row(e)[4 + k], b = s.row(e)[4 + (k + 1) % 4], m = s.row(e)[8 + k];
      for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(s.coord(m)[c], 0.5f * (s.coord(a)[c] + s.coord(b)[c]));
      const auto key = std::minmax(a, b);
      EXPECT_TRUE(mids.count(key) == 0 || mids[key] == m) << a << "-" << b;
      mids[key] = m;
    }
  }
  EXPECT_EQ(mids.size(), 12u);
  for (int32_t n = 1; n <= s.nodecount; ++n) EXPECT_EQ(s.nodeids[n], n);
}

// Element 4 refined with "No inner edges": the mesh stays conforming (an edge of one
// element lies on the plate's border), covers the plate and keeps only quadrilaterals.
TEST_F(EditExamples, RefinementStaysConforming) {
  playexample("netzentz.dem", {"plate_refined.fes"});
  readback(2, "plate_refined.fes");
  const StructureContainer& s = festruct;
  ASSERT_GT(s.elemcount, 4);
  std::map<std::pair<int32_t, int32_t>, int32_t> edges;
  double area = 0;
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    ASSERT_EQ(s.row(e)[1], 40);
    EXPECT_GT(s.row(e)[0], 0);
    for (int32_t k = 0; k < 4; ++k) {
      const int32_t a = s.row(e)[4 + k], b = s.row(e)[4 + (k + 1) % 4];
      ++edges[std::minmax(a, b)];
      area += 0.5 * (s.coord(a)[0] * s.coord(b)[1] - s.coord(b)[0] * s.coord(a)[1]);
    }
  }
  EXPECT_NEAR(area, 100.0 * 80.0, 1e-2);
  for (const auto& [edge, n] : edges) {
    EXPECT_LE(n, 2);
    if (n == 1) {
      const float* p = s.coord(edge.first);
      const float* q = s.coord(edge.second);
      const bool border = (p[0] == q[0] && (p[0] == 0 || p[0] == 100)) || (p[1] == q[1] && (p[1] == 0 || p[1] == 80));
      EXPECT_TRUE(border) << edge.first << "-" << edge.second;
    }
  }
}

// A cylindrical system along the x axis, and every node of the quarter cylinder (radius
// 2) moved to radius 10 about it at its own angle; the two shifts before were taken back.
TEST_F(EditExamples, NodesOnACylinderOfALocalSystem) {
  playexample("coorsys.dem", {"shell_r10.fes"}, {"shell.fes"});
  readback(2, "shell.fes");
  const StructureContainer shell = festruct;
  clearcoorsystab();
  readback(2, "shell_r10.fes");
  const int32_t slot = coorsysslot(10);
  ASSERT_GE(slot, 0);
  EXPECT_EQ(coorsystab.sys[slot].kind, 2);
  ASSERT_EQ(festruct.nodecount, shell.nodecount);
  for (int32_t n = 1; n <= festruct.nodecount; ++n) {
    const float* p = festruct.coord(n);
    const float* q = shell.coord(n);
    EXPECT_NEAR(std::hypot(p[1], p[2]), 10.0, 1e-4) << n;
    EXPECT_NEAR(std::atan2(p[2], p[1]), std::atan2(q[2], q[1]), 1e-5) << n;
    EXPECT_FLOAT_EQ(p[0], q[0]) << n;
  }
}

// Both beams of the frame carry the new node (0,0,1) as their third node; the first has
// the eccentricity node (0,0.5,0) at its left end; the rows are 9 words wide.
TEST_F(EditExamples, BeamNodesOnAFrame) {
  playexample("beam.dem", {"frame.fes"});
  readback(2, "frame.fes");
  const StructureContainer& s = festruct;
  ASSERT_EQ(s.rowwidth, 9);
  std::map<int32_t, const int32_t*> beams;
  for (int32_t e = 1; e <= s.elemcount; ++e)
    if (s.row(e)[1] == 20) beams[s.row(e)[0]] = s.row(e);
  ASSERT_EQ(beams.size(), 2u);
  for (const auto& [id, r] : beams) {
    ASSERT_GE(r[6], 1) << id;
    EXPECT_EQ(node(s, r[6]), (std::vector<float>{0, 0, 1})) << id;
    EXPECT_EQ(r[8], 0) << id;
  }
  ASSERT_GE(beams[11][7], 1);
  EXPECT_EQ(node(s, beams[11][7]), (std::vector<float>{0, 0.5f, 0}));
  EXPECT_EQ(beams[12][7], 0);
}

// The plate swept through "1,2": eight hexahedra on one column of nodes per plate node,
// the levels at 1 and 3, all of positive volume, together the plate's area times 3. Their
// images at x = 0 double them, share the nodes on the plane and keep positive volumes.
TEST_F(EditExamples, PlateExtrudedAndMirrored) {
  playexample("extrude.dem", {"plate_hexa.fes", "plate_mirrored.fes"});
  for (const char* file : {"plate_hexa.fes", "plate_mirrored.fes"}) {
    SCOPED_TRACE(file);
    readback(2, file);
    const StructureContainer& s = festruct;
    const bool mirrored = std::string(file) == "plate_mirrored.fes";
    EXPECT_EQ(s.nodecount, mirrored ? 45 : 27);
    int32_t hexas = 0, quads = 0;
    double volume = 0;
    for (int32_t e = 1; e <= s.elemcount; ++e) {
      const int32_t* r = s.row(e);
      if (r[1] == 40) ++quads;
      if (r[1] != 80) continue;
      ++hexas;
      const double v = solidvolume(s, r);
      EXPECT_GT(v, 0) << e;
      volume += v;
      std::set<float> levels;
      for (int32_t k = 0; k < 8; ++k) levels.insert(s.coord(r[4 + k])[2]);
      EXPECT_TRUE(levels == std::set<float>({0, 1}) || levels == std::set<float>({1, 3})) << e;
    }
    EXPECT_EQ(quads, 4);
    EXPECT_EQ(hexas, mirrored ? 16 : 8);
    EXPECT_NEAR(volume, (mirrored ? 2 : 1) * 100.0 * 80.0 * 3.0, 1e-2);
    for (int32_t n = 1; n <= s.nodecount; ++n) EXPECT_EQ(s.nodeids[n], n);
  }
}

// Three copies of element 1 at z = 10, 12 and 15; element 2 moved 50 along x, sharing its
// upper left node with element 4 again.
TEST_F(EditExamples, CopiesAndAMove) {
  playexample("translate.dem", {"plate_copies.fes"});
  readback(2, "plate_copies.fes");
  const StructureContainer& s = festruct;
  ASSERT_EQ(s.elemcount, 7);
  EXPECT_EQ(s.nodecount, 23);
  std::multiset<float> copies;
  const int32_t* moved = nullptr;
  const int32_t* upperright = nullptr;
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    const int32_t* r = s.row(e);
    std::set<float> zs, xs;
    for (int32_t k = 0; k < 4; ++k) {
      zs.insert(s.coord(r[4 + k])[2]);
      xs.insert(s.coord(r[4 + k])[0]);
    }
    ASSERT_EQ(zs.size(), 1u) << e;
    if (*zs.begin() > 0) {
      copies.insert(*zs.begin());
      EXPECT_EQ(xs, (std::set<float>{0, 50})) << e;
    } else if (*xs.rbegin() == 150) {
      moved = r;
    } else if (*xs.begin() == 50 && s.coord(r[4])[1] >= 40) {
      upperright = r;
    }
  }
  EXPECT_EQ(copies, (std::multiset<float>{10, 12, 15}));
  ASSERT_NE(moved, nullptr);
  ASSERT_NE(upperright, nullptr);
  std::set<int32_t> a(moved + 4, moved + 8), b(upperright + 4, upperright + 8), shared;
  std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::inserter(shared, shared.end()));
  ASSERT_EQ(shared.size(), 1u);
  EXPECT_EQ(node(s, *shared.begin()), (std::vector<float>{100, 40, 0}));
}

}  // namespace
