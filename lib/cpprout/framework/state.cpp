#include "cpprout/framework/state.h"

#include "cpprout/framework/cancelwindow.h"
#include "cpprout/framework/textwindow.h"

int32_t languageflag = 1;
int32_t journalstate = 0;
WindowSlot winslots[10] = {};
int32_t placescreenwidth = 0;
int32_t placescreenheight = 0;
int32_t placescreentaken = 0;
int32_t screensizememo[2] = {0, 0};
int32_t waitcursorremembered = 0;
CancelWindow* cancelwindow = nullptr;
int32_t abortflag = 0;
DlgLastProt* textwindow = nullptr;
platform::Control* textwindowheader = nullptr;
platform::Control* textwindowedit = nullptr;

void resetframeworkstate() {
  languageflag = 1;
  journalstate = 0;
  for (WindowSlot& slot : winslots) slot = WindowSlot{0, 0, 0, 0};
  placescreenwidth = placescreenheight = placescreentaken = 0;
  screensizememo[0] = screensizememo[1] = 0;
  waitcursorremembered = 0;
  delete cancelwindow;
  cancelwindow = nullptr;
  abortflag = 0;
  delete textwindow;
  textwindow = nullptr;
  textwindowheader = textwindowedit = nullptr;
}
