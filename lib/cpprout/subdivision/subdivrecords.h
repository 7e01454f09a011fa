// Subdivision-record services that the structure model calls.
#pragma once

// Gives every macro element whose record has word 0 equal to 0 a default record (word 0 the
// element ID, word 14 the pattern code) and marks the subdivision data as saved.
void fillsubdivdefaults();
// Releases the reference-point table.
void freerefpoints();
