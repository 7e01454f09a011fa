// Layer names, ID assignment and the information listings: the kernels on tiny structures,
// and each command driven through its dialog by control id, recorded, and replayed
// headless to the same state.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "cpprout/commands/dispatcher.h"
#include "cpprout/editing/projectdata.h"
#include "cpprout/editing/sort.h"
#include "cpprout/editing/state.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/services.h"
#include "cpprout/graphics/state.h"
#include "cpprout/loads/loadtables.h"
#include "cpprout/loads/state.h"
#include "cpprout/model/coorsys.h"
#include "cpprout/model/heldfiles.h"
#include "cpprout/model/structfile.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/assignids.h"
#include "cpprout/selection/idassignment.h"
#include "cpprout/selection/information.h"
#include "cpprout/selection/infolists.h"
#include "cpprout/selection/layer.h"
#include "cpprout/selection/layername.h"
#include "cpprout/selection/layernames.h"
#include "cpprout/selection/services.h"
#include "cpprout/selection/renumber.h"
#include "platform/boxes.h"
#include "platform/dialogs.h"
#include "support/appfixture.h"
#include "support/demohelpers.h"
#include "support/files.h"
#include "support/meshfixtures.h"
#include "support/messagecapture.h"
#include "support/testpaths.h"

namespace {

using Lines = std::vector<std::string>;

class IdCommands : public AppFixture {
 protected:
  // A strip of n unit quads of the structure type (2 FE, 1 macro): element e has group
  // groups[e - 1] (1 when not given), mechanical type 10 + e and the layer of layers[e - 1]
  // (0 when not given); the structure becomes current and counts as plotted.
  void strip(int32_t type, int32_t n, std::vector<int32_t> groups = {}, std::vector<int32_t> layers = {}) {
    createstruct(n, 8, 2 * n + 2, type);
    StructureContainer& s = type == 2 ? festruct : macrostruct;
    meshfixtures::addstrip(s, n, [&](int32_t e) {
      int32_t* row = s.editrow(e);
      row[2] = 10 + e;
      row[3] = e <= static_cast<int32_t>(groups.size()) ? groups[e - 1] : 1;
      s.elemlayer[e] = e <= static_cast<int32_t>(layers.size()) ? layers[e - 1] : 0;
    });
    currentstruct = &s;
    currentstructtype = static_cast<StructType>(type);
    plotparams.structtype = type;
  }
  static std::vector<int32_t> column(const StructureContainer& s, int32_t word) {
    std::vector<int32_t> out;
    for (int32_t e = 1; e <= s.elemcount; ++e) out.push_back(s.row(e)[word]);
    return out;
  }
  static std::vector<int32_t> perelement(const std::vector<int32_t>& a, int32_t n) {
    return std::vector<int32_t>(a.begin() + 1, a.begin() + 1 + n);
  }
  static std::string name(int32_t id) {
    const int32_t e = layerentry(id, false);
    return e < 0 ? "<none>" : std::string(layertab[e].name);
  }
};

// --- Layer names ----------------------------------------------------------------------------

TEST_F(IdCommands, LayerNamesDefaultsCutsAndFullTable) {
  strip(1, 3, {}, {3, 7, 3});
  ASSERT_EQ(setlayername(7, "outer"), 0);
  EXPECT_EQ(defaultlayernames(macrostruct), 1);
  EXPECT_EQ(name(3), "m_elem_3");
  EXPECT_EQ(layertab[layerentry(3, false)].colour, 1);
  EXPECT_EQ(name(7), "outer");  // named layers are left alone
  // A new id takes a free entry and the entry carries the id (saved with the structure).
  EXPECT_EQ(setlayername(12, std::string(35, 'a').c_str()), 0);
  EXPECT_EQ(name(12), std::string(30, 'a'));
  EXPECT_EQ(setlayername(12, ""), 1);
  EXPECT_EQ(setlayername(0, "x"), -2);
  // The editor's list of the macro structure: defined ids up to 100, then used ids.
  EXPECT_EQ(layerchoicelines(macrostruct, 1), (Lines{"3 m_elem_3", "7 outer", "12 " + std::string(30, 'a')}));
  // A full table (the other entries as a file may bring them): a further id is refused
  // and no entry changes.
  for (int32_t k = 0; k < kLayerSlots; ++k)
    if (layertab[k].id == 0) layertab[k].id = 1000 + k;
  const int32_t freeid = 50;
  LayerEntry before[kLayerSlots];
  std::memcpy(before, layertab, sizeof before);
  EXPECT_EQ(setlayername(freeid, "nomore"), -1);
  EXPECT_EQ(setlayercolour(freeid, 3), -1);
  EXPECT_EQ(std::memcmp(before, layertab, sizeof before), 0);
}

// A layer defined by its name takes the ID above the largest; with a layer at the int32
// limit, the smallest one no layer holds (of the FE structure from 101 on).
TEST_F(IdCommands, NewLayerIdsStayWithinInt32) {
  for (const StructType type : {kMacroStruct, kFeStruct}) {
    clearlayers();
    currentstructtype = type;
    definelayer(5, 1, "five", 1);
    EXPECT_EQ(layertab[definelayer(0, 1, "six", 0)].id, type == kFeStruct ? 106 : 6);
    definelayer(2147483647, 1, "top", 1);
    definelayer(type == kFeStruct ? 101 : 1, 1, "first", 1);
    EXPECT_EQ(layertab[definelayer(0, 1, "next", 0)].id, type == kFeStruct ? 102 : 2) << type;
  }
}

TEST_F(IdCommands, FeLayerListShowsFeIdsAndUsedIds) {
  strip(2, 2, {}, {105, 0});
  setlayername(3, "macro");
  setlayername(101, "fe");
  EXPECT_EQ(layerchoicelines(festruct, 2), (Lines{"101 fe", "105", "0"}));
}

TEST_F(IdCommands, LayerNamesTravelWithTheStructureFile) {
  strip(2, 2, {}, {101, 102});
  setlayername(101, "web");
  setlayername(102, "flange plate");
  setlayercolour(102, 7);
  const std::string file = scratch + "/named.fes";
  ASSERT_EQ(writestructfile(2, file.c_str(), 0, true), FileResult::ok);
  clearlayers();
  freestruct(2);
  ASSERT_EQ(readstructfile(2, file.c_str(), 0, 0, 0, 0), FileResult::ok);
  EXPECT_EQ(name(101), "web");
  EXPECT_EQ(name(102), "flange plate");
  EXPECT_EQ(layertab[layerentry(102, false)].colour, 7);
}

// The layer dialog's "Layer names ->" opens the names dialog in its place; the names set
// there are journalled and a playback sets the same names.
TEST_F(IdCommands, LayerNamesThroughTheLayerDialogReplay) {
  strip(2, 3, {}, {101, 103, 103});
  const std::string file = scratch + "/names.dem";
  startrecording(file);
  runcommand(40, 0, nullptr);
  ASSERT_NE(layercmd, nullptr);
  platform::Dialog* l = layercmd->dialog.get();
  click(l, 1186);
  ASSERT_NE(layernamecmd, nullptr);
  platform::Dialog* d = layernamecmd->dialog.get();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->isvisible());
  EXPECT_FALSE(l->isvisible());
  ASSERT_EQ(d->control(1001)->itemcount(), 2);
  EXPECT_EQ(d->control(1001)->itemtext(1), "103");
  settextof(d, 1001, "103");
  settextof(d, 1002, "deck plate");
  click(d, 1);
  settextof(d, 1003, "6");
  click(d, 1004);
  click(d, 1006);  // default name for 101
  EXPECT_EQ(d->control(1001)->itemtext(0), "101 m_elem_101");
  settextof(d, 1001, "0");  // typed: not a layer
  settextof(d, 1002, "nothing");
  click(d, 1);
  EXPECT_EQ(countmessages("Layer ID 0 is not allowed"), 1);
  click(d, 2);
  EXPECT_TRUE(l->isvisible());
  click(l, 2);
  stoprecording();
  const std::string journal = readfile(file);
  EXPECT_NE(journal.find("#layername $n _1 103 _2 deck&plate \n#layername $c _1 103 6 \n#layername $f \n"),
            std::string::npos)
      << journal;
  LayerEntry recorded[kLayerSlots];
  std::memcpy(recorded, layertab, sizeof recorded);
  EXPECT_EQ(name(103), "deck plate");

