// A uniform grid over axis-aligned boxes: the candidate search of the surface checks, so
// that a check compares each item only with the items whose boxes lie in the same cells
// instead of with all of them. Candidates come back ascending, so that a check visits them
// in the order a full scan would.
#pragma once
#include <cstdint>
#include <vector>

class BoxGrid {
 public:
  // Boxes of items 0..n-1, six floats each: min x, max x, min y, max y, min z, max z.
  void build(const std::vector<float>& boxes, int32_t n);
  // Every item whose cells meet the cells of box (a superset of the items whose box
  // overlaps it), ascending.
  void query(const float* box, std::vector<int32_t>& out);

 private:
  void cellrange(const float* box, int32_t* lo, int32_t* hi) const;
  double origin[3] = {0, 0, 0};
  double cell = 1;
  int32_t dims[3] = {1, 1, 1};
  std::vector<int32_t> start, items, big, stamp;
  int32_t visit = 0;
};
