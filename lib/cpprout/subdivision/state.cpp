#include "cpprout/subdivision/state.h"

#include "cpprout/subdivision/division.h"
#include "cpprout/subdivision/muster810.h"

Lifelong<SubdivisionState> subdivisionstorage;

SubdivisionState::SubdivisionState() = default;
SubdivisionState::~SubdivisionState() = default;
SubdivisionState& SubdivisionState::operator=(SubdivisionState&&) = default;

void resetsubdivisionstate() { subdivisionstate = SubdivisionState{}; }
