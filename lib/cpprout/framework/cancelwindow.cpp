#include "cpprout/framework/cancelwindow.h"

#include "platform/dialogs.h"

CancelWindow::~CancelWindow() = default;

void showcancel(int32_t quiet, int32_t force) {
  if (quiet == 0 || force == 1) {
    ensurecommand(cancelwindow);
    showcommanddialog(cancelwindow->dialog, 291, *cancelwindow, 7);
  }
  abortflag = 0;
}

void hidecancel() {
  if (cancelwindow && cancelwindow->dialog) cancelwindow->dialog->hide();
}

void interruptRequest() {
  abortflag = 1;
  hidecancel();
}
