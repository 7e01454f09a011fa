/*
 * Builds dialogs from JSON templates with Qt widgets and lets the rest of the program drive them
 * through ids, UTF-8 strings and plain integers. A template is parsed, a builder turns its rows or
 * fixed rectangles into widgets, and each control is wrapped and entered in the dialog's lists.
 * User actions come back through Qt signals to the control, from there to the dialog and to the
 * callbacks its creator gave. Changes made by the program run under a quiet flag, so that they do
 * not come back as notifications. A tabbed sheet holds several such dialogs as pages and sends its
 * button presses to the active one. The last part wraps widgets and windows built elsewhere and
 * lists the visible windows that a new dialog may have to avoid.
 */
#include "platform/dialogs.h"

#include "platform/application.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSlider>
#include <QTextCursor>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "platform/fixedfont.h"
#include "platform/resources.h"

namespace platform {

namespace {

// Strings cross this boundary as UTF-8 in both directions. The size is passed along, so a zero
// byte inside the string does not cut it short.
QString qs(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string ss(const QString& s) { return s.toStdString(); }

// Red sits in the lowest byte and blue in the third: 0x0080FF gives red 255, green 128, blue 0.
// Control::pixel packs its result in the same order.
QColor tocolor(uint32_t rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }

// Multi-line edits keep LF inside; callers speak CR-LF.
QString fromcrlf(const std::string& s) {
  // The pairs must be replaced before the lone CRs. The other way round, "a\r\nb" would first
  // become "a\n\nb" and gain an empty line.
  QString t = qs(s);
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return t;
}
std::string tocrlf(const QString& s) {
  // Expects LF line ends, as the text of a multi-line widget has them; each one becomes two bytes,
  // which the selection offsets below take into account.
  QString t = s;
  t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return ss(t);
}

// Gives x, y, width and height in screen coordinates. A top-level window is measured with its
// frame and title bar, a child widget by its own area. WidgetWindow::moveto makes the same
// distinction, so a position read here can be given back there.
void screenrect(const QWidget* w, int32_t rect[4]) {
  if (w->isWindow()) {
    const QRect r = w->frameGeometry();
    rect[0] = r.x();
    rect[1] = r.y();
    rect[2] = r.width();
    rect[3] = r.height();
  } else {
    const QPoint p = w->mapToGlobal(QPoint(0, 0));
    rect[0] = p.x();
    rect[1] = p.y();
    rect[2] = w->width();
    rect[3] = w->height();
  }
}

// A combo box that tells before its list drops down, so that the list can be filled then.
// Whether it is editable is fixed when it is made, and an editable one takes what is typed
// as it is: the toolkit gives an editable combo box a completer that completes typed text
// inline from the list, so that "7,0,2" typed over a history holding "7,0,25" would be
// read as the longer entry. Its editability cannot be changed afterwards (that would bring
// the completer back).
class DropDownCombo : public QComboBox {
 public:
  // The base class is named in these calls because this class deletes the functions of the same
  // name. NoInsert keeps Enter in an editable box from adding the typed text to the list.
  DropDownCombo(QWidget* parent, bool editable) : QComboBox(parent) {
    QComboBox::setEditable(editable);
    if (editable) QComboBox::setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
  }
  void setEditable(bool) = delete;
  void setLineEdit(QLineEdit*) = delete;
  void setCompleter(QCompleter*) = delete;
  // May be empty. The builder sets it to send notifydropdown to the dialog.
  std::function<void()> droppingdown;

  void showPopup() override {
    // Must run before the base class opens the list, so that items added by the callback are
    // already in it when it appears.
    if (droppingdown) droppingdown();
    QComboBox::showPopup();
  }
};

// The owner-drawn colour field: keeps the picture the command painted and shows it.
class ColourField : public QWidget {
 public:
  explicit ColourField(QWidget* parent) : QWidget(parent) {}
  // Holds the picture between paints; drawing goes into it and paintEvent copies it to the widget.
  // Call ensureimage() before using it, since it starts out null.
  QImage image;
  std::function<void()> clicked;

  // Brings the image to the widget's size and keeps what was drawn, anchored at the top left.
  // Growing from 40x20 to 60x20 leaves the 20 new columns white; shrinking cuts off the right and
  // bottom. The size is at least 1x1 because a painter cannot work on a null image.
  void ensureimage() {
    const QSize s = size().expandedTo(QSize(1, 1));
    if (image.size() == s) return;
    QImage grown(s, QImage::Format_RGB32);
    grown.fill(Qt::white);
    if (!image.isNull()) {
      QPainter p(&grown);
      p.drawImage(0, 0, image);
    }
    image = grown;
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    ensureimage();
    QPainter p(this);
    p.drawImage(0, 0, image);
  }
  void resizeEvent(QResizeEvent*) override { ensureimage(); }
  void mousePressEvent(QMouseEvent*) override {
    if (clicked) clicked();
  }
};

}  // namespace

// ---------------------------------------------------------------------------------------
// WidgetWindow: the window operations of every widget-backed window

void WidgetWindow::getrect(int32_t rect[4]) const {
  // The zeros are what a caller gets when the widget is gone.
  rect[0] = rect[1] = rect[2] = rect[3] = 0;
  if (const auto* w = static_cast<const QWidget*>(widget())) screenrect(w, rect);
}

// Takes screen coordinates. A child widget is positioned relative to its parent, so the point is
// converted first: with the parent's origin at (100, 50), the target (120, 80) becomes (20, 30).
void WidgetWindow::moveto(int32_t x, int32_t y) {
  auto* w = static_cast<QWidget*>(widget());
  if (!w) return;
  if (w->isWindow()) {
    w->move(x, y);
  } else {
    QWidget* p = w->parentWidget();
    w->move(p ? p->mapFromGlobal(QPoint(x, y)) : QPoint(x, y));
  }
}

void WidgetWindow::show() {
  auto* w = static_cast<QWidget*>(widget());
  if (!w) return;
  // A window shown again while it is open comes to the front: a menu command whose dialog
  // is already open (perhaps under another one) shows it.
  if (w->isWindow() && w->isVisible() && !headless()) w->raise();  // offscreen: no stacking
  w->show();
}
void WidgetWindow::hide() {
  if (auto* w = static_cast<QWidget*>(widget())) w->hide();
}
bool WidgetWindow::isvisible() const {
  const auto* w = static_cast<const QWidget*>(widget());
  return w && w->isVisible();
}
void WidgetWindow::settext(const std::string& text) {
  if (auto* w = static_cast<QWidget*>(widget())) w->setWindowTitle(qs(text));
}
std::string WidgetWindow::text() const {
  const auto* w = static_cast<const QWidget*>(widget());
  return w ? ss(w->windowTitle()) : std::string();
}
void WidgetWindow::enable(bool on) {
  if (auto* w = static_cast<QWidget*>(widget())) w->setEnabled(on);
}
bool WidgetWindow::isenabled() const {
  const auto* w = static_cast<const QWidget*>(widget());
  return w && w->isEnabled();
}

// ---------------------------------------------------------------------------------------
// Control

struct Control::Impl {
  // A template entry without an id gets -1. Such a control is in the dialog's list but cannot be
  // looked up by id.
  int32_t id = 0;
  ControlKind kind = ControlKind::statictext;
  int32_t templateid = 0;
  // Differs from none only for edits and combo boxes whose template entry has a "number";
  // fieldname is filled in the same case.
  NumberField number = NumberField::none;
  std::string fieldname;
  // Points to the same object as one of the typed pointers below, which the builder sets according
  // to kind; the other typed pointers stay null. That is why methods test those pointers instead
  // of kind. Qt's parent widget owns the object, not this struct.
  QWidget* widget = nullptr;
  QLineEdit* line = nullptr;
  QPlainTextEdit* multi = nullptr;
  QLabel* label = nullptr;
  QAbstractButton* button = nullptr;
  QButtonGroup* radiogroup = nullptr;
  QGroupBox* group = nullptr;
  QListWidget* list = nullptr;
  DropDownCombo* combo = nullptr;
  QSlider* slider = nullptr;
  ColourField* field = nullptr;
  // The exact marks as given, kept apart from what the slider draws.
  std::vector<int32_t> ticks;
  // Set while the program itself changes the control: only users' changes notify.
  bool quiet = false;
  std::function<void(int32_t, int32_t)> notify;  // bound by the dialog
  std::function<void(int32_t)> command;

