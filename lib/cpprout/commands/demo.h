// The command demo (code 52, dialog 233 "Start or create demo file"): records the journal
// into a demo file and plays demo files. Its object holds the dialog and the options of
// the next playback; the files, the demo directory and where a playback stands are the demo
// session's (framework/demosession.h), which the journal and the replayed commands share.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/markedfield.h"
#include "cpprout/framework/demosession.h"
#include "cpprout/framework/replaceask.h"

class CmdDemo : public CommandObject {
 public:
  CmdDemo();
  ~CmdDemo() override;

  int32_t run(const char* line, int32_t show);
  void setdefaults();
  void readcontrols();
  void writecontrols();
  void play();    // button 1595
  void record();  // button 1017
  void close() override;
  void help();
  // Plays the file named in filename with the options set by play.
  void playdemo();

  // Dialog 233 (dialog class DlgDemo) and its controls.
  std::unique_ptr<platform::Dialog> dialog;
  platform::Control* captionsbox = nullptr;     // 1638 "Graphic text"
  platform::Control* showdialogsbox = nullptr;  // 1600 "Show dialog boxes"
  platform::Control* everytimebox = nullptr;    // 1649 "Continuously"
  platform::Control* autopicturebox = nullptr;  // 1610 "Show pictures automatically"
  IntField delayedit = nullptr;                 // 1570 "Delay time (msec)"
  IntField repetitionsedit = nullptr;           // 1611 "Number of repetitions"
  platform::Control* playbutton = nullptr;      // 1595 "Open ->" (start demo file)
  platform::Control* recordbutton = nullptr;    // 1017 "Open ->" (create demo file)

  int32_t runmode = 0;
  std::string filename;    // the demo file being played
  // Playback options, copied from the dialog values when a playback starts (the delay and
  // the captions into the demo session).
  int32_t showdialogmode = 0;  // 0 off, 1 on, 2 on every time
  int32_t passes = 1;
  // Dialog values.
  int32_t showdialogs = 0;
  int32_t dialogdelay = 250;
  int32_t autopictures = 0;
  int32_t repetitions = 0;
  int32_t everytime = 0;
  int32_t captions = 0;
  ReplaceAsk recordask;  // the leave to replace the file a recording goes into
};

class DemoControlWindow;

// The demo command's state: its object, the player's control window and the version of
// the file being played.
struct DemoState {
  // Out of line: the command objects are complete only in demo.cpp.
  DemoState();
  ~DemoState();
  DemoState& operator=(DemoState&&);

  CommandPtr<CmdDemo> democmd{};
  CommandPtr<DemoControlWindow> democontrolwindow{};
  int32_t demoversion = 0;
  bool operator==(const DemoState&) const = default;
};
extern Lifelong<DemoState> demostorage;
inline constinit DemoState& demostate = demostorage.value;

// The demo recorder and player (command demo), null until its first use; it creates the
// demo session (framework/demosession.h) with it.
inline auto& democmd = demostate.democmd;
// The control window of continuous playback (dialog 255), null until first shown.
inline auto& democontrolwindow = demostate.democontrolwindow;
// Version read from the first line of the demo file being played.
inline auto& demoversion = demostate.demoversion;

// The demo command's object (with the demo session), created on its first use.
CmdDemo& ensuredemocommand();
// The commands folder's reset: stops the player's timer and puts the state above back to its
// start values.
void resetcommandstate();

// The name with an extension of at most four characters counting its point cut (a point in
// a directory name does not count) and ".dem" appended.
std::string withdemoextension(std::string name);

// Handler of command 52.
int32_t demo(const char* line, int32_t show);

