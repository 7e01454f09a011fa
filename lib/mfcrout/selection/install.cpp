/*
 * Registers the ten dialog classes of the selection subsystem through a single call, by running
 * the install function of each one in turn.
 */
#include "mfcrout/dialogclasses.h"
#include "mfcrout/selection/selectiondialogs.h"

namespace mfc {
void installselectiondialogs() {
  selection::installdlgewahl();
  selection::installdlgkwahl1();
  selection::installdlgsellayer();
  selection::installdlgdigi();
  selection::installdlglayer();
  selection::installdlglayername();
  selection::installdlggruppe();
  selection::installdlginf();
  selection::installdlgsort();
  selection::installdlgkontrfe();
}
}  // namespace mfc
