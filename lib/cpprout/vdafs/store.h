// The VDAFS store: every entity read from VDAFS text files or loaded from the binary ".vd"
// file, in one growing 1-based table. Each entity owns one geometry record of its kind.
//
// Conventions: entity indices run 1..count, entry 0 stays empty. Names compare exactly
// (case-sensitive) and hold at most 31 characters. Two entities of the same kind never share
// a name; entities of different kinds may. All polynomial geometry is in the power basis
// with local parameters 0..1 over each segment or patch (evaluation: vdaeval.h).
// Lookups report absence by -1 or 0 and never show a message.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "cpprout/vdafs/services.h"

// Entity kinds; the text keyword of each kind is its VDAFS statement name.
enum VdaKind : int32_t {
  kVdaPoint = 1,
  kVdaPset = 2,
  kVdaMdi = 3,  // recognised and skipped by the reader, never stored
  kVdaCircle = 4,
  kVdaCurve = 5,
  kVdaSurf = 6,
  kVdaCons = 7,
  kVdaFace = 8,
  kVdaTop = 9,  // recognised and skipped by the reader, never stored
};
// Statement keyword of a kind 1..9, nullptr otherwise.
const char* vdakeyword(int32_t kind);
// Position of a kind in the seven counts (SURF, CURVE, CONS, FACE, POINT, PSET, CIRCLE);
// -1 for MDI, TOP and unknown codes.
int32_t vdacountslot(int32_t kind);

inline constexpr int32_t kVdaNameMax = 31;  // characters of a name

struct VdaPoint {
  double xyz[3] = {};
  bool operator==(const VdaPoint&) const = default;
};
// Centre x, y, z, radius, first direction x, y, z, second direction x, y, z, start and end
// angle in degrees.
struct VdaCircle {
  double v[12] = {};
  bool operator==(const VdaCircle&) const = default;
};
struct VdaPset {
  int32_t n = 0;
  std::vector<double> points;  // 3 n values, x y z per point
  bool operator==(const VdaPset&) const = default;
};
// One segment of a CURVE (3 p coefficients: x block, y block, z block, lowest power first)
// or of a CONS (2 p coefficients: u block, v block).
struct VdaSegment {
  int32_t p = 0;  // order = degree + 1
  std::vector<double> coef;
  bool operator==(const VdaSegment&) const = default;
};
struct VdaCurve {
  int32_t n = 0;                 // segments
  std::vector<double> breaks;    // n + 1 global parameters
  std::vector<VdaSegment> segments;
  bool operator==(const VdaCurve&) const = default;
};
// A patch of orders p (u) and q (v): coefficient (c, j, i) of s^i t^j of coordinate c
// stands at c*p*q + j*p + i.
struct VdaPatch {
  int32_t p = 0;
  int32_t q = 0;
  std::vector<double> coef;
  bool operator==(const VdaPatch&) const = default;
};
// A node of the surface mesh built on a SURF.
struct VdaMeshNode {
  int32_t origin = 0;  // how the node was made
  float u = 0, v = 0;  // global surface parameters
  float ref = 0;       // a curve parameter
  int32_t value = 0;   // an entity index
  float x = 0, y = 0, z = 0;
  bool operator==(const VdaMeshNode&) const = default;
};
struct VdaSurf {
  int32_t m = 0;  // patches along u
  int32_t k = 0;  // patches along v
  std::vector<double> ubreaks;       // m + 1
  std::vector<double> vbreaks;       // k + 1
  std::vector<VdaPatch> patches;     // m k, patch (i, j) at i + m j
  // Surface mesh: nodes 1..nodecount (record 0 unused); element rows 1..elemcount of
  // rowwidth words in one block that starts with row 0; node entries of a row are 1-based
  // indices into this surface's nodes (negative = the same node, flagged).
  int32_t nodecount = 0;
  int32_t nodecapacity = 0;
  std::vector<VdaMeshNode> nodes;
  int32_t elemcount = 0;
  int32_t elemcapacity = 0;  // 0: no row block
  int32_t rowwidth = 0;
  std::vector<int32_t> rowblock;
  int32_t* row(int32_t j) { return rowblock.data() + static_cast<size_t>(j) * rowwidth; }
  const int32_t* row(int32_t j) const { return rowblock.data() + static_cast<size_t>(j) * rowwidth; }
  bool operator==(const VdaSurf&) const = default;
};
// A curve in the parameter plane of a surface.
struct VdaCons {
  std::string surfname;   // the SURF it lies on
  std::string curvename;  // the 3D CURVE it represents
  float t1 = 0, t2 = 0;   // first and second parameter
  int32_t n = 0;
  std::vector<double> breaks;
  std::vector<VdaSegment> segments;
  bool operator==(const VdaCons&) const = default;
};
struct VdaCurveRef {
  std::string cons;  // CONS name
  float t1 = 0, t2 = 0;
  bool operator==(const VdaCurveRef&) const = default;
};
struct VdaFaceLoop {
  int32_t count = 0;
  std::vector<VdaCurveRef> curves;
  bool operator==(const VdaFaceLoop&) const = default;
};
struct VdaFace {
  std::string surfname;
  int32_t loopcount = 0;
  std::vector<VdaFaceLoop> loops;
  bool operator==(const VdaFace&) const = default;
};

