/*
 * Chooses a column-aligned font by measurement: the system's fixed font is tried first, then each
 * listed family, and a candidate passes only if its sample glyphs advance equally.
 */
#include "platform/fixedfont.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QString>
#include <cmath>

namespace platform {

bool oneadvance(const QFont& font, const std::string& text) {
  const QFontMetricsF metrics(font);
  const QString chars = QString::fromStdString(text);
  if (chars.isEmpty()) return false;
  const qreal first = metrics.horizontalAdvance(chars.front());
  // A zero advance would make glyphs that draw nothing look evenly spaced.
  if (!(first > 0)) return false;
  // Advances are fractional, so 7.200 and 7.205 count as equal, but 7.20 and 7.22 do not.
  for (const QChar c : chars)
    if (std::fabs(metrics.horizontalAdvance(c) - first) > 0.01) return false;
  return true;
}

QFont fixedpitchfont(int points) {
  auto sized = [points](QFont f) {
    // Qt accepts only positive point sizes; otherwise the font keeps its own.
    if (points > 0) f.setPointSize(points);
    return f;
  };
  const QFont system = sized(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  if (oneadvance(system)) return system;
  for (const char* family : fixedpitchfamilies) {
    QFont f = sized(QFont(QString::fromLatin1(family)));
    f.setStyleHint(QFont::TypeWriter);
    // Only the family itself: a stand-in that the matching picked is not what was asked.
    if (QFontInfo(f).family().compare(QLatin1String(family), Qt::CaseInsensitive) == 0 && oneadvance(f))
      return f;
  }
  return system;
}

}  // namespace platform
