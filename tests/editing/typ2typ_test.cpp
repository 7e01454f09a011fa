// The element type conversion through its dialog: the type lists, refused pairs, the
// conversion of the selected elements and its journal line replayed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cpprout/commands/dispatcher.h"
#include "cpprout/editing/typ2typ.h"
#include "cpprout/model/structure.h"
#include "editing/editfixture.h"

namespace {

class Typ2typ : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    if (HasFatalFailure()) return;
    plate(2, 1);  // elements 1 (group 1) and 2 (group 2), nodes 1-6
  }
  platform::Dialog* open() {
    runcommand(42, 0, nullptr);
    return typ2typcmd ? typ2typcmd->dialogwindow() : nullptr;
  }
  static std::vector<std::string> items(platform::Control* c) {
    std::vector<std::string> out;
    for (int32_t k = 0; k < c->itemcount(); ++k) out.push_back(c->itemtext(k));
    return out;
  }
};

// The old-type list holds the structure's types in order of appearance; the new-type list,
// filled when it drops down, the row of the old type without it and the splits beyond the
// family base.
TEST_F(Typ2typ, TypeLists) {
  festruct.editrow(2)[1] = 20;
  platform::Dialog* d = open();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(items(d->control(1309)), (std::vector<std::string>{"40", "20"}));
  EXPECT_EQ(textof(d, 1053), "2");  // opening selects all
  settextof(d, 1309, "42");
  d->control(1180)->userdropdown();
  EXPECT_EQ(items(d->control(1180)), (std::vector<std::string>{"40", "43", "46", "47"}));
  settextof(d, 1180, "43");
  settextof(d, 1309, "20");  // no row: the list stays
  d->control(1180)->userdropdown();
  EXPECT_EQ(items(d->control(1180)), (std::vector<std::string>{"40", "43", "46", "47"}));
  EXPECT_EQ(textof(d, 1180), "43");
  settextof(d, 1309, "12");  // outside 20..89: the text goes
  d->control(1180)->userdropdown();
  EXPECT_EQ(textof(d, 1180), " ");
}

// Equal types change nothing and write nothing; pairs without a row or outside it are
// refused with 63387 (42 -> 30 by the conversion, since only 40 -> 30 splits).
TEST_F(Typ2typ, RefusedPairs) {
  startrecording();
  platform::Dialog* d = open();
  struct Case {
    const char* old;
    const char* now;
    const char* message;
  };
  const Case cases[] = {{"40", "40", nullptr},
                        {"20", "30", "Wrong type combination: 20 30"},
                        {"40", "62", "Wrong type combination: 40 62"},
                        {"42", "30", "Wrong type combination: 42 30"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.old) + " -> " + c.now);
    messages.clear();
    settextof(d, 1309, c.old);
    settextof(d, 1180, c.now);
    click(d, 1);
    EXPECT_EQ(countmessages(c.message ? c.message : "Wrong type combination"), c.message ? 1 : 0);
    EXPECT_EQ(festruct.nodecount, 6);
  }
  click(d, 2);
  EXPECT_EQ(stoprecording(), "#demovers 60\n#ewahldlg $a \n");
}

// Apply converts the selected elements only, refills the old types, empties both texts
// and selects all again after its line; the replay converts the same elements.
TEST_F(Typ2typ, ConversionJournalsAndReplays) {
  save(2, "start");
  startrecording();
  platform::Dialog* d = open();
  settextof(d, 1705, "2");
  click(d, 1320);
  EXPECT_EQ(textof(d, 1053), "1");
  settextof(d, 1309, "40");
  settextof(d, 1180, "42");
  click(d, 1);
  EXPECT_EQ(festruct.row(1)[1], 40);
  EXPECT_EQ(festruct.row(2)[1], 42);
  EXPECT_EQ(festruct.nodecount, 10);
  EXPECT_EQ(items(d->control(1309)), (std::vector<std::string>{"40", "42"}));
  EXPECT_EQ(textof(d, 1309), " ");
  EXPECT_EQ(textof(d, 1180), " ");
  EXPECT_EQ(textof(d, 1053), "2");
  click(d, 1);  // emptied fields: 0 to 0, nothing
  click(d, 2);
  EXPECT_EQ(stoprecording(), "#demovers 60\n#ewahldlg $a \n#ewahldlg $g 2 \n#typ2typ _1 42 40 \n#ewahldlg $a \n");
  replayssame(2, "start");
}

// A replayed line gives the new type first: "42 40" turns the selected quadrilaterals into
// 8-node ones whose shared edge has one mid-side node; refused lines change nothing.
TEST_F(Typ2typ, ReplayedLineConvertsTheSelection) {
  const int32_t failures = runfailures();
  play(writedemo("t.dem", "#demovers 60\n#ewahldlg $a \n#typ2typ _1 42 40 \n"));
  EXPECT_EQ(runfailures(), failures);
  ASSERT_EQ(festruct.row(1)[1], 42);
  ASSERT_EQ(festruct.row(2)[1], 42);
  EXPECT_EQ(festruct.nodecount, 6 + 7);
  // Element 1's edge 2-5 (its second edge) is element 2's edge 5-2 (its fourth).
  EXPECT_EQ(festruct.row(1)[9], festruct.row(2)[11]);
  for (int32_t n = 1; n <= festruct.nodecount; ++n) EXPECT_EQ(festruct.nodeids[n], n);
  play(writedemo("bad.dem", "#demovers 60\n#typ2typ _1 42 \n#typ2typ _1 30 42 \n"));
  EXPECT_EQ(runfailures(), failures + 2);
  EXPECT_EQ(festruct.nodecount, 13);
}

}  // namespace