  void sendnotify(int32_t code) {
    if (!quiet && notify) notify(id, code);
  }
  // Not subject to quiet, unlike sendnotify: a click that reaches a control is reported even while
  // a quiet scope is open.
  void sendcommand() {
    if (command) command(id);
  }
};

namespace {
// Silences a control's notifications for one block. The earlier value is restored, not simply
// false, so scopes can nest: an inner scope that found true leaves true behind, and the outer one
// still holds.
struct QuietScope {
  explicit QuietScope(Control::Impl* d) : d(d), was(d->quiet) { d->quiet = true; }
  ~QuietScope() { d->quiet = was; }
  Control::Impl* d;
  bool was;
};
}  // namespace

Control::Control(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
Control::~Control() = default;

int32_t Control::id() const { return d->id; }
ControlKind Control::kind() const { return d->kind; }
int32_t Control::templateid() const { return d->templateid; }
NumberField Control::numberfield() const { return d->number; }
const std::string& Control::fieldname() const { return d->fieldname; }

// Tells whether a user could type here: an edit that is not read-only, or an editable combo box.
// Other kinds give false.
bool Control::typable() const {
  if (d->line) return !d->line->isReadOnly();
  if (d->multi) return !d->multi->isReadOnly();
  return d->combo && d->combo->isEditable();
}

void* Control::widget() const { return d->widget; }

// Asks about the control's own hidden flag, not whether it is on screen. A control in a closed
// dialog or on a sheet page behind another tab still counts as visible unless it was hidden
// itself.
bool Control::isvisible() const { return !d->widget->isHidden(); }

// Runs quietly, because QPlainTextEdit reports textChanged for program changes too and would
// otherwise send notifyeditchange.
void Control::settext(const std::string& text) {
  QuietScope q(d.get());
  switch (d->kind) {
    case ControlKind::edit:
      if (d->line) d->line->setText(qs(text));
      else if (d->multi) d->multi->setPlainText(fromcrlf(text));
      break;
    case ControlKind::statictext: d->label->setText(qs(text)); break;
    case ControlKind::button:
    case ControlKind::check:
    case ControlKind::radio: d->button->setText(qs(text)); break;
    case ControlKind::group: d->group->setTitle(qs(text)); break;
    case ControlKind::combo:
      // An editable box takes any text. A fixed one can show just its items, so the matching item
      // is selected; if there is none, findText gives -1 and nothing stays selected.
      if (d->combo->isEditable()) d->combo->setEditText(qs(text));
      else d->combo->setCurrentIndex(d->combo->findText(qs(text)));
      break;
    // Lists, sliders and colour fields have no text that could be set.
    default: break;
  }
}

std::string Control::text() const {
  switch (d->kind) {
    // Multi-line text leaves with CR-LF line ends. The byte offsets of selection() and
    // setselection() count in exactly this form.
    case ControlKind::edit: return d->line ? ss(d->line->text()) : tocrlf(d->multi->toPlainText());
    case ControlKind::statictext: return ss(d->label->text());
    case ControlKind::button:
    case ControlKind::check:
    case ControlKind::radio: return ss(d->button->text());
    case ControlKind::group: return ss(d->group->title());
    case ControlKind::combo: return ss(d->combo->currentText());
    case ControlKind::list: {
      // With several rows selected, this is the topmost one.
      const int r = currentindex();
      return r >= 0 ? itemtext(r) : std::string();
    }
    default: return std::string();
  }
}

namespace {
// Byte length in text() of the first n characters of a widget's text.
int32_t crlfbytes(const QString& plain, int n, bool multi) {
  // Converts the head of the text just as text() converts the whole and takes its length. For n =
  // 2 in the multi-line text "é\nb" the head is "é\n": two bytes for the letter and two for CR-LF,
  // so 4.
  const QString head = plain.left(n);
  return static_cast<int32_t>(multi ? tocrlf(head).size() : ss(head).size());
}
// The number of characters of the widget's text whose bytes in text() end at or before pos.
int charsupto(const QString& plain, int32_t pos, bool multi) {
  // Goes the opposite way to crlfbytes: cut the outgoing bytes at pos, convert the piece back and
  // count its characters. For "a\nb" the bytes are "a\r\nb"; pos 3 cuts "a\r\n", which is "a\n"
  // again, so 2.
  const std::string bytes = multi ? tocrlf(plain) : ss(plain);
  // A position below zero counts as the start and one past the end as the end, so substr cannot
  // throw.
  pos = std::max<int32_t>(0, std::min<int32_t>(pos, static_cast<int32_t>(bytes.size())));
  return static_cast<int>((multi ? fromcrlf(bytes.substr(0, pos)) : qs(bytes.substr(0, pos))).size());
}
}  // namespace

// Reports byte offsets into text(). With nothing selected both are the cursor position; for
// controls other than edits, combo boxes included, both are 0.
void Control::selection(int32_t& start, int32_t& end) const {
  start = end = 0;
  if (d->line) {
    const QString t = d->line->text();
    // QLineEdit gives -1 as selection start when nothing is selected, hence the separate case for
    // the cursor. In "é1" with the cursor at the end, both results become 3.
    const int a = d->line->hasSelectedText() ? d->line->selectionStart() : d->line->cursorPosition();
    const int b = a + (d->line->hasSelectedText() ? static_cast<int>(d->line->selectedText().size()) : 0);
    start = crlfbytes(t, a, false);
    end = crlfbytes(t, b, false);
  } else if (d->multi) {
    const QString t = d->multi->toPlainText();
    const QTextCursor c = d->multi->textCursor();
    start = crlfbytes(t, c.selectionStart(), true);
    end = crlfbytes(t, c.selectionEnd(), true);
  }
}

// Takes byte offsets as selection() gives them, in either order. They are turned into character
// positions, and offsets outside the text are limited to its ends.
void Control::setselection(int32_t start, int32_t end) {
  QuietScope q(d.get());
  if (start > end) std::swap(start, end);
  if (d->line) {
    const QString t = d->line->text();
    const int a = charsupto(t, start, false), b = charsupto(t, end, false);
    d->line->setSelection(a, b - a);
  } else if (d->multi) {
    const QString t = d->multi->toPlainText();
    QTextCursor c = d->multi->textCursor();
    // The first call moves anchor and cursor together; the second, with KeepAnchor, moves just the
    // cursor, so the stretch between them is selected.
    c.setPosition(charsupto(t, start, true));
    c.setPosition(charsupto(t, end, true), QTextCursor::KeepAnchor);
    // textCursor() returned a copy, so the widget sees the change only once it is handed back.
    d->multi->setTextCursor(c);
  }
}

// Coordinates are relative to the parent widget, as in getgeometry, not to the screen. A negative
// width or height becomes 0.
void Control::setgeometry(int32_t x, int32_t y, int32_t w, int32_t h) {
  d->widget->setGeometry(x, y, w < 0 ? 0 : w, h < 0 ? 0 : h);
}

void Control::getgeometry(int32_t rect[4]) const {
  const QRect r = d->widget->geometry();
  rect[0] = r.x();
  rect[1] = r.y();
  rect[2] = r.width();
  rect[3] = r.height();
}

void Control::setcheck(int32_t state) {
  // Push buttons are not checkable and are left alone. For the others setChecked does not emit
  // clicked, so no command goes out.
  if (!d->button || !d->button->isCheckable()) return;
  QuietScope q(d.get());
  // A program may clear every radio button of a group, which an exclusive group forbids.
  const bool exclusive = d->radiogroup && d->radiogroup->exclusive();
  if (exclusive) d->radiogroup->setExclusive(false);
  // While the group is not exclusive, checking one button leaves the others as they are. A caller
  // that moves the mark from one radio button to another clears the old one as well.
  d->button->setChecked(state != 0);
  if (exclusive) d->radiogroup->setExclusive(true);
}

int32_t Control::check() const { return d->button && d->button->isChecked() ? 1 : 0; }

void Control::clearitems() {
  QuietScope q(d.get());
  if (d->list) {
    // takeItem hands the item over to the caller, so it must be deleted here. Going from the last
    // row to the first keeps the remaining indexes valid.
    for (int i = d->list->count() - 1; i >= 0; --i) delete d->list->takeItem(i);
  } else if (d->combo) {
    for (int i = d->combo->count() - 1; i >= 0; --i) d->combo->removeItem(i);
  }
}

void Control::additem(const std::string& text) {
  QuietScope q(d.get());
  if (d->list) d->list->addItem(qs(text));
  else if (d->combo) {
    const bool editable = d->combo->isEditable();
    // Read before the item is added: the first item put into an empty combo box is selected by Qt,
    // which would overwrite the typed text. A fixed box has its selection reset for the same
    // reason, and just then, at count 1.
    const QString edit = editable ? d->combo->currentText() : QString();
    d->combo->addItem(qs(text));
    // A combo box keeps its edit text and selection while items are added.
    if (editable) d->combo->setEditText(edit);
    else if (d->combo->count() == 1) d->combo->setCurrentIndex(-1);
  }
}

int32_t Control::itemcount() const {
  if (d->list) return d->list->count();
  if (d->combo) return d->combo->count();
  return 0;
}

std::string Control::itemtext(int32_t index) const {
  if (d->list && index >= 0 && index < d->list->count()) return ss(d->list->item(index)->text());
  if (d->combo && index >= 0 && index < d->combo->count()) return ss(d->combo->itemText(index));
  return std::string();
}

// For a list this is the first selected row from the top, or -1. The list's own current row is not
// asked, since a row can have the focus without being selected. With rows 2 and 4 selected the
// result is 2.
int32_t Control::currentindex() const {
  if (d->list) {
    for (int i = 0; i < d->list->count(); ++i)
      if (d->list->item(i)->isSelected()) return i;
    return -1;
  }
  if (d->combo) return d->combo->currentIndex();
  return -1;
}

// Replaces the whole selection, in a multi-selection list too. An index out of range leaves
// nothing selected.
void Control::setcurrentindex(int32_t index) {
  QuietScope q(d.get());
  if (d->list) {
    d->list->clearSelection();
    if (index >= 0 && index < d->list->count()) {
      d->list->item(index)->setSelected(true);
      // NoUpdate moves the keyboard focus to the row without touching the selection made just
      // above.
      d->list->setCurrentRow(index, QItemSelectionModel::NoUpdate);
    }
  } else if (d->combo) {
    d->combo->setCurrentIndex(index >= 0 && index < d->combo->count() ? index : -1);
  }
}

bool Control::multiselect() const {
  return d->list && (d->list->selectionMode() == QAbstractItemView::MultiSelection ||
                     d->list->selectionMode() == QAbstractItemView::ExtendedSelection);
}

void Control::setselected(int32_t index, bool on) {
  if (!d->list || index < 0 || index >= d->list->count()) return;
  QuietScope q(d.get());
  // A single-selection list has at most one selected row, so the old one goes first. Switching a
  // row off needs no such step.
  if (!multiselect() && on) d->list->clearSelection();
  d->list->item(index)->setSelected(on);
}

bool Control::isselected(int32_t index) const {
  if (d->list) return index >= 0 && index < d->list->count() && d->list->item(index)->isSelected();
  // The test for index >= 0 matters: a combo box without a selection has current index -1, and
  // asking for -1 must not come out as selected.
  if (d->combo) return index >= 0 && index == d->combo->currentIndex();
  return false;
}

void Control::setrange(int32_t low, int32_t high) {
  if (!d->slider) return;
  QuietScope q(d.get());
  d->slider->setRange(low, high);
}

void Control::clearticks() {
  d->ticks.clear();
  if (d->slider) d->slider->setTickPosition(QSlider::NoTicks);
}

void Control::addtick(int32_t position) {
  if (!d->slider) return;
  d->ticks.push_back(position);
  // The toolkit draws ticks at a regular interval only: the distance of the first two
  // marks stands for all of them; the positions themselves are kept.
  d->slider->setTickPosition(QSlider::TicksBelow);
  if (d->ticks.size() >= 2) {
    // For marks 10, 30 and 70 the interval is 20. The absolute value allows marks given in falling
    // order, and two equal marks leave the interval unchanged.
    const int step = std::abs(d->ticks[1] - d->ticks[0]);
    if (step > 0) d->slider->setTickInterval(step);
  }
}

const std::vector<int32_t>& Control::ticks() const { return d->ticks; }

void Control::setpagesize(int32_t page) {
  if (d->slider) d->slider->setPageStep(page);
}
int32_t Control::pagesize() const { return d->slider ? d->slider->pageStep() : 0; }

void Control::setposition(int32_t position) {
  if (!d->slider) return;
  QuietScope q(d.get());
  d->slider->setValue(position);
}

// The thumb's position: during a notification the value may not have followed yet.
int32_t Control::position() const { return d->slider ? d->slider->sliderPosition() : 0; }
int32_t Control::minimum() const { return d->slider ? d->slider->minimum() : 0; }
int32_t Control::maximum() const { return d->slider ? d->slider->maximum() : 0; }

// Draws into the kept image, so it works outside a paint event. ensureimage() comes first because
// the widget may have changed size since the last drawing. The colour has red in its lowest byte.
void Control::fillrect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t rgb) {
  if (!d->field) return;
  d->field->ensureimage();
  QPainter p(&d->field->image);
  p.fillRect(x, y, w, h, tocolor(rgb));
  // The painter is finished before the widget is asked to repaint, because paintEvent reads this
  // same image. update() itself only schedules that repaint.
  p.end();
  d->field->update();
}

void Control::drawtext(int32_t x, int32_t y, const std::string& text, uint32_t rgb) {
  if (!d->field) return;
  d->field->ensureimage();
  QPainter p(&d->field->image);
  p.setPen(tocolor(rgb));
  p.setFont(d->field->font());
  // The rectangle runs from (x, y) to the lower right corner of the image. With top-left
  // alignment, y is therefore the upper edge of the text, not its baseline.
  p.drawText(QRect(x, y, d->field->image.width() - x, d->field->image.height() - y),
             Qt::AlignLeft | Qt::AlignTop, qs(text));
  p.end();
  d->field->update();
}

// A colour field reports at least 1x1, because ensureimage() makes no smaller picture; other
// controls report 0x0.
void Control::canvassize(int32_t& w, int32_t& h) const {
  w = h = 0;
  if (!d->field) return;
  d->field->ensureimage();
  w = d->field->image.width();
  h = d->field->image.height();
}

// Returns the colour as fillrect takes it: red 255, green 128, blue 0 gives 0x0080FF. A point
// outside the image and a control of another kind give 0, the same value as black.
uint32_t Control::pixel(int32_t x, int32_t y) const {
  if (!d->field) return 0;
  d->field->ensureimage();
  if (x < 0 || y < 0 || x >= d->field->image.width() || y >= d->field->image.height()) return 0;
  const QRgb c = d->field->image.pixel(x, y);
  return static_cast<uint32_t>(qRed(c)) | (static_cast<uint32_t>(qGreen(c)) << 8) |
         (static_cast<uint32_t>(qBlue(c)) << 16);
}

// Acts as a user's click. A button goes through Qt's own click(), so check boxes and radio buttons
// change state and the clicked signal sends the command; a colour field has no such signal and
// sends it directly. A disabled control ignores the call.
void Control::click() {
  if (!d->widget->isEnabled()) return;
  if (d->button) d->button->click();
  else if (d->field) d->sendcommand();
}

// Acts as a user's choice of a row. The widget is changed quietly and one notification follows,
// also when the same row is chosen again. In a multi-selection list the row is toggled, otherwise
// it becomes the one selected row.
void Control::userselect(int32_t index) {
  if (!d->widget->isEnabled()) return;
  if (d->list) {
    if (index < 0 || index >= d->list->count()) return;
    {
      // Without this scope clearing and selecting could each send their own notification. The
      // block must end before sendnotify below, which would be swallowed too while quiet is set.
      QuietScope q(d.get());
      QListWidgetItem* item = d->list->item(index);
      if (multiselect()) item->setSelected(!item->isSelected());
      else {
        d->list->clearSelection();
        item->setSelected(true);
      }
      d->list->setCurrentRow(index, QItemSelectionModel::NoUpdate);
    }
    d->sendnotify(notifyselchange);
  } else if (d->combo) {
    if (index < 0 || index >= d->combo->count()) return;
    {
      QuietScope q(d.get());
      d->combo->setCurrentIndex(index);
    }
    d->sendnotify(notifyselchange);
  }
}

// Sends the notification that comes before a list drops down, without opening the list. It lets
// the dialog fill the items.
void Control::userdropdown() {
  if (!d->combo || !d->widget->isEnabled()) return;
  d->sendnotify(notifydropdown);
}

// Acts as typing that replaces the entire text and reports it as one change.
void Control::usertype(const std::string& text) {
  if (!d->widget->isEnabled()) return;
  {
    // QPlainTextEdit signals textChanged even for setPlainText, while setText on a line edit does
    // not signal textEdited. Silencing both and notifying once below makes all text controls
    // behave alike.
    QuietScope q(d.get());
    if (d->line) d->line->setText(qs(text));
    else if (d->multi) d->multi->setPlainText(fromcrlf(text));
    else if (d->combo && d->combo->isEditable()) d->combo->setEditText(qs(text));
    else return;
  }
  d->sendnotify(notifyeditchange);
}

// Plays a whole drag of the thumb: a track notification, then the final position, then the end of
// scrolling. The last two are what the sliderReleased handler sends for a real drag.
void Control::userslide(int32_t position) {
  if (!d->slider || !d->widget->isEnabled()) return;
  {
    QuietScope q(d.get());
    // Moving the thumb can emit actionTriggered, which is connected to the same track
    // notification; quiet keeps it from being sent twice. The slider limits the position to its
    // range.
    d->slider->setSliderPosition(position);
  }
  d->sendnotify(scrollthumbtrack);
  {
    QuietScope q(d.get());
    d->slider->setValue(d->slider->sliderPosition());
  }
  d->sendnotify(scrollthumbposition);
  d->sendnotify(scrollend);
}

// ---------------------------------------------------------------------------------------
// Dialog

namespace {

class DialogWidget : public QDialog {
 public:
  // Set while the dialog is built and cleared in ~Dialog before the widget is deleted, so the
  // event handlers test it first.
  Dialog::Impl* owner = nullptr;

