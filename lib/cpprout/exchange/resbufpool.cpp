#include "cpprout/exchange/services.h"

// The pool is filled only by the drawing reader, which is not built yet: nothing to release.
void freeresbufpool() {}
