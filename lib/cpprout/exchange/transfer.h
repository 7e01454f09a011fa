// The transfer record: the one flat description of an FE model with its loads that the
// system hands to analysis programs (NASTRAN and PATRAN writers, interface libraries). It is
// built from the files last saved under a structure file name, never from memory:
// getdata_structure reads the ".fes" file, getdata_loads adds the load sections of the
// ".lqd" file beside it.
//
// Conventions: every record array is 0-based (record k describes node or element k + 1);
// node references inside the records are 1-based node indices (position in `nodes` + 1);
// element references carried in float slots are 1-based element indices. Each record type
// has the byte layout of the interface libraries' record (little-endian int32, float32,
// float64, no hidden padding), checked by static_asserts below. The counts of the header
// always equal the sizes of the arrays.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "cpprout/exchange/elementkinds.h"
#include "cpprout/framework/fileresult.h"
#include "cpprout/framework/sizerule.h"

struct TransferNode {            // 36 bytes
  float xyz[3] = {};
  int32_t id = 0;
  int32_t freed = 6;             // word 0 of the node's last restriction, else 6
  int32_t zero = 0;
  int32_t system = 0;            // coordinate system of the restriction, 0 without one
  int32_t dofs = 0;              // restricted degrees of freedom as digits (e.g. 123), 0 none
  char type = 'G';               // 'G' or the restriction's type character
  char pad[3] = {};
};

inline constexpr int32_t kTransferNodeSlots = 50;
struct TransferElement {         // 236 bytes; all zero for a type the record does not carry
  int32_t id = 0;
  int32_t shape = 0;             // 1 point, 2 line, 3 triangle, 4 quadrilateral,
                                 // 5 tetrahedron, 7 wedge, 8 hexahedron
  int32_t zero0 = 0;
  int32_t group = 0;             // row word 3
  int32_t mech = 0;              // mechanical type ID, row word 2
  int32_t nodecount = 0;
  int32_t property = 0;          // property ID assigned through a cross section
  int32_t section = 0;           // NASTRAN form: cross-section ID (type ID below 1000)
  int32_t zero1 = 0;
  int32_t nodes[kTransferNodeSlots] = {};  // 1-based node indices, nodecount entries
};

struct TransferCoordSystem {     // 44 bytes
  int32_t number = 0;
  int32_t kind = 0;              // 1 cartesian, 2 cylindrical, 3 spherical
  float origin[3] = {};
  float axis[3] = {};            // origin + third axis vector
  float plane[3] = {};           // origin + third axis + first axis vector
};

inline constexpr int32_t kTransferMaterialValues = 120;
struct TransferMaterial {        // 976 bytes
  int32_t number = 0;
  int32_t type = 0;
  int32_t zero[2] = {};
  double values[kTransferMaterialValues] = {};
};

inline constexpr int32_t kTransferPropertyValues = 50;
struct TransferProperty {        // 224 bytes
  int32_t id = 0;
  int32_t material = 0;
  int32_t type = 0;              // >= 1000 a property type, below a cross-section type
  int32_t valuecount = 0;        // at most 50
  int32_t family = 0;            // element family code
  int32_t nodesper = 0;          // nodes per element
  float values[kTransferPropertyValues] = {};
};

struct TransferNodeLoad {        // 32 bytes
  int32_t node = 0;              // node ID
  int32_t loadset = 0;
  int32_t system = 0;            // 0 global
  int32_t type = 0;              // node-load set type; 0 for forces from element loads
  float scale = 1.0f;
  float comp[3] = {};
};

inline constexpr int32_t kTransferLoadValues = 32;
struct TransferElemLoad {        // 168 bytes; word k = word k of the element-load group
  int32_t element = 0;           // element ID; 0 in the grouped NASTRAN records
  int32_t loadset = 0;           // word 0
  int32_t choice = 0;            // word 9 as 0/1 (1 in NASTRAN mode)
  int32_t kind = 0;              // word 15
  int32_t word4 = 0;
  int32_t word8 = 0;
  int32_t icomp = 0;             // word 3
  int32_t node = 0;              // word 5
  int32_t face = 0;              // word 2 (word 1 when choice is 0); face mode: face number
  int32_t valuecount = 0;
  float values[kTransferLoadValues] = {};
};

