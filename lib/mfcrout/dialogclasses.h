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
void installeditingdialogs();  // editing/install.cpp: the definition and editing commands
// Subdivision.
void installdlgmunt();  // subdivision/dlgmunt.cpp: the division sheet
// Loads.
void installloadsdialogs();  // loads/install.cpp
// Exchange formats.
void installexchangedialogs();  // exchange/dlgnastran.cpp
void installasciidialogs();     // exchange/dlgascii.cpp: loadascii, its ID-range step, saveascii
void installdlldialog();        // exchange/dlgdll.cpp: loadDLL, loadDLLIntf
// VDAFS surfaces.
void installvdafsdialogs();  // vdafs/dlgvdanamen.cpp: the sheet and the name-pick dialog
void installdlgvda();        // vdafs/dlgvda.cpp
void installdlgvdanamen();   // vdafs/dlgvdanamen.cpp
// Postprocessing.
void installpostdialogs();  // post/dlgpostdatei.cpp
void installsfplot();       // post/sfplot.cpp: the scalar-field sheet
void installvfplot();       // post/vfplot.cpp: the vector-field sheet
// Intersections.
void installintersectiondialogs();  // intersection/dlgschnitt.cpp
void installkvldialogs();  // intersection/dlgkvl.cpp: the KVL commands
}  // namespace mfc
