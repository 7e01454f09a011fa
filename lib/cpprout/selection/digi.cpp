/*
 * Lets the user choose a pick mode in a modal dialog and offers the interactive pickers to
 * services as hooks. choose() fills the controls, sets answer to -1 and waits; apply() or close()
 * ends the wait by writing an answer that is not negative and waking the loop. The chosen radio
 * and box size stay in the selection state, so the next opening starts from them.
 */
#include "cpprout/selection/digi.h"

#include <cstdio>
#include <cstdlib>

#include "cpprout/framework/dialogclasses.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/state.h"
#include "cpprout/selection/pickloop.h"
#include "cpprout/selection/state.h"
#include "platform/dialogs.h"
#include "platform/loops.h"

void CmdDigi::init() {
  int32_t choice = pickdialogchoice;
  if (choice <= 0 || choice > 3) choice = 1;  // "multiple nodes" at first and for the first radio
  for (int k = 0; k < 4; ++k) setctlcheck(radios[k], k == choice ? 1 : 0);
  char text[16];
  // A stored size of 0 shows as 20, but pickboxsize itself changes only in apply().
  std::snprintf(text, sizeof text, "%d", pickboxsize == 0 ? 20 : pickboxsize);
  for (platform::Control* e : boxedits) setctltext(e, text);
}

void CmdDigi::apply() {
  int32_t choice = -1;
  for (int k = 0; k < 4; ++k)
    if (getctlcheck(radios[k])) {
      choice = k;
      break;
    }
  if (choice < 0) choice = 1;
  pickdialogchoice = choice;
  mode = kPickModes[choice];
  // Only radios 0 and 1 have an edit of their own index; a size of 0 or less keeps the former one.
  if (choice <= 1) {
    const int32_t size = getctlint(boxedits[choice]);
    if (size > 0) pickboxsize = size;
  }
  answer = mode;
  if (dialog) dialog->hide();
  platform::wake();
}

void CmdDigi::close() {
  mode = 0;
  answer = 0;
  if (dialog) dialog->hide();
  platform::wake();
}

int32_t CmdDigi::choose() {
  if (playing()) return 0;
  createcommanddialog(dialog, 183, *this);
  if (!dialog) return 13;
  init();
  // Must come before the wait: an answer left from an earlier run would end the loop at once.
  answer = -1;
  dialog->show();
  while (answer < 0 && !platform::quitrequested()) platform::waitwhilenegative(&answer);
  // A quit request leaves the loop with -1, which becomes the 0 of a cancelled dialog.
  if (answer < 0) answer = 0;
  return answer;
}

CmdDigi::~CmdDigi() = default;

int32_t choosepickmode() {
  ensurecommand(digicmd);
  return digicmd->choose();
}

int32_t pickedcount(int32_t picked) {
  if (picked != kPickBusy) return picked;
  warnid(63561);
  return 0;
}

// The services' picks are the interactive pickers, started from the commands' buttons.
SelectionHooks defaultselectionhooks() {
  SelectionHooks h;
  h.pickelements = [](StructureContainer& s, int32_t* flags) {
    return pickedcount(pickelements(s, flags, 2));
  };
  h.picknodes = [](int32_t type, int32_t* results, int32_t capacity) {
    return pickedcount(picknodes(type, results, capacity, nullptr));
  };
  h.pickmodedialog = [] { return choosepickmode(); };
  return h;
}

