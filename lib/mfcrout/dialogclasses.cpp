#include "mfcrout/dialogclasses.h"

namespace mfc {
void installdialogclasses() {
  installmodeldialogs();
  installgraphicsdialogs();
  installdlgskopie();
  installdlgdemo();
  installdlgabbrechen();
  installdlglastprot();
  installplayerwindows();
  installpktkodlg();
}
}  // namespace mfc
