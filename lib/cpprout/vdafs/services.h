// Services of the VDAFS surfaces that other subsystems call: the release of all VDAFS data
// (program-wide release) and the box of the VDAFS data (view framing).
#pragma once
#include <cstdint>

// Releases every VDAFS entity with its geometry, the entity table and the open text input,
// and puts every word of the store back to 0 (the neighbour list of the active entity is
// emptied too). Nothing else happens for an empty store.
void freevdadata();
// The store holds an entity.
bool hasvdadata();
// Box (x min, x max, y min, y max, z min, z max) of the SURF, POINT, PSET, CIRCLE, CURVE and
// FACE entities (a FACE through its surface). Mode 0 looks at the selected word, other modes
// at the plotted word: when any entity has it set, only those take part. When nothing
// contributes, the stored box of all data; box untouched for an empty store.
void vdaboundingbox(float* box, int32_t mode);
