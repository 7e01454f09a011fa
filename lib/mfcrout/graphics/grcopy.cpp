// GrCopy (template 268 "Copy of graphic window"): a window of its own showing the picture
// the plot command captured of the graphics window, upright and at its size. The close box
// goes to the command, which keeps the window's place for the next copy.
#include <cstring>

#include "cpprout/framework/dialogclasses.h"
#include "cpprout/graphics/plotstruct.h"
#include "mfcrout/graphics/graphicsdialogs.h"
#include "platform/dialogs.h"

namespace {

// Runs of one colour along each row into the window's canvas: pictures are mostly
// background. GL rows run bottom up, the canvas top down.
void paintpicture(platform::Dialog& d, const WindowPicture& p) {
  if (d.controls().empty() || p.width <= 0) return;
  platform::Control* canvas = d.controls().front();
  canvas->setgeometry(0, 0, p.width, p.height);
  for (int32_t y = 0; y < p.height; ++y) {
    const uint8_t* row = p.rgba.data() + 4 * static_cast<size_t>(p.height - 1 - y) * p.width;
    int32_t x = 0;
    while (x < p.width) {
      const uint8_t* px = row + 4 * x;
      int32_t e = x + 1;
      while (e < p.width && std::memcmp(row + 4 * e, px, 3) == 0) ++e;
      const uint32_t rgb = static_cast<uint32_t>(px[0]) | (static_cast<uint32_t>(px[1]) << 8) |
                           (static_cast<uint32_t>(px[2]) << 16);
      canvas->fillrect(x, y, e - x, 1, rgb);
      x = e;
    }
  }
}

}  // namespace

namespace mfc::graphics {
void installgrcopy() {
  installdialogclass({268,
                      [](CommandObject& c, platform::DialogCallbacks& out) {
                        auto& p = static_cast<CmdPlotstruct&>(c);
                        out.close = [&p] { p.closegraphiccopy(); };
                      },
                      [](CommandObject& c, platform::Dialog& d) {
                        const WindowPicture& picture = static_cast<CmdPlotstruct&>(c).copypicture;
                        if (picture.width <= 0) return;
                        d.resize(picture.width, picture.height);
                        paintpicture(d, picture);
                      }});
}
}  // namespace mfc::graphics
