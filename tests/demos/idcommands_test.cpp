// The example demos of the layer, layer names, ID assignment, information and pattern-810
// commands played headless as the command line plays them: the saved structures, the
// listing texts and the picture's lists are checked, and a second playback writes
// byte-identical files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cpprout/commands/dispatcher.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/services.h"
#include "cpprout/graphics/state.h"
#include "cpprout/model/structfile.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/layernames.h"
#include "platform/dialogs.h"
#include "cpprout/subdivision/muster810.h"
#include "support/appfixture.h"
#include "support/dialoghelpers.h"
#include "support/testpaths.h"

namespace {

class IdDemos : public AppFixture {
 protected:
  // Copies the example files into the scratch folder and plays the demo there.
  void playexample(const std::string& demo, std::initializer_list<const char*> files) {
    for (const char* f : files)
      std::filesystem::copy_file(std::string(VORNIKA_SOURCE_DIR) + "/examples/" + f, scratch + "/" + f,
                                 std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(std::string(VORNIKA_SOURCE_DIR) + "/examples/" + demo, scratch + "/" + demo,
                               std::filesystem::copy_options::overwrite_existing);
    const int32_t failures = runfailures();
    play(scratch + "/" + demo);
    EXPECT_EQ(runfailures(), failures) << demo;
    EXPECT_EQ(countmessages("not available"), 0) << demo;
  }
  static std::vector<int32_t> column(const StructureContainer& s, int32_t word) {
    std::vector<int32_t> out;
    for (int32_t e = 1; e <= s.elemcount; ++e) out.push_back(s.row(e)[word]);
    return out;
  }
  static std::string layername(int32_t id) {
    const int32_t e = layerentry(id, false);
    return e < 0 ? "<none>" : std::string(layertab[e].name);
  }
};

TEST_F(IdDemos, AssignIdsSavesGroupsLayersAndNames) {
  playexample("assignids.dem", {"plate.fes"});
  const std::string saved = readfile(scratch + "/plate_ids.fes");
  ASSERT_FALSE(saved.empty());
  // Read back from the file.
  freestruct(2);
  clearlayers();
  ASSERT_EQ(readstructfile(2, (scratch + "/plate_ids.fes").c_str(), 0, 0, 0, 0), FileResult::ok);
  const std::vector<int32_t> groups = column(festruct, 3);
  ASSERT_EQ(groups.size(), 4u);
  EXPECT_EQ(groups[0], 5);
  EXPECT_EQ(groups[1], 5);
  // Layers by group rank: 101 for the smaller group, 102 for group 5 (the larger).
  for (int32_t e = 1; e <= 4; ++e) EXPECT_EQ(festruct.elemlayer[e], groups[e - 1] == 5 ? 102 : 101) << e;
  EXPECT_EQ(layername(101), "m_elem_101");
  EXPECT_EQ(layername(102), "stiffened part");
  // Again from the start: the same bytes.
  std::filesystem::remove(scratch + "/plate_ids.fes");
  playexample("assignids.dem", {"plate.fes"});
  EXPECT_EQ(readfile(scratch + "/plate_ids.fes"), saved);
}

TEST_F(IdDemos, InformationListsThePlate) {
  playexample("information.dem", {"plate.fes"});
  ASSERT_NE(textwindowedit, nullptr);
  const std::string text = textwindowedit->text();
  // The last listing: the coordinate limits of the plate.
  EXPECT_NE(text.find(" xyz-coordinates"), std::string::npos) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5) << text;
}

TEST_F(IdDemos, LayerTurnsTheNumbersOffAndOn) {
  playexample("layers.dem", {"plate.fes"});
  ASSERT_NE(glnames[1].name[0], '\0');
  EXPECT_EQ(glnames[1].state, 0);  // off, then on again
  EXPECT_EQ(glnames[0].state, 0);
}

TEST_F(IdDemos, Muster810SavesTheGrid) {
  playexample("muster810.dem", {"box810.mes"});
  EXPECT_EQ(countmessages("64 finite elements generated"), 1);
  const std::string saved = readfile(scratch + "/box810_grid.fes");
  ASSERT_FALSE(saved.empty());
  freestruct(2);
  ASSERT_EQ(readstructfile(2, (scratch + "/box810_grid.fes").c_str(), 0, 0, 0, 0), FileResult::ok);
  EXPECT_EQ(festruct.elemcount, 64);
  EXPECT_EQ(festruct.nodecount, 125);
  // The cuts are grid planes: x = 5 and z = 4 hold 25 nodes each.
  int32_t atx = 0, atz = 0;
  for (int32_t n = 1; n <= festruct.nodecount; ++n) {
    atx += festruct.coord(n)[0] == 5.0f;
    atz += festruct.coord(n)[2] == 4.0f;
  }
  EXPECT_EQ(atx, 25);
  EXPECT_EQ(atz, 25);
  std::filesystem::remove(scratch + "/box810_grid.fes");
  playexample("muster810.dem", {"box810.mes"});
  EXPECT_EQ(readfile(scratch + "/box810_grid.fes"), saved);
}

TEST_F(IdDemos, SortNumbersThePlateByPosition) {
  playexample("sort.dem", {"plate.fes"});
  EXPECT_EQ(countmessages("Finished sorting"), 2);
  const std::string saved = readfile(scratch + "/plate_sorted.fes");
  ASSERT_FALSE(saved.empty());
  freestruct(2);
  ASSERT_EQ(readstructfile(2, (scratch + "/plate_sorted.fes").c_str(), 0, 0, 0, 0), FileResult::ok);
  ASSERT_EQ(festruct.elemcount, 4);
  // Element IDs 100.. in columns along y: the centre of each next element lies higher, or
  // in the next column.
  auto centre = [](int32_t e, int32_t axis) {
    float c = 0;
    for (int32_t k = 0; k < 4; ++k) c += festruct.coord(festruct.row(e)[4 + k])[axis] / 4;
    return c;
  };
  for (int32_t e = 1; e <= 4; ++e) EXPECT_EQ(festruct.row(e)[0], 99 + e);
  for (int32_t e = 2; e <= 4; ++e) {
    const bool sameccolumn = centre(e, 0) == centre(e - 1, 0);
    EXPECT_TRUE(sameccolumn ? centre(e, 1) > centre(e - 1, 1) : centre(e, 0) > centre(e - 1, 0)) << e;
  }
  // Node IDs 1.. in rows along x.
  for (int32_t n = 1; n <= festruct.nodecount; ++n) EXPECT_EQ(festruct.nodeids[n], n);
  for (int32_t n = 2; n <= festruct.nodecount; ++n) {
    const float* a = festruct.coord(n - 1);
    const float* b = festruct.coord(n);
    EXPECT_TRUE(a[1] == b[1] ? b[0] > a[0] : b[1] > a[1]) << n;
  }
  std::filesystem::remove(scratch + "/plate_sorted.fes");
  playexample("sort.dem", {"plate.fes"});
  EXPECT_EQ(readfile(scratch + "/plate_sorted.fes"), saved);
}

// A bad length typed into a demo line: the message, a failure of the run, no journal line,
// and the FE structure is left as it was.
TEST_F(IdDemos, Muster810RefusesABadLength) {
  std::filesystem::copy_file(std::string(VORNIKA_SOURCE_DIR) + "/examples/box810.mes", scratch + "/box810.mes");
  const int32_t failures = runfailures();
  play(writedemo("bad.dem", "#demovers 60\n#changestruct _1 1 \n#loadstruct _1 1 _2 0 0 _3 ./box810 \n"
                            "#Muster810 _1 0.005000 0 \n"));
  EXPECT_EQ(countmessages("Value of dmin is wrong"), 1);
  EXPECT_GT(runfailures(), failures);
  EXPECT_EQ(festruct.elemcount, 0);
}

// The dialog driven by control id: a bad length is refused without a line, a good one is
// journalled exactly as the example holds it, and the playback builds the same grid.
TEST_F(IdDemos, Muster810DialogRecordsAndReplays) {
  std::filesystem::copy_file(std::string(VORNIKA_SOURCE_DIR) + "/examples/box810.mes", scratch + "/box810.mes");
  play(writedemo("load.dem", "#demovers 60\n#changestruct _1 1 \n#loadstruct _1 1 _2 0 0 _3 ./box810 \n"));
  ASSERT_EQ(macrostruct.elemcount, 3);
  const std::string file = scratch + "/m810.dem";
  startrecording(file);
  runcommand(778, 0, nullptr);
  ASSERT_NE(muster810cmd, nullptr);
  platform::Dialog* d = muster810cmd->dialog.get();
  ASSERT_NE(d, nullptr);
  settextof(d, 1287, "0.005");
  settextof(d, 1084, "0");
  click(d, 1);
  EXPECT_EQ(countmessages("Value of dmin is wrong"), 1);
  EXPECT_EQ(festruct.elemcount, 0);
  settextof(d, 1287, "2.5");
  settextof(d, 1084, "3");  // the surface across z only
  click(d, 1);
  stoprecording();
  EXPECT_EQ(festruct.elemcount, 4 * 4 * 4);
  const std::string journal = readfile(file);
  EXPECT_NE(journal.find("#Muster810 _1 2.5 3 \n"), std::string::npos) << journal;
  EXPECT_EQ(journal.find("0.005"), std::string::npos) << journal;
  const std::string a = scratch + "/a.fes", b = scratch + "/b.fes";
  currentstruct = &festruct;
  currentstructtype = kFeStruct;
  ASSERT_EQ(writestructfile(2, a.c_str(), 0, true), FileResult::ok);
  freestruct(2);
  currentstruct = &macrostruct;
  currentstructtype = kMacroStruct;
  play(file);
  currentstruct = &festruct;
  currentstructtype = kFeStruct;
  ASSERT_EQ(writestructfile(2, b.c_str(), 0, true), FileResult::ok);
  EXPECT_EQ(readfile(a), readfile(b));
}

}  // namespace
