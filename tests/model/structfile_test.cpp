// Structure files (".mes", ".fes"): round trips, hand-built byte fixtures, layer filtering,
// coordinate-system merging, appending, old names, the extension rule, and a corpus of
// damaged files that must be refused without any change in memory.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cpprout/editing/loadsave.h"
#include "cpprout/framework/messages.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/state.h"
#include "cpprout/framework/blockio.h"
#include "cpprout/model/coorsys.h"
#include "cpprout/model/heldfiles.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structfile.h"
#include "modelfixture.h"
#include "platform/boxes.h"
#include "support/filebytes.h"
#include "support/meshfixtures.h"
#include "support/messagecapture.h"
#include "support/noboxes.h"

namespace fs = std::filesystem;

namespace {

class StructFile : public ModelTest, protected ScratchFolder {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    resetmessages();
    clearlayers();
    platform::setheadlessanswer(platform::answeryes);
    makefolder("structfile");
  }
  void TearDown() override {
    platform::setheadlessanswer(platform::answerno);
    clearlayers();
    removefolder();
    ModelTest::TearDown();
  }

  // A small FE structure: 4 nodes, a quadrilateral and a line, two layers, two colours.
  static void buildfe() {
    createstruct(10, 8, 10, 2);
    StructureContainer& s = festruct;
    addnode(s, 101, 0, 0, 0);
    addnode(s, 102, 1, 0, 0);
    addnode(s, 103, 1, 1, 0.5f);
    addnode(s, 104, 0, 1, -0.25f);
    addrow(s, 7, 40, {1, 2, 3, 4});
    addrow(s, 9, 20, {-2, 3});
    s.elemlayer[1] = 105;
    s.elemlayer[2] = 106;
    s.elemcolor[1] = 3;
    s.elemcolor[2] = 250;
    s.nodeids[0] = 4242;  // slot 0 goes to the file as it stands
  }
  // Reads bad.fes as the reader and as the load command: the reader refuses it with the
  // result expected and without a box, the command warns. What the command printed.
  std::string refusedread(FileResult expected) {
    const std::string bad = path("bad.fes");
    EXPECT_EQ(printedby([&] { EXPECT_EQ(readstructfile(2, bad.c_str(), 0, 0, 0, 0), expected); }), "");
    return printedby([&] { EXPECT_EQ(loadprojectfile(2, bad.c_str(), 0, 0, 0, 0), expected); });
  }
  static void definesystem(int32_t number, float x) {
    const float pts[12] = {0, 0, 0, x, 0, 0, x + 1, 0, 0, x, 1, 0};
    int32_t status = -1;
    sysfrom3points(pts, number, 1, status);
    ASSERT_EQ(status, 0);
  }
};

// Everything a refused file must leave alone.
struct Snapshot {
  int32_t elemcount, nodecount, rowwidth;
  std::vector<int32_t> rows, ids, layers, colours, subdiv;
  std::vector<float> coords;
  std::vector<int32_t> coorwords;
  std::vector<int32_t> layerids;
  static Snapshot take(const StructureContainer& s) {
    Snapshot n{s.elemcount, s.nodecount, s.rowwidth, s.rowblock, s.nodeids, s.elemlayer,
               s.elemcolor, s.subdivrecords, s.coords, {}, {}};
    for (const CoordSystem& cs : coorsystab.sys) {
      int32_t w[kCoordSystemWords];
      coorsystowords(cs, w);
      n.coorwords.insert(n.coorwords.end(), w, w + kCoordSystemWords);
    }
    for (const LayerEntry& l : layertab) n.layerids.push_back(l.id);
    return n;
  }
  bool operator==(const Snapshot&) const = default;
};

