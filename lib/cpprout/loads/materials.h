// The material table (state.h: 100 slots of MaterialRecord, occupied slots first) as the
// command defmaterial fills it: a material number, a type and up to 100 values each.
//
// A record whose number is 0 counts as dropped: packmaterials frees it and moves the
// records behind it one slot down, so that no free slot stands before an occupied one
// (the load file stores the leading occupied slots).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int32_t kMaterialValues = 100;

// Frees the records numbered 0 and moves the others to the front in their order.
void packmaterials();
// The numbers (as integers) of the records in slot order.
std::vector<int32_t> materialnumbers();
// Slot of the first record whose number is `number`; -1 when there is none.
int32_t findmaterial(int32_t number);

enum class MaterialStatus {
  stored,
  wrongcount,  // given above 0 and not the number of values read (63630)
  occupied,    // a material has the number: store again with replace (63215)
  full,        // every slot is taken (63632)
};
// Stores material number of type with the values of text (up to 100 numbers separated by
// blanks or commas; an unreadable token ends them). given above 0 is the number of values
// the text must hold. The count is checked before anything changes; a replaced material
// keeps its slot. valuecount receives the number of values read.
MaterialStatus storematerial(int32_t number, int32_t type, const char* text, int32_t given, bool replace,
                             int32_t& valuecount);
// Frees every record of the number and packs the table; the number freed.
int32_t deletematerial(int32_t number);
// Frees every record; the number freed.
int32_t deleteallmaterials();
// The values of a stored material as "Show values" writes them (" %.<d+2>f" each, d =
// decimalsforvalue, trailing zeros cut); false when no record has the number.
bool materialvalues(int32_t number, int32_t& type, int32_t& count, std::string& text);
