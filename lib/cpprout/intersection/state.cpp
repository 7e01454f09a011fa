#include "cpprout/intersection/state.h"

KvlRun kvlrun;
int32_t kvlpenetrationpoints = 0;
ViewBlock kvlviewblock;

void resetintersectionstate() {
  kvlrun = KvlRun{};
  kvlpenetrationpoints = 0;
  kvlviewblock = ViewBlock{};
}
