// Fixture of the tests of the readers of foreign meshes: a clean model and message window,
// a scratch folder for the files, and views of the structure by IDs (so that comparisons
// do not depend on how a reader numbered the nodes).
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "cpprout/framework/messages.h"
#include "cpprout/model/elemtypes.h"
#include "cpprout/model/structure.h"
#include "support/filebytes.h"

// Whether the message window shows the text of id: its longest piece between placeholders
// and line breaks is looked for (the window drops the beep marker "*").
inline bool sawmessage(int32_t id) {
  const std::string t = loadtext(id);
  std::string longest, piece;
  for (size_t i = 0; i <= t.size(); ++i) {
    const bool cut = i == t.size() || t[i] == '%' || (t[i] == '\\' && i + 1 < t.size());
    if (!cut) {
      piece += t[i];
      continue;
    }
    const size_t a = piece.find_first_not_of("* ");
    if (a != std::string::npos && piece.size() - a > longest.size()) longest = piece.substr(a);
    piece.clear();
    if (i < t.size()) {  // skip the placeholder or the escape
      ++i;
      while (i < t.size() && (std::isdigit(static_cast<unsigned char>(t[i])) || t[i] == '.' || t[i] == '-')) ++i;
    }
  }
  return !longest.empty() && messagewindowtext().find(longest) != std::string::npos;
}
// Element e as {ID, type, mechanical type, group, node IDs of its type's entries...}.
inline std::vector<int32_t> elementbyids(const StructureContainer& s, int32_t e) {
  const int32_t* row = s.row(e);
  std::vector<int32_t> v(row, row + 4);
  const int32_t n = std::min(elemtypenodes(row[1]), s.rowwidth - 4);
  for (int32_t k = 0; k < n; ++k) v.push_back(row[4 + k] > 0 ? s.nodeids[row[4 + k]] : 0);
  return v;
}
// Coordinates of the node with ID id (fails the test when there is none).
inline std::array<float, 3> nodecoords(const StructureContainer& s, int32_t id) {
  for (int32_t n = 1; n <= s.nodecount; ++n)
    if (s.nodeids[n] == id) return {s.coord(n)[0], s.coord(n)[1], s.coord(n)[2]};
  ADD_FAILURE() << "no node " << id;
  return {0, 0, 0};
}
inline std::string writetextfile(const std::string& name, const std::string& text) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out << text;
  return name;
}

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
    return writetextfile(path(leaf), text);
  }
  static bool saw(int32_t id) { return sawmessage(id); }
  static std::vector<int32_t> element(const StructureContainer& s, int32_t e) { return elementbyids(s, e); }
  static std::array<float, 3> nodeat(const StructureContainer& s, int32_t id) { return nodecoords(s, id); }
};
