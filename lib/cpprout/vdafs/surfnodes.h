// Nodes of the surface mesh of the active SURF: along the boundary curves of its FACE, at
// the corners of its patches, between picked node pairs, where its boundary curves cross
// the patch boundaries, at the boundary points nearest to nodes of a neighbouring surface,
// and at positions picked on the screen. Every node is made at surface parameters (u, v),
// evaluated to x, y, z and added with a coincidence test in the parameter plane.
//
// Coincidence: two parameter pairs coincide when they differ by at most du = |u range| / 300
// in u and dv = |v range| / 300 in v. Of coinciding new nodes of one call only the last
// survives; a new node coinciding with a node already in the mesh is dropped, or replaces
// that node when the call names the boundary curve it was made on.
//
// Origin codes of the nodes: 1 boundary-curve division or graphical placement, 2 patch
// corner, 3 between two nodes, 4 crossing of a boundary curve with a break line, 5 taken
// over from a neighbouring surface. A node of origin 1 made on a boundary curve keeps its
// curve parameter (ref) and the CONS's entity index (value); all others have 0 there.
//
// Every operation works on the active entity and does nothing without one (or when it is
// no SURF). Modes that need the active SURF's FACE do nothing without one.
#pragma once
#include <cstdint>
#include <vector>

#include "cpprout/vdafs/store.h"

// The pick list of "Between 2 SURF nodes": pairs of node numbers, a pair with second number
// 0 ends it. It holds what one journal line carries.
inline constexpr int32_t kNodePairs = 15;
// Display lists of the generation.
inline constexpr const char* kVdaTempList = "vda_temp";
inline constexpr const char* kVdaTempLineList = "vda_temp1";
inline constexpr const char* kVdaTempNodeList = "vda_temp2";

// The coincidence marks of n new nodes at uv (pairs): 0 append, k + 10 coincides with mesh
// node k (the last such node), 1 dropped for a later new node.
void marknodeduplicates(const VdaSurf& surf, const float* uv, int32_t n, std::vector<int32_t>& marks);
// Adds n nodes at points (x y z) and uv (pairs) with the origin code; curveparams (n values)
// and curveentity are the boundary curve they were made on, or null and 0. Returns the
// number of nodes appended.
int32_t addsurfnodes(VdaSurf& surf, const float* points, const float* uv, int32_t n, int32_t origin,
                     const float* curveparams, int32_t curveentity);
// Draws the nodes of the mesh of entity (0: the active one; none: message 63732) as points of
// 1.2 times the plot's point size in the colour into the named list: origin filter 1..10 only
// nodes of that origin, 11 all but origins 2 and 3, anything else all. A mesh without nodes
// deletes the list instead.
void plotsurfnodes(const char* list, int32_t colour, int32_t filter, int32_t entity);

// "Divide bounding curve": every CONS of every loop of the FACE, sampled with m + 2 samples
// per segment (neighbouring segments sharing their end sample), nodes with their curve data.
// m is 0 (the curves' segment ends alone) to mostboundarynodes() (the command refuses other
// counts); another m does nothing.
void nodesonfaceboundary(int32_t m, int32_t origin);
// The most intermediate nodes "Divide bounding curve" can put on every segment of the
// active FACE's boundary curves before two neighbouring samples of a segment coincide (the
// coincidence test above): more would only collapse onto each other. A segment whose ends
// coincide already takes no node of its own and is left out. kMostBoundaryNodes at most;
// -1 without an active SURF with a FACE or without a segment to divide.
inline constexpr int32_t kMostBoundaryNodes = 1 << 16;
int32_t mostboundarynodes();
// The most nodes "Between 2 SURF nodes" can put between two nodes of the active SURF before
// two of them, or one and an end, coincide whichever two nodes are picked: more would only
// collapse onto each other. At least 1 (the count the generation takes at least);
// kMostBoundaryNodes at most; -1 without an active SURF.
int32_t mostnodesbetween();
// "SURF segment corners": every pair of breaks (u_j, v_k).
void nodesatsegmentcorners(int32_t origin);
// "Between 2 SURF nodes": node pairs picked one after the other (during playback taken from
// picklist); m nodes between the two of each pair on the straight line in the parameter
// plane (m below 1 counts as 1). While a journal records, the pairs picked go to picklist;
// the 15th pair ends the picking there (message 64945). pickcount receives the pairs
// stored. Each pair's nodes are drawn into "vda_temp" meanwhile, deleted at the end.
void nodesbetweennodes(int32_t m, int32_t origin, int32_t* picklist, int32_t& pickcount);
// "Intersection SURF-CONS": where the CONS of the FACE's loops cross the break lines u_0 ..
// u_(m-1) and v_0 .. v_(k-1); at most 2 (m + k) + 4 crossings (the rest of a loop is skipped
// once a curve would pass that).
void nodesatconscrossings(int32_t origin);
// "Determine nodes graphically": pairs of nodes picked, each followed by positions picked
// on the parameter line between the two (drawn into "vda_temp1"); each position gives a
// node of origin 1 at the nearest point of that line on the screen (message 63734 first).
// placed receives the parameter pair (u, v) of every node placed, in order.
void nodesbypicking(std::vector<float>& placed);

// --- Nodes taken over from a neighbouring surface ------------------------------------------
// A sample of the boundary of the active SURF: parameters, point, curve parameter, and the
// range of samples of its curve (first, last index into the sample list).
struct BoundarySample {
  float uv[2] = {};
  float xyz[3] = {};
  float t = 0;
  int32_t cons = 0;
  int32_t first = 0;
  int32_t last = 0;
};
// The boundary of the active SURF: 15 samples per segment of every CONS of its FACE's loops
// that lies on the SURF, in loop and curve-reference order. Empty without a FACE.
std::vector<BoundarySample> faceboundarysamples();
// The boundary point nearest to q (city-block): the nearest sample, refined along its curve
// when it is farther than tol. distance receives the distance found last.
BoundarySample nearestboundarypoint(const std::vector<BoundarySample>& samples, const float* q, float tol,
                                    float& distance);
// The largest side of the active entity's box; 0 without one.
float activesurfextent();
// Flags (node count + 1) 1 at the nodes of a mesh that its elements use.
std::vector<int32_t> meshusednodes(const VdaSurf& surf);
