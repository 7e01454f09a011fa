#include "cpprout/subdivision/state.h"

#include "cpprout/subdivision/muster810.h"

SubdivisionState subdivisionstate;

void resetsubdivisionstate() {
  resetmuster810command();
  subdivisionstate = SubdivisionState();
}
