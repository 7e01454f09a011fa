// Element loads (kind 0 of the element-load table, state.h): the store behind the command
// elemloads, the assignment and selection services of element-load records (used also by
// the cross-section and pressure commands), and two plots of the load-plot command: record
// numbers at element centres and the pressure loads of types 10 to 14 on element faces.
//
// An element-load record of kind 0 keeps: word 0 load set ID, 1 edge ID, 2 surface ID,
// 3 ICOMP, 4 EFLAG, 5 NODE, 6 number of central values, 7 number of node-related values,
// 8 GFLAG, 9 load type (0 edge, 1 surface), 10 number of IDs, 15 element-load type, 16 what
// the IDs are (0 element IDs, 1 node IDs); values: the central ones, then the node-related
// ones. ICOMP and NODE are digit strings: the digits of ICOMP count the load components of
// a load point, the digits of NODE the nodes that carry node-related values.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// What the dialog of elemloads gives one record.
struct ElemLoadEntry {
  int32_t index = 0;      // in: the index asked for; out: the index used
  int32_t loadset = 0;
  int32_t edgeid = 0;
  int32_t surfaceid = 0;
  int32_t icomp = 0;
  int32_t eflag = 1;
  int32_t nodeflags = 0;  // NODE
  int32_t gflag = 0;      // out: set when neither flag was given
  int32_t loadtype = 1;   // 0 edge load, 1 surface load
  int32_t elemloadtype = 0;
  int32_t selectmode = 0;  // 0 the selected elements, 1 the selected nodes
  std::string centraltext;
  std::string nodetext;
  int32_t central = 0;     // out: central values read
  int32_t noderelated = 0; // out: node-related values read
  bool counthint = false;  // out: the central count differs from the digits of ICOMP (63581)
};
// The largest element-load type: the journal line packs type x 100, selection mode x 10
// and surface ID into one int32 word.
inline constexpr int32_t kMaxElemLoadType = 21474835;
enum class ElemLoadStatus {
  stored,
  noloadset,        // 63285
  badsurface,       // a surface load's surface ID outside 1..9
  badtype,          // an element-load type outside 0..kMaxElemLoadType
  novector,         // 63364: a text that must hold values holds none
  wrongnodevalues,  // 63581: node-related values not (digits of NODE) x (digits of ICOMP)
  nothingselected,  // 63286: no selected element (node) of the current structure
  otherkind,        // 63606: the index holds a load of another kind
  occupied,         // the index holds an element load: store again with replace (63215)
};
ElemLoadStatus storeelemload(ElemLoadEntry& e, bool replace);
// Number of digits of a digit-string word as "%d" writes it.
int32_t digitcount(int32_t value);

// Clears the records from min(last or first, count) down to first, whatever their kind;
// the count drops while the cleared record is the last. Nothing unless 1 <= first <= count.
int32_t deleteelemloads(int32_t first, int32_t last);
// Clears one record: 20 words, 32 values, its lists.
void clearelemload(int32_t record);
// The first record whose load set ID is 0, else count + 1.
int32_t firstfreeelemload();
// Indices of the kind-0 records with a load set ID (the Index list of the dialog).
std::vector<int32_t> usedelemloads();
// The central and node-related value texts of a record as "Show values" writes them.
void elemloadtexts(int32_t record, std::string& central, std::string& noderelated);

// The ID list of a record becomes the IDs of the selected elements (word 16 := 0) or nodes
// (word 16 := 1) of the current structure, in table order; word 10 their number, returned.
int32_t assignloadelements(int32_t record);
int32_t assignloadnodes(int32_t record);
// Clears the element selection of the FE structure and selects the elements of a record's
// ID list (table 1 element loads, else the element list of a cross section); the number.
int32_t selectrecordelements(int32_t record, int32_t table);
// The FE elements all of whose corner nodes are among the node IDs (corner count: the tens
// digit of the type code; every tetrahedron 4), as element IDs in table order.
std::vector<int32_t> elementsonnodes(const int32_t* nodeids, int32_t count);

// The label of every FE element (1-based) that plotrecordids writes: kind 2 element-load
// records by index (load set filter when not 0; index range), 3 cross sections by property
// ID (index range), 7 and 8 cross sections by type ID up to 1000 / from 1000 (property ID
// range). A later record wins; elements not selected or not plotted get 0. rangetext holds
// the range ("from to", one number, or nothing for all).
std::vector<int32_t> recordidlabels(int32_t kind, int32_t loadset, const char* rangetext);
// Writes those labels at the element centres into "m_num" in number font size - 1.
void plotrecordids(int32_t kind, int32_t size, int32_t loadset, const char* rangetext);

// The faces of the pressure loads (element-load types 10 to 14, any kind) on the selected,
// plotted FE elements: four FE node positions each, the fourth 0 for a triangle; a beam line
// load (type 11) holds its end nodes and, negated, the percentages where the load starts and
// ends. multiple counts the elements that received faces of more than one record.
struct PressureFaces {
  std::vector<std::array<int32_t, 4>> faces;
  int32_t multiple = 0;
};
PressureFaces pressurefaces(int32_t loadset, const char* rangetext);
// Draws them into "m_ellast": beam loads as thick lines, faces hatched and outlined; then
// message 63634 when elements are loaded more than once.
void plotpressureloads(int32_t colour, int32_t loadset, const char* rangetext);
