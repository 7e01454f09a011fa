// Which file holds which state of the project data: a file holds the data in memory exactly
// when what a reader takes back from it equals memory, whatever name it was written under,
// and only while it stands on the disk as it was written or read.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "cpprout/loads/loadfile.h"
#include "cpprout/loads/loadtables.h"
#include "cpprout/loads/state.h"
#include "cpprout/model/coorsys.h"
#include "cpprout/model/heldfiles.h"
#include "cpprout/model/layers.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structfile.h"
#include "modelfixture.h"
#include "support/filebytes.h"

namespace fs = std::filesystem;

namespace {

class HeldFiles : public ModelTest, protected ScratchFolder {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    clearlayers();
    resetloadstate();
    makefolder("heldfiles");
  }
  void TearDown() override {
    clearlayers();
    resetloadstate();
    removefolder();
    ModelTest::TearDown();
  }
  // The FE structure: 4 nodes, a quadrilateral and a line, in FE layers 105 and 106; a
  // macro layer 5 beside them in the table.
  static void buildfe(int32_t extranodes = 0) {
    createstruct(10, 8, 10, 2);
    StructureContainer& s = festruct;
    addnode(s, 101, 0, 0, 0);
    addnode(s, 102, 1, 0, 0);
    addnode(s, 103, 1, 1, 0.5f);
    addnode(s, 104, 0, 1, -0.25f);
    for (int32_t k = 0; k < extranodes; ++k) addnode(s, 200 + k, 5, 5, 5);
    addrow(s, 7, 40, {1, 2, 3, 4});
    addrow(s, 9, 20, {2, 3});
    s.elemlayer[1] = 105;
    s.elemlayer[2] = 106;
    s.elemcolor[1] = 3;
    definelayer(105, 4, "plate", 1);
    definelayer(106, 5, "edge", 1);
    definelayer(5, 6, "macro", 1);
  }
  bool held(int32_t kind, const std::string& file = std::string()) {
    return fileholding(kind, structcontent(kind), file) != nullptr;
  }
};

}  // namespace

