#include "cpprout/commands/startstate.h"

#include <string>

#include "cpprout/commands/release.h"
#include "cpprout/framework/commandids.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/graphics/services.h"
#include "cpprout/loads/services.h"
#include "cpprout/model/coorsys.h"
#include "cpprout/model/layers.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"
#include "cpprout/post/services.h"
#include "cpprout/vdafs/services.h"

bool modelisempty() {
  for (const int32_t type : {1, 2, 3, 6}) {
    const StructureContainer* s = structforfree(type);
    if (s != nullptr && (s->elemcount > 0 || s->nodecount > 0)) return false;
  }
  for (const CoordSystem& cs : coorsystab.sys)
    if (cs.number > 0) return false;
  int32_t layers[kLayerSlots];
  return !hasloaddata() && !hasresults() && !hasvdadata() && counttexts() == 0 && listlayerids(layers, 0) == 0;
}

void journalrecordingstart() {
  if (journalstate != JournalState::recording) return;
  JournalFields fields("_1 ");
  fields << static_cast<int32_t>(currentstructtype);
  if (modelisempty()) fields << "_2 1 ";
  writejournalline(kChangestructCode, fields);
}

bool recordingstartline(const char* line) {
  if (line == nullptr) return false;
  // The line as the structure switch reads it: one that does not read marks nothing.
  int32_t type = 0, start = 0;
  JournalRecord r(line);
  r.group(1).values(type).field("structure");
  r.group(2).values(start).field("start mark");
  return r.read() && r.action() == 0 && start == 1;
}

void restorestartstate() {
  freeall(0);
  resetpicturesettings();
}
