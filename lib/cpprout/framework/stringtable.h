// The string table: texts by id, English and (where known) German.
#pragma once
#include <cstdint>
#include <string>

// What a message says of the command that gives it, classed once in the table beside its
// text (a line "#class failure" or "#class hint" before the text):
// - failure: the command did not do all it was asked (an element not divided, a file not
//   written, rows left out, a value refused): a headless run prints it on standard error
//   and ends with exit status 1;
// - hint: the command did its work, with a remark: a headless run prints it on standard
//   error only;
// - plain: everything else (counts, questions, titles).
enum class MessageClass : int32_t { plain, failure, hint };

// The text of id in the language of `languageflag`; nullptr when the table lacks the id.
const std::string* stringtabletext(int32_t id);
// The class the table gives the text of id (plain for an id it lacks).
MessageClass stringtableclass(int32_t id);
// Parses a string table ("<id>\t<English>[\t<German>]" lines, C escapes; a "#class
// failure" or "#class hint" line classes the text that follows it) into the table used by
// stringtabletext, replacing what was there. Returns the number of texts read; malformed
// lines are skipped.
int32_t loadstringtable(const std::string& contents);
