// Node loads given in a local coordinate system turned into global components.
#pragma once
#include <cstdint>

// Turns the three components of one node load given in coordinate system `system` into
// global components: the node position and the position plus the load, taken in the
// system's local coordinates, are carried back to global coordinates, and their difference
// is the global load. Components below 1/10000 of the largest become 0. Returns 1 when done
// (also for system 0), 0 when the system is not defined (components unchanged).
int32_t nodeloadtoglobal(int32_t system, const float* position, float* components);
