// Orientation vectors of shell elements: the unit normal of each shown shell element
// drawn from its centre.
#pragma once

// Unit normals of the shown shell elements (types 30..49) of the current structure type,
// 3 x length long, from their centres, with a marker at each start; other types are left
// out with message 63547.
void plotorientationvectors(float length);