 protected:
  void reject() override;
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
};

}  // namespace

struct Dialog::Impl {
  Dialog* self = nullptr;  // the dialog of the implementation
  int32_t templateid = 0;
  // Becomes null by itself if Qt deletes the widget first, for example together with a parent.
  // Methods therefore test it before use.
  QPointer<DialogWidget> widget;
  std::vector<std::unique_ptr<Control>> owned;
  // Holds the controls in the order they were registered. Those inside a group box come before the
  // group box, because its rows are built before it is registered.
  std::vector<Control*> list;
  // If two controls share an id, the first one registered is found here; the later one can be
  // reached through list alone.
  std::map<int32_t, Control*> byid;
  DialogCallbacks cb;
  std::map<QString, QButtonGroup*> radiogroups;

  void command(int32_t id) {
    if (cb.command) cb.command(id);
  }
  void notify(int32_t id, int32_t code) {
    if (cb.notify) cb.notify(id, code);
  }
  // With a close callback set, nothing is hidden here: the callback decides what closing means.
  // Without one the window is hidden, not destroyed.
  void closerequest() {
    if (cb.close) cb.close();
    else if (widget) widget->hide();
  }
};

namespace {

// Escape reaches the command callback as id 2, as a Cancel button would, in a dialog that
// has a Cancel button (id 2); whether it does anything is then the dialog's business (the
// Cancel window ignores it). A window without one (the text window, the copy of the
// picture, ...) is closed as by its close box, so that every window can be left with the
// keyboard.
void DialogWidget::reject() {
  if (!owner) return;
  if (owner->byid.count(2) != 0) owner->command(2);
  else owner->closerequest();
}

void DialogWidget::closeEvent(QCloseEvent* e) {
  // The event is refused in every case, so Qt does not close the window on its own. The base class
  // is not called, which keeps the close box off the reject() path that Escape takes.
  e->ignore();
  if (owner) owner->closerequest();
}

void DialogWidget::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  if (owner && owner->cb.resize) owner->cb.resize(e->size().width(), e->size().height());
}

// Builds the widgets of one template into a dialog.
class Builder {
 public:
  Builder(Dialog::Impl* d, QWidget* top) : d(d), top(top) {}
  // Building reports failure through this text, not by exceptions. A non-empty value stops rows()
  // and fixed() before their next entry, and builddialog then drops the dialog.
  std::string error;

