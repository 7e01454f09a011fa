/*
 * Pauses a sequence of pictures by waiting on one number, the demo session's waitstate.
 * asknextimage makes it negative and blocks; shownextimage and showautomatically end the wait by
 * storing 1 or 2.
 */
#include "cpprout/framework/pausewindow.h"

#include "cpprout/framework/demosession.h"
#include "cpprout/framework/state.h"
#include "cpprout/framework/windowslots.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/loops.h"

ImageSequenceWindow::~ImageSequenceWindow() = default;

void asknextimage(int32_t quiet, int32_t force) {
  if (!demosession) return;
  DemoSession& demo = *demosession;
  if (platform::headless()) {
    // Nobody can answer a window: the pause is counted and answered at once.
    ++demopausecount;
    demo.waitstate = demopauseanswer ? demopauseanswer() : 1;
    // Matches what showautomatically does, so an answer of 2 leaves the same state with or without
    // a desktop.
    if (demo.waitstate == 2) demo.finishrequest = 0;
    return;
  }
  if (quiet == 0 || force == 1) {
    ensurecommand(imagesequencewindow);
    showcommanddialog(imagesequencewindow->dialog, 270, *imagesequencewindow, 7);
  }
  // Must be set before the wait, or the answer to the previous pause would end this one at once.
  demo.waitstate = -1;
  platform::waitwhilenegative(&demo.waitstate);
  if (demo.waitstate < 0) demo.waitstate = 0;  // the program is ending
}

void shownextimage() {
  if (demosession) demosession->waitstate = 1;
}

void showautomatically() {
  if (!demosession) return;
  demosession->waitstate = 2;
  demosession->finishrequest = 0;
}

bool hideimagesequence() {
  if (!imagesequencewindow || !imagesequencewindow->dialog) return false;
  imagesequencewindow->dialog->hide();
  rememberwindow(imagesequencewindow->dialog.get(), 7);
  return true;
}
