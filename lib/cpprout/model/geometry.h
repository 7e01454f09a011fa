// Geometry utilities on 3-float points: vector and node geometry, moving point lists into
// a plane, a circle through three nodes, point elements, bounding boxes and the search of
// elements that share an edge.
//
// Conventions: "coords" is a 1-based node coordinate array as a container holds it (node i
// at coords[3i..3i+2], slot 0 unused) and a node is given by its index. Point lists are
// 1-based the same way; single vectors, boxes and frames are plain 0-based arrays. Box
// layout: x min, x max, y min, y max, z min, z max.
#pragma once
#include <cstdint>


// --- Vector and node geometry --------------------------------------------------------
// out = a x b. With normalise set and a length above 1e-6 out is made a unit vector and
// the result is 1; otherwise the result is the length.
float vectorcross(const float* a, const float* b, float* out, int32_t normalise);
float crossvectors(const float* a, const float* b, float* out, int32_t normalise);
// vectorcross of (b - a) and (c - a).
float trianglenormal(const float* coords, float* out, int32_t a, int32_t b, int32_t c,
                     int32_t normalise);
float vectorlength(const float* v);
float nodedistance(const float* coords, int32_t a, int32_t b);
// Distance of p and q; its square when root is 0.
float pointdistance(const float* p, const float* q, int32_t root);
float vectordot(const float* a, const float* b);
// |a x b| / (|a| |b|); 1 when |a| |b| is below 1e-7.
float vectorsine(const float* a, const float* b);
float cornersine(const float* coords, int32_t a, int32_t b, int32_t c);
// Cosine of the corner at a; for a corner with a zero-length side 0 and numerr = 1.
float cornercosine(const float* coords, int32_t a, int32_t b, int32_t c);
// Determinant with rows u, v, w.
float det3(const float* u, const float* v, const float* w);
// Six times the signed volume of the tetrahedron a, b, c, d.
float tetdeterminant(int32_t a, int32_t b, int32_t c, int32_t d, const float* coords);
// Parameter along a-b where the line meets the plane through p with normal n; -1 when the
// line is (nearly) parallel to the plane.
float lineplaneparam(int32_t a, int32_t b, const float* coords, const float* p, const float* n);
// Foot of the perpendicular from c onto the line a-b; length = |b - a|, param = position
// of the foot along a-b. Result: distance of c from the foot. Coincident a and b: foot 0,
// length 1, param 0, result 0.
float pointlinefoot(const float* coords, int32_t a, int32_t b, int32_t c, float* foot,
                    float& length, float& param);
// Unit normal of the plane a, b, c and the distance of d from it; result +1 or -1 by the
// side of d, 0 (distance 0) for a degenerate triangle.
float pointplanefoot(const float* coords, int32_t a, int32_t b, int32_t c, int32_t d,
                     float* normal, float& distance);
// lengths[i] = distance of points i and i + 1, i = 1..n - 1 (squared when root is 0).
void polylinelengths(const float* points, int32_t n, float* lengths, int32_t root);
// Corner values of a closed polygon (point n repeats point 1; edgelengths[i] from point
// i to i + 1): mode 0 the signed sine of each corner (1 for a convex right or sharp
// corner), mode 1 the corner angle in degrees. out[1..n - 1], out[n] = out[1]; result
// out[1]. Alike at every scale: corners within a thousandth (of sine or cosine) of right or
// straight are taken as such (a side of no length makes its corners right), and a side
// shorter than a millionth of the longest gives its corners no sine.
float polygonangles(const float* points, int32_t n, const float* edgelengths, float* out,
                    int32_t mode);
// Box of the nodes of the selected elements (select[i] > 0; rows as a container holds
// them, row i at rows[i * rowwidth]); of all nodes 1..nodecount when every element is
// selected. Node entries outside 1..nodecount are ignored.
void selectionbbox(const float* coords, int32_t nodecount, const int32_t* rows,
                   int32_t rowwidth, const int32_t* select, int32_t elemcount, float* box);

// --- Plane transformations -------------------------------------------------------------
// Moves the point list into the plane system with origin a, x axis towards b and c in
// the xy plane (c is replaced by a better spanning point when a, b, c are nearly in
// line). normal receives the plane normal. Result 0, or 1 (list unchanged) on failure.
int32_t pointstoplane(float* points, int32_t count, int32_t a, int32_t b, int32_t c,
                      float* normal);
// Chooses three spanning points and moves the list into their plane: -99 when moved, 0
// when the list already lies counter-clockwise in the xy plane (or has fewer than 3
// points), 1 on failure. a, b, c receive the chosen points.
int32_t flattenpoints(float* points, int32_t count, int32_t& a, int32_t& b, int32_t& c);
// Moves the list into the plane of the quadrilateral a, b, c, d (x axis along the
// diagonal a-c). Result 0, or 1 when the diagonals are parallel.
int32_t quadtoplane(float* points, int32_t count, int32_t a, int32_t b, int32_t c, int32_t d);

// --- Circle and point elements ------------------------------------------------------------
// Arguments of circle3nodes.
struct Circle3Nodes {
  const float* coords = nullptr;
  int32_t a = 0, b = 0, c = 0;     // nodes on the circle
  int32_t count = 0;               // points wanted
  float* points = nullptr;         // out: count points, 0-based
  float* frame = nullptr;          // out: 9 floats
  float radius = 0;                // out
};
// count points on the circle through nodes a, b, c, written from node a on, turning towards
// c. frame receives the centre, the axis to a and the axis perpendicular to it in the
// plane. Result count, or 0 when the radius is below 0.01.
int32_t circle3nodes(Circle3Nodes& args);
// Appends the n points (1-based list) as nodes with one point element each (code 1, the
// given group) to the structure of type (1 macro, 2 FE); the nodes from firstnode on take
// their index as ID. Returns n, 0 when nothing was added. The command draws the nodes from
// firstnode on and adds the new elements to the plotted set.
int32_t addpointelements(int32_t type, const float* points, int32_t n, int32_t group,
                         int32_t firstnode);

// --- Numeric kernel routines ---------------------------------------------------------------
// Box of n points (1-based list), widened on every side by a ten-thousandth of its extent
// (an extent below 0.00001 counts as 0.01); tolerance = the largest extent divided by
// max(10 n, 1000). No points: box and tolerance 0.
void pointbbox(const float* points, int32_t n, float* box, float& tolerance);
// Arguments of edgeneighbours.
struct EdgeNeighbours {
  const int32_t* rows = nullptr;     // see edgeneighbours
  int32_t rowwidth = 0;
  int32_t element = 0;
  int32_t edge = 0;                  // 1-based corner number
  const int32_t* heads = nullptr;    // see edgeneighbours
  const int32_t* records = nullptr;
  int32_t* list = nullptr;           // out: 1-based, capacity entries
  int32_t capacity = 0;
  int32_t count = 0;                 // out: entries listed
};
// Elements sharing the edge of the surface element: entries element x 4 + (edge - 1),
// listed as they are when the neighbour runs the edge the other way and negated when it
// runs it the same way. rows as a container holds them (width above 5) or bare node lists
// (row i at rows[i * rowwidth]); heads is indexed by the sum of the edge's two corner nodes
// (a negative head -h starts the chain at record h); record h is records[6h - 5 .. 6h]
// (five entries and the next record).
void edgeneighbours(EdgeNeighbours& neighbours);

// Numbers of the defined coordinate systems in table order into list[1..size] (cleared
// first); result: the next free slot.
int32_t coorsysnumbers(int32_t* list, int32_t size);
