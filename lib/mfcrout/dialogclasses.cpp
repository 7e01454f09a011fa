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
  installeditingdialogs();
  installdlgmunt();
  installexchangedialogs();
  installasciidialogs();
  installdlldialog();
  installloadsdialogs();
  installvdafsdialogs();
  installpostdialogs();
  installintersectiondialogs();
  installvfplot();
  installkvldialogs();
}
}  // namespace mfc
