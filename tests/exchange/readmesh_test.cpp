// A read mesh handed over to the structure, only once settled: taking its arrays (rows
// shifted and narrowed in place) gives the same container as copying them, for every row
// width and count of rows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "cpprout/exchange/readmesh.h"
#include "cpprout/model/structure.h"
#include "model/modelfixture.h"

namespace {

using StoreReadMesh = ModelTest;

// Rows reach a structure only as a settled mesh, and only the settling makes one: a reader
// can neither build one of its raw rows nor store those rows without it.
static_assert(!std::is_constructible_v<SettledMesh, ReadMesh>);
static_assert(!std::is_constructible_v<SettledMesh, ReadMesh&&>);
static_assert(!std::is_constructible_v<SettledMesh, const ReadMesh&>);
static_assert(!std::is_default_constructible_v<SettledMesh>);
static_assert(!std::is_convertible_v<ReadMesh, SettledMesh>);
template <typename Mesh>
concept storable = requires(Mesh&& m) { storereadmesh(std::forward<Mesh>(m), 8); };
static_assert(!storable<ReadMesh>);
static_assert(!storable<ReadMesh&>);
static_assert(storable<SettledMesh>);

// elems rows of stride words (ID, type, mech, group and node entries up to the type's
// nodes, zeros behind) on nodes + 1 nodes numbered 1..; some room left in the arrays as a
// reader leaves it.
ReadMesh mesh(int32_t elems, int32_t stride, int32_t typenodes) {
  ReadMesh m;
  m.stride = stride;
  const int32_t nodes = elems + typenodes;
  m.rows.reserve(static_cast<size_t>(stride) * (elems + 4));
  for (int32_t i = 0; i < elems; ++i) {
    std::vector<int32_t> row(static_cast<size_t>(stride), 0);
    row[0] = 100 + i;
    row[1] = typenodes == 8 ? 80 : typenodes == 20 ? 82 : 40;
    row[2] = 60;
    row[3] = i % 3;
    for (int32_t k = 0; k < typenodes; ++k) row[static_cast<size_t>(4 + k)] = 1 + (i + k) % nodes;
    m.rows.insert(m.rows.end(), row.begin(), row.end());
  }
  // On a helix: the faces of neighbouring nodes enclose an area and the solids a volume,
  // so that the settling keeps every row.
  for (int32_t n = 1; n <= nodes; ++n) {
    m.nodeids.push_back(n);
    const double t = 6.283185307 * n / nodes;
    m.coords.insert(m.coords.end(), {static_cast<float>(10 * std::cos(t)), static_cast<float>(10 * std::sin(t)), 0.5f * n});
  }
  return m;
}

TEST_F(StoreReadMesh, TakingTheArraysGivesTheCopiedContainer) {
  struct Case {
    int32_t elems, stride, typenodes, width;
  };
  // Equal widths (rows moved up a row), narrowed by a third and by half (the first rows
  // set aside), rows fewer than the spare ones, and wider rows (copied).
  const Case cases[] = {{0, 12, 8, 12},  {1, 12, 8, 12},  {7, 12, 8, 12},  {1, 12, 4, 8},   {2, 12, 4, 8},
                        {9, 12, 4, 8},   {5, 24, 8, 12},  {6, 24, 20, 24}, {40, 24, 4, 8},  {3, 9, 4, 8},
                        {4, 12, 8, 24}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.elems << " rows of " << c.stride << " words into " << c.width);
    SettleReport report;
    const SettledMesh m = settlereadmesh(mesh(c.elems, c.stride, c.typenodes), report);
    ASSERT_EQ(m.elemcount(), c.elems);
    storereadmesh(m, c.width);
    const StructureContainer copied = festruct;
    ReadMesh raw = mesh(c.elems, c.stride, c.typenodes);
    raw.rows.reserve(raw.rows.size() + 64);  // as a reader leaves it
    SettledMesh taken = settlereadmesh(std::move(raw), report);
    storereadmesh(std::move(taken), c.width);
    const StructureContainer& s = festruct;
    EXPECT_EQ(s.rowwidth, copied.rowwidth);
    EXPECT_EQ(s.elemcount, c.elems);
    EXPECT_EQ(s.elemcapacity, copied.elemcapacity);
    EXPECT_EQ(s.nodecount, copied.nodecount);
    EXPECT_EQ(s.nodecapacity, copied.nodecapacity);
    EXPECT_EQ(s.rowblock, copied.rowblock);
    EXPECT_EQ(s.nodeids, copied.nodeids);
    EXPECT_EQ(s.coords, copied.coords);
    EXPECT_EQ(s.elemselect.size(), copied.elemselect.size());
    EXPECT_EQ(s.nodeselect.size(), copied.nodeselect.size());
    EXPECT_EQ(taken.elemcount(), 0);
    EXPECT_EQ(taken.nodecount(), 0);
    if (c.elems > 0) {
      EXPECT_EQ(s.row(c.elems)[0], 100 + c.elems - 1);
    }
  }
}

}  // namespace
