/*
 * Reads whole files through QFile, which takes ":/" resource paths as well as disk paths.
 */
#include "platform/resources.h"

#include <QFile>

namespace platform {

bool readresource(const std::string& path, std::string& contents) {
  QFile f(QString::fromStdString(path));
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray data = f.readAll();
  // The explicit size keeps zero bytes inside the data.
  contents.assign(data.constData(), static_cast<size_t>(data.size()));
  return true;
}

bool resourceexists(const std::string& path) { return QFile::exists(QString::fromStdString(path)); }

}  // namespace platform
