// The cross-section table (state.h) as the command properties fills it: a property ID, a
// material ID, a type ID, the cross-section values and the elements they belong to.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int32_t kSectionValues = 100;
// The type ID that may be stored without elements.
inline constexpr int32_t kSectionWithoutElements = 210;

struct SectionEntry {
  int32_t propertyid = 0;
  int32_t materialid = 0;
  int32_t typeid_ = 0;
  int32_t valuecount = 0;  // the number of values the text must hold
  std::string text;        // the values, separated by blanks or commas
  int32_t index = 0;       // out: the record stored
};
enum class SectionStatus {
  stored,
  noid,        // property ID 0 or less: nothing happens
  novalues,    // 63501
  nomaterial,  // 63503
  nocount,     // 63502
  wrongcount,  // 63506
  noelements,  // 63280 (only type 210 may go without elements)
  occupied,    // a record has the property ID: store again with replace (63215)
};
// Stores a set for the elements (IDs) whose first element has type code firsttype (0 when
// there is none). The table is created or grown first (growsectionvalues counts the first
// new, empty record), then the entry is checked; a replaced set keeps its place, a new one
// takes the first free record (property ID 0 or less), else count + 1.
SectionStatus storesection(SectionEntry& e, const std::vector<int32_t>& elemids, int32_t firsttype, bool replace);
// The family code of the cross-section record for an element type code: its tens digit,
// with 7 (tetrahedra) stored as 5 and 6 (wedges) as 7.
int32_t sectionfamily(int32_t typecode);
// The record 1..count with the property ID; 0 when there is none.
int32_t findsection(int32_t propertyid);
// Removes the set of the property ID; the sets behind it move one place down. The record
// index removed, 0 when there was none.
int32_t deletesection(int32_t propertyid);
// The property IDs of the records 1..count that are not 0.
std::vector<int32_t> sectionids();
// The values of a record as "Show values" writes them (" %.<d+2>f", trailing zeros cut).
std::string sectionvaluestext(int32_t record);
