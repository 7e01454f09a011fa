// The pause of step playback: dialog 270 "Image sequence ?" at window slot 7, created on
// first use and only hidden afterwards. The demo player pauses in it after each picture,
// and so does a command that shows a sequence of pictures (the hidden-line test's eye
// points). Its answer is the demo session's waitstate (demosession.h).
#pragma once
#include <cstdint>
#include <memory>

#include "cpprout/framework/commandobject.h"

// Holds dialog 270 (dialog class DlgForts).
class ImageSequenceWindow : public CommandObject {
 public:
  ~ImageSequenceWindow() override;
  std::unique_ptr<platform::Dialog> dialog;
};

// Shows dialog 270 (unless quiet is set and force is not), then waits until the user
// answers (waitstate no longer negative). Without a desktop the pause is counted in
// demopausecount and answered by demopauseanswer (default: next). Nothing before a demo
// session exists.
void asknextimage(int32_t quiet, int32_t force);
// Buttons of dialog 270 that only answer the pause.
void shownextimage();      // "Show Next Image": waitstate 1
void showautomatically();  // "Show (compute) next image automatically": waitstate 2
// Hides dialog 270 and remembers its place; false when it was never created. Whoever ends
// a sequence of pictures closes a VDAFS sheet the sequence left open when this is true.
bool hideimagesequence();