  // Each row becomes a horizontal layout stacked in the vertical one. Group boxes and panels call
  // this again for their own rows, so boxes can be nested, and an error deep inside ends the outer
  // loops too.
  void rows(const QJsonArray& rows, QWidget* parent, QVBoxLayout* into) {
    for (const QJsonValue& row : rows) {
      if (!error.empty()) return;
      auto* h = new QHBoxLayout;
      // A row may be an array of items or a single object, which is then a row of one.
      if (row.isArray()) {
        for (const QJsonValue& item : row.toArray()) additem(item, parent, h);
      } else {
        additem(row, parent, h);
      }
      into->addLayout(h);
    }
  }

  // Lays out without Qt layouts: each control is a direct child of the top widget and sits at its
  // "rect" of x, y, width and height. A rect with other than four numbers fails the whole
  // template.
  void fixed(const QJsonArray& controls) {
    for (const QJsonValue& item : controls) {
      if (!error.empty()) return;
      QWidget* w = make(item.toObject(), top);
      if (!w) continue;
      const QJsonArray r = item.toObject().value(QStringLiteral("rect")).toArray();
      if (r.size() != 4) {
        error = "control without rect in a fixed layout";
        return;
      }
      w->setGeometry(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt());
    }
  }

 private:
  Dialog::Impl* d;
  QWidget* top;
  QString laststatic;  // the text of the static text built last

  void additem(const QJsonValue& value, QWidget* parent, QHBoxLayout* row) {
    if (!value.isObject()) {
      error = "a row item is not an object";
      return;
    }
    const QJsonObject o = value.toObject();
    const QString kind = o.value(QStringLiteral("kind")).toString();
    // As a kind, "stretch" is an empty space that takes up spare width. As a member of another
    // item, read below, it is that widget's stretch factor.
    if (kind == QLatin1String("stretch")) {
      row->addStretch(1);
      return;
    }
    QWidget* w = make(o, parent);
    if (w) row->addWidget(w, o.value(QStringLiteral("stretch")).toInt(0));
  }

  using ControlPtr = std::unique_ptr<Control::Impl>;

