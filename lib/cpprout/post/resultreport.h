// What a reading of a result file met, set against what the file and the FE structure
// hold. Every reading of a result file (free format and fixed columns, one data set or one
// per column, the ".pos" file where it cannot be opened) says through here, alike:
//
// - a file that cannot be opened: its name and the system's reason (a failure);
// - a record that cannot be read (the file ends inside it, a value of it is missing, a field
//   is no number): the file, the line and what is wrong there (a failure: nothing is read);
// - a file whose records mostly name nothing of the structure is a file of another mesh:
//   refused, naming both counts. A file whose records all name nodes or elements of the
//   structure cannot be told from a file of a part of it (the results of a region, of the
//   surface, of the beams), so it is read, and its report says how many of the
//   structure's nodes or elements it leaves without a value;
// - a reading that is stored: records read of the records in the file and the entries
//   given a value (a message); a hint where the records end before the file does (the line
//   and why, and what stands behind it unread), and one for the entries left without a
//   value.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "cpprout/post/formatreader.h"

// Why the records of a result file ended: at the end of the file, or at a line that ends
// them (an empty line, a line that does not begin with an ID, an ID of 0 or below).
enum class RecordsEnd { file, emptyline, noid, nonpositive };

struct ResultReading {
  std::string file;
  bool elements = false;   // the entries are elements, else nodes
  int32_t entries = 0;     // the structure's nodes or elements (the store's copy)
  int32_t met = 0;         // records met before the records ended
  int32_t stored = 0;      // of them, those whose values went to an entry (one entry each)
  int32_t named = 0;       // those naming an entry of the structure (stored, or repeating one)
  int32_t unknown = 0;     // those naming none
  int32_t firstunknown = 0;
  RecordsEnd end = RecordsEnd::file;
  int32_t endline = 0;     // the line that ended them (end other than file)
  int32_t textbehind = 0;  // lines behind it that hold text
  int32_t idsbehind = 0;   // of them, lines that begin with an ID: records not read
  // The records the file holds: those met, and those behind the line that ended them.
  int32_t records() const { return met + idsbehind; }
};

// Whether a line of a result file begins with an ID (an integer, blanks before it).
bool beginswithid(std::string_view line);
// Notes why and in which line the records ended, and counts the lines behind it: those
// rest (which stands behind it) still holds.
void notedend(ResultReading& r, RecordsEnd why, int32_t line, TextLines& rest);

// The texts below are shown in the message window and returned for the command, which
// notes a failure or a hint of the run.
// A file that cannot be opened: error is the errno of the attempt.
std::string resultopenfailure(const std::string& path, int error);
// A record that cannot be read, and the message that says so.
std::string recordfailure(const std::string& path, const RecordFault& fault);
int32_t recordfaultmessage(const RecordFault& fault);
// A file of another mesh: more of the records met name nothing of the structure than name
// an entry of it. Empty (nothing shown) for any other reading.
std::string anothermesh(const ResultReading& r);
// The hint of records that end before the file does, when lines holding text stand behind
// the line that ended them; empty (nothing shown) otherwise.
std::string endedearly(const ResultReading& r);
// A reading that is stored: the message of the records read and the entries given a value;
// returns the hints of what it did not read or give (endedearly, entries without a value).
std::vector<std::string> reportreading(const ResultReading& r);
