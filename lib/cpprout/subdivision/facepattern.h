// Face pattern meshing: a structured mesh of quadrilaterals (and, where the counts force
// it, single triangles) of one reference face whose edges carry given numbers of
// intermediate nodes.
//
// Reference faces: the unit square, corner 1 (0,0), 2 (1,0), 3 (1,1), 4 (0,1); edge 1
// bottom (v = 0), 2 right (u = 1), 3 top (v = 1), 4 left (u = 0). The right triangle
// (0,0), (1,0), (0,1) with edge 1 at the bottom, edge 3 on x = 0 and edge 2 the
// hypotenuse; triangle patterns return their nodes in collapsed coordinates (s, v),
// s = x / (1 - y) (kept as x where y >= 0.999), so that the triangle is the unit square
// whose top side stands for corner 3.
//
// Output (FacePattern): nodes 1-based, two floats per node; element records 1-based, four
// node numbers counter-clockwise in the reference face, a 0 in the fourth place marking a
// triangle. Counts are trusted (the pattern rules are applied when the records are
// written); every generator starts from an empty pattern and keeps nothing between calls.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

struct MappedMesh;

struct FacePattern {
  std::vector<float> uv{0.0f, 0.0f};                // node k at uv[2k], uv[2k + 1]
  std::vector<std::array<int32_t, 4>> elems{{}};    // element e at elems[e]

  int32_t nodecount() const { return static_cast<int32_t>(uv.size() / 2) - 1; }
  int32_t elemcount() const { return static_cast<int32_t>(elems.size()) - 1; }
  float& u(int32_t k) { return uv[2 * static_cast<std::size_t>(k)]; }
  float& v(int32_t k) { return uv[2 * static_cast<std::size_t>(k) + 1]; }
  float u(int32_t k) const { return uv[2 * static_cast<std::size_t>(k)]; }
  float v(int32_t k) const { return uv[2 * static_cast<std::size_t>(k) + 1]; }
  // Appends a node; result its number.
  int32_t addnode(float u, float v) {
    uv.push_back(u);
    uv.push_back(v);
    return nodecount();
  }
  void addelem(int32_t a, int32_t b, int32_t c, int32_t d) { elems.push_back({a, b, c, d}); }
  void clear() {
    uv.assign(2, 0.0f);
    elems.assign(1, {});
  }
};

// Meshes one face. kind below 40: a triangle with the counts (first, second, third) =
// (e1, e3, e2) of edges 1, 3 and 2, the fourth ignored; patterncode (two digits, 34, 35,
// 36, 42, ...) chooses among the named triangle patterns and is rewritten to 35 when a
// pattern's count condition fails. kind 40: a quadrilateral with the counts of edges 1,
// 4, 2 and 3 (bottom, left, right, top); banded when bottom and top or left and right
// differ by 3 or more.
void facepattern(int32_t kind, int32_t first, int32_t second, int32_t third, int32_t fourth,
                 FacePattern& out, int32_t& patterncode);

// Pattern to subdivision output: rows 1.. of out (of out.rowwidth words, at least 5) become
// {40 or 30, four nodes, 0, ...}, points 1.. the nodes as (u, v, 0). Counts from pattern.
void patterntorows(const FacePattern& pattern, MappedMesh& out);

// Repair of a pattern whose construction left an element folded (area not above zero, or a
// quadrilateral whose sides cross) or two nodes closer than 0.001: the inner nodes are
// placed anew, each at the mean of its neighbours in the pattern with every quadrilateral
// cut along a diagonal (a convex-combination map with the boundary fixed, which cannot fold
// a triangle), then smoothed. A sound pattern is left as it is. Result: true when repaired.
bool untanglepattern(FacePattern& p, bool triangle);

// Reference-triangle coordinates of every node to collapsed coordinates.
void collapsetriangle(FacePattern& p);