// Each change of what the file stores leaves the structure held by no file, and undoing it
// gives the file back; what the file does not store (selections, the row width, the macro
// layers, the coordinate systems the reader merges) changes nothing.
TEST_F(HeldFiles, ChangesOfWhatTheFileStoresAndTheirUndo) {
  buildfe();
  ASSERT_EQ(writestructfile(2, path("a").c_str(), 0, true), FileResult::ok);
  ASSERT_TRUE(held(2, path("a.fes")));
  const int32_t plate = findlayerid(105), macrolayer = findlayerid(5);
  const struct {
    const char* name;
    std::function<void(StructureContainer&)> change;
    bool stored;
  } cases[] = {
      {"a node moved", [](StructureContainer& s) { s.editcoord(3)[2] = 0.75f; }, true},
      {"an element dropped by its count alone", [](StructureContainer& s) { s.elemcount = 1; }, true},
      {"a node ID", [](StructureContainer& s) { s.nodeids[2] = 555; }, true},
      {"an element's group", [](StructureContainer& s) { s.editrow(1)[3] = 8; }, true},
      {"an element's colour", [](StructureContainer& s) { s.elemcolor[2] = 9; }, true},
      {"an element's layer", [](StructureContainer& s) { s.elemlayer[2] = 105; }, true},
      {"an FE layer renamed", [plate](StructureContainer&) { std::strcpy(layertab[plate].name, "shell"); }, true},
      {"a macro layer's colour", [macrolayer](StructureContainer&) { layertab[macrolayer].colour = 12; }, false},
      {"a coordinate system defined",
       [](StructureContainer&) { ASSERT_EQ(coorsys3points(4, 1, "0 0 0", "0 1 0", "-1 0 0", false), 0); }, false},
      {"the rows widened", [](StructureContainer&) { setrowwidth(2, 20); }, false},
      {"the selection", [](StructureContainer& s) { s.elemselect[1] = 0; }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const StructureContainer kept = festruct;
    const LayerEntry layers = layertab[plate], macro = layertab[macrolayer];
    const CoordSystemTable systems = coorsystab;
    c.change(festruct);
    EXPECT_EQ(held(2), !c.stored);
    EXPECT_EQ(held(2, path("a.fes")), !c.stored);
    festruct = kept;
    layertab[plate] = layers;
    layertab[macrolayer] = macro;
    coorsystab = systems;
    EXPECT_TRUE(held(2, path("a.fes")));  // undone: the file holds it again
  }
}

// The file on the disk decides: another name of the same file holds it too, a file that
// anyone wrote again or removed since holds it no more; a file read holds what came from it
// until the structure is made anew.
TEST_F(HeldFiles, TheFileOnTheDiskDecides) {
  buildfe(1);
  ASSERT_EQ(writestructfile(2, path("x").c_str(), 0, true), FileResult::ok);
  buildfe();
  ASSERT_EQ(writestructfile(2, path("y").c_str(), 0, true), FileResult::ok);
  fs::create_hard_link(path("y.fes"), path("link.fes"));
  EXPECT_TRUE(held(2, path("link.fes")));
  EXPECT_FALSE(held(2, path("x.fes")));
  // x.fes copied over y.fes in place (another size, so that the stamp differs at once).
  fs::copy_file(path("x.fes"), path("y.fes"), fs::copy_options::overwrite_existing);
  EXPECT_FALSE(held(2, path("y.fes")));
  EXPECT_FALSE(held(2));
  ASSERT_EQ(writestructfile(2, path("z").c_str(), 0, true), FileResult::ok);
  EXPECT_TRUE(held(2));
  fs::remove(path("z.fes"));
  EXPECT_FALSE(held(2));

  ASSERT_EQ(readstructfile(2, path("x.fes").c_str(), 0, 0, 0, 0), FileResult::ok);
  const HeldFile* from = fileholding(2, structcontent(2));
  ASSERT_NE(from, nullptr);
  EXPECT_TRUE(from->loaded);
  EXPECT_EQ(from->file, path("x.fes"));
  EXPECT_EQ(from->count, 2);
  festruct.editcoord(1)[0] = 3.0f;
  EXPECT_FALSE(held(2));
  ASSERT_NE(originfile(2), nullptr);  // changed since it was read from x.fes
  EXPECT_EQ(originfile(2)->file, path("x.fes"));
  freestruct(2);
  EXPECT_EQ(originfile(2), nullptr);  // made anew: it came from no file
}

// The subdivision data and the loads follow the same rule: a record word or a load value
// changes what the file would hold, the offsets the load writer stores do not; a load file
// that leaves a table of memory alone does not hold what memory holds after the read.
TEST_F(HeldFiles, SubdivisionDataAndLoads) {
  createstruct(10, 8, 10, 1);
  addnode(macrostruct, 1, 0, 0, 0);
  addnode(macrostruct, 2, 1, 0, 0);
  addnode(macrostruct, 3, 1, 1, 0);
  addrow(macrostruct, 1, 30, {1, 2, 3});
  macrostruct.subdivrecord(1)[0] = 1;
  macrostruct.subdivrecord(1)[14] = 4;
  ASSERT_EQ(writestructfile(3, path("m").c_str(), 0, true), FileResult::ok);
  EXPECT_TRUE(held(3, path("m.mut")));
  macrostruct.subdivrecord(1)[14] = 5;
  EXPECT_FALSE(held(3));

  buildfe();
  createnodeloads(3);
  nodeloadtab.count = 1;
  nodeloadtab.records[1] = {5, 2, 0, 0, 0, 1, 0, 0, 0, 0};
  nodeloadtab.values[1] = {1.f, 0.f, -2.f, 2.f, 0.f, 0.f};
  nodeloadtab.nodelists[1] = {101, 103};
  const uint64_t before = loadscontent();
  ASSERT_EQ(writeloadfile(path("f").c_str(), true), FileResult::ok);
  EXPECT_EQ(loadscontent(), before);  // the offsets the writer stored change nothing
  EXPECT_NE(fileholding(4, before, path("f.lqd")), nullptr);
  nodeloadtab.values[1][2] = -3.f;
  EXPECT_NE(loadscontent(), before);
  nodeloadtab.values[1][2] = -2.f;
  EXPECT_EQ(loadscontent(), before);

  // Read back over a material that the file does not replace: memory holds more.
  resetloadstate();
  materialtab[0] = std::make_unique<MaterialRecord>();
  materialtab[0]->fill(0.0);
  ASSERT_EQ(readloads(path("f.lqd").c_str()), FileResult::ok);
  EXPECT_EQ(fileholding(4, loadscontent()), nullptr);
  resetloadstate();
  ASSERT_EQ(readloads(path("f.lqd").c_str()), FileResult::ok);
  EXPECT_EQ(loadscontent(), before);
  EXPECT_NE(fileholding(4, loadscontent(), path("f.lqd")), nullptr);
}
