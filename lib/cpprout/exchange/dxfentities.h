// Drawing entities into elements: readentities takes the entities of a DXF file one by one
// (DxfReader), filters them by layer and type, converts each into element rows with points
// of its own, and puts them into the scratch structure; at the end elements with edges too
// short to be real are collapsed or deleted and coincident nodes are merged.
//
// Conventions: rows are ElementRows of kDxfRowWidth words (ID, type code, mechanical type
// ID, group ID, node entries); while an entity is converted its node entries are 1-based
// indices into the entity's own points. Point lists are 1-based, three floats per point.
// A "distance" without further words is the city-block distance (the sum of the absolute
// differences of the three coordinates).
//
// Entities: POINT a one-node element; LINE a line (a quadrilateral with a thickness); SOLID
// and TRACE a quadrilateral (a hexahedron with a thickness); 3DFACE a triangle or a
// quadrilateral; CIRCLE two and ARC one or two three-node lines (quadrilaterals with a
// thickness), placed by the arbitrary-axis rule of their extrusion direction; polyface
// meshes one element per face; polylines and polygon meshes as dxfpolyline.h says. Arc
// angles are degrees, as the DXF format writes them.
//
// A drawing whose text is broken is read not at all: a code line that holds no group code
// (DxfReader::nocode; from there on it is not known which line is a code and which a value)
// or an LWPOLYLINE whose vertex count (group 90) is not the number of vertices it holds (a
// vertex lost or gained on the way) ends the reading; what was made is dropped and the fault
// (DxfFault) goes to the caller, who refuses the reading naming the line.
//
// What a reading cannot use is said once at its end: entities holding a value that does
// not read (a coordinate or other number that is no number, not finite or beyond 1e20 in
// magnitude: nothing of the entity is read), faces of polyface meshes that name a vertex
// the mesh does not have, polygon meshes with fewer vertices than M x N, outlines too long
// for an element row and polylines no element shape fits are left out with a message each
// (not element by element). The elements made then pass the settling of every reading
// (model/settle.h) for the place they go to, after the nodes are merged (among themselves
// and, appended, with the nodes of the structure): elements whose corners came to lie on one
// node (a line of length 0, a point drawn twice), elements without length or area (a face
// on collinear corners) and outlines that cross or touch themselves (of every entity that
// makes one: closed polylines, faces, solids, meshes; the wall of an open line extruded by
// its thickness is no outline) are left out and said in one message. Each message goes to
// the message window and as a hint to standard error of a headless run. A reading has no
// limit of entities and never ends at an entity it can pass over.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cpprout/exchange/dxfreader.h"
#include "cpprout/exchange/readmesh.h"
#include "cpprout/model/settle.h"

inline constexpr int32_t kDxfRowWidth = 45;
// Points a mesh takes before its capacity is raised (polyface and polygon meshes).
inline constexpr int32_t kDxfPointCapacity = 500;

// The rows and points of one entity while it is converted.
struct DxfEntity {
  std::vector<float> points{0.0f, 0.0f, 0.0f};     // 1-based
  int32_t npoints = 0;
  std::vector<int32_t> rows;                       // 1-based, kDxfRowWidth words a row
  int32_t nrows = 0;
  bool walls = false;  // the rows are walls made by extruding an open line: no outlines

  float* point(int32_t i) { return points.data() + 3 * static_cast<size_t>(i); }
  const float* point(int32_t i) const { return points.data() + 3 * static_cast<size_t>(i); }
  int32_t* row(int32_t j) { return rows.data() + static_cast<size_t>(j) * kDxfRowWidth; }
  const int32_t* row(int32_t j) const { return rows.data() + static_cast<size_t>(j) * kDxfRowWidth; }
  // A new point (its number); a new zeroed row (its number).
  int32_t addpoint(const float* p);
  int32_t addpoint(double x, double y, double z);
  int32_t addrow();
  void clear();
};

// The settings of the polyline and mesh conversion.
struct DxfPolylineSettings {
  int32_t polygonkind = 0;   // 0 "T45", 1 "T105", 2 "T400"
  float cornerangle = 160;   // below 10: 135
  float lengthratio = 50;    // "dmax/dmin"; 0 or less: 200
  int32_t meshtype = 40;     // element type of polygon meshes (40, 42, 45; 0: 40)
  int32_t meshm = 0;         // "Number (m,n)": elements along M and N (0: derived)
  int32_t meshn = 0;
};

// Why nothing of a drawing was read.
struct DxfFault {
  enum class Kind { none, nocode, vertexcount };
  Kind kind = Kind::none;
  int64_t line = 0;            // the code line (nocode); the line of the LWPOLYLINE's name
  std::string text;            // nocode: what the line holds
  int32_t said = 0, held = 0;  // vertexcount: group 90 (0 without one), the vertices held
  explicit operator bool() const { return kind != Kind::none; }
};
// The failure that refuses the reading of source for the fault.
std::string dxffaulttext(const DxfFault& fault, const std::string& source);

