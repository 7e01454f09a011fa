#include "application.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string_view>
#include <thread>

#include "cpprout/commands/dispatcher.h"
#include "cpprout/editing/comprim.h"
#include "cpprout/commands/release.h"
#include "cpprout/commands/reset.h"
#include "cpprout/commands/startstate.h"
#include "cpprout/editing/loadsave.h"
#include "cpprout/editing/projectdata.h"
#include "cpprout/editing/sicherung.h"
#include "cpprout/framework/commandids.h"
#include "cpprout/framework/commandobject.h"
#include "cpprout/intersection/services.h"
#include "cpprout/selection/services.h"
#include "cpprout/vdafs/state.h"
#include "cpprout/subdivision/state.h"
#include "cpprout/editing/state.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/programini.h"
#include "cpprout/framework/shellseams.h"
#include "cpprout/framework/state.h"
#include "cpprout/framework/windowslots.h"
#include "cpprout/graphics/commands.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/plotstruct.h"
#include "cpprout/graphics/postscript.h"
#include "cpprout/graphics/services.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/viewcmd.h"
#include "cpprout/exchange/state.h"
#include "cpprout/loads/state.h"
#include "cpprout/intersection/state.h"
#include "cpprout/model/maintenance.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structfile.h"
#include "cpprout/model/structure.h"
#include "cpprout/post/commands.h"
#include "cpprout/post/state.h"
#include "cpprout/selection/commands.h"
#include "cpprout/selection/state.h"
#include "mfcrout/dialogclasses.h"
#include "mfcrout/glwindow.h"
#include "mfcrout/mainfrm.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/glsurface.h"
#include "platform/loops.h"

