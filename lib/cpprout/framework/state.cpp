#include "cpprout/framework/state.h"

#include "cpprout/framework/cancelwindow.h"
#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/shellseams.h"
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
TextWindow* textwindow = nullptr;
platform::Control* textwindowheader = nullptr;
platform::Control* textwindowedit = nullptr;

CommandObject* currentdialogcommand = nullptr;
int32_t dialogrunning = 0;
int32_t pickloopopen = 0;
char waitingname[40] = {};
int32_t subcommandwaitword = 0;
CmdDemo* democmd = nullptr;
ImageSequenceWindow* imagesequencewindow = nullptr;
DemoControlWindow* democontrolwindow = nullptr;
int32_t demoversion = 0;
int32_t demopausecount = 0;
int32_t (*demopauseanswer)() = nullptr;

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
  currentdialogcommand = nullptr;
  dialogrunning = 0;
  pickloopopen = 0;
  waitingname[0] = '\0';
  subcommandwaitword = 0;
  resetcommandobjects();
  demoversion = 0;
  demopausecount = 0;
  demopauseanswer = nullptr;
  pickmode = quickviewon = vdafsactive = postscriptmode = 0;
  for (IniFontSlot& f : inifontslots) f = IniFontSlot{};
}
