#include "cpprout/intersection/state.h"

#include "cpprout/intersection/schnitt0.h"
#include "cpprout/intersection/durchdr.h"
#include "cpprout/intersection/kvlkk.h"
#include "cpprout/intersection/kvlmat.h"
#include "cpprout/intersection/testkvl.h"

Lifelong<IntersectionState> intersectionstorage;

IntersectionState::IntersectionState() = default;
IntersectionState::~IntersectionState() = default;
IntersectionState& IntersectionState::operator=(IntersectionState&&) = default;

void resetintersectionstate() { intersectionstate = IntersectionState{}; }
