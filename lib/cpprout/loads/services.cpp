#include "cpprout/loads/services.h"

#include <utility>

#include "cpprout/loads/state.h"
#include "cpprout/model/state.h"

bool hasloaddata() {
  if (nodeloadtab.count > 0 || elemloadtab.count > 0 || restrictiontab.count > 0 ||
      crosssectiontab.count > 0)
    return true;
  for (const auto& m : materialtab)
    if (m) return true;
  return false;
}

void withfreshloadtables(const std::function<void()>& work) {
  // What the files were noted to hold of the session's loads goes aside with them: a file
  // read and written meanwhile holds the fresh tables, not those of the session.
  LoadTables held = std::move(loadstate.tables);
  HeldFileNotes::Aside notes = heldfiles.setaside(4);
  loadstate.tables = LoadTables();
  work();
  loadstate.tables = std::move(held);
  heldfiles.putback(std::move(notes));
}
