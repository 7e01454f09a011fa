// Elements the model holds though corners of theirs share a node (a quadrilateral with two
// neighbouring corners on one node is the triangle it is; a hexahedron collapsed to a wedge
// or a pyramid), read back as they were written by every writer of the program; outside
// decks with such elements kept alike; and the IDs a reading gives to elements that repeat
// one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cpprout/exchange/asciipair.h"
#include "cpprout/exchange/nastranread.h"
#include "cpprout/exchange/nastranwrite.h"
#include "cpprout/exchange/patranread.h"
#include "cpprout/exchange/patranwrite.h"
#include "exchangefixture.h"
#include "meshreadfixture.h"

namespace {

// ID, type and node IDs of every element (what each of the formats carries).
std::vector<std::vector<int32_t>> elementsbyids(const StructureContainer& s) {
  std::vector<std::vector<int32_t>> out;
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    std::vector<int32_t> v = elementbyids(s, e);
    v.erase(v.begin() + 2, v.begin() + 4);  // mechanical type and group
    out.push_back(v);
  }
  return out;
}

class HeldElements : public ExchangeTest {
 protected:
  // Nodes 101..109 on the unit cube and one beside it; the elements with shared corners
  // and a sound quadrilateral among them.
  void buildheld() {
    createstruct(10, 12, 20, 2);
    StructureContainer& s = festruct;
    const float xyz[9][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1},
                             {1, 0, 1}, {1, 1, 1}, {0, 1, 1}, {2, 0, 0}};
    for (int32_t n = 0; n < 9; ++n) addnode(s, 101 + n, xyz[n][0], xyz[n][1], xyz[n][2]);
    const auto row = [&s](int32_t id, int32_t code, std::initializer_list<int32_t> nodes) {
      const int32_t e = addrow(s, id, code, nodes);
      s.editrow(e)[2] = code == 80 ? 60 : 11;
      s.editrow(e)[3] = 1;
      s.elemselect[e] = 1;
    };
    row(11, 40, {2, 9, 3, 3});                // corners 3 and 4 on one node: the triangle 2 9 3
    row(12, 40, {1, 1, 2, 3});                // corners 1 and 2 on one node
    row(13, 40, {1, 2, 3, 4});                // a sound square
    row(14, 80, {1, 2, 3, 3, 5, 6, 7, 7});    // a hexahedron collapsed to a wedge
    row(15, 80, {1, 2, 3, 4, 5, 5, 5, 5});    // one collapsed to a pyramid
  }
  TransferRecord savedrecord() {
    const std::string fes = savestructure();
    TransferRecord rec;
    EXPECT_EQ(getdata_structure(fes.c_str(), rec, 0), FileResult::ok);
    return rec;
  }
};

// Every writer followed by its own reader gives the elements back as they were, none left
// out and nothing said of them.
TEST_F(HeldElements, EveryWriterAndItsReaderKeepThem) {
  buildheld();
  const std::vector<std::vector<int32_t>> want = elementsbyids(festruct);
  const auto check = [&want](const char* what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(elementsbyids(festruct), want);
    EXPECT_EQ(messagewindowtext().find("left out"), std::string::npos) << messagewindowtext();
  };
  {
    const TransferRecord rec = savedrecord();
    ASSERT_EQ(writenastran(path("deck.dat").c_str(), rec, "model.fes", 1, 0, 0), FileResult::ok);
    resetmodelstate();
    resetmessages();
    currentstructtype = kFeStruct;
    currentstruct = &festruct;
    ASSERT_EQ(readnastran(path("deck.dat")), FileResult::ok);
    check("NASTRAN");
  }
  {
    buildheld();
    const TransferRecord rec = savedrecord();
    const std::time_t noon = 1765713903;
    ASSERT_EQ(writepatran(path("model.pat"), rec, "model.fes", 1, 0, &noon), FileResult::ok);
    resetmodelstate();
    resetmessages();
    ASSERT_EQ(readpatran(path("model.pat")), FileResult::ok);
    check("PATRAN");
  }
  {
    buildheld();
    std::string written, failed;
    ElementKinds leftout;
    ASSERT_EQ(ascii_write(path("pair.efe"), 2, written, failed, leftout), FileResult::ok);
    resetmodelstate();
    resetmessages();
    AsciiReadReport r;
    ReadMesh mesh;
    ASSERT_EQ(readfilepair(path("pair"), mesh, r), FileResult::ok);
    settleisolatednodes(mesh, true);
    SettleReport settled;
    appendasciimesh(std::move(mesh), AsciiAppend{.target = 2}, settled);
    EXPECT_EQ(settled.elementsleftout(), 0);
    check("ASCII pair");
  }
  {
    buildheld();
    savestructure();
    resetmodelstate();
    resetmessages();
    ASSERT_EQ(readstructfile(2, path("model.fes").c_str(), 0, 0, 0, 0), FileResult::ok);
    check("structure file");
  }
}

