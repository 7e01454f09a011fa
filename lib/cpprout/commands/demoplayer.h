// The demo player's control window of continuous playback (dialog 255 "Finish Demo") at
// window slot 7, created on first use and only hidden afterwards, and what ends a pause of
// step playback (the pause itself is framework/pausewindow.h). The replay loop is
// CmdDemo::playdemo (demo.h).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "cpprout/framework/commandobject.h"

// Holds dialog 255 (dialog class FinishDemo).
class DemoControlWindow : public CommandObject {
 public:
  ~DemoControlWindow() override;
  std::unique_ptr<platform::Dialog> dialog;
};

// Shows dialog 255 unless quiet is set and force is not.
void showdemowindow(int32_t quiet, int32_t force);
// "Stop " of dialog 270 and its close box: waitstate 0, the pause window hidden.
void stopimagesequence();
// Hides the pause window (dialog 270); a VDAFS sheet left open closes with it.
void endimagesequence();
// Buttons of dialog 255.
void demofaster();   // delay - 100 ms (at least 20), message 63548, the current wait ends
void demoslower();   // delay + 100 ms, message 63548
void demostepwise(); // "Stop after each Graphic": back to step playback after this line
void finishdemo();   // "Finish Demo"
// Hides dialog 255; a VDAFS sheet left open closes with it.
void hidedemowindow();
// Timer 96 of continuous playback: kills itself and sets timerdone.
void demotimerproc();
// A "#text <language> <text>" line: the text in the message window when the language
// number equals languageflag.
void showtutorialtext(const std::string& line);
// Stops the timer of continuous playback (the program reset; the windows go with the state).
void stopdemotimer();
