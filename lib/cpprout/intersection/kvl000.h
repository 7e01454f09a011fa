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
#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "cpprout/intersection/cutpredicates.h"

// What a run, or the processing of one group, came to. A run that stops on a limit (or runs
// out of memory) gives no result: no nodes, no faces.
enum HiddenSurfaceStatus : int32_t {
  kHiddenDone = 0,
  kHiddenTooManyPairs = 1,   // more overlapping faces in one place than the pair limit allows
  kHiddenTooManyPieces = 2,  // the cutting held more fragments at once than the fragment limit allows
  kHiddenNoMemory = 3,       // the memory the run asked for could not be had
  kHiddenTooMuchWork = 4,    // the cutting's work passed the work limit
};
// The limits that keep a run's time and memory in proportion to its faces. Every two faces
// (outlines) of a group whose boxes overlap are a pair, kept with its classification while
// the group is processed (about 40 bytes each): one group classifies at most
// kGroupPairLimit pairs, a whole run at most runpairlimit(faces). The fragments a group
// holds at once (about 80 bytes each) are at most runfragmentlimit(faces): 20 million up to
// 100,000 faces, 200 per face beyond. The cutting's work in a run is at most
// runworklimit(faces): kWorkPerFace units per face, as many as for 1,000 faces at least. A
// unit is a fragment the cutting makes, or two steps of the exact division of faces that
// pass through each other (each pair of faces it compares, each pair found to pass, each
// occluder face it takes and each piece it goes through: a step takes about half the time
// of a fragment); the division of a pair found to pass counts in advance, while the pairs
// are compared, so that a picture of too many such pairs is refused before it is divided.
// A unit takes 0.2 to 0.4 us, so a run may take a few seconds per thousand faces and is
// refused once it would take longer: of fans of faces passing through each other (BM_Fan),
// 1,000 faces make 5.2 million units (about 2 s), 2,000 faces 21 million (about 7 s), 3,000
// faces are refused while their pairs are compared (about 4 s); a fan of 1,000 faces round
// one axis (BM_AxisFan) makes 11.8 million (about 4 s). Ordinary pictures stay far below the
// limits (a few dozen pairs and units per face); 2,500 faces stacked over one place make
// 3.1 million pairs.
inline constexpr int64_t kGroupPairLimit = 8'000'000;
inline constexpr int64_t runpairlimit(int64_t faces) { return faces > kGroupPairLimit / 200 ? 200 * faces : kGroupPairLimit; }
inline constexpr int64_t runfragmentlimit(int64_t faces) { return faces > 100'000 ? 200 * faces : 20'000'000; }
inline constexpr int64_t kWorkPerFace = 15'000;
inline constexpr int64_t runworklimit(int64_t faces) { return kWorkPerFace * std::max<int64_t>(faces, 1000); }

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
  int32_t status = kHiddenDone;      // HiddenSurfaceStatus
  int32_t nodecount = 0;
  int32_t facecount = 0;
  std::vector<float> coords;         // node k at 3(k-1)
  std::vector<int32_t> faces;        // four node numbers per face (1-based, 0 none)
  std::vector<int32_t> edgecodes;    // four per face; empty when the input had none
  std::vector<int32_t> sourcefaces;  // 1-based input face per result face
  std::vector<int32_t> facevalues;   // empty when the input had none
  int64_t work = 0;                  // statistics: the cutting's work (runworklimit)
  int64_t pairs = 0;                 // statistics: pairs of outlines whose boxes overlap
  int64_t limit = 0;                 // the limit that stopped the run (pairs, fragments or work)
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
  // What the group may spend: pairs of outlines whose boxes overlap, fragments held at once,
  // and work (the limits above).
  int64_t pairlimit = kGroupPairLimit;
  int64_t fragmentlimit = INT64_MAX;
  int64_t worklimit = INT64_MAX;
};

// Visible pieces of one group: corners in the group's integer units (not rounded), up to
// four per face (0-based point indices into points, -1 none).
struct GroupResult {
  std::vector<double> points;    // x, y, depth per point
  std::vector<int32_t> faces;    // four per face, -1 for an absent 4th corner
  std::vector<int32_t> codes;    // four per face
  std::vector<int32_t> sources;  // source face number per face
  std::vector<int32_t> penetration;  // crossing points (indices into points), each once
  int64_t work = 0;                  // the cutting's work
  int64_t pairs = 0;                 // pairs of outlines whose boxes overlap
  // kHiddenDone, or the limit of GroupData that stopped the group (then no pieces).
  int32_t status = kHiddenDone;
};

// The visible pieces of one group (outlinecut.h).
void processgroup(const GroupData& d, GroupResult& res);
using GroupStep = void (*)(const GroupData&, GroupResult&);

// The whole computation. The tolerance word of the input is raised as the run requires.
// A run that reaches a limit of its pairs or fragments, or runs out of memory, stops with
// that status and an empty result (no exception leaves it).
void kvl000(HiddenSurfaceInput& in, HiddenSurfaceOutput& out);
// The same with another step for the visible pieces of a group (kvl000 uses processgroup).
void kvl000(HiddenSurfaceInput& in, HiddenSurfaceOutput& out, GroupStep step);
