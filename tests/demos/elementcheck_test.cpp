// The element check demo of the examples folder: checks.fes holds a small FE structure
// with one fault of each kind, elementcheck.dem runs the checks on it; played headless,
// the sets and the set file are the ones the faults call for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "cpprout/framework/journal.h"
#include "cpprout/framework/state.h"
#include "cpprout/model/structfile.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/selectionsets.h"
#include "support/appfixture.h"
#include "support/demohelpers.h"
#include "support/meshfixtures.h"
#include "support/testpaths.h"

namespace {

using Ids = std::vector<int32_t>;

// The example structure: a strip of three unit quads whose third runs clockwise (IDs
// 1-3), a rhombus of 45/135 degrees (4), two triangles on the same corners (5, 6), a cube
// (7) and a cube with top and bottom swapped (8).
void examplestructure() {
  StructureContainer& s = elementcheckfaults();
  const int32_t first = meshfixtures::addgridnodes(s, 2, 1, 1, 0, 11, 0, 0);
  meshfixtures::addgridhexas(s, 2, 1, 1, first, [&s](int32_t e) {
    s.editrow(e)[2] = 1;
    s.editrow(e)[3] = 4;
    s.elemselect[e] = 1;
  });
  int32_t* neg = s.editrow(8);
  for (int32_t k = 0; k < 4; ++k) std::swap(neg[4 + k], neg[8 + k]);
  for (int32_t e = 1; e <= 3; ++e) s.editrow(e)[2] = s.editrow(e)[3] = 1;
  s.elemcolor.assign(static_cast<size_t>(s.elemcapacity) + 1, 0);
  s.elemlayer.assign(static_cast<size_t>(s.elemcapacity) + 1, 101);
  currentstruct = &festruct;
  currentstructtype = kFeStruct;
}

class ElementCheckDemo : public AppFixture {
 protected:
  static Ids set(int32_t n) { return setids(festruct, n); }
  void copyexample(const char* name) {
    std::ifstream in(std::string(VORNIKA_SOURCE_DIR) + "/examples/" + name, std::ios::binary);
    ASSERT_TRUE(in.good()) << name;
    std::ofstream out(scratch + "/" + name, std::ios::binary);
    out << in.rdbuf();
  }
};

// The example file holds the structure described above (VORNIKA_WRITE_EXAMPLES=1 writes it
// anew from the description).
TEST_F(ElementCheckDemo, ExampleStructureIsTheDescribedOne) {
  examplestructure();
  const std::vector<int32_t> rows(festruct.rowblock.begin(),
                                  festruct.rowblock.begin() + (festruct.elemcount + 1) * festruct.rowwidth);
  const std::vector<float> coords(festruct.coords.begin(), festruct.coords.begin() + 3 * (festruct.nodecount + 1));
  const std::string example = std::string(VORNIKA_SOURCE_DIR) + "/examples/checks.fes";
  if (std::getenv("VORNIKA_WRITE_EXAMPLES") != nullptr) {
    ASSERT_EQ(writestructfile(2, example.c_str(), 0, true), FileResult::ok);
  }
  freestruct(2);
  ASSERT_EQ(readstructfile(2, example.c_str(), 0, 0, 0, 0), FileResult::ok);
  ASSERT_EQ(festruct.elemcount, 8);
  ASSERT_EQ(festruct.nodecount, 27);
  EXPECT_EQ(std::vector<int32_t>(festruct.rowblock.begin() + festruct.rowwidth,
                                 festruct.rowblock.begin() + (festruct.elemcount + 1) * festruct.rowwidth),
            std::vector<int32_t>(rows.begin() + festruct.rowwidth, rows.end()));
  EXPECT_EQ(std::vector<float>(festruct.coords.begin() + 3, festruct.coords.begin() + 3 * (festruct.nodecount + 1)),
            std::vector<float>(coords.begin() + 3, coords.end()));
}

TEST_F(ElementCheckDemo, ExampleDemoReplays) {
  copyexample("checks.fes");
  copyexample("elementcheck.dem");
  if (HasFatalFailure()) return;
  const int32_t failures = runfailures();
  play(scratch + "/elementcheck.dem");
  EXPECT_EQ(runfailures(), failures);
  EXPECT_EQ(countmessages("not available"), 0);
  ASSERT_EQ(festruct.elemcount, 8);
  // An element's test stops at its first corner out of limits: the rhombus's blunt
  // corners come after its first, acute one.
  EXPECT_EQ(countmessages("Corner angles: wmin =  45.00 wmax =  90.00"), 1);
  EXPECT_EQ(countmessages("3 Elements are out of limits"), 1);
  EXPECT_EQ(countmessages(" 1  double elements, see Set1 and Set2"), 1);
  EXPECT_EQ(countmessages("Box products  are positive and negative"), 1);
  EXPECT_EQ(countmessages("Orientation of 1 elements is changed"), 1);
  EXPECT_EQ(countmessages("All surface elements are oriented in the direction of v"), 1);
  // The last checks: the orientation against +z finds nothing left to reverse (set 3),
  // the box products put the cubes into sets 1 (positive) and 2 (negative).
  EXPECT_EQ(set(1), (Ids{7}));
  EXPECT_EQ(set(2), (Ids{8}));
  EXPECT_EQ(set(3), Ids{});
  // The clockwise quad was reversed by the orientation check from element 1.
  const float* p = festruct.coord(festruct.row(3)[4]);
  const float* q = festruct.coord(festruct.row(3)[5]);
  const float* r = festruct.coord(festruct.row(3)[6]);
  EXPECT_GT((q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0]), 0.0f);
  std::string name = scratch + "/after.ewf";
  ASSERT_EQ(selectionsetfile(2, 1, name), FileResult::ok);
  EXPECT_EQ(readfile(name), "Element selection sets: FE structure \n 2 8 1 1 0 \n 7\n 8\n");
}

}  // namespace
