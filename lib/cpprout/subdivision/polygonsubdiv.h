// Mapped subdivision of a polygon macro element treated as a four-sided patch: the first
// node and three designated corners split the polygon into four sides; when opposite sides
// carry equal numbers of points, a structured grid of quadrilaterals is blended between
// the sides' points.
#pragma once
#include <cstdint>
#include <vector>

#include "cpprout/subdivision/freeform.h"

// Most entries of one patch side, its corners included.
inline constexpr int32_t kPatchSideEntries = 10;

// One patch side: its entries from start corner to end corner (negative: intermediate
// nodes of curved edges), and its polygon edges' counts.
struct PatchSide {
  std::vector<int32_t> entries;
  std::vector<int32_t> edgecounts;
  int32_t count = 0;  // points strictly inside the side
};

// Interior angles (degrees, by the ranking rule of the corner choice) at the corners after
// the first node; corners receives the positions (row words) of those corners.
void cornerangles(const int32_t* row, int32_t closing, const float* points,
                  std::vector<int32_t>& corners, std::vector<float>& angles);
// Designates the three corners with the smallest angles (in polygon order) in the three
// words after the extrusion word. Result 0, 1 when there are fewer than three corners.
int32_t cornersbyangle(int32_t* row, int32_t closing, const float* points);
// Word of the closing entry of a polygon row (from word 5), -1 when the loop does not close.
int32_t polygonclosing(const int32_t* row, int32_t rowlength);
// The four sides of the patch with their counts. Result 0, 1 when the corners are not
// designated, 2 when a side or the polygon does not fit the lists (more than ten entries
// on a side, more than ten edges).
int32_t patchsides(const int32_t* row, int32_t closing, const int32_t* record, PatchSide* sides);

// Mapped subdivision of a type-105 polygon (its row of at least 45 words with node entries
// numbering points) treated as a four-sided patch whose opposite sides carry equal counts.
// Elements of type 40 into rows 1.. (words 4..7 the nodes, the rest of each row from word 8
// zeroed), nodes into destcoords 1.. . elemcount and nodecount receive what was made (0
// elements: the polygon is not such a patch; -1: it does not fit the side lists). Reads
// points, row (corners may be marked in it), record and rowwidth.
void subdividepolygon(LocalPolygonMesh& polygon, std::vector<int32_t>& rows,
                      std::vector<float>& destcoords);
