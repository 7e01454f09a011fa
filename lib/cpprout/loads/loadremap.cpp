#include "cpprout/loads/loadremap.h"

// The load tables do not hold node references yet; once they do, every node ID of the
// node-load, restriction and element-load tables goes through oldtonew here.
void remaploadnodeids(const int32_t* oldtonew, int32_t oldcount) {
  (void)oldtonew;
  (void)oldcount;
}
