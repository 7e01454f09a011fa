// The surface checks of a mesh of triangles (type 30) and quadrilaterals (type 40): edges
// piercing faces, faces lying on a plane, edges through a rectangle, nodes lying on foreign
// edges (with their correction), thin faces and faces lying on faces. Every check works on
// one compact working copy of the plotted part of the FE structure (durchdrdata, in the
// intersection state), which durchdr_run builds for one check and
// clearsurfacecheckdata drops.
//
// Conventions:
// - Working nodes are numbered 1..nodecount; nodemap gives their FE node index. When every
//   element is plotted the map is the identity over all FE nodes (unused ones included);
//   otherwise the nodes of the plotted elements are numbered densely in FE order.
// - Working faces are 0-based, five words each: four working nodes (the fourth 0 for a
//   triangle) and the FE element index. Side k runs from corner k to corner k + 1, the last
//   back to corner 0.
// - Working edges are 1-based, stored once with the smaller node first and chained by the
//   sum of their two node numbers.
// - The checks report through the message window (a kernel may inform); the command asks
//   its questions. Results that outlive a check (intersection points, end-node groups and
//   the undo records of the correction) go to a SurfaceCheckResults the command owns.
// - Tolerances: a degenerate face (first side shorter than 0.01, or its first three
//   corners on a line) or edge (shorter than 0.001) is passed over silently by the checks
//   that need its frame.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

// The working copy (durchdrdata of the intersection state); all empty while nothing is
// prepared.
struct DurchdrData {
  int32_t nodecount = 0;
  std::vector<float> savedcoords;  // 3 per working node, 1-based: FE coordinates at preparation
  std::vector<float> coords;       // working coordinates (the plane checks transform them)
  std::vector<int32_t> nodemap;    // working node -> FE node index, 1-based
  int32_t facecount = 0;
  std::vector<int32_t> faces;      // 5 per face, 0-based
  int32_t edgecount = 0;
  std::vector<int32_t> edgeheads;  // 2 x nodecount + 2 chain heads by node-number sum
  std::vector<int32_t> edges;      // 3 per edge, 1-based: smaller node, larger node, next
  std::vector<int32_t> edgefacefirst, edgefacelist;  // faces of edge e: list[first[e]..first[e+1])
  int32_t regioncount = 0;
  std::vector<int32_t> regionfaces;  // faces of the plane region (operation 0)
  int32_t movecount = 0;
  std::vector<int32_t> moves;      // 4 per record: node, other end, side, steepness
  std::vector<float> movelengths;  // 2 per record: edge length, fraction t
  int32_t failed = 0;              // a plane operation refused with a message
  bool operator==(const DurchdrData&) const = default;
};

// What the checks leave for the command: the intersection points, the end-node groups and
// the undo store of the correction.
struct SurfaceCheckResults {
  int32_t pointcount = 0;
  std::vector<float> points;     // 3 per point, 1-based (global coordinates)
  std::vector<int32_t> triples;  // 3 per point, 1-based: FE element, FE nodes of the edge
  // End-node groups: marker -g, the FE nodes of the edge's ends, the FE nodes found on it.
  std::vector<int32_t> endnodes;
  int32_t endgroupcount = 0;
  int32_t endlength = 0;
  // Undo of the correction: the element count before it and, per changed element, the
  // first 8 words of its row and its index (9 words a record).
  int32_t savedelemcount = 0;
  int32_t undocount = 0;
  std::vector<int32_t> undo;
  bool operator==(const SurfaceCheckResults&) const = default;
};

// The values of the checks and the picks of the plane operations.
struct SurfaceCheckOptions {
  float mindistance = 0.01f;    // "Min distance of nodes from surface": operations 0, 1, 10, 40
  float minheight = 0.0f;       // "Min height": operation 30
  float enddistance = 0.0001f;  // "Distance": operation 20
  // Operation 0: the FE element picked as the start face (0: none picked).
  std::function<int32_t()> pickface;
  // Operation 1: the FE nodes picked in order into nodes; the number picked.
  std::function<int32_t(int32_t* nodes, int32_t capacity)> picknodes;
};

// --- Preparation and release -------------------------------------------------------------
// Builds the working copy of the plotted FE elements: refuses with 63754 when the FE
// structure is not current, says nothing when nothing is plotted (63524 when the picture
// shows the macro structure), refuses with 63756 when any FE element is not of type 30 or
// 40; reports the smallest edge length (63773). True when the copy is ready.
bool preparesurfacecheck();
// Prepares the copy, then runs the check of the operation: 0 faces on the picked face's
// plane, 1 edges through the rectangle of three picked nodes, 10 edges piercing faces, 20
// nodes on edges, 30 thin faces, 40 faces on faces. An earlier copy must be cleared first.
void durchdr_run(int32_t op, const SurfaceCheckOptions& o, SurfaceCheckResults& r);
// Drops the working copy.
void clearsurfacecheckdata();

// --- Shared geometry of the working copy ------------------------------------------------------
// Edge numbers of the sides of face f (side k from corner k); the number of sides.
int32_t faceedges(int32_t f, int32_t* out);
// Edge number of the side a-b (either way round), 0 when there is none.
int32_t workingedge(int32_t a, int32_t b);
// The faces (ascending) with a side joining working nodes a and b; their number.
int32_t edgefaces(int32_t a, int32_t b, std::vector<int32_t>& out);
// Frame of face f in coords (working coordinates, 1-based): box (min, max per axis), origin
// at corner 0, rows e1 toward corner 1, e2 in the face's plane toward corner 2, e3 the
// normal. 1 for a degenerate face, else 0.
int32_t faceframe(int32_t f, const float* coords, float* box, float* origin, float* frame);
// local = frame rows applied to (point - origin).
void tolocal(const float* point, const float* origin, const float* frame, float* local);
// Frame of the edge a-b: origin at a, x along the edge; its length. 1 when shorter than
// 0.001, else 0.
int32_t edgeframe(const float* coords, int32_t a, int32_t b, float* origin, float* frame,
                  float& length);
