#include "cpprout/graphics/graphictexts.h"

// No graphic texts exist before the text command is built: nothing to delete.
void deletetext(int32_t, int32_t) {}
