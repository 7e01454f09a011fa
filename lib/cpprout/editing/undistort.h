// Distortion correction of plane meshes of triangles (type 30) and quadrilaterals (type 40):
// inner nodes move towards the mean of their edge neighbours as far as no corner angle and
// no edge length gets worse than the limits (or worse than it already was). Boundary nodes
// never move.
#pragma once
#include <cstdint>

// Node marks of the elements whose mask is above 0: 0 no such element uses the node, 1 the
// node lies on an edge that exactly one of them uses, 2 inner node. Rows i = 1..elemcount
// at rows[i * rowwidth]; marks and mask are 1-based. Flagged elements of other types than
// 30 and 40 get the mask 0.
void markboundarynodes(const int32_t* rows, int32_t rowwidth, int32_t* mask, int32_t elemcount,
                       int32_t* marks, int32_t nodecount);

// Arguments of undistort.
struct Undistort {
  int32_t* rows = nullptr;       // in/out: rows i = 1..elemcount at rows[i * rowwidth]
  int32_t rowwidth = 0;
  int32_t* elemflags = nullptr;  // in/out with useflags: the mask (other types' flags set to 0)
  int32_t useflags = 0;          // 0: every element takes part
  int32_t elemcount = 0;
  float* coords = nullptr;       // in/out: 1-based, three floats per node
  int32_t nodecount = 0;
  float anglelimit = 30;         // degrees; outside 5..175: 30
  float lengthfactor = 0.2f;     // below 0.05: 0.2
  int32_t* nodemarks = nullptr;  // out: 1-based, nodecount + 1: the marks of markboundarynodes
  bool evenifnotplane = false;   // smooth a mesh that is not plane as well
};
// Smooths the elements in place, moving inner nodes only; clockwise elements are reversed
// in their rows. A mesh that is not plane is left as it is unless evenifnotplane is set:
// the result is false then (the command asks 63702 and calls again). True otherwise.
bool undistort(const Undistort& u);

// Arguments of undistortarrays, the entry of the numeric subdivision routines.
struct UndistortArrays {
  const int32_t* elements = nullptr;  // count records of width words, the first at 0
  int32_t layout = 0;     // 0: node numbers (type 40, or 30 when the fourth is 0); 1: type
                          // code, then width - 1 node numbers; 4: whole rows of width
  int32_t width = 0;
  int32_t count = 0;
  float* coords = nullptr;  // in/out: three floats per node, the first node at 0
  int32_t nodecount = 0;
  int32_t* innerflags = nullptr;  // out, may be null: one per node from 0, 1 for an inner node
};
// Smooths with angle 30 and factor 0.2, all elements taking part, also a mesh that is not
// plane; another layout, no elements or no coordinates do nothing.
void undistortarrays(const UndistortArrays& a);
