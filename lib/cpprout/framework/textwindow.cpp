#include "cpprout/framework/textwindow.h"

#include "cpprout/framework/dialogclasses.h"
#include "cpprout/framework/dlghelpers.h"
#include "platform/dialogs.h"

TextWindow::~TextWindow() {
  if (!dialog) return;
  if (textwindowheader && dialog->control(1466) == textwindowheader) textwindowheader = nullptr;
  if (textwindowedit && dialog->control(1467) == textwindowedit) textwindowedit = nullptr;
}

void TextWindow::close() {
  if (!dialog) return;
  dialog->settext("");
  dialog->hide();
}

void showtextwindow(const char* caption, const char* header, const char* text) {
  ensurecommand(textwindow);
  // The window keeps the place it was given: no window slot.
  if (!textwindow->dialog) textwindow->dialog = createclassdialog(196, *textwindow);
  platform::Dialog* d = textwindow->dialog.get();
  if (!d) return;
  showwnd(d);
  setcaptiontext(d, caption ? caption : "");
  setctltext(textwindowheader, header ? header : "");
  setctltext(textwindowedit, text ? text : "");
}
