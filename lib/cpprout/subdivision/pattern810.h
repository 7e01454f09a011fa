// Subdivision pattern 810: one box-shaped hexahedron (type 80) of the macro structure
// filled with a structured grid of eight-node hexahedra. Quadrilaterals (types 40 and 400)
// inside the box, each parallel to two coordinate axes, are inner surfaces: each one cuts
// the box across the third axis, and every part between two cuts (or a cut and a face of
// the box) is divided into elements of about the given length:
//   part length l <= 1.3 length           one element
//   otherwise                             max(trunc(l / length + 0.5), 2) elements
// An axis that no surface cuts is one part over the whole box.
//
// Positions along an axis are normalised to 0..1 over the box; the grid's points are
// placed by the trilinear map of the box corners. Nodes run x fastest, then y, then z.
#pragma once
#include <cstdint>
#include <vector>

struct StructureContainer;

// What the analysis found for one box: per axis the segment ends (normalised, the last
// 1.0) and the intermediate nodes of each segment.
struct Grid810Record {
  int32_t elemid = 0;       // ID of the box element
  int32_t arraylength = 0;  // largest element count of an axis + 2
  int32_t elems[3] = {};    // elements per axis
  int32_t segments[3] = {};
  std::vector<int32_t> intermediates;  // 3 per segment: [3 j + axis]
  std::vector<float> ends;             // 3 per segment: [3 j + axis]
  bool operator==(const Grid810Record&) const = default;
};
struct Grid810Store {
  int32_t capacity = 0;
  std::vector<Grid810Record> records;
  bool operator==(const Grid810Store&) const = default;
};

// Analysis results (0 done); each refuses the run with its message:
inline constexpr int32_t k810NotParallel = -1;    // 63783 a surface is not parallel to two axes
inline constexpr int32_t k810WrongType = -2;      // 63784 a surface of another type
inline constexpr int32_t k810SecondBox = -3;      // 63785 a second type-80 element
inline constexpr int32_t k810NoBox = -4;          // 63786 no type-80 element
inline constexpr int32_t k810FlatBox = -5;        // 63790 an extent below 0.0001
inline constexpr int32_t k810ShortSegment = -6;   // 63788 two cuts (or a cut and a face) too close
inline constexpr int32_t k810WrongLength = -7;    // 63787 the box is more than 200 lengths long
inline constexpr int32_t k810Outside = -8;        // 63789 a surface lies outside the box
// The message id of an analysis result (0 for 0).
int32_t message810(int32_t result);

// Index of the type-80 element among rows 1..count (the last one when there are more);
// status: 0, or 63781 more than one, 63782 an element of a type other than 40, 400 and 80,
// 63786 none (checked in this order).
int32_t find810element(const StructureContainer& s, int32_t& status);
// Analyses the box and its surfaces (elements of other groups skipped when group > 0) for
// the element length; on success store holds one record for the box. 0 or a result above.
int32_t analyse810(const StructureContainer& s, float length, int32_t group, Grid810Store& store);
// Index of the record of the element ID, -1 when absent.
int32_t find810record(const Grid810Store& store, int32_t elemid);
// The positions along one axis (from 0, one per step of each segment): their number.
int32_t axispositions(std::vector<float>& positions, const int32_t* intermediates,
                      const float* ends, int32_t segments, int32_t axis);
// The grid of nx x ny x nz positions: coords (1-based, 3 per node) and rows of 12 words
// {number, 80, 0, 0, eight nodes} (row 0 zero).
void grid810(std::vector<float>& coords, std::vector<int32_t>& rows, const std::vector<float>& x,
             const std::vector<float>& y, const std::vector<float>& z);
// The grid of the store's record for the box element ID placed in the box whose corner
// table (1-based, 8 corners in hexahedron order) is given: the element count (0 without a
// record); nodecount receives the node count.
int32_t build810grid(const Grid810Store& store, int32_t elemid, const float* corners,
                     std::vector<float>& coords, std::vector<int32_t>& rows, int32_t& nodecount);

// The whole run on the macro structure: the grid replaces the FE structure. The number of
// elements generated; 0 when refused, with status the message id (else 0). The FE
// structure is only replaced after the grid was built with the expected counts.
int32_t mesh810(float length, int32_t group, Grid810Store& store, int32_t& status);
