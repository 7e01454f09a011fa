// Structure containers: the element rows, per-element arrays, node tables and cached plot
// geometry of one mesh. There are four containers (macro, FE, scratch, auxiliary) that live
// for the whole run; every subsystem reads and writes their fields directly.
//
// All arrays are 1-based: an array sized for n items has n + 1 slots, slot 0 unused. An
// empty vector stands for an absent array. Element rows live in one block so that growth
// can copy the whole block at once: row i starts at rowblock[i * rowwidth].
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "cpprout/model/trackedarray.h"

// Words of one subdivision record (macro structure only; record i belongs to element row i).
inline constexpr int32_t kSubdivRecordWords = 15;

struct StructureContainer {
  int32_t elemcapacity = 0;                 // rows 1..elemcapacity exist
  int32_t elemcount = 0;                    // rows 1..elemcount are in use
  int32_t rowwidth = 0;                     // int32 words per element row, at least 8
  TrackedArray<int32_t> rowblock;           // (elemcapacity + 1) x rowwidth words
  std::vector<int32_t> elemselect;          // > 0 selected
  std::vector<int32_t> elemcolor;           // colour index, 0 none
  std::vector<int32_t> elemlayer;           // layer id
  std::vector<int32_t> elemwork;            // subdivision work array; dropped when rows move
  std::vector<int32_t> elemsets[3];         // element selection sets: IDs from slot 0, 0-ended
  int32_t loaded = 0;                       // a structure file with elements and nodes was read
  std::vector<int32_t> subdivrecords;       // kSubdivRecordWords per row (macro only)
  std::vector<int32_t> pickflags;           // picking: element was plotted when picking began
  int32_t nodecapacity = 0;
  int32_t nodecount = 0;
  std::vector<int32_t> nodeids;             // not cleared on creation
  std::vector<int32_t> nodeselect;          // > 0 selected; zeroed whenever capacity changes
  std::vector<int32_t> nodesets[3];         // node selection sets: indices from slot 0, 0-ended
  TrackedArray<float> coords;               // x, y, z of node i at 3i..3i+2; not cleared
  int32_t reserved24[6] = {};               // never set nor read by the container operations
  // Raised by the container operations for changes the arrays below do not show
  // themselves (counts, capacities, a release): see revision().
  uint64_t markedrevision = 0;
  // The revision the container had when it was last made anew (created or released): what
  // is derived from a structure but outlives its edits (the vector field's values, the
  // animation frames) keeps it and goes with the structure it was made for.
  uint64_t generation = 0;

  // Plot geometry derived from the element rows; the container only stores and releases it.
  int32_t skinvalid = 0;                    // a valid element skin stands in the aux container
  std::vector<int32_t> skinfirst;           // per element: first skin face
  std::vector<int32_t> skincount;           // per element: number of skin faces
  int32_t skintype = 0;                     // aux only: structure type the skin belongs to
  int32_t skinelemcount = 0;                // aux only: element count at build time
  std::vector<int32_t> skinvisible;         // aux only: copy of the visibility flags
  std::vector<int32_t> skinsource;          // aux only: per skin face its source element
  std::vector<int32_t> approxfirst;         // aux only: per skin face first approximated face
  std::vector<int32_t> approxcount;         // aux only: per skin face number of faces
  uint64_t skinrevision = 0;                // aux only: revision of the structure at build time
  int32_t reserved39 = 0;
  // The outer faces, their edge codes and approximation points below belong to the state of
  // the container they were built for: its revision (after the build, whose approximation
  // points are coordinates too), element count and selection. The normals keep the
  // revision they were computed for.
  uint64_t facerevision = 0;
  uint64_t normalrevision = 0;
  int32_t facekeycount = 0;                 // element count when the outer faces were computed
  std::vector<int32_t> facekeyselect;       // copy of the selection flags at that time
  int32_t facecount = 0;
  int32_t facecapacity = 0;
  int32_t facepoints = 0;                   // node count plus approximation points
  std::vector<int32_t> elemfirstface;       // per element: first face
  std::vector<int32_t> elemfacecount;       // per element: number of faces
  std::vector<int32_t> faceelem;            // per face: element index
  std::vector<int32_t> facepointnums;       // per face: four point numbers
  std::vector<int32_t> faceedgecodes;       // per face: four edge codes
  int32_t normalangle = 0;                  // feature angle of the corner normals, degrees
  std::vector<float> facenormals;           // 3 per face
  std::vector<float> nodenormals;           // 3 per point
  std::vector<int32_t> facecornerentry;     // per face: its corner-normal entry, 0 none
  std::vector<float> cornernormals;         // 4 x 3 per entry