  // Makes one widget with its control data, then gives it a number role and finally registers it.
  // A null result comes with error set.
  QWidget* make(const QJsonObject& o, QWidget* parent) {
    const QString kind = o.value(QStringLiteral("kind")).toString();
    const QString label = o.value(QStringLiteral("label")).toString();
    auto c = std::make_unique<Control::Impl>();
    c->id = o.value(QStringLiteral("id")).toInt(-1);
    QWidget* w = nullptr;
    // A panel just arranges its rows. It returns before registration, so it has no Control and its
    // id is not used.
    if (kind == QLatin1String("panel")) return makebox(o, label, parent, *c, false);
    if (kind == QLatin1String("group")) w = makebox(o, label, parent, *c, true);
    else if (kind == QLatin1String("edit")) w = makeedit(o, label, parent, *c);
    else if (kind == QLatin1String("static")) w = makestatic(o, label, parent, *c);
    else if (kind == QLatin1String("button")) w = makebutton(o, label, parent, *c);
    else if (kind == QLatin1String("check")) w = makecheck(label, parent, *c);
    else if (kind == QLatin1String("radio")) w = makeradio(o, label, parent, *c);
    else if (kind == QLatin1String("list")) w = makelist(o, parent, *c);
    else if (kind == QLatin1String("combo")) w = makecombo(o, parent, *c);
    else if (kind == QLatin1String("slider")) w = makeslider(o, parent, *c);
    else if (kind == QLatin1String("colorfield")) w = makecolourfield(parent, *c);
    if (!w) {
      error = "unknown control kind \"" + ss(kind) + "\"";
      return nullptr;
    }
    // Blank labels are skipped, so a spacer text between a caption and its field does not replace
    // the caption.
    if (c->kind == ControlKind::statictext && !label.trimmed().isEmpty()) laststatic = label.trimmed();
    if (!marknumber(o, *c)) return nullptr;
    return registercontrol(o, std::move(c), w);
  }

  // The number a field holds ("number") and its name for messages ("name", else the
  // static text built last before it).
  bool marknumber(const QJsonObject& o, Control::Impl& c) {
    // Set before the early return, so that controls without a number carry the template id too.
    c.templateid = d->templateid;
    const QString number = o.value(QStringLiteral("number")).toString();
    if (number.isEmpty()) return true;
    static const std::pair<const char*, NumberField> kinds[] = {
        {"int", NumberField::integer}, {"ints", NumberField::integers}, {"real", NumberField::real}, {"reals", NumberField::reals}};
    for (const auto& [word, field] : kinds)
      if (number == QLatin1String(word)) c.number = field;
    // Two mistakes end here: a word not in the table, which leaves the role at none, and a number
    // on a control that is neither an edit nor a combo box.
    if (c.number == NumberField::none || (c.kind != ControlKind::edit && c.kind != ControlKind::combo)) {
      error = "\"number\": \"" + ss(number) + "\" on control " + std::to_string(c.id) + ", which takes none";
      return false;
    }
    // A static "Width: " followed by an edit without a "name" gives the field name "Width": the
    // label was trimmed when it was stored, and trailing colons and spaces are cut off here. With
    // no name and no label, control 12 becomes "field 12".
    QString name = o.value(QStringLiteral("name")).toString();
    if (name.isEmpty()) name = laststatic;
    while (name.endsWith(QLatin1Char(':')) || name.endsWith(QLatin1Char(' '))) name.chop(1);
    c.fieldname = name.isEmpty() ? "field " + std::to_string(c.id) : ss(name);
    return true;
  }

