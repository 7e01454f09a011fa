// The dialog-control helpers on real widgets (offscreen), null tolerance, file dialog.
#include "cpprout/framework/dlghelpers.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "cpprout/framework/hook.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "platform/boxes.h"
#include "platform/loops.h"

using platform::Control;

namespace {

const char* kForm = R"({
  "id": 9002, "caption": "Form",
  "rows": [
    [{"id": 1, "kind": "edit", "number": "real"}, {"id": 2, "kind": "edit", "number": "reals"},
     {"id": 3, "kind": "static", "label": "x"}, {"id": 4, "kind": "edit", "number": "int", "name": "Count"},
     {"id": 5, "kind": "edit", "number": "ints"}, {"id": 6, "kind": "edit"}],
    [{"id": 10, "kind": "check", "label": "a"}, {"id": 11, "kind": "check", "label": "b"}],
    [{"id": 20, "kind": "radio", "label": "r0"}, {"id": 21, "kind": "radio", "label": "r1"},
     {"id": 22, "kind": "radio", "label": "r2"}],
    [{"id": 30, "kind": "list", "multiple": true}, {"id": 31, "kind": "list"}],
    [{"id": 40, "kind": "combo"}, {"id": 41, "kind": "combo", "editable": true}],
    [{"id": 50, "kind": "slider"}, {"id": 60, "kind": "button", "label": "Go"}]
  ]
})";

class DlgHelpers : public ::testing::Test {
 protected:
  void SetUp() override {
    resetframeworkstate();
    setmessagetext("");
    dlg = platform::Dialog::createfromjson(kForm);
    ASSERT_NE(dlg, nullptr);
  }
  void TearDown() override {
    platform::setwaitcursor(false);
    platform::clearqueueddialoganswers();
    resetframeworkstate();
  }
  Control* c(int32_t id) { return dlg->control(id); }
  std::unique_ptr<platform::Dialog> dlg;
};

// A field's number is its whole text: text behind the number, a second number or a value
// beyond the type gives 0 (the gate in front of the buttons refuses such a text first).
TEST_F(DlgHelpers, IntegerAndFloatFieldsReadTheWholeText) {
  struct Case {
    const char* text;
    int32_t i;
    float f;
  } cases[] = {
      {"", 0, 0},         {"abc", 0, 0},       {"12ab", 0, 0},   {"  -7 ", -7, -7},  {"3.75", 0, 3.75f},
      {"1e2", 0, 100},    {"x12", 0, 0},       {"1,5", 0, 0},    {"4294967303", 0, 4294967303.0f},
      // The whole text counts, however long (no digit behind the 29th character is lost).
      {"                             5", 5, 5},
  };
  const IntField integer(c(4));
  const RealField real(c(1));
  for (const Case& k : cases) {
    setctltext(integer, k.text);
    setctltext(real, k.text);
    EXPECT_EQ(getctlint(integer), k.i) << k.text;
    EXPECT_FLOAT_EQ(getctlfloat(real), k.f) << k.text;
  }
  setctlint(c(1), -42);
  EXPECT_EQ(c(1)->text(), "-42");
  writectlint(c(1), 7);
  EXPECT_EQ(c(1)->text(), "7");
  setctlfloat(c(1), 1.5f);
  EXPECT_EQ(c(1)->text(), "1.5");  // trailing blanks cut
  setctlfloat(c(1), 2.0f);
  EXPECT_EQ(c(1)->text(), "2");
}

