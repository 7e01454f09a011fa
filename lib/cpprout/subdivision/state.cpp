#include "cpprout/subdivision/state.h"

#include "cpprout/subdivision/commands.h"

SubdivisionState subdivisionstate;

void resetsubdivisionstate() {
  // The division command first: its sheet and pages refer to the state.
  resetdivisioncommand();
  subdivisionstate = SubdivisionState();
}
