// Shared fixture of the postprocessing tests: empty containers, an empty result store and
// scalar-field state at start and end, an empty message window.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "cpprout/framework/messages.h"
#include "cpprout/post/state.h"
#include "model/modelfixture.h"

class PostTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    resetpoststate();
    resetmessages();
  }
  void TearDown() override {
    resetpoststate();
    resetmessages();
    ModelTest::TearDown();
  }
  // A result data set of kind with n values per entry, entries 1..count from values (n per
  // entry in entry order), every entry given.
  static ResultSet& addset(int32_t kind, int32_t n, int32_t count, const std::vector<float>& values,
                           int32_t points = 0) {
    ResultSet set;
    set.kind = kind;
    const PostKind* k = postkind(kind);
    set.vectorflag = k ? k->vectorflag : 0;
    set.elementbased = k ? k->elementbased : 0;
    set.valuecount = n;
    set.points = points;
    set.present.assign(static_cast<size_t>(count) + 1, 1);
    set.present[0] = 0;
    set.values.assign(static_cast<size_t>(count + 1) * n, 0.0f);
    for (size_t i = 0; i < values.size() && n * 1u + i < set.values.size(); ++i)
      set.values[n + i] = values[i];
    poststore.sets.push_back(set);
    return poststore.sets.back();
  }
  static void storefor(const StructureContainer& s) {
    poststore.nodecount = s.nodecount;
    poststore.elemcount = s.elemcount;
  }
  static bool shown(const std::string& text) {
    return messagewindowtext().find(text) != std::string::npos;
  }
};
