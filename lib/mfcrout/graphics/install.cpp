#include "mfcrout/dialogclasses.h"
#include "mfcrout/graphics/graphicsdialogs.h"

namespace mfc {
void installgraphicsdialogs() {
  graphics::installplotstruct();
  graphics::installgrcopy();
  graphics::installplotnum();
  graphics::installlightsource();
  graphics::installdefcolor();
  graphics::installpostcolor();
  graphics::installfont();
  graphics::installdisplaytext();
  graphics::installpostscript();
  graphics::installglview();
}
}  // namespace mfc
