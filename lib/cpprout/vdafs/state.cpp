#include "cpprout/vdafs/state.h"

#include "cpprout/vdafs/cmdvdafs.h"

Lifelong<VdafsState> vdafsstorage;

VdafsState::VdafsState() = default;
VdafsState::~VdafsState() = default;
VdafsState& VdafsState::operator=(VdafsState&&) = default;

void resetvdafsstate() { vdafsstate = VdafsState{}; }
