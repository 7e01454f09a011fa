#include "mfcrout/dialogclasses.h"

namespace mfc {
void installdialogclasses() {
  installmodeldialogs();
  installgraphicsdialogs();
  installselectiondialogs();
  installsubdivisiondialogs();
  installdlgskopie();
  installdlgdemo();
  installdlgabbrechen();
  installdlglastprot();
  installplayerwindows();
  installpktkodlg();
  installdlgmunt();
  installexchangedialogs();
  installpostdialogs();
}
}  // namespace mfc
