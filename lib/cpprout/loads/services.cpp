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
  LoadState held = std::move(loadstate);
  loadstate = LoadState();
  work();
  loadstate = std::move(held);
}
