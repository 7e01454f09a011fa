// Coordinate systems: definition from three points, the conversions of the six kinds both
// ways, rotation, the range clamp, compaction and the full table.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cpprout/framework/messages.h"
#include "cpprout/model/coorsys.h"
#include "cpprout/model/geometry.h"
#include "cpprout/model/state.h"
#include "modelfixture.h"
#include "platform/boxes.h"
#include "support/noboxes.h"

namespace {

class CoorSys : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    resetmessages();
    platform::setheadlessanswer(platform::answeryes);
  }
  void TearDown() override {
    platform::setheadlessanswer(platform::answerno);
    ModelTest::TearDown();
  }
  // Defines number of kind from three points given as coordinates.
  static int32_t define(int32_t number, int32_t kind, std::vector<float> p) {
    std::vector<float> pts(3, 0.0f);
    pts.insert(pts.end(), p.begin(), p.end());
    int32_t status = -1;
    sysfrom3points(pts.data(), number, kind, status);
    return status;
  }
  static const CoordSystem& sys(int32_t number) {
    const int32_t slot = coorsysslot(number);
    EXPECT_GE(slot, 0) << number;
    return coorsystab.sys[slot < 0 ? 0 : slot];
  }
  // One point converted with convertcoords; returns the three coordinates.
  static std::vector<float> convert(int32_t number, int32_t direction, float a, float b, float c) {
    float pts[6] = {0, 0, 0, a, b, c};
    EXPECT_EQ(convertcoords(number, direction, pts, 1), 1);
    return {pts[3], pts[4], pts[5]};
  }
};

void expectnear(const std::vector<float>& got, std::vector<float> want, float tol = 2e-4f) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], want[k], tol) << "component " << k;
}

TEST_F(CoorSys, FrameFromThreePointsAndDegenerateThirdPoint) {
  ASSERT_EQ(define(1, 1, {0, 0, 0, 1, 0, 0, 0, 1, 0}), 0);
  const CoordSystem& cs = sys(1);
  EXPECT_EQ(cs.kind, 1);
  expectnear({cs.e1[0], cs.e1[1], cs.e1[2]}, {1, 0, 0});
  expectnear({cs.e2[0], cs.e2[1], cs.e2[2]}, {0, 1, 0});
  expectnear({cs.e3[0], cs.e3[1], cs.e3[2]}, {0, 0, 1});
  // A third point almost on the x axis spans no plane: nothing is written.
  EXPECT_EQ(define(2, 1, {0, 0, 0, 1, 0, 0, 1, 0.0005f, 0}), 1);
  EXPECT_EQ(coorsysslot(2), -1);
  EXPECT_EQ(numerr, 1);
}

TEST_F(CoorSys, SecondCylindricalFormTakesTheAxisThroughP1AndP2) {
  ASSERT_EQ(define(3, 5, {0, 0, 0, 0, 0, 1, 1, 0, 0}), 0);
  const CoordSystem& cs = sys(3);
  EXPECT_EQ(cs.kind, 2);
  expectnear({cs.e3[0], cs.e3[1], cs.e3[2]}, {0, 0, 1});
}

