#include "cpprout/framework/textwindow.h"

#include "cpprout/framework/dlghelpers.h"
#include "platform/dialogs.h"

DlgLastProt::DlgLastProt() {
  platform::DialogCallbacks callbacks;
  callbacks.init = [] {};
  callbacks.close = [this] { close(); };
  callbacks.resize = [this](int32_t cx, int32_t cy) { layout(cx, cy); };
  dlg = platform::Dialog::create(196, std::move(callbacks));
  if (!dlg) return;
  textwindowheader = dlg->control(1466);
  textwindowedit = dlg->control(1467);
  int32_t cx = 0, cy = 0;
  dlg->clientsize(cx, cy);
  layout(cx, cy);
}

DlgLastProt::~DlgLastProt() {
  if (textwindowheader && dlg && dlg->control(1466) == textwindowheader) textwindowheader = nullptr;
  if (textwindowedit && dlg && dlg->control(1467) == textwindowedit) textwindowedit = nullptr;
}

void DlgLastProt::layout(int32_t cx, int32_t cy) {
  if (!dlg) return;
  if (platform::Control* header = dlg->control(1466)) header->setgeometry(0, 0, cx, 16);
  // Below 18 pixels the edit keeps no height; the header stays.
  if (platform::Control* edit = dlg->control(1467)) edit->setgeometry(0, 18, cx, cy - 18 < 0 ? 0 : cy - 18);
}

void DlgLastProt::close() {
  if (!dlg) return;
  dlg->settext("");
  dlg->hide();
}

void showtextwindow(const char* caption, const char* header, const char* text) {
  if (!textwindow) textwindow = new DlgLastProt;
  platform::Dialog* d = textwindow->dialog();
  if (!d) return;
  showwnd(d);
  setcaptiontext(d, caption ? caption : "");
  setctltext(textwindowheader, header ? header : "");
  setctltext(textwindowedit, text ? text : "");
}
