// The Cancel window of long operations and the abort flag it sets.
//
// Protocol of a long operation: showcancel(0, 0); at regular points drainmessages() and
// test abortflag; when it is 1 stop and report 63300; at the end, finished or stopped,
// hidecancel(). abortflag and cancelwindow live in state.h.
#pragma once
#include <cstdint>
#include <memory>

#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/state.h"

// Holds the Cancel window: dialog 291 "Cancel" (dialog class DlgAbbrechen), null until
// first shown. Its button (id 1, the default button, so Enter presses it) calls
// interruptRequest; it has no close box, and Escape does nothing.
class CancelWindow : public CommandObject {
 public:
  ~CancelWindow() override;
  std::unique_ptr<platform::Dialog> dialog;
};

// Shows the Cancel window (created on first use at window slot 7) unless quiet is set
// and force is not; in every case abortflag becomes 0.
void showcancel(int32_t quiet, int32_t force);
// Hides the Cancel window (nothing when it was never created).
void hidecancel();
// The Cancel button: abortflag = 1, then hidecancel.
void interruptRequest();
