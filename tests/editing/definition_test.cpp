// The kernels behind the definition commands: one node list checked and converted into an
// element row, the geometry of the node definition modes and the targets the type
// conversion offers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "cpprout/editing/defineelement.h"
#include "cpprout/editing/defnode.h"
#include "cpprout/editing/typ2typ.h"
#include "cpprout/model/coorsys.h"
#include "cpprout/model/structure.h"
#include "editing/editfixture.h"
#include "support/messagecapture.h"

namespace {

class DefineElement : public EditFixture {
 protected:
  // Eight nodes in the FE structure, no elements yet; node 7 exists, node 9 does not. The
  // nodes lie in the plane so that every outline the cases draw encloses an area and neither
  // crosses nor touches itself.
  void SetUp() override {
    EditFixture::SetUp();
    if (HasFatalFailure()) return;
    createstruct(10, 8, 20, 2);
    static const float xy[8][2] = {{4, 5}, {1, 0}, {2, 7}, {2, 5}, {7, 8}, {8, 2}, {5, 7}, {7, 7}};
    for (int32_t n = 1; n <= 8; ++n) {
      festruct.nodeids[n] = n;
      festruct.editcoord(n)[0] = xy[n - 1][0];
      festruct.editcoord(n)[1] = xy[n - 1][1];
    }
    festruct.nodecount = 8;
    currentstructtype = kFeStruct;
    currentstruct = &festruct;
  }
  static int32_t define(const char* text, int32_t type, int32_t id = 1, bool replace = false) {
    ::DefineElement a;
    a.structtype = 2;
    a.text = text;
    a.type = type;
    a.id = id;
    a.group = 3;
    a.mechtype = 4;
    a.replace = replace;
    return defineelement(a);
  }
  // Type and node entries of the last element (entries up to the row width).
  static std::vector<int32_t> last() {
    const StructureContainer& s = festruct;
    if (s.elemcount == 0) return {};
    const int32_t* r = s.row(s.elemcount);
    std::vector<int32_t> out(r + 1, r + s.rowwidth);
    out.erase(out.begin() + 1, out.begin() + 3);  // mech type and group
    while (out.size() > 1 && out.back() == 0) out.pop_back();
    return out;
  }
};

// Typed lists as they end up in the row (type, then the nonzero-trimmed entries), or the
// message that refuses them.
TEST_F(DefineElement, ListsBecomeRowsOrAreRefused) {
  struct Case {
    const char* text;
    int32_t type;
    std::vector<int32_t> row;  // empty: refused
    const char* message;
  };
  const Case cases[] = {
      {"1 2 3 1", 105, {30, 1, 2, 3}, nullptr},
      {"1 -5 2 3 1", 105, {32, 1, 2, 3, 5}, nullptr},
      {"1 -5 -6 2 3 1", 105, {35, 1, 2, 3, 5, -6}, nullptr},
      {"1,-3,-4,2,6,5,1", 105, {45, 1, 2, 6, 5, 3, -4}, nullptr},
      {"2,7,-8,6,1,2", 105, {42, 2, 7, 6, 1, 0, 8}, nullptr},
      {"1 2 3 4 7 1", 105, {105, 1, 2, 3, 4, 7, 1}, nullptr},
      {"1 -5 2 3 4 7 1", 400, {400, 1, -5, 2, 3, 4, 7, 1}, nullptr},
      {"1 2 -5 -6 3 4 7 1", 400, {}, "only 1 intermediate node"},
      {"1 -5 -6 2 3 4 7 1", 400, {}, "only 1 intermediate node"},
      {"1 2 3 4", 105, {}, "polygon must be closed"},
      {"1 2 3 4 5 6", 40, {40, 1, 2, 3, 4}, nullptr},
      {"1 2 3 4 5", 42, {42, 1, 2, 3, 4, 5}, nullptr},
      {"1 -2 3 4", 40, {40, 1, -2, 3, 4}, nullptr},
      {"1 2 3 9", 40, {}, "Node 9 is not defined"},
      {"1 2 3 -9", 40, {}, "Node -9 is not defined"},
      {"1 0 3 4", 40, {}, "Node 0 is not defined"},
      {"0 2 3 1", 105, {}, "Node 0 is not defined"},
      {"", 40, {}, "too few nodes"},
      {"1 2", 40, {}, "too few nodes"},
      {"1 2 3 4", 90, {}, "macro type 90 not implemented"},
      {"1 2 3 4", 0, {}, "macro type 0 not implemented"},
      {"1 2", 20, {20, 1, 2}, nullptr},
      {"6", 1, {1, 6}, nullptr},
      // By the rule every reading settles its rows by: two neighbouring corners on one node
      // make the triangle it is; no area, or an outline that crosses itself, is refused (a
      // polygon by its whole outline, though its plain element would pass by its corners).
      {"2 5 6 6", 40, {40, 2, 5, 6, 6}, nullptr},
      {"1 2 4 6", 40, {}, "Element 1 refused: its outline crosses or touches itself"},
      {"1 2 1 2", 40, {}, "Element 1 refused: it has no length, area or volume"},
      {"3 3", 20, {}, "Element 1 refused: it has no length, area or volume"},
      {"1 -7 2 3 1", 105, {}, "Element 1 refused: its outline crosses or touches itself"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " type " + std::to_string(c.type));
    festruct.elemcount = 0;
    MessageCapture capture;
    const int32_t result = define(c.text, c.type);
    if (c.row.empty()) {
      EXPECT_EQ(result, kDefineError);
      EXPECT_EQ(festruct.elemcount, 0);
      EXPECT_EQ(capture.count(c.message), 1) << capture.text();
    } else {
      EXPECT_EQ(result, kDefineAppended) << capture.text();
      ASSERT_EQ(festruct.elemcount, 1);
      EXPECT_EQ(last(), c.row);
      EXPECT_EQ(festruct.row(1)[0], 1);
      EXPECT_EQ(festruct.row(1)[2], 4);
      EXPECT_EQ(festruct.row(1)[3], 3);
    }
  }
}

// Element IDs run from 1 to kMaxElementId: one outside is refused and nothing is defined,
// whoever calls (the command, the element definition on VDAFS surfaces).
TEST_F(DefineElement, IdsOutsideTheirRangeAreRefused) {
  const struct {
    int32_t id;
    const char* message;  // null: defined
  } cases[] = {{0, "Element ID 0 is not allowed (element IDs start at 1)"},
               {-5, "Element ID -5 is not allowed (element IDs start at 1)"},
               {INT32_MIN, "Element ID -2147483648 is not allowed (element IDs start at 1)"},
               {kMaxElementId + 1, "Element ID 2147483647 is not allowed (element IDs run up to 2147483646)"},
               {1, nullptr},
               {kMaxElementId, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    festruct.elemcount = 0;
    MessageCapture capture;
    const int32_t result = define("1 2 3 4", 40, c.id);
    EXPECT_EQ(result, c.message ? kDefineError : kDefineAppended) << capture.text();
    EXPECT_EQ(festruct.elemcount, c.message ? 0 : 1);
    if (c.message) {
      EXPECT_EQ(capture.count(c.message), 1) << capture.text();
    } else {
      EXPECT_EQ(festruct.row(1)[0], c.id);
    }
  }
}

// An element ID given again replaces the row only when that is allowed, in place; a list
// read from an array works as the text does.
TEST_F(DefineElement, ExistingIdIsReplacedOnlyWhenAllowed) {
  ASSERT_EQ(define("1 2 3 4", 40, 7), kDefineAppended);
  ASSERT_EQ(define("5 6 7", 30, 8), kDefineAppended);
  EXPECT_EQ(define("2 3 4 5", 40, 7), kDefineRefused);
  EXPECT_EQ(row(festruct, 1, 8), (std::vector<int32_t>{7, 40, 4, 3, 1, 2, 3, 4}));
  EXPECT_EQ(define("1 -5 -6 2 3 1", 105, 7, true), kDefineReplaced);
  EXPECT_EQ(festruct.elemcount, 2);
  EXPECT_GE(festruct.rowwidth, 24);
  EXPECT_EQ(row(festruct, 1, 11), (std::vector<int32_t>{7, 35, 4, 3, 1, 2, 3, 5, -6, 0, 0}));
  EXPECT_EQ(row(festruct, 2, 7), (std::vector<int32_t>{8, 30, 4, 3, 5, 6, 7}));
  const int32_t nodes[5] = {8, 7, 6, 5, 4};
  ::DefineElement a;
  a.nodes = nodes;
  a.count = 5;
  a.type = 40;
  a.id = 9;
  EXPECT_EQ(defineelement(a), kDefineAppended);
  EXPECT_EQ(row(festruct, 3, 8), (std::vector<int32_t>{9, 40, 0, 0, 8, 7, 6, 5}));
}

TEST(DefinableTypes, TableOrderAndLookUp) {
  std::vector<int32_t> codes;
  for (const DefinableType& d : definabletypes)
    if (d.type != 0) codes.push_back(d.type);
  EXPECT_EQ(codes, (std::vector<int32_t>{40, 42, 45, 30, 32, 35, 105, 60, 62, 80, 82, 20, 1, 70, 72, 65,
                                         85, 75, 400}));
  EXPECT_EQ(finddefinable(0), nullptr);
  EXPECT_EQ(finddefinable(46), nullptr);
  ASSERT_NE(finddefinable(62), nullptr);
  EXPECT_EQ(finddefinable(62)->entries, 15);
  EXPECT_EQ(finddefinable(62)->corners, 6);
}

// --- The geometry of the node definition -------------------------------------------------

TEST(NodeGeometry, DivisionIsEvenInTheSystemItsNodesAreGivenIn) {
  float out[3 * 4] = {};
  const float a[3] = {0, 0, 0}, b[3] = {3, 0, 0};
  ASSERT_TRUE(dividepoints(a, b, 2, 0, out));
  EXPECT_FLOAT_EQ(out[3], 1.0f);
  EXPECT_FLOAT_EQ(out[6], 2.0f);
  EXPECT_FLOAT_EQ(out[4] + out[5] + out[7] + out[8], 0.0f);
  EXPECT_FALSE(dividepoints(a, b, 2, 77, out));  // not defined

  // A cylindrical system about the z axis: two nodes at radius 2 and height 1, a quarter
  // turn apart, divided by 2 points on the arc between them (30 and 60 degrees).
  clearcoorsystab();
  const float pts[12] = {0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0};
  int32_t status = -1;
  sysfrom3points(pts, 12, 2, status);
  ASSERT_EQ(status, 0);
  const float c[3] = {2, 0, 1}, d[3] = {0, 2, 1};
  ASSERT_TRUE(dividepoints(c, d, 2, 12, out));
  for (int32_t j = 1; j <= 2; ++j) {
    const double angle = j * M_PI / 6;
    EXPECT_NEAR(out[3 * j], 2 * std::cos(angle), 1e-4) << j;
    EXPECT_NEAR(out[3 * j + 1], 2 * std::sin(angle), 1e-4) << j;
    EXPECT_NEAR(out[3 * j + 2], 1.0, 1e-5) << j;
  }
  clearcoorsystab();
}

TEST(NodeGeometry, LineClicksMeasureFromTheFirstEnd) {
  const int32_t a[2] = {100, 100}, b[2] = {200, 100};
  struct Case {
    int32_t q[2];
    float t;
  };
  const Case cases[] = {{{150, 140}, 0.5f}, {{250, 100}, 1.5f}, {{90, 0}, -0.1f}, {{200, 300}, 1.0f}};
  for (const Case& c : cases) {
    float t = 9;
    ASSERT_TRUE(lineclickparameter(a, b, c.q, t));
    EXPECT_FLOAT_EQ(t, c.t) << c.q[0];
  }
  const int32_t close[2] = {101, 100};
  float t = 9;
  EXPECT_FALSE(lineclickparameter(a, close, b, t));
}

// A square guide of 16 window points (four per side); a click exactly at a corner belongs
// to the segment that ends there; clicks far out or beside segments outside the window
// are not taken.
TEST(NodeGeometry, CircleClicksFindTheirSegment) {
  std::vector<int32_t> pts;
  for (int32_t k = 0; k <= 16; ++k) {
    const int32_t side = (k % 16) / 4, step = (k % 16) % 4;
    const int32_t xy[4][2] = {{100 + 25 * step, 100}, {200, 100 + 25 * step}, {200 - 25 * step, 200}, {100, 200 - 25 * step}};
    pts.push_back(xy[side][0]);
    pts.push_back(xy[side][1]);
  }
  float s = 0;
  const int32_t corner[2] = {200, 100};  // point 5, the end of segment 4
  EXPECT_EQ(circleclicksegment(pts.data(), corner, s), 4);
  EXPECT_FLOAT_EQ(s, 1.0f);
  const int32_t mid[2] = {135, 95};  // above segment 2 (125..150)
  EXPECT_EQ(circleclicksegment(pts.data(), mid, s), 2);
  EXPECT_FLOAT_EQ(s, 0.4f);
  const int32_t far[2] = {20000, 150};
  EXPECT_EQ(circleclicksegment(pts.data(), far, s), 0);
  std::vector<int32_t> hidden = pts;
  hidden[2] = hidden[3] = 0;  // point 2 outside the window: segments 1 and 2 take nothing
  // Segment 3 starts at x 150 (its foot would lie before it): the click goes to the
  // opposite side, segment 11 from (150, 200) to (125, 200).
  EXPECT_EQ(circleclicksegment(hidden.data(), mid, s), 11);
  EXPECT_FLOAT_EQ(s, 0.6f);
}

TEST(NodeGeometry, PlaneClicksInSpanningCoordinates) {
  const int32_t p0[2] = {100, 100}, p1[2] = {300, 100}, pl[2] = {100, 200};
  const int32_t q[2] = {150, 250};
  float u = 0, w = 0;
  ASSERT_TRUE(planeclickparameters(p0, p1, pl, q, u, w));
  EXPECT_FLOAT_EQ(u, 0.25f);
  EXPECT_FLOAT_EQ(w, 1.5f);
  const int32_t inline_[2] = {500, 100};
  EXPECT_FALSE(planeclickparameters(p0, p1, inline_, q, u, w));  // |det| below 10
  const int32_t outside[2] = {0, 200};
  EXPECT_FALSE(planeclickparameters(p0, p1, outside, q, u, w));
}

// --- The choices of the type conversion --------------------------------------------------

TEST(ConversionTargets, RowsWithoutTheOldTypeAndTheSplits) {
  EXPECT_EQ(conversiontargets(42), (std::vector<int32_t>{40, 43, 46, 47}));
  EXPECT_EQ(conversiontargets(40), (std::vector<int32_t>{30, 42, 43, 46, 47}));
  EXPECT_EQ(conversiontargets(82), (std::vector<int32_t>{80, 83}));
  EXPECT_EQ(conversiontargets(45), (std::vector<int32_t>{40, 42}));
  EXPECT_TRUE(conversiontargets(20).empty());
}

}  // namespace