  clearlayers();
  play(file);
  EXPECT_EQ(std::memcmp(recorded, layertab, sizeof recorded), 0);
  // A bad replayed line: message, failure, nothing changed.
  const int32_t failures = runfailures();
  play(writedemo("bad.dem", "#demovers 60\n#layername $n _1 250 _2 big \n"));
  EXPECT_EQ(std::memcmp(recorded, layertab, sizeof recorded), 0);
  EXPECT_EQ(countmessages("Layer ID 250 is not allowed"), 1);
  EXPECT_GT(runfailures(), failures);
}

// --- ID assignment --------------------------------------------------------------------------

TEST_F(IdCommands, AssignmentModes) {
  strip(2, 3, {7, 3, 7});
  for (int32_t e = 1; e <= 3; ++e) festruct.elemselect[e] = 1;
  IdAssignment a;
  a.mode = 2;
  a.ix1 = 0;
  EXPECT_EQ(assignattributes(festruct, 2, a), 3);
  EXPECT_EQ(perelement(festruct.elemcolor, 3), (std::vector<int32_t>{3, 2, 3}));
  a.mode = 4;
  assignattributes(festruct, 2, a);
  EXPECT_EQ(perelement(festruct.elemlayer, 3), (std::vector<int32_t>{102, 101, 102}));
  a.mode = 6;
  festruct.elemselect[2] = 0;
  assignattributes(festruct, 2, a);
  EXPECT_EQ(column(festruct, 3), (std::vector<int32_t>{11, 3, 13}));
  a.mode = 1;
  a.mechon = 1;
  a.mechid = 40;
  a.colouron = 1;
  a.colour = -1;  // a negative colour is not assigned
  assignattributes(festruct, 2, a);
  EXPECT_EQ(column(festruct, 2), (std::vector<int32_t>{40, 12, 40}));
  EXPECT_EQ(perelement(festruct.elemcolor, 3), (std::vector<int32_t>{3, 2, 3}));
  EXPECT_EQ(nextattributeid(festruct, 1), 14);
  EXPECT_EQ(nextattributeid(festruct, 4), 103);
  // A group at the int32 limit leaves no ID above it: the smallest one no element holds.
  festruct.editrow(2)[3] = 2147483647;
  EXPECT_EQ(nextattributeid(festruct, 1), 1);
  festruct.editrow(1)[3] = 1;
  festruct.editrow(3)[3] = 2;
  EXPECT_EQ(nextattributeid(festruct, 1), 3);
  festruct.editrow(2)[3] = 11;

  // A layer outside the range of the structure type is refused and changes nothing.
  strip(1, 2, {12, 4});
  macrostruct.elemselect[1] = macrostruct.elemselect[2] = 1;
  IdAssignment b;
  b.groupon = 1;
  b.groupid = 9;
  b.layeron = 1;
  b.layerid = 100;
  EXPECT_EQ(assignattributes(macrostruct, 1, b), -1);
  EXPECT_EQ(column(macrostruct, 3), (std::vector<int32_t>{12, 4}));
}

