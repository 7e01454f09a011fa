// Mapped subdivision of volume macro elements in the parameter cube: wedges repeat the
// triangle pattern over levels in w, hexahedra the quadrilateral pattern; tetrahedra use a
// lattice of the cube collapsed twice (a point with barycentric weights s, t, q towards
// corners 2, 3, 4 is stored as u = s / (1 - t - q), v = t / (1 - q), w = q). The third
// direction of wedges and hexahedra takes the layers and layer ratio of divparams.
#pragma once
#include <cstdint>

#include "cpprout/subdivision/mapsubdiv2d.h"

struct LocalElement;

// --- Family generators (all return 0); the same conventions as the plane generators.
int32_t subdividewedge(const float* localpoints, const int32_t* nodelist, int32_t slotcount,
                       MappedMesh& out);
// Points only: the tetrahedra are written by tetgridelements / tetquadraticelements when
// the points have been placed.
int32_t subdividetet(const float* localpoints, const int32_t* nodelist, int32_t slotcount,
                     MappedMesh& out);
int32_t subdividehexa(const float* localpoints, const int32_t* nodelist, int32_t slotcount,
                      MappedMesh& out);

// --- Companion operations.
// Lattice points (i, j, k) / (m + 1), i + j + k <= m + 1, level k outermost, then j, then i,
// in collapsed form: (m + 2)(m + 3)(m + 4) / 6 points into points[3..].
void tetparamgrid(int32_t m, float* points, int32_t& count);
// The (m + 1)^3 four-node tetrahedra (type 70) of that lattice, from row 1 of out (grown
// as needed).
void tetgridelements(int32_t m, MappedMesh& out, int32_t& count);
// Ten-node tetrahedra (type 72) on the coarse cells of the doubled lattice m = 2n + 1.
void tetquadraticelements(int32_t m, MappedMesh& out, int32_t& count);
// Six-node triangle cross-section on n + 1 divisions in collapsed form (rows type 32).
void sixnodetrianglepattern(int32_t n, MappedMesh& face, int32_t& nodecount,
                            int32_t& elemcount);

// The mapped generator of the macro element's family (types above 50 turn target 30 into
// 60 and 40 into 80), then the mid-side nodes when divparams asks for them. Families 1 and
// 5 produce nothing. The counters of divparams give the result.
int32_t mappedgenerate(const LocalElement& element, MappedMesh& out);