TEST_F(StructFile, FeRoundTripFieldByField) {
  buildfe();
  definesystem(3, 2.0f);
  definesystem(-99, 5.0f);  // temporary: never saved
  definelayer(105, 4, "plate", 1);
  definelayer(106, 5, "beams", 1);
  const Snapshot before = Snapshot::take(festruct);
  ASSERT_EQ(writestructfile(2, path("model.fes").c_str(), 0, true), FileResult::ok);
  EXPECT_NE(fileholding(2, structcontent(2), path("model.fes")), nullptr);
  EXPECT_NE(messagewindowtext().find("Element structure saved in"), std::string::npos);
  EXPECT_EQ(coorsysslot(-99), -1);  // compacted away before writing

  const std::vector<char> bytes = readbytes(path("model.fes"));
  ASSERT_GE(bytes.size(), 48u);
  EXPECT_EQ(wordat(bytes, 0), 4);    // N
  EXPECT_EQ(wordat(bytes, 1), 2);    // E
  EXPECT_EQ(wordat(bytes, 3), 1);    // S
  EXPECT_EQ(wordat(bytes, 5), 2);    // L
  EXPECT_EQ(wordat(bytes, 6), 80);   // 40 L
  EXPECT_EQ(wordat(bytes, 10), 1);
  EXPECT_EQ(wordat(bytes, 11), 2);
  EXPECT_EQ(wordat(bytes, 12), 4242);  // node ID slot 0 written first

  resetmodelstate();
  clearlayers();
  resetmessages();
  ASSERT_EQ(readstructfile(2, path("model").c_str(), 0, 0, 0, 0), FileResult::ok);
  const StructureContainer& s = festruct;
  ASSERT_EQ(s.elemcount, before.elemcount);
  ASSERT_EQ(s.nodecount, before.nodecount);
  const int32_t W = s.rowwidth;
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    for (int32_t w = 0; w < std::min(W, before.rowwidth); ++w)
      EXPECT_EQ(s.row(e)[w], before.rows[static_cast<size_t>(e) * before.rowwidth + w]) << e << "," << w;
    EXPECT_EQ(s.elemlayer[e], before.layers[e]);
    EXPECT_EQ(s.elemcolor[e], before.colours[e]);
    EXPECT_EQ(s.elemselect[e], 1);
  }
  for (int32_t n = 1; n <= s.nodecount; ++n) {
    EXPECT_EQ(s.nodeids[n], before.ids[n]);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(s.coord(n)[k], before.coords[3 * n + k]);
  }
  EXPECT_EQ(s.loaded, 1);
  ASSERT_NE(fileholding(2, structcontent(2), path("model.fes")), nullptr);
  EXPECT_TRUE(fileholding(2, structcontent(2))->loaded);
  ASSERT_GE(coorsysslot(3), 0);
  EXPECT_FLOAT_EQ(coorsystab.sys[coorsysslot(3)].p1[0], 2.0f);
  EXPECT_EQ(layertab[findlayerid(105)].colour, 4);
  EXPECT_STREQ(layertab[findlayerid(106)].name, "beams");
  EXPECT_NE(messagewindowtext().find("Number of elements 2"), std::string::npos);
}

// A hand-built macro file: header, node blocks with slot 0, rows of width 7 (narrower than
// a container row, wide enough for the triangle's slots), layers 5 and 105, and coordinate
// system 3.
std::vector<char> handmadefile(int32_t layerid2 = 105) {
  std::vector<char> b;
  const int32_t header[12] = {3, 1, 7, 1, 0, 2, 80, 0, 0, 0, 1, 2};
  for (int32_t w : header) putword(b, w);
  for (int32_t id : {0, 11, 12, 13}) putword(b, id);
  for (float f : {0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f}) putfloat(b, f);
  for (int32_t w : {0, 0, 0, 0, 0, 0, 0, 21, 30, 0, 0, 1, 2, 3}) putword(b, w);  // rows 0, 1
  for (int32_t w : {0, 5}) putword(b, w);         // element layers
  for (int32_t w : {0, 7}) putword(b, w);         // element colours
  for (int32_t w : {5, layerid2}) putword(b, w);  // layer ids
  for (int32_t w : {2, 3}) putword(b, w);         // layer colours
  std::vector<char> names(80, 0);
  std::memcpy(names.data(), "five", 4);
  std::memcpy(names.data() + 40, "hundredfive", 11);
  b.insert(b.end(), names.begin(), names.end());
  putword(b, 500);
  for (int k = 0; k < 10; ++k) putword(b, 0);
  putword(b, 3);
  putword(b, 1);
  putfloat(b, 0.0f);
  for (float f : {9.f, 0.f, 0.f, 10.f, 0.f, 0.f, 9.f, 1.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f})
    putfloat(b, f);
  for (int k = 0; k < 10; ++k) putword(b, 0);
  return b;
}

