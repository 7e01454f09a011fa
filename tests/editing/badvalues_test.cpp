// Values the editing commands must not take, replayed and typed: numbers that are not
// finite, counts beyond what memory and IDs allow, element IDs at the top of the range and
// new elements with no ID left above the largest. Each is refused with a message, noted as
// a failure of the run, and leaves the structure as it was.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "cpprout/editing/tranlate.h"
#include "cpprout/commands/dispatcher.h"
#include "editing/editfixture.h"
#include "support/demohelpers.h"
#include "support/messagecapture.h"

namespace {

class BadValues : public EditFixture {};

TEST_F(BadValues, ReplayedLinesAreRefusedAndChangeNothing) {
  const auto topid = [] { festruct.editrow(2)[0] = kMaxElementId; };
  struct Case {
    const char* name;
    std::string lines;
    const char* message;
    std::function<void()> before;
  };
  const Case cases[] = {
      {"node count of 2000000000", "#defnode $g _1 1 2000000000 0 1 0 _2 1 2 \n", "more than memory", {}},
      {"node count at the int limit", "#defnode $g _1 1 2147483647 0 1 0 _2 1 2 \n", "more than memory", {}},
      {"node counts that add up beyond the limit", "#defnode $g _1 2 1500000000 0 1 0 _2 1 2 3 4 \n",
       "more than memory", {}},
      {"node at nan", "#defnode $e _1 3 8 0 _2 1,nan,3 \n", "not a finite number", {}},
      {"translation by nan", "#ewahldlg $a \n#tranlate _1 2 0 1 2 0 nan 4 1 1 _2  _3  _4 0 0 \n",
       "not a finite number", {}},
      {"thickness inf", "#ewahldlg $a \n#tranlate _1 1 0 1 5 0 0.000000 2 1 1 _2 1,inf _3 0,0,1 _4 0 0 \n",
       "not a finite number", {}},
      {"vector beyond the float range",
       "#ewahldlg $a \n#tranlate _1 2 0 1 5 0 1.000000 2 1 1 _2  _3 0,0,1e39 _4 0 0 \n", "not a finite number", {}},
      {"scale factor nan", "#ewahldlg $a \n#tranlate _1 2 0 1 5 0 0.000000 3 1 1 _2  _3  _4 0 0 _5 nan \n",
       "not a finite number", {}},
      {"mirror plane at nan", "#ewahldlg $a \n#mirroing _1 1 0 0 0 _2 nan 0.000000 0.000000 _3  \n",
       "not a finite number", {}},
      {"smoothing onto z = nan", "#ewahldlg $a \n#smooth _1 3 0 0.000000 _2 nan _3 1 \n", "not a finite number", {}},
      {"smoothing with a distance of -inf", "#ewahldlg $a \n#smooth _1 3 0 -inf _2 1 _3 1 \n",
       "not a finite number", {}},
      {"compression tolerance nan", "#comprim $k _1 nan \n", "not a finite number", {}},
      {"element ID 2147483647", "#defelem _1 2147483647 40 1 3 _2 1,2,5,4 \n", "run up to 2147483646", {}},
      {"copies above the largest ID", "#ewahldlg $a \n#tranlate _1 2 0 1 2 0 2.000000 4 1 1 _2  _3  _4 0 0 \n",
       "No element ID is left", topid},
      {"extension above the largest ID", "#ewahldlg $a \n#tranlate _1 1 0 1 5 0 0.000000 2 1 1 _2 1 _3 0,0,1 _4 0 0 \n",
       "No element ID is left", topid},
      {"mirror images above the largest ID",
       "#ewahldlg $a \n#mirroing _1 1 0 0 0 _2 5.000000 0.000000 0.000000 _3  \n", "No element ID is left", topid},
      {"new node above the largest ID", "#defnode $e _1 3 8 0 _2 1,2,3 \n", "No element ID is left", topid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plate(2, 1);
    if (c.before) c.before();
    const Contents before = contents(festruct);
    clearrunfailures();
    MessageCapture capture;
    play(writedemo("bad.dem", "#demovers 60\n" + c.lines));
    EXPECT_GE(runfailures(), 1) << capture.text();
    EXPECT_GE(capture.count(c.message), 1) << capture.text();
    EXPECT_TRUE(contents(festruct) == before);
  }
}

// The same value typed into a dialog: a message, and nothing changes.
TEST_F(BadValues, TypedValuesAreRefused) {
  plate(2, 1);
  const Contents before = contents(festruct);
  MessageCapture capture;
  runcommand(9, 0, nullptr);
  platform::Dialog* d = tranlatecmd->dialogwindow();
  ASSERT_NE(d, nullptr);
  click(d, 1290);  // translation
  click(d, 1022);
  click(d, 1287);  // x-axis
  settextof(d, 1757, "nan");
  click(d, 1);
  EXPECT_GE(capture.count("not a finite number"), 1) << capture.text();
  EXPECT_TRUE(contents(festruct) == before);
  click(d, 2);
}

}  // namespace