TEST_F(IdCommands, AssignmentDialogRecordsAndReplays) {
  strip(2, 4, {12, 3, 3, 5});
  const std::string file = scratch + "/assign.dem";
  startrecording(file);
  runcommand(13, 0, nullptr);
  ASSERT_NE(assignidscmd, nullptr);
  platform::Dialog* d = assignidscmd->dialog.get();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(textof(d, 1053), "0");  // a fresh selection
  settextof(d, 1025, "3");
  click(d, 1867);
  EXPECT_EQ(textof(d, 1053), "2");
  click(d, 1067);  // "Group": proposes the largest group + 1
  EXPECT_EQ(textof(d, 1096), "13");
  EXPECT_EQ(d->control(1108)->check(), 1);
  click(d, 1);
  EXPECT_EQ(textof(d, 1053), "0");
  EXPECT_EQ(column(festruct, 3), (std::vector<int32_t>{12, 13, 13, 5}));
  // Layer 50 on the FE structure: refused, nothing journalled.
  click(d, 1022);
  d->control(1099)->setcheck(1);
  settextof(d, 1100, "50");
  click(d, 1);
  EXPECT_EQ(countmessages("Wrong layer ID"), 1);
  // Layers from the group rank of all elements.
  click(d, 1022);
  click(d, 1111);
  click(d, 1);
  click(d, 2);
  stoprecording();
  const std::string journal = readfile(file);
  EXPECT_NE(journal.find("#ewahldlg $g 3 \n#assignids _1 1 13 0 0 0 0 0 0 1 0 \n#ewahldlg $a \n#ewahldlg $a \n"
                         "#assignids _1 0 13 0 0 0 0 0 50 4 0 \n"),
            std::string::npos)
      << journal;
  const std::vector<int32_t> groups = column(festruct, 3);
  const std::vector<int32_t> layers = perelement(festruct.elemlayer, 4);
  EXPECT_EQ(layers, (std::vector<int32_t>{102, 103, 103, 101}));

  strip(2, 4, {12, 3, 3, 5});
  play(file);
  EXPECT_EQ(column(festruct, 3), groups);
  EXPECT_EQ(perelement(festruct.elemlayer, 4), layers);
  // A bad replayed line: message, failure, nothing changed.
  const int32_t failures = runfailures();
  play(writedemo("bad.dem", "#demovers 60\n#ewahldlg $a \n#assignids _1 1 77 0 0 0 0 1 7 1 0 \n"));
  EXPECT_EQ(column(festruct, 3), groups);
  EXPECT_GT(runfailures(), failures);
}

