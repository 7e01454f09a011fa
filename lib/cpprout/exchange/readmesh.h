// A mesh read from a foreign file before it becomes a structure container: node IDs and
// coordinates in file order, and element rows whose node entries are still node IDs. The
// readers of foreign meshes collect into it, resolve the IDs and then replace one container
// with it, so that a file that turns out to be unusable leaves the structure as it was.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct ReadMesh {
  std::vector<int32_t> nodeids;  // node k at position k (0-based)
  std::vector<float> coords;     // x, y, z of node k at 3k..3k+2
  int32_t stride = 0;            // words per element row: ID, type, mechanical type, group, nodes
  std::vector<int32_t> rows;     // stride words per element; node entries are node IDs, 0 empty
  std::vector<int32_t> keepids;  // node IDs that stay although no element row names them
  int32_t elemcount() const { return stride > 0 ? static_cast<int32_t>(rows.size() / stride) : 0; }
  int32_t nodecount() const { return static_cast<int32_t>(nodeids.size()); }
};

// What resolvereadmesh found wrong; each count with its first case for the message.
struct ReadMeshReport {
  int32_t duplicatenodes = 0;   // node IDs defined again (the first definition is kept)
  int32_t firstduplicate = 0;
  int32_t unknownrefs = 0;      // elements dropped because a node entry names no node
  int32_t firstunknownelem = 0;
  int32_t firstunknownnode = 0;
  int32_t flat = 0;             // elements dropped because their corners make no element
  int32_t firstflat[3] = {};    // the first of them: ID, type code, mechanical type
  int32_t firstflatrow = 0;     // and its row (0-based) among the rows with known nodes
  int32_t renumbered = 0;       // elements that repeated an earlier element's ID: new IDs
  int32_t firstnewid = 0;       // the first new ID (the others follow it)
  int32_t unnumbered = 0;       // such elements dropped: no ID was left above the largest
  std::vector<int32_t> repeatedids;  // the repeated IDs in file order, the first kMaxNamed
  static constexpr std::size_t kMaxNamed = 8;
};

// Turns the node IDs of the rows into 1-based node indices. A node ID defined twice keeps
// its first definition; an element with an entry that names no node of the mesh is
// dropped (counted in the report); then settlereadmesh. When the node IDs are not exactly
// 1..N in file order, the nodes that no element uses (and that keepids does not name) are
// dropped as well.
void resolvereadmesh(ReadMesh& mesh, ReadMeshReport& report);
// For rows whose node entries are 1-based node positions: drops the elements whose corners
// make no element (a line from a node to itself; flatelement: no area or volume), and gives
// an element whose ID an earlier element has a new ID above the largest of the mesh, in file
// order (dropped when none is left); each counted in the report.
void settlereadmesh(ReadMesh& mesh, ReadMeshReport& report);

// Replaces the container of structure type (1 macro, 2 FE) by the resolved mesh with the
// given row width (at least 8; a row keeps its first rowwidth words), and releases the
// derived face data.
void storereadmesh(const ReadMesh& mesh, int32_t rowwidth, int32_t type);
// The same, the arrays of mesh becoming the container's own where the row width allows it
// (rows shifted and narrowed in place): a large mesh is then neither copied nor held twice.
// mesh is left empty.
void storereadmesh(ReadMesh&& mesh, int32_t rowwidth, int32_t type);

// A part of a foreign file that the reading leaves out (the rest is read): said in the
// message window and, as a hint, on standard error of a headless run.
void hintleftout(const char* text);

// Says the flat elements of the report (message 64935, the first named "element <ID>"), then
// sayrepeatedids.
void sayflatandrepeated(const ReadMeshReport& report);
// Says the elements of the report that got new IDs or were dropped for want of one (the
// repeated IDs named), in the message window and, as a hint, on standard error of a
// headless run.
void sayrepeatedids(const ReadMeshReport& report);
