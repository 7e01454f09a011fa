// The node-to-face lists the shaded plots make node normals from. (The outer-face data of
// the FE and macro structures is held and released by the containers: structure.h.)
#pragma once
#include <cstdint>

// Node-to-face lists of a face list (four node numbers per face from index 0, the fourth 0
// for a triangle). heads (nodecount + 1 entries, 1-based) gets the first record of each
// node's chain, 0 for a node on no face. records holds six ints per record, records
// numbered from 1: the number of faces (1 to 4), four 0-based face numbers (empty slots 0)
// and the next record of the chain (0 at the end). Returns the number of records used;
// records needs room for nodecount + corners / 4 + 1 records. Node numbers outside
// 1..nodecount are passed over.
int32_t buildnodefaces(const int32_t* faces, int32_t facecount, int32_t* heads, int32_t nodecount,
                       int32_t* records);