// Ticking a check box proposes the largest ID + 1 in place of what was typed: the message
// window says which typed ID was replaced, and every Apply says what it assigned to how
// many elements; the journal holds what was applied, and its replay says the same.
TEST_F(IdCommands, AssignmentSaysWhatReplacedATypedId) {
  strip(2, 4);  // mechanical types 11 to 14
  const std::string file = scratch + "/typed.dem";
  startrecording(file);
  runcommand(13, 0, nullptr);
  ASSERT_NE(assignidscmd, nullptr);
  platform::Dialog* d = assignidscmd->dialog.get();
  ASSERT_NE(d, nullptr);
  click(d, 1022);
  settextof(d, 1097, "61");
  click(d, 1027);  // "Mech type" ticked after the ID was typed: the proposal replaces it
  EXPECT_EQ(textof(d, 1097), "15");
  EXPECT_EQ(countmessages("The typed mech type 61 is replaced by 15"), 1) << messagewindowtext();
  click(d, 1);
  EXPECT_EQ(column(festruct, 2), (std::vector<int32_t>{15, 15, 15, 15}));
  EXPECT_EQ(countmessages("4 of the 4 selected elements changed (mech type 15)"), 1) << messagewindowtext();
  // Typed after ticking, the ID is kept; a proposal that replaces no typed ID says nothing.
  click(d, 1022);
  click(d, 1027);
  EXPECT_EQ(textof(d, 1097), "16");
  settextof(d, 1097, "61");
  d->control(1067)->setcheck(1);
  settextof(d, 1096, "7");
  click(d, 1);
  EXPECT_EQ(countmessages("The typed"), 1);
  EXPECT_EQ(column(festruct, 2), (std::vector<int32_t>{61, 61, 61, 61}));
  EXPECT_EQ(countmessages("4 of the 4 selected elements changed (group ID 7, mech type 61)"), 1)
      << messagewindowtext();
  // Nothing selected: said as well.
  click(d, 1111);
  click(d, 1);
  EXPECT_EQ(countmessages("0 of the 0 selected elements changed (layer ID = f(group ID))"), 1)
      << messagewindowtext();
  click(d, 2);
  stoprecording();
  const std::string journal = readfile(file);
  EXPECT_NE(journal.find("#assignids _1 0 0 1 15 0 0 0 0 1 0 \n"), std::string::npos) << journal;
  EXPECT_NE(journal.find("#assignids _1 1 7 1 61 0 0 0 0 1 0 \n"), std::string::npos) << journal;

  const std::vector<int32_t> mech = column(festruct, 2), groups = column(festruct, 3);
  strip(2, 4);
  play(file);
  EXPECT_EQ(column(festruct, 2), mech);
  EXPECT_EQ(column(festruct, 3), groups);
  EXPECT_EQ(countmessages("4 of the 4 selected elements changed (mech type 15)"), 2);
  EXPECT_EQ(countmessages("4 of the 4 selected elements changed (group ID 7, mech type 61)"), 2);
}

// --- Information ------------------------------------------------------------------------------

TEST_F(IdCommands, InformationListings) {
  struct Case {
    std::vector<int32_t> ids;
    Lines ranges;
  };
  const Case cases[] = {{{1, 2, 3, 7, 9, 10}, {"      1       3", "      7       7", "      9      10"}},
                        {{5}, {"      5       5"}},
                        {{4, 1, 2, 3}, {"      1       4"}}};
  for (const Case& c : cases) {
    Lines want = {"Nr-min - Nr-max", "------------------"};
    want.insert(want.end(), c.ranges.begin(), c.ranges.end());
    EXPECT_EQ(idrangelines(c.ids), want);
  }
  std::vector<int32_t> many;
  for (int32_t k = 0; k < 50; ++k) many.push_back(3 * k);
  const Lines capped = idrangelines(many);
  ASSERT_EQ(capped.size(), 2u + 48u + 1u);
  EXPECT_EQ(capped.back(), "etc");

  strip(2, 3, {3, 3, 1});
  EXPECT_EQ(attributecountlines(festruct, 0, 1), (Lines{"  ID number ", " --------------", "      3       2",
                                                        "      1       1"}));
  festruct.elemselect[1] = 1;
  EXPECT_EQ(attributecountlines(festruct, 1, 2), (Lines{"  ID number ", " --------------", "     11       1"}));
  EXPECT_EQ(limitdecimals(0.05f), 5);
  EXPECT_EQ(limitdecimals(2500.0f), 2);
  EXPECT_EQ(limitdecimals(5.0f), 4);
  const float p[3 * 3] = {9, 9, 9, 0, 0, 0, 0.05f, 0.05f, 0.05f};
  const int32_t flags[3] = {0, 1, 1};
  EXPECT_EQ(xyzlimitlines(p, flags, 2)[2], "   0.00000      0.05000");

  const float a[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 2, 0}, back[3] = {-2, 0, 0};
  const float w120[3] = {-0.5f, 0.8660254f, 0};
  EXPECT_FLOAT_EQ(cornerangle(a, x, y), 90.0f);
  EXPECT_NEAR(cornerangle(a, x, w120), 120.0f, 1e-3);
  EXPECT_FLOAT_EQ(cornerangle(a, x, x), 0.0f);
  // Nodes on a line with the first in the middle: a straight angle.
  EXPECT_FLOAT_EQ(cornerangle(a, x, back), 180.0f);
}

