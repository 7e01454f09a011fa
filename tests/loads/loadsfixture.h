// Shared fixture of the load-table tests: empty load tables and a small FE structure made
// current, two rows of quadrilaterals whose node IDs differ from their positions.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "cpprout/framework/messages.h"
#include "cpprout/loads/loadtables.h"
#include "cpprout/loads/state.h"
#include "cpprout/model/coorsys.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"
#include "model/modelfixture.h"

class LoadsTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    resetloadstate();
    resetmessages();
  }
  void TearDown() override {
    resetloadstate();
    ModelTest::TearDown();
  }
  // nx x 1 unit quadrilaterals (type 40) along x, current FE structure; node i at column
  // (i - 1) % (nx + 1), row (i - 1) / (nx + 1) has ID 100 + i, element e ID 10 + e. All
  // elements are selected, no node is.
  static void makestrip(int32_t nx) {
    createstruct(nx + 10, 12, 2 * (nx + 1) + 10, 2);
    currentstruct = &festruct;
    currentstructtype = kFeStruct;
    StructureContainer& s = festruct;
    for (int32_t row = 0; row < 2; ++row)
      for (int32_t i = 0; i <= nx; ++i) addnode(s, 101 + row * (nx + 1) + i, static_cast<float>(i), static_cast<float>(row), 0.0f);
    for (int32_t e = 1; e <= nx; ++e) {
      addrow(s, 10 + e, 40, {e, e + 1, nx + 2 + e, nx + 1 + e});
      s.elemselect[e] = 1;
    }
    s.nodeselect.assign(static_cast<size_t>(s.nodecapacity) + 1, 0);
  }
  // Selects the nodes at these positions only.
  static void selectnodes(std::initializer_list<int32_t> positions) {
    StructureContainer& s = festruct;
    s.nodeselect.assign(static_cast<size_t>(s.nodecapacity) + 1, 0);
    for (int32_t v : positions) s.nodeselect[v] = 1;
  }
  static void selectelements(std::initializer_list<int32_t> positions) {
    StructureContainer& s = festruct;
    s.elemselect.assign(static_cast<size_t>(s.elemcapacity) + 1, 0);
    for (int32_t e : positions) s.elemselect[e] = 1;
  }
  // Puts a Cartesian system with the global axes (or kind with them) into the table.
  static void definesystem(int32_t number, int32_t kind = 1) {
    CoordSystem& cs = coorsystab.sys[coorsysslot(0)];
    cs = CoordSystem();
    cs.number = number;
    cs.kind = kind;
    cs.e1[0] = cs.e2[1] = cs.e3[2] = 1.0f;
  }
};
