#include "cpprout/loads/loadtables.h"

// The load tables and materials are created by the loads subsystem, which is not built yet:
// while none exist, releasing them has nothing to do.
void freenodeloads() {}
void freerestrictions() {}
void freeelemloads() {}
void freesectionvalues() {}
void freematerials() {}
