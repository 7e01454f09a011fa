// The 3D array view: array data of rows x columns values drawn over a rectangle of size
// B x L in the x-y plane, each value a height scaled to H, with an axes frame. The picture
// is an ordinary structure in the scratch container (type 3), so that the structure plot
// draws its lines and surface and the scalar-field plot its iso lines and colours.
//
// The scratch structure (row width 8):
// - nodes 1..10, the frame: 1 (0,0,0), 2 (B,0,0), 3 (0,L,0), 4 (B,L,0), 5 (0,0,H), 6 (B,0,H),
//   7 (0,L,H), 8 (-0.1B,0,0), 9 (0,-0.1L,0), 10 (0,0,1.1H);
// - elements 1..9, the frame, two-node lines (type 20): (8,2) (9,3) (2,4) (3,4) (1,10)
//   (2,6) (3,7) (5,6) (5,7);
// - node 11 + r * columns + c for value [r][c] at x = (columns-1-c) B/(columns-1),
//   y = (rows-1-r) L/(rows-1), z = (value - zmin) H/(zmax - zmin): row 0 at y = L, column 0
//   at x = B;
// - the data elements from 10 on: quadrilaterals (type 40) for "XY Lines", "Surface plot"
//   and "Iso Lines", the lines of the flagged rows ("X Lines") or columns ("Y Lines") with
//   their joins along the border; last a line from node 4 up to node 11.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "cpprout/post/arraydata.h"

// Kinds of array plot (the page's radio order).
enum ArrayPlotKind : int32_t {
  kArrayXYLines = 0,
  kArraySurface = 1,
  kArrayIsoLines = 2,
  kArrayXZPlot = 3,
  kArrayXLines = 4,
  kArrayYLines = 5,
  kArrayYZPlot = 6,
};

// Which rows or columns an indices text draws, for n = max(columns, rows) indices: an
// empty text all of them; a list of 1-based numbers (second number not negative); or a
// range "start -end step" (start 1 when <= 0, end n when missing and at most n, step 1 when
// <= 0) whose end is always flagged. flags gets n entries; returns how many are set.
int32_t arrayindexflags(int32_t columns, int32_t rows, const std::string& indices, std::vector<int32_t>& flags);

// B, L, H of a B L H text: each below 0.1 or missing takes its default 1, 1, 0.7.
void arrayviewsize(const std::string& blh, float size[3]);

// Builds the picture of the kind (0, 1, 2, 4, 5) in the scratch structure. range gets the
// drawn value range: the values' own, widened by the z-range text when it is longer than
// three characters and holds two reals. False (nothing built, range still set) when the
// data have fewer than two rows or columns or the drawn range is below 1e-8 wide.
bool arrayview3d(const ArrayData& a, const std::string& blh, int32_t kind, const std::string& indices,
                 const std::string& zrange, float range[2]);

// Iso lines or smooth colours of the values on the picture built, through the scalar-field
// plot, into the display list "m_arrayview"; every setting of the scalar field is as it was
// afterwards.
void arrayisolines(const ArrayData& a);
