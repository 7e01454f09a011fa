// Dialogs built from templates, their controls and notifications, property sheets.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialogs.h"

using platform::Control;
using platform::ControlKind;
using platform::Dialog;

namespace {

const char* kAllKinds = R"({
  "id": 9001, "caption": "All kinds", "sizable": true,
  "rows": [
    [{"id": 10, "kind": "static", "label": "Name"}, {"id": 11, "kind": "edit", "label": "start"}],
    [{"id": 12, "kind": "edit", "multiline": true, "readonly": true, "vscroll": true}],
    [{"id": 20, "kind": "button", "label": "Apply", "default": true}, {"id": 21, "kind": "check", "label": "Show IDs"}],
    {"id": 30, "kind": "group", "label": "Style", "rows": [
      [{"id": 31, "kind": "radio", "label": "Lines"}, {"id": 32, "kind": "radio", "label": "Faces"}],
      [{"id": 33, "kind": "radio", "label": "Other", "group": "b"}]
    ]},
    [{"id": 40, "kind": "list", "multiple": true, "items": ["a", "b", "c"]}, {"id": 41, "kind": "list"}],
    [{"id": 50, "kind": "combo", "items": ["x", "y"]}, {"id": 51, "kind": "combo", "editable": true}],
    [{"id": 60, "kind": "slider", "min": 0, "max": 20, "page": 5, "position": 10, "ticks": [0, 10, 20]}],
    [{"id": 70, "kind": "colorfield", "width": 40, "height": 20}, {"kind": "stretch"}]
  ]
})";

struct Recorder {
  std::vector<int32_t> commands;
  std::vector<std::pair<int32_t, int32_t>> notes;
  int inits = 0;
  int closes = 0;
  platform::DialogCallbacks callbacks() {
    platform::DialogCallbacks cb;
    cb.init = [this] { ++inits; };
    cb.command = [this](int32_t id) { commands.push_back(id); };
    cb.notify = [this](int32_t id, int32_t code) { notes.emplace_back(id, code); };
    return cb;
  }
};

TEST(UiDialogs, BuilderFindsEveryControlWithItsKindAndLabel) {
  Recorder r;
  auto dlg = Dialog::createfromjson(kAllKinds, r.callbacks());
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(r.inits, 1);
  EXPECT_EQ(dlg->text(), "All kinds");
  struct Case {
    int32_t id;
    ControlKind kind;
    const char* text;
  } cases[] = {
      {10, ControlKind::statictext, "Name"}, {11, ControlKind::edit, "start"},
      {12, ControlKind::edit, ""},           {20, ControlKind::button, "Apply"},
      {21, ControlKind::check, "Show IDs"},  {30, ControlKind::group, "Style"},
      {31, ControlKind::radio, "Lines"},     {33, ControlKind::radio, "Other"},
      {40, ControlKind::list, ""},           {50, ControlKind::combo, ""},
      {60, ControlKind::slider, ""},         {70, ControlKind::colourfield, ""},
  };
  for (const Case& c : cases) {
    Control* ctl = dlg->control(c.id);
    ASSERT_NE(ctl, nullptr) << c.id;
    EXPECT_EQ(ctl->id(), c.id);
    EXPECT_EQ(ctl->kind(), c.kind) << c.id;
    EXPECT_EQ(ctl->text(), c.text) << c.id;
  }
  EXPECT_EQ(dlg->control(999), nullptr);
  EXPECT_EQ(dlg->control(40)->itemcount(), 3);
  EXPECT_TRUE(dlg->control(40)->multiselect());
  EXPECT_FALSE(dlg->control(41)->multiselect());
  EXPECT_EQ(dlg->control(50)->currentindex(), -1);
  Control* slider = dlg->control(60);
  EXPECT_EQ(slider->minimum(), 0);
  EXPECT_EQ(slider->maximum(), 20);
  EXPECT_EQ(slider->pagesize(), 5);
  EXPECT_EQ(slider->position(), 10);
  EXPECT_EQ(slider->ticks(), (std::vector<int32_t>{0, 10, 20}));
  EXPECT_FALSE(dlg->isvisible());
}

TEST(UiDialogs, BadTemplatesAreRefused) {
  EXPECT_EQ(Dialog::createfromjson("{"), nullptr);
  EXPECT_EQ(Dialog::createfromjson(R"({"caption": "no id"})"), nullptr);
  EXPECT_EQ(Dialog::createfromjson(R"({"id": 1, "rows": [[{"id": 2, "kind": "dial"}]]})"), nullptr);
  EXPECT_EQ(Dialog::create(123456), nullptr);
}

