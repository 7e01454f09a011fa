// Operations on the subdivision records of the macro structure: creating and defaulting
// them, the pattern codes an element type accepts, the rules that complete a pattern's
// edge counts from the counts the user gives, and the writing of a pattern into the
// records of the selected macro elements.
#pragma once
#include <cstdint>

struct StructureContainer;

// Makes sure the macro structure has a record table (a new one comes with a cleared work
// array and node selection, and an unsaved subdivision word), then fills defaults.
void allocsubdivrecords();
// 0 when the element type accepts the pattern target (pattern code / 100; 0 = the
// family's default); 1 with message 63419 when it does not.
int32_t checkpatterncode(int32_t elemid, int32_t type, int32_t target);
// Completes counts n[0..3] and ratios g[0..3] (g[0], g[1] given) in place for the target.
// 0 done; 1 with message 63529 when the counts do not fit the pattern.
int32_t patterncounts(int32_t target, int32_t* n, float* g);
// Sub-pattern 52 of a pentagon or hexagon polygon row (rowwidth words, only read): out[]
// = in[] with the edges the start edge target / 100 ties together completed. 0 done; 1
// when the row has not 5 or 6 corners or the start edge lies beyond them (no message).
int32_t polygonpatterncounts(const int32_t* row, int32_t rowwidth, int32_t target,
                             const int32_t* in, int32_t* out);
// Writes the target and counts (40) with ratios (5) into the records of the selected
// elements of s. Refused codes skip the element; counts that do not fit the pattern or
// more intermediate nodes than an edge takes refuse the operation before any record is
// written (result -1). Every record written clears the subdivision-saved word. Result: the
// number of records written.
int32_t writepatternrecords(StructureContainer& s, const int32_t* counts, const float* ratios,
                            int32_t target);
// writepatternrecords on the macro structure after allocsubdivrecords; then, with fewer
// than 30 selected elements, the subdivision preview (none after a refusal). Result as
// writepatternrecords.
int32_t applypattern(const int32_t* counts, const float* ratios, int32_t target);
