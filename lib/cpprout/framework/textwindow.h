// The shared text output window (dialog 196 "Load information") in which listings of
// loads, graphic texts, layers and results appear: a caption, a header line and a
// scrollable fixed-pitch text. textwindow, textwindowheader and textwindowedit live in
// state.h.
#pragma once
#include <cstdint>
#include <memory>

#include "cpprout/framework/state.h"

namespace platform { class Dialog; }

// The dialog class of template 196: header line 1466 at the top, 16 pixels high, and the
// read-only edit 1467 from y 18 down to the bottom, both as wide as the window. Closing
// empties the caption and hides the window; the next listing shows it again.
class DlgLastProt {
 public:
  DlgLastProt();
  ~DlgLastProt();
  platform::Dialog* dialog() const { return dlg.get(); }
  // Lays the two controls out for a client area of cx by cy pixels.
  void layout(int32_t cx, int32_t cy);
  void close();

 private:
  std::unique_ptr<platform::Dialog> dlg;
};

// Shows a listing: creates the window on first use, shows it, sets its caption, the
// header line and the text (lines separated by CR-LF), replacing what was there.
void showtextwindow(const char* caption, const char* header, const char* text);
