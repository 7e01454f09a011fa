#include "mfcrout/dialogclasses.h"

namespace mfc {
void installdialogclasses() {
  installmodeldialogs();
  installdlgskopie();
  installdlgdemo();
  installdlgabbrechen();
  installdlglastprot();
  installplayerwindows();
  installpktkodlg();
}
}  // namespace mfc
