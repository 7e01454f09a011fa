// The structure checks before the hidden-surface computation: which quadrilaterals each
// check splits, the element set that keeps them, the report naming that set, and the
// refusals that change nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cpprout/framework/messages.h"
#include "cpprout/intersection/kvlcheck.h"
#include "cpprout/model/structure.h"
#include "model/modelfixture.h"

namespace {

using Ids = std::vector<int32_t>;

// The tests share the global FE structure and message window. Messages are cleared before and
// after each test, so a text search sees only what that test produced.
class KvlCheck : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    resetmessages();
  }
  void TearDown() override {
    resetmessages();
    ModelTest::TearDown();
  }
  // The FE structure, current, with one quadrilateral (ID 10) and a triangle (ID 20).
  static void quad(const std::vector<std::vector<float>>& corners) {
    createstruct(5, 8, 10, 2);
    // IDs run from 1, so corner k gets node ID k + 1, the numbers the row of element 10 refers to.
    for (int32_t k = 0; k < 4; ++k) addnode(festruct, k + 1, corners[k][0], corners[k][1], corners[k][2]);
    addnode(festruct, 5, 20, 0, 0);
    addnode(festruct, 6, 21, 0, 0);
    addnode(festruct, 7, 20, 1, 0);
    addrow(festruct, 10, 40, {1, 2, 3, 4});
    addrow(festruct, 20, 30, {5, 6, 7});
    currentstruct = &festruct;
    currentstructtype = kFeStruct;
  }
  static Ids set(int32_t n) {
    Ids ids;
    // Set numbers count from 1 but the rows from 0. A row ends at its first 0 or, when full, at
    // its last entry: 10, 21, 0 gives {10, 21}.
    for (int32_t id : festruct.elemsets[n - 1]) {
      if (id == 0) break;
      ids.push_back(id);
    }
    return ids;
  }
};

TEST_F(KvlCheck, WhichQuadrilateralsEachCheckSplits) {
  // Half the corner angle, 2.5 degrees, gives h of about 0.437 at x = 10, so the sides to (10, -h)
  // and (10, h) enclose 5 degrees at the origin.
  const float h = 10 * std::tan(2.5f * 3.14159265f / 180);  // a kite with a corner of 5 degrees
  struct Case {
    const char* name;
    std::vector<std::vector<float>> corners;
    bool twisted, corner;
  } cases[] = {
      {"flat rectangle", {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}}, false, false},
      {"slightly folded", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0.05f}, {0, 1, 0}}, true, false},
      {"corner of 5 degrees", {{0, 0, 0}, {10, -h, 0}, {12, 0, 0}, {10, h, 0}}, false, true},
      {"bow-tie", {{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}}, false, true},
      {"concave", {{0, 0, 0}, {2, 1, 0}, {4, 0, 0}, {2, 3, 0}}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool twisted : {true, false}) {
      // Rebuilt for each check, because a split leaves three elements and no quadrilateral for the
      // next one.
      quad(c.corners);
      resetmessages();
      const int32_t split = twisted ? kvl_check(1.0f) : kvl_anglecheck();
      const bool expected = twisted ? c.twisted : c.corner;
      const int32_t n = twisted ? kKvlCheckSet : kKvlAngleCheckSet;
      EXPECT_EQ(split, expected ? 1 : 0) << twisted;
      const std::string report = std::string("elements are divided into 2 triangle elements (see SET ") +
                                 std::to_string(n) + ")";
      // The report is expected even when nothing was split, then with a count of 0.
      EXPECT_NE(messagewindowtext().find((expected ? "1 " : "0 ") + report), std::string::npos) << messagewindowtext();
      if (expected) {
        // The quadrilateral became two triangles; the set holds its ID, then the new one's.
        ASSERT_EQ(festruct.elemcount, 3);
        // The first half takes over the quadrilateral's row and ID 10, its type going from 40 to
        // 30. The second half is appended as row 3, behind the untouched triangle in row 2.
        EXPECT_EQ(festruct.row(1)[1], 30);
        EXPECT_EQ(festruct.row(3)[1], 30);
        EXPECT_EQ(set(n), (Ids{10, festruct.row(3)[0]}));
        // The new ID must lie above 20, the highest one in use.
        EXPECT_GT(festruct.row(3)[0], 20);
      } else {
        EXPECT_EQ(festruct.elemcount, 2);
        EXPECT_TRUE(set(n).empty());
      }
    }
  }
}

TEST_F(KvlCheck, ASecondTwistCheckFindsNothingLeft) {
  quad({{0, 0, 0}, {1, 0, 0}, {1, 1, 0.3f}, {0, 1, 0}});
  EXPECT_EQ(kvl_check(1.0f), 1);
  const Ids first = set(kKvlCheckSet);
  // Only triangles remain after the first split, so the count is 0 and the set keeps its earlier
  // IDs instead of being emptied.
  EXPECT_EQ(kvl_check(1.0f), 0);
  EXPECT_EQ(festruct.elemcount, 3);
  EXPECT_EQ(set(kKvlCheckSet), first);
  // Every element is left selected.
  for (int32_t i = 1; i <= festruct.elemcount; ++i) EXPECT_EQ(festruct.elemselect[i], 1);
}

TEST_F(KvlCheck, RefusalsChangeNothing) {
  struct Case {
    const char* name;
    void (*setup)();
    const char* message;
  } cases[] = {
      {"macro structure current", [] { currentstruct = &macrostruct; currentstructtype = kMacroStruct; },
       "FE structure must be used"},
      {"a beam", [] { festruct.editrow(2)[1] = 20; }, "only elements of type 30 and 40 are allowed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // This fold is one that the twist check splits, so an unchanged structure shows a refusal and
    // not a lack of work.
    quad({{0, 0, 0}, {1, 0, 0}, {1, 1, 0.3f}, {0, 1, 0}});
    // Runs after quad, which would otherwise set the current structure and the element types back.
    c.setup();
    resetmessages();
    const StructureContainer before = festruct;
    // A refusal returns -1, distinct from 0 for a check that ran and split nothing.
    EXPECT_EQ(kvl_check(1.0f), -1);
    EXPECT_EQ(kvl_anglecheck(), -1);
    EXPECT_EQ(festruct, before);
    EXPECT_NE(messagewindowtext().find(c.message), std::string::npos) << messagewindowtext();
  }
}

}  // namespace