TEST(UiDialogs, EveryShippedTemplateBuildsUnderItsOwnId) {
  const QStringList files = QDir(QStringLiteral(":/dialogs")).entryList({QStringLiteral("*.json")});
  EXPECT_TRUE(files.contains(QStringLiteral("291.json")));
  EXPECT_TRUE(files.contains(QStringLiteral("196.json")));
  for (const QString& f : files) {
    const int id = f.section(QLatin1Char('.'), 0, 0).toInt();
    auto dlg = Dialog::create(id);
    ASSERT_NE(dlg, nullptr) << f.toStdString();
    EXPECT_EQ(dlg->templateid(), id) << f.toStdString();
  }
}

TEST(UiDialogs, UserActionsReachTheCallbacksProgramChangesDoNot) {
  Recorder r;
  auto dlg = Dialog::createfromjson(kAllKinds, r.callbacks());
  ASSERT_NE(dlg, nullptr);
  // The program's own changes never notify.
  dlg->control(11)->settext("abc");
  dlg->control(12)->settext("l1\r\nl2");
  dlg->control(40)->setselected(1, true);
  dlg->control(50)->setcurrentindex(1);
  dlg->control(60)->setposition(3);
  dlg->control(21)->setcheck(1);
  EXPECT_TRUE(r.notes.empty());
  EXPECT_TRUE(r.commands.empty());
  EXPECT_EQ(dlg->control(12)->text(), "l1\r\nl2");

  dlg->control(20)->click();
  dlg->control(21)->click();
  dlg->control(32)->click();
  dlg->control(70)->click();
  EXPECT_EQ(r.commands, (std::vector<int32_t>{20, 21, 32, 70}));
  EXPECT_EQ(dlg->control(21)->check(), 0);  // the click toggled it back

  dlg->control(11)->usertype("typed");
  dlg->control(40)->userselect(2);
  dlg->control(50)->userselect(0);
  dlg->control(60)->userslide(7);
  using P = std::pair<int32_t, int32_t>;
  EXPECT_EQ(r.notes, (std::vector<P>{{11, platform::notifyeditchange},
                                     {40, platform::notifyselchange},
                                     {50, platform::notifyselchange},
                                     {60, platform::scrollthumbtrack},
                                     {60, platform::scrollthumbposition},
                                     {60, platform::scrollend}}));
  EXPECT_EQ(dlg->control(60)->position(), 7);
  EXPECT_EQ(dlg->control(11)->text(), "typed");
  // The multi-selection list keeps the earlier selection and toggles the clicked item.
  EXPECT_TRUE(dlg->control(40)->isselected(1));
  EXPECT_TRUE(dlg->control(40)->isselected(2));
  EXPECT_EQ(dlg->control(50)->text(), "x");

  // A disabled control takes no user action.
  dlg->control(20)->enable(false);
  dlg->control(20)->click();
  EXPECT_EQ(r.commands.size(), 4u);
}

TEST(UiDialogs, RadioGroupsExcludeForUsersButTheProgramMayClearThem) {
  auto dlg = Dialog::createfromjson(kAllKinds);
  ASSERT_NE(dlg, nullptr);
  Control* lines = dlg->control(31);
  Control* faces = dlg->control(32);
  Control* other = dlg->control(33);
  lines->click();
  faces->click();
  other->click();
  EXPECT_EQ(lines->check(), 0);
  EXPECT_EQ(faces->check(), 1);  // another group name: untouched by "Other"
  EXPECT_EQ(other->check(), 1);
  faces->setcheck(0);
  EXPECT_EQ(faces->check(), 0);
  lines->setcheck(1);
  faces->setcheck(1);  // the program may set two, as it always could
  EXPECT_EQ(lines->check() + faces->check(), 2);
}

TEST(UiDialogs, ComboKeepsItsEditTextWhileFilled) {
  auto dlg = Dialog::createfromjson(kAllKinds);
  ASSERT_NE(dlg, nullptr);
  Control* combo = dlg->control(51);
  combo->settext("12");
  combo->additem("1");
  combo->additem("2");
  EXPECT_EQ(combo->text(), "12");
  EXPECT_EQ(combo->itemcount(), 2);
  combo->clearitems();
  EXPECT_EQ(combo->itemcount(), 0);
  Control* list = dlg->control(50);
  list->clearitems();
  list->additem("first");
  EXPECT_EQ(list->currentindex(), -1);  // adding selects nothing
}

