// The subdivision's services to the subsystems below it (renumbering of the macro
// structure): the one header through which they reach the subdivision data.
#pragma once
#include <cstdint>

// Re-binds every reference-point record to its element by element ID; records of vanished
// elements are dropped.
void relinkrefpoints();
// Brings the subdivision data of the macro structure in step with new element IDs (newids:
// 1-based per element index, an entry above 0 is that element's new ID, anything else
// keeps its ID). Data held in memory (some record with a positive count) is updated there
// with message 63711 (result 0); without such data the result is 1, and the subdivision
// file beside the structure file is the command's to offer (63649).
int32_t renumberdivisionelems(const int32_t* newids);
// Updates word 0 of every subdivision record and the element ID of every reference point
// (by its element index) through newids as above; memory only.
void renumbersubdivisiondata(const int32_t* newids);
// Whether the reference-point table holds any record.
bool hasrefpoints();