TEST_F(DlgHelpers, TextsNullTextAndBufferLimits) {
  setctltext(c(6), nullptr);
  EXPECT_EQ(c(6)->text(), " ");
  setctltext(c(6), "hello");
  setctltextifgiven(c(6), nullptr);
  EXPECT_EQ(c(6)->text(), "hello");
  setctltextifgiven(c(6), "world");
  EXPECT_EQ(c(6)->text(), "world");
  char buf[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(getctltext(c(6), buf, sizeof buf), 3);
  EXPECT_STREQ(buf, "wor");
  EXPECT_EQ(getctltext(c(6), nullptr, 10), 0);
  setcaptiontext(dlg.get(), "New caption");
  EXPECT_EQ(dlg->text(), "New caption");
  setcaptiontext(c(60), "Stop");
  EXPECT_EQ(c(60)->text(), "Stop");
  setcaptiontext(c(60), nullptr);
  EXPECT_EQ(c(60)->text(), "Stop");
}

// A field marked as a number is read by the readers of its mark alone, never as a text to
// be scanned by hand: a marked field does not compile with the text readers (nor has it a
// "->" to its control's text), and a marked control taken by its id past the bind step
// stops the program at the text readers, naming the template, the field and its mark.
template <typename F>
concept ReadAsText = requires(F f, char* buf) { getctlstring(f, 30); };
template <typename F>
concept CopiedAsText = requires(F f, char* buf) { getctltext(f, buf, 30); };
template <typename F>
concept TextThroughArrow = requires(F f) { f->text(); };
static_assert(!ReadAsText<RealField> && !ReadAsText<RealListField> && !ReadAsText<IntField> && !ReadAsText<IntListField>);
static_assert(!CopiedAsText<RealField> && !CopiedAsText<IntField>);
static_assert(!TextThroughArrow<RealField> && !TextThroughArrow<IntListField>);
static_assert(ReadAsText<Control*> && CopiedAsText<Control*> && TextThroughArrow<Control*>);

TEST_F(DlgHelpers, AFieldMarkedAsANumberIsNoText) {
  setctltext(c(1), "1.5e3");
  for (const int32_t id : {1, 2, 4, 5}) {
    EXPECT_DEATH(getctlstring(c(id), 30), "template 9002 marks field " + std::to_string(id) + " .* as .*reads it as a text")
        << id;
    char buf[30];
    EXPECT_DEATH(getctltext(c(id), buf, sizeof buf), "reads it as a text") << id;
  }
  // Read by its mark, and as text where no number is marked.
  EXPECT_FLOAT_EQ(getctlfloat(RealField(c(1))), 1500.0f);
  setctltext(c(6), "1.5e3");
  EXPECT_EQ(getctlstring(c(6), 30), "1.5e3");
}

// The model's dialog services: a shortened file name and coordinate-system numbers.
TEST_F(DlgHelpers, FileNamesAndCoordinateSystemFields) {
  EXPECT_EQ(showfilename("", c(3), 20), 0);
  EXPECT_EQ(c(3)->text(), "x");  // an empty name leaves the text
  EXPECT_EQ(showfilename("/a/b.mes", c(3), 20), 4);
  EXPECT_EQ(c(3)->text(), "/a/b");
  EXPECT_EQ(showfilename("/a/b.mes", nullptr, 20), 4);  // a null control is tolerated
  const IntField system(c(4));
  c(4)->settext("  12 ");
  EXPECT_EQ(getcoorsysfield(system), 12);
  for (const char* none : {"12 systems", "none", "99999999999"}) {
    c(4)->settext(none);
    EXPECT_EQ(getcoorsysfield(system), 0) << none;
  }
  EXPECT_EQ(getcoorsysfield(nullptr), 0);
}

TEST_F(DlgHelpers, NumberLists) {
  setctltext(c(5), "1, 2 3,,4");
  int32_t ints[6] = {9, 9, 9, 9, 9, 9};
  EXPECT_EQ(getctlints(IntListField(c(5)), ints, 6), 4);
  EXPECT_EQ(ints[3], 4);
  EXPECT_EQ(ints[4], 0);
  const int32_t out[3] = {5, -6, 70};
  setctlints(c(2), out, 3);
  EXPECT_EQ(c(2)->text(), "5 -6 70 ");

  const float fout[2] = {1.5f, 2.0f};
  setctlfloats(c(2), fout, 2);
  EXPECT_EQ(c(2)->text(), "1.5  2.  ");
  float f[4] = {9, 9, 9, 9};
  EXPECT_EQ(getctlfloats(RealListField(c(2)), f, 4), 2);
  EXPECT_FLOAT_EQ(f[0], 1.5f);
  EXPECT_FLOAT_EQ(f[1], 2.0f);
  EXPECT_EQ(f[2], 0.f);
  EXPECT_EQ(f[3], 0.f);

  // An unreadable token stops the list and is reported in the message window.
  setctltext(c(2), "1.5 x 3");
  EXPECT_EQ(getctlfloats(RealListField(c(2)), f, 4), 1);
  EXPECT_NE(messagewindowtext().find("Inadmissible character"), std::string::npos);
  // ... but not while a demo plays.
  setmessagetext("");
  journalstate = JournalState::continuous;
  EXPECT_EQ(getctlfloats(RealListField(c(2)), f, 4), 1);
  EXPECT_EQ(messagewindowtext().find("Inadmissible character"), std::string::npos);
}

TEST_F(DlgHelpers, ChecksAndRadioGroups) {
  Control* checks[3] = {c(10), nullptr, c(11)};
  setchecks(checks, 3, 1);
  EXPECT_EQ(getbuttoncheck(c(10)) + getctlcheck(c(11)), 2);
  setctlcheck(c(10), 0);
  EXPECT_EQ(getbuttoncheck(c(10)), 0);

  Control* radios[4] = {c(20), c(21), nullptr, c(22)};
  setchecks(radios, 4, 0);
  EXPECT_EQ(getradioindex(radios, 4), 0);  // none checked: 0, as if the first were
  setbuttoncheck(c(20), 1);
  EXPECT_EQ(getradioindex(radios, 4), 0);
  setbuttoncheck(c(20), 0);
  setbuttoncheck(c(22), 1);
  EXPECT_EQ(getradioindex(radios, 4), 3);
  EXPECT_EQ(getradioindex(nullptr, 4), -1);

  enablectls(radios, 4, 0);
  EXPECT_FALSE(c(21)->isenabled());
  enablectl(c(21), 1);
  EXPECT_TRUE(c(21)->isenabled());
  hidewnd(c(60));
  EXPECT_FALSE(c(60)->isvisible());
  showwnd(c(60));
  EXPECT_TRUE(c(60)->isvisible());
}

TEST_F(DlgHelpers, ListsAndCombos) {
  const char* texts[5] = {"one", nullptr, "", "two", "three"};
  fillcombo(c(40), texts, 5);
  ASSERT_EQ(c(40)->itemcount(), 3);  // null and empty texts are skipped
  EXPECT_EQ(c(40)->itemtext(2), "three");
  fillcombo(c(40), texts, 1);
  EXPECT_EQ(c(40)->itemcount(), 1);
  const int32_t numbers[3] = {4, -12, 2000000000};
  fillcombonumbers(c(41), numbers, 3);
  ASSERT_EQ(c(41)->itemcount(), 3);
  EXPECT_EQ(c(41)->itemtext(1), "-12");
  EXPECT_EQ(c(41)->itemtext(2), "2000000000");

  filllist(c(30), texts, 5);
  ASSERT_EQ(c(30)->itemcount(), 3);
  selectallitems(c(30), 1);
  int32_t sel[6] = {7, 7, 7, 7, 7, 7};
  EXPECT_EQ(getlistsel(c(30), sel, 6), 3);
  EXPECT_EQ(sel[0] + sel[1] + sel[2], 3);
  EXPECT_EQ(sel[3], 0);  // beyond the items: zero
  EXPECT_EQ(sel[5], 0);
  const int32_t want[2] = {0, 1};
  setlistsel(c(30), want, 2);
  getlistsel(c(30), sel, 6);
  EXPECT_EQ(sel[0], 0);
  EXPECT_EQ(sel[1], 1);
  EXPECT_EQ(sel[2], 1);  // beyond n: untouched
  selectallitems(c(30), 0);
  EXPECT_EQ(getlistsel(c(30), sel, 2), 2);
  EXPECT_EQ(sel[0] + sel[1], 0);

  setlistitems(c(31), nullptr, 3);  // a null array only empties the list
  EXPECT_EQ(c(31)->itemcount(), 0);
  setlistitems(c(31), texts, 0);
  EXPECT_EQ(c(31)->itemcount(), 0);
}

TEST_F(DlgHelpers, Sliders) {
  const int32_t tics[3] = {0, 90, 180};
  setupslider(c(50), 0, 180, 3, tics, 15, 45);
  EXPECT_EQ(c(50)->minimum(), 0);
  EXPECT_EQ(c(50)->maximum(), 180);
  EXPECT_EQ(c(50)->ticks(), (std::vector<int32_t>{0, 90, 180}));
  EXPECT_EQ(c(50)->pagesize(), 15);
  EXPECT_EQ(getsliderpos(c(50)), 45);
  setsliderpos(c(50), 170);
  EXPECT_EQ(getsliderpos(c(50)), 170);
  setupslider(c(50), 0, 20, 0, nullptr, 2, 10);
  EXPECT_TRUE(c(50)->ticks().empty());
  EXPECT_EQ(getsliderpos(c(50)), 10);
}

TEST_F(DlgHelpers, EveryRoutineToleratesNull) {
  char buf[8] = "keep";
  int32_t ints[2] = {3, 3};
  float floats[2] = {3, 3};
  int32_t rect[4] = {1, 2, 3, 4};
  EXPECT_EQ(setctltext(nullptr, "a"), 0);
  EXPECT_EQ(setctltextifgiven(nullptr, "a"), 0);
  EXPECT_EQ(setcaptiontext(nullptr, "a"), 0);
  EXPECT_EQ(getctltext(nullptr, buf, 8), 0);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(getctlint(nullptr), 0);
  EXPECT_EQ(getctlfloat(nullptr), 0.f);
  EXPECT_EQ(setctlint(nullptr, 1) + writectlint(nullptr, 1) + setctlfloat(nullptr, 1), 0);
  EXPECT_EQ(getctlints(nullptr, ints, 2), 0);
  EXPECT_EQ(getctlfloats(nullptr, floats, 2), 0);
  EXPECT_EQ(setctlints(nullptr, ints, 2) + setctlfloats(nullptr, floats, 2), 0);
  EXPECT_EQ(setbuttoncheck(nullptr, 1) + setctlcheck(nullptr, 1), 0);
  EXPECT_EQ(getbuttoncheck(nullptr) + getctlcheck(nullptr), 0);
  EXPECT_EQ(setchecks(nullptr, 2, 1), 0);
  EXPECT_EQ(enablectl(nullptr, 1) + enablectls(nullptr, 2, 1), 0);
  EXPECT_EQ(showwnd(nullptr) + hidewnd(nullptr), 0);
  const char* texts[1] = {"a"};
  EXPECT_EQ(fillcombo(nullptr, texts, 1) + filllist(nullptr, texts, 1) + setlistitems(nullptr, texts, 1), 0);
  fillcombonumbers(nullptr, ints, 2);
  EXPECT_EQ(selectallitems(nullptr, 1), 0);
  EXPECT_EQ(getlistsel(nullptr, ints, 2), 0);
  EXPECT_EQ(setlistsel(nullptr, ints, 2), 0);
  EXPECT_EQ(setupslider(nullptr, 0, 1, 0, nullptr, 1, 0), 0);
  EXPECT_EQ(getsliderpos(nullptr) + setsliderpos(nullptr, 1), 0);
  readwindowrect(nullptr, rect);
  movewindowto(nullptr, rect);
  EXPECT_EQ(rect[0], 1);
  EXPECT_EQ(modalloop(nullptr) + waitwhilenegative(nullptr), 0);
  // Helpers given a control of another kind do nothing harmful either.
  EXPECT_EQ(getsliderpos(c(1)), 0);
  EXPECT_EQ(getbuttoncheck(c(1)), 0);
  fillcombo(c(1), texts, 1);
  EXPECT_EQ(c(1)->itemcount(), 0);
}

TEST_F(DlgHelpers, WindowRectanglesAndDesktop) {
  dlg->show();
  const int32_t to[4] = {33, 44, 1, 1};
  movewindowto(dlg.get(), to);
  int32_t rect[4] = {};
  readwindowrect(dlg.get(), rect);
  EXPECT_EQ(rect[0], 33);
  EXPECT_EQ(rect[1], 44);
  EXPECT_GT(rect[2], 1);  // the record's size is not applied
  dlg->hide();

  int32_t size[2] = {};
  desktopsize(size);
  int32_t w = 0, h = 0;
  platform::desktopsize(w, h);
  EXPECT_EQ(size[0], w);
  EXPECT_EQ(size[1], h - 30);
  EXPECT_EQ(screensizememo[0], size[0]);
  EXPECT_EQ(screensizememo[1], size[1]);
}

TEST_F(DlgHelpers, WaitCursorRemembersTheCursorOnlyFromTheFirstShow) {
  EXPECT_EQ(waitcursor(0), 0);  // before any waitcursor(1): nothing changes
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(waitcursor(1), 0);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(waitcursor(1), 1);
  EXPECT_EQ(waitcursor(0), 1);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(DlgHelpers, WaitingLoops) {
  int32_t flag = 0;
  platform::starttimer(95, 5, [&flag] {
    platform::killtimer(95);
    flag = 1;
  });
  EXPECT_EQ(modalloop(&flag), 1);
  int32_t state = -1;
  platform::starttimer(96, 5, [&state] {
    platform::killtimer(96);
    state = 2;
  });
  EXPECT_EQ(waitwhilenegative(&state), 2);
  EXPECT_EQ(drainmessages(), 1);
}

TEST(FileDialogFilters, TableRows) {
  using F = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(filedialogfilters(0, 1), (F{{"All Files (*.*)", "*.*"}}));
  EXPECT_EQ(filedialogfilters(0, 0), (F{{"Alle Dateien (*.*)", "*.*"}}));
  EXPECT_EQ(filedialogfilters(20, 1), filedialogfilters(0, 1));
  EXPECT_EQ(filedialogfilters(-1, 0), filedialogfilters(0, 0));
  EXPECT_EQ(filedialogfilters(1, 1),
            (F{{"Elements (*.mes)", "*.mes"}, {"Elements (*.me)", "*.me"}, {"All Files (*.*)", "*.*"}}));
  EXPECT_EQ(filedialogfilters(2, 0),
            (F{{"Elemente (*.fes)", "*.fes"}, {"Elemente (*.fe)", "*.fe"}, {"Alle Dateien (*.*)", "*.*"}}));
  EXPECT_EQ(filedialogfilters(6, 1), (F{{"Plottext (*.btx)", "*.btx"}, {"All Files (*.*)", "*.*"}}));
  EXPECT_EQ(filedialogfilters(11, 0), (F{{"Lasten (*.lqd)", "*.lqd"}, {"Alle Dateien (*.*)", "*.*"}}));
  // Every row ends with the all-files pair of its own language.
  EXPECT_EQ(filedialogfilters(12, 1), (F{{"Reduction (*.red)", "*.red"}, {"All Files (*.*)", "*.*"}}));
  EXPECT_EQ(filedialogfilters(13, 1), (F{{"FE selection set (*.ewf)", "*.ewf"}, {"All Files (*.*)", "*.*"}}));
  EXPECT_EQ(filedialogfilters(14, 1), (F{{"Helpfile (*.chm)", "*.chm"}}));
  EXPECT_EQ(filedialogfilters(17, 0), (F{{"VD-Datei (*.vd)", "*.vd"}}));
  EXPECT_EQ(filedialogfilters(15, 1), (F{{"DLL file (*.so)", "*.so"}}));
  for (int32_t i = 0; i < 18; ++i) {
    const F en = filedialogfilters(i, 1), de = filedialogfilters(i, 0);
    ASSERT_EQ(en.size(), de.size()) << i;
    EXPECT_EQ(en.front().second, de.front().second) << i;
  }
}

TEST_F(DlgHelpers, FileDialogCopiesOrEmptiesTheBuffer) {
  char path[256];
  std::strcpy(path, "previous");
  platform::DialogAnswer cancel;
  cancel.accept = false;
  platform::queuedialoganswer(cancel);
  EXPECT_EQ(filedialog(path, 0, 20), 0);
  EXPECT_STREQ(path, "");
  EXPECT_EQ(platform::lastfilefilters(), filedialogfilters(0, 1));  // index 20: all files

  platform::DialogAnswer ok;
  ok.path = "/data/model.fes";
  platform::queuedialoganswer(ok);
  languageflag = 0;
  EXPECT_EQ(filedialog(path, 1, 2), 15);
  EXPECT_STREQ(path, "/data/model.fes");
  EXPECT_EQ(platform::lastfilefilters(), filedialogfilters(2, 0));

  // A path longer than the buffer is refused, not cut.
  ok.path = std::string(300, 'a');
  platform::queuedialoganswer(ok);
  EXPECT_EQ(filedialog(path, 2, 0), 0);
  EXPECT_STREQ(path, "");
}

}  // namespace

TEST(DlgHelpersText, ShortFileName) {
  struct Case {
    const char* name;
    int32_t width;
    const char* shown;
  } cases[] = {
      // 40 characters, width 20: ".." and the path from the first separator in the last 20.
      {"\\aaaaaaaaa\\bbbbbbbbb\\cccccccc\\dddddd.mes", 20, "..\\cccccccc\\dddddd"},
      {"/aaaaaaaaa/bbbbbbbbb/cccccccc/dddddd.mes", 20, "../cccccccc/dddddd"},
      {"/aaaaaaaaa/bbbbbbbbb/cccccccc/dddddd.mes", -20, "../cccccccc/dddddd.mes"},  // ext kept
      {"/short/x.fes", 20, "/short/x"},
      {"/short/x.longext", 20, "/short/x.longext"},  // not an extension of up to 4 characters
      {"/dir.v2/name", 20, "/dir.v2/name"},          // a point before the last separator
      {"abcdefghijklmnopqrstuvwxyz.mes", 10, "abcdefghijklmnopqrstuvwxyz"},  // no separator
      {"", 20, ""},
  };
  for (const auto& cs : cases) {
    char out[210];
    const int32_t len = shortfilename(cs.name, cs.width, out, sizeof out);
    EXPECT_STREQ(out, cs.shown) << cs.name;
    EXPECT_EQ(len, static_cast<int32_t>(std::strlen(cs.shown)));
  }
  const std::string huge(500, 'x');
  char out[300];
  EXPECT_EQ(shortfilename(huge.c_str(), -1000, out, sizeof out), 199);  // cut to 199
  char tiny[5];
  EXPECT_EQ(shortfilename("/short/x.fes", 20, tiny, sizeof tiny), 4);
  EXPECT_STREQ(tiny, "/sho");
}

// The gate in front of a dialog's buttons: a press of a button that acts reaches the
// command only while every shown and enabled number field holds what its template marks;
// otherwise the field is named with the word at fault and nothing is forwarded.
TEST(NumberFieldGate, RefusesWordsThatAreNoNumbers) {
  const char* form = R"({"id": 9003, "caption": "Gate", "rows": [
    [{"id": 4, "kind": "edit", "number": "real"}, {"id": 5, "kind": "edit"}],
    [{"id": -1, "kind": "static", "label": "Material values:"}, {"id": 1, "kind": "edit", "number": "reals"}],
    [{"id": -1, "kind": "static", "label": "Flags"}, {"id": 2, "kind": "edit", "number": "int"}],
    [{"id": 3, "kind": "combo", "editable": true, "number": "ints", "name": "Load set IDs"}],
    [{"id": 1001, "kind": "button", "label": "Apply"}, {"id": 1274, "kind": "button", "label": "Help"},
     {"id": 1003, "kind": "button", "label": "Cancel"}, {"id": 1002, "kind": "button", "label": "Close"}]]})";
  std::vector<int32_t> pressed;
  platform::DialogCallbacks cb;
  cb.command = [&pressed](int32_t id) { pressed.push_back(id); };
  auto d = platform::Dialog::createfromjson(form, std::move(cb));
  ASSERT_NE(d, nullptr);
  guardnumberfields(*d);
  EXPECT_EQ(d->control(1)->fieldname(), "Material values");
  EXPECT_EQ(d->control(3)->fieldname(), "Load set IDs");
  EXPECT_EQ(d->control(4)->fieldname(), "field 4");
  struct Case {
    int32_t field;
    const char* text;
    const char* said;  // "" when the press goes through
  };
  const Case cases[] = {
      {1, "210000,0.3, 7.85e-9", ""},
      {1, "", ""},
      {1, "210000,abc,0.3,7.85e-9", "Inadmissible character in Material values: \"abc\" is no number"},
      {1, "1,nan", "not a finite number: Material values: nan"},
      {2, "12x", "Inadmissible character in Flags: \"12x\" is no number"},
      {2, "1 2", "Inadmissible character in Flags: \"1 2\" is no number"},
      {2, "2.5", "\"2.5\" is no number"},
      {2, "4294967298", "Value out of range in Flags: 4294967298 lies beyond"},
      {3, "5,abc,-2", "Inadmissible character in Load set IDs: \"abc\" is no number"},
      {4, "90deg", "Inadmissible character in field 4: \"90deg\" is no number"},
      {4, "1e39", "not a finite number"},
      {5, "text 12x", ""},  // a text field is no concern of the gate
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    for (int32_t id = 1; id <= 5; ++id) d->control(id)->settext("");
    d->control(k.field)->settext(k.text);
    setmessagetext("");
    clearrunfailures();
    pressed.clear();
    d->control(1001)->click();
    const bool refused = *k.said != '\0';
    EXPECT_EQ(pressed.empty(), refused);
    EXPECT_EQ(runfailures(), refused ? 1 : 0);
    if (refused) {
      EXPECT_NE(messagewindowtext().find(k.said), std::string::npos) << messagewindowtext();
      // Help, Cancel and Close still reach the command.
      for (const int32_t id : {1274, 1003, 1002}) d->control(id)->click();
      EXPECT_EQ(pressed, (std::vector<int32_t>{1274, 1003, 1002}));
    }
  }
  // A field that is hidden or disabled holds no value the command reads now.
  d->control(2)->settext("12x");
  d->control(2)->hide();
  pressed.clear();
  d->control(1001)->click();
  EXPECT_EQ(pressed, std::vector<int32_t>{1001});
  d->control(2)->show();
  d->control(2)->enable(false);
  d->control(1001)->click();
  EXPECT_EQ(pressed, (std::vector<int32_t>{1001, 1001}));
  clearrunfailures();
}

