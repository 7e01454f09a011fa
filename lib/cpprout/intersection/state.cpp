#include "cpprout/intersection/state.h"

Lifelong<IntersectionState> intersectionstorage;

void resetintersectionstate() { intersectionstate = IntersectionState{}; }
