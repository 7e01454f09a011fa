// The loaded faces of one surface-load conversion and their points, shared by its stages
// (surfload.cpp, surfloadframes.cpp, loadintegration.cpp).
//
// Face rows have the element-row layout (ID, type, mechanical type, group, node slots from
// word 4) with the node slots renumbered to point indices. The point list holds one point
// per node that a face row or a system node uses, numbered 1.. in order of first use (faces
// first, in row and slot order, then the system nodes), with the node's global coordinates
// until a frame replaces them by local or developed ones. pointnode names every point's
// node in the caller's numbering.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

struct LoadFaces {
  int32_t width = 0;
  int32_t count = 0;
  std::vector<int32_t> rows;       // count x width
  std::vector<float> points;       // 3 per point, 1-based
  std::vector<int32_t> pointnode;  // 1-based
  int32_t a = 0, b = 0, c = 0;     // the system points
  // Per face: its edges do not follow the local axes, by the caller's judgement (empty: all
  // do). An area load integrates such a face over its own shape; a line or point load
  // leaves it alone.
  std::vector<char> offaxes;
  bool faceoffaxes(int32_t k) const { return static_cast<std::size_t>(k) < offaxes.size() && offaxes[static_cast<std::size_t>(k)] != 0; }
  int32_t* row(int32_t k) { return rows.data() + static_cast<std::size_t>(k) * width; }
  const int32_t* row(int32_t k) const { return rows.data() + static_cast<std::size_t>(k) * width; }
  float* point(int32_t i) { return points.data() + 3 * static_cast<std::size_t>(i); }
  const float* point(int32_t i) const { return points.data() + 3 * static_cast<std::size_t>(i); }
  int32_t pointcount() const { return static_cast<int32_t>(pointnode.size()) - 1; }
  // Keeps the face rows for which keep(row) holds, moved to the front in order.
  template <class Keep>
  void keepfaces(Keep keep) {
    int32_t kept = 0;
    for (int32_t k = 0; k < count; ++k) {
      if (!keep(row(k))) continue;
      if (kept != k) {
        std::copy(row(k), row(k) + width, row(kept));
        if (!offaxes.empty()) offaxes[static_cast<std::size_t>(kept)] = offaxes[static_cast<std::size_t>(k)];
      }
      ++kept;
    }
    count = kept;
    rows.resize(static_cast<std::size_t>(kept) * width);
    if (!offaxes.empty()) offaxes.resize(static_cast<std::size_t>(kept));
  }
};

// Builds the faces from the loaded rows (node slots naming nodes 1..nodecount, coords
// global) and the points of the system nodes: 0, 1 when a loaded row below type 60 is no
// quadrilateral 40 or 42 or a node is out of range, 2 when no face was made. offaxes (per
// row, null for none) marks rows whose edges do not follow the local axes.
int32_t prepareloadfaces(const float* coords, int32_t nodecount, const int32_t* rows, int32_t width,
                         int32_t elemcount, const int32_t* loaded, const int32_t* systemnodes, LoadFaces& f,
                         const int32_t* offaxes = nullptr);
// Renumbers the points by their first use in the current face rows and the system points,
// keeping their present coordinates and nodes (after solids were cut into faces).
void rebuildloadpoints(LoadFaces& f);
