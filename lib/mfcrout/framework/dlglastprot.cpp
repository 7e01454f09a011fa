// DlgLastProt (template 196 "Load information"): header line 1466 at the top, 16 pixels
// high, and the read-only edit 1467 from y 18 down to the bottom, both as wide as the
// window; the system close box closes the text window.
#include "cpprout/framework/dialogclasses.h"
#include "cpprout/framework/textwindow.h"
#include "mfcrout/dialogclasses.h"
#include "platform/dialogs.h"

namespace {
// Lays the two controls out for a client area of cx by cy pixels.
void layout(platform::Dialog& d, int32_t cx, int32_t cy) {
  if (platform::Control* header = d.control(1466)) header->setgeometry(0, 0, cx, 16);
  // Below 18 pixels the edit keeps no height; the header stays.
  if (platform::Control* edit = d.control(1467)) edit->setgeometry(0, 18, cx, cy - 18 < 0 ? 0 : cy - 18);
}
}  // namespace

namespace mfc {
void installdlglastprot() {
  installdialogclass({196,
                      [](CommandObject& c, platform::DialogCallbacks& out) {
                        auto& w = static_cast<TextWindow&>(c);
                        out.close = [&w] { w.close(); };
                        out.resize = [&w](int32_t cx, int32_t cy) {
                          if (w.dialog) layout(*w.dialog, cx, cy);
                        };
                      },
                      [](CommandObject&, platform::Dialog& d) {
                        textwindowheader = d.control(1466);
                        textwindowedit = d.control(1467);
                        int32_t cx = 0, cy = 0;
                        d.clientsize(cx, cy);
                        layout(d, cx, cy);
                      }});
}
}  // namespace mfc