  // A panel (rows only, no control of its own) or a group box around rows.
  QWidget* makebox(const QJsonObject& o, const QString& label, QWidget* parent, Control::Impl& c, bool group) {
    QWidget* box;
    if (group) {
      auto* g = new QGroupBox(label, parent);
      c.group = g;
      c.kind = ControlKind::group;
      box = g;
    } else {
      box = new QWidget(parent);
    }
    auto* inner = new QVBoxLayout(box);
    // A panel is invisible, so it adds no margins and its rows line up with those around it.
    if (!group) inner->setContentsMargins(0, 0, 0, 0);
    rows(o.value(QStringLiteral("rows")).toArray(), box, inner);
    // A group box gets its size in registercontrol, which a panel does not pass through.
    if (!group) applysize(o, box);
    return box;
  }
  QWidget* makeedit(const QJsonObject& o, const QString& label, QWidget* parent, Control::Impl& c) {
    c.kind = ControlKind::edit;
    // The signal handlers keep this raw pointer. It stays valid when the control data passes to
    // the Control and on to the dialog, because only the ownership moves and the object keeps its
    // address.
    Control::Impl* ci = &c;
    if (o.value(QStringLiteral("multiline")).toBool()) {
      auto* e = new QPlainTextEdit(parent);
      const bool hscroll = o.value(QStringLiteral("hscroll")).toBool();
      e->setLineWrapMode(hscroll ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
      e->setHorizontalScrollBarPolicy(hscroll ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
      if (o.value(QStringLiteral("vscroll")).toBool()) e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      e->setReadOnly(o.value(QStringLiteral("readonly")).toBool());
      e->setPlainText(label);
      // Connected after the initial text is set, so building sends no notification. The signal
      // also fires for changes by the program, which the quiet flag filters out.
      QObject::connect(e, &QPlainTextEdit::textChanged, [ci] { ci->sendnotify(notifyeditchange); });
      c.multi = e;
      return e;
    }
    auto* e = new QLineEdit(label, parent);
    e->setReadOnly(o.value(QStringLiteral("readonly")).toBool());
    // textEdited is emitted for the user's edits and not for setText.
    QObject::connect(e, &QLineEdit::textEdited, [ci] { ci->sendnotify(notifyeditchange); });
    c.line = e;
    return e;
  }
  static QWidget* makestatic(const QJsonObject& o, const QString& label, QWidget* parent, Control::Impl& c) {
    c.kind = ControlKind::statictext;
    auto* l = new QLabel(label, parent);
    // Otherwise Qt may take a label that looks like markup for rich text.
    l->setTextFormat(Qt::PlainText);
    const QString align = o.value(QStringLiteral("align")).toString();
    if (align == QLatin1String("center")) l->setAlignment(Qt::AlignCenter);
    else if (align == QLatin1String("right")) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    c.label = l;
    return l;
  }
  static QWidget* makebutton(const QJsonObject& o, const QString& label, QWidget* parent, Control::Impl& c) {
    c.kind = ControlKind::button;
    auto* b = new QPushButton(label, parent);
    const bool isdefault = o.value(QStringLiteral("default")).toBool();
    // Qt makes push buttons in a dialog auto-default, so that Enter could press whichever has the
    // focus. Here a button answers to Enter in that way only if the template marks it as default.
    b->setAutoDefault(isdefault);
    b->setDefault(isdefault);
    c.button = b;
    return b;
  }
  static QWidget* makecheck(const QString& label, QWidget* parent, Control::Impl& c) {
    c.kind = ControlKind::check;
    c.button = new QCheckBox(label, parent);
    return c.button;
  }
  QWidget* makeradio(const QJsonObject& o, const QString& label, QWidget* parent, Control::Impl& c) {
    c.kind = ControlKind::radio;
    auto* r = new QRadioButton(label, parent);
    // Exclusion comes from the button group below, not from sharing a parent, so that one
    // container can hold several independent groups.
    r->setAutoExclusive(false);
    // Radio buttons of one group name (default: all of one container) exclude each other.
    const QString key = QString::number(reinterpret_cast<quintptr>(parent)) + QLatin1Char('/') +
                        o.value(QStringLiteral("group")).toString();
    // The reference points into the map: a new key gives a null entry, which the next line fills
    // for later buttons. Two buttons in one box without a group name share the key made of the
    // box's address and "/"; the same buttons in another box get another key.
    QButtonGroup*& g = d->radiogroups[key];
    if (!g) g = new QButtonGroup(top);
    g->addButton(r);
    c.radiogroup = g;
    c.button = r;
    return r;
  }
  static QWidget* makelist(const QJsonObject& o, QWidget* parent, Control::Impl& c) {
    c.kind = ControlKind::list;
    auto* l = new QListWidget(parent);
    if (o.value(QStringLiteral("multiple")).toBool())
      l->setSelectionMode(QAbstractItemView::MultiSelection);
    else if (o.value(QStringLiteral("extended")).toBool())
      l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    else
      l->setSelectionMode(QAbstractItemView::SingleSelection);
    for (const QJsonValue& item : o.value(QStringLiteral("items")).toArray()) l->addItem(item.toString());
    Control::Impl* ci = &c;
    QObject::connect(l, &QListWidget::itemSelectionChanged, [ci] { ci->sendnotify(notifyselchange); });
    QObject::connect(l, &QListWidget::itemDoubleClicked, [ci] { ci->sendnotify(notifydoubleclick); });
    c.list = l;
    return l;
  }
  static QWidget* makecombo(const QJsonObject& o, QWidget* parent, Control::Impl& c) {
    c.kind = ControlKind::combo;
    auto* cb = new DropDownCombo(parent, o.value(QStringLiteral("editable")).toBool());
    for (const QJsonValue& item : o.value(QStringLiteral("items")).toArray()) cb->addItem(item.toString());
    // Qt selects the first item added to an empty box; a new combo box is to start with nothing
    // chosen.
    cb->setCurrentIndex(-1);
    Control::Impl* ci = &c;
    // activated is emitted when the user picks an item, even the one already shown, and not when
    // the program changes the index.
    QObject::connect(cb, &QComboBox::activated, [ci] { ci->sendnotify(notifyselchange); });
    cb->droppingdown = [ci] { ci->sendnotify(notifydropdown); };
    // A fixed combo box has no line edit, so there is nothing to connect.
    if (cb->lineEdit())
      QObject::connect(cb->lineEdit(), &QLineEdit::textEdited, [ci] { ci->sendnotify(notifyeditchange); });
    c.combo = cb;
    return cb;
  }
  static QWidget* makeslider(const QJsonObject& o, QWidget* parent, Control::Impl& c) {
    c.kind = ControlKind::slider;
    const bool vertical = o.value(QStringLiteral("vertical")).toBool();
    auto* s = new QSlider(vertical ? Qt::Vertical : Qt::Horizontal, parent);
    // The range comes before the value, because setValue limits the value to the range in force at
    // that moment.
    s->setRange(o.value(QStringLiteral("min")).toInt(0), o.value(QStringLiteral("max")).toInt(100));
    s->setPageStep(o.value(QStringLiteral("page")).toInt(10));
    s->setValue(o.value(QStringLiteral("position")).toInt(0));
    Control::Impl* ci = &c;
    // This signal comes when the thumb has its new position but value() is still the old one.
    // Handlers should therefore read Control::position(), which asks for the thumb. Actions
    // without a code of their own keep -1 and are not sent.
    QObject::connect(s, &QAbstractSlider::actionTriggered, [ci](int action) {
      int32_t code = -1;
      switch (action) {
        case QAbstractSlider::SliderSingleStepSub: code = scrolllineup; break;
        case QAbstractSlider::SliderSingleStepAdd: code = scrolllinedown; break;
        case QAbstractSlider::SliderPageStepSub: code = scrollpageup; break;
        case QAbstractSlider::SliderPageStepAdd: code = scrollpagedown; break;
        case QAbstractSlider::SliderMove: code = scrollthumbtrack; break;
        case QAbstractSlider::SliderToMinimum: code = scrolltop; break;
        case QAbstractSlider::SliderToMaximum: code = scrollbottom; break;
        default: break;
      }
      if (code >= 0) ci->sendnotify(code);
    });
    QObject::connect(s, &QAbstractSlider::sliderReleased, [ci] {
      ci->sendnotify(scrollthumbposition);
      ci->sendnotify(scrollend);
    });
    c.slider = s;
    for (const QJsonValue& t : o.value(QStringLiteral("ticks")).toArray()) {
      c.ticks.push_back(t.toInt());
      s->setTickPosition(QSlider::TicksBelow);
    }
    return s;
  }
  static QWidget* makecolourfield(QWidget* parent, Control::Impl& c) {
    c.kind = ControlKind::colourfield;
    auto* f = new ColourField(parent);
    Control::Impl* ci = &c;
    // A click here is reported as a command with the control's id, as for a push button.
    f->clicked = [ci] { ci->sendcommand(); };
    c.field = f;
    return f;
  }

  // The control of a made widget joins the dialog: its buttons' clicks, its size, its
  // state, its commands and notifications, its id.
  QWidget* registercontrol(const QJsonObject& o, ControlPtr c, QWidget* w) {
    // Covers push buttons, check boxes and radio buttons, which all keep their widget in button.
    if (c->button) {
      Control::Impl* ci = c.get();
      QObject::connect(c->button, &QAbstractButton::clicked, [ci] { ci->sendcommand(); });
    }
    applysize(o, w);
    if (o.value(QStringLiteral("disabled")).toBool()) w->setEnabled(false);
    if (o.value(QStringLiteral("hidden")).toBool()) w->setVisible(false);
    Dialog::Impl* dd = d;
    c->widget = w;
    // The control's widget is found by its id (tests, accessibility tools).
    if (c->id >= 0) w->setObjectName(QString::number(c->id));
    // The lambdas go through the dialog's data at the time of the call, so callbacks exchanged
    // later by setcallbacks take effect at once.
    c->command = [dd](int32_t cid) { dd->command(cid); };
    c->notify = [dd](int32_t cid, int32_t code) { dd->notify(cid, code); };
    // Read now, because the next line moves c away.
    const int32_t id = c->id;
    auto control = std::make_unique<Control>(std::move(c));
    d->list.push_back(control.get());
    if (id >= 0 && !d->byid.count(id)) d->byid[id] = control.get();
    d->owned.push_back(std::move(control));
    return w;
  }

  // Sets minimum sizes: a layout may still make the widget larger. A missing or zero value leaves
  // the size to Qt.
  static void applysize(const QJsonObject& o, QWidget* w) {
    const int width = o.value(QStringLiteral("width")).toInt(0);
    const int height = o.value(QStringLiteral("height")).toInt(0);
    if (width > 0) w->setMinimumWidth(width);
    if (height > 0) w->setMinimumHeight(height);
  }
};

bool parsetemplate(const std::string& json, QJsonObject& root, std::string& error) {
  QJsonParseError perr;
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(json.data(), static_cast<qsizetype>(json.size())), &perr);
  // Text that is not JSON gets the parser's message. Valid JSON with an array at the top is
  // reported as "not an object".
  if (doc.isNull() || !doc.isObject()) {
    error = perr.error != QJsonParseError::NoError ? ss(perr.errorString()) : "not an object";
    return false;
  }
  root = doc.object();
  // The id must be a JSON number; a quoted "12" is refused.
  if (!root.value(QStringLiteral("id")).isDouble()) {
    error = "no id";
    return false;
  }
  return true;
}

std::unique_ptr<Dialog> builddialog(const QJsonObject& root, DialogCallbacks callbacks, std::string& error) {
  auto impl = std::make_unique<Dialog::Impl>();
  Dialog::Impl* d = impl.get();
  d->templateid = root.value(QStringLiteral("id")).toInt();
  d->cb = std::move(callbacks);
  auto* w = new DialogWidget;
  w->owner = d;
  d->widget = w;
  // From here on the dialog's destructor takes care of the widget, so an early return below leaves
  // nothing behind.
  auto dialog = std::make_unique<Dialog>(std::move(impl));

  // CustomizeWindowHint switches off the default window decorations, so just the ones named here
  // and below appear. A close box is there unless the template says false.
  Qt::WindowFlags flags = Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint;
  if (root.value(QStringLiteral("closebox")).toBool(true)) flags |= Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint;
  w->setWindowFlags(flags);
  w->setModal(false);
  w->setWindowTitle(root.value(QStringLiteral("caption")).toString());
  w->setSizeGripEnabled(false);

  const QJsonObject font = root.value(QStringLiteral("font")).toObject();
  if (!font.isEmpty()) {
    // A fixed-pitch template's columns line up only in a font whose glyphs measure as one
    // width; the font database's flag alone does not say so for every monospace font.
    const int points = font.value(QStringLiteral("points")).toInt(0);
    QFont f = font.value(QStringLiteral("fixedpitch")).toBool()
                  ? fixedpitchfont(points)
                  : QFont(font.value(QStringLiteral("face")).toString());
    if (points > 0) f.setPointSize(points);
    w->setFont(f);
  }

  Builder b(d, w);
  const bool sizable = root.value(QStringLiteral("sizable")).toBool(false);
  if (root.value(QStringLiteral("layout")).toString() == QLatin1String("fixed")) {
    b.fixed(root.value(QStringLiteral("controls")).toArray());
    const QJsonArray size = root.value(QStringLiteral("size")).toArray();
    if (size.size() == 2) w->resize(size[0].toInt(), size[1].toInt());
    // Fixes the size reached by the resize above, so it has to come after it.
    if (!sizable) w->setFixedSize(w->size());
  } else {
    auto* layout = new QVBoxLayout(w);
    b.rows(root.value(QStringLiteral("rows")).toArray(), w, layout);
    // The layout then holds the window at its preferred size and follows when the contents change.
    if (!sizable) layout->setSizeConstraint(QLayout::SetFixedSize);
    w->adjustSize();
  }
  if (!b.error.empty()) {
    error = b.error;
    return nullptr;
  }
  // Runs last, when every control exists and can be looked up. The caller does not have the
  // returned pointer yet at this point.
  if (d->cb.init) d->cb.init();
  return dialog;
}

}  // namespace

std::unique_ptr<Dialog> Dialog::createfromjson(const std::string& json, DialogCallbacks callbacks) {
  // Widgets cannot be made without the application object, so without one the result is null and
  // no message is printed.
  if (!QCoreApplication::instance()) return nullptr;
  std::string error;
  QJsonObject root;
  std::unique_ptr<Dialog> dialog;
  if (parsetemplate(json, root, error)) dialog = builddialog(root, std::move(callbacks), error);
  if (!error.empty()) {
    std::fprintf(stderr, "dialog template: %s\n", error.c_str());
    return nullptr;
  }
  return dialog;
}

// Loads a template from the built-in resources: id 42 is read from ":/dialogs/42.json". Failures
// print the reason to stderr and give null.
std::unique_ptr<Dialog> Dialog::create(int32_t templateid, DialogCallbacks callbacks) {
  if (!QCoreApplication::instance()) return nullptr;
  std::string json, error;
  const std::string path = ":/dialogs/" + std::to_string(templateid) + ".json";
  QJsonObject root;
  if (!readresource(path, json)) error = "no template";
  else parsetemplate(json, root, error);
  std::unique_ptr<Dialog> dialog;
  if (error.empty()) dialog = builddialog(root, std::move(callbacks), error);
  if (!error.empty()) {
    std::fprintf(stderr, "dialog %d: %s\n", templateid, error.c_str());
    return nullptr;
  }
  return dialog;
}

Dialog::Dialog(std::unique_ptr<Impl> impl) : d(std::move(impl)) { d->self = this; }

// Finds the dialogs by walking Qt's widgets instead of keeping a register. Hidden dialogs and the
// pages of a property sheet are included, in no particular order.
std::vector<Dialog*> Dialog::built() {
  std::vector<Dialog*> out;
  if (!QCoreApplication::instance()) return out;
  for (QWidget* w : QApplication::allWidgets())
    if (auto* dw = dynamic_cast<DialogWidget*>(w); dw && dw->owner && dw->owner->self) out.push_back(dw->owner->self);
  return out;
}

Dialog::~Dialog() {
  // After the application object is gone the widgets are no longer safe to touch.
  d->cb = {};
  // The order matters. Callbacks and owner are cleared first, so nothing reaches the program while
  // the child widgets go down. The controls are freed after this body, so pointers kept by the
  // signal handlers are valid until their widgets are gone.
  if (d->widget && QCoreApplication::instance()) {
    d->widget->owner = nullptr;
    delete d->widget.data();
  }
}

int32_t Dialog::templateid() const { return d->templateid; }

Control* Dialog::control(int32_t id) const {
  auto it = d->byid.find(id);
  return it == d->byid.end() ? nullptr : it->second;
}

const std::vector<Control*>& Dialog::controls() const { return d->list; }
// Replaces the whole set; init is not run again.
void Dialog::setcallbacks(DialogCallbacks callbacks) { d->cb = std::move(callbacks); }
DialogCallbacks& Dialog::callbacks() { return d->cb; }

void Dialog::resize(int32_t w, int32_t h) {
  if (d->widget) d->widget->resize(w < 0 ? 0 : w, h < 0 ? 0 : h);
}

// The area inside the window frame, whereas getrect includes the frame. A dialog without a widget
// gives 0 by 0.
void Dialog::clientsize(int32_t& cx, int32_t& cy) const {
  cx = d->widget ? d->widget->width() : 0;
  cy = d->widget ? d->widget->height() : 0;
}

void Dialog::requestclose() { d->closerequest(); }
void* Dialog::nativewidget() const { return d->widget.data(); }
void* Dialog::widget() const { return d->widget.data(); }

// ---------------------------------------------------------------------------------------
// PropertySheet

namespace {
class SheetWidget : public QDialog {
 public:
  PropertySheet* self = nullptr;
  std::function<void()> onreject;
  std::function<void()> onclose;