namespace app {

int32_t exitdone = 0;
std::string programdir;
bool startdriverahead = false;

namespace {

// The exit waits for the save command's dialog: its close clears dialogrunning.
void waitforsave() {
  while (dialogrunning != 0 && !platform::quitrequested()) {
    platform::drainmessages();
    if (dialogrunning != 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Runs an interactive save command for a structure type and waits until it is done.
void savewithtype(int32_t type, int32_t code) {
  const StructType savedtype = currentstructtype;
  StructureContainer* savedstruct = currentstruct;
  if (type != 0) {
    currentstructtype = static_cast<StructType>(type);
    currentstruct = type == 2 ? &festruct : &macrostruct;
  }
  runcommand(code, 0, nullptr);
  waitforsave();
  currentstructtype = savedtype;
  currentstruct = savedstruct;
}

// The structure file named on the command line, loaded at once with no append. Its name
// without the structure extension becomes the project title, as the load dialog makes it.
void loadcommandlinestructure(const std::string& name, int32_t type) {
  std::string title = name;
  for (const char* ext : {".mes", ".fes", ".MES", ".FES"}) {
    const size_t n = std::strlen(ext);
    if (title.size() > n && title.compare(title.size() - n, n, ext) == 0) {
      title.resize(title.size() - n);
      break;
    }
  }
  currentfile = title;
  loadprojectfile(type, name.c_str(), 0, 0, 0, 0);
}

}  // namespace

bool initinstance(int& argc, char** argv) {
  exitdone = 0;
  // A write beyond the file-size limit (ulimit -f) fails with EFBIG instead of ending the
  // program: the save reports it as on a full disk and keeps the old file.
  std::signal(SIGXFSZ, SIG_IGN);
  platform::initapplication(argc, argv);
  if (startdriverahead && platform::headless() && commandlinedraws(parsecommandline(commandlinetext(argc, argv))))
    platform::prestartheadlessgl();
  mfc::installdialogclasses();
  // A directory set before the start (test fixtures) is kept.
  if (programdir.empty()) programdir = platform::programdirectory();
  if (platform::headless()) {
    // Without a desktop the message window is standard output.
    setmessageecho([](const std::string& shown) {
      std::string s = shown;
      for (size_t p; (p = s.find('\r')) != std::string::npos;) s.erase(p, 1);
      std::printf("%s\n", s.c_str());
      std::fflush(stdout);
    });
  }
  // Warnings that a playing demo keeps from their box are failures of the run.
  sethiddenwarningsink([](const std::string& text) { noterunfailure(text); });
  mfc::setunloadhandler(&unload);
  mfc::createmainframe();
  startup();
  return true;
}

void startup() {
  languageflag = languageofword(loadtext(63204));
  // Every hook of lib/cpprout that lib/cpprout fills: what the lower layers ask of the
  // higher ones (the dispatcher, the drawing layer's structure events and plots, the
  // results, the selection buttons, the hidden faces of PostScript pictures, the journal
  // lines of the model, the program-wide release), before anything runs.
  installlibraryhooks();
  // The macro structure becomes current through changestruct, so that its bookkeeping
  // runs: from no type, the toggle picks the macro structure.
  initcurrentstruct();
  changestruct(nullptr, 0);
  int32_t screen[2];
  desktopsize(screen);
  readprogramini(programinipath(), screen[0], screen[1]);
  winslots[0].width = screen[0];
  winslots[0].height = screen[1];
  // The drawing layer's window and the user interface's own hooks; the main window shows
  // its titles.
  installgraphicswindow();
  psinterfacedir = programdir;  // the print command's voka_interface.ini is the menu's
  userlibdir = programdir;      // so are the "#DLL" lines and the base of relative library paths
  graphicshooks.setmaintitle = [](const std::string& title) {
    if (platform::Window* w = mfc::mainframewindow()) w->settext(title);
  };
  // Headless, the GL context, the fonts and the GL state set here wait for the first GL
  // call: a run that never draws never loads the GL driver.
  platform::beginglstartup();
  if (shellhooks.creategraphicswindow) shellhooks.creategraphicswindow();
  runcommand(kViewCode, 0, nullptr);
  runcommand(kPlotstructCode, 0, nullptr);
  initgraphics();
  platform::endglstartup();
}

std::string commandlinetext(int argc, char** argv) {
  std::string text;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) text += ' ';
    text += argv[i];
  }
  return text;
}

CommandLine parsecommandline(const std::string& text) {
  CommandLine c;
  if (text.empty()) return c;
  const std::string body = text[0] == '"' ? text.substr(1) : text;
  auto has = [&text](const char* s) { return text.find(s) != std::string::npos; };
  if (has(".dem") || has(".DEM")) {
    const size_t quote = body.rfind('"');
    c.demo = quote == std::string::npos ? body : body.substr(0, quote);
  }
  if (has(".mes") || has(".fes") || has(".MES") || has(".FES")) {
    const size_t quote = body.find('"');
    c.structure = quote == std::string::npos ? body : body.substr(0, quote);
    c.structtype = has(".mes") || has(".MES") ? 1 : 2;
    c.demo.clear();  // the structure file wins
  }
  return c;
}

bool commandlinedraws(const CommandLine& c) {
  if (!c.structure.empty()) return true;
  if (c.demo.empty()) return false;
  std::ifstream in(c.demo);
  // The commands seen to draw nothing when replayed; a line of any other draws.
  static constexpr std::string_view quiet[] = {"demovers", "changestruct", "loadstruct", "savestruct",
                                               "division", "nastran", "postdata"};
  std::string line;
  while (std::getline(in, line)) {
    if (line.size() < 2 || line[0] != '#') continue;
    const size_t end = line.find_first_of(" \t\r", 1);
    const std::string_view word = std::string_view(line).substr(1, end == std::string::npos ? std::string::npos : end - 1);
    if (std::find(std::begin(quiet), std::end(quiet), word) == std::end(quiet)) return true;
  }
  return false;
}

int run(int argc, char** argv) {
  const CommandLine c = parsecommandline(commandlinetext(argc, argv));
  if (!c.structure.empty()) {
    currentstructtype = static_cast<StructType>(c.structtype);
    currentstruct = c.structtype == 2 ? &festruct : &macrostruct;
    // The switch of the current type is noted now, before the plot: noted only by the main
    // loop after its first event, it would release the display lists the plot just drew.
    notestructchange();
    loadcommandlinestructure(c.structure, c.structtype);
  }
  mfc::buildmenu(programdir + "voka_interface.ini");
  if (!c.demo.empty())
    runcommand(kDemoCode, 1, c.demo.c_str());
  else if (!c.structure.empty())
    applyplotstruct();
  if (platform::headless()) return 0;
  platform::setmainloophook([] {
    // A pick left unfinished when control came back to the main loop is dropped.
    pickmode = 0;
    aftercommand();
  });
  return platform::runmainloop();
}

std::string programinipath() { return programdir + "vornika.ini"; }

bool readprogramini(const std::string& path, int32_t screenw, int32_t screenh) {
  ProgramIni ini;
  std::copy(std::begin(winslots), std::end(winslots), ini.slots);
  std::copy(std::begin(inifontslots), std::end(inifontslots), ini.fonts);
  if (!loadprogramini(path, screenw, screenh, ini)) return false;
  std::copy(std::begin(ini.slots), std::end(ini.slots), winslots);
  std::copy(std::begin(ini.fonts), std::end(ini.fonts), inifontslots);
  // The ini file's language wins over the string table's.
  inilanguage = ini.language;
  if (!inilanguage.empty()) languageflag = languageofword(inilanguage);
  return true;
}

bool writeprogramini(const std::string& path) {
  ProgramIni ini;
  std::copy(std::begin(winslots), std::end(winslots), ini.slots);
  std::copy(std::begin(inifontslots), std::end(inifontslots), ini.fonts);
  ini.language = inilanguage;
  return saveprogramini(path, ini);
}

void savewindowplaces() {
  if (programdir.size() <= 5) return;
  rememberwindow(mfc::mainframewindow(), 6);
  if (shellhooks.graphicswindowrect) shellhooks.graphicswindowrect();
  // Dialogs still open at exit keep the place they have now, not the one of their last
  // close.
  if (viewcmd && viewcmd->sheet) rememberwindow(viewcmd->sheet.get(), 3);
  if (plotstructcmd && plotstructcmd->dialog) rememberwindow(plotstructcmd->dialog.get(), 2);
  writeprogramini(programinipath());
}

namespace {

// The exit path; ask says whether the save questions are put.
void leave(bool ask) {
  // Questions during playback would be answered yes while the save commands are refused:
  // the playback ends first, so the questions are real ones.
  stopdemoplayback();
  if (exitdone == 0) {
    // Without a desktop the windows have the offscreen platform's sizes and places: kept,
    // they would cut off and cover the next desktop run's pictures.
    if (!platform::headless()) savewindowplaces();
  }
  if (exitdone == 0 && ask) {
    // Data that no file holds, whatever name they were saved under (projectdata.h).
    if (dataunsaved(1) && confirmed(63334)) savewithtype(1, 18);
    if (dataunsaved(2) && confirmed(63335)) savewithtype(2, 18);
    if (dataunsaved(3) && confirmed(63336)) savewithtype(1, 19);
    // The loads belong to the FE structure: saving them from there is not refused for an
    // empty current structure.
    if (dataunsaved(4) && confirmed(63411)) savewithtype(festruct.elemcount > 0 ? 2 : 0, 20);
  }
  // A PostScript page still open is put in place as it stands, and so is a recording.
  keepopenpostscript();
  endrecording();
  freeall(1);
  platform::quit(1);
  exitdone = 1;
}

}  // namespace

void unload() { leave(true); }

int32_t finishheadless() {
  leave(false);
  return runfailures() > 0 ? 1 : 0;
}

void resetprogramstate() {
  // The graphics window goes first: the drawing layer's state below forgets its surface.
  destroygraphicswindow();
  // One reset per subsystem: each releases its command objects and windows and puts its
  // state, hook tables included, back to the values of a fresh start.
  resetsubsystems();
  programdir.clear();
  platform::clearquit();
  platform::killalltimers();
}

}  // namespace app
