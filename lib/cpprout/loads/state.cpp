#include "cpprout/loads/state.h"

NodeLoadTable nodeloadtab;
RestrictionTable restrictiontab;
ElementLoadTable elemloadtab;
CrossSectionTable crosssectiontab;
std::array<std::unique_ptr<MaterialRecord>, kMaterialSlots> materialtab;
int32_t loadsmodified = 0;

void resetloadstate() {
  nodeloadtab = NodeLoadTable();
  restrictiontab = RestrictionTable();
  elemloadtab = ElementLoadTable();
  crosssectiontab = CrossSectionTable();
  for (auto& m : materialtab) m.reset();
  loadsmodified = 0;
}
