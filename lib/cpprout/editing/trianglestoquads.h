// Pairing of a plane triangle mesh into a mostly quadrilateral mesh.
#pragma once
#include <cstdint>

// coords: three floats per node addressed by node number (only x and y are read);
// nodecount: the highest node number. triangles: count records of three node numbers
// (each at least 1), rewritten by the routine. output: room for count records of four node
// numbers: the quadrilaterals of the pairs in ascending key order, then those of the
// four-triangle rings, then the remaining triangles with 0 as fourth node. Returns the
// number of output records.
int32_t trianglestoquads(const float* coords, int32_t nodecount, int32_t* triangles,
                         int32_t count, int32_t* output);

// Shape quality of the quadrilateral q (four node numbers): the sum of the squared corner
// cosines (0 for a rectangle), or 10 when it is not a counter-clockwise convex
// quadrilateral with every corner angle between 30 and 150 degrees.
double quadquality(const float* coords, const int32_t* q);