// The marked range of an edit counts bytes of text() as the program reads it: a line end
// of a multi-line edit is two bytes (CR-LF), and a range set there reads back the same.
TEST(UiDialogs, EditSelectionCountsTheBytesOfTheText) {
  auto dlg = Dialog::createfromjson(kAllKinds);
  ASSERT_NE(dlg, nullptr);
  for (const int32_t id : {11, 12}) {
    SCOPED_TRACE(id);
    Control* edit = dlg->control(id);
    const bool multi = id == 12;
    edit->settext(multi ? "S1  S12\r\nS123 " : "S1  S12 S123 ");
    int32_t a = -1, b = -1;
    edit->selection(a, b);
    EXPECT_EQ(a, b);  // nothing marked
    const int32_t from = multi ? 9 : 8;  // the "S123" after the line end (2 bytes) or blank
    edit->setselection(from + 4, from);  // given backwards
    edit->selection(a, b);
    EXPECT_EQ(a, from);
    EXPECT_EQ(b, from + 4);
    EXPECT_EQ(edit->text().substr(a, b - a), "S123");
    edit->setselection(-5, 1000);  // clamped to the text
    edit->selection(a, b);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, static_cast<int32_t>(edit->text().size()));
  }
}

TEST(UiDialogs, ColourFieldKeepsWhatWasPainted) {
  auto dlg = Dialog::createfromjson(kAllKinds);
  ASSERT_NE(dlg, nullptr);
  Control* field = dlg->control(70);
  field->setgeometry(0, 0, 40, 20);
  int32_t w = 0, h = 0;
  field->canvassize(w, h);
  EXPECT_EQ(w, 40);
  EXPECT_EQ(h, 20);
  field->fillrect(0, 0, 20, 20, 0x0000FF);  // red
  field->fillrect(20, 0, 20, 20, 0xFF0000);  // blue
  EXPECT_EQ(field->pixel(5, 5), 0x0000FFu);
  EXPECT_EQ(field->pixel(30, 5), 0xFF0000u);
  EXPECT_EQ(field->pixel(99, 5), 0u);
  field->fillrect(0, 0, 40, 20, 0xFFFFFF);
  field->drawtext(2, 2, "W", 0x000000);
  bool dark = false;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) dark = dark || field->pixel(x, y) != 0xFFFFFFu;
  EXPECT_TRUE(dark);
}

TEST(UiDialogs, ShowHideMoveAndTheCloseBox) {
  Recorder r;
  auto dlg = Dialog::createfromjson(kAllKinds, r.callbacks());
  ASSERT_NE(dlg, nullptr);
  dlg->moveto(120, 80);
  dlg->show();
  EXPECT_TRUE(dlg->isvisible());
  int32_t rect[4];
  dlg->getrect(rect);
  EXPECT_EQ(rect[0], 120);
  EXPECT_EQ(rect[1], 80);
  EXPECT_GT(rect[2], 0);
  EXPECT_GT(rect[3], 0);
  const int32_t w = rect[2], h = rect[3];
  dlg->moveto(10, 20);
  dlg->getrect(rect);
  EXPECT_EQ(rect[0], 10);
  EXPECT_EQ(rect[2], w);  // size kept
  EXPECT_EQ(rect[3], h);
  // Without a close callback the close box hides; with one, the callback decides.
  dlg->requestclose();
  EXPECT_FALSE(dlg->isvisible());
  dlg->show();
  dlg->callbacks().close = [&r] { ++r.closes; };
  static_cast<QWidget*>(dlg->nativewidget())->close();
  EXPECT_EQ(r.closes, 1);
  EXPECT_TRUE(dlg->isvisible());
  // Escape in a window without a Cancel button (id 2) goes to the close callback, as the
  // close box does; in a dialog with one it reaches the command callback as id 2.
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(static_cast<QWidget*>(dlg->nativewidget()), &esc);
  EXPECT_EQ(r.closes, 2);
  EXPECT_TRUE(r.commands.empty());
  dlg->hide();
  Recorder rc;
  auto withcancel = Dialog::createfromjson(R"({"id": 9002, "caption": "Cancel", "rows": [
    [{"id": 1, "kind": "button", "label": "OK", "default": true}, {"id": 2, "kind": "button", "label": "Cancel"}]]})",
                                           rc.callbacks());
  ASSERT_NE(withcancel, nullptr);
  withcancel->show();
  QKeyEvent esc2(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(static_cast<QWidget*>(withcancel->nativewidget()), &esc2);
  EXPECT_EQ(rc.commands, (std::vector<int32_t>{2}));
  EXPECT_EQ(rc.closes, 0);
  withcancel->hide();
}

