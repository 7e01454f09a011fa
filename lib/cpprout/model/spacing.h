// Graded parameter spacing along one direction, structured parameter grids of a face, the
// parameter lines of a point set and the re-spacing of one side of a parameter grid.
//
// Point lists are 1-based: point k is (u, v, w) at list[3k..3k + 2], slot 0 unused. A
// parameter list is such a point list whose first float carries the value (v = w = 0).
// Nothing here reports anything: impossible input is repaired or skipped.
#pragma once
#include <cstdint>
#include <vector>

// k + 2 values from 0 to 1 into list[3 .. 3(k + 2)]; count receives k + 2. k below 0 becomes
// 0 and a ratio that is not at least 1e-7 (or not a number) becomes 1.0, both written back.
// flag 0 (or a ratio of 1): arithmetic series whose last step is a times the first;
// otherwise geometric, each step a times the previous. The last value is exactly 1.0.
void gradedspacing(int32_t& k, float& a, int32_t flag, int32_t& count, float* list);

// A graded parameter grid of a face, as paramgrid and the mid-node pattern of the mapped
// subdivision (quadmidnodepattern) take it: counts, ratios and flags per direction as
// gradedspacing takes them.
struct FaceParamGrid {
  int32_t n1 = 0;                  // along u (see the routines)
  int32_t n2 = 0;                  // along v
  float r1 = 1;
  float r2 = 1;
  int32_t g1 = 0;
  int32_t g2 = 0;
  int32_t target = 0;              // element code (quadmidnodepattern)
  float* points = nullptr;         // out (paramgrid)
  float* work = nullptr;           // out (paramgrid)
  int32_t count = 0;               // out: points
  int32_t elemcount = 0;           // out: rows (quadmidnodepattern)
};

// The grid of (n1 + 2)(n2 + 2) points (u_i, v_j, 0), u fastest, from gradedspacing in both
// directions (the counts and ratios given are not changed). work holds the n1 + n2 + 4
// parameter values afterwards as a 1-based parameter list: u values first, then v values.
void paramgrid(FaceParamGrid& grid);

// Distinct values of the first ncoords coordinates of the points: values within 0.0001 of
// a value found earlier count as that value (the first found wins). lines receives, per
// coordinate d, the ascending distinct values in float d of entries 1, 2, ... (1-based,
// three floats per entry); lineindex[3k + d] the 1-based position of point k's value in
// that order; counts[d] the number of distinct values. order: unused (kept for callers
// that pass scratch).
void parameterlines(const float* points, int32_t* lineindex, int32_t count, float* lines,
                    int32_t ncoords, int32_t* order, int32_t* counts);

// Moves the inner points of one side of a parameter grid to the k parameters t[1..k]
// (1-based), measured from the side's first corner: edge 1 v = 0 (corner 1 to 2), 2 u = 1,
// 3 v = 1 (corner 3 to 4), 4 and any other u = 0 (corner 4 to 1). A side that does not
// hold k + 2 or k + 1 points (a collapsed apex) is left alone.
void respaceedgepoints(float* points, int32_t count, int32_t k, const float* t, int32_t edge);

// gradedspacing as a plain 0-based list of the k + 2 values (k and a repaired as there, but
// on copies).
std::vector<float> gradedvalues(int32_t k, float a, int32_t flag);
