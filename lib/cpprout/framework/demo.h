// The command demo (code 52, dialog 233 "Start or create demo file"): records the journal
// into a demo file and plays demo files. Its object holds the recorder's and the player's
// files and options; the journal (journal.h) and the player (demoplayer.h) work on them.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "cpprout/framework/blockio.h"
#include "cpprout/framework/commandobject.h"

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
  void createdemodlg();
  // Appends one complete journal line to the record file (nothing when none is open); a
  // line that cannot be written ends the recording, reported, and keeps the old file.
  void journalwrite(const char* text);
  // Puts the recorded file in place (reported when it cannot be written whole).
  void closerecording();
  // Plays the file named in filename with the options set by play.
  void playdemo();

  // Dialog 233 (dialog class DlgDemo) and its controls.
  std::unique_ptr<platform::Dialog> dialog;
  platform::Control* captionsbox = nullptr;     // 1638 "Graphic text"
  platform::Control* showdialogsbox = nullptr;  // 1600 "Show dialog boxes"
  platform::Control* everytimebox = nullptr;    // 1649 "Continuously"
  platform::Control* autopicturebox = nullptr;  // 1610 "Show pictures automatically"
  platform::Control* delayedit = nullptr;       // 1570 "Delay time (msec)"
  platform::Control* repetitionsedit = nullptr; // 1611 "Number of repetitions"
  platform::Control* playbutton = nullptr;      // 1595 "Open ->" (start demo file)
  platform::Control* recordbutton = nullptr;    // 1017 "Open ->" (create demo file)

  int32_t runmode = 0;
  std::string filename;    // the demo file being played
  std::string demodir;     // directory of the demo file opened last
  // Playback options, copied from the dialog values when a playback starts.
  int32_t showdialogmode = 0;  // 0 off, 1 on, 2 on every time
  int32_t delay = 250;
  int32_t passes = 1;
  std::FILE* playfile = nullptr;
  std::FILE* recordfile = nullptr;  // the recording's stream (recording's, or a test's own)
  SafeFileWriter recording;         // put in place when the recording ends
  platform::Window* playbackdialog = nullptr;
  // Dialog values.
  int32_t showdialogs = 0;
  int32_t dialogdelay = 250;
  int32_t autopictures = 0;
  int32_t repetitions = 0;
  int32_t everytime = 0;
  int32_t captions = 0;

  int32_t waitstate = 1;      // 1 go on, 0 stop, 2 go on automatically, -1 waiting
  int32_t finishrequest = 0;  // 0 none, 1 finish, 2 back to step playback
  int32_t timerdone = 0;
  int32_t stoprequested = 0;  // the exit path ended the playback
};

// Ends a running recording: the demo file is put in place (a file that cannot be written
// whole keeps the old one and is reported); journalstate goes back to idle. The exit path
// calls it for a recording the user did not close.
void endrecording();

// Handler of command 52.
int32_t demo(const char* line, int32_t show);

