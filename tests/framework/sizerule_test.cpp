// The size rule's count types: a count as a file gives it becomes room only through the
// rule. The wrong calls do not compile (the static assertions below are the plants: a raw
// integer or an unjudged count handed to a reservation); the rule's answers are checked on
// counts at and beyond what the input can fill.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "cpprout/framework/blockio.h"
#include "cpprout/framework/sizerule.h"
#include "cpprout/loads/loadblockio.h"
#include "cpprout/model/structfile.h"

namespace {

template <typename Count>
concept reservable = requires(std::vector<int>& v, Count c) { reservefor(v, c); };
template <typename Count>
concept resizable = requires(std::vector<int>& v, Count c) { resizefor(v, c); };

// Only the rule makes a reservable count: no integer becomes one, and a count as the file
// gives it is no integer and no room.
static_assert(!std::is_constructible_v<ReservableCount, int64_t>);
static_assert(!std::is_constructible_v<ReservableCount, size_t>);
static_assert(!std::is_convertible_v<int32_t, ReservableCount>);
static_assert(!std::is_constructible_v<ReservableCount, AnnouncedCount>);
static_assert(!std::is_convertible_v<int64_t, AnnouncedCount>);
static_assert(!std::is_convertible_v<AnnouncedCount, int64_t>);
static_assert(!std::is_convertible_v<AnnouncedCount, size_t>);
static_assert(!std::is_convertible_v<ReservableCount, size_t>);
// Room is reserved for a judged count only.
static_assert(reservable<ReservableCount>);
static_assert(!reservable<int64_t>);
static_assert(!reservable<size_t>);
static_assert(!reservable<AnnouncedCount>);
// A vector is sized for a judged count only.
static_assert(resizable<ReservableCount>);
static_assert(!resizable<int32_t>);
static_assert(!resizable<int64_t>);
static_assert(!resizable<size_t>);
static_assert(!resizable<AnnouncedCount>);

// The plants of the review, as the containers' own sizing calls: a count as the file gives
// it sizes no vector (vector(n), resize, reserve, assign) and no string (string(n), resize).
template <typename Count>
concept sizesavector = requires(std::vector<int>& v, Count c) { v.resize(c); };
template <typename Count>
concept reservesavector = requires(std::vector<int>& v, Count c) { v.reserve(c); };
template <typename Count>
concept assignsavector = requires(std::vector<int>& v, Count c) { v.assign(c, 0); };
template <typename Count>
concept sizesastring = requires(std::string& t, Count c) { t.resize(c); };
static_assert(!sizesavector<AnnouncedCount> && !reservesavector<AnnouncedCount> && !assignsavector<AnnouncedCount>);
static_assert(!sizesastring<AnnouncedCount>);
static_assert(!std::is_constructible_v<std::vector<int>, AnnouncedCount>);
static_assert(!std::is_constructible_v<std::string, AnnouncedCount, char>);
static_assert(sizesavector<size_t> && sizesastring<size_t>);  // the checks above can fail
// The readers take counts as the file announces them: the word reader's counts, and the
// room of the structure and load files' blocks only as the rule judged it.
static_assert(std::is_same_v<decltype(&WordFileReader::counts), bool (WordFileReader::*)(AnnouncedCount*, size_t)>);
static_assert(std::is_same_v<decltype(StructRoom::nodes), ReservableCount>);
static_assert(std::is_same_v<decltype(StructRoom::elements), ReservableCount>);
static_assert(std::is_same_v<decltype(std::declval<LoadBlockRoom>().records(LoadBlock::nodeloads)), ReservableCount>);
// Room for values of a count the program fixed itself is none of a file's: assignfor fills.
template <typename Count>
concept assignable = requires(std::vector<int>& v, Count c) { assignfor(v, c, 1, 0); };
static_assert(assignable<ReservableCount> && !assignable<AnnouncedCount> && !assignable<size_t>);
// A count as the file gives it hands out no integer: it is compared, summed and multiplied
// (checked) and shown, and becomes a number of things only through the rule.
template <typename Count>
concept givesaninteger = requires(Count c) { c.announced(); };
static_assert(!givesaninteger<AnnouncedCount>);
static_assert(!std::is_constructible_v<int64_t, AnnouncedCount> && !std::is_constructible_v<size_t, AnnouncedCount>);

}  // namespace