TEST_F(IdCommands, InformationDialogRecordsAndReplays) {
  strip(2, 3, {3, 3, 1});
  festruct.nodeids[1] = 40;
  coorsys3points(4, 2, "0 0 0", "1 0 0", "0 1 0", false);
  const std::string file = scratch + "/info.dem";
  startrecording(file);
  runcommand(4, 0, nullptr);
  ASSERT_NE(informationcmd, nullptr);
  platform::Dialog* d = informationcmd->dialog.get();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(textof(d, 1192), "3 Elements  8 Points");
  EXPECT_EQ(textof(d, 1053), "3");
  std::vector<Lines> shown;
  for (int32_t id : {1128, 1082, 1017, 1190, 1244}) {
    click(d, id);
    shown.push_back(informationcmd->lines);
    EXPECT_EQ(d->control(1138)->itemcount(), static_cast<int32_t>(informationcmd->lines.size()));
  }
  EXPECT_EQ(shown[2], (Lines{"Nr-min - Nr-max", "------------------", "      2       8", "     40      40"}));
  EXPECT_EQ(shown[4], (Lines{"  ID type", " ------------------", "     4 cylindrical"}));
  // Only the selected element: its nodes (the selection recorded as a selection dialog
  // records it, since the replay starts by making the FE structure current again).
  festruct.elemselect.assign(festruct.elemselect.size(), 0);
  festruct.elemselect[3] = 1;
  journalselection(0);
  click(d, 1123);
  EXPECT_EQ(textof(d, 1053), "1");
  click(d, 1017);
  EXPECT_EQ(informationcmd->lines, (Lines{"Nr-min - Nr-max", "------------------", "      5       8"}));
  const std::string listing = textwindowedit->text();
  click(d, 1);
  stoprecording();
  const std::string journal = readfile(file);
  EXPECT_NE(journal.find("#information $g _1 1 _2 0 0 \n#information $e _2 0 0 \n#information $k _2 0 0 \n"
                         "#information $x _2 0 0 \n#information $y _2 0 0 \n#ewahldlg $w _1 3  \n"
                         "#information $k _2 1 0 \n"),
            std::string::npos)
      << journal;

  textwindowedit->settext("");
  play(file);
  EXPECT_EQ(textwindowedit->text(), listing);
  for (int32_t n = 1; n <= festruct.nodecount; ++n) EXPECT_EQ(festruct.nodeselect[n], n >= 5 ? 1 : 0) << n;
  // Limits in a system that is not defined: the message, a failure, no listing.
  const int32_t failures = runfailures();
  textwindowedit->settext("");
  play(writedemo("bad.dem", "#demovers 60\n#information $x _2 0 9 \n"));
  EXPECT_EQ(countmessages("Coordinate system 9 is not defined"), 1);
  EXPECT_GT(runfailures(), failures);
  EXPECT_EQ(textwindowedit->text(), "");
  // The plain line of older demo files lists all elements.
  play(writedemo("old.dem", "#demovers 60\n#information $g _1 1 \n"));
  EXPECT_NE(textwindowedit->text().find("      3       2"), std::string::npos);
}

// --- Sort -------------------------------------------------------------------------------------

// A 3 x 2 grid of unit quads of the FE structure, node IDs 100 + number, element IDs 1..6,
// groups 2, 1, 2, 1, 2, 1; every element selected.
void grid() {
  createstruct(6, 8, 12, 2);
  StructureContainer& s = festruct;
  const int32_t first = meshfixtures::addgridnodes(s, 3, 2, 0, 100);
  meshfixtures::addgridquads(s, 3, 2, 0, first, [&s](int32_t e) {
    s.editrow(e)[3] = e % 2 == 1 ? 2 : 1;
    s.elemselect[e] = 1;
  });
  currentstruct = &festruct;
  currentstructtype = kFeStruct;
  plotparams.structtype = 2;
}

