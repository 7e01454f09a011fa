// The container's revision: every way to change its rows or coordinates raises it, no way to
// write them passes it by, and reading never raises it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "cpprout/model/structure.h"
#include "modelfixture.h"

namespace {

// What the compiler refuses: a write to a row or a coordinate that does not go through
// what raises the revision (each concept names one way to write).
template <typename S> concept WritesCoordsByIndex = requires(S& s) { s.coords[0] = 1.0f; };
template <typename S> concept WritesCoordsByPointer = requires(S& s) { *s.coords.data() = 1.0f; };
template <typename S> concept WritesCoordsByIterator = requires(S& s) { *s.coords.begin() = 1.0f; };
template <typename S> concept WritesCoord = requires(S& s) { s.coord(1)[0] = 1.0f; };
template <typename S> concept WritesRowsByIndex = requires(S& s) { s.rowblock[0] = 1; };
template <typename S> concept WritesRowsByPointer = requires(S& s) { *s.rowblock.data() = 1; };
template <typename S> concept WritesRow = requires(S& s) { s.row(1)[0] = 1; };
template <typename S> concept TakesCoordsVector = requires(S& s) { static_cast<std::vector<float>&>(s.coords); };
static_assert(!WritesCoordsByIndex<StructureContainer>);
static_assert(!WritesCoordsByPointer<StructureContainer>);
static_assert(!WritesCoordsByIterator<StructureContainer>);
static_assert(!WritesCoord<StructureContainer>);
static_assert(!WritesRowsByIndex<StructureContainer>);
static_assert(!WritesRowsByPointer<StructureContainer>);
static_assert(!WritesRow<StructureContainer>);
static_assert(!TakesCoordsVector<StructureContainer>);
// What it allows: the writes that raise it.
template <typename S> concept EditsCoord = requires(S& s) { s.editcoord(1)[0] = 1.0f; };
template <typename S> concept EditsRow = requires(S& s) { s.editrow(1)[0] = 1; };
template <typename S> concept EditsCoords = requires(S& s) { s.coords.edit()[0] = 1.0f; };
static_assert(EditsCoord<StructureContainer> && EditsRow<StructureContainer> && EditsCoords<StructureContainer>);

using Revision = ModelTest;

struct Change {
  std::string name;
  std::function<void(StructureContainer&)> apply;
};

// Each change of rows or coordinates gives the container a new revision.
TEST_F(Revision, EveryChangeOfRowsOrCoordinatesRaisesIt) {
  const std::vector<Change> changes = {
      {"editcoord", [](StructureContainer& s) { s.editcoord(1)[0] = 5.0f; }},
      {"coords.edit", [](StructureContainer& s) { s.coords.edit()[4] += 1.0f; }},
      {"coords.swap", [](StructureContainer& s) { std::vector<float> v = s.coords; s.coords.swap(v); }},
      {"coords assigned", [](StructureContainer& s) { s.coords = std::vector<float>(s.coords.size(), 0.0f); }},
      {"coords.resize", [](StructureContainer& s) { s.coords.resize(s.coords.size() + 3); }},
      {"coords.assign", [](StructureContainer& s) { s.coords.assign(s.coords.size(), 1.0f); }},
      {"editrow", [](StructureContainer& s) { s.editrow(1)[3] = 9; }},
      {"rowblock.edit", [](StructureContainer& s) { s.rowblock.edit()[8] = 2; }},
      {"rowblock.insert",
       [](StructureContainer& s) { s.rowblock.insert(s.rowblock.values().end(), 8, 0); }},
      {"reservestruct", [](StructureContainer&) { reservestruct(2, 300, 0, 0); }},
      {"compactstruct", [](StructureContainer& s) {
         s.elemcount = 500;
         compactstruct(2);
       }},
      {"setrowwidth", [](StructureContainer&) { setrowwidth(2, 20); }},
      {"whole container replaced", [](StructureContainer& s) { s = StructureContainer(); }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    createstruct(10, 8, 10, 2);
    StructureContainer& s = festruct;
    addrow(s, 1, 40, {1, 2, 3, 4});
    const uint64_t before = s.revision();
    c.apply(s);
    EXPECT_NE(s.revision(), before);
    EXPECT_GT(s.revision(), before);
  }
}

// Reading through a container that may be changed raises nothing: a cache built from it
// stays valid while it is only read.
TEST_F(Revision, ReadingKeepsIt) {
  createstruct(10, 8, 10, 2);
  StructureContainer& s = festruct;
  addrow(s, 1, 40, {1, 2, 3, 4});
  const uint64_t before = s.revision();
  float sum = 0;
  for (int32_t i = 1; i <= s.elemcount; ++i) sum += static_cast<float>(s.row(i)[4]) + s.coord(1)[0];
  sum += s.coords[3] + *s.coords.data() + static_cast<float>(s.rowblock.size());
  const std::vector<float>& all = s.coords;
  sum += all.empty() ? 0.0f : all[0];
  EXPECT_GE(sum, 0.0f);
  EXPECT_EQ(s.revision(), before);
}

// No two states share a revision: a copy or a move gives the arrays new stamps, and two
// containers never meet on one value.
TEST_F(Revision, CopiesAndMovesAreNewStates) {
  createstruct(10, 8, 10, 2);
  addrow(festruct, 1, 40, {1, 2, 3, 4});
  const uint64_t fe = festruct.revision();
  StructureContainer copy = festruct;
  EXPECT_NE(copy.revision(), fe);
  EXPECT_TRUE(copy == festruct);  // equal contents, different histories
  StructureContainer moved = std::move(copy);
  EXPECT_NE(moved.revision(), fe);
  EXPECT_NE(copy.revision(), moved.revision());  // NOLINT: the moved-from state is a state too
}

// Coordinates that stand in for a container's own: its revision rises when they come and
// when they go, and the container's own points come back unchanged.
TEST_F(Revision, MovedCoordinatesRaiseItBothWays) {
  createstruct(10, 8, 10, 2);
  StructureContainer& s = festruct;
  addnode(s, 1, 1, 2, 3);
  addnode(s, 2, 4, 5, 6);
  const std::vector<float> own = s.coords;
  const uint64_t before = s.revision();
  uint64_t during = 0;
  {
    std::vector<float> moved = own;
    moved[3] += 10.0f;
    const MovedCoordinates guard(s, std::move(moved));
    during = s.revision();
    EXPECT_GT(during, before);
    EXPECT_FLOAT_EQ(s.coord(1)[0], 11.0f);
    EXPECT_EQ(guard.original(), own);
  }
  EXPECT_GT(s.revision(), during);
  EXPECT_EQ(s.coords, own);
}

}  // namespace
