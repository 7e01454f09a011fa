// What a demo's recording and playback share with the journal and with the commands below
// the demo player: the demo directory that file names in journal lines are relative to,
// the recording's output, the file being played, the playback's options and where its
// pause stands. The demo command (commands/demo.h) opens and ends recordings and plays
// files; the journal (journal.h) writes recorded lines and resolves names through this;
// the replayed commands show their captions, keep their dialog in view and read their own
// data lines with it.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "cpprout/framework/blockio.h"

namespace platform { class Window; }

class DemoSession {
 public:
  DemoSession();
  // A file still being played is closed; a recording still running is put in place.
  ~DemoSession();
  DemoSession(const DemoSession&) = delete;
  DemoSession& operator=(const DemoSession&) = delete;
  // Puts the recorded file in place (reported when it cannot be written whole) or closes a
  // test's own stream; nothing when no recording is open.
  void closerecord();

  std::string demodir;              // directory of the demo file opened last
  std::FILE* recordfile = nullptr;  // the recording's stream (recording's, or a test's own)
  SafeFileWriter recording;         // put in place when the recording ends
  std::FILE* playfile = nullptr;    // the demo file being played
  int32_t captions = 0;             // the commands' captions as picture text ("Graphic text")
  int32_t delay = 250;              // continuous playback: pause after each line (ms)
  // The dialog a replayed line keeps in view while the lines of its command follow.
  platform::Window* playbackdialog = nullptr;
  int32_t waitstate = 1;      // 1 go on, 0 stop, 2 go on automatically, -1 waiting
  int32_t finishrequest = 0;  // 0 none, 1 finish, 2 back to step playback
  int32_t timerdone = 0;
  int32_t stoprequested = 0;  // the exit path ended the playback
};

// The session of the framework state (demosession), created on its first use.
DemoSession& ensuredemosession();
