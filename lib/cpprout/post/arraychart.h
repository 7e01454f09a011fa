// The 2D array chart: the chosen rows ("XZ-Plot") or columns ("YZ-Plot") of array data as
// curves of their values over the index axis, in a chart frame of width u and height 1
// with a grid, index labels, value labels and, for several curves, a legend of curve
// numbers. Drawn with OpenGL into the display list "m_arrayview" of the array view, or
// into the open PostScript file while one is open.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "cpprout/post/arraydata.h"

// A vertical grid line of the chart: its x position and the index number written under it
// (0: none; an unlabelled line is stippled).
struct ChartGridEntry {
  float x = 0;
  int32_t label = 0;
  bool operator==(const ChartGridEntry&) const = default;
};

// The vertical grid of an index axis of n positions over the width u: entry 0 at x 0 with
// label 1; up to 10 positions every one labelled; up to 20 every one, every second
// labelled; up to 30 every one, every fifth labelled; up to 50 every fifth, labelled; above
// that every fifth, every tenth labelled; and one more at u labelled n when the last entry
// stops short of u. The table grows with n (up to 500 positions).
std::vector<ChartGridEntry> chartgrid(int32_t n, float u);

// Width u of the chart from a B L H text: B / H with three reals and H above 0.1; 1.5
// otherwise and when that lies outside 0.1..30.
float chartwidth(const std::string& blh);

// Decimals of the six value labels of the range e..f: 2, 1 from 100, 0 from 1000, 6 below
// 0.001; 0 when every label printed so reads back as a whole number.
int32_t chartlabeldecimals(float e, float f);

// Colour value per flagged index (0 for the others): the k-th flagged index gets k, or the
// k-th integer of the colour text when there is one. Values below -9 (stipple patterns
// beyond the table) are taken as -9.
std::vector<int32_t> chartcolours(const std::vector<int32_t>& flags, const std::string& colours);

// Draws the chart; nothing when the data have fewer than two columns. yz: 1 "YZ-Plot"
// (the columns are the curves), 0 "XZ-Plot" (the rows).
void arraychart(const ArrayData& a, const std::string& indices, const std::string& colours, int32_t yz,
                const std::string& zrange, const std::string& blh);
