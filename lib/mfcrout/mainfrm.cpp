#include "mfcrout/mainfrm.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>

#include "cpprout/framework/messages.h"
#include "platform/application.h"

namespace mfc {
namespace {

class MainFrameWindow : public QMainWindow {
 public:
  MainFrameWindow() {
    setWindowTitle(QStringLiteral("VORNIKA"));
    messages = new QPlainTextEdit(this);
    messages->setObjectName(QStringLiteral("1406"));
    messages->setLineWrapMode(QPlainTextEdit::NoWrap);
    messages->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setCentralWidget(messages);
    statusBar()->showMessage(QStringLiteral("Ready"));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    setGeometry(screen.x() + screen.width() - 400, screen.y(), 400, 300);
  }
  void settext(const std::string& text) {
    QString t = QString::fromStdString(text);
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    messages->setPlainText(t);
    messages->verticalScrollBar()->setValue(messages->verticalScrollBar()->maximum());
  }

 private:
  QPlainTextEdit* messages;
};

MainFrameWindow* mainframe = nullptr;

}  // namespace

void createmainframe() {
  if (platform::headless() || mainframe) return;
  mainframe = new MainFrameWindow;
  setmessagesink([](const std::string& text, int) {
    if (mainframe) mainframe->settext(text);
  });
  mainframe->show();
}

void destroymainframe() {
  setmessagesink(nullptr);
  delete mainframe;
  mainframe = nullptr;
}

bool mainframeopen() { return mainframe && mainframe->isVisible(); }

}  // namespace mfc
