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

// Checks a mesh of the loop whose points are nodes 1 .. n: every triangle counter-clockwise
// and not collapsed (height above 1e-6 of its longest side), each inner edge used once
// each way and the loop's segments once, areas adding up to the loop's (relative 1e-5),
// Euler's relation of a disk, every node used, no two nodes on one point and every new
// node inside the loop. Returns the first broken invariant, empty when sound.
std::string checkmesh(const std::vector<double>& loop, const std::vector<float>& coords,
                      int32_t nodes, const std::vector<int32_t>& tris, int32_t triangles,
                      double* minangle = nullptr, double* area = nullptr);
// Meshes the loop (x, y pairs) with size S and checks the result.
MeshCheck meshandcheck(const std::vector<double>& loop, float S);
// Loops used by several tests.
std::vector<double> rectangleloop(double w, double h, int32_t nx, int32_t ny);
std::vector<double> lshapeloop(int32_t perunit);

// Meshes the loop (nodes 1 .. n in loop order, counter-clockwise, taken as the front as
// they stand) with the bare mesher: freemesh2d over every pending front, the arrays grown
// when it asks. twins: pairs of node numbers facing each other across a slit. A mesher
// that writes far more triangles than the region holds is stopped ("runaway"). With mend
// the seams are mended (improveseams) before the check.
MeshCheck rawmeshandcheck(const std::vector<double>& loop, float S,
                          const std::vector<std::pair<int32_t, int32_t>>& twins = {},
                          bool mend = false);

// Seeded random regions for the validity suites: a counter-clockwise loop and its size.
struct RandomRegion {
  std::string what;
  std::vector<double> loop;
  float S = 0;
  std::vector<std::pair<int32_t, int32_t>> twins;  // across the slits to holes
};
// Star polygon of k corners, edges cut into points about S apart (edge ratio within 3).
RandomRegion randomstar(uint32_t seed);
// Star polygon whose corners are the only points: edges several sizes long.
RandomRegion randomlongedgestar(uint32_t seed);
// Disk with one to four round holes, each joined to the outer rim by a slit opened by a
// tenth of the spacing, the banks linked as twins.
RandomRegion randomholes(uint32_t seed);
// Square or disk whose boundary points are moved along the normal by up to 0.3 spacing.
RandomRegion randomjittered(uint32_t seed);
// Rectangle with a slot of 0.3 to 2 spacings width cut into it from one side.
RandomRegion randomslot(uint32_t seed);
