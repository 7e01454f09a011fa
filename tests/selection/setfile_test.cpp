// Set files of the element sets: the line layout, reading back, the structure type check,
// the name completion, and the conversions between element and node selections.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cpprout/framework/state.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/services.h"
#include "cpprout/selection/selectionsets.h"
#include "support/appfixture.h"
#include "support/messagecapture.h"
#include "support/noboxes.h"
#include "support/testpaths.h"

namespace {

class SetFiles : public AppFixture {
 protected:
  // An FE structure of n quads in a strip: element i has ID 100 + i.
  void strip(int32_t n) {
    createstruct(n, 8, 2 * n + 4, 2);
    StructureContainer& s = festruct;
    s.nodecount = 2 * n + 2;
    for (int32_t i = 1; i <= n; ++i) {
      int32_t* r = s.editrow(i);
      r[0] = 100 + i;
      r[1] = 40;
      r[4] = 2 * i - 1;
      r[5] = 2 * i + 1;
      r[6] = 2 * i + 2;
      r[7] = 2 * i;
    }
    s.elemcount = n;
    currentstruct = &festruct;
    currentstructtype = kFeStruct;
  }
  static std::vector<int32_t> ids(int32_t first, int32_t count) {
    std::vector<int32_t> v;
    for (int32_t k = 0; k < count; ++k) v.push_back(first + k);
    v.push_back(0);
    return v;
  }
};

// One line per 21 IDs first, then lines of 20; every set ends its own line.
TEST_F(SetFiles, LineLayoutAndReadBack) {
  strip(50);
  festruct.elemsets[0] = ids(101, 21);
  festruct.elemsets[1] = ids(110, 45);
  festruct.elemsets[2].clear();
  const std::string text = writeselectionsets(festruct, 2);
  std::istringstream in(text);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_EQ(lines.size(), 6u) << text;
  EXPECT_EQ(lines[0], "Element selection sets: FE structure ");
  EXPECT_EQ(lines[1], " 2 50 21 45 0 ");
  auto count = [](const std::string& l) {
    std::istringstream s(l);
    int n = 0;
    for (int v; s >> v;) ++n;
    return n;
  };
  EXPECT_EQ(count(lines[2]), 21);
  EXPECT_EQ(count(lines[3]), 21);
  EXPECT_EQ(count(lines[4]), 20);
  EXPECT_EQ(count(lines[5]), 4);
  EXPECT_EQ(lines[2].substr(0, 8), " 101 102");

  const auto before0 = festruct.elemsets[0], before1 = festruct.elemsets[1];
  for (auto& set : festruct.elemsets) set.assign(3, 0);
  ASSERT_EQ(readselectionsets(festruct, 2, text), FileResult::ok);
  auto head = [](const std::vector<int32_t>& v) {
    std::vector<int32_t> out;
    for (int32_t x : v) {
      if (x == 0) break;
      out.push_back(x);
    }
    return out;
  };
  EXPECT_EQ(head(festruct.elemsets[0]), head(before0));
  EXPECT_EQ(head(festruct.elemsets[1]), head(before1));
  EXPECT_TRUE(festruct.elemsets[2].empty());
  EXPECT_EQ(festruct.elemsets[0].size(), 51u);  // capacity of the larger count, one zero after

  // Through the file, under a name that gets the extension.
  std::string name = scratch + "/sets.fes";
  ASSERT_EQ(selectionsetfile(2, 1, name), FileResult::ok);
  EXPECT_EQ(name, scratch + "/sets.ewf");
  EXPECT_EQ(readfile(name), text);
}

// The reader refuses a set file of the other structure type without a box (the command
// warns), and text that is no set file.
TEST_F(SetFiles, WrongTypeAndForeignFilesKeepTheSets) {
  strip(5);
  festruct.elemsets[0] = ids(101, 2);
  const std::string boxes = printedby([] {
    EXPECT_EQ(readselectionsets(festruct, 2, "Element selection sets: Macro structure \n 1 5 1 0 0 \n 103\n"),
              FileResult::wrongkind);
  });
  EXPECT_EQ(boxes, "");
  EXPECT_EQ(festruct.elemsets[0][1], 102);
  EXPECT_EQ(readselectionsets(festruct, 2, "Something else\n 2 5 1 0 0 \n 103\n"), FileResult::damaged);
  EXPECT_EQ(festruct.elemsets[0][1], 102);
  // Damaged files: huge counts, missing IDs, garbage, a short file.
  for (const char* text : {"Element selection sets: FE structure \n 2 99999999999 3 1 2 \n 1 x 3\n",
                           "Element selection sets: FE structure \n 2 5 2000000000 0 0 \n 1 2 3 4 5 6 7 8\n",
                           "Element selection sets: FE structure \n 2 -4 -1 -1 -1 \n",
                           "Element selection sets: FE structure \n 2 5 3 3",
                           "Element selection sets:"}) {
    readselectionsets(festruct, 2, text);
    // Never larger than the text can spell.
    for (const auto& set : festruct.elemsets) EXPECT_LE(set.size(), std::string(text).size() / 2 + 6) << text;
  }
  std::string missing = scratch + "/none";
  EXPECT_EQ(selectionsetfile(2, 0, missing), FileResult::cannotopen);
  // Recalling drops IDs that name no element.
  readselectionsets(festruct, 2, "Element selection sets: FE structure \n 2 5 3 0 0 \n 102 999 105\n");
  recallselection(2, 1);
  EXPECT_EQ(countselected(festruct), 2);
  EXPECT_EQ(festruct.elemselect[2], 1);
  EXPECT_EQ(festruct.elemselect[5], 1);
}

TEST_F(SetFiles, NameCompletion) {
  EXPECT_EQ(selectionsetfilename("plate.fes", 2), "plate.ewf");
  EXPECT_EQ(selectionsetfilename("plate.mesh", 2), "plate.mesh.ewf");
  EXPECT_EQ(selectionsetfilename("plate.ewm", 2), "plate.ewm");
  EXPECT_EQ(selectionsetfilename("plate", 1), "plate.ewm");
  EXPECT_EQ(selectionsetfilename("dir.v2/plate", 1), "dir.v2/plate.ewm");
  // An upper-case extension stays as written.
  EXPECT_EQ(selectionsetfilename("PLATE.EWF", 2), "PLATE.EWF");
  EXPECT_EQ(selectionsetfilename("plate.Ewm", 1), "plate.Ewm");
}

TEST_F(SetFiles, NodesOfElementsAndElementsOfNodes) {
  strip(3);  // nodes 1..8
  festruct.nodecount = 10;  // nodes 9 and 10 belong to no element
  festruct.elemselect.assign(4, 0);
  festruct.elemselect[2] = 1;
  EXPECT_EQ(selectnodesofelements(festruct), 4);  // 3, 4, 5, 6
  for (int32_t e = 1; e <= 3; ++e) festruct.elemselect[e] = 1;
  EXPECT_EQ(selectnodesofelements(festruct), 10);  // every node, unreferenced ones too
  festruct.nodeselect.assign(11, 0);
  festruct.nodeselect[1] = 1;
  festruct.editrow(3)[7] = 0;  // an empty slot never selects
  festruct.nodeselect[0] = 1;
  EXPECT_EQ(selectelementsofnodes(festruct), 1);
  EXPECT_EQ(festruct.elemselect[1], 1);
  EXPECT_EQ(festruct.elemselect[3], 0);
}

// Inputs that once failed the reader (fuzz/corpus/selectionsets) read without harm.
TEST_F(SetFiles, FuzzCorpusReplays) {
  strip(4);
  const std::filesystem::path dir = std::filesystem::path(VORNIKA_SOURCE_DIR) / "fuzz/corpus/selectionsets";
  ASSERT_TRUE(std::filesystem::is_directory(dir));
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string text = readfile(entry.path());
    readselectionsets(festruct, 2, text);
    for (const auto& set : festruct.elemsets) EXPECT_LE(set.size(), text.size() / 2 + 6);
    ++files;
  }
  EXPECT_GT(files, 0);
}

}  // namespace
