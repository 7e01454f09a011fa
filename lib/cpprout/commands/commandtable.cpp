// The command table: every command of the program in its fixed slot, with the handler that
// runs it and its flags. It sits above every subsystem because its rows name their handlers;
// it hands them to the shell at start-up (framework/commandtable.h commandtable), which
// reads them only there.
#include "cpprout/framework/commandtable.h"

#include "cpprout/commands/demo.h"
#include "cpprout/commands/dispatcher.h"
#include "cpprout/commands/release.h"
#include "cpprout/commands/startstate.h"
#include "cpprout/editing/commands.h"
#include "cpprout/editing/comprim.h"
#include "cpprout/editing/loadsave.h"
#include "cpprout/editing/sicherung.h"
#include "cpprout/exchange/commands.h"
#include "cpprout/framework/commandids.h"
#include "cpprout/framework/messages.h"
#include "cpprout/graphics/commands.h"
#include "cpprout/graphics/plottedset.h"
#include "cpprout/intersection/commands.h"
#include "cpprout/intersection/durchdr.h"
#include "cpprout/intersection/kvlkk.h"
#include "cpprout/intersection/kvlmat.h"
#include "cpprout/intersection/testkvl.h"
#include "cpprout/loads/commands.h"
#include "cpprout/model/maintenance.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"
#include "cpprout/post/commands.h"
#include "cpprout/selection/commands.h"
#include "cpprout/selection/services.h"
#include "cpprout/subdivision/commands.h"
#include "cpprout/subdivision/meshmacro.h"
#include "cpprout/vdafs/commands.h"

