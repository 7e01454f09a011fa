#include "platform/application.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSurfaceFormat>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/glsurface.h"

namespace platform {
namespace {
std::unique_ptr<QApplication> theapp;

// Without a session (a headless run from a script or a service), Qt falls back to
// /tmp/runtime-<uid> and says so on standard error, which a headless run keeps for its
// failures. The same folder is made here and named, when it is safely ours (a real folder,
// owned by this user, closed to others); otherwise Qt decides as it would have.
void ensureruntimedir() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime) return;
  const std::string dir = "/tmp/runtime-" + std::to_string(getuid());
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return;
  struct stat st {};
  if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() || (st.st_mode & 0777) != 0700)
    return;
  setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
}
}  // namespace

void initapplication(int& argc, char** argv) {
  if (QCoreApplication::instance()) return;
  const char* qpa = std::getenv("QT_QPA_PLATFORM");
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((!qpa || !*qpa) && (!display || !*display) && (!wayland || !*wayland))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ensureruntimedir();

  QSurfaceFormat format;
  format.setRenderableType(QSurfaceFormat::OpenGL);
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  format.setVersion(2, 1);
  format.setRedBufferSize(8);
  format.setGreenBufferSize(8);
  format.setBlueBufferSize(8);
  format.setDepthBufferSize(24);
  format.setStencilBufferSize(8);
  format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
  QSurfaceFormat::setDefaultFormat(format);

  theapp = std::make_unique<QApplication>(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
}

void exitapplication() {
  finishheadlessglprestart();
  theapp.reset();
}

void leaveapplication() {
  finishheadlessglprestart();
  (void)theapp.release();
}

bool headless() {
  return QGuiApplication::platformName() == QLatin1String("offscreen") ||
         QGuiApplication::platformName() == QLatin1String("minimal");
}

std::string programdirectory() {
  QString dir = QCoreApplication::applicationDirPath();
  if (!dir.endsWith('/')) dir += '/';
  return dir.toStdString();
}

std::string applicationname() {
  return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString();
}

}  // namespace platform
