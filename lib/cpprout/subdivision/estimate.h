// Estimate of the elements and nodes that the subdivision of one macro element produces,
// for the first sizing of the FE arrays before meshing.
//
// The estimate is a hint, not an upper bound: for several element families (tetrahedra,
// wedges, quadratic quadrilaterals and hexahedra among them) the real subdivision gives
// many more elements or nodes than estimated (a default tetrahedron is estimated at 6
// elements and gives 216). Whoever fills arrays sized from it must check the capacity on
// every element and node it writes and grow the arrays when they are full.
#pragma once
#include <cstdint>

// row: the macro element row (rowwidth words); record: its subdivision record (for polygon
// types other than 400 negative edge counts in words 1..10 are set to 0). nodes receives
// the node estimate, volume 1 for a volume element (types 50 to 100, or a type-105 polygon
// with an extrusion point), else 0. Result: the element estimate. Estimates that would pass
// the int32 range are held at its largest value.
int32_t estimatesubdivision(const int32_t* row, int32_t rowwidth, int32_t* record,
                            int32_t& nodes, int32_t& volume);