namespace {

int32_t changestructcommand(const char* line, int32_t show) {
  // The first line of a recording begun on an empty program starts its replay from one.
  if (recordingstartline(line)) restorestartstate();
  const int32_t before = currentstructtype;
  changestruct(line, show);
  // The switch took the other structure's picture away: the structure now current is shown
  // (an empty one leaves the picture empty and says so).
  if (currentstructtype != before) {
    plotwholestructure(currentstructtype);
    if (currentstruct != nullptr && currentstruct->elemcount <= 0) msgid(65704);
  }
  return 0;
}
int32_t loeschallcommand(const char* line, int32_t show) {
  loescheall(line, show);
  return 0;
}
int32_t loeschelastcommand(const char* line, int32_t show) {
  loeschelast(line, show);
  return 0;
}

// Commands whose work is not built yet have no handler and answer so. Slot order matters:
// the journal look-up takes the first keyword that begins a line's text. The last word of
// a row, where there is one, names what the lines of its Delete-, Plot- and Show-type
// actions carry (CommandRecord::actionfields): the index and what the action draws with,
// never the values of the dialog the action does not read.
// clang-format off
const CommandRecord rows[kCommandSlots] = {
    {1, "defelem", &defelem, kWithoutElements},
    {4, "information", &information, 0},
    {6, "plotnum", &plotnum, 0},
    {5, "loadstruct", &loadstruct, kClosesDialog | kWithoutElements},
    {16, "loaddivis", &loaddivis, kClosesDialog},
    {17, "loadloads", &loadloads, kClosesDialog},
    {18, "savestruct", &savestruct, kClosesDialog},
    {19, "savedivis", &savedivis, kClosesDialog},
    {20, "saveloads", &saveloads, kClosesDialog},
    {21, "saveall", &saveall, kWithoutElements},
    {7, "defnode", &defnode, kWithoutElements},
    {8, "defcoor", &defcoor, kClosesDialog | kWithoutElements},
    {9, "tranlate", &tranlate, kClosesDialog},
    {kPlotstructCode, "plotstruct", &plotstruct, kWithoutElements},
    {11, "lightsource", &lightsource, kClosesDialog | kWithoutElements},
    {12, "checkfe", &checkfe, kClosesDialog},
    {13, "assignids", &assignids, kClosesDialog},
    {14, "layername", &layername, kClosesDialog},
    {15, "defbeam", &defbeam, kClosesDialog},
    {22, "deleteelem", &deleteelem, 0},
    {23, "loadascii", &loadascii, kClosesDialog | kWithoutElements},
    {24, "loadascii2", &loadascii2, kClosesDialog | kWithoutElements},
    {25, "saveascii", &saveascii, kClosesDialog},
    {26, "macro2fe", &macro2fe, kClosesDialog},
    {27, "mirroing", &mirroing, kClosesDialog},
    {28, "intersection", intersection, kClosesDialog},
    {29, "selectelem", &selectelem, kWithoutElements},
    {30, "selectnode", &selectnode, 0},
    {31, "selectlayer", &selectlayer, kClosesDialog},
    {32, "division", &division, kClosesDialog},
    {34, "comprim", &comprim, kClosesDialog},
    {35, "smooth", &smooth, kClosesDialog},
    {38, "defcolor", &defcolor, kWithoutElements | kWhileVdafs},
    {59, "postcolor", &postcolor, kWithoutElements | kWhileVdafs},
    {39, "displaytext", &displaytext, kWithoutElements | kWhileVdafs},
    {40, "layer", &layer, kWithoutElements | kWhileVdafs},
    {41, "getautocad", &getautocad, kClosesDialog | kWithoutElements},
    {42, "typ2typ", &typ2typ, kClosesDialog},
    {44, "sort", &sort, kClosesDialog},
    {kChangestructCode, "changestruct", &changestructcommand, kClosesDialog | kWithoutElements},
    {54, "ewahldlg", &ewahldlg, kNoPlaybackDialog | kNoPause | kWithoutElements},
    {55, "kwahldlg", &kwahldlg, kNoPlaybackDialog | kNoPause | kWithoutElements},
    {56, "kamera", &kamera, kNoPlaybackDialog | kNoPause | kWithoutElements | kWhileVdafs},
    {57, "drehung", &drehung, kNoPlaybackDialog | kNoPause | kWithoutElements | kWhileVdafs},
    {kViewCode, "view", &view, kNoPlaybackDialog | kNoPause | kWithoutElements | kWhileVdafs},
    {60, "loescheall", &loeschallcommand, kNoPlaybackDialog | kNoPause | kWithoutElements | kWhileVdafs},
    {61, "sicherung", &sicherung, kClosesDialog | kNoPlaybackDialog | kNoPause | kWithoutElements},
    {62, "netzentz", &netzentz, kClosesDialog},
    {63, "loeschelast", &loeschelastcommand, kNoPlaybackDialog | kNoPause | kWithoutElements},
    {64, "patran", &patran, kClosesDialog | kNoPlaybackDialog | kNoPause | kWithoutElements},
    {69, "yuk", &yuk, kNoPlaybackDialog | kNoPause | kWithoutElements},
    {70, "yukin", &yukin, kNoPlaybackDialog | kNoPause | kWithoutElements},
    {71, "nastran", &nastran, kClosesDialog | kWithoutElements},  // reading needs no elements
    {72, "checknastran", &checknastran, kNoPlaybackDialog | kNoPause | kWithoutElements},
    {kFontCode, "font", &font, kClosesDialog | kWithoutElements | kWhileVdafs},
    {74, "loadDLL", &loadDLL, kClosesDialog | kNoPlaybackDialog | kNoPause | kWithoutElements},
    {75, "loadDLLIntf", &loadDLLIntf, kClosesDialog | kNoPlaybackDialog | kNoPause | kWithoutElements},
    {73, "postscript", &postscript, 0},
    {36, "scalarfield", &scalarfield, kClosesDialog},
    {37, "vectorfield", vectorfield, kClosesDialog},
    {43, "postdata", &postdata, kClosesDialog},
    {45, "defmaterial", &defmaterial, kClosesDialog, "d:1;l:"},
    {46, "nodeloads", &nodeloads, kClosesDialog, "d:1.6;p:1 2 5"},
    {47, "elemloads", &elemloads, kClosesDialog, "d:1"},
    {48, "plotloads", &plotloads, 0},
    {49, "restrictions", &restrictions, kClosesDialog, "d:1.8;p:1"},
    {50, "loadinform", &loadinform, 0},
    {51, "properties", &properties, kClosesDialog, "d:1;l:"},
    {kDemoCode, "demo", &demo, kClosesDialog | kWithoutElements},
    {66, "flast", &flast, kClosesDialog, "d:1.1 7;p:1.1 2 7;f:1.1 2 7;c:1.1 2;a:1.6 2 3 4;v:1.6 2 3 4 5 6"},
    {67, "ksum", &ksum, kClosesDialog},
    {68, "fdruck", &fdruck, kClosesDialog, "d:1.1 4;p:1.1 2 4"},
    {771, "testKVL", &testKVL, kClosesDialog},
    {772, "Durchdr", &Durchdr, kClosesDialog},
    {773, "KVLMat", &KVLMat, kClosesDialog},
    {774, "KVLKK", &KVLKK, kClosesDialog},
    {778, "Muster810", &Muster810, kClosesDialog},
    {779, "leserst", &leserst, kClosesDialog},
    {76, "VDAFS", &VDAFS, kWithoutElements},
    // The free meshing of the first polygon macro element in place; no menu item, the
    // frame's ids 32907 and 32910 and its journal line run it. It looks at the macro
    // structure whatever structure is current.
    {77, "meshmacro", &meshmacro, kClosesDialog | kWithoutElements},
};
// clang-format on

}  // namespace

void installcommandtable() { commandtable.install(rows); }