// A command reads a number field only as the field of its template's mark: a plain control,
// or a field of another mark, does not reach a reader (the build refuses the call).
static_assert(!std::is_convertible_v<platform::Control*, IntField>);
static_assert(!std::is_convertible_v<platform::Control*, RealField>);
static_assert(!std::is_convertible_v<platform::Control*, NumberText>);
static_assert(!std::is_invocable_v<decltype(&getctlint), RealField>);
static_assert(!std::is_invocable_v<decltype(&getctlint), IntListField>);
static_assert(!std::is_invocable_v<decltype(&getctlfloat), IntField>);
static_assert(!std::is_invocable_v<decltype(&getctlfloat), RealListField>);
static_assert(!std::is_invocable_v<decltype(&getctlints), RealListField, int32_t*, int32_t>);
static_assert(!std::is_invocable_v<decltype(&getctlfloats), IntListField, float*, int32_t>);
static_assert(!std::is_invocable_v<decltype(&getcoorsysfield), RealField>);
static_assert(std::is_invocable_v<decltype(&getctlint), IntField>);
static_assert(std::is_invocable_v<decltype(&getctlnumbers), RealListField, int32_t>);

// A control becomes a field of a mark only when its template gives it that mark: a field
// bound as another kind, or a typed field without a mark, stops the program at once with the
// template, the control and both marks; a field only the program fills passes unmarked.
TEST_F(DlgHelpers, AFieldIsBoundOnlyAsTheKindItsTemplateMarks) {
  EXPECT_EQ(static_cast<Control*>(IntField(c(4))), c(4));
  EXPECT_EQ(static_cast<Control*>(RealField(c(1))), c(1));
  EXPECT_EQ(static_cast<Control*>(IntListField(c(5))), c(5));
  EXPECT_EQ(static_cast<Control*>(RealListField(c(2))), c(2));
  EXPECT_EQ(static_cast<Control*>(IntField(c(3))), c(3));    // a static text
  EXPECT_EQ(static_cast<Control*>(IntField(c(40))), c(40));  // a drop-down list
  EXPECT_EQ(static_cast<Control*>(IntField(nullptr)), nullptr);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(IntField{c(1)}, "template 9002 marks field 1 .* as real, but the program reads it as int");
  EXPECT_DEATH(RealField{c(4)}, "template 9002 marks field 4 \\(\"Count\"\\) as int, but the program reads it as real");
  EXPECT_DEATH(IntField{c(5)}, "as ints, but the program reads it as int");
  EXPECT_DEATH(RealField{c(2)}, "as reals, but the program reads it as real");
  EXPECT_DEATH(IntField{c(41)}, "template 9002 marks field 41 .* as no number, but the program reads it as int");
  IntField bound;
  EXPECT_DEATH(bound = c(1), "as real, but the program reads it as int");
}
