#include "platform/helpviewer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMainWindow>
#include <QRegularExpression>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "platform/application.h"

namespace platform {
namespace {

constexpr const char* kContentsMarker = "<!-- contents -->";
constexpr int kHelpWidth = 640;
constexpr int kHelpHeight = 700;

// A start page carries the marker where the list of every page of its folder goes, so that
// the list always names the pages that are there.
class HelpBrowser : public QTextBrowser {
 public:
  QVariant loadResource(int type, const QUrl& name) override {
    QVariant v = QTextBrowser::loadResource(type, name);
    if (type != QTextDocument::HtmlResource) return v;
    QString html = v.userType() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
    const QString marker = QString::fromLatin1(kContentsMarker);
    if (!html.contains(marker)) return v;
    const QString path = name.scheme() == QLatin1String("qrc") ? QLatin1Char(':') + name.path() : name.toLocalFile();
    const std::string folder = QFileInfo(path).path().toStdString() + "/";
    html.replace(marker, QString::fromStdString(helpcontents(folder)));
    return html;
  }
};

HelpBrowser* helpwindow = nullptr;
std::string lastpage;

QUrl pageurl(const std::string& path) {
  const QString p = QString::fromStdString(path);
  if (p.startsWith(QLatin1String(":/"))) return QUrl(QLatin1String("qrc") + p);
  return QUrl::fromLocalFile(p);
}

QString htmlescaped(const QString& s) { return s.toHtmlEscaped(); }

// The title of a page as plain text, its character references decoded ("Macro <-> FE",
// not "Macro &lt;-&gt; FE"); its file name when it has none.
QString pagetitle(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return QFileInfo(file).fileName();
  const QString text = QString::fromUtf8(f.read(4096));
  static const QRegularExpression title(QStringLiteral("<title>([^<]*)</title>"),
                                        QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = title.match(text);
  const QString t = m.hasMatch() ? QTextDocumentFragment::fromHtml(m.captured(1)).toPlainText().trimmed() : QString();
  return t.isEmpty() ? QFileInfo(file).fileName() : t;
}

// Beside the main window's message area and inside the screen: at the right edge, as high as
// the screen allows.
void placehelpwindow(QWidget* w) {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect avail = screen->availableGeometry();
  // The window manager's frame is not known before the window is shown: room is left for it.
  constexpr int kFrame = 40;
  int width = kHelpWidth;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    auto* main = qobject_cast<QMainWindow*>(top);
    if (!main || !main->isVisible()) continue;
    const int room = avail.x() + avail.width() - (main->frameGeometry().x() + main->frameGeometry().width()) - kFrame;
    if (room >= 400) width = std::min(width, room);
  }
  width = std::min(width, avail.width() - kFrame);
  const int height = std::min(kHelpHeight, avail.height() - 2 * kFrame);
  w->resize(width, height);
  w->move(avail.x() + avail.width() - width - kFrame / 2, avail.y() + kFrame / 2);
}

}  // namespace

std::vector<std::pair<std::string, std::string>> helppages(const std::string& folder) {
  std::vector<std::pair<std::string, std::string>> pages;
  const QDir dir(QString::fromStdString(folder));
  for (const QString& file : dir.entryList({QStringLiteral("*.htm")}, QDir::Files, QDir::Name)) {
    if (file == QLatin1String("index.htm")) continue;
    pages.emplace_back(file.toStdString(), pagetitle(dir.filePath(file)).toStdString());
  }
  std::stable_sort(pages.begin(), pages.end(), [](const auto& a, const auto& b) {
    return QString::fromStdString(a.second).compare(QString::fromStdString(b.second), Qt::CaseInsensitive) < 0;
  });
  return pages;
}

std::string helpcontents(const std::string& folder) {
  QString html = QStringLiteral("<ul>\n");
  for (const auto& [file, title] : helppages(folder))
    html += QStringLiteral("<li><a href=\"%1\">%2</a></li>\n")
                .arg(htmlescaped(QString::fromStdString(file)), htmlescaped(QString::fromStdString(title)));
  html += QStringLiteral("</ul>\n");
  return html.toStdString();
}

void showhelpviewer(const std::string& path) {
  lastpage = path;
  if (headless()) {
    std::printf("Help: %s\n", path.c_str());
    std::fflush(stdout);
    return;
  }
  if (!helpwindow) {
    helpwindow = new HelpBrowser;  // lives for the whole run, like every tool window
    helpwindow->setAttribute(Qt::WA_DeleteOnClose, false);
    helpwindow->setOpenExternalLinks(true);
    helpwindow->setObjectName(QStringLiteral("helpwindow"));
    helpwindow->setWindowTitle(QStringLiteral("VORNIKA Help"));
    placehelpwindow(helpwindow);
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