TEST(SizeRule, OnlyCountsTheInputCanFillBecomeRoom) {
  // 100 bytes hold 50 numbers of a text, and no 51st.
  const std::optional<ReservableCount> fits = reservablecount(AnnouncedCount(50), kTextNumberBytes, 100);
  ASSERT_TRUE(fits.has_value());
  EXPECT_EQ(fits->value(), 50u);
  for (const int64_t count : {int64_t{51}, int64_t{-1}, std::numeric_limits<int64_t>::max(),
                              std::numeric_limits<int64_t>::min()}) {
    SCOPED_TRACE(count);
    EXPECT_FALSE(reservablecount(AnnouncedCount(count), kTextNumberBytes, 100).has_value());
    EXPECT_LE(fillablereserve(AnnouncedCount(count), kTextNumberBytes, 100).value(), 50u);
  }
  EXPECT_EQ(fillablereserve(AnnouncedCount(-7), 1, 100).value(), 0u);
  EXPECT_EQ(fillablereserve(AnnouncedCount(99999999), 40, 4000).value(), 100u);
  EXPECT_FALSE(reservablecount(AnnouncedCount(1), 1, 0).has_value());
  // The room comes on top of what the vector holds.
  std::vector<int> v(3);
  reservefor(v, *reservablecount(AnnouncedCount(10), 4, 40), 2);
  EXPECT_GE(v.capacity(), 23u);
  EXPECT_LT(v.capacity(), 64u);
  // A vector sized for a count holds that many things, whatever it held before.
  resizefor(v, *reservablecount(AnnouncedCount(5), 8, 40), 3);
  EXPECT_EQ(v.size(), 15u);
  resizefor(v, ReservableCount::none());
  EXPECT_TRUE(v.empty());
  // Made of count things of per entries each, whatever it held.
  assignfor(v, *reservablecount(AnnouncedCount(2), 4, 40), 3, 7);
  EXPECT_EQ(v, std::vector<int>(6, 7));
}

TEST(SizeRule, CountsOfTheFileSumAndMultiplyCheckedAndHeldRoomNeverPassesWhatIsHeld) {
  const int64_t most = std::numeric_limits<int64_t>::max();
  // Sums and products that leave int64_t are none: a file's counts cannot wrap into a small one.
  EXPECT_FALSE(AnnouncedCount(most).plus(AnnouncedCount(1)).has_value());
  EXPECT_FALSE(AnnouncedCount(int64_t{1} << 32).times(AnnouncedCount(int64_t{1} << 31)).has_value());
  EXPECT_FALSE(AnnouncedCount(-(int64_t{1} << 32)).times(AnnouncedCount(int64_t{1} << 32)).has_value());
  EXPECT_TRUE(*AnnouncedCount(3).times(AnnouncedCount(5)) == 15);
  EXPECT_TRUE(*AnnouncedCount(-3).plus(AnnouncedCount(5)) == 2);
  EXPECT_EQ(AnnouncedCount(2147483647).text(), "2147483647");
  // A count of things beside the container that holds them is cut to what it holds.
  const std::vector<int> held(7);
  EXPECT_EQ(heldupto(held, 5).value(), 5u);
  EXPECT_EQ(heldupto(held, 2147483647).value(), 7u);
  EXPECT_EQ(heldupto(held, -1).value(), 0u);
  EXPECT_EQ(heldcount(held, 3).value(), 2u);
  // A bound of the program's own caps a count; a shrink never grows.
  EXPECT_EQ(ReservableCount::upto<64>(size_t{1} << 40).value(), 64u);
  std::string text = "abc";
  shrinkfor(text, 10);
  EXPECT_EQ(text, "abc");
  shrinkfor(text, 1);
  EXPECT_EQ(text, "a");
}
