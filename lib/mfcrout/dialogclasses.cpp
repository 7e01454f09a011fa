#include "mfcrout/dialogclasses.h"

namespace mfc {
void installdialogclasses() {
  installmodeldialogs();
  installgraphicsdialogs();
  installselectiondialogs();
  installdlgskopie();
  installdlgdemo();
  installdlgabbrechen();
  installdlglastprot();
  installplayerwindows();
  installpktkodlg();
  installexchangedialogs();
}
}  // namespace mfc
