// Editable combo boxes of the program's dialogs take what is typed as it is: the toolkit
// completes typed text from the list unless told not to ("7,0,2" typed over a history
// that holds "7,0,25" would become that longer entry, a Shrink of 0.9 the 0.95 above it).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialogs.h"

using platform::Control;
using platform::Dialog;

namespace {

// The combo box behind control id of a dialog.
QComboBox* combobox(const Dialog& d, int32_t id) {
  return static_cast<QWidget*>(d.nativewidget())->findChild<QComboBox*>(QString::number(id));
}

// Keys typed into the editable combo box of a real dialog built from its template, over a
// list that holds a longer entry beginning with the typed text; Return then presses the
// dialog's default button, which reads the control as a command does.
TEST(UiCombos, TypedTextIsTheTextReadWhateverTheListHolds) {
  struct Case {
    const char* field;
    int32_t templ, id, button;                 // button: the default button, 0 none
    std::vector<std::string> history;          // items put into the list before typing
    const char* typed;
  } cases[] = {
      {"Define nodes, x y z after a longer one", 261, 1246, 1287, {"7,0,25", "1,2,3"}, "7,0,2"},
      {"Define nodes, a prefix of two entries", 261, 1246, 1287, {"7,0,25", "7,0,21"}, "7,0"},
      {"Coordinate system", 261, 1229, 1287, {"12", "0"}, "1"},
      {"plot dialog Shrink, its own list", 138, 1043, 0, {}, "0.9"},
      {"Shrink of the element plot", 110, 1043, 0, {}, "0.9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    int32_t pressed = 0;
    std::string read;
    platform::DialogCallbacks cb;
    Dialog* dlg = nullptr;
    cb.command = [&](int32_t id) {
      pressed = id;
      read = dlg->control(c.id)->text();
    };
    const std::unique_ptr<Dialog> d = Dialog::create(c.templ, cb);
    ASSERT_NE(d, nullptr);
    dlg = d.get();
    Control* ctl = d->control(c.id);
    ASSERT_NE(ctl, nullptr);
    ASSERT_TRUE(ctl->typable());
    for (const std::string& h : c.history) ctl->additem(h);
    // The list holds an entry that the typed text begins, longer than it.
    bool longer = false;
    for (int32_t k = 0; k < ctl->itemcount(); ++k) {
      const std::string item = ctl->itemtext(k);
      longer = longer || (item.size() > std::string(c.typed).size() && item.rfind(c.typed, 0) == 0);
    }
    ASSERT_TRUE(longer);
    ctl->settext("");
    QComboBox* box = combobox(*d, c.id);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->lineEdit(), nullptr);
    // The toolkit completes only in a line edit that has the focus of the active window.
    d->show();
    auto* window = static_cast<QWidget*>(d->nativewidget());
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    box->lineEdit()->setFocus();
    QTest::keyClicks(box->lineEdit(), QString::fromStdString(c.typed));
    EXPECT_EQ(box->lineEdit()->text().toStdString(), c.typed);
    EXPECT_EQ(ctl->text(), c.typed);
    if (c.button != 0) {
      QTest::keyClick(box->lineEdit(), Qt::Key_Return);
      EXPECT_EQ(pressed, c.button);
      EXPECT_EQ(read, c.typed);
    }
    EXPECT_EQ(ctl->text(), c.typed);
    d->hide();
  }
}

// No editable combo box of any dialog template completes: none has a completer.
TEST(UiCombos, NoEditableComboOfAnyTemplateCompletes) {
  const QStringList files = QDir(QStringLiteral(":/dialogs")).entryList({QStringLiteral("*.json")});
  int32_t editable = 0;
  for (const QString& f : files) {
    SCOPED_TRACE(f.toStdString());
    const std::unique_ptr<Dialog> d = Dialog::create(f.section(QLatin1Char('.'), 0, 0).toInt());
    ASSERT_NE(d, nullptr);
    for (const QComboBox* box : static_cast<QWidget*>(d->nativewidget())->findChildren<QComboBox*>()) {
      if (!box->isEditable()) continue;
      ++editable;
      EXPECT_EQ(box->completer(), nullptr) << box->objectName().toStdString();
      EXPECT_EQ(box->lineEdit()->completer(), nullptr) << box->objectName().toStdString();
    }
  }
  // The templates hold 45 of them (coordinate systems, load sets, shrink factors, lists of
  // numbers with their history).
  EXPECT_GE(editable, 45);
}

}  // namespace
