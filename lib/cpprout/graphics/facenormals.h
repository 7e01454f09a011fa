// Normals of the face list for the shaded plots and the classification of face edges by
// the angle between neighbouring faces.
#pragma once
#include <cstdint>

// The shading settings that the light-source command sets and the shaded plots read
// (lightposition, normalsmode, colorson) live in the graphics state (state.h); this puts
// them back to their start values.
void resetshadingsettings();

// Edge threshold of a feature angle in degrees: trunc(1000 sin(angle x 3.1416 / 180)).
int32_t edgeanglethreshold(int32_t angle);

// Classifies the edge codes (four per face) of count faces of four point numbers (coords
// 1-based, points 1..pointcount): 0..2000 growing with the angle between the two faces at
// the edge (1000 at a right angle), 3000 for a free edge, 5000 for an edge of more than
// two faces. Hidden edges (-1) stay hidden; faces of two nodes are left alone.
void faceedgeangles(const float* coords, const int32_t* faces, int32_t* codes, int32_t count,
                    int32_t pointcount);

// Face normals of the plotted structure (macro when the plot parameter block names type 1,
// else FE), and with node normals chosen (normalsmode 1) the node and corner normals.
// Recomputed only when the feature angle moved by a degree or more.
void face_normals(int32_t angle);
// Node normals (sum of the normals of the faces at each point, normalised) and, at the
// corners of faces with sharp edges (code from 1 to 2999 at or above the threshold of
// angle), corner normals that do not smooth across those edges.
void nodenormals(int32_t angle);
