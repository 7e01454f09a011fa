// The demo player's windows: the pause window of step playback (dialog 270 "Image
// sequence ?") and the control window of continuous playback (dialog 255 "Finish Demo"),
// both at window slot 7, created on first use and only hidden afterwards.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/state.h"

// Hold the player's dialogs: 270 (dialog class DlgForts) and 255 (dialog class FinishDemo).
class ImageSequenceWindow : public CommandObject {
 public:
  ~ImageSequenceWindow() override;
  std::unique_ptr<platform::Dialog> dialog;
};

class DemoControlWindow : public CommandObject {
 public:
  ~DemoControlWindow() override;
  std::unique_ptr<platform::Dialog> dialog;
};

// The pause of step playback: shows dialog 270 (unless quiet is set and force is not),
// then waits until the user answers (waitstate no longer negative). Without a desktop
// the pause is counted in demopausecount and answered by demopauseanswer (default: next).
void asknextimage(int32_t quiet, int32_t force);
// Shows dialog 255 unless quiet is set and force is not.
void showdemowindow(int32_t quiet, int32_t force);
// Buttons of dialog 270.
void shownextimage();      // "Show Next Image": waitstate 1
void showautomatically();  // "Show (compute) next image automatically": waitstate 2
void stopimagesequence();  // "Stop ": waitstate 0, window hidden
void hideimagesequence();
// Buttons of dialog 255.
void demofaster();   // delay - 100 ms (at least 20), message 63548, the current wait ends
void demoslower();   // delay + 100 ms, message 63548
void demostepwise(); // "Stop after each Graphic": back to step playback after this line
void finishdemo();   // "Finish Demo"
void hidedemowindow();
// Timer 96 of continuous playback: kills itself and sets timerdone.
void demotimerproc();
// A "#text <language> <text>" line: the text in the message window when the language
// number equals languageflag.
void showtutorialtext(const std::string& line);
// Stops the timer of continuous playback (the program reset; the windows go with the state).
void stopdemotimer();