 protected:
  // Escape arrives here and leaves the sheet open; the handler passes it to the active page as
  // Cancel. The close box takes the other path, through closeEvent.
  void reject() override {
    if (onreject) onreject();
  }
  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    if (onclose) onclose();
    else hide();
  }
};
}  // namespace

struct PropertySheet::Impl {
  QPointer<SheetWidget> widget;
  QTabWidget* tabs = nullptr;
  std::vector<std::unique_ptr<Dialog>> pages;
  std::function<void(int32_t)> activated;
  std::function<void()> closecb;
  // Index into pages, or -1 for a sheet without pages. Kept apart from the tab widget's own index
  // so that a real change can be told from a repeated signal.
  int32_t active = -1;
  // Set while the sheet is torn down: removing the pages moves the tab widget's current
  // tab, and no page logic may run on pages that are half gone.
  bool destroying = false;

  // A button press goes to the command callback of the active page alone; other pages do not hear
  // of it.
  void route(int32_t id) {
    if (destroying || active < 0 || active >= static_cast<int32_t>(pages.size())) return;
    Dialog* p = pages[static_cast<size_t>(active)].get();
    if (p->callbacks().command) p->callbacks().command(id);
  }
};

PropertySheet::PropertySheet(const std::string& caption, const std::vector<int32_t>& pagetemplates,
                             bool withbuttons)
    : d(std::make_unique<Impl>()) {
  if (!QCoreApplication::instance()) return;
  auto* w = new SheetWidget;
  w->self = this;
  d->widget = w;
  w->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint);
  w->setModal(false);
  w->setWindowTitle(qs(caption));
  auto* layout = new QVBoxLayout(w);
  d->tabs = new QTabWidget(w);
  // Every page's tab stays in sight: the sheet is as wide as its tabs need, with no scroll
  // arrows that hide pages (such as the one that meshes) and no shortened tab texts.
  d->tabs->setUsesScrollButtons(false);
  d->tabs->setElideMode(Qt::ElideNone);
  layout->addWidget(d->tabs);
  for (int32_t id : pagetemplates) {
    std::unique_ptr<Dialog> page = Dialog::create(id);
    // A page that cannot be built is left out and the later ones move up: if the second of three
    // templates fails, index 1 is the third.
    if (!page) continue;
    auto* pw = static_cast<QWidget*>(page->nativewidget());
    // The tab widget becomes the parent of the page's widget, which turns from a window into a
    // child. Its caption serves as the tab text.
    d->tabs->addTab(pw, pw->windowTitle());
    d->pages.push_back(std::move(page));
  }
  Impl* di = d.get();
  if (withbuttons) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, w);
    QObject::connect(buttons->button(QDialogButtonBox::Ok), &QPushButton::clicked, [di] { di->route(sheetok); });
    QObject::connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, [di] { di->route(sheetapply); });
    QObject::connect(buttons->button(QDialogButtonBox::Cancel), &QPushButton::clicked, [di] { di->route(sheetcancel); });
    layout->addWidget(buttons);
  }
  w->onreject = [di] { di->route(sheetcancel); };
  w->onclose = [di] {
    if (di->closecb) di->closecb();
    else if (di->widget) di->widget->hide();
  };
  // Set before the signal is connected. Adding the first tab has already made it current, so the
  // first page is not announced to the callback; activatepage(0) does that.
  if (!d->pages.empty()) d->active = 0;
  QObject::connect(d->tabs, &QTabWidget::currentChanged, d->tabs, [di](int index) {
    if (di->destroying || index == di->active) return;
    // Stored before the callback runs, so activepage() and button routing already mean the new
    // page inside it.
    di->active = index;
    if (di->activated) di->activated(index);
  });
  w->adjustSize();
}

