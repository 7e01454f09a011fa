// The name-pick dialog of the VDAFS command (template 334 "Select VDAFS elements with
// cursor"): the multi-line edit 2021 holds the name list; OK and Cancel go to the name-pick
// object (vdafs/namepick.h). On resizing, the edit takes the full width and the height less
// twice the button height; OK stands one button height from the left edge, Cancel one from
// the right, both one and a half button heights above the bottom.
#include "cpprout/framework/dialogclasses.h"
#include "cpprout/vdafs/namepick.h"
#include "mfcrout/dialogclasses.h"
#include "platform/dialogs.h"

namespace {

void layout(platform::Dialog& d, int32_t cx, int32_t cy) {
  platform::Control* ok = d.control(1);
  platform::Control* cancel = d.control(2);
  int32_t r[4] = {0, 0, 80, 24};
  if (ok) ok->getgeometry(r);
  const int32_t bw = r[2], bh = r[3] > 0 ? r[3] : 24;
  if (platform::Control* edit = d.control(2021)) edit->setgeometry(0, 0, cx, cy - 2 * bh < 0 ? 0 : cy - 2 * bh);
  const int32_t y = cy - 3 * bh / 2;
  if (ok) ok->setgeometry(bh, y, bw, bh);
  if (cancel) cancel->setgeometry(cx - bh - bw, y, bw, bh);
}

}  // namespace

namespace mfc {
void installdlgvdanamen() {
  installdialogclass({334,
                      [](CommandObject& c, platform::DialogCallbacks& out) {
                        auto& p = static_cast<VdaNamePick&>(c);
                        out.command = [&p](int32_t id) {
                          if (id == 1) p.ok();
                          else if (id == 2) p.cancel();
                        };
                        out.close = [&p] { p.cancel(); };
                        out.resize = [&p](int32_t cx, int32_t cy) {
                          if (p.dialog) layout(*p.dialog, cx, cy);
                        };
                      },
                      [](CommandObject& c, platform::Dialog& d) {
                        auto& p = static_cast<VdaNamePick&>(c);
                        p.edit = d.control(2021);
                        int32_t cx = 0, cy = 0;
                        d.clientsize(cx, cy);
                        layout(d, cx, cy);
                      }});
}

void installvdafsdialogs() {
  installdlgvda();
  installdlgvdanamen();
}
}  // namespace mfc
