// A mesh read from a foreign file before it becomes part of a structure container: node IDs
// and coordinates in file order, and element rows. Every reading that puts elements into a
// container (NASTRAN decks, PATRAN files, YUK files, Vertices/Faces texts, ASCII pairs, DXF
// drawings, the macro structure and the entities of VDAFS files, the output of a function
// library) collects into one, settles it for the place it goes to (which makes it a
// SettledMesh) and then stores it there: in place of what the container held, or behind it
// with the nodes merged. The settling takes the mesh as the place will hold it, its nodes
// merged with the container's and with one another first, and judges the rows by the rule of
// model/settle.h only then; so no element reaches a container unjudged, and none that a
// merge changed (two of its nodes joined) escapes the rule. A file that turns out to be
// unusable leaves the structure as it was.
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "cpprout/model/settle.h"

struct ReadMesh {
  std::vector<int32_t> nodeids;  // node k at position k (0-based)
  std::vector<float> coords;     // x, y, z of node k at 3k..3k+2
  int32_t stride = 0;            // words per element row: ID, type, mechanical type, group, nodes
  std::vector<int32_t> rows;     // stride words per element; node entries as the reader left them
  std::vector<int32_t> keepids;  // node IDs that stay although no element row names them
  // Per row, each empty or one entry per row: the element's layer and colour index (0
  // without), and 1 for a wall (the face made by extruding an open line: no outline).
  std::vector<int32_t> layers, colours;
  std::vector<char> walls;
  int32_t elemcount() const { return stride > 0 ? static_cast<int32_t>(rows.size() / stride) : 0; }
  int32_t nodecount() const { return static_cast<int32_t>(nodeids.size()); }
};

// What resolvenodeids found wrong: the node IDs defined twice, and what the settling left
// out (an element with an entry that names no node of the mesh counts as one naming no node).
struct ReadMeshReport {
  int32_t duplicatenodes = 0;   // node IDs defined again (the first definition is kept)
  int32_t firstduplicate = 0;
  int32_t firstunknown = 0;     // the first node ID a row names that no node has
  SettleReport settled;
};

// Where a settled mesh goes and how.
struct MeshPlace {
  int32_t type = 2;         // 1 macro, 2 FE, 3 the scratch structure
  bool append = false;      // behind the elements the container holds; else in their place
  // The mesh's nodes merged: each node within the merge tolerance of a node before it (the
  // container's when appending, or the mesh's own) becomes that node. The tolerance is that
  // of appendstructure (model/appendstruct.h; tolerance given, or 0 to derive it from the
  // edges). One derived is never above a third of the distance of the nearest two nodes of
  // one row: the merge joins rows, it never brings two nodes of one row together (where a
  // tolerance given does, the settling judges the row as the merge left it).
  bool merge = false;
  float tolerance = 0;
  // append: rows whose IDs clash with the container's take IDs above its largest (the
  // renumbering of appendstructure).
  bool renumber = false;
  // The mesh's node IDs stay (a node of the container a node merged into takes its ID); else
  // every node of the container gets its index as its ID.
  bool keepnodeids = true;
};

// A read mesh whose rows the settling has judged, for its place, by the rule of
// model/settle.h: the only form in which the rows of a reading go into a structure container
// (storereadmesh). Only the settling makes one (settlereadmesh, resolvereadmesh), so that no
// reader can hand its rows to the model unjudged; what it holds is read, not changed.
class SettledMesh {
 public:
  // Rows whose node entries are 1-based positions among the nodes of the place: when
  // appending, the container's nodes first (heldnodes of them), then the mesh's own.
  const ReadMesh& mesh() const { return mesh_; }
  int32_t elemcount() const { return mesh_.elemcount(); }
  int32_t nodecount() const { return mesh_.nodecount(); }  // its own nodes
  const MeshPlace& place() const { return place_; }

 private:
  explicit SettledMesh(const MeshPlace& place) : place_(place) {}
  // Whether the container of an append is still the one it was settled against.
  bool placedasitwas() const;
  ReadMesh mesh_;
  MeshPlace place_;
  // Appending: the container as it was settled against (its revision, counts and row
  // width), and its nodes that take the ID of a node merged into them.
  uint64_t revision_ = 0;
  int32_t heldelems_ = 0, heldnodes_ = 0, heldwidth_ = 0;
  std::vector<std::pair<int32_t, int32_t>> heldids_;
  friend SettledMesh settlereadmesh(ReadMesh&& mesh, SettleReport& report, const MeshPlace& place);
  friend bool storereadmesh(SettledMesh&& mesh, int32_t rowwidth);
  friend bool storereadmesh(const SettledMesh& mesh, int32_t rowwidth);
};

// Turns the node IDs of the rows into 1-based node positions. A node ID defined twice keeps
// its first definition (counted in the report); an entry that names no node of the mesh
// becomes one beyond its nodes (so that the settling leaves its element out as naming no
// node, the ID put into the report). When the node IDs are not exactly 1..N in file order,
// the nodes that no element uses (and that keepids does not name) are dropped. With flagged,
// a negative entry names the node of its magnitude with the flag (and keeps its sign);
// else it names no node.
void resolvenodeids(ReadMesh& mesh, ReadMeshReport& report, bool flagged = false);
// For rows whose node entries are 1-based node positions: the mesh for its place, merged as
// the place asks, then judged by the rule of every reading (model/settle.h): the rows it
// leaves out go, with the mesh's own nodes that only they used; rows that repeat an earlier
// ID get new ones, or all are numbered from 1 when one has an ID of 0 or below, and
// (appending with renumber, or so numbered) rows whose IDs clash with the container's get
// IDs above its largest; each counted in the report.
SettledMesh settlereadmesh(ReadMesh&& mesh, SettleReport& report, const MeshPlace& place = {});
// The merge tolerance appendstructure takes for the mesh at the place (its tolerance given,
// or derived from the edges), without the bound of a derived one (see MeshPlace): given to a
// settling, it lets the merge join nodes of one row, as the appending of a program's own
// mesh (the patches of a surface, whose corners at a pole come together) does.
float appendtoleranceof(const ReadMesh& mesh, const MeshPlace& place);
// resolvenodeids, then settlereadmesh.
SettledMesh resolvereadmesh(ReadMesh&& mesh, ReadMeshReport& report, const MeshPlace& place = {});

// Stores the settled mesh in its place, with rows at least rowwidth words wide (a row keeps
// its first rowwidth words; 0: as wide as the widest type needs, at least 8), and releases
// the derived face data: in place of the container, or appended to it (its rows and nodes
// behind the container's, its elements not selected). An append whose container changed
// after the settling stores nothing and returns false.
bool storereadmesh(const SettledMesh& mesh, int32_t rowwidth = 0);
// The same, the arrays of mesh becoming the container's own where the row width allows it
// (rows shifted and narrowed in place): a large mesh is then neither copied nor held twice.
// mesh is left empty.
bool storereadmesh(SettledMesh&& mesh, int32_t rowwidth = 0);

// The elements from..elemcount of the container of type (1 macro, 2 FE, else the scratch
// structure) and its nodes as a read mesh (their layers and colours kept, node entries as
// they stand): the work of a reading that builds its elements in a container, to be settled
// for their place. The container is released.
ReadMesh takereadmesh(int32_t type, int32_t from = 1);

// Says what resolvenodeids found (the node IDs defined twice) as a hint, as saysettled says
// what the settling left out.
void sayduplicatenodes(const ReadMeshReport& report);