using OutsideDecks = MeshReadTest;

// Outside decks: a CQUAD4 with two neighbouring corners on one grid point and a CHEXA
// collapsed to a wedge (corners 3 = 4, 7 = 8) are kept as the pyramid always was; a CQUAD4
// whose opposite corners are one grid point is left out, crossing itself.
TEST_F(OutsideDecks, ElementsWithSharedCornersAreKept) {
  const std::string grids =
      "GRID,1,,0.,0.,0.\nGRID,2,,1.,0.,0.\nGRID,3,,1.,1.,0.\nGRID,4,,0.,1.,0.\n"
      "GRID,5,,0.,0.,1.\nGRID,6,,1.,0.,1.\nGRID,7,,1.,1.,1.\nGRID,8,,0.,1.,1.\n";
  const std::string deck = grids +
                           "CQUAD4,1,1,2,5,6,6\nCHEXA,2,1,1,2,3,3,5,6\n,7,7\nCHEXA,3,1,1,2,3,4,5,5\n,5,5\n"
                           "CQUAD4,4,1,1,2,1,3\n";
  ASSERT_EQ(readnastran(writefile("d.dat", deck)), FileResult::ok);
  const StructureContainer& s = *currentstruct;
  ASSERT_EQ(s.elemcount, 3) << messagewindowtext();
  EXPECT_EQ(element(s, 1), (std::vector<int32_t>{1, 40, 11, 0, 2, 5, 6, 6}));
  EXPECT_EQ(element(s, 2), (std::vector<int32_t>{2, 80, 60, 0, 1, 2, 3, 3, 5, 6, 7, 7}));
  EXPECT_EQ(element(s, 3), (std::vector<int32_t>{3, 80, 60, 0, 1, 2, 3, 4, 5, 5, 5, 5}));
  EXPECT_NE(messagewindowtext().find("1 have an outline that crosses or touches itself (first: CQUAD4 4)"),
            std::string::npos)
      << messagewindowtext();
}

// A repeated element ID gets an ID above every ID the deck names, that of an element left
// out among them: the second 5 becomes 7, not the 6 of the flat triangle (a result record
// for element 6 finds no element).
TEST_F(OutsideDecks, RepeatedIdsGoAboveTheIdsOfElementsLeftOut) {
  const std::string deck = "GRID,1,,0.,0.,0.\nGRID,2,,1.,0.,0.\nGRID,3,,1.,1.,0.\nGRID,4,,0.,1.,0.\nGRID,5,,2.,0.,0.\n"
                           "CQUAD4,5,1,1,2,3,4\nCQUAD4,5,1,1,2,3,4\nCTRIA3,6,1,1,2,5\n";
  ASSERT_EQ(readnastran(writefile("r.dat", deck)), FileResult::ok);
  const StructureContainer& s = *currentstruct;
  ASSERT_EQ(s.elemcount, 2);
  EXPECT_EQ(s.row(1)[0], 5);
  EXPECT_EQ(s.row(2)[0], 7);
  EXPECT_NE(messagewindowtext().find("they were given new IDs from 7 on"), std::string::npos) << messagewindowtext();
}

}  // namespace
