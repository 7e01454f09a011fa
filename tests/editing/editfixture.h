// Fixture of the editing command tests: the application started headless, a plate of unit
// quadrilaterals as the current structure, the journal recorded through the demo command,
// and a structure's contents compared as the files keep them.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cpprout/framework/journal.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/services.h"
#include "cpprout/model/structfile.h"
#include "cpprout/model/structure.h"
#include "platform/boxes.h"
#include "platform/dialogs.h"
#include "support/appfixture.h"
#include "support/dialoghelpers.h"
#include "support/files.h"
#include "support/meshfixtures.h"
#include "support/modelsnapshot.h"

class EditFixture : public AppFixture {
 protected:
  void TearDown() override {
    platform::setheadlessanswer(platform::answerno);
    platform::clearqueueddialoganswers();
    AppFixture::TearDown();
  }
  std::string path(const std::string& name) const { return scratch + "/" + name; }

  // nx x ny unit quadrilaterals (type 40) on the points (i, j, 0), node i at position i with
  // the ID 100 + i, element e with the ID e, group 1 + (e - 1) % 2, colour e + 1 and layer
  // e; all selected. The structure of type becomes current and is the plotted one.
  static void plate(int32_t nx, int32_t ny, int32_t type = 2) {
    createstruct(2 * nx * ny + 20, 8, 2 * (nx + 1) * (ny + 1) + 20, type);
    StructureContainer& s = structbytype(type);
    meshfixtures::addgridnodes(s, nx, ny, 0, 100);
    meshfixtures::addgridquads(s, nx, ny, 0, 1, [&s](int32_t e) {
      s.editrow(e)[3] = 1 + (e - 1) % 2;
      s.elemcolor[e] = e + 1;
      s.elemlayer[e] = e;
      s.elemselect[e] = 1;
    });
    currentstructtype = static_cast<StructType>(type);
    currentstruct = &s;
    plotallelements(type);
  }
  // The rows of the structure's elements: ID, type and the node entries of the type.
  static std::vector<int32_t> row(const StructureContainer& s, int32_t e, int32_t words) {
    return std::vector<int32_t>(s.row(e), s.row(e) + words);
  }

  void startrecording() { ::startrecording(path("rec.dem")); }
  std::string stoprecording() {
    ::stoprecording();
    return withoutstructline(readfile(path("rec.dem")));
  }
  // The file of a structure type: name with ".mes" (macro) or ".fes".
  std::string file(int32_t type, const std::string& name) const {
    return path(name) + (type == 1 ? ".mes" : ".fes");
  }
  // Writes the structure of type into the file (name without extension) and returns its
  // bytes.
  std::string save(int32_t type, const std::string& name) {
    EXPECT_EQ(writestructfile(type, file(type, name).c_str(), 0, true), FileResult::ok) << name;
    return readfile(file(type, name));
  }
  // Reads the file back into the structure of type, which becomes current.
  void load(int32_t type, const std::string& name) {
    freestruct(type);
    ASSERT_EQ(readstructfile(type, file(type, name).c_str(), 0, 0, 0, 0), FileResult::ok) << name;
    currentstructtype = static_cast<StructType>(type);
    currentstruct = &structbytype(type);
  }
  // The recorded session played again on the structure saved as start: the structure of
  // type must then be written as the same bytes as after the session.
  void replayssame(int32_t type, const std::string& start) {
    const std::string recorded = save(type, "session");
    load(type, start);
    if (HasFatalFailure()) return;
    const int32_t failures = runfailures();
    play(path("rec.dem"));
    EXPECT_EQ(runfailures(), failures);
    EXPECT_EQ(save(type, "replayed"), recorded);
  }
};
