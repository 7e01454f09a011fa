// Element-load records that hold converted node forces: surface loads (element-load kind 1,
// the command flast) and constant pressures (kind 2, the command fdruck). Their node-force
// lists name FE nodes by ID (held as floats).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "cpprout/framework/numlist.h"
#include "cpprout/loads/loadtables.h"

// Records 1..count of the kind whose load set ID is not 0 (the Index lists of the dialogs).
std::vector<int32_t> usedforcerecords(int32_t kind);
// Clears the records of the kind from max(first, last) down to first (cut to the count); the
// count drops while the cleared record is the last one. Nothing unless 1 <= first <= count.
// Returns the number cleared.
int32_t deleteforcerecords(int32_t first, int32_t last, int32_t kind);
// Where a new record of the kind may go at index: 0 free (or the same kind without forces),
// 1 the same kind with node forces (replace after asking), 2 another kind with a load set ID.
int32_t recordoccupation(int32_t index, int32_t kind);
// Makes room for index (the table grows by 10 records while the index reaches its capacity)
// and raises the count to it.
void reserveforcerecord(int32_t index);
// The Index field of the surface-load and pressure dialogs: one index, or a range of two.
inline constexpr ListCount kIndexRangeField{"Index", 0, 2};
// The index text of a dialog, "a" or "a b": the index and the end of a range (0 none).
// False, both kept, when the text holds more numbers than the field takes: refused, the
// message naming the field and both counts.
[[nodiscard]] bool readindexrange(const std::string& text, int32_t& index, int32_t& index2);
// The sum of a record's forces and of their moments about r0; nodes whose IDs the FE
// structure lacks are skipped. False for a record without forces.
bool forceresultant(int32_t record, const float* r0, double* force, double* moment);