PropertySheet::~PropertySheet() {
  d->destroying = true;
  if (d->widget) d->widget->self = nullptr;
  d->activated = nullptr;
  d->closecb = nullptr;
  // The tab widget lives as long as the sheet's widget, its parent.
  if (d->widget && d->tabs) QObject::disconnect(d->tabs, &QTabWidget::currentChanged, nullptr, nullptr);
  // Each page deletes its own widget and thereby takes it out of the tab widget, which is why the
  // signal is disconnected first. The sheet's widget follows with what is left.
  d->pages.clear();
  if (d->widget && QCoreApplication::instance()) delete d->widget.data();
}

std::vector<PropertySheet*> PropertySheet::built() {
  std::vector<PropertySheet*> out;
  if (!QCoreApplication::instance()) return out;
  for (QWidget* w : QApplication::allWidgets())
    if (auto* sw = dynamic_cast<SheetWidget*>(w); sw && sw->self) out.push_back(sw->self);
  return out;
}

int32_t PropertySheet::pagecount() const { return static_cast<int32_t>(d->pages.size()); }

Dialog* PropertySheet::page(int32_t index) const {
  if (index < 0 || index >= pagecount()) return nullptr;
  return d->pages[static_cast<size_t>(index)].get();
}

int32_t PropertySheet::activepage() const { return d->active; }

// Runs the callback also when the page is already active. In that case the tab widget would emit
// no signal, so it is called directly. An index out of range is ignored.
void PropertySheet::activatepage(int32_t index) {
  if (index < 0 || index >= pagecount() || !d->tabs) return;
  if (index != d->active) d->tabs->setCurrentIndex(index);  // the tab signal runs the callback
  else if (d->activated) d->activated(index);
}

void PropertySheet::onpageactivate(std::function<void(int32_t)> callback) { d->activated = std::move(callback); }
void PropertySheet::onclose(std::function<void()> callback) { d->closecb = std::move(callback); }

// Works on a sheet made without buttons too, since it goes straight to the active page.
void PropertySheet::pressbutton(int32_t id) { d->route(id); }

void PropertySheet::requestclose() {
  // Goes through the close event, so the same handler runs as for the close box.
  if (d->widget) d->widget->close();
}

void PropertySheet::resize(int32_t w, int32_t h) {
  if (d->widget) d->widget->resize(w < 0 ? 0 : w, h < 0 ? 0 : h);
}
void* PropertySheet::nativewidget() const { return d->widget.data(); }
void* PropertySheet::widget() const { return d->widget.data(); }

}  // namespace platform

// ---------------------------------------------------------------------------------------
// Windows of other layers

namespace platform {
namespace {

// A widget another layer built; the wrapper does not own it.
class ForeignWidget : public WidgetWindow {
 public:
  explicit ForeignWidget(QWidget* w) : w(w) {}

 private:
  void* widget() const override { return w.data(); }
  // Becomes null when the other layer deletes the widget; the inherited operations then do nothing
  // or give empty results.
  QPointer<QWidget> w;
};

class QWindowWindow : public Window {
 public:
  explicit QWindowWindow(QWindow* w) : w(w) {}
  void getrect(int32_t rect[4]) const override {
    rect[0] = rect[1] = rect[2] = rect[3] = 0;
    if (!w) return;
    const QRect r = w->frameGeometry();
    rect[0] = r.x();
    rect[1] = r.y();
    rect[2] = r.width();
    rect[3] = r.height();
  }
  void moveto(int32_t x, int32_t y) override {
    // Places the frame, not the contents, to match getrect, which reports the frame's geometry.
    if (w) w->setFramePosition(QPoint(x, y));
  }
  void show() override {
    if (w) w->show();
  }
  void hide() override {
    if (w) w->hide();
  }
  bool isvisible() const override { return w && w->isVisible(); }
  void settext(const std::string& text) override {
    if (w) w->setTitle(qs(text));
  }
  std::string text() const override { return w ? ss(w->title()) : std::string(); }
  // A QWindow has no enabled state, so this does nothing, and isenabled() just tells whether the
  // window still exists.
  void enable(bool) override {}
  bool isenabled() const override { return w != nullptr; }

 private:
  QPointer<QWindow> w;
};

}  // namespace

// The pointer must have been converted from a QWidget*. QWidget has more than one base class, so
// the address of another base passed as void* would not convert back correctly.
std::unique_ptr<Window> widgetwindow(void* qwidget) {
  return std::make_unique<ForeignWidget>(static_cast<QWidget*>(qwidget));
}

std::unique_ptr<Window> qwindowwindow(void* qwindow) {
  return std::make_unique<QWindowWindow>(static_cast<QWindow*>(qwindow));
}

// Collects the frame rectangles of the visible top-level windows a dialog should not cover.
// Tooltips, popups, OpenGL windows and the main frame are left out.
std::vector<ShownWindow> otherdialogs(const Window* except) {
  std::vector<ShownWindow> rects;
  if (!QCoreApplication::instance()) return rects;
  int32_t own[4] = {0, 0, 0, 0};
  if (except) except->getrect(own);
  // The excepted window is recognised by its frame rectangle, so any window with exactly that
  // rectangle is skipped. Without an excepted window, the rectangle is empty at the origin.
  const QRect mine(own[0], own[1], own[2], own[3]);
  for (QWindow* w : QGuiApplication::topLevelWindows()) {
    if (!w->isVisible()) continue;
    if (w->type() == Qt::ToolTip || w->type() == Qt::Popup) continue;
    if (w->surfaceType() == QSurface::OpenGLSurface) continue;  // the graphics window
    // The main frame spans the lower part of the screen; a dialog may stand over it.
    if (auto* widget = QWidget::find(w->winId()); widget && widget->inherits("QMainWindow")) continue;
    const QRect r = w->frameGeometry();
    if (r == mine) continue;
    rects.push_back({r.x(), r.y(), r.width(), r.height()});
  }
  return rects;
}

}  // namespace platform