// Node IDs by position: (x, y) of the node with each ID, in ID order.
std::vector<std::pair<int32_t, int32_t>> nodeorder() {
  std::vector<std::pair<int32_t, int32_t>> out;
  for (int32_t n = 1; n <= festruct.nodecount; ++n)
    out.push_back({static_cast<int32_t>(festruct.coord(n)[0]), static_cast<int32_t>(festruct.coord(n)[1])});
  return out;
}

TEST_F(IdCommands, RenumberOrders) {
  grid();
  renumber(2, 1, 1, 1, "xyz", 0);
  // Rows along x, rows in order of y; the container is in ID order again.
  std::vector<std::pair<int32_t, int32_t>> rows;
  for (int32_t y = 0; y <= 2; ++y)
    for (int32_t x = 0; x <= 3; ++x) rows.push_back({x, y});
  EXPECT_EQ(nodeorder(), rows);
  for (int32_t n = 1; n <= 12; ++n) EXPECT_EQ(festruct.nodeids[n], n);
  renumber(2, 1, 1, 1, "yx", 0);
  std::vector<std::pair<int32_t, int32_t>> columns;
  for (int32_t x = 0; x <= 3; ++x)
    for (int32_t y = 0; y <= 2; ++y) columns.push_back({x, y});
  EXPECT_EQ(nodeorder(), columns);
  renumber(2, 1, 1, 1, "XYZ", 0);  // not a key: "xyz"
  EXPECT_EQ(nodeorder(), rows);
  // Every element still uses the same points.
  for (int32_t e = 1; e <= 6; ++e) {
    const float* a = festruct.coord(festruct.row(e)[4]);
    const float* c = festruct.coord(festruct.row(e)[6]);
    EXPECT_EQ(c[0] - a[0], 1.0f);
    EXPECT_EQ(c[1] - a[1], 1.0f);
  }

  // Only element 1: its four nodes from 1 collide with the other IDs 1..12: refused.
  for (int32_t e = 2; e <= 6; ++e) festruct.elemselect[e] = 0;
  const std::vector<int32_t> ids(festruct.nodeids.begin(), festruct.nodeids.begin() + 13);
  renumber(2, 1, 1, 1, "xyz", 0);
  EXPECT_EQ(std::vector<int32_t>(festruct.nodeids.begin(), festruct.nodeids.begin() + 13), ids);
  EXPECT_EQ(countmessages("This will get equal IDs"), 1);
  // The node selection is the nodes of the selected element.
  int32_t marked = 0;
  for (int32_t n = 1; n <= 12; ++n) marked += festruct.nodeselect[n] > 0;
  EXPECT_EQ(marked, 4);
  // From 50: only those four change.
  renumber(2, 1, 50, 1, "xyz", 0);
  EXPECT_EQ(festruct.nodeids[festruct.nodecount], 53);

  // Elements by group: group 1 first (old IDs 2, 4, 6), then group 2.
  for (int32_t e = 1; e <= 6; ++e) festruct.elemselect[e] = 1;
  EXPECT_EQ(renumberbyattribute(2, 1, 10, 10), 0);
  EXPECT_EQ(column(festruct, 0), (std::vector<int32_t>{10, 20, 30, 40, 50, 60}));
  EXPECT_EQ(column(festruct, 3), (std::vector<int32_t>{1, 1, 1, 2, 2, 2}));
  EXPECT_EQ(renumberbyattribute(2, 3, 1, 0), 1);  // step 0: all equal, refused
  EXPECT_EQ(column(festruct, 0), (std::vector<int32_t>{10, 20, 30, 40, 50, 60}));
}