using VdaGeometry =
    std::variant<std::monostate, VdaPoint, VdaPset, VdaCircle, VdaCurve, VdaSurf, VdaCons, VdaFace>;

struct VdaEntity {
  std::string name;
  int32_t kind = 0;
  int32_t selected = 0;  // total selection of the Select / Remove page; > 0 selected
  int32_t plotted = 0;   // > 0 while drawn; only plotted entities can be picked
  int32_t colour = 0;
  int32_t group = 0;
  int32_t layer = 0;
  int32_t set1 = 0;  // member of stored selection 1
  int32_t set2 = 0;  // member of stored selection 2
  float box[6] = {};  // x min, x max, y min, y max, z min, z max
  float label[3] = {};  // centre of the box: where the name is drawn and picked
  VdaGeometry geom;

  template <typename T> T* as() { return std::get_if<T>(&geom); }
  template <typename T> const T* as() const { return std::get_if<T>(&geom); }
  bool operator==(const VdaEntity&) const = default;
};

// The open text input of the reader: the whole file in memory and the scanner's resume
// position (see vdareader.h).
struct VdaTextInput {
  std::string path;
  std::string data;
  size_t resume = 0;
  // The scanner's line: no line feed lies in data[linefrom, lineend), and lineend is the
  // next line feed's position (or the end of data).
  size_t linefrom = 1;
  size_t lineend = 0;
  // The parser's last long runs of blanks and of other characters: data[from, end) is one
  // run and end is where it stops.
  size_t blankfrom = 1, blankend = 0;
  size_t wordfrom = 1, wordend = 0;
  // The word where the parser last looked for a number and found none (text behind a
  // number, a word among numbers), or a number beyond its type; empty when none.
  std::string nonumber;
};

// The store. The binary streams of the file layout exist only while loadvda or savevda runs
// (vdfile.h); the text input stays open between the reader's passes.
struct VdaStore {
  std::unique_ptr<VdaTextInput> textinput;
  int32_t count = 0;   // entities 1..count
  int32_t active = 0;  // SURF entity the node generation and element definition work on
  float box[6] = {};   // box of all data
  int32_t counts[7] = {};  // SURF, CURVE, CONS, FACE, POINT, PSET, CIRCLE
  int32_t capacity = 0;    // usable entries beyond entry 0
  std::vector<VdaEntity> table;  // capacity + 1 entries
  bool operator==(const VdaStore&) const = default;
};

// Grows the table by 20 entries (a store of capacity 0 has its count set to 0 first).
void growvdatable();
// Appends an entity behind the last one, growing the table when it is full; returns its
// index. The counts are not touched.
int32_t appendvdaentity(VdaEntity&& entity);
// 1 when an entity 1..count of that kind has exactly that name, else 0.
int32_t vdaentityexists(int32_t kind, const std::string& name);
// Index of the first SURF (CONS) with that name, -1 when there is none.
int32_t findvdasurf(const std::string& name);
int32_t findvdacons(const std::string& name);
// findvdasurf of the surface name of a CONS or FACE entity; -1 for other kinds or indices.
int32_t findentitysurf(int32_t index);
// Index of the first FACE whose surface name is the name of entity index, -1 when none.
int32_t findsurfface(int32_t index);
// Mode 0: recounts every entity into the store's seven counts. Other modes: counts the
// entities whose selected word is not 0 into counts[7] (store order), store unchanged.
void countvdaentities(int32_t mode, int32_t* counts = nullptr);
// Message 63714 with the store's counts of SURF, CURVE, FACE, POINT, PSET and CIRCLE.
void reportvdacounts();
// Display-list name of a surface mesh: index <= 0 means the active entity ("" when none);
// the name followed by "_nodes" (suffix 1), "_elem" (suffix 2) or nothing (other suffixes).
std::string vdaentitylistname(int32_t index, int32_t suffix);
// The active entity's name, or "not active" when there is none (the text of the page field).
std::string activesurfname();
// Sum of the element counts of the surface meshes of all SURF entities.
int32_t vdameshelementcount();
// The SURF record of entity index, null for an index outside the store or another kind.
VdaSurf* vdasurfat(int32_t index);
