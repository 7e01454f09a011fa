// What the definition and editing commands share: refusing a request with a message that
// a headless run also reports as a failure, refusing a replayed line that cannot be read,
// and the next free IDs of a structure.
#pragma once
#include <cstdint>
#include <string>

#include "cpprout/framework/journal.h"  // refuse, hint, messagetextf, refuseunreadable

struct StructureContainer;

// Room for count new elements above the largest element ID of s (firstnewelementid);
// otherwise the refusal 65223 and false.
bool roomfornewelements(const StructureContainer& s, int64_t count);
// Removes leading and trailing blanks.
std::string trimmed(const std::string& text);

// Whether the picture shows the structure of type.
bool plottedtype(int32_t type);
// The rows of the macro (1) or FE structure (else) whose ID is below 1 deleted
// (purgeinvalidelems) and the structure plotted again: as the deletion left it, then with
// every element plotted. Returns the number deleted.
int32_t purgeandplot(int32_t type);
