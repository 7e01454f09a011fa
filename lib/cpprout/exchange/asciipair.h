// The system's own ASCII exchange format: a pair of text files with one base name, the
// elements in "<base>.efe" and the nodes in "<base>.efp".
//
// Element file: free-format integers. An optional first line holding exactly one integer w
// gives every record exactly w - 4 node entries (5 <= w <= 45; another width is refused).
// Otherwise a record is: element ID, type code, mechanical type ID, group ID and the type's
// node entries (elemtypenodes); a polygon (105, 400) ends with the entry that repeats its
// first one, or after 40 entries. Node entries are node IDs of the node file, negative for
// a flagged node, 0 for an empty slot. The elements end where fewer than two integers can
// be read; a record cut short after that is refused. Written as "%8d" per value with a line
// break after every eighth value of a record and at its end, a blank after the others.
//
// Node file: one record per node, "ID x y z", read free-format until a record cannot be
// read whole; a coordinate that is no finite number is refused. Written as
// "%9d %12.Nf %12.Nf %12.Nf" with N = 8 below a largest absolute coordinate of 10, else
// 7 - floor(log10(largest)), at least 0.
//
// Reading is split so that the command can ask about isolated nodes in between:
// readfilepair reads the whole pair into a read mesh (nothing else changes);
// settleisolatednodes and keepidranges work on it, and appendasciimesh settles it for its
// place in a structure (its nodes merged there first) and stores it.
#pragma once
#include <cstdint>
#include <string>

#include "cpprout/framework/numberscan.h"

#include "cpprout/exchange/elementkinds.h"
#include "cpprout/exchange/readmesh.h"
#include "cpprout/framework/fileresult.h"
#include "cpprout/model/settle.h"

// Element, type, group and mechanical-type ID ranges, in this order; a range is active
// when from is not 0, and to below from counts as from.
inline constexpr int32_t kAsciiRanges = 4;
struct AsciiIdRange {
  int32_t from = 0;
  int32_t to = 0;
};

// Why a pair was not read, with what its message names.
enum class AsciiFault {
  none,
  cannotopen,   // file: the file that does not open
  notregular,   // file: a folder, pipe or device, not read
  toolarge,     // file: a sparse file (mostly holes), not read
  badwidth,     // value: the width of the first line
  badtype,      // value: the type code, element: its record number (from 1)
  incomplete,   // element: the record cut short
  badnode,      // node: the node record with a coordinate that is no number
  noelements,   // file: the element file holds no record
  nonodes,      // file: the node file holds no record
  missingnodes, // value: the number of node IDs the rows name but the node file lacks
  nonumber,     // file, line, word: a word that is no integer (no real) where one stands,
                // or one beyond its range (why)
  aborted,      // the abort flag was set
};
struct AsciiReadReport {
  AsciiFault fault = AsciiFault::none;
  std::string file;
  int32_t value = 0;
  int32_t element = 0;
  int32_t node = 0;
  int32_t elements = 0;  // records read
  int32_t nodes = 0;
  int32_t isolated = 0;  // nodes of the mesh no element refers to
  int32_t line = 0;      // nonumber: the line of the word, the word and why it is none
  std::string word;
  NumberScan why = NumberScan::ok;
  ReadMeshReport resolved;  // the node IDs defined twice (the first definition is kept)
};

// The names of the pair come from withextension (framework/blockio.h): a last "." with at
// most three characters behind it is cut and ".efe" or ".efp" appended.

// Reads the pair named by name (either file's name or the base) into mesh: its rows'
// node entries become node positions (a node ID defined twice keeps its first definition,
// counted in report.resolved), and the nodes that no element uses go when the node IDs are
// not 1..N in file order. ok, with the isolated nodes counted; otherwise mesh is empty and
// the report says why (cannotopen, notregular, damaged, toolarge for a sparse file, empty,
// refused for an abort). Shows the progress messages 63272 and 63273 every 5000 records.
FileResult readfilepair(const std::string& name, ReadMesh& mesh, AsciiReadReport& report);

// The isolated nodes of the mesh (no row refers to them): removed (message 63659) or, with
// remove false, each given a single-point element with the next free element ID and one
// new group and mechanical type ID for all of them. Returns their number.
int32_t settleisolatednodes(ReadMesh& mesh, bool remove);

// Drops the elements of the mesh that match none of the active ranges (and the nodes no
// element uses any more); message 63274 with the counts before and after. Returns the
// element count left. Nothing happens without an active range.
int32_t keepidranges(ReadMesh& mesh, const AsciiIdRange ranges[kAsciiRanges]);

// Where appendasciimesh puts the mesh.
struct AsciiAppend {
  int32_t target = 2;       // 1 macro, 2 FE structure
  bool replace = false;     // in place of the target's elements
  bool newgroup = false;    // the appended elements get group
  int32_t group = 0;
};
// The mesh settled for its place in the target (model/settle.h, counted in settled, which
// the caller says) once its nodes are merged there, as appendstructure merges them: within
// the tolerance its edges give, never joining two nodes of one element; clashing element IDs
// renumbered, the node IDs of the file kept. Then it is stored, the target compacted, and
// 63531 shows the target's element count, which is returned. -1 when the settling keeps no
// element: nothing changes.
int32_t appendasciimesh(ReadMesh&& mesh, const AsciiAppend& append, SettleReport& settled);

// Writes the selected elements of the structure of type (1 macro, 2 FE) and the nodes
// they use as the pair named by name; with every element selected, every node is written
// and marked selected. written becomes the node file's name. Both files are put in place
// together or neither is. empty (nothing written) when no element is selected; refused
// (nothing written) when a selected element is of a type the format has no record for or
// has an ID of 0 or below, and leftout says which; cannotopen or cannotwrite with
// failedfile naming the file that failed (lastfileerror says why).
FileResult ascii_write(const std::string& name, int32_t type, std::string& written,
                       std::string& failedfile, ElementKinds& leftout);
