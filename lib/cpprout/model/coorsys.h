// Coordinate systems: the table of up to 500 local systems, their definition from three
// points, rotation, compaction, and the conversions of points between global and local
// coordinates of the six kinds (Cartesian, cylindrical, spherical, toroidal, conical and
// toroidal-conical). Angles are degrees everywhere outside the formulas.
//
// The numeric routines follow the kernel conventions: 1-based point lists (point k at
// coords[3k..3k+2]), single precision, failure reported in numerr (state.h).
#pragma once
#include <cstdint>
#include <vector>


// One coordinate system, 21 words as the structure files store it.
struct CoordSystem {
  int32_t number = 0;  // > 0 defined, 0 free slot, < 0 temporary work system (never saved)
  int32_t kind = 0;    // 1 Cartesian .. 6 toroidal-conical
  float param = 0.0f;  // kind 4: ring radius R; kinds 5, 6: cone parameter K
  float p1[3] = {};    // origin
  float p2[3] = {};    // point on the x axis
  float p3[3] = {};    // point in the xy plane
  float e1[3] = {};    // unit axes
  float e2[3] = {};
  float e3[3] = {};
  bool operator==(const CoordSystem&) const = default;
};
inline constexpr int32_t kCoordSystemWords = 21;
inline constexpr int32_t kCoorSysSlots = 500;
// Systems with a positive number use only the first slots, so that the temporary work
// systems of the meshers and load conversions (-99, -98, -105) always find room.
inline constexpr int32_t kCoorUserSlots = 497;

// The table: a capacity word (500), ten reserved words, then the 500 records. Slots are
// counted from 0 in the code (slot k is the file's record k + 1).
struct CoordSystemTable {
  int32_t capacity = kCoorSysSlots;
  int32_t reserved[10] = {};
  CoordSystem sys[kCoorSysSlots];
  bool operator==(const CoordSystemTable&) const = default;
};

// Source and target system of a conversion: origin, axes, kind, R and K.
struct CoordBlock {
  float origin[3] = {};
  float e1[3] = {};
  float e2[3] = {};
  float e3[3] = {};
  int32_t kind = 1;
  float R = 0.0f;
  float K = 0.0f;
  bool operator==(const CoordBlock&) const = default;
};
struct CurrentCoordSys {
  CoordBlock source;
  CoordBlock target;
  bool operator==(const CurrentCoordSys&) const = default;
};

// Word images of a record (21 words, floats as their bit patterns) for the file layer.
void coorsystowords(const CoordSystem& cs, int32_t* words);
void coorsysfromwords(const int32_t* words, CoordSystem& cs);

// --- Definition ------------------------------------------------------------------------
// Defines (or replaces) system number from three point texts, each "x y z" or one node ID
// of the current structure (parsepoint of framework/numlist.h). An existing number of 1 or more is replaced only
// with replace set (the command asks 63567 first); unusable points give 63322. Result:
// numerr after a definition, 0 when nothing was attempted.
int32_t coorsys3points(int32_t number, int32_t kind, const char* p1, const char* p2,
                       const char* p3, bool replace);
// The most numbers a fix point text holds: two or more of them give the point from the
// first three.
inline constexpr int32_t kFixPointNumbers = 10;
// Fills parameter row (20 floats) from a point text: two to kFixPointNumbers numbers give x,
// y and z from the first three (a missing z is 0); one number is a node ID looked up in
// nodeids (1-based, nodecount entries) and replaced by its coordinates. 0 done, 1 not a point
// (no number, more than kFixPointNumbers, or an ID that no node has).
int32_t parsecoorpoint(const char* text, float* row, const float* coords,
                       const int32_t* nodeids, int32_t nodecount);
// The numeric definition from the parameter rows: request {1, kind, P1 mode, P2 mode,
// P3 mode, 0}, mode 1 coordinates in the row, mode 2 a node ID looked up in
// nodeids[1..idcount] (coordinates from coords). Only mode -2 is a definition. numerr 1 on
// degenerate points, an unknown node, or a full table (then message 64963).
void definecoorsys(const int32_t* nodeids, const float* coords, int32_t idcount,
                   const int32_t* request, int32_t mode);
// Defines system number of kind from points 1, 2, 3 of a 1-based point list; status :=
// numerr.
void sysfrom3points(const float* points, int32_t number, int32_t kind, int32_t& status);
// One Cartesian system per selected node of the boundary chain through the selected nodes
// of the current structure, numbered node ID + increment, z turned towards the direction.
void defboundarysys(const char* direction, int32_t increment);

// --- Maintenance -----------------------------------------------------------------------
// Turns the systems of the range text ("n" or "from to", at most 200 numbers) about their
// own x (1), y (2) or z (3) axis by angle degrees.
void rotatecoorsys(const char* range, int32_t axis, float angle);
// The numeric rotation: systems numbers[k] + offset with flags[k] > 0, k = 1..count.
void turncoorsys(const int32_t* numbers, int32_t count, const int32_t* flags, float angle,
                 int32_t axis, int32_t offset);
void reportcoorsys();  // message 63270 with the number of defined systems
void packcoorsys();    // defined systems to the front in slot order, the rest cleared
// Slot of system n (n = 0 finds a free slot); -1 with message 63312 when there is none.
int32_t findcoorsys(int32_t n);
// Slot of system n without a message; -1 when absent.
int32_t coorsysslot(int32_t n);
// Empties the whole table (release of all data).
void clearcoorsystab();

// --- Conversions -----------------------------------------------------------------------
// One point i of coords through the source block into global coordinates, written to
// point j of out (the same array may be given).
void localtoglobal(const float* coords, int32_t i, float* out, int32_t j, int32_t kind);
// One point i of global coords into the target block's local coordinates, point j of out.
void globaltolocal(const float* coords, int32_t i, float* out, int32_t j, int32_t kind);
// Converts count 1-based points in place: direction 0 global to local, 1 local to global.
// 1 done (also for number 0), 0 when the system is not defined.
int32_t convertcoords(int32_t number, int32_t direction, float* points, int32_t count);
// The same with the caller's work list (count + 1 entries), which receives the system of
// each point: for kernels that allocate nothing per call.
int32_t convertcoords(int32_t number, int32_t direction, float* points, int32_t count,
                      int32_t* numbers);
// Builds Cartesian system number from defining points 1-3 and converts all count points
// of coords into it (numbers receives number for each). fail 1 on degenerate points.
void maptoplanesystem(const float* defpoints, float* coords, int32_t count, int32_t number,
                      int32_t* numbers, int32_t& fail, float* normal);
// n = (B - A) x (D - A) of points a, b, c. With normalise not 0 it becomes the status:
// 0 after n was made a unit vector, 1 when |n| is not above 1e-8. The view switch (pass
// the points through the view transformation first) is not supported yet and ignored.
void planenormal3(const float* coords, int32_t a, int32_t b, int32_t c, int32_t viewswitch,
                  float* n, int32_t& normalise);

// The choices of a coordinate-system field: 0 for the global system, then the numbers of
// the defined systems in table order.
std::vector<int32_t> coorsyschoices();
// How many of numbers[0..count-1] are neither 0 nor defined; > 0 also shows 63414.
int32_t countundefcoorsys(const int32_t* numbers, int32_t count);