// Box (min x, max x, min y, max y, min z, max z) of every working edge, 6 floats each,
// edge e at 6e.
void edgeboxes(std::vector<float>& boxes);
// Flags (1-based, FE element count + 1 entries, cleared first) the FE elements of type 30
// or 40 (only plotted ones with plottedonly) having a side equal to one of the FE node
// pairs (smaller index first, pairs 2 ints each); the number flagged.
int32_t elementswithedges(int32_t plottedonly, const std::vector<int32_t>& pairs,
                          std::vector<int32_t>& flags);
// Closed outlines (width 3) of the listed FE elements into the named display list.
void plotelementoutlines(const std::vector<int32_t>& elements, int32_t colour, const char* name);
// Lines on the FE structure into one named display list: the first drawing opens it (with
// the view), finish closes it and redraws when anything was drawn.
class ListLines {
 public:
  explicit ListLines(const char* name) : name_(name) {}
  // The closed outline of FE element i (nothing for a row naming no node).
  void outline(int32_t i, int32_t colour, int32_t width);
  // The segment between FE nodes a and b.
  void segment(int32_t a, int32_t b, int32_t colour, int32_t width);
  void finish();

 private:
  void nodes(const int32_t* list, int32_t count, int32_t colour, int32_t width);
  const char* name_;
  bool open_ = false;
};
// The progress of a check that visits every face: message 63776 with the face count, the
// Cancel window above 1000 faces and the wait cursor at the start. next(f, found) before
// face f says every 1000 faces how many are left and how many were found, keeps the window
// alive every 100 faces, and is false once the user aborted; finish hides the window,
// clears the abort flag and takes the wait cursor back.
class FaceScan {
 public:
  explicit FaceScan(int32_t count);
  bool next(int32_t f, int32_t found) const;
  void finish() const;

 private:
  int32_t count_;
  bool cancel_;
};
// Makes exactly the listed FE elements the selection for a moment and saves it as element
// set 3; the structure's own selection flags are put back.
void saveasset3(const std::vector<int32_t>& elements);

// --- The checks -------------------------------------------------------------------------------
// Operation 10: edges piercing faces within 0.98 x mindistance; the points go to r.
void findintersectionpoints(const SurfaceCheckOptions& o, SurfaceCheckResults& r);
// Draws the points of r ("durchdr"); withelements also the pierced elements ("durchdr1"),
// unless superimpose the elements around the piercing edges ("durchdr2"), the edges
// ("durchdr3"), and saves the elements as set 3. Message 63774 without points.
void plotintersectionpoints(const SurfaceCheckResults& r, int32_t withelements, int32_t superimpose);

// Operation 0: the plane region of the FE element picked and the faces lying on its plane
// lifted off (63760 when the pick is no working face).
void planeregion(int32_t element, float mindistance);
// Operation 1: edges through the rectangle of three picked FE nodes (63760 unless three
// working nodes were picked).
void edgesthroughrectangle(const int32_t* picked, int32_t count, float mindistance);
// Moves the FE nodes of the move records: mode 0 by vector, mode 1 along their edges.
void applymoves(int32_t mode, const float* vector);
// Puts every working node's FE coordinates back from the saved copy.
void restoremovednodes();
// Number of distinct nodes the move records moved.
int32_t movednodecount();

// Operation 20: nodes within enddistance of a foreign edge, grouped by edge into r.
void findendnodes(float enddistance, SurfaceCheckResults& r);
// Points of the end-node groups ("durchdr3").
void plotendnodes(const SurfaceCheckResults& r);
// The elements of the groups' edges added to the selection, saved as set 3 and plotted.
void showendnodes(const SurfaceCheckResults& r);
// Splits every element owning an edge of a group so that the group's nodes become corners;
// the old rows go to r's undo store (r.savedelemcount set by the caller).
void correctendnodes(SurfaceCheckResults& r);
// Puts the element rows and count back from r's undo store; false when there is none.
bool undoendnodes(SurfaceCheckResults& r);
// The element splits of the correction (FE structure; a, b the edge's FE nodes; nodes in
// any order). A side a-b that the element does not have leaves it alone.
void splittriangle(int32_t element, int32_t a, int32_t b, int32_t n1, int32_t n2);
void splitquad(int32_t element, int32_t a, int32_t b, int32_t n1, int32_t n2);
void splittrianglemany(int32_t element, int32_t a, int32_t b, const std::vector<int32_t>& nodes);
void splitquadmany(int32_t element, int32_t a, int32_t b, const std::vector<int32_t>& nodes);

// Operation 30: faces whose longest side is below 2 x minheight or with a corner closer
// than minheight to that side's line; saved as set 3 and plotted. The FE element indices.
std::vector<int32_t> checksurfaceheights(float minheight);
// Operation 40: pairs of nearly parallel faces lying on each other within mindistance
// (both faces of each pair listed, doubled elements on the same corners included); saved
// as set 3 and outlined.
std::vector<int32_t> findsurfacesonsurfaces(float mindistance);
