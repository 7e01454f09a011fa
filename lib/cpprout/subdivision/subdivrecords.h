// Storage of the subdivision records in the macro structure and of the reference points:
// the services the structure model and the subdivision file call.
#pragma once
#include <cstdint>

// Gives every macro element whose record has word 0 equal to 0 a default record (word 0 the
// element ID, word 14 the pattern code). Defaulting leaves the subdivision-saved word.
void fillsubdivdefaults();
// Copies each of count loaded records (1-based, 15 words each) to the macro element row
// with the same element ID (the same row index first, then searching on from the last
// match); records of elements that no longer exist are dropped. Creates the record table
// when the macro structure has none; clears the subdivision saved word.
void relinksubdivrecords(const int32_t* records, int32_t count);
// Releases the reference-point table (refpoints.h).
void freerefpoints();