TEST_F(CoorSys, ConversionsOfEveryKindBothWays) {
  const std::vector<float> globalaxes = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  ASSERT_EQ(define(2, 2, globalaxes), 0);
  ASSERT_EQ(define(3, 3, globalaxes), 0);
  // Toroidal: the ring radius is the P1P2 distance.
  ASSERT_EQ(define(4, 4, {0, 0, 0, 5, 0, 0, 0, 5, 0}), 0);
  EXPECT_FLOAT_EQ(sys(4).param, 5.0f);
  struct Case {
    int32_t number;
    std::vector<float> global, local;
  };
  const Case cases[] = {
      {2, {1, 1, 5}, {1.41421f, 45, 5}},
      {2, {0, -2, 0}, {2, 270, 0}},
      {2, {0, 0, 3}, {0, 0, 3}},
      {2, {-1, -1, 0}, {1.41421f, 225, 0}},
      {3, {0, 0, -2}, {2, 0, 180}},
      {3, {0, 2, 0}, {2, 90, 90}},
      {4, {5.19615f, 3, 1.73205f}, {2, 30, 60}},
      {4, {0, 0, 0}, {5, 0, 180}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    expectnear(convert(c.number, 0, c.global[0], c.global[1], c.global[2]), c.local, 2e-3f);
    if (c.local[0] > 0.0f && !(c.number == 4 && c.global[0] == 0.0f))
      expectnear(convert(c.number, 1, c.local[0], c.local[1], c.local[2]), c.global, 2e-3f);
  }
}

TEST_F(CoorSys, ConicalKindsRoundTripAndStopAtTheApex) {
  // Requested kind 6 stores the conical kind 5 with K = r0 h / (r0 - r1).
  parrows[1][0] = 2.0f;
  parrows[1][1] = 1.0f;
  parrows[1][2] = 10.0f;
  ASSERT_EQ(define(6, 6, {0, 0, 0, 1, 0, 0, 0, 1, 0}), 0);
  EXPECT_EQ(sys(6).kind, 5);
  EXPECT_FLOAT_EQ(sys(6).param, 20.0f);
  const std::vector<float> g = convert(6, 1, 2.0f, 30.0f, 5.0f);  // radius 1.5 at z 5
  expectnear(g, {1.5f * std::cos(0.5235988f), 1.5f * std::sin(0.5235988f), 5.0f});
  expectnear(convert(6, 0, g[0], g[1], g[2]), {2.0f, 30.0f, 5.0f});
  // Toroidal-conical (requested 7): K is divided by the ring radius |P2 - P1|.
  ASSERT_EQ(define(7, 7, {0, 0, 0, 4, 0, 0, 0, 4, 0}), 0);
  EXPECT_EQ(sys(7).kind, 6);
  EXPECT_FLOAT_EQ(sys(7).param, 5.0f);
  const std::vector<float> t = convert(7, 1, 1.0f, 20.0f, 40.0f);
  expectnear(convert(7, 0, t[0], t[1], t[2]), {1.0f, 20.0f, 40.0f}, 1e-3f);
  // At the apex of the cone (z = K) no local coordinates exist: numerr, point untouched.
  float apex[6] = {0, 0, 0, 0, 0, 20.0f};
  convertcoords(6, 0, apex, 1);
  EXPECT_EQ(numerr, 1);
  EXPECT_FLOAT_EQ(apex[5], 20.0f);
  EXPECT_TRUE(std::isfinite(apex[3]));
}

TEST_F(CoorSys, UndefinedSystemIsReportedAndLeavesThePoints) {
  float pts[6] = {0, 0, 0, 1, 2, 3};
  EXPECT_EQ(convertcoords(9, 0, pts, 1), 0);
  EXPECT_NE(messagewindowtext().find("Coordinate system 9 is not defined"), std::string::npos);
  EXPECT_FLOAT_EQ(pts[4], 2.0f);
  EXPECT_EQ(convertcoords(0, 0, pts, 1), 1);  // the global system needs no conversion
}

TEST_F(CoorSys, RotationAboutZAndRangeClamp) {
  ASSERT_EQ(define(4, 1, {1, 1, 1, 2, 1, 1, 1, 2, 1}), 0);
  rotatecoorsys("4", 3, 90.0f);
  const CoordSystem& cs = sys(4);
  expectnear({cs.e1[0], cs.e1[1], cs.e1[2]}, {0, 1, 0}, 1e-6f);
  expectnear({cs.e2[0], cs.e2[1], cs.e2[2]}, {-1, 0, 0}, 1e-6f);
  expectnear({cs.p2[0], cs.p2[1], cs.p2[2]}, {1, 2, 1}, 1e-6f);
  expectnear({cs.p3[0], cs.p3[1], cs.p3[2]}, {0, 1, 1}, 1e-6f);

  // Range 3..400 turns 3..202 only; a range ending below its start turns none.
  for (int32_t n : {3, 202, 203}) ASSERT_EQ(define(n, 1, {0, 0, 0, 1, 0, 0, 0, 1, 0}), 0);
  rotatecoorsys("3 400", 3, 90.0f);
  EXPECT_NEAR(sys(3).e1[1], 1.0f, 1e-6f);
  EXPECT_NEAR(sys(202).e1[1], 1.0f, 1e-6f);
  EXPECT_NEAR(sys(203).e1[0], 1.0f, 1e-6f);
  rotatecoorsys("203 3", 3, 90.0f);
  EXPECT_NEAR(sys(203).e1[0], 1.0f, 1e-6f);
}

TEST_F(CoorSys, PackingKeepsDefinedSystemsInOrder) {
  coorsystab.sys[0].number = 5;
  coorsystab.sys[2].number = -99;
  coorsystab.sys[3].number = 8;
  coorsystab.sys[3].kind = 2;
  packcoorsys();
  EXPECT_EQ(coorsystab.sys[0].number, 5);
  EXPECT_EQ(coorsystab.sys[1].number, 8);
  EXPECT_EQ(coorsystab.sys[1].kind, 2);
  for (int32_t k = 2; k < kCoorSysSlots; ++k) ASSERT_EQ(coorsystab.sys[k].number, 0) << k;
  int32_t list[6] = {};
  EXPECT_EQ(coorsysnumbers(list, 5), 3);
  EXPECT_EQ(list[1], 5);
  EXPECT_EQ(list[2], 8);
}

TEST_F(CoorSys, FullTableRefusesNewUserSystemsButKeepsRoomForTemporaries) {
  for (int32_t k = 0; k < kCoorUserSlots; ++k) coorsystab.sys[k].number = k + 1;
  const CoordSystem last = coorsystab.sys[kCoorUserSlots - 1];
  EXPECT_EQ(define(1000, 1, {0, 0, 0, 1, 0, 0, 0, 1, 0}), 1);
  EXPECT_EQ(coorsysslot(1000), -1);
  EXPECT_EQ(coorsystab.sys[kCoorUserSlots - 1].number, last.number);
  EXPECT_NE(messagewindowtext().find("table is full"), std::string::npos);
  // Temporary work systems still find a slot, and replacing an existing one works.
  for (int32_t t : {-99, -98, -105}) EXPECT_EQ(define(t, 1, {0, 0, 0, 1, 0, 0, 0, 1, 0}), 0);
  EXPECT_EQ(define(-99, 1, {0, 0, 0, 0, 1, 0, -1, 0, 0}), 0);
  EXPECT_NEAR(sys(-99).e1[1], 1.0f, 1e-6f);
  EXPECT_EQ(define(7, 1, {0, 0, 0, 0, 1, 0, -1, 0, 0}), 0);  // an existing number is replaced
}

// An existing system is replaced only when the caller says so; the kernel never asks.
TEST_F(CoorSys, TextDefinitionReplacesOnlyWhenToldAndChecksPoints) {
  createstruct(10, 8, 10, 1);
  addnode(macrostruct, 11, 0, 0, 0);
  addnode(macrostruct, 12, 2, 0, 0);
  EXPECT_EQ(coorsys3points(5, 1, "11", "12", "0 3", false), 0);  // node IDs, a point without z
  EXPECT_FLOAT_EQ(sys(5).p2[0], 2.0f);
  EXPECT_FLOAT_EQ(parrows[9][19], 2.0f);  // the P1P2 distance for the load code
  const std::string boxes = printedby([] {
    EXPECT_EQ(coorsys3points(5, 1, "0 0 0", "0 1 0", "1 0 0", false), 0);
    EXPECT_FLOAT_EQ(sys(5).p2[0], 2.0f);  // kept
    EXPECT_EQ(coorsys3points(5, 1, "0 0 0", "0 3 0", "1 0 0", true), 0);
    EXPECT_FLOAT_EQ(sys(5).p2[1], 3.0f);  // replaced
  });
  EXPECT_EQ(boxes, "");
  resetmessages();
  // A node ID that is none, no number, and more numbers than a fix point reads: no point.
  for (const char* bad : {"99", "", "1 2 3 4 5 6 7 8 9 10 11"}) {
    SCOPED_TRACE(bad);
    resetmessages();
    EXPECT_EQ(coorsys3points(6, 1, bad, "1 0 0", "0 1 0", false), 0);
    EXPECT_NE(messagewindowtext().find("Fixpoints are wrong"), std::string::npos);
    EXPECT_EQ(coorsysslot(6), -1);
  }
}

TEST_F(CoorSys, UndefinedNumbersAreCounted) {
  ASSERT_EQ(define(7, 1, {0, 0, 0, 1, 0, 0, 0, 1, 0}), 0);
  const int32_t known[2] = {0, 7};
  EXPECT_EQ(countundefcoorsys(known, 2), 0);
  EXPECT_EQ(messagewindowtext(), "");
  const int32_t mixed[3] = {7, 8, 9};
  EXPECT_EQ(countundefcoorsys(mixed, 3), 2);
  EXPECT_NE(messagewindowtext().find("2  of the coordinate sytems"), std::string::npos);
}

TEST_F(CoorSys, BoundarySystemsAlongAStraightChain) {
  // Three nodes on a line along x, joined by two line elements; z direction up.
  createstruct(10, 8, 10, 1);
  StructureContainer& s = macrostruct;
  addnode(s, 1, 0, 0, 0);
  addnode(s, 2, 1, 0, 0);
  addnode(s, 3, 2, 0, 0);
  addrow(s, 1, 20, {1, 2});
  addrow(s, 2, 20, {2, 3});
  for (int32_t v = 1; v <= 3; ++v) s.nodeselect[v] = 1;
  defboundarysys("0 0 1", 100);
  for (int32_t n : {101, 102, 103}) {
    SCOPED_TRACE(n);
    const CoordSystem& cs = sys(n);
    // e2 runs along the chain, e3 is the direction, e1 = e2 x e3 points sideways.
    EXPECT_NEAR(std::fabs(cs.e2[0]), 1.0f, 1e-5f);
    EXPECT_NEAR(cs.e3[2], 1.0f, 1e-5f);
  }
  resetmessages();
  defboundarysys("0 0 0.001", 100);
  EXPECT_NE(messagewindowtext().find("Direction vector is wrong"), std::string::npos);
}

TEST_F(CoorSys, PlaneMappingDefinesTheTemporarySystem) {
  float pts[] = {0, 0, 0, 1, 1, 0, 2, 1, 0, 1, 2, 0, 1.5f, 1.5f, 1.0f};
  float normal[3];
  EXPECT_EQ(pointstoplane(pts, 4, 1, 2, 3, normal), 0);
  EXPECT_GE(coorsysslot(-99), 0);
  EXPECT_NEAR(pts[3], 0.0f, 1e-6f);
  EXPECT_NEAR(pts[6], 1.0f, 1e-6f);  // point 2 on the x axis at distance 1
  EXPECT_NEAR(normal[2], 1.0f, 1e-6f);
}

}  // namespace