static_assert(sizeof(TransferNode) == 36);
static_assert(sizeof(TransferElement) == 236);
static_assert(sizeof(TransferCoordSystem) == 44);
static_assert(sizeof(TransferMaterial) == 976);
static_assert(sizeof(TransferProperty) == 224);
static_assert(sizeof(TransferNodeLoad) == 32);
static_assert(sizeof(TransferElemLoad) == 168);

// What getdata_loads met, for the command to report once the record is built.
struct TransferLoadReport {
  // The load file: ok; cannotopen when there is none beside the structure file (no loads);
  // wrongversion or wrongkind; damaged or toolarge (all load sections empty); empty when
  // no load sections were asked for.
  FileResult result = FileResult::empty;
  bool systemsdiffer = false;  // restrictions of one node in two systems: the later not added
  int32_t missingnodes = 0;    // references to nodes the structure lacks, skipped
  int32_t missingelems = 0;    // and to elements
};

// The rows of a compact record taken from the structure file a piece at a time: a writer
// that walks the elements in order holds one piece of rows, never the whole block. It keeps
// the file it was read from open (the same file even when a save replaces it meanwhile).
class TransferRowSource {
 public:
  // fd (taken over: closed with the source) holds count + 1 rows of width words from offset.
  TransferRowSource(int fd, int64_t offset, ReservableCount width, int32_t count);
  ~TransferRowSource();
  TransferRowSource(const TransferRowSource&) = delete;
  TransferRowSource& operator=(const TransferRowSource&) = delete;
  // Row e (0..count); nullptr when the file no longer holds it (failed then stays set).
  const int32_t* row(size_t e);
  bool failed() const { return failed_; }

 private:
  int fd_;
  int64_t offset_;
  ReservableCount width_;
  size_t count_;
  std::vector<int32_t> piece_;
  size_t first_ = 0, held_ = 0;  // rows first_ .. first_ + held_ - 1 are in piece_
  bool failed_ = false;
};

struct TransferRecord {
  int32_t elemcount = 0;
  int32_t nodecount = 0;
  int32_t materialcount = 0;
  int32_t propertycount = 0;
  int32_t nodeloadcount = 0;
  int32_t elemloadcount = 0;
  int32_t coorsyscount = 0;
  std::vector<TransferNode> nodes;
  std::vector<TransferElement> elements;
  std::vector<TransferMaterial> materials;
  std::vector<TransferProperty> properties;
  std::vector<TransferCoordSystem> coorsystems;
  std::vector<TransferElemLoad> elemloads;
  std::vector<TransferNodeLoad> nodeloads;
  // Elements held as the structure file's rows instead of records (a compact read): elements
  // is then empty while elemcount counts them, element k + 1 being row k + 1 of elemrowwidth
  // words. A writer takes each element through transferelement, so that a deck of a million
  // elements needs no record of 236 bytes per element; expandtransferrecord makes records.
  std::shared_ptr<const int32_t[]> elemrows;
  // Or the same rows read from the file as they are asked for (a compact read on a
  // little-endian host); rowsfailed is set when they could not be read to the end (the
  // file changed meanwhile): the record is then not the file's.
  std::shared_ptr<TransferRowSource> rowsource;
  bool rowsfailed = false;
  int32_t elemrowwidth = 0;
  // The nodes of a compact read likewise: nodes empty while nodecount counts them, the ID and
  // x, y, z of node k + 1 in slot k + 1 of the file's blocks (no restrictions: those come
  // with the load sections, which expand the record).
  std::shared_ptr<const int32_t[]> nodeidblock;
  std::shared_ptr<const float[]> coordblock;
  // The nodes and elements of those blocks, as the size rule judged them.
  ReservableCount blocknodes = ReservableCount::none(), blockelements = ReservableCount::none();
  // Set by getdata_structure: some node (element) ID differs from its 1-based index.
  bool nodeidsdiffer = false;
  bool elemidsdiffer = false;
  TransferLoadReport loadreport;
  // The rows of a type the record does not carry (their records are all zero), and those
  // with an ID of 0 or below, in row order: what no writer can put into a file, kept with
  // what the user knows them by.
  struct Uncarried {
    int32_t id = 0, typecode = 0, mech = 0;
    LeftOutWhy why = LeftOutWhy::notcarried;  // or noid
  };
  std::vector<Uncarried> uncarried;
};

