// The shared text output window (dialog 196 "Load information") in which listings of
// loads, graphic texts, layers and results appear: a caption, a header line and a
// scrollable fixed-pitch text. textwindow, textwindowheader and textwindowedit live in
// state.h.
#pragma once
#include <cstdint>
#include <memory>

#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/state.h"

// Holds the one text output window: dialog 196 (dialog class DlgLastProt), whose header
// line 1466 and read-only edit 1467 the class keeps in textwindowheader and textwindowedit
// and lays out at every resize.
class TextWindow : public CommandObject {
 public:
  ~TextWindow() override;
  // Empties the caption and hides the window; the next listing shows it again.
  void close() override;

  std::unique_ptr<platform::Dialog> dialog;
};

// Shows a listing: creates the window on first use, shows it, sets its caption, the
// header line and the text (lines separated by CR-LF), replacing what was there.
void showtextwindow(const char* caption, const char* header, const char* text);
