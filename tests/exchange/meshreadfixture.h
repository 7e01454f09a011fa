// Fixture of the tests of the readers of foreign meshes: a clean model and message window,
// a scratch folder for the files, and views of the structure by IDs (so that comparisons
// do not depend on how the reader numbered the nodes).
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "cpprout/framework/messages.h"
#include "cpprout/model/elemtypes.h"
#include "cpprout/model/structure.h"
#include "model/filebytes.h"

class MeshReadTest : public ::testing::Test, protected ScratchFolder {
 protected:
  void SetUp() override {
    resetmodelstate();
    resetmessages();
    makefolder("meshread");
  }
  void TearDown() override {
    resetmodelstate();
    resetmessages();
    removefolder();
  }
  std::string writefile(const std::string& leaf, const std::string& text) {
    const std::string name = path(leaf);
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out << text;
    return name;
  }
  static bool saw(int32_t id) {
    // The text up to its first placeholder, without the beep marker that the window drops.
    std::string t = loadtext(id);
    t = t.substr(0, t.find('%'));
    const std::string head = t.substr(std::min(t.find_first_not_of("* "), t.size()));
    return messagewindowtext().find(head) != std::string::npos;
  }
  // Element e as {ID, type, mechanical type, group, node IDs of its type's entries...}.
  static std::vector<int32_t> element(const StructureContainer& s, int32_t e) {
    const int32_t* row = s.row(e);
    std::vector<int32_t> v(row, row + 4);
    const int32_t n = std::min(elemtypenodes(row[1]), s.rowwidth - 4);
    for (int32_t k = 0; k < n; ++k) v.push_back(row[4 + k] > 0 ? s.nodeids[row[4 + k]] : 0);
    return v;
  }
  // Coordinates of the node with ID id (asserts that it exists).
  static std::array<float, 3> nodeat(const StructureContainer& s, int32_t id) {
    for (int32_t n = 1; n <= s.nodecount; ++n)
      if (s.nodeids[n] == id) return {s.coord(n)[0], s.coord(n)[1], s.coord(n)[2]};
    ADD_FAILURE() << "no node " << id;
    return {0, 0, 0};
  }
};
