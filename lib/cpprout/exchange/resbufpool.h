// Result-buffer pool of the drawing-entity builder (exchange formats).
#pragma once

// Releases the pool and clears its counters.
void freeresbufpool();
