// The hidden-surface library: from a mesh of triangles and quadrilaterals and an eye point
// it computes the visible parts of the faces, whole faces or parts cut where faces in front
// of them hide them.
//
// A run (kvl000) moves the nodes into view coordinates (kvlview.h), drops faces that show
// no area, turns every face counter-clockwise in the picture and divides the picture into
// groups of at most the group size of faces (kvlgroups.h). Each group is scaled to integer
// screen units (about +-16000) and processed by itself (processgroup, outlinecut.h): the
// faces are merged into outlines and cut along the outlines in front of them. The visible
// pieces of all groups form the result. Result nodes are numbered per group.
//
// With kvlpenetrationpoints set (the testKVL command's "Plot intersection points"), the
// places where the cutting found a face coming out in front of an outline that lies in
// front of it (surfaces passing through each other) are added to the result: each a point
// face {node, 0, 0, 0} with source face 0, after the pieces of its group, at the crossing
// on the face's edge where it was found.
//
// The library keeps its run state in module-level records and is not re-entrant.
#pragma once
#include <cstdint>
#include <vector>

#include "cpprout/intersection/cutpredicates.h"

struct HiddenSurfaceInput {
  float eye[3] = {0, 0, 0};
  int32_t perspective = 0;       // 1: central projection wanted
  int32_t nodecount = 0;
  int32_t facecount = 0;
  int32_t groupsize = 0;         // 0 means 2000
  float tolerance = 0;           // smallest projected height; raised by the run
  int32_t keepview = 0;          // 0: result in model coordinates, else view coordinates
  const float* coords = nullptr; // x, y, z of node 1, node 2, ...
  const int32_t* faces = nullptr;      // four node numbers per face, 4th 0: triangle
  const int32_t* edgecodes = nullptr;  // four per face, or none (all 0)
  const int32_t* facevalues = nullptr; // one per face, or none
};

struct HiddenSurfaceOutput {
  int32_t status = 0;
  int32_t nodecount = 0;
  int32_t facecount = 0;
  std::vector<float> coords;         // node k at 3(k-1)
  std::vector<int32_t> faces;        // four node numbers per face (1-based, 0 none)
  std::vector<int32_t> edgecodes;    // four per face; empty when the input had none
  std::vector<int32_t> sourcefaces;  // 1-based input face per result face
  std::vector<int32_t> facevalues;   // empty when the input had none
  int64_t fragments = 0;             // statistics: pieces the cutting made
};

// One screen group: its faces (run face numbers) and rectangle.
struct FaceGroup {
  int32_t count = 0;
  std::vector<int32_t> list;
  float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  // No halving divides it: its faces lie over one another (kvlgroups.h).
  bool whole = false;
  bool operator==(const FaceGroup&) const = default;
};

// Run state, valid from the start of kvl000 to its end. Faces and nodes are 1-based.
struct KvlRun {
  int32_t groupsize = 0;
  int32_t facecount = 0, facecapacity = 0;
  std::vector<int32_t> faces;  // five per face: four nodes, source face number
  std::vector<int32_t> codes;  // four per face
  int32_t nodecount = 0, nodecapacity = 0;
  std::vector<float> coords;   // three per node
  // Shared cut points of the split lines: heads by node-number sum, entries
  // {smaller node, larger node, cut node, next entry} from entry 1 on.
  std::vector<int32_t> splitheads;
  std::vector<int32_t> splitentries;
  int32_t splitcount = 0, splitcapacity = 0;
  float picturebox[4] = {0, 0, 0, 0};
  std::vector<FaceGroup> groups;
  int32_t groupcount = 0;
  bool operator==(const KvlRun&) const = default;
};

// The group size a run uses for facecount faces: 2000 for 0, raised so that at most 400
// full groups arise.
int32_t effectivegroupsize(int32_t groupsize, int32_t facecount);

// Per-group integer data handed to processgroup.
struct GroupData {
  std::vector<GroupPoint> points{GroupPoint{}};  // 1-based
  int32_t pointcount = 0;
  int32_t facecount = 0;
  std::vector<int32_t> faces;    // four local point numbers per face (0-based faces)
  std::vector<int32_t> codes;    // four per face
  std::vector<int32_t> sources;  // source face number per face
  int32_t rect[4] = {0, 0, 0, 0};
  double scale[3] = {1, 1, 1}, centre[3] = {0, 0, 0};
  int32_t sliverratio = 12;
  int32_t penetration = 0;  // list the crossing points of faces passing through each other
  // 0: every cut walks the occluder's boundary, also where a fragment lies clearly behind a
  // single convex face and is clipped by its sides instead (outlinecut.h).
  int32_t clipconvex = 1;
};

// Visible pieces of one group: corners in the group's integer units (not rounded), up to
// four per face (0-based point indices into points, -1 none).
struct GroupResult {
  std::vector<double> points;    // x, y, depth per point
  std::vector<int32_t> faces;    // four per face, -1 for an absent 4th corner
  std::vector<int32_t> codes;    // four per face
  std::vector<int32_t> sources;  // source face number per face
  std::vector<int32_t> penetration;  // crossing points (indices into points), each once
  int64_t fragments = 0;             // pieces the cutting made
};

// The visible pieces of one group (outlinecut.h).
void processgroup(const GroupData& d, GroupResult& res);
using GroupStep = void (*)(const GroupData&, GroupResult&);

// The whole computation. The tolerance word of the input is raised as the run requires.
void kvl000(HiddenSurfaceInput& in, HiddenSurfaceOutput& out);
// The same with another step for the visible pieces of a group (kvl000 uses processgroup).
void kvl000(HiddenSurfaceInput& in, HiddenSurfaceOutput& out, GroupStep step);
