// Meaning of the 15-word subdivision record of a macro element and of its pattern code, and
// the storage services of the records. The records themselves live in the macro structure
// container (subdivrecords, record i belongs to element row i).
#pragma once
#include <cstdint>

// Word positions in a SubdivisionRecord.
enum SubdivRecordWord : int32_t {
  kRecId = 0,          // element ID of the macro element; 0 = record unset
  kRecN1 = 1,          // intermediate nodes on the pattern's edges 1..4 (words 1..4)
  kRecN2 = 2,
  kRecN3 = 3,
  kRecN4 = 4,
  kRecRatio1 = 5,      // grading ratios x 1000 of the pattern's edges 1..4 (words 5..8)
  kRecRatio2 = 6,
  kRecRatio3 = 7,
  kRecRatio4 = 8,
  kRecLayers = 12,     // intermediate nodes in the third direction
  kRecLayerRatio = 13, // grading ratio x 1000 of the third direction
  kRecPattern = 14,    // pattern code
};

// Type-400 polygons pack 40 edge counts, two decimal digits each, four to a word.
inline constexpr int32_t kPackedEdgeCounts = 40;
inline constexpr int32_t kPackedCountLimit = 99;
// No edge of any record carries more intermediate nodes than this.
inline constexpr int32_t kMaxEdgeCount = 120;

// Pattern codes with a meaning of their own.
inline constexpr int32_t kPatternTriangleDefault = 13400;  // target 134
inline constexpr int32_t kPatternEdgeByEdge = 14200;       // sub-pattern 42
inline constexpr int32_t kPatternFreeMesh = 15000;         // target 150

// counts[1..40] := the packed edge counts of a type-400 record (counts[0] unused, set 0);
// result: their sum.
int32_t unpackedgecounts(const int32_t* record, int32_t* counts);
// Packs counts[1..40] into words 1..10 of a type-400 record. A count outside 0..99 does not
// fit two decimal digits: it is limited to that range. Result: the number of counts limited.
int32_t packedgecounts(int32_t* record, const int32_t* counts);

// Default pattern code of an element type: (type / 10) x 1000, triangles and wedges 13400,
// polygon types (above 100) 15000.
int32_t defaultpatterncode(int32_t type);
// A default record for an element row: word 0 the element ID, word 14 the default code.
void defaultsubdivrecord(int32_t* record, const int32_t* row);

// target = code / 100. For targets of 100 and above the start edge is target / 100 and the
// sub-pattern target % 100; plain targets have start edge 0 and sub-pattern 0.
inline int32_t patterntarget(int32_t code) { return code / 100; }
inline int32_t patternstartedge(int32_t code) { return code >= 10000 ? code / 10000 : 0; }
inline int32_t patternsubpattern(int32_t code) { return code >= 10000 ? code / 100 % 100 : 0; }

// A ratio word as a ratio: word / 1000, and 1.0 for any word that gives no ratio above
// 0.00001 (0 stands for uniform spacing).
float recordratio(int32_t word);

// The first count of a record that no writer gives a macro element of the given type: an
// edge count below 0 or above 120 (above 99 for the packed counts of type 400), or such a
// count of the third direction (word 12). edge: the record's edge (1..4, 1..10 for
// polygons, 1..40 for type 400), 0 when every count fits.
struct RecordCountFault {
  int32_t edge = 0;
  bool thirddirection = false;
  int32_t count = 0;
  int32_t limit = 0;
};
RecordCountFault recordcountfault(const int32_t* record, int32_t type);

// --- Storage of the records --------------------------------------------------------------
// Gives every macro element whose record has word 0 equal to 0 a default record (word 0 the
// element ID, word 14 the pattern code). Defaulting leaves the subdivision-saved word.
void fillsubdivdefaults();
// Copies each of count loaded records (1-based, 15 words each) to the macro element row
// with the same element ID (the same row index first, then searching on from the last
// match); records of elements that no longer exist are dropped. Creates the record table
// when the macro structure has none; clears the subdivision saved word.
void relinksubdivrecords(const int32_t* records, int32_t count);
// Brings the subdivision data of the macro structure in step with new element IDs (newids:
// 1-based per element index, an entry above 0 is that element's new ID, anything else
// keeps its ID). Data held in memory (some record with a positive count) is updated there
// with message 63711 (result 0); without such data the result is 1, and the subdivision
// file beside the structure file is the command's to offer (63649).
int32_t renumberdivisionelems(const int32_t* newids);
// Updates word 0 of every subdivision record and the element ID of every reference point
// (by its element index) through newids as above; memory only.
void renumbersubdivisiondata(const int32_t* newids);
