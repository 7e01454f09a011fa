// Shared fixture of the exchange tests: a small saved FE structure of every family the
// transfer record carries (quadrilaterals, a triangle, hexahedra, a beam, a point), its
// load tables, a scratch folder, and warnings captured instead of shown.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cpprout/exchange/state.h"
#include "cpprout/framework/messages.h"
#include "cpprout/loads/loadfile.h"
#include "cpprout/loads/loadtables.h"
#include "cpprout/loads/state.h"
#include "cpprout/model/structfile.h"
#include "model/modelfixture.h"
#include "support/filebytes.h"
#include "support/messagecapture.h"

class ExchangeTest : public ModelTest, protected ScratchFolder {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    resetloadstate();
    resetexchangestate();
    resetmessages();
    makefolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Warnings are kept from their boxes as while a demo plays, and collected.
    journalstate = JournalState::stepping;
  }
  void TearDown() override {
    journalstate = JournalState::idle;
    removefolder();
    resetloadstate();
    resetexchangestate();
    ModelTest::TearDown();
  }

  // The FE structure: node IDs 101.. (not their indices) unless plainids.
  //  elements 11-14  quadrilaterals of a 2 x 2 plate at z = 0 (mech 21)
  //  element  15     triangle on the plate's corner (mech 11)
  //  elements 16-17  hexahedra below the plate (mech 60)
  //  element  18     beam from node 1 to node 3, orientation node 7 (mech 111)
  //  element  19     point on node 9 (mech 202)
  //  element  20     a type the record does not carry (41), unless !uncarried
  void buildstructure(bool plainids = false, bool uncarried = true) {
    createstruct(30, 12, 40, 2);
    StructureContainer& s = festruct;
    const int32_t idbase = plainids ? 0 : 100;
    // Plate nodes 1..9 (3 x 3 at z = 0), then 10..15 the bottom layer of the hexahedra.
    for (int32_t j = 0; j < 3; ++j)
      for (int32_t i = 0; i < 3; ++i)
        addnode(s, idbase + 1 + i + 3 * j, static_cast<float>(i), static_cast<float>(j), 0.0f);
    for (int32_t j = 0; j < 2; ++j)
      for (int32_t i = 0; i < 3; ++i)
        addnode(s, idbase + 10 + i + 3 * j, static_cast<float>(i), static_cast<float>(j), -1.0f);
    const int32_t eid = plainids ? 0 : 10;
    auto row = [&](int32_t id, int32_t code, int32_t mech, std::initializer_list<int32_t> nodes) {
      const int32_t e = addrow(s, id, code, {});
      int32_t* r = s.editrow(e);
      r[2] = mech;
      r[3] = 1;
      int32_t w = 4;
      for (int32_t n : nodes) r[w++] = n;
    };
    row(eid + 1, 40, 21, {1, 2, 5, 4});
    row(eid + 2, 40, 21, {2, 3, 6, 5});
    row(eid + 3, 40, 21, {4, 5, 8, 7});
    row(eid + 4, 40, 21, {5, 6, 9, 8});
    row(eid + 5, 30, 11, {3, 6, 5});
    row(eid + 6, 80, 60, {10, 11, 14, 13, 1, 2, 5, 4});
    row(eid + 7, 80, 60, {11, 12, 15, 14, 2, 3, 6, 5});
    row(eid + 8, 20, 111, {1, 3, 7});
    row(eid + 9, 1, 202, {9});
    if (uncarried) row(eid + 10, 41, 21, {1, 2, 5, 4});
  }
  std::string savestructure() {
    const std::string name = path("model.fes");
    EXPECT_EQ(writestructfile(2, name.c_str(), 0, true), FileResult::ok);
    return name;
  }
  std::string saveloads() {
    const std::string name = path("model.lqd");
    EXPECT_EQ(writeloads(name.c_str()), FileResult::ok);
    return name;
  }
  // Adds a restriction of the nodes (IDs) with the digits in system sys.
  static void addrestriction(std::vector<int32_t> ids, int32_t digits, int32_t sys = 0,
                             char type = 'G', int32_t freed = 6) {
    if (restrictiontab.capacity == 0) createrestrictions(10);
    const int32_t r = ++restrictiontab.count;
    Restriction& w = restrictiontab.records[r];
    w[0] = freed;
    w[1] = restrictiontypeword(type);
    w[3] = digits;
    w[4] = sys;
    w[6] = static_cast<int32_t>(ids.size());
    restrictiontab.nodelists[r] = std::move(ids);
  }
  // Adds a node load of type type in set loadset.
  static void addnodeload(std::vector<int32_t> ids, int32_t loadset, int32_t type,
                          std::array<float, 6> values, int32_t sys = 0) {
    if (nodeloadtab.capacity == 0) createnodeloads(10);
    const int32_t r = ++nodeloadtab.count;
    NodeLoad& w = nodeloadtab.records[r];
    w[0] = loadset;
    w[1] = static_cast<int32_t>(ids.size());
    w[2] = sys;
    w[5] = type;
    nodeloadtab.values[r] = values;
    nodeloadtab.nodelists[r] = std::move(ids);
  }
  // Adds an element load of kind with the values; list holds element IDs (node IDs in face
  // mode).
  static int32_t addelemload(std::vector<int32_t> list, int32_t loadset, int32_t kind,
                             std::vector<float> values, bool facemode = false) {
    if (elemloadtab.capacity == 0) createelemloads(10);
    const int32_t r = ++elemloadtab.count;
    ElementLoad& w = elemloadtab.records[r];
    w[0] = loadset;
    w[6] = static_cast<int32_t>(values.size());
    w[9] = 1;
    w[10] = static_cast<int32_t>(list.size());
    w[15] = kind;
    w[16] = facemode ? 1 : 0;
    std::copy(values.begin(), values.end(), elemloadtab.values[r].begin());
    elemloadtab.idlists[r] = std::move(list);
    return r;
  }
  // Adds a cross section (property) with the element IDs and values.
  static void addsection(int32_t id, int32_t material, int32_t type, std::vector<int32_t> elems,
                         std::vector<float> values) {
    if (crosssectiontab.capacity == 0) createsectionvalues(10);
    const int32_t r = ++crosssectiontab.count;
    CrossSection& w = crosssectiontab.records[r];
    w[0] = id;
    w[1] = material;
    w[2] = type;
    w[3] = static_cast<int32_t>(values.size());
    w[6] = static_cast<int32_t>(elems.size());
    crosssectiontab.valuelists[r] = std::move(values);
    crosssectiontab.elemlists[r] = std::move(elems);
  }
  static void addmaterial(int32_t number, int32_t type, std::vector<double> values) {
    for (auto& m : materialtab)
      if (!m) {
        m = std::make_unique<MaterialRecord>();
        m->fill(0.0);
        (*m)[0] = number;
        (*m)[1] = type;
        (*m)[2] = static_cast<double>(values.size());
        std::copy(values.begin(), values.end(), m->begin() + 10);
        return;
      }
  }

  MessageCapture capture;
};
