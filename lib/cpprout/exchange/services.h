// The exchange formats' services to the subsystems below them: the one header through which
// they reach the exchange subsystem.
#pragma once
#include <cstdint>

// Turns each of the count IDs of ids into its 1-based index in idarray[1..size] (directly
// when every ID equals its index, else by binary search in a sorted {ID, index} table);
// an ID not present becomes -1, 0 stays 0.
void idtoindex(int32_t* ids, int32_t count, const int32_t* idarray, int32_t size);
// Releases the result-buffer pool of the drawing-entity builder and clears its counters.
void freeresbufpool();