TEST_F(StructFile, HandBuiltFixtureAndLayerFiltering) {
  writebytes(path("hand.mes"), handmadefile());
  definesystem(3, 2.0f);  // replaced by the file's system 3
  ASSERT_EQ(readstructfile(1, path("hand.mes").c_str(), 0, 0, 0, 0), FileResult::ok);
  const StructureContainer& m = macrostruct;
  ASSERT_EQ(m.elemcount, 1);
  ASSERT_EQ(m.nodecount, 3);
  EXPECT_EQ(m.row(1)[0], 21);
  EXPECT_EQ(m.row(1)[1], 30);
  EXPECT_EQ(m.row(1)[5], 2);
  EXPECT_EQ(m.row(1)[6], 3);
  EXPECT_EQ(m.row(1)[7], 0);  // the container row is wider than the file's
  EXPECT_EQ(m.elemcolor[1], 7);
  EXPECT_EQ(m.nodeids[2], 12);
  EXPECT_FLOAT_EQ(m.coord(3)[1], 1.0f);
  EXPECT_FLOAT_EQ(coorsystab.sys[coorsysslot(3)].p1[0], 9.0f);
  EXPECT_GE(findlayerid(5), 0);
  EXPECT_EQ(findlayerid(105), -1);  // FE layer ids are not taken from a macro file

  clearlayers();
  writebytes(path("hand.fes"), handmadefile());
  ASSERT_EQ(readstructfile(2, path("hand.fes").c_str(), 0, 0, 0, 0), FileResult::ok);
  EXPECT_EQ(findlayerid(5), -1);
  ASSERT_GE(findlayerid(105), 0);
  EXPECT_STREQ(layertab[findlayerid(105)].name, "hundredfive");
}

TEST_F(StructFile, FullCoordinateTableDropsTheFilesSystem) {
  writebytes(path("hand.mes"), handmadefile());
  for (int32_t k = 0; k < kCoorUserSlots; ++k) coorsystab.sys[k].number = 1000 + k;
  ASSERT_EQ(readstructfile(1, path("hand.mes").c_str(), 0, 0, 0, 0), FileResult::ok);
  EXPECT_EQ(coorsysslot(3), -1);
  EXPECT_EQ(coorsystab.sys[kCoorUserSlots - 1].number, 1000 + kCoorUserSlots - 1);
  EXPECT_NE(messagewindowtext().find("1 coordinate systems of the file dropped"), std::string::npos);
}

TEST_F(StructFile, AppendWithGroupMarksOnlyTheNewElements) {
  buildfe();
  ASSERT_EQ(writestructfile(2, path("part.fes").c_str(), 0, true), FileResult::ok);
  festruct.editrow(1)[3] = 0;
  festruct.editrow(2)[3] = 0;
  ASSERT_EQ(readstructfile(2, path("part.fes").c_str(), 1, 0, 1, 77), FileResult::ok);
  StructureContainer& s = festruct;
  ASSERT_EQ(s.elemcount, 4);
  EXPECT_EQ(s.row(1)[3], 0);
  EXPECT_EQ(s.row(2)[3], 0);
  EXPECT_EQ(s.row(3)[3], 77);
  EXPECT_EQ(s.row(4)[3], 77);
  for (int32_t e = 1; e <= 4; ++e) EXPECT_EQ(s.elemselect[e], 1);
  EXPECT_EQ(fileholding(2, structcontent(2)), nullptr);  // appended: no file holds the whole
}

