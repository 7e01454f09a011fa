// The transfer record built from saved files: structure part, ID map and load sections.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "cpprout/exchange/cmdnastran.h"
#include "cpprout/model/idmap.h"
#include "cpprout/exchange/nastranwrite.h"
#include "cpprout/exchange/state.h"
#include "cpprout/exchange/transfer.h"
#include "cpprout/loads/state.h"
#include "exchange/exchangefixture.h"
#include "support/files.h"
#include "support/meshfixtures.h"

namespace {

using TransferTest = ExchangeTest;

TEST(IdMap, ListsAreTranslatedUnlessEveryIdIsItsOwnIndex) {
  const std::vector<int32_t> plain{0, 1, 2, 3, 4, 5};
  struct Case {
    std::vector<int32_t> table, in, out;
  } cases[] = {
      {plain, {3, 0, 99}, {3, 0, -1}},           // 0 fails the identity test
      {plain, {5, 1, 2}, {5, 1, 2}},             // identity: unchanged
      {{0, 10, 30, 20}, {20, 10, 0, 31, -4}, {3, 1, 0, -1, -1}},
      {{0, 16777217, 2, 16777219}, {16777219, 16777217}, {3, 1}},  // beyond float precision
  };
  for (const Case& c : cases) {
    std::vector<int32_t> ids = c.in;
    IdPairCache cache;
    idtoindex(ids.data(), static_cast<int32_t>(ids.size()), c.table.data(),
              static_cast<int32_t>(c.table.size()) - 1, cache);
    EXPECT_EQ(ids, c.out);
  }
  // The cache, once built, serves later lists of the same table.
  const std::vector<int32_t> table{0, 7, 5, 9};
  IdPairCache cache;
  std::vector<int32_t> a{9}, b{5, 7};
  idtoindex(a.data(), 1, table.data(), 3, cache);
  ASSERT_EQ(cache.size(), 3u);
  EXPECT_EQ(cache[0], (IdMapPair{5, 2}));
  idtoindex(b.data(), 2, table.data(), 3, cache);
  EXPECT_EQ(a, (std::vector<int32_t>{3}));
  EXPECT_EQ(b, (std::vector<int32_t>{2, 1}));
  EXPECT_EQ(compareidpairs({1, 9}, {2, 0}), -1);
  EXPECT_EQ(compareidpairs({2, 9}, {2, 0}), 0);
  EXPECT_EQ(compareidpairs({3, 0}, {2, 9}), 1);
}

// Every type code maps to its shape and node count and back; a code the record does not
// carry, also one out of any table's range, gives false and zeros.
TEST(TransferType, CodesMapToShapesAndBack) {
  struct Case {
    int32_t code, shape, nodecount;
  };
  const Case cases[] = {{1, 1, 1},  {20, 2, 5},  {30, 3, 3},  {46, 4, 9}, {70, 5, 4},  {63, 7, 24},
                        {80, 8, 8}, {83, 8, 32}, {0, 0, 0},   {2, 0, 0},  {81, 0, 0},  {84, 0, 0},
                        {127, 0, 0}, {128, 0, 0}, {-80, 0, 0}, {std::numeric_limits<int32_t>::max(), 0, 0},
                        {std::numeric_limits<int32_t>::min(), 0, 0}};
  for (const Case& c : cases) {
    int32_t shape = -1, nodecount = -1;
    EXPECT_EQ(transfertype(c.code, shape, nodecount), c.shape != 0) << c.code;
    EXPECT_EQ(shape, c.shape) << c.code;
    EXPECT_EQ(nodecount, c.nodecount) << c.code;
    if (c.shape != 0) {
      EXPECT_EQ(transfertypecode(c.shape, c.nodecount), c.code);
    }
  }
}

// A compact read keeps the file's rows and node blocks: every element and node it gives, the
// deck written from it and the records it expands into are those of the ordinary read. Once
// a load file is there the load sections need records, and the read expands by itself.
TEST_F(TransferTest, CompactRecordsAreThoseOfTheOrdinaryRead) {
  buildstructure();
  savestructure();
  for (const bool loads : {false, true}) {
    SCOPED_TRACE(loads);
    if (loads) {
      addsection(7, 1, 21, {11, 12}, {0.5});
      addmaterial(1, 1, {2.1e5, 0.3});
      saveloads();
    }
    TransferRecord full, compact;
    ASSERT_EQ(getdata_structure(path("model.fes").c_str(), full, 0), FileResult::ok);
    ASSERT_EQ(getdata_structure(path("model.fes").c_str(), compact, 0, true), FileResult::ok);
    ASSERT_EQ(transferelementcount(compact), full.elements.size());
    EXPECT_EQ(compact.elements.empty(), !loads);
    TransferElement scratch;
    for (size_t e = 0; e < full.elements.size(); ++e)
      EXPECT_EQ(std::memcmp(&transferelement(compact, e, scratch), &full.elements[e], sizeof scratch), 0) << e;
    EXPECT_EQ(compact.elemidsdiffer, full.elemidsdiffer);
    EXPECT_EQ(compact.nodes.empty(), !loads);
    ASSERT_EQ(transfernodecount(compact), full.nodes.size());
    for (size_t k = 0; k < full.nodes.size(); ++k) {
      const TransferNode n = transfernode(compact, k);
      EXPECT_EQ(std::memcmp(&n, &full.nodes[k], sizeof n), 0) << k;
    }
    EXPECT_EQ(compact.nodeidsdiffer, full.nodeidsdiffer);
    // The row of a type the record does not carry (element 20, type 41, mechanical type 21)
    // is noted by both reads, and both decks name it as left out.
    for (const TransferRecord* r : {&full, &compact}) {
      ASSERT_EQ(r->uncarried.size(), 1u);
      EXPECT_EQ(r->uncarried[0].id, 20);
      EXPECT_EQ(r->uncarried[0].typecode, 41);
      EXPECT_EQ(r->uncarried[0].mech, 21);
    }
    const NastranDeck a = nastrandeck(full, "model.fes", 0, 0, 1, 0);
    const NastranDeck b = nastrandeck(compact, "model.fes", 0, 0, 1, 0);
    EXPECT_NE(a.main.find("CHEXA"), std::string::npos);
    EXPECT_EQ(a.main, b.main);
    EXPECT_EQ(a.leftout.ids, std::vector<int32_t>{20});
    EXPECT_EQ(b.leftout.ids, std::vector<int32_t>{20});
    expandtransferrecord(compact);
    ASSERT_EQ(compact.elements.size(), full.elements.size());
    ASSERT_EQ(compact.nodes.size(), full.nodes.size());
    EXPECT_EQ(std::memcmp(compact.nodes.data(), full.nodes.data(), full.nodes.size() * sizeof(TransferNode)), 0);
    EXPECT_EQ(std::memcmp(compact.elements.data(), full.elements.data(), full.elements.size() * sizeof scratch), 0);
  }
}

// A compact read takes the rows from the file a piece at a time: a block of many pieces
// (and a last piece that is cut short) gives the deck of the ordinary read. A file cut
// short after the read leaves the cards it no longer holds unmade: the write fails and the
// deck that was there stays as it was.
TEST_F(TransferTest, RowsTakenFromTheFileInPieces) {
  constexpr int32_t n = 24;  // 13824 hexahedra: rows of several pieces
  createstruct(n * n * n + 1, 12, (n + 1) * (n + 1) * (n + 1) + 1, 2);
  StructureContainer& s = festruct;
  const int32_t first = meshfixtures::addgridnodes(s, n, n, n, 1000);
  meshfixtures::addgridhexas(s, n, n, n, first, [&](int32_t e) {
    s.editrow(e)[0] = e + (e > 12000 ? 5 : 0);  // IDs differ only in the second piece
    s.editrow(e)[2] = 1;
  });
  const std::string name = savestructure();
  TransferRecord full, compact;
  ASSERT_EQ(getdata_structure(name.c_str(), full, 0), FileResult::ok);
  ASSERT_EQ(getdata_structure(name.c_str(), compact, 0, true), FileResult::ok);
  EXPECT_TRUE(full.elemidsdiffer);
  EXPECT_EQ(compact.elemidsdiffer, full.elemidsdiffer);
  const NastranDeck a = nastrandeck(full, "model.fes", 0, 0, 1, 0);
  const NastranDeck b = nastrandeck(compact, "model.fes", 0, 0, 1, 0);
  EXPECT_NE(a.main.find("CHEXA, 13829,"), std::string::npos);
  EXPECT_EQ(a.main, b.main);

  const std::string deck = path("model.dat");
  ASSERT_EQ(writenastran(deck.c_str(), compact, name.c_str(), 0, 0, 1), FileResult::ok);
  const std::string before = readfile(deck);
  EXPECT_NE(before.find("CHEXA, 13829,"), std::string::npos);
  TransferRecord cut;
  ASSERT_EQ(getdata_structure(name.c_str(), cut, 0, true), FileResult::ok);
  std::filesystem::resize_file(name, std::filesystem::file_size(name) / 2);
  EXPECT_EQ(writenastran(deck.c_str(), cut, name.c_str(), 0, 0, 1), FileResult::damaged);
  EXPECT_EQ(readfile(deck), before);
  // The record expanded from a cut file is not the file's either.
  ASSERT_EQ(getdata_structure(name.c_str(), full, 0), FileResult::damaged);
}

TEST_F(TransferTest, StructurePartFollowsTheSavedFile) {
  buildstructure();
  coorsystab.sys[0].number = 4;
  coorsystab.sys[0].kind = 2;
  for (int d = 0; d < 3; ++d) coorsystab.sys[0].p1[d] = 1.0f + d;
  coorsystab.sys[0].e1[0] = 1.0f;
  coorsystab.sys[0].e3[2] = 1.0f;
  coorsystab.sys[1].number = 5;
  coorsystab.sys[1].kind = 4;  // toroidal: not carried
  const std::string name = savestructure();
  // The structure in memory changes after saving: the record follows the file.
  festruct.editcoord(1)[0] = 99.0f;

  TransferRecord rec;
  ASSERT_EQ(getdata_structure(path("model.dat").c_str(), rec, 0), FileResult::ok);
  EXPECT_EQ(rec.nodecount, 15);
  EXPECT_EQ(rec.elemcount, 10);
  ASSERT_EQ(rec.nodes.size(), 15u);
  ASSERT_EQ(rec.elements.size(), 10u);
  EXPECT_TRUE(rec.nodeidsdiffer);
  EXPECT_TRUE(rec.elemidsdiffer);
  EXPECT_EQ(rec.nodes[0].id, 101);
  EXPECT_EQ(rec.nodes[0].xyz[0], 0.0f);
  EXPECT_EQ(rec.nodes[14].xyz[2], -1.0f);
  EXPECT_EQ(rec.nodes[0].freed, 6);
  EXPECT_EQ(rec.nodes[0].type, 'G');

  struct Expect {
    int32_t id, shape, nodecount, mech;
    std::vector<int32_t> nodes;
  } expect[] = {
      {11, 4, 4, 21, {1, 2, 5, 4}},
      {15, 3, 3, 11, {3, 6, 5}},
      {16, 8, 8, 60, {10, 11, 14, 13, 1, 2, 5, 4}},
      {18, 2, 5, 111, {1, 3, 7, 0, 0}},
      {19, 1, 1, 202, {9}},
  };
  for (const Expect& x : expect) {
    const TransferElement& e = rec.elements[static_cast<size_t>(x.id - 11)];
    EXPECT_EQ(e.id, x.id);
    EXPECT_EQ(e.shape, x.shape) << x.id;
    EXPECT_EQ(e.nodecount, x.nodecount) << x.id;
    EXPECT_EQ(e.mech, x.mech) << x.id;
    EXPECT_EQ(e.group, 1);
    EXPECT_EQ(std::vector<int32_t>(e.nodes, e.nodes + x.nodes.size()), x.nodes) << x.id;
    EXPECT_EQ(e.nodes[x.nodes.size()], 0);
  }
  // Type 41 is not carried: an all-zero record that still counts.
  const TransferElement zero{};
  EXPECT_EQ(std::memcmp(&rec.elements[9], &zero, sizeof zero), 0);

  ASSERT_EQ(rec.coorsyscount, 1);
  const TransferCoordSystem& c = rec.coorsystems[0];
  EXPECT_EQ(c.number, 4);
  EXPECT_EQ(c.kind, 2);
  EXPECT_EQ(c.axis[2], 4.0f);   // origin + third axis
  EXPECT_EQ(c.plane[0], 2.0f);  // origin + third + first axis
  EXPECT_EQ(c.plane[2], 4.0f);
  // No load file: the load sections stay empty, the structure part stands.
  EXPECT_EQ(rec.nodeloadcount + rec.elemloadcount + rec.materialcount + rec.propertycount, 0);

  freetransferrecord(rec);
  EXPECT_EQ(rec.elemcount, 0);
  EXPECT_TRUE(rec.nodes.empty());
  (void)name;
}

TEST_F(TransferTest, FailuresLeaveAnEmptyRecord) {
  TransferRecord rec;
  EXPECT_EQ(getdata_structure(path("none.fes").c_str(), rec, 0), FileResult::cannotopen);
  EXPECT_EQ(rec.nodecount, 0);
  // A structure file with nodes but no elements.
  createstruct(10, 8, 10, 2);
  addnode(festruct, 1, 0, 0, 0);
  savestructure();
  EXPECT_EQ(getdata_structure(path("model.fes").c_str(), rec, 0), FileResult::empty);
  EXPECT_TRUE(rec.nodes.empty());
  EXPECT_EQ(getdata_loads(path("model").c_str(), rec, 0), FileResult::cannotopen);
}

TEST_F(TransferTest, RestrictionsMergeIntoTheNodeRecords) {
  buildstructure();
  savestructure();
  addrestriction({101, 102}, 13);
  addrestriction({101}, 236, 0, 'S', 3);  // same system: digit union
  addrestriction({103}, 12, 7);
  addrestriction({103}, 3, 8);            // another system: warning, digits stay
  addrestriction({104}, 123);
  addrestriction({104}, 456, 0);
  addrestriction({105, 999}, 1);          // 999 does not exist
  saveloads();
  TransferRecord rec;
  ASSERT_EQ(getdata_structure(path("model.fes").c_str(), rec, 0), FileResult::ok);
  // The builder only counts what it skipped; the command says it.
  EXPECT_TRUE(capture.hidden().empty()) << capture.text();
  EXPECT_TRUE(rec.loadreport.systemsdiffer);
  EXPECT_EQ(rec.loadreport.missingnodes, 1);
  reporttransferloads(rec.loadreport);
  EXPECT_EQ(rec.nodes[0].dofs, 1236);
  EXPECT_EQ(rec.nodes[0].freed, 3);
  EXPECT_EQ(rec.nodes[0].type, 'S');
  EXPECT_EQ(rec.nodes[1].dofs, 13);
  EXPECT_EQ(rec.nodes[2].dofs, 12);
  EXPECT_EQ(rec.nodes[2].system, 7);
  EXPECT_EQ(rec.nodes[3].dofs, 123456);
  EXPECT_EQ(rec.nodes[4].dofs, 1);
  EXPECT_EQ(rec.nodes[5].dofs, 0);
  EXPECT_EQ(capture.hidden(), (std::vector<std::string>{"Constraints in different coorsystems can not be added !",
                                                       "The nodes of 1 used node ids in the load file do not exist"}));

  // Geometry only: no load sections at all.
  geometryonly = 1;
  ASSERT_EQ(getdata_structure(path("model.fes").c_str(), rec, 0), FileResult::ok);
  EXPECT_EQ(rec.nodes[0].dofs, 0);
}

// A load file the builder cannot use is said (a deck must not go out silently without its
// loads) and leaves no load section; a missing one is no fault.
TEST_F(TransferTest, DamagedLoadFilesAreReportedAndLeaveNoLoads) {
  buildstructure();
  savestructure();
  const std::string damaged = "Load file can not be read";  // the end of message 63410
  struct Case {
    const char* what;
    std::function<void()> make;
  } cases[] = {
      {"node system offset beyond the integer range",
       [] {
         addnodeload({106}, 4, 1, {0, 0, 7, 1, 0, 0});
         nodeloadtab.records[1][3] = std::numeric_limits<int32_t>::max();
       }},
      {"restriction system offset beyond the integer range",
       [] {
         addrestriction({101}, 123);
         restrictiontab.records[1][5] = std::numeric_limits<int32_t>::max() - 50;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    resetloadstate();
    capture.clear();
    c.make();
    saveloads();
    TransferRecord rec;
    ASSERT_EQ(getdata_structure(path("model.fes").c_str(), rec, 0), FileResult::ok);
    EXPECT_EQ(rec.nodeloadcount, 0);
    EXPECT_EQ(rec.nodes[0].dofs, 0);
    EXPECT_EQ(rec.loadreport.result, FileResult::damaged);
    EXPECT_EQ(capture.count(damaged), 0) << capture.text();
    reporttransferloads(rec.loadreport);
    EXPECT_EQ(capture.count(damaged), 1) << capture.text();
  }
  // A truncated load file is damaged too; no load file at all says nothing.
  const std::string lqd = path("model.lqd");
  std::filesystem::resize_file(lqd, std::filesystem::file_size(lqd) - 4);
  capture.clear();
  TransferRecord rec;
  ASSERT_EQ(getdata_structure(path("model.fes").c_str(), rec, 0), FileResult::ok);
  EXPECT_EQ(rec.loadreport.result, FileResult::damaged);
  reporttransferloads(rec.loadreport);
  EXPECT_EQ(capture.count(damaged), 1) << capture.text();
  std::filesystem::remove(lqd);
  capture.clear();
  ASSERT_EQ(getdata_structure(path("model.fes").c_str(), rec, 0), FileResult::ok);
  EXPECT_EQ(rec.loadreport.result, FileResult::cannotopen);
  reporttransferloads(rec.loadreport);
  EXPECT_TRUE(capture.lines().empty()) << capture.text();
}

TEST_F(TransferTest, NodeLoadsConvertedForcesMaterialsAndProperties) {
  buildstructure();
  savestructure();
  addnodeload({102, 105}, 3, 0, {1, 2, 3, 0.5f, 0, 0});
  addnodeload({106}, 4, 1, {0, 0, 7, 1, 0, 0}, 2);
  nodeloadtab.records[2][3] = 10;  // per-node system: node ID + 10
  const int32_t r = addelemload({11}, 3, 5, {1.0f});
  elemloadtab.records[r][11] = 1;  // converted into node forces
  elemloadtab.forcelists[r] = {{101.0f, {1, 0, 0}}, {555.0f, {0, 1, 0}}};
  elemloadtab.records[r][12] = 2;
  addelemload({12}, 3, 5, {1.0f});
  addmaterial(1, 1, {2.1e5, 0, 0.3});
  addmaterial(7, 8, std::vector<double>(100, 1.0));
  addsection(5, 1, 1021, {11, 12, 13, 14}, {2.0f});
  addsection(3, 1, 111, {18, 77}, {});
  addsection(6, 1, 1110, {18}, std::vector<float>(60, 4.0f));
  saveloads();

  TransferRecord rec;
  ASSERT_EQ(getdata_structure(path("model.fes").c_str(), rec, 0), FileResult::ok);
  ASSERT_EQ(rec.nodeloadcount, 4);
  EXPECT_EQ(rec.nodeloads[0].node, 102);
  EXPECT_EQ(rec.nodeloads[0].loadset, 3);
  EXPECT_EQ(rec.nodeloads[0].scale, 0.5f);
  EXPECT_EQ(rec.nodeloads[1].node, 105);
  EXPECT_EQ(rec.nodeloads[2].system, 116);
  EXPECT_EQ(rec.nodeloads[2].type, 1);
  EXPECT_EQ(rec.nodeloads[3].node, 101);  // the converted force; node 555 is missing
  EXPECT_EQ(rec.nodeloads[3].scale, 1.0f);
  EXPECT_EQ(rec.nodeloads[3].type, 0);
  EXPECT_EQ(rec.nodeloads[3].comp[0], 1.0f);
  EXPECT_EQ(rec.elemloadcount, 1);  // kind 5 kept outside NASTRAN mode
  ASSERT_EQ(rec.materialcount, 2);
  EXPECT_EQ(rec.materials[0].number, 1);
  EXPECT_EQ(rec.materials[0].values[0], 2.1e5);
  EXPECT_EQ(rec.materials[0].values[2], 0.3);
  EXPECT_EQ(rec.materials[1].values[99], 1.0);
  EXPECT_EQ(rec.materials[1].values[100], 0.0);
  ASSERT_EQ(rec.propertycount, 3);
  EXPECT_EQ(rec.properties[2].valuecount, 50);
  EXPECT_EQ(rec.elements[0].property, 5);
  // Outside NASTRAN mode a cross-section type writes the property slot too; a later
  // property overwrites it.
  EXPECT_EQ(rec.elements[7].property, 6);
  EXPECT_EQ(rec.elements[7].section, 0);
  EXPECT_TRUE(capture.hidden().empty()) << capture.text();
  reporttransferloads(rec.loadreport);
  EXPECT_EQ(capture.hidden(), (std::vector<std::string>{"The nodes of 1 used node ids in the load file do not exist",
                                                       "The elements of 1 used element ids in the load file do not exist"}));

  nastranmode = 1;
  ASSERT_EQ(getdata_structure(path("model.fes").c_str(), rec, 0), FileResult::ok);
  EXPECT_EQ(rec.elements[7].property, 6);
  EXPECT_EQ(rec.elements[7].section, 3);
  EXPECT_EQ(rec.elemloadcount, 0);  // kind 5 is not a NASTRAN load
}

TEST_F(TransferTest, LocalNodeLoadsTurnGlobalWithTheTransformFlag) {
  buildstructure(true);
  CoordSystem& cs = coorsystab.sys[0];
  cs.number = 2;
  cs.kind = 1;
  // x' = global y, y' = -global x, z' = z.
  const float e1[3] = {0, 1, 0}, e2[3] = {-1, 0, 0}, e3[3] = {0, 0, 1};
  for (int d = 0; d < 3; ++d) cs.e1[d] = e1[d], cs.e2[d] = e2[d], cs.e3[d] = e3[d];
  cs.p2[1] = 1.0f;
  cs.p3[0] = -1.0f;
  savestructure();
  addnodeload({2}, 1, 0, {5, 0, 0, 1, 0, 0}, 2);
  saveloads();
  TransferRecord rec;
  ASSERT_EQ(getdata_structure(path("model.fes").c_str(), rec, 0), FileResult::ok);
  EXPECT_EQ(rec.nodeloads[0].system, 2);
  EXPECT_EQ(rec.nodeloads[0].comp[0], 5.0f);
  ASSERT_EQ(getdata_structure(path("model.fes").c_str(), rec, 1), FileResult::ok);
  EXPECT_EQ(rec.nodeloads[0].system, 0);
  EXPECT_NEAR(rec.nodeloads[0].comp[0], 0.0f, 1e-5f);
  EXPECT_NEAR(rec.nodeloads[0].comp[1], 5.0f, 1e-5f);
}

TEST_F(TransferTest, ElementLoadsInNastranForm) {
  buildstructure(true);
  savestructure();
  // Pressure on the plate by elements, and face mode on the top face of hexahedron 6.
  addelemload({1, 3}, 1, 10, {2.5f, 9, 9});
  addelemload({1, 2, 4, 5}, 2, 10, {1.0f}, true);  // nodes of plate quad 1 = hexa 6 top face
  addelemload({10, 11, 14, 13, 1, 2, 5, 4}, 3, 14, {4.0f}, true);  // all of hexa 6
  std::vector<int32_t> many;
  for (int32_t k = 0; k < 65; ++k) many.push_back(1 + k % 4);
  addelemload(many, 4, 12, {7.0f, 8.0f});
  addelemload({8}, 5, 11, {1, 2, 3, 4, 5, 6, 7});
  addelemload({1}, 6, 3, {1.0f});  // not a NASTRAN kind
  saveloads();
  nastranmode = 1;
  TransferRecord rec;
  ASSERT_EQ(getdata_structure(path("model.fes").c_str(), rec, 0), FileResult::ok);
  std::vector<const TransferElemLoad*> byset[7];
  for (const TransferElemLoad& l : rec.elemloads) byset[l.loadset].push_back(&l);
  // PLOAD: value 0 kept, the node indices in values 1 to 4.
  ASSERT_EQ(byset[1].size(), 2u);
  EXPECT_EQ(byset[1][0]->element, 1);
  EXPECT_EQ(byset[1][0]->choice, 1);
  EXPECT_EQ(byset[1][0]->values[0], 2.5f);
  EXPECT_EQ(byset[1][0]->values[1], 1.0f);
  EXPECT_EQ(byset[1][0]->values[4], 4.0f);
  EXPECT_EQ(byset[1][1]->values[3], 8.0f);
  EXPECT_EQ(byset[1][1]->values[5], 0.0f);
  // Face mode: the quadrilateral and the hexahedron's face 6 (5, 6, 7, 8 local).
  ASSERT_EQ(byset[2].size(), 2u);
  EXPECT_EQ(byset[2][0]->element, 1);
  EXPECT_EQ(byset[2][0]->face, 0);
  EXPECT_EQ(byset[2][1]->element, 6);
  EXPECT_EQ(byset[2][1]->face, 6);
  // All eight nodes of a hexahedron: six faces, numbered 1 to 6; PLOAD4 takes the first
  // and the third node of each face.
  std::vector<int32_t> faces;
  for (const TransferElemLoad* l : byset[3])
    if (l->element == 6) faces.push_back(l->face);
  EXPECT_EQ(faces, (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
  const TransferElemLoad* top = nullptr;
  for (const TransferElemLoad* l : byset[3])
    if (l->element == 6 && l->face == 6) top = l;
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->values[4], 1.0f);  // face (5,6,7,8) -> nodes 1 and 5
  EXPECT_EQ(top->values[5], 5.0f);
  // The plate quadrilateral on that face and the neighbour's side face are loaded too.
  EXPECT_EQ(byset[3].size(), 8u);
  // Kind 12 on 65 elements: 30, 30 and 5 elements per record, element 0, no value count.
  ASSERT_EQ(byset[4].size(), 3u);
  EXPECT_EQ(byset[4][0]->element, 0);
  EXPECT_EQ(byset[4][0]->valuecount, 0);
  EXPECT_EQ(byset[4][0]->values[0], 7.0f);
  EXPECT_EQ(byset[4][0]->values[1], 1.0f);
  EXPECT_EQ(byset[4][0]->values[30], 2.0f);
  EXPECT_EQ(byset[4][2]->values[5], 1.0f);
  EXPECT_EQ(byset[4][2]->values[6], 0.0f);
  // Kind 11: six load values, then the element indices.
  ASSERT_EQ(byset[5].size(), 1u);
  EXPECT_EQ(byset[5][0]->values[5], 6.0f);
  EXPECT_EQ(byset[5][0]->values[6], 8.0f);
  EXPECT_TRUE(byset[6].empty());
}

}  // namespace
