// Shared fixture of the structure-model tests: every test starts and ends with empty
// containers, the macro structure current, and the model's hooks as the program has them but
// for the structure events, which nothing here draws: a stand-in that ignores them (a test
// that watches them puts its own in).
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>

#include "cpprout/framework/state.h"
#include "cpprout/model/state.h"
#include "support/hookprobe.h"

class ModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetmodelstate();
    standin(modelhooks.structurechanged) = [](StructureEvent, int32_t) {};
    journalstate = JournalState::idle;
  }
  void TearDown() override {
    resetmodelstate();
    journalstate = JournalState::idle;
  }
  // Appends a row (ID, code, entries...) to a container that has room.
  static int32_t addrow(StructureContainer& s, int32_t id, int32_t code,
                        std::initializer_list<int32_t> entries) {
    const int32_t i = ++s.elemcount;
    int32_t* row = s.editrow(i);
    row[0] = id;
    row[1] = code;
    int32_t w = 4;
    for (int32_t v : entries) row[w++] = v;
    return i;
  }
  static void addnode(StructureContainer& s, int32_t id, float x, float y, float z) {
    const int32_t n = ++s.nodecount;
    s.nodeids[n] = id;
    s.editcoord(n)[0] = x;
    s.editcoord(n)[1] = y;
    s.editcoord(n)[2] = z;
  }
};
