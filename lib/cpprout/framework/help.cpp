#include "cpprout/framework/help.h"

#include <cstring>

#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "platform/helpviewer.h"


namespace {

// Help ids of the dialogs and the topics they show.
const HelpIdRecord helpidtable[] = {
    {1312, 6200},
    {1313, 5100},
    {1041, 5800},
    {1315, 5300},
    {246, 4700},
    {1317, 7600},
    {32881, 7200},
    {1319, 4100},
    {1320, 7700},
    {1321, 7800},
    {1322, 5400},
    {1239, 7130},
    {1326, 7500},
    {1328, 4400},
    {103, 5700},
    {316, 5910},
    {248, 5200},
    {254, 5300},
    {110, 5400},
    {250, 5900},
    {1331, 7900},
    {1332, 4200},
    {1333, 7150},
    {1335, 4300},
    {289, 4310},
    {1336, 7110},
    {1337, 7120},
    {1339, 7160},
    {204, 6300},
    {260, 6400},
    {155, 7150},
    {168, 7400},
    {175, 7300},
    {1032, 7180},
    {178, 7185},
    {207, 7190},
    {181, 7195},
    {214, 7620},
    {222, 7640},
    {262, 7210},
    {263, 7220},
    {261, 7230},
    {212, 7240},
    {245, 7250},
    {290, 6500},
    {302, 8750},
    {174, 8100},
    {169, 8500},
    {163, 8300},
    {162, 8400},
    {164, 8200},
    {165, 8600},
    {166, 8700},
    {295, 8110},
    {299, 8120},
    {298, 8130},
    {225, 10100},
    {216, 10200},
    {215, 10300},
    {226, 10400},
    {217, 10500},
    {219, 10610},
    {221, 10620},
    {227, 10630},
    {228, 10640},
    {229, 10650},
    {231, 10660},
    {230, 10670},
    {233, 10680},
    {312, 10210},
    {300, 4725},
    {301, 4720},
    {307, 10700},
    {303, 10710},
    {329, 10840},
    {332, 10810},
    {330, 10830},
    {333, 10850},
    {323, 10860},
    {324, 10820},
    {265, 9140},
};

// Page of each topic, German and English.
const HelpPageRecord helppagetable[] = {
    {6200, "Kontrolle7.htm", "Check_elements.htm"},
    {5100, "Division.htm", "Division.htm"},
    {5800, "Unterteilung6.htm", "Subdivision6.htm"},
    {5300, "Kanten.htm", "Edge.htm"},
    {4700, "Loesche.htm", "Delete_elements.htm"},
    {7600, "Layer.htm", "Layer.htm"},
    {7200, "ElementAuswahl.htm", "Element_Selection.htm"},
    {4100, "LeseAutoCAD.htm", "ReadAutoCAD.htm"},
    {7700, "Gruppe.htm", "Assign_IDs.htm"},
    {7800, "Information.htm", "Information.htm"},
    {5400, "Kontrolle.htm", "Check.htm"},
    {7130, "KoorSystem.htm", "Coordinate_System.htm"},
    {7500, "ASCII1.htm", "Read_ASCII.htm"},
    {4400, "Lade.htm", "Load_file.htm"},
    {5700, "Muster.htm", "Pattern.htm"},
    {5910, "Festpunkte.htm", "Reference_Point.htm"},
    {5200, "Fortsetzung.htm", "Continuation.htm"},
    {5900, "Datei.htm", "File.htm"},
    {7900, "Knotenkomprimierung.htm", "Compress_nodes.htm"},
    {4200, "Plot_Struktur.htm", "Plot.htm"},
    {7150, "Plot_Nummern.htm", "Plot_ID.htm"},
    {4300, "Sichern.htm", "Save_File.htm"},
    {4310, "Datensicherung.htm", "Save_automatically.htm"},
    {7110, "Glaettung.htm", "Smoothing.htm"},
    {7120, "Sortieren.htm", "Sort.htm"},
    {7160, "Typ2Typ.htm", "Type2Type.htm"},
    {6300, "Elementdefinition.htm", "Define_element.htm"},
    {6400, "3D.htm", "3D.htm"},
    {7400, "ASCII.htm", "Write_ASCII.htm"},
    {7300, "KnotenAuswahl.htm", "Node_Selection.htm"},
    {7180, "Schnitt.htm", "Intersection.htm"},
    {7185, "Kameraeinstellung.htm", "Camera_position.htm"},
    {7190, "Drehung.htm", "Rotation.htm"},
    {7195, "Farbdefinition.htm", "Color_Definition.htm"},
    {7620, "Font_einstellen.htm", "Select_Font.htm"},
    {7640, "Grafiktext.htm", "Graphical_text.htm"},
    {7210, "Balken.htm", "Beam_element.htm"},
    {7220, "Spiegelung.htm", "Mirroring.htm"},
    {7230, "Zusatzknoten.htm", "Define_nodes.htm"},
    {7240, "Lichtquelle.htm", "Light_source.htm"},
    {7250, "Layernamen.htm", "Layer_name.htm"},
    {6500, "Netzverfeinerung.htm", "Net_refinement.htm"},
    {8750, "Postscript.htm", "Postscript.htm"},
    {8100, "Knotenlast.htm", "Node_forces.htm"},
    {8500, "Randbedingungen.htm", "Constraints.htm"},
    {8300, "Material.htm", "Material.htm"},
    {8400, "Querschnitte.htm", "Cross_sections.htm"},
    {8200, "ElementLast.htm", "Element_load.htm"},
    {8600, "Plot.htm", "Plot9.htm"},
    {8700, "Protokoll.htm", "Information9.htm"},
    {8110, "Flaechenlast.htm", "Surface_loads.htm"},
    {8120, "Flaechendruck.htm", "Surface_pressure.htm"},
    {8130, "Resultierende.htm", "Resultant.htm"},
    {10100, "Postdaten.htm", "PostData.htm"},
    {10200, "Visualisierung.htm", "Visualize.htm"},
    {10300, "Skalarwerte.htm", "Scalar_values.htm"},
    {10400, "Knoten.htm", "Node.htm"},
    {10500, "Farbdefinition11.htm", "ColorDefinition11.htm"},
    {10610, "Einzelwerte.htm", "Individuals.htm"},
    {10620, "Farbleiste.htm", "Color_bar.htm"},
    {10630, "Lastfall.htm", "Load_case.htm"},
    {10640, "EWahl.htm", "Element_select11.htm"},
    {10650, "Vektorplot.htm", "Vector_plot.htm"},
    {10660, "Schwingung.htm", "Vibration.htm"},
    {10670, "Deformation.htm", "Deformation.htm"},
    {10680, "Demo_File.htm", "MDemo.htm"},
    {10210, "Array_Plot.htm", "Array_Plot.htm"},
    {4725, "NASTRAN.htm", "NASTRAN.htm"},
    {4720, "PATRAN.htm", "PATRAN.htm"},
    {10700, "DLL.htm", "DLL_function.htm"},
    {10710, "dll10.htm", "CallIntDLL.htm"},
    {10840, "vdafs_knoten.htm", "VDANodes.htm"},
    {10810, "vdafs_auswahl.htm", "VDASelect.htm"},
    {10830, "vdafs_elem.htm", "VDAElem.htm"},
    {10850, "vdafs_makro.htm", "VDAMacro.htm"},
    {10860, "vdafs_plot.htm", "VDAPlot.htm"},
    {10820, "vdafs_datei.htm", "VDAFile.htm"},
    {9140, "Makro.htm", "Macro.htm"},
};

constexpr const char* kStartPage = "index.htm";

// The default help "file" of a language: its folder of pages.
std::string defaulthelpfolder() { return languageflag == 1 ? "en/" : "de/"; }

bool helpfolderopens(const std::string& folder) {
  return platform::helppageexists(folder + kStartPage);
}

void findhelpfolder() {
  helppath = helproot + defaulthelpfolder();
  if (helpfolderopens(helppath)) {
    helpfound = 1;
    return;
  }
  msgid(63403);
  char chosen[256] = {};
  if (filedialog(chosen, 0, 14) > 0) {
    // A page of the wanted help was chosen: its folder holds the pages.
    std::string path = chosen;
    const size_t slash = path.find_last_of('/');
    helppath = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  } else {
    helppath = defaulthelpfolder();
  }
  if (helpfolderopens(helppath)) helpfound = 1;
}

}  // namespace

void sethelproot(const std::string& root) {
  helproot = root;
  if (!helproot.empty() && helproot.back() != '/') helproot += '/';
  helpfound = 0;
  helppath.clear();
}

const char* helppagename(int32_t helpid) {
  for (const HelpIdRecord& r : helpidtable) {
    if (r.helpid != helpid) continue;
    for (const HelpPageRecord& p : helppagetable)
      if (p.topic == r.topic) return languageflag == 1 ? p.english : p.german;
    return nullptr;
  }
  return nullptr;
}

void showhelp(int32_t helpid) {
  if (helpfound == 0) findhelpfolder();
  if (helpid == 0) {
    platform::showhelpviewer(helppath + kStartPage);
    return;
  }
  const char* page = helppagename(helpid);
  // A page that has not been written yet counts as no help for this dialog.
  if (!page || !platform::helppageexists(helppath + page)) {
    msgid(63308);
    return;
  }
  platform::showhelpviewer(helppath + page);
}
