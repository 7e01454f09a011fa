#include "cpprout/graphics/displaylists.h"

// No list registry or layer table exists before the graphics subsystem is built: nothing
// is drawn, so nothing needs deleting.
void deletelists(int32_t) {}
void deletelistname(const char*, int32_t) {}
void clearlayers() {}
