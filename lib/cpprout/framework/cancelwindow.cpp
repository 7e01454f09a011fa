#include "cpprout/framework/cancelwindow.h"

#include "cpprout/framework/windowslots.h"
#include "platform/dialogs.h"

DlgAbbrechen::DlgAbbrechen() {
  platform::DialogCallbacks callbacks;
  // Only the button interrupts: Escape (command 2) is ignored, and there is no close box.
  callbacks.command = [](int32_t id) {
    if (id == 1) interruptRequest();
  };
  callbacks.close = [] {};
  dlg = platform::Dialog::create(291, std::move(callbacks));
}

DlgAbbrechen::~DlgAbbrechen() = default;

CancelWindow::~CancelWindow() { delete dialog; }

void showcancel(int32_t quiet, int32_t force) {
  if (quiet == 0 || force == 1) {
    if (!cancelwindow) cancelwindow = new CancelWindow;
    if (!cancelwindow->dialog) {
      cancelwindow->dialog = new DlgAbbrechen;
      placewindow(cancelwindow->dialog->dialog(), 7);
    }
    if (platform::Dialog* d = cancelwindow->dialog->dialog()) d->show();
  }
  abortflag = 0;
}

void hidecancel() {
  if (!cancelwindow || !cancelwindow->dialog) return;
  if (platform::Dialog* d = cancelwindow->dialog->dialog()) d->hide();
}

void interruptRequest() {
  abortflag = 1;
  hidecancel();
}
