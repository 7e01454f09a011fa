// Intermediate nodes on macro-element edges and the subdivision preview: where the nodes
// of every edge of the macro elements will lie, a marker of each element's first edge, the
// pattern numbers and the edges whose counts disagree. The picture is computed without GL
// (previewpicture) and drawn through the graphics primitives (midnodes).
#pragma once
#include <cstdint>
#include <vector>

struct StructureContainer;

// n intermediate points on an edge given as a polyline (points 0-based, np >= 2): kind 2
// straight from the first to the last point, the last segment q times the first (q below
// 0.001 counts as 1); other kinds along the curve through the points. out holds 3n floats.
// Result: n (0 for n below 1).
int32_t placeedgepoints(const float* points, int32_t np, int32_t kind, int32_t n, float q, float* out);
// The intermediate points of every edge of element e of s with its record's counts (and
// its reference points) appended to out. Result: the number of points added.
int32_t elementedgepoints(const StructureContainer& s, int32_t e, std::vector<float>& out);
// Edges of a polygon row: {start, end, up to nine intermediate nodes} each. Result: count.
int32_t polygonedges(const int32_t* row, int32_t rowlength, std::vector<std::vector<int32_t>>& edges);

struct PreviewPicture {
  std::vector<float> points;       // intermediate nodes, 3 floats each
  std::vector<float> markers;      // direction markers: segments of 2 points (6 floats)
  std::vector<float> centres;      // element centres with a pattern number
  std::vector<int32_t> numbers;    // their targets
  std::vector<float> faulty;       // edges with disagreeing counts: segments
  bool aborted = false;
};
// The preview of the macro structure: choice 4 every element, 0 the plotted ones, else
// the selected plotted ones; numbers adds the targets; faulty runs the compatibility check.
PreviewPicture previewpicture(int32_t faulty, int32_t choice, int32_t numbers);
// Draws the preview into "m_munt" (numbers into "m_num") and redraws.
void midnodes(int32_t faulty, int32_t choice, int32_t numbers);
// The line elements of the scratch structure into "m_temp" (first opens the list), then
// closes the list and redraws.
void plotfaultyedges(int32_t first);
