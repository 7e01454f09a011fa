// Node loads given in a local coordinate system turned into global components.
#pragma once
#include <cstdint>

// Turns the three components of one node load given in coordinate system `system` into
// global components at the node position (transformloadvector, loadvector.h); afterwards
// every component below 1/10000 of the largest given component becomes 0. Returns 1 when
// done (also for system 0), 0 when the system is not defined (components unchanged).
int32_t nodeloadtoglobal(int32_t system, const float* position, float* components);
