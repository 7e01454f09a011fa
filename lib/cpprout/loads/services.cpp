#include "cpprout/loads/services.h"

#include <utility>

#include "cpprout/loads/state.h"

bool hasloaddata() {
  if (nodeloadtab.count > 0 || elemloadtab.count > 0 || restrictiontab.count > 0 ||
      crosssectiontab.count > 0)
    return true;
  for (const auto& m : materialtab)
    if (m) return true;
  return false;
}

int32_t loadsmodifiedflag() { return loadsmodified; }

void setloadsmodified(int32_t modified) { loadsmodified = modified; }

void withfreshloadtables(const std::function<void()>& work) {
  LoadTables held = std::move(loadstate.tables);
  loadstate.tables = LoadTables();
  work();
  loadstate.tables = std::move(held);
}