// A file holding element IDs no element may have (0 and below, from before they were
// refused) is read with its elements numbered anew from 1 in their order, and says so.
TEST_F(StructFile, ElementIdsOutsideTheRangeAreNumberedOnReading) {
  const struct {
    int32_t first, second;
  } cases[] = {{-5, 0}, {-2147483647 - 1, 7}, {3, 2147483647}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    buildfe();
    festruct.editrow(1)[0] = c.first;
    festruct.editrow(2)[0] = c.second;
    ASSERT_EQ(writestructfile(2, path("ids.fes").c_str(), 0, true), FileResult::ok);
    resetmodelstate();
    resetmessages();
    ASSERT_EQ(readstructfile(2, path("ids").c_str(), 0, 0, 0, 0), FileResult::ok);
    ASSERT_EQ(festruct.elemcount, 2);
    EXPECT_EQ(festruct.row(1)[0], 1);
    EXPECT_EQ(festruct.row(2)[0], 2);
    EXPECT_NE(messagewindowtext().find("numbered anew in file order from 1"), std::string::npos) << messagewindowtext();
  }
  // IDs within the range stay as they are, without a word.
  buildfe();
  festruct.editrow(1)[0] = 40;
  festruct.editrow(2)[0] = 9;
  ASSERT_EQ(writestructfile(2, path("ids.fes").c_str(), 0, true), FileResult::ok);
  resetmodelstate();
  resetmessages();
  ASSERT_EQ(readstructfile(2, path("ids").c_str(), 0, 0, 0, 0), FileResult::ok);
  EXPECT_EQ(festruct.row(1)[0], 40);
  EXPECT_EQ(festruct.row(2)[0], 9);
  EXPECT_EQ(messagewindowtext().find("numbered anew"), std::string::npos);
}

TEST_F(StructFile, FeFileWithNodesOnly) {
  createstruct(10, 8, 10, 2);
  addnode(festruct, 1, 1, 2, 3);
  addnode(festruct, 2, 4, 5, 6);
  ASSERT_EQ(writestructfile(2, path("nodes").c_str(), 0, true), FileResult::ok);
  const std::vector<char> bytes = readbytes(path("nodes.fes"));
  EXPECT_EQ(bytes.size(), 4u * (12 + 3 + 9));  // header and the two node blocks only
  resetmodelstate();
  resetmessages();
  ASSERT_EQ(readstructfile(2, path("nodes.fes").c_str(), 0, 0, 0, 0), FileResult::ok);
  EXPECT_EQ(festruct.elemcount, 0);
  EXPECT_EQ(festruct.nodecount, 2);
  EXPECT_FLOAT_EQ(festruct.coord(2)[2], 6.0f);
  EXPECT_EQ(messagewindowtext().find("has been loaded"), std::string::npos);
}

