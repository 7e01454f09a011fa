// Pictures of surface loads (records of the command flast, surfaceloads.h): the system
// nodes, the local axes (an arc of four chords on the curved surfaces), the hatched load
// area and, unless only the area is wanted, a three-dimensional picture of the load over it:
// a box (plane, constant or linear), a 5 x 5 grid over the area (plane, quadratic), a grid
// over the developed patch of a ring section or cylinder, or a prism over a polygon.
//
// Each picture is computed as plain geometry (surfaceloadpicture) and then drawn into a named
// display list; nothing goes to PostScript. Colours: system nodes 1 and 2 in colour 3 (6 on
// background 1), node 3, the axes and the arc in colour 2, the hatched area in colour 3, the
// load in the given colour; axes and load lines 3 pixels wide.
//
// Plot modes: 1 the nodes, axes and area only; 0 and 2 also the load.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "cpprout/loads/state.h"

struct LoadPicture {
  struct Marker {
    float point[3];
    int32_t colour;
  };
  struct Line {
    std::vector<float> points;  // a polyline, three floats per point
    int32_t colour;
    int32_t width;
  };
  struct Hatch {
    std::vector<float> points;  // a polygon, three floats per point
    int32_t colour;
  };
  std::vector<Marker> markers;
  std::vector<Line> lines;
  std::vector<Hatch> hatches;
};

// The picture of a surface-load record; false (and nothing) for a record that is no surface
// load, system node IDs that the FE structure lacks, or a degenerate local system.
bool surfaceloadpicture(const ElementLoad& words, const std::array<float, kElemLoadValues>& values, int32_t colour,
                        float vectorlength, int32_t plotmode, LoadPicture& out);
// Draws the record into the display list of the name (registered and opened, starting with
// the view list), or with intolist set into the list that is open; then redraws.
void plotsurfaceload(const ElementLoad& words, const std::array<float, kElemLoadValues>& values, const char* name,
                     int32_t colour, float vectorlength, int32_t intolist, int32_t plotmode);

// Values of the quadratic through q1 (t = -1), q2 (t = 0) and q3 (t = 1).
double quadraticweights(double q1, double q2, double q3, double t);
// The a x b values (a, b at most 10, row by row, the first direction fastest) of the
// eight-node load p1..p8 over the unit square: quadratic along each edge through its corners
// and midpoint, blended inside. False for a or b above 10.
bool quadraticpatch(const float* p, int32_t a, int32_t b, double* out);
