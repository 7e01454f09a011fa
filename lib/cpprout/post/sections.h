// Section plots of the node scalar field: where a cut crosses a surface face of a selected
// FE element, a band is raised over the segment between the two crossings, its height at
// each end proportional to the field value there (sectionheight for the largest absolute
// value). Cuts: a line drawn in the window (plot kind 7), the plane through three picked
// nodes (9), planes normal to the x, y or z axis at the positions of the settings (10, 11,
// 12). Each cut is one display list "m_sfschnitt<n>", numbered from 0 within one call.
//
// Faces are those of the FE structure's face list (four point numbers, the fourth 0 for a
// triangle, 0-based faces); coordinates 1-based.
#pragma once
#include <cstdint>
#include <vector>

#include "cpprout/post/quadfaces.h"

struct StructureContainer;

// One band over a cut segment: P0, P1 (the crossings), Q1, Q0 (raised).
using SectionBand = QuadFace;

// The field's largest absolute value over entries 1..length; the scale of the bands is
// sectionheight / that value.
float sectionfieldmax(const std::vector<float>& field, int32_t length);

// The bands of the plane through p with unit normal n: crossings at 0 <= t < 1 along the
// face edges; a segment shorter than threshold is skipped; each band stands in the plane,
// across its segment, on the side of the face's normal.
std::vector<SectionBand> sectionplanebands(const StructureContainer& fe, const std::vector<float>& field,
                                           const float* p, const float* n, float factor, float threshold);

// Where the face edge i-j crosses the picked segment a-b in window coordinates (w: three
// ints per point, 1-based): the parameter along the edge, or -1.
float screensegmentcross(int32_t i, int32_t j, const int32_t* w, const int32_t* a, const int32_t* b);

// The bands of a line cut between the window points a and b (origin at the lower left),
// raised along dir when given, else along each face's normal.
std::vector<SectionBand> sectionlinebands(const StructureContainer& fe, const std::vector<float>& field,
                                          const int32_t* window, const int32_t* a, const int32_t* b, float factor,
                                          const float* dir);

// The plot kinds 7, 9 and 10 to 12 (the scalar-field plot calls them).
void sectionline();
void sectionplane();
void sectionaxisplanes();