// The reader and the writer never ask: a structure in memory is replaced (the command asks
// first), an existing file is overwritten only when the writer is told to (the command's
// save asks 63539 when it is not). A missing file is said and changes nothing.
TEST_F(StructFile, MissingFilesAndNoQuestions) {
  buildfe();
  ASSERT_EQ(writestructfile(2, path("keep.fes").c_str(), 0, true), FileResult::ok);
  const auto before = fs::last_write_time(path("keep.fes"));
  festruct.editrow(1)[0] = 77;
  const std::string boxes = printedby([&] {
    EXPECT_EQ(readstructfile(2, path("none.fes").c_str(), 0, 0, 0, 0), FileResult::cannotopen);
    EXPECT_EQ(festruct.row(1)[0], 77);
    EXPECT_EQ(readstructfile(2, path("keep.fes").c_str(), 0, 0, 0, 0), FileResult::ok);
    EXPECT_EQ(festruct.row(1)[0], 7);
    EXPECT_EQ(writestructfile(2, path("keep.fes").c_str(), 0, false), FileResult::exists);
  });
  EXPECT_EQ(boxes, "");
  EXPECT_NE(messagewindowtext().find("none.fes"), std::string::npos);
  EXPECT_EQ(fs::last_write_time(path("keep.fes")), before);
  platform::setheadlessanswer(platform::answerno);
  const std::string keep = path("keep.fes");
  // The structure changed since the file was read: the question names the file and what
  // would replace it.
  festruct.editrow(1)[0] = 78;
  const std::string out = printedby([&] {
    EXPECT_EQ(saveprojectfile(2, keep.c_str(), false), FileResult::exists);
  });
  EXPECT_NE(out.find("keep.fes will be replaced by the 2 elements of the FE structure in memory (changed since "
                     "loaded from keep.fes)"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("Overwrite existing file ?"), std::string::npos) << out;
  EXPECT_EQ(fs::last_write_time(path("keep.fes")), before);
  // As it was read again: the file holds it, and is written again without a question.
  festruct.editrow(1)[0] = 7;
  const std::string again = printedby([&] { EXPECT_EQ(saveprojectfile(2, keep.c_str(), false), FileResult::ok); });
  EXPECT_EQ(again.find("Overwrite existing file ?"), std::string::npos) << again;
}

TEST_F(StructFile, ExtensionRuleAndOldNames) {
  struct Case {
    const char* name;
    int32_t type, old;
    const char* file;
  };
  const Case cases[] = {
      {"proj", 1, 0, "proj.mes"},      {"proj.fes", 1, 0, "proj.mes"},
      {"proj.mes", 2, 0, "proj.fes"},  {"a.b/x", 1, 0, "a.b/x.mes"},
      {"d.x/proj.lqd", 3, 0, "d.x/proj.mut"}, {"proj.toolong", 4, 0, "proj.toolong.lqd"},
      {"proj.mes", 1, 1, "proj.me"},   {"proj", 2, 1, "proj.fe"},
      {"proj.mut", 3, 1, "proj.mt"},   {"proj", 4, 1, "proj.lqd"},
      {"dir\\a.b\\x", 2, 0, "dir\\a.b\\x.fes"},
  };
  for (const Case& c : cases) EXPECT_EQ(structfilename(c.name, c.type, c.old), c.file) << c.name;

  // The old two-file format is recognised (both files must exist) but never loaded, and
  // the structure in memory stays.
  buildfe();
  writebytes(path("old.fe"), {'x'});
  EXPECT_EQ(readstructfile(2, path("old").c_str(), 0, 1, 0, 0), FileResult::refused);
  EXPECT_NE(messagewindowtext().find("old.fp"), std::string::npos);
  EXPECT_EQ(festruct.elemcount, 2);
}

// --- Damaged files ----------------------------------------------------------------------------

TEST_F(StructFile, DamagedFilesAreRefusedWithoutChangingMemory) {
  buildfe();
  definelayer(105, 4, "plate", 1);
  ASSERT_EQ(writestructfile(2, path("good.fes").c_str(), 0, true), FileResult::ok);
  const std::vector<char> good = readbytes(path("good.fes"));
  // What is in memory when the damaged files come: another structure, another system 3.
  createstruct(10, 8, 10, 2);
  addnode(festruct, 55, 9, 9, 9);
  addrow(festruct, 5, 1, {1});
  definesystem(3, 7.0f);
  macrostruct = festruct;
  const Snapshot fe = Snapshot::take(festruct);
  const Snapshot macro = Snapshot::take(macrostruct);

  DamagedFiles damaged(good);  // truncated at every word boundary, and the patches below
  damaged.patch("N larger than the file", 0, 1000);
  damaged.patch("E larger than the file", 1, 1 << 30);
  damaged.patch("negative N", 0, -5);
  damaged.patch("negative E", 1, -1);
  damaged.patch("negative width", 2, -8);
  damaged.patch("huge width", 2, 1 << 30);
  damaged.patch("S over 500", 3, 501);
  damaged.patch("negative S", 3, -1);
  damaged.patch("L over 200", 5, 201);
  damaged.patch("name block over 40 L", 6, 81);
  damaged.patch("negative T", 4, -3);
  // First node entry of row 1: after the header, ids (5), coords (15) and row 0 (W words).
  const int32_t W = wordat(good, 2);
  const size_t row1 = 12 + 5 + 15 + static_cast<size_t>(W) + 4;
  damaged.patch("node reference above N", row1, 5);
  damaged.patch("node reference below -N", row1, -5);
  damaged.patch("colour outside the palette", 12 + 5 + 15 + 3 * static_cast<size_t>(W) + 3 + 1, 300);
  for (const auto& [what, bytes] : damaged.corpus) {
    SCOPED_TRACE(what);
    writebytes(path("bad.fes"), bytes);
    const std::string out = refusedread(FileResult::damaged);
    if (bytes.size() >= 48) {
      EXPECT_NE(out.find("Can not read the element file"), std::string::npos) << out;
    }
    EXPECT_TRUE(Snapshot::take(festruct) == fe);
    EXPECT_TRUE(Snapshot::take(macrostruct) == macro);
  }
  // A file of another kind or version is refused with its own box.
  damaged.patch("kind", 10, 2);
  writebytes(path("bad.fes"), damaged.corpus.back().second);
  const std::string out = refusedread(FileResult::wrongkind);
  EXPECT_NE(out.find("File does not containe element data"), std::string::npos) << out;
  EXPECT_NE(out.find("Can not read the element file"), std::string::npos) << out;
  EXPECT_TRUE(Snapshot::take(festruct) == fe);
}

// Rows that the type table does not vouch for are refused as a whole file: an unknown
// code, a type whose slots do not fit the row width, a slot naming no node (INT_MIN too,
// whose absolute value stays negative), and a coordinate that is no number.
TEST_F(StructFile, RowsOutsideTheTypeTableAreRefused) {
  buildfe();
  ASSERT_EQ(writestructfile(2, path("good.fes").c_str(), 0, true), FileResult::ok);
  const std::vector<char> good = readbytes(path("good.fes"));
  const int32_t W = wordat(good, 2);
  ASSERT_EQ(W, 8);
  const size_t row1 = 12 + 5 + 15 + static_cast<size_t>(W);  // first word of row 1
  const Snapshot fe = Snapshot::take(festruct);
  DamagedFiles damaged(good);
  damaged.corpus.clear();
  damaged.patch("type code 999", row1 + 1, 999);
  damaged.patch("type code 86", row1 + 1, 86);
  damaged.patch("type code 0", row1 + 1, 0);
  damaged.patch("hexahedron in 8-word rows", row1 + 1, 80);
  damaged.patch("slot INT_MIN", row1 + 5, INT32_MIN);
  damaged.patch("slot INT_MAX", row1 + 7, INT32_MAX);
  damaged.patch("NaN coordinate", 12 + 5 + 4, 0x7fc00000);
  damaged.patch("infinite coordinate", 12 + 5 + 11, 0x7f800000);
  for (const auto& [what, bytes] : damaged.corpus) {
    SCOPED_TRACE(what);
    writebytes(path("bad.fes"), bytes);
    EXPECT_NE(refusedread(FileResult::damaged).find("Can not read the element file"), std::string::npos);
    EXPECT_TRUE(Snapshot::take(festruct) == fe);
  }
}

// A file of more rows and coordinates than the reader takes at a time: the rule of every
// row and the finite coordinates hold in every piece (the first row, the last of a piece,
// the first of the next, the last), words past the slots are cleared there too, and a file
// cut inside a later piece is damaged.
TEST_F(StructFile, LargeFilesAreCheckedPieceByPiece) {
  // 6400 quadrilaterals in rows of 12 words (1365 rows a piece), 6561 nodes.
  const int32_t k = 80;
  createstruct(k * k + 1, 12, (k + 1) * (k + 1) + 1, 2);
  const int32_t first = meshfixtures::addgridnodes(festruct, k, k, 0);
  meshfixtures::addgridquads(festruct, k, k, 0, first, [](int32_t) {});
  festruct.editrow(1)[1] = 42;  // one eight-node quadrilateral (its mid-side slots empty): rows 12 wide
  ASSERT_EQ(writestructfile(2, path("large.fes").c_str(), 0, true), FileResult::ok);
  const std::vector<char> good = readbytes(path("large.fes"));
  const int32_t N = wordat(good, 0), E = wordat(good, 1), W = wordat(good, 2);
  ASSERT_EQ(W, 12);
  ASSERT_GT(3 * (N + 1), 1 << 14);
  const size_t coords = 12 + static_cast<size_t>(N) + 1;
  const size_t rows = coords + 3 * (static_cast<size_t>(N) + 1);
  auto word = [rows](int32_t e, int32_t w) { return rows + static_cast<size_t>(e) * 12 + static_cast<size_t>(w); };
  const Snapshot fe = Snapshot::take(festruct);
  std::vector<std::pair<std::string, std::vector<char>>> corpus;
  auto patch = [&](const std::string& what, size_t at, int32_t v) {
    corpus.emplace_back(what, good);
    setword(corpus.back().second, at, v);
  };
  for (const int32_t e : {1, 1364, 1365, 2730, E}) {
    patch("node above N in row " + std::to_string(e), word(e, 5), N + 1);
    patch("type code 0 in row " + std::to_string(e), word(e, 1), 0);
  }
  for (const size_t w : {size_t{3}, size_t{16383}, size_t{16384}, 3 * static_cast<size_t>(N) + 2})
    patch("infinite coordinate word " + std::to_string(w), coords + w, 0x7f800000);
  for (const size_t cut : {coords + 17000, word(3000, 0)})
    corpus.emplace_back("cut at " + std::to_string(cut),
                                std::vector<char>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(4 * cut)));
  for (const auto& [what, bytes] : corpus) {
    SCOPED_TRACE(what);
    writebytes(path("bad.fes"), bytes);
    EXPECT_EQ(readstructfile(2, path("bad.fes").c_str(), 0, 0, 0, 0), FileResult::damaged);
    EXPECT_TRUE(Snapshot::take(festruct) == fe);
  }
  // Words past the slots that name no node are cleared in any piece; one that names a node
  // stays.
  std::vector<char> bytes = good;
  setword(bytes, word(1365, 9), N + 1);
  setword(bytes, word(1365, 10), N);
  setword(bytes, word(E, 11), -N - 1);
  writebytes(path("large.fes"), bytes);
  ASSERT_EQ(readstructfile(2, path("large.fes").c_str(), 0, 0, 0, 0), FileResult::ok);
  EXPECT_EQ(festruct.row(1365)[9], 0);
  EXPECT_EQ(festruct.row(1365)[10], N);
  EXPECT_EQ(festruct.row(E)[11], 0);
}

