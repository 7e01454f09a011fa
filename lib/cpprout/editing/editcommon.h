// What the definition and editing commands share: refusing a request with a message that
// a headless run also reports as a failure, refusing a replayed line that cannot be read,
// and the next free IDs of a structure.
#pragma once
#include <cstdint>
#include <string>

#include "cpprout/framework/journal.h"  // refuse, hint, messagetextf

struct StructureContainer;

// Refuses a replayed line whose values do not read (65011) or that holds a text longer
// than its field (65010); the message quotes the line.
void refuseunreadable(const char* line);
void refusetoolong(const char* line);
// The word of field group n into text when it has at most maxlength characters: 1 read,
// 0 when the group is missing or empty (nothing refused), -1 when the word is longer (the
// line is refused with 65010); text is empty unless 1.
int32_t boundedjournaltext(const char* line, int32_t n, size_t maxlength, std::string& text);

// The largest element ID of s plus 1 (1 for an empty structure).
int32_t nextelementid(const StructureContainer& s);
// Removes leading and trailing blanks.
std::string trimmed(const std::string& text);

// Whether the picture shows the structure of type.
bool plottedtype(int32_t type);
