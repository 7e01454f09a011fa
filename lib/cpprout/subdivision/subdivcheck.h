// Compatibility check of the subdivision: the edges on which neighbouring macro elements
// ask for different counts, optionally corrected, as line elements of the scratch structure.
#pragma once
#include <cstdint>

// Mode 0 reports only; 1 corrects to the smaller, 2 to the larger count. Without records
// nothing happens. Otherwise the scratch structure is released and, when incompatible edges
// exist, holds one selected type-20 element per edge with copies of its end nodes.
// Result: the number of incompatible edges listed.
int32_t checksubdivision(int32_t mode);