// Words past a type's slots name nothing: one that names no node is cleared on reading,
// so that no later use of the row can reach outside the node arrays.
TEST_F(StructFile, WordsPastTheSlotsNamingNoNodeAreCleared) {
  createstruct(10, 12, 10, 2);
  for (int32_t n = 1; n <= 4; ++n) addnode(festruct, 100 + n, static_cast<float>(n & 1), static_cast<float>(n / 2), 0);
  addrow(festruct, 7, 40, {1, 2, 3, 4});
  festruct.editrow(1)[9] = 3;  // a stale node entry that still names a node stays
  ASSERT_EQ(writestructfile(2, path("wide.fes").c_str(), 0, true), FileResult::ok);
  std::vector<char> bytes = readbytes(path("wide.fes"));
  const int32_t W = wordat(bytes, 2);
  ASSERT_EQ(W, 12);
  const size_t row1 = 12 + 5 + 15 + static_cast<size_t>(W);
  setword(bytes, row1 + 8, INT32_MIN);
  setword(bytes, row1 + 11, 5);
  writebytes(path("wide.fes"), bytes);
  resetmodelstate();
  ASSERT_EQ(readstructfile(2, path("wide.fes").c_str(), 0, 0, 0, 0), FileResult::ok);
  EXPECT_EQ(festruct.row(1)[7], 4);
  EXPECT_EQ(festruct.row(1)[8], 0);
  EXPECT_EQ(festruct.row(1)[9], 3);
  EXPECT_EQ(festruct.row(1)[11], 0);
}

