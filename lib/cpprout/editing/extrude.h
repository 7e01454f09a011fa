// Extrusion and translation of element sets, the geometry behind the command tranlate:
// the selected lines, triangles and quadrilaterals of a structure swept through layers
// into wedges and hexahedra (extrude3d), the selected elements copied along a direction or
// carried from one coordinate system into another, or only the selected nodes moved
// (extrude3dtrans), and the direction of every node involved (extrusiondirections).
//
// Conventions:
// - The structure is the macro (type 1) or the FE structure (type 2); the element and node
//   selection flags of its container say what takes part (above 0 selected).
// - Distances: the distance list holds t1, t2, ... (blanks or commas between them, at most
//   30 for an extension, 29 for copies). Offsets are cumulative from the first distance f:
//   offset 0 = f, offset k = f + |t1| + ... + |tk|. Node k of a column (layer level or copy)
//   lies at x + offset k * d, with d the node's direction.
// - A direction vector typed for direction 2 is normalised; with a coordinate system it is
//   given in the system's local coordinates (for a cylindrical system (1 0 0) points along
//   the radius), and the new points are made there and converted back.
// - New elements get the IDs above the largest element ID of the structure in creation
//   order (element by element, then layer by layer or copy by copy), the group ID by the
//   group mode (1 the source's, 2 the source's + the group value, 3 the group value), and
//   the source's mechanical type, layer and colour.
// - The routines show no message: a refusal comes back as its message id and argument, and
//   leaves the structure unchanged.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The settings of one run, as the command holds them.
struct ExtrudeSettings {
  int32_t type = 2;          // 1 macro, 2 FE structure
  std::string distances;     // "Thickness / more distances"
  float first = 0;           // "First layer resp. translation"
  std::string vector;        // the direction vector of direction 2 (x y z)
  std::string factors;       // scale factors of direction 3 (one for all axes, or x y z)
  int32_t coordsys = 0;      // system of the vector (direction 2); 0 global
  int32_t cs1 = 0, cs2 = 0;  // source and target system of direction 3
  int32_t keep = 1;          // 1 keep the selected elements, 0 they are to be replaced
  int32_t groupmode = 1;     // 1 source group, 2 source group + groupvalue, 3 groupvalue
  int32_t groupvalue = 0;
  int32_t direction = 2;     // 1 node normals, 2 vector, 3 CS1 -> CS2
  int32_t target = 1;        // 1 copy elements, 2 only the selected nodes
};

inline constexpr int32_t kMostLayers = 30;
inline constexpr int32_t kMostCopies = 30;

// The stop for solids no solver can use: the command shows its text once for each source
// element, with the element and the reason, rather than through refuse().
inline constexpr int32_t kUnsoundSolids = 65225;

struct ExtrudeResult {
  int32_t status = 0;       // 0 done, 1 stopped with the structure unchanged
  int32_t refusal = 0;      // message id of the stop; 0 for a silent stop (CS1 equal to CS2)
  int32_t refusalarg = 0;   // its argument (63312: the system number, 65223: the count)
  // The extension stopped (refusal 65225) because these source elements would give solids
  // that no solver can use: the fault of the first such solid of each (MacroFault).
  struct Unsound {
    int32_t source = 0;
    int32_t fault = 0;
  };
  std::vector<Unsound> unsound;
  int32_t leftout = 0;      // selected elements of other types were deselected (63523)
  int32_t appended = 0;     // elements appended to the structure
  int32_t moved = 0;        // nodes moved in place (only nodes, nothing appended)
};

// Arguments of extrusiondirections. Arrays are 1-based over nodecount nodes and elemcount
// elements; rows are the container's row block (row i at rows[i * rowwidth]).
struct ExtrusionDirections {
  int32_t direction = 2;            // 1 node normals, otherwise the given vector
  int32_t* marks = nullptr;         // out: 1 for every node of a flagged element, else 0
  float* directions = nullptr;      // out: 3 per node
  const float* coords = nullptr;
  int32_t nodecount = 0;
  const int32_t* rows = nullptr;
  int32_t rowwidth = 0;
  const int32_t* elemflags = nullptr;  // above 0: the element takes part
  int32_t elemcount = 0;
  const float* vector = nullptr;    // 3 floats, for every node but with direction 1
};
// Marks the nodes of the flagged elements (the node entries of their types) and gives each
// node its direction: with direction 1 the normalised sum of the normals of the flagged
// triangles and quadrilaterals at it (a node of none keeps a zero vector), otherwise the
// vector. Returns 1.
int32_t extrusiondirections(const ExtrusionDirections& args);

// The node entries of a row that a copy or an extension carries: the type's node entries
// (2 for a line 20, whose further words are the beam's additional nodes and stay as they
// are); 0 for an unknown type.
int32_t carriednodeentries(int32_t code, int32_t rowwidth);

// The 3D extension of the selected elements of types 20, 30, 32, 40 and 42 (others are
// deselected and left out): every node of them gets a column of L + 1 nodes at the offsets
// 0..L, every element one new element per layer (30 -> 60, 32 -> 62, 40 -> 80, 42 -> 82;
// a line 20 -> a line 20 with the four nodes bottom 1, bottom 2, top 1, top 2), wedges and
// hexahedra turned to a positive volume. With the first distance 0 the bottom nodes merge
// with the source nodes. Refusals: 63537 (no thickness, or a first one below 0.00001),
// 63311 (direction 2 without a usable vector), 63312 (undefined system), 65223 (no element
// IDs left), 65225 (a solid would have two corners in one point, no volume, or stay turned
// inside out: node normals of neighbours that point opposite ways, a direction in the
// plane of the element). The coordinate system is set to 0 unless the direction is 2.
ExtrudeResult extrude3d(ExtrudeSettings& settings);

// The translation: with target 1 each selected element gets s copies (s = the numbers of
// the distance list + 1; copy k at offset k, or carried from CS1 into CS2 and scaled by the
// factors for direction 3); with target 2 and keep 1 the selected nodes move in place by
// the first distance along their directions (node normals too), or from CS1 into CS2; with
// target 2 and keep 0 each selected node gets s copies, each with a one-node element.
// Copies are appended without merging nodes. Refusals: 63544 (several copies without
// keeping the sources), 63311, 63312, 65223, a silent stop for CS1 equal to CS2.
ExtrudeResult extrude3dtrans(ExtrudeSettings& settings);
