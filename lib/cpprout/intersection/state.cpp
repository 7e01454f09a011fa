#include "cpprout/intersection/state.h"

#include "cpprout/intersection/schnitt0.h"

Lifelong<IntersectionState> intersectionstorage;

IntersectionState::IntersectionState() = default;
IntersectionState::~IntersectionState() = default;
IntersectionState& IntersectionState::operator=(IntersectionState&&) = default;

void resetintersectionstate() { intersectionstate = IntersectionState{}; }
