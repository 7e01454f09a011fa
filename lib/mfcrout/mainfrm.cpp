#include "mfcrout/mainfrm.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <algorithm>
#include <map>
#include <memory>

#include "cpprout/commands/dispatcher.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/shellseams.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/windowlogic.h"
#include "cpprout/model/structure.h"
#include "mfcrout/menutable.h"
#include "platform/application.h"
#include "platform/boxes.h"
#include "platform/dialogs.h"
#include "platform/fixedfont.h"

namespace mfc {
namespace {

std::function<void()> unloadhandler;

class MainFrameWindow : public QMainWindow {
 public:
  MainFrameWindow() {
    setWindowTitle(QStringLiteral("VORNIKA"));
    messages = new QPlainTextEdit(this);
    messages->setObjectName(QStringLiteral("1406"));
    messages->setLineWrapMode(QPlainTextEdit::NoWrap);
    messages->setFont(platform::fixedpitchfont());
    setCentralWidget(messages);
    statusBar()->showMessage(idletext());
    connect(statusBar(), &QStatusBar::messageChanged, this, [this](const QString& m) {
      if (m.isEmpty()) statusBar()->showMessage(idletext());
    });
    // Below the graphics window's default place (the left half, two thirds high), so that
    // the dialogs, which open at the right screen edge, stand beside the newest message
    // lines; unless slot 6 holds a usable rectangle.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const int top = std::min(screen.y() + 10 + screen.height() * 2 / 3 + 40, screen.y() + screen.height() - 200);
    QRect r(screen.x() + 10, top, std::max(400, screen.width() / 2), std::max(150, screen.y() + screen.height() - top - 40));
    const WindowSlot& s = winslots[6];
    if (s.x >= 0 && s.y >= 0 && s.width + s.height > 200) r = QRect(s.x, s.y, s.width, s.height);
    setGeometry(r);
  }
  // At least as wide as the menu bar with every top-level menu (no "»" overflow), as far as
  // the screen allows; a window that would then reach past the right edge moves left.
  void fitmenubar() {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = frameGeometry();
    const int border = frame.width() - geometry().width();
    const int want = std::min(menuBar()->sizeHint().width() + 8, screen.width() - border);
    if (width() >= want) return;
    QRect g = geometry();
    g.setWidth(want);
    const int overflow = g.x() + g.width() + border - (screen.x() + screen.width());
    if (overflow > 0) g.moveLeft(std::max(screen.x(), g.x() - overflow));
    setGeometry(g);
  }
  void settext(const std::string& text) {
    QString t = QString::fromStdString(text);
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    messages->setPlainText(t);
    messages->verticalScrollBar()->setValue(messages->verticalScrollBar()->maximum());
  }
  static QString idletext() { return QString::fromStdString(loadtext(57345)); }

  std::map<int32_t, std::vector<QAction*>> actions;

 protected:
  // Only the menu item Stop ends the program.
  void closeEvent(QCloseEvent* e) override { e->ignore(); }
  // While a pick runs, the keys typed into the main frame steer it as in the graphics window.
  void keyPressEvent(QKeyEvent* e) override {
    const QString text = e->text();
    if (pickmode != 0 && !text.isEmpty()) {
      pickkey(text.at(0).toLatin1());
      return;
    }
    QMainWindow::keyPressEvent(e);
  }

 private:
  QPlainTextEdit* messages;
};

MainFrameWindow* mainframe = nullptr;
std::unique_ptr<platform::Window> mainframewrapper;
CustomerKeywords keywords;

void updatemenu(QMenu* popup) {
  const MenuState state = currentmenustate();
  for (QAction* a : popup->actions()) {
    const int32_t id = a->data().toInt();
    if (id == 0) continue;
    a->setEnabled(menuitemenabled(id, state));
    if (id == 32890) a->setText(QString::fromStdString(menuitemtext(id, state)));
  }
}

}  // namespace

void createmainframe() {
  if (platform::headless() || mainframe) return;
  mainframe = new MainFrameWindow;
  mainframewrapper = platform::widgetwindow(mainframe);
  setmessagesink([](const std::string& text, int) {
    if (mainframe) mainframe->settext(text);
  });
  mainframe->show();
}

void buildmenu(const std::string& interfaceini) {
  keywords = readcustomerkeywords(interfaceini);
  if (!mainframe) return;
  QMenuBar* bar = mainframe->menuBar();
  bar->clear();
  mainframe->actions.clear();
  for (const MenuPopup& p : mainmenu()) {
    QMenu* popup = bar->addMenu(QString::fromUtf8(p.title));
    bool lastseparator = true;  // no separator at the top or twice in a row
    for (const MenuItem& item : p.items) {
      if (item.id == 0) {
        if (!lastseparator) popup->addSeparator();
        lastseparator = true;
        continue;
      }
      if (!menuitemshown(item.id, keywords)) continue;
      QAction* a = popup->addAction(QString::fromUtf8(item.text));
      a->setData(item.id);
      a->setStatusTip(QString::fromStdString(menuitemprompt(item.id)));
      const int32_t id = item.id;
      QObject::connect(a, &QAction::triggered, [id] { menuselect(id); });
      mainframe->actions[id].push_back(a);
      lastseparator = false;
    }
    const QList<QAction*> all = popup->actions();
    if (!all.isEmpty() && all.back()->isSeparator()) popup->removeAction(all.back());
    QObject::connect(popup, &QMenu::aboutToShow, [popup] { updatemenu(popup); });
  }
  mainframe->fitmenubar();
}

void destroymainframe() {
  setmessagesink(nullptr);
  mainframewrapper.reset();
  delete mainframe;
  mainframe = nullptr;
}

bool mainframeopen() { return mainframe && mainframe->isVisible(); }

platform::Window* mainframewindow() { return mainframe ? mainframewrapper.get() : nullptr; }

void setunloadhandler(std::function<void()> unload) { unloadhandler = std::move(unload); }

void menuselect(int32_t id) {
  const int32_t command = menucommand(id);
  switch (command) {
    case kMenuStop: stopprogram(); return;
    case kMenuAbout: showabout(); return;
    case kMenuHelp: showhelp(0); return;
    case kMenuUnload:
      if (unloadhandler) unloadhandler();
      return;
    case kMenuNothing: return;
    default: break;
  }
  // "Scalar field" works on the FE structure.
  if (id == 32869) {
    currentstructtype = kFeStruct;
    currentstruct = &festruct;
  }
  runcommand(command, 0, nullptr);
}

void stopprogram() {
  const int32_t answer = platform::captionquestionbox(loadtext(63428), loadtext(63331));
  if (answer != platform::answerno && unloadhandler) unloadhandler();
}

void showabout() {
  platform::aboutbox("About VORNIKA", "VORNIKA Version 0.1\nFE modelling: macro structures, subdivision, "
                                      "loads, exchange formats and results.");
}

bool menuitemvisible(int32_t id) { return menuitemshown(id, keywords); }

}  // namespace mfc