  // A container is empty (has no rows) when its row block is absent.
  bool hasrows() const { return !rowblock.empty(); }
  // The rows and coordinates are read through row() and coord() and written only through
  // what raises the revision: editrow(), editcoord(), rowblock.edit(), coords.edit() or
  // the arrays' own changing calls (trackedarray.h).
  const int32_t* row(int32_t i) const {
    return rowblock.data() + static_cast<std::size_t>(i) * rowwidth;
  }
  int32_t* editrow(int32_t i) { return rowblock.edit().data() + static_cast<std::size_t>(i) * rowwidth; }
  const float* coord(int32_t node) const { return coords.data() + 3 * static_cast<std::size_t>(node); }
  float* editcoord(int32_t node) { return coords.edit().data() + 3 * static_cast<std::size_t>(node); }
  // Rises with every change of the rows, the coordinates or (through raiserevision) the
  // counts, and is taken from one program-wide count, so that no two states of any
  // container share a value: a cache built from a container keeps the revision it was
  // built for and sees any change since.
  uint64_t revision() const {
    uint64_t r = markedrevision;
    if (rowblock.stamp() > r) r = rowblock.stamp();
    if (coords.stamp() > r) r = coords.stamp();
    return r;
  }
  int32_t* subdivrecord(int32_t i) {
    return subdivrecords.data() + static_cast<std::size_t>(i) * kSubdivRecordWords;
  }
  bool operator==(const StructureContainer&) const = default;
};


// Container of a structure type for the create/grow/compact operations: 1 macro, 2 FE,
// anything else the scratch structure.
StructureContainer& structbytype(int32_t type);
// Container of a type for release: 1, 2, 3, 6; null for types without a container.
StructureContainer* structforfree(int32_t type);

std::vector<int32_t> newintarray(int32_t n);  // zeroed ints
void createstruct(int32_t elemcapacity, int32_t rowwidth, int32_t nodecapacity, int32_t type);
// As createstruct, but the row block, coordinates and node IDs are left empty with room for
// the capacities: a caller that writes them in full appends them (fresh memory is then
// touched once, not zeroed first).
void createstructunfilled(int32_t elemcapacity, int32_t rowwidth, int32_t nodecapacity, int32_t type);
void reservestruct(int32_t type, int32_t moreelems, int32_t morenodes, int32_t rowwidth);
void compactstruct(int32_t type);
int32_t setrowwidth(int32_t type, int32_t width);  // returns the width in force
void freestruct(int32_t type);
void getelemidrange(const StructureContainer& s, int32_t& smallest, int32_t& largest);
// The rows, nodes or coordinates of the container changed (or are about to): its revision
// rises, so that every cache built from it sees the change. The one place that gives a
// container a new revision; the container operations here and in maintenance.h raise it
// for their own changes.
void raiserevision(StructureContainer& s);
// Whether the outer faces the container holds were built for it as it stands (its
// revision and element count); what reads them without building them asks this first.
bool facesvalid(const StructureContainer& s);
// Coordinates that stand in for a container's own while a picture of a moved shape is made
// (a deformed structure, the frames of a vibration): from construction to destruction the
// container holds the given points. Both exchanges raise its revision, so that what is built
// from the container meanwhile (outer faces, edge codes, normals, element centres) belongs
// to the moved shape, and is built anew for the structure afterwards. Between frames the
// moved points are changed through the container (coords.edit()), which raises it again.
class MovedCoordinates {
 public:
  MovedCoordinates(StructureContainer& s, std::vector<float> points);
  ~MovedCoordinates();
  MovedCoordinates(const MovedCoordinates&) = delete;
  MovedCoordinates& operator=(const MovedCoordinates&) = delete;
  // The container's own coordinates, kept aside.
  const std::vector<float>& original() const { return saved_; }

 private:
  StructureContainer& s_;
  std::vector<float> saved_;
};
// Releases the plot geometry the containers hold, derived from their rows (outer faces,
// their edge codes and normals of the macro and FE structures, the element skin in the
// auxiliary structure), compacting a container with much node slack that held the faces'
// approximation points; the next plot that needs it builds it again.
void freesurfacedata();
// Releases only the face, node and corner normals of the macro and FE structures.
void freesurfacenormals();
// Element IDs run from 1 to kMaxElementId: an ID above the largest, as new elements get it,
// and a deletion mark (the negated ID) always stay within int32.
inline constexpr int32_t kMaxElementId = 2147483646;
// The first of count new element IDs above the largest ID of s (1 for an empty structure);
// 0 when the last of them would pass kMaxElementId. replaced (1-based, 0 for none) names an
// element that the new ones take the place of: its ID is not counted.
int32_t firstnewelementid(const StructureContainer& s, int64_t count, int32_t replaced = 0);
// Node IDs run from 1 to kMaxNodeId.
inline constexpr int32_t kMaxNodeId = 2147483647;
// The first of count new node IDs above the largest node ID of s (1 for a structure without
// nodes); 0 when the last of them would pass kMaxNodeId.
int32_t firstnewnodeid(const StructureContainer& s, int64_t count);
// Whether s can grow by nodes nodes and elements elements: both counts stay below the int32
// limit and the grown arrays (with the copies a growth makes) fit into the physical memory
// of the machine.
bool structurecanhold(const StructureContainer& s, int64_t nodes, int64_t elements);
void notestructchange();
// Handler of command 53: a journal line (or null) and the show-dialog flag.
void changestruct(const char* line, int32_t show);
// Writes the line that makes the current structure current again on replay.
void journalcurrentstruct();
// Start-up: the macro container becomes current with no type yet (0), so that the next
// changestruct without a line selects the macro structure; forgets the last bookkeeping.
void initcurrentstruct();

// The four containers (macrostruct, festruct, scratchstruct, auxstruct) and the current
// structure are the model's program-wide state.
#include "cpprout/model/state.h"  // IWYU pragma: export
