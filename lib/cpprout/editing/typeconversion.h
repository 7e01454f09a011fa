// Element type conversion: splitting quadrilaterals and hexahedra (model/splitelements.h),
// dropping intermediate nodes and adding them (shared by neighbours, following curved edges).
#pragma once
#include <cstdint>

#include "cpprout/model/splitelements.h"

struct StructureContainer;

// Allowed conversions: per row the source type, then the targets; 0 ends a row early.
inline constexpr int32_t kTypeConversionRows = 7;
extern const int32_t typeconversiontab[kTypeConversionRows][6];

// True when old -> new is a pair of the table (the row of old's family base, or of old
// itself for types ending in 5).
bool typeconversionallowed(int32_t oldtype, int32_t newtype);

// Converts the selected elements of type oldtype of the current structure into newtype.
// False when nothing ran: equal types, no structure, or a pair that is not allowed
// (message 63387).
bool convertelemtype(int32_t oldtype, int32_t newtype);
