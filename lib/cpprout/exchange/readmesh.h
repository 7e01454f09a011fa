// A mesh read from a foreign file before it becomes a structure container: node IDs and
// coordinates in file order, and element rows whose node entries are still node IDs. The
// readers of foreign meshes collect into it, resolve the IDs and settle the rows (which
// makes it a SettledMesh) and then replace one container with it, so that a file that turns
// out to be unusable leaves the structure as it was.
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
  std::vector<int32_t> rows;     // stride words per element; node entries are node IDs, 0 empty
  std::vector<int32_t> keepids;  // node IDs that stay although no element row names them
  int32_t elemcount() const { return stride > 0 ? static_cast<int32_t>(rows.size() / stride) : 0; }
  int32_t nodecount() const { return static_cast<int32_t>(nodeids.size()); }
};

// What resolvereadmesh found wrong: the node IDs defined twice, and what the settling left
// out (an element with an entry that names no node of the mesh counts as one naming no node).
struct ReadMeshReport {
  int32_t duplicatenodes = 0;   // node IDs defined again (the first definition is kept)
  int32_t firstduplicate = 0;
  SettleReport settled;
};

// A read mesh whose rows the settling has judged by the rule of model/settle.h: the only
// form in which the rows of a reading go into a structure container (storereadmesh). Only
// the settling makes one (settlereadmesh, resolvereadmesh), so that no reader can hand its
// rows to the model unjudged; what it holds is read, not changed.
class SettledMesh {
 public:
  const ReadMesh& mesh() const { return mesh_; }
  int32_t elemcount() const { return mesh_.elemcount(); }
  int32_t nodecount() const { return mesh_.nodecount(); }

 private:
  explicit SettledMesh(ReadMesh&& mesh) : mesh_(std::move(mesh)) {}
  ReadMesh mesh_;
  friend SettledMesh settlereadmesh(ReadMesh&& mesh, SettleReport& report);
  friend SettledMesh resolvereadmesh(ReadMesh&& mesh, ReadMeshReport& report);
  friend void storereadmesh(SettledMesh&& mesh, int32_t rowwidth, int32_t type);
};

// Turns the node IDs of the rows into 1-based node indices. A node ID defined twice keeps
// its first definition; an element with an entry that names no node of the mesh is left
// out (counted in the report); then settlereadmesh. When the node IDs are not exactly 1..N
// in file order, the nodes that no element uses (and that keepids does not name) are
// dropped as well.
SettledMesh resolvereadmesh(ReadMesh&& mesh, ReadMeshReport& report);
// For rows whose node entries are 1-based node positions: the settling of every reading
// (model/settle.h): the rows it leaves out go, and the rows that repeat an earlier ID get
// new ones; each counted in the report.
SettledMesh settlereadmesh(ReadMesh&& mesh, SettleReport& report);

// Replaces the container of structure type (1 macro, 2 FE) by the settled mesh with the
// given row width (at least 8; a row keeps its first rowwidth words), and releases the
// derived face data.
void storereadmesh(const SettledMesh& mesh, int32_t rowwidth, int32_t type);
// The same, the arrays of mesh becoming the container's own where the row width allows it
// (rows shifted and narrowed in place): a large mesh is then neither copied nor held twice.
// mesh is left empty.
void storereadmesh(SettledMesh&& mesh, int32_t rowwidth, int32_t type);