// Sorting elements carries every element list of the load tables along, whatever the kind
// of its record (element loads, pressures); lists of node IDs stay as they are.
TEST_F(IdCommands, ElementListsOfTheLoadsFollowTheSort) {
  grid();
  resetloadstate();
  createelemloads(5);
  const auto add = [](int32_t kind, int32_t what, std::vector<int32_t> ids) {
    const int32_t r = ++elemloadtab.count;
    elemloadtab.records[r][0] = 1;
    elemloadtab.records[r][10] = static_cast<int32_t>(ids.size());
    elemloadtab.records[r][11] = kind;
    elemloadtab.records[r][16] = what;
    elemloadtab.idlists[r] = std::move(ids);
  };
  add(0, 0, {2, 5});      // element load by element
  add(2, 0, {1, 2, 6});   // pressure on elements
  add(2, 1, {101, 102});  // pressure given by nodes
  const auto centre = [](int32_t id) {
    for (int32_t e = 1; e <= festruct.elemcount; ++e)
      if (festruct.row(e)[0] == id) {
        const float* a = festruct.coord(festruct.row(e)[4]);
        return std::pair<int32_t, int32_t>{static_cast<int32_t>(a[0]), static_cast<int32_t>(a[1])};
      }
    return std::pair<int32_t, int32_t>{-1, -1};
  };
  std::vector<std::pair<int32_t, int32_t>> before[2];
  for (int32_t r = 1; r <= 2; ++r)
    for (int32_t id : elemloadtab.idlists[r]) before[r - 1].push_back(centre(id));
  // As the sort runs it: the plan, the loads brought in step, the structure.
  Renumbering plan;
  ASSERT_TRUE(planrenumber(2, 2, 10, 10, "yx", 0, plan));
  remaprenumberedloads(plan);
  applyrenumber(plan);
  ASSERT_NE(column(festruct, 0), (std::vector<int32_t>{1, 2, 3, 4, 5, 6})) << "the sort changes no ID";
  for (int32_t r = 1; r <= 2; ++r) {
    std::vector<std::pair<int32_t, int32_t>> after;
    for (int32_t id : elemloadtab.idlists[r]) after.push_back(centre(id));
    EXPECT_EQ(after, before[r - 1]) << "record " << r;
  }
  EXPECT_EQ(elemloadtab.idlists[3], (std::vector<int32_t>{101, 102}));
  resetloadstate();
}

TEST_F(IdCommands, SortDialogRecordsAndReplays) {
  // Renumbering FE elements asks whether external IDs may change (there is no load file
  // to bring in step): the user agrees.
  platform::setheadlessanswer(platform::answeryes);
  grid();
  const std::string file = scratch + "/sort.dem";
  startrecording(file);
  runcommand(44, 0, nullptr);
  ASSERT_NE(sortcmd, nullptr);
  platform::Dialog* d = sortcmd->dialog.get();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(textof(d, 1053), "6");  // opening selects every element
  click(d, 1233);
  settextof(d, 1802, "yx");
  settextof(d, 1236, "100");
  click(d, 1);
  EXPECT_EQ(countmessages("Finished sorting"), 1);
  // Elements by centre: columns along y first; the rows are in ID order again, so the
  // second row (ID 101) is the element at x 0, y 1.
  EXPECT_EQ(column(festruct, 0), (std::vector<int32_t>{100, 101, 102, 103, 104, 105}));
  EXPECT_EQ(festruct.coord(festruct.row(2)[4])[0], 0.0f);
  EXPECT_EQ(festruct.coord(festruct.row(2)[4])[1], 1.0f);
  // Step 0 is refused and changes nothing.
  settextof(d, 1237, "0");
  click(d, 1);
  EXPECT_EQ(countmessages("This will get equal IDs"), 1);
  EXPECT_EQ(column(festruct, 0), (std::vector<int32_t>{100, 101, 102, 103, 104, 105}));
  click(d, 2);
  stoprecording();
  // The refused sorting writes no line: only the one that took effect is replayed.
  const std::string journal = readfile(file);
  EXPECT_EQ(countof(journal, "#sort _1 2 1 0 100 _2 yx _3 0 \n"), 1) << journal;
  EXPECT_EQ(countof(journal, "#sort "), 1) << journal;
  const std::string a = scratch + "/a.fes", b = scratch + "/b.fes";
  ASSERT_EQ(writestructfile(2, a.c_str(), 0, true), FileResult::ok);

  grid();
  const int32_t failures = runfailures();
  play(file);
  EXPECT_EQ(column(festruct, 0), (std::vector<int32_t>{100, 101, 102, 103, 104, 105}));
  EXPECT_EQ(runfailures(), failures);
  ASSERT_EQ(writestructfile(2, b.c_str(), 0, true), FileResult::ok);
  EXPECT_EQ(readfile(a), readfile(b));
  platform::setheadlessanswer(platform::answerno);
}

