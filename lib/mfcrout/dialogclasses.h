// The dialog classes of every subsystem, installed once at start-up (the application and the
// test main call installdialogclasses). Each sub-folder of lib/mfcrout installs its own.
#pragma once

namespace mfc {
void installdialogclasses();

// Per subsystem.
void installmodeldialogs();
void installgraphicsdialogs();
void installselectiondialogs();  // selection/install.cpp
void installsubdivisiondialogs();  // subdivision/dlgmuster810.cpp
void installdlgskopie();  // model/dlgskopie.cpp
// Framework: the demo command and the windows of the framework's services.
void installdlgdemo();        // framework/dlgdemo.cpp
void installdlgabbrechen();   // framework/dlgabbrechen.cpp
void installdlglastprot();    // framework/dlglastprot.cpp
void installplayerwindows();  // framework/playerwindows.cpp: DlgForts, FinishDemo
// Editing.
void installpktkodlg();  // editing/pktkodlg.cpp
// Subdivision.
void installdlgmunt();  // subdivision/dlgmunt.cpp: the division sheet
// Exchange formats.
void installexchangedialogs();  // exchange/dlgnastran.cpp
// Postprocessing.
void installpostdialogs();  // post/dlgpostdatei.cpp
}  // namespace mfc
