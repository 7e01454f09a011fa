// The resultant of node forces: sums over load sets and index ranges, node loads turned
// out of local systems, moments about a reference point, deselected nodes, the converted
// forces of surface loads.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cpprout/loads/loadrecords.h"
#include "cpprout/loads/resultant.h"
#include "loadsfixture.h"

namespace {

class Resultants : public LoadsTest {
 protected:
  void SetUp() override {
    LoadsTest::SetUp();
    makestrip(2);  // nodes 101..103 at y 0, 104..106 at y 1
    selectnodes({1, 2, 3, 4, 5, 6});
    createnodeloads(10);
    createelemloads(10);
  }
  static void load(int32_t set, std::vector<float> v, std::vector<int32_t> nodes, int32_t system = 0) {
    NodeLoadEntry e;
    e.index = nodeloadtab.count + 1;
    e.loadset = set;
    for (size_t k = 0; k < v.size(); ++k) e.values[k] = v[k];
    e.valuecount = static_cast<int32_t>(v.size());
    e.scale = 10.0f;  // never applied by the sum
    e.system = system;
    ASSERT_EQ(storenodeload(e, nodes, false), NodeLoadStatus::stored);
  }
  static Resultant sum(const char* sets, const char* indices = "", const char* reference = "", int32_t source = 0) {
    return resultant(resultantoptions(source, sets, indices, reference, 1));
  }
  static void expect(const double* v, double x, double y, double z) {
    EXPECT_NEAR(v[0], x, 1e-5);
    EXPECT_NEAR(v[1], y, 1e-5);
    EXPECT_NEAR(v[2], z, 1e-5);
  }
};

TEST_F(Resultants, SumsOverLoadSetsAndIndices) {
  load(1, {1, 0, 0}, {102});
  load(1, {0, 2, 0}, {102});
  load(3, {0, 0, 1}, {101, 103});
  load(5, {0, 0, 4}, {101});
  load(6, {100, 0, 0}, {101});
  expect(sum("1").force, 1, 2, 0);
  expect(sum("3 5").force, 0, 0, 6);
  expect(sum("").force, 0, 0, 0);
  expect(sum("1 6", "2 4").force, 0, 2, 6);
  expect(sum("1 6", "0 3").force, 1, 2, 2);
  expect(sum("1 6", "5").force, 100, 0, 0);
  // A deselected node drops out.
  selectnodes({1, 3});
  expect(sum("1 5").force, 0, 0, 6);
}

// With no index range every record counts, however many the table holds (a range of 1 to
// 10,000 left the rest of a larger table out).
TEST_F(Resultants, EveryRecordCountsWithoutARange) {
  for (int32_t k = 0; k < 10005; ++k) load(2, {0, 0, 1}, {102});
  expect(sum("2").force, 0, 0, 10005);
  expect(sum("2", "0 0").force, 0, 0, 10005);
  expect(sum("2", "10001").force, 0, 0, 1);
}

// A force (0, 0, 1) at (1, 0, 0) about the origin gives the moment (0, -1, 0); about its
// own node none.
TEST_F(Resultants, MomentsAboutTheReferencePoint) {
  load(1, {0, 0, 1}, {102});
  Resultant r = sum("1", "", "0 0 0");
  expect(r.force, 0, 0, 1);
  expect(r.moment, 0, -1, 0);
  expect(sum("1", "", "1").moment, 0, 0, 0);
  expect(sum("1", "", "1,0,0").moment, 0, 0, 0);
  load(2, {0, 0, 1}, {101, 103});
  expect(sum("2", "", "1").moment, 0, 0, 0);  // (-1) + (+1) about y
  expect(sum("2", "", "0 1").moment, -2, -2, 0);
}

// A radial load in a cylindrical system about the global z axis: at (1, 0) along x, at
// (1, 1) along the diagonal.
TEST_F(Resultants, LocalSystemsTurnIntoGlobalComponents) {
  definesystem(4, 2);
  load(1, {2, 0, 0}, {102, 105}, 4);
  const double h = std::sqrt(2.0);
  expect(sum("1").force, 2 + h, h, 0);
}

TEST_F(Resultants, SurfaceLoadForces) {
  ElementLoadTable& t = elemloadtab;
  t.count = 3;
  t.records[1] = {7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 0, 0, 0, 0, 0};
  t.forcelists[1] = {NodeForce{101.0f, {1, 0, 0}}, NodeForce{106.0f, {0, 0, 3}}};
  t.records[2] = {7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};  // kind 0: not summed
  t.forcelists[2] = {NodeForce{101.0f, {50, 0, 0}}};
  t.records[3] = {8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 1, 0, 0, 0, 0, 0, 0, 0};
  t.forcelists[3] = {NodeForce{999.0f, {0, 9, 0}}};  // a node the structure lacks
  const Resultant r = sum("7 8", "", "0 0 0", 1);
  expect(r.force, 1, 0, 3);
  expect(r.moment, 3, -6, 0);  // (2, 1, 0) x (0, 0, 3)
}

}  // namespace
