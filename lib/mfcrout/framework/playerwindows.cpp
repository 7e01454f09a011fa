// The demo player's windows: DlgForts (template 270 "Image sequence", the pause of step
// playback) and FinishDemo (template 255 "Finish Demo", the control window of continuous
// playback). Their buttons reach the player's functions; the close box stops the images
// resp. finishes the demo.
#include "cpprout/commands/demoplayer.h"
#include "cpprout/framework/dialogclasses.h"
#include "cpprout/framework/pausewindow.h"
#include "mfcrout/dialogclasses.h"
#include "platform/dialogs.h"

namespace mfc {
void installplayerwindows() {
  installdialogclass({270,
                      [](CommandObject&, platform::DialogCallbacks& out) {
                        out.command = [](int32_t id) {
                          switch (id) {
                            case 1: shownextimage(); break;
                            case 1596: showautomatically(); break;
                            case 2: stopimagesequence(); break;
                            default: break;
                          }
                        };
                        out.close = [] { stopimagesequence(); };
                      },
                      nullptr});
  installdialogclass({255,
                      [](CommandObject&, platform::DialogCallbacks& out) {
                        out.command = [](int32_t id) {
                          switch (id) {
                            case 1681: demofaster(); break;
                            case 1682: demoslower(); break;
                            case 1683: demostepwise(); break;
                            case 1: finishdemo(); break;
                            default: break;
                          }
                        };
                        out.close = [] { finishdemo(); };
                      },
                      nullptr});
}
}  // namespace mfc
