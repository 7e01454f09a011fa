// Checks of a triangle mesh of a closed loop: orientation, conformity, the boundary, the
// area and the smallest angle.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct MeshCheck {
  int32_t result = -1;       // meshloop's result
  int32_t nodes = 0, triangles = 0;
  double area = 0;           // sum of the triangle areas
  double looparea = 0;       // area of the loop
  double minangle = 0;       // degrees
  std::string fault;         // first broken invariant, empty when sound
  std::vector<float> coords;
  std::vector<int32_t> tris;
};

// Meshes the loop (x, y pairs) with size S and checks the result.
MeshCheck meshandcheck(const std::vector<double>& loop, float S);
// Loops used by several tests.
std::vector<double> rectangleloop(double w, double h, int32_t nx, int32_t ny);
std::vector<double> lshapeloop(int32_t perunit);
