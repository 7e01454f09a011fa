// Triangle face patterns of the reference triangle (0,0), (1,0), (0,1): the named patterns
// 34, 35 and 36, the dispatcher and the split and general constructions. Counts e1 (edge
// 1, bottom), e3 (edge 3, left side x = 0) and e2 (edge 2, hypotenuse). Every generator
// returns its nodes in collapsed coordinates (facepattern.h) and its elements
// counter-clockwise. Spacing is uniform.
#pragma once
#include <cstdint>

#include "cpprout/subdivision/facepattern.h"

// Three regions around the centre; e1 odd, every edge carries e1.
void tripattern34(int32_t e1, FacePattern& out);
// Six regions; e1 = 4g - 1, the two sides carry 2g - 1.
void tripattern36(int32_t e1, FacePattern& out);
// Quadrilateral body under a cap at the apex: bottom e1, both sides e3.
void tripattern35(int32_t e1, int32_t e3, FacePattern& out);
void tripattern35strip(int32_t e3, FacePattern& out);   // no bottom nodes
void tripattern35small(int32_t e1, FacePattern& out);   // one node on each side

// Dispatch by the two-digit pattern code (34, 35, 36, anything else general); 34 and 36
// whose count condition fails become 35 (written back).
void tripattern(int32_t e1, int32_t e3, int32_t e2, FacePattern& out, int32_t& patterncode);
// One triangle at corner 2 over a quadrilateral body on edge 3.
void tripatternsplit(int32_t e1, int32_t e3, int32_t e2, FacePattern& out);
// Every other combination.
void tripatterngeneral(int32_t e1, int32_t e3, int32_t e2, FacePattern& out);
void tripatternsmall(int32_t e1, int32_t e3, int32_t e2, FacePattern& out);
void tripatternfan(int32_t k, FacePattern& out);
void tripatternladder(int32_t p, int32_t q, FacePattern& out);

// Maps a pattern built in collapsed coordinates of the frame whose bottom runs from corner
// p1 to p2 and whose apex is p3 onto reference-triangle coordinates; with reverse set
// every element is reversed (the frame mirrors the triangle).
void trianglecornermap(FacePattern& p, int32_t p1, int32_t p2, int32_t p3, bool reverse);
// Counter-clockwise loop of the boundary nodes of the pattern's elements, first node
// repeated at the end (1-based; loop[0] unused).
std::vector<int32_t> boundaryloop(const FacePattern& p);
