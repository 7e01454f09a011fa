// The check that an FE structure can be written as NASTRAN input: every element's
// mechanical type ID fits its element type, it has a property of the right property type
// and, where its type needs one, a cross section of its own type; every property's
// material exists. Offending elements go into element selection sets 1 (mechanical type),
// 2 (property) and 3 (cross section) of the current structure; messages 63624, 63626,
// 63627 and 63633 say what is wrong, 63625 "No error" when nothing is.
#pragma once
#include <cstdint>
#include <vector>

#include "cpprout/exchange/transfer.h"

struct CheckElement {
  int32_t id = 0;
  int32_t type = 0;      // element type code
  int32_t mech = 0;      // mechanical type ID; negated by the check when it does not fit
  int32_t property = 0;  // property type assigned (normalised), 0 none
  int32_t section = 0;   // cross-section type assigned, 0 none
};
struct CheckProperty {
  int32_t id = 0;
  int32_t material = 0;
  int32_t type = 0;  // normalised
  int32_t valuecount = 0;
};

// What the check found, for a command that fails on it: the elements whose mechanical type
// does not fit their element type (by type and the mechanical type they have), the counts
// of the elements without a correct property and cross section, the missing materials.
struct AssignmentFaults {
  ElementKinds wrongmech;
  int32_t property = 0, section = 0;
  std::vector<int32_t> materials;
};

// Elements with a wrong mechanical type + with a wrong property + with a wrong cross
// section + 1 when materials are missing; 0 means no error. Replaces the element selection
// sets of the current structure where it finds errors; faults, when given, gets what it
// found.
int32_t checkassignments(std::vector<CheckElement>& elements,
                         const std::vector<CheckProperty>& properties,
                         const std::vector<int32_t>& materials, AssignmentFaults* faults = nullptr);
// The check of a transfer record about to be written (records of types the record does not
// carry are left out: the writers refuse them).
int32_t checkrecordassignments(const TransferRecord& rec, AssignmentFaults* faults = nullptr);
// The check of the current structure with the cross sections and materials in memory;
// an element listed in two cross sections of one kind keeps the first listing, the others
// are removed from their cross sections (message 63629).
int32_t checkstructassignments();