TEST(UiDialogs, EnterPressesTheDefaultButton) {
  Recorder r;
  auto dlg = Dialog::createfromjson(kAllKinds, r.callbacks());
  ASSERT_NE(dlg, nullptr);
  dlg->show();
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QCoreApplication::sendEvent(static_cast<QWidget*>(dlg->nativewidget()), &enter);
  EXPECT_EQ(r.commands, (std::vector<int32_t>{20}));
  dlg->hide();
}

}  // namespace

// Sheet pages come from embedded templates; these tests use the two shipped dialogs as
// pages, since test templates are not embedded.
TEST(UiSheets, ButtonsReachTheActivePageAndActivationIsReported) {
  platform::PropertySheet sheet("GlView", {291, 196, 4711});
  ASSERT_EQ(sheet.pagecount(), 2);  // the missing template is left out
  EXPECT_EQ(sheet.text(), "GlView");
  EXPECT_EQ(sheet.page(0)->control(1)->text(), "Cancel");
  EXPECT_NE(sheet.page(1)->control(1467), nullptr);
  EXPECT_EQ(sheet.page(2), nullptr);

  std::vector<std::pair<int, int32_t>> got;
  for (int p = 0; p < 2; ++p)
    sheet.page(p)->callbacks().command = [&got, p](int32_t id) { got.emplace_back(p, id); };
  std::vector<int32_t> activated;
  sheet.onpageactivate([&activated](int32_t i) { activated.push_back(i); });

  EXPECT_EQ(sheet.activepage(), 0);
  sheet.pressbutton(platform::sheetok);
  sheet.activatepage(1);
  sheet.pressbutton(platform::sheetapply);
  sheet.pressbutton(platform::sheetcancel);
  sheet.activatepage(1);  // asked again: reported again
  sheet.activatepage(0);
  using P = std::pair<int, int32_t>;
  EXPECT_EQ(got, (std::vector<P>{{0, 1}, {1, 12321}, {1, 2}}));
  EXPECT_EQ(activated, (std::vector<int32_t>{1, 1, 0}));

  sheet.show();
  EXPECT_TRUE(sheet.isvisible());
  sheet.requestclose();
  EXPECT_FALSE(sheet.isvisible());
}

// Tearing a sheet down removes its pages one by one, which moves the current tab: the
// page logic must not hear of that, whichever page was active.
TEST(UiSheets, DestroyingTheSheetActivatesNoPage) {
  for (int32_t last = 0; last < 2; ++last) {
    std::vector<int32_t> activated;
    auto sheet = std::make_unique<platform::PropertySheet>("GlView", std::vector<int32_t>{291, 196});
    ASSERT_EQ(sheet->pagecount(), 2);
    platform::PropertySheet* raw = sheet.get();
    // The callback touches the page it is told about, as page logic would.
    sheet->onpageactivate([&activated, raw](int32_t i) {
      activated.push_back(i);
      if (platform::Dialog* p = raw->page(i)) (void)p->control(1);
    });
    int closes = 0;
    sheet->onclose([&closes] { ++closes; });
    sheet->show();
    sheet->activatepage(1);
    if (last == 0) sheet->activatepage(0);
    const std::vector<int32_t> before = activated;
    sheet.reset();
    EXPECT_EQ(activated, before) << "active page " << last;
    EXPECT_EQ(closes, 0);
  }
}

TEST(UiWindows, WrappersGiveAnyWindowARectangleAndTurnInertWhenItGoes) {
  auto* widget = new QWidget;
  widget->resize(150, 90);
  widget->show();
  auto wrapped = platform::widgetwindow(widget);
  wrapped->moveto(25, 35);
  int32_t r[4];
  wrapped->getrect(r);
  EXPECT_EQ(r[0], 25);
  EXPECT_EQ(r[1], 35);
  EXPECT_GE(r[2], 150);
  wrapped->settext("Graphics");
  EXPECT_EQ(widget->windowTitle().toStdString(), "Graphics");
  delete widget;
  wrapped->getrect(r);
  EXPECT_EQ(r[2], 0);
  EXPECT_FALSE(wrapped->isvisible());
  wrapped->moveto(1, 1);  // nothing to move, nothing to crash

  auto* window = new QWindow;
  window->resize(120, 80);
  window->show();
  auto w2 = platform::qwindowwindow(window);
  w2->moveto(60, 70);
  w2->getrect(r);
  EXPECT_EQ(r[0], 60);
  EXPECT_EQ(r[1], 70);
  EXPECT_GE(r[2], 120);
  delete window;
  w2->getrect(r);
  EXPECT_EQ(r[3], 0);
}
