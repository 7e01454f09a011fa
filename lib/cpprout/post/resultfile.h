// ASCII result files into the result store: a three-line header (kind, values per entry
// and load-case ID; the title; a format line or an empty one) and one record per node or
// element, in free format (an ID followed by its values, continued on the next lines as
// needed) or in fixed columns (formatreader.h).
//
// Free format: values are separated by blanks (a tab does not separate); every record
// starts on a new line and extra values on its last line are ignored. The records end at
// the end of the file, at a line that does not begin with an integer (an empty line too),
// at an ID of 0 or below, and when the file ends inside a record (that record is
// dropped). A record holding a value that is not a number is skipped with a message; so is
// a record whose ID is not a whole number, and (in either format) a record of a vector kind
// whose vector is longer than the largest float. The records then pass the settling of
// every reading (model/settle.h): a record whose ID the store's copy lacks, or that repeats
// the ID of an earlier record (the first stands), is left out; both are counted in one
// message, a hint. The values per record are a count of the file: one that the rest of the
// file cannot hold (two bytes a value in free format, one column in fixed columns) is
// refused (toolarge, message 65920) before memory is taken for it.
//
// Nothing of the store changes until the whole file is read and checked: a refused file
// leaves every data set as it was, also the one whose load-case ID it would replace; so
// does a file that stores no record (message 64995).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "cpprout/framework/fileresult.h"

struct ResultFileRead {
  FileResult result = FileResult::ok;
  int32_t messageid = 0;  // the refusal's message (shown already), 0 for none
  std::string message;    // its text as shown
  int32_t index = -1;     // the new data set (the first of several)
  int32_t sets = 0;       // data sets added
  int32_t records = 0;    // records stored
  int32_t caseid = 0;     // the load-case ID (result exists: the one a data set holds)
  std::vector<std::string> hints;  // what a reading that was stored left out (shown already)
};

// Reads a result file into the store, making the store first when there is none (nothing
// happens without FE elements: result refused, no message). caseid above 0 replaces the
// file's load-case ID. A file of several data sets (one per column) gives them the IDs
// from that one on: refused (65055) when the last of them would pass 2147483647. When a
// data set of such an ID exists and overwrite is false, nothing changes and the result is
// exists (the command asks and calls again, or reports 63468 "Data will not be stored");
// with overwrite those sets are replaced.
ResultFileRead readresultfile(const std::string& path, int32_t caseid, bool overwrite);
ResultFileRead post_read_ascii(const std::string& path, int32_t caseid, bool overwrite);

// The largest node count of the FE element types present; for kind 4 warns 63475 when n
// differs from the face count of the largest volume family present (wedge 5, tetrahedron 4,
// hexahedron 6, none 0), for kind 3 when n exceeds the node count.
int32_t checkvaluesperelement(int32_t n, int32_t kind);
// Sets each mid-side node value of the elements of type 32, 42, 62, 72 and 82 to the mean of
// the values of the two corners of its edge (valuesperentry values per element, element e
// from e x valuesperentry; elements 1 .. elemcount).
void interpolatemidside(float* values, int32_t valuesperentry, int32_t elemcount);

// Values per entry times entries that one read may hold; a file asking for more is refused
// (toolarge) before memory is taken.
inline constexpr int64_t kMaxResultValues = int64_t{1} << 28;
