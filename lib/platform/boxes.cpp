#include "platform/boxes.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <cstdio>
#include <deque>
#include <utility>

#include "platform/application.h"

namespace platform {
namespace {

int32_t headlessvalue = answerno;
std::deque<int32_t> queuedanswers;
int32_t waitcursorcount = 0;
int32_t beeps = 0;
FileFilters lastfilters;
FileDialogMode lastmode = FileDialogMode::open;
std::deque<DialogAnswer> answers;
BoxEcho boxecho;
uint32_t customcolourtable[16] = {
    0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF,
    0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF,
    0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF};

QString qs(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
QString title() { return QStringLiteral("VORNIKA"); }

QColor tocolor(uint32_t rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }
uint32_t fromcolor(const QColor& c) {
  return static_cast<uint32_t>(c.red()) | (static_cast<uint32_t>(c.green()) << 8) |
         (static_cast<uint32_t>(c.blue()) << 16);
}

bool takeanswer(DialogAnswer& answer) {
  if (answers.empty()) return false;
  answer = answers.front();
  answers.pop_front();
  return true;
}

void printline(const std::string& text) {
  if (boxecho) {
    boxecho(text);
    return;
  }
  std::fputs(text.c_str(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// A box of a short text is narrower than its title bar needs: the window manager then cuts
// the caption ("VO...KA"). The box is widened to hold the caption beside the title bar's
// buttons.
void widenforcaption(QMessageBox& box) {
  const int32_t wanted = boxminimumwidth(box.windowTitle().toStdString());
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
    grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

int32_t runbox(QMessageBox::Icon icon, const QString& caption, const std::string& text,
               QMessageBox::StandardButtons buttons) {
  QMessageBox box(icon, caption, qs(text), buttons);
  widenforcaption(box);
  return box.exec();
}

int32_t yesno(QMessageBox::Icon icon, const QString& caption, const std::string& text) {
  return runbox(icon, caption, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes ? answeryes
                                                                                                : answerno;
}

// The dialogs' filter strings. The pattern is put behind the display text and hidden
// from view, since "*.*" would skip files without an extension on this system.
QStringList namefilters(const FileFilters& filters) {
  QStringList list;
  for (const auto& [text, pattern] : filters) {
    QString p = qs(pattern);
    if (p == QLatin1String("*.*")) p = QStringLiteral("*");
    list << qs(text) + QStringLiteral(" (") + p + QStringLiteral(")");
  }
  return list;
}

}  // namespace

void warningbox(const std::string& text) {
  if (headless()) {
    printline(text);
    return;
  }
  runbox(QMessageBox::Warning, title(), text, QMessageBox::Ok);
}

int32_t questionbox(const std::string& text) {
  if (headless()) {
    printline(text);
    if (!queuedanswers.empty()) {
      const int32_t a = queuedanswers.front();
      queuedanswers.pop_front();
      return a;
    }
    return headlessvalue;
  }
  return yesno(QMessageBox::Question, title(), text);
}

int32_t captionquestionbox(const std::string& text, const std::string& caption) {
  if (headless()) {
    printline(caption + ": " + text);
    return headlessvalue;
  }
  return yesno(QMessageBox::Warning, qs(caption), text);
}

void informationbox(const std::string& text, const std::string& caption) {
  if (headless()) {
    printline(caption + ": " + text);
    return;
  }
  runbox(QMessageBox::Information, qs(caption), text, QMessageBox::Ok);
}

int32_t boxminimumwidth(const std::string& caption) {
  if (!QCoreApplication::instance()) return 0;
  // The title bar's font is the window system's; the application's bold font stands in for
  // it, with room for the icon and three buttons of the title bar.
  QFont font = QApplication::font();
  font.setBold(true);
  const QFontMetrics metrics(font);
  return metrics.horizontalAdvance(qs(caption)) + 4 * metrics.height() + 120;
}

void setheadlessanswer(int32_t answer) { headlessvalue = answer; }
void queueheadlessanswer(int32_t answer) { queuedanswers.push_back(answer); }
void clearheadlessanswers() { queuedanswers.clear(); }
int32_t headlessanswer() { return headlessvalue; }
BoxEcho setboxecho(BoxEcho echo) { return std::exchange(boxecho, std::move(echo)); }

void beep() {
  ++beeps;
  if (QCoreApplication::instance()) QApplication::beep();
}

int32_t beepcount() { return beeps; }

void setwaitcursor(bool on) {
  if (!QCoreApplication::instance()) return;
  if (on && waitcursorcount == 0) {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    waitcursorcount = 1;
  } else if (!on && waitcursorcount > 0) {
    QGuiApplication::restoreOverrideCursor();
    waitcursorcount = 0;
  }
}

bool waitcursorshown() { return waitcursorcount > 0; }

void desktopsize(int32_t& width, int32_t& height) {
  width = height = 0;
  if (!QCoreApplication::instance()) return;
  if (headless()) {
    width = kHeadlessDesktopWidth;
    height = kHeadlessDesktopHeight;
    return;
  }
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect r = screen->availableGeometry();
  width = r.width();
  height = r.height();
}

bool filedialog(FileDialogMode mode, const FileFilters& filters, std::string& path) {
  lastfilters = filters;
  lastmode = mode;
  if (headless()) {
    DialogAnswer answer;
    if (!takeanswer(answer) || !answer.accept) return false;
    path = answer.path;
    return true;
  }
  QFileDialog dlg;
  dlg.setNameFilters(namefilters(filters));
  dlg.setOption(QFileDialog::HideNameFilterDetails, true);
  if (mode == FileDialogMode::open) {
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
  } else {
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setOption(QFileDialog::DontConfirmOverwrite, mode == FileDialogMode::save);
  }
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return false;
  path = dlg.selectedFiles().first().toStdString();
  return true;
}

const FileFilters& lastfilefilters() { return lastfilters; }
FileDialogMode lastfiledialogmode() { return lastmode; }

uint32_t* customcolours() { return customcolourtable; }

bool choosecolour(uint32_t& rgb) {
  if (headless()) {
    DialogAnswer answer;
    if (!takeanswer(answer) || !answer.accept) return false;
    rgb = answer.colour & 0x00FFFFFF;
    return true;
  }
  for (int i = 0; i < 16; ++i) QColorDialog::setCustomColor(i, tocolor(customcolourtable[i]));
  QColorDialog dlg(tocolor(rgb));
  const bool ok = dlg.exec() == QDialog::Accepted;
  for (int i = 0; i < 16; ++i) customcolourtable[i] = fromcolor(QColorDialog::customColor(i));
  if (ok) rgb = fromcolor(dlg.selectedColor());
  return ok;
}

bool choosefont(FontChoice& font) {
  if (headless()) {
    DialogAnswer answer;
    if (!takeanswer(answer) || !answer.accept) return false;
    font = answer.font;
    font.colour = answer.colour & 0x00FFFFFF;
    return true;
  }
  // The toolkit's font dialog has no colour, so it is embedded with a colour button.
  QDialog dlg;
  dlg.setWindowTitle(QStringLiteral("Font"));
  auto* layout = new QVBoxLayout(&dlg);
  auto* fontdlg = new QFontDialog(&dlg);
  fontdlg->setWindowFlags(Qt::Widget);
  fontdlg->setOptions(QFontDialog::NoButtons);
  QFont start(qs(font.face));
  if (font.pointsize > 0) start.setPointSize(font.pointsize);
  start.setBold(font.bold);
  start.setItalic(font.italic);
  fontdlg->setCurrentFont(start);
  layout->addWidget(fontdlg);
  auto* row = new QHBoxLayout;
  auto* colourbutton = new QPushButton(QStringLiteral("Colour..."), &dlg);
  uint32_t colour = font.colour & 0x00FFFFFF;
  auto paintbutton = [colourbutton, &colour] {
    // The label stays readable on every colour: dark text on light colours, light on dark.
    const QColor c = tocolor(colour);
    const bool light = 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue() > 140;
    colourbutton->setStyleSheet(QStringLiteral("background-color: %1; color: %2")
                                    .arg(c.name(), light ? QStringLiteral("black") : QStringLiteral("white")));
  };
  paintbutton();
  QObject::connect(colourbutton, &QPushButton::clicked, [&] {
    uint32_t c = colour;
    if (choosecolour(c)) {
      colour = c;
      paintbutton();
    }
  });
  row->addWidget(colourbutton);
  row->addStretch();
  layout->addLayout(row);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
  layout->addWidget(buttons);
  if (dlg.exec() != QDialog::Accepted) return false;
  const QFont chosen = fontdlg->currentFont();
  font.face = chosen.family().toStdString();
  font.pointsize = chosen.pointSize();
  font.pixelheight = QFontInfo(chosen).pixelSize();
  font.bold = chosen.bold();
  font.italic = chosen.italic();
  font.colour = colour;
  return true;
}

void aboutbox(const std::string& caption, const std::string& text) {
  if (headless()) {
    printline(caption + ": " + text);
    return;
  }
  QMessageBox::about(nullptr, qs(caption), qs(text));
}

void queuedialoganswer(const DialogAnswer& answer) { answers.push_back(answer); }
void clearqueueddialoganswers() { answers.clear(); }

}  // namespace platform
