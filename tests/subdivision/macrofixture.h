// Fixture of the subdivision bookkeeping tests: a fresh model, subdivision state and message
// window, and small macro structures built from node grids.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../model/modelfixture.h"
#include "cpprout/framework/messages.h"
#include "cpprout/model/subdivrecord.h"
#include "cpprout/subdivision/state.h"
#include "support/meshfixtures.h"

class MacroTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    resetsubdivisionstate();
    resetmessages();
  }
  void TearDown() override {
    resetsubdivisionstate();
    resetmessages();
    ModelTest::TearDown();
  }
  // Macro structure of nx x ny unit quadrilaterals (element IDs 1.., node IDs 1..) of the
  // given cell widths along x; nodes numbered x fastest. Every element selected, every
  // record given its default.
  static void quadgrid(int32_t nx, int32_t ny, std::vector<float> widths = {}) {
    createstruct(nx * ny + 10, 8, (nx + 1) * (ny + 1) + 10, 1);
    StructureContainer& s = macrostruct;
    float x = 0;
    std::vector<float> xs;
    for (int32_t i = 0; i <= nx; ++i) {
      xs.push_back(x);
      x += widths.empty() ? 1.0f : widths[static_cast<size_t>(i) % widths.size()];
    }
    for (int32_t j = 0; j <= ny; ++j)
      for (int32_t i = 0; i <= nx; ++i) addnode(s, s.nodecount + 1, xs[static_cast<size_t>(i)], static_cast<float>(j), 0);
    auto n = [nx](int32_t i, int32_t j) { return j * (nx + 1) + i + 1; };
    for (int32_t j = 0; j < ny; ++j)
      for (int32_t i = 0; i < nx; ++i)
        addrow(s, s.elemcount + 1, 40, {n(i, j), n(i + 1, j), n(i + 1, j + 1), n(i, j + 1)});
    selectall();
    defaults();
  }
  // Macro structure of one hexahedron (element ID 1, type 80, node IDs 1-8, room for more):
  // the box x0..x1, y0..y1, z0..z1.
  static void hexabox(float x1, float y1, float z1, float x0 = 0, float y0 = 0, float z0 = 0) {
    createstruct(20, 12, 100, 1);
    StructureContainer& s = macrostruct;
    const float xs[2] = {x0, x1}, ys[2] = {y0, y1}, zs[2] = {z0, z1};
    for (const auto& c : meshfixtures::kUnitCube) addnode(s, s.nodecount + 1, xs[c[0]], ys[c[1]], zs[c[2]]);
    addrow(s, 1, 80, {1, 2, 3, 4, 5, 6, 7, 8});
  }
  static void selectall() {
    StructureContainer& s = macrostruct;
    for (int32_t i = 1; i <= s.elemcount; ++i) s.elemselect[static_cast<size_t>(i)] = 1;
  }
  static void defaults() {
    StructureContainer& s = macrostruct;
    for (int32_t i = 1; i <= s.elemcount; ++i) defaultsubdivrecord(s.subdivrecord(i), s.row(i));
  }
  static int32_t* rec(int32_t e) { return macrostruct.subdivrecord(e); }
  static bool shown(const std::string& text) {
    return messagewindowtext().find(text) != std::string::npos;
  }
};
