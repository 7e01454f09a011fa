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

// Checks a mesh of the loop whose points are nodes 1 .. n: every triangle counter-clockwise,
// each inner edge used once each way and the loop's segments once, areas adding up to the
// loop's (relative 1e-5), Euler's relation of a disk, every node used and every new node
// inside the loop. Returns the first broken invariant, empty when sound.
std::string checkmesh(const std::vector<double>& loop, const std::vector<float>& coords,
                      int32_t nodes, const std::vector<int32_t>& tris, int32_t triangles,
                      double* minangle = nullptr, double* area = nullptr);
// Meshes the loop (x, y pairs) with size S and checks the result.
MeshCheck meshandcheck(const std::vector<double>& loop, float S);
// Loops used by several tests.
std::vector<double> rectangleloop(double w, double h, int32_t nx, int32_t ny);
std::vector<double> lshapeloop(int32_t perunit);
