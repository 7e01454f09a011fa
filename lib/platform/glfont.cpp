#include "platform/glfont.h"

#include <GL/gl.h>

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <vector>

#include "platform/glwrap.h"

namespace platform {
namespace {

QFont makefont(const FontSpec& spec) {
  QFont font(QString::fromStdString(spec.facename));
  font.setPixelSize(std::clamp(spec.pixelheight, 1, maxfontpixelheight));
  // The fonts are asked for as variable-pitch sans-serif faces, which is where a face
  // name the system does not know falls back to.
  font.setStyleHint(QFont::SansSerif);
  font.setBold(spec.bold);
  font.setItalic(spec.italic);
  font.setUnderline(spec.underline);
  font.setStrikeOut(spec.strikeout);
  // Bitmaps take one bit per pixel: antialiased edges would only be cut at a threshold.
  font.setStyleStrategy(QFont::NoAntialias);
  font.setKerning(false);
  return font;
}

bool hasguiapplication() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

const GLubyte blankbitmap[1] = {0};

// Codes that draw nothing: the control characters.
bool iscontrol(int code) { return code < 32 || code == 127; }

int drawncode(unsigned char c) { return c < bitmapfontlistcount ? c : '?'; }

// One glyph as a glBitmap: rows bottom up, MSB first, byte-aligned rows.
struct GlyphBitmap {
  int width = 0;
  int height = 0;
  float xorig = 0;
  float yorig = 0;
  float advance = 0;
  std::vector<GLubyte> bits;
};

GlyphBitmap rasterise(const QFont& font, const QFontMetrics& metrics, int code) {
  GlyphBitmap glyph;
  if (iscontrol(code)) return glyph;
  const QChar ch(static_cast<char16_t>(code));
  const int advance = metrics.horizontalAdvance(ch);
  glyph.advance = static_cast<float>(advance);

  // The canvas leaves room on every side for glyphs that reach past their cell
  // (italics, overhanging serifs).
  const int pad = std::max(4, font.pixelSize());
  const int ascent = metrics.ascent();
  const int cw = advance + 2 * pad;
  const int ch_ = ascent + metrics.descent() + 2 * pad;
  QImage canvas(cw, ch_, QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::black);
  {
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QPoint(pad, pad + ascent), QString(ch));
  }
  const int baseline = pad + ascent;  // first canvas row below the baseline

  int x0 = cw, x1 = -1, y0 = ch_, y1 = -1;
  for (int y = 0; y < ch_; ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
    for (int x = 0; x < cw; ++x) {
      if (qGreen(row[x]) > 127) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
    }
  }
  if (x1 < 0) return glyph;  // blank glyph (space): it only moves

  glyph.width = x1 - x0 + 1;
  glyph.height = y1 - y0 + 1;
  glyph.xorig = static_cast<float>(pad - x0);
  glyph.yorig = static_cast<float>(y1 - baseline + 1);
  const int rowbytes = (glyph.width + 7) / 8;
  glyph.bits.assign(static_cast<std::size_t>(rowbytes) * glyph.height, 0);
  for (int r = 0; r < glyph.height; ++r) {
    const int y = y1 - r;  // GL rows go upwards
    const QRgb* row = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
    GLubyte* out = glyph.bits.data() + static_cast<std::size_t>(r) * rowbytes;
    for (int i = 0; i < glyph.width; ++i)
      if (qGreen(row[x0 + i]) > 127) out[i / 8] |= static_cast<GLubyte>(0x80 >> (i % 8));
  }
  return glyph;
}

FontMetrics metricsof(const QFontMetrics& m) {
  FontMetrics out;
  out.ascent = m.ascent();
  out.descent = m.descent();
  out.height = m.ascent() + m.descent();
  out.averagewidth = m.averageCharWidth();
  return out;
}

}  // namespace

bool buildbitmapfont(const FontSpec& spec, std::uint32_t listbase, FontMetrics* metrics,
                     std::string* error) {
  if (!hasguiapplication()) {
    if (error) *error = "bitmap fonts need the application object";
    return false;
  }
  // While a headless context waits, the font is rasterised, with its lists, when the
  // context is made, and not at all in a run that never draws.
  if (metrics == nullptr &&
      glwrap::keep([spec, listbase] { buildbitmapfont(spec, listbase, nullptr, nullptr); }))
    return true;
  if (!glGetString(GL_VERSION)) {
    if (error) *error = "bitmap fonts need a current GL context";
    return false;
  }
  const QFont font = makefont(spec);
  const QFontMetrics fm(font);
  if (metrics) *metrics = metricsof(fm);

  // The pixel-store state is taken when a list is compiled: bitmaps are tightly packed.
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
  glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
  for (int code = 0; code < bitmapfontlistcount; ++code) {
    const GlyphBitmap glyph = rasterise(font, fm, code);
    glNewList(listbase + static_cast<GLuint>(code), GL_COMPILE);
    if (glyph.bits.empty()) {
      // Mesa drops the move of an empty bitmap in a display list: a blank glyph is one
      // unset pixel instead.
      glBitmap(1, 1, 0.0f, 0.0f, glyph.advance, 0.0f, blankbitmap);
    } else {
      glBitmap(glyph.width, glyph.height, glyph.xorig, glyph.yorig, glyph.advance, 0.0f,
               glyph.bits.data());
    }
    glEndList();
  }
  glPopClientAttrib();
  return true;
}

FontMetrics fontmetrics(const FontSpec& spec) {
  if (!hasguiapplication()) return {};
  return metricsof(QFontMetrics(makefont(spec)));
}

int textextent(const FontSpec& spec, const std::string& text) {
  if (!hasguiapplication()) return 0;
  const QFontMetrics fm(makefont(spec));
  int width = 0;
  for (unsigned char c : text) {
    const int code = drawncode(c);
    if (!iscontrol(code)) width += fm.horizontalAdvance(QChar(static_cast<char16_t>(code)));
  }
  return width;
}

void drawbitmaptext(std::uint32_t listbase, const std::string& text) {
  if (text.empty()) return;
  std::vector<GLubyte> codes(text.size());
  std::transform(text.begin(), text.end(), codes.begin(),
                 [](char c) { return static_cast<GLubyte>(drawncode(static_cast<unsigned char>(c))); });
  glPushAttrib(GL_LIST_BIT);
  glListBase(listbase);
  glCallLists(static_cast<GLsizei>(codes.size()), GL_UNSIGNED_BYTE, codes.data());
  glPopAttrib();
}

void freebitmapfont(std::uint32_t listbase) { glDeleteLists(listbase, bitmapfontlistcount); }

std::string resolvedfontfamily(const FontSpec& spec) {
  if (!hasguiapplication()) return {};
  return QFontInfo(makefont(spec)).family().toStdString();
}

}  // namespace platform
