#include "cpprout/framework/state.h"

#include "cpprout/framework/cancelwindow.h"
#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/textwindow.h"

FrameworkState frameworkstate;

void resetframeworkstate() {
  // The windows and the command objects the state owns go first.
  delete cancelwindow;
  delete textwindow;
  resetcommandobjects();
  resetmessages();
  frameworkstate = FrameworkState{};
}
