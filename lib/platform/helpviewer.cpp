#include "platform/helpviewer.h"

#include <QFile>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <cstdio>

#include "platform/application.h"

namespace platform {
namespace {
QTextBrowser* helpwindow = nullptr;
std::string lastpage;

QUrl pageurl(const std::string& path) {
  const QString p = QString::fromStdString(path);
  if (p.startsWith(QLatin1String(":/"))) return QUrl(QLatin1String("qrc") + p);
  return QUrl::fromLocalFile(p);
}
}  // namespace

void showhelpviewer(const std::string& path) {
  lastpage = path;
  if (headless()) {
    std::printf("Help: %s\n", path.c_str());
    std::fflush(stdout);
    return;
  }
  if (!helpwindow) {
    helpwindow = new QTextBrowser;  // lives for the whole run, like every tool window
    helpwindow->setAttribute(Qt::WA_DeleteOnClose, false);
    helpwindow->setOpenExternalLinks(true);
    helpwindow->resize(640, 560);
    helpwindow->setWindowTitle(QStringLiteral("VORNIKA Help"));
    // Escape closes the help as the close box does.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), helpwindow);
    QObject::connect(escape, &QShortcut::activated, helpwindow, &QWidget::hide);
  }
  helpwindow->setSource(pageurl(path));
  helpwindow->show();
  helpwindow->raise();
  helpwindow->activateWindow();
}

const std::string& lasthelpviewerpage() { return lastpage; }

bool helppageexists(const std::string& path) { return QFile::exists(QString::fromStdString(path)); }

}  // namespace platform