// Counts that size nothing in the file must size nothing in memory: a huge element count
// with row width 0 (the file carries no element blocks then) loads the nodes only.
TEST_F(StructFile, ElementCountWithoutRowWidthAllocatesNothing) {
  std::vector<char> b;
  const int32_t header[12] = {1, INT32_MAX, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2};
  for (int32_t w : header) putword(b, w);
  for (int32_t id : {0, 7}) putword(b, id);
  for (int k = 0; k < 6; ++k) putfloat(b, 1.0f);
  writebytes(path("tiny.fes"), b);
  ASSERT_EQ(readstructfile(2, path("tiny.fes").c_str(), 0, 0, 0, 0), FileResult::ok);
  EXPECT_EQ(festruct.elemcount, 0);
  EXPECT_EQ(festruct.nodecount, 1);
  EXPECT_LT(festruct.elemlayer.size(), 100u);
}

// The temporary file of a save is created anew: a link of its name is removed, never
// followed, and the saved file keeps the permissions of the one it replaces.
TEST_F(StructFile, SaveNeverWritesThroughALinkAndKeepsPermissions) {
  buildfe();
  writebytes(path("victim"), {'k', 'e', 'e', 'p'});
  fs::create_symlink(path("victim"), path("link.fes.part~"));
  writebytes(path("link.fes"), {'o', 'l', 'd'});
  fs::permissions(path("link.fes"), fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_EQ(writestructfile(2, path("link.fes").c_str(), 0, true), FileResult::ok);
  EXPECT_EQ(readbytes(path("victim")), (std::vector<char>{'k', 'e', 'e', 'p'}));
  EXPECT_FALSE(fs::exists(fs::symlink_status(path("link.fes.part~"))));
  EXPECT_EQ(fs::status(path("link.fes")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  resetmodelstate();
  ASSERT_EQ(readstructfile(2, path("link.fes").c_str(), 0, 0, 0, 0), FileResult::ok);
  EXPECT_EQ(festruct.elemcount, 2);
}

TEST_F(StructFile, FailedWriteKeepsThePreviousFileAndTheFlag) {
  buildfe();
  ASSERT_EQ(writestructfile(2, path("keep.fes").c_str(), 0, true), FileResult::ok);
  const std::vector<char> before = readbytes(path("keep.fes"));
  festruct.editcoord(1)[0] = 9.0f;  // changed since: no file holds it
  // A directory where the temporary file would go makes every write fail.
  fs::create_directories(path("keep.fes.part~"));
  const std::string keep = path("keep.fes");
  EXPECT_EQ(printedby([&] {
    EXPECT_EQ(writestructfile(2, keep.c_str(), 0, true), FileResult::cannotwrite);
  }), "");
  const std::string out = printedby([&] {
    EXPECT_EQ(saveprojectfile(2, keep.c_str(), true), FileResult::cannotwrite);
  });
  EXPECT_NE(out.find("Can not write the element file"), std::string::npos) << out;
  EXPECT_EQ(fileholding(2, structcontent(2)), nullptr);
  EXPECT_EQ(readbytes(path("keep.fes")), before);
}

TEST_F(StructFile, NothingWrittenDuringContinuousDemoPlayback) {
  buildfe();
  journalstate = JournalState::continuous;
  currentfile = "/x/demo1";
  EXPECT_EQ(writestructfile(2, path("demo.fes").c_str(), 0, true), FileResult::refused);
  EXPECT_FALSE(fs::exists(path("demo.fes")));
  journalstate = JournalState::idle;
  currentfile.clear();
}

}  // namespace
