#include "cpprout/subdivision/state.h"

#include "cpprout/subdivision/commands.h"
#include "cpprout/subdivision/muster810.h"

SubdivisionState subdivisionstate;

void resetsubdivisionstate() {
  // The division command first: its sheet and pages refer to the state.
  resetdivisioncommand();
  resetmuster810command();
  subdivisionstate = SubdivisionState();
}
