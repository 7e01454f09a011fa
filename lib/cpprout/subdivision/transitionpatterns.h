// Transition-band patterns of the unit square: bands of blocks whose coarse side of one
// interval meets two fine intervals on the other side through three quadrilaterals, so
// that the node density changes by a factor of two with almost only quadrilaterals.
// Output conventions as in rowpatterns.h. A count combination a pattern cannot build
// leaves node and element counts at 0.
#pragma once
#include <cstdint>

struct MappedMesh;

// Sub-pattern 23: doubles the intervals from edge 1 (n1) to edge 3 (n3) in i doubling bands
// among n2 + 1 bands (n3 + 2 = 2^i (n1 + 1) + 1, 1 <= i <= n2 + 1); band heights graded
// with r2 (arithmetic, uniform when |r2 - 1| < 0.05). Edge 2 carries n2 + 1 when n1 is even.
void doublingbandpattern(int32_t n1, int32_t n2, int32_t n3, float r2, MappedMesh& out,
                         int32_t& nodecount, int32_t& elemcount);
// Sub-pattern 24: all four edges keep n1, n2, n1, n2; the interior behind a frame two fine
// cells deep is coarsened by two (n1 > 3 and n2 > 3).
void framepattern(int32_t n1, int32_t n2, MappedMesh& out, int32_t& nodecount,
                  int32_t& elemcount);
// Sub-pattern 25: fine edges 1 (P) and 4 (Q), coarse edges 3 ((P - 1) / 2) and 2
// ((Q - 1) / 2); P and Q odd.
void cornercoarsenpattern(int32_t P, int32_t Q, MappedMesh& out, int32_t& nodecount,
                          int32_t& elemcount);
// Sub-pattern 26: coarse edges 1 (p) and 4 (q), fine edges 3 (2p + 1) and 2 (2q + 1).
void cornerrefinepattern(int32_t p, int32_t q, MappedMesh& out, int32_t& nodecount,
                         int32_t& elemcount);
