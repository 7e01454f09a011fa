// The commands that release data (60 delete all, 63 delete loads): the question, then the
// release. They have no dialog and no command object; the release itself is the kernel in
// release.cpp.
#include "cpprout/commands/release.h"

#include "cpprout/framework/journal.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/loads/loadtables.h"
#include "cpprout/model/state.h"

void loescheall(const char* /*line*/, int32_t /*show*/) {
  if (!playing() && !confirmed(63576)) return;
  freeall(0);
  if (journalstate == JournalState::recording) modelhooks.journalline(60, JournalFields());
}

void loeschelast(const char* /*line*/, int32_t /*show*/) {
  if (!playing() && !confirmed(63576)) return;
  freenodeloads();
  freerestrictions();
  freeelemloads();
  freesectionvalues();
  freematerials();
  if (journalstate == JournalState::recording) modelhooks.journalline(63, JournalFields());
}