// Adds the rows of the record that no file may carry (notcarried, noid).
void leaveoutuncarried(const TransferRecord& rec, ElementKinds& out);

// Shape code and node count of an element type code; false (both 0) for a type the record
// does not carry.
bool transfertype(int32_t typecode, int32_t& shape, int32_t& nodecount);
// The first type code of the table with this shape and node count; 0 when none.
int32_t transfertypecode(int32_t shape, int32_t nodecount);

// Fills the record from the structure file of name (its extension, a last "." with at most
// 3 characters behind it, replaced by ".fes"), then, unless geometryonly is set, the load
// sections (getdata_loads with the same name and transform flag). ok; otherwise the record
// is empty: the structure file cannot be opened or is damaged, wrongversion or wrongkind
// (the command warns), empty (no elements or nodes), toolarge.
// compact: the elements stay rows (see TransferRecord::elemrows) until the load sections
// need records.
FileResult getdata_structure(const char* name, TransferRecord& rec, int32_t transform,
                             bool compact = false);
// The number of element records (held or compact) and element e (0-based) of either form;
// scratch holds a compact one.
// (The accessors are inline: a writer asks them for every element and node of a deck.)
inline bool transfercompactelements(const TransferRecord& rec) { return rec.elemrows || rec.rowsource; }
inline size_t transferelementcount(const TransferRecord& rec) {
  return transfercompactelements(rec) ? static_cast<size_t>(rec.elemcount > 0 ? rec.elemcount : 0) : rec.elements.size();
}
// Element e of a compact record, made in scratch.
const TransferElement& transferrowelement(const TransferRecord& rec, size_t e, TransferElement& scratch);
inline const TransferElement& transferelement(const TransferRecord& rec, size_t e, TransferElement& scratch) {
  return transfercompactelements(rec) ? transferrowelement(rec, e, scratch) : rec.elements[e];
}
// The number of nodes (held or compact), the ID and coordinates of node k (0-based), and its
// record (a compact one as a record without restrictions).
inline size_t transfernodecount(const TransferRecord& rec) {
  return rec.nodeidblock ? static_cast<size_t>(rec.nodecount > 0 ? rec.nodecount : 0) : rec.nodes.size();
}
inline int32_t transfernodeid(const TransferRecord& rec, size_t k) {
  return rec.nodeidblock ? rec.nodeidblock[k + 1] : rec.nodes[k].id;
}
inline const float* transfernodexyz(const TransferRecord& rec, size_t k) {
  return rec.coordblock ? rec.coordblock.get() + 3 * (k + 1) : rec.nodes[k].xyz;
}
inline TransferNode transfernode(const TransferRecord& rec, size_t k) {
  if (!rec.nodeidblock) return rec.nodes[k];
  TransferNode n;
  const float* xyz = transfernodexyz(rec, k);
  n.xyz[0] = xyz[0];
  n.xyz[1] = xyz[1];
  n.xyz[2] = xyz[2];
  n.id = transfernodeid(rec, k);
  return n;
}
// Turns compact elements and nodes into records (nothing when they are records already).
void expandtransferrecord(TransferRecord& rec);
// The load sections from the load file beside name (".lqd"): node loads, converted forces,
// element loads (NASTRAN forms while nastranmode is 1), restrictions merged into the node
// records, materials and properties. The result, also in rec.loadreport with what the
// command reports: ok, or the load file's refusal (all load sections empty). Missing node
// and element references are skipped and counted; of restrictions of a node in two systems
// the later ones are not added.
FileResult getdata_loads(const char* name, TransferRecord& rec, int32_t transform);
// Releases every array and zeroes the counts.
void freetransferrecord(TransferRecord& rec);