// What a reading left out, said at its end.
struct DxfReadStats {
  int32_t entities = 0;       // entities of a kind that is converted (all were looked at)
  int32_t droppedfaces = 0;   // polyface faces naming a missing vertex
  int32_t shortmeshes = 0;    // polygon meshes with fewer than M x N vertices
  int32_t longoutlines = 0;   // outlines whose element would not fit a row
  int32_t unshaped = 0;       // polylines no element fits (too few corners, mixed loops)
  int32_t badnumbers = 0;     // entities holding a value that does not read (DxfReader::badvalues)
  int32_t badkind = -1;       // the first of them: its kind and the group code of the value
  int32_t badcode = 0;
  DxfFault fault;             // set: nothing was read
  SettleReport settled;       // what the settling left out (corners on one node among them)
};

// The layer list of the getautocad command: the drawing's layers with the program layer
// each was defined as and whether it is chosen.
struct DxfLayerEntry {
  std::string name;
  int32_t colour = 1;    // program colour index
  int32_t id = 0;        // program layer id
  int32_t selected = 0;
  bool operator==(const DxfLayerEntry&) const = default;
};

// What readentities takes.
struct DxfReadOptions {
  DxfReader* reader = nullptr;  // positioned at the entities (finddxfentities)
  int32_t firstid = 1;          // raised above the target's largest element ID
  int32_t groupid = 1;
  int32_t mechid = 1;
  int32_t target = 3;           // structure type of the target
  DxfPolylineSettings polyline{};
  int32_t selectionmode = 0;    // 0 every entity, 2 those whose name begins with typetext
  std::string typetext{};
  const std::vector<DxfLayerEntry>* layers = nullptr;  // null or all chosen: every layer
  float eps = 0;                // node tolerance; 0: derived from the edges
  std::string source = "DXF file";  // the file, as the messages name it
  // Called at every progress step (every 250 entities) to let window events through.
  std::function<void()> drain = nullptr;
  int32_t aborted = 0;          // out: 1 when the abort flag stopped the reading
  // Where what is read goes (storereadmesh): the scratch structure as read, unless the
  // caller places it (its container, in place of its elements or behind them with merged
  // nodes).
  MeshPlace place{.type = 3, .keepnodeids = false};
  DxfReadStats stats{};         // out
  std::vector<int32_t> walls{}; // out: the IDs of the elements that are walls, ascending
  std::optional<SettledMesh> read{};  // out: what was read, settled for its place
};

// Reads every entity into the target structure (emptied by the caller; the entities' rows
// and points are appended to it as they come, a point written twice with the very same
// coordinates becoming one node at once), which it works on and leaves empty: what it
// made goes to read, settled for its place. Result: the elements read (0 when there are
// none, or when stats.fault says why the drawing was not read; read is then left as it
// was, and the fault is not said here). Messages: 63577 progress, 63300 interrupt, 63400
// names not read, 63517 elements deleted, 63518 the counts, the stats above (64880 ..
// 64884, 65052) and what the settling left out (model/settle.h, one message).
int32_t readentities(DxfReadOptions& options);

// --- Pieces of the conversion, on one chain (for readentities and its tests) -------------
// The first node of the chain with the group code from start on; null when there is none.
const ResultBuffer* findgroup(const ResultBuffer* start, int32_t code);
// The layer of a chain: its first group 8 after the first node; "0" without one.
const char* entitylayer(const ResultBuffer* chain);
// The kind of the chain's group-0 name (-1: none or not a kind); colour receives 1 or the
// first group 62 after that node.
int32_t entitykind(const ResultBuffer* chain, int32_t& colour);
// Converters: fill ent (cleared by the caller) from the chain.
void convertpoint(const ResultBuffer* chain, DxfEntity& ent);
void convertline(const ResultBuffer* chain, DxfEntity& ent);
void convertsolid(const ResultBuffer* chain, DxfEntity& ent);
void convert3dface(const ResultBuffer* chain, DxfEntity& ent);
void convertarc(const ResultBuffer* chain, bool circle, DxfEntity& ent);
// Points from object coordinates of the extrusion direction n to world coordinates (the
// DXF arbitrary-axis rule, threshold 1/64); axes shorter than minaxis are not normalised.
void ocstoworld(const double* n, float* points, int32_t first, int32_t last, double minaxis);
// The city-block distance of two points.
float cityblock(const float* a, const float* b);
// Whether the outline of an entity's row (node entries 1-based into its npoints points)
// crosses or touches itself, as the settling of every reading judges it (model/settle.h):
// a face with the nodes of its edges, a polygon (105, 400), or the bottom or top face of a
// wedge or hexahedron.
bool rowcrossesitself(const int32_t* row, const float* points, int32_t npoints);
