// The string table: texts by id, English and (where known) German.
#pragma once
#include <cstdint>
#include <string>

// The text of id in the language of `languageflag`; nullptr when the table lacks the id.
const std::string* stringtabletext(int32_t id);
// Parses a string table ("<id>\t<English>[\t<German>]" lines, C escapes) into the table
// used by stringtabletext, replacing what was there. Returns the number of texts read;
// malformed lines are skipped.
int32_t loadstringtable(const std::string& contents);
