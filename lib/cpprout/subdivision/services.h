// The subdivision's services to the subsystems below it: the storage of the subdivision
// records and reference points that the structure model and its files call, their
// renumbering with the macro structure, and the shared edge table of a structure's
// elements (element checks): the one header through which they reach the subdivision data.
#pragma once
#include <cstdint>

#include "cpprout/subdivision/edgetable.h"  // the shared edge table; its contract is stated there

// Re-binds every reference-point record to its element by element ID; records of vanished
// elements are dropped.
void relinkrefpoints();
// Brings the subdivision data of the macro structure in step with new element IDs (newids:
// 1-based per element index, an entry above 0 is that element's new ID, anything else
// keeps its ID). Data held in memory (some record with a positive count) is updated there
// with message 63711 (result 0); without such data the result is 1, and the subdivision
// file beside the structure file is the command's to offer (63649).
int32_t renumberdivisionelems(const int32_t* newids);
// Updates word 0 of every subdivision record and the element ID of every reference point
// (by its element index) through newids as above; memory only.
void renumbersubdivisiondata(const int32_t* newids);
// Whether the reference-point table holds any record.
bool hasrefpoints();

// --- Storage of the records and reference points ------------------------------------------
// Gives every macro element whose record has word 0 equal to 0 a default record (word 0 the
// element ID, word 14 the pattern code). Defaulting leaves the subdivision-saved word.
void fillsubdivdefaults();
// Copies each of count loaded records (1-based, 15 words each) to the macro element row
// with the same element ID (the same row index first, then searching on from the last
// match); records of elements that no longer exist are dropped. Creates the record table
// when the macro structure has none; clears the subdivision saved word.
void relinksubdivrecords(const int32_t* records, int32_t count);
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
// Releases the reference-point table.
void freerefpoints();
// The reference points as the subdivision file keeps them: kRefPointWords words a record
// (floats as their bit patterns). refpointcount: the records held; refpointstowords writes
// them all to words; setrefpointsfromwords replaces the table by count records of words.
inline constexpr int32_t kRefPointWords = 14;
int32_t refpointcount();
void refpointstowords(int32_t* words);
void setrefpointsfromwords(const int32_t* words, int32_t count);