// "Sort by" is in the line: elements sorted by group ID in a session sort by group ID in a
// replay whose dialog is fresh (Coordinates), to the same file; a line without the choice,
// as older files have it, sorts by what the dialog holds.
TEST_F(IdCommands, SortByGroupReplaysByGroup) {
  platform::setheadlessanswer(platform::answeryes);
  grid();
  const std::string file = scratch + "/sortgroup.dem";
  startrecording(file);
  runcommand(44, 0, nullptr);
  ASSERT_NE(sortcmd, nullptr);
  platform::Dialog* d = sortcmd->dialog.get();
  click(d, 1233);
  click(d, 1454);
  settextof(d, 1236, "10");
  settextof(d, 1237, "10");
  click(d, 1);
  click(d, 2);
  stoprecording();
  const std::vector<int32_t> bygroup{1, 1, 1, 2, 2, 2};
  EXPECT_EQ(column(festruct, 3), bygroup);
  EXPECT_NE(readfile(file).find("#sort _1 2 10 0 10 _2 xyz _3 1 \n"), std::string::npos) << readfile(file);
  const std::string a = scratch + "/a.fes", b = scratch + "/b.fes";
  ASSERT_EQ(writestructfile(2, a.c_str(), 0, true), FileResult::ok);

  grid();
  sortcmd.reset();  // as in a fresh run
  play(file);
  EXPECT_EQ(column(festruct, 3), bygroup);
  ASSERT_EQ(writestructfile(2, b.c_str(), 0, true), FileResult::ok);
  EXPECT_EQ(readfile(a), readfile(b));

  grid();
  sortcmd.reset();
  play(writedemo("old.dem", "#demovers 60\n#sort _1 2 10 0 10 _2 xyz \n"));
  EXPECT_NE(column(festruct, 3), bygroup);
  platform::setheadlessanswer(platform::answerno);
}

// The sort's Increment field marked real in its template, while the command reads it as an
// integer (where "2.5" would pass the gate and be read as 0): the dialog stops the program as
// its class binds the field, before any text is read. Bound as marked, it binds.
TEST_F(IdCommands, SortFieldBoundAgainstItsTemplateMarkStopsAtOnce) {
  std::string json = readfile(std::string(VORNIKA_SOURCE_DIR) + "/resources/dialogs/158.json");
  const std::string marked = R"("number": "int", "name": "Increment")";
  const size_t at = json.find(marked);
  ASSERT_NE(at, std::string::npos);
  const std::string asis = json;
  json.replace(at, marked.size(), R"("number": "real", "name": "Increment")");
  const std::unique_ptr<platform::Dialog> planted = platform::Dialog::createfromjson(json);
  const std::unique_ptr<platform::Dialog> shipped = platform::Dialog::createfromjson(asis);
  ASSERT_NE(planted, nullptr);
  ASSERT_NE(shipped, nullptr);
  CmdSort sort;
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(sort.stepedit = planted->control(1237),
               "template 158 marks field 1237 \\(\"Increment\"\\) as real, but the program reads it as int");
  sort.stepedit = shipped->control(1237);
  EXPECT_EQ(static_cast<platform::Control*>(sort.stepedit), shipped->control(1237));
}

// Only a writer or a reader of the project files notes a file as holding the model: nothing
// else can make the proof a note takes, nor reach the notes to add one.
static_assert(!std::is_constructible_v<FileHolds, int32_t, std::string, uint64_t, bool, int32_t>);
static_assert(!std::is_default_constructible_v<FileHolds>);
static_assert(!std::is_copy_constructible_v<FileHolds>);
static_assert(!std::is_invocable_v<decltype(&noteheldfile), int32_t, const std::string&, uint64_t, bool, int32_t>);
static_assert(std::is_const_v<std::remove_reference_t<decltype(heldfiles.of(2))>>);
static_assert(!std::is_constructible_v<HeldFileNotes::Aside, int32_t, std::vector<HeldFile>>);

// A command that changes the structure without writing it leaves it unsaved: after a sort
// the file saved before no longer holds the structure, and the exit asks to save it.
TEST_F(IdCommands, SortAfterASaveLeavesTheExitAsking) {
  platform::setheadlessanswer(platform::answeryes);
  grid();
  const std::string saved = scratch + "/saved.fes";
  ASSERT_EQ(writestructfile(2, saved.c_str(), 0, true), FileResult::ok);
  EXPECT_FALSE(dataunsaved(2));
  play(writedemo("sortaftersave.dem", "#demovers 60\n#sort _1 2 1 0 100 _2 yx _3 0 \n"));
  EXPECT_EQ(column(festruct, 0), (std::vector<int32_t>{100, 101, 102, 103, 104, 105}));
  EXPECT_TRUE(dataunsaved(2));
  platform::setheadlessanswer(platform::answerno);
  MessageCapture capture;
  exitprogram();
  EXPECT_EQ(capture.count("Save FE structure ?"), 1) << capture.text();
}

}  // namespace
