#include "cpprout/exchange/elementkinds.h"

void ElementKinds::add(int32_t id, int32_t typecode, int32_t mech, LeftOutWhy why) {
  ids.push_back(id);
  // A type the file does not carry, or an ID of 0 or below, is mended whatever the
  // mechanical type.
  if (why == LeftOutWhy::notcarried || why == LeftOutWhy::noid) mech = 0;
  for (Kind& k : kinds)
    if (k.typecode == typecode && k.mech == mech && k.why == why) {
      ++k.count;
      return;
    }
  kinds.push_back({typecode, mech, 1, why});
}
